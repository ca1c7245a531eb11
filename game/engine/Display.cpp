// Display set-up and shutdown shared by both renderers, the draw-state setters of texture stage
// 0 and the colour masks. The renderer's own set-up is in Display_d3d.cpp and Display_ddraw.cpp.
#include "game/engine/Display.h"
#include "game/engine/Engine_local.h"
#include "core/FileDialog.h"
#include "core/Report.h"

// Holds the program-wide display state and takes one renderer through start and shutdown. DDInit
// records the parameters in g_Display, installs the message-box and file-dialog hooks, then starts
// Direct3D or one of the two DirectDraw modes. DDUnInit releases whatever exists and deletes the
// contexts, and a DirectDraw start calls it first when a display was set up before. The draw-state
// setters write into the Direct3D context, while the mask functions work on DirectDraw only and
// pack palette colours into 16-bit pixels.
DDDISPLAY  g_Display;
DTCONTEXT* lpDTCon;
DDCONTEXT* lpDDCon;

IDirect3D9*         g_lpD3D;
IDirect3DDevice9*   g_lpDevice;
IDirectDraw7*       g_lpDD;
IDirectDrawPalette* g_lpDDPalette;
IDirectDrawClipper* g_lpDDClipper;
RECT                g_rcClient;

DDSURFACEDATA g_PrimarySD;
DDSURFACEDATA BackBuffer;
DDSURFACEDATA g_ScreenCopySD;
DDSURFACEDATA g_FrameMarkSD[FRAME_MARKS];
DDSURFACEDATA VirBackBuffer;
DDSURFACEDATA WorkSD;

DDCOLORMASKS g_SurfaceMasks;
DDCOLORMASKS g_BackBufferMasks;

DWORD        g_dwColorKey;
PALETTEENTRY g_Palette[256];
PALETTEENTRY g_BasePalette[256];

namespace {

// The message-box functions of the core library ask here whether a full-screen display runs.
BOOL IsFullScreenDisplay() { return g_Display.bInitialised && g_Display.nWindowMode == 0; }
int ShowFullScreenBox(const char* text, const char* caption, UINT type) { return DDMesBox(text, caption, type); }
const FullScreenBoxRoute s_BoxRoute = { IsFullScreenDisplay, ShowFullScreenBox };

// File dialogs need palette entry 0 black on an 8-bit DirectDraw display.
BOOL Is8BitDirectDraw() { return IsDirectDraw() && g_Display.nBpp == 8 && g_lpDDPalette; }
void SetPaletteEntry0Black()
{
    // Only the DirectDraw palette object changes here. g_Palette keeps the real entry 0, which
    // RestorePaletteEntry0 writes back.
    PALETTEENTRY black = {};
    if (g_lpDDPalette) g_lpDDPalette->SetEntries(0, 0, 1, &black);
}
void RestorePaletteEntry0()
{
    if (g_lpDDPalette) g_lpDDPalette->SetEntries(0, 0, 1, &g_Palette[0]);
}
const FileDialogDisplayHooks s_DialogHooks = { Is8BitDirectDraw, SetPaletteEntry0Black, RestorePaletteEntry0 };

// Deletes a context that still exists when the program ends.
struct ContextCleanup {
    // DDUnInit nulls both pointers after deleting them, so after a normal shutdown these deletes
    // do nothing.
    ~ContextCleanup()
    {
        delete lpDTCon;
        lpDTCon = nullptr;
        delete lpDDCon;
        lpDDCon = nullptr;
    }
} s_ContextCleanup;

void ReleaseSystemTable()
{
    for (int i = 0; g_Display.lpSystemSurfaces && i < g_Display.nSystemCount; ++i)
        DDReleaseSurface(&g_Display.lpSystemSurfaces[i]);
}

template<class T>
void ReleaseObject(T*& lp)
{
    if (lp) lp->Release();
    lp = nullptr;
}

// Shift and maximum of one channel mask over a pixel of nBits bits.
void MaskToChannel(DWORD dwMask, DWORD nBits, DWORD* lpShift, DWORD* lpMax)
{
    // A channel without bits gets shift nBits and maximum 0, so it adds nothing to a pixel.
    // Returning here also avoids a shift by the full width of a 32-bit value, which is undefined.
    if (!dwMask) {
        *lpShift = nBits;
        *lpMax = 0;
        return;
    }
    // The shift is the position of the lowest set bit. For a 16-bit pixel with red mask 0xF800 the
    // loop stops at 11, and the maximum is 0xF800 >> 11 = 31.
    DWORD shift = 0;
    while (shift < nBits && !(dwMask & (1u << shift))) ++shift;
    *lpShift = shift;
    *lpMax = dwMask >> shift;
}

} // namespace

// Returns TRUE only after the chosen renderer has started. On failure bInitialised is not set
// here, and DDUnInit is not called either.
BOOL DDInit(BOOL bDirect3D, HWND hWnd, int nWidth, int nHeight, int nBpp, BOOL bVSync, int nWindowMode,
            int nBackBuffers, int nRefreshRate, BOOL bVSyncRefresh, DDSURFACEDATA* lpSystemSurfaces,
            const DDBITMAPDATA* lpBitmapTable, int nCount, int)
{
    g_Display.bDirect3D = bDirect3D ? 1 : 0;
    g_Display.hWnd = hWnd;
    g_Display.nWidth = nWidth;
    g_Display.nHeight = nHeight;
    g_Display.nBpp = nBpp;
    g_Display.nBytesPerPixel = nBpp / 8;
    g_Display.bVSync = bVSync;
    g_Display.nWindowMode = nWindowMode;
    g_Display.nBackBuffers = nBackBuffers;
    g_Display.nRefreshRate = nRefreshRate;
    g_Display.bVSyncRefresh = bVSyncRefresh;
    g_Display.lpSystemSurfaces = lpSystemSurfaces;
    g_Display.lpBitmapTable = lpBitmapTable;
    g_Display.nSystemCount = nCount;
    SetFullScreenBoxRoute(&s_BoxRoute);
    SetFileDialogDisplayHooks(&s_DialogHooks);

    if (bDirect3D) {
        if (!DDInitDirect3D(hWnd, nWidth, nHeight, nBpp, nBackBuffers)) return FALSE;
    } else if (nWindowMode == 0) {
        if (g_Display.bSetUp) DDUnInit();
        lpDDCon = new DDCONTEXT{};
        SetWindowLongPtrA(hWnd, GWL_EXSTYLE, WS_EX_TOPMOST);
        SetWindowLongPtrA(hWnd, GWL_STYLE, WS_POPUP);
        if (!DDInitResult(DDInitFullScreen(hWnd, nWidth, nHeight, nBpp, nBackBuffers))) return FALSE;
    } else {
        // The display mode must be restored before DDUnInit, which releases g_lpDD and sets it to
        // null.
        if (g_lpDD) g_lpDD->RestoreDisplayMode();
        if (g_Display.bSetUp) DDUnInit();
        lpDDCon = new DDCONTEXT{};
        if (!DDInitResult(DDInitWindow(hWnd))) return FALSE;
    }
    g_Display.bInitialised = TRUE;
    g_Display.bSetUp = TRUE;
    return TRUE;
}

// Turns a DirectDraw start code into success or failure. A listed code is logged by name and gives
// FALSE; every other value, 0 included, counts as success.
BOOL DDInitResult(int nCode)
{
    static const struct { int nCode; const char* lpName; } s_Names[] = {
        { 1, "CREATEEX_ERR" },         { 2, "SETCOOPLEVEL_ERR" }, { 3, "SETDISPLAYMODE_ERR" },
        { 4, "CREATESURFACE_ERR" },    { 5, "GETATTACHEDSURFACE_ERR" },
        { 6, "CREATEPALETTE_ERR" },    { 7, "SETPALETTE_ERR" },   { 10, "CLIPPER_ERR" },
        { 11, "SETHWND_ERR" },         { 12, "SETCLIPPER_ERR" },
    };
    for (const auto& row : s_Names) {
        if (row.nCode != nCode) continue;
        WriteEC(row.lpName);
        return FALSE;
    }
    return TRUE;
}

// Each pointer is tested and then nulled, so a second call finds nothing left to release among
// them. The contexts go after their renderer's surfaces, because their existence tells operations
// which renderer runs.
void DDUnInit()
{
    if (g_lpDD) {
        ReleaseSystemTable();
        ReleaseObject(g_lpDDClipper);
        ReleaseObject(g_lpDDPalette);
        DDReleaseSurface(&BackBuffer);
        DDReleaseSurface(&g_PrimarySD);
        DDReleaseSurface(&g_ScreenCopySD);
        for (DDSURFACEDATA& sd : g_FrameMarkSD) DDReleaseSurface(&sd);
        // Everything made from the DirectDraw object is released first, so a count still above 0
        // here means some reference was not given back, and the box reports it.
        ULONG nLeft = g_lpDD->Release();
        g_lpDD = nullptr;
        if (nLeft > 0) MessageBoxOwned(nullptr, "解放漏れがあります", "DirectDraw", MB_ICONERROR);
    }
    delete lpDDCon;
    lpDDCon = nullptr;

    if (g_lpD3D) {
        DDReleaseQuadStream();
        DDReleasePresentMarks();
        DDForgetRenderTarget();
        ReleaseSystemTable();
        DDReleaseSurface(&WorkSD);
        DDReleaseSurface(&VirBackBuffer);
        DDReleaseSurface(&BackBuffer);
        ReleaseObject(g_lpDevice);
        ReleaseObject(g_lpD3D);
    }
    delete lpDTCon;
    lpDTCon = nullptr;
    DDReleaseDiagnostics();
    // Without a display, message boxes are the platform's own again.
    g_Display.bInitialised = FALSE;
}

void DDUpdateClientRect()
{
    if (!g_Display.hWnd) return;
    GetClientRect(g_Display.hWnd, &g_rcClient);
    // RECT stores left, top, right, bottom in a row, so each pair can be converted as a POINT. A
    // 640x480 client area at screen position (100,50) becomes (100,50,740,530).
    ClientToScreen(g_Display.hWnd, (POINT*)&g_rcClient.left);
    ClientToScreen(g_Display.hWnd, (POINT*)&g_rcClient.right);
}

void DDResolveAlias(DDSURFACEDATA** lplpSD)
{
    // Follows a single alias step and leaves a null pointer or a surface without an alias as it
    // is.
    if (IsDirect3D() && *lplpSD && (*lplpSD)->lpAlias) *lplpSD = (*lplpSD)->lpAlias;
}

void DDSetDrawColor(D3DCOLOR dwColor)
{
    // Without a Direct3D context the call does nothing, as in the other draw-state setters.
    if (lpDTCon) lpDTCon->dwDrawColor = dwColor;
}
void DDResetDrawColor() { DDSetDrawColor(0xFFFFFFFF); }

void DDSetColorOp(DWORD dwOp)
{
    if (lpDTCon) lpDTCon->dwColorOp = dwOp;
}
void DDResetColorOp() { DDSetColorOp(D3DTOP_MODULATE); }

void DDSetAlphaOp(DWORD dwOp)
{
    if (lpDTCon) lpDTCon->dwAlphaOp = dwOp;
}
void DDResetAlphaOp() { DDSetAlphaOp(D3DTOP_SELECTARG1); }

void DDInitColorMasks(DDCOLORMASKS* lpMasks)
{
    IDirectDrawSurface7* lpPrimary = DDSurfaceOf(&g_PrimarySD);
    // On this and the next early return the caller's masks keep their former values.
    if (IsDirect3D() || !lpPrimary) return;
    DDPIXELFORMAT pf = {};
    pf.dwSize = sizeof(pf);
    if (FAILED(lpPrimary->GetPixelFormat(&pf))) return;
    MaskToChannel(pf.dwRBitMask, pf.dwRGBBitCount, &lpMasks->dwShiftR, &lpMasks->dwMaxR);
    MaskToChannel(pf.dwGBitMask, pf.dwRGBBitCount, &lpMasks->dwShiftG, &lpMasks->dwMaxG);
    MaskToChannel(pf.dwBBitMask, pf.dwRGBBitCount, &lpMasks->dwShiftB, &lpMasks->dwMaxB);
    lpMasks->dwShiftA = 0;
    lpMasks->dwMaxA = 0;
}

WORD DDRGBToPixel(PALETTEENTRY pe)
{
    if (IsDirect3D()) return 0;
    const DDCOLORMASKS& m = g_SurfaceMasks;
    // Components are masked, not scaled down from 8 bits: with red shift 11 and maximum 31, red 31
    // gives 0xF800.
    return (WORD)(((pe.peBlue & m.dwMaxB) << m.dwShiftB) | ((pe.peGreen & m.dwMaxG) << m.dwShiftG) |
                  ((pe.peRed & m.dwMaxR) << m.dwShiftR));
}
