/*
 * Checks that a play stage keeps its contents when written and read back, that Normalize corrects
 * a bad music index, and that LoadPlayStage picks the right numbered file or refuses it. Most
 * tests start from SampleStage, whose counts and values return in the expectations. The
 * StageLoadTest tests save files first, then look at the result of the load, at g_StageLoad and
 * g_LoadedStage, at the report text and at the window probe. g_LoadedStage is a global, so its
 * contents outlive a test.
 */
#include "game/data/GameGlobals.h"
#include "game/data/StageLoad.h"
#include "model/ProjectGlobals.h"
#include "model/StageFile.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/MainWindowProbe.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

// The control and the graphic decide who is the player: FindPlayer takes a character with control
// 0 and a graphic other than 0.
cEdChara Chara(int x, int graphic, int control)
{
    cEdChara c;
    c.m_nX = (int16_t)x;
    c.m_nGraphic = (int16_t)graphic;
    c.m_nControl = (uint8_t)control;
    return c;
}

// A stage with three palette entries of each kind, two blocks, a computer character, the player
// and one item.
cPlayStage SampleStage()
{
    cPlayStage stage;
    // Three entries are one more than the two a short palette is padded to, so a count of 3 after
    // reading shows that the stored size was kept.
    stage.m_vBlocks.resize(3);
    stage.m_vCharas.resize(3);
    stage.m_vItems.resize(3);
    stage.m_vBlocks[2].m_strName = "床";
    for (int x : { 3, 4 }) {
        cEdBlock b;
        b.m_nX = (int16_t)x;
        b.m_nGraphic = 5;
        stage.m_vPlacedBlocks.push_back(b);
    }
    // The player stands second, so FindPlayer has to pass over the first character and return 1.
    stage.m_vPlacedCharas = { Chara(7, 2, 1), Chara(8, 1, 0) };
    stage.m_vPlacedItems.resize(1);
    stage.m_vPlacedItems[0].m_nX = 9;
    stage.m_nTimeLimit = 123;
    return stage;
}

bool SaveStage(cPlayStage& stage, const char* path)
{
    return stage.SaveToFile(path);
}

} // namespace

TEST(PlayStage, TheStageFileRoundTripsWithThePlacedObjectsInLists)
{
    cPlayStage written = SampleStage();
    std::vector<uint8_t> bytes = WriteRecordBytes(written);
    ASSERT_GE(bytes.size(), 4u);
    uint32_t trailer;
    memcpy(&trailer, &bytes[bytes.size() - 4], 4);
    EXPECT_EQ(trailer, STAGE_TRAILER);
    cPlayStage read;
    // Nine blocks beforehand show that reading replaces the list: two must remain, not nine or
    // eleven.
    read.m_vPlacedBlocks.resize(9);
    ASSERT_TRUE(ReadRecordBytes(read, bytes));
    ASSERT_EQ(read.m_vPlacedBlocks.Count(), 2);
    EXPECT_EQ(read.m_vPlacedBlocks[1].m_nX, 4);
    ASSERT_EQ(read.m_vPlacedCharas.Count(), 2);
    EXPECT_EQ(read.FindPlayer(), 1);
    EXPECT_EQ(read.m_vPlacedItems.Count(), 1);
    EXPECT_EQ(read.m_vBlocks.Count(), 3);
    EXPECT_EQ(read.m_vBlocks[2].m_strName, "床");
    EXPECT_EQ(read.m_nTimeLimit, 123);
    EXPECT_TRUE(read.HadWholeTrailer());
}

TEST(PlayStage, ListsAreReadAsStoredAndPalettesKeepTwoEntries)
{
    cPlayStage stage = SampleStage();
    stage.m_vPlacedBlocks.clear();
    stage.m_vCharas.resize(1);
    stage.m_vBlocks[0].m_strName = "何か";
    std::vector<uint8_t> bytes = WriteRecordBytes(stage);      // Normalize pads the list to two
    cPlayStage read;
    ASSERT_TRUE(ReadRecordBytes(read, bytes));
    EXPECT_TRUE(read.m_vPlacedBlocks.empty());
    EXPECT_EQ(read.m_vCharas.Count(), 2);
    EXPECT_EQ(read.m_vItems.Count(), 3);
    EXPECT_EQ(read.m_vBlocks[0].m_strName, "");                // entry 0 is always "none"
}

TEST(PlayStage, PlayersAreFoundOnlyWithAGraphic)
{
    cPlayStage stage;
    // The first has a graphic but control 1, the second has control 0 but graphic 0, so neither is
    // the player.
    stage.m_vPlacedCharas = { Chara(1, 3, 1), Chara(2, 0, 0) };
    EXPECT_EQ(stage.FindPlayer(), -1);
    EXPECT_FALSE(stage.HasPlayer());
    stage.m_vPlacedCharas.push_back(Chara(3, 4, 0));
    EXPECT_EQ(stage.FindPlayer(), 2);
}

TEST(PlayStage, AMusicIndexOutsideTheDatabaseBecomesNone)
{
    cPlayStage stage = SampleStage();
    // The count is the first index past the end and becomes 0; one less is the last real index and
    // must stay.
    stage.m_nBgm = g_Database.m_vBgm.Count();
    stage.Normalize();
    EXPECT_EQ(stage.m_nBgm, 0);
    stage.m_nBgm = g_Database.m_vBgm.Count() - 1;
    stage.Normalize();
    EXPECT_EQ(stage.m_nBgm, g_Database.m_vBgm.Count() - 1);
}

TEST(PlayStage, DamagedCountsAreRefused)
{
    cPlayStage stage = SampleStage();
    std::vector<uint8_t> bytes = WriteRecordBytes(stage);
    cPlayStage read;
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 9);
    EXPECT_FALSE(ReadRecordBytes(read, cut));
    cPlayStage empty;
    empty.m_vBlocks.clear();
    std::vector<uint8_t> none = WriteRecordBytes(empty);
    EXPECT_TRUE(ReadRecordBytes(read, none));
}

// The members are built before SetUp and destroyed after TearDown, so m_cFolder already exists
// when the folders and the report are made.
class StageLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeFolders("data\\stg4");
        ASSERT_TRUE(CreateReport("Report.txt"));
        _putenv("VORNELDA_BOX_ANSWER=yes");
    }
    void TearDown() override { _putenv("VORNELDA_BOX_ANSWER="); }
    TestFolder      m_cFolder;
    MainWindowProbe m_cProbe;
};

TEST_F(StageLoadTest, TheNewestNumberedFileIsLoadedAndItsSettingsCopied)
{
    cPlayStage old = SampleStage(), newest = SampleStage();
    old.m_nTimeLimit = 1;
    newest.m_nTimeLimit = 2;
    ASSERT_TRUE(SaveStage(old, "data\\stg4\\castle.stg4_615"));
    ASSERT_TRUE(SaveStage(newest, "data\\stg4\\castle.stg4_616"));
    cPlayStage destination = SampleStage();
    ASSERT_TRUE(LoadPlayStage("data\\stg4\\castle.stg4", 1, &destination));
    EXPECT_EQ(g_StageLoad.strPath, "data\\stg4\\castle.stg4_616");
    EXPECT_EQ(g_StageLoad.bLoaded, 1);
    EXPECT_EQ(g_LoadedStage.m_nTimeLimit, 2);
    EXPECT_EQ(g_LoadedStage.m_vPlacedCharas.Count(), 2);
    EXPECT_EQ(destination.m_nTimeLimit, 2);
    // The destination gets the time limit but ends with empty lists, although SampleStage had
    // filled them; the placed characters are in g_LoadedStage.
    for (size_t n : { destination.m_vPlacedBlocks.size(), destination.m_vPlacedCharas.size(), destination.m_vPlacedItems.size(),
                      destination.m_vBlocks.size(), destination.m_vCharas.size(), destination.m_vItems.size() })
        EXPECT_EQ(n, 0u);
    EXPECT_FALSE(m_cProbe.TakeClose());

    // With both newer files gone, a request that names 616 falls back to the 210 file.
    DeleteFileA("data\\stg4\\castle.stg4_616");
    DeleteFileA("data\\stg4\\castle.stg4_615");
    ASSERT_TRUE(SaveStage(old, "data\\stg4\\castle.stg4_210"));
    ASSERT_TRUE(LoadPlayStage("data\\stg4\\castle.stg4_616", 1, nullptr));
    EXPECT_EQ(g_StageLoad.strPath, "data\\stg4\\castle.stg4_210");
    EXPECT_FALSE(LoadPlayStage("data\\stg4\\missing.stg4", 1, nullptr));
    // The loads in this test pass 1, and even the failed one reports no message box; the next test
    // passes 0 and finds its messages in the report.
    EXPECT_EQ(ReadFileText("Report.txt").find("MessageBox"), std::string::npos);
}

TEST_F(StageLoadTest, DamagedFilesAndStagesWithoutAPlayerAreRefused)
{
    cPlayStage stage = SampleStage();
    ASSERT_TRUE(SaveStage(stage, "data\\stg4\\cut.stg4_616"));
    std::vector<uint8_t> bytes = ReadFileBytes("data\\stg4\\cut.stg4_616");
    bytes.resize(bytes.size() - 4);
    ByteWriter().Append(bytes).SaveTo("data\\stg4\\cut.stg4_616");
    EXPECT_FALSE(LoadPlayStage("data\\stg4\\cut.stg4_616", 0, nullptr));
    EXPECT_NE(ReadFileText("Report.txt").find("ステージファイル data\\stg4\\cut.stg4_616 が破損しています！"), std::string::npos);
    // A damaged file also asks the window to close. Taking the request here clears it, so the
    // check after the missing file sees only what that load did.
    EXPECT_TRUE(m_cProbe.TakeClose());

    EXPECT_FALSE(LoadPlayStage("data\\stg4\\none.stg4_616", 0, nullptr));
    EXPECT_NE(ReadFileText("Report.txt").find("ステージファイル data\\stg4\\none.stg4_616 の読み込みに失敗しました！"),
              std::string::npos);
    EXPECT_FALSE(m_cProbe.TakeClose());

    stage.m_vPlacedCharas = { Chara(1, 3, 1) };
    ASSERT_TRUE(SaveStage(stage, "data\\stg4\\alone.stg4_616"));
    EXPECT_FALSE(LoadPlayStage("data\\stg4\\alone.stg4_616", 0, nullptr));
    EXPECT_NE(ReadFileText("Report.txt").find("主人公が配置されていないのでプレイできません！"), std::string::npos);
    EXPECT_TRUE(m_cProbe.TakeClose());
}

TEST(PlayStage, PlacedRecordsInheritFromTheStagePaletteTheyWereReadWith)
{
    cVector<cEdBlock> commonBlocks(2);
    cVector<cEdChara> commonCharas(2);
    cVector<cEdItem> commonItems(2);
    RegisterGamePalettes(cPaletteLists{ &commonBlocks, &commonCharas, &commonItems });
    cPlayStage stage = SampleStage();
    // The value 4321 is set in palette entry 2 alone. The child names that entry as its parent and
    // has its inherit flags filled with 1, so finding 4321 in it after a read proves the lookup.
    stage.m_vCharas[2].m_nHP = 4321;
    cEdChara child = Chara(5, 3, 1);
    child.m_nParentPalette = PALETTE_STAGE;
    child.m_nParentNo = 2;
    child.m_bbInherit.Fill(1);
    stage.m_vPlacedCharas.push_back(child);
    std::vector<uint8_t> bytes = WriteRecordBytes(stage);
    {
        // The child must inherit from the palette of the stage being read, here scratch.
        // Afterwards the registered stage palette must point into g_LoadedStage, since a pointer
        // into scratch would dangle once this block ends.
        cPlayStage scratch;
        ASSERT_TRUE(ReadRecordBytes(scratch, bytes));
        EXPECT_EQ(scratch.m_vPlacedCharas.back().m_nHP, 4321);
        EXPECT_EQ(cPlayStage::RegisteredPalettes(PALETTE_STAGE).lpCharas, &g_LoadedStage.m_vCharas);
    }
    ASSERT_TRUE(ReadRecordBytes(g_LoadedStage, bytes));
    EXPECT_EQ(g_LoadedStage.m_vPlacedCharas.back().m_nHP, 4321);
    EXPECT_EQ(cPlayStage::RegisteredPalettes(PALETTE_COMMON).lpBlocks, &commonBlocks);
    // Comes last, while the three common lists are still alive: the registration holds the
    // addresses of these locals, as the check above shows.
    ClearCheckPalettes();
}
