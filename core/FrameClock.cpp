// Frame clock, fps counter, frame pacer and the stroke stepper of the stage editor.
#include "core/FrameClock.h"
#include <mmsystem.h>
#include <cstdlib>

namespace {

DWORD s_dwStart;

cFpsCounter s_Fps;

struct FramePacer {
    bool  bStarted;
    DWORD dwDue;
    DWORD dwLastCall;
} s_Pacer;

} // namespace

DWORD StartFrameClock()
{
    s_dwStart = timeGetTime();
    return s_dwStart;
}

int cFpsCounter::Count(DWORD dwNow, bool bCount)
{
    if (!bCount) return m_nLastSecond;
    if (!m_bStarted) {
        // The first frame only marks where the frames begin: the first second starts after it.
        m_bStarted = true;
        m_dwLastFrame = dwNow;
        return m_nLastSecond;
    }
    DWORD elapsed = dwNow - m_dwSecondStart;
    if (m_nFrames == 0 || elapsed >= 1000) {
        // A second in which no frame came reads 0.
        if (m_nFrames) m_nLastSecond = elapsed < 2000 ? m_nFrames : 0;
        // Each second starts midway between two frames, away from both: started at a frame, a
        // second closed on a frame a millisecond early or late, and a steady 60 read 61, then 59.
        m_dwSecondStart = m_dwLastFrame + (dwNow - m_dwLastFrame) / 2;
        m_nFrames = 0;
    }
    ++m_nFrames;
    m_dwLastFrame = dwNow;
    return m_nLastSecond;
}

int CountFps(BOOL count)
{
    return s_Fps.Count(timeGetTime(), count != FALSE);
}

BOOL IsFrameDue(unsigned fps)
{
    if (!s_Pacer.bStarted) {
        s_Pacer.bStarted = true;
        s_Pacer.dwDue = timeGetTime();
    }
    DWORD now = timeGetTime();
    s_Pacer.dwLastCall = now;
    if (fps == 0) return TRUE;
    if (now < s_Pacer.dwDue) return FALSE;
    s_Pacer.dwDue = now + 1000 / fps;
    return TRUE;
}

void WaitFrameDue(unsigned fps)
{
    while (!IsFrameDue(fps)) Sleep((int)(s_Pacer.dwDue - timeGetTime()) > 2 ? 1 : 0);
}

BOOL StepLine(double& x, double& y, int targetX, int targetY, double scale)
{
    int dx = targetX - (int)x;
    int dy = targetY - (int)y;
    double stepX = 0.1 * scale, stepY = 0.1 * scale;
    if (dx < 0) { stepX = -stepX; dx = -dx; }
    if (dy < 0) { stepY = -stepY; dy = -dy; }

    // Bresenham along the major axis; the minor axis moves when the error reaches the major.
    bool xMajor = dx > dy;
    double& major = xMajor ? x : y;
    double& minor = xMajor ? y : x;
    double majorStep = xMajor ? stepX : stepY;
    double minorStep = xMajor ? stepY : stepX;
    int majorDelta = xMajor ? dx : dy;
    int minorDelta = xMajor ? dy : dx;
    int error = majorDelta >> 1;
    for (int i = 0; i < 10; ++i) {
        error += minorDelta;
        if (error >= majorDelta) {
            minor += minorStep;
            error -= majorDelta;
        }
        major += majorStep;
        if ((int)x == targetX && (int)y == targetY) return TRUE;
    }
    return FALSE;
}
