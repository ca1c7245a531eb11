// Property sheets of dialog pages.
#include "core/ui/PropSheet.h"
#include "core/ui/Dlg.h"
#include "core/Report.h"

// Builds a modeless Win32 property sheet from the dialogs in m_vPages and steers it by messages to
// its handle. Create turns the page objects into page records, opens the sheet and then hands its
// handle to the pages. The other operations go by m_hWnd, which is null before Create succeeds and
// after Destroy, so without a sheet they do nothing or return -1 or null.
cPropSheet::cPropSheet(cWindow* lpOwner, cWindowList* lpWindowList)
    : m_lpOwner(lpOwner), m_lpWindowList(lpWindowList)
{
    if (lpOwner) m_hOwner = lpOwner->GetHandle();
}

cPropSheet::~cPropSheet()
{
    Destroy();
    if (!m_lpWindowList || !m_lpWindowList->RemoveSheet(this)) ErrorBox("ウインドウの破棄に失敗！");
}

int CALLBACK cPropSheet::PropSheetCallback(HWND hWnd, UINT msg, LPARAM)
{
    // The sheet's window exists from PSCB_INITIALIZED on; the earlier PSCB_PRECREATE call comes
    // with a null hWnd.
    if (msg == PSCB_INITIALIZED)
        SetWindowLongPtrA(hWnd, GWL_EXSTYLE, GetWindowLongPtrA(hWnd, GWL_EXSTYLE) & ~(LONG_PTR)WS_EX_CONTEXTHELP);
    return 0;
}

BOOL cPropSheet::Create()
{
    m_nMode = 1;
    HINSTANCE hInstance = m_lpOwner ? m_lpOwner->GetInstance() : nullptr;
    if (!hInstance) hInstance = GetModuleHandleA(nullptr);
    m_vPageHandles.clear();
    for (cDlg* lpPage : m_vPages) {
        lpPage->PrepareAsPage(this, m_lpOwner);
        PROPSHEETPAGEA page = {};
        page.dwSize = PROPSHEETPAGEA_V1_SIZE;
        page.hInstance = hInstance;
        page.pszTemplate = MAKEINTRESOURCEA(lpPage->GetTemplate());
        page.pfnDlgProc = cDlg::PageDialogProc;
        // The page's WM_INITDIALOG receives the page record, so this value leads the shared dialog
        // procedure back to the page object.
        page.lParam = (LPARAM)lpPage;
        HPROPSHEETPAGE handle = CreatePropertySheetPageA(&page);
        if (!handle) {
            OutOfMemory();
            return FALSE;
        }
        m_vPageHandles.push_back(handle);
    }
    PROPSHEETHEADERA header = {};
    header.dwSize = PROPSHEETHEADERA_V1_SIZE;
    header.dwFlags = PSH_MODELESS | PSH_USECALLBACK;
    header.hwndParent = m_hOwner;
    header.hInstance = hInstance;
    header.nPages = (UINT)m_vPageHandles.size();
    header.phpage = m_vPageHandles.data();
    header.pfnCallback = PropSheetCallback;
    m_hWnd = (HWND)PropertySheetA(&header);
    // Failure can come back as -1, which would pass the plain null tests of the other methods, so
    // it is turned into null.
    if (!m_hWnd || m_hWnd == (HWND)-1) {
        m_hWnd = nullptr;
        ErrorBox("ウインドウの生成に失敗！");
        // Posted, not sent: Create returns FALSE to its caller before the owner handles the
        // WM_CLOSE.
        if (m_hOwner) PostMessageA(m_hOwner, WM_CLOSE, 0, 0);
        return FALSE;
    }
    // The sheet's handle is known only now, so the pages get it in a second pass.
    for (cDlg* lpPage : m_vPages) lpPage->SetSheet(m_hWnd);
    return TRUE;
}

void cPropSheet::Destroy(int)
{
    if (m_nMode == 1 && m_hWnd && IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

void cPropSheet::SetPage(int nIndex)
{
    if (m_hWnd) SendMessageA(m_hWnd, PSM_SETCURSEL, nIndex, 0);
}

int cPropSheet::GetPage()
{
    if (!m_hWnd) return -1;
    HWND hTab = (HWND)SendMessageA(m_hWnd, PSM_GETTABCONTROL, 0, 0);
    return hTab ? (int)SendMessageA(hTab, TCM_GETCURSEL, 0, 0) : -1;
}

void cPropSheet::RefreshPage()
{
    int index = GetPage();
    // GetPage gives -1 without a sheet or a selection, which must not reach At.
    if (index >= 0 && index < m_vPages.Count()) m_vPages.At(index)->OnPaint();
}

void cPropSheet::AddStyle(DWORD dwBits)
{
    if (m_hWnd) SetWindowLongA(m_hWnd, GWL_STYLE, GetWindowLongA(m_hWnd, GWL_STYLE) | (LONG)dwBits);
}

void cPropSheet::RemoveStyle(DWORD dwBits)
{
    if (m_hWnd) SetWindowLongA(m_hWnd, GWL_STYLE, GetWindowLongA(m_hWnd, GWL_STYLE) & ~(LONG)dwBits);
}

HWND cPropSheet::GetCurrentPage() const
{
    return m_hWnd ? (HWND)SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) : nullptr;
}
