// Out-of-line operations of the dialog base: set-up of a dialog window, its base message
// procedure, the routing of commands, notifications, scrolls and keys to the bound controls, and
// modal and modeless creation.
#include "editor/controls/Dlg.h"
#include "core/Report.h"

namespace {

const char* const DLG_PROPERTY = "DLG_CLASS";

// Shared by every dialog here and read when InitBase attaches the bars, so a call to
// SetDlgScrollIds reaches only dialogs initialised after it.
WORD s_wScrollIdH = 1008, s_wScrollIdV = 1009;

} // namespace

void SetDlgScrollIds(WORD wHorizontal, WORD wVertical)
{
    s_wScrollIdH = wHorizontal;
    s_wScrollIdV = wVertical;
}

// A null m_lpSavedProc marks the window as not yet subclassed, which is what InitBase tests before
// it installs DlgSubclassProc.
void cDlg::SetupParent(WORD wTemplate, cWindow* lpParent, cWindowList* lpWindowList)
{
    m_lpParentClass = lpParent;
    m_lpSavedProc = nullptr;
    SetResource(wTemplate, lpParent ? lpParent->GetHandle() : nullptr, lpWindowList);
}

// Finds its object through the window property, since a window procedure is given only the handle.
// On WM_DESTROY it puts the former procedure back and drops the property, then still forwards the
// message through the local copy in saved. Clearing m_lpSavedProc lets InitBase subclass the next
// window of the same object.
LRESULT CALLBACK cDlg::DlgSubclassProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    cDlg* self = (cDlg*)GetPropA(hWnd, DLG_PROPERTY);
    WNDPROC saved = self ? self->m_lpSavedProc : nullptr;
    if (msg == WM_DESTROY && self) {
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)saved);
        RemovePropA(hWnd, DLG_PROPERTY);
        self->m_lpSavedProc = nullptr;
    }
    return saved ? CallWindowProcA(saved, hWnd, msg, wParam, lParam) : DefDlgProcA(hWnd, msg, wParam, lParam);
}

void cDlg::InitBase(WPARAM, LPARAM)
{
    // The list holds pointers to controls and is rebuilt for each window, so entries from an
    // earlier run must go first.
    m_CtrlList.clear();
    if (m_bModeless && m_lpWindowList) m_lpWindowList->Add(this);
    if (!m_lpSavedProc && m_hWnd) {
        // The property has to be in place before the procedure is swapped: DlgSubclassProc finds
        // the object only through it, and would otherwise send messages to DefDlgProcA.
        SetPropA(m_hWnd, DLG_PROPERTY, this);
        m_lpSavedProc = (WNDPROC)SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)DlgSubclassProc);
    }
    UpdateStyle();
    if (m_rcInitialClient.right > 0)
        SetClientSize(m_rcInitialClient.right - m_rcInitialClient.left, m_rcInitialClient.bottom - m_rcInitialClient.top);
    // m_nScrollBars is a bit set: 1 asks for the horizontal bar, 2 for the vertical one, 3 for
    // both.
    if (m_nScrollBars & 1) {
        m_cgScrollH.m_Param = { s_wScrollIdH, nullptr, SB_HORZ, 0, 0, 0, 0 };
        m_cgScrollH.Attach(this);
        m_CtrlList.push_back(&m_cgScrollH.m_Ctrl);
    }
    if (m_nScrollBars & 2) {
        m_cgScrollV.m_Param = { s_wScrollIdV, nullptr, SB_VERT, 0, 0, 0, 0 };
        m_cgScrollV.Attach(this);
        // Inserted near the front rather than appended: with flags 3 it goes to index 1, behind
        // the horizontal bar, and with flags 2 to index 0.
        m_CtrlList.insert(m_CtrlList.begin() + ((m_nScrollBars & 1) ? 1 : 0), &m_cgScrollV.m_Ctrl);
    }
    // Must follow the Attach calls, as bars without a window handle are skipped.
    PlaceScrollBars();
    m_cgScrollH.m_Ctrl.SetPos(0);
    m_cgScrollV.m_Ctrl.SetPos(0);
    Place();
    if (!m_cHook.KeyboardHook(m_hWnd, m_bModeless)) ErrorBoxF("KeyboardHookに失敗!");
    UpdateMouse(0, 7);
    // Both mouse states start out equal, so a button already held when the dialog opens makes no
    // difference between them.
    m_cPrevMouse = m_cMouse;
    // Armed here only if the right button is up at this moment; a press that began before the
    // dialog opened does not arm it.
    if (!m_cMouse.bRight) m_bRightArmed = 1;
}

// Lays the bars along the outer edges of the page. For a page at (10, 20) of 300 x 200, the
// horizontal bar goes to (10, 220) with width 300 and the vertical one to (310, 20) with height
// 200.
void cDlg::PlaceScrollBars()
{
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

// The cWindow procedure runs first and its result is returned; nothing done in the switch below
// changes it.
LRESULT cDlg::BaseProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = cWindow::BaseProc(hWnd, msg, wParam, lParam);
    // Clicking a scroll bar can give it the focus. This check, made on each message once the
    // dialog is initialised, hands the focus back to the page.
    if (m_bInitialised && m_cgPage.m_Ctrl.GetHandle()) {
        HWND focus = GetFocus();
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
        for (cCtrl* lpCtrl : m_CtrlList)
            if (lpCtrl->OnNotify(wParam, lParam)) break;
        break;
    case WM_KEYDOWN: {
        // Keys become scroll messages carrying the bar's handle in lParam, so that the scroll case
        // below takes them for the bar's own. Home and End page sideways. The SB_LINEUP and
        // SB_PAGEUP codes have the same values as their left-hand counterparts, so they serve both
        // directions.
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
        // Only messages from the dialog's own bars move them; a bar without a window is skipped.
        if (bar.GetHandle() && (HWND)lParam == bar.GetHandle()) {
            SCROLLINFO si = { sizeof(si), SIF_ALL };
            GetScrollInfo(bar.GetHandle(), SB_CTL, &si);
            // si.nPos keeps the old position for the comparison below. From 30 with a page of 10,
            // SB_PAGEDOWN asks for 40; a code without a case, such as SB_ENDSCROLL, asks for 30
            // again.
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
            // Compares the position read back from the bar, not the one asked for, so a request
            // that did not move the bar causes no repaint.
            if (bar.GetPos() != si.nPos) OnPaint();
        }
        for (cCtrl* lpCtrl : m_CtrlList)
            if (lpCtrl->OnScroll(wParam, lParam)) break;
        break;
    }
    case WM_HOOKPAGEKEY:
        // Sent, not posted: the key has gone through the WM_KEYDOWN handling before this message
        // returns.
        SendMessageA(hWnd, WM_KEYDOWN, wParam, lParam);
        break;
    }
    return result;
}

// Matches the control id first and then reads the code by the control's kind, because the same
// notification number can mean different things for different window classes.
void cDlg::CommandToCtrls(WPARAM wParam, LPARAM)
{
    WORD id = LOWORD(wParam), code = HIWORD(wParam);
    for (cCtrl* lpCtrl : m_CtrlList) {
        if (lpCtrl->GetId() != id) continue;
        int kind = lpCtrl->GetKind();
        if (kind == CTRL_EDITVAL || kind == CTRL_EDIT) {
            if (code == EN_UPDATE) { lpCtrl->OnChange(); break; }
            if (code == EN_KILLFOCUS) { lpCtrl->OnKillFocus(); break; }
        } else if (kind == CTRL_COMBO) {
            if (code == CBN_SELCHANGE) { lpCtrl->OnChange(); break; }
        } else if (kind == CTRL_LIST) {
            if (code == LBN_SELCHANGE) { lpCtrl->OnChange(); break; }
            if (code == LBN_KILLFOCUS) { lpCtrl->OnKillFocus(); break; }
        }
    }
    // Reached after each command, whether or not a control above took it: every list box has its
    // drawing switched off and is told so through OnRedrawOff.
    for (cCtrl* lpCtrl : m_CtrlList) {
        if (lpCtrl->GetKind() != CTRL_LIST) continue;
        SendMessageA(lpCtrl->GetHandle(), WM_SETREDRAW, 0, 0);
        lpCtrl->OnRedrawOff();
    }
}

// Returns the id of the control whose value the command changed, or 0. A wParam of 0x040003E9
// splits into id 1001 and code 0x0400, EN_UPDATE, so an edit control with that id yields 1001. A
// check box counts with any code; list boxes are not reported.
WORD cDlg::ChangedCtrlId(WPARAM wParam) const
{
    WORD id = LOWORD(wParam), code = HIWORD(wParam);
    for (cCtrl* lpCtrl : m_CtrlList) {
        if (lpCtrl->GetId() != id) continue;
        switch (lpCtrl->GetKind()) {
        case CTRL_BUTTON:  if (code == BN_CLICKED) return id; break;
        case CTRL_EDITVAL:
        case CTRL_EDIT:    if (code == EN_UPDATE) return id; break;
        case CTRL_CHECK:   return id;
        case CTRL_COMBO:   if (code == CBN_SELCHANGE) return id; break;
        }
    }
    return 0;
}

void cDlg::DataToCtrls()
{
    for (cCtrl* lpCtrl : m_CtrlList) lpCtrl->DataToCtrl();
}

// Compares ids, not pointers, so every control sharing the id of lpExcept is left alone. With
// null, all are updated.
void cDlg::DataToCtrlsExcept(const cCtrl* lpExcept)
{
    for (cCtrl* lpCtrl : m_CtrlList)
        if (!lpExcept || lpCtrl->GetId() != lpExcept->GetId()) lpCtrl->DataToCtrl();
}

void cDlg::CtrlsToData()
{
    for (cCtrl* lpCtrl : m_CtrlList) lpCtrl->CtrlToData();
}

void cDlg::RedrawList()
{
    for (cCtrl* lpCtrl : m_CtrlList)
        if (lpCtrl->GetKind() == CTRL_LIST) lpCtrl->Redraw();
}

INT_PTR cDlg::DoModal(int nShowFlags)
{
    if (m_hWnd) return 0;
    // No window exists at this point, so End only resets the result and empties the control list.
    End(0);
    m_bModeless = 0;
    m_nShowFlags = nShowFlags;
    // Must come before the dialog starts, since DialogBoxParamA does not return until it has
    // closed.
    if (m_lpWindowList && (nShowFlags & DLG_HIDE_OTHERS)) m_lpWindowList->ShowAll(0);
    if (m_lpWindowList && (nShowFlags & DLG_DISABLE_OTHERS)) m_lpWindowList->EnableAll(0);
    INT_PTR result = DialogBoxParamA(m_hInstance, MAKEINTRESOURCEA(m_wTemplate), m_hParent, m_lpDlgProc, 0);
    m_hWnd = nullptr;
    // WM_DESTROY already restores the others on a normal close; this call also covers a dialog
    // that could not be created.
    RestoreOthers();
    return result;
}

void cDlg::Create(int nShowFlags, int nShowCmd)
{
    // Destroys an earlier modeless window of this object. If m_hWnd is still set afterwards, no
    // second window is made.
    End(0);
    if (m_hWnd) return;
    m_bModeless = 1;
    m_nShowFlags = nShowFlags;
    if (m_lpWindowList && (nShowFlags & DLG_HIDE_OTHERS)) m_lpWindowList->ShowAll(0);
    if (m_lpWindowList && (nShowFlags & DLG_DISABLE_OTHERS)) m_lpWindowList->EnableAll(0);
    HWND hWnd = CreateDialogParamA(m_hInstance, MAKEINTRESOURCEA(m_wTemplate), m_hParent, m_lpDlgProc, 0);
    if (!hWnd) {
        if (m_lpWindowList && (nShowFlags & DLG_DISABLE_OTHERS)) m_lpWindowList->EnableAll(1);
        ResourceShortage();
        return;
    }
    m_hWnd = hWnd;
    ShowWindow(hWnd, nShowCmd);
}

// Works from the flags of the last DoModal or Create and leaves them set, so a repeated call does
// the same again.
void cDlg::RestoreOthers()
{
    if (!m_lpWindowList) return;
    if (m_nShowFlags & DLG_HIDE_OTHERS) m_lpWindowList->ShowAll(1);
    if (m_nShowFlags & DLG_DISABLE_OTHERS) m_lpWindowList->EnableAll(1);
}

// The list is emptied before the window goes, so messages sent during destruction reach no control
// through it. A modal dialog has to close through EndDialog, which makes DialogBoxParamA return
// nResult; DestroyWindow is for the modeless kind.
void cDlg::End(int nResult)
{
    m_nResult = nResult;
    m_CtrlList.clear();
    if (!m_hWnd) return;
    if (m_bModeless) DestroyWindow(m_hWnd);
    else EndDialog(m_hWnd, nResult);
}

INT_PTR cDlg::DialogResult(HWND hWnd, UINT msg, LRESULT result)
{
    switch (msg) {
    // These return their result directly to the dialog manager.
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_COMPAREITEM:
    case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_QUERYDRAGICON: case WM_INITDIALOG:
        return (INT_PTR)result;
    }
    // For other messages the dialog manager expects only handled or not, and takes the value from
    // DWLP_MSGRESULT. A result of 5 is stored there and TRUE returned; a result of 0 returns FALSE
    // and leaves the message to default handling.
    if (result) SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, result);
    return result ? TRUE : FALSE;
}
