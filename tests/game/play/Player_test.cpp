// The player: walking, running with inertia and the three jump modes under the keys, landing,
// walls and ceilings, flight switching and the camera.
#include "tests/game/play/PlayWorld.h"
#include "model/CommandTable.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

namespace {
const uint16_t BUTTON_Z = 1;

// A flow that runs the command while its key is held.
cEdFlow KeyFlow(int key, const cEdCommand& command, bool repeat = true)
{
    cEdFlow flow = MakeFlow(TRIG_ALWAYS, { command });
    flow.m_vKeyCond.push_back(MakeKeyCond(key));
    flow.m_bHoldRepeat = repeat ? 1 : 0;
    return flow;
}

cEdCommand JumpCommand(int mode, int maxHeight, int minHeight = 1, int fastSpeed = 0, int slowSpeed = 0)
{
    cEdCommand jump = MakeCommand(CMD_JUMP, 0);
    jump.m_vParam[0] = mode;
    jump.m_vParam[1] = fastSpeed;
    jump.m_vParam[2] = maxHeight;
    jump.m_vParam[3] = slowSpeed;
    jump.m_vParam[4] = minHeight;
    return jump;
}

// A stage with a floor at row 10 and a player at (4, 9) with the given flows, settled on the floor.
struct PlayerStage {
    explicit PlayerStage(std::vector<cEdFlow> flows, int level = 1) : world(40, 15, level)
    {
        cEdChara def = MakeChara(4, 9, 0);
        for (cEdFlow& flow : flows) def.m_vFlow.push_back(flow);
        world.AddFloor(10, 0, 39);
        lpPlayer = &world.AddPlayer(def);
        world.Finish();
        world.Frames(20);
    }
    cPlayer& Player()                       { return *lpPlayer; }

    PlayWorld world;
    cPlayer*  lpPlayer;
};

// The highest the player's feet rise above where they were over 60 frames, with the jump key
// held for the first frames.
double Peak(PlayerStage& stage, int heldFrames)
{
    double ground = stage.Player().m_dBottom, top = ground;
    for (int i = 0; i < 60; ++i) {
        stage.world.Hold(0, i < heldFrames ? BUTTON_Z : 0);
        stage.world.Frame();
        top = std::min(top, stage.Player().m_dBottom);
    }
    return ground - top;
}
} // namespace

TEST(PlayerTest, WalksWhileTheKeyIsHeldAndStandsOnTheFloor)
{
    PlayerStage stage({ KeyFlow(KEY_RIGHT, MakeMove(CMD_MOVE_STRAIGHT, 3, 20, 1)),
                        KeyFlow(KEY_LEFT, MakeMove(CMD_MOVE_STRAIGHT, 2, 20, 1)) });
    cPlayer& player = stage.Player();
    EXPECT_EQ((int)player.m_dBottom, (10 + 10) * 32 - 1);     // resting on the floor's top
    EXPECT_FALSE(player.m_bInAir);
    double x = player.m_dX;
    stage.world.Hold(DIR_BIT_RIGHT);
    stage.world.Frames(10);
    EXPECT_NEAR(player.m_dX - x, 20, 1e-9);
    EXPECT_EQ(player.m_nFacing, 1);
    stage.world.Hold(0);
    stage.world.Frames(3);
    EXPECT_NEAR(player.m_dX - x, 24, 1e-9);    // the second run of the move ends its 0.1 s
    stage.world.Hold(DIR_BIT_LEFT);
    stage.world.Frame();
    EXPECT_EQ(player.m_nFacing, 0);
    EXPECT_EQ((int)player.m_dBottom, (10 + 10) * 32 - 1);
}

TEST(PlayerTest, RunsWithInertiaAndSlowsByFriction)
{
    cEdCommand run = MakeMove(CMD_MOVE_STRAIGHT, 3, 60, 1);
    run.m_spMove->m_bInertia = 1;
    run.m_spMove->m_nMaxSpeed = 40;
    PlayerStage stage({ KeyFlow(KEY_RIGHT, run) });
    cPlayer& player = stage.Player();
    stage.world.Hold(DIR_BIT_RIGHT);
    stage.world.Frames(100);
    EXPECT_DOUBLE_EQ(player.m_dInertiaX, 4.0);
    stage.world.Hold(0);
    while (player.m_vFlows[0].m_bRunning) stage.world.Frame();
    // Friction of 10 hundredths: 0.1 per sub-step off the inertia, which moves the player.
    double x = player.m_dX, inertia = player.m_dInertiaX;
    stage.world.Frame();
    EXPECT_NEAR(player.m_dInertiaX, inertia - 0.1, 1e-12);
    EXPECT_NEAR(player.m_dX - x, inertia - 0.1, 1e-9);
    stage.world.Frames(60);
    EXPECT_EQ(player.m_dInertiaX, 0);
}

TEST(PlayerTest, TheThreeJumpModes)
{
    // Not adjustable: a tap jumps as high as a long press.
    // (Heights of 2 half blocks: higher jumps would start faster than the speed limit.)
    PlayerStage fixed({ KeyFlow(KEY_Z, JumpCommand(0, 2), false) });
    double fixedPeak = Peak(fixed, 1);
    EXPECT_NEAR(fixedPeak, 32 * (0.99 - 0.025 * 0.4), 3);

    // Adjustable: a tap jumps lower than holding the key.
    PlayerStage tap({ KeyFlow(KEY_Z, JumpCommand(1, 2), false) });
    double tapPeak = Peak(tap, 1);
    PlayerStage hold({ KeyFlow(KEY_Z, JumpCommand(1, 2), false) });
    double holdPeak = Peak(hold, 60);
    EXPECT_LT(tapPeak, holdPeak / 2);
    EXPECT_NEAR(holdPeak, fixedPeak, 2);

    // By the run-up: standing still jumps to the lower height.
    PlayerStage still({ KeyFlow(KEY_Z, JumpCommand(2, 2, 1, 30, 0), false) });
    double stillPeak = Peak(still, 60);
    EXPECT_NEAR(stillPeak, 16 * (0.99 - 0.025 * 0.4), 3);
}

TEST(PlayerTest, RunUpHeightTakesTheBoundsExactly)
{
    PlayerStage stage({ KeyFlow(KEY_Z, JumpCommand(2, 6, 2, 30, 10), false) });
    cPlayer& player = stage.Player();
    cCommand& command = player.m_vFlows[0].m_vCommands[0];
    const struct { double inertia; int height; } cases[] = { { 3.0, 6 }, { 1.0, 2 }, { 2.0, 4 }, { 0.5, 2 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inertia);
        player.m_dInertiaX = c.inertia;
        player.m_bJumpHandled = 0;
        stage.world.play.m_lpCurFlow = &player.m_vFlows[0];
        player.Jump(command);
        EXPECT_DOUBLE_EQ(command.m_dSpeed, JumpVelocity(c.height * 16.0, 0));
    }
}

TEST(PlayerTest, ReleasingEarlyCutsTheRiseToThirtyPercent)
{
    PlayerStage stage({ KeyFlow(KEY_Z, JumpCommand(1, 4), false) });
    cPlayer& player = stage.Player();
    cCommand& command = player.m_vFlows[0].m_vCommands[0];
    stage.world.Hold(0, BUTTON_Z);
    stage.world.keys.Record(0, BUTTON_Z);
    player.ResetFlowFrameFlags();
    player.StartFlows(TRIG_ALWAYS);
    command.m_nTime = 10;
    stage.world.play.m_nSubStep = 1;
    player.Update(0);
    player.Update(0);
    EXPECT_EQ(player.m_nJumpHold, 2);
    double vy = player.m_dVY;
    ASSERT_LT(vy, 0);
    stage.world.keys.Record(0, 0);
    player.Update(0);
    EXPECT_DOUBLE_EQ(player.m_dVY, 0.3 * vy);
    EXPECT_TRUE(player.m_bJumpCut);
}

TEST(PlayerTest, StopsAtWallsAndCeilings)
{
    PlayerStage stage({ KeyFlow(KEY_RIGHT, MakeMove(CMD_MOVE_STRAIGHT, 3, 30, 1)),
                        KeyFlow(KEY_Z, JumpCommand(0, 6), false) });
    stage.world.AddBlock(8, 9);
    stage.world.AddBlock(7, 7);                 // a low ceiling by the wall
    cPlayer& player = stage.Player();
    stage.world.Hold(DIR_BIT_RIGHT);
    stage.world.Frames(60);
    EXPECT_EQ((int)player.m_dRight, (8 + 10) * 32 - 1);
    EXPECT_TRUE(player.m_bContactRight);
    stage.world.Hold(DIR_BIT_LEFT);
    stage.world.Frames(1);
    stage.world.Hold(0);
    stage.world.Frames(1);
    stage.world.Hold(0, BUTTON_Z);
    stage.world.Frames(1);
    stage.world.Hold(0);
    double top = player.m_dY;
    for (int i = 0; i < 40; ++i) {
        stage.world.Frame();
        top = std::min(top, player.m_dY);
    }
    EXPECT_EQ((int)top, (7 + 10 + 1) * 32);     // the head stopped under the block
    EXPECT_EQ((int)player.m_dBottom, (10 + 10) * 32 - 1);
}

TEST(PlayerTest, FlightSwitchStopsMotionOnlyWhenLanding)
{
    PlayerStage stage({});
    cPlayer& player = stage.Player();
    player.m_dVX = 2;
    player.m_dInertiaX = 1;
    player.SetFlying(2, 0);
    EXPECT_EQ(player.m_nFlightChange, 2);
    EXPECT_EQ(player.m_dVX, 2);
    EXPECT_EQ(player.m_nBoxH, stage.world.settings.m_nPlayerFlyBlockH);
    player.SetFlying(0, 0);
    EXPECT_EQ(player.m_dVX, 0);
    EXPECT_EQ(player.m_dInertiaX, 0);
    EXPECT_EQ(player.m_nBoxH, stage.world.settings.m_nPlayerWalkBlockH);
}

TEST(PlayerTest, TheCameraFollowsUnlessTheAxisScrollsByItself)
{
    PlayerStage stage({ KeyFlow(KEY_RIGHT, MakeMove(CMD_MOVE_STRAIGHT, 3, 40, 1)) });
    cPlayer& player = stage.Player();
    cScroll& axis = stage.world.play.m_ScrollX;
    stage.world.Hold(DIR_BIT_RIGHT);
    stage.world.Frames(120);
    EXPECT_DOUBLE_EQ(axis.m_dPos, player.m_dX - (320 - player.m_nBoxW / 2));
    stage.world.Frames(300);                    // at the stage's end the view stops
    EXPECT_EQ(axis.m_dPos, axis.m_nUpper - 640);

    PlayerStage autoStage({ KeyFlow(KEY_RIGHT, MakeMove(CMD_MOVE_STRAIGHT, 3, 40, 1)) });
    cScroll& fixedAxis = autoStage.world.play.m_ScrollX;
    fixedAxis.SetSpeed(1, 0, 1);
    double pos = fixedAxis.m_dPos;
    autoStage.world.Hold(DIR_BIT_RIGHT);
    autoStage.world.Frames(30);
    EXPECT_EQ(fixedAxis.m_dPos, pos);
}
