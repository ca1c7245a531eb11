// The sample's common palette and the characters' behaviour written as flows: the hero walks
// with the arrow keys, jumps with Z (higher while held), throws fireballs with X and swings a
// sword with C; enemies patrol, fly, fire straight or in a spread, or leap, and a block summons
// slimes. Items add to the score, heal, give lives, turn the fireball into a three-way one or end
// the stage.
#include "tools/samplegen/StageContent.h"
#include "tools/samplegen/EntryBuilders.h"
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/Sounds.h"
#include "model/CommandTable.h"
#include "model/EntryChoices.h"
#include "model/ProjectRefs.h"

namespace {

// A slime summoned in front of the user, gone after a while.
cEdCommand SummonSlime(int lifeTenths)
{
    cEdCommand c = Summon(CMD_SUMMON_CHARA, CHR_SLIME);
    cEdShot& s = *c.m_spShot;
    s.m_bRange = 1;
    s.m_nRange = (int16_t)lifeTenths;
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

// The fire flower: the fireball flow "A" becomes a spread of three.
cEdItem PowerUp()
{
    cEdCommand change = ItemEffect(ITEM_CMD_CHANGE_FLOW, { 1, 1 });     // 変更, ID A
    change.m_vFlow.push_back(FireballFlow(3, 15));
    return Item("パワーアップ", IG_STAR, DBSE_POWER_UP, { change });
}

// The cave's entrance hall shows what flows can do beyond moving and fighting: a signpost that
// talks, a switch whose code opens an iron gate, and a door into the cave.
enum { SCREEN_EFFECT_SHAKE = 1 };
const int SWITCH_VARIABLE = 1;          // stage variable S1: how often the switch was pressed
const int TALKED_VARIABLE = 3;          // common variable "長老と話した"

cEdChara Signpost()
{
    // Touched: the elder's picture beside his message, which holds the game until button 1; the
    // coins collected so far come from a variable; then it notes that the hero has read it. The
    // picture stands at the screen's left above the window (which rises from the signpost's top),
    // so that the window never hides the name on its plate.
    cEdChara c = Fixture("長老の立て札", BG_SIGN, FORCE_NEUTRAL);
    cEdCommand picture = Parallel(Picture(PICTURE_ELDER, 0, 1, 8, 24, SHOW_BY_TIME, 20, false));
    cEdCommand message = Message("長老より：\n"
                                 "この先の スイッチに さわると\n"
                                 "鉄の門が 開くのじゃ。\n"
                                 "奥の扉から 洞窟へ 進むがよい。\n"
                                 "集めた コイン：#C1.枚",
                                 MSG_ABOVE_SELF, -8, SHOW_UNTIL_KEY, 30, true);
    cEdCommand talked = SetVariable(VARIABLE_COMMON, TALKED_VARIABLE, OP_SET, 1);
    c.m_vFlow.push_back(Flow(TRIGGER_CHARA_HIT, { picture, message, talked, StopThisFlow() }));
    return c;
}

cEdChara Switch()
{
    cEdChara c = Fixture("スイッチ", BG_SWITCH, FORCE_NEUTRAL);
    cEdCommand press = Command(CMD_CODE, 0);
    press.m_strText = "S" + std::to_string(SWITCH_VARIABLE) + " = S" + std::to_string(SWITCH_VARIABLE) + " + 1";
    cEdCommand click = Command(CMD_SOUND, 0, { DBSE_STOMP });
    c.m_vFlow.push_back(Flow(TRIGGER_CHARA_HIT, { press, click, StopThisFlow() }));
    return c;
}

cEdChara Gate()
{
    // A part of the iron gate: once the switch was pressed the screen shakes, the part blinks for
    // a second and vanishes.
    cEdChara c = Fixture("鉄の門", BG_METAL, FORCE_NEUTRAL);
    c.m_nBlock = 1;
    cEdCondition pressed = StageVariableIs(SWITCH_VARIABLE, CMP_AT_LEAST, 1);
    cEdFlow open = Flow(TRIGGER_ALWAYS, { Parallel(Command(CMD_SCR_EFFECT, 0, { SCREEN_EFFECT_SHAKE, 0, 0 })),
                                       Command(CMD_SOUND, 0, { DBSE_BREAK }),
                                       Parallel(Command(CMD_CHARA_EFFECT, 0, { CHARA_EFFECT_ENTRY_BLINK, 0, 1 })),
                                       Command(CMD_WAIT, 10), Command(CMD_STATUS2, 0, { 0, 0, 1 }) });
    open.m_vCondition.push_back(pressed);
    c.m_vFlow.push_back(open);
    return c;
}

// The hall's door: touched as often as the hero likes, it puts the taker in the cave.
cEdItem CaveDoor()
{
    cEdCommand warp = ItemEffect(ITEM_CMD_WARP, {});
    warp.NewMove();
    warp.m_spMove->m_nDirType = 2;          // 目標座標で指定
    warp.m_spMove->m_nTargetType = 1;       // 絶対座標
    warp.m_spMove->m_nTargetX = CAVE_DOOR_TARGET_X;
    warp.m_spMove->m_nTargetY = CAVE_DOOR_TARGET_Y;
    cEdItem door = Item("洞窟への扉", BG_DOOR, DBSE_DOOR, { warp });
    door.m_nGraphicKind = GRAPHIC_KIND_BLOCK;
    door.m_nGetType = 1;                    // 何度でも取得可
    return door;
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
        Signpost(), Switch(), Gate(),
    };
    p.vItem = {
        cEdItem(), cEdItem(),
        Item("コイン", IG_COIN, DBSE_COIN, { AddToSystem(SYSTEM_SCORE, 10), AddToCommonVariable(1, 1) }),
        Item("ハート", IG_HEART, DBSE_HEAL, { ItemEffect(ITEM_CMD_STATUS, { 0, 0, 0, OWNER_SELF, STATUS_HP, OP_ADD, 0, 1 }) }),
        Item("1UP", IG_LIFE, DBSE_POWER_UP, { AddToSystem(SYSTEM_LIVES, 1) }),
        Item("宝石", IG_GEM, DBSE_COIN, { AddToSystem(SYSTEM_SCORE, 100) }),
        Item("鍵", IG_KEY, DBSE_DOOR, { AddToCommonVariable(2, 1) }),
        Item("ゴール", IG_FLAG, 0, { ItemEffect(ITEM_CMD_STAGE_CLEAR, { CLEAR_WORLD }) }),     // ワールドクリア
        PowerUp(),
        CaveDoor(),
    };
    return p;
}
