// Direct access to the pixels of a surface on either renderer: a Direct3D render target is
// read back into its system copy and written back on unlock; other Direct3D surfaces lock their
// level surface; DirectDraw surfaces lock themselves. Also the 8-bit blend table.
#pragma once
#include "game/engine/Display.h"

class cSurfaceLock final {
public:
    cSurfaceLock() = default;
    ~cSurfaceLock() { Unlock(); }
    cSurfaceLock(const cSurfaceLock&) = delete;
    cSurfaceLock& operator=(const cSurfaceLock&) = delete;

    // Locks the whole surface (on Direct3D after alias resolution and back-buffer redirection);
    // false when it cannot be locked, and nothing is then locked.
    bool Lock(DDSURFACEDATA* lpSD);
    // The same for reading only: a Direct3D picture (no render target, not in system memory) is
    // read through its kept pixel copy, made at the first read, and the device is not waited for.
    bool LockToRead(DDSURFACEDATA* lpSD);
    void Unlock();

    DDSURFACEDATA* m_lpSD = nullptr;      // the locked surface
    BYTE*          m_pBits = nullptr;     // first byte of the pixels
    int            m_nBitCount = 32;
    int            m_nPixelBytes = 4;
    int            m_nPitch = 0;          // row pitch in pixels

private:
    bool           m_bCopy = false;       // the pixels are the surface's kept copy
};

// DirectDraw: brings the pixels of a video-memory surface into system memory with a lock. Wine
// keeps such a surface's pixels in system memory, on the device or both, and moves them as they
// are used: a copy or fill onto a surface whose pixels lie in system memory alone, from a source
// whose pixels lie there too, is done by the processor; any other becomes an OpenGL draw of its
// own, many times slower for the small copies a frame is made of, and leaves the destination on
// the device, so the rest of the frame follows it there. A new blank surface (whose first fill went
// to the device) and a full-screen BackBuffer after each present (which loads it onto the device)
// come back here; a window's BackBuffer lies in system memory. On Windows the lock only waits for
// the drawing queued on the surface.
void DDMovePixelsToSystemMemory(DDSURFACEDATA* lpSD);

// The screen's back buffer of a full-screen display (a format of its own on Direct3D 16-bit).
BOOL DDIsScreenBackBuffer(const DDSURFACEDATA* lpSD);

// 8-bit translucency: entry [d * 256 + s] shows index s half over index d.
const int BLEND_TABLE_SIZE = 65536;
extern BYTE g_BlendTable[BLEND_TABLE_SIZE];
bool LoadBlendTable(BYTE* lpTable, const char* lpPath);
