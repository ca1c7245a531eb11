// The pixel loops behind the engine's pixel routines, apart from locking: each works on locked
// memory under the rules of the running renderer and depth (PixelRules), so the routines lock
// their surfaces and call these, and the loops can be tried on plain memory for every renderer
// and depth. Every write is checked against the destination's size.
#pragma once
#include "game/engine/SurfaceLock.h"

// What decides the pixel formulas: renderer, depth, formats and colour key.
struct PixelRules {
    bool         bDirect3D;
    int          nBpp;          // 8, 16 or 32
    DDCOLORMASKS s;             // surface format (textures on Direct3D)
    DDCOLORMASKS t;             // the Direct3D back buffer's own format
    DWORD        dwColorKey;    // DirectDraw: the transparent pixel
};
PixelRules CurrentPixelRules();

// One locked surface as the loops see it.
struct PixelSurface {
    BYTE* pBits;
    int   nPitch;               // pixels per row in memory
    int   nWidth, nHeight;      // the surface's size
    bool  bScreenBack;          // the full-screen back buffer (converted on Direct3D 16-bit)

    bool   Inside(int x, int y) const { return x >= 0 && y >= 0 && x < nWidth && y < nHeight; }
    BYTE*  P8(int x, int y) const     { return pBits + ((ptrdiff_t)y * nPitch + x); }
    WORD*  P16(int x, int y) const    { return (WORD*)pBits + ((ptrdiff_t)y * nPitch + x); }
    DWORD* P32(int x, int y) const    { return (DWORD*)pBits + ((ptrdiff_t)y * nPitch + x); }
};
PixelSurface PixelSurfaceOf(const cSurfaceLock& lock);

inline DWORD Channel(DWORD p, DWORD dwShift, DWORD dwMax) { return (p >> dwShift) & dwMax; }
// Whether a source pixel counts as transparent under the transparency switch.
bool IsTransparentPixel(const PixelRules& r, DWORD p);
// A 16-bit texture pixel in the Direct3D back buffer's format (5-bit green doubled, no alpha).
WORD ToScreen16(const PixelRules& r, DWORD p);

// Software copy of a blit into a surface that is no render target (Direct3D).
void CopyPixels(const PixelRules& r, const PixelSurface& dst, const PixelSurface& src, int dx, int dy, int dw,
                int dh, int sx, int sy, int sw, int sh, int nMode);
// DirectDraw's scaled copy, stepping through the source in 16.16 fixed point from the rectangle's
// corner as DirectDraw's own blitter does (keyed: the colour key's pixels are left out).
void StretchPixels(const PixelRules& r, const PixelSurface& dst, const PixelSurface& src, int dx, int dy, int dw,
                   int dh, int sx, int sy, int sw, int sh, int nMode);
// Fill of a surface that is no render target (Direct3D), colour ARGB.
void FillPixels(const PixelRules& r, const PixelSurface& dst, int x, int y, int nWidth, int nHeight, DWORD dwColor);
void BlurPixels(const PixelRules& r, const PixelSurface& dst, int x, int y, int nWidth, int nHeight, int nRadiusX,
                int nRadiusY, const PixelSurface& src, int nSrcX, int nSrcY, int bTransparent);
void MosaicPixels(const PixelRules& r, const PixelSurface& dst, int x, int y, int nWidth, int nHeight, int nCellSize,
                  const PixelSurface& src, int nSrcX, int nSrcY, int bTransparent);
void ColorChangePixels(const PixelRules& r, const PixelSurface& dst, int x, int y, int nWidth, int nHeight,
                       const PixelSurface& src, int nSrcX, int nSrcY, int bTransparent, const PALETTEENTRY* pPalette,
                       const BYTE* pBlendTable, int nColor, int nLevel);
void TranslucentPixels(const PixelRules& r, const PixelSurface& dst, int x, int y, int nWidth, int nHeight,
                       const PixelSurface& src, int nSrcX, int nSrcY, int bTransparent, const BYTE* pBlendTable);
void LensPixels(const PixelRules& r, const PixelSurface& dst, int nCenterX, int nCenterY, int nRadius, int nDepth,
                const PixelSurface& src, int nSrcCenterX, int nSrcCenterY, int bTransparent, int bClearOutside);
void RotatePixels(const PixelRules& r, const PixelSurface& dst, int nCenterX, int nCenterY, int nWidth, int nHeight,
                  int nPivotX, int nPivotY, int nAngle, const PixelSurface& src, int nSrcX, int nSrcY,
                  int bTransparent);
// The emulated palette from the 16 x 16 block at row 8 of a palette bitmap.
void PaletteFromPixels(const PixelRules& r, const PixelSurface& src, PALETTEENTRY* pPalette);
void FadePixels(const PixelRules& r, const PixelSurface& dst, int nLevel, BYTE bRed, BYTE bGreen, BYTE bBlue,
                const PixelSurface& src);
// The palette-index map of a surface (height x pitch bytes); unmatched pixels get entry 0.
void PaletteMapFromPixels(const PixelRules& r, const PixelSurface& src, const PALETTEENTRY* pPalette, BYTE* lpMap);

// A bitmap's pixels as the DirectDraw conversion reads them.
struct BitmapPixels {
    const BYTE* pBits;
    int         nStride;        // bytes per row
    bool        bBottomUp;      // picture row y is stored row height - 1 - y
    int         nWidth, nHeight;
    int         nBitCount;
    const BYTE* Row(int y) const { return pBits + (ptrdiff_t)(bBottomUp ? nHeight - 1 - y : y) * nStride; }
};
// 8-bit display: copies palette indices; 16-bit display: converts 24- and 32-bit pixels, keeping
// the key colour exact and every other colour off the key. Mirror cells flip columns (rows) in
// place; only whole cells are copied.
void BitmapToPixels(const PixelRules& r, const PixelSurface& dst, const BitmapPixels& bmp, int nMirrorWidth,
                    int nMirrorHeight, RGBTRIPLE rgbTrueKey);
