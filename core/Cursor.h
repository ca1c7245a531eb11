// Mouse cursors and the menu cursor stack: one cursor state per menu level.
#pragma once
#include "core/Vector.h"

void SetWaitCursor();
void SetArrowCursor();

// The wait and arrow cursors around a long operation.
struct WaitCursor {
    WaitCursor()  { SetWaitCursor(); }
    ~WaitCursor() { SetArrowCursor(); }
};

struct CursorEntry {
    int nColumn;
    int nRow;
    int nX;
    int nY;
};

class cCursorStack {
public:
    enum PushMode { PUSH_ZERO = 0, PUSH_COPY_BELOW = 1 };
    enum PopMode  { POP_ZERO = 0, POP_KEEP = 1, POP_CARRY_TOP = 2 };

    cCursorStack();
    void Push(int mode);
    void Pop(int mode);
    void Reset();                       // one zeroed entry
    // Moves the current cursor on a grid of columns x rows by direction bits (1 left, 2 right,
    // 4 up, 8 down), wrapping at the edges; the cursor's point is (x0 + dx * column, y0 + dy * row).
    void MoveGrid(int directions, int x0, int y0, int dx, int dy, int columns, int rows);
    // Moves the current cursor on a list of total items that shows visible items from lOffset on
    // (up and down; left and right page when paging is set); the list does not wrap. The moving
    // coordinate (y when vertical) becomes base + step * (index - offset), the other one other.
    void MoveList(int directions, int vertical, int& lOffset, int base, int step, int other, int visible, int total,
                  int paging);
    int  Depth() const                  { return m_vEntries.Count(); }
    CursorEntry* Top()                  { return m_lpTop; }
    CursorEntry* Below()                { return m_lpBelow; }

private:
    void UpdatePointers();

    cVector<CursorEntry> m_vEntries;
    CursorEntry*         m_lpTop   = nullptr;
    CursorEntry*         m_lpBelow = nullptr;
};

extern cCursorStack g_CursorStack;
