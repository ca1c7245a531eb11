// The damaged files of the fixtures (tests/fixtures/damaged) read the way the game reads them,
// each in place of its file in a copy of the sample project: the verdict is projcheck's, and
// what the game takes in is within the ranges it indexes with.
#include "core/Path.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameGlobals.h"
#include "game/data/StageLoad.h"
#include "model/StageFile.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/GameProject.h"
#include "tests/support/MainWindowProbe.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// Gives each test its own copy of the sample project, in which Place swaps one file for a damaged
// one before the game's loaders run. Those loaders fill globals such as g_Database and g_System,
// so TearDown must reset them or one test's damaged data would reach the next.
class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* sample = getenv("VORNELDA_SAMPLE_FOLDER");
        const char* fixtures = getenv("VORNELDA_FIXTURE_FOLDER");
        // The skip leaves SetUp here and the test body does not run, but TearDown still does, so
        // it must cope with nothing having been copied or loaded.
        if (!sample || !fixtures) GTEST_SKIP() << "no sample project";
        m_strFixtures = ToWindowsPath(fixtures) + "\\damaged\\";
        ASSERT_TRUE(CopyTree(ToWindowsPath(sample) + "\\data", "data"));
        ASSERT_TRUE(CreateReport("Report.txt"));
        _putenv("VORNELDA_BOX_ANSWER=yes");
        g_bStripCR = true;
    }
    void TearDown() override
    {
        // An empty value makes _putenv remove the variable, so the answer does not carry over to
        // later tests in the process.
        _putenv("VORNELDA_BOX_ANSWER=");
        g_bStripCR = false;
        // The record checks are detached from the database before it is reset, so the next test
        // starts with none attached.
        SetCheckDatabase(nullptr);
        ClearCheckPalettes();
        g_Database.SetDefault();
        g_System.SetDefault();
    }
    bool Place(const char* fixture, const char* target)
    {
        // FALSE lets the copy overwrite the sample's file already at the target. CopyFileA creates
        // no folders, so the target's folder must exist.
        return CopyFileA((m_strFixtures + fixture).c_str(), target, FALSE) != 0;
    }
    // The start of the game's loading: the database, the system settings and the common palette.
    void LoadProject()
    {
        // The database comes first because settings hold indexes into its lists: with an empty
        // music list, the title music has to become 0. The palettes can be registered only once
        // the common palette is loaded.
        ASSERT_TRUE(LoadGameDatabase(g_Database));
        ASSERT_TRUE(g_System.LoadFromFile(ProjectPaths[PATH_SYSTEM]));
        ASSERT_TRUE(CommonPalette.LoadFromFile(ProjectPaths[PATH_COMMON_PALETTE]));
        RegisterGamePalettes(CommonPalette.Lists());
    }
    bool ReportHas(const std::string& text) { return ReadFileText("Report.txt").find(text) != std::string::npos; }

    // Members are constructed before SetUp and destroyed after TearDown, so the folder exists for
    // the whole test.
    TestFolder      m_Folder;
    MainWindowProbe m_Probe;
    std::string     m_strFixtures;
};

// Valid cells run from 0 to width - 1 and height - 1: at a width of 20, x = 19 passes and x = 20
// fails. An empty list passes.
template<class T>
bool AllInside(const cVector<T>& placed, const cPlayStage& stage)
{
    for (const T& record : placed)
        if (record.m_nX < 0 || record.m_nX >= stage.m_nWidth || record.m_nY < 0 || record.m_nY >= stage.m_nHeight) return false;
    return true;
}

} // namespace

TEST_F(DamagedFiles, StagesAreRefusedAsProjcheckRefusesThemOrReadIntoRange)
{
    LoadProject();
    // A stage that loads must still leave a message, about something outside its range, so a
    // silent correction fails the test as well.
    struct Case { const char* fixture; const char* target; bool loads; const char* message; } cases[] = {
        { "stage-refused-crashed-once.stg4_616", "data\\stg4\\Stage3.stg4_616", false, "の読み込みに失敗しました！" },
        { "stage-bad-trailer.stg4_616", "data\\stg4\\Stage1.stg4_616", false, "が破損しています！" },
        { "stage-16-bytes-appended.stg4_616", "data\\stg4\\Stage1.stg4_616", false, "が破損しています！" },
        { "stage-ends-silently-1.stg4_616", "data\\stg4\\Stage4.stg4_616", true, "outside the" },
        { "stage-ends-silently-2.stg4_616", "data\\stg4\\Stage3.stg4_616", true, "outside the" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ASSERT_TRUE(Place(c.fixture, c.target));
        // ReportHas searches the whole report and two cases expect the same message, so the report
        // is created again for each case. Otherwise an earlier case's text could satisfy a later
        // one.
        ASSERT_TRUE(CreateReport("Report.txt"));
        EXPECT_EQ(LoadPlayStage(c.target, 0, &g_PlayingStage), c.loads);
        EXPECT_TRUE(ReportHas(c.message)) << ReadFileText("Report.txt");
        m_Probe.TakeClose();
        // After a refusal g_LoadedStage says nothing about this file, so the ranges are checked
        // only for stages that loaded.
        if (!c.loads) continue;
        EXPECT_TRUE(AllInside(g_LoadedStage.m_vPlacedBlocks, g_LoadedStage));
        EXPECT_TRUE(AllInside(g_LoadedStage.m_vPlacedCharas, g_LoadedStage));
        EXPECT_TRUE(AllInside(g_LoadedStage.m_vPlacedItems, g_LoadedStage));
        EXPECT_TRUE(g_LoadedStage.HasPlayer());
    }
}

TEST_F(DamagedFiles, ASystemFileOfANewerVersionIsRefusedWithItsOwnMessageAndKept)
{
    // LoadProject is not used here, since it would first load the sample's good settings. This way
    // the newer file is the first one g_System meets.
    ASSERT_TRUE(LoadGameDatabase(g_Database));
    ASSERT_TRUE(Place("System-newer-617.dat", "data\\System.dat"));
    // The bytes are taken before the load, so the last comparison covers both the refused load and
    // the refused save.
    std::vector<uint8_t> placed = ReadFileBytes("data\\System.dat");
    FileLoad status;
    EXPECT_FALSE(g_System.LoadFromFile(ProjectPaths[PATH_SYSTEM], &status));
    EXPECT_EQ(status, FileLoad::NEWER);
    // The fallback text is passed as "otherwise", while the checks look for the file name and the
    // newer-version wording that the NEWER status selects.
    std::string text = LoadFailureText(ProjectPaths[PATH_SYSTEM], status, "otherwise");
    EXPECT_NE(text.find("data\\System.dat"), std::string::npos);
    EXPECT_NE(text.find("新しいバージョン"), std::string::npos);
    EXPECT_FALSE(g_System.SaveToFile(ProjectPaths[PATH_SYSTEM]));
    EXPECT_EQ(ReadFileBytes("data\\System.dat"), placed);
}

TEST_F(DamagedFiles, AMusicListWithBytesAfterItIsRefusedAndAnEmptyOneKeepsTheChoicesInRange)
{
    ASSERT_TRUE(Place("Bgm-ends-at-title.dat", "data\\database\\Bgm.dat"));
    EXPECT_FALSE(LoadGameDatabase(g_Database));
    EXPECT_TRUE(ReportHas("data\\database\\Bgm.dat のロードに失敗！"));

    // The same list that really ends at its count of 0: the game keeps entry 0 ("none") and the
    // system settings' title music, record 1 in the sample, becomes none.
    std::vector<uint8_t> bytes = ReadFileBytes("data\\database\\Bgm.dat");
    ByteWriter().Append(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8)).SaveTo("data\\database\\Bgm.dat");
    // This second load runs in the same process after the refused one, so it must also replace
    // whatever that attempt left in g_Database.
    LoadProject();
    EXPECT_EQ(g_Database.m_vBgm.Count(), 1);
    for (int32_t music : g_System.m_nnBgm) EXPECT_EQ(music, 0);
    EXPECT_TRUE(LoadPlayStage("data\\stg4\\Stage1.stg4_616", 0, &g_PlayingStage));
    // A stage stores a music index of its own, which has to fall back to entry 0 in the same way
    // as the system settings.
    EXPECT_EQ(g_LoadedStage.m_nBgm, 0);
    EXPECT_FALSE(m_Probe.TakeClose());
}

TEST_F(DamagedFiles, ACharacterNamingAnAnimationSetPastTheListIsGivenTheFirst)
{
    LoadProject();
    int sets = g_Database.m_vAnimeSet.Count();
    // Written without the record checks, as another program might have.
    SetCheckDatabase(nullptr);
    cPlayStage stage;
    cEdChara player;
    player.m_nGraphic = 1;
    player.m_nX = 2;
    player.m_nY = 3;
    player.m_nControl = 0;
    // Valid indexes are 0 to sets - 1, so sets is the first one past the list, and sets + 5 below
    // lies further out. One is in a placed character, the other in the stage's own character list,
    // so both are covered.
    player.m_nAnimeSet = (int16_t)sets;
    stage.m_vPlacedCharas = { player };
    stage.m_vCharas.resize(2);
    stage.m_vCharas[1].m_nAnimeSet = (int16_t)(sets + 5);
    ASSERT_TRUE(stage.SaveToFile("data\\stg4\\far.stg4_616"));
    // The checks must be attached again before loading, because the correction needs the database
    // to know how many animation sets exist.
    SetCheckDatabase(&g_Database);
    ASSERT_TRUE(LoadPlayStage("data\\stg4\\far.stg4_616", 0, &g_PlayingStage)) << ReadFileText("Report.txt");
    // An index past the end becomes 0 and is not clamped to the last set, sets - 1.
    EXPECT_EQ(g_LoadedStage.m_vPlacedCharas[0].m_nAnimeSet, 0);
    EXPECT_EQ(g_LoadedStage.m_vCharas[1].m_nAnimeSet, 0);
}
