// Translucency: a Direct3D quad whose alpha follows a level, or a half-and-half mix of source and
// destination on locked pixels (in 8-bit colour through the blend table).
#include "game/engine/Effects.h"
#include "game/engine/Engine_local.h"
#include "game/engine/PixelLoops.h"

// Mixes a rectangle of one surface into another, either as a Direct3D quad drawn with an alpha or
// pixel by pixel on locked memory. DDTranslucent chooses the way: if TakesQuadPath accepts the two
// surfaces the device does the work, otherwise both are locked and handed to TranslucentPixels
// with the current rules. The level counts on the quad path alone; the pixel loop mixes half and
// half whatever it is. DDHalfTranslucent is the same call with a level that makes both ways look
// nearly alike.
bool DDTranslucent(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                   int nSrcY, int bTransparent, const BYTE* pBlendTable, int nLevel)
{
    // A missing surface counts as done, so false is left to mean that a lock failed.
    if (!lpDstSD || !lpSrcSD) return true;
    if (IsDirect3D()) {
        ResolveAndRedirect(&lpDstSD);
        ResolveAndRedirect(&lpSrcSD);
        if (TakesQuadPath(lpDstSD, lpSrcSD)) {
            // The level is how far the picture fades: 0 gives alpha 255, 255 gives 0. The mask
            // wraps values outside that range, so 256 is opaque again. The white colour leaves the
            // picture's own colours unchanged when multiplied.
            D3DCOLOR dwColor = (((255 - nLevel) & 0xFF) << 24) | 0xFFFFFF;
            DDVERTEX v[4];
            MakeCopyQuad(v, x, y, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, nWidth, nHeight, dwColor);
            DrawQuad(lpDstSD, lpSrcSD->lpDT->lpTexture, v, CopyStage(D3DTOP_MODULATE, D3DTOP_MODULATE), nullptr, 0);
            return true;
        }
    }
    cSurfaceLock dst, src;
    // If the source can't be locked, the destructor of dst still releases the destination.
    if (!dst.Lock(lpDstSD) || !src.Lock(lpSrcSD)) return false;
    TranslucentPixels(CurrentPixelRules(), PixelSurfaceOf(dst), x, y, nWidth, nHeight, PixelSurfaceOf(src), nSrcX,
                      nSrcY, bTransparent, pBlendTable ? pBlendTable : g_BlendTable);
    return true;
}

bool DDHalfTranslucent(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD,
                       int nSrcX, int nSrcY, int bTransparent, const BYTE* pBlendTable)
{
    // Level 128 gives alpha 255 - 128 = 127, about one half.
    return DDTranslucent(lpDstSD, x, y, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, bTransparent, pBlendTable, 128);
}

void TranslucentPixels(const PixelRules& r, const PixelSurface& dst, int x, int y, int nWidth, int nHeight,
                       const PixelSurface& src, int nSrcX, int nSrcY, int bTransparent, const BYTE* pBlendTable)
{
    const DDCOLORMASKS& s = r.s;
    const DDCOLORMASKS& t = r.t;
    // Brings a channel to the range 0 to 255, so 16 of 31 becomes 131. A channel with no bits has
    // max 0 and gives 0 instead of a division by zero.
    auto to255 = [](DWORD v, DWORD max) { return max ? (WORD)(v * 255 / max) : (WORD)0; };
    for (int i = 0; i < nHeight; ++i) {
        for (int j = 0; j < nWidth; ++j) {
            int dx = x + j, dy = y + i, sx = nSrcX + j, sy = nSrcY + i;
            // Clipping is done per pixel on both surfaces, so the rectangle may hang over any
            // edge.
            if (!dst.Inside(dx, dy) || !src.Inside(sx, sy)) continue;
            if (r.nBpp == 8) {
                if (r.bDirect3D) continue;
                // A destination of index 0 counts as empty and takes the source index unmixed.
                // Otherwise, with 2 below and 5 above, the result is entry 2 * 256 + 5 = 517.
                BYTE sv = *src.P8(sx, sy), dv = *dst.P8(dx, dy);
                // Index 0 is the transparent index of an 8-bit picture.
                if (bTransparent == 1 && sv == 0) continue;
                *dst.P8(dx, dy) = dv == 0 ? sv : pBlendTable[dv * 256 + sv];
            } else if (r.nBpp == 16) {
                DWORD p = *src.P16(sx, sy), q = *dst.P16(dx, dy);
                if (r.bDirect3D) {
                    if (bTransparent == 1 && IsTransparentPixel(r, p)) continue;
                    // The full-screen back buffer has its own 16-bit layout, so q is read and the
                    // result written with the masks in t, while p keeps those in s.
                    if (dst.bScreenBack) {
                        DWORD red = (Channel(p, s.dwShiftR, s.dwMaxR) + Channel(q, t.dwShiftR, t.dwMaxR)) >> 1;
                        // The source green is doubled to the screen's finer scale before
                        // averaging: 31 over 0 gives (0 + 62) >> 1 = 31, half of the screen's
                        // range.
                        DWORD green = (Channel(q, t.dwShiftG, t.dwMaxG) + Channel(p, s.dwShiftG, s.dwMaxG) * 2) >> 1;
                        DWORD blue = (Channel(p, s.dwShiftB, s.dwMaxB) + Channel(q, t.dwShiftB, t.dwMaxB)) >> 1;
                        *dst.P16(dx, dy) = (WORD)((red << t.dwShiftR) | (green << t.dwShiftG) | (blue << t.dwShiftB));
                    } else {
                        // Source and destination share one layout here. The alpha bit is set in
                        // the result, so the mixed pixel is opaque.
                        DWORD red = ((Channel(p, s.dwShiftR, s.dwMaxR) + Channel(q, s.dwShiftR, s.dwMaxR)) >> 1) & s.dwMaxR;
                        DWORD green = ((Channel(p, s.dwShiftG, s.dwMaxG) + Channel(q, s.dwShiftG, s.dwMaxG)) >> 1) & s.dwMaxG;
                        DWORD blue = ((Channel(p, s.dwShiftB, s.dwMaxB) + Channel(q, s.dwShiftB, s.dwMaxB)) >> 1) & s.dwMaxB;
                        *dst.P16(dx, dy) = (WORD)((red << s.dwShiftR) | (green << s.dwShiftG) | (blue << s.dwShiftB) |
                                                  ((s.dwMaxA & 1) << s.dwShiftA));
                    }
                    continue;
                }
                if (bTransparent == 1 && p == r.dwColorKey) continue;
                // A destination pixel in the key colour is empty, and mixing with it would tint
                // the edge with that colour, so the source goes in whole.
                if (q == r.dwColorKey) {
                    *dst.P16(dx, dy) = (WORD)p;
                    continue;
                }
                auto mix = [&](DWORD shift, DWORD max) {
                    // Averages on the 255 scale and goes back to the channel's own: 31 and 0
                    // become 255 and 0, then 127, then 127 * 31 / 255 = 15.
                    WORD v = (WORD)((to255(Channel(q, shift, max), max) + to255(Channel(p, shift, max), max)) >> 1);
                    return (v * max / 255) << shift;
                };
                *dst.P16(dx, dy) = (WORD)(mix(s.dwShiftR, s.dwMaxR) | mix(s.dwShiftG, s.dwMaxG) | mix(s.dwShiftB, s.dwMaxB));
            } else if (r.nBpp == 32) {
                DWORD p = *src.P32(sx, sy), q = *dst.P32(dx, dy);
                const BYTE* ps = (const BYTE*)src.P32(sx, sy);
                BYTE* qs = (BYTE*)dst.P32(dx, dy);
                if (r.bDirect3D) {
                    if (bTransparent == 1 && IsTransparentPixel(r, p)) continue;
                    // The three colour bytes are averaged one by one, rounding down; the sum is an
                    // int, so 255 + 255 doesn't overflow.
                    for (int k = 0; k < 3; ++k) qs[k] = (BYTE)((ps[k] + qs[k]) >> 1);
                    qs[3] = 255;
                    continue;
                }
                if (bTransparent == 1 && p == r.dwColorKey) continue;
                if (q == r.dwColorKey) {
                    // The fourth byte of the destination is left as it is, here and in the mix
                    // below.
                    for (int k = 0; k < 3; ++k) qs[k] = ps[k];
                    continue;
                }
                for (int k = 0; k < 3; ++k) qs[k] = (BYTE)((ps[k] + qs[k]) >> 1);
            }
        }
    }
}
