// Wait and arrow cursors; the menu cursor stack.
#include "core/Cursor.h"

// Keeps one cursor per menu level and moves the top one over grids and lists. Push and Pop change
// the depth, then UpdatePointers renews the top and below pointers that the other methods work
// through. The constructor puts in one entry and Pop never removes the last, so there is a top
// entry to move.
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
    // These point into the vector's own storage, which may move when it grows, so every change of
    // size must be followed by this call.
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
    // Copied before pop_back, which ends the entry's life; POP_CARRY_TOP writes it over the level
    // below.
    CursorEntry old = *m_lpTop;
    m_vEntries.pop_back();
    UpdatePointers();
    if (mode == POP_ZERO) *m_lpTop = CursorEntry{};
    else if (mode == POP_CARRY_TOP) *m_lpTop = old;
}

void cCursorStack::MoveGrid(int directions, int x0, int y0, int dx, int dy, int columns, int rows)
{
    if (columns < 0 || rows < 0 || !m_lpTop) return;
    CursorEntry& e = *m_lpTop;
    if (directions & 1) --e.nColumn;
    else if (directions & 2) ++e.nColumn;
    if (directions & 4) --e.nRow;
    else if (directions & 8) ++e.nRow;
    // With 4 columns, left from 0 gives -1 and wraps to 3, and right from 3 gives 4 and wraps to
    // 0.
    if (e.nColumn < 0) e.nColumn = columns - 1;
    else if (e.nColumn >= columns) e.nColumn = 0;
    if (e.nRow < 0) e.nRow = rows - 1;
    else if (e.nRow >= rows) e.nRow = 0;
    e.nX = x0 + dx * e.nColumn;
    e.nY = y0 + dy * e.nRow;
}

void cCursorStack::MoveList(int directions, int vertical, int& lOffset, int base, int step, int other, int visible,
                            int total, int paging)
{
    if (!m_lpTop) return;
    CursorEntry& e = *m_lpTop;
    int& index = vertical ? e.nRow : e.nColumn;
    int lastOffset = total - visible > 0 ? total - visible : 0;
    if (directions & 4) {
        // On the first visible item the window scrolls along with the index.
        if (index == lOffset) --lOffset;
        --index;
    } else if (directions & 8) {
        // With 5 visible, offset 0 and index 4, down gives index 5 and offset 1.
        if (index - lOffset >= visible - 1) ++lOffset;
        ++index;
    }
    if (paging) {
        // One item less than the window, so an item stays in view across a page. With 20 items and
        // 10 visible, right from index 3, offset 0 gives 12 and 9.
        int page = visible - 1;
        if (directions & 2) {
            if (lOffset >= lastOffset) index = total - 1;
            else {
                index += page;
                lOffset += page;
            }
        } else if (directions & 1) {
            if (lOffset <= 0) index = 0;
            else {
                index -= page;
                lOffset -= page;
            }
        }
    }
    // Clamped on every call, so a list entered with an index or offset outside it is put right.
    if (index > total - 1) index = total - 1;
    // After the upper clamp, because an empty list makes that one give -1.
    if (index < 0) index = 0;
    if (lOffset > lastOffset) lOffset = lastOffset;
    if (lOffset < 0) lOffset = 0;
    int moving = base + step * (index - lOffset);
    if (vertical) {
        e.nY = moving;
        e.nX = other;
    } else {
        e.nX = moving;
        e.nY = other;
    }
}
