// Commands run from flows in a small stage: flow operations, stage clear with its next area, the
// game wait, warps, the animation command, the background layers, and the flag status, graphic,
// screen colour and music commands.
#include "tests/game/play/PlayWorld.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameGlobals.h"
#include "game/play/CommandKinds.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

namespace {
// The ID is what an operation aimed by ID looks for. It is cut to a byte, so it must lie between 0
// and 255; flows that need no ID get 0.
cEdFlow FlowWithId(int id, int trigger, std::vector<cEdCommand> commands)
{
    cEdFlow flow = MakeFlow(trigger, commands);
    flow.m_nId = (uint8_t)id;
    return flow;
}

// A floor, the player at cell 3 and a computer character at cell 10 facing left with the flows.
struct Stage {
    PlayWorld world{ 30, 15 };
    cPlayer* lpPlayer = nullptr;
    cComChara* lpChara = nullptr;

    // The order matters: the flows must be in the record before the character is created from it,
    // and Finish comes last because it works on the characters already placed. Flows of the time
    // before the start have therefore already run when the constructor returns.
    explicit Stage(std::vector<cEdFlow> flows, int charaX = 10)
    {
        // The floor spans the whole width of 30 cells. Both characters are placed in row 9,
        // directly on top of it.
        world.AddFloor(10, 0, 29);
        lpPlayer = &world.AddPlayer(MakeChara(3, 9, 0));
        cEdChara def = MakeChara(charaX, 9);
        def.m_bFixDir = 1;
        for (const cEdFlow& flow : flows) def.m_vFlow.push_back(flow);
        lpChara = &world.AddChara(def);
        world.Finish();
    }
};
} // namespace

TEST(StageCommandsTest, FlowOperationsOnThisFlowOthersAndAnId)
{
    // These values go into the command as raw parameters, so their order must match the numbering
    // the flow command reads: 0 starts, 2 pauses, and so on.
    enum { OP_START, OP_END, OP_PAUSE, OP_RESUME, OP_DELETE, OP_STOP_FOR_GOOD };
    enum { THIS_FLOW, OTHER_FLOWS, BY_ID };
    // The three flags are separate: a paused flow still counts as running, and a flow stopped for
    // good keeps running at 1 and gets the killed mark. A row that expects 1, 0, 0 and two flows
    // says that the operation left the started flow alone.
    struct Case {
        const char* name;
        int operation, target, id;
        int running, paused, killed, flows;     // of the flow of ID 1 after a frame; flows left
        bool pausedFirst = false;               // the flow of ID 1 starts paused
    } cases[] = {
        { "終了 by ID", OP_END, BY_ID, 1, 0, 0, 0, 2 },
        { "一時停止 by ID", OP_PAUSE, BY_ID, 1, 1, 1, 0, 2 },
        { "再開 by ID", OP_RESUME, BY_ID, 1, 1, 0, 0, 2, true },
        { "再開 of the others", OP_RESUME, OTHER_FLOWS, 0, 1, 0, 0, 2, true },
        { "永久停止 of the others", OP_STOP_FOR_GOOD, OTHER_FLOWS, 0, 1, 0, 1, 2 },
        { "削除 by ID goes at the end of the update", OP_DELETE, BY_ID, 1, -1, -1, -1, 1 },
        { "an ID no flow has", OP_END, BY_ID, 5, 1, 0, 0, 2 },
        { "ID 0 names no flow", OP_END, BY_ID, 0, 1, 0, 0, 2 },
        { "an operation no choice names", OP_STOP_FOR_GOOD + 1, BY_ID, 1, 1, 0, 0, 2 },
        { "a target no choice names", OP_END, BY_ID + 1, 1, 1, 0, 0, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flow of ID 1 only runs once started; the always-flow operates on it.
        Stage stage({ FlowWithId(1, TRIG_NONE, { MakeCommand(CMD_WAIT, 100) }),
                      FlowWithId(0, TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 1),
                                                   CommandWith(CMD_FLOW, { c.operation, c.target, c.id }),
                                                   MakeCommand(CMD_WAIT, 100) }) });
        cComChara& chara = *stage.lpChara;
        chara.StartFlow(chara.m_vFlows[0]);
        // Pausing comes after starting, so the resume rows begin with a flow that is both running
        // and paused, and the command has to clear just the pause.
        if (c.pausedFirst) chara.PauseFlow(chara.m_vFlows[0]);
        // Eight frames are enough for the operating flow's wait of 1 to run out and its flow
        // command to act, while the waits of 100 keep both flows from ending by themselves.
        stage.world.Frames(8);
        EXPECT_EQ(chara.m_vFlows.Count(), c.flows);
        // After a deletion index 0 holds the other flow, so the flags below would describe the
        // wrong one. The -1 in that row ends the check at the count.
        if (c.running < 0) continue;
        const cFlow& flow = chara.m_vFlows[0];
        EXPECT_EQ(flow.m_bRunning, c.running);
        EXPECT_EQ(flow.m_bPaused, c.paused);
        EXPECT_EQ(flow.m_bKilled, c.killed);
    }
}

// Parameters 0, 0, 0 mean start, this flow, no ID. The flow waits, then restarts itself as its
// last command, so it must neither end nor move past its list.
TEST(StageCommandsTest, AFlowStartedAgainByItsOwnCommandRunsFromItsFirstCommand)
{
    // A flow only the flow operation starts: it would end after its commands.
    Stage stage({ FlowWithId(0, TRIG_NONE, { MakeCommand(CMD_WAIT, 1), CommandWith(CMD_FLOW, { 0, 0, 0 }) }) });
    cComChara& chara = *stage.lpChara;
    chara.StartFlow(chara.m_vFlows[0]);
    for (int frame = 0; frame < 30; ++frame) {
        stage.world.Frame();
        ASSERT_TRUE(chara.m_vFlows[0].m_bRunning) << "frame " << frame;
        // Index 0 is the wait and 1 the flow command; a value of 2 would mean that the flow ran
        // beyond its last command instead of going back to the first.
        ASSERT_LE(chara.m_vFlows[0].m_nCurrent, 1);
    }
    // Before the stage starts a flow runs once, even when it starts itself again.
    Stage before({ FlowWithId(0, TRIG_BEFORE_START, { MakeCommand(CMD_FLOW, 0, true) }) });
    // A self-start that was obeyed here would run the same command again without end, so this call
    // returning with the flow stopped is itself part of the check.
    before.lpChara->StartFlows(TRIG_BEFORE_START);
    EXPECT_FALSE(before.lpChara->m_vFlows[0].m_bRunning);
    // A resumed flow that paused itself goes on after its pause.
    Stage paused({ FlowWithId(0, TRIG_NONE, { CommandWith(CMD_FLOW, { 2, 0, 0 }), MakeCommand(CMD_WAIT, 100) }) });
    cComChara& pausing = *paused.lpChara;
    pausing.StartFlow(pausing.m_vFlows[0]);
    paused.world.Frame();
    EXPECT_TRUE(pausing.m_vFlows[0].m_bPaused);
    pausing.ResumeFlow(pausing.m_vFlows[0]);
    paused.world.Frame();
    // The pause is command 0 and the wait is command 1. If resuming ran the pause again, the flow
    // would be held at index 0 once more.
    EXPECT_EQ(pausing.m_vFlows[0].m_nCurrent, 1);
}

// 開始 on a flow of the time before the start runs its commands there and then, asked by another
// flow or by ID; only a flow asking for itself again while it runs them is not started again.
TEST(StageCommandsTest, AFlowBeforeTheStartRunsWhenAnotherFlowStartsIt)
{
    auto parallel = [](cEdCommand command) {
        command.m_bParallel = 1;
        return command;
    };
    // The code text adds 1 to a stage variable, which turns S1 and S2 into run counters that can
    // be read after the flows have finished.
    auto count = [&](const char* text) {
        cEdCommand command = parallel(MakeCommand(CMD_CODE));
        command.m_strText = text;
        return command;
    };
    enum { BY_ID = 2, OTHER_FLOWS = 1 };
    // B stands first in each list and so runs first. In the first two rows it runs once in its own
    // turn and once for A, giving S2 = 2. In the last row A's request comes while B is still
    // running and is ignored, so S2 stays 1; S1 is 1 as well, although both the setup and B ask
    // for A.
    struct Case {
        const char* name;
        std::vector<cEdFlow> flows;
        int runsOfB;                        // S2: how often flow B ran its commands
        int runsOfA;                        // S1
    } cases[] = {
        // B runs first, then A starts it again.
        { "A starts B by its ID before the stage starts",
          { FlowWithId(2, TRIG_BEFORE_START, { count("S2 = S2 + 1") }),
            FlowWithId(1, TRIG_BEFORE_START, { count("S1 = S1 + 1"), parallel(CommandWith(CMD_FLOW, { 0, BY_ID, 2 })) }) },
          2, 1 },
        { "A starts the other flows",
          { FlowWithId(2, TRIG_BEFORE_START, { count("S2 = S2 + 1") }),
            FlowWithId(1, TRIG_BEFORE_START, { count("S1 = S1 + 1"), parallel(CommandWith(CMD_FLOW, { 0, OTHER_FLOWS, 0 })) }) },
          2, 1 },
        // B starts A, which starts B again while B runs: each runs once, and the start ends.
        { "a flow asked for again while it runs",
          { FlowWithId(2, TRIG_BEFORE_START, { count("S2 = S2 + 1"), parallel(CommandWith(CMD_FLOW, { 0, BY_ID, 1 })) }),
            FlowWithId(1, TRIG_BEFORE_START, { count("S1 = S1 + 1"), parallel(CommandWith(CMD_FLOW, { 0, BY_ID, 2 })) }) },
          1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage(c.flows);                   // the stage's setup runs the flows before the start
        EXPECT_EQ(stage.world.play.m_vStageVariables.At(2), c.runsOfB);
        EXPECT_EQ(stage.world.play.m_vStageVariables.At(1), c.runsOfA);
        // These flows finish their commands inside the start itself, so none may be left running
        // for the first frame of play.
        for (const cFlow& flow : stage.lpChara->m_vFlows) EXPECT_FALSE(flow.m_bRunning);
    }
    // During play a flow of the time before the start runs when a command starts it.
    Stage playing({ FlowWithId(2, TRIG_BEFORE_START, { count("S2 = S2 + 1") }),
                    MakeFlow(TRIG_ALWAYS, { CommandWith(CMD_FLOW, { 0, BY_ID, 2 }), MakeCommand(CMD_WAIT, 100) }) });
    playing.world.Frames(3);
    // One run comes from the setup and the second from the always-flow's command, which makes 2.
    // The wait of 100 keeps that flow from asking again within the three frames.
    EXPECT_EQ(playing.world.play.m_vStageVariables.At(2), 2);
}

TEST(StageCommandsTest, StageClearLeadsToItsAreaAndPlacesTheWalker)
{
    // The map's size sets the bounds for a warp: 999, 999 on a map of 40 by 30 ends at the last
    // cell, 39, 29.
    g_WorldMap.m_nWidth = 40;
    g_WorldMap.m_nHeight = 30;
    // The parameters are the kind of destination, the area number, the warp switch and the map
    // cell. Kind 0 goes from area 2 to 3, kind 1 takes the given number, and kind 2 gives area 0
    // whatever the number, as the 7 shows. The walker's place and facing change only when the warp
    // switch is 1.
    struct Case {
        const char* name;
        std::vector<int32_t> params;
        int nextArea, mapX, mapY, facing;   // the walker faced left (2) before
    } cases[] = {
        { "次のステージへ", { 0, 0, 0, 0, 0 }, 3, 5, 6, 2 },
        { "番号で指定 3", { 1, 3, 0, 0, 0 }, 3, 5, 6, 2 },
        { "ワールドクリア", { 2, 7, 0, 0, 0 }, 0, 5, 6, 2 },
        { "a warp on the world map kept on the map", { 2, 0, 1, 999, 999 }, 0, 39, 29, 0 },
        { "a warp to a place on the map, facing down", { 0, 0, 1, 4, 2 }, 3, 4, 2, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage({ MakeFlow(TRIG_ALWAYS, { CommandWith(CMD_STAGE_CLEAR, c.params) }) });
        // The play data must be set after the stage is built, because PlayWorld's constructor
        // resets it to its defaults.
        g_PlayData.m_nArea = 2;
        g_PlayData.m_nMapX = 5;
        g_PlayData.m_nMapY = 6;
        g_PlayData.m_nMapFacing = 2;
        // Frames returns at the first frame that does not go on, so the clear is reported even if
        // it comes before the third frame.
        EXPECT_EQ(stage.world.Frames(3), FRAME_CLEARED);
        EXPECT_EQ(stage.world.play.m_nNextArea, c.nextArea);
        EXPECT_EQ(g_PlayData.m_nMapX, c.mapX);
        EXPECT_EQ(g_PlayData.m_nMapY, c.mapY);
        EXPECT_EQ(g_PlayData.m_nMapFacing, c.facing);
    }
    // The play data is global and outlives this test, so the facing is put back even when a check
    // above failed.
    g_PlayData.m_nMapFacing = 0;
}

// The parameter counts tenths of a second: 15 is 1.5 seconds, or 90 frames at 60 frames a second.
TEST(StageCommandsTest, AGameWaitHoldsTheGameForItsTimeBehindABlankWindow)
{
    Stage stage({ MakeFlow(TRIG_ALWAYS, { CommandWith(CMD_GAME_WAIT, { 15 }), MakeCommand(CMD_WAIT, 100) }) });
    std::vector<int> frames, windows;
    // The hook runs while the command holds the game. The wait and its window have to be recorded
    // here, since the window is gone again once the frames return.
    stage.world.play.fnOnHold = [&](cTestStagePlay& play) {
        frames.push_back(play.m_cWait.nFrames);
        windows.push_back((int)play.m_lMessages.size());
        EXPECT_FALSE(play.m_cWait.bKeyWait);
        EXPECT_EQ(play.m_lMessages.back().m_Spec.nKind, MESSAGE_BLANK);
    };
    stage.world.Frames(3);
    // A single entry also shows that the game was held just once in the three frames.
    EXPECT_EQ(frames, std::vector<int>{ 90 });
    EXPECT_EQ(windows, std::vector<int>{ 1 });
    EXPECT_TRUE(stage.world.play.m_lMessages.empty()) << "the blank window goes after the wait";
}

TEST(StageCommandsTest, WarpsMoveAtOnceOrStay)
{
    // Type 0 moves from the character's own place, 1 from its target and 2 to a given point. For
    // type 2 the target type chooses between a point relative to the character (0), a stage cell
    // (1) and a screen point (2), with the dots added to the cells.
    auto warp = [](int type, int direction, int distance, int targetType = 0, int cx = 0, int cy = 0, int dx = 0,
                   int dy = 0) {
        cEdCommand command = MakeCommand(CMD_WARP);
        command.NewMove();
        cEdMove& move = *command.m_spMove;
        move.m_nDirType = (uint8_t)type;
        move.m_nDirection = (uint8_t)direction;
        move.m_nDistance = (int16_t)distance;
        move.m_nTargetType = (uint8_t)targetType;
        move.m_nTargetX = (int16_t)cx;
        move.m_nTargetY = (int16_t)cy;
        move.m_nTargetXDot = (int16_t)dx;
        move.m_nTargetYDot = (int16_t)dy;
        return command;
    };
    // A half block is 16 dots and a cell 32, so 4 half blocks forward give -64, as the character
    // faces left, and 2 cells right give 64. The refused moves expect no change: 64 half blocks
    // are 1024 dots, far more than the 320 between cell 10 and the left edge.
    struct Case {
        const char* name;
        cEdCommand command;
        double dx, dy;              // the move from where the character stood; NAN: see absolute
        bool locked;
    } cases[] = {
        { "forward (left) by 4 half blocks", warp(0, 0, 4), -64, 0, false },
        { "backward by 2 half blocks", warp(0, 1, 2), 32, 0, false },
        { "up by 2 half blocks", warp(0, 6, 2), 0, -32, false },
        { "into the floor: refused", warp(0, 7, 2), 0, 0, false },
        { "beyond the stage's left edge: refused", warp(0, 2, 64), 0, 0, false },
        { "relative to a point 2 cells right and 5 dots up", warp(2, 0, 0, 0, 2, 0, 0, -5), 64, -5, false },
        { "to a screen point: held on the screen", warp(2, 0, 0, 2, 4, 3), NAN, NAN, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage({});
        cComChara& chara = *stage.lpChara;
        // One frame runs first so that the start position is read after the character has been
        // through an update.
        stage.world.Frame();
        double x = chara.m_dX, y = chara.m_dY;
        // CmdWarp is called directly instead of from a flow, so the current character has to be
        // set by hand. No frame follows, and the differences below are the warp's alone.
        stage.world.play.m_lpCurChara = &chara;
        CmdWarp(chara, c.command, 0);
        // NAN compares unequal even to itself, so the row for the screen point is recognised with
        // isnan and checked against screen coordinates.
        if (std::isnan(c.dx)) {
            EXPECT_EQ(chara.m_nScrLeft, 4 * 32 + 0) << "the sprite's left at the screen point";
            EXPECT_EQ(chara.m_nScrTop, 3 * 32);
        } else {
            EXPECT_DOUBLE_EQ(chara.m_dX - x, c.dx);
            EXPECT_DOUBLE_EQ(chara.m_dY - y, c.dy);
            // The right edge is inclusive, one less than the width away from the left. It must
            // move along with the position, or the box would be stretched by the warp.
            EXPECT_DOUBLE_EQ(chara.m_dRight - chara.m_dX, chara.m_nBoxW - 1);
        }
        EXPECT_EQ(chara.m_bScreenLockX != 0, c.locked);
    }
}

TEST(StageCommandsTest, AWarpFromTheTargetAndToAStageCell)
{
    Stage stage({});
    cComChara& chara = *stage.lpChara;
    cPlayer& player = *stage.lpPlayer;
    stage.world.Frame();
    cEdCommand fromTarget = MakeCommand(CMD_WARP);
    fromTarget.NewMove();
    fromTarget.m_spMove->m_nDirType = 1;
    fromTarget.m_spMove->m_nDirection = 3;       // right of the target
    fromTarget.m_spMove->m_nDistance = 4;
    double x = chara.m_dX;
    // The target is cleared explicitly so that the first call has nothing to measure from and must
    // leave the position unchanged.
    chara.m_lpTarget = nullptr;
    CmdWarp(chara, fromTarget, 0);
    EXPECT_EQ(chara.m_dX, x) << "without a target nothing happens";
    chara.m_lpTarget = &player;
    CmdWarp(chara, fromTarget, 0);
    // The warp places centre against centre: 4 half blocks to the right are 64 dots, with the
    // height the same. One dot of tolerance is allowed.
    EXPECT_NEAR(chara.ScreenCentreX(), player.ScreenCentreX() + 64, 1);
    EXPECT_NEAR(chara.ScreenCentreY(), player.ScreenCentreY(), 1);

    cEdCommand toCell = MakeCommand(CMD_WARP);
    toCell.NewMove();
    toCell.m_spMove->m_nDirType = 2;
    toCell.m_spMove->m_nTargetType = 1;
    toCell.m_spMove->m_nTargetX = 20;
    toCell.m_spMove->m_nTargetY = 9;
    toCell.m_spMove->m_nTargetXDot = 3;
    CmdWarp(chara, toCell, 0);
    // Undoes the conversion from a stage cell: the 3 extra dots come off, 32 dots make a cell, and
    // the margin cells that lie before stage cell 0 are subtracted.
    int cellX = ((int)chara.m_dX - 3) / 32 - FIELD_MARGIN_CELLS;
    EXPECT_EQ(cellX, 20);
}

TEST(StageCommandsTest, TheAnimationCommandLaysAnOverlayKeyedByItsFlow)
{
    // The database is global, so its animations are kept here and put back at the end of the test.
    cVector<cEdAnime> saved = g_Database.m_vAnime;
    cEdAnime anime;
    anime.m_vPattern.clear();
    cEdAnimePattern pattern;
    pattern.m_nFrame = 7;
    pattern.m_nTime = 2;
    anime.m_vPattern.push_back(pattern);
    g_Database.m_vAnime.resize(3);
    g_Database.m_vAnime[2] = anime;
    // The stage must be built after the database is changed, because PlayWorld's constructor makes
    // the animation frame tables from it.
    Stage stage({ MakeFlow(TRIG_ALWAYS, { CommandWith(CMD_ANIME, { 2 }), MakeCommand(CMD_WAIT, 100) }) });
    cComChara& chara = *stage.lpChara;
    stage.world.Frame();
    ASSERT_EQ(chara.m_lOverlays.size(), 1u);
    const cAnimeOverlay& overlay = chara.m_lOverlays.front();
    EXPECT_EQ(overlay.nPriority, 0);
    // The overlay carries the serial of the flow that laid it, which ties it to that flow and not
    // to the animation's number.
    EXPECT_EQ(overlay.nKey, chara.m_vFlows[0].m_nSerial);
    EXPECT_EQ(chara.CurrentAnimationFrame(), 7);
    // The animation has a single pattern with a time of 2, and 14 more frames outlast it.
    stage.world.Frames(14);
    EXPECT_TRUE(chara.m_lOverlays.empty()) << "played once, then gone";
    g_Database.m_vAnime = saved;
    // The tables still describe the test's animation until they are built again from the restored
    // database.
    BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
}

TEST(StageCommandsTest, BackgroundLayersShowHideAndToggle)
{
    // Layers count from 1, so layer 1 is index 0 of the result, and 0 and 3 name no layer here.
    // Operation 0 shows, 1 hides and 2 toggles; a toggle shows the layer because both start
    // hidden.
    struct Case {
        int layer, operation;
        std::vector<int> shown;
    } cases[] = {
        { 1, 0, { 1, 0 } }, { 2, 0, { 0, 1 } }, { 1, 1, { 0, 0 } }, { 2, 2, { 0, 1 } }, { 3, 0, { 0, 0 } },
        { 0, 0, { 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << " operation " << c.operation);
        Stage stage({ MakeFlow(TRIG_ALWAYS, { CommandWith(CMD_BACKGROUND, { c.layer, c.operation }), MakeCommand(CMD_WAIT, 100) }) });
        // The layers are added after the stage is built but before its first frame, in which the
        // command runs. The play works on this same settings object, so the switches can be read
        // back from it.
        stage.world.settings.m_vBgLayer.resize(2);
        for (cEdBgLayer& layer : stage.world.settings.m_vBgLayer) layer.m_bShow = 0;
        stage.world.Frame();
        std::vector<int> shown;
        for (const cEdBgLayer& layer : stage.world.settings.m_vBgLayer) shown.push_back(layer.m_bShow);
        EXPECT_EQ(shown, c.shown);
    }
}

// Kinds whose bodies other tests call directly, run here from a flow: the flag status, the graphic
// change, the screen colour and the music.
TEST(StageCommandsTest, FlagGraphicScreenColourAndMusicFromAFlow)
{
    struct Case {
        const char*                 name;
        cEdCommand                  command;
        std::function<bool(Stage&)> done;           // the command's effect is there
    } cases[] = {
        { "透明 of itself", CommandWith(CMD_STATUS2, { 0, 1, 1 }),
          [](Stage& s) { return s.lpChara->m_Def.m_bTransparent == 1; } },
        { "the graphic", CommandWith(CMD_GRAPHIC, { 4, 17, -3 }),
          [](Stage& s) { return s.lpChara->m_nGraphic == 17 && s.lpChara->m_Def.m_nGraphicOffset == -3; } },
        { "the screen colour", CommandWith(CMD_SCREEN_COLOR, { 10, 20, 30, 40, 0, 5, 0, 0 }),
          [](Stage& s) { return s.world.play.m_cScreenColor.bActive && s.world.play.m_cScreenColor.cRed == 10; } },
        { "the music", CommandWith(CMD_BGM, { 3, 1 }),
          [](Stage& s) { return s.world.play.vMusic == std::vector<std::pair<int, int>>{ { 3, 1 } }; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The long wait after the command keeps the always-flow from coming round again, so the
        // music row can expect exactly one request.
        Stage stage({ MakeFlow(TRIG_ALWAYS, { c.command, MakeCommand(CMD_WAIT, 100) }) });
        // The effect must be absent before the frame; otherwise a default value could pass for the
        // command's work.
        EXPECT_FALSE(c.done(stage));
        stage.world.Frame();
        EXPECT_TRUE(c.done(stage));
    }
}
