// Out-of-line operations of the window base: construction with an owner, layout of frames, bars
// and page, placement over an owner, toolbar buttons and accelerators, the base message
// procedure, the mouse state and the right-click gate.
#include "core/ui/Window.h"
#include "core/ui/Ctrl.h"
#include "core/Report.h"

namespace {

// Gives windows their layout, placement, mouse state, toolbar and message dispatch. A message
// enters BaseProc, which notes the handle, refreshes the mouse and calls the matching virtual
// handler; a size message first re-reads style and client area and has CalcLayout derive the frame
// and page again. Those frame sums also feed the tracking limits and the cursor's screen position.
// Bar heights and earlier button states are shared by all windows, and new bar heights reach an
// existing window's page only at its next layout calculation.
int s_nToolbarRowHeight = 28;
int s_nStatusBarHeight  = 20;

// Program-wide: the previous held states and the press latches of both buttons.
int s_bPrevLeft, s_bPrevRight;
// Kept apart from the previous states, so a press is not lost when a call leaves out flag 2. If
// Update(1) sees the button go down, s_bPrevLeft becomes 1 but the latch stays 0, and a later
// Update(3) still reports the press.
int s_bLeftLatch, s_bRightLatch;

// Marks a missing requested position; Place ignores the request if either coordinate has this
// value.
const int NO_POSITION = -1000;

} // namespace

void SetWindowBarHeights(int toolbarRow, int statusBar)
{
    s_nToolbarRowHeight = toolbarRow;
    s_nStatusBarHeight = statusBar;
}

// Flag 1 reads the buttons, 2 works out presses and 4 releases; a group whose flag is missing
// keeps its old values. A button held in one call and up in the next has prevLeft 1 and bLeft 0,
// so bLeftReleased is 1 for that call and 0 after the following one.
void cMouseState::Update(int flags)
{
    int prevLeft = s_bPrevLeft, prevRight = s_bPrevRight;
    if (flags & 1) {
        // The high bit means down at this moment; the other bits of the result are ignored.
        bLeft = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
        bRight = (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
    }
    if (flags & 2) {
        bLeftPressed = bLeft && !s_bLeftLatch;
        s_bLeftLatch = bLeft;
        bRightPressed = bRight && !s_bRightLatch;
        s_bRightLatch = bRight;
    }
    if (flags & 4) {
        bLeftReleased = prevLeft && !bLeft;
        bRightReleased = prevRight && !bRight;
    }
    s_bPrevLeft = bLeft;
    s_bPrevRight = bRight;
}

cWindow::cWindow(cWindow* lpOwner, int bCentre)
{
    // Init clears the owner and centring fields, so it has to run before they are set.
    Init();
    m_lpOwnerWindow = lpOwner;
    m_bCentre = bCentre;
}

cWindow::cWindow(cCtrl* lpOwnerCtrl, int nItemMode)
{
    Init();
    m_lpOwnerCtrl = lpOwnerCtrl;
    m_bCentre = nItemMode;
}

cWindow::cWindow(cScreenPos pos)
{
    Init();
    m_nRequestX = pos.x;
    m_nRequestY = pos.y;
}

void cToolButton::Set(int nImage, int nCommand, BYTE bState, BYTE bStyle, const char* lpTipText)
{
    *this = {};
    cButton.iBitmap = nImage;
    cButton.idCommand = nCommand;
    cButton.fsState = bState;
    cButton.fsStyle = bStyle;
    lpTip = lpTipText;
}

// Resets the members that have no initialiser in the class. Handles are only forgotten, not
// destroyed, and the layout parameters, mouse state and m_bRightArmed keep their values if it is
// called again.
void cWindow::Init()
{
    m_hWnd = nullptr;
    m_hInstance = nullptr;
    m_hParent = nullptr;
    m_hSheet = nullptr;
    m_lpDlgProc = nullptr;
    m_lpListEntry = nullptr;
    m_lpWindowList = nullptr;
    m_nPageX = m_nPageY = m_nPageWidth = m_nPageHeight = 0;
    m_hToolbar = m_hStatus = m_hToolTip = nullptr;
    m_hMenu = nullptr;
    m_lAccelerators.clear();
    m_bInitialised = 0;
    m_bInCommand = 0;
    m_nRequestX = m_nRequestY = NO_POSITION;
    m_lpOwnerCtrl = nullptr;
    m_lpOwnerWindow = nullptr;
    m_bCentre = 0;
}

void cWindow::SetResource(WORD wTemplate, HWND hParent, cWindowList* lpWindowList)
{
    m_wTemplate = wTemplate;
    m_hParent = hParent;
    m_lpWindowList = lpWindowList;
    HWND hMain = GetMainWindow();
    m_hInstance = hMain ? (HINSTANCE)GetWindowLongPtrA(hMain, GWLP_HINSTANCE) : GetModuleHandleA(nullptr);
}

void cWindow::SetLayout(int nWidth, int nHeight, int nMinWidth, int nMinHeight, int nMaxWidth, int nMaxHeight,
                        DWORD dwStyle, int bMenu, int nToolRows, int nStatusKind, int nOption, int nScrollBars)
{
    m_nClientWidth = nWidth;
    m_nClientHeight = nHeight;
    m_nMinWidth = nMinWidth;
    m_nMinHeight = nMinHeight;
    m_nMaxWidth = nMaxWidth;
    m_nMaxHeight = nMaxHeight;
    m_dwStyle = dwStyle;
    m_bMenu = bMenu;
    m_nToolRows = nToolRows;
    m_nStatusKind = nStatusKind;
    m_nOption = nOption;
    m_nScrollBars = nScrollBars;
    m_nPageX = 0;
    m_nPageY = nToolRows * s_nToolbarRowHeight;
    // A vertical bar takes width and a horizontal one takes height, hence the crossed metrics.
    // With the default bar heights, a 320 by 200 page with one toolbar row and status kind 1 has v
    // = 20 + 28 = 48 and a client of 320 by 248; CalcLayout takes the 48 off again. For status
    // kind 2 it does not take off the bar's 20, so the page becomes that much higher.
    int h = (nScrollBars & 2) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    int v = ((nScrollBars & 1) ? GetSystemMetrics(SM_CYHSCROLL) : 0) +
            ((nStatusKind == 1 || nStatusKind == 2) ? s_nStatusBarHeight : 0) + m_nPageY;
    m_sizeMinClient = { nMinWidth + h, nMinHeight + v };
    m_sizeMaxClient = { nMaxWidth + h, nMaxHeight + v };
    m_rcClient = { 0, 0, nWidth + h, nHeight + v };
    m_rcInitialClient = m_rcClient;
    // Needs m_rcClient and the style, row and bar members set above, as it computes everything
    // from them.
    CalcLayout();
}

void cWindow::CalcLayout()
{
    RECT frame = {};
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so both must be present; a plain
    // bit test would also count a window that has just a border.
    if ((m_dwStyle & WS_CAPTION) == WS_CAPTION) frame.top += GetSystemMetrics(SM_CYCAPTION);
    if (m_dwStyle & WS_THICKFRAME) {
        frame.left += GetSystemMetrics(SM_CXFRAME);
        frame.right += GetSystemMetrics(SM_CXFRAME);
        frame.top += GetSystemMetrics(SM_CYFRAME);
        frame.bottom += GetSystemMetrics(SM_CYFRAME);
    } else if (m_dwStyle & WS_DLGFRAME) {
        // WS_DLGFRAME is part of WS_CAPTION, so a captioned window without a sizing frame gets
        // these widths too.
        frame.left += GetSystemMetrics(SM_CXDLGFRAME);
        frame.right += GetSystemMetrics(SM_CXDLGFRAME);
        frame.top += GetSystemMetrics(SM_CYDLGFRAME);
        frame.bottom += GetSystemMetrics(SM_CYDLGFRAME);
    }
    // These are the window's own scroll bars, outside the client area; the page's bars in
    // m_nScrollBars lie inside it and are taken off the page below.
    if (m_dwStyle & WS_HSCROLL) frame.bottom += GetSystemMetrics(SM_CYHSCROLL);
    if (m_dwStyle & WS_VSCROLL) frame.right += GetSystemMetrics(SM_CXVSCROLL);
    if (m_bMenu) frame.top += GetSystemMetrics(SM_CYMENU);
    m_rcFrame = frame;
    int clientWidth = m_rcClient.right - m_rcClient.left, clientHeight = m_rcClient.bottom - m_rcClient.top;
    // The origin is 0,0, so right and bottom are the outer width and height, which SetClientSize
    // passes on as a size.
    m_rcWindow = { 0, 0, clientWidth + frame.left + frame.right, clientHeight + frame.top + frame.bottom };
    m_nPageX = 0;
    m_nPageY = m_nToolRows * s_nToolbarRowHeight;
    m_nPageWidth = clientWidth;
    m_nPageHeight = clientHeight - m_nPageY;
    if (m_nScrollBars & 1) m_nPageHeight -= GetSystemMetrics(SM_CYHSCROLL);
    if (m_nScrollBars & 2) m_nPageWidth -= GetSystemMetrics(SM_CXVSCROLL);
    if (m_nStatusKind == 1) m_nPageHeight -= s_nStatusBarHeight;
}

void cWindow::UpdateStyle()
{
    if (!m_hWnd) return;
    // Style and client area are both taken from the real window before CalcLayout, which derives
    // the frame from one and the page from the other.
    m_dwStyle = (DWORD)GetWindowLongA(m_hWnd, GWL_STYLE);
    ::GetClientRect(m_hWnd, &m_rcClient);
    CalcLayout();
}

void cWindow::GetMinMaxInfo(MINMAXINFO* lpInfo)
{
    int frameX = m_rcFrame.left + m_rcFrame.right, frameY = m_rcFrame.top + m_rcFrame.bottom;
    // Windows tracks outer sizes, so the frame is added to the client limits: a minimum client
    // width of 300 with 8 pixels of frame on each side gives 316.
    lpInfo->ptMinTrackSize = { m_sizeMinClient.cx + frameX, m_sizeMinClient.cy + frameY };
    lpInfo->ptMaxTrackSize = { m_sizeMaxClient.cx + frameX, m_sizeMaxClient.cy + frameY };
}

void cWindow::GetPos(int& x, int& y)
{
    RECT rc = {};
    if (m_hWnd) GetWindowRect(m_hWnd, &rc);
    x = rc.left;
    y = rc.top;
}

void cWindow::Move(int x, int y)
{
    if (m_hWnd) {
        RECT rc;
        GetWindowRect(m_hWnd, &rc);
        SetWindowPos(m_hWnd, nullptr, x, y, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Stored here as well as on WM_MOVE, so the position is also kept while there is no window.
    m_nPosX = x;
    m_nPosY = y;
    CalcLayout();
}

void cWindow::Place()
{
    if (!m_hWnd) return;
    RECT work, window;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(m_hWnd, &window);
    int width = window.right - window.left, height = window.bottom - window.top;
    // An owner window counts only while it has a handle; otherwise the owner control is tried.
    HWND hOwner = m_lpOwnerWindow && m_lpOwnerWindow->m_hWnd ? m_lpOwnerWindow->m_hWnd
                  : m_lpOwnerCtrl                             ? m_lpOwnerCtrl->GetHandle()
                                                              : nullptr;
    int x, y;
    if (hOwner) {
        RECT owner;
        GetWindowRect(hOwner, &owner);
        x = owner.left;
        y = owner.top;
        // Centred frame on frame: the owner's caption and menu count as much as this window's.
        if (m_bCentre) {
            // An owner at left 100 and 800 wide puts a 300 wide window at 100 + 250 = 350. If the
            // window is the wider one the shift is negative.
            x += (owner.right - owner.left - width) / 2;
            y += (owner.bottom - owner.top - height) / 2;
        }
    } else if (m_nRequestX != NO_POSITION && m_nRequestY != NO_POSITION) {
        x = m_nRequestX;
        y = m_nRequestY;
    } else {
        return;
    }
    // With a work area ending at 1920, a 300 wide window at x 1700 would reach 2000 and is moved
    // to 1620.
    if (x < 0) x = 0;
    else if (x + width >= work.right) x = work.right - width;
    if (y < 0) y = 0;
    else if (y + height >= work.bottom) y = work.bottom - height;
    Move(x, y);
}

BOOL cWindow::GetClientRect(RECT* lpRect)
{
    if (!m_hWnd) return FALSE;
    return ::GetClientRect(m_hWnd, lpRect);
}

void cWindow::SetClientSize(int nWidth, int nHeight)
{
    m_rcClient = { 0, 0, nWidth, nHeight };
    // Turns the wanted client size into the outer size in m_rcWindow, which is what SetWindowPos
    // takes.
    CalcLayout();
    if (m_hWnd)
        SetWindowPos(m_hWnd, nullptr, 0, 0, m_rcWindow.right, m_rcWindow.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void cWindow::AddStyle(DWORD dwBits)
{
    if (!m_hWnd) return;
    SetWindowLongA(m_hWnd, GWL_STYLE, GetWindowLongA(m_hWnd, GWL_STYLE) | (LONG)dwBits);
    // Brings m_dwStyle and the computed frame and page in step with the changed style.
    UpdateStyle();
}

void cWindow::RemoveStyle(DWORD dwBits)
{
    if (!m_hWnd) return;
    SetWindowLongA(m_hWnd, GWL_STYLE, GetWindowLongA(m_hWnd, GWL_STYLE) & ~(LONG)dwBits);
    UpdateStyle();
}

void cWindow::Show(int bShow)
{
    if (m_hWnd) ShowWindow(m_hWnd, bShow ? SW_SHOW : SW_HIDE);
}

void cWindow::Enable(int bEnable)
{
    // Works on the style bit itself and not through EnableWindow, so the window gets no WM_ENABLE.
    if (bEnable) RemoveStyle(WS_DISABLED);
    else AddStyle(WS_DISABLED);
}

LRESULT cWindow::BaseProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The last message of a window must not attach the object to it again.
    m_hWnd = msg == WM_NCDESTROY ? nullptr : hWnd;
    if (msg == WM_COMMAND) {
        if (m_bInCommand) return 0;      // a command raised while another is handled is dropped
        // Stays set until EndCommand, so while a handler runs a modal dialog, further commands to
        // this window are dropped with the result 0.
        m_bInCommand = 1;
    }
    if (m_bTrace && msg != WM_GETTEXT)
        WriteECF("%s | msg:%s | wp:%u(%u,%u) | lp:%d(%d,%d)", m_strName.c_str(), GetMessageName(msg), (unsigned)wParam,
                 (unsigned)HIWORD(wParam), (unsigned)LOWORD(wParam), (int)lParam, (int)(short)HIWORD(lParam),
                 (int)(short)LOWORD(lParam));
    // Comes before the dispatch, so the handlers see the current position and buttons. Pressed and
    // released states therefore last only until the next message handled here with the cursor on
    // the page; outside the page the old state stays.
    UpdateMouse(0, 7);
    switch (msg) {
    case WM_DESTROY:
        m_hWnd = nullptr;
        return 1;
    case WM_MOVE: {
        RECT rc;
        // The lParam of WM_MOVE holds the client area's corner, but m_nPosX and m_nPosY are the
        // outer corner, to which UpdateMouse adds the frame.
        GetWindowRect(hWnd, &rc);
        m_nPosX = rc.left;
        m_nPosY = rc.top;
        return 1;
    }
    case WM_SIZE:
        // Must come first: the status bar below is placed from the fresh client height and page
        // width.
        UpdateStyle();
        if (m_hToolbar) SendMessageA(m_hToolbar, WM_SIZE, wParam, lParam);
        if (m_hStatus) {
            int client = m_rcClient.bottom - m_rcClient.top;
            // The bar sits on the client's bottom edge: a client height of 500 and a bar of 20 put
            // it at y 480.
            MoveWindow(m_hStatus, 0, client - s_nStatusBarHeight, m_nPageWidth, s_nStatusBarHeight, TRUE);
            SendMessageA(m_hStatus, WM_SIZE, wParam, lParam);
        }
        return 1;
    case WM_ACTIVATEAPP:
        return 1;
    case WM_PAINT: {
        // BeginPaint also validates the update region; without it Windows would keep sending
        // WM_PAINT.
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        OnPaint();
        EndPaint(hWnd, &ps);
        return 1;
    }
    case WM_GETMINMAXINFO:
        GetMinMaxInfo((MINMAXINFO*)lParam);
        return 1;
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        EndCommand();
        return 1;
    case WM_MOUSEMOVE:     OnMouseMove(wParam, lParam); return 1;
    case WM_LBUTTONDOWN:   OnLButtonDown(wParam, lParam); return 1;
    case WM_RBUTTONDOWN:   OnRButtonDown(wParam, lParam); return 1;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(wParam, lParam); return 1;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(wParam, lParam); return 1;
    case WM_LBUTTONUP:     OnLButtonUp(wParam, lParam); return 1;
    case WM_RBUTTONUP:     OnRButtonUp(wParam, lParam); return 1;
    }
    return 0;
}

LRESULT cWindow::DefProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = BaseProc(hWnd, msg, wParam, lParam);
    // Runs after BaseProc, so m_hWnd is already set in the hook. BaseProc has no case for
    // WM_CREATE and its 0 is returned, the value that lets creation go on.
    if (msg == WM_CREATE) OnInitDialog(wParam, lParam);
    return result;
}

BOOL cWindow::UpdateMouse(int bAllowOutside, int nFlags)
{
    POINT pt = {};
    if (!GetCursorPos(&pt)) WriteEC("GetCursorPos失敗！");
    if (m_hWnd) ScreenToClient(m_hWnd, &pt);
    pt.x -= m_nPageX;
    pt.y -= m_nPageY;
    // Leaving here also skips Update, so a button let go outside the page is reported as released
    // once the cursor is back on it, if no other window's update came between.
    if (!bAllowOutside && (pt.x < 0 || pt.x >= m_nPageWidth || pt.y < 0 || pt.y >= m_nPageHeight)) return FALSE;
    m_cMouse.nX = pt.x;
    m_cMouse.nY = pt.y;
    m_nCursorScreenX = m_nPosX + pt.x;
    // Adds back what the page position took off: window top 100, frame top 30, one toolbar row of
    // 28 and page y 10 give 168.
    m_nCursorScreenY = m_nPosY + pt.y + m_rcFrame.top + m_nPageY;
    m_cMouse.Update(nFlags);
    return TRUE;
}

BOOL cWindow::IsActive()
{
    if (!m_bInitialised) return FALSE;
    // The right button must be seen up once after the window is ready, so the release of a click
    // that opened the window is not taken as a click in it. The call that arms the gate still
    // returns FALSE.
    if (!m_bRightArmed) {
        if (!m_cMouse.bRight) m_bRightArmed = 1;
        return FALSE;
    }
    HWND active = GetActiveWindow();
    bool isActive = active == m_hWnd;
    // A page is a child window and GetActiveWindow gives a top-level one, so the sheet is asked
    // for its current page instead.
    if (m_dwHostKind == 2 && m_hSheet)
        isActive = (HWND)SendMessageA(m_hSheet, PSM_GETCURRENTPAGEHWND, 0, 0) == m_hWnd;
    return !m_cMouse.bLeft && m_cMouse.bRightReleased && isActive;
}

DWORD cWindow::CheckMenu(UINT nCommand, int bCheck)
{
    HMENU hMenu = m_hWnd ? GetMenu(m_hWnd) : nullptr;
    // The same value CheckMenuItem returns for an unknown id, so callers have one failure value to
    // test.
    if (!hMenu) return (DWORD)-1;
    return CheckMenuItem(hMenu, nCommand, MF_BYCOMMAND | (bCheck ? MF_CHECKED : MF_UNCHECKED));
}

void cWindow::PopupMenu(HMENU hMenu)
{
    // Opens at the cursor position of the last UpdateMouse that was accepted. The chosen item
    // arrives at this window as WM_COMMAND and so goes through OnCommand.
    if (hMenu && m_hWnd)
        TrackPopupMenu(hMenu, TPM_RIGHTBUTTON, m_nCursorScreenX, m_nCursorScreenY, 0, m_hWnd, nullptr);
}

// Loads from m_hInstance, so SetResource has to come first. A table that fails to load is still
// entered and counted, and TranslateAccelerators passes over it.
int cWindow::AddAccelerator(HWND hFocus, int nTableId)
{
    HACCEL hTable = LoadAcceleratorsA(m_hInstance, MAKEINTRESOURCEA(nTableId));
    m_lAccelerators.push_back(cAccelerator{ hTable, hFocus });
    return (int)m_lAccelerators.size();
}

BOOL cWindow::TranslateAccelerators(MSG* lpMsg)
{
    if (!m_hWnd) return FALSE;
    HWND active = GetActiveWindow();
    bool applies = active == m_hWnd;
    if (m_dwHostKind == 2 && m_hSheet)
        applies = active == m_hSheet && (HWND)SendMessageA(m_hSheet, PSM_GETCURRENTPAGEHWND, 0, 0) == m_hWnd;
    if (!applies) return FALSE;
    for (const cAccelerator& entry : m_lAccelerators) {
        if (!entry.hTable) continue;
        // A null hFocus, or the window itself, makes the table apply wherever the focus is.
        if (entry.hFocus && entry.hFocus != m_hWnd && GetFocus() != entry.hFocus) continue;
        // The command is sent to the window inside this call. Returning at once keeps a second
        // table from translating the same message, and the list is not touched after the handler
        // ran.
        if (TranslateAcceleratorA(m_hWnd, entry.hTable, lpMsg)) return TRUE;
    }
    return FALSE;
}

void cWindow::AddButtons(cToolButton* lpButtons, int nCount, int nFirstImage)
{
    for (int i = 0; i < nCount; ++i) {
        // Works on a copy, so the caller's records keep their image indexes relative to their own
        // bitmap.
        TBBUTTON button = lpButtons[i].cButton;
        // For a separator iBitmap is a width, not an image, and must not be shifted. For a button,
        // image 2 with the first new image at 15 becomes 17.
        if (!(button.fsStyle & BTNS_SEP)) button.iBitmap += nFirstImage;
        SendMessageA(m_hToolbar, TB_ADDBUTTONS, 1, (LPARAM)&button);
        // Index -1 stands for the last button, so this has to follow directly after the button is
        // added.
        AddToolTip(lpButtons[i], -1);
    }
}

void cWindow::AddToolButtons(cToolButton* lpButtons, int nCount)
{
    if (!m_hToolbar) return;
    // The toolbar must know the record size before it is given a button.
    SendMessageA(m_hToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBADDBITMAP bitmap = { HINST_COMMCTRL, IDB_STD_SMALL_COLOR };
    int first = (int)SendMessageA(m_hToolbar, TB_ADDBITMAP, 0, (LPARAM)&bitmap);
    AddButtons(lpButtons, nCount, first);
}

void cWindow::AddToolButtonsFromFile(cToolButton* lpButtons, int nCount, const char* lpFile)
{
    if (!m_hToolbar || nCount <= 0) return;
    // The images lie side by side in one strip: four buttons load as 64 by 15 pixels.
    HBITMAP hBitmap = (HBITMAP)LoadImageA(nullptr, lpFile, IMAGE_BITMAP, nCount * 16, 15, LR_LOADFROMFILE | LR_SHARED);
    if (!hBitmap) return;
    SendMessageA(m_hToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBADDBITMAP bitmap = { nullptr, (UINT_PTR)hBitmap };
    int first = (int)SendMessageA(m_hToolbar, TB_ADDBITMAP, nCount, (LPARAM)&bitmap);
    AddButtons(lpButtons, nCount, first);
}

void cWindow::AddToolTip(const cToolButton& button, int nIndex)
{
    if (!m_hToolbar || !button.lpTip || (button.cButton.fsStyle & BTNS_SEP)) return;
    // Positions count from 0 and include separators: with five entries the last one is 4.
    if (nIndex < 0) nIndex = (int)SendMessageA(m_hToolbar, TB_BUTTONCOUNT, 0, 0) - 1;
    // One tooltip window holds the tips of all buttons: a top-level window each would make
    // opening and closing a window with a toolbar slow. It goes with the window.
    if (!IsWindow(m_hToolTip))
        m_hToolTip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, m_hInstance, nullptr);
    if (!m_hToolTip) return;
    TOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V2_SIZE;         // the size every version of the common controls takes
    // The tooltip window watches the toolbar's mouse messages itself, so the message loop need not
    // relay them.
    info.uFlags = TTF_SUBCLASS;
    info.hwnd = m_hToolbar;
    info.uId = (UINT_PTR)nIndex;
    info.lpszText = (LPSTR)button.lpTip;
    // The tip's area is the button's rectangle at this moment, in the toolbar's client
    // coordinates; the button must already be there, and a later move of it is not followed.
    SendMessageA(m_hToolbar, TB_GETITEMRECT, nIndex, (LPARAM)&info.rect);
    SendMessageA(m_hToolTip, TTM_ADDTOOLA, 0, (LPARAM)&info);
}
