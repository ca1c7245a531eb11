// The frame clock: start stamp, frames-per-second counter and the frame pacer of idle loops.
// One set per program, used from one thread (the editor's UI thread, the game thread).
#pragma once
#include <windows.h>

DWORD StartFrameClock();
// Frames counted in each whole second of the clock (0 until one has passed). A second starts midway
// between two frames, so that a frame a little early or late stays in its own second and a steady
// rate reads the rate.
class cFpsCounter final {
public:
    // Counts one frame shown at dwNow (ms) when bCount is set; returns the frames of the last full
    // second.
    int Count(DWORD dwNow, bool bCount);

private:
    bool  m_bStarted = false;
    DWORD m_dwSecondStart = 0;      // ms
    DWORD m_dwLastFrame = 0;        // ms, the last frame counted
    int   m_nFrames = 0;            // in the running second; 0 before the first second
    int   m_nLastSecond = 0;
};
// The program's counter on the clock: counts one frame when the flag is set; returns the frames
// counted in the last full second.
int CountFps(BOOL count);
// TRUE when the next frame is due; 0 frames per second is always due. Late frames are not
// made up: the next due time follows the call.
BOOL IsFrameDue(unsigned fps);
// Returns once IsFrameDue(fps) has said TRUE. The wait sleeps while the frame is more than a
// couple of milliseconds away and only yields for the rest: a pure spin would hold a whole
// processor for nothing between frames.
void WaitFrameDue(unsigned fps);
// Moves the point towards the target in steps of scale x 0.1 along the major axis; TRUE as
// soon as the truncated position is the target, FALSE after 10 steps (call again).
BOOL StepLine(double& x, double& y, int targetX, int targetY, double scale);
