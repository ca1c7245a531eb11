// The settings sheets' sheet and page pattern.
#include "editor/shared/SettingsSheet.h"
#include "core/FileDialog.h"
#include "core/Path.h"
#include "editor/controls/BoundCtrls.h"

// Keeps a sheet's window and pages together and gives the pages a common message flow. The title
// is held as a pointer, not copied, so its text must live until Open has used it.
cSettingsSheet::cSettingsSheet(cWindow* lpOwner, const char* lpTitle)
    : cPropSheet(lpOwner, &g_WindowList), m_lpTitle(lpTitle)
{
}

cSettingsSheet::~cSettingsSheet()
{
    // The window goes first, so that page objects still exist while their windows are being
    // destroyed; the pages are deleted after that.
    Destroy();
    for (int i = 0; i < GetPageCount(); ++i) delete GetPageObject(i);
}

BOOL cSettingsSheet::Open()
{
    if (!Create()) return FALSE;
    SetWindowTextA(GetHandle(), m_lpTitle);
    return TRUE;
}

cSettingsPage::cSettingsPage(WORD wTemplate, cWindow* lpOwner) : cDlg(wTemplate, lpOwner, 2, &g_WindowList) {}

void cSettingsPage::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    DataToCtrls();
    InitPage();
    UpdateEnables();
    // Set last, so commands sent while the controls are being filled do not make OnCommand call
    // UpdateEnables on a half-prepared page.
    m_bInitialised = 1;
}

LRESULT cSettingsPage::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NOTIFY:
        switch (((NMHDR*)lParam)->code) {
        case PSN_SETACTIVE:
            UpdateEnables();
            return 0;
        case PSN_APPLY:
            return OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        }
        break;
    // The hook runs after cDlg has handled the message.
    case WM_DESTROY:
        OnPageDestroyed();
        break;
    }
    return result;
}

void cSettingsPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    ListCommand(wParam);
    OnPageCommand(wParam);
    if (m_bInitialised && ChangedCtrlId(wParam)) UpdateEnables();
    FinishCommand(wParam);
}

void cSettingsPage::EnableId(WORD wId, bool bEnable)
{
    EnableBound(*this, wId, bEnable);
}

bool ChooseRelativeFile(HWND hOwner, std::string& path, const char* lpFolder, const char* lpTitle,
                        const char* lpFilter, const char* lpExtension)
{
    char file[MAX_PATH] = "";
    if (!OpenFileDialog(hOwner, file, sizeof(file), lpFolder, lpTitle, lpFilter, lpExtension, FALSE, nullptr)) return false;
    if (!MakeRelativePath(file)) return false;
    // Assigned only after both steps succeeded, so a cancelled choice keeps the old path.
    path = file;
    return true;
}
