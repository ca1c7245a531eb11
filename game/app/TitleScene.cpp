// The title scene and the starts of a play.
#include "game/app/TitleScene.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameApp.h"
#include "game/app/MainWnd.h"
#include "game/app/ReplayKeys.h"
#include "game/app/Input.h"
#include "game/data/GameGlobals.h"
#include "game/data/MenuText.h"
#include "game/data/ReplayFile.h"
#include "game/data/StageLoad.h"
#include "game/engine/Draw.h"
#include "model/ProjectFiles.h"
#include "model/ProjectGlobals.h"
#include "core/Cursor.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/SjisText.h"

namespace {

// Runs the title screen as a small state machine in which m_nSubState selects the handler: 0 fades
// in, 1 is the menu, 2 the story slot list, 3 fades out. Entering loads the system pictures,
// gathers the enabled items into m_nItemIds and draws the menu once into a surface of its own,
// which later frames mostly just copy. A chosen item prepares the shared g_PlayData and
// g_SceneManager, and the fade-out starts only after m_nNext is set. The free functions at the end
// put g_PlayData into its starting state for a story or a single stage.
const int TITLE_SLOTS[] = { SYSBMP_TITLE, SYSBMP_GAME_MODE, SYSBMP_ACCESSORY, SYSBMP_WINDOW };
const int SLOT_LIST_X = 152, SLOT_LIST_Y = 160, SLOT_ROW = 16;
// What the player may do about a story slot whose file is damaged.
const char DAMAGED_SLOT_HINT[] = "別のスロットを選ぶか、このスロットにセーブしてください。セーブすると、破損したファイルは別の名前で残します。";

// The scene each menu item leads to.
const int ItemScenes[7] = { SCENE_WORLD_MAP, SCENE_WORLD_MAP, SCENE_CHALLENGE, SCENE_STAGE, SCENE_STAGE,
                            SCENE_OPTIONS, -1 };

DDSURFACEDATA& Slot(int n) { return g_SystemSurfaces[n]; }

void ResetLives(int mode)
{
    // Unlimited lives go unreduced into both fields. Otherwise a setting of 3 gives
    // m_nInitialLives 3 and m_nLives 2.
    if (g_System.m_bbInfiniteLives.At(mode)) {
        g_PlayData.m_nInitialLives = g_PlayData.m_nLives = UNLIMITED_LIVES;
    } else {
        g_PlayData.m_nInitialLives = g_System.m_nnLives.At(mode);
        g_PlayData.m_nLives = g_PlayData.m_nInitialLives - 1;
    }
}

} // namespace

cTitleScene::cTitleScene()
{
    // The order is fixed: the handlers below write 1, 2 and 3 into m_nSubState as positions in
    // this list.
    m_vHandlers = { cScene::FadeInState, MenuState, SlotState, cScene::LeaveState };
    m_nButtonMask = 3;
}

cTitleScene::~cTitleScene()
{
    // The surfaces in g_SystemSurfaces are global and outlive the scene, so what Enter created is
    // released here, from the same slot list.
    DDReleaseSurfaceVector(m_vSurfaces);
    for (int slot : TITLE_SLOTS) DDReleaseSurface(&Slot(slot));
}

bool cTitleScene::PictureMenu() const { return g_System.m_bTitleImage != 0; }

void cTitleScene::Enter()
{
    SendMessageA(GetMainWindow(), REQUEST_MUSIC, 0, 0);
    // A failure only posts the close request; Enter still runs to its end, and the window thread
    // ends the program later.
    if (!DDCreateTableSurfaces(g_SystemSurfaces, TITLE_SLOTS, 4)) PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
    g_CursorStack.Reset();
    m_nItems = 0;
    const cVector<cEdSysMenuItem>& menu = g_System.m_TitleMenu;
    // Disabled items leave no gap: with ids 0, 2 and 5 enabled, rows 0 to 2 hold 0, 2 and 5. The
    // limit of 7 is the size of m_nItemIds.
    for (int id = 0; id < menu.Count() && m_nItems < 7; ++id)
        if (menu[id].m_bEnabled) m_nItemIds[m_nItems++] = id;
    // At least one row must exist: the row clamp in Menu and the height of the menu surface depend
    // on it.
    if (m_nItems == 0) m_nItemIds[m_nItems++] = 0;
    CursorEntry* lpCursor = g_CursorStack.Top();
    // Opens on the item chosen last; a mode that is not in the list matches no row.
    for (int i = 0; i < m_nItems; ++i)
        if (m_nItemIds[i] == g_SceneManager.m_nPlayMode) lpCursor->nRow = i;
    // Needs the pictures loaded above. The picture starts 32 pixels right of m_nMenuLeft, behind
    // the cursor column, so 288 centres it on x 320: a width of 256 gives left 160 and a picture
    // from 192 to 448.
    m_nMenuLeft = PictureMenu() ? 288 - Slot(SYSBMP_GAME_MODE).nWidth / 2 : 192;
    lpCursor->nX = m_nMenuLeft;
    lpCursor->nY = MENU_TOP + 32 * lpCursor->nRow;
    MakeMenuSurface();
    m_nSubSubState = 0;
}

void cTitleScene::MakeMenuSurface()
{
    // The surfaces go before their entries; after clear() there would be nothing left to release
    // them by.
    DDReleaseSurfaceVector(m_vSurfaces);
    m_vSurfaces.clear();
    int width;
    if (PictureMenu()) {
        width = Slot(SYSBMP_GAME_MODE).nWidth + 32;
    } else {
        int longest = 0;
        for (int i = 0; i < m_nItems; ++i)
            longest = std::max(longest, CountChars(g_System.m_TitleMenu.At(m_nItemIds[i]).m_strText.c_str()));
        // 32 pixels for the cursor column and one of margin on either side: 5 characters give 194,
        // of which DrawMenu's window fills 192.
        width = longest * 32 + 34;
    }
    cVector<DDBITMAPDATA> records;
    if (!DDCreateSurfaceInVector(m_vSurfaces, records, width, m_nItems * 32 + 2, 1, 0, 0, nullptr)) {
        PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
        return;
    }
    DrawMenu(&m_vSurfaces.At(0));
}

void cTitleScene::DrawMenu(DDSURFACEDATA* lpSurface)
{
    DDClear(lpSurface, 0);
    if (PictureMenu()) {
        // The source row follows the item id, the target row the list position: id 5 in row 1 is
        // cut from y 160 and put at y 32.
        for (int i = 0; i < m_nItems; ++i)
            DDBltFast(lpSurface, 32, 32 * i, Slot(SYSBMP_GAME_MODE).nWidth, 32, &Slot(SYSBMP_GAME_MODE), 0,
                      32 * m_nItemIds[i], DDBLT_KEYED);
        return;
    }
    g_Fonts[FONT_LARGE].DrawWindow(lpSurface, 1, 1, lpSurface->nWidth - 2, lpSurface->nHeight - 2);
    for (int i = 0; i < m_nItems; ++i)
        g_Fonts[FONT_LARGE].DrawText(lpSurface, 32, 32 * i, g_System.m_TitleMenu.At(m_nItemIds[i]).m_strText.c_str());
}

void cTitleScene::Draw()
{
    DDBltFast(&BackBuffer, 0, 0, 640, 480, &Slot(SYSBMP_TITLE), 0, 0, DDBLT_OPAQUE);
    if (m_vSurfaces.Count()) {
        DDSURFACEDATA& menu = m_vSurfaces[0];
        // A lost surface has no usable picture any more, so the menu is drawn into it again before
        // it is copied.
        if (menu.bLost) {
            DrawMenu(&menu);
            menu.bLost = 0;
        }
        DDBltFast(&BackBuffer, m_nMenuLeft, MENU_TOP, menu.nWidth, menu.nHeight, &menu, 0, 0, DDBLT_KEYED);
    }
    CyclePalette();
}

void cTitleScene::FadeIn()
{
    // At 8 bits the menu surface is drawn anew in every frame of the fade; at other depths the one
    // drawn by Enter serves.
    if (g_Display.nBpp == 8 && m_vSurfaces.Count()) DrawMenu(&m_vSurfaces[0]);
    Draw();
    if (StepFadeIn()) m_nSubState = 1;
}

void cTitleScene::Menu()
{
    cInput& input = g_vInput.At(0);
    g_CursorStack.MoveGrid(input.m_wDirection, m_nMenuLeft, MENU_TOP, 0, 32, 1, m_nItems);
    if (input.m_wDirection & (DIR_UP | DIR_DOWN)) PlaySE(0);
    CursorEntry* lpCursor = g_CursorStack.Top();
    // The cursor is added here and not in Draw, so the fade-in shows the menu without it. A frame
    // with button 1 pressed skips drawing.
    if (!(input.m_wButton & 1)) {
        Draw();
        DDBltFast(&BackBuffer, lpCursor->nX, lpCursor->nY, 32, 32, &Slot(SYSBMP_ACCESSORY), 0, 0, DDBLT_KEYED);
        return;
    }
    int id = m_nItemIds[std::min(std::max(lpCursor->nRow, 0), m_nItems - 1)];
    // Item 6 and ids beyond the table give -1, which passes by the HasScene test and is settled in
    // the switch.
    int scene = id >= 0 && id < 7 ? ItemScenes[id] : -1;
    if (scene >= 0 && !g_SceneManager.HasScene(scene)) {
        PlaySE(3);                      // a mode this game does not have
        return;
    }
    PlaySE(1);
    // Remembered even if the file choice below is cancelled; Enter looks for this id to place the
    // cursor.
    g_SceneManager.m_nPlayMode = id;
    auto useType = [](int type) {
        g_SceneManager.m_nGameType = type;
        g_SceneManager.m_bRankings = g_System.m_Rankings.At(type).m_bOn;
    };
    switch (id) {
    case PLAYMODE_NEW_STORY:
        useType(GAME_STORY);
        NewStory();
        break;
    case PLAYMODE_CONTINUE:
        useType(GAME_STORY);
        // The slot list gets a cursor entry of its own, so the menu row is still there when button
        // 2 pops it. Sub-sub-state 0 makes the list read the slots first.
        g_CursorStack.Push(cCursorStack::PUSH_ZERO);
        m_nSubState = 2;
        m_nSubSubState = 0;
        return;
    case PLAYMODE_CHALLENGE:
        useType(GAME_CHALLENGE);
        // Without loadable challenge data the mode starts from fresh data, with one world entry
        // per world of the settings.
        if (!LoadChallengeData(g_PlayData)) {
            ResetPlayData(g_PlayData);
            g_PlayData.m_vWorlds.Reset(std::max(0, (int)g_System.m_nWorldCount));
        }
        break;
    case PLAYMODE_FREE:
        useType(GAME_FREE);
        // A cancelled or failed choice returns before m_nNext and m_nSubState are touched, so the
        // menu simply goes on.
        if (!SelectStageFile()) return;
        break;
    case PLAYMODE_REPLAY:
        useType(GAME_REPLAY);
        if (!RequestOpenReplay()) return;
        break;
    case PLAYMODE_OPTIONS:
        break;
    case 6:
        PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
        return;
    default:
        return;
    }
    g_SceneManager.m_nNext = scene;
    m_nSubState = 3;
}

void cTitleScene::SaveSlotList()
{
    CursorEntry* lpCursor = g_CursorStack.Top();
    // First frame only: the slot files are read once per visit, not in every frame.
    if (m_nSubSubState == 0) {
        *lpCursor = CursorEntry{};
        m_nSlotScroll = 0;
        LoadAllStorySlots(g_vStorySlots);
        m_nSubSubState = 1;
    }
    cInput& input = g_vInput.At(0);
    int count = g_vStorySlots.Count();
    // Ten rows at most: 25 slots show 10 and scroll, 4 slots show 4.
    m_nVisibleSlots = std::min(count, 10);
    g_CursorStack.MoveList(input.m_wDirection, 1, m_nSlotScroll, SLOT_LIST_Y, SLOT_ROW, SLOT_LIST_X, m_nVisibleSlots,
                           count, 1);
    if (input.m_wDirection) PlaySE(0);
    if (input.m_wButton & 1) {
        if (!g_vStorySlots.At(lpCursor->nRow).m_bUsed) {
            PlaySE(3);
            return;
        }
        FileLoad status = FileLoad::OK;
        // Success leaves the slot's game in g_PlayData, which the world map then continues; status
        // tells the message why a load failed.
        if (!LoadStorySlot(g_PlayData, lpCursor->nRow, &status)) {
            // The slot's game is not replaced by a fresh one: the player learns which file is
            // kept and why, and what a save into the slot would do with it; the list stays.
            std::string path;
            MakeStorySlotPath(path, lpCursor->nRow);
            PlaySE(3);
            ReportError("%s", LoadFailureText(path, status, DamagedFileText(path) + "\n" + DAMAGED_SLOT_HINT).c_str());
            return;
        }
        PlaySE(1);
        g_SceneManager.m_nNext = SCENE_WORLD_MAP;
        m_nSubState = 3;
        return;
    }
    if (input.m_wButton & 2) {
        PlaySE(2);
        // Drops the list's entry, so the menu's own row is on top again.
        g_CursorStack.Pop(cCursorStack::POP_KEEP);
        m_nSubState = 1;
        m_nSubSubState = 0;
        return;
    }
    DDBltFast(&BackBuffer, 0, 0, 640, 480, &Slot(SYSBMP_TITLE), 0, 0, DDBLT_OPAQUE);
    CyclePalette();
    DrawStorySlot(SLOT_LIST_X, SLOT_LIST_Y, g_vStorySlots, m_nSlotScroll, m_nVisibleSlots);
    DDBltFast(&BackBuffer, lpCursor->nX, lpCursor->nY, 16, 16, &Slot(SYSBMP_ACCESSORY), 64, 0, DDBLT_KEYED);
}

void cTitleScene::Leave()
{
    // Called every frame; the scene is handed on only once the fade has ended.
    if (StepFadeOut()) FinishLeaving(true);
}

bool SelectStageFile()
{
    return SendRequestAndWait(REQUEST_STAGE_FILE, 0);
}

bool StartStagePlay(const char* lpPath, int bSearch)
{
    // A copy, because MakeRelativePath changes it below; null becomes an empty path.
    std::string path = lpPath ? lpPath : "";
    // The reset comes before the load, so a failed load also leaves the play data emptied.
    ResetPlayData(g_PlayData);
    if (!LoadPlayStage(path.c_str(), bSearch, &g_PlayingStage)) return false;
    g_PlayData.m_nStage = 1;
    g_PlayData.m_nArea = 1;
    if (g_bSingleStageTest) g_PlayData.m_nInitialLives = g_PlayData.m_nLives = UNLIMITED_LIVES;
    else ResetLives(MODE_FREE);
    // Only after the load, which uses the path as it was given.
    MakeRelativePath(path);
    g_PlayData.SetStageName(path.c_str());
    return true;
}

void NewStory()
{
    // Must come first, or it would wipe the start position and lives set below.
    ResetPlayData(g_PlayData);
    g_PlayData.m_nMapX = g_WorldMap.m_nStartX;
    g_PlayData.m_nMapY = g_WorldMap.m_nStartY;
    ResetLives(MODE_STORY);
}
