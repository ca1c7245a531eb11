// Frame pacing and presentation on both renderers, the frame-time functions, the restore of lost
// DirectDraw surfaces, and the palette animation every scene's drawing calls: the 8-bit palette
// with its colour-mixing table and rotation, and the pulsing colours of Direct3D.
#pragma once
#include "game/engine/Display.h"

// DirectDraw: waits until the frame is due at the scene machine's frame rate. Direct3D with
// vertical sync: where the presentation turns out not to wait for the display (a virtual display,
// a driver that ignores the setting), the frame limiter paces the frames instead.
void WaitFrame();

// Watches the presentation times of a display with vertical sync: it paces the frames when no
// more than half again the frame rate is presented in any quarter of a second; once more are, it
// does not, for good.
class cVSyncWatch {
public:
    // One presentation at the time given (ms); true once the vertical sync has shown it does not pace.
    bool Observe(DWORD dwNow, int nFps);
    bool Failed() const                 { return m_bFailed; }

private:
    bool  m_bStarted = false, m_bFailed = false;
    DWORD m_dwWindowStart = 0;
    int   m_nFrames = 0;
};
// Presents the back buffer; a lost Direct3D device asks the window thread to restore it.
void FlipScreen();
// Direct3D pacing without vertical sync: true when the next frame of the second is due. With
// nInfo and a character sheet it also writes the frame figures onto the back buffer.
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

