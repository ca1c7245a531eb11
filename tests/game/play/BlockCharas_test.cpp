// Block characters: standing on them and riding along, bumping into them from below, being
// squeezed between them, and flying characters that meet them.
#include "tests/game/play/PlayWorld.h"
#include "model/CommandTable.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>

namespace {
// A block character passing through map blocks, with a straight move of the given direction and
// speed (tenths of a pixel per frame) for ever.
cEdChara Platform(int x, int y, int direction, int speed)
{
    cEdChara def = MakeChara(x, y);
    def.m_nBlock = 1;
    def.m_nFly = 1;
    def.m_bFixDir = 1;
    if (speed) {
        cEdCommand move = MakeMove(CMD_MOVE_STRAIGHT, direction, speed, 9999);
        move.m_spMove->m_bReverseOnTurn = 0;
        def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { move }));
    }
    return def;
}

// Every block trigger of a character's flows that has started, one bit per trigger.
int Started(const cChara& c)
{
    int bits = 0;
    for (const cFlow& flow : c.m_vFlows)
        if (flow.m_bRunning || flow.m_bStartedNow) bits |= 1 << flow.Trigger();
    return bits;
}

cEdFlow Watch(int trigger)
{
    return MakeFlow(trigger, { MakeCommand(CMD_WAIT, 1) });
}
} // namespace

TEST(BlockCharasTest, ThePlayerLandsOnAPlatformAndRidesAlong)
{
    PlayWorld world(40, 15);
    cEdChara def = MakeChara(5, 5, 0);
    def.m_vFlow.push_back(Watch(TRIG_BLOCK_CHARA_HIT));
    def.m_vFlow.push_back(Watch(TRIG_ON_BLOCK_CHARA));
    cPlayer& player = world.AddPlayer(def);
    cEdChara platformDef = Platform(5, 8, 3, 10);   // 1 pixel per frame to the right
    platformDef.m_vFlow.push_back(Watch(TRIG_RIDDEN_BY_PLAYER));
    platformDef.m_vFlow.push_back(Watch(TRIG_RIDDEN));
    cComChara& platform = world.AddChara(platformDef);
    world.Finish();
    world.Frames(40);
    ASSERT_TRUE(player.m_bRiding);
    EXPECT_EQ(player.m_nRiddenId, platform.m_nId);
    EXPECT_DOUBLE_EQ(player.m_dBottom, platform.m_dY - 1);
    double offset = player.m_dX - platform.m_dX;
    world.Frames(30);
    EXPECT_NEAR(player.m_dX - platform.m_dX, offset, 1e-9);
    EXPECT_DOUBLE_EQ(player.m_dBottom, platform.m_dY - 1);
    int riding = 1 << TRIG_BLOCK_CHARA_HIT | 1 << TRIG_ON_BLOCK_CHARA;
    EXPECT_EQ(Started(player) & riding, riding);
    int ridden = 1 << TRIG_RIDDEN_BY_PLAYER | 1 << TRIG_RIDDEN;
    EXPECT_EQ(Started(platform) & ridden, ridden);
}

TEST(BlockCharasTest, ARiderStaysOnADescendingPlatform)
{
    PlayWorld world(40, 30);
    cPlayer& player = world.AddPlayer(MakeChara(5, 5, 0));
    cComChara& platform = world.AddChara(Platform(5, 8, 7, 10));     // down, 1 pixel per frame
    world.Finish();
    world.Frames(40);
    ASSERT_TRUE(player.m_bRiding);
    for (int i = 0; i < 60; ++i) {
        world.Frame();
        ASSERT_DOUBLE_EQ(player.m_dBottom, platform.m_dY - 1) << "frame " << i;
    }
}

TEST(BlockCharasTest, UndersideTouchTakesThePlatformsSpeed)
{
    PlayWorld world(40, 30);
    world.AddPlayer(MakeChara(1, 1, 0));
    cComChara& platform = world.AddChara(Platform(8, 5, 6, 0));
    cComChara& c = world.AddChara(MakeChara(8, 6));
    world.Finish();
    world.play.UpdateActiveObjects();
    for (double vy : { 1.5, -1.5 }) {
        SCOPED_TRACE(vy);
        platform.m_dVY = vy;
        platform.SavePosition();
        // The character's head has just come into the platform's bottom row from below.
        c.m_dY = platform.m_dBottom - 2;
        c.ClampY(2);
        c.SavePosition();
        c.m_dSavedY = platform.m_dBottom + 1;
        c.m_dSavedBottom = c.m_dSavedY + c.m_nBoxH - 1;
        c.m_dVY = -1;
        c.ClearContactFlags();
        EXPECT_EQ(world.play.CheckCharaBlocks(c), COLLISION_NONE);
        EXPECT_DOUBLE_EQ(c.m_dY, platform.m_dBottom + 1);
        EXPECT_EQ(c.m_dVY, vy);
        EXPECT_TRUE(c.m_bAscentBlocked);
    }
}

TEST(BlockCharasTest, ACharacterSqueezedBetweenTwoIsKilled)
{
    PlayWorld world(40, 15);
    world.AddFloor(10, 0, 39);
    world.AddPlayer(MakeChara(1, 9, 0));
    world.AddChara(Platform(7, 9, 3, 20));
    world.AddChara(Platform(13, 9, 2, 20));
    cComChara& victim = world.AddChara(MakeChara(10, 9));
    world.Finish();
    for (int i = 0; i < 120 && !victim.m_bDead; ++i) world.Frame();
    EXPECT_TRUE(victim.m_bDead);
    EXPECT_NE(std::find(world.play.vSystemSounds.begin(), world.play.vSystemSounds.end(), SE_CHARA_DEATH),
              world.play.vSystemSounds.end());
}

// The player pushed by a platform against a wall of map blocks misses as crushed, put back where
// the frame's move began instead of being left inside the wall or the platform.
TEST(BlockCharasTest, ThePlayerPushedAgainstAWallMissesWhereItStood)
{
    PlayWorld world(40, 15);
    world.AddFloor(10, 0, 39);
    world.AddBlock(13, 9);
    world.AddBlock(13, 8);
    cPlayer& player = world.AddPlayer(MakeChara(10, 9, 0));
    world.AddChara(Platform(7, 9, 3, 20));
    world.Finish();
    double start = player.m_dX, before = start;
    FrameResult result = FRAME_GOES_ON;
    for (int i = 0; i < 120 && result == FRAME_GOES_ON; ++i) {
        before = player.m_dX;
        result = world.Frame();
    }
    ASSERT_EQ(result, FRAME_MISSED);
    ASSERT_NE(world.play.m_lpDeathReason, nullptr);
    EXPECT_TRUE(!strcmp(world.play.m_lpDeathReason, "Dead SP") || !strcmp(world.play.m_lpDeathReason, "Dead 9"))
        << world.play.m_lpDeathReason;
    EXPECT_GT(player.m_dX, start + 64);     // pushed along to the wall first
    EXPECT_EQ(player.m_dX, before);
}

// A platform pushes a character along; against a wall of map blocks the character is caught
// between the two (the walls are tested again after the push) and killed.
TEST(BlockCharasTest, ACharacterPushedAgainstAWallIsKilled)
{
    for (bool wall : { false, true }) {
        SCOPED_TRACE(wall);
        PlayWorld world(40, 15);
        world.AddFloor(10, 0, 39);
        if (wall) {
            world.AddBlock(13, 9);
            world.AddBlock(13, 8);
        }
        world.AddPlayer(MakeChara(1, 9, 0));
        world.AddChara(Platform(7, 9, 3, 20));
        cComChara& c = world.AddChara(MakeChara(10, 9));
        world.Finish();
        double x = c.m_dX;
        for (int i = 0; i < 120 && !c.m_bDead; ++i) world.Frame();
        EXPECT_EQ(c.m_bDead != 0, wall);
        if (!wall) {
            EXPECT_GT(c.m_dX, x + 64);
        }
        const std::vector<int>& sounds = world.play.vSystemSounds;
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SE_CHARA_DEATH), wall ? 1 : 0);
    }
}

TEST(BlockCharasTest, FlyingCharactersPassDieOrArePushed)
{
    PlayWorld world(40, 15);
    world.AddPlayer(MakeChara(1, 1, 0));
    cComChara& platform = world.AddChara(Platform(10, 6, 0, 0));
    const struct { int fly; CollisionResult result; bool pushed; } modes[] = {
        { 1, COLLISION_NONE, false }, { 3, COLLISION_KILLED, false }, { 2, COLLISION_NONE, true }
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.fly);
        cEdChara def = MakeChara(9, 6);
        def.m_nFly = (uint8_t)m.fly;
        cComChara& c = world.AddChara(def);
        world.play.UpdateActiveObjects();
        c.m_dX = platform.m_dX - c.m_nBoxW + 4;     // 4 pixels into its left side
        c.ClampX(2);
        c.m_dY = platform.m_dY + 4;
        c.ClampY(2);
        c.m_dVX = 1;
        EXPECT_EQ(world.play.CheckCharaBlocks(c), m.result);
        EXPECT_EQ(c.m_dRight == platform.m_dX - 1, m.pushed);
    }
}

// A flying character met by a block character that moves away from it along the axis it was met
// on is not pushed along that axis: it is put out on the other axis by the edges inside the block
// character (onto it or under it when met from the side, beside it when met from above or below).
TEST(BlockCharasTest, ABlockCharacterMovingAwayPutsAFlyerOutOnTheOtherAxis)
{
    enum Side { LEFT, RIGHT, ABOVE, BELOW };
    const struct { const char* name; Side side; double vx, vy; } cases[] = {
        { "on its left, moving left; the flyer's feet in it", LEFT, -1, 0 },
        { "on its right, moving right; the flyer's head in it", RIGHT, 1, 0 },
        { "above it, moving up; the flyer's left end in it", ABOVE, 0, -1 },
        { "below it, moving down; the flyer's right end in it", BELOW, 0, 1 },
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        PlayWorld world(40, 15);
        world.AddPlayer(MakeChara(1, 1, 0));
        cComChara& platform = world.AddChara(Platform(10, 6, 0, 0));
        cEdChara def = MakeChara(20, 3);
        def.m_nFly = 2;                                 // pushed out of block characters
        cComChara& c = world.AddChara(def);
        world.play.UpdateActiveObjects();
        platform.m_dVX = k.vx;
        platform.m_dVY = k.vy;
        switch (k.side) {                               // a tall overlap from the side, a wide one from above or below
        case LEFT: c.m_dX = platform.m_dRight - 2; c.m_dY = platform.m_dY - c.m_nBoxH + 8; break;
        case RIGHT: c.m_dX = platform.m_dX - c.m_nBoxW + 3; c.m_dY = platform.m_dBottom - 7; break;
        case ABOVE: c.m_dX = platform.m_dRight - 9; c.m_dY = platform.m_dBottom - 2; break;
        case BELOW: c.m_dX = platform.m_dX - c.m_nBoxW + 10; c.m_dY = platform.m_dY - c.m_nBoxH + 3; break;
        }
        c.ClampX(2);
        c.ClampY(2);
        c.m_dVX = c.m_dVY = 0;
        double x = c.m_dX, y = c.m_dY;
        EXPECT_EQ(world.play.CheckCharaBlocks(c), COLLISION_NONE);
        switch (k.side) {
        case LEFT: EXPECT_EQ(c.m_dY, platform.m_dY - c.m_nBoxH); EXPECT_EQ(c.m_dX, x); break;
        case RIGHT: EXPECT_EQ(c.m_dY, platform.m_dBottom + 1); EXPECT_EQ(c.m_dX, x); break;
        case ABOVE: EXPECT_EQ(c.m_dX, platform.m_dRight + 1); EXPECT_EQ(c.m_dY, y); break;
        case BELOW: EXPECT_EQ(c.m_dX, platform.m_dX - c.m_nBoxW); EXPECT_EQ(c.m_dY, y); break;
        }
        EXPECT_EQ(c.m_bPushed != 0, k.side == ABOVE || k.side == BELOW) << "only a sideways move is a push";
    }
}

TEST(BlockCharasTest, OverlapAndCrushTestsSeeBlocksAndBlockCharacters)
{
    PlayWorld world(40, 15);
    world.AddPlayer(MakeChara(1, 1, 0));
    world.AddBlock(4, 4);
    cComChara& platform = world.AddChara(Platform(10, 6, 0, 0));
    cComChara& c = world.AddChara(MakeChara(4, 4));
    world.play.UpdateActiveObjects();
    EXPECT_TRUE(world.play.OverlapsBlock(c));
    c.m_dX = platform.m_dX + 8;
    c.ClampX(2);
    c.m_dY = platform.m_dY + 4;
    c.ClampY(2);
    EXPECT_TRUE(world.play.OverlapsBlock(c));
    EXPECT_TRUE(world.play.IsCrushed(c, c.Rect()));
    c.m_dY = platform.m_dY + 20;
    c.ClampY(2);
    EXPECT_FALSE(world.play.IsCrushed(c, c.Rect()));
}

// A walking character moving left into a block character is stopped against its right side and
// counts as pushed; a computer character falling fast onto one lands and rides it even when its
// head has already come level with the top.
TEST(BlockCharasTest, AWalkerStopsAgainstOneAndLandsOnOneFallingFast)
{
    PlayWorld world(40, 15);
    world.AddPlayer(MakeChara(1, 1, 0));
    cComChara& platform = world.AddChara(Platform(10, 6, 0, 0));
    cComChara& c = world.AddChara(MakeChara(12, 6));
    world.play.UpdateActiveObjects();
    platform.SavePosition();
    c.m_dX = platform.m_dRight - 2;
    c.ClampX(2);
    c.m_dY = platform.m_dY + 2;
    c.ClampY(2);
    c.SavePosition();
    c.m_dVX = -1;
    c.ClearContactFlags();
    EXPECT_EQ(world.play.CheckCharaBlocks(c), COLLISION_NONE);
    EXPECT_EQ(c.m_dX, platform.m_dRight + 1.5);
    EXPECT_TRUE(c.m_bContactLeft);
    EXPECT_TRUE(c.m_bPushed);

    cComChara& faller = world.AddChara(MakeChara(14, 2));
    world.play.UpdateActiveObjects();
    faller.m_dX = platform.m_dX + 4;
    faller.m_dY = platform.m_dY - 40;
    faller.ClampX(2);
    faller.ClampY(2);
    faller.SavePosition();
    faller.m_dY = platform.m_dY - faller.m_nBoxH / 2 + 4;      // its upper half reaches the top
    faller.ClampY(2);
    faller.m_dVY = 3;
    faller.m_bAscentBlocked = 1;
    faller.ClearContactFlags();
    EXPECT_EQ(world.play.CheckCharaBlocks(faller), COLLISION_NONE);
    EXPECT_EQ(faller.m_dBottom, platform.m_dY - 1);
    EXPECT_TRUE(faller.m_bRiding);
    EXPECT_EQ(faller.m_nRiddenId, platform.m_nId);
    EXPECT_EQ(faller.m_dVY, 0);
    EXPECT_FALSE(faller.m_bAscentBlocked);
}

// A rider on a platform that sinks into a floor of blocks is not pulled into the floor: it stops
// riding and stands on the blocks while the platform goes on down through them.
TEST(BlockCharasTest, ARiderIsNotPulledIntoTheFloorByASinkingPlatform)
{
    PlayWorld world(40, 30);
    world.AddFloor(12, 0, 39);
    cPlayer& player = world.AddPlayer(MakeChara(5, 5, 0));
    cComChara& platform = world.AddChara(Platform(5, 8, 7, 10));     // down, 1 pixel per frame
    world.Finish();
    world.Frames(40);
    ASSERT_TRUE(player.m_bRiding);
    world.Frames(200);
    EXPECT_GT(platform.m_dY, (12 + 10) * 32);
    EXPECT_FALSE(player.m_bRiding);
    EXPECT_NEAR(player.m_dBottom, (12 + 10) * 32 - 1, 0.5);
    EXPECT_FALSE(player.m_bDead);
}
