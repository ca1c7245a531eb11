// Blank surfaces on both renderers, texture sizes adapted to the device, the list of Direct3D
// surfaces, surfaces kept by scenes in vectors and lists, and release.
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "game/engine/SurfaceLock.h"
#include "core/Report.h"
#include <d3dx9.h>

// Creates and releases surfaces for whichever renderer is active. DDCreateSurface chooses the
// branch; DDAllocSurfaceData gives the surface its renderer record, and on Direct3D a texture is
// made, falling back from video to system memory, and the surface's address is put on
// g_SurfaceList, which owns nothing. Surfaces kept in containers are paired by position with a
// DDBITMAPDATA record of how they were made. DDReleaseSurface undoes either branch and takes the
// surface off the list, so it must run before the DDSURFACEDATA itself goes away.
std::list<DDSURFACEDATA*> g_SurfaceList;

namespace {

// A texture that cannot be made even in system memory ends the run.
void ReportTextureFailure()
{
    if (lpDTCon && !lpDTCon->strTextureError.empty()) ErrorBoxF("%s", lpDTCon->strTextureError.c_str());
    CloseMainWindowOnFault();
}

BOOL CreateBlankTexture(DDSURFACEDATA* lpSD, int nWidth, int nHeight, DWORD bColorKey, DWORD bSystemMemory,
                        DWORD dwMemoryType, DDSURFACEDATA* lpDescOnly, BOOL bRecreate)
{
    DDAllocSurfaceData(lpSD);
    DTDATA* lpDT = lpSD->lpDT;
    // A recreate skips this: it would null the pointers that outlived the reset and hand out a new
    // number.
    if (!bRecreate) StartTextureRecord(lpSD, "OffScreen", "E", dwMemoryType, bColorKey, lpDescOnly != nullptr);
    // A description carries sizes but no texture, and it gets neither a number nor a place on the
    // list.
    if (lpDescOnly) {
        lpSD->nWidth = lpSD->nTexWidth = nWidth;
        lpSD->nHeight = lpSD->nTexHeight = nHeight;
        lpSD->bSystemMemory = bSystemMemory;
        return TRUE;
    }

    int nTexWidth = nWidth, nTexHeight = nHeight;
    DDAdjustTextureSize(&nTexWidth, &nTexHeight);
    // A size beyond the device's limits is only reported; creation is still tried.
    if (!DDCheckTextureSize(nTexWidth, nTexHeight))
        WriteReport("上記の理由でテクスチャの描画が失敗する可能性があります。(空)");
    if (lpDT->dwMemoryType == DTMEMORYTYPE_VIDEO_NORT) lpDT->dwMemoryType = DTMEMORYTYPE_VIDEO_RT;

    HRESULT hr;
    if (lpDT->dwMemoryType == DTMEMORYTYPE_VIDEO_RT) {
        lpDT->bRenderTarget = 1;
        hr = D3DXCreateTexture(g_lpDevice, nTexWidth, nTexHeight, 1, D3DUSAGE_RENDERTARGET, lpDTCon->TextureFormat,
                               D3DPOOL_DEFAULT, &lpDT->lpTexture);
        if (hr == D3DERR_OUTOFVIDEOMEMORY) {
            WriteReport("VRAM不足のためシステムメモリにテクスチャを作成します。(空)");
            lpDT->lpTexture = nullptr;
            // Changing the type sends a new surface into the system memory block below.
            lpDT->dwMemoryType = DTMEMORYTYPE_SYSTEM;
        } else if (FAILED(hr)) {
            lpDT->lpTexture = nullptr;
            return FALSE;
        }
    }
    // System memory textures survive a device reset, so a recreate keeps the one it has.
    if (lpDT->dwMemoryType == DTMEMORYTYPE_SYSTEM && !bRecreate) {
        lpDT->bRenderTarget = 0;
        hr = D3DXCreateTexture(g_lpDevice, nTexWidth, nTexHeight, 1, D3DUSAGE_DYNAMIC, lpDTCon->TextureFormat,
                               D3DPOOL_SYSTEMMEM, &lpDT->lpTexture);
        if (FAILED(hr)) {
            lpDT->lpTexture = nullptr;
            WriteReport("D3DXCreateTexture Err hr = %lx", (unsigned long)hr);
            ReportTextureFailure();
            return FALSE;
        }
    }
    // Also catches a memory type that neither block above handles.
    if (!lpDT->lpTexture) return FALSE;
    // A system texture kept through a reset still holds its level surface.
    if (lpDT->lpSurface) {
        lpDT->lpSurface->Release();
        lpDT->lpSurface = nullptr;
    }
    hr = lpDT->lpTexture->GetSurfaceLevel(0, &lpDT->lpSurface);
    if (FAILED(hr)) {
        lpDT->lpSurface = nullptr;
        WriteReport("GetSurfaceLevel Err hr = %lx", (unsigned long)hr);
        return FALSE;
    }
    lpDT->lpTexture->GetLevelDesc(0, &lpDT->Desc);
    // A render target texture in the default pool cannot be locked directly, so it gets a system
    // memory twin with the size and format of the real level 0. The twin survives a reset and is
    // not made again.
    if (lpDT->dwMemoryType == DTMEMORYTYPE_VIDEO_RT && !bRecreate) {
        hr = g_lpDevice->CreateOffscreenPlainSurface(lpDT->Desc.Width, lpDT->Desc.Height, lpDT->Desc.Format,
                                                     D3DPOOL_SYSTEMMEM, &lpDT->lpSystemSurface, nullptr);
        if (FAILED(hr)) {
            lpDT->lpSystemSurface = nullptr;
            WriteReport("CreateOffscreenPlainSurface Err hr = %lx", (unsigned long)hr);
            ReportTextureFailure();
            return FALSE;
        }
    }
    lpSD->nWidth = nWidth;
    lpSD->nHeight = nHeight;
    // Taken from the texture made, which may be larger than asked for; nWidth and nHeight keep the
    // picture's own size.
    lpSD->nTexWidth = (int)lpDT->Desc.Width;
    lpSD->nTexHeight = (int)lpDT->Desc.Height;
    lpSD->bSystemMemory = bSystemMemory;
    if (DDSetRenderTarget(lpSD)) g_lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, lpDTCon->dwOpaqueKey, 1.0f, 0);
    if (!bRecreate) g_SurfaceList.push_back(lpSD);
    return TRUE;
}

BOOL CreateBlankDirectDrawSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, DWORD bColorKey, DWORD bSystemMemory)
{
    DDAllocSurfaceData(lpSD);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = nWidth;
    desc.dwHeight = nHeight;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | (bSystemMemory ? DDSCAPS_SYSTEMMEMORY : 0);
    // A reference into the record, so CreateSurface fills the record directly; the record should
    // hold no surface yet, as the pointer is overwritten.
    IDirectDrawSurface7*& lpSurface = lpSD->lpDD->lpSurface;
    HRESULT hr = g_lpDD ? g_lpDD->CreateSurface(&desc, &lpSurface, nullptr) : E_FAIL;
    if (FAILED(hr)) {
        lpSurface = nullptr;
        if (bSystemMemory) {
            WriteReport("CreateSurface System Err");
            return FALSE;
        }
        desc.ddsCaps.dwCaps |= DDSCAPS_SYSTEMMEMORY;
        // Records where the pixels really ended up, not what was asked for.
        bSystemMemory = 1;
        if (!g_lpDD || FAILED(g_lpDD->CreateSurface(&desc, &lpSurface, nullptr))) {
            lpSurface = nullptr;
            WriteReport("CreateSurface Video -> System Err");
            return FALSE;
        }
    }
    if (bColorKey == 1) {
        // Equal low and high values make the key one colour, not a range.
        DDCOLORKEY key = { g_dwColorKey, g_dwColorKey };
        if (FAILED(lpSurface->SetColorKey(DDCKEY_SRCBLT, &key))) WriteReport("SetColorKey Err");
    }
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->bSystemMemory = bSystemMemory;
    DDFillRect(lpSD, 0, 0, nWidth, nHeight, 0);
    DDMovePixelsToSystemMemory(lpSD);
    return TRUE;
}

// Appends a surface and its creation record, then creates the surface; both stay appended.
template<class Surfaces, class Records>
BOOL CreateInContainers(Surfaces& surfaces, Records& records, int nWidth, int nHeight, DWORD bColorKey,
                        DWORD bSystemMemory, DWORD dwMemoryType, DDSURFACEDATA* lpDescOnly)
{
    // Appended before creation because g_SurfaceList stores the address: a surface made in a
    // temporary and then copied in would leave a dangling entry.
    surfaces.push_back(DDSURFACEDATA{});
    DDBITMAPDATA record = {};
    record.bColorKey = bColorKey;
    record.bSystemMemory = bSystemMemory;
    record.dwMemoryType = dwMemoryType;
    record.lpDescSource = lpDescOnly;
    // Appended even when creation then fails, so record n goes on describing surface n for
    // DDRemoveSurfaceFromList.
    records.push_back(record);
    if (DDCreateSurface(&surfaces.back(), nWidth, nHeight, bColorKey, bSystemMemory, dwMemoryType, lpDescOnly, FALSE))
        return TRUE;
    return DDSurfaceResult(DDSURFACE_CREATE_ERR);
}

} // namespace

void StartTextureRecord(DDSURFACEDATA* lpSD, const char* lpType, const char* lpFile, DWORD dwMemoryType,
                        DWORD bColorKey, bool bDescription)
{
    DTDATA* lpDT = lpSD->lpDT;
    CopyName(lpSD->szSurfaceType, lpType);
    // Compares addresses: a caller may pass the surface's own szFileName, which then needs no
    // copy.
    if (lpSD->szFileName != lpFile) CopyName(lpSD->szFileName, lpFile);
    lpDT->dwMemoryType = dwMemoryType;
    // Cleared without release, so no live texture may be held here.
    lpDT->lpSurface = nullptr;
    lpDT->lpSystemSurface = nullptr;
    lpDT->lpTexture = nullptr;
    lpDT->bColorKey = bColorKey == 1;
    if (!bDescription) lpDT->nNumber = lpDTCon->nSurfaceCounter++;
}

void DDAllocSurfaceData(DDSURFACEDATA* lpSD)
{
    // An existing record is kept, so repeated calls do no harm.
    if (IsDirect3D() && !lpSD->lpDT) lpSD->lpDT = new DTDATA{};
    if (IsDirectDraw() && !lpSD->lpDD) lpSD->lpDD = new DDDATA{};
}

BOOL DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, DWORD bColorKey, DWORD bSystemMemory,
                     DWORD dwMemoryType, DDSURFACEDATA* lpDescOnly, BOOL bRecreate)
{
    if (!lpSD) return FALSE;
    if (IsDirect3D())
        return CreateBlankTexture(lpSD, nWidth, nHeight, bColorKey, bSystemMemory, dwMemoryType, lpDescOnly, bRecreate);
    // DirectDraw has no use for dwMemoryType, lpDescOnly and bRecreate.
    if (IsDirectDraw()) return CreateBlankDirectDrawSurface(lpSD, nWidth, nHeight, bColorKey, bSystemMemory);
    return FALSE;
}

void DDAdjustTextureSize(int* lpWidth, int* lpHeight)
{
    if (!lpDTCon) return;
    auto nextPow2 = [](int n) {
        // Powers of two pass unchanged. For 600, high stops at 512 and the result is 1024.
        if (n <= 0 || (n & (n - 1)) == 0) return n;
        int high = 1;
        while (high <= n / 2) high <<= 1;
        return high * 2;
    };
    if (lpDTCon->bPow2) {
        *lpWidth = nextPow2(*lpWidth);
        *lpHeight = nextPow2(*lpHeight);
    }
    // Done after rounding, so 600 x 200 becomes 1024 x 256 and then 1024 x 1024.
    if (lpDTCon->bSquareOnly) *lpWidth = *lpHeight = std::max(*lpWidth, *lpHeight);
}

BOOL DDCheckTextureSize(int nWidth, int nHeight)
{
    if (!lpDTCon) return TRUE;
    BOOL bFits = TRUE;
    // The cast makes a negative size huge, so it fails the test. Both sides are checked to report
    // both.
    if ((unsigned)nWidth > lpDTCon->Caps.MaxTextureWidth) {
        WriteReport("このビデオカードでは横幅%dを超える画像はサポートされていません！", (int)lpDTCon->Caps.MaxTextureWidth);
        bFits = FALSE;
    }
    if ((unsigned)nHeight > lpDTCon->Caps.MaxTextureHeight) {
        WriteReport("このビデオカードでは縦幅%dを超える画像はサポートされていません！", (int)lpDTCon->Caps.MaxTextureHeight);
        bFits = FALSE;
    }
    return bFits;
}

BOOL DDCreateSurfaceInVector(cSurfaceVector& vSurfaces, cVector<DDBITMAPDATA>& vRecords, int nWidth, int nHeight,
                             DWORD bColorKey, DWORD bSystemMemory, DWORD dwMemoryType, DDSURFACEDATA* lpDescOnly)
{
    return CreateInContainers(vSurfaces, vRecords, nWidth, nHeight, bColorKey, bSystemMemory, dwMemoryType, lpDescOnly);
}

BOOL DDCreateSurfaceInList(cSurfaceList& lSurfaces, cList<DDBITMAPDATA>& lRecords, int nWidth, int nHeight,
                           DWORD bColorKey, DWORD bSystemMemory, DWORD dwMemoryType, DDSURFACEDATA* lpDescOnly)
{
    return CreateInContainers(lSurfaces, lRecords, nWidth, nHeight, bColorKey, bSystemMemory, dwMemoryType, lpDescOnly);
}

int DDRemoveSurfaceFromList(cSurfaceList& lSurfaces, cList<DDBITMAPDATA>& lRecords, DDSURFACEDATA* lpSD)
{
    auto record = lRecords.begin();
    for (auto it = lSurfaces.begin(); it != lSurfaces.end(); ++it) {
        if (&*it == lpSD) {
            // Release comes before erase, which destroys the node lpSD points to.
            DDReleaseSurface(lpSD);
            lSurfaces.erase(it);
            if (record != lRecords.end()) lRecords.erase(record);
            return 1;
        }
        // Steps in time with the surfaces; the end test covers a shorter record list.
        if (record != lRecords.end()) ++record;
    }
    return 0;
}

BOOL DDSurfaceResult(int nCode)
{
    switch (nCode) {
    case DDSURFACE_CREATE_ERR:    WriteEC("CREATESURFACE_ERR"); return FALSE;
    case DDSURFACE_LOADIMAGE_ERR: WriteEC("LOADIMAGE_ERR"); return FALSE;
    case DDSURFACE_COLORKEY_ERR:  WriteEC("SETCOLORKEY_ERR"); return FALSE;
    default:                      return TRUE;
    }
}

void DDReleaseSurface(DDSURFACEDATA* lpSD)
{
    if (!lpSD) return;
    if (DTDATA* lpDT = lpSD->lpDT) {
        // With lpAlias set, the texture, list entry and palette map are left alone and just this
        // record is freed.
        if (!lpSD->lpAlias) {
            if (lpDT->lpTexture) lpDT->lpTexture->Release();
            if (lpDT->lpSystemSurface) lpDT->lpSystemSurface->Release();
            if (lpDT->lpSurface) lpDT->lpSurface->Release();
            int nNumber = lpDT->nNumber;
            // Must run before lpDT is deleted, because the test reads the numbers of listed
            // surfaces and one of them may share lpDT. Matching by number also finds an entry
            // stored under another address.
            g_SurfaceList.remove_if([&](DDSURFACEDATA* lpListed) {
                return lpListed == lpSD || (lpListed->lpDT && lpListed->lpDT->nNumber == nNumber);
            });
            delete[] lpDT->lpPalMap;
        }
        delete lpDT;
        // Nulling the pointer lets a second release pass without effect.
        lpSD->lpDT = nullptr;
    }
    if (DDDATA* lpDD = lpSD->lpDD) {
        if (lpDD->lpSurface) lpDD->lpSurface->Release();
        delete[] lpDD->lpPalMap;
        delete lpDD;
        lpSD->lpDD = nullptr;
    }
}

void DDReleaseSurfaceVector(cSurfaceVector& vSurfaces)
{
    // The elements stay in the container, with their renderer records gone.
    for (auto& sd : vSurfaces) DDReleaseSurface(&sd);
}

void DDReleaseSurfaceList(cSurfaceList& lSurfaces)
{
    for (auto& sd : lSurfaces) DDReleaseSurface(&sd);
}
