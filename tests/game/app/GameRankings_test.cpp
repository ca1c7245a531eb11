// The rankings in the running game (GameRun.h): the ranks a run's results reach, their
// registration at a stage end with the name-entry dialog or the fixed name, the ranking view on
// the ranking thread, the results window, a damaged ranking file, and the time text.
#include "tests/game/app/GameRun.h"
#include "game/app/GameApp.h"
#include "game/app/Rankings.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Draw.h"
#include "model/ProjectFiles.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"
#include "tests/support/DialogActions.h"
#include "tests/support/GameProject.h"
#include "tests/support/ModalAction.h"
#include "tests/support/TestFolder.h"

namespace {

int CountText(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Runs the stage end's registration as the game thread would, while this thread serves the
// window's requests; the name-entry dialog, when it opens, gets the name given. True when the
// dialog opened.
bool RegisterAsTheGameThread(const char* lpName)
{
    static std::string s_strName;
    static std::string s_strOffered;
    static bool s_bAsked;
    s_strName = lpName;
    s_strOffered.clear();
    s_bAsked = false;
    HANDLE hThread = CreateThread(nullptr, 0, [](void*) -> DWORD {
        RegisterStageRanking(*Stage());
        return 0;
    }, nullptr, 0, nullptr);
    if (!hThread) {
        ADD_FAILURE() << "no thread";
        return false;
    }
    RunWithModalAction([](HWND hDlg) {
        s_bAsked = true;
        s_strOffered = ItemText(hDlg, 1003);
        SetDlgItemTextA(hDlg, 1003, s_strName.c_str());
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, 1000));
    }, [hThread] {
        // Button 1, pressed again and again, ends the ranking view.
        for (int i = 0; i < 20000 && WaitForSingleObject(hThread, 1) == WAIT_TIMEOUT; ++i) {
            Pump();
            s_nOtherThreadKey = (i / 50) % 2 ? 'Z' : 0;
        }
    });
    s_nOtherThreadKey = 0;
    EXPECT_EQ(WaitForSingleObject(hThread, 0), WAIT_OBJECT_0);
    CloseHandle(hThread);
    return s_bAsked;
}

} // namespace

TEST(RankingText, TimesAreMinutesSecondsAndHundredths)
{
    struct Case { int hundredths; const char* text; } cases[] = {
        { 0, "00:00.00" }, { 12345, "02:03.45" }, { 599999, "99:59.99" }, { 600000, "100:00.00" }, { -5, "00:00.00" },
    };
    for (const Case& c : cases) EXPECT_EQ(FormatRankValue(c.hundredths), c.text) << c.hundredths;
}

TEST_F(GameRun, AFinishedRunRanksInTheKindsTheGameAndTheStageKeep)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    cEdSystem system = g_System;
    cVector<int32_t> items = g_PlayingStage.m_nnRanking;
    cRankingSet set;
    set.m_vRankings[RANKING_SCORE].Insert("top", 900);
    for (int i = 1; i < RANKING_PLACES; ++i) set.m_vRankings[RANKING_SCORE].Insert("p", 900 - i);
    cVector<int> values = { 881, 10, 6000, 5, 5 };    // the 20th score is 881
    g_System.m_Rankings[GAME_FREE].m_bOn = 1;
    g_System.m_Rankings[GAME_FREE].m_bbItems.assign(5, 1);
    g_System.m_Rankings[GAME_FREE].m_bbItems[RANKING_HP_LEFT] = 0;
    g_PlayingStage.m_nnRanking.assign(5, 1);
    g_PlayingStage.m_nnRanking[RANKING_SP_LEFT] = 0;
    cVector<int> ranks;
    EXPECT_TRUE(FindRanksReached(set, values, ranks));
    EXPECT_EQ(ranks, (cVector<int>{ -1, 0, 0, -1, -1 }));   // a full score ranking keeps its equal 20th
    g_bTestPlay = 1;                                         // a test play the editor started
    EXPECT_FALSE(FindRanksReached(set, values, ranks));
    EXPECT_EQ(ranks, (cVector<int>{ -1, -1, -1, -1, -1 }));
    g_bTestPlay = 0;
    g_System = system;
    g_PlayingStage.m_nnRanking = items;
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, AResultThatRanksIsRegisteredUnderTheNameAndTheViewShowsIt)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    cStageScene& stage = *Stage();
    std::string path;
    ASSERT_TRUE(MakeRankingPath(path, GAME_FREE, g_PlayData.m_strStageName.c_str()));
    DeleteFileA(path.c_str());
    ASSERT_FALSE(LoadStageRankings(GAME_FREE, g_PlayData.m_strStageName.c_str()));
    g_SceneManager.m_bRankings = 1;
    g_Option.m_nRankingReg = RANKING_REG_HAND_ASK;
    g_PlayData.m_strRegName = "abc";
    g_PlayData.m_nTotalScore = 4321;
    g_PlayData.m_nTotalClearTime = 12345;
    RunResults(stage.m_vRankingValues);
    EXPECT_EQ(stage.m_vRankingValues[RANKING_SCORE], 4321);
    stage.m_bRankReached = FindRanksReached(g_Rankings, stage.m_vRankingValues, stage.m_vRanksReached);
    ASSERT_TRUE(stage.m_bRankReached);
    stage.m_bRankingRegistered = 0;

    RegisterAsTheGameThread("ＸＹ");
    EXPECT_EQ(stage.m_bRankingRegistered, 1);
    EXPECT_EQ(g_PlayData.m_strRegName, "ＸＹ");          // the name offered next time
    EXPECT_EQ(g_Rankings.m_vRankings[RANKING_SCORE].m_vEntries[0].m_strName, "ＸＹ");
    EXPECT_EQ(g_Rankings.m_vRankings[RANKING_SCORE].m_vEntries[0].m_nValue, 4321);
    EXPECT_EQ(g_Rankings.m_vRankings[RANKING_CLEAR_TIME].m_vEntries[0].m_nValue, 12345);
    EXPECT_FALSE(g_thRanking.IsRunning());
    // The file holds the registration after a restart of the program.
    cRankingSet reread;
    ASSERT_TRUE(LoadRanking(reread, GAME_FREE, g_PlayData.m_strStageName.c_str()));
    EXPECT_EQ(reread.m_vRankings[RANKING_SCORE].m_vEntries[0].m_strName, "ＸＹ");

    // Once per clear; and with the fixed name no dialog opens.
    RegisterStageRanking(stage);
    EXPECT_EQ(g_Rankings.m_vRankings[RANKING_SCORE].m_vEntries[1].m_bUsed, 0);
    g_Option.m_nRankingReg = RANKING_REG_AUTO_FIXED;
    g_Option.m_strName = "fix";
    stage.m_bRankingRegistered = 0;
    RegisterAsTheGameThread("unused");
    EXPECT_EQ(g_Rankings.m_vRankings[RANKING_SCORE].m_vEntries[1].m_strName, "fix");
    EXPECT_EQ(g_PlayData.m_strRegName, "ＸＹ");
    g_Option.SetDefault();
    DeleteFileA(path.c_str());
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, TheResultsWindowMarksTheResultsThatRanked)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    cVector<int32_t> items = g_PlayingStage.m_nnRanking;
    g_PlayingStage.m_nnRanking.assign(5, 1);
    DDSURFACEDATA* lpSheet = &g_SystemSurfaces[SYSBMP_ACCESSORY];
    auto markShown = [lpSheet](int y) {
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i)
                if (!IsTransparent(lpSheet, 16 + i, 48 + j) && Pixel(&BackBuffer, 336 + i, y + j) != Pixel(lpSheet, 16 + i, 48 + j))
                    return false;
        return true;
    };
    DDClear(&BackBuffer, 16);
    DrawStageResults(&BackBuffer, 336, 224, cVector<int>{ -1, 3, -1, -1, -1 });
    EXPECT_FALSE(markShown(224));
    EXPECT_TRUE(markShown(240));                        // the second row: remaining time
    // No kind kept: no window.
    g_PlayingStage.m_nnRanking.assign(5, 0);
    DDClear(&BackBuffer, 16);
    std::vector<DWORD> empty = Region(&BackBuffer, 336, 224, 64, 32);
    DrawStageResults(&BackBuffer, 336, 224, cVector<int>{ 0, 0, 0, 0, 0 });
    EXPECT_EQ(Region(&BackBuffer, 336, 224, 64, 32), empty);
    g_PlayingStage.m_nnRanking = items;
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, ADamagedRankingFileIsReportedOnceAndNeverWrittenOver)
{
    std::string path;
    ASSERT_TRUE(MakeRankingPath(path, GAME_FREE, "Broken."));
    ASSERT_TRUE(WriteFileText(path.c_str(), "not a ranking"));
    std::vector<uint8_t> bytes = ReadFileBytes(path.c_str());
    std::string text = DamagedFileText(path);
    std::string message = "MessageBox [エラー] " + text.substr(0, text.find('\n'));    // the log keeps its own line ends
    int before = CountText(ReadFileText("Report_Game.txt"), message);
    EXPECT_FALSE(LoadStageRankings(GAME_FREE, "Broken."));
    EXPECT_FALSE(LoadStageRankings(GAME_FREE, "Broken."));
    EXPECT_EQ(CountText(ReadFileText("Report_Game.txt"), message), before + 1);
    EXPECT_EQ(g_Rankings.m_vRankings.Count(), RANKING_GENRE_COUNT);
    g_Rankings.m_vRankings[RANKING_SCORE].Insert("new", 1);
    EXPECT_FALSE(SaveRanking(g_Rankings, GAME_FREE, "Broken."));
    EXPECT_EQ(ReadFileBytes(path.c_str()), bytes);
    DeleteFileA(path.c_str());
    EXPECT_EQ(s_nCloseRequests, 0);
}

// A ranking file that cannot be read is kept as it is: a result that would rank is shown in no
// place, and its registration says why it cannot be made before any name is asked (it was offered,
// shown first, and then dropped without a word).
TEST_F(GameRun, ARankingFileThatCannotBeReadRefusesTheRegistrationBeforeTheNameIsAsked)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    cStageScene& stage = *Stage();
    std::string path;
    ASSERT_TRUE(MakeRankingPath(path, GAME_FREE, g_PlayData.m_strStageName.c_str()));
    ASSERT_TRUE(WriteFileText(path.c_str(), "not a ranking"));
    std::vector<uint8_t> bytes = ReadFileBytes(path.c_str());
    EXPECT_FALSE(LoadStageRankings(GAME_FREE, g_PlayData.m_strStageName.c_str()));
    int rankings = g_SceneManager.m_bRankings;
    g_SceneManager.m_bRankings = 1;
    std::string refusal = "MessageBox [エラー] " + path + " が破損しているため、ランキングに登録できません！";
    struct Case { int mode; const char* name; } cases[] = {
        { RANKING_REG_HAND_ASK, "asked" }, { RANKING_REG_AUTO_FIXED, "fixed" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_Option.m_nRankingReg = c.mode;
        g_PlayData.m_nTotalScore = 4321;
        RunResults(stage.m_vRankingValues);
        stage.m_bRankReached = FindRanksReached(g_Rankings, stage.m_vRankingValues, stage.m_vRanksReached);
        EXPECT_TRUE(stage.m_bRankReached);
        EXPECT_EQ(stage.m_vRanksReached, (cVector<int>{ -1, -1, -1, -1, -1 }));
        stage.m_bRankingRegistered = 0;
        int before = CountText(ReadFileText("Report_Game.txt"), refusal);
        EXPECT_FALSE(RegisterAsTheGameThread("ＸＹ"));
        EXPECT_EQ(CountText(ReadFileText("Report_Game.txt"), refusal), before + 1);
        EXPECT_EQ(stage.m_bRankingRegistered, 1);
        EXPECT_EQ(g_Rankings.m_vRankings[RANKING_SCORE].m_vEntries[0].m_bUsed, 0);
        EXPECT_EQ(ReadFileBytes(path.c_str()), bytes);
    }
    g_Option.SetDefault();
    g_SceneManager.m_bRankings = rankings;
    DeleteFileA(path.c_str());
    EXPECT_FALSE(LoadStageRankings(GAME_FREE, g_PlayData.m_strStageName.c_str()));
    EXPECT_EQ(s_nCloseRequests, 0);
}
