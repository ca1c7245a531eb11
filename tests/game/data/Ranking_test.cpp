/*
 * Checks the place a result takes in a ranking, the file a ranking set is kept in, and the
 * settings that choose the shown genres. Many of the file tests put bytes together by hand with
 * ByteWriter, so the stored layout can be read from them: a header ending in the count of
 * rankings, then each ranking with its order flag and places. The mode number picks the folder: 0
 * story, 1 challenge, 2 free. A load leaves its outcome in the set, and a save that follows must
 * respect what lies on disk.
 */
#include "game/data/Ranking.h"
#include "model/DataVersion.h"
#include "model/ProjectGlobals.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

// Writes the entries directly instead of through Insert, so the values must already be in rank
// order and must not outnumber the places.
void Fill(cRanking& ranking, std::initializer_list<int> values)
{
    int i = 0;
    for (int v : values) {
        ranking.m_vEntries[i].m_bUsed = 1;
        ranking.m_vEntries[i].m_nValue = v;
        ++i;
    }
}

// One stored ranking: its order flag and its places (used, value, name).
void WriteRanking(ByteWriter& w, int highFirst, int places, int firstValue = 0)
{
    w.U32(1).S32(highFirst).U32(0).U32(places);
    // With firstValue 0 the places are unused, with value 0 and no name. Otherwise the values fall
    // by one per place: 900 gives 900, 899, 898 and so on.
    for (int i = 0; i < places; ++i) w.U32(2).S32(firstValue ? 1 : 0).S32(firstValue ? firstValue - i : 0).U32(1).Str(firstValue ? "abc" : "");
}

} // namespace

TEST(Ranking, ANewSetHasFiveEmptyRankingsAndOnlyClearTimeRanksLowFirst)
{
    cRankingSet set;
    ASSERT_EQ(set.m_vRankings.Count(), RANKING_GENRE_COUNT);
    const int orders[] = { 1, 1, 0, 1, 1 };
    for (int i = 0; i < RANKING_GENRE_COUNT; ++i) {
        EXPECT_EQ(set.m_vRankings[i].m_bHighFirst, orders[i]);
        EXPECT_EQ(set.m_vRankings[i].m_vEntries.Count(), RANKING_PLACES);
    }
    // Unused places are not compared by value, so even a result of 0 takes the first place of an
    // empty ranking.
    EXPECT_EQ(set.m_vRankings[0].FindRank(0), 0);
}

TEST(Ranking, ResultsEnterAfterEqualValuesAndTheLastPlaceDropsOut)
{
    cRankingSet set;
    cRanking& score = set.m_vRankings[RANKING_SCORE];
    Fill(score, { 900, 500, 500 });
    // Ranks count from 0. Against 900, 500, 500 another 500 goes behind its equals to 3, while 501
    // passes both and gets 1. In the clear times below, where low is better, 40 goes between 30
    // and 45.
    EXPECT_EQ(score.FindRank(500), 3);
    EXPECT_EQ(score.FindRank(501), 1);
    cRanking& clear = set.m_vRankings[RANKING_CLEAR_TIME];
    Fill(clear, { 30, 45 });
    EXPECT_EQ(clear.FindRank(40), 1);
    EXPECT_EQ(clear.FindRank(45), 2);

    cRanking full;
    full.m_bHighFirst = 1;
    for (int i = 0; i < RANKING_PLACES; ++i) full.Insert("p", 1000 - i * 10);     // 1000 .. 810
    EXPECT_EQ(full.FindRank(810), -1);                     // equal to the 20th: no place
    // 800 is worse than the last place, so Insert must leave the full ranking as it is; 811 then
    // pushes out the 810.
    full.Insert("low", 800);
    EXPECT_EQ(full.m_vEntries[19].m_nValue, 810);
    full.Insert("new", 811);
    EXPECT_EQ(full.m_vEntries.Count(), RANKING_PLACES);
    EXPECT_EQ(full.m_vEntries[19].m_nValue, 811);
    EXPECT_EQ(full.m_vEntries[19].m_strName, "new");
    full.Insert("top", 5000);
    EXPECT_EQ(full.m_vEntries[0].m_strName, "top");
    EXPECT_EQ(full.m_vEntries[1].m_nValue, 1000);
}

TEST(Ranking, TheFileRoundTripsUnderTheModesFolder)
{
    TestFolder folder;
    MakeFolders("user_data\\challenge");
    cRankingSet set;
    set.m_vRankings[RANKING_SCORE].Insert("abc", 1234);
    set.m_vRankings[RANKING_CLEAR_TIME].Insert("", 6000);
    // The save gets a path and the load below a bare name, yet both mean castle.rkg: the folder
    // part is dropped and the extension is added after the closing dot.
    ASSERT_TRUE(SaveRanking(set, 1, "data\\stg4\\castle."));
    ByteWriter expected;
    expected.U32(616).U32(0).U32(0).U32(5);
    for (int g = 0; g < RANKING_GENRE_COUNT; ++g) {
        expected.U32(1).S32(g == 2 ? 0 : 1).U32(0).U32(RANKING_PLACES);
        for (int i = 0; i < RANKING_PLACES; ++i) {
            bool first = i == 0 && (g == 0 || g == 2);
            expected.U32(2).S32(first ? 1 : 0).S32(first ? (g == 0 ? 1234 : 6000) : 0).U32(1).Str(first && g == 0 ? "abc" : "");
        }
    }
    EXPECT_EQ(ReadFileBytes("user_data\\challenge\\castle.rkg"), expected.Bytes());

    cRankingSet back;
    back.m_vRankings[1].Insert("old", 5);
    ASSERT_TRUE(LoadRanking(back, 1, "castle."));
    EXPECT_EQ(back.m_vRankings[0].m_vEntries[0].m_strName, "abc");
    EXPECT_EQ(back.m_vRankings[2].m_vEntries[0].m_nValue, 6000);
    EXPECT_EQ(back.m_vRankings[1].m_vEntries[0].m_bUsed, 0);
    EXPECT_FALSE(LoadRanking(back, 0, "castle."));          // story has no such file: five empty rankings
    EXPECT_EQ(back.m_vRankings[0].m_vEntries[0].m_bUsed, 0);
}

// What a save meets where the file lies. A damaged file is kept under a name of its own and the
// rankings are written in its place, so that the stage ranks again; one of a newer program is never
// written over; an empty file holds nothing, reads as none, and is simply written.
TEST(Ranking, ASaveKeepsADamagedFileAsideAndNeverWritesOverANewerOne)
{
    TestFolder folder;
    MakeFolders("user_data\\free");
    ByteWriter cut;
    // The header promises five rankings but only one follows, which makes the file damaged.
    cut.U32(616).U32(0).U32(0).U32(5);
    WriteRanking(cut, 1, RANKING_PLACES, 50);
    ByteWriter newer;
    // The version one above DATA_VERSION is enough to mark this file as newer.
    newer.U32(DATA_VERSION + 1).U32(0).U32(0).U32(0);
    // In each case, saved is also the result expected from loading again after the save, and an
    // empty keptAs means that no file is set aside.
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        FileLoad status;
        bool saved;
        const char* keptAs;
    } cases[] = {
        { "cut.", cut.Bytes(), FileLoad::DAMAGED, true, "user_data\\free\\cut.rkg.damaged2" },
        { "newer.", newer.Bytes(), FileLoad::NEWER, false, "" },
        { "empty.", {}, FileLoad::MISSING, true, "" },
    };
    MakeFolders("user_data\\free\\cut.rkg.damaged");        // a folder under the first kept name
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path;
        ASSERT_TRUE(MakeRankingPath(path, 2, c.name));
        ByteWriter().Append(c.bytes).SaveTo(path.c_str());
        cRankingSet set;
        // Starts as OK, a value none of the cases expects, so the load has to set it.
        FileLoad status = FileLoad::OK;
        EXPECT_FALSE(LoadRanking(set, 2, c.name, &status));
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(set.m_eFile, c.status);
        EXPECT_EQ(set.m_vRankings[0].m_vEntries[0].m_bUsed, 0);
        set.m_vRankings[0].Insert("new", 10);
        PlayerFileSave save;
        EXPECT_EQ(SaveRanking(set, 2, c.name, &save), c.saved);
        EXPECT_EQ(save.eRefused, c.saved ? FileLoad::OK : c.status);
        EXPECT_EQ(save.strKeptAs, c.keptAs);
        if (*c.keptAs) {
            EXPECT_EQ(ReadFileBytes(c.keptAs), c.bytes);
        }
        cRankingSet back;
        EXPECT_EQ(LoadRanking(back, 2, c.name), c.saved);
        if (c.saved) {
            EXPECT_EQ(back.m_vRankings[0].m_vEntries[0].m_strName, "new");
        } else {
            // After a refused save the file must still hold the same bytes, not merely be
            // unreadable to this version.
            EXPECT_EQ(ReadFileBytes(path.c_str()), c.bytes);
        }
    }
    // The empty rankings that stand in for a damaged file never go over another file: one made
    // whole meanwhile is kept aside as the damaged one would have been.
    cut.SaveTo("user_data\\free\\cut.rkg");
    cRankingSet stand;
    EXPECT_FALSE(LoadRanking(stand, 2, "cut."));
    // The loop above saved a ranking over empty.rkg, so it now serves as a whole file to put in
    // place of the damaged one, after stand was loaded.
    std::vector<uint8_t> whole = ReadFileBytes("user_data\\free\\empty.rkg");
    ByteWriter().Append(whole).SaveTo("user_data\\free\\cut.rkg");
    PlayerFileSave save;
    EXPECT_TRUE(SaveRanking(stand, 2, "cut.", &save));
    // The folder holds the first kept name and the loop has used damaged2, so the next free one is
    // damaged3.
    EXPECT_EQ(save.strKeptAs, "user_data\\free\\cut.rkg.damaged3");
    EXPECT_EQ(ReadFileBytes(save.strKeptAs.c_str()), whole);
}

TEST(Ranking, AVersion180FileGetsTheHpAndSpRankings)
{
    TestFolder folder;
    ByteWriter w;
    // This older layout has three rankings. The two added on reading must be empty of stored data
    // yet have all their places and rank high first.
    w.U32(180).U32(0).U32(0).U32(3);
    WriteRanking(w, 1, RANKING_PLACES, 900);
    WriteRanking(w, 1, RANKING_PLACES);
    WriteRanking(w, 0, RANKING_PLACES);
    w.SaveTo("old.rkg");
    cRankingSet set;
    ASSERT_TRUE(set.LoadFromFile("old.rkg"));
    ASSERT_EQ(set.m_vRankings.Count(), 5);
    EXPECT_EQ(set.m_vRankings[0].m_vEntries[1].m_nValue, 899);
    EXPECT_EQ(set.m_vRankings[2].m_bHighFirst, 0);
    EXPECT_EQ(set.m_vRankings[3].m_bHighFirst, 1);
    EXPECT_EQ(set.m_vRankings[4].m_bHighFirst, 1);
    EXPECT_EQ(set.m_vRankings[4].m_vEntries.Count(), RANKING_PLACES);
}

TEST(Ranking, DamagedFilesAreRefusedAndShortOnesFilledOut)
{
    TestFolder folder;
    MakeFolders("user_data\\free");
    ByteWriter().U32(616).U32(0).U32(0).U32(0x7FFFFFFF).SaveTo("user_data\\free\\huge.rkg");
    ByteWriter cut;
    cut.U32(616).U32(0).U32(0).U32(5);
    WriteRanking(cut, 1, RANKING_PLACES, 50);
    cut.SaveTo("user_data\\free\\cut.rkg");
    // One set serves all the loads here, so a refused file must leave five empty rankings and
    // nothing from an earlier load.
    cRankingSet set;
    FileLoad status = FileLoad::OK;
    EXPECT_FALSE(LoadRanking(set, 2, "huge.", &status));
    EXPECT_EQ(status, FileLoad::DAMAGED);
    EXPECT_FALSE(LoadRanking(set, 2, "cut."));
    EXPECT_EQ(set.m_vRankings.Count(), 5);
    EXPECT_EQ(set.m_vRankings[0].m_vEntries[0].m_bUsed, 0);
    EXPECT_FALSE(LoadRanking(set, 2, "missing.", &status));     // a missing file is no fault
    EXPECT_EQ(status, FileLoad::MISSING);
    EXPECT_TRUE(SaveRanking(set, 2, "missing."));

    ByteWriter few;                                         // a file of this version with 3 places
    few.U32(616).U32(0).U32(0).U32(1);
    WriteRanking(few, 1, 3, 70);
    few.SaveTo("user_data\\free\\few.rkg");
    // The one stored ranking has 70, 69 and 68. Reading adds its other places and the four absent
    // rankings, each with the order of its genre, so clear time still ranks low first.
    ASSERT_TRUE(LoadRanking(set, 2, "few."));
    ASSERT_EQ(set.m_vRankings.Count(), 5);
    EXPECT_EQ(set.m_vRankings[0].m_vEntries.Count(), RANKING_PLACES);
    EXPECT_EQ(set.m_vRankings[0].m_vEntries[2].m_nValue, 68);
    EXPECT_EQ(set.m_vRankings[2].m_bHighFirst, 0);
    EXPECT_EQ(set.m_vRankings[3].m_vEntries.Count(), RANKING_PLACES);
}

TEST(Ranking, TheFileNameNeverLeavesUserData)
{
    // A null path means that the name is refused and the output stays empty. Only what follows the
    // last slash or backslash is used, which is why leading parent folders vanish. The search has
    // to step by whole characters, or the second byte of 表 would be taken for a backslash. A colon
    // is refused, as is a mode outside 0 to 2.
    struct Case { int mode; const char* stage; const char* path; } cases[] = {
        { 0, "castle.", "user_data\\story\\castle.rkg" },
        { 1, "data\\stg4\\castle.", "user_data\\challenge\\castle.rkg" },
        { 2, "..\\..\\evil.", "user_data\\free\\evil.rkg" },
        { 2, "a/../../x.", "user_data\\free\\x.rkg" },
        { 0, "data\\stg4\\表.", "user_data\\story\\表.rkg" },          // 0x5C as a second byte
        { 0, "C:evil.", nullptr },
        { 0, "..", "user_data\\story\\..rkg" },                  // a file name, not a folder
        { 3, "castle.", nullptr },
        { -1, "castle.", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        std::string path;
        EXPECT_EQ(MakeRankingPath(path, c.mode, c.stage), c.path != nullptr);
        EXPECT_EQ(path, c.path ? c.path : "");
    }
    std::string longName(300, 'a');
    std::string path;
    EXPECT_FALSE(MakeRankingPath(path, 0, longName.c_str()));
}

TEST(Ranking, TheSystemSettingsChooseTheShownGenres)
{
    // g_System is shared by the whole program, so it is copied here and put back at the end. The
    // checks between are EXPECT, which carry on after a failure; an ASSERT would return before the
    // restore.
    cEdSystem saved = g_System;
    g_System.m_Rankings[1].m_bOn = 1;
    for (int g = 0; g < RANKING_GENRE_COUNT; ++g) g_System.m_Rankings[1].m_bbItems[g] = g == 0 || g == 3;
    EXPECT_EQ(CountEnabledItems(1), 2);
    EXPECT_TRUE(IsRankingGenreShown(1, 3));
    EXPECT_FALSE(IsRankingGenreShown(1, 2));
    // The switch of the mode overrides its items: genres 0 and 3 are still set but no longer
    // count.
    g_System.m_Rankings[1].m_bOn = 0;
    EXPECT_EQ(CountEnabledItems(1), 0);
    EXPECT_FALSE(IsRankingGenreShown(1, 0));
    EXPECT_EQ(CountEnabledItems(7), 0);
    g_System = saved;
}
