// Hits, damage and death: shots against characters of other factions, body contacts with their
// immunities, shots breaking shots, the damage and knock-back rules, the hit effects where the
// hit rectangles meet, a death's score, and the stage clear's running totals with their extra lives;
// the hit grids against a test of every pair.
#include "tests/game/play/PlayWorld.h"
#include "game/play/FirePatterns.h"
#include "game/play/Shot.h"
#include "game/play/StageRules.h"
#include "game/data/GameRandom.h"
#include "game/data/PlayData.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace {
// Every object's rectangles and flags where it stands, in play.
void Ready(cStagePlay& play)
{
    play.UpdateActiveObjects();
    for (cComChara& c : play.m_lCharas) {
        c.UpdateHitRectsX();
        c.UpdateHitRectsY();
    }
    for (cPlayer& p : play.m_vPlayers) {
        p.UpdateHitRectsX();
        p.UpdateHitRectsY();
    }
}

// A shot of the given faction standing still on the centre of a character.
cShot& AddShotOn(PlayWorld& world, const cChara& owner, const cChara& on, int faction, int power = 1)
{
    cEdShot def;
    def.m_bSameFaction = 0;
    def.m_nFaction = (uint8_t)faction;
    def.m_nPower = power;
    def.m_nGraphicNo = 1;
    cFireSpec spec;
    spec.nX = (int)((on.m_dX + on.m_dRight) / 2) - 8;
    spec.nY = (int)((on.m_dY + on.m_dBottom) / 2) - 8;
    cStagePlay& play = world.play;
    play.m_lShots.emplace_back();
    cShot& shot = play.m_lShots.back();
    shot.Setup(play.m_nShotIdCounter++, owner, 0, def, spec);
    play.m_vShotFactions.At(faction).push_back(&shot);
    shot.UpdateHitRectsX();
    shot.UpdateHitRectsY();
    Ready(play);
    return shot;
}

// A world with the player at cell 2 and computer characters of the given factions side by side
// from cell 8, all on the floor.
struct Arena {
    PlayWorld world;
    cPlayer* lpPlayer = nullptr;
    std::vector<cComChara*> vCharas;

    explicit Arena(std::vector<int> factions, int hp = 10)
    {
        world.AddFloor(8, 0, 19);
        cEdChara hero = MakeChara(2, 7, 0);
        hero.m_nSide = 0;
        hero.m_nHP = hp;
        lpPlayer = &world.AddPlayer(hero);
        for (size_t i = 0; i < factions.size(); ++i) {
            cEdChara def = MakeChara(8, 7);
            def.m_nSide = (uint8_t)factions[i];
            def.m_nHP = hp;
            vCharas.push_back(&world.AddChara(def));
        }
        world.Finish();
        Ready(world.play);
    }
};
} // namespace

TEST(HitsTest, ShotsHitOnlyOtherFactionsAndPiercingHitsOnce)
{
    struct Case {
        const char* name;
        int shotFaction;
        bool pierce;
        int expectedHP;
        size_t shotsLeft;
    } cases[] = {
        { "own faction: no hit", 1, false, 10, 1 },
        { "other faction: both hit, the shot goes", 0, false, 9, 0 },
        { "piercing: each hit once, the shot stays", 0, true, 9, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena arena({ 1, 1 });
        cShot& shot = AddShotOn(arena.world, *arena.lpPlayer, *arena.vCharas[0], c.shotFaction);
        shot.m_Def.m_bPierceChara = c.pierce ? 1 : 0;
        for (int i = 0; i < 3; ++i) {
            arena.vCharas[0]->m_nInvincible = arena.vCharas[1]->m_nInvincible = 0;
            EXPECT_EQ(arena.world.play.CheckHits(), PLAY_CONTINUE);
        }
        EXPECT_EQ(arena.vCharas[0]->m_nHP, c.expectedHP);
        EXPECT_EQ(arena.vCharas[1]->m_nHP, c.expectedHP);
        EXPECT_EQ(arena.world.play.m_lShots.size(), c.shotsLeft);
    }
}

TEST(HitsTest, InvincibilityKindsAndHarmlessShots)
{
    struct Case {
        const char* name;
        int invincible;     // 無敵 0, 1 ショットが当たる, 2 ショットがすり抜ける
        int power;
        bool triggered;     // trigger 7 started
        size_t shotsLeft;
    } cases[] = {
        { "plain", 0, 1, true, 0 },
        { "invincible, shots hit", 1, 1, true, 0 },
        { "invincible, shots pass", 2, 1, false, 1 },
        { "no power, no impact, no item", 0, 0, true, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena arena({ 1 });
        cComChara& enemy = *arena.vCharas[0];
        enemy.m_Def.m_nInvincible = (uint8_t)c.invincible;
        enemy.m_Def.m_vFlow.push_back(MakeFlow(TRIG_SHOT_HIT, {}));
        enemy.BuildFlows(enemy.m_Def.m_vFlow, enemy.m_nFacing, 0, 0);
        AddShotOn(arena.world, *arena.lpPlayer, enemy, 0, c.power);
        arena.world.play.CheckHits();
        bool running = false;
        for (const cFlow& flow : enemy.m_vFlows) running |= flow.Trigger() == TRIG_SHOT_HIT && (flow.m_bRunning || flow.m_bStartedNow);
        EXPECT_EQ(running, c.triggered);
        EXPECT_EQ(enemy.m_nHP, c.invincible || c.power == 0 ? 10 : 9);
        EXPECT_EQ(arena.world.play.m_lShots.size(), c.shotsLeft);
    }
}

TEST(HitsTest, ClashingShotsBreakByStrength)
{
    struct Case {
        int strengthA, strengthB;
        bool breakableA, breakableB;
        bool leftA, leftB;
    } cases[] = {
        { 3, 5, true, true, false, true },
        { 5, 3, true, true, true, false },
        { 4, 4, true, true, false, false },
        { 9, 1, true, false, false, true },
        { 1, 9, false, true, true, false },
        { 1, 1, false, false, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strengthA << " against " << c.strengthB);
        Arena arena({ 1 });
        // Harmless to the player they overlap, so only the clash decides.
        cShot& a = AddShotOn(arena.world, *arena.lpPlayer, *arena.lpPlayer, 2, 0);
        cShot& b = AddShotOn(arena.world, *arena.vCharas[0], *arena.lpPlayer, 3, 0);
        a.m_Def.m_bVanishByShot = c.breakableA;
        a.m_Def.m_nVanishValue = (uint8_t)c.strengthA;
        b.m_Def.m_bVanishByShot = c.breakableB;
        b.m_Def.m_nVanishValue = (uint8_t)c.strengthB;
        int idA = a.m_nId, idB = b.m_nId;
        arena.world.play.CheckHits();
        bool leftA = false, leftB = false;
        for (const cShot& s : arena.world.play.m_lShots) {
            leftA |= s.m_nId == idA;
            leftB |= s.m_nId == idB;
        }
        EXPECT_EQ(leftA, c.leftA);
        EXPECT_EQ(leftB, c.leftB);
    }
}

TEST(HitsTest, BodyContactsHurtBothWithImmunityPerAttacker)
{
    Arena arena({ 1, 2 }, 100);
    cPlayer& player = *arena.lpPlayer;
    cComChara& first = *arena.vCharas[0];
    cComChara& second = *arena.vCharas[1];
    first.m_Def.m_nBodyPower = 3;
    second.m_Def.m_nBodyPower = 5;
    player.m_Def.m_nBodyPower = 1;
    // Everybody on one spot: the player meets both, and the two of factions 1 and 2 meet.
    first.m_dX = second.m_dX = player.m_dX;
    first.m_dY = second.m_dY = player.m_dY;
    Ready(arena.world.play);
    arena.world.play.m_lpStage->m_nPlayerImmuneSame = 30;
    arena.world.play.m_lpStage->m_nEnemyImmuneSame = 30;
    EXPECT_EQ(arena.world.play.CheckHits(), PLAY_CONTINUE);
    EXPECT_EQ(player.m_nHP, 100 - 3 - 5);
    EXPECT_EQ(first.m_nHP, 100 - 1 - 5);
    EXPECT_EQ(second.m_nHP, 100 - 1 - 3);
    ASSERT_EQ(player.m_lImmunities.size(), 2u);
    EXPECT_EQ(player.m_lImmunities.front().nStepsLeft, 30 * arena.world.play.SubSteps());
    // Still touching: immune to the same attackers, so nothing more.
    arena.world.play.CheckHits();
    EXPECT_EQ(player.m_nHP, 100 - 3 - 5);
    EXPECT_EQ(first.m_nHP, 100 - 1 - 5);
}

TEST(HitsTest, AHitEffectLandsWhereTheHitRectanglesMeet)
{
    // Effect record 1, 32 x 16, never enlarged: it lands within 4 pixels of the meeting's centre.
    cVector<cEdEffect> saved = g_Database.m_vEffect;
    g_Database.m_vEffect.Reset(2);
    g_Database.m_vEffect[1].m_nWidth = 32;
    g_Database.m_vEffect[1].m_nHeight = 16;
    g_Database.m_vEffect[1].m_bAllowHuge = 0;
    const cRectD EMPTY = { 400, 400, 399, 399 };
    struct Case {
        const char* name;
        bool        shot;               // a shot of the player's, else the enemy's body
        cRectD      enemyBody, enemyShotRect, other;    // other: the player's body or the shot's rectangle
        double      centreX, centreY;   // of the meeting
    } cases[] = {
        { "two bodies", false, { 200, 300, 231, 331 }, EMPTY, { 220, 310, 260, 340 }, 226, 321 },
        { "a shot on the rectangle shots hit", true, { 500, 500, 531, 531 }, { 200, 300, 231, 331 },
          { 224, 320, 239, 335 }, 228, 326 },
        { "a shot on a block character, whose body is empty", true, EMPTY, { 200, 300, 231, 331 },
          { 190, 290, 205, 305 }, 203, 303 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The characters stand apart: their boxes do not meet, only the rectangles set here.
        Arena arena({ 1 }, 100);
        cComChara& enemy = *arena.vCharas[0];
        enemy.m_dX += 200;
        if (c.shot) {
            cShot& shot = AddShotOn(arena.world, *arena.lpPlayer, enemy, 0, 1);
            shot.m_Def.m_nEffect = 1;
            shot.m_HitRect.rc = c.other;
        } else {
            Ready(arena.world.play);
            enemy.m_Def.m_nBodyPower = 1;
            enemy.m_Def.m_nBodyEffect = 1;
            arena.lpPlayer->m_Body.rc = c.other;
        }
        enemy.m_Body.rc = c.enemyBody;
        enemy.m_ShotRect.rc = c.enemyShotRect;
        arena.world.play.m_lEffects.clear();
        EXPECT_EQ(arena.world.play.CheckHits(), PLAY_CONTINUE);
        ASSERT_EQ(arena.world.play.m_lEffects.size(), 1u);
        const cEffect& effect = arena.world.play.m_lEffects.front();
        EXPECT_LE(std::abs(effect.m_dX + 16 - c.centreX), 4);
        EXPECT_LE(std::abs(effect.m_dY + 8 - c.centreY), 4);
    }
    g_Database.m_vEffect = saved;
}

TEST(HitsTest, APlayerKilledByAHitEndsTheCheckAtOnce)
{
    Arena arena({ 1, 1 }, 1);
    AddShotOn(arena.world, *arena.vCharas[0], *arena.lpPlayer, 1, 5);
    arena.vCharas[1]->m_dX = arena.lpPlayer->m_dX;
    arena.vCharas[1]->m_Def.m_nBodyPower = 5;
    Ready(arena.world.play);
    EXPECT_EQ(arena.world.play.CheckHits(), PLAY_MISS);
    // The body contact after the lethal shot was not tested.
    EXPECT_EQ(arena.vCharas[1]->m_nHP, 1);
}

// Shots meet the characters list by list of the characters' factions: every shot of a faction
// meets the first list before any meets the next, so a hit that ends the stage in a later list
// comes after the hits in the earlier ones.
TEST(HitsTest, ShotsMeetTheCharactersFactionByFaction)
{
    PlayWorld world;
    world.AddFloor(8, 0, 19);
    world.AddPlayer(MakeChara(2, 7, 0));
    cEdChara first = MakeChara(6, 7);
    first.m_nSide = 1;
    first.m_nHP = 10;
    cComChara& x = world.AddChara(first);
    cEdChara last = MakeChara(12, 7);
    last.m_nSide = 2;
    last.m_nHP = 1;
    last.m_vFlow.push_back(MakeFlow(TRIG_DEATH, { MakeCommand(CMD_STAGE_CLEAR) }));
    cComChara& y = world.AddChara(last);
    world.Finish();
    Ready(world.play);
    // The faction's first shot stands on the character of the later list, its second on the other.
    AddShotOn(world, world.play.Player(), y, 3, 5);
    AddShotOn(world, world.play.Player(), x, 3, 5);
    EXPECT_EQ(world.play.CheckHits(), PLAY_CLEAR);
    EXPECT_EQ(x.m_nHP, 5);
}

TEST(HitsTest, AComputerCharacterKilledByAShotDiesWithItsScore)
{
    Arena arena({ 1 }, 3);
    cComChara& enemy = *arena.vCharas[0];
    enemy.m_Def.m_nScore = 150;
    g_PlayData.m_nScore = 10;
    AddShotOn(arena.world, *arena.lpPlayer, enemy, 0, 5);
    EXPECT_EQ(arena.world.play.CheckHits(), PLAY_CONTINUE);
    EXPECT_TRUE(enemy.m_bDead);
    EXPECT_EQ(g_PlayData.m_nScore, 160);
    EXPECT_NE(std::find(arena.world.play.vSystemSounds.begin(), arena.world.play.vSystemSounds.end(), SE_CHARA_DEATH),
              arena.world.play.vSystemSounds.end());
}

TEST(DamageTest, PowerAgainstDefenceAndScoreNeverBelowZero)
{
    struct Case {
        int power, defence, hp, expectedHP;
    } cases[] = {
        { 5, 8, 10, 10 },           // no damage, still a damage trigger
        { 8, 5, 10, 7 },
        { 2000000, 0, 999999, 0 },  // clamped to 999999
        { -4, 3, 10, 14 },          // a negative power heals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.power << " against " << c.defence);
        Arena arena({ 1 }, 999999);
        cComChara& enemy = *arena.vCharas[0];
        enemy.m_nHP = c.hp;
        enemy.m_Def.m_nDefence = c.defence;
        arena.lpPlayer->m_Def.m_nBodyPower = c.power;
        enemy.DamageByChara(*arena.lpPlayer);
        EXPECT_EQ(enemy.m_nHP, c.expectedHP);
    }
    Arena arena({ 1 });
    cComChara& enemy = *arena.vCharas[0];
    enemy.m_Def.m_nScore = -100;
    g_PlayData.m_nScore = 40;
    enemy.Die();
    EXPECT_EQ(g_PlayData.m_nScore, 0);
    EXPECT_TRUE(enemy.m_bDead);
}

TEST(DamageTest, KnockBackSpeedsAndResistance)
{
    Arena arena({ 1 });
    cStagePlay& play = arena.world.play;
    ASSERT_EQ(play.SubSteps(), 1);
    double vx, vy;
    ImpactVelocity(1, -3, 0, vx, vy);
    EXPECT_NEAR(vx, -(std::sqrt(129.0) - 1) / 2, 1e-9);
    EXPECT_EQ(vy, 0);
    // Slowing by 1 per sub-step, the push covers 16 pixels.
    double covered = 0;
    for (double v = -vx; v > 0; v -= 1) covered += v;
    EXPECT_NEAR(covered, 16, 2.5);
    ImpactVelocity(2, 1, 1, vx, vy);
    EXPECT_NEAR(vx, vy, 1e-12);
    EXPECT_NEAR(vx, (std::sqrt(129.0) - 1) / 2, 1e-9);

    struct Case {
        int impact, resistance;
        int effective;
    } cases[] = { { 30, 5, 20 }, { 3, 5, 0 }, { -30, 5, -20 }, { -3, 5, 0 }, { 7, 2, 5 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.impact << " against " << c.resistance);
        cComChara& enemy = *arena.vCharas[0];
        enemy.m_dImpactX = enemy.m_dImpactY = 0;
        enemy.m_bImpactActive = 0;
        enemy.m_Def.m_nImpactResist = (uint8_t)c.resistance;
        enemy.Impact(c.impact, 1, 0);
        double expected = 0, unused;
        if (c.effective) ImpactVelocity(c.effective, 1, 0, expected, unused);
        EXPECT_NEAR(enemy.m_dImpactX, expected, 1e-12);
        EXPECT_TRUE(enemy.m_bImpactActive);
    }
}

TEST(StageEndTest, ClearTalliesAndExtraLives)
{
    struct Case {
        const char* name;
        int totalBefore, score, lives, step, timeLimit;
        int expectedLives, extraSounds, expectedTotalTime;
    } cases[] = {
        // 19500 to 40200 crosses 20000, 30000 and 40000.
        { "three steps crossed", 19500, 20700, 3, 10000, 1, 6, 3, 100 + 50 },
        { "at most 99 lives", 19500, 20700, 99, 10000, 1, 99, 3, 150 },
        { "unlimited lives", 19500, 20700, UNLIMITED_LIVES, 10000, 1, UNLIMITED_LIVES, 0, 150 },
        { "no step", 19500, 20700, 3, 0, 1, 3, 0, 150 },
        { "no time limit", 0, 5, 3, 10000, 0, 3, 0, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena arena({ 1 });
        cTestStagePlay& play = arena.world.play;
        g_System.m_bClear1UP = 1;
        g_System.m_nScorePer1UP = c.step;
        g_PlayData.m_nTotalScore = c.totalBefore;
        g_PlayData.m_nTotalTime = 100;
        g_PlayData.m_nScore = c.score;
        g_PlayData.m_nLives = c.lives;
        play.m_bNoTimeLimit = c.timeLimit ? 0 : 1;
        play.m_nRemainingTime = 50;
        StageClear(play);
        EXPECT_EQ(g_PlayData.m_nTotalScore, c.totalBefore + c.score);
        EXPECT_EQ(g_PlayData.m_nTotalTime, c.expectedTotalTime);
        EXPECT_EQ(g_PlayData.m_nLives, c.expectedLives);
        EXPECT_EQ(std::count(play.vSystemSounds.begin(), play.vSystemSounds.end(), SE_EXTRA_LIFE), c.extraSounds);
        EXPECT_EQ(play.vSystemSounds.front(), SE_STAGE_CLEAR);
    }
    g_System.m_bClear1UP = 0;
}

TEST(StageEndTest, CommandDeathsGoAtOnceOrShowTheirDeathEffect)
{
    for (int option = 0; option <= 1; ++option) {
        SCOPED_TRACE(option);
        Arena arena({ 1 });
        g_System.m_bDeathEffectByStatus = option;
        arena.vCharas[0]->m_nHP = 0;
        arena.world.play.m_bCommandDeath = 1;
        EXPECT_EQ(CheckCommandDeaths(arena.world.play), PLAY_CONTINUE);
        EXPECT_EQ(arena.world.play.m_lCharas.size(), option ? 1u : 0u);
        const std::vector<int>& sounds = arena.world.play.vSystemSounds;
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SE_CHARA_DEATH), option);
        // The player's HP at 0 is a miss.
        arena.lpPlayer->m_nHP = 0;
        EXPECT_EQ(CheckCommandDeaths(arena.world.play), PLAY_MISS);
    }
    g_System.m_bDeathEffectByStatus = 0;
}

// A character whose death clears the stage goes with the death, with or without the death effect:
// it does not stay on the stage's last screen.
TEST(StageEndTest, ACommandDeathThatClearsTheStageTakesTheCharacterAway)
{
    for (int option = 0; option <= 1; ++option) {
        SCOPED_TRACE(option);
        PlayWorld world;
        world.AddFloor(8, 0, 19);
        world.AddPlayer(MakeChara(2, 7, 0));
        cEdChara def = MakeChara(8, 7);
        def.m_vFlow.push_back(MakeFlow(TRIG_DEATH, { MakeCommand(CMD_STAGE_CLEAR) }));
        cComChara& chara = world.AddChara(def);
        world.Finish();
        Ready(world.play);
        g_System.m_bDeathEffectByStatus = option;
        chara.m_nHP = 0;
        world.play.m_bCommandDeath = 1;
        EXPECT_EQ(CheckCommandDeaths(world.play), PLAY_CLEAR);
        EXPECT_TRUE(world.play.m_lCharas.empty());
    }
    g_System.m_bDeathEffectByStatus = 0;
}

namespace {
uint32_t s_nCrowdState = 1;
int CrowdRandom(int n)
{
    s_nCrowdState = s_nCrowdState * 1103515245u + 12345u;
    return (int)((s_nCrowdState >> 16) % (uint32_t)n);
}

// A shot of its user's faction, straight ahead: it may pierce characters, break on shots with
// a strength, do no harm, or push.
cEdShot CrowdShot()
{
    cEdShot shot;
    shot.m_nCount = 1;
    shot.m_nGraphicNo = 1;
    shot.m_bSameFaction = 1;
    shot.m_nSpeed = (int16_t)(10 + CrowdRandom(40));
    shot.m_bLifeTime = 1;
    shot.m_nLifeTime = 15;
    shot.m_nPower = CrowdRandom(3);
    shot.m_nImpact = (int8_t)CrowdRandom(2);
    shot.m_bPierceChara = (uint8_t)(CrowdRandom(4) == 0);
    shot.m_bVanishByShot = (uint8_t)(CrowdRandom(2));
    shot.m_nVanishValue = (uint8_t)CrowdRandom(3);
    return shot;
}

// What the hits leave behind, at a sound or at a frame's end: every character's HP, death and
// invulnerability (and at a frame's end its place), every shot and the characters it has hit.
std::string CrowdState(cStagePlay& play, const std::string& when, bool places)
{
    std::string s = when + ":";
    auto chara = [&](const cChara& c) {
        s += " " + std::to_string(c.m_nId) + "/" + std::to_string(c.m_nHP) + (c.m_bDead ? "d" : "") + "/" +
             std::to_string(c.m_nInvincible);
        if (places) s += "@" + std::to_string((int)c.m_dX) + "," + std::to_string((int)c.m_dY);
    };
    chara(play.Player());
    for (const cComChara& c : play.m_lCharas) chara(c);
    s += " |";
    for (const cShot& shot : play.m_lShots) s += " " + std::to_string(shot.m_nId) + "/" + std::to_string(shot.m_vHitIds.size());
    return s;
}

// A crowd of three factions flying about and firing, some of whose characters fire again as they
// die; the state at every sound and frame's end of 40 frames.
std::vector<std::string> RunCrowd(uint32_t seed, int cellShift)
{
    s_nCrowdState = seed;
    PlayWorld world(40, 15, 4, 0);
    world.settings.m_bNoDamageOffScreen = (uint8_t)(seed % 2);
    world.play.m_nHitCellShift = cellShift;
    cEdChara hero = MakeChara(2, 7, 0);
    hero.m_nSide = 0;
    hero.m_nHP = 100000;
    hero.m_nFly = 1;
    world.AddPlayer(hero);
    for (int i = 0; i < 80; ++i) {
        cEdChara def = MakeChara(1 + CrowdRandom(38), 1 + CrowdRandom(13));
        def.m_nSide = (uint8_t)CrowdRandom(3);
        def.m_nHP = 1 + CrowdRandom(8);
        def.m_nFly = 1;
        def.m_nBodyPower = CrowdRandom(2);
        def.m_nInvincible = (uint8_t)(CrowdRandom(6) == 0 ? 1 + CrowdRandom(2) : 0);
        const int directions[] = { 2, 3, 6, 7 };
        def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeMove(CMD_MOVE_STRAIGHT, directions[CrowdRandom(4)], 5 + CrowdRandom(20), 10),
                                                      MakeMove(CMD_MOVE_STRAIGHT, directions[CrowdRandom(4)], 5 + CrowdRandom(20), 10) }));
        if (CrowdRandom(3) == 0) {
            cEdCommand shot = MakeCommand(CMD_SHOT);
            shot.NewShot();
            *shot.m_spShot = CrowdShot();
            def.m_vFlow.push_back(MakeFlow(TRIG_DEATH, { shot }));
        }
        world.AddChara(def);
    }
    world.Finish();
    std::vector<std::string> states;
    world.play.fnOnSound = [&](int n) { states.push_back(CrowdState(world.play, "sound " + std::to_string(n), false)); };
    SeedGameRandom(seed);
    for (int frame = 0; frame < 40; ++frame) {
        for (int i = 0; i < 6 && !world.play.m_lCharas.empty(); ++i) {
            auto it = std::next(world.play.m_lCharas.begin(), CrowdRandom((int)world.play.m_lCharas.size()));
            if (!it->m_bDead) FireShots(*it, CrowdShot());
        }
        if (world.Frame() != FRAME_GOES_ON) break;
        states.push_back(CrowdState(world.play, "frame " + std::to_string(frame), true));
    }
    return states;
}
} // namespace

// The hit passes look for partners in grids; with one cell over the whole field every object is a
// candidate of every other, which is the test of every pair. Crowds that move, hurt each other by
// body and shot, die (some firing as they die) and break each other's shots leave the same world
// at every hit's sound and every frame's end either way: the same hits in the same order.
TEST(HitsTest, TheGridsFindTheSameHitsInTheSameOrderAsEveryPair)
{
    for (uint32_t seed : { 1u, 2u, 3u, 4u }) {
        SCOPED_TRACE(seed);
        std::vector<std::string> grid = RunCrowd(seed, cHitGrid::DEFAULT_CELL_SHIFT);
        std::vector<std::string> everyPair = RunCrowd(seed, 30);
        ASSERT_EQ(grid.size(), everyPair.size());
        for (size_t i = 0; i < grid.size(); ++i) ASSERT_EQ(grid[i], everyPair[i]) << "event " << i;
        auto sounds = [&](int n) {
            return std::count_if(grid.begin(), grid.end(), [&](const std::string& s) { return s.rfind("sound " + std::to_string(n) + ":", 0) == 0; });
        };
        EXPECT_GT(sounds(SE_HIT), 20);
        EXPECT_GE(sounds(SE_CHARA_DEATH), 3);
    }
}

// A shot that carries an item (取得アイテム) hits even without power or impact: it goes, and the
// item's effect is given to the player (its sound, its commands); an effect that clears the stage
// ends the check with the clear.
TEST(HitsTest, AShotsItemIsGivenToThePlayerWhenTheShotHits)
{
    cPlayStage stage;
    stage.SetDefaultSettings();
    cEdItem coin;
    coin.m_nGraphic = 1;
    coin.m_nSound = 6;
    stage.m_vItems.push_back(coin);
    cEdItem goal = coin;
    cEdCommand clear;
    clear.m_nSet = COMMAND_SET_ITEM;
    clear.m_nKind = (uint8_t)(CMD_STAGE_CLEAR - ITEM_CMD_KIND_OFFSET);
    clear.m_vParam.resize(GetCommandRow(COMMAND_SET_ITEM, clear.m_nKind).nParams);
    goal.m_vCommand.push_back(clear);
    stage.m_vItems.push_back(goal);
    cEdItem untakable = coin;
    untakable.m_nGetType = ITEM_TAKE_NEVER;
    stage.m_vItems.push_back(untakable);
    struct Case {
        const char* name;
        int item;
        PlayResult result;
        bool given;
    } cases[] = {
        { "a coin", 1, PLAY_CONTINUE, true },
        { "the goal", 2, PLAY_CLEAR, true },
        { "an item that cannot be taken", 3, PLAY_CONTINUE, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena arena({ 1 });
        arena.world.play.m_lpPlaced = &stage;
        cComChara& enemy = *arena.vCharas[0];
        cShot& shot = AddShotOn(arena.world, *arena.lpPlayer, enemy, 0, 0);
        shot.m_Def.m_nItemPalette = 2;
        shot.m_Def.m_nItemNo = (int16_t)c.item;
        EXPECT_EQ(arena.world.play.CheckHits(), c.result);
        EXPECT_EQ(arena.world.play.vDatabaseSounds, c.given ? std::vector<int>{ 6 } : std::vector<int>{});
        EXPECT_EQ(enemy.m_nHP, 10);
        if (c.result == PLAY_CONTINUE) {
            EXPECT_TRUE(arena.world.play.m_lShots.empty());
        }
        arena.world.play.m_lpPlaced = nullptr;
    }
}

// With a coarser precision of shots against characters, shots hit only in the sub-steps the
// stage's table marks; body contacts count in every sub-step.
TEST(HitsTest, ShotsHitOnlyInTheSubStepsOfTheirPrecision)
{
    for (int marked = 0; marked <= 1; ++marked) {
        SCOPED_TRACE(marked);
        Arena arena({ 1 });
        cStagePlay& play = arena.world.play;
        cComChara& enemy = *arena.vCharas[0];
        for (int& step : play.m_vShotHitSteps) step = marked;
        AddShotOn(arena.world, *arena.lpPlayer, enemy, 0);
        EXPECT_EQ(play.CheckHits(), PLAY_CONTINUE);
        EXPECT_EQ(enemy.m_nHP, marked ? 9 : 10);
        EXPECT_EQ(play.m_lShots.size(), marked ? 0u : 1u);
    }
}

// The sub-steps in which shots meet characters: the precision's tests spread over the frame; as
// many tests as sub-steps or more, or a negative precision that only a damaged stage file holds,
// test every sub-step.
TEST(HitsTest, TheShotPrecisionSpreadsItsTestsOverTheFrame)
{
    struct Case {
        int              subSteps, precision;
        std::vector<int> steps;
    } cases[] = {
        { 10, 3, { 1, 0, 0, 1, 0, 0, 1, 0, 0, 0 } },
        { 10, 4, { 1, 0, 1, 0, 0, 1, 0, 1, 0, 0 } },
        { 10, 0, { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
        { 3, 2, { 1, 1, 0 } },
        { 4, 5, { 1, 1, 1, 1 } },
        { 10, 20, { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
        { 10, -1, { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.subSteps << " sub-steps, precision " << c.precision);
        cVector<int> steps;
        cStagePlay::BuildShotPrecision(steps, c.subSteps, c.precision);
        EXPECT_EQ(std::vector<int>(steps.begin(), steps.end()), c.steps);
    }
}
