// Rectangle fills by palette number or colour value: a colour-fill blit on DirectDraw; on
// Direct3D a clear, a flat quad, a rectangle-batch entry or a loop over locked pixels.
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "game/engine/PixelLoops.h"
#include "core/Report.h"

namespace {

// The part of the rectangle inside the surface; false when nothing is left.
bool ClipToSurface(const DDSURFACEDATA* lpSD, int& x, int& y, int& nWidth, int& nHeight)
{
    // The far edges are taken before x and y are clamped, so a start left of or above the surface
    // shortens the rectangle instead of moving it. On a surface 640 wide, x = -10 with nWidth = 30
    // gives x1 = 20, then x = 0 and nWidth = 20.
    int x1 = std::min(x + nWidth, lpSD->nWidth), y1 = std::min(y + nHeight, lpSD->nHeight);
    x = std::max(x, 0);
    y = std::max(y, 0);
    nWidth = x1 - x;
    nHeight = y1 - y;
    return nWidth > 0 && nHeight > 0;
}

// dwFill must already be in the surface's own pixel format, as PalNumToRGB gives it on DirectDraw.
// The result is DirectDraw's code, so 0 (DD_OK) stands both for a fill made and for one with
// nothing to do, unlike the 1 of the Direct3D path.
long ColorFillBlit(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DWORD dwFill)
{
    IDirectDrawSurface7* lpSurface = DDSurfaceOf(lpSD);
    if (!lpSurface || !ClipToSurface(lpSD, x, y, nWidth, nHeight)) return 0;
    RECT rc = { x, y, x + nWidth, y + nHeight };
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = dwFill;
    if (QueueBlt(lpSurface, &rc, nullptr, nullptr, DDBLT_COLORFILL, &fx)) return DD_OK;
    return lpSurface->Blt(&rc, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// The clear works on the device's current target, so the scene has to be open and the target
// switched first. It writes dwColor as it is, alpha included, without blending.
long ClearRect(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, D3DCOLOR dwColor)
{
    if (!DDBeginScene() || !DDSetRenderTarget(lpSD)) return 0;
    D3DRECT rc = { x, y, x + nWidth, y + nHeight };
    g_lpDevice->Clear(1, &rc, D3DCLEAR_TARGET, dwColor, 1.0f, 0);
    return 1;
}

long FillDirect3D(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DWORD dwColor)
{
    ResolveAndRedirect(&lpSD);
    if (!lpSD->lpDT) return 0;
    // Such a texture cannot be cleared or drawn into by the device, so its pixels are written
    // under a lock. This comes before ClipToSurface because FillPixels does its own clipping.
    if (!IsRenderTargetTexture(lpSD)) {
        cSurfaceLock lock;
        if (!lock.Lock(lpSD)) return 0;
        FillPixels(CurrentPixelRules(), PixelSurfaceOf(lock), x, y, nWidth, nHeight, dwColor);
        return 1;
    }
    if (!ClipToSurface(lpSD, x, y, nWidth, nHeight)) return 0;
    // A blended quad cannot write transparent pixels; a keyed texture is cleared to them.
    if (lpSD->lpDT->bColorKey && (g_Display.nBpp == 16 || g_Display.nBpp == 32) && dwColor == lpDTCon->dwTransmit)
        return ClearRect(lpSD, x, y, nWidth, nHeight, 0);
    // The 1 here means the fill was accepted, not that it is on the surface yet.
    if (CollectBatchRect(lpSD, x, y, nWidth, nHeight, dwColor)) return 1;
    // An opaque colour leaves nothing of what lay there, as a clear does: a software renderer
    // clears far faster than it blends a quad.
    if ((dwColor >> 24) == 0xFF) return ClearRect(lpSD, x, y, nWidth, nHeight, dwColor);
    DDVERTEX v[4];
    // Direct3D 9 puts pixel centres on whole coordinates, so the edges move back by half a pixel:
    // x = 10 with nWidth = 4 spans 9.5 to 13.5 and covers columns 10 to 13.
    MakeQuad(v, x - 0.5f, y - 0.5f, x + nWidth - 0.5f, y + nHeight - 0.5f, 0, 0, 0, 0, dwColor);
    int nResult = DrawQuad(lpSD, nullptr, v, FactorStage(dwColor), nullptr, 0);
    return nResult < 0 ? 0 : nResult;
}

} // namespace

DWORD PalNumToRGB(DWORD dwPalNum)
{
    if (dwPalNum > 255) {
        WriteECF("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %lu", (unsigned long)dwPalNum);
        return 0;
    }
    const PALETTEENTRY& pe = g_Palette[dwPalNum];
    if (IsDirect3D()) {
        // Number 0 stands for the transparent colour. FillDirect3D compares with this same value
        // to clear a keyed texture to ARGB 0.
        if (dwPalNum == 0) return lpDTCon->dwTransmit;
        return 0xFF000000 | (pe.peRed << 16) | (pe.peGreen << 8) | pe.peBlue;
    }
    // On DirectDraw an 8-bit pixel is the palette number itself, and the deeper formats carry no
    // alpha: pure red is 0x00FF0000 at 32 bits here, against 0xFFFF0000 on Direct3D.
    switch (g_Display.nBpp) {
    case 8:  return dwPalNum;
    case 16: return DDRGBToPixel(pe);
    default: return (pe.peRed << 16) | (pe.peGreen << 8) | pe.peBlue;
    }
}

long DDFillRect(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DWORD dwPalNum)
{
    return DDFillRectRGB(lpSD, x, y, nWidth, nHeight, PalNumToRGB(dwPalNum));
}

long DDClear(DDSURFACEDATA* lpSD, DWORD dwPalNum)
{
    if (!lpSD) return 0;
    return DDFillRect(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, dwPalNum);
}

long DDFillRectRGB(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, DWORD dwColor)
{
    if (!lpSD) return 0;
    if (IsDirect3D()) return FillDirect3D(lpSD, x, y, nWidth, nHeight, dwColor);
    if (IsDirectDraw()) return ColorFillBlit(lpSD, x, y, nWidth, nHeight, dwColor);
    return 0;
}

long DDClearRGB(DDSURFACEDATA* lpSD, DWORD dwColor)
{
    if (!lpSD) return 0;
    return DDFillRectRGB(lpSD, 0, 0, lpSD->nWidth, lpSD->nHeight, dwColor);
}

void FillPixels(const PixelRules& r, const PixelSurface& dst, int x, int y, int nWidth, int nHeight, DWORD dwColor)
{
    DWORD a = dwColor >> 24, red = (dwColor >> 16) & 0xFF, green = (dwColor >> 8) & 0xFF, blue = dwColor & 0xFF;
    const DDCOLORMASKS& s = r.s;
    // Each 8-bit channel is scaled to the largest value its mask holds, rounding down. With a
    // maximum of 31, red 128 becomes 31 * 128 / 255 = 15 and 255 becomes 31; a maximum of 0
    // contributes no bits.
    WORD w16 = (WORD)(((s.dwMaxA * a / 255) << s.dwShiftA) | ((s.dwMaxR * red / 255) << s.dwShiftR) |
                      ((s.dwMaxG * green / 255) << s.dwShiftG) | ((s.dwMaxB * blue / 255) << s.dwShiftB));
    for (int row = std::max(y, 0); row < y + nHeight && row < dst.nHeight; ++row) {
        for (int col = std::max(x, 0); col < x + nWidth && col < dst.nWidth; ++col) {
            if (r.nBpp == 16) *dst.P16(col, row) = w16;
            else if (r.nBpp == 32) *dst.P32(col, row) = dwColor;
        }
    }
}
