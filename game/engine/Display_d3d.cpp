// The Direct3D 9 display: device set-up, render states, the virtual back buffer that screen
// effects draw into, and the present of each frame.
#include "game/engine/Draw.h"
#include "game/engine/DisplayWait.h"
#include "game/engine/Engine_local.h"
#include "game/engine/ThreadResult.h"
#include "core/Report.h"
#include <utility>

namespace {

DDFRAMELIMITER s_lpFrameLimiter;

// An event queued after each present in turn, which the device answers once it has done the frame
// (made when first needed, released before a reset and when the display closes).
const int PRESENT_MARKS = 2;
IDirect3DQuery9* s_lpPresentMarks[PRESENT_MARKS];
int s_nPresentMark;

// Direct3D's root object, made on a thread of its own ahead of the display: making it probes the
// driver and takes a good part of the start-up, which then runs beside the program's own. (Made
// beside a DirectDraw start-up it would hold that up: both probe the driver.) One not made in time
// is left to its thread, and released when both have gone on without it.
struct Direct3DObject {
    IDirect3D9* lpObject = nullptr;

    Direct3DObject() = default;
    Direct3DObject(const Direct3DObject&) = delete;
    Direct3DObject& operator=(Direct3DObject&& other)
    {
        std::swap(lpObject, other.lpObject);
        return *this;
    }
    ~Direct3DObject()
    {
        if (lpObject) lpObject->Release();
    }
};
const DWORD EARLY_OBJECT_LIMIT_MS = 10000;
cThreadResult<Direct3DObject> s_EarlyObject;

void MakeDirect3DObject(Direct3DObject& made, void*)
{
    made.lpObject = Direct3DCreate9(D3D_SDK_VERSION);
}

// Waits (bounded) for the object made ahead and takes it; nullptr when none was started or it was
// not made in time.
IDirect3D9* TakeEarlyObject()
{
    if (!s_EarlyObject.Started()) return nullptr;
    Direct3DObject taken;
    if (!s_EarlyObject.Finish(EARLY_OBJECT_LIMIT_MS, taken))
        WriteReport("Direct3D : the root object made ahead was not ready within %lu ms",
                    (unsigned long)EARLY_OBJECT_LIMIT_MS);
    return std::exchange(taken.lpObject, nullptr);
}

const DDCOLORMASKS MASKS_A1R5G5B5 = { 10, 5, 0, 15, 31, 31, 31, 1 };
const DDCOLORMASKS MASKS_A8R8G8B8 = { 16, 8, 0, 24, 255, 255, 255, 255 };
const DDCOLORMASKS MASKS_R5G6B5   = { 11, 5, 0, 16, 31, 63, 31, 0 };

void HideCursorCompletely()
{
    while (ShowCursor(FALSE) >= 0) {}
}

// With VSync the present waits for the display's blank, unless the frame rate is above the
// display's refresh: then each blank would hold play back, and frames go out as they are drawn.
// The frame limiter keeps the rate either way.
UINT PresentationIntervalFor(int nFps)
{
    bool bWait = g_Display.bVSync && (UINT)nFps <= lpDTCon->nRefreshHz;
    return bWait ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
}

// Windowed with VSync: ask the desktop for 60 Hz for the run of the program, when it allows it.
void RequestDesktop60Hz()
{
    DEVMODEA dm = {};
    dm.dmSize = sizeof(dm);
    dm.dmFields = DM_DISPLAYFREQUENCY;
    dm.dmDisplayFrequency = 60;
    if (ChangeDisplaySettingsA(&dm, CDS_TEST) != DISP_CHANGE_SUCCESSFUL) return;
    LONG result = ChangeDisplaySettingsA(&dm, CDS_FULLSCREEN);
    if (result != DISP_CHANGE_SUCCESSFUL) WriteReportAndEC("ChangeDisplaySettings Err = %lx", (unsigned long)result);
}

const char* FormatName(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_X8R8G8B8: return "X8R8G8B8";
    case D3DFMT_R5G6B5:   return "R5G6B5";
    case D3DFMT_A1R5G5B5: return "A1R5G5B5";
    default:              return "";
    }
}

// The BackBuffer record: the device's back buffer.
void SetUpBackBuffer(int nWidth, int nHeight)
{
    DDAllocSurfaceData(&BackBuffer);
    DTDATA* lpDT = BackBuffer.lpDT;
    BackBuffer.nWidth = BackBuffer.nTexWidth = nWidth;
    BackBuffer.nHeight = BackBuffer.nTexHeight = nHeight;
    BackBuffer.bSystemMemory = 0;
    CopyName(BackBuffer.szSurfaceType, "BackBuffer");
    lpDT->dwMemoryType = DTMEMORYTYPE_VIDEO_RT;
    lpDT->lpTexture = nullptr;
    lpDT->bColorKey = 0;
    lpDT->bRenderTarget = 1;
    g_lpDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &lpDT->lpSurface);
    lpDT->nNumber = 0;
    lpDTCon->nSurfaceCounter = 1;
    lpDTCon->nFontCounter = 0;
}

} // namespace

void DDSetFrameLimiter(DDFRAMELIMITER lpLimiter) { s_lpFrameLimiter = lpLimiter; }

void DDBeginDirect3DObject()
{
    s_EarlyObject.Start(MakeDirect3DObject, nullptr);   // without a thread the display makes its object itself
}

void DDReleaseDirect3DObject()
{
    if (IDirect3D9* lpObject = TakeEarlyObject()) lpObject->Release();
}

int DDInitDirect3D(HWND hWnd, int nWidth, int nHeight, int nBpp, int)
{
    // While the diagnostics are still being read the level is confirmed later (DDConfirmDirectXLevel).
    if (!DiagnosticsPending() && !DDConfirmDirectXLevel()) return 0;
    g_lpD3D = TakeEarlyObject();
    if (!g_lpD3D) g_lpD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!g_lpD3D) {
        WriteReportAndEC("ビデオカードがDirectX9をサポートしていません！");
        return 0;
    }
    lpDTCon = new DTCONTEXT{};
    lpDTCon->dwDrawColor = 0xFFFFFFFF;
    lpDTCon->dwColorOp = D3DTOP_MODULATE;
    lpDTCon->dwAlphaOp = D3DTOP_SELECTARG1;
    lpDTCon->bInScene = FALSE;

    D3DPRESENT_PARAMETERS pp = {};
    bool bWindow = g_Display.nWindowMode == 1;
    if (bWindow) {
        pp.Windowed = TRUE;
        pp.BackBufferWidth = 0;
        pp.BackBufferHeight = 0;
        pp.FullScreen_RefreshRateInHz = 0;
        if (g_Display.bVSync) RequestDesktop60Hz();
    } else {
        pp.Windowed = FALSE;
        pp.BackBufferWidth = nWidth;
        pp.BackBufferHeight = nHeight;
        pp.FullScreen_RefreshRateInHz = 60;
    }
    lpDTCon->nAdapter = D3DADAPTER_DEFAULT;
    lpDTCon->DeviceType = D3DDEVTYPE_HAL;
    D3DDISPLAYMODE mode = {};
    if (SUCCEEDED(g_lpD3D->GetAdapterDisplayMode(lpDTCon->nAdapter, &mode))) lpDTCon->nRefreshHz = mode.RefreshRate;
    if (!bWindow) lpDTCon->nRefreshHz = pp.FullScreen_RefreshRateInHz;
    if (!lpDTCon->nRefreshHz) lpDTCon->nRefreshHz = 60;
    pp.PresentationInterval = PresentationIntervalFor(60);
    lpDTCon->nWantedInterval = pp.PresentationInterval;
    if (FAILED(g_lpD3D->GetDeviceCaps(lpDTCon->nAdapter, lpDTCon->DeviceType, &lpDTCon->Caps)))
        WriteECF("GetDeviceCaps Err");
    lpDTCon->bPow2 = (lpDTCon->Caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    lpDTCon->bSquareOnly = (lpDTCon->Caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) != 0;
    lpDTCon->bDynamicTextures = (lpDTCon->Caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) != 0;

    switch (nBpp) {
    case 16:
        lpDTCon->BackBufferFormat = bWindow ? D3DFMT_A1R5G5B5 : D3DFMT_R5G6B5;
        g_BackBufferMasks = bWindow ? MASKS_A1R5G5B5 : MASKS_R5G6B5;
        lpDTCon->TextureFormat = D3DFMT_A1R5G5B5;
        g_SurfaceMasks = MASKS_A1R5G5B5;
        break;
    case 32:
        lpDTCon->BackBufferFormat = D3DFMT_X8R8G8B8;
        lpDTCon->TextureFormat = D3DFMT_A8R8G8B8;
        g_SurfaceMasks = MASKS_A8R8G8B8;
        break;
    default:
        return 0;
    }
    lpDTCon->DisplayFormat = lpDTCon->BackBufferFormat;

    pp.BackBufferFormat = lpDTCon->BackBufferFormat;
    pp.BackBufferCount = 1;
    pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    pp.SwapEffect = D3DSWAPEFFECT_COPY;
    pp.hDeviceWindow = nullptr;
    pp.EnableAutoDepthStencil = FALSE;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;

    const char* lpKind = "Device HAL-HARD";
    HRESULT hr = g_lpD3D->CreateDevice(lpDTCon->nAdapter, lpDTCon->DeviceType, hWnd,
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &g_lpDevice);
    if (FAILED(hr)) {
        lpKind = "Device HAL-SOFT";
        hr = g_lpD3D->CreateDevice(lpDTCon->nAdapter, lpDTCon->DeviceType, hWnd,
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &g_lpDevice);
    }
    lpDTCon->d3dpp = pp;
    if (FAILED(hr)) {
        g_lpDevice = nullptr;
        WriteECF("CreateDevice Err");
        return 0;
    }
    WriteReport("%s", lpKind);
    WriteReport("%s", FormatName(lpDTCon->BackBufferFormat));

    DDSetRenderStates();
    DDResetDrawColor();
    DDResetColorOp();
    DDResetAlphaOp();

    SetUpBackBuffer(nWidth, nHeight);
    DDSetVirBackBuffer(0);
    lpDTCon->bCopyingVir = FALSE;

    DDCreateSurface(&VirBackBuffer, nWidth, nHeight, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE);
    CopyName(VirBackBuffer.szSurfaceType, "VirBackBuffer");
    DDCreateSurface(&WorkSD, nWidth, nHeight, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE);
    CopyName(WorkSD.szSurfaceType, "WorkSD");

    if (!bWindow) HideCursorCompletely();
    return 1;
}

void DDSetRenderStates()
{
    if (!g_lpDevice) return;
    g_lpDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    g_lpDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
    g_lpDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    g_lpDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    g_lpDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    g_lpDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
    g_lpDevice->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    for (DWORD stage = 0; stage < 2; ++stage) {
        g_lpDevice->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        g_lpDevice->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        g_lpDevice->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        g_lpDevice->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
}

void DDSetVirBackBuffer(BOOL bOn)
{
    if (!lpDTCon) return;
    if (lpDTCon->bVirBackBuffer && !bOn && VirBackBuffer.lpDT && VirBackBuffer.lpDT->lpSurface)
        DDCopyVirBackBuffer(&BackBuffer, &VirBackBuffer);
    lpDTCon->bVirBackBuffer = bOn ? TRUE : FALSE;
}

int DDRedirectBackBuffer(DDSURFACEDATA** lplpSD)
{
    if (!lpDTCon || !lpDTCon->bVirBackBuffer || *lplpSD != &BackBuffer) return 0;
    *lplpSD = &VirBackBuffer;
    return 1;
}

DDSURFACEDATA* DDTakeVirBackBuffer()
{
    if (!lpDTCon || !lpDTCon->bVirBackBuffer) return nullptr;
    lpDTCon->bVirBackBuffer = FALSE;
    return &VirBackBuffer;
}

void DDCopyVirBackBuffer(DDSURFACEDATA* lpDstSD, DDSURFACEDATA* lpSrcSD)
{
    if (!lpDTCon) return;
    // In the plain draw colour the copy is the picture as it stands: the device copies it itself,
    // which a software renderer does far faster than it draws a quad over the whole screen.
    bool bPlain = lpDTCon->dwDrawColor == 0xFFFFFFFF &&
                  (lpDTCon->dwColorOp == D3DTOP_MODULATE || lpDTCon->dwColorOp == D3DTOP_SELECTARG1);
    if (bPlain && lpSrcSD->lpDT && lpSrcSD->lpDT->lpSurface && lpDstSD->lpDT && lpDstSD->lpDT->lpSurface &&
        lpSrcSD->nWidth == lpDstSD->nWidth && lpSrcSD->nHeight == lpDstSD->nHeight && DDBeginScene()) {
        FlushQuadRun();
        if (SUCCEEDED(g_lpDevice->StretchRect(lpSrcSD->lpDT->lpSurface, nullptr, lpDstSD->lpDT->lpSurface, nullptr,
                                              D3DTEXF_NONE)))
            return;
    }
    lpDTCon->bCopyingVir = TRUE;
    DDSetAlphaOp(D3DTOP_DISABLE);
    DDBltFast(lpDstSD, 0, 0, lpSrcSD->nWidth, lpSrcSD->nHeight, lpSrcSD, 0, 0, DDBLT_OPAQUE);
    DDResetAlphaOp();
    lpDTCon->bCopyingVir = FALSE;
}

void DDPresentAgain()
{
    if (!lpDTCon || !g_lpDevice) return;
    DDEndScene();
    g_lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
}

void DDReleasePresentMarks()
{
    for (IDirect3DQuery9*& lpMark : s_lpPresentMarks) {
        if (lpMark) lpMark->Release();
        lpMark = nullptr;
    }
}

namespace {

// The device may run ahead of the screen by the frames its presents queue: Wine's queues three,
// and its present then spins until the oldest is shown, taking the processor from the thread that
// shows it. So each present first waits until the device has done the frame before the last, as
// the DirectDraw window does (DDPresentToWindow): the mark queued after that frame is asked
// without waiting and the processor given away between asks, for at most the wait's limit. The
// present itself is asked the same way (D3DPRESENT_DONOTWAIT), where the device answers so.
HRESULT PresentWithoutSpinning(int nFps)
{
    IDirect3DQuery9*& lpMark = s_lpPresentMarks[s_nPresentMark];
    s_nPresentMark = (s_nPresentMark + 1) % PRESENT_MARKS;
    if (lpMark) DDWaitForDisplay([lpMark] { return lpMark->GetData(nullptr, 0, D3DGETDATA_FLUSH) != S_FALSE; },
                                 DDDisplayWaitLimit(nFps));
    IDirect3DSwapChain9* lpSwapChain = nullptr;
    HRESULT hr;
    if (SUCCEEDED(g_lpDevice->GetSwapChain(0, &lpSwapChain))) {
        auto present = [lpSwapChain](DWORD dwFlags) {
            return lpSwapChain->Present(nullptr, nullptr, nullptr, nullptr, dwFlags);
        };
        hr = DDCallWithoutSpinning(present, D3DPRESENT_DONOTWAIT, 0, nFps);
        lpSwapChain->Release();
    } else {
        hr = g_lpDevice->Present(nullptr, nullptr, nullptr, nullptr);
    }
    if (!lpMark) g_lpDevice->CreateQuery(D3DQUERYTYPE_EVENT, &lpMark);
    if (lpMark) lpMark->Issue(D3DISSUE_END);
    return hr;
}

} // namespace

int DDPresent(int nFps, int nInfo, DDSURFACEDATA* lpInfoSheet)
{
    if (!lpDTCon) return 1;
    // A rate that the present's wait no longer suits: the device is reset with the other wait
    // (the caller restores it as after a lost device) before anything more is shown.
    lpDTCon->nWantedInterval = PresentationIntervalFor(nFps);
    if (lpDTCon->nWantedInterval != lpDTCon->d3dpp.PresentationInterval) return 0;
    if (lpDTCon->bVirBackBuffer) DDCopyVirBackBuffer(&BackBuffer, &VirBackBuffer);
    if (!g_Display.bVSync && s_lpFrameLimiter) {
        while (!s_lpFrameLimiter(nFps, nInfo, lpInfoSheet)) {}
    }
    DDEndScene();
    HRESULT hr = PresentWithoutSpinning(nFps);
    if (hr == D3DERR_DEVICELOST) {
        if (g_Display.nWindowMode == 0) ShowWindow(g_Display.hWnd, SW_SHOWMINNOACTIVE);
        return 0;
    }
    return 1;
}
