// The movement commands (kinds 2 to 10): directions and targets become velocities, inertia, the
// facing they ask for, and the paths they make; times and speeds of 0 from a file stay harmless.
#include "tests/game/play/PlayWorld.h"
#include "model/CommandTable.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

namespace {
const double R = 1 / std::sqrt(2.0);

// A computer character in the open with one always-running flow of the given command.
cComChara& Mover(PlayWorld& world, const cEdCommand& command, int fly = 1, bool faceRight = true, int x = 8, int y = 6)
{
    cEdChara def = MakeChara(x, y);
    def.m_nFly = (uint8_t)fly;
    def.m_bFaceRight = faceRight ? 1 : 0;
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { command }));
    return world.AddChara(def);
}

// One sub-step of the character's own part of the play step: flows, then the two moves.
void Step(cComChara& c)
{
    c.StartFlows(TRIG_ALWAYS);
    c.Update(0);
    c.StepX();
    c.ApplyCharaGravity();
    c.StepY();
}

cCommand& FirstCommand(cComChara& c)
{
    return c.m_vFlows[0].m_vCommands[0];
}

// A walker facing right for good, on one always-running ground-turn move.
cComChara& FixedFacingGroundWalker(PlayWorld& world)
{
    cEdChara def = MakeChara(8, 6);
    def.m_bFixDir = 1;
    def.m_bFaceRight = 1;
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeMove(CMD_MOVE_GROUND, 0, 20, 100) }));
    return world.AddChara(def);
}
} // namespace

TEST(MoveCommandsTest, DirectionsResolveByFacingAndFlight)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    const struct { int direction; int fly; bool right; double vx, vy; int request; } cases[] = {
        { 0, 1, true, 2, 0, 2 },                // 前 facing right: right
        { 1, 1, true, -2, 0, 1 },               // 後: left
        { 4, 1, true, 0, 2, 0 },                // 前Y facing right: down
        { 4, 1, false, 0, -2, 0 },
        { 6, 0, true, 0, 0, 0 },                // 上 for a walking character: nothing, no turn
        { 10, 1, true, 2 * R, -2 * R, 2 },      // 右上
        { 9, 0, true, -2 * R, 0, 1 },           // 左下, walking
        { 5, 1, true, 0, -2, 0 },               // 後Y facing right: up
        { 5, 1, false, 0, 2, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        cComChara& mover = Mover(world, MakeMove(CMD_MOVE_STRAIGHT, c.direction, 20, 10), c.fly, c.right);
        double vx = 0, vy = 0;
        int request = 0;
        DirectionVelocity(mover, vx, vy, request, 2, c.direction);
        EXPECT_NEAR(vx, c.vx, 1e-12);
        EXPECT_NEAR(vy, c.vy, 1e-12);
        EXPECT_EQ(request, c.request);
    }
    cComChara& angled = Mover(world, MakeMove(CMD_MOVE_STRAIGHT, 10, 20, 10), 1, true);
    double vx, vy;
    int request = 0;
    DirectionAngleVelocity(angled, vx, vy, request, 2, 10, 0);
    EXPECT_NEAR(vx, 2 * R, 1e-12);              // base angle 135
    EXPECT_NEAR(vy, -2 * R, 1e-12);
    DirectionAngleVelocity(angled, vx, vy, request, 2, 10, 45);
    EXPECT_NEAR(vx, 2, 1e-12);
    EXPECT_NEAR(vy, 0, 1e-12);
}

TEST(MoveCommandsTest, InputDirectionTakesTheKeyPressedWhenTheFlowStarted)
{
    PlayWorld world;
    cEdCommand move = MakeMove(CMD_MOVE_STRAIGHT, 12, 30, 1);
    cEdFlow flow = MakeFlow(TRIG_ALWAYS, { move });
    flow.m_vKeyCond.push_back(MakeKeyCond(KEY_ANY_DIR));
    cEdChara def = MakeChara(6, 3, 0);
    def.m_vFlow.push_back(flow);
    world.AddFloor(5, 0, 19);
    cPlayer& player = world.AddPlayer(def);
    world.Finish();
    world.Frames(30);                           // standing on the floor
    double x = player.m_dX;
    world.Hold(DIR_BIT_LEFT | DIR_BIT_UP);
    world.Frame();
    EXPECT_EQ(player.m_vFlows[0].m_nInputAtStart, KEY_LEFT_UP);
    EXPECT_NEAR(player.m_dX, x - 3, 1e-9);      // a walking character goes left
    EXPECT_EQ(player.m_nFacing, 0);
}

TEST(MoveCommandsTest, StraightMoveToATargetEndsWhenItArrives)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    cEdCommand move = MakeMove(CMD_MOVE_STRAIGHT, 0, 30, 100);
    move.m_spMove->m_nDirType = 1;
    move.m_spMove->m_nTargetType = 1;               // relative
    move.m_spMove->m_bTargetX = 1;
    move.m_spMove->m_nTargetXDot = 100;
    move.m_spMove->m_bFlipX = 0;
    move.m_spMove->m_bUntilTarget = 1;
    cComChara& c = Mover(world, move);
    double x = c.m_dX;
    c.StartFlows(TRIG_ALWAYS);
    c.Update(0);
    EXPECT_EQ(FirstCommand(c).m_nCountdown, 32);    // 33 steps, one of them taken
    c.StepX();
    int steps = 1;
    while (c.m_vFlows[0].m_bRunning) {
        Step(c);
        ++steps;
    }
    EXPECT_EQ(steps, 33);
    EXPECT_NEAR(c.m_dX - x, 99, 1e-9);
}

TEST(MoveCommandsTest, InertiaBuildsUpToTheMaximumAndTurnsWithTheCorrection)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    cEdCommand move = MakeMove(CMD_MOVE_STRAIGHT, 3, 60, 100);     // 6 px per frame to the right
    move.m_spMove->m_bInertia = 1;
    move.m_spMove->m_nMaxSpeed = 20;
    move.m_spMove->m_dTurnRate = 2.0;
    cComChara& c = Mover(world, move);
    c.StartFlows(TRIG_ALWAYS);
    c.Update(0);
    EXPECT_NEAR(c.m_dInertiaX, 6.0 / 60, 1e-12);
    EXPECT_EQ(c.m_bFrictionX, 0);
    for (int i = 0; i < 40; ++i) c.Update(0);
    EXPECT_DOUBLE_EQ(c.m_dInertiaX, 2.0);
    cCommand& command = FirstCommand(c);
    int request = 0;
    ApplyMoveVelocity(c, -6, 0, request, command, 0);
    EXPECT_NEAR(c.m_dInertiaX, 2.0 - 2 * 6.0 / 60, 1e-12);
}

TEST(MoveCommandsTest, GroundTurnTurnsAtALedgeEvenWithFixedFacing)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    world.AddFloor(7, 2, 8);
    cComChara& c = FixedFacingGroundWalker(world);
    // Right foot beyond the last floor cell.
    c.m_dX = (8 + 10) * 32 + 20;
    c.ClampX(2);
    c.m_dY = (7 + 10) * 32 - 24;
    c.ClampY(2);
    c.StartFlows(TRIG_ALWAYS);
    c.Update(0);
    EXPECT_EQ(c.m_nFacing, 0);
    EXPECT_GT(c.m_dVX, 0);                      // this step still goes the old way
}

TEST(MoveCommandsTest, CircleMoveRadiusIsCappedAndTheCircleCloses)
{
    PlayWorld world(40, 40);
    world.AddPlayer(MakeChara(1, 1, 0));
    cEdCommand move = MakeMove(CMD_MOVE_CIRCLE, 1, 10, 0);    // 1 degree per frame
    move.m_spMove->m_nExtra = 15;
    move.m_spMove->m_nExtraClone = 5;
    move.m_spMove->m_nSetType = 1;              // by speed
    move.m_spMove->m_nAngle = 0;
    move.m_spMove->m_nDistance = 360;
    cEdChara def = MakeChara(20, 20);
    def.m_nFly = 2;
    def.m_nClones = 2;
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { move }));
    cComChara& c = world.AddChara(def);     // clone 2: radius 15 + 10 = 25 half blocks, capped at 20
    EXPECT_EQ(FirstCommand(c).m_nRadius, 320);
    EXPECT_EQ(FirstCommand(c).m_nTime, 360);
    double x = c.m_dX, y = c.m_dY, widest = 0;
    for (int i = 0; i < 360; ++i) {
        Step(c);
        widest = std::max(widest, std::hypot(c.m_dX - x, c.m_dY - y));
    }
    EXPECT_NEAR(c.m_dX, x, 1e-6);
    EXPECT_NEAR(c.m_dY, y, 1e-6);
    EXPECT_NEAR(widest, 640, 3);                   // the diameter
}

TEST(MoveCommandsTest, ChargeAndHomingHeadForTheTarget)
{
    PlayWorld world;
    cPlayer& player = world.AddPlayer(MakeChara(10, 5, 0));
    player.UpdatePlayerScreenRect();
    cComChara& charger = Mover(world, MakeMove(CMD_MOVE_CHARGE, 0, 50, 100), 2, true, 4, 5);
    charger.UpdateScreenRect();
    Step(charger);
    EXPECT_NEAR(charger.m_dVX, 5, 1e-9);        // straight along the row at the player
    double heading = charger.m_dVX;
    player.m_dY -= 64;                          // the player moves; the charge keeps its heading
    player.ClampY(2);
    player.UpdatePlayerScreenRect();
    Step(charger);
    EXPECT_EQ(charger.m_dVX, heading);

    cComChara& homer = Mover(world, MakeMove(CMD_MOVE_HOMING, 0, 30, 100), 2, true, 4, 9);
    homer.UpdateScreenRect();
    Step(homer);
    double dx = player.ScreenCentreX() - homer.ScreenCentreX(), dy = player.ScreenCentreY() - homer.ScreenCentreY();
    cCommand& command = FirstCommand(homer);
    EXPECT_NEAR(command.m_dVX * dy - command.m_dVY * dx, 0, 1e-6);
    EXPECT_GT(command.m_dVX, 0);
    EXPECT_LT(command.m_dVY, 0);
}

TEST(MoveCommandsTest, DisableMoveHoldsAWalkingCharacterInTheAir)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    cComChara& c = Mover(world, MakeMove(CMD_MOVE_STOP, 0, 0, 10), 0);
    double y = c.m_dY;
    for (int i = 0; i < 30; ++i) Step(c);
    EXPECT_EQ(c.m_dY, y);
    for (int i = 0; i < 40; ++i) Step(c);       // the command is over: it falls
    EXPECT_GT(c.m_dY, y);
}

TEST(MoveCommandsTest, TurnCommandFacesAsAskedOnlyWithFixedFacing)
{
    PlayWorld world;
    cPlayer& player = world.AddPlayer(MakeChara(8, 5, 0));
    player.UpdatePlayerScreenRect();
    const struct { int how; bool fixed; int lastWall; int expected; } cases[] = {
        { 0, true, -1, 0 }, { 1, true, -1, 1 }, { 0, false, -1, 1 },
        { 2, true, -1, 0 },                     // level with the target: left
        { 3, true, -1, 1 }, { 4, true, 0, 0 }, { 5, true, 0, 1 }, { 4, true, -1, 1 },
        { 6, true, 0, 1 },                      // no such choice: no turn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        cEdCommand turn = MakeCommand(CMD_TURN, 1);
        turn.m_vParam[0] = c.how;
        cEdChara def = MakeChara(8, 5);
        def.m_bFixDir = c.fixed ? 1 : 0;
        def.m_bFaceRight = 1;
        def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { turn }));
        cComChara& chara = world.AddChara(def);
        chara.UpdateScreenRect();
        chara.m_nLastWall = c.lastWall;
        chara.StartFlows(TRIG_ALWAYS);
        chara.Update(0);
        EXPECT_EQ(chara.m_nFacing, c.expected);
    }
}

TEST(MoveCommandsTest, AComputerCharacterJumpsFromTheGroundOnly)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    cEdCommand jump = MakeCommand(CMD_JUMP, 0);
    jump.m_vParam[2] = 4;
    jump.m_nSound = 3;
    jump.m_bMuteOffScreen = 0;
    cComChara& c = Mover(world, jump, 0);
    EXPECT_DOUBLE_EQ(FirstCommand(c).m_dSpeed, JumpVelocity(64, 1));
    EXPECT_EQ(FirstCommand(c).m_nTime, JumpTime(4, 1) * 6);
    c.m_bInAir = 0;
    c.StartFlows(TRIG_ALWAYS);
    c.Update(0);
    EXPECT_DOUBLE_EQ(c.m_dVY, JumpVelocity(64, 1));
    EXPECT_EQ(world.play.vDatabaseSounds, std::vector<int>{ 3 });
    c.m_bInAir = 1;
    c.m_dVY = 0;
    c.Update(0);
    EXPECT_EQ(c.m_dVY, 0);
}

TEST(MoveCommandsTest, ZeroTimesAndSpeedsFromAFileNeverDivideByZero)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    const struct { int kind, setType, speed, time; } cases[] = {
        { CMD_MOVE_STRAIGHT, 1, 30, 0 },        // time and distance, no time
        { CMD_MOVE_STRAIGHT, 2, 0, 10 },        // speed and distance, no speed
        { CMD_MOVE_CHARGE, 2, 0, 0 },
        { CMD_MOVE_HOMING, 1, 0, 0 },
        { CMD_MOVE_AVOID, 2, 0, 5 },
        { CMD_MOVE_CIRCLE, 0, 10, 0 },          // circle by time, no time
        { CMD_MOVE_CIRCLE, 1, 0, 10 },          // circle by speed, no speed
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind * 10 + k.setType);
        cEdCommand move = MakeMove(k.kind, 3, k.speed, k.time);
        move.m_spMove->m_nSetType = (uint8_t)k.setType;
        move.m_spMove->m_nDistance = 5;
        move.m_spMove->m_nExtra = 3;
        cComChara& c = Mover(world, move, 2);
        const cCommand& command = FirstCommand(c);
        EXPECT_TRUE(std::isfinite(command.m_dSpeed));
        for (int i = 0; i < 5; ++i) Step(c);
        EXPECT_TRUE(std::isfinite(c.m_dX) && std::isfinite(c.m_dY));
    }
}

// Every kind that stores a movement record, with what its setting type makes of the time and the
// speed when the flows are built: the speed set-up's three settings, the circle's two, or nothing.
// A kind that stores a movement record and is missing here fails.
TEST(MoveCommandsTest, EveryMoveKindTakesItsTimeAndSpeedFromItsSettingType)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    // A time of 2 (12 sub-steps), a speed of 5 (0.5 px, or degrees, per sub-step) and a distance
    // of 5 half blocks (80 px), for the circle an end angle of 90 from 0.
    struct Outcome { int time; double speed; };
    const Outcome AsStored = { 12, 0.5 }, TimeAndDistance = { 12, 80.0 / 12 }, SpeedAndDistance = { 160, 0.5 };
    const struct { int kind; int types; Outcome byType[3]; } cases[] = {
        { CMD_MOVE_STRAIGHT, 3, { AsStored, TimeAndDistance, SpeedAndDistance } },
        { CMD_MOVE_GROUND,   3, { AsStored, TimeAndDistance, SpeedAndDistance } },
        { CMD_MOVE_CIRCLE,   2, { { 12, 90.0 / 12 }, { 180, 0.5 } } },     // 時間を指定, 速度を指定
        { CMD_MOVE_CHARGE,   3, { AsStored, TimeAndDistance, SpeedAndDistance } },
        { CMD_MOVE_HOMING,   3, { AsStored, TimeAndDistance, SpeedAndDistance } },
        { CMD_MOVE_AVOID,    3, { AsStored, TimeAndDistance, SpeedAndDistance } },
        { CMD_MOVE_STOP,     3, { AsStored, AsStored, AsStored } },
        { CMD_WARP,          3, { AsStored, AsStored, AsStored } },
    };
    std::vector<int> listed;
    for (const auto& k : cases) {
        listed.push_back(k.kind);
        for (int type = 0; type < k.types; ++type) {
            SCOPED_TRACE(k.kind * 10 + type);
            cEdCommand move = MakeMove(k.kind, 3, 5, 2);
            move.m_spMove->m_nSetType = (uint8_t)type;
            move.m_spMove->m_nDistance = k.kind == CMD_MOVE_CIRCLE ? 90 : 5;
            const cCommand& command = FirstCommand(Mover(world, move, k.kind == CMD_MOVE_GROUND ? 0 : 1));
            EXPECT_EQ(command.m_nTime, k.byType[type].time);
            EXPECT_NEAR(command.m_dSpeed, k.byType[type].speed, 1e-12);
        }
    }
    for (int kind = 0; kind < COMMAND_KIND_COUNT; ++kind) {
        if (GetCommandRow(COMMAND_SET_CHARA, kind).nRecord != CMD_RECORD_MOVE) continue;
        EXPECT_NE(std::find(listed.begin(), listed.end(), kind), listed.end()) << "kind " << kind;
    }
}

TEST(MoveCommandsTest, AvoidOffScreenComesBackFromTheEdgeItWatches)
{
    PlayWorld world(60, 15);
    world.AddPlayer(MakeChara(1, 1, 0));
    cEdCommand avoid = MakeMove(CMD_MOVE_AVOID, 2, 30, 100);    // watches the left: comes back from the right
    cComChara& c = Mover(world, avoid, 1, true, 25, 5);
    const struct { double screenLeft; double vx; } cases[] = { { 620, -3 }, { 609, -3 }, { 608, 0 }, { 300, 0 } };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.screenLeft);
        c.m_dX = world.play.m_ScrollX.m_dPos + k.screenLeft + c.m_nBoxOffX;
        c.ClampX(2);
        c.UpdateScreenRect();
        c.m_dVX = 0;
        c.ResetFlowFrameFlags();
        c.StartFlows(TRIG_ALWAYS);
        c.Update(0);
        EXPECT_DOUBLE_EQ(c.m_dVX, k.vx);
    }
}

// Whether the edges are watched still or moving, the horizontal scroll decides for both axes.
TEST(MoveCommandsTest, AvoidOffScreenTakesTheHorizontalScrollForBothAxes)
{
    PlayWorld world(60, 30);
    world.AddPlayer(MakeChara(1, 1, 0));
    cEdCommand avoid = MakeMove(CMD_MOVE_AVOID, 6, 30, 100);    // watches the top: comes back from below
    cComChara& c = Mover(world, avoid, 1, true, 25, 5);
    // While the screen scrolls across, the watched edge moves: the character takes the vertical
    // scroll's speed besides its own, and only while the view can still scroll that way.
    const struct {
        const char* name;
        double scrollX, scrollY;
        double viewTop;
        double vy;
    } cases[] = {
        { "nothing scrolls", 0, 0, 0, -3 },
        { "only the vertical scroll moves", 0, 2, 0, -3 },
        { "the screen scrolls across, the view at its top", 2, 0, 0, 0 },
        { "the screen scrolls across, the view scrolled down", 2, 0, 64, -3 },
        { "the screen scrolls across and up", 2, -1, 64, -4 },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        world.play.m_ScrollX.m_dSpeed = k.scrollX;
        world.play.m_ScrollY.m_dSpeed = k.scrollY;
        world.play.m_ScrollX.m_bAtLimit = world.play.m_ScrollY.m_bAtLimit = 0;
        world.play.m_ScrollY.m_dPos = k.viewTop;
        c.m_dY = world.play.m_ScrollY.m_dPos + 460 + c.m_nBoxOffY;
        c.ClampY(2);
        c.UpdateScreenRect();
        c.m_dVY = 0;
        c.ResetFlowFrameFlags();
        c.StartFlows(TRIG_ALWAYS);
        c.Update(0);
        EXPECT_DOUBLE_EQ(c.m_dVY, k.vy);
    }
}

TEST(MoveCommandsTest, HomingWithADelayChasesWhereTheTargetWas)
{
    PlayWorld world;
    cPlayer& player = world.AddPlayer(MakeChara(10, 5, 0));
    player.UpdatePlayerScreenRect();
    cEdCommand homing = MakeMove(CMD_MOVE_HOMING, 0, 20, 100);
    homing.m_spMove->m_nExtra = 2;                              // every 2 sub-steps at b = 1
    cComChara& c = Mover(world, homing, 1, true, 4, 5);
    c.UpdateScreenRect();
    c.StartFlows(TRIG_ALWAYS);
    c.Update(0);
    cCommand& command = FirstCommand(c);
    EXPECT_GT(command.m_dVX, 0);                // at the player to the right
    EXPECT_NEAR(command.m_dVY, 0, 1e-9);
    player.m_dY -= 200;                         // the player moves up
    player.ClampY(2);
    player.UpdatePlayerScreenRect();
    c.Update(0);                                // between the steps the heading stays
    EXPECT_NEAR(command.m_dVY, 0, 1e-9);
    c.Update(0);                                // chases the point from two steps ago
    EXPECT_NEAR(command.m_dVY, 0, 1e-9);
    c.Update(0);
    c.Update(0);                                // now the point seen after the move
    EXPECT_LT(command.m_dVY, 0);
}

// A straight move given by a target point heads from the character's centre to the point its
// target type makes of the offset: from where it was placed, from where it is, on the stage, or
// on the screen; an offset axis left unused or a move switched off on an axis gives no motion
// there, and it turns to the side it heads for.
TEST(MoveCommandsTest, TargetPointsByTheirType)
{
    struct Case {
        const char* name;
        int type, blocksX, blocksY;
        bool useX, useY, offX, offY;
        bool mirrored = false;      // mirrored for a character placed facing right
    } cases[] = {
        { "from where it was placed", 0, 3, 2, true, true, false, false },
        { "from where it is", 1, 3, 2, true, true, false, false },
        { "on the stage", 2, 3, 2, true, true, false, false },
        { "on the screen", 3, 3, 2, true, true, false, false },
        { "from where it is, to the left", 1, -3, 2, true, true, false, false },
        { "only the horizontal offset", 1, 3, 2, true, false, false, false },
        { "only the vertical offset", 1, 3, 2, false, true, false, false },
        { "no horizontal move", 1, 3, 2, true, true, true, false },
        { "no vertical move", 1, 3, 2, true, true, false, true },
        { "mirrored for a character placed facing right", 1, 3, 2, true, true, false, false, true },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PlayWorld world(40, 30);
        world.AddPlayer(MakeChara(1, 1, 0));
        cEdCommand move = MakeMove(CMD_MOVE_STRAIGHT, 0, 30, 100);
        cEdMove& m = *move.m_spMove;
        m.m_nDirType = 1;
        m.m_nTargetType = (uint8_t)k.type;
        m.m_bTargetX = k.useX;
        m.m_bTargetY = k.useY;
        m.m_nTargetX = (int16_t)k.blocksX;
        m.m_nTargetY = (int16_t)k.blocksY;
        m.m_bNoMoveX = k.offX;
        m.m_bNoMoveY = k.offY;
        m.m_bFlipX = m.m_bFlipY = k.mirrored;
        cComChara& c = Mover(world, move, 1, true, 12, 8);
        // Moved off its place, and the screen scrolled, so that the four types differ.
        world.play.m_ScrollX.m_dPos = 400;
        world.play.m_ScrollY.m_dPos = 350;
        c.m_dX -= 40;
        c.m_dY += 24;
        c.ClampX(2);
        c.ClampY(2);
        c.UpdateScreenRect();
        double cx = c.ScreenCentreX() + 400, cy = c.ScreenCentreY() + 350;
        double tx = k.blocksX * 32 * (k.mirrored ? -1 : 1), ty = k.blocksY * 32 * (k.mirrored ? -1 : 1);
        double px = 0, py = 0;
        switch (k.type) {
        case 0: px = c.m_dInitX + tx; py = c.m_dInitY + ty; break;
        case 1: px = cx + tx; py = cy + ty; break;
        case 2: px = 320 + tx + 16; py = 320 + ty + 16; break;
        default: px = 400 + tx + 16; py = 350 + ty + 16; break;
        }
        double dx = k.useX ? px - cx : 0, dy = k.useY ? py - cy : 0, d = std::hypot(dx, dy);
        c.StartFlows(TRIG_ALWAYS);
        c.Update(0);
        const cCommand& command = FirstCommand(c);
        EXPECT_NEAR(command.m_dVX, k.offX ? 0 : 3 * dx / d, 1e-9);
        EXPECT_NEAR(command.m_dVY, k.offY ? 0 : 3 * dy / d, 1e-9);
        EXPECT_EQ(c.m_nFacing, command.m_dVX < 0 ? 0 : 1);
    }
}

// Run until the target with the jitter guard: a target closer than one step is not overshot, the
// move stays where it is and asks for no turn.
TEST(MoveCommandsTest, TheJitterGuardKeepsAMoveFromOvershootingANearTarget)
{
    for (int guard = 0; guard <= 1; ++guard) {
        SCOPED_TRACE(guard);
        PlayWorld world;
        world.AddPlayer(MakeChara(1, 1, 0));
        cEdCommand move = MakeMove(CMD_MOVE_STRAIGHT, 0, 30, 100);
        move.m_spMove->m_nDirType = 1;
        move.m_spMove->m_nTargetType = 1;
        move.m_spMove->m_bTargetX = 1;
        move.m_spMove->m_nTargetXDot = -2;      // 2 pixels to the left, 3 a step
        move.m_spMove->m_bFlipX = 0;
        move.m_spMove->m_bUntilTarget = 1;
        move.m_spMove->m_bNoShake = (uint8_t)guard;
        cComChara& c = Mover(world, move);
        double x = c.m_dX;
        Step(c);
        EXPECT_EQ(c.m_dX, guard ? x : x - 3);
        EXPECT_EQ(c.m_nFacing, guard ? 1 : 0);
    }
}

// The moves toward the target on one axis: a walking character charges or homes along the row at
// the target's centre (never with 横方向の移動を無効化); a flying one whose move is switched off on
// one axis approaches along the other.
TEST(MoveCommandsTest, ApproachesAlongOneAxis)
{
    struct Case {
        const char* name;
        int kind, fly;
        bool offX, offY;
        int targetX, targetY;       // cells
        double vx, vy;              // of the first step
        int facing;
    } cases[] = {
        { "walking charge at a target to the right", CMD_MOVE_CHARGE, 0, false, false, 12, 3, 3, 0, 1 },
        { "walking charge at a target to the left", CMD_MOVE_CHARGE, 0, false, false, 2, 3, -3, 0, 0 },
        { "walking charge without horizontal moves", CMD_MOVE_CHARGE, 0, true, false, 12, 3, 0, 0, 1 },
        { "flying charge without horizontal moves", CMD_MOVE_CHARGE, 1, true, false, 12, 9, 0, 3, 1 },
        { "flying charge without vertical moves", CMD_MOVE_CHARGE, 1, false, true, 2, 9, -3, 0, 0 },
        { "walking homing", CMD_MOVE_HOMING, 0, false, false, 2, 9, -3, 0, 0 },
        { "walking homing without horizontal moves", CMD_MOVE_HOMING, 0, true, false, 2, 9, 0, 0, 1 },
        { "flying homing without horizontal moves", CMD_MOVE_HOMING, 1, true, false, 2, 1, 0, -3, 1 },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PlayWorld world;
        cPlayer& player = world.AddPlayer(MakeChara(k.targetX, k.targetY, 0));
        player.UpdatePlayerScreenRect();
        cEdCommand move = MakeMove(k.kind, 0, 30, 100);
        move.m_spMove->m_bNoMoveX = k.offX;
        move.m_spMove->m_bNoMoveY = k.offY;
        cComChara& c = Mover(world, move, k.fly, true, 6, 5);
        ASSERT_EQ(c.m_lpTarget, &player);
        c.UpdateScreenRect();
        c.StartFlows(TRIG_ALWAYS);
        c.Update(0);
        const cCommand& command = FirstCommand(c);
        EXPECT_NEAR(command.m_dVX, k.vx, 1e-9);
        EXPECT_NEAR(command.m_dVY, k.vy, 1e-9);
        EXPECT_EQ(c.m_nFacing, k.facing);
    }
}

// Charges and homing moves need a living target: without one they do not move.
TEST(MoveCommandsTest, ChargesAndHomingNeedALivingTarget)
{
    for (int kind : { CMD_MOVE_CHARGE, CMD_MOVE_HOMING }) {
        for (bool dead : { false, true }) {
            SCOPED_TRACE(std::to_string(kind) + (dead ? ", the target is dead" : ", no target"));
            PlayWorld world;
            cPlayer& player = world.AddPlayer(MakeChara(12, 5, 0));
            player.UpdatePlayerScreenRect();
            cComChara& c = Mover(world, MakeMove(kind, 0, 30, 100), 1, true, 6, 5);
            if (dead) player.m_bDead = 1;
            else c.m_lpTarget = nullptr;
            double x = c.m_dX, y = c.m_dY;
            for (int i = 0; i < 5; ++i) Step(c);
            EXPECT_EQ(c.m_dX, x);
            EXPECT_EQ(c.m_dY, y);
        }
    }
}

// A charge with an angle flies at its speed turned by the angle from the line to the target, and
// keeps that heading.
TEST(MoveCommandsTest, AChargeWithAnAngleTurnsFromTheLineToTheTarget)
{
    PlayWorld world;
    cPlayer& player = world.AddPlayer(MakeChara(12, 5, 0));
    player.UpdatePlayerScreenRect();
    cEdCommand charge = MakeMove(CMD_MOVE_CHARGE, 0, 30, 100);
    charge.m_spMove->m_nAngle = 90;
    charge.m_spMove->m_bMirrorAngle = 0;
    cComChara& c = Mover(world, charge, 1, true, 6, 5);
    c.UpdateScreenRect();
    Step(c);
    const cCommand& command = FirstCommand(c);
    // The target straight to the right: a quarter turn gives straight down.
    EXPECT_NEAR(command.m_dVX, 0, 1e-9);
    EXPECT_NEAR(command.m_dVY, 3, 1e-9);
    double y = c.m_dY;
    Step(c);
    EXPECT_NEAR(c.m_dY - y, 3, 1e-9);
}

// 実行途中でキャラの向きが変わったら、速度を反転: a character of fixed facing that is turned while
// its straight move runs goes back the other way.
TEST(MoveCommandsTest, AStraightMoveReversesWhenAFixedFacingTurns)
{
    for (int reverse = 0; reverse <= 1; ++reverse) {
        SCOPED_TRACE(reverse);
        PlayWorld world;
        world.AddPlayer(MakeChara(1, 1, 0));
        cEdCommand move = MakeMove(CMD_MOVE_STRAIGHT, 3, 20, 100);     // right, 2 px a step
        move.m_spMove->m_bReverseOnTurn = (uint8_t)reverse;
        cEdChara def = MakeChara(8, 6);
        def.m_nFly = 1;
        def.m_bFixDir = 1;
        def.m_bFaceRight = 1;
        def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { move }));
        cComChara& c = world.AddChara(def);
        Step(c);
        double x = c.m_dX;
        Step(c);
        EXPECT_NEAR(c.m_dX - x, 2, 1e-9);
        c.m_nFacing = 0;
        x = c.m_dX;
        Step(c);
        EXPECT_NEAR(c.m_dX - x, reverse ? -2 : 2, 1e-9);
        x = c.m_dX;
        Step(c);                                // and keeps going that way
        EXPECT_NEAR(c.m_dX - x, reverse ? -2 : 2, 1e-9);
    }
}

// A ground-turn move pushed back by a block character turns round at once (fixed facing or not)
// and walks the other way; while it is knocked back it does not turn.
TEST(MoveCommandsTest, AGroundTurnMovePushedByABlockCharacterTurnsRound)
{
    for (bool knocked : { false, true }) {
        SCOPED_TRACE(knocked);
        PlayWorld world;
        world.AddPlayer(MakeChara(1, 1, 0));
        world.AddFloor(7, 0, 19);
        cComChara& c = FixedFacingGroundWalker(world);
        c.m_bPushed = 1;
        c.m_nRiddenId = -1;                     // pushed by one it does not ride
        if (knocked) c.m_dImpactX = -1;
        c.StartFlows(TRIG_ALWAYS);
        c.Update(0);
        EXPECT_EQ(c.m_nFacing, knocked ? 1 : 0);
        EXPECT_EQ(FirstCommand(c).m_dVX, knocked ? 2 : -2);
        EXPECT_EQ(c.m_bPushed, knocked ? 1 : 0);
    }
}

// 入力方向 takes the direction held when the running flow started: a diagonal for a flying
// character, its horizontal part for a walking one, forward for several directions together and
// no move without a key.
TEST(MoveCommandsTest, TheInputDirectionByTheKeyHeldAndTheFlight)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    const struct { const char* name; int input, fly; bool right; double vx, vy; } cases[] = {
        { "up-left, flying", KEY_LEFT_UP, 1, true, -2 * R, -2 * R },
        { "down-right, walking", KEY_RIGHT_DOWN, 0, false, 2, 0 },
        { "down, flying", KEY_DOWN, 1, true, 0, 2 },
        { "several together, facing right", KEY_ANY_DIR, 1, true, 2, 0 },
        { "several together, facing left", KEY_ANY_DIR, 1, false, -2, 0 },
        { "none", KEY_DIR_NEUTRAL, 1, true, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cComChara& mover = Mover(world, MakeMove(CMD_MOVE_STRAIGHT, 12, 20, 10), c.fly, c.right);
        cFlow flow;
        flow.m_nInputAtStart = c.input;
        world.play.m_lpCurFlow = &flow;
        double vx = 0, vy = 0;
        int request = 0;
        DirectionVelocity(mover, vx, vy, request, 2, 12);
        world.play.m_lpCurFlow = nullptr;
        EXPECT_NEAR(vx, c.vx, 1e-12);
        EXPECT_NEAR(vy, c.vy, 1e-12);
    }
}

// The rotation choices that go by the facing turn as the rotation they stand for; a circle from a
// higher angle to a lower one turns through the difference.
TEST(MoveCommandsTest, CircleRotationsByTheFacingAndBackwardSpans)
{
    PlayWorld world(40, 40);
    world.AddPlayer(MakeChara(1, 1, 0));
    auto firstStep = [&](int rotation, bool right) {
        cEdCommand move = MakeMove(CMD_MOVE_CIRCLE, rotation, 10, 0);
        move.m_spMove->m_nExtra = 4;
        move.m_spMove->m_nSetType = 1;
        move.m_spMove->m_nAngle = 30;
        move.m_spMove->m_nDistance = 390;
        move.m_spMove->m_bFlipX = move.m_spMove->m_bFlipY = 0;
        cComChara& c = Mover(world, move, 2, right, 20, 20);
        Step(c);
        const cCommand& command = FirstCommand(c);
        return std::make_pair(command.m_dVX, command.m_dVY);
    };
    const struct { int rotation; bool right; int as; } cases[] = {
        { 2, false, 0 }, { 2, true, 1 }, { 3, false, 1 }, { 3, true, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rotation) + (c.right ? ", facing right" : ", facing left"));
        std::pair<double, double> v = firstStep(c.rotation, c.right), as = firstStep(c.as, c.right);
        EXPECT_NEAR(v.first, as.first, 1e-12);
        EXPECT_NEAR(v.second, as.second, 1e-12);
    }
    EXPECT_NE(firstStep(0, true).second, firstStep(1, true).second);

    cEdCommand back = MakeMove(CMD_MOVE_CIRCLE, 0, 10, 0);      // 1 degree a frame
    back.m_spMove->m_nExtra = 4;
    back.m_spMove->m_nSetType = 1;
    back.m_spMove->m_nAngle = 360;
    back.m_spMove->m_nDistance = 90;
    EXPECT_EQ(FirstCommand(Mover(world, back, 2, false, 20, 20)).m_nTime, 270);
}
