// The name-entry dialog and the start-up dialog.
#include "game/app/GameDialogs.h"
#include "model/ProjectPaths.h"

cNameDialog* cNameDialog::s_lpInstance;
cBootDialog* cBootDialog::s_lpInstance;

cNameDialog::cNameDialog(cWindow* lpParent, std::string* lpName, int bWindowed)
    : cDlg(IDD_NAME_ENTRY, lpParent, 1, &g_WindowList)
{
    s_lpInstance = this;
    m_lpDlgProc = DlgProc;
    SetLayout(0, 0, 100, 100, 640, 480);
    POINT origin = { 0, 0 };
    if (bWindowed && GetMainWindow()) ClientToScreen(GetMainWindow(), &origin);
    SetRequestedPos(origin.x + 240, origin.y + 220);
    SetCursorPos(origin.x + 240 + 80, origin.y + 220 + 65);
    if (lpName) {
        m_vEdit.Reset(1);
        m_vEdit[0].SetParam(IDC_NAME_EDIT, lpName, NAME_MAX_CHARS, 1);
    }
}

cNameDialog::~cNameDialog()
{
    DestroyModeless();
    if (s_lpInstance == this) s_lpInstance = nullptr;
}

INT_PTR CALLBACK cNameDialog::DlgProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!s_lpInstance) return FALSE;
    return DialogResult(hWnd, msg, s_lpInstance->OnMessage(hWnd, msg, wParam, lParam));
}

void cNameDialog::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBase(wParam, lParam);
    AddCtrls(m_vEdit);
    DataToCtrls();
    if (HWND hEdit = GetDlgItem(m_hWnd, IDC_NAME_EDIT)) {
        SetFocus(hEdit);
        SendMessageA(hEdit, EM_SETSEL, 0, 0x7fffffff);
    }
    m_bInitialised = 1;
}

LRESULT cNameDialog::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT handled = BaseProc(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_INITDIALOG:
        return FALSE;                   // the focus is set already
    case WM_DESTROY:
        return TRUE;
    case WM_CLOSE:
        End(0);
        return TRUE;
    }
    return handled;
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
    s_lpInstance = this;
    m_lpDlgProc = DlgProc;
    RECT rc = {};
    if (GetMainWindow()) GetWindowRect(GetMainWindow(), &rc);
    SetRequestedPos(rc.left + 133, rc.top + 104);
    SetCursorPos(rc.left + 133 + 181, rc.top + 104 + 198);
    m_vRadio.Reset(2);
    m_vRadio[0].SetParam(IDC_BOOT_D3D, &lpData->m_nDirect3D, 1);
    m_vRadio[1].SetParam(IDC_BOOT_DDRAW, &lpData->m_nDirect3D, 0);
    m_vCheck.Reset(1);
    m_vCheck[0].SetParam(IDC_BOOT_NO_DIALOG, &lpData->m_bNoDialog);
}

cBootDialog::~cBootDialog()
{
    DestroyModeless();
    if (s_lpInstance == this) s_lpInstance = nullptr;
}

INT_PTR CALLBACK cBootDialog::DlgProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!s_lpInstance) return FALSE;
    return DialogResult(hWnd, msg, s_lpInstance->OnMessage(hWnd, msg, wParam, lParam));
}

void cBootDialog::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBase(wParam, lParam);
    SetWindowTextA(m_hWnd, m_strTitle.c_str());
    AddCtrls(m_vRadio);
    AddCtrls(m_vCheck);
    DataToCtrls();
    m_bInitialised = 1;
}

LRESULT cBootDialog::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT handled = BaseProc(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_DESTROY:
        return TRUE;
    case WM_CLOSE:
        End(0);
        return TRUE;
    }
    return handled;
}

void cBootDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    switch (LOWORD(wParam)) {
    case IDC_BOOT_START:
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
    ini.Direct3D() = boot.m_nDirect3D == 1 ? 1 : 0;
    return true;
}
