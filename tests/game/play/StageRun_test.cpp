// A whole stage run: a stage written by the editor's stage document, read as the game reads it,
// set up and played for a fixed number of frames from a fixed key sequence. The characters end
// exactly where they ended before, and a second run ends in the same place.
#include "tests/game/play/PlayWorld.h"
#include "game/data/GameDatabase.h"
#include "model/CommandTable.h"
#include "model/EdStage.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

namespace {
const uint16_t BUTTON_Z = 1;

cEdFlow KeyFlow(int key, const cEdCommand& command, bool repeat)
{
    cEdFlow flow = MakeFlow(TRIG_ALWAYS, { command });
    flow.m_vKeyCond.push_back(MakeKeyCond(key));
    flow.m_bHoldRepeat = repeat ? 1 : 0;
    return flow;
}

cEdBlock Block(int type = BLOCK_SOLID)
{
    cEdBlock block;
    block.m_nGraphic = 1;
    block.m_nBlockType = (uint8_t)type;
    return block;
}

// The stage: a floor, a low wall, a ledge; the player, a walker that turns at walls and ledges, a
// circling flyer, a platform going back and forth and a charger that acts only on screen. Written
// through the stage document and read back as the game's stage.
void BuildStage(cPlayStage& stage)
{
    cEdStage doc;
    doc.SetSize(48, 15, 0, 0);
    doc.m_nHitLevel = 2;
    for (int x = 0; x < 48; ++x) doc.m_vBlock[doc.CellIndex(x, 12)] = Block();
    doc.m_vBlock[doc.CellIndex(14, 11)] = Block();
    for (int x = 36; x < 40; ++x) doc.m_vBlock[doc.CellIndex(x, 9)] = Block();

    cEdChara player = MakeChara(3, 11, 0);
    player.m_vFlow.push_back(KeyFlow(KEY_RIGHT, MakeMove(CMD_MOVE_STRAIGHT, 3, 25, 1), true));
    player.m_vFlow.push_back(KeyFlow(KEY_LEFT, MakeMove(CMD_MOVE_STRAIGHT, 2, 25, 1), true));
    cEdCommand jump = MakeCommand(CMD_JUMP, 0);
    jump.m_vParam[0] = 1;
    jump.m_vParam[2] = 3;
    player.m_vFlow.push_back(KeyFlow(KEY_Z, jump, false));
    doc.SetCharaAt(3, 11, player);

    cEdChara walker = MakeChara(8, 11);
    walker.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeMove(CMD_MOVE_GROUND, 0, 15, 50) }));
    doc.SetCharaAt(8, 11, walker);

    cEdChara flyer = MakeChara(18, 6);
    flyer.m_nFly = 1;
    cEdCommand circle = MakeMove(CMD_MOVE_CIRCLE, 1, 30, 20);
    circle.m_spMove->m_nExtra = 2;
    circle.m_spMove->m_nDistance = 360;
    flyer.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { circle }));
    doc.SetCharaAt(18, 6, flyer);

    cEdChara platform = MakeChara(22, 10);
    platform.m_nBlock = 1;
    platform.m_nFly = 1;
    cEdCommand right = MakeMove(CMD_MOVE_STRAIGHT, 3, 10, 20);
    cEdCommand left = MakeMove(CMD_MOVE_STRAIGHT, 2, 10, 20);
    platform.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { right, left }));
    doc.SetCharaAt(22, 10, platform);

    cEdChara charger = MakeChara(32, 11);
    charger.m_nFly = 2;
    charger.m_nActRange = 0;
    charger.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeMove(CMD_MOVE_CHARGE, 0, 20, 30), MakeCommand(CMD_WAIT, 5) }));
    doc.SetCharaAt(32, 11, charger);

    doc.Normalize();
    cDataStream out;
    out.SetVersion(DATA_VERSION);
    ASSERT_TRUE(doc.Write(out));
    cDataStream in(out.Bytes());
    in.SetVersion(DATA_VERSION);
    ASSERT_TRUE(stage.Read(in));
}

// The keys of a frame: right with a short hop and a jump over the wall, a pause, then left.
void KeysOfFrame(int frame, uint16_t& directions, uint16_t& buttons)
{
    directions = frame < 250 ? DIR_BIT_RIGHT : frame < 280 ? 0 : DIR_BIT_LEFT;
    bool jump = (frame >= 20 && frame < 22) || (frame >= 130 && frame < 150) || (frame >= 330 && frame < 340);
    buttons = jump ? BUTTON_Z : 0;
}

// Plays the stage and lists where every character ends: x, y, then vx, vy of each (the player,
// the flyer, the platform, the walker and the charger); lpStarts gets the same at the start and
// lpPlayerX the player's x at the start of every frame.
std::vector<double> PlayStage(int frames, std::vector<int>* lpResults = nullptr, std::vector<double>* lpStarts = nullptr,
                              std::vector<double>* lpPlayerX = nullptr)
{
    cPlayStage stage;
    BuildStage(stage);
    g_PlayData.SetDefault();
    BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
    cTestStagePlay play;
    cKeyHistories keys;
    play.m_vKeyHistories.push_back(&keys);
    EXPECT_TRUE(play.SetupRun(stage));
    play.FinishSetup();
    auto where = [&] {
        std::vector<double> values;
        auto add = [&](const cChara& c) {
            for (double v : { c.m_dX, c.m_dY, c.m_dVX, c.m_dVY }) values.push_back(v);
        };
        add(play.Player());
        for (const cComChara& c : play.m_lCharas) add(c);
        return values;
    };
    if (lpStarts) *lpStarts = where();
    for (int frame = 0; frame < frames; ++frame) {
        if (lpPlayerX) lpPlayerX->push_back(play.Player().m_dX);
        uint16_t directions, buttons;
        KeysOfFrame(frame, directions, buttons);
        FrameResult result = play.PlayFrame(directions, buttons);
        if (lpResults) lpResults->push_back(result);
        if (result != FRAME_GOES_ON) break;
    }
    return where();
}
} // namespace

TEST(StageRunTest, AFixedKeySequenceEndsAtTheSamePlaces)
{
    std::vector<int> results;
    std::vector<double> starts, playerX;
    std::vector<double> where = PlayStage(360, &results, &starts, &playerX);
    EXPECT_EQ(results.size(), 360u);
    EXPECT_EQ(std::count(results.begin(), results.end(), FRAME_GOES_ON), 360);
    ASSERT_EQ(where.size(), 20u);
    ASSERT_EQ(starts.size(), 20u);
    const int b = 2;                    // the stage's sub-steps
    // The player walks right at 2.5 pixels a frame (speed 25) until the short hop of frame 20 ...
    for (int f = 2; f < 20; ++f) EXPECT_DOUBLE_EQ(playerX[f + 1] - playerX[f], 2.5) << "frame " << f;
    // ... went over the wall (x 768 .. 799) and stands on the floor, walking left at 1.25 a
    // sub-step.
    EXPECT_GT(where[0], 800);
    EXPECT_EQ((int)where[1] + 23, (12 + 10) * 32 - 1);
    EXPECT_DOUBLE_EQ(where[2], -2.5 / b);
    // The platform goes 20 tenths right, 20 left, at 1 pixel a frame: after 3 x 120 frames it is
    // 120 pixels right of where it started, moving right.
    EXPECT_DOUBLE_EQ(where[8] - starts[8], 120);
    EXPECT_DOUBLE_EQ(where[10], 1.0 / b);
    // The walker turns at walls and ledges at 1.5 pixels a frame.
    EXPECT_DOUBLE_EQ(std::fabs(where[14]), 1.5 / b);
    // A second run with the same keys gives the same result to the last bit.
    EXPECT_EQ(where, PlayStage(360));
}

// The motion rules at several sub-step counts, measured sub-step by sub-step against the values
// the rules give: a straight move covers its speed (tenths of a pixel per frame) in every frame,
// a fall gains the stage's gravity ÷ b² in every sub-step, and a jump of h pixels starts at
// (g + √(g (g + 8h))) ÷ 2 upward, rises while that speed lasts and lasts JumpTime tenths.
TEST(StageRunTest, WalkingFallingAndJumpingFollowTheirFormulas)
{
    for (int b : { 1, 2, 5 }) {
        SCOPED_TRACE(testing::Message() << b << " sub-steps");
        const double G = 0.4, g = G / (b * b);
        PlayWorld world(40, 20, b, G);
        world.AddFloor(15, 0, 39);
        world.AddPlayer(MakeChara(1, 14, 0));
        cEdChara walkerDef = MakeChara(4, 14);
        walkerDef.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeMove(CMD_MOVE_STRAIGHT, 3, 25, 50) }));
        cComChara& walker = world.AddChara(walkerDef);
        cComChara& faller = world.AddChara(MakeChara(12, 2));
        const int JUMP_HBL = 3;
        cEdCommand jump = MakeCommand(CMD_JUMP, 0);
        jump.m_vParam[0] = 0;                       // 高さがキーで調節できない
        jump.m_vParam[2] = JUMP_HBL;
        cEdChara jumperDef = MakeChara(20, 14);
        jumperDef.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 5), jump }));
        cComChara& jumper = world.AddChara(jumperDef);
        world.Finish();

        // The jump command's time: JumpTime of its height in tenths, as sub-steps.
        const double h = JUMP_HBL * 16.0, V = (g + std::sqrt(g * (g + 8 * h))) / 2;
        const int jumpTenths = (int)(b + V / g) / b / 6 + 1;
        EXPECT_EQ(jumper.m_vFlows[0].m_vCommands[1].m_nTime, jumpTenths * 6 * b);

        std::vector<double> walkerX, fallerY, jumperY, jumperVY;
        for (int frame = 0; frame < 60; ++frame) {
            world.play.BeginFrame();
            walkerX.push_back(walker.m_dX);
            for (int j = 0; j < b; ++j) {
                fallerY.push_back(faller.m_dY);
                jumperY.push_back(jumper.m_dY);
                ASSERT_EQ(world.play.RunSubStep(j), PLAY_CONTINUE);
                jumperVY.push_back(jumper.m_dVY);
            }
            world.play.FinishFrame();
        }
        // Walking: 2.5 pixels a frame once the move runs.
        for (int f = 2; f < 40; ++f) EXPECT_NEAR(walkerX[f + 1] - walkerX[f], 2.5, 1e-9) << "frame " << f;
        // Falling from rest: n sub-steps take it g n (n + 1) / 2 down (far from the speed limit).
        for (int n = 1; n <= 10 * b; ++n)
            EXPECT_NEAR(fallerY[n] - fallerY[0], g * n * (n + 1) / 2, 1e-9) << "sub-step " << n;
        // Jumping: the sub-step of the take-off moves it V - g up, each later one g less, until
        // the speed is spent; the top is the sum.
        size_t takeOff = 0;
        while (takeOff < jumperVY.size() && jumperVY[takeOff] > -1) ++takeOff;
        ASSERT_LT(takeOff, jumperVY.size()) << "the jumper takes off";
        EXPECT_NEAR(jumperVY[takeOff], -V + g, 1e-9);
        double rise = 0;
        int risingSteps = 0;
        for (int k = 1; V - k * g > 0; ++k, ++risingSteps) rise += V - k * g;
        double top = jumperY[takeOff];
        size_t topStep = takeOff;
        for (size_t i = takeOff; i < jumperY.size(); ++i)
            if (jumperY[i] < top) {
                top = jumperY[i];
                topStep = i;
            }
        EXPECT_NEAR(jumperY[takeOff] - top, rise, 1e-6);
        EXPECT_EQ((int)(topStep - takeOff), risingSteps);
        EXPECT_NEAR(rise, h, V);                    // within one step of the height asked for
    }
}
