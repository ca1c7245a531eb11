// Waits for the display, or for the thread that draws for it, without spinning: the display is
// asked without blocking and the processor is given away between asks. A spin takes the processor
// that the awaited thread needs: beside busy loops Wine's drawing thread lost it to the game's own
// wait for it. The game's frame waits rest on the same clock.
#pragma once
#include <windows.h>
#include <functional>

// The clock (ms) and the rest (the processor given away for a number of ms) of every wait; tests
// put their own in place.
struct DDWAITCLOCK {
    DWORD (*lpNow)();
    void  (*lpRest)(DWORD dwMs);
};
void  DDSetWaitClock(const DDWAITCLOCK* lpClock);     // nullptr: timeGetTime and Sleep
DWORD DDWaitNow();
void  DDWaitRest(DWORD dwMs);

// Asks until the display says it is done (lpDone true), resting a millisecond between asks, for
// at most dwLimitMs; false when the limit passed first.
bool DDWaitForDisplay(const std::function<bool()>& lpDone, DWORD dwLimitMs);

// Calls lpCall with dwDoNotWait (the call's flag that asks without waiting) until it no longer
// answers that the display is still drawing, resting between calls, for at most the wait's limit
// at nFps; then, the display being that late, once with dwWait (its waiting form). Its last answer.
HRESULT DDCallWithoutSpinning(const std::function<HRESULT(DWORD dwFlags)>& lpCall, DWORD dwDoNotWait, DWORD dwWait,
                              int nFps);

// The longest the game waits for the display before a present, in ms at nFps frames a second:
// three frames, after which the frame limiter starts its count again anyway.
DWORD DDDisplayWaitLimit(int nFps);
