// Frame pacing and presentation on both renderers, the frame-time functions, the restore of lost
// DirectDraw surfaces, and the palette animation every scene's drawing calls: the 8-bit palette
// with its colour-mixing table and rotation, and the pulsing colours of Direct3D.
#pragma once
#include "game/engine/Display.h"
#include <vector>

// Waits until the frame is due at the scene machine's frame rate, on the frame limiter below:
// DirectDraw always; Direct3D with vertical sync before its present waits for the display's next
// blank as well, so that the display's refresh (60, 75, 144 Hz, a virtual display's 65) never sets
// the pace alone. Direct3D without vertical sync: nothing here, its present waits on the limiter
// (LimitFrame3D). The processor is given away until the frame is due (DDWaitRest), never spun.
void WaitFrame();

// The pacing of both renderers: the frames of a second are due at even steps from the second's
// start, and one that comes a little late is made up by the frames after it, but never so that
// any second holds more than the rate and one: made up back to back after a short stall, the
// second from the stall's end on held the rate and every frame missed. A frame more than a few
// frames late (no frame ran: the window was inactive or dragged, the machine stalled) or a change
// of the rate starts the count again, so that the frames after a stall keep the rate instead of
// running the missed ones at once.
class cFrameLimiter final {
public:
    // True when a frame is due at dwNow (ms) at nFps frames a second; the frame is then counted.
    // Else *lpWait (when given) receives the milliseconds until it is due.
    bool IsDue(DWORD dwNow, int nFps, double* lpWait = nullptr);
    DWORD SecondStart() const           { return m_dwSecondStart; }
    int   FramesInSecond() const        { return m_nFrames; }

private:
    void Restart(DWORD dwNow, int nFps);

    bool  m_bStarted = false;
    DWORD m_dwSecondStart = 0;          // ms
    int   m_nFrames = 0;                // counted since the second's start
    int   m_nFps = 0;
    std::vector<DWORD> m_vLastFrames;   // when the last rate + 1 frames were let through, a ring
    size_t m_nOldest = 0;               // the ring's oldest
};
// Presents the back buffer, after a wait without spinning for the display to have shown the frame
// before the last; a lost Direct3D device asks the window thread to restore it.
void FlipScreen();
// Direct3D's present without vertical sync (cFrameLimiter): true when the next frame is due, else
// the processor is given away for a while first. With nInfo and a character sheet it also writes
// the frame figures onto the back buffer.
BOOL LimitFrame3D(int nFps, int nInfo, DDSURFACEDATA* lpInfoSheet);

void  StampFrameTime();
// Milliseconds since the stamp: measured (and kept) with 1, the kept value with 0.
DWORD GetFrameTime(int bMeasure);

// DirectDraw: restores the primary surface and every surface the game owns after a lost display;
// false when a surface could not be restored.
bool RestoreLostSurfaces();
bool RestoreSurfaceData(DDSURFACEDATA* lpSD);
bool RestoreDigitSurfaces(DDSURFACEDATA* lpSurfaces, int nCount);

// The 8-bit palette of option palette n (colour-mixing table bmp\hbt\hbtNN.dat and the palette
// bitmap's colours rotated or repeated); true at once on other displays.
bool LoadGamePalette(int n);
// The per-frame palette animation.
void CyclePalette();
// Moves a value between low and high; true when a down-swing completes a cycle.
bool PingPong(int& value, int& bFalling, int step, int low, int high);

