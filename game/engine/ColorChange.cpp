// Colour change (an image pulled toward a palette colour by a level) and the screen tint (a
// translucent colour laid over a whole Direct3D surface, or over the screen's texture through a
// surface of that colour).
#include "game/engine/Draw.h"
#include "game/engine/Effects.h"
#include "game/engine/Engine_local.h"
#include "game/engine/PixelLoops.h"
#include "core/Report.h"

namespace {

// Alpha of the texture in the Direct3D quad's blend, by level.
DWORD QuadFactorAlpha(int nLevel)
{
    static const DWORD s_Alpha[] = { 128, 80, 48, 16 };
    // Levels above 4 give 0, which leaves the plain palette colour.
    return nLevel >= 1 && nLevel <= 4 ? s_Alpha[nLevel - 1] : 0;
}

// Weight of the source in the locked-pixel mix, by level.
int LockWeight(int nLevel)
{
    // The shares halve from level to level and differ from the quad's at levels 2 and 3: level 2
    // keeps 64 of 255 here, but 80 of 255 there.
    static const int s_Weight[] = { 128, 64, 32, 16 };
    return nLevel >= 1 && nLevel <= 4 ? s_Weight[nLevel - 1] : 0;
}

// Mixes in surface units, not bytes, so the palette colour is first scaled to the surface's
// channel maxima. The destination pixel is never read: the result is source and palette colour
// alone.
void ColorChangeDirect3D(const PixelRules& r, const PixelSurface& dst, int x, int y, int nWidth, int nHeight,
                         const PixelSurface& src, int nSrcX, int nSrcY, int bTransparent, const PALETTEENTRY& pe,
                         int nLevel)
{
    const DDCOLORMASKS& s = r.s;
    // The factor is 1/255, so weight 64 becomes about 0.251 and the palette colour gets the
    // remaining 0.749.
    float f = LockWeight(nLevel) * 0.003921569f;
    // Palette bytes become surface units, rounding down: 200 with a maximum of 31 gives 24.
    DWORD cR = pe.peRed * s.dwMaxR / 255, cG = pe.peGreen * s.dwMaxG / 255, cB = pe.peBlue * s.dwMaxB / 255;
    float fR = (1 - f) * cR, fG = (1 - f) * cG, fB = (1 - f) * cB;
    for (int i = 0; i < nHeight; ++i) {
        for (int j = 0; j < nWidth; ++j) {
            if (!dst.Inside(x + j, y + i) || !src.Inside(nSrcX + j, nSrcY + i)) continue;
            DWORD p = r.nBpp == 16 ? *src.P16(nSrcX + j, nSrcY + i) : *src.P32(nSrcX + j, nSrcY + i);
            if (bTransparent == 1 && IsTransparentPixel(r, p)) continue;
            DWORD pR = Channel(p, s.dwShiftR, s.dwMaxR), pG = Channel(p, s.dwShiftG, s.dwMaxG),
                  pB = Channel(p, s.dwShiftB, s.dwMaxB);
            DWORD red, green, blue;
            // Level 1 is an exact integer half. The float path would use 128/255, slightly more
            // than half. The same sums let the screen's green keep its low bit: 31 and 10 give 41
            // there, not 20 doubled to 40.
            if (nLevel == 1) {
                red = (pR + cR) >> 1;
                green = (pG + cG) >> 1;
                blue = (pB + cB) >> 1;
            } else {
                red = (DWORD)(f * pR + fR);
                green = (DWORD)(f * pG + fG);
                blue = (DWORD)(f * pB + fB);
            }
            if (r.nBpp == 32) {
                *dst.P32(x + j, y + i) = 0xFF000000 | (red << 16) | (green << 8) | blue;
            } else if (dst.bScreenBack) {
                // The 6-bit screen green gets the doubled average.
                *dst.P16(x + j, y + i) =
                    nLevel == 1 ? (WORD)((((pR + cR) / 2) << r.t.dwShiftR) | ((pG + cG) << r.t.dwShiftG) |
                                         (((pB + cB) / 2) << r.t.dwShiftB))
                                : (WORD)((red << r.t.dwShiftR) | ((green * 2) << r.t.dwShiftG) | (blue << r.t.dwShiftB));
            } else {
                *dst.P16(x + j, y + i) = (WORD)(((red & s.dwMaxR) << s.dwShiftR) | ((green & s.dwMaxG) << s.dwShiftG) |
                                                ((blue & s.dwMaxB) << s.dwShiftB) | ((s.dwMaxA & 1) << s.dwShiftA));
            }
        }
    }
}

// Reaches the level by repeated halving instead of a weight: each pass moves the pixel half the
// remaining way to the palette colour. Three passes from 255 toward 0 give 127, 63 and 31, about
// the same shares as LockWeight. A level of 0 or less copies the source unchanged.
void ColorChangeDirectDraw(const PixelRules& r, const PixelSurface& dst, int x, int y, int nWidth, int nHeight,
                           const PixelSurface& src, int nSrcX, int nSrcY, int bTransparent, const PALETTEENTRY& pe,
                           const BYTE* pBlendTable, int nColor, int nLevel)
{
    const DDCOLORMASKS& s = r.s;
    auto to255 = [](DWORD v, DWORD max) { return max ? (WORD)(v * 255 / max) : (WORD)0; };
    // In 16-bit DirectDraw the palette holds surface units.
    DWORD cR = r.nBpp == 16 ? to255(pe.peRed, s.dwMaxR) : pe.peRed;
    // Scaled up so that source and palette meet in the same 0..255 range; a unit of 31 out of 31
    // becomes 255.
    DWORD cG = r.nBpp == 16 ? to255(pe.peGreen, s.dwMaxG) : pe.peGreen;
    DWORD cB = r.nBpp == 16 ? to255(pe.peBlue, s.dwMaxB) : pe.peBlue;
    for (int i = 0; i < nHeight; ++i) {
        for (int j = 0; j < nWidth; ++j) {
            int dx = x + j, dy = y + i, sx = nSrcX + j, sy = nSrcY + i;
            if (!dst.Inside(dx, dy) || !src.Inside(sx, sy)) continue;
            if (r.nBpp == 8) {
                BYTE v = *src.P8(sx, sy);
                if (bTransparent == 1 && v == r.dwColorKey) continue;
                // The table has a row of 256 results for each source index, picked by the palette
                // colour. Every pass feeds its result back in as the next row, so the table must
                // hold 65536 entries.
                for (int k = 0; k < nLevel; ++k) v = pBlendTable[v * 256 + (nColor & 0xFF)];
                *dst.P8(dx, dy) = v;
            } else if (r.nBpp == 16) {
                DWORD p = *src.P16(sx, sy);
                if (bTransparent == 1 && p == r.dwColorKey) continue;
                // Halving in 0..255 keeps more precision over several passes than halving 5-bit or
                // 6-bit units would.
                DWORD vR = to255(Channel(p, s.dwShiftR, s.dwMaxR), s.dwMaxR);
                DWORD vG = to255(Channel(p, s.dwShiftG, s.dwMaxG), s.dwMaxG);
                DWORD vB = to255(Channel(p, s.dwShiftB, s.dwMaxB), s.dwMaxB);
                for (int k = 0; k < nLevel; ++k) {
                    vR = (vR + cR) >> 1;
                    vG = (vG + cG) >> 1;
                    vB = (vB + cB) >> 1;
                }
                *dst.P16(dx, dy) = (WORD)(((vR * s.dwMaxR / 255) << s.dwShiftR) | ((vG * s.dwMaxG / 255) << s.dwShiftG) |
                                          ((vB * s.dwMaxB / 255) << s.dwShiftB));
            } else if (r.nBpp == 32) {
                DWORD p = *src.P32(sx, sy);
                if (bTransparent == 1 && p == r.dwColorKey) continue;
                DWORD vR = (p >> 16) & 0xFF, vG = (p >> 8) & 0xFF, vB = p & 0xFF;
                for (int k = 0; k < nLevel; ++k) {
                    vR = (vR + cR) >> 1;
                    vG = (vG + cG) >> 1;
                    vB = (vB + cB) >> 1;
                }
                // Three bytes are stored, so the top byte of the destination pixel is kept.
                BYTE* q = (BYTE*)dst.P32(dx, dy);
                q[0] = (BYTE)vB;
                q[1] = (BYTE)vG;
                q[2] = (BYTE)vR;
            }
        }
    }
}

} // namespace

bool DDColorChange(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSrcSD, int nSrcX,
                   int nSrcY, int bTransparent, const PALETTEENTRY* pPalette, const BYTE* pBlendTable, int nColor,
                   int nLevel)
{
    // A missing surface or palette counts as nothing to draw, not as a failure.
    if (!lpDstSD || !lpSrcSD || !pPalette) return true;
    if (IsDirect3D()) {
        if (nLevel <= 0) return true;
        // Both pointers may be replaced here, so this must come before the path is chosen and
        // before the locks, which use the resulting surfaces.
        ResolveAndRedirect(&lpDstSD);
        ResolveAndRedirect(&lpSrcSD);
        if (TakesQuadPath(lpDstSD, lpSrcSD)) {
            const PALETTEENTRY& pe = pPalette[nColor & 0xFF];
            // The level's alpha sits in the top byte and the palette colour below it, so one
            // constant carries both the mix and its target.
            D3DCOLOR dwFactor = (QuadFactorAlpha(nLevel) << 24) | (pe.peRed << 16) | (pe.peGreen << 8) | pe.peBlue;
            // Colour is texture * a + palette colour * (1 - a), with a from the factor's alpha. At
            // level 1 a texture value of 200 and a palette value of 100 give about 150. Alpha is
            // taken from the texture alone, so the image's transparent parts stay transparent
            // without a look at bTransparent.
            QuadStage stage = { D3DTOP_BLENDFACTORALPHA, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
                                D3DTA_TFACTOR, true, dwFactor };
            DDVERTEX v[4];
            MakeCopyQuad(v, x, y, nWidth, nHeight, lpSrcSD, nSrcX, nSrcY, nWidth, nHeight, 0xFFFFFFFF);
            DrawQuad(lpDstSD, lpSrcSD->lpDT->lpTexture, v, stage, nullptr, 0);
            return true;
        }
    } else if (nLevel == 0) {
        return true;
    }
    cSurfaceLock dst, src;
    // The destination is locked first; if that fails, the source is not tried and the call reports
    // false.
    if (!dst.Lock(lpDstSD) || !src.Lock(lpSrcSD)) return false;
    ColorChangePixels(CurrentPixelRules(), PixelSurfaceOf(dst), x, y, nWidth, nHeight, PixelSurfaceOf(src), nSrcX,
                      nSrcY, bTransparent, pPalette, pBlendTable ? pBlendTable : g_BlendTable, nColor, nLevel);
    return true;
}

void ColorChangePixels(const PixelRules& r, const PixelSurface& dst, int x, int y, int nWidth, int nHeight,
                       const PixelSurface& src, int nSrcX, int nSrcY, int bTransparent, const PALETTEENTRY* pPalette,
                       const BYTE* pBlendTable, int nColor, int nLevel)
{
    // The mask keeps the index within 256 entries, so colour 256 reads entry 0.
    const PALETTEENTRY& pe = pPalette[nColor & 0xFF];
    if (r.bDirect3D) {
        // At other depths, or with no level, the Direct3D case draws nothing.
        if (nLevel > 0 && (r.nBpp == 16 || r.nBpp == 32))
            ColorChangeDirect3D(r, dst, x, y, nWidth, nHeight, src, nSrcX, nSrcY, bTransparent, pe, nLevel);
        return;
    }
    ColorChangeDirectDraw(r, dst, x, y, nWidth, nHeight, src, nSrcX, nSrcY, bTransparent, pe, pBlendTable, nColor,
                          nLevel);
}

int DDChangeColor(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nAlpha, BYTE bRed, BYTE bGreen,
                  BYTE bBlue)
{
    // Passing the destination as its own source selects the untextured draw in the other overload.
    return DDChangeColor(lpDstSD, x, y, nWidth, nHeight, lpDstSD, nAlpha, bRed, bGreen, bBlue);
}

// Lays the colour over the whole destination: the rectangle arguments are unnamed and have no
// effect. The result is 1 on every path, so it tells the caller nothing about success.
int DDChangeColor(DDSURFACEDATA* lpDstSD, int, int, int, int, DDSURFACEDATA* lpSrcSD, int nAlpha, BYTE bRed,
                  BYTE bGreen, BYTE bBlue)
{
    if (!IsDirect3D()) {
        WriteECF("DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int nHeight,int nAlpha,BYTE bRed,BYTE bGreen,BYTE bBlue) は未対応");
        return 1;
    }
    if (!lpDstSD || !lpSrcSD) return 1;
    ResolveAndRedirect(&lpDstSD);
    ResolveAndRedirect(&lpSrcSD);
    if (!lpSrcSD->lpDT) return 1;
    // A texture cannot be read by the draw that writes it: the destination's own stands for no
    // texture, which gives the plain colour.
    IDirect3DTexture9* lpTexture = lpSrcSD == lpDstSD ? nullptr : lpSrcSD->lpDT->lpTexture;
    // A size of 0 falls back to 1, which keeps the texture coordinates below from dividing by
    // zero.
    float tw = lpSrcSD->nTexWidth > 0 ? (float)lpSrcSD->nTexWidth : 1.0f;
    float th = lpSrcSD->nTexHeight > 0 ? (float)lpSrcSD->nTexHeight : 1.0f;
    // nAlpha counts transparency, so it is inverted: 0 gives an opaque 255, 64 gives 191, and 255
    // gives an invisible 0.
    D3DCOLOR dwColor = (((255 - nAlpha) & 0xFF) << 24) | (bRed << 16) | (bGreen << 8) | bBlue;
    DDVERTEX v[4];
    // The half-pixel shift lines texels up with Direct3D 9 pixel centres. Coordinates end at
    // destination size over texture size, so texels map one to one: 640 pixels on a 1024 texture
    // end at 0.625.
    MakeQuad(v, -0.5f, -0.5f, lpDstSD->nWidth - 0.5f, lpDstSD->nHeight - 0.5f, 0, 0, lpDstSD->nWidth / tw,
             lpDstSD->nHeight / th, dwColor);
    DrawQuad(lpDstSD, lpTexture, v, CopyStage(D3DTOP_MODULATE, D3DTOP_MODULATE), nullptr, 0);
    return 1;
}

int DDTintScreen(DDSURFACEDATA* lpColorSD, int nAlpha, BYTE bRed, BYTE bGreen, BYTE bBlue)
{
    // Without the virtual back buffer or a colour surface, the tint is drawn straight onto the
    // back buffer as a plain coloured quad.
    if (!IsDirect3D() || !lpDTCon->bVirBackBuffer || !lpColorSD)
        return DDChangeColor(&BackBuffer, 0, 0, BackBuffer.nWidth, BackBuffer.nHeight, nAlpha, bRed, bGreen, bBlue);
    // The colour surface must be filled before it serves as the source below; whatever it held is
    // lost.
    DDClearRGB(lpColorSD, 0xFF000000 | (bRed << 16) | (bGreen << 8) | bBlue);
    DDTranslucent(&BackBuffer, 0, 0, BackBuffer.nWidth, BackBuffer.nHeight, lpColorSD, 0, 0, 0, g_BlendTable, nAlpha);
    return 1;
}
