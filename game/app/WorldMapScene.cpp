// The world map scene and the map's rules.
#include "game/app/WorldMapScene.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameApp.h"
#include "game/app/MainWnd.h"
#include "game/app/Input.h"
#include "game/app/Rankings.h"
#include "game/app/WorldMapMenuScene.h"
#include "game/data/GameGlobals.h"
#include "game/data/MenuText.h"
#include "game/data/ReplayFile.h"
#include "game/data/StageLoad.h"
#include "game/engine/Draw.h"
#include "game/play/ValueSource.h"
#include "model/ProjectGlobals.h"
#include "core/Cursor.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/SjisText.h"
#include <algorithm>

namespace {

// Runs the story's world map as a state machine whose handler list is indexed by m_nSubState:
// fade-in (0), walking (1), confirming a stage (2), leaving (3). A step goes through SetCursor,
// which moves the view with the walker, and LookAtCursor, which finds the event page valid for the
// present play data; that page decides whether a confirmation opens. The map and the ranking are
// drawn into two off-screen surfaces when they change, and Draw copies them to the back buffer.
// Position and progress live in g_PlayData, while s_Memory carries the previous cell and the drawn
// view from one scene object to the next.
const int VIEW_COLUMNS = 20, VIEW_ROWS = 15, CELL = 32;
const int CHIPS_PER_ROW = 5;
const int CONFIRM_TERM = 10;            // "ステージに挑む", "やっぱりやめる"
const int SCORE_TERM = 2;               // "スコア"
const int WALKER_FRAMES = 80;
const int RANKING_X = 367, RANKING_Y = 64;

// What the map keeps between its scene objects.
struct MapMemory {
    int nPreviousX = 0, nPreviousY = 0;     // the cell before the last move
    // No real view has this corner (the smallest is -9, -7), so after a reset the comparison in
    // MoveMapCursor asks for a redraw.
    int nDrawnViewX = INT32_MIN, nDrawnViewY = INT32_MIN;
    int nWalker = 0;
};
MapMemory s_Memory;

DDSURFACEDATA* Slot(int n) { return &g_SystemSurfaces[n]; }

// A number outside the list counts as a flag that is not set, so callers may pass world numbers
// from the project unchecked.
bool IsFlagSet(const cVector<int32_t>& flags, int n) { return n >= 0 && n < flags.Count() && flags[n] != 0; }

// Accepts null, so callers can test the page under the cursor without asking first whether there
// is one.
bool IsWorldPage(const cEdWorldEventPage* lpPage) { return lpPage && lpPage->m_nType == WORLD_EVENT_WORLD; }

// A file the project names (a start stage, the background picture): inside the project folder only.
bool IsInsideProject(const std::string& path) { return !path.empty() && IsProjectRelativePath(path.c_str()); }

void DrawCursor(int x, int y) { DDBltFast(&BackBuffer, x, y, 16, 16, Slot(SYSBMP_ACCESSORY), 64, 0, DDBLT_KEYED); }

} // namespace

// ---------------------------------------------------------------------------------------------
// The map's rules.

const cEdWorldEventPage* ActivePage(const cEdWorldEvent* lpEvent, const cPlayData& play)
{
    if (!lpEvent) return nullptr;
    // The order of the pages is their priority: the first one that passes all three tests wins,
    // even if later ones would pass too.
    for (const cEdWorldEventPage& page : lpEvent->m_Pages) {
        // A world number of 0 or less means no condition.
        if (page.m_nCondWorld > 0 && !IsFlagSet(play.m_vClearFlags, page.m_nCondWorld)) continue;
        // Variable 0 means no condition; a negative number or one past the end of the list makes
        // the page fail.
        if (page.m_nCondVar != 0) {
            int v = page.m_nCondVar;
            if (v < 0 || v >= play.m_vVariables.Count() || !CompareValues(play.m_vVariables[v], page.m_nCondValue, page.m_nCondCompare))
                continue;
        }
        if (play.m_nWorldScore < page.m_nCondScore) continue;
        return &page;
    }
    return nullptr;
}

bool IsWorldCleared(const cEdWorldEventPage& page, const cPlayData& play)
{
    return IsFlagSet(play.m_vClearFlags, page.m_nWorldNo);
}

bool IsPassableOrCleared(const cEdWorldEventPage& page, const cPlayData& play)
{
    // When this is false the walker may not stay on the cell without playing: MapCursor opens the
    // confirmation on arrival, and CancelConfirmation sends the walker back.
    return page.m_bPassNoClear || IsWorldCleared(page, play);
}

int WorldCellIndex(int x, int y)
{
    const cEdWorldMap& map = g_WorldMap;
    // std::clamp needs a low bound no greater than the high one; the inner max keeps that true for
    // a map of width 0.
    x = std::clamp(x, 0, std::max(0, map.m_nWidth - 1));
    if (y < 0) return x;
    return map.CellIndex(x, std::min(y, std::max(0, map.m_nHeight - 1)));
}

bool IsImpassableChip(int x, int y)
{
    int index = WorldCellIndex(x, y);
    // An index without a stored cell counts as open ground, just like an empty cell with a
    // negative chip number.
    if (index < 0 || index >= g_WorldMap.m_Cells.Count()) return false;
    int chip = g_WorldMap.m_Cells[index];
    return chip >= 0 && chip < g_WorldMap.m_Chips.Count() && g_WorldMap.m_Chips[chip].m_bNoPass;
}

void StartWorldStage(cPlayData& play, int nEvent, int nPage)
{
    // The name comes from the loader's own record, so the stage must have been loaded before this
    // call.
    play.SetStageName(g_StageLoad.strPath.c_str());
    const cEdWorldEvent& event = g_WorldMap.m_Events.At(nEvent);
    play.m_nStage = event.m_Pages.At(nPage).m_nWorldNo;
    play.m_nArea = 1;
    // With shared lives the stage starts with the story's lives plus one (2 gives 3), or unlimited
    // when the system says so; otherwise each stage gets the fixed number of the story mode.
    if (g_System.m_bShareLives)
        play.m_nInitialLives = g_System.m_bbInfiniteLives.At(MODE_STORY) ? UNLIMITED_LIVES : play.m_nLives + 1;
    else
        play.m_nInitialLives = g_System.m_nnLives.At(MODE_STORY);
    // Indices are kept here instead of pointers; CurrentWorldPage checks them against the map and
    // turns them back into a page.
    play.m_nMapEvent = nEvent;
    play.m_nMapPage = nPage;
}

const cEdWorldEventPage* CurrentWorldPage(const cPlayData& play)
{
    const cVector<cEdWorldEvent>& events = g_WorldMap.m_Events;
    if (play.m_nMapEvent < 0 || play.m_nMapEvent >= events.Count()) return nullptr;
    const cVector<cEdWorldEventPage>& pages = events[play.m_nMapEvent].m_Pages;
    return play.m_nMapPage >= 0 && play.m_nMapPage < pages.Count() ? &pages[play.m_nMapPage] : nullptr;
}

int NextSceneAfterWorldClear(cPlayData& play)
{
    // World 0 is never marked, and a number past the end of the flag list is dropped without
    // growing the list.
    if (play.m_nStage > 0 && play.m_nStage < play.m_vClearFlags.Count()) play.m_vClearFlags[play.m_nStage] = 1;
    // The flag and the result are recorded before the switch, because a new lap works on this same
    // play data.
    play.AddStageResult(play.m_strStageName.c_str(), play.m_nTotalScore);
    const cEdWorldEventPage* lpPage = CurrentWorldPage(play);
    // Without a page the value is 0, which takes the default way back to the map.
    switch (lpPage ? lpPage->m_nAfterGameClear : 0) {
    case 1:                             // "2周目へ突入"
        play.StartNewLap();
        return SCENE_WORLD_MAP;
    case 2:                             // "タイトルへ戻る"
        return SCENE_TITLE;
    default:
        return SCENE_WORLD_MAP;
    }
}

void ResetWorldMapMemory() { s_Memory = MapMemory{}; }

// ---------------------------------------------------------------------------------------------
// The scene.

cWorldMapScene::cWorldMapScene()
{
    // The order must match the numbers the methods put into m_nSubState: 1 walks, 2 confirms, 3
    // leaves.
    m_vHandlers = { cScene::FadeInState, MapState, ConfirmState, cScene::LeaveState };
    // 15 is 1 + 2 + 4 + 8, the four button bits that the handlers of this scene test.
    m_nButtonMask = 15;
}

cWorldMapScene::~cWorldMapScene()
{
    DDReleaseSurfaceVector(m_vSurfaces);
    for (int slot : { SYSBMP_WORLD_BACK, SYSBMP_WORLD_MAP_CHIP, SYSBMP_WORLD_EVENT, SYSBMP_ACCESSORY, SYSBMP_WINDOW })
        DDReleaseSurface(Slot(slot));
}

void cWorldMapScene::Enter()
{
    // SendMessage returns once the window has handled the request, so the music request is dealt
    // with before the surfaces are loaded.
    SendMessageA(GetMainWindow(), REQUEST_MUSIC, 1, 0);
    // The background picture is the map's own, when it has one inside the project.
    std::vector<int> slots = { SYSBMP_WORLD_MAP_CHIP, SYSBMP_WORLD_EVENT, SYSBMP_ACCESSORY, SYSBMP_WINDOW };
    if (g_WorldMap.m_bBgImage && IsInsideProject(g_WorldMap.m_strBgImage)) {
        // The name has to be in the table row before DDCreateTableSurfaces reads it below;
        // snprintf cuts a name that is too long and still terminates it.
        snprintf(g_SystemBitmapTable[SYSBMP_WORLD_BACK].szFileName, MAX_PATH, "%s", g_WorldMap.m_strBgImage.c_str());
        slots.push_back(SYSBMP_WORLD_BACK);
    }
    cVector<DDBITMAPDATA> records;
    // The order of the two vector surfaces matters: MapSurface takes index 0 and RankingSurface
    // index 1.
    if (!DDCreateTableSurfaces(g_SystemSurfaces, slots.data(), (int)slots.size()) ||
        !DDCreateSurfaceInVector(m_vSurfaces, records, 640, 480, 0, 0, 0, nullptr) ||
        !DDCreateSurfaceInVector(m_vSurfaces, records, RANKING_VIEW_WIDTH, RANKING_VIEW_HEIGHT, 1, 0, 0, nullptr)) {
        // The close message is only queued here; the exception then leaves Enter before anything
        // uses the surfaces.
        PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
        throw SceneFailure{ "world map surfaces" };
    }
    g_CursorStack.Reset();
    // Coming from the title, the remembered cell may belong to another story, so it restarts at
    // the loaded position; otherwise a refused world could send the walker to a cell of the
    // earlier game.
    if (g_SceneManager.m_nPrevious == SCENE_TITLE) {
        s_Memory.nPreviousX = g_PlayData.m_nMapX;
        s_Memory.nPreviousY = g_PlayData.m_nMapY;
    }
    m_nFacing = g_PlayData.m_nMapFacing;
    // The order counts: the cursor gives the cell and the view, the page is looked up from the
    // cell, and NoteWorld and DrawMap below need both.
    SetCursor(g_PlayData.m_nMapX, g_PlayData.m_nMapY);
    LookAtCursor();
    DrawRankingSurface();
    if (IsWorldPage(m_lpPage)) {
        NoteWorld();
        m_nNotedX = m_nX;
        m_nNotedY = m_nY;
    }
    // A negative slot number means there is no slot to write to. SetCursor has already stored the
    // cell kept on the map, so that is the position saved.
    if (g_PlayData.m_bAutoSave && g_SceneManager.m_nPrevious == SCENE_STAGE && g_PlayData.m_nSaveSlot >= 0)
        SaveStoryInto(g_PlayData.m_nSaveSlot);
    DrawMap(MapSurface());
    s_Memory.nDrawnViewX = m_nViewX;
    s_Memory.nDrawnViewY = m_nViewY;
    m_nSubSubState = 0;
}

void cWorldMapScene::SetCursor(int x, int y)
{
    m_nX = std::clamp(x, 0, std::max(0, g_WorldMap.m_nWidth - 1));
    m_nY = std::clamp(y, 0, std::max(0, g_WorldMap.m_nHeight - 1));
    g_PlayData.m_nMapX = m_nX;
    g_PlayData.m_nMapY = m_nY;
    // 9 and 7 are the walker's fixed screen position in cells (288 / 32 and 224 / 32). Near the
    // left or top edge the view goes negative: at column 0 it starts at -9, and DrawMap leaves
    // nine columns without chips.
    m_nViewX = m_nX - 9;
    m_nViewY = m_nY - 7;
}

void cWorldMapScene::LookAtCursor()
{
    // Both pointers go stale in meaning when the cursor moves or the play data changes, so this
    // has to follow each SetCursor before the page is used.
    m_lpEvent = g_WorldMap.FindEvent(m_nX, m_nY);
    m_lpPage = ActivePage(m_lpEvent, g_PlayData);
}

void cWorldMapScene::MoveMapCursor(int directions)
{
    // Standing still must not touch the previous cell, or a refused confirmation would have
    // nowhere to send the walker back to.
    if (!(directions & (DIR_LEFT | DIR_RIGHT | DIR_UP | DIR_DOWN))) return;
    s_Memory.nPreviousX = m_nX;
    s_Memory.nPreviousY = m_nY;
    int x = m_nX, y = m_nY;
    // One direction is taken per call, left before right before up before down, so the walker
    // never moves diagonally.
    if (directions & DIR_LEFT) {
        m_nFacing = FACING_LEFT;
        x = std::max(0, x - 1);
    } else if (directions & DIR_RIGHT) {
        m_nFacing = FACING_RIGHT;
        x = std::min(g_WorldMap.m_nWidth - 1, x + 1);
    } else if (directions & DIR_UP) {
        m_nFacing = FACING_UP;
        y = std::max(0, y - 1);
    } else {
        m_nFacing = FACING_DOWN;
        y = std::min(g_WorldMap.m_nHeight - 1, y + 1);
    }
    // The target cell is judged before the cursor moves. An event with a valid page overrides the
    // chip: it opens an impassable chip unless the page is a wall, and a wall page blocks an open
    // one.
    const cEdWorldEventPage* lpPage = ActivePage(g_WorldMap.FindEvent(x, y), g_PlayData);
    if ((!lpPage && IsImpassableChip(x, y)) || (lpPage && lpPage->m_nType == WORLD_EVENT_WALL)) return;  // the walker only turns
    SetCursor(x, y);
    // Stored once the step is accepted; after a mere turn m_nFacing differs from the play data
    // until the next step or the start of a stage.
    g_PlayData.m_nMapFacing = m_nFacing;
    // A step against the map's edge leaves the view as it was, and this check then saves redrawing
    // the whole map.
    if (m_nViewX != s_Memory.nDrawnViewX || m_nViewY != s_Memory.nDrawnViewY) {
        DrawMap(MapSurface());
        s_Memory.nDrawnViewX = m_nViewX;
        s_Memory.nDrawnViewY = m_nViewY;
    }
}

void cWorldMapScene::NoteWorld()
{
    if (!m_lpPage) return;
    g_PlayData.SetStageName(m_lpPage->m_strStartStage.c_str());
    m_nBestScore = g_PlayData.FindStageResult(g_PlayData.m_strStageName.c_str());
    // The best score above is needed even when rankings are off, so this exit comes after it.
    if (!g_SceneManager.m_bRankings) return;
    LoadStageRankings(GAME_STORY, g_PlayData.m_strStageName.c_str(), false);
    g_PlayData.m_nRankingGenre = 0;
    g_PlayData.StepRankingGenre(GAME_STORY, 0);
    DrawRankingSurface();
}

void cWorldMapScene::DrawRankingSurface()
{
    DDSURFACEDATA* lpSurface = RankingSurface();
    if (!lpSurface) return;
    // The surface is reused for each world and ranking kind, so what was drawn before has to go
    // first.
    DDClear(lpSurface, 0);
    int kind = std::clamp((int)g_PlayData.m_nRankingGenre, 0, RANKING_GENRE_COUNT - 1);
    DrawRankingOfSet(g_Rankings, lpSurface, 0, 0, kind, -1);
}

// Buttons 3 and 4 over a world: the ranking window on or off, the next ranking kind. True when
// the ranking shown changed.
bool cWorldMapScene::RankingButtons(int buttons)
{
    bool rankings = g_System.m_Rankings.At(GAME_STORY).m_bOn != 0;
    if (buttons & 4) {
        if (rankings) {
            PlaySE(6);
            g_PlayData.m_bRankingView = !g_PlayData.m_bRankingView;
        } else {
            // With rankings switched off in the system settings the button can only hide the
            // window, never open it.
            g_PlayData.m_bRankingView = 0;
        }
        DrawRankingSurface();
        return true;
    }
    if ((buttons & 8) && rankings) {
        // With a single enabled kind there is nothing to step to, so neither the sound nor the
        // step happens.
        if (CountEnabledItems(GAME_STORY) >= 2) {
            PlaySE(6);
            g_PlayData.StepRankingGenre(GAME_STORY, 1);
        }
        DrawRankingSurface();
        return true;
    }
    return false;
}

void cWorldMapScene::OpenConfirmation()
{
    g_CursorStack.Push(cCursorStack::PUSH_ZERO);
    // Step 0 makes StageConfirm do its first-frame work, the loading of the stage, again for each
    // confirmation.
    m_nSubSubState = 0;
    m_nSubState = 2;
}

void cWorldMapScene::MapCursor()
{
    cInput& input = g_vInput.At(0);
    MoveMapCursor(input.m_wDirection);
    if (input.m_wDirection) PlaySE(0);
    LookAtCursor();
    if (IsWorldPage(m_lpPage)) {
        // NoteWorld may load rankings, so it runs when the walker reaches another world and not on
        // each frame spent on the same one.
        if (m_nX != m_nNotedX || m_nY != m_nNotedY) {
            NoteWorld();
            m_nNotedX = m_nX;
            m_nNotedY = m_nY;
        }
        // A world that blocks the way opens its confirmation on arrival, without a button press.
        if (!IsPassableOrCleared(*m_lpPage, g_PlayData)) {
            OpenConfirmation();
            return;
        }
        if (input.m_wButton & 1) {
            // A cleared world can be entered again only if its page allows it; otherwise button 1
            // does nothing here.
            if (!IsWorldCleared(*m_lpPage, g_PlayData) || m_lpPage->m_bPlayAfterClear) {
                OpenConfirmation();
                return;
            }
        } else {
            RankingButtons(input.m_wButton);
        }
    }
    if (input.m_wButton & 2) {
        PlaySE(4);
        m_nSubSubState = 0;
        m_nSubState = 3;
        g_SceneManager.m_nNext = SCENE_WORLD_MAP_MENU;
        return;
    }
    // Frames that open the confirmation or the menu return earlier, so this draws only while the
    // walker stays in the walking state.
    Draw(true);
}

bool cWorldMapScene::LoadWorldStage()
{
    // The conditional yields a temporary string in both cases; binding it to a const reference
    // keeps it alive to the end of the function, for the error message too.
    const std::string& path = m_lpPage ? m_lpPage->m_strStartStage : std::string();
    if (IsInsideProject(path) && LoadPlayStage(path.c_str(), 1, &g_PlayingStage)) return true;
    ReportError("ステージファイル %s が読み込めません！", path.c_str());
    return false;
}

void cWorldMapScene::StartStage()
{
    // Subtracting the address of the first element turns the pointers into the indices
    // StartWorldStage stores: the third event gives 2. Both pointers must still point into the
    // current map's lists.
    int nEvent = m_lpEvent ? (int)(m_lpEvent - &g_WorldMap.m_Events[0]) : -1;
    int nPage = m_lpEvent && m_lpPage ? (int)(m_lpPage - &m_lpEvent->m_Pages[0]) : -1;
    StartWorldStage(g_PlayData, nEvent, nPage);
    m_nSubSubState = 0;
    m_nSubState = 3;
    g_SceneManager.m_nNext = SCENE_STAGE;
}

void cWorldMapScene::StageConfirm()
{
    // Static, so the answer of the first frame lasts through the later ones; each new confirmation
    // sets it again before it is read.
    static bool s_bStageLoaded;
    CursorEntry* lpCursor = g_CursorStack.Top();
    if (m_nSubSubState == 0) {
        PlaySE(1);
        s_bStageLoaded = LoadWorldStage();
        // The cursor starts on the second item, the one that declines, so a quick second press of
        // button 1 does not start the stage.
        lpCursor->nRow = 1;
        m_nSubSubState = 1;
    }
    cInput& input = g_vInput.At(0);
    int x = MenuTextLeft(304, CONFIRM_TERM, 2, 1);
    g_CursorStack.MoveGrid(input.m_wDirection, x, CONFIRM_Y, 0, 16, 1, 2);
    if (input.m_wDirection & (DIR_UP | DIR_DOWN)) PlaySE(0);
    if (input.m_wButton & 1) {
        PlaySE(1);
        // If loading failed, choosing the first item goes back to the map like declining;
        // LoadWorldStage has already shown the error.
        if (lpCursor->nRow == 0 && s_bStageLoaded) {
            // The walker may have turned without stepping, and MoveMapCursor does not store such a
            // turn, so the facing is saved before leaving.
            g_PlayData.m_nMapFacing = m_nFacing;
            StartStage();
            return;
        }
        CancelConfirmation();
        return;
    }
    if (input.m_wButton & 2) {
        PlaySE(2);
        CancelConfirmation();
        return;
    }
    RankingButtons(input.m_wButton);
    Draw(true);
    DrawMenuItems(x, CONFIRM_Y, CONFIRM_TERM, 2, 1);
    DrawCursor(lpCursor->nX, lpCursor->nY);
}

// Back on the map: a world that cannot be walked over sends the walker back to the cell it came
// from (else the confirmation would open again at once).
void cWorldMapScene::CancelConfirmation()
{
    g_CursorStack.Pop(cCursorStack::POP_KEEP);
    if (m_lpPage && !IsPassableOrCleared(*m_lpPage, g_PlayData)) {
        SetCursor(s_Memory.nPreviousX, s_Memory.nPreviousY);
        LookAtCursor();
        // SetCursor only changes the view's numbers; the map surface still shows the old view
        // until it is drawn again.
        DrawMap(MapSurface());
        s_Memory.nDrawnViewX = m_nViewX;
        s_Memory.nDrawnViewY = m_nViewY;
    }
    m_nSubSubState = 0;
    m_nSubState = 1;
}

void cWorldMapScene::FadeIn()
{
    if (g_Display.nBpp == 8) DrawRankingSurface();
    // After a return from a stage the world's name, score and ranking stay hidden during the fade,
    // because the walker may be moved off this world when it ends.
    Draw(!g_PlayData.m_bReturnToMap);
    if (!StepFadeIn()) return;
    m_nSubState = 1;
    // Copied before it is cleared, as the choice below still depends on it.
    bool returned = g_PlayData.m_bReturnToMap != 0;
    g_PlayData.m_bReturnToMap = 0;
    if (!IsWorldPage(m_lpPage)) return;
    if (returned) {
        // An uncleared world is left even when it could be walked over. Returning afterwards skips
        // the automatic start below.
        if (!IsWorldCleared(*m_lpPage, g_PlayData)) {
            SetCursor(s_Memory.nPreviousX, s_Memory.nPreviousY);
            LookAtCursor();
            DrawMap(MapSurface());
            s_Memory.nDrawnViewX = m_nViewX;
            s_Memory.nDrawnViewY = m_nViewY;
        }
        return;
    }
    // Standing on a world that cannot be walked over (a new story that starts on one): it starts.
    if (g_SceneManager.m_nPrevious != SCENE_WORLD_MAP_MENU && !IsPassableOrCleared(*m_lpPage, g_PlayData)) {
        if (!LoadWorldStage()) {
            PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
            return;
        }
        // Replaces the walking state set above with the leaving state.
        StartStage();
        // The previous cell becomes this one, so coming back without clearing keeps the walker
        // here, and MapCursor then opens the confirmation.
        s_Memory.nPreviousX = m_nX;
        s_Memory.nPreviousY = m_nY;
    }
}

void cWorldMapScene::Leave()
{
    Draw(true);
    if (StepFadeOut()) FinishLeaving(true);
}

// ---------------------------------------------------------------------------------------------
// Drawing.

void cWorldMapScene::DrawMap(DDSURFACEDATA* lpSurface)
{
    if (!lpSurface) return;
    const cEdWorldMap& map = g_WorldMap;
    DDClear(lpSurface, (DWORD)map.m_nBgColor);
    DDBeginBatch(FALSE);                // some 300 copies, in order: background, chips, events
    DDSURFACEDATA* lpBack = Slot(SYSBMP_WORLD_BACK);
    // The picture moves with the map. At view column -9 it is placed at x 288 from its own left
    // edge; at view column 3 it is placed at 0 and read from x 96.
    if (map.m_bBgImage && lpBack->nWidth > 0)
        DDBltFast(lpSurface, std::max(-m_nViewX, 0) * CELL, std::max(-m_nViewY, 0) * CELL, 640, 480, lpBack,
                  std::max(m_nViewX, 0) * CELL, std::max(m_nViewY, 0) * CELL, DDBLT_OPAQUE);
    DDSURFACEDATA* lpChips = Slot(SYSBMP_WORLD_MAP_CHIP);
    for (int row = 0; row < VIEW_ROWS; ++row) {
        int y = m_nViewY + row;
        // Cells beyond the map are skipped before WorldCellIndex, which would otherwise clamp them
        // and repeat the edge cells.
        if (y < 0 || y >= map.m_nHeight) continue;
        for (int column = 0; column < VIEW_COLUMNS; ++column) {
            int x = m_nViewX + column;
            if (x < 0 || x >= map.m_nWidth) continue;
            int index = WorldCellIndex(x, y);
            int chip = index < map.m_Cells.Count() ? map.m_Cells[index] : -1;
            if (chip < 0 || chip >= map.m_Chips.Count() || map.m_Chips[chip].m_nGraphic < 0) continue;
            // Graphics are numbered row by row, five to a row: number 7 is column 2, row 1, read
            // from (64, 32).
            int n = map.m_Chips[chip].m_nGraphic;
            DDBltFast(lpSurface, column * CELL, row * CELL, CELL, CELL, lpChips, (n % CHIPS_PER_ROW) * CELL,
                      (n / CHIPS_PER_ROW) * CELL, DDBLT_KEYED);
        }
    }
    DDSURFACEDATA* lpEvents = Slot(SYSBMP_WORLD_EVENT);
    for (const cEdWorldEvent& event : map.m_Events) {
        int column = event.m_nX - m_nViewX, row = event.m_nY - m_nViewY;
        if (column < 0 || column >= VIEW_COLUMNS || row < 0 || row >= VIEW_ROWS) continue;
        const cEdWorldEventPage* lpPage = ActivePage(&event, g_PlayData);
        if (!lpPage) continue;
        // The sheet has one row per graphic, with the uncleared picture at x 0 and the cleared one
        // at x 32.
        DDBltFast(lpSurface, column * CELL, row * CELL, CELL, CELL, lpEvents, IsWorldCleared(*lpPage, g_PlayData) ? CELL : 0,
                  lpPage->m_nGraphic * CELL, DDBLT_KEYED);
    }
    // Pairs with DDBeginBatch; the early exit for a missing surface lies before both, so a batch
    // is not left open.
    DDFlushBatch();
}

void cWorldMapScene::DrawWalker()
{
    static const POINT Frames[4] = { { 0, 64 }, { 64, 64 }, { 64, 96 }, { 0, 96 } };   // down, up, left, right
    // Runs from 1 to 80: the first 40 calls show one picture, the next 40 the one 32 pixels to its
    // right. At 41, facing up, the source is (96, 64).
    if (++s_Memory.nWalker > WALKER_FRAMES) s_Memory.nWalker = 1;
    POINT source = Frames[std::clamp(m_nFacing, 0, 3)];
    DDBltFast(&BackBuffer, WALKER_X, WALKER_Y, CELL, CELL, Slot(SYSBMP_ACCESSORY),
              source.x + (s_Memory.nWalker > WALKER_FRAMES / 2 ? CELL : 0), source.y, DDBLT_KEYED);
}

void cWorldMapScene::DrawLives()
{
    int lives = g_PlayData.m_nLives;
    bool unlimited = lives == UNLIMITED_LIVES;
    int digits = unlimited ? 1 : (int)FormatText("%d", lives).size();
    // Keeps the window's right edge at 621 whatever the number: one digit starts at 589 and is 32
    // wide, two digits start at 573 and are 48 wide.
    int x = 605 - digits * 16;
    Font& font = g_Fonts[FONT_SYSTEM];
    font.DrawWindow(&BackBuffer, x, 17, (digits + 1) * 16, 20);
    DDBltFast(&BackBuffer, x, 19, 16, 16, Slot(SYSBMP_ACCESSORY), 0, 48, DDBLT_KEYED);
    if (unlimited) font.DrawText(&BackBuffer, x + 16, 19, "∞");
    else font.DrawTextF(&BackBuffer, x + 16, 19, "%d", lives);
}

void cWorldMapScene::Draw(bool bInfo)
{
    if (DDSURFACEDATA* lpMap = MapSurface()) {
        // A lost surface no longer holds its picture, so it is drawn anew before the copy.
        if (lpMap->bLost) {
            DrawMap(lpMap);
            lpMap->bLost = 0;
        }
        DDBltFast(&BackBuffer, 0, 0, 640, 480, lpMap, 0, 0, DDBLT_OPAQUE);
    }
    DrawWalker();
    if (g_System.m_bLivesOnMap) DrawLives();
    if (!bInfo || !IsWorldPage(m_lpPage)) return;
    DDSURFACEDATA* lpRanking = RankingSurface();
    if (g_System.m_Rankings.At(GAME_STORY).m_bOn && g_PlayData.m_bRankingView && lpRanking) {
        if (lpRanking->bLost) {
            DrawRankingSurface();
            lpRanking->bLost = 0;
        }
        DDBltFast(&BackBuffer, RANKING_X, RANKING_Y, RANKING_VIEW_WIDTH, RANKING_VIEW_HEIGHT, lpRanking, 0, 0, DDBLT_KEYED);
    }
    bool score = g_System.m_bStoryHighScore && m_nBestScore > 0;
    // With a score the name moves up to 184 and the score takes 204; without one the name itself
    // sits at 204.
    int y = score ? 184 : 204;
    Font& font = g_Fonts[FONT_SYSTEM];
    const std::string& name = m_lpPage->m_strWorldName;
    if (!name.empty()) {
        int chars = CountChars(name.c_str());
        // Centres the name on x 304, the middle of the walker, at 16 pixels a character: five
        // characters run from 264 to 344.
        font.DrawTextWindow(&BackBuffer, 304 - 8 * chars, y, 16 * chars, 16, name.c_str(), 0);
    }
    if (score) {
        std::string text = FormatText("%s%d", g_System.m_strTerms.At(SCORE_TERM).c_str(), m_nBestScore);
        int chars = CountChars(text.c_str());
        font.DrawTextWindow(&BackBuffer, 304 - 8 * chars, y + 20, 16 * chars, 16, text.c_str(), 0);
    }
}
