// The lens (a disc of an image seen through a spherical lens, on locked pixels) and the circle
// (a disc of an image cut into horizontal strips that are blitted in one draw batch).
#include "game/engine/Effects.h"
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "game/engine/PixelLoops.h"
#include <algorithm>
#include <cmath>

namespace {

// The sphere's radius for a lens of this radius and depth; 0 when the lens draws nothing.
int SphereRadius(int nRadius, int nDepth)
{
    if (nDepth < 0 || nRadius < 0) return 0;
    // Rounded down, so a flat lens may end up with none: radius 3 and depth 4 give 5, but radius 1
    // and depth 10 give 10, no more than the depth, and thus 0.
    int R = (int)std::sqrt((double)nDepth * nDepth + (double)nRadius * nRadius);
    return R <= nDepth ? 0 : R;
}

// The lens from locked source pixels onto the destination: over a render target its disc's pixels
// are drawn, and a lens that clears what it does not cover writes into the target itself.
bool LensOnto(DDSURFACEDATA* lpDstSD, int nCenterX, int nCenterY, int nRadius, int nDepth, const PixelSurface& src,
              int nSrcCenterX, int nSrcCenterY, int bTransparent, int bClearOutside)
{
    // The centre pixel lies between two radii, hence the extra one. In the area drawn below, the
    // lens centre is therefore at (nRadius, nRadius).
    const int side = 2 * nRadius + 1;
    if (!bClearOutside &&
        DrawWrittenPixels(lpDstSD, nCenterX - nRadius, nCenterY - nRadius, side, side,
                          [&](const PixelRules& r, const PixelSurface& area) {
                              LensPixels(r, area, nRadius, nRadius, nRadius, nDepth, src, nSrcCenterX, nSrcCenterY,
                                         bTransparent, 0);
                          }))
        return true;
    // Reached when the lens has to clear, or when DrawWrittenPixels didn't take the job. Here the
    // centre is in the coordinates of the whole destination.
    cSurfaceLock dst;
    if (!dst.Lock(lpDstSD)) return false;
    LensPixels(CurrentPixelRules(), PixelSurfaceOf(dst), nCenterX, nCenterY, nRadius, nDepth, src, nSrcCenterX,
               nSrcCenterY, bTransparent, bClearOutside);
    return true;
}

} // namespace

bool DDLens(DDSURFACEDATA* lpDstSD, int nCenterX, int nCenterY, int nRadius, int nDepth, DDSURFACEDATA* lpSrcSD,
            int nSrcCenterX, int nSrcCenterY, int bTransparent, int bClearOutside)
{
    // Tested before locking, so a lens that draws nothing doesn't touch either surface.
    if (!SphereRadius(nRadius, nDepth)) return false;
    cSurfaceLock src;
    if (!src.LockToRead(lpSrcSD)) return false;
    return LensOnto(lpDstSD, nCenterX, nCenterY, nRadius, nDepth, PixelSurfaceOf(src), nSrcCenterX, nSrcCenterY,
                    bTransparent, bClearOutside);
}

bool DDLensOfFrame(DDSURFACEDATA* lpDstSD, int nCenterX, int nCenterY, int nRadius, int nDepth,
                   DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int nSrcWidth, int nSrcHeight, int nSrcCenterX,
                   int nSrcCenterY, int bTransparent)
{
    if (!SphereRadius(nRadius, nDepth)) return false;
    cSurfaceLock src;
    if (!src.LockToRead(lpSrcSD)) return false;
    // The frame's part inside the picture, as a surface of its own: whatever lies outside it reads
    // as outside the source.
    const PixelSurface whole = PixelSurfaceOf(src);
    const int x0 = std::max(nSrcX, 0), y0 = std::max(nSrcY, 0);
    const int x1 = std::min(nSrcX + nSrcWidth, whole.nWidth), y1 = std::min(nSrcY + nSrcHeight, whole.nHeight);
    // A frame wholly outside the picture leaves nothing to draw, which counts as success.
    if (x1 <= x0 || y1 <= y0) return true;
    // The pitch counts pixels, hence the multiplication by the pixel size at the end. The frame
    // points into the locked bits, so src must stay locked until LensOnto is done.
    const PixelSurface frame = { whole.pBits + ((size_t)y0 * whole.nPitch + x0) * src.m_nPixelBytes, whole.nPitch,
                                 x1 - x0, y1 - y0, false };
    // The source centre is relative to the frame's corner and moves along when clipping moves that
    // corner: with nSrcX = -10 and a centre of 50, the visible part starts at 0 and the centre
    // becomes 40.
    return LensOnto(lpDstSD, nCenterX, nCenterY, nRadius, nDepth, frame, nSrcCenterX - (x0 - nSrcX),
                    nSrcCenterY - (y0 - nSrcY), bTransparent, 0);
}

// For each pixel of the disc, the source offset is its own offset scaled by depth over z, the
// sphere's height there. Radius 30 and depth 40 give a sphere of 50: at dx = 10, z is about 49 and
// the source offset 8, so the middle is magnified; at dx = 30, z is 40 and the offset stays 30, so
// the rim meets the surrounding picture without a jump.
void LensPixels(const PixelRules& r, const PixelSurface& dst, int nCenterX, int nCenterY, int nRadius, int nDepth,
                const PixelSurface& src, int nSrcCenterX, int nSrcCenterY, int bTransparent, int bClearOutside)
{
    int R = SphereRadius(nRadius, nDepth);
    if (!R) return;
    double R2 = (double)R * R;
    // Only the part of the disc inside the destination is visited (a screen's lens reaches far
    // past the screen's edges).
    const int dy0 = std::max(-nRadius, -nCenterY), dy1 = std::min(nRadius, dst.nHeight - 1 - nCenterY);
    // With a destination 640 wide, a centre at 600 and a radius of 100, dx ends at 39.
    const int dx0 = std::max(-nRadius, -nCenterX), dx1 = std::min(nRadius, dst.nWidth - 1 - nCenterX);
    for (int dy = dy0; dy <= dy1; ++dy) {
        for (int dx = dx0; dx <= dx1; ++dx) {
            int px = nCenterX + dx, py = nCenterY + dy;
            if (!dst.Inside(px, py) || dx * dx + dy * dy > nRadius * nRadius) continue;
            double z = std::sqrt(std::max(0.0, R2 - dx * dx - dy * dy));
            int ox = dx, oy = dy;
            // z reaches 0 at the rim when the depth is 0, for example; the offset then stays
            // unscaled instead of being divided by zero.
            if (z != 0) {
                ox = (int)(dx * nDepth / z + 0.5);
                oy = (int)(dy * nDepth / z + 0.5);
            }
            int sx = nSrcCenterX + ox, sy = nSrcCenterY + oy;
            bool bInside = src.Inside(sx, sy);
            if (r.nBpp == 32 && r.bDirect3D) {
                DWORD p = bInside ? *src.P32(sx, sy) : 0;
                // A source pixel counts only if its top byte, the alpha, isn't 0; a place outside
                // the source reads as 0. Clearing reaches only the pixels within the disc.
                if (p > 0x00FFFFFF) *dst.P32(px, py) = p;
                else if (bClearOutside) *dst.P32(px, py) = 0;
                continue;
            }
            if (!bInside) continue;
            // In the formats below, a pixel that isn't copied leaves the destination as it was.
            // bTransparent matters only for 16 bits on Direct3D; DirectDraw leaves out the colour
            // key in any case.
            if (r.nBpp == 16) {
                DWORD p = *src.P16(sx, sy);
                if (r.bDirect3D) {
                    if (bTransparent == 1 && IsTransparentPixel(r, p)) continue;
                    *dst.P16(px, py) = dst.bScreenBack ? ToScreen16(r, p) : (WORD)p;
                } else if (p != r.dwColorKey) {
                    *dst.P16(px, py) = (WORD)p;
                }
            } else if (r.nBpp == 32) {
                DWORD p = *src.P32(sx, sy);
                if (p != r.dwColorKey) *dst.P32(px, py) = p;
            } else if (r.nBpp == 8 && !r.bDirect3D) {
                BYTE p = *src.P8(sx, sy);
                if (p != r.dwColorKey) *dst.P8(px, py) = p;
            }
        }
    }
}

bool DDCircle(DDSURFACEDATA* lpDstSD, int nCenterX, int nCenterY, int nHalfWidth, int nHalfHeight, int nRadius,
              int nStep, DDSURFACEDATA* lpSrcSD, int nSrcCenterX, int nSrcCenterY, int bTransparent)
{
    if (nRadius <= 0 || nStep <= 0 || !lpDstSD || !lpSrcSD) return false;
    // Resolved before the source's width is read for the limits below.
    DDResolveAlias(&lpDstSD);
    DDResolveAlias(&lpSrcSD);
    int left = std::max(nSrcCenterX - nHalfWidth, 0);
    int right = std::min(nSrcCenterX + nHalfWidth, lpSrcSD->nWidth);
    auto halfChord = [&](int s) {
        double d = (double)nRadius * nRadius - (double)s * s;
        int h = d > 0 ? (int)std::floor(std::sqrt(d)) : 0;
        // Keeps the chord below the radius: with radius 10, row 0 gets 9 instead of 10, while row
        // 6 keeps its 8. Rows at or beyond the radius get 0.
        return h >= nRadius ? h - 1 : h;
    };
    auto strip = [&](int s, int h, int nRows) {
        int srcX = nSrcCenterX - h, width = 2 * h, dstX = nCenterX - h;
        // What is cut off on the left moves the destination by the same amount, so the remaining
        // pixels keep their place: a strip 20 wide from -5 becomes 15 wide, drawn 5 further right.
        if (srcX < left) {
            int cut = left - srcX;
            width -= cut;
            dstX += cut;
            srcX = left;
        }
        if (srcX + width >= right) width = right - srcX;
        if (IsDirect3D())
            DDBlt(lpDstSD, dstX, nCenterY + s, width, nRows, lpSrcSD, srcX, nSrcCenterY + s, width, nRows, bTransparent);
        else
            DDBltFast(lpDstSD, dstX, nCenterY + s, width, nRows, lpSrcSD, srcX, nSrcCenterY + s, bTransparent);
    };
    DDBeginBatch(FALSE);
    if (nStep == 1) {
        // Rows run from the bottom up, so those below the image are skipped, and the first one
        // above it ends the loop.
        for (int s = nRadius - 1; s >= -nRadius; --s) {
            if (s >= nHalfHeight) continue;
            if (s < -nHalfHeight) break;
            strip(s, halfChord(s), 1);
        }
    } else {
        for (int s = nRadius - nStep; s >= -nRadius; s -= nStep) {
            if (s >= nHalfHeight) continue;
            if (s + nStep <= -nHalfHeight) break;
            // The outermost strips are pulled inside the image.
            if (s + nStep > nHalfHeight) s = nHalfHeight - nStep;
            else if (s < -nHalfHeight) s = -nHalfHeight;
            // The whole strip takes the width of its middle row: at 42 with a step of 8, the chord
            // of row 46.
            strip(s, halfChord(s + nStep / 2), nStep);
        }
    }
    DDFlushBatch();
    return true;
}
