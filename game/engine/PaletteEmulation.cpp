// Palette emulation in 16 and 32-bit colour: the palette read from the pixels of a palette
// bitmap, and the DirectDraw screen fade that mixes a copy of the screen with a colour.
#include "game/engine/Effects.h"
#include "game/engine/Engine_local.h"
#include "game/engine/PixelLoops.h"
#include "core/Report.h"

// Reads a 256-entry palette out of a bitmap's pixels and blends a source picture with one colour
// into a destination surface. The two entry points lock the surfaces and hand them to the loops as
// plain memory views, together with the current pixel rules. The loops themselves lock nothing and
// keep no state between calls, so depth and channel layout reach them only through those
// arguments.
int DDSetPalette_UnPal(PALETTEENTRY* pPalette, DDSURFACEDATA* lpSD)
{
    cSurfaceLock lock;
    // A failed lock leaves pPalette untouched and still returns 1; only Direct3D logs it.
    if (!lock.Lock(lpSD)) {
        if (IsDirect3D()) WriteECF("DDSetPalette_UnPal Lock Err");
        return 1;
    }
    PaletteFromPixels(CurrentPixelRules(), PixelSurfaceOf(lock), pPalette);
    return 1;
}

int DDFade_UnPal(DDSURFACEDATA* lpDstSD, int nLevel, BYTE bRed, BYTE bGreen, BYTE bBlue, DDSURFACEDATA* lpSrcSD)
{
    if (IsDirect3D()) {
        WriteECF("D3DではDDFade_UnPalは未対応");
        return 1;
    }
    cSurfaceLock dst, src;
    // Both locks must hold before a pixel is written, so a 0 return means the destination was not
    // changed.
    if (!dst.Lock(lpDstSD) || !src.Lock(lpSrcSD)) return 0;
    FadePixels(CurrentPixelRules(), PixelSurfaceOf(dst), nLevel, bRed, bGreen, bBlue, PixelSurfaceOf(src));
    return 1;
}

void PaletteFromPixels(const PixelRules& r, const PixelSurface& src, PALETTEENTRY* pPalette)
{
    const DDCOLORMASKS& s = r.s;
    for (int n = 0; n < 256; ++n) {
        // Entry 37, for example, is read from column 5, row 10.
        int x = n % 16, y = 8 + n / 16;
        // A palette bitmap smaller than the block leaves the entries it lacks as they were.
        if (!src.Inside(x, y)) continue;
        PALETTEENTRY& pe = pPalette[n];
        if (r.nBpp == 16) {
            DWORD p = *src.P16(x, y);
            DWORD red = Channel(p, s.dwShiftR, s.dwMaxR), green = Channel(p, s.dwShiftG, s.dwMaxG),
                  blue = Channel(p, s.dwShiftB, s.dwMaxB);
            // Direct3D widens each channel to 0..255, so 16 of 31 becomes 131; otherwise the raw
            // channel value is stored.
            if (r.bDirect3D) {
                red = s.dwMaxR ? red * 255 / s.dwMaxR : 0;
                green = s.dwMaxG ? green * 255 / s.dwMaxG : 0;
                blue = s.dwMaxB ? blue * 255 / s.dwMaxB : 0;
            }
            pe.peRed = (BYTE)red;
            pe.peGreen = (BYTE)green;
            pe.peBlue = (BYTE)blue;
        } else if (r.nBpp == 32) {
            // The bytes lie in memory as blue, green, red and a fourth, which goes into peFlags.
            const BYTE* p = (const BYTE*)src.P32(x, y);
            pe = { p[2], p[1], p[0], p[3] };
        }
    }
}

void FadePixels(const PixelRules& r, const PixelSurface& dst, int nLevel, BYTE bRed, BYTE bGreen, BYTE bBlue,
                const PixelSurface& src)
{
    const DDCOLORMASKS& s = r.s;
    // Level 256 keeps the source value and level 0 gives the pure colour.
    int w = 256 - nLevel;
    // For levels 0 to 256 the sum peaks at 255 * 256 = 65280, which still fits a WORD. Colour 0
    // and value 200 at level 128 give 25600 >> 8 = 100.
    auto mix = [&](int colour, int value) { return (WORD)((WORD)(colour * w + nLevel * value) >> 8); };
    auto to255 = [](DWORD v, DWORD max) { return max ? (WORD)(v * 255 / max) : (WORD)0; };
    auto from255 = [](DWORD v, DWORD max) { return v * max / 255; };
    for (int row = 0; row < dst.nHeight; ++row) {
        for (int col = 0; col < dst.nWidth; ++col) {
            // Destination pixels beyond the source's size keep their content.
            if (!src.Inside(col, row)) continue;
            if (r.nBpp == 16) {
                DWORD p = *src.P16(col, row);
                WORD red = mix(bRed, to255(Channel(p, s.dwShiftR, s.dwMaxR), s.dwMaxR));
                WORD green = mix(bGreen, to255(Channel(p, s.dwShiftG, s.dwMaxG), s.dwMaxG));
                WORD blue = mix(bBlue, to255(Channel(p, s.dwShiftB, s.dwMaxB), s.dwMaxB));
                *dst.P16(col, row) = (WORD)((from255(red, s.dwMaxR) << s.dwShiftR) |
                                            (from255(green, s.dwMaxG) << s.dwShiftG) |
                                            (from255(blue, s.dwMaxB) << s.dwShiftB));
            } else if (r.nBpp == 32) {
                const BYTE* p = (const BYTE*)src.P32(col, row);
                BYTE* q = (BYTE*)dst.P32(col, row);
                // The destination's fourth byte is left as it was.
                q[0] = (BYTE)mix(bBlue, p[0]);
                q[1] = (BYTE)mix(bGreen, p[1]);
                q[2] = (BYTE)mix(bRed, p[2]);
            }
        }
    }
}
