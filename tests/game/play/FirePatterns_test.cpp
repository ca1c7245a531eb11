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

    // playerRow, shooterRow: the rows the player and the shooter stand in (each on a ledge of its
    // own above the floor's row 9).
    explicit Range(int playerRow = 9, int shooterRow = 9)
    {
        world.AddFloor(10, 0, 29);
        if (playerRow < 9) world.AddFloor(playerRow + 1, 0, 2);
        if (shooterRow < 9) world.AddFloor(shooterRow + 1, 8, 9);
        cEdChara hero = MakeChara(1, playerRow, 0);
        hero.m_nSide = 0;
        lpPlayer = &world.AddPlayer(hero);
        cEdChara def = MakeChara(8, shooterRow);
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

namespace {

// The centre of a shot and of the player, in field pixels, frame by frame.
struct Track {
    std::vector<double> x, y;
    double Step(size_t i, bool vertical) const { return vertical ? y[i + 1] - y[i] : x[i + 1] - x[i]; }
};

Track Fly(Range& range, const cEdShot& def, int frames)
{
    FireShots(*range.lpShooter, def);
    Track track;
    for (int i = 0; i < frames && range.world.play.m_lShots.size() == 1; ++i) {
        const cShot& shot = range.world.play.m_lShots.front();
        track.x.push_back(shot.m_dX + 8);
        track.y.push_back(shot.m_dY + 8);
        range.world.play.PlayFrame(0, 0);
    }
    return track;
}

double AngleTo(double fromX, double fromY, double toX, double toY) { return std::atan2(toY - fromY, toX - fromX); }

} // namespace

// A shot fired left from the shooter at cell 8 with the player at cell 1 three cells higher: aimed
// shots take the line to the player once (at once or after their delay) and keep it; homing
// shots turn toward the player every step until their end; a fall drops under gravity after its
// delay; a wave swings to either side of its line of flight, swing after swing.
TEST(FirePatternsTest, TrajectoriesFrameByFrame)
{
    enum Shape { AIMED, HOMING, FALLS, WAVE };
    struct Case {
        const char* name;
        int kind, p1, p2, p3;
        Shape shape;
        int straightFrames;     // frames flown straight left before the trajectory acts
    } cases[] = {
        { "aimed at the player at once", TRAJ_AIM_PLAYER, 0, 0, 0, AIMED, 0 },
        { "aimed at the player after 2 half blocks", TRAJ_AIM_PLAYER, 2, 0, 0, AIMED, 16 },
        { "aimed at its user's target", TRAJ_AIM_TARGET, 0, 0, 0, AIMED, 0 },
        { "homing on the player for 6 half blocks", TRAJ_HOME_PLAYER, 0, 6, 0, HOMING, 0 },
        { "homing on its user's target after 1 half block", TRAJ_HOME_TARGET, 1, 6, 0, HOMING, 8 },
        { "falls at once", TRAJ_FALL, 0, 0, 0, FALLS, 0 },
        { "falls after 1 half block", TRAJ_FALL, 1, 0, 0, FALLS, 8 },
        { "a wave of 1 swinging 20 degrees a step", TRAJ_WAVE, 1, 20, 0, WAVE, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player three cells up: off the line of flight; a wave flies high enough to swing
        // below its line.
        Range range(6, c.shape == WAVE ? 5 : 9);
        cEdShot def = ShotDef(FIRE_STRAIGHT_A, 1, FIRE_LEFT);
        def.m_nMoveType = (int16_t)c.kind;
        def.m_nMoveParam[0] = (int16_t)c.p1;
        def.m_nMoveParam[1] = (int16_t)c.p2;
        def.m_nMoveParam[2] = (int16_t)c.p3;
        Track t = Fly(range, def, 60);
        ASSERT_GE(t.x.size(), (size_t)c.straightFrames + (c.shape == FALLS ? 7 : 40));
        double px = range.CentreX(*range.lpPlayer), py = range.CentreY(*range.lpPlayer);
        // Straight left at 2 pixels a frame until the trajectory acts.
        for (int i = 0; i + 1 < c.straightFrames; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(t.Step(i, false), -2, 0.01);
            EXPECT_NEAR(t.Step(i, true), 0, 0.01);
        }
        size_t from = c.straightFrames + 1, last = t.x.size() - 2;
        switch (c.shape) {
        case AIMED: {
            // One line from where it turned: toward the player's centre, at the shot's speed.
            double want = AngleTo(t.x[from], t.y[from], px, py);
            for (size_t i = from; i < from + 20; ++i) {
                SCOPED_TRACE(i);
                EXPECT_NEAR(std::atan2(t.Step(i, true), t.Step(i, false)), want, 0.05);
                EXPECT_NEAR(std::hypot(t.Step(i, false), t.Step(i, true)), 2, 0.05);
            }
            break;
        }
        case HOMING: {
            // While it homes, every step heads for the player from where the shot is; afterwards
            // it keeps its last heading.
            int homing = 6 * 8;
            for (size_t i = from; i < (size_t)c.straightFrames + homing - 2 && i < last; ++i) {
                SCOPED_TRACE(i);
                EXPECT_NEAR(std::atan2(t.Step(i, true), t.Step(i, false)), AngleTo(t.x[i], t.y[i], px, py), 0.1);
            }
            size_t after = c.straightFrames + homing + 2;
            if (after + 4 < t.x.size()) {
                EXPECT_NEAR(t.Step(after, false), t.Step(after + 3, false), 0.01);
                EXPECT_NEAR(t.Step(after, true), t.Step(after + 3, true), 0.01);
            }
            break;
        }
        case FALLS:
            // Each frame falls farther than the one before, while it still flies left, until
            // it lands on the floor.
            for (size_t i = from + 1; i + 1 < t.x.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_GT(t.Step(i, true), t.Step(i - 1, true));
                EXPECT_LT(t.Step(i, false), 0);
            }
            break;
        case WAVE: {
            // It flies left all the time and swings a half block to either side of its line,
            // swing after swing, without drifting off it.
            for (size_t i = 0; i + 1 < t.x.size(); ++i) EXPECT_LT(t.Step(i, false), 0) << i;
            std::vector<double> swings;
            for (size_t i = 1; i + 1 < t.y.size(); ++i)
                if ((t.y[i] - t.y[i - 1]) * (t.y[i + 1] - t.y[i]) < 0) swings.push_back(t.y[i] - t.y[0]);
            ASSERT_GE(swings.size(), 4u);
            for (size_t i = 0; i < swings.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_NEAR(std::fabs(swings[i]), 16, 3);
                if (i) {
                    EXPECT_LT(swings[i] * swings[i - 1], 0) << "to the other side";
                }
            }
            break;
        }
        }
    }
}

// 落雷: rows that start at the screen's edge, lined up on the target, one shot a size apart, in
// columns a given number of half blocks apart, all flying toward the target.
TEST(FirePatternsTest, LightningRowsStartAtTheScreensEdgeLinedUpOnTheTarget)
{
    struct Case {
        const char* name;
        int direction, count, columns, spacing;     // spacing in half blocks
    } cases[] = {
        { "down, one row of 3", FIRE_DOWN, 3, 1, 0 },
        { "down, two columns 4 half blocks apart", FIRE_DOWN, 2, 2, 4 },
        { "left, one row of 2", FIRE_LEFT, 2, 1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range range;
        cEdShot def = ShotDef(FIRE_LIGHTNING, c.count, c.direction);
        def.m_nFormParam[1] = (int16_t)c.columns;
        def.m_nFormParam[2] = (int16_t)c.spacing;
        FireShots(*range.lpShooter, def);
        std::vector<const cShot*> shots;
        for (const cShot& shot : range.world.play.m_lShots) shots.push_back(&shot);
        ASSERT_EQ(shots.size(), (size_t)(c.count * c.columns));
        double px = range.CentreX(*range.lpPlayer), py = range.CentreY(*range.lpPlayer);
        bool down = c.direction == FIRE_DOWN;
        double across = 0;
        for (const cShot* lpShot : shots) {
            // Flying toward the target along the direction of fire.
            EXPECT_EQ(lpShot->m_dOwnVX == 0, down);
            EXPECT_EQ(lpShot->m_dOwnVY > 0, down);
            EXPECT_EQ(lpShot->m_dOwnVX < 0, !down);
            across += down ? lpShot->m_dX + 8 : lpShot->m_dY + 8;
        }
        // The columns are centred on the target.
        EXPECT_NEAR(across / shots.size(), down ? px : py, 1);
        // The first shot of the first row stands at the screen's edge it comes from.
        if (down) {
            EXPECT_NEAR(shots[0]->m_dY, range.world.play.m_ScrollY.m_dPos, 1);
        } else {
            EXPECT_NEAR(shots[0]->m_dX + 16, range.world.play.m_ScrollX.m_dPos + SCREEN_WIDTH, 1);
        }
        // The shots of a row follow each other a shot's size apart, toward the target (the
        // columns' shots of one place come one after another).
        if (c.count >= 2) {
            const cShot& next = *shots[c.columns];
            double step = down ? next.m_dY - shots[0]->m_dY : next.m_dX - shots[0]->m_dX;
            EXPECT_NEAR(step, down ? 16 : -16, 0.01);
        }
        if (c.columns == 2) {
            EXPECT_NEAR(std::fabs(shots[1]->m_dX - shots[0]->m_dX), c.spacing * 16, 0.01);
            EXPECT_EQ(shots[1]->m_dY, shots[0]->m_dY);
        }
    }
}

// Every formation moves each clone's shots by the clone's firing offsets (the offset plus its step
// per clone, mirrored for a user facing right), whatever the formation does with the rest.
TEST(FirePatternsTest, EveryFormationMovesEachClonesShotsByItsOffsets)
{
    struct Case {
        const char* name;
        int formation, count, direction, param;
    } cases[] = {
        { "直進A left", FIRE_STRAIGHT_A, 3, FIRE_LEFT, 1 },     { "直進A down-right", FIRE_STRAIGHT_A, 2, FIRE_DOWN_RIGHT, 1 },
        { "直進B left", FIRE_STRAIGHT_B, 3, FIRE_LEFT, 1 },     { "拡散 right", FIRE_SPREAD, 3, FIRE_RIGHT, 30 },
        { "拡散 up", FIRE_SPREAD, 3, FIRE_UP, 30 },             { "落雷 down", FIRE_LIGHTNING, 2, FIRE_DOWN, 1 },
        { "落雷 left", FIRE_LIGHTNING, 2, FIRE_LEFT, 1 },       { "落雷 up-left", FIRE_LIGHTNING, 2, FIRE_UP_LEFT, 1 },
        { "落雷 down-right", FIRE_LIGHTNING, 2, FIRE_DOWN_RIGHT, 1 },
        { "爆発", FIRE_EXPLOSION, 4, FIRE_LEFT, 0 },            { "包囲", FIRE_ENCIRCLE, 4, FIRE_LEFT, 6 },
    };
    const int CLONES = 3;
    for (const Case& c : cases) {
        for (int facing = 0; facing <= 1; ++facing) {
            SCOPED_TRACE(std::string(c.name) + (facing ? ", user facing right" : ", user facing left"));
            cEdShot def = ShotDef(c.formation, c.count, c.direction, c.param);
            def.m_nCloneCount = CLONES - 1;
            if (c.formation == FIRE_LIGHTNING) {
                def.m_nFormParam[1] = 2;             // two columns a block apart
                def.m_nFormParam[2] = 2;
            }
            auto fire = [&](const cEdShot& shot) {
                Range range;
                range.lpShooter->m_nFacing = facing;
                FireShots(*range.lpShooter, shot);
                std::vector<std::pair<double, double>> at;
                for (const cShot& s : range.world.play.m_lShots) at.push_back({ s.m_dX, s.m_dY });
                return at;
            };
            std::vector<std::pair<double, double>> plain = fire(def);
            def.m_bFlipX = 1;
            def.m_bFlipY = 0;
            def.m_nOffsetX = 5;
            def.m_nOffsetXClone = 7;
            def.m_nOffsetY = 3;
            def.m_nOffsetYClone = 2;
            std::vector<std::pair<double, double>> moved = fire(def);
            ASSERT_FALSE(plain.empty());
            ASSERT_EQ(plain.size() % CLONES, 0u);
            ASSERT_EQ(moved.size(), plain.size());
            size_t perClone = plain.size() / CLONES;
            for (size_t i = 0; i < plain.size(); ++i) {
                int clone = (int)(i / perClone);
                int dx = 5 + 7 * clone, dy = 3 + 2 * clone;
                SCOPED_TRACE(i);
                EXPECT_EQ(moved[i].first - plain[i].first, facing ? -dx : dx);
                EXPECT_EQ(moved[i].second - plain[i].second, dy);
            }
        }
    }
}
