// Direct3D drawing of one textured quad, the stream of quad vertices every draw takes its
// vertices from, the run that holds single quads back to draw them together, the scene bracket
// and the render-target switch that every Direct3D drawing operation goes through.
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "core/Report.h"
#include <vector>

void MakeQuad(DDVERTEX v[4], float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              D3DCOLOR dwColor)
{
    v[0] = { x0, y0, 0.0f, 1.0f, dwColor, u0, v0 };
    v[1] = { x0, y1, 0.0f, 1.0f, dwColor, u0, v1 };
    v[2] = { x1, y0, 0.0f, 1.0f, dwColor, u1, v0 };
    v[3] = { x1, y1, 0.0f, 1.0f, dwColor, u1, v1 };
}

void MakeCopyQuad(DDVERTEX v[4], int dx, int dy, int dw, int dh, const DDSURFACEDATA* lpSrcSD, int sx, int sy,
                  int sw, int sh, D3DCOLOR dwColor)
{
    float tw = lpSrcSD->nTexWidth > 0 ? (float)lpSrcSD->nTexWidth : 1.0f;
    float th = lpSrcSD->nTexHeight > 0 ? (float)lpSrcSD->nTexHeight : 1.0f;
    MakeQuad(v, dx - 0.5f, dy - 0.5f, dx + dw - 0.5f, dy + dh - 0.5f, sx / tw, sy / th, (sx + sw) / tw,
             (sy + sh) / th, dwColor);
}

namespace {

IDirect3DSurface9* s_lpDeviceTarget;   // the surface the device draws into
bool               s_bRefuseNextTarget; // a test's refusal of the next switch

// Every quad comes from one dynamic vertex buffer: a draw appends its vertices behind those the
// device may still be reading, so it never waits for an earlier draw, and a pass that reaches the
// end discards the buffer and starts again at its beginning. One index buffer holds the triangle
// pairs of the longest run of quads one draw call takes.
struct QuadStream {
    IDirect3DVertexBuffer9* lpVB = nullptr;
    IDirect3DIndexBuffer9*  lpIB = nullptr;
    size_t                  nNext = 0;          // quads written in this pass

    bool Create()
    {
        if (FAILED(g_lpDevice->CreateVertexBuffer((UINT)(MAX_STREAM_QUADS * DDQUAD_BYTES),
                                                  D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, DDVERTEX_FVF, D3DPOOL_DEFAULT,
                                                  &lpVB, nullptr))) {
            lpVB = nullptr;
            WriteReportAndEC("CreateVertexBuffer Err");
            return false;
        }
        WORD* lpIndices = nullptr;
        if (FAILED(g_lpDevice->CreateIndexBuffer((UINT)(MAX_STREAM_QUADS * 6 * sizeof(WORD)), D3DUSAGE_WRITEONLY,
                                                 D3DFMT_INDEX16, D3DPOOL_MANAGED, &lpIB, nullptr)) ||
            FAILED(lpIB->Lock(0, 0, (void**)&lpIndices, 0))) {
            Release();
            return false;
        }
        // Each quad's strip (top-left, bottom-left, top-right, bottom-right) as two triangles.
        for (size_t j = 0; j < MAX_STREAM_QUADS; ++j) {
            WORD v = (WORD)(4 * j);
            const WORD quad[6] = { v, (WORD)(v + 1), (WORD)(v + 2), (WORD)(v + 2), (WORD)(v + 1), (WORD)(v + 3) };
            memcpy(lpIndices + 6 * j, quad, sizeof(quad));
        }
        lpIB->Unlock();
        nNext = 0;
        return true;
    }
    void Release()
    {
        if (lpVB) lpVB->Release();
        if (lpIB) lpIB->Release();
        lpVB = nullptr;
        lpIB = nullptr;
        nNext = 0;
    }
} s_Stream;

// Writes quads into the stream: the index of the first vertex, or -1 (the code in *lpHr when the
// lock failed).
int WriteStream(const DDVERTEX* v, size_t nQuads, HRESULT* lpHr)
{
    if (nQuads == 0 || nQuads > MAX_STREAM_QUADS) return -1;
    if (!s_Stream.lpVB && !s_Stream.Create()) return -1;
    if (s_Stream.nNext + nQuads > MAX_STREAM_QUADS) s_Stream.nNext = 0;
    DWORD dwFlags = s_Stream.nNext == 0 ? D3DLOCK_DISCARD : D3DLOCK_NOOVERWRITE;
    void* lpData = nullptr;
    HRESULT hr = s_Stream.lpVB->Lock((UINT)(s_Stream.nNext * DDQUAD_BYTES), (UINT)(nQuads * DDQUAD_BYTES), &lpData,
                                     dwFlags);
    if (FAILED(hr)) {
        if (lpHr) *lpHr = hr;
        return -1;
    }
    memcpy(lpData, v, nQuads * DDQUAD_BYTES);
    s_Stream.lpVB->Unlock();
    int nFirst = (int)(s_Stream.nNext * 4);
    s_Stream.nNext += nQuads;
    return nFirst;
}

bool SameStage(const QuadStage& a, const QuadStage& b)
{
    return a.dwColorOp == b.dwColorOp && a.dwColorArg1 == b.dwColorArg1 && a.dwColorArg2 == b.dwColorArg2 &&
           a.dwAlphaOp == b.dwAlphaOp && a.dwAlphaArg1 == b.dwAlphaArg1 && a.dwAlphaArg2 == b.dwAlphaArg2 &&
           a.bTextureFactor == b.bTextureFactor && (!a.bTextureFactor || a.dwTextureFactor == b.dwTextureFactor) &&
           a.bSolid == b.bSolid;
}

// The stage a quad is drawn with: taking the texture alone equals modulating it by a diffuse of
// full value, so a copy in the plain draw colour and a translucent one share one stage and can
// share a draw call.
QuadStage RunStageOf(QuadStage stage, const DDVERTEX v[4])
{
    bool bOpaque = true, bWhite = true;
    for (int i = 0; i < 4; ++i) {
        bOpaque = bOpaque && (v[i].dwColor >> 24) == 0xFF;
        bWhite = bWhite && (v[i].dwColor & 0xFFFFFF) == 0xFFFFFF;
    }
    if (bOpaque && stage.dwAlphaOp == D3DTOP_SELECTARG1 && stage.dwAlphaArg1 == D3DTA_TEXTURE) {
        stage.dwAlphaOp = D3DTOP_MODULATE;
        stage.dwAlphaArg2 = D3DTA_DIFFUSE;
    }
    if (bWhite && stage.dwColorOp == D3DTOP_SELECTARG1 && stage.dwColorArg1 == D3DTA_TEXTURE) {
        stage.dwColorOp = D3DTOP_MODULATE;
        stage.dwColorArg2 = D3DTA_DIFFUSE;
    }
    return stage;
}

// Single quads wait in the run while they share the target, the texture and the stage, and go to
// the device in one draw call before anything else uses it (another draw, a target switch, a
// clear, a lock, the end of the scene): they are drawn in the order they came, so the picture is
// the one quads drawn one by one give. The run holds its target and texture until it is drawn.
struct QuadRun {
    IDirect3DSurface9*    lpTarget = nullptr;
    IDirect3DTexture9*    lpTexture = nullptr;
    QuadStage             stage = {};
    std::vector<DDVERTEX> vVertices;

    bool Empty() const { return vVertices.empty(); }
    size_t Quads() const { return vVertices.size() / 4; }
    bool Takes(IDirect3DSurface9* lpNextTarget, IDirect3DTexture9* lpNextTexture, const QuadStage& next) const
    {
        return !Empty() && lpNextTarget == lpTarget && lpNextTexture == lpTexture && SameStage(next, stage);
    }
    void Start(IDirect3DSurface9* lpNextTarget, IDirect3DTexture9* lpNextTexture, const QuadStage& next)
    {
        lpTarget = lpNextTarget;
        lpTexture = lpNextTexture;
        stage = next;
        lpTarget->AddRef();
        if (lpTexture) lpTexture->AddRef();
    }
    void Drop()
    {
        if (Empty()) return;
        lpTarget->Release();
        if (lpTexture) lpTexture->Release();
        lpTarget = nullptr;
        lpTexture = nullptr;
        vVertices.clear();
    }
} s_Run;

void SetQuadStage(const QuadStage& stage)
{
    if (stage.bTextureFactor) g_lpDevice->SetRenderState(D3DRS_TEXTUREFACTOR, stage.dwTextureFactor);
    g_lpDevice->SetTextureStageState(0, D3DTSS_COLOROP, stage.dwColorOp);
    g_lpDevice->SetTextureStageState(0, D3DTSS_COLORARG1, stage.dwColorArg1);
    g_lpDevice->SetTextureStageState(0, D3DTSS_COLORARG2, stage.dwColorArg2);
    g_lpDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, stage.dwAlphaOp);
    g_lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, stage.dwAlphaArg1);
    g_lpDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, stage.dwAlphaArg2);
}

// Quads drawn in the stage cover what lies under them whole: the alpha operation is off and every
// vertex is at full alpha, so blending would give each source pixel unchanged.
bool CoversWhole(const QuadStage& stage, const DDVERTEX* v, size_t nQuads)
{
    if (stage.dwAlphaOp != D3DTOP_DISABLE) return false;
    for (size_t i = 0; i < 4 * nQuads; ++i)
        if ((v[i].dwColor >> 24) != 0xFF) return false;
    return true;
}

} // namespace

void FlushQuadRun()
{
    if (s_Run.Empty()) return;
    HRESULT hr = S_OK;
    int nFirst = WriteStream(s_Run.vVertices.data(), s_Run.Quads(), &hr);
    if (nFirst < 0) {
        WriteECF("Lock Err %lx", (unsigned long)hr);
    } else if (FAILED(hr = g_lpDevice->SetRenderTarget(0, s_Run.lpTarget))) {
        WriteReportAndEC("SetRenderTarget Err %lx", (unsigned long)hr);
    } else {
        s_lpDeviceTarget = s_Run.lpTarget;
        DrawStreamQuads(nFirst, s_Run.vVertices.data(), s_Run.Quads(), s_Run.stage, s_Run.lpTexture);
    }
    s_Run.Drop();
}

int AppendQuads(const DDVERTEX* v, size_t nQuads, HRESULT* lpHr)
{
    FlushQuadRun();
    return WriteStream(v, nQuads, lpHr);
}

void DrawStreamQuads(int nFirstVertex, const DDVERTEX* v, size_t nQuads, const QuadStage& stage,
                     IDirect3DBaseTexture9* lpTexture)
{
    SetQuadStage(stage);
    g_lpDevice->SetTexture(0, lpTexture);
    g_lpDevice->SetStreamSource(0, s_Stream.lpVB, 0, sizeof(DDVERTEX));
    g_lpDevice->SetIndices(s_Stream.lpIB);
    g_lpDevice->SetFVF(DDVERTEX_FVF);
    // Without blending a software renderer writes the pixels without reading the target first.
    bool bOpaque = stage.bSolid || CoversWhole(stage, v, nQuads);
    if (bOpaque) g_lpDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    g_lpDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, nFirstVertex, 0, (UINT)(4 * nQuads), 0, (UINT)(2 * nQuads));
    if (bOpaque) g_lpDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
}

void DDReleaseQuadStream()
{
    s_Run.Drop();
    s_Stream.Release();
}

QuadStage CopyStage(DWORD dwColorOp, DWORD dwAlphaOp)
{
    return { dwColorOp, D3DTA_TEXTURE, D3DTA_DIFFUSE, dwAlphaOp, D3DTA_TEXTURE, D3DTA_DIFFUSE, false, 0 };
}

QuadStage FactorStage(D3DCOLOR dwFactor)
{
    return { D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_TFACTOR, true,
             dwFactor };
}

int DrawQuad(DDSURFACEDATA* lpDstSD, IDirect3DTexture9* lpTexture, const DDVERTEX v[4], const QuadStage& stage,
             const D3DRECT* lpClear, D3DCOLOR dwClear)
{
    if (!DDBeginScene() || !IsRenderTargetTexture(lpDstSD) || !lpDstSD->lpDT->lpSurface) return QUAD_NOT_DRAWN;
    IDirect3DSurface9* lpTarget = lpDstSD->lpDT->lpSurface;
    QuadStage runStage = RunStageOf(stage, v);
    if (lpClear || !s_Run.Takes(lpTarget, lpTexture, runStage)) {
        FlushQuadRun();
        if (lpClear) {
            if (!DDSetRenderTarget(lpDstSD)) return QUAD_NOT_DRAWN;
            g_lpDevice->Clear(1, lpClear, D3DCLEAR_TARGET, dwClear, 1.0f, 0);
        }
        s_Run.Start(lpTarget, lpTexture, runStage);
    }
    s_Run.vVertices.insert(s_Run.vVertices.end(), v, v + 4);
    if (s_Run.Quads() == MAX_STREAM_QUADS) FlushQuadRun();
    return 1;
}

D3DCOLOR TransparentARGB(const DDSURFACEDATA* lpSD)
{
    return lpSD == &BackBuffer ? lpDTCon->dwOpaqueKey : lpDTCon->dwTransmit;
}

int DDBeginScene()
{
    if (!g_lpDevice || !lpDTCon) return 0;
    if (lpDTCon->bInScene) return 1;
    HRESULT hr = g_lpDevice->BeginScene();
    if (FAILED(hr)) {
        WriteReportAndEC("BeginScene Err %lx", (unsigned long)hr);
        return 0;
    }
    lpDTCon->bInScene = TRUE;
    return 1;
}

void DDEndScene()
{
    if (!g_lpDevice || !lpDTCon || !lpDTCon->bInScene) return;
    FlushQuadRun();
    g_lpDevice->EndScene();
    lpDTCon->bInScene = FALSE;
}

int DDSetRenderTarget(DDSURFACEDATA* lpSD)
{
    if (!g_lpDevice || !lpSD || !IsRenderTargetTexture(lpSD) || !lpSD->lpDT->lpSurface) return 0;
    FlushQuadRun();
    HRESULT hr = s_bRefuseNextTarget ? D3DERR_INVALIDCALL : g_lpDevice->SetRenderTarget(0, lpSD->lpDT->lpSurface);
    s_bRefuseNextTarget = false;
    if (FAILED(hr)) {
        WriteReportAndEC("SetRenderTarget Err %lx (%s)", (unsigned long)hr, lpSD->szFileName);
        return 0;
    }
    s_lpDeviceTarget = lpSD->lpDT->lpSurface;
    return 1;
}

void DDRefuseNextRenderTargetForTest() { s_bRefuseNextTarget = true; }

void DDForgetRenderTarget() { s_lpDeviceTarget = nullptr; }

void DDLeaveRenderTarget(DDSURFACEDATA* lpSD)
{
    FlushQuadRun();
    if (!lpSD->lpDT || lpSD->lpDT->lpSurface != s_lpDeviceTarget || lpSD == &BackBuffer) return;
    if (BackBuffer.lpDT && BackBuffer.lpDT->lpSurface && SUCCEEDED(g_lpDevice->SetRenderTarget(0, BackBuffer.lpDT->lpSurface)))
        s_lpDeviceTarget = BackBuffer.lpDT->lpSurface;
}
