// The palette windows: drawing, picking into the pen, the entry sheets and the entry operations.
#include "editor/app/PaletteWnd.h"
#include "editor/shared/AppState.h"
#include "editor/app/DataMoveDlg.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/PaletteKinds.h"
#include "editor/app/StageWnd.h"
#include "model/EditorGlobals.h"
#include "model/PaletteEdit.h"
#include <algorithm>
#include <new>

namespace {

// Shows one palette list, common or stage, of one record kind as a scrollable grid of cells, and
// edits that list. Clicks, menu commands and toolbar buttons arrive through OnMessage and
// OnCommand, which change the list and the state shared in StageEdit: selection, pen, clipboard,
// tool and right-click mode. Since the windows share that state, each checks whether the selection
// or clipboard belongs to its own list before using the index. ForKind and WithList turn the kind
// number into a record type. After an edit the documents are validated, the window is laid out
// again and the pen reloaded where needed.
const int CELL = 32;
// The width holds 256 / 32 = 8 cells, the greatest height 960 / 32 = 30 rows, which is
// VISIBLE_ROWS, and the least height one row.
const int PAGE_WIDTH = 256, PAGE_MAX_HEIGHT = 960, PAGE_MIN_HEIGHT = 32;
const int VISIBLE_ROWS = 30;
// Stands for the end of the list: after an insertion, InsertNewEntry and PasteEntry clamp it to
// the last entry.
const int APPEND_INDEX = 999;

const char* const TITLES[2][PALETTE_KIND_COUNT] = {
    { "[コモン]ブロックパレット", "[コモン]キャラパレット", "[コモン]アイテムパレット" },
    { "[ステージ]ブロックパレット", "[ステージ]キャラパレット", "[ステージ]アイテムパレット" },
};
// The position in this array is the tool number kept in StageEdit, so the order matters. The same
// holds for the two right-click modes below: 0 edits, 1 opens the menu.
const int PEN_COMMANDS[PEN_TOOL_COUNT] = { CMD_PEN_NORMAL, CMD_PEN_LINE, CMD_PEN_RECT, CMD_PEN_FILL, CMD_PEN_EDIT };
const int RIGHT_CLICK_COMMANDS[2] = { CMD_RIGHT_CLICK_EDIT, CMD_RIGHT_CLICK_MENU };
// Commands of the stage editor window that the palette windows pass on.
const int FORWARDED[] = { CMD_NEW_STAGE_KEY, CMD_OPEN_STAGE_KEY, CMD_SAVE_STAGE_KEY, CMD_TEST_PLAY_KEY,
                          CMD_REDO_KEY, CMD_UNDO_KEY, CMD_TEST_PLAY_GAME_KEY };

// Common and stage slots alternate by kind: the stage window of kind 1 uses WINPOS_COMMON_BLOCK +
// 2 * 1 + 1, the fourth slot.
cEdWindowPos& PlacementOf(int bStage, int kind) { return EditConfig.m_WindowPos[WINPOS_COMMON_BLOCK + 2 * kind + (bStage ? 1 : 0)]; }

template<class T>
cVector<T>& ListOf(int bStage)
{
    // When there is no such list, callers get a shared default one, so they need no null check.
    cVector<T>* lpList = GetPaletteList<T>(PaletteNumberOf(bStage));
    return lpList ? *lpList : SharedDefaultElement<cVector<T>>();
}

void ValidateDocuments()
{
    // Both documents are validated whichever list was edited, because a stage entry can inherit
    // from a common one.
    Stage.ValidateAll(true);
    CommonPalette.ValidateAll(true);
}

void RepaintStageWindow()
{
    if (g_lpStageWnd) g_lpStageWnd->OnPaint();
}

} // namespace

// Makes the pen a single cell holding a copy of the entry, set to inherit from that entry by its
// index. The options used are those for placing, which differ from those for new palette entries.
void PenFromEntry(int kind, int bStage, int index)
{
    ForKind(kind, [&](auto* tag) {
        using T = RecordOf<decltype(tag)>;
        cVector<T>& list = ListOf<T>(bStage);
        cVector<T>& pen = StageEdit.Pen<T>();
        pen.Reset(1);
        if (index >= 0 && index < list.Count()) {
            pen[0] = list[index];
            int parent = bStage ? PrjOption.m_nStagePlaceParent[kind] : PrjOption.m_nCommonPlaceParent[kind];
            const cVector<uint8_t>& flags = bStage ? PrjOption.m_bbStagePlaceInherit[kind] : PrjOption.m_bbCommonPlaceInherit[kind];
            SetDefInherit(pen[0], parent, index, flags);
        } else {
            // An index outside the list, for example after the list shrank, moves the selection to
            // entry 0 and copies it without setting inheritance.
            StageEdit.m_nSelIndex = 0;
            if (!list.empty()) pen[0] = list[0];
        }
    });
    StageEdit.m_nPenWidth = StageEdit.m_nPenHeight = 1;
}

cPaletteWnd::cPaletteWnd(cStageWnd* lpStageWnd, int bStage, int kind)
    : cDlg(IDD_PALETTE, lpStageWnd, 1, &g_WindowList), m_lpStageWnd(lpStageWnd), m_bStage(bStage ? 1 : 0), m_nKind(kind),
      m_lpPlacement(&PlacementOf(bStage, kind))
{
    SetLayout(PAGE_WIDTH, PAGE_MAX_HEIGHT, PAGE_WIDTH, PAGE_MIN_HEIGHT, PAGE_WIDTH, PAGE_MAX_HEIGHT,
              WS_POPUP | WS_CAPTION | WS_THICKFRAME, 1, 1, 1, 0, 2);
    // A saved position wins; the computed one below serves a window that has none yet.
    if (m_lpPlacement->m_bValid) {
        SetRequestedPos(m_lpPlacement->m_nX, m_lpPlacement->m_nY);
        return;
    }
    RECT stage = {}, client = {};
    if (lpStageWnd && lpStageWnd->GetHandle()) {
        GetWindowRect(lpStageWnd->GetHandle(), &stage);
        ::GetClientRect(lpStageWnd->GetHandle(), &client);
    }
    // With the stage window at top 100 this gives 108. A stage palette window then goes below the
    // common one of its kind: if that is 300 high, y becomes 408. This stacking needs the common
    // window to have been created first.
    int y = stage.top + 8;
    if (m_bStage && lpStageWnd)
        if (cPaletteWnd* lpCommon = lpStageWnd->PaletteWindow(0, kind))
            if (lpCommon->GetHandle()) {
                RECT common;
                GetWindowRect(lpCommon->GetHandle(), &common);
                y += common.bottom - common.top;
            }
    SetRequestedPos(stage.left + client.right + 8, y);
}

cPaletteWnd::~cPaletteWnd()
{
    // The sheet may have this window as its owner, so it goes first.
    CloseEditorWindow(SheetOf(m_nKind));
    // Destroying the window here, while the object is still a cPaletteWnd, lets WM_DESTROY reach
    // this class's OnMessage, which saves the placement.
    DestroyModeless();
}

int cPaletteWnd::Count() const
{
    int count = 0;
    ForKind(m_nKind, [&](auto* tag) { count = ListOf<RecordOf<decltype(tag)>>(m_bStage).Count(); });
    return count;
}

int cPaletteWnd::EntryAt(int x, int y) const
{
    // Negative values must be refused before dividing: -5 / 32 is 0 and would hit the first cell.
    if (x < 0 || y < 0 || x >= PAGE_WIDTH) return -1;
    // With 8 columns and top row 2, the point (70, 40) gives 2 + (1 + 2) * 8 = 26. A cell past the
    // last entry gives -1.
    int index = x / CELL + (y / CELL + m_nTopRow) * COLUMNS;
    return index < Count() ? index : -1;
}

cPaletteWnd* cPaletteWnd::OtherWindow() const
{
    // The window of the same kind showing the opposite list, or null without a stage window.
    return m_lpStageWnd ? m_lpStageWnd->PaletteWindow(!m_bStage, m_nKind) : nullptr;
}

void cPaletteWnd::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBase(wParam, lParam);
    SetWindowTextA(m_hWnd, TITLES[m_bStage][m_nKind]);
    m_hStatus = CreateWindowExA(0, STATUSCLASSNAMEA, "DLG_PLT", WS_CHILD | WS_VISIBLE | CCS_BOTTOM | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                m_hWnd, (HMENU)(INT_PTR)IDC_STATUS_BAR, m_hInstance, nullptr);
    // Simple mode shows one text across the bar; OnPaint writes it with SB_SIMPLEID.
    SendMessageA(m_hStatus, SB_SIMPLE, TRUE, 0);
    m_hMenu = LoadMenuA(m_hInstance, MAKEINTRESOURCEA(IDR_PALETTE_MENU));
    SetMenu(m_hWnd, m_hMenu);
    m_hToolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, 0, 0, 0, 0, m_hWnd,
                                 (HMENU)(INT_PTR)IDC_PALETTE_TOOLBAR, m_hInstance, nullptr);
    cToolButton pens[PEN_TOOL_COUNT], separator[1], clicks[2];
    static const char* const PEN_TIPS[PEN_TOOL_COUNT] = { "普通", "直線", "矩形", "塗り潰し", "パラメーターの編集" };
    for (int i = 0; i < PEN_TOOL_COUNT; ++i) pens[i].Set(i, PEN_COMMANDS[i], TBSTATE_ENABLED, BTNS_CHECKGROUP, PEN_TIPS[i]);
    separator[0].Set(0, 0, 0, BTNS_SEP, nullptr);
    clicks[0].Set(0, CMD_RIGHT_CLICK_EDIT, TBSTATE_ENABLED, BTNS_CHECKGROUP, "右クリックでパレットデータの編集");
    clicks[1].Set(1, CMD_RIGHT_CLICK_MENU, TBSTATE_ENABLED, BTNS_CHECKGROUP, "右クリックでメニュー");
    AddToolButtonsFromFile(pens, PEN_TOOL_COUNT, "e_bmp\\ToolBar_Pen.bmp");
    // The separator splits the check buttons into two groups, so that choosing a pen does not
    // release the right-click mode.
    SendMessageA(m_hToolbar, TB_ADDBUTTONS, 1, (LPARAM)&separator[0].cButton);
    AddToolButtonsFromFile(clicks, 2, "e_bmp\\ToolBar_PltEdit.bmp");
    // The state is shared and may have been set from another window, so the buttons are taken from
    // it.
    CheckToolButton(StageEdit.m_nTool);
    CheckRightClickButton(StageEdit.m_nRightClickMode);

    if (m_lpPlacement->m_bValid && m_lpPlacement->m_nWidth > 0 && m_lpPlacement->m_nHeight > 0)
        SetWindowPos(m_hWnd, nullptr, 0, 0, m_lpPlacement->m_nWidth, m_lpPlacement->m_nHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateStyle();
    // Computes the page size for the current number of rows, which the view control is then given.
    Relayout();
    m_cgPage.SetParam(IDC_VIEW, m_nPageWidth, m_nPageHeight);
    SetWindowPos(GetDlgItem(m_hWnd, IDC_VIEW), nullptr, m_nPageX, m_nPageY, m_nPageWidth, m_nPageHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    m_cgPage.Attach(this);
    Place();                                        // again, at the size the rows need
    // With the stage editor's accelerators loaded here, its shortcut keys work while a palette has
    // the focus; OnCommand passes on those listed in FORWARDED.
    AddAccelerator(nullptr, IDR_STAGE_ACCEL);
    HMENU hPopup = LoadMenuA(m_hInstance, MAKEINTRESOURCEA(IDR_PALETTE_POPUP));
    // TrackPopupMenu needs a submenu, not the menu bar that LoadMenu returns. If loading fails the
    // handle stays null and ShowPopup shows no menu.
    m_hPopupMenu = hPopup ? GetSubMenu(hPopup, 0) : nullptr;
    // Set last: until then WM_SIZE and OnPaint return early, so the sizing above does not draw on
    // an unfinished page.
    m_bInitialised = 1;
}

void cPaletteWnd::CheckToolButton(int tool)
{
    if (!m_hToolbar) return;
    // Every button is set or cleared explicitly. TB_CHECKBUTTON sends no command back, so this can
    // be called from OnCommand without looping.
    for (int i = 0; i < PEN_TOOL_COUNT; ++i) SendMessageA(m_hToolbar, TB_CHECKBUTTON, PEN_COMMANDS[i], MAKELPARAM(i == tool, 0));
}

void cPaletteWnd::CheckRightClickButton(int mode)
{
    if (!m_hToolbar) return;
    for (int i = 0; i < 2; ++i) SendMessageA(m_hToolbar, TB_CHECKBUTTON, RIGHT_CLICK_COMMANDS[i], MAKELPARAM(i == mode, 0));
}

// The bottom of the work area; for a common palette window, the top of the stage palette window of
// its kind when that stands below it (placed there at first), whose menu bar stays in sight.
int cPaletteWnd::GrowthLimit(const RECT& window, const RECT& work) const
{
    cPaletteWnd* lpBelow = m_bStage ? nullptr : OtherWindow();
    if (!lpBelow || !lpBelow->GetHandle()) return work.bottom;
    RECT below;
    GetWindowRect(lpBelow->GetHandle(), &below);
    // Below means a lower top edge and some horizontal overlap; a stage window moved aside does
    // not limit the growth.
    bool under = below.top > window.top && below.left < window.right && below.right > window.left;
    return under ? std::min(below.top, work.bottom) : work.bottom;
}

// The window no taller than its rows need (nor than the work area below it), its scroll bar over
// the rows. A window as tall as it could be grows with rows added, so that they are seen at once,
// as far as GrowthLimit; one the author made shorter keeps its height.
void cPaletteWnd::Relayout()
{
    if (!m_hWnd) return;
    int count = Count();
    // With 8 columns, 17 entries need (17 - 1) / 8 + 1 = 3 rows. An empty list still gets one.
    int rows = count > 0 ? (count - 1) / COLUMNS + 1 : 1;
    RECT work, window;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(m_hWnd, &window);
    // A window whose title bar is above the screen is brought back to 8, and its rectangle is read
    // again for the sums below.
    if (window.top < 0) {
        Move(window.left, 8);
        GetWindowRect(m_hWnd, &window);
    }
    int clientHeight = m_rcClient.bottom - m_rcClient.top;
    // Must be taken before m_sizeMaxClient.cy is overwritten: it tells whether the window filled
    // its old limit.
    bool whole = clientHeight >= m_sizeMaxClient.cy;
    int bars = clientHeight - m_nPageHeight;                        // toolbar and status bar
    int frame = (window.bottom - window.top) - clientHeight;
    int room = (int)(work.bottom - window.top) - frame - bars;
    // With work.bottom 1040, window.top 100, a frame of 60 and bars of 50, room is 830. Forty rows
    // would need 1280, so the page gets 830.
    int page = std::min({ rows * CELL, PAGE_MAX_HEIGHT, std::max(room, PAGE_MIN_HEIGHT) });
    page = std::max(page, PAGE_MIN_HEIGHT);
    m_sizeMaxClient.cy = bars + page;
    // A window below can stop the growth earlier: if its top is at 500, the client area may grow
    // to 500 - 100 - 60 = 340.
    int grown = std::min((int)m_sizeMaxClient.cy, GrowthLimit(window, work) - (int)window.top - frame);
    if (clientHeight > m_sizeMaxClient.cy)
        SetClientSize(m_rcClient.right - m_rcClient.left, m_sizeMaxClient.cy);
    else if (whole && clientHeight < grown)
        SetClientSize(m_rcClient.right - m_rcClient.left, grown);
    m_cgScrollV.m_Ctrl.SetRange(0, count > 0 ? (count - 1) / COLUMNS : 0);
    // A page lower than one cell still counts as one row, so the scroll page is not zero.
    m_cgScrollV.m_Ctrl.SetPage(std::max(1, m_nPageHeight / CELL));
}

void cPaletteWnd::ShowNewLists()
{
    // The old scroll position could lie beyond the end of a shorter new list.
    m_nTopRow = 0;
    m_cgScrollV.m_Ctrl.SetPos(0);
    Relayout();
    CheckToolButton(StageEdit.m_nTool);
    CheckRightClickButton(StageEdit.m_nRightClickMode);
}

// Calls fn with this window's list and a typed tag. The tag picks the matching ClipOf, DefaultOf
// or EditedOf, so that an operation is written once for the three kinds. What fn returns is
// dropped.
template<class Fn>
auto cPaletteWnd::WithList(Fn fn) const
{
    ForKind(m_nKind, [&](auto* tag) { fn(ListOf<RecordOf<decltype(tag)>>(m_bStage), tag); });
}

// Mouse ----------------------------------------------------------------------------------------

void cPaletteWnd::Pick(int index)
{
    // The selection is stored first because LoadPen reads it from StageEdit.
    StageEdit.m_nSelPalette = m_bStage;
    StageEdit.m_nSelIndex = index;
    LoadPen();
}

void cPaletteWnd::OnLButtonDown(WPARAM, LPARAM lParam)
{
    // The casts to short keep coordinates left of or above the client area negative, so that
    // EntryAt refuses them.
    int index = EntryAt((short)LOWORD(lParam) - m_nPageX, (short)HIWORD(lParam) - m_nPageY);
    if (index >= 0) Pick(index);
    OnPaint();
}

void cPaletteWnd::OnRButtonDown(WPARAM, LPARAM lParam)
{
    // Mode 0 opens the sheet on the press, except for entry 0. In mode 1 the menu opens on the
    // release, in OnMessage.
    if (StageEdit.m_nRightClickMode == 0) {
        int index = EntryAt((short)LOWORD(lParam) - m_nPageX, (short)HIWORD(lParam) - m_nPageY);
        if (index > 0) {
            OpenEntrySheet(index);
            StageEdit.m_bStageChanged = 1;
        }
    } else if (m_bStage) {
        StageEdit.m_bStageChanged = 1;
    } else {
        StageEdit.m_bCommonChanged = 1;
    }
    OnPaint();
}

// The menu of entry operations at the entry under the cursor.
void cPaletteWnd::ShowPopup()
{
    POINT pt = { m_cMouse.nX, m_cMouse.nY };
    int index = EntryAt(pt.x, pt.y);
    // Picking comes before the menu because OnCommand acts on the selection, not on the cursor
    // position.
    if (index >= 0) Pick(index);
    // Draws the new selection now, since TrackPopupMenu does not return until the menu is closed.
    OnPaint();
    if (index < 0 || !m_hPopupMenu) return;
    bool entry = index != 0, clip = StageEdit.m_bClipboard != 0;
    // Entry 0 leaves just the two append commands possible. Pasting over an entry is also barred
    // while a cut is pending, because a cut entry is moved by inserting it.
    const struct { UINT id; bool enable; } items[] = {
        { CMD_ENTRY_EDIT, entry }, { CMD_ENTRY_CUT, entry }, { CMD_ENTRY_COPY, entry },
        { CMD_ENTRY_PASTE, entry && clip && !StageEdit.m_bCutPending }, { CMD_ENTRY_INSERT_COPY, entry && clip },
        { CMD_ENTRY_INSERT_NEW, entry }, { CMD_ENTRY_DELETE, entry }, { CMD_ENTRY_APPEND_COPY, clip },
        { CMD_ENTRY_APPEND_NEW, true },
    };
    for (const auto& item : items) EnableMenuItem(m_hPopupMenu, item.id, MF_BYCOMMAND | (item.enable ? MF_ENABLED : MF_GRAYED));
    // The point is relative to the page, so the page offset is added back before the conversion to
    // screen coordinates.
    POINT screen = { pt.x + m_nPageX, pt.y + m_nPageY };
    ClientToScreen(m_hWnd, &screen);
    TrackPopupMenu(m_hPopupMenu, TPM_RIGHTBUTTON, screen.x, screen.y, 0, m_hWnd, nullptr);
}

LRESULT cPaletteWnd::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CLOSE) return TRUE;                   // the user cannot close a palette window
    // The base class goes first and dispatches the message; the cases below add to what it did.
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_RBUTTONUP:
        if (StageEdit.m_nRightClickMode == 1 && !(wParam & MK_LBUTTON)) {
            m_cMouse.nX = (short)LOWORD(lParam) - m_nPageX;
            m_cMouse.nY = (short)HIWORD(lParam) - m_nPageY;
            ShowPopup();
        }
        return TRUE;
    case WM_KEYDOWN:
        // Space, F5 and F7 act on the stage window even when the palette has the focus. Other keys
        // end here without a repaint.
        if (!m_lpStageWnd || !m_lpStageWnd->GetHandle()) break;
        if (wParam == VK_SPACE) SendMessageA(m_lpStageWnd->GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
        else if (wParam == VK_F5) SendMessageA(m_lpStageWnd->GetHandle(), WM_COMMAND, CMD_TEST_PLAY_KEY, 0);
        else if (wParam == VK_F7) SendMessageA(m_lpStageWnd->GetHandle(), WM_COMMAND, CMD_TEST_PLAY_GAME_KEY, 0);
        return TRUE;
    case WM_VSCROLL:
        m_nTopRow = m_cgScrollV.m_Ctrl.GetPos();
        break;
    case WM_SIZE: {
        if (!m_bInitialised) return result;
        SetWindowPos(GetDlgItem(m_hWnd, IDC_VIEW), nullptr, m_nPageX, m_nPageY, m_nPageWidth, m_nPageHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        m_cgPage.SetParam(IDC_VIEW, m_nPageWidth, m_nPageHeight);
        m_cgPage.Attach(this);
        int rows = (Count() - 1) / COLUMNS + 1;
        // Scrolls back when the enlarged page would show blank rows at the end. With 20 rows, a
        // page of 320 and top row 15, 5 * 32 = 160 is less than 320, so the top row becomes (640 -
        // 320) / 32 = 10.
        if ((rows - m_nTopRow) * CELL < m_nPageHeight) m_nTopRow = std::max(0, (rows * CELL - m_nPageHeight) / CELL);
        m_cgScrollV.m_Ctrl.SetPage(std::max(1, m_nPageHeight / CELL));
        m_cgScrollV.m_Ctrl.SetPos(m_nTopRow);
        break;
    }
    case WM_DESTROY: {
        // The handle is still valid during WM_DESTROY, so this is the last chance to read the
        // placement.
        RECT rc;
        GetWindowRect(hWnd, &rc);
        m_lpPlacement->Set(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        EditConfig.SaveToFile(ProjectPaths[PATH_EDIT_CONFIG]);
        return TRUE;
    }
    case WM_DRAWITEM:
        // The surface already holds the finished picture and is just copied, not drawn again.
        PresentSurface();
        return TRUE;
    default:
        if (!result) return 0;
    }
    // Handling the message may have destroyed the window, hence the check.
    if (m_hWnd) OnPaint();
    return TRUE;
}

// Commands -------------------------------------------------------------------------------------

void cPaletteWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    int id = LOWORD(wParam);
    int selected = StageEdit.m_nSelIndex;
    // Entry 0 is fixed: no operation but appending acts on it.
    bool entry = selected > 0 && StageEdit.m_nSelPalette == m_bStage;
    if (std::find(std::begin(FORWARDED), std::end(FORWARDED), id) != std::end(FORWARDED)) {
        if (m_lpStageWnd && m_lpStageWnd->GetHandle()) SendMessageA(m_lpStageWnd->GetHandle(), WM_COMMAND, id, 0);
        return;
    }
    for (int tool = 0; tool < PEN_TOOL_COUNT; ++tool) {
        if (id != PEN_COMMANDS[tool]) continue;
        StageEdit.SetTool(tool);
        CheckToolButton(tool);
        // The other window of this kind follows at once. ShowNewLists sets the buttons from the
        // shared tool again.
        if (cPaletteWnd* lpOther = OtherWindow()) lpOther->CheckToolButton(tool);
        return;
    }
    switch (id) {
    case CMD_RIGHT_CLICK_EDIT:
    case CMD_RIGHT_CLICK_MENU: {
        int mode = id == CMD_RIGHT_CLICK_MENU;
        StageEdit.SetRightClickMode(mode);
        CheckRightClickButton(mode);
        // The mode holds for every kind: the hidden windows show it too when their kind comes.
        for (int bStage = 0; bStage < 2 && m_lpStageWnd; ++bStage)
            for (int kind = 0; kind < PALETTE_KIND_COUNT; ++kind)
                if (cPaletteWnd* lpWindow = m_lpStageWnd->PaletteWindow(bStage, kind))
                    lpWindow->CheckRightClickButton(mode);
        break;
    }
    case CMD_PALETTE_COUNT: AskCount(); break;
    case CMD_PALETTE_MOVE:  MoveData(); break;
    case CMD_ENTRY_EDIT:
        if (!entry) break;
        OpenEntrySheet(selected);
        ValidateDocuments();
        // The sheet may have changed the entry, so an earlier copy or cut is dropped.
        StageEdit.ClearPaletteClipboard();
        RepaintStageWindow();
        break;
    case CMD_ENTRY_CUT:
    case CMD_ENTRY_COPY:
        if (!entry) break;
        // A cut removes nothing yet. It copies the entry and marks its source, which
        // InsertCopiedEntry deletes once the copy is in place.
        CopyEntry(selected);
        StageEdit.m_bClipboard = 1;
        StageEdit.m_bCutPending = id == CMD_ENTRY_CUT;
        StageEdit.m_nClipIndex = selected;
        StageEdit.m_nClipPalette = StageEdit.m_nSelPalette;
        break;
    case CMD_ENTRY_PASTE:
        if (!entry || !StageEdit.m_bClipboard || StageEdit.m_bCutPending) break;
        PasteEntry(selected);
        Finish(true);
        break;
    case CMD_ENTRY_DELETE:
        // The question comes before the change, so refusing it leaves the list as it was.
        if (!entry || !AllowsErase(m_bStage, selected, 1)) break;
        DeleteEntry(selected);
        Finish(true);
        break;
    case CMD_ENTRY_INSERT_NEW:
        if (!entry) break;
        InsertNewEntry(selected);
        Finish(true);
        break;
    case CMD_ENTRY_INSERT_COPY:
        if (!entry || !StageEdit.m_bClipboard || !AllowsCutErase()) break;
        InsertCopiedEntry(selected);
        Finish(true);
        break;
    case CMD_ENTRY_APPEND_COPY:
        if (!StageEdit.m_bClipboard || !AllowsCutErase()) break;
        InsertCopiedEntry(APPEND_INDEX);
        // Appending does not move the selected entry, so the pen needs no reload. If a pending cut
        // removes an entry, DeleteEntry adjusts the selection and pen itself.
        Finish(false);
        break;
    case CMD_ENTRY_APPEND_NEW:
        InsertNewEntry(APPEND_INDEX);
        Finish(false);
        break;
    }
    if (m_hWnd) OnPaint();
}

bool cPaletteWnd::AllowsErase(int bStage, int first, int count) const
{
    // Stage entries are erased without a check; AllowCommonErase decides for common ones.
    return bStage || AllowCommonErase(m_hWnd, m_nKind, first, count);
}

// A copied entry inserted after a cut erases the entry it was cut from.
bool cPaletteWnd::AllowsCutErase() const
{
    return !StageEdit.m_bCutPending || AllowsErase(StageEdit.m_nClipPalette, StageEdit.m_nClipIndex, 1);
}

void cPaletteWnd::Finish(bool bReloadPen)
{
    ResolveKind(m_nKind, PALETTE_COMMON);
    ValidateDocuments();
    Relayout();
    RepaintStageWindow();
    // The pen is a copy, so it is taken after validation to hold the entry's final values.
    if (bReloadPen) LoadPen();
    if (m_bStage) StageEdit.m_bStageChanged = 1;
    else StageEdit.m_bCommonChanged = 1;
}

// Entry operations ------------------------------------------------------------------------------

void cPaletteWnd::LoadPen()
{
    // -1 means nothing is selected, and the pen keeps its content.
    if (StageEdit.m_nSelIndex == -1) return;
    // Uses the selected palette rather than this window's, since the selection may belong to the
    // other window.
    PenFromEntry(m_nKind, StageEdit.m_nSelPalette, StageEdit.m_nSelIndex);
}

void cPaletteWnd::OpenEntrySheet(int index)
{
    if (index < 0 || index >= Count()) return;
    StageEdit.m_nSelPalette = m_bStage;
    StageEdit.m_nSelIndex = index;
    StageEdit.m_nPenWidth = StageEdit.m_nPenHeight = 1;
    g_nEditTarget = m_bStage ? EDIT_STAGE_ENTRY : EDIT_COMMON_ENTRY;
    WithList([&](auto& list, auto* tag) {
        cVector<RecordOf<decltype(tag)>>& pen = StageEdit.Pen<RecordOf<decltype(tag)>>();
        pen.Reset(1);
        pen[0] = list[index];
        // This points into the list itself, not at the pen's copy. Adding or removing entries
        // could move the storage and leave the pointer dangling.
        EditedOf(tag) = &list[index];
    });
    EditorWindow sheet = SheetOf(m_nKind);
    if (!HasEditorWindow(sheet)) return;
    // The windows are disabled before the sheet opens and enabled again here only if opening
    // fails; after a success they are still disabled on return.
    g_WindowList.EnableAll(0);
    CloseEditorWindow(sheet);
    WindowOpenRequest request;
    request.lpStageWnd = m_lpStageWnd;
    request.lpOwner = this;
    request.nKind = m_nKind;
    if (!OpenEditorWindow(sheet, request)) g_WindowList.EnableAll(1);
}

void cPaletteWnd::CopyEntry(int index)
{
    WithList([&](auto& list, auto* tag) {
        // The clipboard owns its own copy, so later changes to or deletion of the source do not
        // affect it.
        if (index >= 0 && index < list.Count()) ClipOf(tag).reset(new RecordOf<decltype(tag)>(list[index]));
    });
}

void cPaletteWnd::PasteEntry(int index)
{
    WithList([&](auto& list, auto* tag) {
        auto& clip = ClipOf(tag);
        if (!clip || list.empty()) return;
        // Clamping makes an append land on the record just added: 999 in a list of 6 becomes 5.
        // Entry 0 is not overwritten.
        int target = std::min(index, list.Count() - 1);
        if (target <= 0) return;
        list[target] = *clip;
        uint8_t& parent = list[target].m_nParentPalette;
        // A common entry is left without a parent, and a stage entry may not inherit from the
        // stage palette. A stage entry that inherits from the common palette keeps that when
        // pasted into the stage list, but loses it in the common one.
        if (!m_bStage || parent == PALETTE_STAGE) parent = PALETTE_NONE;
    });
}

void cPaletteWnd::InsertNewEntry(int index)
{
    int palette = PaletteNumberOf(m_bStage);
    WithList([&](auto& list, auto* tag) {
        using T = RecordOf<decltype(tag)>;
        InsertPaletteEntry<T>(Stage, palette, index, DefaultOf(tag));
        if (!m_bStage) return;
        // The count already includes the new entry: appending to 5 entries gives min(999, 5) = 5.
        // Stage entries then get the project's default inheritance; common ones keep the defaults.
        int inserted = std::min(index, list.Count() - 1);
        SetDefInherit(list[inserted], PrjOption.m_nNewParent[m_nKind], inserted, PrjOption.m_bbNewInherit[m_nKind]);
    });
    // Keeps the clipboard on its source: with the source at 4, inserting at 2 moves it to 5. An
    // append at 999 shifts nothing.
    if (StageEdit.m_bClipboard && StageEdit.m_nClipPalette == m_bStage && index <= StageEdit.m_nClipIndex)
        ++StageEdit.m_nClipIndex;
}

void cPaletteWnd::InsertCopiedEntry(int index)
{
    // The insertion makes room first, so that the paste overwrites the new record and not an
    // existing one.
    InsertNewEntry(index);
    PasteEntry(index);
    if (StageEdit.m_bCutPending) {
        // Read after the insertion, which may have shifted it. Cutting 4 and inserting at 2 makes
        // the source 5, and 5 is deleted. Cutting 2 and inserting at 4 deletes 2, and the new
        // entry slides to 3.
        int source = StageEdit.m_nClipIndex;
        // The source may be in the other list, so its own window deletes it.
        cPaletteWnd* lpSource = StageEdit.m_nClipPalette == m_bStage ? this : OtherWindow();
        if (lpSource) lpSource->DeleteEntry(source);
    }
    // Emptied after a plain copy as well: each copy can be inserted once.
    StageEdit.m_bCutPending = 0;
    StageEdit.m_bClipboard = 0;
}

void cPaletteWnd::DeleteEntry(int index)
{
    // Entry 0 and indices outside the list are ignored.
    if (index <= 0 || index >= Count()) return;
    int palette = PaletteNumberOf(m_bStage);
    ForKind(m_nKind, [&](auto* tag) { ErasePaletteEntries<RecordOf<decltype(tag)>>(Stage, palette, index, 1); });
    if (StageEdit.m_bClipboard && StageEdit.m_nClipPalette == m_bStage) {
        // Deleting the clipboard's source empties the clipboard; deleting an entry before it moves
        // its index down by one.
        if (StageEdit.m_nClipIndex == index) StageEdit.m_bClipboard = StageEdit.m_bCutPending = 0;
        else if (index < StageEdit.m_nClipIndex) --StageEdit.m_nClipIndex;
    }
    if (StageEdit.m_nSelIndex > 0 && StageEdit.m_nSelPalette == m_bStage) {
        if (StageEdit.m_nSelIndex == index) {
            StageEdit.m_nSelIndex = 0;
            LoadPen();
        } else if (index < StageEdit.m_nSelIndex) {
            --StageEdit.m_nSelIndex;
            // The same entry stays selected, but the pen inherits by index and must be loaded
            // again with the new number.
            LoadPen();
        }
    }
}

// The value does not count entry 0, so the list ends with value + 1 records. From 11 records, 7
// erases 3 starting at index 8, while 12 adds indices 11 and 12.
void cPaletteWnd::ChangeCount(int value)
{
    value = std::max(1, std::min(value, MAX_ENTRIES));
    int before = Count();
    if (value + 1 < before && !AllowsErase(m_bStage, value + 1, before - (value + 1))) return;
    int palette = PaletteNumberOf(m_bStage);
    WithList([&](auto& list, auto* tag) {
        using T = RecordOf<decltype(tag)>;
        if (value + 1 < before) ErasePaletteEntries<T>(Stage, palette, value + 1, before - (value + 1));
        for (int i = before; i <= value; ++i) {
            list.push_back(DefaultOf(tag));
            if (m_bStage) SetDefInherit(list[i], PrjOption.m_nNewParent[m_nKind], i, PrjOption.m_bbNewInherit[m_nKind]);
        }
    });
    ResolveKind(m_nKind, palette);
    if (m_bStage) StageEdit.m_bStageChanged = 1;
    else StageEdit.m_bCommonChanged = 1;
    // The marked source may have been erased, so the clipboard is dropped.
    StageEdit.ClearPaletteClipboard();
    ValidateDocuments();
    Relayout();
    RepaintStageWindow();
    // If the selection now lies past the end, PenFromEntry falls back to entry 0.
    LoadPen();
}

void cPaletteWnd::AskCount()
{
    if (!HasEditorWindow(EW_VALUE_INPUT)) return;
    // Entry 0 is left out of the number shown, matching what ChangeCount expects.
    int value = Count() - 1;
    int x = 0, y = 0;
    GetPos(x, y);
    WindowOpenRequest request;
    request.lpStageWnd = m_lpStageWnd;
    request.lpOwner = this;
    request.lpCaption = "データ数";
    request.lpValue = &value;
    request.nMin = 1;
    request.nMax = MAX_ENTRIES;
    request.x = x;
    request.y = y;
    g_WindowList.EnableAll(0);
    int entered = OpenEditorWindow(EW_VALUE_INPUT, request);
    // Windows are enabled again whether or not a number was entered, and before ChangeCount, which
    // may still ask about erasing.
    g_WindowList.EnableAll(1);
    if (entered) ChangeCount(value);
}

void cPaletteWnd::MoveData()
{
    int x = 0, y = 0;
    GetPos(x, y);
    cDataMoveDlg* lpDialog = new (std::nothrow) cDataMoveDlg(this, m_bStage, m_nKind, cScreenPos{ x, y });
    if (!lpDialog) {
        OutOfMemory();
        return;
    }
    lpDialog->DoModal(DLG_DISABLE_OTHERS);
    SafeDelete(lpDialog);
    // The refresh runs whatever the dialog returned, so it also follows a cancel.
    ValidateDocuments();
    Relayout();
    RepaintStageWindow();
    LoadPen();
}

// Drawing --------------------------------------------------------------------------------------

void cPaletteWnd::PresentSurface()
{
    HWND hView = m_cgPage.m_Ctrl.GetHandle();
    cDibSurface& surface = m_cgPage.m_Ctrl.Surface();
    if (!hView || !surface.GetDC()) return;
    // Draws through GetDC, outside WM_PAINT, so the picture appears as soon as OnPaint finishes
    // it.
    HDC hDC = GetDC(hView);
    BitBlt(hDC, 0, 0, surface.GetWidth(), surface.GetHeight(), surface.GetDC(), 0, 0, SRCCOPY);
    ReleaseDC(hView, hDC);
}

void cPaletteWnd::OnPaint()
{
    if (!m_bInitialised) return;
    cDibSurface& surface = m_cgPage.m_Ctrl.Surface();
    // Everything is drawn on the off-screen surface and copied once at the end, which avoids
    // flicker.
    surface.Clear(RGB(0, 0, 0));
    std::string name;
    WithList([&](auto& list, auto*) {
        for (int r = 0; r < VISIBLE_ROWS; ++r)
            for (int c = 0; c < COLUMNS; ++c) {
                int index = c + (m_nTopRow + r) * COLUMNS;
                // Leaves just the column loop; later rows stop at their first column in the same
                // way.
                if (index >= list.Count()) break;
                DrawRecord(surface, c * CELL, r * CELL, list[index], 0);
            }
        int selected = StageEdit.m_nSelIndex;
        // The name is taken here because the record type is known only inside WithList.
        if (StageEdit.m_nSelPalette == m_bStage && selected >= 0 && selected < list.Count()) name = list[selected].m_strName;
    });
    int selected = StageEdit.m_nSelIndex;
    if (StageEdit.m_nSelPalette == m_bStage && selected != -1 && surface.SetPen(PS_SOLID, 2, RGB(255, 255, 255))) {
        // With 8 columns and top row 2, entry 26 is framed at (65, 33). A row scrolled off the top
        // gives a negative y, outside the surface.
        surface.FrameRect(selected % COLUMNS * CELL + 1, (selected / COLUMNS - m_nTopRow) * CELL + 1, CELL - 2, CELL - 2);
        surface.DeletePen();
    }
    if (StageEdit.m_bClipboard && StageEdit.m_nClipPalette == m_bStage && surface.SetPen(PS_DOT, 1, RGB(255, 255, 255))) {
        int clip = StageEdit.m_nClipIndex;
        // The dotted frame marks the copied or cut entry at the cell's edge, so it stays visible
        // around the inset selection frame.
        surface.FrameRect(clip % COLUMNS * CELL, (clip / COLUMNS - m_nTopRow) * CELL, CELL - 1, CELL - 1);
        surface.DeletePen();
    }
    PresentSurface();
    if (m_hStatus) {
        // The text is cleared when the selection belongs to the other palette, so just one of the
        // two windows names an entry.
        bool shown = StageEdit.m_nSelPalette == m_bStage && selected >= 0 && selected < Count();
        std::string text = shown ? FormatText("%d : %s", selected, name.c_str()) : std::string();
        SendMessageA(m_hStatus, SB_SETTEXTA, SB_SIMPLEID, (LPARAM)text.c_str());
    }
}
