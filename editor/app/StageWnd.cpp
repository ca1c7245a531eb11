// The stage editor window: creation, menu, toolbar and status bar, commands, keys, the palette
// windows it owns, the undo commands and the callbacks of the windows it opened.
#include "editor/app/StageWnd.h"
#include "core/Cursor.h"
#include "core/Path.h"
#include "core/Report.h"
#include "editor/shared/AppState.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/EditorWindows.h"
#include "editor/app/MainWnd.h"
#include "editor/shared/PaletteKinds.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/ProjectOptionSheet.h"
#include "editor/shared/UnfinishedPaletteSave.h"
#include "editor/shared/WorldMapEdit.h"
#include "model/EdData.h"
#include "model/CommonPaletteJournal.h"
#include "model/EditorGlobals.h"
#include "model/ProjectFiles.h"
#include <algorithm>

namespace {

const int CELL = 32;
// The largest view shows 640 / 32 = 20 columns and 480 / 32 = 15 rows.
const int VIEW_MAX_WIDTH = 640, VIEW_MAX_HEIGHT = 480;

// Both tables are indexed by palette kind, so their order must follow the KIND_ values. A kind has
// separate ids for its menu item and its button, and CommandTable leads both to the same handler.
const UINT KIND_MENU[PALETTE_KIND_COUNT] = { CMD_KIND_BLOCK, CMD_KIND_CHARA, CMD_KIND_ITEM };
const UINT KIND_BUTTON[PALETTE_KIND_COUNT] = { CMD_KIND_BLOCK_BUTTON, CMD_KIND_CHARA_BUTTON, CMD_KIND_ITEM_BUTTON };

// Menu items and toolbar buttons enabled only while a stage is open.
const UINT STAGE_COMMANDS[] = {
    CMD_CLOSE_STAGE, CMD_SAVE_STAGE_AS, CMD_SAVE_STAGE, CMD_UNDO, CMD_REDO, CMD_KIND_BLOCK, CMD_KIND_CHARA,
    CMD_KIND_ITEM, CMD_CLEAR_BLOCKS, CMD_CLEAR_CHARAS, CMD_CLEAR_ITEMS, CMD_STAGE_SETTINGS, CMD_LOAD_STAGE_PALETTE,
    CMD_SAVE_STAGE_PALETTE, CMD_STAGE_OPTIONS, CMD_TEST_PLAY, CMD_KIND_BLOCK_BUTTON, CMD_KIND_CHARA_BUTTON,
    CMD_KIND_ITEM_BUTTON, CMD_TEST_PLAY_BUTTON,
};

// The placement record of a palette window and of the group-info window.
cEdWindowPos& PalettePlacement(int bStage, int kind) { return EditConfig.m_WindowPos[WINPOS_COMMON_BLOCK + 2 * kind + (bStage ? 1 : 0)]; }
cEdWindowPos& GroupInfoPlacement()                   { return EditConfig.m_WindowPos[WINPOS_GROUP_INFO]; }

// Shown without activation, so that a palette coming up does not take the keyboard from the window
// in use. A null handle, from a window that was not made, is ignored.
void ShowHandle(HWND hWnd, bool bShow)
{
    if (hWnd) ShowWindow(hWnd, bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
}

bool StageOpen() { return StageEdit.m_bStageOpen != 0; }

// The common palette and the open stage's palettes, cells and music as a save writes them, each
// record checked against the database and the system settings: the records copy what they take
// from those (a sword's time, a reference to an entry that is gone), so a change there can change
// what a save writes.
std::vector<uint8_t> CommonPaletteData()
{
    return WriteDataBytes([](cDataStream& stream) { CommonPalette.Write(stream); });
}

std::vector<uint8_t> StageData()
{
    if (!StageOpen()) return {};
    return WriteDataBytes([](cDataStream& stream) {
        // These bytes are only compared with an earlier set from this same function, so what
        // matters is that each value that could change is in them and that the order stays the
        // same.
        stream.WriteU32((uint32_t)Stage.m_nBgm);
        cEdData::WriteList(Stage.m_vPalBlock, stream);
        cEdData::WriteList(Stage.m_vPalChara, stream);
        cEdData::WriteList(Stage.m_vPalItem, stream);
        cEdData::WriteList(Stage.m_vBlock, stream);
        cEdData::WriteList(Stage.m_vChara, stream);
        cEdData::WriteList(Stage.m_vItem, stream);
    });
}

template<class T>
void ClearLayer(cVector<T>& grid)
{
    // The records are cleared in place; the layer keeps its size, so cell indices stay valid.
    for (T& record : grid) record.Clear();
}

} // namespace

cStageWnd::cStageWnd(cWindow* lpParent)
    : cStageWndLink(IDD_STAGE, lpParent, 1, &g_WindowList)
{
    g_nFocusOwner = FOCUS_STAGE;
    SetLayout(VIEW_MAX_WIDTH, VIEW_MAX_HEIGHT, 384, 160, VIEW_MAX_WIDTH, VIEW_MAX_HEIGHT,
              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME, 1, 1, 1, 0, 3);
    // WM_DESTROY stores the window's rectangle in this record; until it holds a valid one, the
    // window opens at 50, 50.
    const cEdWindowPos& placement = EditConfig.m_WindowPos[WINPOS_STAGE];
    if (placement.m_bValid) SetRequestedPos(placement.m_nX, placement.m_nY);
    else SetRequestedPos(50, 50);
}

// The order matters: the sheets, the group window and the palettes were given this object as their
// stage window, so they have to go before its own window and the object do.
cStageWnd::~cStageWnd()
{
    // The windows this one owns, then its own window.
    CloseOpenedWindows();
    CloseEditorWindow(EW_GROUP_INFO);
    for (int bStage = 0; bStage < 2; ++bStage)
        for (int kind = 0; kind < PALETTE_KIND_COUNT; ++kind) SafeDelete(m_lpPalette[bStage][kind]);
    DestroyModeless();
    // Cleared only while it still points here, so that a stage window which has taken its place is
    // not lost.
    if (g_lpStageWnd == this) g_lpStageWnd = nullptr;
}

// The windows opened from this one and its palettes, which do not outlive the stage they were
// opened for.
void cStageWnd::CloseOpenedWindows()
{
    CloseEditorWindow(EW_NEW_STAGE);
    for (int kind = 0; kind < PALETTE_KIND_COUNT; ++kind) CloseEditorWindow(SheetOf(kind));
    CloseEditorWindow(EW_WORLD_MAP);
    CloseEditorWindow(EW_BITMAP_CONVERTER);
    CloseEditorWindow(EW_EDIT_OPTIONS);
}

// The menu and the toolbar must exist before ShowStageState, which enables and checks commands in
// both. m_bCreated is set at the end: until then OnPaint, AutoScroll and the WM_SIZE case do
// nothing of their own on the half-built window.
void cStageWnd::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBase(wParam, lParam);
    SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, (LPARAM)LoadIconA(m_hInstance, MAKEINTRESOURCEA(IDI_EDITOR)));
    m_hStatus = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_BOTTOM | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                m_hWnd, (HMENU)(INT_PTR)IDC_STATUS_BAR, m_hInstance, nullptr);
    SendMessageA(m_hStatus, SB_SIMPLE, TRUE, 0);
    m_hMenu = LoadMenuA(m_hInstance, MAKEINTRESOURCEA(IDR_STAGE_MENU));
    SetMenu(m_hWnd, m_hMenu);
    m_hToolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, 0, 0, 0, 0, m_hWnd,
                                 (HMENU)(INT_PTR)IDC_STAGE_TOOLBAR, m_hInstance, nullptr);
    m_hStageToolbar = m_hToolbar;

    // The buttons are added in groups because each group numbers its pictures from its own source:
    // kinds and plays both start at 0 but come from different bitmaps.
    cToolButton files[7], kinds[3], separator[1], plays[2];
    files[0].Set(STD_FILENEW, CMD_NEW_STAGE, TBSTATE_ENABLED, BTNS_BUTTON, "新規作成");
    files[1].Set(STD_FILEOPEN, CMD_OPEN_STAGE, TBSTATE_ENABLED, BTNS_BUTTON, "開く");
    files[2].Set(STD_FILESAVE, CMD_SAVE_STAGE, TBSTATE_ENABLED, BTNS_BUTTON, "上書き保存");
    files[3].Set(0, 0, 0, BTNS_SEP, nullptr);
    files[4].Set(STD_UNDO, CMD_UNDO, TBSTATE_ENABLED, BTNS_BUTTON, "元に戻す");
    files[5].Set(STD_REDOW, CMD_REDO, TBSTATE_ENABLED, BTNS_BUTTON, "やり直し");
    files[6].Set(0, 0, 0, BTNS_SEP, nullptr);
    kinds[0].Set(0, CMD_KIND_BLOCK_BUTTON, TBSTATE_ENABLED, BTNS_CHECKGROUP, "ブロックパレット");
    kinds[1].Set(1, CMD_KIND_CHARA_BUTTON, TBSTATE_ENABLED, BTNS_CHECKGROUP, "キャラパレット");
    kinds[2].Set(2, CMD_KIND_ITEM_BUTTON, TBSTATE_ENABLED, BTNS_CHECKGROUP, "アイテムパレット");
    separator[0].Set(0, 0, 0, BTNS_SEP, nullptr);
    plays[0].Set(0, CMD_TEST_PLAY_BUTTON, TBSTATE_ENABLED, BTNS_BUTTON, "テストプレイ");
    plays[1].Set(1, CMD_TEST_PLAY_GAME_BUTTON, TBSTATE_ENABLED, BTNS_BUTTON, "ゲーム全体のテストプレイ");
    AddToolButtons(files, 7);
    AddToolButtonsFromFile(kinds, 3, "e_bmp\\ToolBar_Palette.bmp");
    SendMessageA(m_hToolbar, TB_ADDBUTTONS, 1, (LPARAM)&separator[0].cButton);
    AddToolButtonsFromFile(plays, 2, "e_bmp\\ToolBar_TestPlay.bmp");

    // TogglePaletteVisibility flips the three kinds of a side together, so the block palette's
    // flag speaks for all of them.
    CheckMenu(CMD_SHOW_COMMON_PALETTE, PalettePlacement(0, KIND_BLOCK).m_bVisible);
    CheckMenu(CMD_SHOW_STAGE_PALETTE, PalettePlacement(1, KIND_BLOCK).m_bVisible);
    CheckMenu(CMD_SHOW_GROUP_INFO, GroupInfoPlacement().m_bVisible);
    ShowStageState();
    AddAccelerator(nullptr, IDR_STAGE_ACCEL);

    RECT bar;
    if (GetWindowRect(m_hStatus, &bar)) EditConfig.m_nStatusBarHeight = bar.bottom - bar.top;
    if (GetWindowRect(m_hToolbar, &bar)) EditConfig.m_nToolBarHeight = bar.bottom - bar.top;
    DataToCtrls();
    m_bCreated = 1;
    m_bInitialised = 1;
}

// The commands, the view over the stage from its top-left corner or around its player, and the
// title, for the stage open now (or none).
void cStageWnd::ShowStageState()
{
    // This loop enables undo and redo whenever a stage is open, so UpdateUndoButtons has to run
    // after it to gray them again when their history is empty.
    for (UINT command : STAGE_COMMANDS) SetCommandState(command, StageOpen());
    UpdateKindButtons();
    UpdateUndoButtons();
    m_cgScrollH.m_Ctrl.SetPos(0);
    m_cgScrollV.m_Ctrl.SetPos(0);
    m_ptOrigin = {};
    // Comes before ScrollTo, because it fits the scroll bars to this stage and ScrollTo takes its
    // final position from them.
    LayoutView();
    POINT player = Stage.FindPlayer();
    // Ten columns and seven rows back put the player near the middle of the 20 x 15 view: a player
    // at 30, 20 gives the origin 20, 13. A negative x means that no player was found, and the view
    // stays at the corner.
    if (player.x >= 0) ScrollTo(player.x - 10, player.y - 7);
    UpdateTitle();
}

// Another stage (or none) was opened, made or read into the palettes: the windows show it as new
// windows would, without being made again (that cost seconds under Wine, where the rest takes
// milliseconds).
void cStageWnd::ShowNewStage()
{
    g_nFocusOwner = FOCUS_STAGE;
    // Cursor and selection refer to cells of the previous stage, which the new one may not have.
    m_ptCursor = m_ptCursorPixel = {};
    m_bSelecting = 0;
    m_bMinimized = 0;
    ShowStageState();
    DataToCtrls();
    // The palettes take their new lists before they are shown and are painted after that, so they
    // do not come up with the entries of the previous stage.
    for (auto& side : m_lpPalette)
        for (cPaletteWnd* lpPalette : side)
            if (lpPalette) lpPalette->ShowNewLists();
    ShowPaletteWindows();
    for (auto& side : m_lpPalette)
        for (cPaletteWnd* lpPalette : side)
            if (lpPalette) lpPalette->OnPaint();
    if (HWND hGroupInfo = EditorWindowHandle(EW_GROUP_INFO)) InvalidateRect(hGroupInfo, nullptr, FALSE);
    OnPaint();
}

// The view fills the page up to 640 x 480; the scroll bars cover the stage in cells.
void cStageWnd::LayoutView()
{
    // The scroll bars hold the true position, and the origin is read back from them: after a
    // change of view or stage size there may be less left to scroll than before.
    if (LayoutPageView(IDC_VIEW, VIEW_MAX_WIDTH, VIEW_MAX_HEIGHT, Stage.m_nWidth, Stage.m_nHeight, CELL))
        m_ptOrigin = { m_cgScrollH.m_Ctrl.GetPos(), m_cgScrollV.m_Ctrl.GetPos() };
}

// Brings the view's top-left cell to x, y as far as the stage allows. The origin is read back from
// the bars, so that the two cannot differ.
void cStageWnd::ScrollTo(int x, int y)
{
    // The maximum with 0 is taken last, so a stage narrower than STAGE_MIN_WIDTH gives 0 and not a
    // negative position.
    x = std::max(0, std::min(x, Stage.m_nWidth - STAGE_MIN_WIDTH));
    y = std::max(0, std::min(y, Stage.m_nHeight - STAGE_MIN_HEIGHT));
    m_cgScrollH.m_Ctrl.SetPos(x);
    m_cgScrollV.m_Ctrl.SetPos(y);
    m_ptOrigin = { m_cgScrollH.m_Ctrl.GetPos(), m_cgScrollV.m_Ctrl.GetPos() };
}

// Menu and toolbar are both told about each id. An id that one of them lacks has no effect there,
// which is why STAGE_COMMANDS can mix menu items and buttons.
void cStageWnd::SetCommandState(int nCommand, bool bEnable)
{
    if (m_hMenu) EnableMenuItem(m_hMenu, nCommand, MF_BYCOMMAND | (bEnable ? MF_ENABLED : MF_GRAYED));
    if (m_hStageToolbar) SendMessageA(m_hStageToolbar, TB_ENABLEBUTTON, nCommand, MAKELPARAM(bEnable ? TRUE : FALSE, 0));
}

void cStageWnd::UpdateKindButtons()
{
    // All kinds are set on each call, so the mark of the former kind goes as the new one comes.
    for (int kind = 0; kind < PALETTE_KIND_COUNT; ++kind) {
        bool current = kind == StageEdit.m_nPaletteKind;
        CheckMenu(KIND_MENU[kind], current);
        if (m_hStageToolbar) {
            SendMessageA(m_hStageToolbar, TB_CHECKBUTTON, KIND_BUTTON[kind], MAKELPARAM(current ? TRUE : FALSE, 0));
            SendMessageA(m_hStageToolbar, TB_ENABLEBUTTON, KIND_BUTTON[kind], MAKELPARAM(StageOpen() ? TRUE : FALSE, 0));
        }
    }
}

// Reads the counts at the moment of the call and does not watch them, so it has to be called after
// each change to either history.
void cStageWnd::UpdateUndoButtons()
{
    SetCommandState(CMD_UNDO, StageOpen() && StageEdit.UndoCount() > 0);
    SetCommandState(CMD_REDO, StageOpen() && StageEdit.RedoCount() > 0);
}

void cStageWnd::UpdateTitle()
{
    if (!m_hWnd) return;
    const char* title = "Vornelda";
    std::string text = StageEdit.m_strStagePath.empty() ? title : FormatText("%s  %s", title, StageEdit.m_strStagePath.c_str());
    SetWindowTextA(m_hWnd, text.c_str());
}

// Must be called before the layers in mask are changed, since it pushes the stage as it stands.
// The redo steps are dropped because they lead on from a state that the coming edit leaves behind.
void cStageWnd::RecordUndo(int mask)
{
    StageEdit.PushUndo(mask, StageEdit.UndoSide(), Stage);
    StageEdit.ForgetRedo();
    UpdateUndoButtons();
}

void cStageWnd::ResetUndo()
{
    StageEdit.ClearUndo();
    UpdateUndoButtons();
}

// Starts the history anew for the stage now in memory, so no step can lead back into the previous
// one.
void cStageWnd::Rebuild()
{
    StageEdit.InitUndo(Stage);
    UpdateUndoButtons();
    // Posted rather than sent: the main window handles it only after the running command has
    // returned, so the windows do not change beneath that command.
    PostMessageA(g_hMainWnd, WM_USER, 1, 0);
}

// Palette windows ------------------------------------------------------------------------------

void cStageWnd::CreatePaletteWindows()
{
    int kind = StageEdit.m_nPaletteKind;
    for (int k = 0; k < PALETTE_KIND_COUNT; ++k) {
        for (int bStage = 0; bStage < 2; ++bStage) {
            // A reference to the slot, so that the delete and the new window both act on
            // m_lpPalette itself.
            cPaletteWnd*& slot = m_lpPalette[bStage][k];
            SafeDelete(slot);
            slot = new cPaletteWnd(this, bStage, k);
            // The palettes of every kind are created, hidden where they do not apply, so a later
            // change of kind only has to show and hide windows.
            bool show = StageOpen() && k == kind && PalettePlacement(bStage, k).m_bVisible;
            slot->Create(0, show ? SW_SHOWNOACTIVATE : SW_HIDE);
        }
        // The group window goes with the character palettes: it is made right after them and is
        // visible only while characters are the current kind.
        if (k == KIND_CHARA) {
            CloseEditorWindow(EW_GROUP_INFO);
            WindowOpenRequest request;
            request.lpStageWnd = this;
            request.lpOwner = this;
            request.bShow = StageOpen() && kind == KIND_CHARA && GroupInfoPlacement().m_bVisible;
            OpenEditorWindow(EW_GROUP_INFO, request);
        }
    }
}

// bShow alone does not show a window: the author's menu choice, kept in the placement record, must
// be on as well. Hiding takes no account of that choice.
void cStageWnd::ShowKindWindows(int kind, bool bShow)
{
    for (int bStage = 0; bStage < 2; ++bStage)
        if (cPaletteWnd* lpPalette = m_lpPalette[bStage][kind])
            ShowHandle(lpPalette->GetHandle(), bShow && PalettePlacement(bStage, kind).m_bVisible);
    if (kind == KIND_CHARA) ShowHandle(EditorWindowHandle(EW_GROUP_INFO), bShow && GroupInfoPlacement().m_bVisible);
}

void cStageWnd::ShowPaletteWindows()
{
    Show(1);
    for (int kind = 0; kind < PALETTE_KIND_COUNT; ++kind)
        ShowKindWindows(kind, StageOpen() && kind == StageEdit.m_nPaletteKind);
}

void cStageWnd::HideToolWindows()
{
    Show(0);
    for (int kind = 0; kind < PALETTE_KIND_COUNT; ++kind) ShowKindWindows(kind, false);
}

void cStageWnd::OnPaletteKindChanged()
{
    UpdateKindButtons();
    // The new kind's windows first: what lies beneath the old ones is never uncovered in between.
    if (StageOpen()) {
        ShowKindWindows(StageEdit.m_nPaletteKind, true);
        for (int kind = 0; kind < PALETTE_KIND_COUNT; ++kind)
            if (kind != StageEdit.m_nPaletteKind) ShowKindWindows(kind, false);
    }
    // Each palette has tool buttons of its own, so the pair now in view has to be told which tool
    // is current.
    for (int bStage = 0; bStage < 2; ++bStage)
        if (cPaletteWnd* lpPalette = m_lpPalette[bStage][StageEdit.m_nPaletteKind]) lpPalette->CheckToolButton(StageEdit.m_nTool);
}

// Only the current kind's palettes are painted, as those of the other kinds are kept hidden. The
// group window is merely invalidated and paints itself when its message comes.
void cStageWnd::RepaintPalettes()
{
    int kind = StageEdit.m_nPaletteKind;
    for (int bStage = 0; bStage < 2; ++bStage)
        if (cPaletteWnd* lpPalette = m_lpPalette[bStage][kind]) lpPalette->OnPaint();
    if (kind == KIND_CHARA)
        if (HWND hGroupInfo = EditorWindowHandle(EW_GROUP_INFO)) InvalidateRect(hGroupInfo, nullptr, FALSE);
}

void cStageWnd::TogglePaletteVisibility(int bStage)
{
    // The flag is flipped for each kind and saved at once, but on the screen only the current
    // kind's window changes; the others follow their flag when their kind is chosen.
    for (int kind = 0; kind < PALETTE_KIND_COUNT; ++kind) {
        cEdWindowPos& placement = PalettePlacement(bStage, kind);
        placement.m_bVisible = !placement.m_bVisible;
    }
    EditConfig.SaveToFile(ProjectPaths[PATH_EDIT_CONFIG]);
    CheckMenu(bStage ? CMD_SHOW_STAGE_PALETTE : CMD_SHOW_COMMON_PALETTE, PalettePlacement(bStage, KIND_BLOCK).m_bVisible);
    int kind = StageEdit.m_nPaletteKind;
    if (cPaletteWnd* lpPalette = m_lpPalette[bStage ? 1 : 0][kind])
        ShowHandle(lpPalette->GetHandle(), PalettePlacement(bStage, kind).m_bVisible != 0);
}

// Commands -------------------------------------------------------------------------------------

void cStageWnd::RunModal(int window)
{
    // The window comes as an int because all handlers in CommandTable share one signature; it is
    // an EditorWindow value.
    WindowOpenRequest request;
    request.lpStageWnd = this;
    request.lpOwner = this;
    int result = OpenEditorWindow((EditorWindow)window, request);
    // The result matters for a new stage only: nonzero means that one was made, which counts as
    // unchanged and starts with an empty history. A cancelled dialog leaves the open stage and its
    // history alone.
    if (window == EW_NEW_STAGE && result) {
        StageEdit.m_bStageChanged = 0;
        Rebuild();
    }
    // A new undo depth from the stage options empties the history.
    UpdateUndoButtons();
}

// A sheet or tool window: the other windows are hidden and disabled until it calls back.
void cStageWnd::OpenModeless(int window)
{
    if (!HasEditorWindow((EditorWindow)window)) return;
    g_WindowList.ShowAll(0);
    g_WindowList.EnableAll(0);
    CloseEditorWindow((EditorWindow)window);
    WindowOpenRequest request;
    request.lpStageWnd = this;
    request.lpOwner = this;
    // The callback that would show and enable the other windows comes from the window opened here.
    // If it could not be opened, both steps are undone at once, or the editor would stay hidden
    // and disabled.
    if (!OpenEditorWindow((EditorWindow)window, request)) {
        g_WindowList.EnableAll(1);
        ShowPaletteWindows();
    }
}

// The database and the system settings: what the palettes and the stage take from them is kept,
// to learn on closing whether it changed.
void cStageWnd::OpenDataWindow(int window)
{
    // Both must be taken before the window opens, because it edits the data they are built from.
    // OnDatabaseClosed compares them with the bytes written after the edit.
    m_vCommonBeforeData = CommonPaletteData();
    m_vStageBeforeData = StageData();
    OpenModeless(window);
}

// The command table: every command of the menu, the toolbar and the accelerators, with the ids
// that send it. A window of another part of the editor is opened by its name (EditorWindows.h).
const cStageWnd::Command cStageWnd::CommandTable[] = {
    { { CMD_NEW_STAGE, CMD_NEW_STAGE_KEY },                 false, &cStageWnd::RunModal,           EW_NEW_STAGE },
    { { CMD_OPEN_STAGE, CMD_OPEN_STAGE_KEY },               false, &cStageWnd::OpenStageCommand,   0 },
    { { CMD_CLOSE_STAGE },                                  false, &cStageWnd::CloseStageCommand,  0 },
    { { CMD_SAVE_STAGE, CMD_SAVE_STAGE_KEY },               true,  &cStageWnd::SaveStageCommand,   1 },
    { { CMD_SAVE_STAGE_AS },                                false, &cStageWnd::SaveStageCommand,   0 },
    { { CMD_SAVE_COMMON_PALETTE },                          false, &cStageWnd::SaveCommonCommand,  0 },
    { { CMD_UNDO, CMD_UNDO_KEY },                           true,  &cStageWnd::UndoCommand,        0 },
    { { CMD_REDO, CMD_REDO_KEY },                           true,  &cStageWnd::UndoCommand,        1 },
    { { CMD_KIND_BLOCK, CMD_KIND_BLOCK_BUTTON },            true,  &cStageWnd::PaletteKindCommand, KIND_BLOCK },
    { { CMD_KIND_CHARA, CMD_KIND_CHARA_BUTTON },            true,  &cStageWnd::PaletteKindCommand, KIND_CHARA },
    { { CMD_KIND_ITEM, CMD_KIND_ITEM_BUTTON },              true,  &cStageWnd::PaletteKindCommand, KIND_ITEM },
    { { CMD_CLEAR_ALL },                                    false, &cStageWnd::ClearCommand,       LAYER_ALL },
    { { CMD_CLEAR_BLOCKS },                                 false, &cStageWnd::ClearCommand,       LAYER_BLOCK },
    { { CMD_CLEAR_CHARAS },                                 false, &cStageWnd::ClearCommand,       LAYER_CHARA },
    { { CMD_CLEAR_ITEMS },                                  false, &cStageWnd::ClearCommand,       LAYER_ITEM },
    { { CMD_SHOW_COMMON_PALETTE },                          true,  &cStageWnd::TogglePaletteVisibility, 0 },
    { { CMD_SHOW_STAGE_PALETTE },                           true,  &cStageWnd::TogglePaletteVisibility, 1 },
    { { CMD_SHOW_GROUP_INFO },                              true,  &cStageWnd::ToggleGroupInfo,    0 },
    { { CMD_STAGE_SETTINGS },                               false, &cStageWnd::OpenModeless,       EW_STAGE_SETTINGS },
    { { CMD_LOAD_STAGE_PALETTE },                           false, &cStageWnd::LoadPaletteCommand, 0 },
    { { CMD_SAVE_STAGE_PALETTE },                           false, &cStageWnd::SavePaletteCommand, 0 },
    { { CMD_STAGE_OPTIONS },                                false, &cStageWnd::RunModal,           EW_STAGE_OPTIONS },
    { { CMD_EDIT_OPTIONS },                                 false, &cStageWnd::RunModal,           EW_EDIT_OPTIONS },
    { { CMD_WORLD_MAP },                                    false, &cStageWnd::OpenWorldMap,       0 },
    { { CMD_DATABASE },                                     false, &cStageWnd::OpenDataWindow,     EW_DATABASE },
    { { CMD_SYSTEM_SETTINGS },                              false, &cStageWnd::OpenDataWindow,     EW_SYSTEM_SETTINGS },
    { { CMD_PROJECT_OPTIONS },                              false, &cStageWnd::OpenModeless,       EW_PROJECT_OPTIONS },
    { { CMD_TEST_PLAY, CMD_TEST_PLAY_KEY, CMD_TEST_PLAY_BUTTON, CMD_TEST_PLAY_F5 }, true, &cStageWnd::TestPlay, 0 },
    { { CMD_TEST_PLAY_GAME, CMD_TEST_PLAY_GAME_KEY, CMD_TEST_PLAY_GAME_BUTTON }, false, &cStageWnd::TestPlay, 1 },
    { { CMD_BITMAP_CONVERTER },                             false, &cStageWnd::RunModal,           EW_BITMAP_CONVERTER },
};

// Unused places in nIds are zero and are skipped, or an id of 0 would match the first entry with a
// free place. An id that no entry lists gives null, and OnCommand then runs no handler.
const cStageWnd::Command* cStageWnd::FindCommand(UINT id)
{
    for (const Command& command : CommandTable)
        for (UINT commandId : command.nIds)
            if (commandId && commandId == id) return &command;
    return nullptr;
}

void cStageWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    // The accelerators send ids of their own, which graying the menu items does not reach, so
    // bNeedsStage is checked again here.
    if (const Command* command = FindCommand(LOWORD(wParam)))
        if (StageOpen() || !command->bNeedsStage) (this->*command->lpHandler)(command->nArg);
    // Tested after the handler has run, in case the window went away during the command.
    if (m_hWnd) OnPaint();
}

void cStageWnd::OpenStageCommand(int)
{
    // Asked before OpenStage can replace the stage in memory; a cancel here, or a failed open,
    // leaves the changed flag and the history as they were.
    if (!ConfirmSave()) return;
    if (OpenStage()) {
        StageEdit.m_bStageChanged = 0;
        Rebuild();
    }
}

void cStageWnd::CloseStageCommand(int)
{
    if (!ConfirmSave()) return;
    WaitCursor wait;
    // The flag goes down first, so from here on StageOpen() is false and the undo buttons that
    // Rebuild updates come out gray.
    StageEdit.m_bStageOpen = 0;
    StageEdit.m_strStagePath.clear();
    Stage.SetDefault();
    StageEdit.m_bStageChanged = 0;
    Rebuild();
}

// The stage waits for its palette: a stage written beside a palette that failed would name other
// entries.
// While an unfinished palette save waits, the palette cannot be saved; a stage numbered as the
// palette on disk is saved all the same (unless the save holds its file, which its box says), and
// the author is told that the palette was not.
void cStageWnd::SaveStageCommand(int bOverwrite)
{
    // The file test comes first, so without a journal there is no attempt to finish a save. With
    // one, waits is true only if that attempt left it unfinished.
    bool waits = FileExists(CommonPaletteJournalPath()) && FinishStillUnfinished(m_hWnd);
    if (waits && StageEdit.m_CommonChanges.IsEmpty()) {
        if (SaveStage(bOverwrite)) {
            // Only the stage's flag is cleared. The palette was not written, so m_bCommonChanged
            // stays set and its changes are still to be saved.
            StageEdit.m_bStageChanged = 0;
            if (StageEdit.m_bCommonChanged) TellCommonPaletteWaits(m_hWnd);
        }
        UpdateTitle();
        return;
    }
    // The stage is numbered as the palette in memory: it is saved with the palette or not at all.
    if (waits && !SetAsideBeforeStageSave(m_hWnd)) return;
    if (!SaveCommonPalette()) return;
    if (SaveStage(bOverwrite)) StageEdit.m_bStageChanged = 0;
    UpdateTitle();
}

void cStageWnd::SaveCommonCommand(int) { SaveCommonPalette(); }

void cStageWnd::UndoCommand(int bRedo)
{
    // Both act on Stage directly and move a step between the two histories, so both buttons are
    // brought up to date afterwards.
    if (bRedo) StageEdit.Redo(Stage);
    else StageEdit.Undo(Stage);
    UpdateUndoButtons();
    RepaintPalettes();
    // An undo that leads back to the saved state also counts as a change: the flag records that
    // something was done and does not compare contents.
    StageEdit.m_bStageChanged = 1;
}

void cStageWnd::PaletteKindCommand(int kind)
{
    StageEdit.SetPaletteKind(kind);
    SetFocus(m_cgPage.m_Ctrl.GetHandle());
}

void cStageWnd::ClearCommand(int mask)
{
    // A mask of exactly one layer gets the question for that layer; any other mask gets the one
    // for all data.
    const char* question = mask == LAYER_BLOCK ? "全てのブロックをクリアしますか？"
                         : mask == LAYER_CHARA ? "全てのキャラをクリアしますか？"
                         : mask == LAYER_ITEM  ? "全てのアイテムをクリアしますか？"
                                               : "全ての配置データ（ブロック・キャラ・アイテム）をクリアしますか？";
    if (MessageBoxOwned(m_hWnd, question, "データクリアの確認", MB_YESNO) != IDYES) return;
    // Recorded only after the answer, because RecordUndo also drops the redo steps and a refusal
    // must leave both histories alone.
    RecordUndo(mask);
    if (mask & LAYER_BLOCK) ClearLayer(Stage.m_vBlock);
    if (mask & LAYER_CHARA) ClearLayer(Stage.m_vChara);
    if (mask & LAYER_ITEM) ClearLayer(Stage.m_vItem);
    StageEdit.m_bStageChanged = 1;
}

void cStageWnd::ToggleGroupInfo(int)
{
    GroupInfoPlacement().m_bVisible = !GroupInfoPlacement().m_bVisible;
    EditConfig.SaveToFile(ProjectPaths[PATH_EDIT_CONFIG]);
    CheckMenu(CMD_SHOW_GROUP_INFO, GroupInfoPlacement().m_bVisible);
    // With another kind current, only the choice is stored; ShowKindWindows applies it when the
    // characters are chosen.
    if (StageEdit.m_nPaletteKind == KIND_CHARA)
        ShowHandle(EditorWindowHandle(EW_GROUP_INFO), GroupInfoPlacement().m_bVisible != 0);
}

void cStageWnd::LoadPaletteCommand(int)
{
    if (!LoadStagePalette()) return;
    // The palettes are part of what a stage save writes, so reading others in leaves the stage
    // unsaved. Rebuild then starts the history anew.
    StageEdit.m_bStageChanged = 1;
    Rebuild();
}

void cStageWnd::SavePaletteCommand(int) { SaveStagePalette(); }

void cStageWnd::OpenWorldMap(int)
{
    if (!HasEditorWindow(EW_WORLD_MAP)) return;
    WorldMapEdit.Reset();
    CloseEditorWindow(EW_WORLD_MAP);
    WindowOpenRequest request;
    request.lpStageWnd = this;
    request.lpOwner = this;
    // Unlike OpenModeless, this hides the other windows without disabling them. If the map does
    // not open, they are shown again below.
    g_WindowList.ShowAll(0);
    if (OpenEditorWindow(EW_WORLD_MAP, request)) {
        SetFocus(EditorWindowHandle(EW_WORLD_MAP));
        g_nFocusOwner = FOCUS_WORLD_MAP;
    } else {
        ShowPaletteWindows();
    }
}

// Messages -------------------------------------------------------------------------------------

void cStageWnd::Minimize()
{
    m_bMinimized = 1;
    HideToolWindows();
    ShowWindow(g_hMainWnd, SW_MINIMIZE);
}

// Closing and minimising are taken before the base sees them. Other messages go through the base
// first, so the scroll cases read positions that the bars have already taken. A case that breaks
// out of the switch repaints the view; the others return directly.
LRESULT cStageWnd::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CLOSE) {
        // The base would end the dialog before the stage was saved.
        if (ConfirmClose()) DestroyWindow(g_hMainWnd);
        return TRUE;
    }
    // Windows uses the low four bits of wParam itself, so they are masked off before the
    // comparison.
    if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE) {
        Minimize();
        return TRUE;
    }
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY: {
        RECT rc;
        // The rectangle must be read here, while the window still exists; the constructor takes
        // the position from this record the next time.
        GetWindowRect(hWnd, &rc);
        EditConfig.m_WindowPos[WINPOS_STAGE].Set(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        if (!m_bOptionsSettled) SaveProjectOptionsQuietly(hWnd);
        if (g_lpStageWnd == this) g_lpStageWnd = nullptr;
        return TRUE;
    }
    case WM_SIZE:
        if (!m_bCreated) return result;
        LayoutView();
        break;
    case WM_KEYDOWN:
        OnKey(wParam);
        break;
    case WM_MOUSEMOVE: case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK:
        OnMouse(msg, wParam, lParam);
        break;
    case WM_MOUSEWHEEL: {
        // WHEEL_DELTA is 120, so a delta of 240 makes 2 notches. Turning the wheel forward is
        // positive, and the negation below makes it scroll towards the start of the stage.
        int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        // The stage chooses the direction: m_nWheel nonzero scrolls vertically, zero horizontally.
        cCtrlScroll& bar = Stage.m_nWheel ? m_cgScrollV.m_Ctrl : m_cgScrollH.m_Ctrl;
        bar.ScrollBy(-notches);
        m_ptOrigin = { m_cgScrollH.m_Ctrl.GetPos(), m_cgScrollV.m_Ctrl.GetPos() };
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        m_ptOrigin = { m_cgScrollH.m_Ctrl.GetPos(), m_cgScrollV.m_Ctrl.GetPos() };
        break;
    case WM_DRAWITEM:
        // The surface still holds the last picture, so copying it again is enough when the view
        // asks to be drawn.
        if (wParam == IDC_VIEW) PresentView();
        return TRUE;
    default:
        return result;
    }
    OnPaint();
    return TRUE;
}

void cStageWnd::OnKey(WPARAM key)
{
    switch (key) {
    case VK_SPACE:
        StageEdit.NextPaletteKind();
        SetFocus(m_cgPage.m_Ctrl.GetHandle());
        break;
    case VK_F5:
        // The function keys are sent as commands, so they pass the same open-stage test in
        // OnCommand as the menu and the toolbar.
        SendMessageA(m_hWnd, WM_COMMAND, CMD_TEST_PLAY_KEY, 0);
        break;
    case VK_F7:
        SendMessageA(m_hWnd, WM_COMMAND, CMD_TEST_PLAY_GAME_KEY, 0);
        break;
    case 'D':
    case 'Q':
    case 'R':
        // These letters act only while a selection is being dragged; at other times they do
        // nothing here.
        if (StageEdit.m_nToolMode == MODE_SELECT && m_bSelecting) OnSelectionKey(key);
        break;
    }
}

// The keys of a selection drag: D takes the selection into the pen and clears it, Q clears it,
// R turns the characters in it; all three layers with Shift, else the current kind's.
void cStageWnd::OnSelectionKey(WPARAM key)
{
    bool shift = IsShiftDown();
    static const int KIND_MASK[PALETTE_KIND_COUNT] = { LAYER_BLOCK, LAYER_CHARA, LAYER_ITEM };
    int mask = shift ? LAYER_ALL : KIND_MASK[StageEdit.m_nPaletteKind];
    // Has to come before the cells are cleared or turned, and covers all three layers with Shift,
    // as the changes below do.
    RecordUndo(mask);
    CellRect area = SelectionRect();
    auto forEachCell = [&area](auto fn) {
        for (int y = area.top; y <= area.bottom; ++y)
            for (int x = area.left; x <= area.right; ++x) fn(Stage.CellIndex(x, y));
    };
    // The copy comes before the clear; the other way round, the pen would take the emptied
    // records.
    if (key == 'D') CopySelectionToPen(shift);
    if (key == 'D' || key == 'Q') {
        forEachCell([mask](int i) {
            if (mask & LAYER_BLOCK) Stage.m_vBlock[i].Clear();
            if (mask & LAYER_CHARA) Stage.m_vChara[i].Clear();
            if (mask & LAYER_ITEM) Stage.m_vItem[i].Clear();
        });
    } else if (shift || StageEdit.m_nPaletteKind == KIND_CHARA) {
        forEachCell([](int i) {
            cEdChara& chara = Stage.m_vChara[i];
            // Flag 5 set keeps a character from being turned. A list of five or fewer flags has no
            // such entry and counts as not set, so the size is tested first.
            if (chara.m_bbInherit.size() <= 5 || !chara.m_bbInherit[5]) chara.FlipFacing();
        });
    }
    // D ends the selection itself, so the button release that follows finds m_bSelecting at 0 and
    // does not copy the cleared cells over the new pen. After Q and R the drag goes on.
    if (key == 'D') {
        m_bSelecting = 0;
        StageEdit.m_bDragging = 0;
        StageEdit.SetTool(StageEdit.m_nTool);
        RepaintPalettes();
    }
    StageEdit.m_bStageChanged = 1;
}

// Callbacks of the windows this one opened ----------------------------------------------------

void cStageWnd::OnEntrySheetClosed(int kind)
{
    // Undoes the disabling done when the sheet was opened, and comes before one of the windows is
    // made active.
    g_WindowList.EnableAll(1);
    unsigned target = g_nEditTarget;
    // For a project default only the enabling above is done: no stage window is shown or
    // activated, and the palette kind stays.
    if (target != EDIT_PROJECT_DEFAULT) {
        ShowPaletteWindows();
        RepaintPalettes();
    }
    switch (target) {
    case EDIT_PLACED:
        SetActiveWindow(m_hWnd);
        break;
    case EDIT_STAGE_ENTRY:
    case EDIT_COMMON_ENTRY: {
        int bStage = target == EDIT_STAGE_ENTRY;
        if (cPaletteWnd* lpPalette = m_lpPalette[bStage][kind]) SetActiveWindow(lpPalette->GetHandle());
        // The pen is taken again from the entry just edited; otherwise it would go on placing the
        // record as it was before the sheet.
        PenFromEntry(kind, bStage, StageEdit.m_nSelIndex);
        break;
    }
    }
    // Goes back from the kind EditPlacedObject may have switched to when the object lay in another
    // layer.
    if (target != EDIT_PROJECT_DEFAULT) StageEdit.SetPaletteKind(StageEdit.m_nSavedPaletteKind);
}

void cStageWnd::OnStageSettingsClosed()
{
    Stage.Normalize();
    // Sent without a real change of size, to run LayoutView and OnPaint against the settings just
    // made; it therefore has to follow Normalize.
    SendMessageA(m_hWnd, WM_SIZE, 0, 0);
    for (auto& side : m_lpPalette)
        for (cPaletteWnd* lpPalette : side)
            if (lpPalette) {
                lpPalette->Relayout();
                lpPalette->OnPaint();
            }
    RepaintPalettes();
    // Earlier steps were recorded under the former settings, so the history starts anew from the
    // stage as it is now.
    StageEdit.InitUndo(Stage);
    UpdateUndoButtons();
    g_nFocusOwner = FOCUS_STAGE;
    ShowPaletteWindows();
    g_WindowList.EnableAll(1);
}

void cStageWnd::OnWorldMapClosed()
{
    g_nFocusOwner = FOCUS_STAGE;
    ShowPaletteWindows();
    g_WindowList.EnableAll(1);
}

void cStageWnd::OnDatabaseClosed()
{
    // Fix and Normalize run first, so that the records follow the edited data; the comparisons
    // below then see whether this changed what a save would write.
    CommonPalette.Fix();
    Stage.Normalize();
    // A lowered データ数 is saved with the palette as the editor then holds it: a palette its file
    // holds is not changed, whatever the drop did to it.
    if (CommonPaletteData() != m_vCommonBeforeData && !CommonPaletteSaved()) StageEdit.m_bCommonChanged = 1;
    // The flag is only ever raised here: a stage that had unsaved changes before keeps them, even
    // if the two sets of bytes are equal.
    if (StageOpen() && StageData() != m_vStageBeforeData) StageEdit.m_bStageChanged = 1;
    ShowPaletteWindows();
    g_WindowList.EnableAll(1);
    RepaintPalettes();
}

void cStageWnd::OnProjectOptionsClosed()
{
    Stage.Normalize();
    ShowPaletteWindows();
    g_WindowList.EnableAll(1);
    RepaintPalettes();
}
