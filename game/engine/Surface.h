// Surfaces: every picture the game draws lives in one DDSURFACEDATA record that owns either a
// Direct3D texture or a DirectDraw off-screen surface, after the renderer that runs. Blank
// surfaces, surfaces from bitmap files, the system bitmap table, the program-wide list of
// Direct3D surfaces that the device recovery rebuilds, and release.
#pragma once
#include "core/Vector.h"
#include <windows.h>
#include <d3d9.h>
#include <ddraw.h>
#include <deque>
#include <list>
#include <vector>

// Where a Direct3D texture lives.
enum {
    DTMEMORYTYPE_VIDEO_RT   = 0,   // default pool, render target (with a system copy for locks)
    DTMEMORYTYPE_SYSTEM     = 1,   // system memory, dynamic
    DTMEMORYTYPE_VIDEO_NORT = 2,   // treated as DTMEMORYTYPE_VIDEO_RT
};

// Results of DDCreateSurfaceFromFile besides 0 (success) and negative Direct3D codes.
enum {
    DDSURFACE_CREATE_ERR   = 4,    // the surface could not be created
    DDSURFACE_LOADIMAGE_ERR = 8,   // the file could not be loaded or copied
    DDSURFACE_COLORKEY_ERR = 9,
};

// What one row of a picture shows, to copies that leave out its wholly transparent rows and draw
// its wholly opaque ones without blending: the columns from the first to the last pixel that is
// not wholly transparent, and from the first to the last that is not wholly opaque (first > last:
// none).
struct DTROWSPAN {
    int nShownFirst, nShownLast;
    int nSeeThroughFirst, nSeeThroughLast;
};

// The Direct3D part of a surface.
struct DTDATA {
    int                     nNumber;          // from the surface counter; 0 = back buffer or description
    IDirect3DSurface9*      lpSurface;        // level 0 (for the back buffer: the device's)
    IDirect3DSurface9*      lpSystemSurface;  // system copy of a render target, for locks
    IDirect3DTexture9*      lpTexture;        // one level
    D3DSURFACE_DESC         Desc;             // of level 0
    DWORD                   dwMemoryType;     // DTMEMORYTYPE_*
    DWORD                   bColorKey;        // transparent pixels are holes
    DWORD                   bRenderTarget;
    BYTE*                   lpPalMap;         // palette-index map, may be absent
    // What reads of a picture found, kept until something writes the picture: its pixels (level
    // 0, rows of Desc.Width) as a lock read them (reading a texture the device still draws from
    // waits for the device), and where its pixels are transparent or opaque.
    std::vector<BYTE>       vPixelCopy;
    std::vector<DTROWSPAN>  vRowSpans;        // one for each row of level 0; empty: not read

    void ForgetReadPixels()
    {
        vPixelCopy.clear();
        vRowSpans.clear();
    }
};

// The DirectDraw part of a surface.
struct DDDATA {
    IDirectDrawSurface7* lpSurface;
    BYTE*                lpPalMap;
};

// One surface. A record stays at one address while it is alive: the surface list and aliases
// point at it, so containers of records must never move their elements.
struct DDSURFACEDATA {
    DTDATA*        lpDT;
    DDDATA*        lpDD;
    char           szSurfaceType[260];  // "OffScreen", "OffScreenFromFile", "BackBuffer", ...
    int            nWidth, nHeight;     // as asked, pixels
    int            nTexWidth, nTexHeight;
    char           szFileName[260];     // the bitmap; "E" for a blank Direct3D surface
    DWORD          bSystemMemory;
    int            nMirrorWidth, nMirrorHeight;
    DDSURFACEDATA* lpAlias;             // Direct3D: the surface whose texture this one stands for
    DWORD          bLost;               // content lost in a recovery: the owner redraws and clears it
};

// A row of a bitmap table (the system bitmap table and the creation records of scene surfaces).
struct DDBITMAPDATA {
    char           szFileName[260];     // "E" = a blank surface of nWidth x nHeight
    DWORD          bColorKey;
    DWORD          bSystemMemory;
    DWORD          dwMemoryType;
    DDSURFACEDATA* lpDescSource;        // set: only a description is made, the owner sets the alias
    DWORD          bPaletteCopy;        // keep a palette-index map
    DWORD          bOptional;           // a failure is not reported and does not stop the loading
    int            nMirrorWidth, nMirrorHeight;
    int            nWidth, nHeight;
};

// Scene surfaces in a vector: a deque keeps its elements in place while others are appended.
class cSurfaceVector : public std::deque<DDSURFACEDATA> {
public:
    DDSURFACEDATA& At(int index)
    {
        if (index >= 0 && (size_t)index < size()) return (*this)[index];
        ReportBadIndex('V', index, size(), sizeof(DDSURFACEDATA));
        return size() ? (*this)[0] : SharedDefaultElement<DDSURFACEDATA>();
    }
    int Count() const { return (int)size(); }
};
typedef cList<DDSURFACEDATA> cSurfaceList;

// Every Direct3D texture surface, in order of creation (the device recovery walks it).
extern std::list<DDSURFACEDATA*> g_SurfaceList;

void DDAllocSurfaceData(DDSURFACEDATA* lpSD);
BOOL DDCreateSurface(DDSURFACEDATA* lpSD, int nWidth, int nHeight, DWORD bColorKey, DWORD bSystemMemory,
                     DWORD dwMemoryType, DDSURFACEDATA* lpDescOnly, BOOL bRecreate);
void DDAdjustTextureSize(int* lpWidth, int* lpHeight);
BOOL DDCheckTextureSize(int nWidth, int nHeight);
BOOL DDCreateSurfaceInVector(cSurfaceVector& vSurfaces, cVector<DDBITMAPDATA>& vRecords, int nWidth, int nHeight,
                             DWORD bColorKey, DWORD bSystemMemory, DWORD dwMemoryType, DDSURFACEDATA* lpDescOnly);
BOOL DDCreateSurfaceInList(cSurfaceList& lSurfaces, cList<DDBITMAPDATA>& lRecords, int nWidth, int nHeight,
                           DWORD bColorKey, DWORD bSystemMemory, DWORD dwMemoryType, DDSURFACEDATA* lpDescOnly);
int  DDRemoveSurfaceFromList(cSurfaceList& lSurfaces, cList<DDBITMAPDATA>& lRecords, DDSURFACEDATA* lpSD);
BOOL DDSurfaceResult(int nCode);
void DDReleaseSurface(DDSURFACEDATA* lpSD);
void DDReleaseSurfaceVector(cSurfaceVector& vSurfaces);
void DDReleaseSurfaceList(cSurfaceList& lSurfaces);

// Surfaces from bitmap files.
int  DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* lpFile, DWORD bColorKey, int nBpp,
                             DWORD bSystemMemory, DWORD dwMemoryType, DDSURFACEDATA* lpDescSource,
                             DWORD bPaletteCopy, int nMirrorWidth, int nMirrorHeight, BOOL bRecreate);
BOOL CopyBitmap(DDSURFACEDATA* lpSD, const char* lpFile, int nBpp, DWORD bPaletteCopy, int nMirrorWidth,
                int nMirrorHeight);
BOOL CreateMirror(DDSURFACEDATA* lpSD, DDSURFACEDATA* lpSrcSD, int nMirrorWidth, int nMirrorHeight);
BOOL DDCreateTableSurfaces(DDSURFACEDATA* lpSurfaces, const int* lpIndices, int nCount);
int  DDReloadBitmap(DDSURFACEDATA* lpSD, int nBpp);
int  DDBitmapTooLarge(int* lpTooLarge, const char* lpFile, int nMaxWidth, int nMaxHeight);
int  DDCopyPaletteBitmap(DDSURFACEDATA* lpSD);

// What the checks of a bitmap file found before the platform loader is trusted with it.
struct BitmapFileInfo {
    int nWidth, nHeight;    // pixels; the height as a positive number
    int nBitCount;
};
// Reads and checks the headers of a bitmap file: header size, planes, bit count, compression,
// width and height within the limits, and that the file holds every pixel row. False (with a
// report line naming the fault) for a missing or damaged file.
bool CheckBitmapFile(const char* lpFile, BitmapFileInfo* lpInfo);
// Largest width or height of a bitmap the engine accepts.
const int MAX_BITMAP_SIDE = 16384;
