// Copies between surfaces with clipping: DirectDraw's own Blt and BltFast, a textured quad on
// Direct3D, and a pixel-by-pixel copy into Direct3D surfaces that are no render targets.
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "game/engine/PixelLoops.h"
#include "core/Report.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Clips one axis of a same-size copy.
void ClipSameSize(int& d, int& dsize, int& s, int& ssize, int nDstSize, int nSrcSize)
{
    int s0 = std::max(s, 0);
    int s1 = std::min(s + ssize, nSrcSize);
    if (d < 0) {
        s0 -= d;
        d = 0;
    } else if (d + (s1 - s0) > nDstSize) {
        s1 = nDstSize - d + s0;
    }
    s = s0;
    ssize = s1 - s0;
    dsize = ssize;
}

// Clips one axis of a scaled copy; the ratio is source over destination.
void ClipScaled(int& d, int& dsize, int& s, int& ssize, int nDstSize, int nSrcSize, double ratio)
{
    int s0 = std::max(s, 0);
    int s1 = std::min(s + ssize, nSrcSize);
    int right = d + dsize;
    if (d < 0) {
        s0 = (int)std::trunc(s0 - ratio * d);
        d = 0;
    }
    if (right > nDstSize) {
        s1 = (int)std::trunc(s1 - ratio * (right - nDstSize));
        right = nDstSize;
    }
    s = s0;
    ssize = s1 - s0;
    dsize = IsDirect3D() ? (int)std::trunc(ssize / ratio) : right - d;
}

bool SameSign(int nGiven, int nNow) { return nGiven >= 0 ? nNow > 0 : nNow < 0; }

long BltDirectDraw(DDSURFACEDATA* lpDstSD, int dx, int dy, int dw, int dh, DDSURFACEDATA* lpSrcSD, int sx, int sy,
                   int sw, int sh, int nMode)
{
    IDirectDrawSurface7* lpDst = DDSurfaceOf(lpDstSD);
    IDirectDrawSurface7* lpSrc = DDSurfaceOf(lpSrcSD);
    if (!lpDst || !lpSrc) return 0;
    if (!DDClipRect(lpDstSD, &dx, &dy, &dw, &dh, lpSrcSD, &sx, &sy, &sw, &sh)) return 0;
    // A scaled copy through DirectDraw moved the target's pixels onto the device, and the rest of
    // the frame's copies followed them there (a giant's or a zooming character's frame cost twice
    // the frame): it is done on the locked pixels, as DirectDraw's blitter does it.
    if ((sw != dw || sh != dh) && sw > 0 && sh > 0 && lpDstSD != lpSrcSD) {
        cSurfaceLock dst, src;
        if (dst.Lock(lpDstSD) && src.Lock(lpSrcSD)) {
            StretchPixels(CurrentPixelRules(), PixelSurfaceOf(dst), PixelSurfaceOf(src), dx, dy, dw, dh, sx, sy, sw, sh,
                          nMode);
            return DD_OK;
        }
    }
    RECT rcDst = { dx, dy, dx + dw, dy + dh };
    RECT rcSrc = { sx, sy, sx + sw, sy + sh };
    DWORD dwFlags = nMode == DDBLT_KEYED ? DDBLT_KEYSRC : 0;
    if (QueueBlt(lpDst, &rcDst, lpSrc, &rcSrc, dwFlags)) return DD_OK;
    return lpDst->Blt(&rcDst, lpSrc, &rcSrc, dwFlags | DDBLT_WAIT, nullptr);
}

// One quad of a clipped Direct3D copy, collected while the draw batch is open, else drawn
// (bSolid: as QuadStage says).
long DrawCopyQuad(DDSURFACEDATA* lpDstSD, int dx, int dy, int dw, int dh, DDSURFACEDATA* lpSrcSD, int sx, int sy,
                  int sw, int sh, int nMode, bool bSolid)
{
    if (CollectBatchCopy(lpDstSD, lpSrcSD, dx, dy, dw, dh, sx, sy, sw, sh, nMode, bSolid)) return 1;
    DDVERTEX v[4];
    MakeCopyQuad(v, dx, dy, dw, dh, lpSrcSD, sx, sy, sw, sh, lpDTCon->dwDrawColor);
    // An opaque copy of a keyed picture leaves its holes as a plain pixel copy would.
    D3DRECT rc = { dx, dy, dx + dw, dy + dh };
    bool bClear = !bSolid && OpaqueCopyClearsFirst(nMode, lpSrcSD, lpDTCon->dwAlphaOp, lpDTCon->dwDrawColor);
    QuadStage stage = CopyStage(lpDTCon->dwColorOp, lpDTCon->dwAlphaOp);
    stage.bSolid = bSolid;
    int nResult = DrawQuad(lpDstSD, lpSrcSD->lpDT->lpTexture, v, stage, bClear ? &rc : nullptr, TransparentARGB(lpDstSD));
    return nResult == QUAD_NOT_DRAWN ? 0 : nResult;
}

// Whether a copy in the draw colour and operations set now keeps a wholly opaque pixel of its
// picture wholly opaque: the picture's alpha taken alone, or times a draw colour of full alpha.
bool CopyKeepsOpaquePixels()
{
    const DWORD dwAlphaOp = lpDTCon->dwAlphaOp;
    return dwAlphaOp == D3DTOP_SELECTARG1 || (dwAlphaOp == D3DTOP_MODULATE && (lpDTCon->dwDrawColor >> 24) == 0xFF);
}

// How a band of rows of a copy is drawn.
enum RowsDrawn { ROWS_LEFT_OUT, ROWS_SOLID, ROWS_BLENDED };

RowsDrawn RowsDrawnFor(const DTROWSPAN& row, int sx, int sw, bool bLeaveOut, bool bSolid)
{
    const int last = sx + sw - 1;
    if (bLeaveOut && (row.nShownFirst > last || row.nShownLast < sx)) return ROWS_LEFT_OUT;
    if (bSolid && (row.nSeeThroughFirst > last || row.nSeeThroughLast < sx)) return ROWS_SOLID;
    return ROWS_BLENDED;
}

// Each band of a copy is a draw of its own: a copy is cut only where a band saves more pixels than
// a draw costs. Smaller copies (a sprite, a block cell) are drawn whole, and a band of fewer rows
// goes with the blended rows beside it.
const int MIN_CUT_PIXELS = 128 * 128;
const int MIN_BAND_ROWS = 8;

struct RowBand {
    int       nFirst, nRows;    // source rows
    RowsDrawn drawn;
};

// A same-size Direct3D copy whose alpha is the picture's (times the draw colour's) goes in bands
// of rows: a row whose copied pixels are all wholly transparent leaves the target as it was and
// is left out, and one whose pixels are all wholly opaque (in the draw colour's full alpha) is
// drawn without blending. The same pixels, for a fraction of a software renderer's work where
// pictures cover the screen: a background layer is transparent above its hills and opaque below.
long DrawCopyInBands(DDSURFACEDATA* lpDstSD, int dx, int dy, int dw, int dh, DDSURFACEDATA* lpSrcSD, int sx, int sy,
                     int sw, int sh, int nMode)
{
    const DWORD dwAlphaOp = lpDTCon->dwAlphaOp;
    const std::vector<DTROWSPAN>* lpRows =
        sw == dw && sh == dh && dw * dh >= MIN_CUT_PIXELS && (dwAlphaOp == D3DTOP_SELECTARG1 || dwAlphaOp == D3DTOP_MODULATE)
            ? DDPictureRowSpans(lpSrcSD)
            : nullptr;
    if (!lpRows || sy + sh > (int)lpRows->size())
        return DrawCopyQuad(lpDstSD, dx, dy, dw, dh, lpSrcSD, sx, sy, sw, sh, nMode, false);
    const bool bFullAlpha = CopyKeepsOpaquePixels();
    // A rectangle cleared first takes its holes from the clear: none of its rows is left out.
    const bool bLeaveOut = !OpaqueCopyClearsFirst(nMode, lpSrcSD, dwAlphaOp, lpDTCon->dwDrawColor);
    std::vector<RowBand> vBands;
    for (int y = sy; y < sy + sh;) {
        RowsDrawn drawn = RowsDrawnFor((*lpRows)[y], sx, sw, bLeaveOut, bFullAlpha);
        int end = y + 1;
        while (end < sy + sh && RowsDrawnFor((*lpRows)[end], sx, sw, bLeaveOut, bFullAlpha) == drawn) ++end;
        if (end - y < MIN_BAND_ROWS) drawn = ROWS_BLENDED;
        if (!vBands.empty() && vBands.back().drawn == drawn) vBands.back().nRows += end - y;
        else vBands.push_back({ y, end - y, drawn });
        y = end;
    }
    long result = 1;
    for (const RowBand& band : vBands) {
        if (band.drawn == ROWS_LEFT_OUT) continue;
        if (!DrawCopyQuad(lpDstSD, dx, dy + band.nFirst - sy, dw, band.nRows, lpSrcSD, sx, band.nFirst, sw, band.nRows,
                          nMode, band.drawn == ROWS_SOLID))
            result = 0;
    }
    return result;
}

long BltDirect3D(DDSURFACEDATA* lpDstSD, int dx, int dy, int dw, int dh, DDSURFACEDATA* lpSrcSD, int sx, int sy,
                 int sw, int sh, int nMode)
{
    DDResolveAlias(&lpDstSD);
    DDResolveAlias(&lpSrcSD);
    if (lpDTCon->bCopyingVir) {
        lpDstSD = &BackBuffer;
        lpSrcSD = &VirBackBuffer;
    } else {
        DDRedirectBackBuffer(&lpDstSD);
        DDRedirectBackBuffer(&lpSrcSD);
    }
    DTDATA* lpSrcDT = lpSrcSD->lpDT;
    if (!lpDstSD->lpDT || !lpSrcDT) return 0;
    // A source without a texture (the device's back buffer) can only be read by locking it.
    bool bQuad = IsRenderTargetTexture(lpDstSD) && !IsSystemTexture(lpSrcSD) && lpSrcDT->lpTexture;
    if (bQuad) {
        if (!DDClipRect(lpDstSD, &dx, &dy, &dw, &dh, lpSrcSD, &sx, &sy, &sw, &sh)) return 0;
        return DrawCopyInBands(lpDstSD, dx, dy, dw, dh, lpSrcSD, sx, sy, sw, sh, nMode);
    }
    if (!lpSrcDT->lpTexture && !lpSrcDT->lpSurface) return 0;
    cSurfaceLock dst, src;
    if (!dst.Lock(lpDstSD) || !src.LockToRead(lpSrcSD)) return 0;
    CopyPixels(CurrentPixelRules(), PixelSurfaceOf(dst), PixelSurfaceOf(src), dx, dy, dw, dh, sx, sy, sw, sh, nMode);
    return 1;
}

} // namespace

bool DDIsOpaqueRow(DDSURFACEDATA* lpSD, int nRow)
{
    if (!lpSD || !IsDirect3D() || !CopyKeepsOpaquePixels()) return false;
    ResolveAndRedirect(&lpSD);
    const std::vector<DTROWSPAN>* lpRows = DDPictureRowSpans(lpSD);
    if (!lpRows || nRow < 0 || nRow >= lpSD->nHeight || nRow >= (int)lpRows->size()) return false;
    // The picture's own columns (a texture wider than its picture is transparent beyond it).
    const DTROWSPAN& row = (*lpRows)[nRow];
    return row.nSeeThroughFirst >= lpSD->nWidth || row.nSeeThroughLast < 0;
}

int DDClipRect(DDSURFACEDATA* lpDstSD, int* dx, int* dy, int* dw, int* dh, DDSURFACEDATA* lpSrcSD, int* sx, int* sy,
               int* sw, int* sh)
{
    if (*dw <= 0 || *dh <= 0) return 0;
    int givenSw = *sw, givenSh = *sh;
    if (*sw == *dw && *sh == *dh) {
        ClipSameSize(*dx, *dw, *sx, *sw, lpDstSD->nWidth, lpSrcSD->nWidth);
        ClipSameSize(*dy, *dh, *sy, *sh, lpDstSD->nHeight, lpSrcSD->nHeight);
    } else {
        double rx = (double)*sw / *dw;
        double ry = (double)*sh / *dh;
        if (rx == 0 || ry == 0) return 0;
        ClipScaled(*dx, *dw, *sx, *sw, lpDstSD->nWidth, lpSrcSD->nWidth, rx);
        ClipScaled(*dy, *dh, *sy, *sh, lpDstSD->nHeight, lpSrcSD->nHeight, ry);
    }
    return SameSign(givenSw, *sw) && SameSign(givenSh, *sh) && *dw > 0 && *dh > 0;
}

long DDBltFast(DDSURFACEDATA* lpDstSD, int dx, int dy, int w, int h, DDSURFACEDATA* lpSrcSD, int sx, int sy, int nMode)
{
    if (!lpDstSD || !lpSrcSD) return 0;
    if (IsDirect3D()) return DDBlt(lpDstSD, dx, dy, w, h, lpSrcSD, sx, sy, w, h, nMode);
    IDirectDrawSurface7* lpDst = DDSurfaceOf(lpDstSD);
    IDirectDrawSurface7* lpSrc = DDSurfaceOf(lpSrcSD);
    if (!lpDst || !lpSrc) return 0;
    int sw = w, sh = h;
    if (!DDClipRect(lpDstSD, &dx, &dy, &w, &h, lpSrcSD, &sx, &sy, &sw, &sh)) return 0;
    RECT rcSrc = { sx, sy, sx + w, sy + h };
    RECT rcDst = { dx, dy, dx + w, dy + h };
    if (QueueBlt(lpDst, &rcDst, lpSrc, &rcSrc, nMode == DDBLT_KEYED ? DDBLT_KEYSRC : 0)) return DD_OK;
    return lpDst->BltFast(dx, dy, lpSrc, &rcSrc, (DWORD)nMode | DDBLTFAST_WAIT);
}

long DDBlt(DDSURFACEDATA* lpDstSD, int dx, int dy, int dw, int dh, DDSURFACEDATA* lpSrcSD, int sx, int sy, int sw,
           int sh, int nMode)
{
    if (!lpDstSD || !lpSrcSD) return 0;
    if (IsDirect3D()) return BltDirect3D(lpDstSD, dx, dy, dw, dh, lpSrcSD, sx, sy, sw, sh, nMode);
    if (IsDirectDraw()) return BltDirectDraw(lpDstSD, dx, dy, dw, dh, lpSrcSD, sx, sy, sw, sh, nMode);
    return 0;
}

long DDBltBlend(DDSURFACEDATA* lpDstSD, int dx, int dy, int dw, int dh, DDSURFACEDATA* lpSrcSD, int sx, int sy, int sw,
                int sh, int nMode, DDBLEND blend)
{
    if (!IsDirect3D()) return DDBlt(lpDstSD, dx, dy, dw, dh, lpSrcSD, sx, sy, sw, sh, nMode);
    DDSetDrawColor(blend.dwColor);
    DDSetColorOp(blend.dwColorOp);
    long result = DDBlt(lpDstSD, dx, dy, dw, dh, lpSrcSD, sx, sy, sw, sh, nMode);
    DDResetDrawColor();
    DDResetColorOp();
    return result;
}

long DDBltFastBlend(DDSURFACEDATA* lpDstSD, int dx, int dy, int w, int h, DDSURFACEDATA* lpSrcSD, int sx, int sy,
                    int nMode, DDBLEND blend)
{
    if (!IsDirect3D()) return DDBltFast(lpDstSD, dx, dy, w, h, lpSrcSD, sx, sy, nMode);
    return DDBltBlend(lpDstSD, dx, dy, w, h, lpSrcSD, sx, sy, w, h, nMode, blend);
}

BOOL DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2* lpDesc, BYTE** lplpBits, int nBpp)
{
    if (IsDirect3D()) {
        WriteECF("D3DではDDLockは未対応");
        return FALSE;
    }
    IDirectDrawSurface7* lpSurface = lpSD ? DDSurfaceOf(lpSD) : nullptr;
    if (!lpSurface) return FALSE;
    memset(lpDesc, 0, sizeof(*lpDesc));
    lpDesc->dwSize = sizeof(*lpDesc);
    if (FAILED(lpSurface->Lock(nullptr, lpDesc, DDLOCK_WAIT, nullptr))) return FALSE;
    if (nBpp == 8 || nBpp == 16 || nBpp == 24 || nBpp == 32) *lplpBits = (BYTE*)lpDesc->lpSurface;
    return TRUE;
}

void StretchPixels(const PixelRules& r, const PixelSurface& dst, const PixelSurface& src, int dx, int dy, int dw,
                   int dh, int sx, int sy, int sw, int sh, int nMode)
{
    if (dw <= 0 || dh <= 0) return;
    const int bytes = r.nBpp / 8;
    if (bytes != 1 && bytes != 2 && bytes != 4) return;
    const long long xStep = ((long long)sw << 16) / dw, yStep = ((long long)sh << 16) / dh;
    for (int j = 0; j < dh; ++j) {
        int srcY = sy + (int)((j * yStep) >> 16);
        for (int k = 0; k < dw; ++k) {
            int srcX = sx + (int)((k * xStep) >> 16);
            if (!dst.Inside(dx + k, dy + j) || !src.Inside(srcX, srcY)) continue;
            const BYTE* lpFrom = src.pBits + ((ptrdiff_t)srcY * src.nPitch + srcX) * bytes;
            DWORD p = bytes == 4 ? *(const DWORD*)lpFrom : bytes == 2 ? *(const WORD*)lpFrom : *lpFrom;
            if (nMode == DDBLT_KEYED && p == r.dwColorKey) continue;
            memcpy(dst.pBits + ((ptrdiff_t)(dy + j) * dst.nPitch + dx + k) * bytes, &p, bytes);
        }
    }
}

void CopyPixels(const PixelRules& r, const PixelSurface& dst, const PixelSurface& src, int dx, int dy, int dw, int dh,
                int sx, int sy, int sw, int sh, int nMode)
{
    if (r.nBpp != 16 && r.nBpp != 32) return;
    bool bSameSize = sw == dw && sh == dh;
    for (int j = 0; j < dh; ++j) {
        int srcY = bSameSize ? sy + j : sy + (int)((long long)j * sh / dh);
        for (int k = 0; k < dw; ++k) {
            int srcX;
            if (bSameSize) {
                srcX = sx + k;
            } else {
                int offset = (int)((long long)k * sw / dw);
                if (sw >= 0) {
                    if (offset < 0 || offset >= sw) continue;
                    srcX = sx + offset;
                } else {
                    if (offset <= sw || offset > 0) continue;
                    srcX = sx + offset - 1;
                }
            }
            if (!dst.Inside(dx + k, dy + j) || !src.Inside(srcX, srcY)) continue;
            if (r.nBpp == 16) {
                WORD p = *src.P16(srcX, srcY);
                if (nMode == DDBLT_KEYED && !(p & 0xA000)) continue;
                *dst.P16(dx + k, dy + j) = dst.bScreenBack ? ToScreen16(r, p) : p;
            } else {
                DWORD p = *src.P32(srcX, srcY);
                if (nMode == DDBLT_KEYED && (p >> 24) == 0) continue;
                *dst.P32(dx + k, dy + j) = p;
            }
        }
    }
}
