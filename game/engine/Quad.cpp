// Direct3D drawing of one textured quad, the scene bracket and the render-target switch that
// every Direct3D drawing operation goes through.
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "core/Report.h"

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

HRESULT WriteQuad(IDirect3DVertexBuffer9* lpVB, const DDVERTEX v[4])
{
    if (!lpVB) return E_POINTER;
    void* lpData = nullptr;
    HRESULT hr = lpVB->Lock(0, DDQUAD_BYTES, &lpData, 0);
    if (FAILED(hr)) return hr;
    memcpy(lpData, v, DDQUAD_BYTES);
    lpVB->Unlock();
    return D3D_OK;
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

int DrawQuad(DDSURFACEDATA* lpDstSD, DDSURFACEDATA* lpBufferSD, IDirect3DTexture9* lpTexture, const DDVERTEX v[4],
             const QuadStage& stage, const D3DRECT* lpClear, D3DCOLOR dwClear, HRESULT* lpHr)
{
    if (!lpBufferSD->lpDT || !lpBufferSD->lpDT->lpVertexBuffer) return QUAD_NOT_DRAWN;
    IDirect3DVertexBuffer9* lpVB = lpBufferSD->lpDT->lpVertexBuffer;
    HRESULT hr = WriteQuad(lpVB, v);
    if (FAILED(hr)) {
        if (lpHr) *lpHr = hr;
        return QUAD_LOCK_FAILED;
    }
    if (!DDBeginScene() || !DDSetRenderTarget(lpDstSD)) return QUAD_NOT_DRAWN;
    if (lpClear) g_lpDevice->Clear(1, lpClear, D3DCLEAR_TARGET, dwClear, 1.0f, 0);
    SetQuadStage(stage);
    g_lpDevice->SetTexture(0, lpTexture);
    g_lpDevice->SetStreamSource(0, lpVB, 0, sizeof(DDVERTEX));
    g_lpDevice->SetFVF(DDVERTEX_FVF);
    g_lpDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    return DDSetRenderTarget(lpDTCon->lpRestTarget);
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
    g_lpDevice->EndScene();
    lpDTCon->bInScene = FALSE;
}

int DDSetRenderTarget(DDSURFACEDATA* lpSD)
{
    if (!g_lpDevice || !lpSD || !IsRenderTargetTexture(lpSD) || !lpSD->lpDT->lpSurface) return 0;
    HRESULT hr = g_lpDevice->SetRenderTarget(0, lpSD->lpDT->lpSurface);
    if (FAILED(hr)) {
        WriteReportAndEC("SetRenderTarget Err %lx (%s)", (unsigned long)hr, lpSD->szFileName);
        return 0;
    }
    return 1;
}
