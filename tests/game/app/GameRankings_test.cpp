// The rankings in the running game (GameRun.h): the ranks a run's results reach, their
// registration at a stage end with the name-entry dialog or the fixed name, the ranking view on
// the ranking thread, the results window, ranking files that do not read, and the time text.
#include "tests/game/app/GameRun.h"
#include "game/app/GameApp.h"
#include "game/app/GameDialogs.h"
#include "game/app/Rankings.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Draw.h"
#include "model/ProjectFiles.h"
#include "model/ProjectGlobals.h"
#include "core/Path.h"
#include "core/Report.h"
#include "tests/support/DialogActions.h"
#include "tests/support/GameProject.h"
#include "tests/support/ModalAction.h"
#include "tests/support/TestFolder.h"

namespace {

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
    ASSERT_FALSE(LoadStageRankings(GAME_FREE, g_PlayData.m_strStageName.c_str(), true));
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

// A stage set to switch scenes after its clear without waiting for the decision key moves on by
// itself: a result that would rank enters no ranking, by F3 or by the automatic registration.
TEST_F(GameRun, AStageThatMovesOnByItselfAfterItsClearEntersNoRanking)
{
    std::string path;
    int rankings = g_SceneManager.m_bRankings;
    g_SceneManager.m_bRankings = 1;
    struct Case { int mode; int key; } cases[] = { { RANKING_REG_HAND_FIXED, VK_F3 }, { RANKING_REG_AUTO_FIXED, 'Z' } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
        ASSERT_TRUE(MakeRankingPath(path, GAME_FREE, g_PlayData.m_strStageName.c_str()));
        DeleteFileA(path.c_str());
        ASSERT_FALSE(LoadStageRankings(GAME_FREE, g_PlayData.m_strStageName.c_str(), true));
        g_PlayingStage.m_bSkipClearWait = 1;
        g_Option.m_nRankingReg = c.mode;
        ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_PLAY); }, 400));
        g_PlayData.m_nScore = 100;
        Stage()->m_nPendingEnd = PLAY_CLEAR;            // as a stage clear command asks for it
        ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_END); }, 100));
        EXPECT_TRUE(Stage()->m_bRankReached);           // the result would rank
        size_t mark = ReportLength();
        s_Keys.insert(c.key);
        EXPECT_TRUE(FramesUntil([] { return InStage(STAGE_LEAVE); }, 400));
        s_Keys.clear();
        EXPECT_EQ(Stage()->m_bRankingRegistered, 0);
        EXPECT_FALSE(FileExists(path.c_str()));
        EXPECT_EQ(ReportAfter(mark).find("Stage : rankings"), std::string::npos);
    }
    g_Option.SetDefault();
    g_SceneManager.m_bRankings = rankings;
    g_SceneManager.DeleteScenes();
    EXPECT_EQ(s_nCloseRequests, 0);
}

// A ranking file that does not read is reported once a run with what becomes of the run's results:
// a damaged one is kept aside at a registration, one written by a newer program takes none. A view
// before any play (the course list, the world map) says only why its rankings are empty: the play's
// start reads the file again, and one another program held only for a moment then reads. An empty
// file holds nothing and is no fault at all.
TEST_F(GameRun, ARankingFileThatDoesNotReadIsReportedOnceWithWhatBecomesOfTheResults)
{
    const char* const KEPT_ASIDE = "このステージのランキングに登録すると、破損したファイルは別の名前で残し";
    const char* const NOT_REGISTERED = "このプレイの結果はランキングに登録されません。";
    struct Case {
        const char* stage;
        std::string bytes;
        bool        heldInView;         // another program holds the file while the view reads it
        FileLoad    inView;
        const char* thenInView;
        bool        readAtStart;
        const char* thenAtStart;        // what the start's box adds, if it shows one
    } cases[] = {
        { "Broken.", std::string("\x68\x02\0\0broken", 10), false, FileLoad::DAMAGED, KEPT_ASIDE, false, nullptr },
        { "Newer.", std::string("\x69\x02\0\0", 4), false, FileLoad::NEWER, nullptr, false, NOT_REGISTERED },
        { "Held.", std::string(), true, FileLoad::UNREADABLE, nullptr, true, nullptr },
        { "Empty.", "", false, FileLoad::MISSING, nullptr, false, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        std::string path;
        ASSERT_TRUE(MakeRankingPath(path, GAME_FREE, c.stage));
        if (c.heldInView) {
            ASSERT_TRUE(cRankingSet().SaveToFile(path.c_str()));
        } else {
            ASSERT_TRUE(WriteFileText(path.c_str(), c.bytes));
        }
        std::string text = FileLoadText(path, c.inView);
        std::string message = "MessageBox [エラー] " + text.substr(0, text.find('\n'));    // the log keeps its own line ends
        HANDLE held = c.heldInView ? CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)
                                   : INVALID_HANDLE_VALUE;
        size_t mark = ReportLength();
        EXPECT_FALSE(LoadStageRankings(GAME_FREE, c.stage, false));
        EXPECT_FALSE(LoadStageRankings(GAME_FREE, c.stage, false));
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        std::string report = ReportAfter(mark);
        EXPECT_EQ(CountText(report, message), c.inView == FileLoad::MISSING ? 0 : 1) << report;
        for (const char* then : { KEPT_ASIDE, NOT_REGISTERED })
            EXPECT_EQ(report.find(then) != std::string::npos, c.thenInView == then) << then;
        EXPECT_EQ(g_Rankings.m_vRankings.Count(), RANKING_GENRE_COUNT);
        EXPECT_EQ(g_Rankings.m_vRankings[RANKING_SCORE].m_vEntries[0].m_bUsed, 0);

        mark = ReportLength();
        EXPECT_EQ(LoadStageRankings(GAME_FREE, c.stage, true), c.readAtStart);
        EXPECT_EQ(LoadStageRankings(GAME_FREE, c.stage, true), c.readAtStart);
        report = ReportAfter(mark);
        EXPECT_EQ(CountText(report, "MessageBox"), c.thenAtStart ? 1 : 0) << report;
        if (c.thenAtStart) {
            EXPECT_NE(report.find(c.thenAtStart), std::string::npos) << report;
        }
        DeleteFileA(path.c_str());
    }
    EXPECT_EQ(s_nCloseRequests, 0);
}

// A result that would rank where the ranking file does not read: a damaged file is kept under a
// name of its own at the registration (a notice names it) and the result enters a new ranking in
// its place, so that the stage ranks again; a file written by a newer program is never written
// over, and the results invite no registration (F3 then does nothing).
TEST_F(GameRun, ARegistrationKeepsADamagedRankingFileAsideAndANewerOneInvitesNone)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    cStageScene& stage = *Stage();
    std::string path;
    ASSERT_TRUE(MakeRankingPath(path, GAME_FREE, g_PlayData.m_strStageName.c_str()));
    const std::string kept = path + ".damaged";
    const std::string damaged("\x68\x02\0\0broken", 10);   // version 616, then no record
    int rankings = g_SceneManager.m_bRankings;
    g_SceneManager.m_bRankings = 1;
    struct Case {
        const char* name;
        std::string bytes;
        int mode;
        bool asked, registered;
        std::string box;
    } cases[] = {
        { "damaged, asked", damaged, RANKING_REG_HAND_ASK, true, true,
          "MessageBox [お知らせ] " + KeptAsideText(path, kept) },
        { "damaged, fixed", damaged, RANKING_REG_AUTO_FIXED, false, true,
          "MessageBox [お知らせ] " + KeptAsideText(path, kept) },
        { "newer", std::string("\x69\x02\0\0", 4), RANKING_REG_HAND_ASK, false, false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(kept.c_str());
        ASSERT_TRUE(WriteFileText(path.c_str(), c.bytes));
        EXPECT_FALSE(LoadStageRankings(GAME_FREE, g_PlayData.m_strStageName.c_str(), true));
        g_Option.m_nRankingReg = c.mode;
        g_Option.m_strName = "fix";
        g_PlayData.m_nTotalScore = 4321;
        RunResults(stage.m_vRankingValues);
        stage.m_bRankReached = FindRanksReached(g_Rankings, stage.m_vRankingValues, stage.m_vRanksReached);
        EXPECT_EQ(stage.m_bRankReached, c.registered);      // what the results invite
        EXPECT_EQ(stage.m_vRanksReached[RANKING_SCORE], c.registered ? 0 : -1);
        stage.m_bRankingRegistered = 0;
        size_t mark = ReportLength();
        EXPECT_EQ(RegisterAsTheGameThread("ＸＹ"), c.asked);
        EXPECT_EQ(CountText(ReportAfter(mark), "MessageBox ["), c.box.empty() ? 0 : 1);
        if (!c.box.empty()) {
            EXPECT_EQ(CountText(ReportAfter(mark), c.box), 1);
        }
        EXPECT_EQ(stage.m_bRankingRegistered, c.registered ? 1 : 0);
        cRankingSet reread;
        EXPECT_EQ(LoadRanking(reread, GAME_FREE, g_PlayData.m_strStageName.c_str()), c.registered);
        if (c.registered) {
            EXPECT_EQ(reread.m_vRankings[RANKING_SCORE].m_vEntries[0].m_nValue, 4321);
            EXPECT_EQ(ReadFileText(kept.c_str()), c.bytes);
        } else {
            EXPECT_EQ(ReadFileText(path.c_str()), c.bytes);
            EXPECT_FALSE(FileExists(kept.c_str()));
        }
    }
    g_Option.SetDefault();
    g_SceneManager.m_bRankings = rankings;
    DeleteFileA(path.c_str());
    DeleteFileA(kept.c_str());
    EXPECT_FALSE(LoadStageRankings(GAME_FREE, g_PlayData.m_strStageName.c_str(), true));
    EXPECT_EQ(s_nCloseRequests, 0);
}

// A registration whose file cannot be written at the last moment (another program holds it) says
// so, and the rankings shown afterwards are the file's: the result that was never stored is in
// none, and no ranking view shows it.
TEST_F(GameRun, ARegistrationThatCannotBeWrittenLeavesTheRankingsAsTheFileHoldsThem)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    cStageScene& stage = *Stage();
    std::string path;
    ASSERT_TRUE(MakeRankingPath(path, GAME_FREE, g_PlayData.m_strStageName.c_str()));
    cRankingSet stored;
    stored.m_vRankings[RANKING_SCORE].Insert("old", 100);
    ASSERT_TRUE(stored.SaveToFile(path.c_str()));
    ASSERT_TRUE(LoadStageRankings(GAME_FREE, g_PlayData.m_strStageName.c_str(), true));
    int rankings = g_SceneManager.m_bRankings;
    g_SceneManager.m_bRankings = 1;
    g_Option.m_nRankingReg = RANKING_REG_HAND_FIXED;
    g_Option.m_strName = "new";
    g_PlayData.m_nTotalScore = 4321;
    RunResults(stage.m_vRankingValues);
    stage.m_bRankReached = FindRanksReached(g_Rankings, stage.m_vRankingValues, stage.m_vRanksReached);
    ASSERT_TRUE(stage.m_bRankReached);
    stage.m_bRankingRegistered = 0;
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    size_t mark = ReportLength();
    RegisterAsTheGameThread("unused");
    CloseHandle(held);
    std::string report = ReportAfter(mark);
    EXPECT_EQ(CountText(report, "MessageBox [エラー] " + SaveFailedText(path)), 1);
    EXPECT_EQ(CountText(report, "MessageBox ["), 1);
    EXPECT_NE(report.find("この結果はランキングに登録できません。"), std::string::npos);
    EXPECT_EQ(report.find("Stage : rankings"), std::string::npos);
    EXPECT_EQ(g_Rankings.m_vRankings[RANKING_SCORE].m_vEntries[0].m_strName, "old");
    EXPECT_EQ(g_Rankings.m_vRankings[RANKING_SCORE].m_vEntries[1].m_bUsed, 0);
    cRankingSet reread;
    ASSERT_TRUE(LoadRanking(reread, GAME_FREE, g_PlayData.m_strStageName.c_str()));
    EXPECT_EQ(reread.m_vRankings[RANKING_SCORE].m_vEntries[0].m_strName, "old");
    g_Option.SetDefault();
    g_SceneManager.m_bRankings = rankings;
    DeleteFileA(path.c_str());
    EXPECT_EQ(s_nCloseRequests, 0);
}

// The name entry takes the keys as a dialog does that opens before any key: Z typed ahead of it
// (the game's decision key) and Return and Right held as it opens (Return would confirm the old
// name at once) are not its; a name typed then and Return confirm it.
TEST_F(GameRun, TheNameEntryTakesNoKeyPressedBeforeItOpenedAndReturnConfirmsIt)
{
    ASSERT_TRUE(PlayStage(TEST_STAGE_PATH));
    Stage()->m_strRegName = "abc";
    static std::string s_strShown;
    static bool s_bClosed;
    static HANDLE s_hThread;
    s_strShown.clear();
    s_bClosed = false;
    SetForegroundWindow(s_hWnd);
    PressKey('Z', true);
    PressKey('Z', false);
    PressKey(VK_RIGHT, true);
    PressKey(VK_RETURN, true);
    s_hThread = CreateThread(nullptr, 0, [](void*) -> DWORD {
        AskRankingName();
        return 0;
    }, nullptr, 0, nullptr);
    ASSERT_NE(s_hThread, nullptr);
    RunWithModalSteps({ [](HWND hDlg) {
                           s_strShown = ItemText(hDlg, IDC_NAME_EDIT);
                           PressKey(VK_RETURN, false);
                           PressKey(VK_RIGHT, false);
                           PressKey('Q', true);
                           PressKey('Q', false);
                           PressKey(VK_RETURN, true);
                           PressKey(VK_RETURN, false);
                       },
                       [](HWND hDlg) {
                           if (!IsWindow(hDlg)) return;
                           s_bClosed = true;           // Return left it open
                           PostMessageA(hDlg, WM_CLOSE, 0, 0);
                       } },
                      [] {
                          for (int i = 0; i < 20000 && WaitForSingleObject(s_hThread, 1) == WAIT_TIMEOUT; ++i) Pump();
                      });
    PressKey(VK_RETURN, false);                         // let go, whatever became of the dialog
    PressKey(VK_RIGHT, false);
    EXPECT_EQ(WaitForSingleObject(s_hThread, 0), WAIT_OBJECT_0);
    CloseHandle(s_hThread);
    EXPECT_EQ(s_strShown, "abc");
    EXPECT_FALSE(s_bClosed);
    EXPECT_EQ(Stage()->m_strRegName, "q");
    EXPECT_EQ(s_nCloseRequests, 0);
}
