// Firing patterns: where the formations put their shots and where each flies, the clones' angles,
// and shots ending by their range, their lifetime and at blocks.
#include "tests/game/play/PlayWorld.h"
#include "game/play/FirePatterns.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

namespace {
cEdShot ShotDef(int formation, int count, int direction, int param = 0)
{
    cEdShot def;
    def.m_nCount = (uint8_t)count;
    def.m_nFormation = (uint8_t)formation;
    def.m_nFormParam[0] = (int16_t)param;
    def.m_nDirection = (uint8_t)direction;
    def.m_nSpeed = 20;
    def.m_nGraphicNo = 1;
    return def;
}

// The direction a shot flies, in the patterns' degrees (0 left, 90 up, 180 right, 270 down).
int FlightAngle(const cShot& shot)
{
    double a = std::atan2(-shot.m_dOwnVY, -shot.m_dOwnVX) * 180 / 3.14159265358979323846;
    int d = (int)std::lround(a);
    return (d % 360 + 360) % 360;
}

std::vector<int> Angles(const cStagePlay& play)
{
    std::vector<int> out;
    for (const cShot& shot : play.m_lShots) out.push_back(FlightAngle(shot));
    return out;
}

// A world with a shooter on the floor at cell 8 facing left and a target (the player) at cell 1.
struct Range {
    PlayWorld world{ 30, 15 };
    cPlayer* lpPlayer = nullptr;
    cComChara* lpShooter = nullptr;

    Range()
    {
        world.AddFloor(10, 0, 29);
        cEdChara hero = MakeChara(1, 9, 0);
        hero.m_nSide = 0;
        lpPlayer = &world.AddPlayer(hero);
        cEdChara def = MakeChara(8, 9);
        def.m_bFixDir = 1;
        lpShooter = &world.AddChara(def);
        world.Finish();
        lpShooter->m_lpTarget = lpPlayer;
        lpShooter->UpdateScreenRect();
        lpPlayer->UpdatePlayerScreenRect();
    }
    double CentreY(const cChara& c) const { return world.play.m_ScrollY.m_dPos + c.m_nScrTop + c.m_nSpriteH / 2; }
    double CentreX(const cChara& c) const { return world.play.m_ScrollX.m_dPos + c.m_nScrLeft + c.m_nSpriteW / 2; }
};
} // namespace

TEST(FirePatternsTest, RowsStandBesideTheUserAcrossTheDirectionOfFire)
{
    {
        SCOPED_TRACE("直進A: four 16-pixel shots one block apart, left");
        Range range;
        FireShots(*range.lpShooter, ShotDef(FIRE_STRAIGHT_A, 4, FIRE_LEFT, 1));
        std::vector<const cShot*> shots;
        for (const cShot& shot : range.world.play.m_lShots) shots.push_back(&shot);
        ASSERT_EQ(shots.size(), 4u);
        for (size_t i = 1; i < shots.size(); ++i) {
            EXPECT_EQ(shots[i]->m_dY - shots[i - 1]->m_dY, 32);
            EXPECT_EQ(shots[i]->m_dX, shots[0]->m_dX);
        }
        // 4 x 16 + 3 x 16 = 112 pixels centred on the user.
        EXPECT_EQ(shots[3]->m_dY + 16 - shots[0]->m_dY, 112);
        EXPECT_NEAR((shots[0]->m_dY + shots[3]->m_dY + 16) / 2, range.CentreY(*range.lpShooter), 1);
        EXPECT_EQ(shots[0]->m_dX + 16, range.lpShooter->m_nScrLeft + range.world.play.m_ScrollX.m_dPos + 1);
        EXPECT_EQ(Angles(range.world.play), std::vector<int>(4, 0));
    }
    {
        SCOPED_TRACE("直進B: three shots stacking up from the user's bottom");
        Range range;
        FireShots(*range.lpShooter, ShotDef(FIRE_STRAIGHT_B, 3, FIRE_LEFT));
        std::vector<const cShot*> shots;
        for (const cShot& shot : range.world.play.m_lShots) shots.push_back(&shot);
        ASSERT_EQ(shots.size(), 3u);
        double bottom = range.world.play.m_ScrollY.m_dPos + range.lpShooter->m_nScrBottom;
        EXPECT_EQ(shots[0]->m_dY + 15, bottom);
        EXPECT_EQ(shots[1]->m_dY, shots[0]->m_dY - 16);
        EXPECT_EQ(shots[2]->m_dY, shots[1]->m_dY - 16);
    }
}

TEST(FirePatternsTest, FlightAnglesOfTheFormations)
{
    struct Case {
        const char* name;
        cEdShot def;
        std::vector<int> angles;
    } cases[] = {
        { "拡散 5 at 30 to the right", ShotDef(FIRE_SPREAD, 5, FIRE_RIGHT, 30), { 120, 150, 180, 210, 240 } },
        { "拡散 4 at 30 to the right", ShotDef(FIRE_SPREAD, 4, FIRE_RIGHT, 30), { 135, 165, 195, 225 } },
        { "爆発 8 from the left", ShotDef(FIRE_EXPLOSION, 8, FIRE_LEFT), { 0, 45, 90, 135, 180, 225, 270, 315 } },
        { "直進A down", ShotDef(FIRE_STRAIGHT_A, 1, FIRE_DOWN), { 270 } },
        { "直進A up-right", ShotDef(FIRE_STRAIGHT_A, 1, FIRE_UP_RIGHT), { 135 } },
        { "前 of a user facing left", ShotDef(FIRE_STRAIGHT_A, 1, 0), { 0 } },
        { "後 of a user facing left", ShotDef(FIRE_STRAIGHT_A, 1, 1), { 180 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range range;
        FireShots(*range.lpShooter, c.def);
        EXPECT_EQ(Angles(range.world.play), c.angles);
    }
}

TEST(FirePatternsTest, ClonesTurnByTheirAngleMirroredForAUserFacingRight)
{
    for (int facing = 0; facing <= 1; ++facing) {
        SCOPED_TRACE(facing);
        Range range;
        range.lpShooter->m_nFacing = facing;
        cEdShot def = ShotDef(FIRE_STRAIGHT_A, 1, FIRE_LEFT);
        def.m_nCloneCount = 2;
        def.m_nAngle = 10;
        def.m_nAngleClone = 5;
        FireShots(*range.lpShooter, def);
        std::vector<int> expected = facing ? std::vector<int>{ 350, 345, 340 } : std::vector<int>{ 10, 15, 20 };
        EXPECT_EQ(Angles(range.world.play), expected);
    }
}

TEST(FirePatternsTest, EncircleClosesInOnTheTarget)
{
    Range range;
    FireShots(*range.lpShooter, ShotDef(FIRE_ENCIRCLE, 4, FIRE_LEFT, 6));
    ASSERT_EQ(range.world.play.m_lShots.size(), 4u);
    double cx = range.CentreX(*range.lpPlayer) - 8, cy = range.CentreY(*range.lpPlayer) - 8;
    const double expected[4][2] = { { 96, 0 }, { 0, 96 }, { -96, 0 }, { 0, -96 } };
    int i = 0;
    for (const cShot& shot : range.world.play.m_lShots) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(shot.m_dX - cx, expected[i][0], 1);
        EXPECT_NEAR(shot.m_dY - cy, expected[i][1], 1);
        // Each flies toward the centre.
        EXPECT_LT((shot.m_dX - cx) * shot.m_dOwnVX + (shot.m_dY - cy) * shot.m_dOwnVY, 0);
        ++i;
    }
    // Without a target, nothing.
    range.world.play.m_lShots.clear();
    for (cVector<cShot*>& list : range.world.play.m_vShotFactions) list.clear();
    range.lpShooter->m_lpTarget = nullptr;
    FireShots(*range.lpShooter, ShotDef(FIRE_ENCIRCLE, 4, FIRE_LEFT, 6));
    EXPECT_TRUE(range.world.play.m_lShots.empty());
}

TEST(FirePatternsTest, ShotsEndByRangeLifetimeAndBlocks)
{
    struct Case {
        const char* name;
        int range, lifetime;        // half blocks, tenths of a second (0: none)
        bool wall;
        int minFrames, maxFrames;   // the frames the shot lasts
    } cases[] = {
        { "range 8 half blocks at 2 px a frame", 8, 0, false, 55, 57 },
        { "lifetime 0.5 s", 0, 5, false, 29, 31 },
        { "a wall 3 cells ahead", 0, 0, true, 20, 40 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range range;
        if (c.wall)
            for (int y = 0; y < 10; ++y) range.world.AddBlock(5, y);
        cEdShot def = ShotDef(FIRE_STRAIGHT_A, 1, FIRE_LEFT);
        def.m_bRange = c.range > 0;
        def.m_nRange = (int16_t)c.range;
        def.m_bLifeTime = c.lifetime > 0;
        def.m_nLifeTime = (int16_t)c.lifetime;
        FireShots(*range.lpShooter, def);
        ASSERT_EQ(range.world.play.m_lShots.size(), 1u);
        int frames = 0;
        while (!range.world.play.m_lShots.empty() && frames < 200) {
            range.world.play.PlayFrame(0, 0);
            ++frames;
        }
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
    }
}
