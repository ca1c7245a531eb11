// Wait and arrow cursors; the menu cursor stack.
#include "core/Cursor.h"

cCursorStack g_CursorStack;

void SetWaitCursor()  { SetCursor(LoadCursorA(nullptr, (LPCSTR)IDC_WAIT)); }
void SetArrowCursor() { SetCursor(LoadCursorA(nullptr, (LPCSTR)IDC_ARROW)); }

cCursorStack::cCursorStack() { Reset(); }

void cCursorStack::Reset()
{
    m_vEntries.Reset(1);
    m_vEntries[0] = CursorEntry{};
    UpdatePointers();
}

void cCursorStack::UpdatePointers()
{
    size_t n = m_vEntries.size();
    m_lpTop = n ? &m_vEntries[n - 1] : nullptr;
    m_lpBelow = n >= 2 ? &m_vEntries[n - 2] : nullptr;
}

void cCursorStack::Push(int mode)
{
    m_vEntries.push_back(CursorEntry{});
    UpdatePointers();
    if (mode == PUSH_COPY_BELOW && m_lpBelow) *m_lpTop = *m_lpBelow;
}

void cCursorStack::Pop(int mode)
{
    if (m_vEntries.size() < 2) return;
    CursorEntry old = *m_lpTop;
    m_vEntries.pop_back();
    UpdatePointers();
    if (mode == POP_ZERO) *m_lpTop = CursorEntry{};
    else if (mode == POP_CARRY_TOP) *m_lpTop = old;
}
