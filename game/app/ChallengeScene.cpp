// The challenge scene and the challenge's rules at a course's end.
#include "game/app/ChallengeScene.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameApp.h"
#include "game/app/MainWnd.h"
#include "game/app/Input.h"
#include "game/app/Rankings.h"
#include "game/data/GameGlobals.h"
#include "game/data/ReplayFile.h"
#include "game/data/StageLoad.h"
#include "game/engine/Draw.h"
#include "model/ProjectFiles.h"
#include "model/ProjectGlobals.h"
#include "model/ProjectPaths.h"
#include "core/Cursor.h"
#include "core/Report.h"
#include "core/SjisText.h"
#include <algorithm>

namespace {

// Runs the course list of challenge mode and applies the result of a cleared course to the play
// data. Enter prepares the surfaces and the cursor, then the fade-in, CourseSelect and the
// fade-out take turns as m_nSubState moves from 0 to 2. The list is drawn once into a surface of
// its own, which Draw copies to the back buffer; changes of row or view redraw that surface.
// Scroll, row count and course count depend on each other, so CountCourses has to run again
// whenever the scroll may have changed.
const int CHALLENGE_SLOTS[] = { SYSBMP_ACCESSORY, SYSBMP_WINDOW };
// Ten rows of 32 dots from LIST_TOP 160 end at 480, the bottom of the list surface.
const int VISIBLE_MAX = 10;
const int WORLD_TERM = 0, HIGH_SCORE_TERM = 3, TOTAL_SCORE_TERM = 4;
const int RANKING_X = 292, RANKING_Y = 108;

bool ChallengeRankingsOn() { return g_System.m_Rankings.At(GAME_CHALLENGE).m_bOn != 0; }

} // namespace

void SelectCourse(int course)
{
    g_PlayData.SetStageName(CourseStageName(course).c_str());
    if (g_SceneManager.m_bRankings) LoadStageRankings(g_SceneManager.m_nGameType, g_PlayData.m_strStageName.c_str(), false);
}

// Takes the stage name from g_StageLoad, so StartCourse calls it only after LoadPlayStage has
// succeeded. With limited lives the life being played is already taken off: a setting of 3 gives
// m_nInitialLives 3 and m_nLives 2.
void StartCoursePlay(cPlayData& play, int course)
{
    play.SetStageName(g_StageLoad.strPath.c_str());
    play.m_nStage = course;
    play.m_nArea = 1;
    if (g_System.m_bbInfiniteLives.At(MODE_CHALLENGE)) {
        play.m_nInitialLives = play.m_nLives = UNLIMITED_LIVES;
    } else {
        play.m_nInitialLives = g_System.m_nnLives.At(MODE_CHALLENGE);
        play.m_nLives = play.m_nInitialLives - 1;
    }
    play.m_bFirstArea = 1;
}

int NextSceneAfterCourseClear(cPlayData& play)
{
    int course = play.m_nStage;
    if (course >= 1 && course <= play.m_vWorlds.Count()) {
        cWorldRecord& record = play.m_vWorlds[course - 1];
        record.m_bCleared = 1;
        // Only the improvement goes into the grand total, so repeating a course can't add its
        // score twice. With a best of 500, a run of 800 adds 300, and a run of 400 changes
        // nothing.
        if (record.m_nBestTotal < play.m_nTotalScore) {
            play.m_nWorldScore += play.m_nTotalScore - record.m_nBestTotal;
            record.m_nBestTotal = play.m_nTotalScore;
        }
    }
    // Clearing the furthest open course opens the next one, up to the world count: with 3 open,
    // course 3 makes it 4, while course 1 leaves it at 3.
    if (course >= play.m_nWorldsOpen) play.m_nWorldsOpen = std::min(course + 1, std::max(1, (int)g_System.m_nWorldCount));
    const char* path = ProjectPaths[PATH_CHALLENGE_DATA];
    if (!play.SaveToFile(path)) ReportError("%s", SaveFailedText(path).c_str());
    return SCENE_CHALLENGE;
}

cChallengeScene::cChallengeScene()
{
    // Indexed by m_nSubState: FadeIn moves on to 1 and the leave lambda of CourseSelect to 2, so
    // the order here must match those numbers.
    m_vHandlers = { cScene::FadeInState, SelectState, cScene::LeaveState };
    m_nButtonMask = 15;
}

cChallengeScene::~cChallengeScene()
{
    DDReleaseSurfaceVector(m_vSurfaces);
    for (int slot : CHALLENGE_SLOTS) DDReleaseSurface(&g_SystemSurfaces[slot]);
}

// Brings m_nScroll into range first, since m_nVisible is derived from it. With 12 courses and a
// scroll of 5, 7 rows are visible. At least one course is counted, which keeps the clamps on
// m_nCourses - 1 valid.
void cChallengeScene::CountCourses()
{
    m_nCourses = g_System.m_bAllWorlds ? (int)g_System.m_nWorldCount : (int)g_PlayData.m_nWorldsOpen;
    m_nCourses = std::max(1, m_nCourses);
    m_nScroll = std::clamp(m_nScroll, 0, std::max(0, m_nCourses - 1));
    m_nVisible = std::min(VISIBLE_MAX, m_nCourses - m_nScroll);
}

void cChallengeScene::Enter()
{
    SendMessageA(GetMainWindow(), REQUEST_MUSIC, 2, 0);
    if (!DDCreateTableSurfaces(g_SystemSurfaces, CHALLENGE_SLOTS, 2)) PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
    g_CursorStack.Reset();
    m_nScroll = g_SceneManager.m_nChallengeCursor[1];
    CountCourses();
    CursorEntry* lpCursor = g_CursorStack.Top();
    lpCursor->nRow = std::clamp(g_SceneManager.m_nChallengeCursor[0], 0, m_nCourses - 1);
    // Scrolls just far enough to show the remembered row: for row 14 the scroll has to lie between
    // 5 and 14, so a stored 0 becomes 5. The count after it updates m_nVisible to match.
    m_nScroll = std::clamp(m_nScroll, std::max(0, lpCursor->nRow - VISIBLE_MAX + 1), lpCursor->nRow);
    CountCourses();
    lpCursor->nX = CURSOR_X;
    lpCursor->nY = LIST_TOP + LIST_ROW * (lpCursor->nRow - m_nScroll);
    SelectCourse(lpCursor->nRow + 1);
    cVector<DDBITMAPDATA> records;
    if (!DDCreateSurfaceInVector(m_vSurfaces, records, 640, 480, 0, 0, 0, nullptr)) {
        PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
        // The close request is only posted, so the throw is what keeps the code below from using
        // m_vSurfaces[0].
        throw SceneFailure{ "challenge list" };
    }
    DrawCourseList(&m_vSurfaces[0]);
    m_nSubSubState = 0;
}

void cChallengeScene::RedrawList()
{
    if (m_vSurfaces.Count()) DrawCourseList(&m_vSurfaces[0]);
}

void cChallengeScene::DrawCourseList(DDSURFACEDATA* lpSurface)
{
    DDClear(lpSurface, 16);
    Font& font = g_Fonts[FONT_SYSTEM];
    Font& large = g_Fonts[FONT_LARGE];
    font.DrawWindow(lpSurface, 1, 1, 638, 478);
    const std::string& heading = g_System.m_TitleMenu.At(SYS_TITLE_CHALLENGE).m_strText;
    font.DrawText(lpSurface, 320 - 16 * (int)heading.size(), 32, heading.c_str());
    if (g_System.m_bChallengeTotalScore && g_PlayData.m_nWorldScore > 0) {
        const std::string& term = g_System.m_strTerms.At(TOTAL_SCORE_TERM);
        std::string total = std::to_string((int)g_PlayData.m_nWorldScore);
        // In the list's own 16-dot font, which the centring counts with (8 dots, half a cell, per
        // character): the 10-dot font drew it tiny and off its centre.
        font.DrawText(lpSurface, 320 - 8 * (CountChars(term.c_str()) + (int)total.size()), 88, (term + total).c_str());
    }
    bool rankings = ChallengeRankingsOn() && g_PlayData.m_bRankingView;
    // Best totals and rankings exclude each other; the rankings win when both are switched on.
    bool scores = g_System.m_bChallengeHighScore && !rankings;
    if (scores) font.DrawTextF(lpSurface, 32, 128, "         %s", g_System.m_strTerms.At(HIGH_SCORE_TERM).c_str());
    const std::string& world = g_System.m_strTerms.At(WORLD_TERM);
    int termChars = CountChars(world.c_str());
    for (int i = 0; i < m_nVisible; ++i) {
        int n = m_nScroll + i, y = LIST_TOP + LIST_ROW * i;
        large.DrawTextF(lpSurface, 64, y, "%s%d", world.c_str(), n + 1);
        // A course beyond the stored records has none: it gets no cleared mark and a best total of
        // 0.
        const cWorldRecord* lpRecord = n < g_PlayData.m_vWorlds.Count() ? &g_PlayData.m_vWorlds[n] : nullptr;
        // The mark stands 64 dots after the end of a term counted at 32 dots a character from x
        // 64: a term of 3 characters puts it at 224 and the best total at 288.
        if (lpRecord && lpRecord->m_bCleared)
            DDBltFast(lpSurface, (termChars + 4) * 32, y, 32, 32, &g_SystemSurfaces[SYSBMP_ACCESSORY], 96, 0, DDBLT_KEYED);
        if (scores) large.DrawTextF(lpSurface, termChars * 32 + 192, y, "%d", lpRecord ? (int)lpRecord->m_nBestTotal : 0);
    }
    if (rankings) {
        int kind = std::clamp((int)g_PlayData.m_nRankingGenre, 0, RANKING_GENRE_COUNT - 1);
        DrawRankingOfSet(g_Rankings, lpSurface, RANKING_X, RANKING_Y, kind, -1);
    }
}

void cChallengeScene::Draw()
{
    if (m_vSurfaces.Count()) {
        DDSURFACEDATA& list = m_vSurfaces[0];
        // A restored surface has lost its picture, so the list is drawn again before the copy;
        // clearing the flag keeps this to one redraw.
        if (list.bLost) {
            DrawCourseList(&list);
            list.bLost = 0;
        }
        DDBltFast(&BackBuffer, 0, 0, 640, 480, &list, 0, 0, DDBLT_OPAQUE);
    }
    CyclePalette();
}

void cChallengeScene::FadeIn()
{
    if (g_Display.nBpp == 8) RedrawList();
    Draw();
    if (StepFadeIn()) m_nSubState = 1;
}

// Loads first and touches g_PlayData only on success, so after a failure the player stays in the
// list with the play data unchanged.
bool cChallengeScene::StartCourse(int course)
{
    std::string name = CourseStageName(course);
    if (!LoadPlayStage(name.c_str(), 1, &g_PlayingStage)) {
        PlaySE(3);
        ReportError("ステージファイル %s が読み込めません！", name.c_str());
        return false;
    }
    PlaySE(1);
    StartCoursePlay(g_PlayData, course);
    return true;
}

void cChallengeScene::CourseSelect()
{
    CountCourses();
    cInput& input = g_vInput.At(0);
    g_CursorStack.MoveList(input.m_wDirection, 1, m_nScroll, LIST_TOP, LIST_ROW, CURSOR_X, m_nVisible, m_nCourses, 1);
    CountCourses();
    CursorEntry* lpCursor = g_CursorStack.Top();
    lpCursor->nRow = std::clamp(lpCursor->nRow, 0, m_nCourses - 1);
    // Any direction input reloads the selection and redraws, even if the row stayed the same.
    if (input.m_wDirection) {
        PlaySE(0);
        SelectCourse(lpCursor->nRow + 1);
        RedrawList();
    }
    auto leave = [this](int next) {
        g_SceneManager.m_nNext = next;
        m_nSubSubState = 0;
        m_nSubState = 2;
    };
    // The buttons are tested in the order 1, 2, 4, 8, and the first one found decides the frame.
    if (input.m_wButton & 1) {
        if (StartCourse(lpCursor->nRow + 1)) {
            // The cursor and scroll are kept only when a course starts, for Enter to put back on
            // return; leaving for the title does not store them.
            g_SceneManager.m_nChallengeCursor[0] = lpCursor->nRow;
            g_SceneManager.m_nChallengeCursor[1] = m_nScroll;
            leave(SCENE_STAGE);
        }
        return;                         // a frame with button 1 draws nothing
    }
    if (input.m_wButton & 2) {
        PlaySE(2);
        leave(SCENE_TITLE);
        return;
    }
    if (input.m_wButton & 4) {
        if (ChallengeRankingsOn()) {
            PlaySE(6);
            g_PlayData.m_bRankingView = !g_PlayData.m_bRankingView;
        } else {
            // Without challenge rankings the view flag is forced off, so a value left from before
            // can't linger.
            g_PlayData.m_bRankingView = 0;
        }
        RedrawList();
    } else if ((input.m_wButton & 8) && ChallengeRankingsOn()) {
        if (CountEnabledItems(GAME_CHALLENGE) >= 2) {
            PlaySE(6);
            g_PlayData.StepRankingGenre(GAME_CHALLENGE, 1);
        }
        RedrawList();
    }
    Draw();
    // Drawn onto the back buffer after the list, never into the list surface, so moving the cursor
    // leaves no trace there.
    DDBltFast(&BackBuffer, lpCursor->nX, lpCursor->nY, 32, 32, &g_SystemSurfaces[SYSBMP_ACCESSORY], 0, 0, DDBLT_KEYED);
}

void cChallengeScene::Leave()
{
    if (StepFadeOut()) FinishLeaving(true);
}
