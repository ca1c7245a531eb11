// The DirectDraw 7 display: full screen with a flipping chain, or a window with a clipper and an
// off-screen back buffer, and the window's present. Each step that fails writes its line to the
// report log and gives the code that DDInitResult names.
#include "game/engine/Display.h"
#include "game/engine/DisplayWait.h"
#include "game/engine/Engine_local.h"
#include "core/Report.h"

namespace {

enum {
    INIT_OK = 0,
    INIT_CREATEEX_ERR = 1,
    INIT_SETCOOPLEVEL_ERR = 2,
    INIT_SETDISPLAYMODE_ERR = 3,
    INIT_CREATESURFACE_ERR = 4,
    INIT_GETATTACHEDSURFACE_ERR = 5,
    INIT_CREATEPALETTE_ERR = 6,
    INIT_SETPALETTE_ERR = 7,
    INIT_CLIPPER_ERR = 10,
    INIT_SETHWND_ERR = 11,
    INIT_SETCLIPPER_ERR = 12,
};

int Fail(int nCode, const char* lpText)
{
    WriteReportAndEC("%s", lpText);
    return nCode;
}

int CreateDirectDraw()
{
    if (FAILED(DirectDrawCreateEx(nullptr, (void**)&g_lpDD, IID_IDirectDraw7, nullptr))) {
        g_lpDD = nullptr;
        return Fail(INIT_CREATEEX_ERR, "DirectDrawCreateEx Err");
    }
    return INIT_OK;
}

int CreatePrimary(DWORD dwCaps, DWORD dwBackBuffers)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | (dwBackBuffers ? DDSD_BACKBUFFERCOUNT : 0);
    desc.ddsCaps.dwCaps = dwCaps;
    desc.dwBackBufferCount = dwBackBuffers;
    DDAllocSurfaceData(&g_PrimarySD);
    if (FAILED(g_lpDD->CreateSurface(&desc, &g_PrimarySD.lpDD->lpSurface, nullptr))) {
        g_PrimarySD.lpDD->lpSurface = nullptr;
        return Fail(INIT_CREATESURFACE_ERR, "Primary CreateSurface Err");
    }
    return INIT_OK;
}

// The 256-entry palette; its real colours come later from the palette file.
int CreatePalette(bool bWindow)
{
    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i) {
        bool bSystem = bWindow && (i < 10 || i >= 246);
        entries[i].peRed = (BYTE)i;
        entries[i].peGreen = bSystem ? 0 : (BYTE)i;
        entries[i].peBlue = 0;
        entries[i].peFlags = bSystem ? PC_EXPLICIT : PC_RESERVED;
    }
    if (!bWindow) entries[0].peBlue = 255;
    if (FAILED(g_lpDD->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &g_lpDDPalette, nullptr))) {
        g_lpDDPalette = nullptr;
        return Fail(INIT_CREATEPALETTE_ERR, "CreatePalette Err");
    }
    return INIT_OK;
}

// Above 8 bits the colour masks come from the primary surface; at 8 bits the palette is its own.
int ApplyDepth(int nBpp)
{
    if (nBpp > 8) {
        DDInitColorMasks(&g_SurfaceMasks);
        return INIT_OK;
    }
    if (FAILED(g_PrimarySD.lpDD->lpSurface->SetPalette(g_lpDDPalette))) return Fail(INIT_SETPALETTE_ERR, "SetPalette Err");
    return INIT_OK;
}

void SetSurfaceSize(DDSURFACEDATA& sd, int nWidth, int nHeight, DWORD bSystemMemory)
{
    sd.nWidth = sd.nTexWidth = nWidth;
    sd.nHeight = sd.nTexHeight = nHeight;
    sd.bSystemMemory = bSystemMemory;
}

} // namespace

int DDInitFullScreen(HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBuffers)
{
    SetSurfaceSize(g_PrimarySD, nWidth, nHeight, 0);
    SetSurfaceSize(BackBuffer, nWidth, nHeight, 0);
    SetSurfaceSize(g_ScreenCopySD, nWidth, nHeight, 1);
    int nCode = CreateDirectDraw();
    if (nCode) return nCode;
    if (FAILED(g_lpDD->SetCooperativeLevel(hWnd, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT)))
        return Fail(INIT_SETCOOPLEVEL_ERR, "SetCooperativeLevel Err");
    HRESULT hr;
    if (g_Display.bVSyncRefresh) {
        hr = g_lpDD->SetDisplayMode(nWidth, nHeight, nBpp, g_Display.nRefreshRate, 0);
        if (FAILED(hr)) hr = g_lpDD->SetDisplayMode(nWidth, nHeight, nBpp, 0, 0);
    } else {
        hr = g_lpDD->SetDisplayMode(nWidth, nHeight, nBpp, 0, 0);
    }
    if (FAILED(hr)) return Fail(INIT_SETDISPLAYMODE_ERR, "SetDisplayMode Err");

    nCode = CreatePrimary(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX, nBackBuffers == 1 ? 1 : 2);
    if (nCode) return nCode;
    DDSCAPS2 caps = {};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    DDAllocSurfaceData(&BackBuffer);
    if (FAILED(g_PrimarySD.lpDD->lpSurface->GetAttachedSurface(&caps, &BackBuffer.lpDD->lpSurface))) {
        BackBuffer.lpDD->lpSurface = nullptr;
        return Fail(INIT_GETATTACHEDSURFACE_ERR, "GetAttachedSurface Err");
    }
    if (!DDCreateSurface(&g_ScreenCopySD, nWidth, nHeight, 0, 1, DTMEMORYTYPE_SYSTEM, nullptr, FALSE))
        return INIT_CREATESURFACE_ERR;
    nCode = CreatePalette(false);
    if (nCode) return nCode;
    nCode = ApplyDepth(nBpp);
    if (nCode) return nCode;
    while (ShowCursor(FALSE) >= 0) {}
    return INIT_OK;
}

int DDInitWindow(HWND hWnd)
{
    DDUpdateClientRect();
    int nWidth = g_rcClient.right - g_rcClient.left;
    int nHeight = g_rcClient.bottom - g_rcClient.top;
    SetSurfaceSize(g_PrimarySD, nWidth, nHeight, 0);
    SetSurfaceSize(BackBuffer, nWidth, nHeight, 1);
    SetSurfaceSize(g_ScreenCopySD, nWidth, nHeight, 1);
    // In a window every surface takes the desktop's format, so the desktop's depth is the
    // display's depth whatever the settings asked for.
    HDC hDC = GetDC(hWnd);
    int nDesktopBpp = GetDeviceCaps(hDC, BITSPIXEL);
    ReleaseDC(hWnd, hDC);
    g_Display.nBpp = nDesktopBpp;
    g_Display.nBytesPerPixel = nDesktopBpp / 8;

    int nCode = CreateDirectDraw();
    if (nCode) return nCode;
    if (FAILED(g_lpDD->SetCooperativeLevel(hWnd, DDSCL_NORMAL))) return Fail(INIT_SETCOOPLEVEL_ERR, "SetCooperativeLevel Err");
    nCode = CreatePrimary(DDSCAPS_PRIMARYSURFACE, 0);
    if (nCode) return nCode;
    // The back buffer lies in system memory, where the frame's copies are done by the processor
    // without bringing its pixels back from the device after each present (a lock, which waited
    // for the present itself: see DDMovePixelsToSystemMemory).
    if (!DDCreateSurface(&BackBuffer, nWidth, nHeight, 0, 1, DTMEMORYTYPE_SYSTEM, nullptr, FALSE))
        return INIT_CREATESURFACE_ERR;
    if (!DDCreateSurface(&g_ScreenCopySD, nWidth, nHeight, 0, 1, DTMEMORYTYPE_SYSTEM, nullptr, FALSE))
        return INIT_CREATESURFACE_ERR;
    for (DDSURFACEDATA& sd : g_FrameMarkSD)
        if (!DDCreateSurface(&sd, 1, 1, 0, 1, DTMEMORYTYPE_SYSTEM, nullptr, FALSE)) return INIT_CREATESURFACE_ERR;
    nCode = CreatePalette(true);
    if (nCode) return nCode;
    nCode = ApplyDepth(nDesktopBpp);
    if (nCode) return nCode;

    if (FAILED(g_lpDD->CreateClipper(0, &g_lpDDClipper, nullptr))) {
        g_lpDDClipper = nullptr;
        return Fail(INIT_CLIPPER_ERR, "CreateClipper Err");
    }
    if (FAILED(g_lpDDClipper->SetHWnd(0, hWnd))) return Fail(INIT_SETHWND_ERR, "SetHWnd Err");
    if (FAILED(g_PrimarySD.lpDD->lpSurface->SetClipper(g_lpDDClipper))) return Fail(INIT_SETCLIPPER_ERR, "SetClipper Err");
    while (ShowCursor(TRUE) < 0) {}
    return INIT_OK;
}

// The frame's copies and the present are queued (QueueBlt). A display that draws on a thread of
// its own (Wine) then does them beside the game's next frame; without a wait the game would run
// ahead of a display that cannot keep up by as many frames as its queue holds, and show the
// player's input that late. So each present waits for the mark queued after the frame before the
// last one, as Direct3D lets the frames before a present run ahead: a lock waits only for what is
// queued on its own surface, so the one-pixel mark is locked, not the back buffer, which would
// wait for the frame just queued too; waiting for the last frame's mark instead held the game
// back by a frame's drawing (a fifth less frames beside busy loops). The mark is asked without
// waiting and the processor given away between asks, for at most the wait's limit: a waiting lock
// may spin, and Wine's took the processor from the very thread it waited for. A display later
// than that is not waited for any longer: the frame limiter lets the game wait no longer either.
// (Wine 8 takes DDLOCK_DONOTWAIT and waits all the same, spinning, while it draws on a thread of
// its own: the player's prefix has the game draw on its own thread, scripts/setup.)
void DDPresentToWindow(int nFps)
{
    IDirectDrawSurface7* lpPrimary = DDSurfaceOf(&g_PrimarySD);
    IDirectDrawSurface7* lpBack = DDSurfaceOf(&BackBuffer);
    if (!lpPrimary || !lpBack) return;
    if (!QueueBlt(lpPrimary, &g_rcClient, lpBack, nullptr, 0)) lpPrimary->Blt(&g_rcClient, lpBack, nullptr, DDBLT_WAIT, nullptr);
    static int s_nMark;
    s_nMark = (s_nMark + 1) % FRAME_MARKS;
    IDirectDrawSurface7* lpMark = DDSurfaceOf(&g_FrameMarkSD[s_nMark]);
    if (!lpMark) return;
    DDWaitForDisplay(
        [lpMark] {
            DDSURFACEDESC2 desc = {};
            desc.dwSize = sizeof(desc);
            HRESULT hr = lpMark->Lock(nullptr, &desc, DDLOCK_DONOTWAIT | DDLOCK_READONLY, nullptr);
            if (SUCCEEDED(hr)) lpMark->Unlock(nullptr);
            return hr != DDERR_WASSTILLDRAWING;
        },
        DDDisplayWaitLimit(nFps));
    RECT rc = { 0, 0, 1, 1 };
    DDBLTFX fx = {};
    fx.dwSize = sizeof(fx);
    QueueBlt(lpMark, &rc, nullptr, nullptr, DDBLT_COLORFILL, &fx);
}
