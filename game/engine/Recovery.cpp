// Recovery after a lost display: on Direct3D the device is reset and every listed surface built
// again (pictures from their files, blank surfaces marked for their owners to redraw); on
// DirectDraw the lost surfaces of the primary chain and the system table are restored and
// refilled. Font caches are rebuilt on both.
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "game/engine/Font.h"
#include "core/Report.h"

namespace {

bool s_bSimulateLoss;

// Takes the test's simulated loss, once.
bool TakeSimulatedLoss()
{
    bool bLoss = s_bSimulateLoss;
    s_bSimulateLoss = false;
    return bLoss;
}

void ReleaseDefaultPoolParts(DDSURFACEDATA* lpSD)
{
    DTDATA* lpDT = lpSD->lpDT;
    if (!lpDT || lpDT->dwMemoryType == DTMEMORYTYPE_SYSTEM) return;
    if (lpDT->lpTexture) lpDT->lpTexture->Release();
    if (lpDT->lpSurface) lpDT->lpSurface->Release();
    lpDT->lpTexture = nullptr;
    lpDT->lpSurface = nullptr;
}

bool IsBlank(const DDSURFACEDATA* lpSD) { return !lpSD->szFileName[0] || strcmp(lpSD->szFileName, "E") == 0; }

void RestoreFonts()
{
    for (Font* lpFont : GetFontList()) lpFont->Restore();
}

} // namespace

void DDSimulateDisplayLossForTest() { s_bSimulateLoss = true; }

int DDRestoreSurface()
{
    WriteECF("Restore In");
    if (!lpDTCon) {
        WriteECF("DDではDDRestoreSurfaceは未対応");
        return 1;
    }
    // A device that is still lost (or not lost at all) keeps everything it has: the next
    // attempt finds the same state. One whose present is to wait otherwise is reset all the same.
    HRESULT hrLevel = g_lpDevice->TestCooperativeLevel();
    if (TakeSimulatedLoss()) hrLevel = D3DERR_DEVICENOTRESET;
    bool bNewInterval = lpDTCon->nWantedInterval != lpDTCon->d3dpp.PresentationInterval;
    if (hrLevel != D3DERR_DEVICENOTRESET && !(hrLevel == D3D_OK && bNewInterval)) {
        WriteECF("復旧失敗…リセット可能な状態ではありません…");
        return 0;
    }
    // No texture of ours may stay the device's target through the reset.
    if (BackBuffer.lpDT && BackBuffer.lpDT->lpSurface) g_lpDevice->SetRenderTarget(0, BackBuffer.lpDT->lpSurface);
    DDForgetRenderTarget();
    for (DDSURFACEDATA* lpSD : g_SurfaceList) ReleaseDefaultPoolParts(lpSD);
    DDReleaseQuadStream();
    DDReleasePresentMarks();
    int i = 0;
    for (Font* lpFont : GetFontList()) {
        WriteECF("Font i = %d", i++);
        HRESULT hrFont = lpFont->m_lpD3DXFont ? lpFont->m_lpD3DXFont->OnLostDevice() : S_OK;
        HRESULT hrSprite = lpFont->m_lpSprite ? lpFont->m_lpSprite->OnLostDevice() : S_OK;
        if (hrFont || hrSprite) WriteECF("lpFont->OnLostDevice hr = %ld", (long)(hrFont ? hrFont : hrSprite));
    }
    if (BackBuffer.lpDT && BackBuffer.lpDT->lpSurface) {
        BackBuffer.lpDT->lpSurface->Release();
        BackBuffer.lpDT->lpSurface = nullptr;
    }
    WriteECF("a-");
    WriteECF("a");
    DDEndScene();
    lpDTCon->d3dpp.PresentationInterval = lpDTCon->nWantedInterval;
    D3DPRESENT_PARAMETERS pp = lpDTCon->d3dpp;
    if (FAILED(g_lpDevice->Reset(&pp))) return 0;
    DDSetRenderStates();
    if (BackBuffer.lpDT) g_lpDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &BackBuffer.lpDT->lpSurface);

    i = 0;
    for (DDSURFACEDATA* lpSD : g_SurfaceList) {
        WriteECF("i = %d lpSD->szSurfaceType = %s lpSD->szFileName = %s Size = (%d,%d)", i++, lpSD->szSurfaceType,
                 lpSD->szFileName, lpSD->nWidth, lpSD->nHeight);
        DTDATA* lpDT = lpSD->lpDT;
        if (!IsBlank(lpSD)) {
            if (DDCreateSurfaceFromFile(lpSD, lpSD->szFileName, lpDT->bColorKey, g_Display.nBpp, lpSD->bSystemMemory,
                                        lpDT->dwMemoryType, lpSD->lpAlias, 0, lpSD->nMirrorWidth, lpSD->nMirrorHeight,
                                        TRUE) != 0)
                WriteECF("Err");
        } else {
            if (!DDCreateSurface(lpSD, lpSD->nWidth, lpSD->nHeight, lpDT->bColorKey, lpSD->bSystemMemory,
                                 lpDT->dwMemoryType, lpSD->lpAlias, TRUE))
                WriteECF("Err");
            lpSD->bLost = 1;
        }
    }
    RestoreFonts();
    if (g_Display.nWindowMode == 0) ShowWindow(g_Display.hWnd, SW_SHOWNORMAL);
    WriteECF("Restore Out");
    return 1;
}

BOOL DDRestore()
{
    if (lpDTCon) {
        WriteECF("D3DではDDRestoreは未対応");
        return TRUE;
    }
    IDirectDrawSurface7* lpPrimary = DDSurfaceOf(&g_PrimarySD);
    if (!lpPrimary) return TRUE;
    bool bSimulated = TakeSimulatedLoss();
    auto isLost = [&](IDirectDrawSurface7* lpSurface) {
        return bSimulated || lpSurface->IsLost() == DDERR_SURFACELOST;
    };
    if (!isLost(lpPrimary)) return TRUE;
    lpPrimary->Restore();
    if (IDirectDrawSurface7* lpBack = DDSurfaceOf(&BackBuffer)) {
        if (isLost(lpBack)) lpBack->Restore();
    }
    for (int i = 0; g_Display.lpSystemSurfaces && i < g_Display.nSystemCount; ++i) {
        DDSURFACEDATA* lpSD = &g_Display.lpSystemSurfaces[i];
        IDirectDrawSurface7* lpSurface = DDSurfaceOf(lpSD);
        if (!lpSurface) continue;
        if (isLost(lpSurface)) lpSurface->Restore();
        if (lpSD->bSystemMemory) continue;
        if (IsBlank(lpSD)) lpSD->bLost = 1;
        else DDReloadBitmap(lpSD, g_Display.nBpp);
    }
    if (g_Display.nBpp == 8 && g_lpDDPalette) g_lpDDPalette->SetEntries(0, 0, 256, g_BasePalette);
    RestoreFonts();
    return TRUE;
}
