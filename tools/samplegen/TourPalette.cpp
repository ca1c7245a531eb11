// The tour's characters and items: each road of the tour is a flow or an item effect that ends it
// by itself, so that a player (or a test) sees where the road leads after seconds of play.
#include "tools/samplegen/TourPalette.h"
#include "tools/samplegen/EntryBuilders.h"
#include "tools/samplegen/Music.h"
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/Sounds.h"
#include "tools/samplegen/TourProject.h"
#include "model/EdCondition.h"
#include "model/EntryChoices.h"

namespace {

// A guide: a still character of the sheets that flies where it is placed, cannot be hurt and
// touches the hero without harm.
cEdChara Guide(const char* name, int graphic, std::initializer_list<cEdFlow> flows)
{
    cEdChara c = Chara(name, graphic, FORCE_NEUTRAL, 1, ANIME_SET_SLOW);
    c.m_nFly = 1;
    c.m_nInvincible = 1;
    c.m_bFixDir = 1;
    c.m_vFlow.assign(flows.begin(), flows.end());
    return c;
}

cEdCommand SetScore(int op, int amount)
{
    return Command(CMD_STATUS, 0, { 0, 0, 0, OWNER_SYSTEM, SYSTEM_SCORE, op, 0, amount });
}

// The hero becomes the character's target.
cEdCommand TargetHero() { return Command(CMD_TARGET, 0, { 0 }); }       // 主人公
// The hero takes the common palette's item.
cEdCommand HandItem(int item) { return Command(CMD_GET_ITEM, 0, { 0, item }); }

// The area's picture until button 1, the area's score, then the stage clear given.
cEdChara AreaGuide(const char* name, int area, cEdCommand clear)
{
    return Guide(name, CG_ELDER, { Flow(TRIGGER_ALWAYS, {
        Picture(PICTURE_AREA1 + area - 1, AREA_PICTURE_X / 32, AREA_PICTURE_Y / 32, 0, 0, SHOW_UNTIL_KEY, 10, true),
        SetScore(OP_ADD, area * TOUR_AREA_SCORE), clear, StopThisFlow() }) });
}

// The last area of the door world: the world is cleared and the walker stands on the road before
// the aiming cannon's world.
cEdChara DoorGuide()
{
    cEdCommand clear = Command(CMD_STAGE_CLEAR, 0, { CLEAR_WORLD, 1, 1, TOUR_DOOR_WARP.x, TOUR_DOOR_WARP.y });
    return AreaGuide("扉の先の番人", 3, clear);
}

cEdChara AimingCannon()
{
    // Facing right, it fires a shot aimed at the hero every second: each takes the hero's three HP.
    cEdChara c = Enemy("狙う大砲", CG_CANNON, 3, 300, ANIME_SET_SLOW);
    c.m_bFixDir = 1;
    c.m_bFaceRight = 1;
    cEdCommand aimed = Shot(SG_BULLET, 40, 60, 3, 1, DBSE_EXPLOSION);
    aimed.m_spShot->m_bAimTarget = 1;
    c.m_vFlow.clear();
    c.m_vFlow.push_back(Flow(TRIGGER_ALWAYS, { TargetHero(), Command(CMD_WAIT, 5), aimed,
                                               Command(CMD_WAIT, 5) }));
    return c;
}

// A moment after the start, the hero is handed an item by command.
cEdChara Handing(const char* name, int item)
{
    return Guide(name, CG_ELDER, { Flow(TRIGGER_ALWAYS, { Command(CMD_WAIT, 5), HandItem(item),
                                                          StopThisFlow() }) });
}

cEdChara BrokenGuide()
{
    return Guide("壊れた案内人", CG_ELDER, { Flow(TRIGGER_ALWAYS, {
        Command(CMD_SOUND, 0, { DBSE_BROKEN }),
        Picture(PICTURE_BROKEN, AREA_PICTURE_X / 32, AREA_PICTURE_Y / 32, 0, 0, SHOW_UNTIL_KEY, 10, true),
        StageClear(CLEAR_WORLD), StopThisFlow() }) });
}

// The trigger hall ------------------------------------------------------------------------------

// A flow of the trigger that notes once that it ran: its mark, and one more in the count, in its
// first step (a dying character's death flows run only while its death effect lasts).
cEdFlow MarkFlow(int trigger)
{
    return Flow(trigger, { Parallel(SetVariable(VARIABLE_COMMON, TRIGGER_MARK_FIRST + trigger, OP_SET, 1)),
                           Parallel(SetVariable(VARIABLE_STAGE, TRIGGER_COUNT_VARIABLE, OP_ADD, 1)), StopThisFlow() });
}

void AddMarks(cEdChara& c, std::initializer_list<int> triggers)
{
    for (int trigger : triggers) c.m_vFlow.push_back(MarkFlow(trigger));
}

// The sample's hero, noting the item at its feet.
cEdChara TriggerHero(cEdChara c)
{
    c.m_strName = "勇者（トリガーの間）";
    AddMarks(c, { TRIGGER_ITEM_HIT });
    return c;
}

cEdChara TriggerJudge()
{
    // Before the start it notes itself and starts its flow B, which no trigger starts; every
    // frame it notes itself; once all twenty flows have run it clears the stage.
    // (Before the start only the instant commands marked parallel run.)
    cEdChara c = Guide("審判（トリガーの間）", CG_ELDER, {});
    cEdFlow before = MarkFlow(TRIGGER_STAGE_START);
    before.m_vCommand.insert(before.m_vCommand.begin(), Command(CMD_FLOW, 0, { FLOW_OP_START, FLOW_BY_ID, 2 }));
    for (cEdCommand& command : before.m_vCommand) command.m_bParallel = 1;
    c.m_vFlow.push_back(before);
    cEdFlow byOperation = MarkFlow(TRIGGER_NONE);
    byOperation.m_nId = 2;
    c.m_vFlow.push_back(byOperation);
    c.m_vFlow.push_back(MarkFlow(TRIGGER_ALWAYS));
    cEdFlow judge = Flow(TRIGGER_ALWAYS, { StageClear(CLEAR_WORLD), StopThisFlow() });
    judge.m_vCondition.push_back(StageVariableIs(TRIGGER_COUNT_VARIABLE, CMP_AT_LEAST, FLOW_TRIGGER_COUNT));
    c.m_vFlow.push_back(judge);
    return c;
}

// A crate of the block sheet that falls and walks as a character of its own force.
cEdChara Crate(const char* name, int force)
{
    cEdChara c = Chara(name, BG_CRATE, force, 1, 0);
    c.m_nGraphicKind = GRAPHIC_KIND_BLOCK;
    c.m_nInvincible = 1;
    c.m_bFixDir = 1;
    return c;
}

cEdChara DropCrate()
{
    // Falls onto the floor, then jumps into the ceiling above it.
    cEdChara c = Crate("落ちる箱", 3);
    c.m_vFlow.push_back(Flow(TRIGGER_ALWAYS, { Command(CMD_WAIT, 5), Jump(4, 4, false), StopThisFlow() }));
    AddMarks(c, { TRIGGER_BLOCK_HIT, TRIGGER_VERTICAL_BLOCK, TRIGGER_LANDING, TRIGGER_CEILING });
    return c;
}

cEdChara Walker()
{
    // Walks right into a wall, past the lookout, and back left into the other wall.
    cEdChara c = Crate("歩く箱", 3);
    c.m_vFlow.push_back(Flow(TRIGGER_ALWAYS, { Move(DIR_RIGHT, 30, 8), Move(DIR_LEFT, 30, 10), StopThisFlow() }));
    AddMarks(c, { TRIGGER_SIDE_BLOCK, TRIGGER_RIGHT_BLOCK, TRIGGER_LEFT_BLOCK });
    return c;
}

cEdChara Lookout()
{
    cEdChara c = Fixture("見張り", BG_FENCE, FORCE_NEUTRAL);
    AddMarks(c, { TRIGGER_CHARA_HIT });
    return c;
}

cEdChara Rider()
{
    // Falls onto the stand, a block character.
    cEdChara c = Crate("乗る箱", 3);
    AddMarks(c, { TRIGGER_BLOCK_CHARA_HIT, TRIGGER_ON_BLOCK_CHARA });
    return c;
}

cEdChara Stand(const char* name, int trigger)
{
    cEdChara c = Fixture(name, BG_METAL, FORCE_NEUTRAL);
    c.m_nBlock = 1;
    AddMarks(c, { trigger });
    return c;
}

cEdChara Gunner()
{
    // Fires twice ahead at the dummy, a second apart: shots with power and impact.
    cEdChara c = Fixture("砲手", BG_PIPE_LEFT, FORCE_NEUTRAL);
    cEdCommand shot = Shot(SG_BULLET, 40, 6, 1, 1, DBSE_SHOT);
    shot.m_spShot->m_nImpact = 1;
    c.m_vFlow.push_back(Flow(TRIGGER_ALWAYS, { Command(CMD_WAIT, 3), shot, Command(CMD_WAIT, 10), shot, StopThisFlow() }));
    return c;
}

cEdChara Dummy()
{
    // The first shot hurts it (a dying character runs its death flows alone), the second kills it.
    cEdChara c = Enemy("的", CG_SLIME, 2, 0, ANIME_SET_WALKER);
    c.m_nSide = 3;
    c.m_nBodyPower = 0;
    c.m_nFly = 1;
    c.m_vFlow.clear();
    AddMarks(c, { TRIGGER_SHOT_HIT, TRIGGER_DAMAGE, TRIGGER_IMPACT, TRIGGER_DEATH });
    return c;
}

// The command hall ------------------------------------------------------------------------------

enum { SCREEN_EFFECT_SHAKE = 1 };
const int HALL_DONE = 5;            // stage variable: the guide has run every command

cEdCommand Warp(int direction, int halfBlocks)
{
    cEdCommand c = Command(CMD_WARP, 0);
    c.NewMove();
    c.m_spMove->m_nDirType = 0;         // 方向と距離で指定
    c.m_spMove->m_nDirection = (uint8_t)direction;
    c.m_spMove->m_nDistance = (int16_t)halfBlocks;
    return c;
}

cEdChara HallGuide()
{
    // Every command kind that is not a movement, one after another: the first three hold the
    // game (a picture and a message until button 1, a slow explosion for its length). The message
    // comes second: it lets a key still held from the picture go, where a picture would take it
    // as a new press.
    cEdChara c = Guide("案内人（コマンドの間）", CG_ELDER, {});
    cEdCommand noHarm = Shot(SG_STAR, 40, 2, 0, 1, DBSE_SHOT);
    cEdCommand code = Command(CMD_CODE, 0);
    code.m_strText = "S" + std::to_string(HALL_CODE) + " = 6 * 7";
    c.m_vFlow.push_back(Flow(TRIGGER_ALWAYS, {
        Picture(PICTURE_ELDER, 0, 1, 8, 24, SHOW_UNTIL_KEY, 10, true),
        Message("コマンドの間へ ようこそ！", MSG_SCREEN_CENTRE, 0, SHOW_UNTIL_KEY, 30, true),
        Command(CMD_EFFECT, 0, { EFFECT_ENTRY_SLOW_EXPLOSION, POSITION_SCREEN_CENTRE, 0, 0, 0, 0, 100, 1 }),
        TargetHero(),
        SetScore(OP_SET, HALL_SCORE),
        code,
        Summon(CMD_SUMMON_CHARA, CHR_FAMILIAR),
        Summon(CMD_SUMMON_BLOCK, BLK_BRICK),
        Summon(CMD_SUMMON_ITEM, ITM_GEM),
        noHarm,
        Sword(0, 3),
        Warp(DIR_RIGHT, 2),
        Command(CMD_GAME_WAIT, 0, { 3 }),
        Command(CMD_STATUS2, 0, { 0, 1, 1 }),        // 透明
        Command(CMD_STATUS2, 0, { 0, 1, 0 }),
        Command(CMD_GRAPHIC, 0, { GRAPHIC_KIND_CHARA, CG_FAIRY, 0 }),
        Command(CMD_ANIME_SET, 0, { ANIME_SET_FLAPPER }),
        Command(CMD_ANIME, 0, { ANIME_JUMP }),
        Command(CMD_CHARA_EFFECT, 0, { CHARA_EFFECT_ENTRY_BLINK, 0, 1 }),
        Command(CMD_SCR_EFFECT, 0, { SCREEN_EFFECT_SHAKE, 0, 0 }),
        Command(CMD_SCREEN_COLOR, 0, { 255, 0, 0, 50, 0, 3, 1, 2 }),
        Command(CMD_BACKGROUND, 0, { 1, 2 }),       // the sky's layer hidden
        Command(CMD_SOUND, 0, { DBSE_COIN }),
        Command(CMD_BGM, 0, { BGM_FIELD, 1 }),
        Command(CMD_WAIT, 3),
        SetVariable(VARIABLE_STAGE, HALL_DONE, OP_SET, 1),
        StopThisFlow() }));
    return c;
}

cEdChara Dancer()
{
    // Its flow A, which only the flow operation starts, runs every movement in turn.
    cEdChara c = Chara("踊り子", CG_FAIRY, FORCE_NEUTRAL, 1, ANIME_SET_WALKER);
    c.m_nInvincible = 1;
    cEdCommand circle = Command(CMD_MOVE_CIRCLE, 5);
    circle.NewMove();
    circle.m_spMove->m_nSpeed = 10;
    circle.m_spMove->m_nDistance = 360;
    cEdCommand charge = Command(CMD_MOVE_CHARGE, 3);
    charge.NewMove();
    charge.m_spMove->m_nSpeed = 20;
    cEdCommand avoid = Command(CMD_MOVE_AVOID, 3);
    avoid.NewMove();
    avoid.m_spMove->m_nSpeed = 10;
    cEdCommand stop = Command(CMD_MOVE_STOP, 3);
    stop.NewMove();
    cEdFlow moves = Flow(TRIGGER_NONE, { Move(DIR_RIGHT, 20, 5), Patrol(20, 5), circle, charge, TargetHero(),
                                         Homing(10, 5), avoid, stop, Command(CMD_TURN, 0, { 1 }), Jump(4, 4, false) });
    moves.m_nId = 1;
    c.m_vFlow.push_back(Flow(TRIGGER_ALWAYS, { Command(CMD_FLOW, 0, { FLOW_OP_START, FLOW_BY_ID, 1 }), StopThisFlow() }));
    c.m_vFlow.push_back(moves);
    return c;
}

cEdChara Familiar()
{
    cEdChara c = Chara("使い魔", CG_FAIRY, FORCE_NEUTRAL, 1, ANIME_SET_FLAPPER);
    c.m_nFly = 1;
    c.m_nInvincible = 1;
    c.m_vFlow.push_back(Flow(TRIGGER_ALWAYS, { SetVariable(VARIABLE_STAGE, HALL_SUMMONED, OP_SET, 1), StopThisFlow() }));
    return c;
}

cEdCondition ScoreIs(int value)
{
    cEdCondition c;
    c.m_cKind = COND_STATUS;
    c.m_cSubject = COND_SUBJECT_SYSTEM;
    c.m_cStatus = SYSTEM_SCORE;
    c.m_cLeftSrc = COND_SOURCE_STATUS;
    c.m_cRightSrc = 0;              // 定数
    c.m_nValue = value;
    c.m_cCompare = CMP_EQUAL;
    return c;
}

cEdChara HallJudge()
{
    // Once every outcome was seen, the hero is handed the seal that clears the stage.
    cEdChara c = Guide("審判（コマンドの間）", CG_ELDER, {});
    cEdFlow judge = Flow(TRIGGER_ALWAYS, { HandItem(ITM_CLEAR_SEAL), StopThisFlow() });
    judge.m_vCondition = { StageVariableIs(HALL_DONE, CMP_EQUAL, 1), StageVariableIs(HALL_CODE, CMP_EQUAL, HALL_CODE_VALUE),
                           StageVariableIs(HALL_SUMMONED, CMP_EQUAL, 1), StageVariableIs(HALL_NEW_FLOW, CMP_EQUAL, 1), ScoreIs(HALL_SCORE) };
    c.m_vFlow.push_back(judge);
    return c;
}

cEdItem FlowScroll()
{
    // Adds to the taker a flow that notes it ran and says so above its head.
    cEdCommand add = ItemEffect(ITEM_CMD_CHANGE_FLOW, { 0, 0 });       // 追加
    add.m_vFlow.push_back(Flow(TRIGGER_ALWAYS, { SetVariable(VARIABLE_STAGE, HALL_NEW_FLOW, OP_SET, 1),
                                                 Message("巻物の 力！", MSG_ABOVE_SELF, -8, SHOW_BY_TIME, 10, false),
                                                 StopThisFlow() }));
    return Item("書き換えの巻物", IG_FEATHER, DBSE_POWER_UP, { add });
}

}  // namespace

SamplePaletteLists MakeTourPaletteLists()
{
    SamplePaletteLists p = MakeSamplePaletteLists();
    for (const cEdChara& c : {
             AreaGuide("エリア1の番人", 1, StageClear(CLEAR_NEXT_AREA)),
             AreaGuide("エリア2の番人", 2, StageClear(CLEAR_NEXT_AREA)),
             AreaGuide("エリア3の番人", 3, StageClear(CLEAR_NEXT_AREA)), DoorGuide(), AimingCannon(),
             Handing("毒見役", ITM_POISON), BrokenGuide(),
             TriggerHero(p.vChara[CHR_HERO]), TriggerJudge(), DropCrate(), Walker(), Lookout(), Rider(),
             Stand("台", TRIGGER_RIDDEN), Stand("足場", TRIGGER_RIDDEN_BY_PLAYER), Gunner(), Dummy(),
             HallGuide(), Dancer(), Familiar(), HallJudge() })
        p.vChara.push_back(c);
    cEdItem door = Item("エリア3への扉", BG_DOOR, DBSE_DOOR,
                        { ItemEffect(ITEM_CMD_STAGE_CLEAR, { CLEAR_AREA_NUMBER, 3 }) });
    door.m_nGraphicKind = GRAPHIC_KIND_BLOCK;
    for (const cEdItem& i : {
             door,
             Item("毒", IG_POTION, DBSE_HIT,
                  { ItemEffect(ITEM_CMD_STATUS, { 0, 0, 0, OWNER_SELF, STATUS_HP, OP_SET, 0, 0 }) }),
             Item("印", IG_BELL, 0, {}),
             Item("クリアの印", IG_FLAG, 0, { ItemEffect(ITEM_CMD_STAGE_CLEAR, { CLEAR_WORLD }) }),
             FlowScroll() })
        p.vItem.push_back(i);
    return p;
}

const std::vector<MapLegend>& TourLegend()
{
    static const std::vector<MapLegend> legend = [] {
        std::vector<MapLegend> l = SampleLegend();
        const MapLegend tour[] = {
            { 'A', MAP_CHARA, CHR_AREA_GUIDE1 }, { 'U', MAP_CHARA, CHR_AREA_GUIDE2 },
            { 'C', MAP_CHARA, CHR_AREA_GUIDE3 }, { 'H', MAP_CHARA, CHR_DOOR_GUIDE },
            { 'Z', MAP_CHARA, CHR_AIMING_CANNON }, { 'V', MAP_CHARA, CHR_POISONER },
            { 'R', MAP_CHARA, CHR_BROKEN_GUIDE }, { 't', MAP_CHARA, CHR_TRIGGER_HERO },
            { 'j', MAP_CHARA, CHR_TRIGGER_JUDGE }, { 'c', MAP_CHARA, CHR_DROP_CRATE }, { 'w', MAP_CHARA, CHR_WALKER },
            { 'x', MAP_CHARA, CHR_LOOKOUT }, { 'q', MAP_CHARA, CHR_RIDER }, { '=', MAP_CHARA, CHR_STAND },
            { '_', MAP_CHARA, CHR_FOOTHOLD }, { 'n', MAP_CHARA, CHR_GUNNER }, { 'm', MAP_CHARA, CHR_DUMMY },
            { 'a', MAP_CHARA, CHR_HALL_GUIDE }, { 'z', MAP_CHARA, CHR_DANCER }, { 'I', MAP_CHARA, CHR_HALL_JUDGE },
            { '#', MAP_ITEM, ITM_AREA3_DOOR }, { '!', MAP_ITEM, ITM_POISON }, { '*', MAP_ITEM, ITM_MARK },
            { '%', MAP_ITEM, ITM_FLOW_SCROLL },
        };
        l.insert(l.end(), std::begin(tour), std::end(tour));
        return l;
    }();
    return legend;
}
