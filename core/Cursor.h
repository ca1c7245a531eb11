// Mouse cursors and the menu cursor stack: one cursor state per menu level.
#pragma once
#include "core/Vector.h"

void SetWaitCursor();
void SetArrowCursor();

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
