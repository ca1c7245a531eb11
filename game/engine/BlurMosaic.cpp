// Blur (every pixel the average of a box of its neighbours) and mosaic (square cells of one
// colour) on locked pixels.
#include "game/engine/Effects.h"
#include "game/engine/Engine_local.h"
#include "game/engine/PixelLoops.h"
#include "core/Report.h"

namespace {

// Computes blurred or mosaic pixels from a source rectangle and stores them in a destination of
// the same colour depth. DDBlur and DDMosaic lock the source for reading first, then offer the
// work to DrawWrittenPixels; if that returns false, they lock the destination and run BlurPixels
// or MosaicPixels on it directly. Averages are gathered in a Sum whose n counts the accepted
// samples, so pixels outside the source or matching the transparent colour carry no weight.
// PixelRules brings the depth, the channel masks and the renderer to the pixel steps.
struct Sum {
    DWORD r = 0, g = 0, b = 0, n = 0;
};

// Channels of a pixel in the units the blur averages: surface units in 16 bits, bytes in 32.
void AddChannels(const PixelRules& r, DWORD p, Sum& sum)
{
    if (r.nBpp == 16) {
        sum.r += Channel(p, r.s.dwShiftR, r.s.dwMaxR);
        sum.g += Channel(p, r.s.dwShiftG, r.s.dwMaxG);
        sum.b += Channel(p, r.s.dwShiftB, r.s.dwMaxB);
    } else {
        sum.r += (p >> 16) & 0xFF;
        sum.g += (p >> 8) & 0xFF;
        sum.b += p & 0xFF;
    }
    // Counted for each pixel added, so the divisor matches the samples really taken at edges and
    // around transparent areas.
    ++sum.n;
}

DWORD ReadPixel(const PixelRules& r, const PixelSurface& ps, int x, int y)
{
    if (r.nBpp == 16) return *ps.P16(x, y);
    if (r.nBpp == 32) return *ps.P32(x, y);
    return *ps.P8(x, y);
}

// Writes channels (surface units in 16 bits, bytes in 32) under the rules of the renderer.
void WriteChannels(const PixelRules& r, const PixelSurface& dst, int x, int y, DWORD red, DWORD green, DWORD blue)
{
    const DDCOLORMASKS& s = r.s;
    if (r.nBpp == 16) {
        WORD v;
        // The Direct3D screen uses the layout in r.t, where green has one bit more than the
        // averaged units: a green of 31 is stored as 62.
        if (r.bDirect3D && dst.bScreenBack)
            v = (WORD)((red << r.t.dwShiftR) | ((green * 2) << r.t.dwShiftG) | (blue << r.t.dwShiftB));
        else
            v = (WORD)(((red & s.dwMaxR) << s.dwShiftR) | ((green & s.dwMaxG) << s.dwShiftG) |
                       ((blue & s.dwMaxB) << s.dwShiftB) | (r.bDirect3D ? (s.dwMaxA & 1) << s.dwShiftA : 0));
        *dst.P16(x, y) = v;
        return;
    }
    BYTE* q = (BYTE*)dst.P32(x, y);
    // Bytes are stored blue first, which is the low byte of the pixel. Without Direct3D the fourth
    // byte keeps what the destination held.
    q[0] = (BYTE)blue;
    q[1] = (BYTE)green;
    q[2] = (BYTE)red;
    if (r.bDirect3D) q[3] = 255;
}

} // namespace

bool DDBlur(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nRadiusX, int nRadiusY,
            DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bTransparent)
{
    // A zero radius on either axis gives an empty sample box, so the call succeeds and leaves the
    // destination as it was.
    if (nRadiusX == 0 || nRadiusY == 0) return true;
    cSurfaceLock dst, src;
    if (!src.LockToRead(lpSrcSD)) return false;
    // The callback receives an area whose own corner is the rectangle's corner, hence 0, 0 in
    // place of x, y. The source stays locked while it runs.
    if (DrawWrittenPixels(lpDstSD, x, y, nWidth, nHeight, [&](const PixelRules& r, const PixelSurface& area) {
            BlurPixels(r, area, 0, 0, nWidth, nHeight, nRadiusX, nRadiusY, PixelSurfaceOf(src), nSrcX, nSrcY,
                       bTransparent);
        }))
        return true;
    if (!dst.Lock(lpDstSD)) return false;
    // An 8-bit pixel is a palette index and cannot be averaged. The case is reported but still
    // counts as success.
    if (g_Display.nBpp == 8) {
        WriteECF("8ビットぼかしは不可能！");
        return true;
    }
    BlurPixels(CurrentPixelRules(), PixelSurfaceOf(dst), x, y, nWidth, nHeight, nRadiusX, nRadiusY,
               PixelSurfaceOf(src), nSrcX, nSrcY, bTransparent);
    return true;
}

bool DDMosaic(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nCellSize, DDSURFACEDATA* lpSrcSD,
              int nSrcX, int nSrcY, int bTransparent)
{
    // A cell size of 0 would keep the cell loops from advancing, so it is turned away here before
    // any lock is taken.
    if (nCellSize < 1 || nWidth <= 0 || nHeight <= 0) return true;
    cSurfaceLock dst, src;
    if (!src.LockToRead(lpSrcSD)) return false;
    if (DrawWrittenPixels(lpDstSD, x, y, nWidth, nHeight, [&](const PixelRules& r, const PixelSurface& area) {
            MosaicPixels(r, area, 0, 0, nWidth, nHeight, nCellSize, PixelSurfaceOf(src), nSrcX, nSrcY, bTransparent);
        }))
        return true;
    // Unlike the blur, 8-bit colour goes on from here, because MosaicPixels can copy one palette
    // index over a whole cell.
    if (!dst.Lock(lpDstSD)) return false;
    MosaicPixels(CurrentPixelRules(), PixelSurfaceOf(dst), x, y, nWidth, nHeight, nCellSize, PixelSurfaceOf(src), nSrcX,
                 nSrcY, bTransparent);
    return true;
}

void BlurPixels(const PixelRules& r, const PixelSurface& dst, int x, int y, int nWidth, int nHeight, int nRadiusX,
                int nRadiusY, const PixelSurface& src, int nSrcX, int nSrcY, int bTransparent)
{
    if (r.nBpp != 16 && r.nBpp != 32) return;
    for (int row = 0; row < nHeight; ++row) {
        for (int col = 0; col < nWidth; ++col) {
            // Samples stay inside the rectangle and, for an image rectangle that reaches past its
            // sheet, inside the source.
            if (!dst.Inside(x + col, y + row) || !src.Inside(nSrcX + col, nSrcY + row)) continue;
            // A transparent centre pixel is not written, so the outline of the image stays sharp
            // and colour does not spread into its holes.
            if (bTransparent == 1 && IsTransparentPixel(r, ReadPixel(r, src, nSrcX + col, nSrcY + row))) continue;
            Sum sum;
            // The box runs from -radius to radius - 1, so it is 2 * radius wide and leans one
            // pixel up and left. With radius 2 at column 5 it takes columns 3 to 6; at column 0 it
            // takes just 0 and 1.
            for (int dy = -nRadiusY; dy < nRadiusY; ++dy) {
                int sr = row + dy;
                if (sr < 0) continue;
                // Rows only grow from here, so the rest of the box is outside too. A row above the
                // rectangle is merely skipped, since later ones may be inside.
                if (sr >= nHeight) break;
                for (int dx = -nRadiusX; dx < nRadiusX; ++dx) {
                    int sc = col + dx;
                    if (sc < 0) continue;
                    if (sc >= nWidth) break;
                    if (!src.Inside(nSrcX + sc, nSrcY + sr)) continue;
                    DWORD p = ReadPixel(r, src, nSrcX + sc, nSrcY + sr);
                    if (bTransparent == 1 && IsTransparentPixel(r, p)) continue;
                    AddChannels(r, p, sum);
                }
            }
            // Guards the division when no sample was accepted, as with a negative radius.
            if (!sum.n) continue;
            WriteChannels(r, dst, x + col, y + row, sum.r / sum.n, sum.g / sum.n, sum.b / sum.n);
        }
    }
}

void MosaicPixels(const PixelRules& r, const PixelSurface& dst, int x, int y, int nWidth, int nHeight, int nCellSize,
                  const PixelSurface& src, int nSrcX, int nSrcY, int bTransparent)
{
    const DDCOLORMASKS& s = r.s;
    // Scales a channel to 0..255; a mask with no bits gives 0 instead of a division by zero.
    auto to255 = [](DWORD v, DWORD max) { return max ? (WORD)(v * 255 / max) : (WORD)0; };
    for (int cy = 0; cy < nHeight; cy += nCellSize) {
        for (int cx = 0; cx < nWidth; cx += nCellSize) {
            // The last column and row of cells are cut to the rectangle: width 10 with cells of 4
            // gives widths 4, 4 and 2.
            int cellW = std::min(nCellSize, nWidth - cx), cellH = std::min(nCellSize, nHeight - cy);
            DWORD value;
            bool bAverage = r.nBpp == 32 || (r.nBpp == 16 && !r.bDirect3D);
            if (!bAverage) {
                // Direct3D 16-bit and 8-bit colour take the cell's top-left pixel.
                if (!src.Inside(nSrcX + cx, nSrcY + cy) || (r.nBpp != 16 && r.nBpp != 8)) continue;
                value = ReadPixel(r, src, nSrcX + cx, nSrcY + cy);
                // Here one pixel speaks for the cell, so a transparent top-left pixel leaves the
                // whole cell undrawn.
                if (bTransparent == 1 && IsTransparentPixel(r, value)) continue;
                // Converted after the key test, which needs the pixel in the source's own layout.
                if (r.nBpp == 16 && dst.bScreenBack) value = ToScreen16(r, value);
            } else {
                Sum sum;
                for (int i = 0; i < cellH; ++i) {
                    for (int j = 0; j < cellW; ++j) {
                        if (!src.Inside(nSrcX + cx + j, nSrcY + cy + i)) continue;
                        DWORD p = ReadPixel(r, src, nSrcX + cx + j, nSrcY + cy + i);
                        // Transparent pixels are left out of the average, but their places are
                        // still painted if the cell has any other pixel.
                        if (bTransparent == 1 && IsTransparentPixel(r, p)) continue;
                        if (r.nBpp == 16) {
                            sum.r += to255(Channel(p, s.dwShiftR, s.dwMaxR), s.dwMaxR);
                            sum.g += to255(Channel(p, s.dwShiftG, s.dwMaxG), s.dwMaxG);
                            sum.b += to255(Channel(p, s.dwShiftB, s.dwMaxB), s.dwMaxB);
                            ++sum.n;
                        } else {
                            AddChannels(r, p, sum);
                        }
                    }
                }
                if (!sum.n) continue;
                DWORD red = sum.r / sum.n, green = sum.g / sum.n, blue = sum.b / sum.n;
                // Brings the 0..255 averages back to surface units, rounding down: with a maximum
                // of 31, an average of 131 becomes 15.
                if (r.nBpp == 16)
                    value = (((red * s.dwMaxR / 255) << s.dwShiftR) | ((green * s.dwMaxG / 255) << s.dwShiftG) |
                             ((blue * s.dwMaxB / 255) << s.dwShiftB)) & 0xFFFF;
                else
                    value = (red << 16) | (green << 8) | blue | (r.bDirect3D ? 0xFF000000 : 0);
                // Without Direct3D an average can land exactly on the colour key; such a cell is
                // left undrawn.
                if (!r.bDirect3D && bTransparent == 1 && value == r.dwColorKey) continue;
            }
            for (int i = 0; i < cellH; ++i) {
                for (int j = 0; j < cellW; ++j) {
                    int px = x + cx + j, py = y + cy + i;
                    // Clipping happens after the colour is settled, so a cell half outside the
                    // destination keeps the colour of its full area.
                    if (!dst.Inside(px, py)) continue;
                    if (r.nBpp == 8) {
                        *dst.P8(px, py) = (BYTE)value;
                    } else if (r.nBpp == 16) {
                        *dst.P16(px, py) = (WORD)value;
                    } else {
                        BYTE* q = (BYTE*)dst.P32(px, py);
                        q[0] = (BYTE)value;
                        q[1] = (BYTE)(value >> 8);
                        q[2] = (BYTE)(value >> 16);
                        if (r.bDirect3D) q[3] = 255;
                    }
                }
            }
        }
    }
}
