// The display of the game: one renderer, Direct3D 9 or DirectDraw 7, chosen once at start-up,
// and the program-wide state that every DD operation reads. The Direct3D context exists only
// while Direct3D runs and the DirectDraw context only while DirectDraw runs: which one exists
// is how every operation knows its renderer.
#pragma once
#include "game/engine/Surface.h"
#include <string>

// Channel layout of one pixel format: a channel of pixel p is (p >> shift) & max.
struct DDCOLORMASKS {
    DWORD dwShiftR, dwShiftG, dwShiftB, dwShiftA;
    DWORD dwMaxR, dwMaxG, dwMaxB, dwMaxA;
};

// The Direct3D renderer context.
struct DTCONTEXT {
    D3DFORMAT             BackBufferFormat;
    D3DFORMAT             TextureFormat;      // of every texture the engine creates
    D3DPRESENT_PARAMETERS d3dpp;              // kept for Reset
    UINT                  nRefreshHz;         // the display's refresh rate, 60 where it says none
    UINT                  nWantedInterval;    // the presentation interval the next reset takes
    UINT                  nAdapter;
    D3DDEVTYPE            DeviceType;
    D3DFORMAT             DisplayFormat;
    D3DCAPS9              Caps;
    BOOL                  bPow2;              // textures must have power-of-two sides
    BOOL                  bSquareOnly;
    BOOL                  bDynamicTextures;
    BOOL                  bVirBackBuffer;     // drawing for the screen goes to VirBackBuffer
    BOOL                  bCopyingVir;        // DDCopyVirBackBuffer is drawing
    RGBTRIPLE             rgbTransmit;        // colour key
    RGBTRIPLE             rgbTrueColorKey;    // loader key of file textures in 16-bit colour
    DWORD                 dwTransmit;         // transparent value, always 0
    DWORD                 dwOpaqueKey;        // 0xFF000000 | key colour
    WORD                  wTransmit_16;       // transparent 16-bit value, always 0
    BOOL                  bInScene;
    D3DCOLOR              dwDrawColor;        // rest value 0xFFFFFFFF
    DWORD                 dwColorOp;          // stage 0, rest value D3DTOP_MODULATE
    DWORD                 dwAlphaOp;          // stage 0, rest value D3DTOP_SELECTARG1
    int                   nSurfaceCounter;    // number of the next texture surface
    int                   nFontCounter;
    std::string           strTextureError;    // shown when a texture cannot be created
};

// The DirectDraw renderer context.
struct DDCONTEXT {
    RGBTRIPLE rgbTrueColorKey;                // key of 24- and 32-bit bitmaps in 16-bit colour
    int       nFontCounter;
};

// Display parameters, written by DDInit.
struct DDDISPLAY {
    BOOL                bDirect3D;
    HWND                hWnd;
    int                 nWidth, nHeight;
    int                 nBpp, nBytesPerPixel;
    int                 nWindowMode;          // 0 full screen, 1 window
    int                 nBackBuffers;         // 1 = one back buffer, any other value = two
    BOOL                bVSync;
    int                 nRefreshRate;         // asked for in DirectDraw full screen
    BOOL                bVSyncRefresh;        // DirectDraw full screen asks for the rate
    DDSURFACEDATA*      lpSystemSurfaces;
    const DDBITMAPDATA* lpBitmapTable;
    int                 nSystemCount;
    BOOL                bInitialised;
    BOOL                bSetUp;
};

extern DDDISPLAY  g_Display;
extern DTCONTEXT* lpDTCon;
extern DDCONTEXT* lpDDCon;

extern IDirect3D9*         g_lpD3D;
extern IDirect3DDevice9*   g_lpDevice;
extern IDirectDraw7*       g_lpDD;
extern IDirectDrawPalette* g_lpDDPalette;
extern IDirectDrawClipper* g_lpDDClipper;
extern RECT                g_rcClient;        // window mode: the client rectangle on the screen

// System surfaces. The primary surface and the screen copy exist on DirectDraw, VirBackBuffer
// and WorkSD on Direct3D.
extern DDSURFACEDATA g_PrimarySD;
extern DDSURFACEDATA BackBuffer;
extern DDSURFACEDATA g_ScreenCopySD;
extern DDSURFACEDATA VirBackBuffer;
extern DDSURFACEDATA WorkSD;

extern DDCOLORMASKS g_SurfaceMasks;           // textures on Direct3D, every surface on DirectDraw
extern DDCOLORMASKS g_BackBufferMasks;        // the Direct3D back buffer in 16-bit colour

// Colour key as one pixel of the surface format; current palette and its base copy.
extern DWORD        g_dwColorKey;
extern PALETTEENTRY g_Palette[256];
extern PALETTEENTRY g_BasePalette[256];

// Set-up and shutdown.
BOOL DDInit(BOOL bDirect3D, HWND hWnd, int nWidth, int nHeight, int nBpp, BOOL bVSync, int nWindowMode,
            int nBackBuffers, int nRefreshRate, BOOL bVSyncRefresh, DDSURFACEDATA* lpSystemSurfaces,
            const DDBITMAPDATA* lpBitmapTable, int nCount, int nUnused);
int  DDInitDirect3D(HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBuffers);
int  DDInitFullScreen(HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBuffers);
int  DDInitWindow(HWND hWnd);
BOOL DDInitResult(int nCode);
void DDSetRenderStates();
void DDUnInit();
void DDUpdateClientRect();                     // the window moved: refresh g_rcClient

// Frames on DirectDraw in a window: the BackBuffer copied into the client area, queued, then a wait
// until the display has done the frame before this one, at most DDDisplayWaitLimit(nFps) without
// spinning (see Display_ddraw.cpp).
void DDPresentToWindow(int nFps);

// Frames on Direct3D.
typedef BOOL (*DDFRAMELIMITER)(int nFps, int nInfo, DDSURFACEDATA* lpInfoSheet);
void DDSetFrameLimiter(DDFRAMELIMITER lpLimiter);   // the game's frame code provides it
int  DDPresent(int nFps, int nInfo, DDSURFACEDATA* lpInfoSheet);
// The last frame shown again (the back buffer keeps it), for a window uncovered while nothing
// draws: only while the threads that draw wait, as for a box or a dialog.
void DDPresentAgain();
void DDSetVirBackBuffer(BOOL bOn);
int  DDRedirectBackBuffer(DDSURFACEDATA** lplpSD);
void DDCopyVirBackBuffer(DDSURFACEDATA* lpDstSD, DDSURFACEDATA* lpSrcSD);
// Ends the drawing into VirBackBuffer without copying it to the screen, for a caller that draws
// the screen from it itself: VirBackBuffer, or nullptr when drawing did not go there.
DDSURFACEDATA* DDTakeVirBackBuffer();
void DDResolveAlias(DDSURFACEDATA** lplpSD);

// Draw state of texture stage 0 (stored only; the drawing operations apply it).
void DDSetDrawColor(D3DCOLOR dwColor);
void DDResetDrawColor();
void DDSetColorOp(DWORD dwOp);
void DDResetColorOp();
void DDSetAlphaOp(DWORD dwOp);
void DDResetAlphaOp();

void DDInitColorMasks(DDCOLORMASKS* lpMasks);
WORD DDRGBToPixel(PALETTEENTRY pe);

// Colour key and palette file.
int  DDSetTransmit(const char* lpFile);
void DDSetTransmit(BYTE cbRed, BYTE cbGreen, BYTE cbBlue);
BOOL DDLoadPaletteFromFile(PALETTEENTRY* lpPalette, const char* lpFile, int nUnused);

// Recovery after a lost device.
int  DDRestoreSurface();
BOOL DDRestore();
// Xvfb never loses the display: tests make the next recovery act as after a loss.
void DDSimulateDisplayLossForTest();

// Reports.
int  WriteDisplayReport(int bFull);
int  WriteDxDiagReport(std::string& out, int bFull);
int  GetDirectXVersion();
// Starts making Direct3D's root object on a thread of its own (the game does it once it knows it
// starts Direct3D); the first Direct3D display takes it. DDReleaseDirect3DObject waits for it and
// lets an object no display took go (the program does it at its end).
void DDBeginDirect3DObject();
void DDReleaseDirect3DObject();
// Starts reading the DirectX diagnostics on a thread of their own; GetDirectXVersion and the
// display report wait for it, at most ten seconds from its start (serving what other threads send
// to this thread's windows meanwhile). A reading not over by then is left to its thread: the
// level counts as unknown (Direct3D may start) and the report says "not gathered" and holds what
// the program's own Direct3D object tells. DDReleaseDiagnostics waits for it as long and lets the
// result go (the report and DDUnInit do it).
void DDBeginDiagnostics();
void DDReleaseDiagnostics();
// The starter reads the diagnostics only once its display has started (DDBeginDiagnostics then)
// and confirms the level itself (DDConfirmDirectXLevel): the diagnostics make a Direct3D object
// of their own and take Direct3D's lock, which the display's start needs. Until then a Direct3D
// display starts without the level.
void DDDeferDiagnostics();
// The next reading waits for the event before it reads, and the program waits for it only the
// milliseconds given; a result kept before is dropped (a test's; nullptr: as in the program).
void DDStallDiagnosticsForTest(HANDLE hRelease, DWORD dwLimitMs);
// From now on DDReleaseDiagnostics keeps the result for the rest of the process: for a test
// program that opens and closes the display hundreds of times (each reading takes a second).
void DDKeepDiagnostics();
// True while that thread still reads, or while the reading is deferred. A Direct3D display
// started meanwhile does not wait for the driver's DirectX level: its starter confirms the level
// later, before the display is used.
bool DiagnosticsPending();
// The DirectX level check that a Direct3D display needs: FALSE, with the report line, when the
// driver's level is below 9.
BOOL DDConfirmDirectXLevel();
// The leading number of a DDI version text; 99999 when there is none (or it is 0).
int  ParseDirectXLevel(const std::string& ddi);
void DDGetVideoMemory(DWORD* lpFreeMB, DWORD* lpTotalMB);

// Message boxes over a full-screen display.
int  DDMesBoxMode(int bOn);
int  DDMesBox(const char* lpText, const char* lpCaption, UINT uType);
