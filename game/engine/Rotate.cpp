// Rotation of an image about a pivot by whole degrees: a turned textured quad on Direct3D, or every
// destination pixel of the turned image's box mapped back into the source with 10-bit fixed-point
// sine and cosine.
#include "game/engine/Effects.h"
#include "game/engine/Engine_local.h"
#include "game/engine/PixelLoops.h"
#include <climits>
#include <cmath>

namespace {

// Turns a rectangle of one surface and draws it on another. DDRotate redirects both surfaces, lets
// the device draw a quad when the pair qualifies, and otherwise locks them and hands over to
// RotatePixels, which works on bare pixel memory and so also serves callers that hold their own
// lock. Both routes take whole degrees, and with y running downwards a positive angle turns the
// image clockwise.
const double RADIANS_PER_DEGREE = 0.017453292519943278;

} // namespace

bool DDRotate(DDSURFACEDATA* lpDstSD, int nCenterX, int nCenterY, int nWidth, int nHeight, int nPivotX, int nPivotY,
              int nAngle, DDSURFACEDATA* lpSrcSD, int nSrcX, int nSrcY, int bTransparent)
{
    if (!lpDstSD || !lpSrcSD) return true;
    if (IsDirect3D()) {
        ResolveAndRedirect(&lpDstSD);
        ResolveAndRedirect(&lpSrcSD);
        if (TakesQuadPath(lpDstSD, lpSrcSD)) {
            double a = nAngle * RADIANS_PER_DEGREE, sn = std::sin(a), cs = std::cos(a);
            DDVERTEX v[4];
            // The zero positions are placeholders: the loop overwrites x and y and keeps the
            // texture coordinates, so corners must list the vertices in the order MakeCopyQuad
            // fills them.
            MakeCopyQuad(v, 0, 0, 0, 0, lpSrcSD, nSrcX, nSrcY, nWidth, nHeight, lpDTCon->dwDrawColor);
            const int corners[4][2] = { { 0, 0 }, { 0, nHeight }, { nWidth, 0 }, { nWidth, nHeight } };
            for (int i = 0; i < 4; ++i) {
                double u = corners[i][0] - nPivotX, w = corners[i][1] - nPivotY;
                v[i].x = (float)(nCenterX - 0.5 + (nPivotX - (nWidth >> 1)) + u * cs - w * sn);
                v[i].y = (float)(nCenterY - 0.5 + (nPivotY - (nHeight >> 1)) + u * sn + w * cs);
            }
            DrawQuad(lpDstSD, lpSrcSD->lpDT->lpTexture, v, CopyStage(lpDTCon->dwColorOp, lpDTCon->dwAlphaOp),
                     nullptr, 0);
            return true;
        }
    }
    cSurfaceLock dst, src;
    if (!dst.Lock(lpDstSD) || !src.Lock(lpSrcSD)) return false;
    RotatePixels(CurrentPixelRules(), PixelSurfaceOf(dst), nCenterX, nCenterY, nWidth, nHeight, nPivotX, nPivotY, nAngle,
                 PixelSurfaceOf(src), nSrcX, nSrcY, bTransparent);
    return true;
}

void RotatePixels(const PixelRules& r, const PixelSurface& dst, int nCenterX, int nCenterY, int nWidth, int nHeight,
                  int nPivotX, int nPivotY, int nAngle, const PixelSurface& src, int nSrcX, int nSrcY, int bTransparent)
{
    double a = nAngle * RADIANS_PER_DEGREE;
    int s = (int)(1024 * std::sin(a)), c = (int)(1024 * std::cos(a));
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    // Corners are the last pixels, nWidth - 1 and nHeight - 1. With a 4 x 2 image, pivot 0,0 and
    // 90 degrees, s is 1024 and c is 0, so the box runs X -1 to 0 and Y 0 to 3.
    const int corners[4][2] = { { 0, 0 }, { nWidth - 1, 0 }, { 0, nHeight - 1 }, { nWidth - 1, nHeight - 1 } };
    for (const auto& corner : corners) {
        int u = corner[0] - nPivotX, v = corner[1] - nPivotY;
        int X = nPivotX + ((u * c - v * s) >> 10), Y = nPivotY + ((u * s + v * c) >> 10);
        minX = std::min(minX, X);
        maxX = std::max(maxX, X);
        minY = std::min(minY, Y);
        maxY = std::max(maxY, Y);
    }
    int si = (int)(1024 * std::sin(-a)), ci = (int)(1024 * std::cos(-a));
    // The margin of spare rows and columns catches pixels that truncating the factors and shifting
    // by 10 bits would leave outside the box; the bounds tests below drop the excess.
    for (int Y = minY - 2; Y < maxY + 2; ++Y) {
        int dy = Y - nPivotY;
        // Running sums along the row: each column adds the inverse factors once.
        int dx = minX - 2 - nPivotX;
        // In the same example the box pixel X -1, Y 3 gives accX 3072 and accY 1024, which is
        // source pixel 3,1.
        int accY = dx * si + dy * ci, accX = dx * ci - dy * si;
        for (int X = minX - 2; X < maxX + 2; ++X, accY += si, accX += ci) {
            int px = nCenterX + X - nPivotX, py = nCenterY + Y - nPivotY;
            if (!dst.Inside(px, py)) continue;
            int sy = nPivotY + (accY >> 10), sx = nPivotX + (accX >> 10);
            // Tested against the rectangle and not just the surface, so neighbouring pictures on a
            // shared sheet do not leak in at the turned edges.
            if (sy < 0 || sy >= nHeight || sx < 0 || sx >= nWidth) continue;
            if (!src.Inside(nSrcX + sx, nSrcY + sy)) continue;
            DWORD p = r.nBpp == 8 ? *src.P8(nSrcX + sx, nSrcY + sy)
                    : r.nBpp == 16 ? *src.P16(nSrcX + sx, nSrcY + sy) : *src.P32(nSrcX + sx, nSrcY + sy);
            // Direct3D textures hold transparent pixels as transparent black, not as the key.
            bool bHole = r.bDirect3D ? IsTransparentPixel(r, p) : p == r.dwColorKey;
            if (bTransparent == 1 && bHole) continue;
            if (r.nBpp == 8 && !r.bDirect3D) *dst.P8(px, py) = (BYTE)p;
            else if (r.nBpp == 16) *dst.P16(px, py) = r.bDirect3D && dst.bScreenBack ? ToScreen16(r, p) : (WORD)p;
            else if (r.nBpp == 32) *dst.P32(px, py) = p;
        }
    }
}
