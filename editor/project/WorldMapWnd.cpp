// The world map window: cursor, stamp pen and chip pick, events through the popup menu, undo,
// settings, drawing, saving and closing.
#include "editor/project/WorldMapWnd.h"
#include "core/Path.h"
#include "core/Report.h"
#include "editor/shared/AppState.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/EditorWindows.h"
#include "editor/shared/StageWndLink.h"
#include "editor/shared/SystemBitmaps.h"
#include "editor/project/ProjectIds.h"
#include "editor/project/WorldMapDialogs.h"
#include "editor/project/WorldPalettes.h"
#include "model/EditConfig.h"
#include "model/EditorGlobals.h"
#include "model/ProjectFiles.h"
#include "model/ProjectGlobals.h"
#include <algorithm>

// The window edits the global g_WorldMap directly, while WorldMapEdit holds the pen, the drag
// state, the clipboard and the undo history. An edit first stores a snapshot through RecordUndo(),
// then changes the map, and OnPaint() redraws the whole page from both objects. This flag, which
// the event dialog sets too, decides whether closing asks to save. Closing then reads the map file
// again, so edits that were not saved disappear from memory. One window exists at a time, made and
// deleted through the functions that RegisterWorldMapWindow() puts into the editor's window table.
int g_bWorldMapChanged;

namespace {

// Set by the table's Open before the window is created, because the kind hook installed during
// initialisation has no other way to reach the window. The destructor sets it back to null.
cWorldMapWnd* s_lpWindow;

const int PAGE_WIDTH = 640, PAGE_HEIGHT = 480;
const COLORREF CURSOR_COLOUR = RGB(128, 0, 255);
const COLORREF PICK_COLOUR = RGB(255, 0, 128);
const COLORREF EVENT_FRAME_COLOUR = RGB(255, 255, 0);

// The mask keeps any index inside the 256 palette entries.
RGBQUAD PaletteColour(int index) { return g_DibPalette.cPalette[index & 0xFF]; }

} // namespace

cWorldMapWnd::cWorldMapWnd(cStageWndLink* lpStageWnd, cWindow* lpOwner)
    : cDlg(IDD_WORLD_MAP, lpOwner, 1, &g_WindowList), m_lpStageWnd(lpStageWnd)
{
    g_bWorldMapChanged = 0;
    SetLayout(PAGE_WIDTH, PAGE_HEIGHT, 192, 160, PAGE_WIDTH, PAGE_HEIGHT,
              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 1, 1, 1, 0, 3);
    // The position saved at the last close wins; otherwise the window starts at the stage editor
    // window's top left corner, and with neither no position is requested.
    const cEdWindowPos& placement = EditConfig.m_WindowPos[WINPOS_WORLD_MAP];
    if (placement.m_bValid) SetRequestedPos(placement.m_nX, placement.m_nY);
    else if (lpStageWnd && lpStageWnd->GetHandle()) {
        RECT rc;
        ::GetWindowRect(lpStageWnd->GetHandle(), &rc);
        SetRequestedPos(rc.left, rc.top);
    }
}

// The dialogs and palettes were made with this window as their parent object, so they go first,
// while it still exists. The popup menu is destroyed by hand because it is never attached to a
// window, unlike the menu bar, which Windows destroys together with the window.
cWorldMapWnd::~cWorldMapWnd()
{
    SafeDelete(m_lpEventDlg);
    SafeDelete(m_lpSettingsDlg);
    SafeDelete(m_lpChipPalette);
    SafeDelete(m_lpEventPalette);
    DestroyModeless();                  // while this object still handles its WM_DESTROY
    if (m_hPopup) DestroyMenu(m_hPopup);
    if (s_lpWindow == this) s_lpWindow = nullptr;
}

void cWorldMapWnd::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBase(wParam, lParam);
    m_hStatus = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_BOTTOM | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                m_hWnd, (HMENU)(INT_PTR)IDC_STATUS_BAR, m_hInstance, nullptr);
    // Simple mode turns the bar into a single text field, the one OnPaint() writes the cursor
    // position to.
    SendMessageA(m_hStatus, SB_SIMPLE, TRUE, 0);
    m_hMenu = LoadMenuA(m_hInstance, MAKEINTRESOURCEA(IDR_WORLD_MAP_MENU));
    ::SetMenu(m_hWnd, m_hMenu);
    m_hToolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, 0, 0, 0, 0, m_hWnd,
                                 (HMENU)(INT_PTR)IDC_WORLD_TOOLBAR, m_hInstance, nullptr);
    cToolButton files[5], kinds[2];
    files[0].Set(STD_FILESAVE, CMD_WM_SAVE, TBSTATE_ENABLED, BTNS_BUTTON, "上書き保存");
    files[1].Set(0, 0, 0, BTNS_SEP, nullptr);
    files[2].Set(STD_UNDO, CMD_WM_UNDO, TBSTATE_ENABLED, BTNS_BUTTON, "元に戻す");
    files[3].Set(STD_REDOW, CMD_WM_REDO, TBSTATE_ENABLED, BTNS_BUTTON, "やり直し");
    files[4].Set(0, 0, 0, BTNS_SEP, nullptr);
    // The two kind buttons form a check group, so pressing one releases the other.
    kinds[0].Set(0, CMD_WM_CHIP_BUTTON, TBSTATE_ENABLED, BTNS_CHECKGROUP, "マップチップパレット");
    kinds[1].Set(1, CMD_WM_EVENT_BUTTON, TBSTATE_ENABLED, BTNS_CHECKGROUP, "イベントパレット");
    AddToolButtons(files, 5);
    AddToolButtonsFromFile(kinds, 2, "e_bmp\\ToolBar_WorldPalette.bmp");
    m_hPopup = LoadMenuA(m_hInstance, MAKEINTRESOURCEA(IDR_WORLD_MAP_POPUP));
    Layout();
    // The commands and the space key only change the kind in WorldMapEdit; this hook is what
    // brings the menu, the toolbar and the palette into line. It captures nothing and goes through
    // s_lpWindow, and WM_DESTROY removes it again.
    SetWorldMapKindHook([](int kind) {
        if (s_lpWindow) {
            s_lpWindow->SetKindControls(kind);
            s_lpWindow->OpenPalette(kind);
        }
    });
    SetKindControls(WorldMapEdit.m_nKind);
    UpdateUndoControls();
    OpenPalette(WorldMapEdit.m_nKind);
    AddAccelerator(nullptr, IDR_STAGE_ACCEL);
    DataToCtrls();
    // Set last: until then OnPaint() returns at once, so messages sent during the set-up draw
    // nothing.
    m_bInitialised = 1;
}

// The page shows the map from the scroll bars' positions; the bars cover the map in cells.
void cWorldMapWnd::Layout()
{
    // The origin is the map cell at the page's top left corner, so scroll positions 3 and 2 put
    // cell (3,2) there. When the layout call returns false the origin is left alone.
    if (LayoutPageView(IDC_VIEW, PAGE_WIDTH, PAGE_HEIGHT, g_WorldMap.m_nWidth, g_WorldMap.m_nHeight, CELL))
        m_ptOrigin = { m_cgScrollH.m_Ctrl.GetPos(), m_cgScrollV.m_Ctrl.GetPos() };
}

// Kind 0 is the chip pen and kind 1 the event pen; the menu and the toolbar have separate command
// ids for them.
void cWorldMapWnd::SetKindControls(int kind)
{
    if (m_hMenu) {
        CheckMenuItem(m_hMenu, CMD_WM_CHIP, MF_BYCOMMAND | (kind == 0 ? MF_CHECKED : MF_UNCHECKED));
        CheckMenuItem(m_hMenu, CMD_WM_EVENT, MF_BYCOMMAND | (kind == 1 ? MF_CHECKED : MF_UNCHECKED));
    }
    if (m_hToolbar) {
        SendMessageA(m_hToolbar, TB_CHECKBUTTON, CMD_WM_CHIP_BUTTON, MAKELPARAM(kind == 0, 0));
        SendMessageA(m_hToolbar, TB_CHECKBUTTON, CMD_WM_EVENT_BUTTON, MAKELPARAM(kind == 1, 0));
    }
}

// Undo and redo use the same ids in the menu and on the toolbar, so one table serves both. It has
// to run after each change to the history while the window is in use, or the controls would offer
// steps that are gone.
void cWorldMapWnd::UpdateUndoControls()
{
    const struct { UINT nMenu; int bEnable; } states[] = {
        { CMD_WM_UNDO, WorldMapEdit.UndoSide().Count() > 0 }, { CMD_WM_REDO, WorldMapEdit.RedoSide().Count() > 0 },
    };
    for (const auto& state : states) {
        if (m_hMenu) EnableMenuItem(m_hMenu, state.nMenu, MF_BYCOMMAND | (state.bEnable ? MF_ENABLED : MF_GRAYED));
        if (m_hToolbar) SendMessageA(m_hToolbar, TB_ENABLEBUTTON, state.nMenu, MAKELPARAM(state.bEnable, 0));
    }
}

void cWorldMapWnd::OpenPalette(int kind)
{
    // Being asked for the palette already open changes nothing; otherwise both are deleted first,
    // so at most one exists. SW_SHOWNA leaves the activation where it was.
    if (kind == 0 ? m_lpChipPalette != nullptr : m_lpEventPalette != nullptr) return;
    SafeDelete(m_lpChipPalette);
    SafeDelete(m_lpEventPalette);
    if (kind == 0) {
        m_lpChipPalette = new cMapChipPaletteWnd(this);
        m_lpChipPalette->Create(0, SW_SHOWNA);
    } else {
        m_lpEventPalette = new cEventPaletteWnd(this);
        m_lpEventPalette->Create(0, SW_SHOWNA);
    }
}

void cWorldMapWnd::RefreshPalettes()
{
    if (WorldMapEdit.m_nKind == 0 && m_lpChipPalette) m_lpChipPalette->OnPaint();
    if (WorldMapEdit.m_nKind == 1 && m_lpEventPalette) m_lpEventPalette->Refill();
}

// Call this before changing the map, since it stores the cells and events as they are now. A new
// edit starts a new branch, so the redo steps go: after two undos and one stamp, redo has nothing
// left.
void cWorldMapWnd::RecordUndo()
{
    WorldMapEdit.PushUndo(WorldMapEdit.UndoSide(), g_WorldMap.m_Cells, g_WorldMap.m_Events);
    WorldMapEdit.RedoSide().lGrids.clear();
    WorldMapEdit.RedoSide().lEvents.clear();
    UpdateUndoControls();
}

bool cWorldMapWnd::Save()
{
    const char* path = ProjectPaths[PATH_WORLD_MAP];
    // A save that failed keeps the map marked as changed, so that the close still asks and never
    // reads the file back over the edits.
    if (!g_WorldMap.SaveToFile(path)) {
        ReportWriteFailure(path);
        MessageBoxOwned(m_hWnd, SaveFailedKeptText(path, "保存").c_str(), "エラー", MB_OK | MB_ICONWARNING);
        return false;
    }
    g_bWorldMapChanged = 0;
    return true;
}

// Runs the event dialog on the given event and returns nonzero on OK. The dialog writes through
// this reference, records the undo step and sets the changed flag itself, so the event must stay
// in place until the dialog has ended.
int cWorldMapWnd::EditEvent(cEdWorldEvent& event)
{
    SafeDelete(m_lpEventDlg);
    m_lpEventDlg = new cWorldEventDlg(this, &event);
    int result = (int)m_lpEventDlg->DoModal(DLG_DISABLE_OTHERS);
    SafeDelete(m_lpEventDlg);
    return result;
}

// --- Mouse ------------------------------------------------------------------------------------

void cWorldMapWnd::CursorFromPoint(int px, int py)
{
    // The point is held inside the page, so the cursor stays on a shown cell during a drag beyond
    // the edge: with a page 640 wide, 700 becomes 639 and a negative value 0.
    px = std::max(0, std::min(px - m_nPageX, m_nPageWidth - 1));
    py = std::max(0, std::min(py - m_nPageY, m_nPageHeight - 1));
    m_ptCursor = { m_ptOrigin.x + px / CELL, m_ptOrigin.y + py / CELL };
}

// The coordinates are read as signed shorts, because they can be negative left of or above the
// client area. While the popup is open the whole method is skipped, so the cursor cell stays the
// one the menu was opened on.
void cWorldMapWnd::OnMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_bMenuOpen) return;
    CursorFromPoint((short)LOWORD(lParam), (short)HIWORD(lParam));
    bool press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN;
    // A press of either button counts as a change, even one that only starts a pick; the question
    // in ConfirmSave() accordingly speaks of a possible change.
    if (press) g_bWorldMapChanged = 1;
    StampPen(msg, wParam);
    if (WorldMapEdit.m_nKind == 0) ChipPick(msg);
    if (press) SetFocus(m_hWnd);
}

void cWorldMapWnd::StampPen(UINT msg, WPARAM wParam)
{
    bool press = msg == WM_LBUTTONDOWN;
    bool drag = msg == WM_MOUSEMOVE && (wParam & MK_LBUTTON);
    if (!press && !drag) return;
    int kind = WorldMapEdit.m_nKind;
    if (press) {
        // A stroke makes one undo step, recorded at the press and shared by the drag that follows.
        // Where the press opens the event dialog, the dialog records the step on OK, so a
        // cancelled dialog leaves none behind.
        bool opensDialog = kind == 1 && ((EditConfig.m_bEditPlacedEvent && g_WorldMap.IsEventAt(m_ptCursor.x, m_ptCursor.y)) ||
                                         EditConfig.m_bEditBeforePlacing);
        if (!opensDialog) RecordUndo();
    }
    if (kind == 0) {
        // The pen's top left cell lies on the cursor and the parts beyond the right and bottom
        // edges are cut off. The stamp is stored row by row: in a pen 3 wide, row 1, column 2 is
        // entry 5.
        for (int i = 0; i < WorldMapEdit.m_nPenHeight; ++i) {
            int y = m_ptCursor.y + i;
            if (y >= g_WorldMap.m_nHeight) break;
            for (int j = 0; j < WorldMapEdit.m_nPenWidth; ++j) {
                int x = m_ptCursor.x + j;
                if (x >= g_WorldMap.m_nWidth) break;
                size_t at = (size_t)(i * WorldMapEdit.m_nPenWidth + j);
                if (at >= WorldMapEdit.m_vStamp.size()) continue;
                int32_t chip = WorldMapEdit.m_vStamp[at];
                // A stamp entry that names no existing chip leaves the cell as it was.
                if (chip >= 0 && chip < g_WorldMap.m_Chips.Count()) g_WorldMap.m_Cells.At(g_WorldMap.CellIndex(x, y)) = chip;
            }
        }
    } else if (WorldMapEdit.m_nSelected >= 0 && WorldMapEdit.m_nPenWidth > 0) {
        PlaceFromTemplate();
    }
    RefreshPalettes();
}

// The event pen on the cursor cell: the placed event edited, a copy of the template edited
// before it is placed, or a copy placed at once.
void cWorldMapWnd::PlaceFromTemplate()
{
    int x = m_ptCursor.x, y = m_ptCursor.y;
    cEdWorldEvent* lpPlaced = g_WorldMap.FindEvent(x, y);
    if (EditConfig.m_bEditPlacedEvent && lpPlaced) {
        EditEvent(*lpPlaced);
        return;
    }
    // Working on a copy keeps the template unchanged when the number is assigned or the dialog
    // edits it.
    m_EventBuffer = WorldMapEdit.m_EventPen;
    if (EditConfig.m_bAutoWorldNumber) g_WorldMap.AssignWorldNumbers(m_EventBuffer, lpPlaced);
    // Cancel places nothing. On OK the dialog has already taken its snapshot, so the undo step
    // shows the map without the new event.
    if (EditConfig.m_bEditBeforePlacing && !EditEvent(m_EventBuffer)) return;
    g_WorldMap.PlaceEvent(m_EventBuffer, x, y);
}

void cWorldMapWnd::ChipPick(UINT msg)
{
    // The right press marks one corner of the pick and drops the palette selection. The pending
    // mark makes OnPaint() show the pick frame in place of the pen frame.
    if (msg == WM_RBUTTONDOWN) {
        WorldMapEdit.m_nDragStartX = m_ptCursor.x;
        WorldMapEdit.m_nDragStartY = m_ptCursor.y;
        WorldMapEdit.m_bDragPending = 1;
        WorldMapEdit.m_nSelected = -1;
        WorldMapEdit.m_bDragging = 1;
    } else if (msg == WM_RBUTTONUP && WorldMapEdit.m_bDragging) {
        // The drag may run in any direction and both end cells count: from (5,3) to (2,4) gives
        // left 2, top 3, width 4 and height 2, a stamp of 8 cells.
        int left = std::min(WorldMapEdit.m_nDragStartX, m_ptCursor.x), top = std::min(WorldMapEdit.m_nDragStartY, m_ptCursor.y);
        int width = std::abs(m_ptCursor.x - WorldMapEdit.m_nDragStartX) + 1;
        int height = std::abs(m_ptCursor.y - WorldMapEdit.m_nDragStartY) + 1;
        WorldMapEdit.m_nPenWidth = width;
        WorldMapEdit.m_nPenHeight = height;
        // Cells of the rectangle outside the map keep the 0 filled in here.
        WorldMapEdit.m_vStamp.assign((size_t)(width * height), 0);
        for (int i = 0; i < height; ++i)
            for (int j = 0; j < width; ++j)
                if (left + j < g_WorldMap.m_nWidth && top + i < g_WorldMap.m_nHeight)
                    WorldMapEdit.m_vStamp[(size_t)(i * width + j)] = g_WorldMap.m_Cells.At(g_WorldMap.CellIndex(left + j, top + i));
        WorldMapEdit.SetPen(WorldMapEdit.m_nPen);
        WorldMapEdit.m_bDragging = 0;
        RefreshPalettes();
    }
}

// Serves a pick whose pointer has left the page, where the window may no longer get mouse
// messages. While the right button is held the map scrolls; once it is up, the pick is finished
// here as if WM_RBUTTONUP had come.
void cWorldMapWnd::OnIdle()
{
    if (!m_hWnd || !WorldMapEdit.m_bDragging) return;
    POINT pt;
    GetCursorPos(&pt);
    ScreenToClient(m_hWnd, &pt);
    bool outside = pt.x < m_nPageX || pt.y < m_nPageY || pt.x >= m_nPageX + m_nPageWidth || pt.y >= m_nPageY + m_nPageHeight;
    if (!outside) return;
    CursorFromPoint(pt.x, pt.y);
    if (GetAsyncKeyState(VK_RBUTTON) & 0x8000) {
        // AutoScroll() takes int variables, while the members of a POINT are LONG, hence the
        // copies.
        int x = m_ptOrigin.x, y = m_ptOrigin.y;
        AutoScroll(x, y);
        m_ptOrigin = { x, y };
    } else {
        ChipPick(WM_RBUTTONUP);
    }
    OnPaint();
}

// --- The popup menu ---------------------------------------------------------------------------

void cWorldMapWnd::OpenPopup()
{
    // The resource is a menu bar, and TrackPopupMenu() needs the submenu inside it.
    HMENU hMenu = m_hPopup ? GetSubMenu(m_hPopup, 0) : nullptr;
    if (!hMenu) return;
    m_lpMenuEvent = g_WorldMap.FindEvent(m_ptCursor.x, m_ptCursor.y);
    UINT onEvent = MF_BYCOMMAND | (m_lpMenuEvent ? MF_ENABLED : MF_GRAYED);
    for (UINT id : { CMD_WM_EDIT_EVENT, CMD_WM_CUT, CMD_WM_COPY, CMD_WM_DELETE }) EnableMenuItem(hMenu, id, onEvent);
    EnableMenuItem(hMenu, CMD_WM_PASTE, MF_BYCOMMAND | (WorldMapEdit.m_bClipboardFull ? MF_ENABLED : MF_GRAYED));
    POINT pt;
    GetCursorPos(&pt);
    // Stays set while the chosen command runs too, so mouse messages arriving under its dialog
    // cannot move the cursor cell the command works on.
    m_bMenuOpen = 1;
    // With TPM_RETURNCMD the choice is returned and not sent as WM_COMMAND; 0 means the menu was
    // left without one.
    UINT id = TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, pt.x, pt.y, 0, m_hWnd, nullptr);
    if (id) PopupCommand((WORD)id);
    m_bMenuOpen = 0;
}

void cWorldMapWnd::PopupCommand(WORD wId)
{
    int x = m_ptCursor.x, y = m_ptCursor.y;
    cEdWorldEvent* lpEvent = g_WorldMap.FindEvent(x, y);
    switch (wId) {
    case CMD_WM_EDIT_EVENT:
        // No snapshot or flag is needed here, because the dialog sees to both on OK.
        if (lpEvent) EditEvent(*lpEvent);
        break;
    case CMD_WM_CUT:
    case CMD_WM_COPY:
        WorldMapEdit.m_bClipboardFull = 1;
        if (!lpEvent) break;
        if (wId == CMD_WM_CUT) RecordUndo();
        // The event is copied to the clipboard and the templates before a cut removes it, as
        // lpEvent must not be used after that.
        WorldMapEdit.m_Clipboard = *lpEvent;
        cEventPaletteWnd::CopyToTemplates(*lpEvent);
        if (wId == CMD_WM_CUT) {
            g_WorldMap.RemoveEvent(lpEvent);
            g_bWorldMapChanged = 1;
        }
        break;
    case CMD_WM_PASTE:
        if (!WorldMapEdit.m_bClipboardFull) break;
        RecordUndo();
        // Pasting goes through the buffer, so an automatic world number does not alter the
        // clipboard and it can be pasted again.
        m_EventBuffer = WorldMapEdit.m_Clipboard;
        if (EditConfig.m_bAutoWorldNumber) g_WorldMap.AssignWorldNumbers(m_EventBuffer, lpEvent);
        g_WorldMap.PlaceEvent(m_EventBuffer, x, y);
        g_bWorldMapChanged = 1;
        break;
    case CMD_WM_NEW_EVENT:
        // The buffer still holds the last event placed or pasted, so it is reset before the cell
        // is entered.
        m_EventBuffer.SetDefault();
        m_EventBuffer.m_nX = x;
        m_EventBuffer.m_nY = y;
        if (EditConfig.m_bAutoWorldNumber) g_WorldMap.AssignWorldNumbers(m_EventBuffer, lpEvent);
        if (EditEvent(m_EventBuffer)) g_WorldMap.PlaceEvent(m_EventBuffer, x, y);
        g_bWorldMapChanged = 1;
        break;
    case CMD_WM_DELETE:
        if (!lpEvent) break;
        RecordUndo();
        g_WorldMap.RemoveEventsAt(x, y);
        g_bWorldMapChanged = 1;
        break;
    }
    RefreshPalettes();
}

// --- Commands ---------------------------------------------------------------------------------

void cWorldMapWnd::OpenSettings()
{
    // The map window and the open palette are hidden and disabled while the settings run, then
    // enabled and shown again whether the dialog ended with OK or not.
    HWND windows[3] = { m_hWnd, m_lpChipPalette ? m_lpChipPalette->GetHandle() : nullptr,
                        m_lpEventPalette ? m_lpEventPalette->GetHandle() : nullptr };
    for (HWND hWnd : windows)
        if (hWnd) {
            ShowWindow(hWnd, SW_HIDE);
            EnableWindow(hWnd, FALSE);
        }
    SafeDelete(m_lpSettingsDlg);
    m_lpSettingsDlg = new cWorldMapSettingsDlg(this);
    if (m_lpSettingsDlg->DoModal(0) == IDOK) {
        g_WorldMap.Validate();
        SendMessageA(m_hWnd, WM_SIZE, 0, 0);
        Layout();
        RefreshPalettes();
        // The snapshots hold cells and events but not the map's size, so those taken before a
        // resize no longer fit and are dropped.
        WorldMapEdit.ClearHistory();
        UpdateUndoControls();
        g_bWorldMapChanged = 1;
    }
    SafeDelete(m_lpSettingsDlg);
    for (HWND hWnd : windows)
        if (hWnd) {
            EnableWindow(hWnd, TRUE);
            ShowWindow(hWnd, SW_SHOWNA);
        }
}

void cWorldMapWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    switch (LOWORD(wParam)) {
    case CMD_WM_SAVE:
    case CMD_SAVE_STAGE_KEY:
        Save();
        break;
    case CMD_WM_EXIT:
        // Posted, so that the command finishes first and the exit takes the same path as the close
        // box, with its question.
        PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        break;
    case CMD_WM_UNDO:
    case CMD_UNDO_KEY:
    case CMD_WM_REDO:
    case CMD_REDO_KEY: {
        bool redo = LOWORD(wParam) == CMD_WM_REDO || LOWORD(wParam) == CMD_REDO_KEY;
        if (redo) WorldMapEdit.Redo(g_WorldMap.m_Cells, g_WorldMap.m_Events);
        else WorldMapEdit.Undo(g_WorldMap.m_Cells, g_WorldMap.m_Events);
        UpdateUndoControls();
        RefreshPalettes();
        g_bWorldMapChanged = 1;
        break;
    }
    case CMD_WM_CHIP:
    case CMD_WM_CHIP_BUTTON:
        WorldMapEdit.SetKind(0);
        SetFocus(m_hWnd);
        break;
    case CMD_WM_EVENT:
    case CMD_WM_EVENT_BUTTON:
        WorldMapEdit.SetKind(1);
        SetFocus(m_hWnd);
        break;
    case CMD_WM_CLEAR_CHIPS:
        if (MessageBoxOwned(m_hWnd, "全てのマップチップをクリアしますか？", "データクリアの確認", MB_YESNO) != IDYES) break;
        RecordUndo();
        g_WorldMap.ClearCells();
        g_bWorldMapChanged = 1;
        break;
    case CMD_WM_CLEAR_EVENTS:
        if (MessageBoxOwned(m_hWnd, "全てのイベントをクリアしますか？", "データクリアの確認", MB_YESNO) != IDYES) break;
        RecordUndo();
        g_WorldMap.m_Events.clear();
        g_bWorldMapChanged = 1;
        break;
    case CMD_WM_SETTINGS:
        OpenSettings();
        break;
    }
    if (m_hWnd) OnPaint();
}

// True lets the close go on. Cancel and a failed save both return false, so the window stays open
// with its edits.
bool cWorldMapWnd::ConfirmSave()
{
    if (!g_bWorldMapChanged) return true;
    int answer = MessageBoxOwned(m_hWnd, "ワールドマップが変更された可能性があります。\n保存しますか？", "保存確認", MB_YESNOCANCEL);
    if (answer == IDCANCEL) return false;
    return answer == IDNO || Save();
}

LRESULT cWorldMapWnd::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
        OnMouse(msg, wParam, lParam);
        OnPaint();
        return 0;
    case WM_RBUTTONUP:
        OnMouse(msg, wParam, lParam);
        // In the event kind the right button opens the menu, while in the chip kind its release
        // ends a pick. A left button still held suppresses the menu.
        if (WorldMapEdit.m_nKind == 1 && !(wParam & MK_LBUTTON)) OpenPopup();
        OnPaint();
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            WorldMapEdit.NextKind();
            SetFocus(m_hWnd);
            return 0;
        }
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of this wParam internally, so they are masked off before
        // the comparison. The window cannot be minimised this way.
        if ((wParam & 0xFFF0) == SC_MINIMIZE) return 0;
        break;
    case WM_CLOSE:
        if (!ConfirmSave()) return 0;
        {
            // The file is read into a separate object, so a failed read leaves g_WorldMap as it
            // is. After "No" this brings back the saved map.
            cEdWorldMap reread;
            if (reread.LoadFromFile(ProjectPaths[PATH_WORLD_MAP])) g_WorldMap = reread;
        }
        g_bWorldMapChanged = 0;
        End(0);
        return 0;
    case WM_DESTROY: {
        // The placement is kept only from a rectangle the window gave; else the last one stays.
        RECT rc;
        if (::GetWindowRect(hWnd, &rc)) {
            cEdWindowPos& placement = EditConfig.m_WindowPos[WINPOS_WORLD_MAP];
            placement = cEdWindowPos{};
            // The size stored is that of the page, not of the whole window.
            placement.Set(rc.left, rc.top, m_nPageWidth, m_nPageHeight);
            EditConfig.SaveToFile(ProjectPaths[PATH_EDIT_CONFIG]);
        }
        WorldMapEdit.ClearHistory();
        // The hook must go with the window, or a later kind change would try to open a palette on
        // it.
        SetWorldMapKindHook(nullptr);
        if (m_lpStageWnd) m_lpStageWnd->OnWorldMapClosed();
        break;
    }
    }
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_SIZE:
        // Runs after the base class has handled the message. The settings dialog and
        // OpenSettings() send WM_SIZE with zero parameters, which works because Layout() does not
        // take the size from them.
        Layout();
        OnPaint();
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The scroll bars have already moved in the base call above, so their positions are the
        // new ones.
        m_ptOrigin = { m_cgScrollH.m_Ctrl.GetPos(), m_cgScrollV.m_Ctrl.GetPos() };
        OnPaint();
        break;
    }
    return result;
}

// --- Drawing ----------------------------------------------------------------------------------

void cWorldMapWnd::DrawEvents(cDibSurface& surface)
{
    cDibSurface& symbols = SystemBitmaps[SYSBMP_WORLD_EVENT].cSurface;
    for (cEdWorldEvent& event : g_WorldMap.m_Events) {
        if (event.m_Pages.empty()) continue;
        // The map shows an event by its first page; one without pages is not drawn.
        const cEdWorldEventPage& page = event.m_Pages.At(0);
        int x = (event.m_nX - m_ptOrigin.x) * CELL + 15, y = (event.m_nY - m_ptOrigin.y) * CELL + 1;
        RECT dest = { x, y, x + 16, y + 16 };
        // The left symbol column is for pages with a world number and the next one for number 0.
        // Graphic 2 with number 5 takes the cell at (0, 2 * CELL), shrunk or stretched to 16 by 16
        // pixels.
        RECT src = { page.m_nWorldNo ? 0 : CELL, page.m_nGraphic * CELL, (page.m_nWorldNo ? 0 : CELL) + CELL,
                     page.m_nGraphic * CELL + CELL };
        if (symbols.GetDC()) surface.StretchBlt(dest, symbols, src, 1);
        surface.SetPen(PS_SOLID, 1, EVENT_FRAME_COLOUR);
        surface.FrameRect(x, y, 16, 16);
        if (page.m_nType == WORLD_EVENT_WORLD && page.m_nWorldNo) {
            // The text starts further left the more digits it has: 7 at x + 4, 42 at x and 120 at
            // x - 8.
            int tx = page.m_nWorldNo < 10 ? x + 4 : page.m_nWorldNo < 100 ? x : x - 8;
            DibTextOutF(surface, tx, y, "%d", (int)page.m_nWorldNo);
        }
    }
}

// Composes the page off screen from back to front: background, chips, events, grid, then the pen
// or pick frame. It is copied to the view in one step, which avoids flicker.
void cWorldMapWnd::OnPaint()
{
    if (!m_bInitialised || !m_hWnd) return;
    cDibSurface& surface = m_cgPage.m_Ctrl.Surface();
    if (!surface.GetDC()) return;
    RGBQUAD bg = PaletteColour(g_WorldMap.m_nBgColor);
    surface.Clear(RGB(bg.rgbRed, bg.rgbGreen, bg.rgbBlue));
    int width = std::min(m_nPageWidth, PAGE_WIDTH), height = std::min(m_nPageHeight, PAGE_HEIGHT);
    cDibSurface& back = SystemBitmaps[SYSBMP_WORLD_BACK].cSurface;
    if (g_WorldMap.m_bBgImage == 1 && back.GetDC()) surface.Blt(0, 0, width, height, back, m_ptOrigin.x * CELL, m_ptOrigin.y * CELL, 1);
    cDibSurface& chips = SystemBitmaps[SYSBMP_WORLD_CHIP].cSurface;
    // The bounds are inclusive so that a cell only partly visible at the right or bottom edge is
    // drawn as well; cells past the map's end are skipped.
    for (int row = 0; row <= height / CELL; ++row)
        for (int column = 0; column <= width / CELL; ++column) {
            int x = m_ptOrigin.x + column, y = m_ptOrigin.y + row;
            if (x >= g_WorldMap.m_nWidth || y >= g_WorldMap.m_nHeight || !chips.GetDC()) continue;
            int chip = g_WorldMap.m_Cells.At(g_WorldMap.CellIndex(x, y));
            if (chip < 0 || chip >= g_WorldMap.m_Chips.Count()) continue;
            int graphic = g_WorldMap.m_Chips.At(chip).m_nGraphic;
            // The chip bitmap has five graphics to a row, so graphic 7 lies in column 2, row 1.
            surface.Blt(column * CELL, row * CELL, CELL, CELL, chips, graphic % 5 * CELL, graphic / 5 * CELL, 0);
        }
    DrawEvents(surface);
    surface.Grid(0, 0, width, height, CELL, CELL, RGB(255, 255, 255));
    int cx = (m_ptCursor.x - m_ptOrigin.x) * CELL, cy = (m_ptCursor.y - m_ptOrigin.y) * CELL;
    if (!WorldMapEdit.m_bDragPending) {
        if (WorldMapEdit.m_nPenWidth > 0 && WorldMapEdit.m_nPenHeight > 0) {
            surface.SetPen(PS_SOLID, 2, CURSOR_COLOUR);
            surface.FrameRect(cx, cy, WorldMapEdit.m_nPenWidth * CELL, WorldMapEdit.m_nPenHeight * CELL);
        }
    } else if (WorldMapEdit.m_bDragging) {
        int sx = (WorldMapEdit.m_nDragStartX - m_ptOrigin.x) * CELL, sy = (WorldMapEdit.m_nDragStartY - m_ptOrigin.y) * CELL;
        surface.SetPen(PS_SOLID, 2, PICK_COLOUR);
        // One CELL is added because both end cells belong to the pick: columns 2 to 5 give a frame
        // 4 * CELL wide.
        surface.FrameRect(std::min(sx, cx), std::min(sy, cy), std::abs(cx - sx) + CELL, std::abs(cy - sy) + CELL);
    }
    surface.DeletePen();
    HWND hView = m_cgPage.m_Ctrl.GetHandle();
    if (HDC hDC = hView ? GetDC(hView) : nullptr) {
        BitBlt(hDC, 0, 0, width, height, surface.GetDC(), 0, 0, SRCCOPY);
        ReleaseDC(hView, hDC);
    }
    char status[64];
    snprintf(status, sizeof(status), "座標 (%d,%d)", m_ptCursor.x, m_ptCursor.y);
    // Part 255 addresses the text of a status bar in simple mode.
    if (m_hStatus) SendMessageA(m_hStatus, SB_SETTEXTA, 255, (LPARAM)status);
}

// --- The window table -------------------------------------------------------------------------

cWorldMapWnd* OpenWorldMapWindow() { return s_lpWindow; }

void RegisterWorldMapWindow()
{
    EditorWindowOps ops;
    ops.Open = [](const WindowOpenRequest& request) {
        // A window left from before is deleted first; its destructor stores the placement through
        // WM_DESTROY and clears the history before the new one starts.
        SafeDelete(s_lpWindow);
        s_lpWindow = new cWorldMapWnd(request.lpStageWnd, request.lpOwner);
        // The stage editor window hides its windows itself and shows those of its palette kind
        // again when this one closes: the list's restore would show every palette window.
        s_lpWindow->Create(DLG_DISABLE_OTHERS, SW_SHOW);
        // When no window could be made, 0 is returned, and the object stays in s_lpWindow until
        // the next Open or Close deletes it.
        return s_lpWindow->GetHandle() ? 1 : 0;
    };
    ops.Close = [] { SafeDelete(s_lpWindow); };
    ops.Handle = []() -> HWND { return s_lpWindow ? s_lpWindow->GetHandle() : nullptr; };
    // Its idle step runs with every window of the window list.
    SetEditorWindow(EW_WORLD_MAP, ops);
}
