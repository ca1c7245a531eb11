/*
 * Checks how the game's database is loaded from disk and how its animation and effect records
 * become the tables used at run time. Expected steps are written as flat rows of frame, time and
 * hold, so that a whole table compares in one line. The effect state tables are built from
 * g_Database, so that test puts a copy back at its end.
 */
#include "game/data/GameDatabase.h"
#include "core/Report.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

struct FakeEffectState {
    int nRecord = -1;
    int bReversed = -1;
};
// A template from the header, which is included above, can reach these two only through
// argument-dependent lookup, so they must stay in the namespace of FakeEffectState. The 100 added
// for screen effects tells which of the two prepared an entry.
void SetupCharaEffect(FakeEffectState& state, int record, int bReversed) { state = { record, bReversed }; }
void SetupScrEffect(FakeEffectState& state, int record, int bReversed) { state = { record + 100, bReversed }; }

cEdAnimePattern Pattern(int frame, int time, int command)
{
    cEdAnimePattern p;
    p.m_nFrame = frame;
    p.m_nTime = time;
    p.m_bCommand = command;
    return p;
}

std::vector<int> Flatten(const cAnime& steps)
{
    std::vector<int> out;
    for (const cAnimeStep& s : steps) out.insert(out.end(), { s.m_nFrame, s.m_nTime, s.m_nHold });
    return out;
}

} // namespace

TEST(GameDatabase, TheTenFilesLoadFromDataOnly)
{
    TestFolder folder;
    MakeFolders("data\\database");
    MakeFolders("default\\database");
    ASSERT_TRUE(CreateReport("Report.txt"));
    _putenv("VORNELDA_BOX_ANSWER=yes");
    cEdDatabase written;
    written.m_vAnime[1].m_strName = "歩く\r\nとき";
    ASSERT_TRUE(written.SaveAll());
    g_bStripCR = true;
    cEdDatabase game;
    // Seven entries that the load has to replace, not keep.
    game.m_vBgm.resize(7);
    EXPECT_TRUE(LoadGameDatabase(game));
    EXPECT_EQ(game.m_vBgm.Count(), written.m_vBgm.Count());
    EXPECT_EQ(game.m_vAnime[1].m_strName, "歩く\nとき");

    // The copy in the default folder shows that the load does not fall back to it: with the file
    // gone from the data folder the load fails.
    ASSERT_TRUE(CopyFileA("data\\database\\Sound.dat", "default\\database\\Sound.dat", FALSE));
    DeleteFileA("data\\database\\Sound.dat");
    EXPECT_FALSE(LoadGameDatabase(game));
    EXPECT_NE(ReadFileText("Report.txt").find("MessageBox [エラー] data\\database\\Sound.dat のロードに失敗！"), std::string::npos);
    g_bStripCR = false;
    _putenv("VORNELDA_BOX_ANSWER=");
}

TEST(GameDatabase, AnimationStepsHoldFromTheFirstCommandAndEnd)
{
    cEdDatabase db;
    db.m_vAnime.resize(2);
    db.m_vAnime[0].m_vPattern = { Pattern(3, 5, 0), Pattern(4, 2, 0) };
    db.m_vAnime[1].m_vPattern = { Pattern(7, 5, 0), Pattern(8, 1, 1), Pattern(9, 2, 0) };
    cVector<cAnime> tables;
    tables.resize(9);
    BuildAnimeFrameTables(tables, db);
    ASSERT_EQ(tables.Count(), 2);
    EXPECT_EQ(Flatten(tables[0]), (std::vector<int>{ 3, 0, 1, 4, 0, 1, -2, 0, 1 }));
    // Times are multiplied by 6 (5 becomes 30) and hold is set from the first command onward.
    // Without a command, as in the record above, each step has time 0 and hold 1 and the closing
    // frame is -2 instead of -4.
    EXPECT_EQ(Flatten(tables[1]), (std::vector<int>{ 7, 30, 0, 8, 6, 1, 9, 12, 1, -4, 0, 0 }));

    cAnimePlayer player;
    player.SetAnimes(tables);
    player.Change(1, 1);
    // The 48th step, the last of 30 + 6 + 12, reports the end, and so does the one after it.
    for (int i = 0; i < 30 + 6 + 12 - 1; ++i) player.Step();
    EXPECT_EQ(player.Step(), ANIME_END);
    EXPECT_EQ(player.Step(), ANIME_END);
}

TEST(GameDatabase, EffectStepsNeverHold)
{
    cEdDatabase db;
    db.m_vEffect.resize(2);
    cEdEffectFrame f;
    f.m_nFrame = 2;
    f.m_nTime = 3;
    db.m_vEffect[0].m_vFrame = { f };
    db.m_vEffect[1].m_vFrame = { f, f };
    cVector<cAnime> tables;
    BuildEffectFrameTables(tables, db);
    ASSERT_EQ(tables.Count(), 2);
    EXPECT_EQ(Flatten(tables[0]), (std::vector<int>{ 2, 0, 1, -2, 0, 1 }));
    // Two frames give 3 * 6 = 18 each, without hold; the single frame above has time 0 and the -2
    // ending.
    EXPECT_EQ(Flatten(tables[1]), (std::vector<int>{ 2, 18, 0, 2, 18, 0, -4, 0, 0 }));
}

TEST(GameDatabase, EffectStatesArePreparedPerRecordInBothDirections)
{
    cEdDatabase saved = g_Database;
    g_Database.m_vCharaEffect.resize(3);
    g_Database.m_vScrEffect.resize(2);
    cVector<FakeEffectState> normal, reversed;
    BuildCharaEffectTables(normal, reversed);
    ASSERT_EQ(normal.Count(), 3);
    ASSERT_EQ(reversed.Count(), 3);
    EXPECT_EQ(normal[2].nRecord, 2);
    EXPECT_EQ(normal[2].bReversed, 0);
    EXPECT_EQ(reversed[0].bReversed, 1);
    BuildScrEffectTables(normal, reversed);
    ASSERT_EQ(normal.Count(), 2);
    EXPECT_EQ(reversed[1].nRecord, 101);
    g_Database = saved;
}
