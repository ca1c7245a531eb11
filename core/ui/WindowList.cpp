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

BOOL cWindowList::PreTranslate(MSG* lpMsg)
{
    for (cWindow* lpWindow : m_lWindows)
        if (lpWindow->TranslateAccelerators(lpMsg)) return TRUE;
    for (SheetEntry& entry : m_lSheets) {
        if (!entry.lpSheet->GetHandle() || entry.lpSheet->GetCurrentPage()) continue;
        // Closed with OK or Cancel: the sheet's destructor takes the entry out of the list.
        std::function<void()> release = entry.Release;
        entry.lpSheet->Destroy();
        release();
        return TRUE;
    }
    // A sheet first: its pages are listed windows too, and their dialog keys would take Ctrl+Tab
    // (next page) for a move to the next control.
    for (SheetEntry& entry : m_lSheets)
        if (entry.lpSheet->GetHandle() && SendMessageA(entry.lpSheet->GetHandle(), PSM_ISDIALOGMESSAGE, 0, (LPARAM)lpMsg))
            return TRUE;
    for (cWindow* lpWindow : m_lWindows)
        if (lpWindow->GetHandle() && IsDialogMessageA(lpWindow->GetHandle(), lpMsg)) return TRUE;
    return FALSE;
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
