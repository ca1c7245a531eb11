// Firing patterns: where the formations put their shots and where each flies, the clones' angles,
// and shots ending by their range, their lifetime and at blocks.
#include "tests/game/play/PlayWorld.h"
#include "game/play/FirePatterns.h"
#include "model/ProjectGlobals.h"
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
    PlayWorld world;
    cPlayer* lpPlayer = nullptr;
    cComChara* lpShooter = nullptr;

    // playerRow, shooterRow: the rows the player and the shooter stand in (each on a ledge of its
    // own above the floor's row 9); the stage's hit-check level and the player's faction.
    explicit Range(int playerRow = 9, int shooterRow = 9, int hitLevel = 1, int playerSide = 0)
        : world(30, 15, hitLevel)
    {
        world.AddFloor(10, 0, 29);
        if (playerRow < 9) world.AddFloor(playerRow + 1, 0, 2);
        if (shooterRow < 9) world.AddFloor(shooterRow + 1, 8, 9);
        cEdChara hero = MakeChara(1, playerRow, 0);
        hero.m_nSide = (uint8_t)playerSide;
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
// delay; a wave swings to either side of its line of flight, swing after swing, its sideways
// speed resting at zero at each turn.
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
        { "aimed at the nearest of the player's faction", TRAJ_AIM_NEAREST, 0, 2, 0, AIMED, 0 },
        { "homing on the nearest of the player's faction", TRAJ_HOME_NEAREST, 0, 6, 2, HOMING, 0 },
        { "homing on the nearest, changing when it dies", TRAJ_HOME_NEAREST_RETARGET, 0, 6, 2, HOMING, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player three cells up: off the line of flight; a wave flies high enough to swing
        // below its line. The player alone is of faction 2.
        Range range(6, c.shape == WAVE ? 5 : 9, 1, 2);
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
            // It flies left all the time and swings to either side of its line, a half block at
            // its first swing; at each turn its sideways speed rests at zero for a step rather
            // than passing through it.
            for (size_t i = 0; i + 1 < t.x.size(); ++i) EXPECT_LT(t.Step(i, false), 0) << i;
            double top = *std::min_element(t.y.begin(), t.y.begin() + 8);
            EXPECT_NEAR(top - t.y[0], -16, 1);
            int turns = 0;
            double side = 0;
            for (size_t i = 0; i + 1 < t.y.size(); ++i) {
                double step = t.Step(i, true);
                if (i + 2 < t.y.size()) {
                    EXPECT_GE(step * t.Step(i + 1, true), 0) << i;
                }
                if (step == 0) continue;
                if (side != 0 && (step < 0) != (side < 0)) ++turns;
                side = step;
            }
            EXPECT_GE(turns, 4);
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

// 直進A on each diagonal: the row stands across the line of fire, its shots evenly spaced along the
// other diagonal, on the user's side the shots fly to, and every shot flies along the diagonal.
TEST(FirePatternsTest, DiagonalRowsStandAcrossTheirLineOfFireOnTheSideTheyFlyTo)
{
    const struct { int direction, dx, dy; } cases[] = {
        { FIRE_UP_LEFT, -1, -1 }, { FIRE_DOWN_LEFT, -1, 1 }, { FIRE_UP_RIGHT, 1, -1 }, { FIRE_DOWN_RIGHT, 1, 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        Range range;
        FireShots(*range.lpShooter, ShotDef(FIRE_STRAIGHT_A, 3, c.direction, 1));
        std::vector<const cShot*> shots;
        for (const cShot& shot : range.world.play.m_lShots) shots.push_back(&shot);
        ASSERT_EQ(shots.size(), 3u);
        double ux = shots[1]->m_dX - shots[0]->m_dX, uy = shots[1]->m_dY - shots[0]->m_dY;
        EXPECT_NE(ux, 0);
        EXPECT_NEAR(ux * c.dx + uy * c.dy, 0, 2) << "the row lies across the line of fire";
        EXPECT_NEAR(shots[2]->m_dX - shots[1]->m_dX, ux, 1);
        EXPECT_NEAR(shots[2]->m_dY - shots[1]->m_dY, uy, 1);
        double mx = shots[1]->m_dX + 8 - range.CentreX(*range.lpShooter);
        double my = shots[1]->m_dY + 8 - range.CentreY(*range.lpShooter);
        EXPECT_GT(mx * c.dx, 0) << "the row stands on the side the shots fly to";
        EXPECT_GT(my * c.dy, 0) << "the row stands on the side the shots fly to";
        for (const cShot* shot : shots) {
            EXPECT_GT(shot->m_dOwnVX * c.dx, 0);
            EXPECT_NEAR(shot->m_dOwnVX * c.dx, shot->m_dOwnVY * c.dy, 1e-9);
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

namespace {
// Centres in field pixels.
struct Point {
    double x, y;
};
Point CentreOf(const cShot& shot) { return { shot.m_dX + shot.m_nBoxW / 2, shot.m_dY + shot.m_nBoxH / 2 }; }
Point CentreOf(const Range& range, const cChara& c) { return { range.CentreX(c), range.CentreY(c) }; }

// The angle in the patterns' degrees (0 left, 90 up) of the way from a to b.
double DegreesFromTo(Point a, Point b)
{
    double d = std::atan2(a.y - b.y, a.x - b.x) * 180 / 3.14159265358979323846;
    return d < 0 ? d + 360 : d;
}
double AngleBetween(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 360);
    return d > 180 ? 360 - d : d;
}
std::vector<const cShot*> ShotsOf(const cStagePlay& play)
{
    std::vector<const cShot*> shots;
    for (const cShot& shot : play.m_lShots) shots.push_back(&shot);
    return shots;
}
} // namespace

// ターゲットを狙って角度を設定: the shot flies from where it starts toward the centre of the user's
// target (in whole degrees); without a target it flies forward.
TEST(FirePatternsTest, AimedShotsFlyFromWhereTheyStartAtTheTarget)
{
    struct Case {
        const char* name;
        int formation, direction;
        bool anglePos;
    } cases[] = {
        { "直進A", FIRE_STRAIGHT_A, FIRE_LEFT, false },
        { "直進A placed by the angle", FIRE_STRAIGHT_A, FIRE_LEFT, true },
        { "直進B", FIRE_STRAIGHT_B, FIRE_DOWN, false },
        { "拡散", FIRE_SPREAD, FIRE_RIGHT, false },
        { "拡散 placed by the angle", FIRE_SPREAD, FIRE_UP, true },
    };
    for (const Case& c : cases) {
        for (bool target : { true, false }) {
            for (int facing = 0; facing <= 1; ++facing) {
                SCOPED_TRACE(std::string(c.name) + (target ? "" : ", no target") + (facing ? ", facing right" : ""));
                Range range(6);
                range.lpShooter->m_nFacing = facing;
                if (!target) range.lpShooter->m_lpTarget = nullptr;
                cEdShot def = ShotDef(c.formation, 1, c.direction, 30);
                def.m_bAimTarget = 1;
                def.m_bAnglePos = c.anglePos ? 1 : 0;
                FireShots(*range.lpShooter, def);
                ASSERT_EQ(range.world.play.m_lShots.size(), 1u);
                const cShot& shot = range.world.play.m_lShots.front();
                double want = target ? DegreesFromTo(CentreOf(shot), CentreOf(range, *range.lpPlayer)) : facing ? 180 : 0;
                EXPECT_LE(AngleBetween(FlightAngle(shot), want), 1.5) << FlightAngle(shot) << " for " << want;
                EXPECT_NEAR(std::hypot(shot.m_dOwnVX, shot.m_dOwnVY), 2, 1e-9);
            }
        }
    }
}

// 角度に応じて発射位置を変更: the shot starts against the user's side that its angle points to,
// centred on that side, and flies that way.
TEST(FirePatternsTest, AnglePlacedShotsStartOnTheUsersSideTheyFlyTo)
{
    for (int formation : { FIRE_STRAIGHT_A, FIRE_SPREAD }) {
        for (int angle : { 90, 180, 270, 360 }) {
            SCOPED_TRACE(std::to_string(formation) + ", " + std::to_string(angle));
            Range range;
            cEdShot def = ShotDef(formation, 1, FIRE_LEFT);
            def.m_nAngle = (int16_t)angle;
            def.m_bAnglePos = 1;
            FireShots(*range.lpShooter, def);
            ASSERT_EQ(range.world.play.m_lShots.size(), 1u);
            const cShot& shot = range.world.play.m_lShots.front();
            const cComChara& user = *range.lpShooter;
            double left = range.world.play.m_ScrollX.m_dPos + user.m_nScrLeft, top = range.world.play.m_ScrollY.m_dPos + user.m_nScrTop;
            double right = left + user.m_nSpriteW - 1, bottom = top + user.m_nSpriteH - 1;
            Point c = CentreOf(shot), u = CentreOf(range, user);
            switch (angle % 360) {
            case 0:   EXPECT_EQ(shot.m_dRight, left - 1);  EXPECT_NEAR(c.y, u.y, 1); break;
            case 90:  EXPECT_EQ(shot.m_dBottom, top - 1);  EXPECT_NEAR(c.x, u.x, 1); break;
            case 180: EXPECT_EQ(shot.m_dX, right + 1);     EXPECT_NEAR(c.y, u.y, 1); break;
            default:  EXPECT_EQ(shot.m_dY, bottom + 1);    EXPECT_NEAR(c.x, u.x, 1); break;
            }
            EXPECT_EQ(FlightAngle(shot), angle % 360);
        }
    }
}

// 前Y and 後Y go by the user's facing; 入力方向 by the key held when the running flow started,
// forward without one.
TEST(FirePatternsTest, DirectionChoicesFollowTheFacingAndTheFlowsInput)
{
    const struct { const char* name; int choice, facing, input; int angle; } cases[] = {
        { "前Y facing right: down", 4, 1, 0, 270 },   { "前Y facing left: up", 4, 0, 0, 90 },
        { "後Y facing right: up", 5, 1, 0, 90 },      { "後Y facing left: down", 5, 0, 0, 270 },
        { "入力方向 up-left", 12, 1, KEY_LEFT_UP, 45 }, { "入力方向 down", 12, 1, KEY_DOWN, 270 },
        { "入力方向 with no key, facing right", 12, 1, 0, 180 },
        { "入力方向 with no key, facing left", 12, 0, 0, 0 },
        { "入力方向 outside a flow", 12, 1, -1, 180 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Range range;
        range.lpShooter->m_nFacing = c.facing;
        cFlow flow;
        flow.m_nInputAtStart = c.input;
        if (c.input >= 0) range.world.play.m_lpCurFlow = &flow;
        FireShots(*range.lpShooter, ShotDef(FIRE_EXPLOSION, 1, c.choice));
        range.world.play.m_lpCurFlow = nullptr;
        EXPECT_EQ(Angles(range.world.play), std::vector<int>{ c.angle });
    }
}

// 落雷 on the diagonals: each row starts on the edge of the screen where the diagonal through the
// target leaves it behind the target, and flies along that diagonal at the target; with an angle
// it flies that much turned.
TEST(FirePatternsTest, DiagonalLightningStartsAtTheScreensEdgeOnTheLineThroughTheTarget)
{
    // The target's screen centre: near the left edge, and near the bottom right.
    const struct { int x, y; } targets[] = { { 48, 208 }, { 560, 400 }, { 400, 60 } };
    for (int direction : { FIRE_UP_LEFT, FIRE_DOWN_LEFT, FIRE_UP_RIGHT, FIRE_DOWN_RIGHT }) {
        for (const auto& t : targets) {
            SCOPED_TRACE(std::to_string(direction) + " at " + std::to_string(t.x) + ", " + std::to_string(t.y));
            Range range;
            cPlayer& player = *range.lpPlayer;
            cScroll& sx = range.world.play.m_ScrollX;
            cScroll& sy = range.world.play.m_ScrollY;
            player.m_dX = sx.m_dPos + t.x - player.m_nSpriteW / 2 + player.m_nBoxOffX;
            player.m_dY = sy.m_dPos + t.y - player.m_nSpriteH / 2 + player.m_nBoxOffY;
            player.ClampX(2);
            player.ClampY(2);
            player.UpdatePlayerScreenRect();
            ASSERT_NEAR(range.CentreX(player) - sx.m_dPos, t.x, 1);
            FireShots(*range.lpShooter, ShotDef(FIRE_LIGHTNING, 1, direction));
            ASSERT_EQ(range.world.play.m_lShots.size(), 1u);
            const cShot& shot = range.world.play.m_lShots.front();
            Point c = CentreOf(shot), target = CentreOf(range, player);
            // On the screen's edge.
            double left = shot.m_dX - sx.m_dPos, top = shot.m_dY - sy.m_dPos;
            bool onEdge = std::fabs(left) < 1 || std::fabs(left + 16 - SCREEN_WIDTH) < 1 || std::fabs(top) < 1 ||
                          std::fabs(top + 16 - SCREEN_HEIGHT) < 1;
            EXPECT_TRUE(onEdge) << left << ", " << top;
            // Flying along the diagonal at the target.
            EXPECT_LE(AngleBetween(DegreesFromTo(c, target), FlightAngle(shot)), 3);
        }
    }
    Range range;
    cEdShot def = ShotDef(FIRE_LIGHTNING, 1, FIRE_DOWN);
    def.m_nAngle = 10;
    FireShots(*range.lpShooter, def);
    EXPECT_EQ(Angles(range.world.play), std::vector<int>{ 280 });
}

// The 落雷 rows follow each other a shot and the pitch apart; under the compatibility option of
// version 5.54 and before the pitch is left out.
TEST(FirePatternsTest, LightningRowsLeaveOutThePitchUnderTheOldVersionsOption)
{
    int32_t saved = g_System.m_bCompat554;
    for (int compat = 0; compat <= 1; ++compat) {
        SCOPED_TRACE(compat);
        g_System.m_bCompat554 = compat;
        for (int direction : { FIRE_DOWN, FIRE_UP_RIGHT }) {
            Range range;
            FireShots(*range.lpShooter, ShotDef(FIRE_LIGHTNING, 2, direction, 1));
            std::vector<const cShot*> shots = ShotsOf(range.world.play);
            ASSERT_EQ(shots.size(), 2u);
            double step = std::hypot(shots[1]->m_dX - shots[0]->m_dX, shots[1]->m_dY - shots[0]->m_dY);
            double expected = compat ? 16 : 32;
            if (direction == FIRE_UP_RIGHT) expected = std::hypot((int)(expected * 0.70710678), (int)(expected * 0.70710678));
            EXPECT_NEAR(step, expected, 1e-9);
        }
    }
    g_System.m_bCompat554 = saved;
}

// 巨大化: a shot of size factor 3 is a 48-pixel box beside its user, centred on it, with its hit
// rectangle three times the size and centred in the box; a size stored as 0 is 1.
TEST(FirePatternsTest, EnlargedShotsGrowTheirHitRectangleWithThem)
{
    for (int size : { 0, 1, 3 }) {
        SCOPED_TRACE(size);
        Range range;
        cEdShot def = ShotDef(FIRE_STRAIGHT_A, 1, FIRE_LEFT);
        def.m_nSize = (uint8_t)size;
        FireShots(*range.lpShooter, def);
        ASSERT_EQ(range.world.play.m_lShots.size(), 1u);
        const cShot& shot = range.world.play.m_lShots.front();
        int n = size ? size : 1;
        EXPECT_EQ(shot.m_Def.m_nSize, n);
        EXPECT_EQ(shot.m_nBoxW, 16 * n);
        EXPECT_EQ(shot.m_nSpriteH, 16 * n);
        const cEdStageSettings& st = range.world.settings;
        EXPECT_EQ(shot.m_HitRect.nW, n * st.m_nEnemyShotCharaW);
        EXPECT_EQ(shot.m_HitRect.nH, n * st.m_nEnemyShotCharaH);
        const cRectD& hit = shot.m_HitRect.rc;
        EXPECT_NEAR((hit.dLeft + hit.dRight) / 2, (shot.m_dX + shot.m_dRight) / 2, 1);
        EXPECT_NEAR((hit.dTop + hit.dBottom) / 2, (shot.m_dY + shot.m_dBottom) / 2, 1);
        EXPECT_NEAR(CentreOf(shot).y, range.CentreY(*range.lpShooter), 1);
        EXPECT_EQ(shot.m_dRight, range.world.play.m_ScrollX.m_dPos + range.lpShooter->m_nScrLeft);
    }
}

// 加速度: each frame a shot flies faster along its line of flight by the same amount (6 tenths of
// a pixel a frame per second: a tenth of a pixel a frame each frame).
TEST(FirePatternsTest, AcceleratingShotsGainSpeedAlongTheirFlight)
{
    const double K = 0.70710678118654752;
    const struct { int direction; double ux, uy; } cases[] = {
        { FIRE_LEFT, -1, 0 }, { FIRE_UP, 0, -1 }, { FIRE_UP_LEFT, -K, -K },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        Range range;
        cEdShot def = ShotDef(FIRE_STRAIGHT_A, 1, c.direction);
        def.m_bAccel = 1;
        def.m_nAccel = 60;
        Track t = Fly(range, def, 10);
        ASSERT_EQ(t.x.size(), 10u);
        for (size_t i = 1; i + 1 < t.x.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(t.Step(i, false) - t.Step(i - 1, false), 0.1 * c.ux, 1e-9);
            EXPECT_NEAR(t.Step(i, true) - t.Step(i - 1, true), 0.1 * c.uy, 1e-9);
        }
    }
}

// With acceleration, an aimed shot speeds up along the line it took, and a homing shot turns its
// acceleration toward the target every step.
TEST(FirePatternsTest, AnAcceleratingShotAimsItsAccelerationAtTheTarget)
{
    for (int kind : { TRAJ_AIM_PLAYER, TRAJ_HOME_PLAYER }) {
        SCOPED_TRACE(kind);
        Range range(6);
        cEdShot def = ShotDef(FIRE_STRAIGHT_A, 1, FIRE_LEFT);
        def.m_nMoveType = (uint8_t)kind;
        def.m_nMoveParam[1] = 20;
        def.m_bAccel = 1;
        def.m_nAccel = 60;
        Track t = Fly(range, def, 30);
        ASSERT_GE(t.x.size(), 20u);
        double px = range.CentreX(*range.lpPlayer), py = range.CentreY(*range.lpPlayer);
        double line = std::atan2(t.Step(0, true), t.Step(0, false));
        EXPECT_NEAR(line, AngleTo(t.x[0], t.y[0], px, py), 0.05) << "the first step goes at the player";
        for (size_t i = 2; i < 15; ++i) {
            SCOPED_TRACE(i);
            double ax = t.Step(i, false) - t.Step(i - 1, false), ay = t.Step(i, true) - t.Step(i - 1, true);
            EXPECT_NEAR(std::hypot(ax, ay), 0.1, 0.01);
            double toward = kind == TRAJ_AIM_PLAYER ? line : AngleTo(t.x[i], t.y[i], px, py);
            EXPECT_NEAR(std::atan2(ay, ax), toward, 0.1);
        }
    }
}

// A range shorter than one frame's flight is flown in exactly one frame, split between the axes by
// their share of |vx| + |vy|; a range no longer than the shot itself is not flown at all. Either
// way the shot is gone the frame after.
TEST(FirePatternsTest, ARangeShorterThanAFrameIsFlownInOneFrame)
{
    const struct { const char* name; int hitLevel, range, direction; double dx, dy; } cases[] = {
        { "2 half blocks at 20 px a frame in three sub-steps", 3, 2, FIRE_LEFT, -16, 0 },
        { "the same up-left", 3, 2, FIRE_UP_LEFT, -8, -8 },
        { "1 half block, the shot's own size", 1, 1, FIRE_LEFT, 0, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Range range(9, 9, c.hitLevel);
        cEdShot def = ShotDef(FIRE_STRAIGHT_A, 1, c.direction);
        def.m_nSpeed = 200;
        def.m_bRange = 1;
        def.m_nRange = (int16_t)c.range;
        FireShots(*range.lpShooter, def);
        ASSERT_EQ(range.world.play.m_lShots.size(), 1u);
        const cShot& shot = range.world.play.m_lShots.front();
        double x = shot.m_dX, y = shot.m_dY;
        range.world.Frame();
        ASSERT_EQ(range.world.play.m_lShots.size(), 1u);
        EXPECT_NEAR(shot.m_dX - x, c.dx, 1e-9);
        EXPECT_NEAR(shot.m_dY - y, c.dy, 1e-9);
        range.world.Frame();
        EXPECT_TRUE(range.world.play.m_lShots.empty());
    }
}

// 最後に消滅しない: at the end of its range the shot stops where it is and stays, carried by the
// automatic scroll when it scrolls along, until its lifetime ends; one that was falling stops
// falling faster: gravity alone moves it, by the same step every frame.
TEST(FirePatternsTest, AShotKeptAtTheEndOfItsRangeStopsThere)
{
    struct Case {
        const char* name;
        int sync, fall;
    } cases[] = {
        { "straight", 0, 0 },
        { "straight, with the scroll", 1, 0 },
        { "falling", 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range range(9, c.fall ? 3 : 9);
        cScroll& scroll = range.world.play.m_ScrollX;
        scroll.SetSpeed(1, 5, 1);               // half a pixel a frame
        cEdShot def = ShotDef(FIRE_STRAIGHT_A, 1, FIRE_LEFT);
        def.m_bRange = 1;
        def.m_nRange = 2;                       // 16 pixels beyond its size at 2 a frame: 8 frames
        def.m_bKeepAtEnd = 1;
        def.m_bLifeTime = 1;
        def.m_nLifeTime = 10;                   // a second
        def.m_bScrollSync = (uint8_t)c.sync;
        if (c.fall) def.m_nMoveType = TRAJ_FALL;
        FireShots(*range.lpShooter, def);
        range.world.Frames(9);
        ASSERT_EQ(range.world.play.m_lShots.size(), 1u);
        const cShot& shot = range.world.play.m_lShots.front();
        double fallStep = range.world.play.Gravity() * range.world.play.SubSteps();
        for (int i = 0; i < 20; ++i) {
            double x = shot.m_dX, y = shot.m_dY;
            range.world.Frame();
            ASSERT_EQ(range.world.play.m_lShots.size(), 1u) << i;
            EXPECT_NEAR(shot.m_dX - x, c.sync ? 0.5 : 0, 1e-9) << i;
            EXPECT_NEAR(shot.m_dY - y, c.fall ? fallStep : 0, 1e-9) << i;
        }
        range.world.Frames(40);
        EXPECT_TRUE(range.world.play.m_lShots.empty()) << "its lifetime is over";
    }
}

// ウェーブ with 波の速度 0 has no phase to turn through: it flies straight.
TEST(FirePatternsTest, AWaveWithoutSpeedFliesStraight)
{
    Range range;
    cEdShot def = ShotDef(FIRE_STRAIGHT_A, 1, FIRE_LEFT);
    def.m_nMoveType = TRAJ_WAVE;
    def.m_nMoveParam[0] = 4;
    def.m_nMoveParam[1] = 0;
    Track t = Fly(range, def, 20);
    ASSERT_EQ(t.x.size(), 20u);
    for (size_t i = 0; i + 1 < t.x.size(); ++i) {
        EXPECT_NEAR(t.Step(i, false), -2, 1e-9) << i;
        EXPECT_NEAR(t.Step(i, true), 0, 1e-9) << i;
    }
}

// A shot fired beyond the field's edge starts on it.
TEST(FirePatternsTest, AShotStartsInsideTheField)
{
    for (int facing = 0; facing <= 1; ++facing) {
        SCOPED_TRACE(facing);
        Range range;
        cComChara& user = *range.lpShooter;
        int field = range.world.play.m_ScrollX.FieldSize();
        user.m_nFacing = facing;
        user.m_dX = facing ? field - user.m_nBoxW : 0;
        user.ClampX(2);
        FireShots(user, ShotDef(FIRE_STRAIGHT_A, 1, 0));
        ASSERT_EQ(range.world.play.m_lShots.size(), 1u);
        const cShot& shot = range.world.play.m_lShots.front();
        EXPECT_EQ(shot.m_dX, facing ? field - 16 : 0);
    }
}

// A shot up to 32 pixels wide stops at a block under one of its four corners; a wider one is
// sampled every 32 pixels, so that a block under its middle stops it too. ブロックを貫通 flies
// through all of them.
TEST(FirePatternsTest, AWideShotIsStoppedByABlockUnderItsMiddle)
{
    const struct { const char* name; int size; int x; int blockX; bool pierce; bool stopped; } cases[] = {
        { "48 pixels over a block under its middle", 3, 440, 4, false, true },
        { "48 pixels beside a block", 3, 440, 6, false, false },
        { "48 pixels piercing blocks", 3, 440, 4, true, false },
        { "16 pixels over a block", 1, 456, 4, false, true },
        { "16 pixels beside a block", 1, 424, 4, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Range range;
        range.world.AddBlock(c.blockX, 4);      // field cell (blockX + 10, 14): from 448 down
        cEdShot def = ShotDef(FIRE_STRAIGHT_A, 1, FIRE_LEFT);
        def.m_nSize = (uint8_t)c.size;
        def.m_bPierceBlock = c.pierce;
        FireShots(*range.lpShooter, def);
        ASSERT_EQ(range.world.play.m_lShots.size(), 1u);
        cShot& shot = range.world.play.m_lShots.front();
        shot.m_dX = c.x;
        shot.m_dY = c.x;
        shot.ClampShotX();
        shot.ClampY(2);
        EXPECT_EQ(shot.HitsBlock(), c.stopped);
    }
}
