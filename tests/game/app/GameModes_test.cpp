// The options and the challenge in the running game (GameRun.h), and the challenge's rules at a
// course's end. Where a stage would have to be cleared, the stage's end is given its result.
#include "tests/game/app/GameRun.h"
#include "game/app/ChallengeScene.h"
#include "game/app/GameApp.h"
#include "game/app/OptionScene.h"
#include "game/app/Rankings.h"
#include "game/data/GameGlobals.h"
#include "game/data/StageLoad.h"
#include "game/engine/Draw.h"
#include "game/engine/PixelLoops.h"
#include "game/engine/SurfaceLock.h"
#include "model/ProjectGlobals.h"
#include "model/ProjectPaths.h"
#include "core/Cursor.h"
#include "core/Path.h"
#include "core/Report.h"
#include "tests/support/DialogActions.h"
#include "tests/support/ModalAction.h"
#include "tests/support/TestFolder.h"
#include <algorithm>

namespace {

cOptionScene* Options() { return SceneOf<cOptionScene>(SCENE_OPTIONS); }
cChallengeScene* Challenge() { return SceneOf<cChallengeScene>(SCENE_CHALLENGE); }
bool InOptions() { return InScene(SCENE_OPTIONS, 1); }

bool OpenOptions()
{
    return StartAtTitle() && ChooseTitleItem(PLAYMODE_OPTIONS) && FramesUntil(InOptions, 300);
}

// Puts the options' cursor on an item and opens its value.
void EditItem(int id)
{
    while (Options()->GetItemId(g_CursorStack.Top()->nRow) != id) Tap(VK_DOWN);
    Tap('Z');
}

bool EverySoundAt(LONG volume)
{
    int checked = 0;
    for (DSSOUNDDATA& sound : g_vSoundData)
        for (DWORD b = 0; b < sound.dwCount; ++b, ++checked)
            if (DS_GetVolume(&sound, (int)b) != volume) return false;
    return checked > 0;
}

} // namespace

TEST_F(GameRun, EachOptionDoesWhatItSaysAndIsSavedOnLeaving)
{
    DeleteFileA(ProjectPaths[PATH_OPTION]);
    g_Option.SetDefault();
    ASSERT_TRUE(OpenOptions());
    ASSERT_EQ(Options()->GetItemCount(), OPTION_ITEM_COUNT);
    EXPECT_FALSE(Options()->IsEditing());

    // The volume acts on every sound at once; 10 is full, 0 silent, and cancelling restores it.
    EditItem(OPTION_SE_VOLUME);
    ASSERT_TRUE(Options()->IsEditing());
    Tap(VK_UP);
    EXPECT_EQ(g_Option.m_nSeVolume, OPTION_SE_VOLUME_DEFAULT + 1);
    EXPECT_TRUE(EverySoundAt(SoundVolumeOfOption(OPTION_SE_VOLUME_DEFAULT + 1)));
    while (g_Option.m_nSeVolume != OPTION_SE_VOLUME_MAX) Tap(VK_UP);
    EXPECT_TRUE(EverySoundAt(0));
    Tap(VK_UP);
    EXPECT_EQ(g_Option.m_nSeVolume, 0);                 // past the top: the bottom
    EXPECT_TRUE(EverySoundAt(-10000));
    Tap('X');
    EXPECT_FALSE(Options()->IsEditing());
    EXPECT_EQ(g_Option.m_nSeVolume, OPTION_SE_VOLUME_DEFAULT);
    EXPECT_TRUE(EverySoundAt(SoundVolumeOfOption(OPTION_SE_VOLUME_DEFAULT)));

    struct Edit { int id; std::initializer_list<int> keys; const char* shown; } edits[] = {
        { OPTION_COLOR, { VK_DOWN }, "23" },            // below the bottom: the top
        { OPTION_MUSIC, { VK_UP }, "OFF" },
        { OPTION_RANKING_REG, { VK_UP, VK_UP }, "自動登録（登録名入力）" },
        { OPTION_SE_VOLUME, { VK_DOWN, VK_DOWN }, "5" },
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.id);
        EditItem(e.id);
        for (int key : e.keys) Tap(key);
        Tap('Z');                                       // the new value stays
        EXPECT_FALSE(Options()->IsEditing());
        EXPECT_EQ(cOptionScene::ValueText(e.id), e.shown);
    }

    // The registration name through the name-entry dialog.
    while (Options()->GetItemId(g_CursorStack.Top()->nRow) != OPTION_NAME) Tap(VK_DOWN);
    static std::string s_strShown;
    RunWithModalAction([](HWND hDlg) {
        s_strShown = ItemText(hDlg, 1003);
        SetDlgItemTextA(hDlg, 1003, "ＡＢ");
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, 1000));
    }, [] { Tap('Z'); });
    EXPECT_EQ(s_strShown, OPTION_DEFAULT_NAME);
    EXPECT_EQ(g_Option.m_strName, "ＡＢ");
    EXPECT_TRUE(InOptions());

    // Leaving: the music switch takes effect and the record is saved.
    ASSERT_TRUE(g_BgmManager.IsInitialised());
    Tap('X');
    ASSERT_TRUE(FramesUntil(InTitleMenu, 300));
    EXPECT_FALSE(g_BgmManager.IsInitialised());         // no music on the title
    cOptionData saved;
    ASSERT_TRUE(saved.LoadFromFile(ProjectPaths[PATH_OPTION]));
    EXPECT_EQ(saved.m_nColor, 23);
    EXPECT_EQ(saved.m_bBgm, 0);
    EXPECT_EQ(saved.m_nSeVolume, 5);
    EXPECT_EQ(saved.m_nRankingReg, RANKING_REG_AUTO_ASK);
    EXPECT_EQ(saved.m_strName, "ＡＢ");

    // Music on again: the manager is back for the title.
    ASSERT_TRUE(ChooseTitleItem(PLAYMODE_OPTIONS));
    ASSERT_TRUE(FramesUntil(InOptions, 300));
    EditItem(OPTION_MUSIC);
    Tap(VK_UP);
    Tap('Z');
    while (Options()->GetItemId(g_CursorStack.Top()->nRow) != OPTION_BACK) Tap(VK_DOWN);
    Tap('Z');
    ASSERT_TRUE(FramesUntil(InTitleMenu, 300));
    EXPECT_TRUE(g_BgmManager.IsInitialised());
    g_Option.SetDefault();
    ApplyOption(OPTION_SE_VOLUME);
    DeleteFileA(ProjectPaths[PATH_OPTION]);
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, AChallengeCoursePlaysItsFirstAreaAndItsClearIsRecorded)
{
    DeleteFileA(ProjectPaths[PATH_CHALLENGE_DATA]);
    g_SceneManager.m_nChallengeCursor[0] = g_SceneManager.m_nChallengeCursor[1] = 0;
    ASSERT_TRUE(OpenCourseList());
    EXPECT_EQ(g_SceneManager.m_nGameType, GAME_CHALLENGE);
    EXPECT_EQ(Challenge()->GetCourseCount(), g_System.m_nWorldCount);   // every course from the start
    EXPECT_EQ(g_PlayData.m_strStageName, "data\\stg4\\c01.");
    Tap(VK_DOWN);
    EXPECT_EQ(g_PlayData.m_strStageName, "data\\stg4\\c02.");          // the course under the cursor
    Tap('Z');
    ASSERT_TRUE(FramesUntil([] { return g_SceneManager.m_nCurrent == SCENE_STAGE; }, 300));
    EXPECT_EQ(g_StageLoad.strPath, "data\\stg4\\c02-1.stg4_616");
    EXPECT_EQ(g_PlayData.m_strStageName, "data\\stg4\\c02.");
    EXPECT_EQ(g_PlayData.m_nStage, 2);
    EXPECT_EQ(g_PlayData.m_nArea, 1);
    EXPECT_EQ(g_PlayData.m_bFirstArea, 1);
    int lives = g_System.m_bbInfiniteLives.At(MODE_CHALLENGE) ? UNLIMITED_LIVES : g_System.m_nnLives.At(MODE_CHALLENGE);
    EXPECT_EQ(g_PlayData.m_nInitialLives, lives);

    ASSERT_TRUE(FramesUntil([] { return InStage(STAGE_PLAY); }, 400));
    g_PlayData.m_nScore = 300;
    ASSERT_TRUE(ClearStageAndLeave());
    ASSERT_TRUE(FramesUntil(InCourseList, 400));
    EXPECT_EQ(g_CursorStack.Top()->nRow, 1);             // back at the course played
    EXPECT_EQ(g_PlayData.m_vWorlds[1].m_bCleared, 1);
    EXPECT_EQ(g_PlayData.m_vWorlds[1].m_nBestTotal, 300);
    EXPECT_EQ(g_PlayData.m_nWorldScore, 300);
    EXPECT_EQ(g_PlayData.m_nWorldsOpen, 3);
    cPlayData saved;
    ASSERT_TRUE(saved.LoadFromFile(ProjectPaths[PATH_CHALLENGE_DATA]));
    EXPECT_EQ(saved.m_vWorlds[1].m_nBestTotal, 300);

    // Button 3 shows the course's ranking in place of the scores, and hides it again.
    int view = g_PlayData.m_bRankingView;
    Tap('C');
    EXPECT_NE(g_PlayData.m_bRankingView, view);
    Tap('C');
    EXPECT_EQ(g_PlayData.m_bRankingView, view);
    Tap('X');
    ASSERT_TRUE(FramesUntil(InTitleMenu, 300));
    EXPECT_EQ(Title()->GetItemId(g_CursorStack.Top()->nRow), PLAYMODE_CHALLENGE);
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, TheCourseListShowsWhatIsOpenAndScrollsOverTen)
{
    cEdSystem system = g_System;
    g_SceneManager.m_nChallengeCursor[0] = g_SceneManager.m_nChallengeCursor[1] = 0;
    DeleteFileA(ProjectPaths[PATH_CHALLENGE_DATA]);
    g_System.m_bAllWorlds = 0;
    ASSERT_TRUE(OpenCourseList());
    EXPECT_EQ(Challenge()->GetCourseCount(), 1);         // nothing cleared yet: the first course only
    Tap(VK_DOWN);
    EXPECT_EQ(g_CursorStack.Top()->nRow, 0);
    Tap('X');

    g_System.m_bAllWorlds = 1;
    g_System.m_nWorldCount = 15;
    g_System.m_Rankings[GAME_CHALLENGE].m_bOn = 0;
    ASSERT_TRUE(OpenCourseList());
    EXPECT_EQ(Challenge()->GetCourseCount(), 15);
    EXPECT_EQ(Challenge()->GetVisibleRows(), 10);
    for (int i = 0; i < 12; ++i) Tap(VK_DOWN);
    EXPECT_EQ(g_CursorStack.Top()->nRow, 12);
    EXPECT_EQ(Challenge()->GetScroll(), 3);
    EXPECT_LE(Challenge()->GetVisibleRows(), 10);
    // Without rankings button 3 never shows them.
    g_PlayData.m_bRankingView = 1;
    Tap('C');
    EXPECT_EQ(g_PlayData.m_bRankingView, 0);
    // A course without its stage file: the message, and the list stays.
    std::string before = ReadFileText("Report_Game.txt");
    Tap('Z');
    EXPECT_TRUE(InCourseList());
    std::string after = ReadFileText("Report_Game.txt").substr(before.size());
    EXPECT_NE(after.find("ステージファイル data\\stg4\\c13-1.stg4 が読み込めません！"), std::string::npos) << after;
    Tap('X');
    ASSERT_TRUE(FramesUntil(InTitleMenu, 300));
    g_System = system;
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, TheCourseListsHeadingAndGrandTotalStandInTheirFontsAndPlaces)
{
    cEdSystem system = g_System;
    int worldScore = g_PlayData.m_nWorldScore;
    DeleteFileA(ProjectPaths[PATH_CHALLENGE_DATA]);
    g_SceneManager.m_nChallengeCursor[0] = g_SceneManager.m_nChallengeCursor[1] = 0;
    g_System.m_bChallengeTotalScore = 1;
    g_System.m_strTerms.At(4) = "T";                            // トータルスコア
    // The list above its rows as shown: without a heading and a grand total, then with them.
    auto shownTop = [](const char* heading, int total) {
        g_System.m_TitleMenu.At(2).m_strText = heading;         // the challenge item names the list
        std::vector<DWORD> pixels;
        if (!OpenCourseList()) return pixels;
        g_PlayData.m_nWorldScore = total;                       // the grand total the challenge data keeps
        if (!g_PlayData.SaveToFile(ProjectPaths[PATH_CHALLENGE_DATA])) return pixels;
        Tap('X');
        if (!FramesUntil(InTitleMenu, 300) || !ChooseTitleItem(PLAYMODE_CHALLENGE) || !FramesUntil(InCourseList, 300))
            return pixels;
        Frames(1);
        cSurfaceLock lock;
        if (!lock.Lock(&BackBuffer)) return pixels;
        PixelSurface screen = PixelSurfaceOf(lock);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 640; ++x) pixels.push_back(*screen.P32(x, y) & 0xFFFFFF);
        return pixels;
    };
    std::vector<DWORD> plain = shownTop("", 0);
    std::vector<DWORD> named = shownTop("ABCD", 12345);
    ASSERT_EQ(plain.size(), 640u * 128);
    ASSERT_EQ(named.size(), plain.size());
    // The box of what the heading and the total drew, in a band of rows.
    auto drawn = [&](int top, int bottom) {
        RECT box = { 640, 480, -1, -1 };
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 640; ++x)
                if (plain[(size_t)y * 640 + x] != named[(size_t)y * 640 + x]) {
                    box.left = std::min<LONG>(box.left, x);
                    box.right = std::max<LONG>(box.right, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.bottom = std::max<LONG>(box.bottom, y);
                }
        return box;
    };
    // The heading in the 16-dot font from x 320 - 16 x its bytes: 4 cells of 16 dots from x 256.
    RECT heading = drawn(0, 80);
    EXPECT_GE(heading.top, 32);
    EXPECT_LT(heading.bottom, 32 + 16);
    EXPECT_GE(heading.left, 256);
    EXPECT_LT(heading.right, 256 + 4 * 16);
    // The grand total "T12345" in the list's 16-dot font (the 10-dot one drew it tiny), from
    // x 320 - 8 x (1 + 5) = 272 at y 88: six characters of 16 dots.
    RECT total = drawn(80, 128);
    EXPECT_GE(total.top, 88);
    EXPECT_LT(total.bottom, 88 + 16);
    EXPECT_GE(total.bottom - total.top + 1, 11) << "the digits stand taller than the 10-dot font's";
    EXPECT_GE(total.left, 272);
    EXPECT_LT(total.right, 272 + 6 * 16);
    EXPECT_GE(total.right, 272 + 5 * 16);
    Tap('X');
    ASSERT_TRUE(FramesUntil(InTitleMenu, 300));
    g_System = system;
    g_PlayData.m_nWorldScore = worldScore;
    DeleteFileA(ProjectPaths[PATH_CHALLENGE_DATA]);
    EXPECT_EQ(s_nCloseRequests, 0);
}

// The ranking window the course list shows at (292, 108): its heading on the window's corner line
// from (x, y), its twenty rows and its genre hint inside the window, a dot of it between them and
// its frame.
TEST_F(GameRun, TheRankingWindowsHeadingStandsAtItsCornerAndTheRowsInside)
{
    ASSERT_TRUE(PlayStage(SAMPLE_STAGE));
    cEdSystem system = g_System;
    int type = g_SceneManager.m_nGameType;
    g_SceneManager.m_nGameType = GAME_CHALLENGE;
    g_System.m_Rankings[GAME_CHALLENGE].m_bOn = 1;
    g_System.m_Rankings[GAME_CHALLENGE].m_bbItems.assign(RANKING_GENRE_COUNT, 1);     // the hint shows
    cRankingSet set;
    for (int i = 0; i < RANKING_PLACES; ++i) set.m_vRankings[RANKING_SCORE].Insert("ＡＢＣ", 999999 - i);
    for (int i = 0; i < RANKING_PLACES; ++i) set.m_vRankings[RANKING_CLEAR_TIME].Insert("xyz", 599999 - i);
    const int x = 292, y = 108, w = RANKING_VIEW_WIDTH, h = RANKING_VIEW_HEIGHT;
    DDClear(&BackBuffer, 16);
    g_Fonts[FONT_SYSTEM].DrawWindow(&BackBuffer, x + 1, y + 1, w - 2, h - 2);
    std::vector<DWORD> box = Region(&BackBuffer, x - 2, y - 2, w + 4, h + 4);
    for (int kind : { RANKING_SCORE, RANKING_CLEAR_TIME }) {
        SCOPED_TRACE(kind);
        DDClear(&BackBuffer, 16);
        DrawRankingOfSet(set, &BackBuffer, x, y, kind, -1);
        std::vector<DWORD> shown = Region(&BackBuffer, x - 2, y - 2, w + 4, h + 4);
        // The window's inside is x + 1 ... x + w - 2 by y + 1 ... y + h - 2; its frame is the dot
        // round it. Below the heading's line a text keeps a dot of the inside between itself and
        // the frame.
        int outside = 0, headLeft = w, headTop = h, headBottom = -h;
        for (int j = 0; j < h + 4; ++j)
            for (int i = 0; i < w + 4; ++i) {
                if (shown[(size_t)j * (w + 4) + i] == box[(size_t)j * (w + 4) + i]) continue;
                int px = x - 2 + i, py = y - 2 + j;
                if (py < y + 16) {
                    headLeft = std::min(headLeft, px - x);
                    headTop = std::min(headTop, py - y);
                    headBottom = std::max(headBottom, py - y);
                } else if (px < x + 2 || px > x + w - 3 || py > y + h - 3) {
                    ++outside;
                }
            }
        EXPECT_EQ(outside, 0) << "dots of the rows or the hint drawn on the frame or next to it";
        // "ランキング" from x, not from the rank column at x + 16.
        EXPECT_GE(headLeft, 0);
        EXPECT_LT(headLeft, 8);
        EXPECT_GE(headTop, 0);
        EXPECT_LT(headBottom, 16);
    }
    g_System = system;
    g_SceneManager.m_nGameType = type;
    EXPECT_EQ(s_nCloseRequests, 0);
}

TEST_F(GameRun, AClearedCourseKeepsItsBestTotalAndOpensTheNext)
{
    struct Case { int course, open, best, total; int bestAfter, grandAfter, openAfter; } cases[] = {
        { 1, 1, 0, 500, 500, 500, 2 },
        { 2, 4, 800, 500, 800, 0, 4 },      // a lower total changes neither the best nor the grand total
        { 3, 2, 100, 250, 250, 150, 4 },
        { 4, 4, 0, 10, 10, 10, 4 },         // the last course: no further course opens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        cPlayData play;
        play.m_vWorlds.Reset(g_System.m_nWorldCount);
        play.m_nStage = c.course;
        play.m_nWorldsOpen = c.open;
        play.m_vWorlds[c.course - 1].m_nBestTotal = c.best;
        play.m_nTotalScore = c.total;
        EXPECT_EQ(NextSceneAfterCourseClear(play), SCENE_CHALLENGE);
        EXPECT_EQ(play.m_vWorlds[c.course - 1].m_bCleared, 1);
        EXPECT_EQ(play.m_vWorlds[c.course - 1].m_nBestTotal, c.bestAfter);
        EXPECT_EQ(play.m_nWorldScore, c.grandAfter);
        EXPECT_EQ(play.m_nWorldsOpen, std::min(c.openAfter, (int)g_System.m_nWorldCount));
    }
    EXPECT_EQ(CourseStageName(7), "data\\stg4\\c07-1.stg4");
    DeleteFileA(ProjectPaths[PATH_CHALLENGE_DATA]);
}
