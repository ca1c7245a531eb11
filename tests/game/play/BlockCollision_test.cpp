// Characters against map blocks: hit kinds, the edge, feet and corner probes, walls, ground and
// ceilings with their triggers, the grace before falling, and the actions of blocks underfoot.
#include "tests/game/play/PlayWorld.h"
#include "model/CommandTable.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {
// Field pixel of a stage cell's left or top edge.
double Px(int cell)
{
    return (cell + 10) * 32.0;
}

// A walking computer character with a 16 x 24 box placed with its box at (x, y).
cComChara& WalkerAt(PlayWorld& world, double x, double y, int giant = 1)
{
    cEdChara def = MakeChara(5, 5);
    def.m_nGiant = (uint8_t)giant;
    for (int t : { TRIG_BLOCK, TRIG_BLOCK_SIDE, TRIG_BLOCK_LEFT, TRIG_BLOCK_RIGHT, TRIG_BLOCK_VERTICAL, TRIG_BLOCK_TOP,
                   TRIG_BLOCK_BOTTOM })
        def.m_vFlow.push_back(MakeFlow(t, { MakeCommand(CMD_WAIT, 1) }));
    cComChara& c = world.AddChara(def);
    c.m_dX = x;
    c.m_dY = y;
    c.ClampX(2);
    c.ClampY(2);
    return c;
}

// Which of the block triggers (9 .. 15) have started flows, as a bit per trigger.
int StartedTriggers(const cChara& c)
{
    int bits = 0;
    for (const cFlow& flow : c.m_vFlows)
        if (flow.m_bRunning) bits |= 1 << flow.Trigger();
    return bits;
}

int Bits(std::initializer_list<int> triggers)
{
    int bits = 0;
    for (int t : triggers) bits |= 1 << t;
    return bits;
}
} // namespace

TEST(BlockCollisionTest, HitKindsFollowTypeExemptFactionAndConditions)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    world.AddBlock(2, 2, BLOCK_SOLID);
    world.AddBlock(3, 2, BLOCK_DEADLY);
    cEdBlock& exempt = world.AddBlock(4, 2, BLOCK_SOLID);
    exempt.m_nIgnoreSide = 3;
    world.play.PlaceBlock(exempt);
    cEdCondition cond;
    cond.m_cKind = COND_STAGE_VAR;
    cond.m_sVar = 1;
    cond.m_nValue = 1;
    cEdBlock& conditional = world.AddBlock(5, 2, BLOCK_SOLID);
    conditional.m_vCondition.push_back(cond);
    conditional.m_bCondLatch = 1;
    world.play.PlaceBlock(conditional);
    auto kind = [&](int x, int faction) { return world.play.CellAt(world.play.CellIndex(x + 10, 12)).HitKind(faction); };
    EXPECT_EQ(kind(1, 0), BLOCK_PASS);
    EXPECT_EQ(kind(2, 0), BLOCK_SOLID);
    EXPECT_EQ(kind(3, 0), BLOCK_DEADLY);
    EXPECT_EQ(kind(4, 0), BLOCK_SOLID);
    EXPECT_EQ(kind(4, 3), BLOCK_PASS);
    EXPECT_EQ(kind(5, 0), BLOCK_PASS);
    world.play.m_vStageVariables[1] = 1;
    EXPECT_EQ(kind(5, 0), BLOCK_SOLID);
    world.play.m_vStageVariables[1] = 0;
    EXPECT_EQ(kind(5, 0), BLOCK_SOLID);        // once true, solid for the rest of the stage
}

TEST(BlockCollisionTest, EdgeProbesStepByTheUnscaledSizeAtEveryLevel)
{
    for (int level = 1; level <= 19; ++level) {
        SCOPED_TRACE(level);
        PlayWorld world(20, 15, level);
        world.AddPlayer(MakeChara(1, 1, 0));
        cComChara& c = WalkerAt(world, Px(4) + 8, Px(4) + 16);
        // A normal character probes its left edge at the top and at top + height - 1.
        world.AddBlock(4, 5);
        EXPECT_EQ(world.play.ProbeEdge(c, c.m_dX, c.m_dY, c.m_dX, c.m_dBottom), world.play.CellIndex(14, 15));
        cComChara& big = WalkerAt(world, Px(10) + 8, Px(4) + 22, 2);
        ASSERT_EQ(big.m_nBoxH, 48);             // probes at rows 14, 15 and 16
        world.AddBlock(10, 5);                  // at the middle probe only
        EXPECT_EQ(world.play.ProbeEdge(big, big.m_dX, big.m_dY, big.m_dX, big.m_dBottom), world.play.CellIndex(20, 15));
    }
}

TEST(BlockCollisionTest, HorizontalProbesPreferHigherKindsThenTheCentre)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    cComChara& c = WalkerAt(world, Px(4) + 20, Px(2), 3);   // 48 wide: probes at x 468, 483, 498, 513
    ASSERT_EQ(c.m_nBoxW, 48);
    double y = c.m_dBottom;
    int row = (int)y >> 5;
    auto probe = [&] { return world.play.ProbeEdge(c, c.m_dX, y, c.m_dRight, y); };
    world.AddBlock(6, row - 10);                // under the right end only: it beats the open centre
    EXPECT_EQ(probe(), world.play.CellIndex(16, row));
    world.AddBlock(4, row - 10);                // both ends: 513 is nearer the centre 491 than 468
    EXPECT_EQ(probe(), world.play.CellIndex(16, row));
    world.AddBlock(5, row - 10);                // the probe at 498 is nearer still
    EXPECT_EQ(probe(), world.play.CellIndex(15, row));
    // The feet probe of the player's ground cell takes the same choice.
    c.m_Def.m_nGiant = 3;
    EXPECT_EQ(world.play.ProbeFeet(c), world.play.CellIndex(15, row));
}

TEST(BlockCollisionTest, WallsStopAtTheCellBoundaryAndStartTheirTriggers)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    world.AddBlock(8, 4);
    cComChara& c = WalkerAt(world, Px(8) - 17, Px(4) + 4);
    c.m_dVX = 3;
    c.StepX();
    EXPECT_EQ(world.play.CheckBlocksX(c), COLLISION_NONE);
    EXPECT_DOUBLE_EQ(c.m_dRight, Px(8) - 1);
    EXPECT_TRUE(c.m_bContactRight);
    EXPECT_EQ(c.m_nLastWall, 1);
    EXPECT_EQ(StartedTriggers(c), Bits({ TRIG_BLOCK, TRIG_BLOCK_SIDE, TRIG_BLOCK_RIGHT }));

    world.AddBlock(2, 4);
    cComChara& d = WalkerAt(world, Px(3) + 2, Px(4) + 4);
    d.m_dVX = -3;
    d.StepX();
    world.play.CheckBlocksX(d);
    EXPECT_DOUBLE_EQ(d.m_dX, Px(3));
    EXPECT_EQ(d.m_nLastWall, 0);
    EXPECT_EQ(StartedTriggers(d), Bits({ TRIG_BLOCK, TRIG_BLOCK_SIDE, TRIG_BLOCK_LEFT }));
}

TEST(BlockCollisionTest, LandingAndCeilingsMoveToTheBoundaryWithTheirTriggers)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    world.AddBlock(5, 2);
    cComChara& c = WalkerAt(world, Px(5) + 4, Px(2) - 30);     // bottom 95.7 into the cell: lands
    c.m_dY = Px(2) + 31.7 - 23;
    c.ClampY(2);
    ASSERT_DOUBLE_EQ(c.m_dBottom, Px(2) + 31.7);
    c.m_dVY = 2;
    EXPECT_EQ(world.play.CheckBlocksY(c), COLLISION_NONE);
    EXPECT_DOUBLE_EQ(c.m_dBottom, Px(2) - 0.3);
    EXPECT_EQ(c.m_dVY, 0);
    EXPECT_FALSE(c.m_bInAir);
    EXPECT_EQ(StartedTriggers(c), Bits({ TRIG_BLOCK, TRIG_BLOCK_VERTICAL, TRIG_BLOCK_BOTTOM }));

    world.AddBlock(9, 2);
    cComChara& d = WalkerAt(world, Px(9) + 4, Px(3) - 2);
    d.m_dVY = -3;
    world.play.CheckBlocksY(d);
    EXPECT_DOUBLE_EQ(d.m_dY, Px(3));
    EXPECT_TRUE(d.m_bAscentBlocked);
    EXPECT_EQ(StartedTriggers(d), Bits({ TRIG_BLOCK, TRIG_BLOCK_VERTICAL, TRIG_BLOCK_TOP }));
}

TEST(BlockCollisionTest, DeadlyBlocksKillThePlayerOnlyAndFlightModesDecide)
{
    PlayWorld world;
    cPlayer& player = world.AddPlayer(MakeChara(1, 1, 0));
    world.AddBlock(8, 4, BLOCK_DEADLY);
    player.m_dX = Px(8) - 17;
    player.m_dY = Px(4) + 4;
    player.ClampX(2);
    player.ClampY(2);
    player.m_dVX = 3;
    player.m_dX += 3;
    player.ClampX(2);
    EXPECT_EQ(world.play.CheckBlocksX(player), COLLISION_KILLED);

    cComChara& c = WalkerAt(world, Px(8) - 14, Px(4) + 4);
    c.m_dVX = 1;
    EXPECT_EQ(world.play.CheckBlocksX(c), COLLISION_NONE);
    EXPECT_TRUE(c.m_bContactRight);

    const struct { int fly; CollisionResult result; bool moved; } modes[] = {
        { 1, COLLISION_NONE, false }, { 2, COLLISION_NONE, true }, { 3, COLLISION_KILLED, false }
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.fly);
        cComChara& f = WalkerAt(world, Px(8) - 14, Px(4) + 4);
        f.SetFlightMode(m.fly);
        f.m_dVX = 1;
        double x = f.m_dX;
        EXPECT_EQ(world.play.CheckBlocksX(f), m.result);
        EXPECT_EQ(f.m_dX != x, m.moved);
    }
}

// A flyer of the side factor 4 taken up and right by a diagonal move into the lower corner of a
// wall: its top right corner ends in the wall's lowest cell. The walls tested before the vertical
// move look at the rows the flyer had left (below the wall), and the rows tested after it end
// three pixels short of its right edge, left of the wall: the walls tested again after the moves
// (the recheck) are the first to meet the wall. A flyer that passes through blocks is left in it,
// one that hits them is pushed out and lives, and one that dies on blocks dies there: a recheck
// that reports a death kills a computer character, as it kills the player, and no flyer that
// dies on blocks stays inside one.
TEST(BlockCollisionTest, AFlyerTakenDiagonallyIntoAWallsCornerMeetsItInTheRecheck)
{
    const int WALL_X = 20, WALL_BOTTOM = 20;        // stage cells: the wall rises from its bottom
    const int SIDE_FACTOR = 4, RIGHT_UP = 10;
    const struct { const char* name; int fly; bool dies, pushedOut; } modes[] = {
        { "passes through blocks", 1, false, false },
        { "hits blocks", 2, false, true },
        { "dies on blocks", 3, true, false },
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        PlayWorld world(40, 30);
        world.AddPlayer(MakeChara(1, 1, 0));
        cEdChara def = MakeChara(5, 20);
        def.m_nFly = (uint8_t)m.fly;
        def.m_nGiant = SIDE_FACTOR;
        def.m_bFixDir = 1;
        def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeMove(CMD_MOVE_STRAIGHT, RIGHT_UP, 100, 9999) }));
        cComChara& c = world.AddChara(def);
        world.Finish();
        // Its step per frame (one sub-step), in the open.
        world.Frames(2);
        double x = c.m_dX, y = c.m_dY;
        world.Frame();
        double dx = c.m_dX - x, dy = c.m_dY - y;
        ASSERT_GT(dx, 0);
        ASSERT_LT(dy, 0);

        // Where the step ends: the top 4 pixels above the wall's lowest cell row's bottom, the
        // right edge on the wall's second pixel column.
        const double width = c.m_dRight - c.m_dX + 1;
        const double wallLeft = Px(WALL_X), wallRow = Px(WALL_BOTTOM);
        const double top = wallRow + 28, right = wallLeft + 1, left = right - width + 1;
        // The geometry the case stands on: before the vertical move the top is in the row below
        // the wall, and the last point probed along a row is left of the wall's column.
        ASSERT_GE(top - dy, wallRow + 32);
        ASSERT_LT(left + SIDE_FACTOR * (c.m_nBaseBoxW - 1), wallLeft);
        for (int row = WALL_BOTTOM - 2; row <= WALL_BOTTOM; ++row) world.AddBlock(WALL_X, row);
        c.m_dX = left - dx;
        c.m_dY = top - dy;
        c.ClampX(2);
        c.ClampY(2);
        world.play.vSystemSounds.clear();

        world.Frame();
        EXPECT_EQ(c.m_bDead != 0, m.dies);
        const std::vector<int>& sounds = world.play.vSystemSounds;
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SE_CHARA_DEATH), m.dies ? 1 : 0);
        EXPECT_DOUBLE_EQ(c.m_dY, top);              // the wall stops nothing vertically
        EXPECT_DOUBLE_EQ(c.m_dRight, m.pushedOut ? wallLeft - 1 : right);
        EXPECT_EQ(c.m_bContactRight != 0, m.pushedOut);
    }
}

TEST(BlockCollisionTest, ThePlayerIsInTheAirOnlyAfterEightFramesWithoutGround)
{
    for (int level : { 1, 4, 13 }) {
        SCOPED_TRACE(level);
        PlayWorld world(20, 15, level);
        cPlayer& player = world.AddPlayer(MakeChara(5, 2, 0));
        player.m_bInAir = 0;
        int b = world.play.SubSteps();
        for (int i = 1; i < 8 * b; ++i) world.play.CheckGround(player);
        EXPECT_FALSE(player.m_bInAir);
        world.play.CheckGround(player);
        EXPECT_TRUE(player.m_bInAir);
        player.m_bInAir = 0;
        player.m_nAirCount = 0;
        player.m_bRiding = 1;
        for (int i = 0; i < 8 * b; ++i) world.play.CheckGround(player);
        EXPECT_FALSE(player.m_bInAir);          // riding a block character is not falling
    }
}

TEST(BlockCollisionTest, BlocksUnderfootJumpForbidAndPush)
{
    PlayWorld world(20, 15, 2);
    cEdChara def = MakeChara(5, 3, 0);
    cPlayer& player = world.AddPlayer(def);
    cEdBlock& jump = world.AddBlock(5, 4);
    jump.m_nAction = 1;
    jump.m_nActionX = 4;
    world.play.PlaceBlock(jump);
    player.m_lpGroundCell = &world.play.CellAt(world.play.CellIndex(15, 14));
    world.play.BlockAction(player);
    EXPECT_DOUBLE_EQ(player.m_dVY, JumpVelocity(64, 0));
    EXPECT_EQ(world.play.vSystemSounds, std::vector<int>{ SE_JUMP_BLOCK });

    cEdBlock& noJump = world.AddBlock(6, 4);
    noJump.m_nAction = 2;
    world.play.PlaceBlock(noJump);
    player.m_lpGroundCell = &world.play.CellAt(world.play.CellIndex(16, 14));
    world.play.BlockAction(player);
    EXPECT_TRUE(player.m_bNoJump);
    player.m_lpGroundCell = &world.play.CellAt(world.play.CellIndex(15, 14));
    world.play.BlockAction(player);
    EXPECT_FALSE(player.m_bNoJump);

    cEdBlock& left = world.AddBlock(7, 4);
    left.m_nAction = 4;
    left.m_nActionX = 10;
    world.play.PlaceBlock(left);
    player.m_lpGroundCell = &world.play.CellAt(world.play.CellIndex(17, 14));
    for (int i = 0; i < world.play.SubSteps(); ++i) {
        player.m_dVX = 2;
        player.m_dVY = 0;
        world.play.BlockAction(player);
        EXPECT_DOUBLE_EQ(player.m_dVX, 2 - 10 * 0.1 / 2);
    }
    EXPECT_EQ(player.m_nBlockTime, 0);
    EXPECT_EQ(player.m_dVY, 1.0);              // the push ends with a nudge downward
}

// The speed blocks underfoot act for one frame: 移動速度変更 scales the player's speed by its
// percentage, 右移動 pushes it right and takes away an inertia to the left, 左移動 the other way.
TEST(BlockCollisionTest, SpeedBlocksScaleOrPushThePlayersSpeedForAFrame)
{
    struct Case {
        const char* name;
        int action, x;
        double inertia;
        double vx, inertiaAfter;        // in each sub-step of the frame
    } cases[] = {
        { "移動速度変更 50%", 3, 50, 0.5, 1, 0.5 },
        { "右移動 10 against an inertia to the left", 5, 10, -0.5, 2.5, 0 },
        { "右移動 10 with an inertia to the right", 5, 10, 0.5, 2.5, 0.5 },
        { "左移動 10 against an inertia to the right", 4, 10, 0.5, 1.5, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld world(20, 15, 2);
        cPlayer& player = world.AddPlayer(MakeChara(5, 3, 0));
        cEdBlock& block = world.AddBlock(5, 4);
        block.m_nAction = (uint8_t)c.action;
        block.m_nActionX = c.x;
        world.play.PlaceBlock(block);
        player.m_lpGroundCell = &world.play.CellAt(world.play.CellIndex(15, 14));
        for (int i = 0; i < world.play.SubSteps(); ++i) {
            SCOPED_TRACE(i);
            player.m_dVX = 2;
            player.m_dInertiaX = c.inertia;
            world.play.BlockAction(player);
            EXPECT_DOUBLE_EQ(player.m_dVX, c.vx);
            EXPECT_DOUBLE_EQ(player.m_dInertiaX, c.inertiaAfter);
        }
        EXPECT_EQ(player.m_nBlockTime, 0);
    }
}

// A deadly block is an ordinary floor and ceiling for a computer character; the check after the
// block characters lands a character whose feet are in a block and stops one whose head is.
TEST(BlockCollisionTest, DeadlyFloorsAndTheRecheckOfFeetAndHead)
{
    PlayWorld world;
    cPlayer& player = world.AddPlayer(MakeChara(1, 1, 0));
    world.AddBlock(5, 4, BLOCK_DEADLY);
    cComChara& c = WalkerAt(world, Px(5) + 4, Px(4) - 20);
    c.m_dVY = 2;
    EXPECT_EQ(world.play.CheckBlocksY(c), COLLISION_NONE);
    EXPECT_DOUBLE_EQ(c.m_dBottom, Px(4) - 1);
    EXPECT_TRUE(c.m_bContactBottom);

    world.AddBlock(9, 4);
    struct Case {
        const char* name;
        bool isPlayer;
        int fly;
        int type;
        CollisionResult result;
    } cases[] = {
        { "a walker's head in a block", false, 0, BLOCK_SOLID, COLLISION_NONE },
        { "a walker's head in a deadly block", false, 0, BLOCK_DEADLY, COLLISION_NONE },
        { "the player's head in a deadly block", true, 0, BLOCK_DEADLY, COLLISION_KILLED },
        { "a flyer dying on blocks", false, 3, BLOCK_SOLID, COLLISION_KILLED },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        world.AddBlock(9, 4, k.type);
        cChara& d = k.isPlayer ? static_cast<cChara&>(player) : WalkerAt(world, 0, 0);
        if (k.fly) d.SetFlightMode(k.fly);
        d.m_dX = Px(9) + 4;
        d.m_dY = Px(5) - 2;
        d.ClampX(2);
        d.ClampY(2);
        d.ClearContactFlags();
        EXPECT_EQ(world.play.RecheckBlocksY(d), k.result);
        if (k.result == COLLISION_NONE) {
            EXPECT_DOUBLE_EQ(d.m_dY, Px(5));
            EXPECT_TRUE(d.m_bContactTop);
        }
    }
}

// Under an automatic scroll (or while it flies) the player is kept on the screen: pushed along by
// the edge it is beyond, with that side's contact; pushed up from the bottom edge it is lost unless
// it flies. Without either, the screen's edges do nothing.
TEST(BlockCollisionTest, TheScreensEdgesKeepThePlayerOnItUnderAutomaticScrolling)
{
    enum { NONE, AT_START, AT_END };
    struct Case {
        const char* name;
        bool vertical, autoScroll;
        int fly;
        double start;           // the box's left (top) on the screen
        int side;               // the edge that pushes it
        CollisionResult result;
    } cases[] = {
        { "beyond the left edge", false, true, 0, -10, AT_START, COLLISION_NONE },
        { "beyond the right edge", false, true, 0, 630, AT_END, COLLISION_NONE },
        { "beyond the left edge, flying without a scroll", false, false, 1, -10, AT_START, COLLISION_NONE },
        { "beyond the left edge without a scroll", false, false, 0, -10, NONE, COLLISION_NONE },
        { "inside", false, true, 0, 300, NONE, COLLISION_NONE },
        { "above the top edge", true, true, 0, -10, AT_START, COLLISION_NONE },
        { "below the bottom edge", true, true, 0, 470, AT_END, COLLISION_KILLED },
        { "below the bottom edge, flying", true, true, 1, 470, AT_END, COLLISION_NONE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld world(40, 40);
        cPlayer& player = world.AddPlayer(MakeChara(5, 5, 0));
        if (c.fly) player.SetFlightMode(c.fly);
        cScroll& axis = c.vertical ? world.play.m_ScrollY : world.play.m_ScrollX;
        axis.m_bAuto = c.autoScroll;
        player.ClearContactFlags();
        double& pos = c.vertical ? player.m_dY : player.m_dX;
        pos = axis.m_dPos + c.start;
        if (c.vertical) player.ClampY(2);
        else player.ClampX(2);
        EXPECT_EQ(c.vertical ? world.play.KeepInScreenY(player) : world.play.KeepInScreenX(player), c.result);
        int size = c.vertical ? player.m_nBoxH : player.m_nBoxW;
        double expected = c.side == AT_START ? 0 : c.side == AT_END ? axis.m_nView - size - 1 : c.start;
        EXPECT_DOUBLE_EQ(pos - axis.m_dPos, expected);
        EXPECT_EQ((c.vertical ? player.m_bContactTop : player.m_bContactLeft) != 0, c.side == AT_START);
        EXPECT_EQ((c.vertical ? player.m_bContactBottom : player.m_bContactRight) != 0, c.side == AT_END);
    }
}
