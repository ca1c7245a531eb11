// The window list: pre-translation of the message loop, and showing, hiding, enabling and
// disabling every listed window and sheet.
#include "core/ui/WindowList.h"
#include "core/ui/PropSheet.h"
#include "core/ui/Window.h"
#include <algorithm>

cWindowList g_WindowList;

void cWindowList::Add(cWindow* lpWindow)
{
    if (!Contains(lpWindow)) m_lWindows.push_back(lpWindow);
}

bool cWindowList::Remove(cWindow* lpWindow)
{
    auto it = std::find(m_lWindows.begin(), m_lWindows.end(), lpWindow);
    if (it == m_lWindows.end()) return false;
    m_lWindows.erase(it);
    return true;
}

bool cWindowList::Contains(const cWindow* lpWindow) const
{
    return std::find(m_lWindows.begin(), m_lWindows.end(), lpWindow) != m_lWindows.end();
}

bool cWindowList::RemoveSheet(const cPropSheet* lpSheet)
{
    for (auto it = m_lSheets.begin(); it != m_lSheets.end(); ++it) {
        if (it->lpSheet != lpSheet) continue;
        m_lSheets.erase(it);
        return true;
    }
    return false;
}

namespace {

bool IsShownAndEnabled(HWND hWnd)
{
    return (GetWindowLongA(hWnd, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE;
}

// Only a message of the window itself, or of a window inside it that it shows, may go to the
// window's dialog keys. Wine's search for a mnemonic (a letter, or Alt with one, on a control that
// takes no characters) walks the shown and enabled windows of the dialog from the message's
// window until it comes back to it; from a window outside the dialog, or inside a hidden or
// disabled part of it (a page of a sheet that another page has replaced), it never comes back.
bool IsShownMessageOf(HWND hDlg, const MSG* lpMsg)
{
    HWND hWnd = lpMsg->hwnd;
    if (!hWnd || (hWnd != hDlg && !IsChild(hDlg, hWnd))) return false;
    // The search goes through the message's top-level window (a sheet's pages give their keys to
    // their sheet).
    HWND hRoot = GetAncestor(hWnd, GA_ROOT);
    if (hWnd == hRoot) return IsShownAndEnabled(hWnd);
    for (HWND h = GetAncestor(hWnd, GA_PARENT); h != hRoot; h = GetAncestor(h, GA_PARENT))
        if (!h || !IsShownAndEnabled(h)) return false;
    return true;
}

// Wine's sheet leaves the focus on the page that Ctrl+Tab turned away from; Windows moves it into
// the page shown. A key typed there goes to the page shown, its focus moved first, so that the next
// Ctrl+Tab turns the page again and a letter never reaches a control the author cannot see.
void FocusPageShown(HWND hSheet, HWND hPage, MSG* lpMsg)
{
    if (lpMsg->message < WM_KEYFIRST || lpMsg->message > WM_KEYLAST || !hPage) return;
    if (!lpMsg->hwnd || !IsChild(hSheet, lpMsg->hwnd) || IsShownMessageOf(hSheet, lpMsg)) return;
    HWND hFocus = GetNextDlgTabItem(hPage, nullptr, FALSE);
    if (!hFocus) hFocus = hPage;
    SetFocus(hFocus);
    lpMsg->hwnd = hFocus;
}

} // namespace

BOOL cWindowList::DisposeClosedSheet()
{
    for (SheetEntry& entry : m_lSheets) {
        if (!entry.lpSheet->GetHandle() || entry.lpSheet->GetCurrentPage()) continue;
        // Closed with OK or Cancel: the sheet's destructor takes the entry out of the list.
        std::function<void()> release = entry.Release;
        entry.lpSheet->Destroy();
        release();
        return TRUE;
    }
    return FALSE;
}

BOOL cWindowList::PreTranslate(MSG* lpMsg)
{
    for (cWindow* lpWindow : m_lWindows)
        if (lpWindow->TranslateAccelerators(lpMsg)) return TRUE;
    if (DisposeClosedSheet()) return TRUE;
    // A sheet first: its pages are listed windows too, and their dialog keys would take Ctrl+Tab
    // (next page) for a move to the next control.
    for (SheetEntry& entry : m_lSheets) {
        HWND hSheet = entry.lpSheet->GetHandle();
        if (hSheet) FocusPageShown(hSheet, entry.lpSheet->GetCurrentPage(), lpMsg);
        if (hSheet && IsShownMessageOf(hSheet, lpMsg) && SendMessageA(hSheet, PSM_ISDIALOGMESSAGE, 0, (LPARAM)lpMsg))
            return TRUE;
    }
    for (cWindow* lpWindow : m_lWindows) {
        HWND hWnd = lpWindow->GetHandle();
        if (hWnd && IsShownMessageOf(hWnd, lpMsg) && IsDialogMessageA(hWnd, lpMsg)) return TRUE;
    }
    return FALSE;
}

void cWindowList::HandleMessage(MSG* lpMsg)
{
    if (!PreTranslate(lpMsg)) {
        TranslateMessage(lpMsg);
        DispatchMessageA(lpMsg);
    }
    // A sheet that this message closed goes now: no other message may come to dispose of it, and
    // the next one (the author's next key or click) would go to the sheet that is no more.
    while (DisposeClosedSheet()) {}
}

// Pages of a sheet are listed too; their sheet shows, hides, enables and disables them.
void cWindowList::ShowAll(int bShow)
{
    for (cWindow* lpWindow : m_lWindows)
        if (lpWindow->GetHandle() && lpWindow->GetHostKind() != 2) ShowWindow(lpWindow->GetHandle(), bShow ? SW_SHOW : SW_HIDE);
    for (SheetEntry& entry : m_lSheets)
        if (entry.lpSheet->GetHandle()) ShowWindow(entry.lpSheet->GetHandle(), bShow ? SW_SHOW : SW_HIDE);
}

void cWindowList::EnableAll(int bEnable)
{
    for (cWindow* lpWindow : m_lWindows)
        if (lpWindow->GetHostKind() != 2) lpWindow->Enable(bEnable);
    for (SheetEntry& entry : m_lSheets) {
        if (bEnable) entry.lpSheet->RemoveStyle(WS_DISABLED);
        else entry.lpSheet->AddStyle(WS_DISABLED);
    }
}
