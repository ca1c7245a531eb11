// Pixel routines onto a Direct3D render target without reading it: the pixels a routine writes
// are drawn over the target as quads of their colour.
#include "game/engine/Engine_local.h"
#include "game/engine/PixelLoops.h"
#include <vector>

namespace {

// Each vertex's colour as it is.
const QuadStage COLOUR_STAGE = { D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_DIFFUSE, D3DTOP_SELECTARG1, D3DTA_DIFFUSE,
                                 D3DTA_DIFFUSE, false, 0 };

std::vector<DWORD> s_vArea;        // kept from call to call

} // namespace

bool DrawWrittenPixels(DDSURFACEDATA* lpDstSD, int x, int y, int w, int h,
                       const std::function<void(const PixelRules& r, const PixelSurface& area)>& fnWrite)
{
    if (!IsDirect3D() || g_Display.nBpp != 32 || !lpDstSD) return false;
    ResolveAndRedirect(&lpDstSD);
    if (!IsRenderTargetTexture(lpDstSD) || !lpDstSD->lpDT->lpSurface) return false;
    if (w <= 0 || h <= 0) return true;
    s_vArea.assign((size_t)w * h, 0);
    fnWrite(CurrentPixelRules(), PixelSurface{ (BYTE*)s_vArea.data(), w, w, h, false });
    // The written pixels on the target, opaque: the routine wrote them whole.
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= lpDstSD->nHeight) continue;
        const DWORD* lpRow = s_vArea.data() + (size_t)row * w;
        for (int col = 0, end; col < w; col = end) {
            const DWORD p = lpRow[col];
            end = col + 1;
            if (!(p >> 24)) continue;           // not written
            while (end < w && lpRow[end] == p) ++end;
            const int left = std::max(x + col, 0), right = std::min(x + end, lpDstSD->nWidth);
            if (left >= right) continue;
            DDVERTEX v[4];
            MakeQuad(v, left - 0.5f, ty - 0.5f, right - 0.5f, ty + 0.5f, 0, 0, 0, 0, 0xFF000000 | p);
            if (DrawQuad(lpDstSD, nullptr, v, COLOUR_STAGE, nullptr, 0) == QUAD_NOT_DRAWN) return true;
        }
    }
    return true;
}
