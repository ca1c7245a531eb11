// Draw batches (Direct3D): the rectangle batch collects flat fills, the draw batch collects
// textured copies and, when sorted, orders them by the key of their source surface. A flush draws
// each run of like entries in one draw call from the quad stream; a run that cannot be set up loses
// only its first entry, and the flush goes on from the next one. A group leaves the device drawing
// into its target: every draw sets its own target, and whatever reads, replaces or resets a surface
// takes the device off it first (DDLeaveRenderTarget, the device recovery).
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "core/Report.h"
#include <algorithm>
#include <vector>

namespace {

struct RectEntry {
    DDSURFACEDATA* lpTarget;
    int            x, y, nWidth, nHeight;   // already clipped to the target
    D3DCOLOR       dwColor;
};

struct DDBATCHENTRY {
    int            nKey;                    // source key + place in the batch
    DDSURFACEDATA* lpDstSD;
    DDSURFACEDATA* lpSrcSD;
    int            dx, dy, dw, dh;
    int            sx, sy, sw, sh;
    int            nMode;
    D3DCOLOR       dwDrawColor;
    DWORD          dwColorOp;
    DWORD          dwAlphaOp;
    bool           bSolid;
};

struct RectBatch {
    BOOL                   bOpen;
    std::vector<RectEntry> vEntries;
} s_RectBatch;

// The vertices and clear rectangles of the group being drawn, kept from frame to frame.
std::vector<DDVERTEX> s_vVertices;
std::vector<D3DRECT>  s_vClearRects;

struct DrawBatch {
    BOOL                                        bOpen;
    BOOL                                        bSort;
    int                                         nCount;
    std::vector<DDBATCHENTRY>                   vEntries;
    std::vector<std::pair<DDSURFACEDATA*, int>> vKeys;
} s_DrawBatch;

const int KEY_STEP = 100000;

// Entries drawn as one group; the bands of a large copy drawn solid and blended stay in one, so
// that its clear comes before every copy of the group, as for copies drawn whole.
bool SameGroup(const DDBATCHENTRY& a, const DDBATCHENTRY& b)
{
    return a.lpSrcSD == b.lpSrcSD && a.lpDstSD == b.lpDstSD && a.dwDrawColor == b.dwDrawColor && a.nMode == b.nMode &&
           a.dwColorOp == b.dwColorOp && a.dwAlphaOp == b.dwAlphaOp;
}

int KeyOf(DDSURFACEDATA* lpSrcSD)
{
    if (!s_DrawBatch.bSort) return 0;
    for (const auto& key : s_DrawBatch.vKeys) {
        DDSURFACEDATA* lpKeyed = key.first;
        ResolveAndRedirect(&lpKeyed);
        if (lpKeyed == lpSrcSD) return key.second;
    }
    return 0;
}

// Draws the entries in runs of like ones (at most a stream's worth). drawGroup (first entry,
// count) answers false when the run could not be set up: that run loses only its first entry and
// the runs start again from the next one. The entries found alike stay so, so a run that keeps
// failing is not compared again.
template<class Entry, class Alike, class DrawGroup>
void DrawInGroups(const std::vector<Entry>& vEntries, Alike alike, DrawGroup drawGroup)
{
    size_t i = 0, end = 0;                  // [i, end) are alike as far as found
    while (i < vEntries.size()) {
        end = std::max(end, i + 1);
        while (end < vEntries.size() && end - i < MAX_STREAM_QUADS && alike(vEntries[end], vEntries[i])) ++end;
        i = drawGroup(&vEntries[i], end - i) ? end : i + 1;
    }
}

// The quads of the run written to the stream: false when the stream could not be made; a failed
// lock skips the run (nFirst < 0 and true).
bool AppendGroupQuads(size_t n, int& nFirst)
{
    HRESULT hr = S_OK;
    nFirst = AppendQuads(s_vVertices.data(), n, &hr);
    return nFirst >= 0 || FAILED(hr);
}

bool DrawRectGroup(const RectEntry* lpFirst, size_t n)
{
    if (!DDBeginScene() || !DDSetRenderTarget(lpFirst->lpTarget)) return false;
    s_vVertices.resize(n * 4);
    for (size_t j = 0; j < n; ++j) {
        const RectEntry& e = lpFirst[j];
        MakeQuad(&s_vVertices[j * 4], (float)e.x, (float)e.y, (float)(e.x + e.nWidth), (float)(e.y + e.nHeight), 0, 0,
                 0, 0, e.dwColor);
    }
    int nFirst;
    if (!AppendGroupQuads(n, nFirst)) return false;
    if (nFirst < 0) return true;
    const QuadStage stage = { D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, D3DTA_TEXTURE,
                              D3DTA_DIFFUSE, false, 0 };
    DrawStreamQuads(nFirst, s_vVertices.data(), n, stage, WorkSD.lpDT ? WorkSD.lpDT->lpTexture : nullptr);
    return true;
}

bool DrawEntryGroup(const DDBATCHENTRY* lpFirst, size_t n)
{
    const DDBATCHENTRY& head = *lpFirst;
    if (!DDBeginScene() || !DDSetRenderTarget(head.lpDstSD)) return false;
    s_vVertices.resize(n * 4);
    for (size_t j = 0; j < n; ++j) {
        const DDBATCHENTRY& e = lpFirst[j];
        MakeCopyQuad(&s_vVertices[j * 4], e.dx, e.dy, e.dw, e.dh, e.lpSrcSD, e.sx, e.sy, e.sw, e.sh, e.dwDrawColor);
    }
    int nFirst;
    if (!AppendGroupQuads(n, nFirst)) return false;
    if (nFirst < 0) return true;
    // The holes of the whole group are cleared before any copy is drawn: where a later copy has a
    // hole, the earlier copy under it shows. Rows drawn solid cover their rectangle whole.
    if (OpaqueCopyClearsFirst(head.nMode, head.lpSrcSD, head.dwAlphaOp, head.dwDrawColor)) {
        s_vClearRects.clear();
        for (size_t j = 0; j < n; ++j) {
            const DDBATCHENTRY& e = lpFirst[j];
            if (!e.bSolid) s_vClearRects.push_back({ e.dx, e.dy, e.dx + e.dw, e.dy + e.dh });
        }
        if (!s_vClearRects.empty())
            g_lpDevice->Clear((DWORD)s_vClearRects.size(), s_vClearRects.data(), D3DCLEAR_TARGET,
                              TransparentARGB(head.lpDstSD), 1.0f, 0);
    }
    // One draw for each run of entries drawn solid or blended, in the group's order.
    QuadStage stage = CopyStage(head.dwColorOp, head.dwAlphaOp);
    for (size_t j = 0, end = 0; j < n; j = end) {
        for (end = j + 1; end < n && lpFirst[end].bSolid == lpFirst[j].bSolid;) ++end;
        stage.bSolid = lpFirst[j].bSolid;
        DrawStreamQuads(nFirst + (int)(4 * j), &s_vVertices[4 * j], end - j, stage, head.lpSrcSD->lpDT->lpTexture);
    }
    return true;
}

} // namespace

bool CollectBatchCopy(DDSURFACEDATA* lpDstSD, DDSURFACEDATA* lpSrcSD, int dx, int dy, int dw, int dh, int sx, int sy,
                      int sw, int sh, int nMode, bool bSolid)
{
    if (!s_DrawBatch.bOpen) return false;
    DDBATCHENTRY e = { KeyOf(lpSrcSD) + s_DrawBatch.nCount, lpDstSD, lpSrcSD, dx, dy, dw, dh, sx, sy, sw, sh, nMode,
                       lpDTCon->dwDrawColor, lpDTCon->dwColorOp, lpDTCon->dwAlphaOp, bSolid };
    ++s_DrawBatch.nCount;
    s_DrawBatch.vEntries.push_back(e);
    return true;
}

bool CollectBatchRect(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, D3DCOLOR dwColor)
{
    if (!s_RectBatch.bOpen) return false;
    s_RectBatch.vEntries.push_back({ lpDstSD, x, y, nWidth, nHeight, dwColor });
    return true;
}

void DDBeginRectBatch()
{
    if (!IsDirect3D()) return;
    s_RectBatch.bOpen = TRUE;
    s_RectBatch.vEntries.clear();
}

void DDFlushRectBatch()
{
    std::vector<RectEntry> vEntries;
    vEntries.swap(s_RectBatch.vEntries);
    s_RectBatch.bOpen = FALSE;
    DrawInGroups(vEntries, [](const RectEntry& a, const RectEntry& b) { return a.lpTarget == b.lpTarget; },
                 DrawRectGroup);
    // The list goes back empty with its room, for the next batch.
    vEntries.clear();
    s_RectBatch.vEntries.swap(vEntries);
}

void DDBeginBatch(BOOL bSort)
{
    if (!IsDirect3D()) return;
    s_DrawBatch.bOpen = TRUE;
    s_DrawBatch.bSort = bSort ? TRUE : FALSE;
    s_DrawBatch.vEntries.clear();
    s_DrawBatch.vKeys.clear();
    s_DrawBatch.nCount = 0;
}

void DDSetBatchKey(DDSURFACEDATA* lpSD)
{
    if (!IsDirect3D() || !s_DrawBatch.bOpen || !s_DrawBatch.bSort) return;
    for (const auto& key : s_DrawBatch.vKeys)
        if (key.first == lpSD) return;
    s_DrawBatch.vKeys.push_back({ lpSD, (int)(s_DrawBatch.vKeys.size() + 1) * KEY_STEP });
}

void DDFlushBatch()
{
    std::vector<DDBATCHENTRY> vEntries;
    vEntries.swap(s_DrawBatch.vEntries);
    BOOL bSort = s_DrawBatch.bSort;
    s_DrawBatch.vKeys.clear();
    s_DrawBatch.nCount = 0;
    s_DrawBatch.bOpen = FALSE;
    if (bSort) {
        std::sort(vEntries.begin(), vEntries.end(),
                  [](const DDBATCHENTRY& a, const DDBATCHENTRY& b) { return a.nKey < b.nKey; });
    }
    DrawInGroups(vEntries, SameGroup, DrawEntryGroup);
    vEntries.clear();
    s_DrawBatch.vEntries.swap(vEntries);
}
