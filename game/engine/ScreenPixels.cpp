// The screen effects that work on the screen's own pixels (mosaic, lens and the DirectDraw
// rotation): the screen is read once into a copy in memory and drawn from there, under one lock.
#include "game/engine/Effects.h"
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "game/engine/PixelLoops.h"
#include <cstring>
#include <vector>

namespace {

// The copy of the screen, kept from frame to frame.
std::vector<BYTE> s_vScreenCopy;

// The palette colour as the pixel a fill of it leaves in the locked screen.
void FillScreenPixels(const PixelRules& r, const PixelSurface& screen, DWORD dwPalNum)
{
    DWORD value = PalNumToRGB(dwPalNum);
    if (r.bDirect3D) {
        FillPixels(r, screen, 0, 0, screen.nWidth, screen.nHeight, value);
        return;
    }
    for (int y = 0; y < screen.nHeight; ++y) {
        if (r.nBpp == 8) memset(screen.P8(0, y), (int)value, (size_t)screen.nWidth);
        else if (r.nBpp == 16) std::fill(screen.P16(0, y), screen.P16(screen.nWidth, y), (WORD)value);
        else std::fill(screen.P32(0, y), screen.P32(screen.nWidth, y), value);
    }
}

// Locks the screen (VirBackBuffer while drawing goes there), copies its pixels into memory as a
// copy of the screen drawn opaque, fills the screen with the palette colour and lets draw turn the
// copy into the screen; false when the screen cannot be locked. The picture is the one of copying
// the screen into a work surface, filling it and drawing from the work surface, which read the
// work surface back from the device and wrote it there again every frame.
template<class Draw>
bool DrawFromScreenCopy(DWORD dwFillPalNum, Draw&& draw)
{
    cSurfaceLock lock;
    if (!lock.Lock(&BackBuffer)) return false;
    const PixelRules rules = CurrentPixelRules();
    const PixelSurface screen = PixelSurfaceOf(lock);
    const int nBytes = lock.m_nPixelBytes;
    const size_t rowBytes = (size_t)screen.nWidth * nBytes;
    s_vScreenCopy.resize(rowBytes * screen.nHeight);
    const PixelSurface copy = { s_vScreenCopy.data(), screen.nWidth, screen.nWidth, screen.nHeight, false };
    for (int y = 0; y < screen.nHeight; ++y)
        memcpy(s_vScreenCopy.data() + rowBytes * y, screen.pBits + (size_t)y * screen.nPitch * nBytes, rowBytes);
    // A Direct3D copy drawn opaque is opaque: the alpha the stage's drawing left in the screen
    // texture is no transparency.
    if (rules.bDirect3D && rules.nBpp == 32) {
        DWORD* p = (DWORD*)s_vScreenCopy.data();
        for (size_t i = 0, n = (size_t)screen.nWidth * screen.nHeight; i < n; ++i) p[i] |= 0xFF000000;
    } else if (rules.bDirect3D && rules.nBpp == 16) {
        WORD* p = (WORD*)s_vScreenCopy.data();
        WORD alpha = (WORD)(rules.s.dwMaxA << rules.s.dwShiftA);
        for (size_t i = 0, n = (size_t)screen.nWidth * screen.nHeight; i < n; ++i) p[i] |= alpha;
    }
    FillScreenPixels(rules, screen, dwFillPalNum);
    draw(rules, screen, copy);
    return true;
}

} // namespace

bool DDScreenMosaic(int nCellSize, DWORD dwFillPalNum)
{
    return DrawFromScreenCopy(dwFillPalNum, [&](const PixelRules& r, const PixelSurface& screen, const PixelSurface& copy) {
        if (nCellSize >= 1) MosaicPixels(r, screen, 0, 0, screen.nWidth, screen.nHeight, nCellSize, copy, 0, 0, 0);
    });
}

bool DDScreenLens(int nCenterX, int nCenterY, int nRadius, int nDepth, DWORD dwFillPalNum)
{
    return DrawFromScreenCopy(dwFillPalNum, [&](const PixelRules& r, const PixelSurface& screen, const PixelSurface& copy) {
        LensPixels(r, screen, nCenterX, nCenterY, nRadius, nDepth, copy, nCenterX, nCenterY, 0, 0);
    });
}

bool DDScreenRotate(int nAngle, DWORD dwFillPalNum)
{
    return DrawFromScreenCopy(dwFillPalNum, [&](const PixelRules& r, const PixelSurface& screen, const PixelSurface& copy) {
        RotatePixels(r, screen, screen.nWidth / 2, screen.nHeight / 2, screen.nWidth, screen.nHeight, screen.nWidth / 2,
                     screen.nHeight / 2, nAngle, copy, 0, 0, 0);
    });
}
