// The waits for the display: asks without blocking, the processor given away between them.
#include "game/engine/DisplayWait.h"
#include <d3d9.h>
#include <ddraw.h>
#include <mmsystem.h>

namespace {

DWORD NowByTimer() { return timeGetTime(); }
void  RestBySleep(DWORD dwMs) { Sleep(dwMs); }

const DDWAITCLOCK SYSTEM_CLOCK = { NowByTimer, RestBySleep };
const DDWAITCLOCK* s_lpClock = &SYSTEM_CLOCK;

} // namespace

// Keeps the pointer, not a copy, so a caller's clock must outlive its use here.
void DDSetWaitClock(const DDWAITCLOCK* lpClock) { s_lpClock = lpClock ? lpClock : &SYSTEM_CLOCK; }
DWORD DDWaitNow() { return s_lpClock->lpNow(); }
void DDWaitRest(DWORD dwMs) { s_lpClock->lpRest(dwMs); }

bool DDWaitForDisplay(const std::function<bool()>& lpDone, DWORD dwLimitMs)
{
    const DWORD start = DDWaitNow();
    while (!lpDone()) {
        // The unsigned difference holds across the timer's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
        // The check follows the ask, so even a limit of 0 asks once.
        if (DDWaitNow() - start >= dwLimitMs) return false;
        DDWaitRest(1);
    }
    return true;
}

static_assert(DDERR_WASSTILLDRAWING == D3DERR_WASSTILLDRAWING, "both renderers answer \"still drawing\" alike");

HRESULT DDCallWithoutSpinning(const std::function<HRESULT(DWORD dwFlags)>& lpCall, DWORD dwDoNotWait, DWORD dwWait,
                              int nFps)
{
    HRESULT hr = DDERR_WASSTILLDRAWING;
    // Any other answer, a failure included, ends the wait and is returned as it came.
    if (DDWaitForDisplay([&] { return (hr = lpCall(dwDoNotWait)) != DDERR_WASSTILLDRAWING; }, DDDisplayWaitLimit(nFps)))
        return hr;
    return lpCall(dwWait);
}

DWORD DDDisplayWaitLimit(int nFps)
{
    // Whole division: 60 gives 50 ms, 144 gives 20; above 3000 it gives 0, which leaves a single
    // ask.
    return nFps > 0 ? (DWORD)(3000 / nFps) : 50;
}
