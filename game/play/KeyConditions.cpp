// Key conditions: a sequence of key states with press times, matched backwards through the key
// histories with a tolerance for slightly late input.
#include "game/play/KeyHistory.h"
#include <algorithm>

namespace {
// A position in one history: run i, r frames into it (counted from the run's start).
struct cCursor {
    int i;
    int r;
};

struct cCursors {
    cCursor c[KEY_STATE_COUNT];
};

void MoveBack(const cKeyHistory& history, cCursor& cursor, int n)
{
    cursor.r -= n;
    while (cursor.r < 0) {
        if (cursor.i >= KEY_RUN_COUNT - 1) {
            cursor.r = 0;
            return;
        }
        ++cursor.i;
        cursor.r += history.Run(cursor.i).nFrames;
    }
    if (cursor.r == 0 && cursor.i < KEY_RUN_COUNT - 1) {
        ++cursor.i;
        cursor.r = history.Run(cursor.i).nFrames;
    }
}

void MoveForward(const cKeyHistory& history, cCursor& cursor, int n)
{
    cursor.r += n;
    while (cursor.i > 0 && cursor.r > history.Run(cursor.i).nFrames) {
        cursor.r -= history.Run(cursor.i).nFrames;
        --cursor.i;
    }
}

void MoveAll(const cKeyHistories& input, cCursors& cursors, int n, bool back)
{
    for (int k = 0; k < KEY_STATE_COUNT; ++k) {
        if (back) MoveBack(input.Slot(k), cursors.c[k], n);
        else MoveForward(input.Slot(k), cursors.c[k], n);
    }
}

// The slot whose history a wanted key reads: → and ← (and their diagonals) trade places when
// the condition reads them as front and back and the character faces left.
int SourceSlot(int slot, const cEdKeyCond& cond, int bFacingLeft)
{
    if (!cond.m_bRelDir || !bFacingLeft) return slot;
    switch (slot) {
    case KEY_LEFT:       return KEY_RIGHT;
    case KEY_RIGHT:      return KEY_LEFT;
    case KEY_LEFT_UP:    return KEY_RIGHT_UP;
    case KEY_RIGHT_UP:   return KEY_LEFT_UP;
    case KEY_LEFT_DOWN:  return KEY_RIGHT_DOWN;
    case KEY_RIGHT_DOWN: return KEY_LEFT_DOWN;
    default:             return slot;
    }
}

// Whether the keys of a condition combine to a match: all, one or more, or exactly one held.
bool ModeHolds(int mode, int held, int failed)
{
    switch (mode) {
    case 0:  return failed == 0;
    case 1:  return held >= 1;
    case 2:  return held == 1;
    default: return false;
    }
}

// One condition at the cursors; duration gets the frames it matched over.
bool MatchAt(const cKeyHistories& input, const cCursors& cursors, const cEdKeyCond& cond, int bFacingLeft,
             int& duration)
{
    int held = 0, failed = 0;
    duration = 0;
    for (int slot = 0; slot < KEY_STATE_COUNT && slot < cond.m_vKeyState.Count(); ++slot) {
        int wanted = cond.m_vKeyState[slot];
        if (wanted == KEY_STATE_ANY) continue;
        int source = SourceSlot(slot, cond, bFacingLeft);
        const cCursor& cursor = cursors.c[source];
        int state = input.Slot(source).Run(cursor.i).nState;
        int b = cursor.r;
        bool ok;
        if (wanted == KEY_STATE_PRESSED)
            ok = state == 1 && ((cond.m_bTimeAny && b >= 1) || (cond.m_nTimeMin <= b && b <= cond.m_nTimeMax));
        else
            ok = state == 0 && b >= 1;
        if (!ok) {
            ++failed;
            continue;
        }
        switch (cond.m_nMode) {
        case 0:  duration = held ? std::min(duration, b) : b; break;
        case 1:  duration = std::max(duration, b); break;
        default: duration = b; break;
        }
        ++held;
    }
    return ModeHolds(cond.m_nMode, held, failed);
}
} // namespace

bool KeyConditionsMatch(const cKeyHistories& input, const cVector<cEdKeyCond>& list, int ease, int bFacingLeft)
{
    if (list.empty()) return true;
    cCursors cursors;
    for (int k = 0; k < KEY_STATE_COUNT; ++k) cursors.c[k] = { 0, input.Slot(k).Run(0).nFrames };
    int duration = 0;
    for (int n = list.Count() - 1; n >= 0; --n) {
        const cEdKeyCond& cond = list[n];
        bool matched = MatchAt(input, cursors, cond, bFacingLeft, duration);
        if (!matched && n == list.Count() - 1) return false;
        if (!matched) {
            if (ease <= 0) return false;
            int moved = 0;
            while (!matched && moved < ease) {
                MoveAll(input, cursors, 1, true);
                ++moved;
                matched = MatchAt(input, cursors, cond, bFacingLeft, duration);
            }
            if (!matched) {
                MoveAll(input, cursors, moved + 1, false);
                if (!MatchAt(input, cursors, cond, bFacingLeft, duration)) return false;
            }
        }
        // The earlier condition is tested where this one's match began.
        if (n > 0) MoveAll(input, cursors, duration, true);
    }
    return true;
}

bool KeyConditionHoldsNow(const cKeyHistories& input, const cEdKeyCond& cond)
{
    int held = 0, failed = 0;
    for (int slot = 0; slot < KEY_STATE_COUNT && slot < cond.m_vKeyState.Count(); ++slot) {
        int wanted = cond.m_vKeyState[slot];
        if (wanted == KEY_STATE_ANY) continue;
        int state = input.Slot(slot).State();
        if ((wanted == KEY_STATE_PRESSED && state == 1) || (wanted == KEY_STATE_RELEASED && state == 0)) {
            ++held;
            if (cond.m_nMode == 1) break;
        } else {
            ++failed;
        }
    }
    return ModeHolds(cond.m_nMode, held, failed);
}

int FirstPressedDirection(const cKeyHistories& input)
{
    for (int slot = 0; slot < KEY_DIRECTION_SLOTS; ++slot)
        if (input.Slot(slot).State() == 1) return slot;
    return 0;
}
