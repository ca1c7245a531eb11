// The name-entry dialog and the start-up dialog.
#include "game/app/GameDialogs.h"
#include "model/ProjectPaths.h"

// Shows two modal dialogs placed relative to the main window: one edits a name in the caller's
// string, the other chooses the renderer at start-up. Each binds its controls to the caller's
// variables in its constructor, fills them in OnInitDialog and copies them back with CtrlsToData
// only when confirmed. The bound variables therefore have to outlive the dialog. RunBootDialog
// ties the second one to the boot file and the system settings.
cNameDialog::cNameDialog(cWindow* lpParent, std::string* lpName, int bWindowed)
    : cDlg(IDD_NAME_ENTRY, lpParent, 1, &g_WindowList)
{
    SetLayout(0, 0, 100, 100, 640, 480);
    POINT origin = { 0, 0 };
    if (bWindowed && GetMainWindow()) ClientToScreen(GetMainWindow(), &origin);
    SetRequestedPos(origin.x + 240, origin.y + 220);
    SetCursorPos(origin.x + 240 + 80, origin.y + 220 + 65);
    if (lpName) Bind(m_vEdit, IDC_NAME_EDIT, lpName, NAME_MAX_CHARS, 1);
}

void cNameDialog::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    FinishInit();
    if (HWND hEdit = GetDlgItem(m_hWnd, IDC_NAME_EDIT)) {
        SetFocus(hEdit);
        // Selects the whole text, so that typing replaces the old name at once.
        SendMessageA(hEdit, EM_SETSEL, 0, 0x7fffffff);
    }
}

LRESULT cNameDialog::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    return msg == WM_INITDIALOG ? FALSE : result;      // the focus is set already
}

void cNameDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_NAME_OK:               // also Enter: the default button
        CtrlsToData();
        End(IDOK);
        break;
    case 1001:                      // the template has no cancel item; Escape keeps the dialog open
        End(0);
        break;
    }
}

cBootDialog::cBootDialog(cWindow* lpParent, cBootData* lpData, const char* lpTitle)
    : cDlg(IDD_BOOT, lpParent, 1, &g_WindowList), m_lpData(lpData), m_strTitle(lpTitle ? lpTitle : "")
{
    RECT rc = {};
    if (GetMainWindow()) GetWindowRect(GetMainWindow(), &rc);
    SetRequestedPos(rc.left + 133, rc.top + 104);
    SetCursorPos(rc.left + 133 + 181, rc.top + 104 + 198);
    // Both radio buttons share one variable: the first stands for 1, the second for 0.
    Bind(m_vRadio, IDC_BOOT_D3D, &lpData->m_nDirect3D, 1);
    Bind(m_vRadio, IDC_BOOT_DDRAW, &lpData->m_nDirect3D, 0);
    Bind(m_vCheck, IDC_BOOT_NO_DIALOG, &lpData->m_bNoDialog);
}

void cBootDialog::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    SetWindowTextA(m_hWnd, m_strTitle.c_str());
    FinishInit();
}

void cBootDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_BOOT_START:
        // The controls have to be copied into m_lpData before the save, or the file would get the
        // old choice. Cancelling skips both steps.
        CtrlsToData();
        m_lpData->SaveToFile(ProjectPaths[PATH_BOOT]);
        End(IDOK);
        break;
    case IDC_BOOT_CANCEL:
    case IDCANCEL:
        End(0);
        break;
    }
}

// Returns false only when the dialog is shown and not confirmed, and then leaves ini unchanged.
// With m_bNoDialog stored, the saved choice is used without asking; if the file can't be loaded,
// the defaults apply.
bool RunBootDialog(cWindow* lpParent, cSystemIni& ini, const char* lpTitle)
{
    cBootData boot;
    if (!boot.LoadFromFile(ProjectPaths[PATH_BOOT])) boot.SetDefault();
    if (!boot.m_bNoDialog) {
        cBootDialog* lpDialog = new cBootDialog(lpParent, &boot, lpTitle);
        INT_PTR result = lpDialog->DoModal(0);
        SafeDelete(lpDialog);
        if (result != IDOK) return false;
    }
    // Any stored value other than 1 counts as 0.
    ini.Direct3D() = boot.m_nDirect3D == 1 ? 1 : 0;
    return true;
}
