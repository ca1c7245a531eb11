// The sample's common palette and the characters' behaviour written as flows: the hero walks
// with the arrow keys, jumps with Z (higher while held), throws fireballs with X and swings a
// sword with C; enemies patrol, fly, fire straight or in a spread, or leap, and a block summons
// slimes. Items add to the score, heal, give lives, turn the fireball into a three-way one or end
// the stage.
#include "tools/samplegen/StageContent.h"
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/Sounds.h"
#include "model/CommandTable.h"
#include "model/EntryChoices.h"
#include "model/ProjectRefs.h"

namespace {

enum { FORCE_PLAYER = 0, FORCE_ENEMY = 1 };
// Move directions of the movement records.
enum { DIR_FORWARD = 0, DIR_LEFT = 2, DIR_RIGHT = 3 };

cEdBlock Block(const char* name, int graphic, int type = 1, int action = 0, int actionX = 0, bool front = false)
{
    cEdBlock b;
    b.m_strName = name;
    b.m_nGraphicKind = GRAPHIC_KIND_BLOCK;
    b.m_nGraphic = (int16_t)graphic;
    b.m_nBlockType = (uint8_t)type;
    b.m_nAction = (uint8_t)action;
    b.m_nActionX = actionX;
    b.m_bFront = front;
    return b;
}

cEdKeyCond Key(KeyIndex key)
{
    cEdKeyCond k;
    k.m_vKeyState[key] = KEY_STATE_PRESSED;
    k.m_nTimeMin = 1;
    k.m_nTimeMax = 1;
    k.m_bTimeAny = 1;       // held for any time
    return k;
}

cEdFlow Flow(int trigger, std::initializer_list<cEdCommand> commands)
{
    cEdFlow f;
    f.m_nTrigger = (uint8_t)trigger;
    f.m_vCommand.assign(commands.begin(), commands.end());
    return f;
}

cEdFlow KeyFlow(KeyIndex key, bool holdRepeat, std::initializer_list<cEdCommand> commands)
{
    cEdFlow f = Flow(0, commands);
    f.m_vKeyCond.push_back(Key(key));
    f.m_bHoldRepeat = holdRepeat;
    return f;
}

cEdCommand Command(int kind, int time, std::initializer_list<int32_t> params = {})
{
    cEdCommand c;
    c.m_nSet = COMMAND_SET_CHARA;
    c.m_nKind = (uint8_t)kind;
    c.m_nTime = (int16_t)time;
    c.m_vParam.assign(params.begin(), params.end());
    c.m_vParam.resize(GetCommandRow(COMMAND_SET_CHARA, kind).nParams);
    return c;
}

// Straight movement in a direction at a speed (tenths of a pixel per frame) for a time.
cEdCommand Move(int direction, int speed, int time)
{
    cEdCommand c = Command(CMD_MOVE_STRAIGHT, time);
    c.NewMove();
    c.m_spMove->m_nDirection = (uint8_t)direction;
    c.m_spMove->m_nSpeed = (int16_t)speed;
    return c;
}

// Walking that turns back at walls and at the edges of ledges.
cEdCommand Patrol(int speed, int time)
{
    cEdCommand c = Command(CMD_MOVE_GROUND, time);
    c.NewMove();
    c.m_spMove->m_nSpeed = (int16_t)speed;
    return c;
}

// Chasing the target (the player) while flying.
cEdCommand Homing(int speed, int time)
{
    cEdCommand c = Command(CMD_MOVE_HOMING, time);
    c.NewMove();
    c.m_spMove->m_nSpeed = (int16_t)speed;
    c.m_spMove->m_nExtra = 4;   // a little behind, so that it can be dodged
    return c;
}

// A jump up to maxHbl half blocks; with adjustable, held keys jump higher (the player only).
cEdCommand Jump(int maxHbl, int minHbl, bool adjustable)
{
    cEdCommand c = Command(CMD_JUMP, 0, { adjustable ? 1 : 0, 0, maxHbl, 0, minHbl });
    c.m_nAnime = ANIME_JUMP;
    c.m_nSound = DBSE_JUMP;
    return c;
}

// Shots straight ahead (a spread of count shots angle degrees apart when angle is not 0).
cEdCommand Shot(int graphic, int speed, int rangeHbl, int power, int time, int sound, int count = 1, int angle = 0)
{
    cEdCommand c = Command(CMD_SHOT, time);
    c.NewShot();
    cEdShot& s = *c.m_spShot;
    s.m_nCount = (uint8_t)count;
    if (angle) {
        s.m_nFormation = 2;     // 拡散
        s.m_nFormParam[0] = (int16_t)angle;
    }
    s.m_nGraphicNo = (int16_t)graphic;
    s.m_nSpeed = (int16_t)speed;
    s.m_bRange = 1;
    s.m_nRange = (int16_t)rangeHbl;
    s.m_nPower = power;
    s.m_nEffect = EFFECT_ENTRY_EXPLOSION;
    s.m_nOffsetY = 4;
    s.m_nZ = 4;
    c.m_nAnime = ANIME_SHOT;
    c.m_nSound = (int16_t)sound;
    return c;
}

// A swing of the sword type 0 in front of the user.
cEdCommand Sword(int power, int time)
{
    cEdCommand c = Command(CMD_SWORD, time);
    c.NewShot();
    cEdShot& s = *c.m_spShot;
    s.m_nMoveType = 0;
    s.m_nPower = power;
    s.m_nImpact = 2;
    s.m_nZ = 4;
    c.m_nAnime = ANIME_ATTACK;
    c.m_nSound = DBSE_SWORD;
    return c;
}

// A slime summoned in front of the user, gone after a while.
cEdCommand SummonSlime(int lifeTenths)
{
    cEdCommand c = Command(CMD_SUMMON_CHARA, 1);
    c.NewShot();
    cEdShot& s = *c.m_spShot;
    s.m_nCount = 1;
    s.m_nDirection = 0;         // 前
    s.m_nSummonPalette = 0;
    s.m_nSummonNo = CHR_SLIME;
    s.m_bRange = 1;
    s.m_nRange = (int16_t)lifeTenths;
    s.m_bNoScore = 1;
    c.m_nSound = DBSE_POWER_UP;
    c.m_bMuteOffScreen = 1;
    return c;
}

// The hero's fireball flow (ID "A", which the power-up replaces).
cEdFlow FireballFlow(int count, int angle)
{
    cEdFlow f = KeyFlow(KEY_X, false, { Shot(SG_FIREBALL, 70, 16, 1, 3, DBSE_SHOT, count, angle) });
    f.m_nId = 1;
    return f;
}

cEdChara Chara(const char* name, int graphic, int force, int hp, int animeSet)
{
    cEdChara c;
    c.m_strName = name;
    c.m_nGraphicKind = GRAPHIC_KIND_CHARA;
    c.m_nGraphic = (int16_t)graphic;
    c.m_nSide = (uint8_t)force;
    c.m_nHP = hp;
    c.m_nAnimeSet = (int16_t)animeSet;
    c.m_bFixDir = 0;            // faces where it moves
    return c;
}

// An enemy: hurts the player on contact and bursts when defeated.
cEdChara Enemy(const char* name, int graphic, int hp, int score, int animeSet)
{
    cEdChara c = Chara(name, graphic, FORCE_ENEMY, hp, animeSet);
    c.m_nBodyPower = 1;
    c.m_nScore = score;
    c.m_nDeathEffect = CHARA_EFFECT_ENTRY_BURST;
    return c;
}

cEdChara Hero()
{
    cEdChara c = Chara("主人公", CG_HERO, FORCE_PLAYER, 3, ANIME_SET_WALKER);
    c.m_nControl = 0;
    c.m_bFaceRight = 1;
    c.m_nZ = 5;
    c.m_nDeathEffect = CHARA_EFFECT_ENTRY_SPIN;
    c.m_nInvincibleEffect = 1;
    c.m_vFlow.clear();
    c.m_vFlow.push_back(KeyFlow(KEY_LEFT, true, { Move(DIR_LEFT, 30, 1) }));
    c.m_vFlow.push_back(KeyFlow(KEY_RIGHT, true, { Move(DIR_RIGHT, 30, 1) }));
    c.m_vFlow.push_back(KeyFlow(KEY_Z, false, { Jump(9, 2, true) }));
    c.m_vFlow.push_back(FireballFlow(1, 0));
    c.m_vFlow.push_back(KeyFlow(KEY_C, false, { Sword(2, 3) }));
    return c;
}

cEdChara Walker(const char* name, int graphic, int speed, int score)
{
    cEdChara c = Enemy(name, graphic, 1, score, ANIME_SET_WALKER);
    c.m_vFlow.clear();
    c.m_vFlow.push_back(Flow(0, { Patrol(speed, 10) }));
    return c;
}

cEdChara Bat()
{
    // Flies to and fro through the air.
    cEdChara c = Enemy("コウモリ", CG_BAT, 1, 200, ANIME_SET_FLAPPER);
    c.m_nFly = 1;
    c.m_vFlow.clear();
    c.m_vFlow.push_back(Flow(0, { Move(DIR_LEFT, 15, 25), Move(DIR_RIGHT, 15, 25) }));
    return c;
}

cEdChara Cannon()
{
    // Stands still and fires a cannonball ahead every two seconds.
    cEdChara c = Enemy("大砲", CG_CANNON, 3, 300, ANIME_SET_SLOW);
    c.m_bFixDir = 1;
    c.m_vFlow.clear();
    c.m_vFlow.push_back(Flow(0, { Command(CMD_WAIT, 20), Shot(SG_BULLET, 30, 20, 1, 1, DBSE_EXPLOSION) }));
    return c;
}

cEdChara Knight()
{
    // Patrols and now and then throws three daggers in a spread ahead.
    cEdChara c = Enemy("ナイト", CG_KNIGHT, 3, 300, ANIME_SET_WALKER);
    c.m_vFlow.clear();
    c.m_vFlow.push_back(Flow(0, { Patrol(6, 25), Shot(SG_ARROW, 30, 14, 1, 1, DBSE_SHOT, 3, 20) }));
    return c;
}

cEdChara Summoner()
{
    // A block that cannot be harmed and summons a slime in front of itself every six seconds.
    cEdChara c = Chara("召喚ブロック", BG_QUESTION, FORCE_ENEMY, 1, 0);
    c.m_nGraphicKind = GRAPHIC_KIND_BLOCK;
    c.m_nBlock = 1;
    c.m_nInvincible = 1;
    c.m_bFixDir = 1;
    c.m_nFly = 1;
    c.m_vFlow.clear();
    c.m_vFlow.push_back(Flow(0, { Command(CMD_WAIT, 60), SummonSlime(120) }));
    return c;
}

cEdChara Ghost()
{
    cEdChara c = Enemy("おばけ", CG_GHOST, 2, 300, ANIME_SET_SLOW);
    c.m_nFly = 1;
    c.m_vFlow.clear();
    c.m_vFlow.push_back(Flow(0, { Homing(8, 10) }));
    return c;
}

cEdChara Frog()
{
    // Waits, then leaps ahead.
    cEdChara c = Enemy("カエル", CG_FROG, 1, 200, ANIME_SET_WALKER);
    c.m_vFlow.clear();
    cEdCommand leap = Jump(6, 6, false);
    leap.m_bParallel = 1;
    c.m_vFlow.push_back(Flow(0, { Command(CMD_WAIT, 15), leap, Move(DIR_FORWARD, 15, 8) }));
    return c;
}

cEdChara King()
{
    // The giant boss of the castle: patrols slowly, leaps now and then, takes ten hits.
    cEdChara c = Enemy("キングスライム", 1, 10, 5000, ANIME_SET_WALKER);
    c.m_nGraphicKind = GRAPHIC_KIND_BITMAP;
    c.m_nGiant = 2;
    c.m_nBodyPower = 2;
    c.m_vFlow.clear();
    cEdCommand leap = Jump(8, 8, false);
    leap.m_bParallel = 1;
    c.m_vFlow.push_back(Flow(0, { Patrol(6, 30), leap, Patrol(10, 10) }));
    return c;
}

// An item effect: one command of the item-effect set.
cEdCommand Effect(int kind, std::initializer_list<int32_t> params)
{
    cEdCommand c;
    c.m_nSet = COMMAND_SET_ITEM;
    c.m_nKind = (uint8_t)kind;
    c.m_vParam.assign(params.begin(), params.end());
    c.m_vParam.resize(GetCommandRow(COMMAND_SET_ITEM, kind).nParams);
    return c;
}

const int ITEM_CMD_CHANGE_FLOW = 1, ITEM_CMD_STAGE_CLEAR = 2, ITEM_CMD_STATUS = 7;
// Status operation parameters: left kind, variable scope, index, owner, status, operation,
// source type, constant.
enum { OWNER_SELF = 0, OWNER_SYSTEM = 2 };
enum { STATUS_HP = 1, SYSTEM_SCORE = 3, SYSTEM_LIVES = 4 };
enum { OP_ADD = 1 };

cEdCommand AddToSystem(int status, int amount)
{
    return Effect(ITEM_CMD_STATUS, { 0, 0, 0, OWNER_SYSTEM, status, OP_ADD, 0, amount });
}

cEdCommand AddToCommonVariable(int index, int amount)
{
    return Effect(ITEM_CMD_STATUS, { 1, 0, index, 0, 0, OP_ADD, 0, amount });
}

cEdItem Item(const char* name, int graphic, int sound, std::initializer_list<cEdCommand> effects)
{
    cEdItem i;
    i.m_strName = name;
    i.m_nGraphicKind = GRAPHIC_KIND_ITEM;
    i.m_nGraphic = (int16_t)graphic;
    i.m_nSound = (int16_t)sound;
    i.m_vCommand.assign(effects.begin(), effects.end());
    return i;
}

// The fire flower: the fireball flow "A" becomes a spread of three.
cEdItem PowerUp()
{
    cEdCommand change = Effect(ITEM_CMD_CHANGE_FLOW, { 1, 1 });     // 変更, ID A
    change.m_vFlow.push_back(FireballFlow(3, 15));
    return Item("パワーアップ", IG_STAR, DBSE_POWER_UP, { change });
}

}  // namespace

SamplePaletteLists MakeSamplePaletteLists()
{
    SamplePaletteLists p;
    p.vBlock = {
        cEdBlock(), cEdBlock(),
        Block("草地", BG_GRASS), Block("土", BG_DIRT), Block("草地（左端）", BG_GRASS_LEFT),
        Block("草地（右端）", BG_GRASS_RIGHT), Block("土（左端）", BG_DIRT_LEFT), Block("土（右端）", BG_DIRT_RIGHT),
        Block("レンガ", BG_BRICK), Block("石", BG_STONE), Block("？ブロック", BG_QUESTION), Block("空ブロック", BG_USED),
        Block("木の足場", BG_PLANK), Block("トゲ", BG_SPIKES, 2), Block("水面", BG_WATER_TOP, 0, 0, 0, true),
        Block("水", BG_WATER, 0, 0, 0, true), Block("溶岩の表面", BG_LAVA_TOP, 2), Block("溶岩", BG_LAVA, 2),
        Block("ばね", BG_SPRING, 1, 1, 12), Block("ベルト（左）", BG_BELT_LEFT, 1, 4, 20),
        Block("ベルト（右）", BG_BELT_RIGHT, 1, 5, 20), Block("氷", BG_ICE), Block("草むら", BG_BUSH, 0),
        Block("花", BG_FLOWER, 0), Block("柵", BG_FENCE, 0), Block("看板", BG_SIGN, 0), Block("木の幹", BG_TRUNK, 0),
        Block("木の葉", BG_LEAVES, 0), Block("土管（左上）", BG_PIPE_TOP_LEFT), Block("土管（右上）", BG_PIPE_TOP_RIGHT),
        Block("土管（左）", BG_PIPE_LEFT), Block("土管（右）", BG_PIPE_RIGHT), Block("ゴールの柱", BG_GOAL_POLE, 0),
        Block("ゴールの柱（上）", BG_GOAL_TOP, 0), Block("城壁", BG_CASTLE), Block("鉄板", BG_METAL),
        Block("木箱", BG_CRATE), Block("雲", BG_CLOUD), Block("扉（上）", BG_DOOR_TOP, 0), Block("扉", BG_DOOR, 0),
    };
    p.vChara = {
        cEdChara(), cEdChara(), Hero(), Walker("スライム", CG_SLIME, 5, 100), Walker("キノコ", CG_MUSHROOM, 8, 100),
        Bat(), Walker("トゲトゲ", CG_URCHIN, 4, 200), Cannon(), Ghost(), Frog(), Knight(),
        Chara("長老", CG_ELDER, FORCE_PLAYER, 10, ANIME_SET_SLOW), King(), Summoner(),
    };
    p.vItem = {
        cEdItem(), cEdItem(),
        Item("コイン", IG_COIN, DBSE_COIN, { AddToSystem(SYSTEM_SCORE, 10), AddToCommonVariable(1, 1) }),
        Item("ハート", IG_HEART, DBSE_HEAL, { Effect(ITEM_CMD_STATUS, { 0, 0, 0, OWNER_SELF, STATUS_HP, OP_ADD, 0, 1 }) }),
        Item("1UP", IG_LIFE, DBSE_POWER_UP, { AddToSystem(SYSTEM_LIVES, 1) }),
        Item("宝石", IG_GEM, DBSE_COIN, { AddToSystem(SYSTEM_SCORE, 100) }),
        Item("鍵", IG_KEY, DBSE_DOOR, { AddToCommonVariable(2, 1) }),
        Item("ゴール", IG_FLAG, 0, { Effect(ITEM_CMD_STAGE_CLEAR, { 2 }) }),     // ワールドクリア
        PowerUp(),
    };
    return p;
}
