/*
 * Checks how cPlayData carries a game from one stage to the next, without any files.
 * RecordStageEnd stores what the player ends a stage with; RestorePlayer then fills the next
 * character and stage, and RestorePlayerValues the remaining HP and SP. SnapshotVariables has to
 * come before the restoring calls, which go back to the values it took. Many results depend on the
 * project settings in g_System, so the tests set the switches they need there.
 */
#include "game/data/PlayData.h"
#include "game/data/PlayStage.h"
#include "game/data/Ranking.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>

namespace {

// Copies the two globals before a test changes them and puts them back afterwards. Both stock
// lists start at 0, so an item is carried over or reset after death only where a test switches it
// on.
class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_cSystem = g_System;
        m_cMap = g_WorldMap;
        g_System.m_bbStock.assign(STOCK_ITEM_COUNT, 0);
        g_System.m_bbStockReset.assign(STOCK_ITEM_COUNT, 0);
    }
    void TearDown() override
    {
        g_System = m_cSystem;
        g_WorldMap = m_cMap;
    }
    cEdSystem   m_cSystem;
    cEdWorldMap m_cMap;
};

} // namespace

TEST_F(Progress, StageNamesAreCutToTheirChain)
{
    // The name is cut at the last "-1" and keeps a closing dot, and such a file counts as a first
    // area. As "-12" also begins with "-1", forest-12 becomes "forest.", while forest-2 keeps its
    // number. In a-1b-1c only the last part goes, which leaves "a-1b.". A null name or one without
    // an extension gives an empty name.
    struct Case { const char* file; const char* name; int first; } cases[] = {
        { "castle-1.stg4_616", "castle.", 1 },
        { "forest-12.stg4_616", "forest.", 1 },
        { "forest-2.stg4_616", "forest-2.", 0 },
        { "castle.stg4_616", "castle.", 0 },
        { "data\\stg4\\a-1b-1c.stg4_616", "data\\stg4\\a-1b.", 1 },
        { "noextension", "", 0 },
        { nullptr, "", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cPlayData play;
        // Neither 0 nor 1, so that a flag left unwritten shows up.
        play.m_bFirstArea = 7;
        play.SetStageName(c.file);
        EXPECT_EQ(play.m_strStageName, c.name);
        EXPECT_EQ(play.m_bFirstArea, c.first);
    }
}

TEST_F(Progress, EachStageKeepsItsBestScore)
{
    cPlayData play;
    play.AddStageResult("castle.", 800);
    EXPECT_EQ(play.m_nWorldScore, 800);
    play.AddStageResult("castle.", 500);
    // A lower score changes nothing, and the 900 below replaces the 800 instead of being added to
    // it.
    EXPECT_EQ(play.m_nWorldScore, 800);
    play.AddStageResult("castle.", 900);
    EXPECT_EQ(play.m_nWorldScore, 900);
    EXPECT_EQ(play.FindStageResult("castle."), 900);
    play.AddStageResult("Castle.", 10);                            // names compare exactly
    // The world score is the sum of the best scores of all stage names: 900 + 10.
    EXPECT_EQ(play.m_nWorldScore, 910);
    EXPECT_EQ(play.FindStageResult("forest."), 0);
}

TEST_F(Progress, StockedValuesComeBackAtTheNextStage)
{
    for (int item : { STOCK_GRAPHIC, STOCK_FLOWS, STOCK_MAX_HP, STOCK_HP, STOCK_TIME, STOCK_BGM, STOCK_CHARA_EFFECT })
        g_System.m_bbStock[item] = 1;
    cPlayData play;
    cEdChara hero;
    hero.m_nGraphic = 0;
    hero.m_nGraphicKind = 2;
    hero.m_nHP = 500;
    hero.m_nDefence = 9;
    hero.m_vFlow.resize(3);
    // After the character come the remaining HP (120) and SP (40), then the start effect (7); the
    // last three are the time limit (345), the lives (4) and the BGM (6).
    play.RecordStageEnd(0, hero, 120, 40, 7, 2, 1, 345, 4, 6);
    EXPECT_EQ(play.m_bPlayerSaved, 1);
    EXPECT_EQ(play.m_vCarryOver[STOCK_HP], 1);
    // Recording copies the project's stock switches, so an item that is off gets a 0 here.
    EXPECT_EQ(play.m_vCarryOver[STOCK_DEFENCE], 0);

    cEdChara next;
    next.m_nDefence = 1;
    cPlayStage stage;
    int hp = 1, sp = 2;
    play.RestorePlayer(0, next, stage);
    play.RestorePlayerValues(0, hp, sp);
    EXPECT_EQ(next.m_nGraphic, 1);                                  // a graphic of 0 comes back as 1
    EXPECT_EQ(next.m_nGraphicKind, 2);
    // The character's own m_nHP is the maximum and comes back through STOCK_MAX_HP; the remaining
    // 120 is a separate item and goes to the hp variable below.
    EXPECT_EQ(next.m_nHP, 500);
    EXPECT_EQ(next.m_vFlow.Count(), 3);
    EXPECT_EQ(next.m_nDefence, 1);
    EXPECT_EQ(next.m_nStartEffect, 7);
    EXPECT_EQ(stage.m_nTimeLimit, 345);
    EXPECT_EQ(stage.m_nBgm, 6);
    EXPECT_EQ(hp, 120);
    // STOCK_SP is off, so the 40 recorded is not handed out and the 2 stays.
    EXPECT_EQ(sp, 2);

    // The recorded flag for HP is still 1 here, but the project's switch is read again on
    // restoring and both have to be on.
    g_System.m_bbStock[STOCK_HP] = 0;                               // a flag left from before is not enough
    hp = 1;
    play.RestorePlayerValues(0, hp, sp);
    EXPECT_EQ(hp, 1);
}

// Each value of the player character that a project may stock comes back alone at the next stage.
TEST_F(Progress, EachStockedCharacterValueComesBackAlone)
{
    // The set and get functions let one loop run over fields of different types. Sight covers two
    // fields: set keeps the range one above the sight, and get gives -1 when they do not match. If
    // only the sight came back, 5 would stand beside a range of 1 and the case would fail.
    struct Case {
        int         item;
        const char* what;
        void (*set)(cEdChara&, int);
        int (*get)(const cEdChara&);
    } cases[] = {
        { STOCK_ANIME_SET, "anime set", [](cEdChara& c, int v) { c.m_nAnimeSet = (int16_t)v; }, [](const cEdChara& c) { return (int)c.m_nAnimeSet; } },
        { STOCK_Z, "z", [](cEdChara& c, int v) { c.m_nZ = (uint8_t)v; }, [](const cEdChara& c) { return (int)c.m_nZ; } },
        { STOCK_TRANSPARENT, "transparent", [](cEdChara& c, int v) { c.m_bTransparent = (uint8_t)v; }, [](const cEdChara& c) { return (int)c.m_bTransparent; } },
        { STOCK_FIX_DIR, "fixed direction", [](cEdChara& c, int v) { c.m_bFixDir = (uint8_t)v; }, [](const cEdChara& c) { return (int)c.m_bFixDir; } },
        { STOCK_FLY, "fly", [](cEdChara& c, int v) { c.m_nFly = (uint8_t)v; }, [](const cEdChara& c) { return (int)c.m_nFly; } },
        { STOCK_INVINCIBLE, "invincible", [](cEdChara& c, int v) { c.m_nInvincible = (uint8_t)v; }, [](const cEdChara& c) { return (int)c.m_nInvincible; } },
        { STOCK_GIANT, "giant", [](cEdChara& c, int v) { c.m_nGiant = (uint8_t)v; }, [](const cEdChara& c) { return (int)c.m_nGiant; } },
        { STOCK_AUTO_SCROLL_SYNC, "auto scroll sync", [](cEdChara& c, int v) { c.m_bAutoScrollSync = (uint8_t)v; }, [](const cEdChara& c) { return (int)c.m_bAutoScrollSync; } },
        { STOCK_SIGHT, "sight", [](cEdChara& c, int v) { c.m_nSight = (uint8_t)v; c.m_nSightRange = (uint8_t)(v + 1); }, [](const cEdChara& c) { return c.m_nSightRange == c.m_nSight + 1 ? (int)c.m_nSight : -1; } },
        { STOCK_MAX_SP, "max SP", [](cEdChara& c, int v) { c.m_nSP = v; }, [](const cEdChara& c) { return (int)c.m_nSP; } },
        { STOCK_BODY_HIT_AREA, "body hit area", [](cEdChara& c, int v) { c.m_nBodyHitArea = (uint8_t)v; }, [](const cEdChara& c) { return (int)c.m_nBodyHitArea; } },
        { STOCK_BODY_POWER, "body power", [](cEdChara& c, int v) { c.m_nBodyPower = v; }, [](const cEdChara& c) { return (int)c.m_nBodyPower; } },
        { STOCK_BODY_IMPACT, "body impact", [](cEdChara& c, int v) { c.m_nBodyImpact = (int8_t)v; }, [](const cEdChara& c) { return (int)c.m_nBodyImpact; } },
        { STOCK_DEFENCE, "defence", [](cEdChara& c, int v) { c.m_nDefence = v; }, [](const cEdChara& c) { return (int)c.m_nDefence; } },
        { STOCK_IMPACT_RESIST, "impact resist", [](cEdChara& c, int v) { c.m_nImpactResist = (uint8_t)v; }, [](const cEdChara& c) { return (int)c.m_nImpactResist; } },
        { STOCK_BRAKE, "brake", [](cEdChara& c, int v) { c.m_nBrake = (int16_t)v; }, [](const cEdChara& c) { return (int)c.m_nBrake; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All switches are cleared in each round, so that the item of an earlier case cannot help
        // this one.
        g_System.m_bbStock.assign(STOCK_ITEM_COUNT, 0);
        g_System.m_bbStock[c.item] = 1;
        cPlayData play;
        cEdChara hero;
        c.set(hero, 5);
        hero.m_nHP = 700;
        play.RecordStageEnd(0, hero, 1, 1, 0, 0, 0, 0, 0, 0);
        cEdChara next;
        // The new character starts at 0, so a 5 can only come from the record.
        c.set(next, 0);
        next.m_nHP = 30;
        cPlayStage stage;
        play.RestorePlayer(0, next, stage);
        EXPECT_EQ(c.get(next), 5);
        EXPECT_EQ(next.m_nHP, 30);                                  // max HP was not stocked
    }

    // The remaining SP and the lives come from the values handed in, not from the character.
    g_System.m_bbStock.assign(STOCK_ITEM_COUNT, 0);
    g_System.m_bbStock[STOCK_SP] = 1;
    g_System.m_bbStock[STOCK_LIVES] = 1;
    cPlayData play;
    cEdChara hero;
    // The maximum SP, which must not be mistaken for the remaining 20.
    hero.m_nSP = 99;
    play.RecordStageEnd(0, hero, 10, 20, 0, 0, 0, 0, 3, 0);
    // Changed after the recording, so that the 3 expected below has to come from the record.
    play.m_nLives = 9;
    cEdChara next;
    cPlayStage stage;
    play.RestorePlayer(0, next, stage);
    EXPECT_EQ(play.m_nLives, 3);
    int hp = 1, sp = 2;
    play.RestorePlayerValues(0, hp, sp);
    EXPECT_EQ(hp, 1);
    EXPECT_EQ(sp, 20);
}

TEST_F(Progress, ADeathResetsTheItemsThatAreResetAfterDeath)
{
    g_System.m_bbStock[STOCK_LIVES] = 1;
    g_System.m_bbStockReset[STOCK_LIVES] = 1;
    cPlayData play;
    play.m_nLives = 3;
    // Two lives are recorded while the play data itself still holds 3, which tells the two apart
    // at the end.
    play.RecordStageEnd(0, cEdChara(), 0, 0, 0, 0, 0, 0, 2, 0);
    EXPECT_EQ(play.m_vCarryOver[STOCK_LIVES], 1);
    // Clears the carry-over flag of items whose reset switch is on. The project still stocks
    // lives, but without the flag RestorePlayer leaves the 3 alone.
    play.ResetAfterDeath();
    EXPECT_EQ(play.m_vCarryOver[STOCK_LIVES], 0);
    cEdChara chara;
    cPlayStage stage;
    play.RestorePlayer(0, chara, stage);
    EXPECT_EQ(play.m_nLives, 3);
}

TEST_F(Progress, VariablesReturnToTheirSnapshotAsTheModeSays)
{
    g_System.m_bStoryResetVars = 0;
    g_System.m_bTestResetVars = 1;
    cPlayData play;
    play.m_vVariables[1] = 10;
    play.m_nLives = 3;
    play.m_nTotalScore = 100;
    play.SnapshotVariables();
    play.m_vVariables[1] = 20;
    play.m_nLives = 2;
    play.m_nTotalScore = 150;
    // The return value is the total score from the snapshot, 100, even though story mode keeps the
    // variables here. Lives stay at 2 because the first argument is 0.
    EXPECT_EQ(play.RestoreVariables(0, MODE_STORY, 0), 100);
    EXPECT_EQ(play.m_vVariables[1], 20);
    EXPECT_EQ(play.m_nLives, 2);
    // A last argument of 1 restores the variables although the story setting says to keep them.
    play.RestoreVariables(0, MODE_STORY, 1);
    EXPECT_EQ(play.m_vVariables[1], 10);
    play.m_vVariables[1] = 30;
    play.RestoreVariables(0, 9, 0);                                 // any other mode restores
    EXPECT_EQ(play.m_vVariables[1], 10);
    // A first argument of 1 brings the lives back as well.
    play.RestoreVariables(1, MODE_STORY, 0);
    EXPECT_EQ(play.m_nLives, 3);
}

// A clear adds its tallies to all five running totals; a retry (or a repeat of the stage) gives
// every one of them back its stage-start value, not only the total score.
TEST_F(Progress, EveryRunningTotalReturnsToItsStageStartValue)
{
    cPlayData play;
    play.m_nTotalScore = 100;
    play.m_nTotalTime = 20;
    play.m_nTotalClearTime = 163;
    play.m_nTotalHP = 3;
    play.m_nTotalSP = 4;
    play.SnapshotVariables();
    // The totals return with either value of the first argument. One snapshot serves both rounds
    // and the call after them, so restoring must not use it up.
    for (int all : { 1, 0 }) {
        SCOPED_TRACE(all);
        play.m_nTotalScore = 200;                                   // the tallies of a clear
        play.m_nTotalTime = 40;
        play.m_nTotalClearTime = 326;
        play.m_nTotalHP = 6;
        play.m_nTotalSP = 8;
        EXPECT_EQ(play.RestoreVariables(all, MODE_FREE, 0), 100);
        EXPECT_EQ(play.m_nTotalTime, 20);
        EXPECT_EQ(play.m_nTotalClearTime, 163);
        EXPECT_EQ(play.m_nTotalHP, 3);
        EXPECT_EQ(play.m_nTotalSP, 4);
    }
    play.m_nTotalClearTime = 326;
    // Puts the totals back without the mode and the other arguments of RestoreVariables.
    play.RestoreRunTotals();
    EXPECT_EQ(play.m_nTotalClearTime, 163);
    play.ClearRunTotals();
    EXPECT_EQ(play.m_nTotalScore + play.m_nTotalTime + play.m_nTotalClearTime + play.m_nTotalHP + play.m_nTotalSP, 0);
}

TEST_F(Progress, ANewLapClearsTheFlagsAndStartsAtTheMapStart)
{
    g_WorldMap.m_nStartX = 4;
    g_WorldMap.m_nStartY = 1;
    cPlayData play;
    play.m_vClearFlags[12] = 1;
    play.StartNewLap();
    EXPECT_EQ(play.m_nLap, 1);
    // Flag 0 is 1 in a new game, but a new lap clears it too.
    EXPECT_EQ(play.m_vClearFlags[0], 0);
    EXPECT_EQ(play.m_vClearFlags[12], 0);
    EXPECT_EQ(play.m_nMapX, 4);
    EXPECT_EQ(play.m_nMapY, 1);
}

TEST_F(Progress, TheRankingGenreStepsOverTheShownGenres)
{
    g_System.m_Rankings[MODE_STORY].m_bOn = 1;
    // Only genres 0 and 3 are shown, so a step has to pass over those between and wrap round at
    // both ends.
    for (int g = 0; g < RANKING_GENRE_COUNT; ++g) g_System.m_Rankings[MODE_STORY].m_bbItems[g] = g == 0 || g == 3;
    cPlayData play;
    play.StepRankingGenre(MODE_STORY, 1);
    EXPECT_EQ(play.m_nRankingGenre, 3);
    play.StepRankingGenre(MODE_STORY, 1);
    EXPECT_EQ(play.m_nRankingGenre, 0);
    play.StepRankingGenre(MODE_STORY, -1);
    EXPECT_EQ(play.m_nRankingGenre, 3);
    // Genre 1 is not shown, so even a step of 0 moves on to the next shown one, 3.
    play.m_nRankingGenre = 1;
    play.StepRankingGenre(MODE_STORY, 0);
    EXPECT_EQ(play.m_nRankingGenre, 3);
    // With the mode's rankings off the genre stays where it is.
    g_System.m_Rankings[MODE_STORY].m_bOn = 0;
    play.StepRankingGenre(MODE_STORY, 1);
    EXPECT_EQ(play.m_nRankingGenre, 3);
}
