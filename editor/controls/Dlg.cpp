// The compiled-in part of the dialog base: construction, set-up and destruction.
#include "editor/controls/Dlg.h"

// Sets up and tears down the state shared by dialogs. Both constructors go through Setup, which
// resets the flags before SetupParent.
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

cDlg::~cDlg() { m_CtrlList.clear(); }

void cDlg::Setup(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList)
{
    m_dwHostKind = dwHostKind;
    m_bInitialised = 0;
    m_bModeless = 0;
    m_nShowFlags = 0;
    SetupParent(wTemplate, lpParent, lpWindowList);
}

// Does nothing for a modal dialog or one without a window. End runs before removal from the window
// list; a missing list also raises the error box.
void cDlg::DestroyModeless()
{
    if (!m_bModeless || !m_hWnd) return;
    End(0);
    if (!m_lpWindowList || !m_lpWindowList->Remove(this)) ErrorBox("ウインドウの破棄に失敗！");
}
