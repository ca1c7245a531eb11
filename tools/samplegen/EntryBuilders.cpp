// Builders of palette entries, flows and commands.
#include "tools/samplegen/EntryBuilders.h"
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/Sounds.h"
#include "model/EntryChoices.h"

// The numbers are narrowed to the widths of the entry's fields: graphic must fit 16 signed bits,
// type and action 8 unsigned bits. actionX is stored as it comes.
cEdBlock Block(const char* name, int graphic, int type, int action, int actionX, bool front)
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

// The trigger is TRIGGER_ALWAYS, so the key condition added here is what decides when the flow
// runs.
cEdFlow KeyFlow(KeyIndex key, bool holdRepeat, std::initializer_list<cEdCommand> commands)
{
    cEdFlow f = Flow(TRIGGER_ALWAYS, commands);
    f.m_vKeyCond.push_back(Key(key));
    f.m_bHoldRepeat = holdRepeat;
    return f;
}

// The base of the character commands below, which add their movement or shot record, animation and
// sound to what it returns.
cEdCommand Command(int kind, int time, std::initializer_list<int32_t> params)
{
    cEdCommand c;
    c.m_nSet = COMMAND_SET_CHARA;
    c.m_nKind = (uint8_t)kind;
    c.m_nTime = (int16_t)time;
    c.m_vParam.assign(params.begin(), params.end());
    // Brings the list to the length the command table gives for this kind: missing parameters
    // become 0 and surplus ones are dropped. Callers can therefore leave out trailing zeros, but a
    // parameter too many vanishes without an error.
    c.m_vParam.resize(GetCommandRow(COMMAND_SET_CHARA, kind).nParams);
    return c;
}

// The command is taken by value and handed back, so the call can wrap another builder inside a
// flow's list, as in Parallel(Move(...)).
cEdCommand Parallel(cEdCommand c)
{
    c.m_bParallel = 1;
    return c;
}

cEdCommand Move(int direction, int speed, int time)
{
    cEdCommand c = Command(CMD_MOVE_STRAIGHT, time);
    // NewMove comes first because the lines after it write through m_spMove. Patrol and Homing
    // keep the same order, and the shot builders do so with NewShot.
    c.NewMove();
    c.m_spMove->m_nDirection = (uint8_t)direction;
    c.m_spMove->m_nSpeed = (int16_t)speed;
    return c;
}

// No direction is given here: it stays as NewMove leaves it.
cEdCommand Patrol(int speed, int time)
{
    cEdCommand c = Command(CMD_MOVE_GROUND, time);
    c.NewMove();
    c.m_spMove->m_nSpeed = (int16_t)speed;
    return c;
}

cEdCommand Homing(int speed, int time)
{
    cEdCommand c = Command(CMD_MOVE_HOMING, time);
    c.NewMove();
    c.m_spMove->m_nSpeed = (int16_t)speed;
    c.m_spMove->m_nExtra = 4;   // a little behind, so that it can be dodged
    return c;
}

cEdCommand Jump(int maxHbl, int minHbl, bool adjustable)
{
    // The parameters go by position: adjustable first, the greatest height third and the least
    // fifth. Jump(6, 2, true) gives 1, 0, 6, 0, 2.
    cEdCommand c = Command(CMD_JUMP, 0, { adjustable ? 1 : 0, 0, maxHbl, 0, minHbl });
    c.m_nAnime = ANIME_JUMP;
    c.m_nSound = DBSE_JUMP;
    return c;
}

cEdCommand Shot(int graphic, int speed, int rangeHbl, int power, int time, int sound, int count, int angle)
{
    cEdCommand c = Command(CMD_SHOT, time);
    c.NewShot();
    cEdShot& s = *c.m_spShot;
    s.m_nCount = (uint8_t)count;
    // With angle 0 the formation stays as NewShot leaves it, even when count is above 1.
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

// A swing uses the same record as a shot, but leaves its graphic, speed and range untouched.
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

// Summoning also goes through the shot record, where entry is the number in the palette. kind is
// the command itself and decides whether that number means a block, a character or an item.
cEdCommand Summon(int kind, int entry)
{
    cEdCommand c = Command(kind, 1);
    c.NewShot();
    cEdShot& s = *c.m_spShot;
    s.m_nCount = 1;
    s.m_nDirection = 0;         // 前
    s.m_nSummonPalette = 0;
    s.m_nSummonNo = (int16_t)entry;
    s.m_bNoScore = 1;
    return c;
}

cEdCommand StopThisFlow() { return Command(CMD_FLOW, 0, { FLOW_OP_STOP_FOR_GOOD, FLOW_THIS, 0 }); }

// The time shown is a parameter of the message; the command's own time stays 0. Picture does the
// same.
cEdCommand Message(const char* text, int place, int offsetY, int showing, int time, bool pausing)
{
    // Kept on the screen, variables written out (#C1.), in a frame, brought up to date once a
    // frame; no message ID.
    cEdCommand c = Command(CMD_MESSAGE, 0, { place, 0, 0, 0, offsetY, 1, showing, time, pausing ? 1 : 0, 1, 0, 0, 0, 0,
                                             1, 0, 1 });
    // The text has a field of its own, since the parameters hold numbers.
    c.m_strText = text;
    return c;
}

cEdCommand Picture(int picture, int cellX, int cellY, int x, int y, int showing, int time, bool pausing)
{
    // In front of the characters, at its own size; no picture ID.
    return Command(CMD_PICTURE, 0, { picture, POSITION_SCREEN, cellX, cellY, x, y, 1, 100, showing, time,
                                     pausing ? 1 : 0, 0, 0, 0 });
}

// Despite the name, op decides what happens to the variable. The leading 1 puts a variable on the
// left side, so owner and status stay 0: adding 1 to stage variable 3 gives 1, 1, 3, 0, 0, 1, 0,
// 1.
cEdCommand SetVariable(int scope, int index, int op, int value)
{
    return Command(CMD_STATUS, 0, { 1, scope, index, 0, 0, op, 0, value });
}

cEdCommand StageClear(int how, int area) { return Command(CMD_STAGE_CLEAR, 0, { how, area }); }

cEdCondition StageVariableIs(int variable, int compare, int value)
{
    cEdCondition c;
    c.m_cKind = COND_STAGE_VAR;
    c.m_sVar = (int16_t)variable;
    c.m_nValue = value;
    c.m_cCompare = (uint8_t)compare;
    return c;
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

// Starts from Chara and sets only what makes it an enemy, so a change to Chara reaches enemies and
// fixtures too.
cEdChara Enemy(const char* name, int graphic, int hp, int score, int animeSet)
{
    cEdChara c = Chara(name, graphic, FORCE_ENEMY, hp, animeSet);
    c.m_nBodyPower = 1;
    c.m_nScore = score;
    c.m_nDeathEffect = CHARA_EFFECT_ENTRY_BURST;
    return c;
}

cEdChara Fixture(const char* name, int blockGraphic, int force)
{
    cEdChara c = Chara(name, blockGraphic, force, 1, 0);
    // Chara has just marked the picture as a character's, so this must come after it; the same
    // number now counts among the block pictures. The turning flag below is likewise an override.
    c.m_nGraphicKind = GRAPHIC_KIND_BLOCK;
    c.m_nInvincible = 1;
    c.m_bFixDir = 1;
    c.m_nFly = 1;
    c.m_vFlow.clear();
    return c;
}

// The counterpart of Command for items. The row is looked up in the item set, because a kind
// number is valid only together with its set. Padding and cutting work as there, and no time is
// set.
cEdCommand ItemEffect(int kind, std::initializer_list<int32_t> params)
{
    cEdCommand c;
    c.m_nSet = COMMAND_SET_ITEM;
    c.m_nKind = (uint8_t)kind;
    c.m_vParam.assign(params.begin(), params.end());
    c.m_vParam.resize(GetCommandRow(COMMAND_SET_ITEM, kind).nParams);
    return c;
}

cEdCommand AddToSystem(int status, int amount)
{
    // The leading 0 puts a status on the left side, so the variable's scope and index are idle
    // zeros. Adding 100 to the score gives 0, 0, 0, 2, 3, 1, 0, 100.
    return ItemEffect(ITEM_CMD_STATUS, { 0, 0, 0, OWNER_SYSTEM, status, OP_ADD, 0, amount });
}

cEdCommand AddToCommonVariable(int index, int amount)
{
    return ItemEffect(ITEM_CMD_STATUS, { 1, VARIABLE_COMMON, index, 0, 0, OP_ADD, 0, amount });
}

// The effects keep the order in which they are listed.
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
