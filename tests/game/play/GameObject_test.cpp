// The game object's physics: clamps, moves within the speed limit, gravity and friction per
// sub-step at every hit-check level, flight modes, size factors and the shared movement maths.
#include "tests/game/play/PlayWorld.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {
// A bare object with a 16 x 24 box in the middle of the field.
cGameObject MakeObject()
{
    cGameObject object;
    object.Setup(1, 1, 0, 1, 1, nullptr, 0, 8, 8, 16, 24, 32, 32, 1, 0, 0);
    object.m_dX = 400;
    object.m_dY = 400;
    object.ClampX(2);
    object.ClampY(2);
    return object;
}

// The view scrolling right automatically, 2 pixels per sub-step, from 1000 pixels in.
void ScrollRight(PlayWorld& world)
{
    world.play.m_ScrollX.SetSpeed(1, 20, 1);
    world.play.m_ScrollX.m_dPos = 1000;
    world.play.m_ScrollX.Clamp();
}
} // namespace

TEST(GameObjectTest, FallsByGravityPerSubStepUpToTheLimitAtEveryHitLevel)
{
    for (int level = 1; level <= 19; ++level) {
        SCOPED_TRACE(level);
        PlayWorld world(20, 60, level, 0.4);
        int b = level >= 11 ? level - 10 : level;
        double g = 0.4 / (b * b), limit = (level >= 11 ? 60.0 : 6.0 * b) / b;
        EXPECT_DOUBLE_EQ(world.play.Gravity(), g);
        EXPECT_DOUBLE_EQ(world.play.SpeedLimit(), limit);
        cGameObject object = MakeObject();
        double y = object.m_dY, v = 0;
        for (int k = 0; k < 60 * b; ++k) {
            object.ApplyGravity();
            object.AdvanceY(2);
            v = std::min(v + g, limit);
            y += v;
            ASSERT_DOUBLE_EQ(object.m_dVY, v) << "sub-step " << k;
            ASSERT_NEAR(object.m_dY, y, 1e-9) << "sub-step " << k;
        }
        EXPECT_DOUBLE_EQ(object.m_dBottom, object.m_dY + 23);
        EXPECT_EQ(object.m_nCellBottom, (int)object.m_dBottom >> 5);
    }
}

TEST(GameObjectTest, SpeedLimitCutsBothWaysAndKeepsExactLimit)
{
    PlayWorld world(20, 15, 2);
    double limit = world.play.SpeedLimit();
    cGameObject object = MakeObject();
    const struct { double v, expected; } cases[] = { { 100, limit }, { -100, -limit }, { -limit, -limit }, { 1.5, 1.5 } };
    for (const auto& c : cases) {
        object.m_dX = 400;
        object.m_dVX = c.v;
        object.AdvanceX(2);
        EXPECT_DOUBLE_EQ(object.m_dVX, c.expected);
        EXPECT_DOUBLE_EQ(object.m_dX, 400 + c.expected);
    }
}

TEST(GameObjectTest, ClampsReportWhereTheObjectIs)
{
    PlayWorld world(20, 15);                // field 1280 x 1120; the stage 320 .. 960
    cGameObject object = MakeObject();
    const struct { double x; int mode; int result; double after; } cases[] = {
        { -0.5, 2, CLAMP_FIELD_EDGE, 0 },
        { 1280 - 16 + 1, 2, CLAMP_FIELD_EDGE, 1280 - 16 },     // right edge on the field's width
        { 1280 - 16, 2, CLAMP_BEYOND_STAGE, 1280 - 16 },        // right edge on its last pixel
        { 100, 2, CLAMP_BEYOND_STAGE, 100 },
        { 100, 1, CLAMP_INSIDE, 320 },
        { 960, 1, CLAMP_INSIDE, 960 - 16 },
        { 100, 0, CLAMP_INSIDE, 320 },
        { 500, 2, CLAMP_INSIDE, 500 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        object.m_dX = c.x;
        EXPECT_EQ(object.ClampX(c.mode), c.result);
        EXPECT_DOUBLE_EQ(object.m_dX, c.after);
        EXPECT_DOUBLE_EQ(object.m_dRight, c.after + 15);
    }
    object.m_dY = 2000;
    EXPECT_EQ(object.ClampY(2), CLAMP_FIELD_EDGE_FAR);
    object.m_dY = 15 * 32 + 320;
    EXPECT_EQ(object.ClampY(2), CLAMP_BEYOND_STAGE_FAR);
}

// The stage's scroll limits narrow the camera's range: an object in the stage but outside that
// range is reported beyond the view, and mode 0 keeps it inside the range. A right (bottom) limit
// before the left (top) one leaves the camera no room beyond the left limit.
TEST(GameObjectTest, TheCamerasLimitsNarrowTheViewAndItsClamp)
{
    PlayWorld world(40, 40);                // the stage 320 .. 1600 on both axes
    cScroll& sx = world.play.m_ScrollX;
    sx.SetRange(2, 30, 1, 1);               // the camera from 384 to 1312
    EXPECT_EQ(sx.m_nLower, 384);
    EXPECT_EQ(sx.m_nUpper, 1312);
    cGameObject object = MakeObject();
    const struct { double x; int mode; int result; double after; } cases[] = {
        { 350, 2, CLAMP_BEYOND_VIEW, 350 },
        { 1300, 2, CLAMP_BEYOND_VIEW, 1300 },
        { 350, 1, CLAMP_BEYOND_VIEW, 350 },
        { 350, 0, CLAMP_INSIDE, 384 },
        { 1300, 0, CLAMP_INSIDE, 1312 - 16 },
        { 500, 2, CLAMP_INSIDE, 500 },
        { 350, 7, CLAMP_INSIDE, 350 },      // no such mode: left where it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " in mode " + std::to_string(c.mode));
        object.m_dX = c.x;
        EXPECT_EQ(object.ClampX(c.mode), c.result);
        EXPECT_DOUBLE_EQ(object.m_dX, c.after);
    }
    cScroll& sy = world.play.m_ScrollY;
    sy.SetRange(0, 20, 0, 1);               // the camera's bottom at 320 + 21 x 32
    object.m_dY = 320 + 21 * 32 - 10;
    EXPECT_EQ(object.ClampY(2), CLAMP_BEYOND_VIEW_FAR);
    // The view cannot scroll past its limits.
    sx.m_dPos = 2000;
    sx.Clamp();
    EXPECT_EQ(sx.m_dPos, 1312 - 640);
    EXPECT_TRUE(sx.m_bAtLimit);
    sx.SetRange(10, 3, 1, 1);
    EXPECT_EQ(sx.m_nUpper, sx.m_nLower);
    sx.Clamp();
    EXPECT_EQ(sx.m_dPos, sx.m_nLower);
}

TEST(GameObjectTest, FrictionWearsDownWithoutTurningTheSign)
{
    PlayWorld world;
    cGameObject object = MakeObject();
    object.m_dFriction = 0.3;
    const struct { double v, expected; int enabled; } cases[] = {
        { 1.0, 0.7, 1 }, { 0.2, 0, 1 }, { -0.2, 0, 1 }, { -1.0, -0.7, 1 }, { 0, 0, 1 }, { 1.0, 1.0, 0 } };
    for (const auto& c : cases) {
        double v = c.v;
        object.ApplyFriction(v, c.enabled);
        EXPECT_NEAR(v, c.expected, 1e-12);
    }
}

TEST(GameObjectTest, FlightModesSetGravityAndBlockBehaviour)
{
    PlayWorld world;
    cGameObject object = MakeObject();
    const struct { int mode, noGravity, flight; } cases[] = { { 0, 0, FLIGHT_HIT }, { 1, 1, FLIGHT_THROUGH },
                                                              { 2, 1, FLIGHT_HIT }, { 3, 1, FLIGHT_DIE } };
    for (const auto& c : cases) {
        object.SetFlightMode(c.mode);
        EXPECT_EQ(object.m_bNoGravity, c.noGravity);
        EXPECT_EQ(object.m_nFlightMode, c.flight);
    }
    object.SetFlightMode(7);                // not a mode: unchanged
    EXPECT_EQ(object.m_nFlightMode, FLIGHT_DIE);
    double vy = object.m_dVY;
    object.ApplyGravity();
    EXPECT_EQ(object.m_dVY, vy);
}

TEST(GameObjectTest, SizeFactorScalesAroundTheHorizontalCentre)
{
    PlayWorld world;
    cGameObject object;
    object.Setup(1, 1, 0, 1, 1, nullptr, 0, 0, 0, 32, 32, 32, 32, 1, 0, 0);
    object.m_dX = 500;
    object.m_dY = 500;
    object.SetScale(1, 1);
    EXPECT_EQ(object.m_dX, 500);
    object.SetScale(2, 1);
    EXPECT_EQ(object.m_dX, 484);
    EXPECT_EQ(object.m_nBoxW, 64);
    EXPECT_EQ(object.m_nSpriteH, 64);
    object.SetScale(10, 2);
    EXPECT_EQ(object.m_dX, 484 - 8 * 16);
    EXPECT_EQ(object.m_nBoxW, 320);
}

TEST(GameObjectTest, JumpSpeedAndTimeFollowGravity)
{
    for (int level : { 1, 3, 12 }) {
        SCOPED_TRACE(level);
        PlayWorld world(20, 15, level, 0.5);
        double g = world.play.Gravity();
        int b = world.play.SubSteps();
        double v = (-g - std::sqrt(g * (g + 8 * 64))) / 2;
        EXPECT_DOUBLE_EQ(JumpVelocity(64, 1), v);
        EXPECT_DOUBLE_EQ(JumpVelocity(64, 0), v * (0.99 - 0.025 * 0.5));
        EXPECT_EQ(JumpTime(4, 1), (int)(b - v / g) / b / 6 + 1);
    }
    PlayWorld weightless(20, 15, 1, 0);
    EXPECT_EQ(JumpVelocity(64, 1), 0);
    EXPECT_EQ(JumpTime(4, 1), 1);           // no gravity: no division by it
}

TEST(GameObjectTest, RangeTestWidensByBackAndFront)
{
    // Object at 100, 32 wide (centre 116, far edge 132); the span 180 .. 200 with margin 0.
    EXPECT_FALSE(InRange(100, 32, 180, 200, 0, 0, 0, 1));
    EXPECT_TRUE(InRange(100, 32, 180, 200, 0, 0, 48, 0));
    EXPECT_FALSE(InRange(100, 32, 180, 200, 0, 48, 0, 0));
    EXPECT_TRUE(InRange(100, 32, 60, 70, 0, 48, 0, 0));
    EXPECT_TRUE(InRange(100, 32, 120, 200, 0, 0, 0, 1));      // full extent [100, 132]
    EXPECT_FALSE(InRange(100, 32, 120, 200, 0, 0, 0, 0));     // the centre alone
    EXPECT_FALSE(InRange(100, 32, 120, 200, 20, 0, 0, 1));    // the span shrunk by the margin
}

TEST(GameObjectTest, OscillationTurnsOnceRoundAndWraps)
{
    PlayWorld world(20, 15, 2);
    double phase = 0;
    double sum = 0;
    // Amplitude 100 (pixels x b), 1 degree per unit of phase, step 2 x b: 180 steps go round once.
    for (int i = 0; i < 180; ++i) sum += OscillationVelocity(200, 1, phase, 4, 0) * 2;
    EXPECT_NEAR(phase, 0, 1e-9);
    EXPECT_NEAR(sum, 0, 1e-6);
    double accumulator = 90 * 2;
    EXPECT_NEAR(OscillationAcceleration(200, 1, accumulator, 0, 0), -200 * std::pow(3.14159265358979323846 / 180, 2) / 4, 1e-12);
}

TEST(GameObjectTest, HomingHeadsForTheTargetAndFleesOnNegativeSpeed)
{
    PlayWorld world;
    double vx = 9, vy = 9;
    int direction = 5;
    EXPECT_EQ(HomingVelocity(vx, vy, direction, nullptr, 100, 100, 100, 100, 3, 0, 0, 1), 1);
    EXPECT_EQ(vx, 0);
    EXPECT_EQ(vy, 0);
    EXPECT_EQ(direction, 0);
    HomingVelocity(vx, vy, direction, nullptr, 100, 100, 130, 140, 5, 0, 0, 0);
    EXPECT_NEAR(vx, 3, 1e-12);
    EXPECT_NEAR(vy, 4, 1e-12);
    EXPECT_EQ(direction, 2);
    HomingVelocity(vx, vy, direction, nullptr, 100, 100, 130, 140, -2, 0, 0, 0);
    EXPECT_NEAR(vx, -2 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(vy, -2 / std::sqrt(2.0), 1e-12);
    EXPECT_EQ(direction, 1);
}

TEST(GameObjectTest, HomingSynchronisedWithTheScrollStillHeadsForTheTarget)
{
    PlayWorld world(60, 15);
    ScrollRight(world);
    ASSERT_TRUE(world.play.m_ScrollX.IsMoving());
    cGameObject mover = MakeObject();
    mover.m_bScrollSync = 1;
    double vx, vy;
    int direction;
    HomingVelocity(vx, vy, direction, &mover, 0, 0, 30, 40, 5, 0, 0, 0);
    // Relative to the scrolling view the velocity heads along (30, 40), and it keeps the speed.
    EXPECT_NEAR((vx - 2) * 40 - vy * 30, 0, 1e-9);
    EXPECT_NEAR(std::sqrt(vx * vx + vy * vy), 5, 1e-9);
    mover.m_bScrollSync = 0;
    HomingVelocity(vx, vy, direction, &mover, 0, 0, 30, 40, 5, 0, 0, 0);
    EXPECT_NEAR(vx, 3 - 2, 1e-12);          // an unsynchronised mover loses the scroll speed
}

// Under the compatibility option of version 2.12 and before, a homing or fleeing mover adds the
// automatic scroll's speed on each scrolling axis; without it, a fleeing mover loses that speed
// when it moves against the view (synchronised and absolute, or unsynchronised and relative).
TEST(GameObjectTest, HomingAndFleeingTakeTheScrollBySettingAndOption)
{
    PlayWorld world(60, 15);
    ScrollRight(world);
    ASSERT_TRUE(world.play.m_ScrollX.IsMoving());
    int32_t saved = g_System.m_bCompat212;
    const double t = -2 / std::sqrt(2.0);
    const struct { const char* name; int compat, sync, relative; double speed; double vx, vy; } cases[] = {
        { "homing, old version", 1, 0, 0, 5, 3 + 2, 4 },
        { "fleeing, old version", 1, 0, 0, -2, t + 2, t },
        { "fleeing, synchronised, absolute", 0, 1, 0, -2, t - 2, t },
        { "fleeing, unsynchronised, relative", 0, 0, 1, -2, t - 2, t },
        { "fleeing, synchronised, relative", 0, 1, 1, -2, t, t },
        { "fleeing, unsynchronised, absolute", 0, 0, 0, -2, t, t },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_System.m_bCompat212 = c.compat;
        cGameObject mover = MakeObject();
        mover.m_bScrollSync = c.sync;
        double vx, vy;
        int direction;
        HomingVelocity(vx, vy, direction, &mover, 0, 0, 30, 40, c.speed, c.relative, 0, 0);
        EXPECT_NEAR(vx, c.vx, 1e-12);
        EXPECT_NEAR(vy, c.vy, 1e-12);
    }
    g_System.m_bCompat212 = saved;
}

// 自動消滅: an object off the screen is beyond a vanish area when it has passed one of the area's
// switched-on sides by that side's margin in blocks, or when it touches the field's edge; one on
// the screen never is.
TEST(GameObjectTest, VanishAreasBySideAndMargin)
{
    PlayWorld world(60, 60);                // a field of 2560 x 2560
    world.play.m_ScrollX.m_dPos = world.play.m_ScrollY.m_dPos = 320;
    struct Case {
        const char* name;
        int side;                           // 0 left, 1 right, 2 top, 3 bottom, -1 none
        int margin;
        double x, y;                        // the box's top-left
        bool onScreen, beyond;
    } cases[] = {
        { "right, 2 blocks: at the margin", 1, 2, 320 + 640 + 64, 500, false, true },
        { "right, 2 blocks: short of it", 1, 2, 320 + 640 + 63, 500, false, false },
        { "left, 1 block: at the margin", 0, 1, 320 - 32 - 15, 500, false, true },
        { "left, 1 block: short of it", 0, 1, 320 - 32 - 14, 500, false, false },
        { "bottom, none: just below the screen", 3, 0, 500, 320 + 480, false, true },
        { "top, 3 blocks: at the margin", 2, 3, 500, 320 - 96 - 23, false, true },
        { "top, 3 blocks: short of it", 2, 3, 500, 320 - 96 - 22, false, false },
        { "the right side off: far beyond", -1, 0, 320 + 640 + 400, 500, false, false },
        { "on the screen", 1, 0, 320 + 640 + 100, 500, true, false },
        { "at the field's left edge", -1, 0, 0, 500, false, true },
        { "at the field's bottom edge", -1, 0, 500, 2560 - 24, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEdVanishArea area;
        area.m_bLeft = area.m_bRight = area.m_bTop = area.m_bBottom = 0;
        int32_t* sides[] = { &area.m_bLeft, &area.m_bRight, &area.m_bTop, &area.m_bBottom };
        int32_t* margins[] = { &area.m_nLeftMargin, &area.m_nRightMargin, &area.m_nTopMargin, &area.m_nBottomMargin };
        if (c.side >= 0) {
            *sides[c.side] = 1;
            *margins[c.side] = c.margin;
        }
        cGameObject object = MakeObject();
        object.m_dX = c.x;
        object.m_dY = c.y;
        object.ClampX(2);
        object.ClampY(2);
        object.m_bOnScreen = c.onScreen;
        EXPECT_EQ(object.IsBeyondVanishArea(area), c.beyond);
    }
}
