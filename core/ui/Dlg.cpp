// The dialog base: construction, the one dialog procedure, set-up of a dialog window, its base
// message procedure, the routing of commands, notifications, scrolls and keys to the bound
// controls, the closing steps of a command, and modal and modeless creation.
#include "core/ui/Dlg.h"
#include "core/ui/PropSheet.h"
#include "core/Report.h"
#include <algorithm>
#include <vector>

namespace {

// The dialog object of a window, set by the dialog procedure at WM_INITDIALOG.
const char* const DLG_PROPERTY = "DLG_CLASS";

// Item ids of the page scroll bars in the dialog templates. InitBase reads them when a window is
// set up, so SetDlgScrollIds has to run before that.
WORD s_wScrollIdH = 1008, s_wScrollIdV = 1009;

// Calls of AutoScroll beyond each side of the page: left, right, top, bottom.
int s_nAutoScrollCalls[4];
// Farther than this beyond the page the view scrolls on each AutoScroll call; up to it, on one
// call in AUTOSCROLL_EVERY.
const int AUTOSCROLL_FAR = 32;
const int AUTOSCROLL_EVERY = 8;

// The dialogs whose lists a command switched drawing off on and no RedrawList has switched on
// again: a command handler that ends early is closed by the base procedure (a command may open a
// dialog whose own commands run meanwhile).
std::vector<const cDlg*> s_vListsOff;

// Does nothing for a dialog that is not in the list, so RedrawList and the destructor call it
// without asking.
void ForgetListsOff(const cDlg* lpDlg)
{
    s_vListsOff.erase(std::remove(s_vListsOff.begin(), s_vListsOff.end(), lpDlg), s_vListsOff.end());
}

bool ListsOff(const cDlg* lpDlg)
{
    return std::find(s_vListsOff.begin(), s_vListsOff.end(), lpDlg) != s_vListsOff.end();
}

} // namespace

// The four constructors differ in how they build the cWindow base; the rest of the state comes
// from Setup.
cDlg::cDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList)
{
    Setup(wTemplate, lpParent, dwHostKind, lpWindowList);
}

cDlg::cDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList, cCtrl* lpOwnerCtrl,
           int nItemMode)
    : cWindow(lpOwnerCtrl, nItemMode)
{
    Setup(wTemplate, lpParent, dwHostKind, lpWindowList);
}

cDlg::cDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList, cScreenPos pos)
    : cWindow(pos)
{
    Setup(wTemplate, lpParent, dwHostKind, lpWindowList);
}

cDlg::cDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList, cWindow* lpCentreOn,
           int bCentre)
    : cWindow(lpCentreOn, bCentre)
{
    Setup(wTemplate, lpParent, dwHostKind, lpWindowList);
}

cDlg::~cDlg()
{
    // The address must leave the list, or a later dialog created at the same address would seem to
    // have its lists switched off.
    ForgetListsOff(this);
    DestroyModeless();
    // The controls belong to the derived dialog, whose members are gone by now, so the pointers
    // must not be followed again.
    m_CtrlList.clear();
    // A window that outlives its object (a modal dialog's owner deleting it early, a page whose
    // sheet is still open) no longer reaches it.
    if (m_hWnd && IsWindow(m_hWnd) && FromHandle(m_hWnd) == this) {
        // DlgSubclassProc finds the saved procedure through the property. The original procedure
        // is therefore put back before the property is removed.
        if (m_lpSavedProc) SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_lpSavedProc);
        RemovePropA(m_hWnd, DLG_PROPERTY);
    }
    if (m_lpWindowList) m_lpWindowList->Remove(this);
}

void cDlg::Setup(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList)
{
    m_dwHostKind = dwHostKind;
    m_bInitialised = 0;
    m_bModeless = 0;
    m_nShowFlags = 0;
    m_lpDlgProc = DialogProc;
    SetupParent(wTemplate, lpParent, lpWindowList);
}

// Applies to a modeless dialog whose window is still known. InitBase entered it in the window
// list, so a missing list or entry is reported as an error.
void cDlg::DestroyModeless()
{
    if (!m_bModeless || !m_hWnd) return;
    End(0);
    if (!m_lpWindowList || !m_lpWindowList->Remove(this)) ErrorBox("ウインドウの破棄に失敗！");
}

// A page counts as modeless: InitBase enters it in its window list, and End does not call
// EndDialog for it. With the flags at 0 RestoreOthers leaves the other windows alone.
void cDlg::PrepareAsPage(cPropSheet*, cWindow* lpOwner)
{
    m_bModeless = 1;
    m_nShowFlags = 0;
    m_lpParentClass = lpOwner;
}

cDlg* cDlg::FromHandle(HWND hWnd)
{
    return hWnd ? (cDlg*)GetPropA(hWnd, DLG_PROPERTY) : nullptr;
}

INT_PTR cDlg::Dispatch(cDlg* lpDlg, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!lpDlg) return FALSE;                   // messages before WM_INITDIALOG and after the object
    // The property has to be set before OnMessage runs, as InitBase subclasses the window only if
    // FromHandle already finds this object.
    if (msg == WM_INITDIALOG) SetPropA(hWnd, DLG_PROPERTY, lpDlg);
    INT_PTR result = DialogResult(hWnd, msg, lpDlg->OnMessage(hWnd, msg, wParam, lParam));
    // WM_NCDESTROY is the last message a window gets, so the object can be found until then. From
    // here on just hWnd is used, not lpDlg.
    if (msg == WM_NCDESTROY) RemovePropA(hWnd, DLG_PROPERTY);
    return result;
}

INT_PTR CALLBACK cDlg::DialogProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // DoModal and Create pass the object as the creation parameter, which arrives as lParam of
    // WM_INITDIALOG; later messages find it by the property.
    cDlg* lpDlg = msg == WM_INITDIALOG ? (cDlg*)lParam : FromHandle(hWnd);
    return Dispatch(lpDlg, hWnd, msg, wParam, lParam);
}

INT_PTR CALLBACK cDlg::PageDialogProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A property sheet passes the page's PROPSHEETPAGE instead, and the object is in that
    // structure's own lParam.
    cDlg* lpDlg = msg == WM_INITDIALOG ? (cDlg*)((PROPSHEETPAGEA*)lParam)->lParam : FromHandle(hWnd);
    return Dispatch(lpDlg, hWnd, msg, wParam, lParam);
}

void SetDlgScrollIds(WORD wHorizontal, WORD wVertical)
{
    s_wScrollIdH = wHorizontal;
    s_wScrollIdV = wVertical;
}

void cDlg::SetupParent(WORD wTemplate, cWindow* lpParent, cWindowList* lpWindowList)
{
    m_lpParentClass = lpParent;
    m_lpSavedProc = nullptr;
    SetResource(wTemplate, lpParent ? lpParent->GetHandle() : nullptr, lpWindowList);
}

// The subclass of every dialog window: it passes every message on to the dialog manager's
// procedure and puts that back when the window is destroyed.
LRESULT CALLBACK cDlg::DlgSubclassProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    cDlg* self = FromHandle(hWnd);
    WNDPROC saved = self ? self->m_lpSavedProc : nullptr;
    if (msg == WM_DESTROY && self) {
        // The local copy still carries this WM_DESTROY to the old procedure below, while the
        // cleared member tells the destructor that nothing is left to put back.
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)saved);
        self->m_lpSavedProc = nullptr;
    }
    return saved ? CallWindowProcA(saved, hWnd, msg, wParam, lParam) : DefDlgProcA(hWnd, msg, wParam, lParam);
}

// Sets up the window before the bound controls are attached. The control list is emptied first, so
// that a dialog opened again does not hold its controls twice.
void cDlg::InitBase(WPARAM, LPARAM)
{
    m_CtrlList.clear();
    if (m_bModeless && m_lpWindowList) m_lpWindowList->Add(this);
    // For host kind 2 the dialog is a page, and its window's parent is the property sheet.
    if (m_dwHostKind == 2 && m_hWnd) m_hSheet = GetParent(m_hWnd);
    if (!m_lpSavedProc && m_hWnd && FromHandle(m_hWnd) == this)
        m_lpSavedProc = (WNDPROC)SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)DlgSubclassProc);
    UpdateStyle();
    if (m_rcInitialClient.right > 0)
        SetClientSize(m_rcInitialClient.right - m_rcInitialClient.left, m_rcInitialClient.bottom - m_rcInitialClient.top);
    if (m_nScrollBars & 1) {
        // With no owner window the bar is an item of the dialog, so TargetWindow answers SB_CTL
        // and SB_HORZ is not used. The range stays 0 to 0 until LayoutPageView sets it.
        m_cgScrollH.m_Param = { s_wScrollIdH, nullptr, SB_HORZ, 0, 0, 0, 0 };
        m_cgScrollH.Attach(this);
        m_CtrlList.push_back(&m_cgScrollH.m_Ctrl);
    }
    if (m_nScrollBars & 2) {
        m_cgScrollV.m_Param = { s_wScrollIdV, nullptr, SB_VERT, 0, 0, 0, 0 };
        m_cgScrollV.Attach(this);
        // With both bars the list begins with the horizontal one, then the vertical one; the
        // vertical one alone goes to the front.
        m_CtrlList.insert(m_CtrlList.begin() + ((m_nScrollBars & 1) ? 1 : 0), &m_cgScrollV.m_Ctrl);
    }
    PlaceScrollBars();
    // A bar this dialog does not use has no item, and SetPos then does nothing.
    m_cgScrollH.m_Ctrl.SetPos(0);
    m_cgScrollV.m_Ctrl.SetPos(0);
    Place();
    if (!m_cHook.KeyboardHook(m_hWnd, m_bModeless)) ErrorBoxF("KeyboardHookに失敗!");
    UpdateMouse(0, 7);
    // Previous and current state start out equal, so opening the dialog does not look like a mouse
    // movement or click.
    m_cPrevMouse = m_cMouse;
    // A right button still held down while the dialog opens does not arm it here.
    if (!m_cMouse.bRight) m_bRightArmed = 1;
}

// Attaches the bound groups in the order of m_vBindings and returns the sum of what the bindings
// report.
int cDlg::InitBound(WPARAM wParam, LPARAM lParam)
{
    InitBase(wParam, lParam);
    m_cgPage.m_Ctrl.Show(0);
    int count = 0;
    for (const Binding& binding : m_vBindings) count += binding.Attach(this, binding.lpGroups);
    return count;
}

void cDlg::FinishInit()
{
    // The items are filled while m_bInitialised is still 0. Filling an edit can raise EN_UPDATE,
    // and with the flag set FinishCommand would store the controls not yet filled over the record.
    DataToCtrls();
    m_bInitialised = 1;
}

void cDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    FinishInit();
}

LRESULT cDlg::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The base procedure runs first, so at WM_INITDIALOG the controls are already attached and
    // filled when TRUE tells the dialog manager to set the default focus.
    LRESULT result = BaseProc(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CONTEXTMENU:
        OpenListMenu(lParam);
        return TRUE;
    case WM_CLOSE:
        End(0);
        return TRUE;
    }
    return result;
}

// A right click (or the menu key) on a bound list selects the row under the cursor and opens the
// list's popup menu there.
void cDlg::OpenListMenu(LPARAM lParam)
{
    if (!m_bInitialised) return;
    // The halves are signed: on a monitor left of the primary one x can be -100, which would read
    // as 65436 without the cast. The menu key sends (-1, -1).
    POINT pt = { (short)LOWORD(lParam), (short)HIWORD(lParam) };
    for (cCtrl* lpCtrl : m_CtrlList) {
        HMENU hMenu = lpCtrl->SelectForMenu(pt);
        if (!hMenu) continue;
        // The menu key gives no place, so the menu opens at the list's top left corner.
        if (pt.x == -1 && pt.y == -1) {
            RECT rc;
            GetWindowRect(lpCtrl->GetHandle(), &rc);
            pt = { rc.left, rc.top };
        } else {
            // The clicked row is current now: the dialog takes it as it takes a click, so that its
            // controls show that record before anything (an edit after a dismissed menu) stores them.
            SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(lpCtrl->GetId(), LBN_SELCHANGE), (LPARAM)lpCtrl->GetHandle());
        }
        // The command sent above switches the lists' drawing off, and they have to be drawn before
        // the menu's own message loop holds this code up.
        RedrawList();
        // The chosen entry comes back as a WM_COMMAND to the dialog, so it takes the same path as
        // a button.
        TrackPopupMenu(hMenu, TPM_RIGHTBUTTON, pt.x, pt.y, 0, m_hWnd, nullptr);
        return;
    }
}

// The order matters: the controls take their notices and the lists stop drawing, then a list may
// change its records, then the values are stored and the lists drawn again.
void cDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    ListCommand(wParam);
    FinishCommand(wParam);
}

// The first list that reports a changed current record ends the search. It is returned, or null
// when no list took the command.
cCtrl* cDlg::ListCommand(WPARAM wParam)
{
    for (cCtrl* lpCtrl : m_CtrlList) {
        if (lpCtrl->GetKind() != CTRL_LIST || !lpCtrl->OnListCommand(wParam)) continue;
        // The other lists keep their unstored edits: they show their records again, while the
        // other controls show the new current record.
        for (cCtrl* lpOther : m_CtrlList) {
            if (lpOther == lpCtrl) continue;
            if (lpOther->GetKind() == CTRL_LIST) lpOther->ShowRecords();
            else lpOther->DataToCtrl();
        }
        return lpCtrl;
    }
    return nullptr;
}

BOOL cDlg::FinishCommand(WPARAM wParam)
{
    BOOL stored = FALSE;
    // Nothing is stored before FinishInit has run, nor for a command that ChangedCtrlId answers
    // with 0.
    if (m_bInitialised && ChangedCtrlId(wParam)) {
        StoreCtrls();
        stored = TRUE;
    }
    RedrawList();
    // A page tells its sheet of a change unless the handler set m_bCommandUnchanged or the notice
    // was just a move of the focus. The handler may also have closed the page, hence the test of
    // m_hWnd.
    if (m_dwHostKind == 2 && m_bInitialised && m_hWnd && !m_bCommandUnchanged && !MovesOnlyFocus(wParam))
        SendMessageA(GetParent(m_hWnd), WM_PAGE_CHANGED, (WPARAM)m_hWnd, 0);
    // The mark holds for one command and is cleared once it has been used.
    m_bCommandUnchanged = 0;
    return stored;
}

// Scrolls the page by one step while the mouse is beyond a side. A position is written to nPosX or
// nPosY only if its bar moved, so the caller's values stand otherwise.
void cDlg::AutoScroll(int& nPosX, int& nPosY)
{
    struct Side {
        bool         bBeyond;
        int          nDistance;         // how far beyond the side the mouse is
        cCtrlScroll& cBar;
        int          nStep;
        int&         nOut;
    } sides[] = {
        { m_cMouse.nX < 0, -m_cMouse.nX, m_cgScrollH.m_Ctrl, -1, nPosX },
        { m_cMouse.nX >= m_nPageWidth, m_cMouse.nX - m_nPageWidth, m_cgScrollH.m_Ctrl, 1, nPosX },
        { m_cMouse.nY < 0, -m_cMouse.nY, m_cgScrollV.m_Ctrl, -1, nPosY },
        { m_cMouse.nY >= m_nPageHeight, m_cMouse.nY - m_nPageHeight, m_cgScrollV.m_Ctrl, 1, nPosY },
    };
    for (int i = 0; i < 4; ++i) {
        Side& side = sides[i];
        if (!side.bBeyond) continue;
        // The counters are shared by the dialogs and keep their value while the mouse is back
        // inside the page.
        ++s_nAutoScrollCalls[i];
        // At distance 10 the first seven calls end here and the eighth scrolls; at distance 33 the
        // first call does.
        if (side.nDistance <= AUTOSCROLL_FAR && s_nAutoScrollCalls[i] < AUTOSCROLL_EVERY) continue;
        s_nAutoScrollCalls[i] = 0;
        int before = side.cBar.GetPos(), after = side.cBar.AddPos(side.nStep);
        if (after != before) side.nOut = after;
    }
}

// Sizes the view to the page within the given maximum and sets the bars in cells. nCell must not
// be 0. Without the view item it returns false and changes nothing.
bool cDlg::LayoutPageView(WORD wId, int nMaxWidth, int nMaxHeight, int nColumns, int nRows, int nCell)
{
    HWND hView = GetDlgItem(m_hWnd, wId);
    if (!hView) return false;
    // At least 1, as the picture control takes a size of 0 to mean the item's own size.
    int width = std::max(1, std::min(m_nPageWidth, nMaxWidth));
    int height = std::max(1, std::min(m_nPageHeight, nMaxHeight));
    SetWindowPos(hView, nullptr, m_nPageX, m_nPageY, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    m_cgPage.SetParam(wId, width, height);
    // Comes after the item was moved and sized, because the control keeps the position it finds
    // and makes its surface in the given size.
    m_cgPage.Attach(this);
    m_cgScrollH.m_Ctrl.SetRange(0, nColumns - 1);
    // With 100 columns, a width of 640 and cells of 32 the page is 20, so the bar stops at 99 - 19
    // = 80 and the last view shows columns 80 to 99.
    m_cgScrollH.m_Ctrl.SetPage(width / nCell);
    m_cgScrollV.m_Ctrl.SetRange(0, nRows - 1);
    m_cgScrollV.m_Ctrl.SetPage(height / nCell);
    return true;
}

void cDlg::PlaceScrollBars()
{
    // WM_SIZE also leads here and can arrive before the bars are attached, so the handle is
    // tested. The bar lies outside the page, along its lower edge.
    if ((m_nScrollBars & 1) && m_cgScrollH.m_Ctrl.GetHandle()) {
        SetWindowPos(m_cgScrollH.m_Ctrl.GetHandle(), nullptr, m_nPageX, m_nPageY + m_nPageHeight, m_nPageWidth,
                     GetSystemMetrics(SM_CYHSCROLL), SWP_NOZORDER | SWP_NOACTIVATE);
        m_cgScrollH.m_Ctrl.UpdatePos();
    }
    if ((m_nScrollBars & 2) && m_cgScrollV.m_Ctrl.GetHandle()) {
        SetWindowPos(m_cgScrollV.m_Ctrl.GetHandle(), nullptr, m_nPageX + m_nPageWidth, m_nPageY,
                     GetSystemMetrics(SM_CXVSCROLL), m_nPageHeight, SWP_NOZORDER | SWP_NOACTIVATE);
        m_cgScrollV.m_Ctrl.UpdatePos();
    }
}

LRESULT cDlg::BaseProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = cWindow::BaseProc(hWnd, msg, wParam, lParam);
    // Closes a command whose handler returned before FinishCommand; otherwise the lists would stay
    // without drawing.
    if (msg == WM_COMMAND && result && ListsOff(this)) RedrawList();     // handled, not dropped
    if (m_bInitialised && m_cgPage.m_Ctrl.GetHandle()) {
        HWND focus = GetFocus();
        // A scroll bar with the focus would take the arrow keys for itself, so the focus goes on
        // to the page view.
        if (focus && (focus == m_cgScrollH.m_Ctrl.GetHandle() || focus == m_cgScrollV.m_Ctrl.GetHandle()))
            SetFocus(m_cgPage.m_Ctrl.GetHandle());
    }
    switch (msg) {
    case WM_DESTROY:
        RestoreOthers();
        break;
    case WM_SIZE:
        PlaceScrollBars();
        break;
    case WM_NOTIFY:
        // The first control that handles the notice ends the loop.
        for (cCtrl* lpCtrl : m_CtrlList)
            if (lpCtrl->OnNotify(wParam, lParam)) break;
        break;
    case WM_KEYDOWN: {
        // Keys become scroll messages that name the bar in lParam, as the scroll case below
        // accepts a message for the page only from that bar. Home and End move sideways by a page,
        // Page Up and Page Down vertically.
        HWND hBarH = m_cgScrollH.m_Ctrl.GetHandle(), hBarV = m_cgScrollV.m_Ctrl.GetHandle();
        switch (wParam) {
        case VK_PRIOR: PostMessageA(hWnd, WM_VSCROLL, SB_PAGEUP, (LPARAM)hBarV); break;
        case VK_NEXT:  PostMessageA(hWnd, WM_VSCROLL, SB_PAGEDOWN, (LPARAM)hBarV); break;
        case VK_END:   PostMessageA(hWnd, WM_HSCROLL, SB_PAGEDOWN, (LPARAM)hBarH); break;
        case VK_HOME:  PostMessageA(hWnd, WM_HSCROLL, SB_PAGEUP, (LPARAM)hBarH); break;
        case VK_LEFT:  PostMessageA(hWnd, WM_HSCROLL, SB_LINEUP, (LPARAM)hBarH); break;
        case VK_UP:    PostMessageA(hWnd, WM_VSCROLL, SB_LINEUP, (LPARAM)hBarV); break;
        case VK_RIGHT: PostMessageA(hWnd, WM_HSCROLL, SB_LINEDOWN, (LPARAM)hBarH); break;
        case VK_DOWN:  PostMessageA(hWnd, WM_VSCROLL, SB_LINEDOWN, (LPARAM)hBarV); break;
        }
        if (!m_bModeless)
            for (cCtrl* lpCtrl : m_CtrlList) lpCtrl->OnKeyDown(wParam, lParam, GetHookCtrlState());
        break;
    }
    case WM_INITDIALOG:
        OnInitDialog(wParam, lParam);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        cCtrlScroll& bar = msg == WM_HSCROLL ? m_cgScrollH.m_Ctrl : m_cgScrollV.m_Ctrl;
        if (bar.GetHandle() && (HWND)lParam == bar.GetHandle()) {
            SCROLLINFO si = { sizeof(si), SIF_ALL };
            // The drag position is read from nTrackPos, which has 32 bits, while the message
            // carries just 16.
            GetScrollInfo(bar.GetHandle(), SB_CTL, &si);
            int pos = si.nPos;
            switch (LOWORD(wParam)) {
            case SB_LINEUP:     pos -= 1; break;
            case SB_LINEDOWN:   pos += 1; break;
            case SB_PAGEUP:     pos -= (int)si.nPage; break;
            case SB_PAGEDOWN:   pos += (int)si.nPage; break;
            case SB_THUMBTRACK: pos = si.nTrackPos; break;
            case SB_TOP:        pos = si.nMin; break;
            case SB_BOTTOM:     pos = si.nMax; break;
            }
            bar.SetPos(pos);
            // The position is compared after clamping: a page up of 20 from position 5 asks for
            // -15 and gets 0, which repaints, while the same request at 0 does not.
            if (bar.GetPos() != si.nPos) OnPaint();
        }
        for (cCtrl* lpCtrl : m_CtrlList)
            if (lpCtrl->OnScroll(wParam, lParam)) break;
        break;
    }
    case WM_HOOKPAGEKEY:
        // Sent on as a normal key, so it runs through the WM_KEYDOWN case above.
        SendMessageA(hWnd, WM_KEYDOWN, wParam, lParam);
        break;
    }
    return result;
}

// Passes a notice to the control with its id, then stops the drawing of the lists. That happens
// for whatever command arrives, so RedrawList has to follow each one.
void cDlg::CommandToCtrls(WPARAM wParam, LPARAM)
{
    m_bCommandUnchanged = 0;
    WORD id = LOWORD(wParam), code = HIWORD(wParam);
    for (cCtrl* lpCtrl : m_CtrlList) {
        if (lpCtrl->GetId() != id) continue;
        int kind = lpCtrl->GetKind();
        if (kind == CTRL_EDITVAL || kind == CTRL_EDIT) {
            // The break leaves the loop, so the first control that takes the notice is the last
            // one asked.
            if (code == EN_UPDATE) { lpCtrl->OnChange(); break; }
            if (code == EN_KILLFOCUS) { lpCtrl->OnKillFocus(); break; }
        } else if (kind == CTRL_COMBO) {
            if (code == CBN_SELCHANGE) { lpCtrl->OnChange(); break; }
        } else if (kind == CTRL_LIST) {
            if (code == LBN_SELCHANGE) { lpCtrl->OnChange(); break; }
            if (code == LBN_KILLFOCUS) { lpCtrl->OnKillFocus(); break; }
        }
    }
    for (cCtrl* lpCtrl : m_CtrlList) {
        if (lpCtrl->GetKind() != CTRL_LIST) continue;
        SendMessageA(lpCtrl->GetHandle(), WM_SETREDRAW, 0, 0);
        lpCtrl->OnRedrawOff();
        // The dialog is entered once, however many lists it has.
        if (!ListsOff(this)) s_vListsOff.push_back(this);
    }
}

// Gives the id of the control whose value this command changed, or 0. Lists are not among the
// kinds here, as ListCommand deals with them.
WORD cDlg::ChangedCtrlId(WPARAM wParam) const
{
    WORD id = LOWORD(wParam), code = HIWORD(wParam);
    for (cCtrl* lpCtrl : m_CtrlList) {
        if (lpCtrl->GetId() != id) continue;
        switch (lpCtrl->GetKind()) {
        // BN_CLICKED is 0, the code a menu command also carries, so a menu entry with a button's
        // id counts as its click.
        case CTRL_BUTTON:  if (code == BN_CLICKED) return id; break;
        case CTRL_EDITVAL:
        case CTRL_EDIT:    if (code == EN_UPDATE) return id; break;
        case CTRL_CHECK:   return id;
        case CTRL_COMBO:   if (code == CBN_SELCHANGE) return id; break;
        }
    }
    return 0;
}

// A bound control's notice that it took or lost the focus (a click on a page's button takes it from
// the list beside it): nothing on the page changed.
bool cDlg::MovesOnlyFocus(WPARAM wParam) const
{
    WORD id = LOWORD(wParam), code = HIWORD(wParam);
    for (cCtrl* lpCtrl : m_CtrlList) {
        if (lpCtrl->GetId() != id) continue;
        // The code has to be read by kind: 3 is CBN_SETFOCUS from a combo but LBN_SELCANCEL from a
        // list.
        switch (lpCtrl->GetKind()) {
        case CTRL_EDITVAL:
        case CTRL_EDIT:    return code == EN_SETFOCUS || code == EN_KILLFOCUS;
        case CTRL_LIST:    return code == LBN_SETFOCUS || code == LBN_KILLFOCUS;
        case CTRL_COMBO:   return code == CBN_SETFOCUS || code == CBN_KILLFOCUS;
        }
        return false;
    }
    return false;
}

void cDlg::DataToCtrls()
{
    for (cCtrl* lpCtrl : m_CtrlList) lpCtrl->DataToCtrl();
}

// Compares ids, not objects, so another control with the same id is left out too; null leaves out
// none.
void cDlg::DataToCtrlsExcept(const cCtrl* lpExcept)
{
    for (cCtrl* lpCtrl : m_CtrlList)
        if (!lpExcept || lpCtrl->GetId() != lpExcept->GetId()) lpCtrl->DataToCtrl();
}

// Two passes are needed: the plain controls first write into the buffer they are bound to, then
// the lists put that buffer into the current record. In one pass a list early in m_CtrlList would
// store the old values.
void cDlg::StoreCtrls()
{
    for (cCtrl* lpCtrl : m_CtrlList)
        if (lpCtrl->GetKind() != CTRL_LIST) lpCtrl->CtrlToData();
    for (cCtrl* lpCtrl : m_CtrlList)
        if (lpCtrl->GetKind() == CTRL_LIST) lpCtrl->Apply();
}

// Unlike StoreCtrls this also calls CtrlToData on the lists and does not call Apply.
void cDlg::CtrlsToData()
{
    for (cCtrl* lpCtrl : m_CtrlList) lpCtrl->CtrlToData();
}

void cDlg::RedrawList()
{
    ForgetListsOff(this);
    for (cCtrl* lpCtrl : m_CtrlList)
        if (lpCtrl->GetKind() == CTRL_LIST) lpCtrl->Redraw();
}

INT_PTR cDlg::DoModal(int nShowFlags)
{
    if (m_hWnd) return 0;
    // There is no window at this point, so this just resets the result and empties the control
    // list.
    End(0);
    m_bModeless = 0;
    m_nShowFlags = nShowFlags;
    if (m_lpWindowList && (nShowFlags & DLG_HIDE_OTHERS)) m_lpWindowList->ShowAll(0);
    if (m_lpWindowList && (nShowFlags & DLG_DISABLE_OTHERS)) m_lpWindowList->EnableAll(0);
    INT_PTR result = DialogBoxParamA(m_hInstance, MAKEINTRESOURCEA(m_wTemplate), m_hParent, m_lpDlgProc, (LPARAM)this);
    // The window is gone once the call returns; without this the test at the top would refuse to
    // open the dialog again.
    m_hWnd = nullptr;
    // Also needed when the dialog could not be created, as no WM_DESTROY has then restored the
    // other windows.
    RestoreOthers();
    return result;
}

void cDlg::Create(int nShowFlags, int nShowCmd)
{
    // Closes a window that is still open from an earlier call; if it stays, no second one is made.
    End(0);
    if (m_hWnd) return;
    // Set before the window is created, since InitBase runs inside that call and reads it.
    m_bModeless = 1;
    m_nShowFlags = nShowFlags;
    if (m_lpWindowList && (nShowFlags & DLG_HIDE_OTHERS)) m_lpWindowList->ShowAll(0);
    if (m_lpWindowList && (nShowFlags & DLG_DISABLE_OTHERS)) m_lpWindowList->EnableAll(0);
    HWND hWnd = CreateDialogParamA(m_hInstance, MAKEINTRESOURCEA(m_wTemplate), m_hParent, m_lpDlgProc, (LPARAM)this);
    if (!hWnd) {
        if (m_lpWindowList && (nShowFlags & DLG_DISABLE_OTHERS)) m_lpWindowList->EnableAll(1);
        ResourceShortage();
        return;
    }
    m_hWnd = hWnd;
    ShowWindow(hWnd, nShowCmd);
}

// Undoes what the flags given at opening did. The flags are kept, so this can run more than once
// in one closing, from End and again at WM_DESTROY.
void cDlg::RestoreOthers()
{
    if (!m_lpWindowList) return;
    if (m_nShowFlags & DLG_HIDE_OTHERS) m_lpWindowList->ShowAll(1);
    if (m_nShowFlags & DLG_DISABLE_OTHERS) m_lpWindowList->EnableAll(1);
}

// Closes the dialog. Values still wanted have to be stored before this, because the control list
// is empty afterwards.
void cDlg::End(int nResult)
{
    m_nResult = nResult;
    // Emptied before the window goes, so that the notices sent while it closes reach no control
    // and store nothing.
    m_CtrlList.clear();
    if (!m_hWnd) return;
    if (!m_bModeless) {
        // This only marks the dialog as ended: the window is destroyed when the modal loop stops,
        // and DoModal then returns nResult.
        EndDialog(m_hWnd, nResult);
        return;
    }
    // The others come back before the window goes: the activation passes on while it is destroyed,
    // and with its owner still disabled no window of the program would be active (its keys dead).
    RestoreOthers();
    DestroyWindow(m_hWnd);
}

// A dialog procedure answers whether it handled the message; the value for the sender goes through
// DWLP_MSGRESULT, apart from the messages listed first.
INT_PTR cDlg::DialogResult(HWND hWnd, UINT msg, LRESULT result)
{
    switch (msg) {
    // These return their result directly to the dialog manager.
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_COMPAREITEM:
    case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_QUERYDRAGICON: case WM_INITDIALOG:
        return (INT_PTR)result;
    }
    if (msg == WM_NOTIFY) {
        // Written even when it is 0, as 0 is an answer of its own to a notification and must
        // replace an older value.
        SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
    // For other messages 0 means not handled, and the dialog manager goes on with its default.
    if (result) SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, result);
    return result ? TRUE : FALSE;
}
