// Surfaces from bitmap files: through the D3DX texture loader on Direct3D (the colour key turned
// into transparent black while loading), through the platform's bitmap loader and CopyBitmap on
// DirectDraw (the pixels converted to the display format, the key kept exact, cells mirrored).
// Also the system bitmap table, the DirectDraw reload and the palette-index maps.
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "game/engine/PixelLoops.h"
#include "core/Report.h"
#include <d3dx9.h>

// Turns bitmap files into filled surfaces, with DDCreateSurfaceFromFile choosing the path by the
// running renderer. Both paths first load the file through cLoadedBitmap just to learn its size,
// then read it a second time for the pixels: D3DX does so on Direct3D, CopyBitmap on DirectDraw.
// The file name and mirror cells stay in the record, which lets DDReloadBitmap repeat the
// DirectDraw copy later. BitmapToPixels and PaletteMapFromPixels do the pixel work on plain memory
// descriptions, so their callers must hold the surface lock while they run.
cLoadedBitmap::~cLoadedBitmap()
{
    if (m_hBitmap) DeleteObject(m_hBitmap);
}

bool cLoadedBitmap::Load(const char* lpFile)
{
    // The headers are checked before Windows parses the file, so a damaged one is turned away
    // here. The handle is assigned without releasing an earlier one, so each object is meant for a
    // single Load.
    if (!CheckBitmapFile(lpFile, nullptr)) return false;
    m_hBitmap = (HBITMAP)LoadImageA(nullptr, lpFile, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE);
    if (!m_hBitmap) return false;
    // GetObjectA fills a whole DIBSECTION only for a bitmap made as a DIB section. The size test
    // and the bits pointer together guarantee that the pixels can be read directly.
    return GetObjectA(m_hBitmap, sizeof(m_ds), &m_ds) == sizeof(m_ds) && m_ds.dsBm.bmBits;
}

int cLoadedBitmap::ReadColorTable(RGBQUAD* lpTable, int nMax) const
{
    // Bitmaps deeper than 8 bits are answered with 0 entries, as is an object that holds no
    // bitmap.
    if (!m_hBitmap || BitCount() > 8) return 0;
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, m_hBitmap);
    int n = (int)GetDIBColorTable(hDC, 0, nMax, lpTable);
    // The old object goes back first, because a bitmap should not be selected into a context that
    // is being deleted.
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    return n;
}

namespace {

void StoreFileFields(DDSURFACEDATA* lpSD, const char* lpFile, int nWidth, int nHeight, int nMirrorWidth,
                     int nMirrorHeight)
{
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->nMirrorWidth = nMirrorWidth;
    lpSD->nMirrorHeight = nMirrorHeight;
    // DDReloadBitmap passes the record's own szFileName down to here, so source and destination
    // can be the same buffer. Comparing the pointers avoids copying the name onto itself.
    if (lpSD->szFileName != lpFile) CopyName(lpSD->szFileName, lpFile);
}

// Some D3DX loaders keep the colour of a keyed pixel and only clear its alpha; the pixel routines
// rely on holes being transparent black, all bits zero.
void ClearHoles(DTDATA* lpDT)
{
    D3DLOCKED_RECT locked;
    // Needs lpSurface and Desc to be set already. Without a surface or a lock the texture stays as
    // loaded.
    if (!lpDT->lpSurface || FAILED(lpDT->lpSurface->LockRect(&locked, nullptr, 0))) return;
    for (UINT y = 0; y < lpDT->Desc.Height; ++y) {
        BYTE* lpRow = (BYTE*)locked.pBits + (size_t)y * locked.Pitch;
        for (UINT x = 0; x < lpDT->Desc.Width; ++x) {
            // Only these two formats are handled. For example 0x00FF00FF becomes 0 in the 32-bit
            // format, and 0x7C1F, whose top bit is clear, becomes 0 in the 16-bit one.
            if (lpDT->Desc.Format == D3DFMT_A8R8G8B8) {
                DWORD& p = ((DWORD*)lpRow)[x];
                if (!(p >> 24)) p = 0;
            } else if (lpDT->Desc.Format == D3DFMT_A1R5G5B5) {
                WORD& p = ((WORD*)lpRow)[x];
                if (!(p & 0x8000)) p = 0;
            }
        }
    }
    lpDT->lpSurface->UnlockRect();
}

int CreateFromFileDirectDraw(DDSURFACEDATA* lpSD, const char* lpFile, DWORD bColorKey, int nBpp, DWORD bSystemMemory,
                             DWORD bPaletteCopy, int nMirrorWidth, int nMirrorHeight)
{
    int nWidth, nHeight;
    {
        // The inner block frees this bitmap before CopyBitmap loads the same file again, so two
        // copies are not held at once.
        cLoadedBitmap bmp;
        if (!bmp.Load(lpFile)) {
            WriteEC(lpFile);
            return DDSURFACE_LOADIMAGE_ERR;
        }
        nWidth = bmp.Width();
        nHeight = bmp.Height();
    }
    if (!DDCreateSurface(lpSD, nWidth, nHeight, bColorKey, bSystemMemory, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE))
        return DDSURFACE_CREATE_ERR;
    // If the copy fails, the record still holds the surface just created, and releasing it is left
    // to the caller.
    if (!CopyBitmap(lpSD, lpFile, nBpp, bPaletteCopy, nMirrorWidth, nMirrorHeight)) return DDSURFACE_LOADIMAGE_ERR;
    StoreFileFields(lpSD, lpFile, nWidth, nHeight, nMirrorWidth, nMirrorHeight);
    lpSD->bSystemMemory = bSystemMemory;
    return 0;
}

HRESULT LoadTexture(DDSURFACEDATA* lpSD, const char* lpFile, int nTexWidth, int nTexHeight, DWORD dwUsage, D3DPOOL pool,
                    D3DCOLOR dwKey)
{
    // One level and D3DX_FILTER_NONE: the picture is not scaled. When the texture is larger than
    // the picture, the picture sits at the top left and the rest is transparent black.
    return D3DXCreateTextureFromFileExA(g_lpDevice, lpFile, nTexWidth, nTexHeight, 1, dwUsage, lpDTCon->TextureFormat,
                                        pool, D3DX_FILTER_NONE, D3DX_DEFAULT, dwKey, nullptr, nullptr,
                                        &lpSD->lpDT->lpTexture);
}

int CreateFromFileDirect3D(DDSURFACEDATA* lpSD, const char* lpFile, DWORD bColorKey, int nBpp, DWORD bSystemMemory,
                           DWORD dwMemoryType, DDSURFACEDATA* lpDescSource, DWORD bPaletteCopy, int nMirrorWidth,
                           int nMirrorHeight, BOOL bRecreate)
{
    DDAllocSurfaceData(lpSD);
    DTDATA* lpDT = lpSD->lpDT;
    // A recreation keeps the record as it was first filled in. That is why the code below reads
    // the memory type from lpDT and not from the parameter, which may differ after a fallback.
    if (!bRecreate)
        StartTextureRecord(lpSD, "OffScreenFromFile", lpFile, dwMemoryType, bColorKey, lpDescSource != nullptr);
    int nWidth, nHeight;
    {
        cLoadedBitmap bmp;
        if (!bmp.Load(lpFile)) {
            if (lpFile && lpFile[0]) WriteReport("LoadImage Err %s", lpFile);
            return DDSURFACE_LOADIMAGE_ERR;
        }
        nWidth = bmp.Width();
        nHeight = bmp.Height();
    }
    // A description gets only the size of the picture; no texture is made and it does not enter
    // g_SurfaceList.
    if (lpDescSource) {
        lpSD->nWidth = lpSD->nTexWidth = nWidth;
        lpSD->nHeight = lpSD->nTexHeight = nHeight;
    } else {
        int nTexWidth = nWidth, nTexHeight = nHeight;
        DDAdjustTextureSize(&nTexWidth, &nTexHeight);
        // A failed size check is only reported, and the load is still tried.
        if (!DDCheckTextureSize(nTexWidth, nTexHeight))
            WriteReport("上記の理由でテクスチャの描画が失敗する可能性があります。(%s)", lpFile);
        // The loader turns pixels of exactly the key colour into transparent black, in every picture
        // made from a file, keyed or not: an unkeyed one drawn opaque leaves them as what lay beneath.
        const RGBTRIPLE& key = nBpp == 16 ? lpDTCon->rgbTrueColorKey : lpDTCon->rgbTransmit;
        // The loader compares alpha as well, and a key of 0 would switch keying off, so alpha is
        // set to FF. Red 255, green 0, blue 255 gives 0xFFFF00FF, and a black key gives
        // 0xFF000000, which still works.
        const D3DCOLOR dwKey = 0xFF000000 | (key.rgbtRed << 16) | (key.rgbtGreen << 8) | key.rgbtBlue;
        if (lpDT->dwMemoryType == DTMEMORYTYPE_VIDEO_NORT) {
            WriteECF("DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。");
            lpDT->dwMemoryType = DTMEMORYTYPE_VIDEO_RT;
        }
        HRESULT hr;
        if (lpDT->dwMemoryType == DTMEMORYTYPE_VIDEO_RT) {
            lpDT->bRenderTarget = 0;
            hr = LoadTexture(lpSD, lpFile, nTexWidth, nTexHeight, 0, D3DPOOL_MANAGED, dwKey);
            // Only a lack of video memory leads to the system memory attempt below; other failures
            // return at once. The new type is written to the record so that later code sees where
            // the texture really lives.
            if (hr == D3DERR_OUTOFVIDEOMEMORY) {
                lpDT->lpTexture = nullptr;
                WriteReport("VRAM不足のためシステムメモリにテクスチャを作成します。(%s)", lpFile);
                lpDT->dwMemoryType = DTMEMORYTYPE_SYSTEM;
            } else if (FAILED(hr)) {
                lpDT->lpTexture = nullptr;
                WriteReport("テクスチャの作成に失敗。(%s)", lpFile);
                return (int)hr;
            }
        }
        // System memory textures survive a device reset, so a recreation skips this load and goes
        // on with the texture it has. If a recreation ran out of video memory just above,
        // lpTexture is null and the function ends with DDSURFACE_CREATE_ERR.
        if (lpDT->dwMemoryType == DTMEMORYTYPE_SYSTEM && !bRecreate) {
            lpDT->bRenderTarget = 0;
            hr = LoadTexture(lpSD, lpFile, nTexWidth, nTexHeight, D3DUSAGE_DYNAMIC, D3DPOOL_SYSTEMMEM, dwKey);
            if (FAILED(hr)) {
                lpDT->lpTexture = nullptr;
                WriteReport("D3DXCreateTextureFromFileEx Err %lx %s", (unsigned long)hr, lpFile);
                if (!lpDTCon->strTextureError.empty()) ErrorBoxF("%s", lpDTCon->strTextureError.c_str());
                CloseMainWindowOnFault();
                return (int)hr;
            }
        }
        if (!lpDT->lpTexture) return DDSURFACE_CREATE_ERR;
        // GetSurfaceLevel hands out a new reference, so the one to the previous level 0 must be
        // given back first.
        if (lpDT->lpSurface) {
            lpDT->lpSurface->Release();
            lpDT->lpSurface = nullptr;
        }
        lpDT->lpTexture->GetSurfaceLevel(0, &lpDT->lpSurface);
        lpDT->lpTexture->GetLevelDesc(0, &lpDT->Desc);
        // Pixels and row spans remembered from an earlier texture no longer match this one.
        // ClearHoles must come after the two calls above, since it uses the new surface and
        // description.
        lpDT->ForgetReadPixels();
        ClearHoles(lpDT);
        // The picture's own size is kept apart from the texture's size, which may have been
        // adjusted. A 100 pixel wide picture keeps nWidth 100 even if Desc.Width is larger.
        lpSD->nWidth = nWidth;
        lpSD->nHeight = nHeight;
        lpSD->nTexWidth = (int)lpDT->Desc.Width;
        lpSD->nTexHeight = (int)lpDT->Desc.Height;
        // Mirroring needs an unflipped source, so the file is loaded once more into a temporary
        // surface. Passing 0, 0 as its mirror cells ends the recursion after one step.
        if (nMirrorWidth || nMirrorHeight) {
            DDSURFACEDATA temp = {};
            if (DDCreateSurfaceFromFile(&temp, lpFile, bColorKey, nBpp, bSystemMemory, lpDT->dwMemoryType, nullptr,
                                        bPaletteCopy, 0, 0, FALSE) == 0)
                CreateMirror(lpSD, &temp, nMirrorWidth, nMirrorHeight);
            // The nested call puts the address of this local record into g_SurfaceList, so it has
            // to be released before it goes out of scope, also when the load failed.
            DDReleaseSurface(&temp);
        }
        // A recreated surface already has its place in the list; adding it again would enter it
        // twice.
        if (!bRecreate) g_SurfaceList.push_back(lpSD);
    }
    lpSD->nMirrorWidth = nMirrorWidth;
    lpSD->nMirrorHeight = nMirrorHeight;
    lpSD->bSystemMemory = bSystemMemory;
    // An old map describes the previous pixels, so it is dropped even when no new one is wanted. A
    // failure to build the new map does not change the result here, unlike in CopyBitmap.
    delete[] lpDT->lpPalMap;
    lpDT->lpPalMap = nullptr;
    if (bPaletteCopy && nBpp != 8) DDCopyPaletteBitmap(lpSD);
    return 0;
}

// The GDI copy of the bitmap's whole cells (all cells flipped in place, or the whole picture).
void CopyWithGdi(IDirectDrawSurface7* lpSurface, const cLoadedBitmap& bmp, int nMirrorWidth, int nMirrorHeight)
{
    HDC hSurfaceDC;
    if (FAILED(lpSurface->GetDC(&hSurfaceDC))) return;
    HDC hBitmapDC = CreateCompatibleDC(hSurfaceDC);
    HGDIOBJ hOld = SelectObject(hBitmapDC, bmp.Handle());
    int w = bmp.Width(), h = bmp.Height();
    // An axis that is not mirrored counts as one cell spanning the whole picture.
    int cw = nMirrorWidth > 0 ? nMirrorWidth : w;
    int ch = nMirrorHeight > 0 ? nMirrorHeight : h;
    if (nMirrorWidth <= 0 && nMirrorHeight <= 0) {
        BitBlt(hSurfaceDC, 0, 0, w, h, hBitmapDC, 0, 0, SRCCOPY);
    } else {
        // Only whole cells are copied. With a width of 70 and cells of 32, columns 64 to 69 are
        // not drawn.
        for (int y = 0; y + ch <= h; y += ch) {
            for (int x = 0; x + cw <= w; x += cw) {
                // A negative extent makes StretchBlt draw backwards from the start point, so a
                // flipped cell starts at its last pixel: the cell at x = 32 with width 32 starts
                // at 63 and runs down to 32.
                int destX = nMirrorWidth > 0 ? x + cw - 1 : x;
                int destY = nMirrorHeight > 0 ? y + ch - 1 : y;
                StretchBlt(hSurfaceDC, destX, destY, nMirrorWidth > 0 ? -cw : cw, nMirrorHeight > 0 ? -ch : ch,
                           hBitmapDC, x, y, cw, ch, SRCCOPY);
            }
        }
    }
    SelectObject(hBitmapDC, hOld);
    DeleteDC(hBitmapDC);
    lpSurface->ReleaseDC(hSurfaceDC);
}

BitmapPixels PixelsOf(const cLoadedBitmap& bmp)
{
    // The result points into the bitmap's own memory and is valid only while bmp lives. A positive
    // biHeight means that the rows are stored bottom up.
    const DIBSECTION& ds = bmp.Section();
    return { (const BYTE*)ds.dsBm.bmBits, ds.dsBm.bmWidthBytes, ds.dsBmih.biHeight > 0, bmp.Width(), bmp.Height(),
             bmp.BitCount() };
}

} // namespace

int DDCreateSurfaceFromFile(DDSURFACEDATA* lpSD, const char* lpFile, DWORD bColorKey, int nBpp, DWORD bSystemMemory,
                            DWORD dwMemoryType, DDSURFACEDATA* lpDescSource, DWORD bPaletteCopy, int nMirrorWidth,
                            int nMirrorHeight, BOOL bRecreate)
{
    // On DirectDraw the memory type, lpDescSource and bRecreate have no effect.
    if (!lpSD) return DDSURFACE_CREATE_ERR;
    if (IsDirect3D())
        return CreateFromFileDirect3D(lpSD, lpFile, bColorKey, nBpp, bSystemMemory, dwMemoryType, lpDescSource,
                                      bPaletteCopy, nMirrorWidth, nMirrorHeight, bRecreate);
    if (IsDirectDraw())
        return CreateFromFileDirectDraw(lpSD, lpFile, bColorKey, nBpp, bSystemMemory, bPaletteCopy, nMirrorWidth,
                                        nMirrorHeight);
    return DDSURFACE_CREATE_ERR;
}

BOOL CopyBitmap(DDSURFACEDATA* lpSD, const char* lpFile, int nBpp, DWORD bPaletteCopy, int nMirrorWidth,
                int nMirrorHeight)
{
    if (IsDirect3D() || !lpFile || !lpFile[0]) return TRUE;
    IDirectDrawSurface7* lpSurface = DDSurfaceOf(lpSD);
    if (!lpSurface) return FALSE;
    cLoadedBitmap bmp;
    if (!bmp.Load(lpFile)) return FALSE;
    int w = bmp.Width(), h = bmp.Height();
    // Direct conversion covers 8-bit bitmaps on an 8-bit display, and 24 or 32-bit bitmaps on a
    // 16-bit one.
    bool bConvert = (nBpp == 8 && bmp.BitCount() == 8) || (nBpp == 16 && (bmp.BitCount() == 24 || bmp.BitCount() == 32));
    if (!bConvert) {
        // Other depths (and bitmaps of other formats on an 8-bit display) go through GDI, which
        // maps their colours to the surface.
        CopyWithGdi(lpSurface, bmp, nMirrorWidth, nMirrorHeight);
    } else if (nBpp == 8 && (lpSD->nWidth != w || lpSD->nHeight != h)) {
        WriteECF("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", lpFile, lpSD->nWidth, lpSD->nHeight, w, h);
    } else {
        // The lock lives in this block alone, so it has ended when DDCopyPaletteBitmap locks the
        // same surface below.
        cSurfaceLock lock;
        if (lock.Lock(lpSD)) {
            RGBTRIPLE key = lpDDCon->rgbTrueColorKey;
            BitmapToPixels(CurrentPixelRules(), PixelSurfaceOf(lock), PixelsOf(bmp), nMirrorWidth, nMirrorHeight, key);
        }
    }
    StoreFileFields(lpSD, lpFile, w, h, nMirrorWidth, nMirrorHeight);
    if (bPaletteCopy && nBpp != 8) return DDCopyPaletteBitmap(lpSD) ? TRUE : FALSE;
    // Without a wanted map the old one goes, since its presence is what DDReloadBitmap takes as
    // the request for a map.
    if (lpSD->lpDD) {
        delete[] lpSD->lpDD->lpPalMap;
        lpSD->lpDD->lpPalMap = nullptr;
    }
    return TRUE;
}

BOOL CreateMirror(DDSURFACEDATA* lpSD, DDSURFACEDATA* lpSrcSD, int nMirrorWidth, int nMirrorHeight)
{
    // Only horizontal mirroring is done here; other combinations count as success and leave the
    // surface unchanged.
    if (!IsDirect3D() || nMirrorWidth <= 0 || nMirrorHeight != 0) return TRUE;
    if (DDSetRenderTarget(lpSD)) g_lpDevice->Clear(0, nullptr, D3DCLEAR_TARGET, lpDTCon->dwTransmit, 1.0f, 0);
    // Each cell is read from its right edge with a negative width. With a 64 pixel source and
    // cells of 32, cell 0 reads from 32 leftwards and cell 1 from 64 leftwards. Columns after the
    // last whole cell are not drawn.
    for (int k = 0; k < lpSrcSD->nWidth / nMirrorWidth; ++k)
        DDBlt(lpSD, k * nMirrorWidth, 0, nMirrorWidth, lpSrcSD->nHeight, lpSrcSD, (k + 1) * nMirrorWidth, 0,
              -nMirrorWidth, lpSrcSD->nHeight, DDBLT_OPAQUE);
    return TRUE;
}

BOOL DDCreateTableSurfaces(DDSURFACEDATA* lpSurfaces, const int* lpIndices, int nCount)
{
    const DDBITMAPDATA* lpTable = g_Display.lpBitmapTable;
    if (!lpSurfaces || !lpIndices || !lpTable) return FALSE;
    for (int n = 0; n < nCount; ++n) {
        // The same index selects the table row and the record in lpSurfaces, so that array must
        // cover every listed index.
        int i = lpIndices[n];
        if (i < 0 || i >= g_Display.nSystemCount) {
            ReportBadIndex('V', i, (size_t)g_Display.nSystemCount, sizeof(DDBITMAPDATA));
            return FALSE;
        }
        DDSURFACEDATA* lpSD = &lpSurfaces[i];
        const DDBITMAPDATA& entry = lpTable[i];
        // Releasing first lets a table be loaded again over live surfaces, but it needs records
        // that are either zeroed or valid.
        DDReleaseSurface(lpSD);
        if (strcmp(entry.szFileName, "E") != 0) {
            int nResult = DDCreateSurfaceFromFile(lpSD, entry.szFileName, entry.bColorKey, g_Display.nBpp,
                                                  entry.bSystemMemory, entry.dwMemoryType, entry.lpDescSource,
                                                  entry.bPaletteCopy, entry.nMirrorWidth, entry.nMirrorHeight, FALSE);
            // A required bitmap that fails ends the loop, and surfaces created before it stay for
            // the caller to release.
            if (!DDSurfaceResult(nResult) && !entry.bOptional) {
                ReportError("%s の読み込みに失敗！", entry.szFileName);
                return FALSE;
            }
        } else if (!DDCreateSurface(lpSD, entry.nWidth, entry.nHeight, entry.bColorKey, entry.bSystemMemory,
                                    entry.dwMemoryType, entry.lpDescSource, FALSE) &&
                   !entry.bOptional) {
            OutOfMemory();
            return FALSE;
        }
    }
    return TRUE;
}

int DDReloadBitmap(DDSURFACEDATA* lpSD, int nBpp)
{
    if (IsDirect3D()) return 1;
    if (!lpSD || !lpSD->lpDD) return 0;
    DWORD bPaletteCopy = lpSD->lpDD->lpPalMap != nullptr;
    return CopyBitmap(lpSD, lpSD->szFileName, nBpp, bPaletteCopy, lpSD->nMirrorWidth, lpSD->nMirrorHeight) ? 1 : 0;
}

int DDBitmapTooLarge(int* lpTooLarge, const char* lpFile, int nMaxWidth, int nMaxHeight)
{
    // On Direct3D *lpTooLarge is not written, so the caller must set it beforehand. The return
    // value only tells whether the question could be answered; a size equal to the limit is not
    // too large.
    if (IsDirect3D()) return 1;
    cLoadedBitmap bmp;
    if (!bmp.Load(lpFile)) {
        *lpTooLarge = 0;
        return 0;
    }
    *lpTooLarge = bmp.Width() > nMaxWidth || bmp.Height() > nMaxHeight;
    return 1;
}

int DDCopyPaletteBitmap(DDSURFACEDATA* lpSD)
{
    cSurfaceLock lock;
    if (!lpSD || !lock.Lock(lpSD)) {
        OutOfMemory();
        return 0;
    }
    // A reference to the owner's pointer, so the same code replaces the map of either renderer,
    // and a failed allocation leaves null there and no dangling address.
    BYTE*& lpMap = lpSD->lpDT ? lpSD->lpDT->lpPalMap : lpSD->lpDD->lpPalMap;
    delete[] lpMap;
    // One byte per pixel, but with rows spaced by the surface pitch in bytes, so readers must
    // index with that pitch. The zero fill gives index 0 to pixels that match no palette entry.
    lpMap = new (std::nothrow) BYTE[(size_t)lpSD->nHeight * lock.m_nPitch]();
    if (!lpMap) {
        OutOfMemory();
        return 0;
    }
    PaletteMapFromPixels(CurrentPixelRules(), PixelSurfaceOf(lock), g_Palette, lpMap);
    return 1;
}

void BitmapToPixels(const PixelRules& r, const PixelSurface& dst, const BitmapPixels& bmp, int nMirrorWidth,
                    int nMirrorHeight, RGBTRIPLE rgbTrueKey)
{
    // Flips a position inside its cell. With cells of 32, 0 goes to 31, 31 to 0 and 33 to 62; a
    // cell of 0 or less leaves the position alone.
    auto mirrored = [](int i, int cell) { return cell > 0 ? (i / cell) * cell + (cell - 1 - i % cell) : i; };
    int nBytes = bmp.nBitCount / 8;
    const DDCOLORMASKS& s = r.s;
    WORD key = (WORD)r.dwColorKey;
    for (int y = 0; y < bmp.nHeight; ++y) {
        int my = mirrored(y, nMirrorHeight);
        // The first row of an incomplete last cell always lands outside the picture, so breaking
        // here drops the whole cell, as the GDI copy does. With height 90 and cells of 32, row 64
        // maps to 95; going on instead would write row 70 to 89.
        if (my >= bmp.nHeight) break;
        const BYTE* lpRow = bmp.Row(y);
        for (int x = 0; x < bmp.nWidth; ++x) {
            int mx = mirrored(x, nMirrorWidth);
            if (mx >= bmp.nWidth) break;
            if (!dst.Inside(mx, my)) continue;
            // On an 8-bit display the palette indices are copied unchanged, with no key handling,
            // so the bitmap must be 8-bit too.
            if (r.nBpp == 8) {
                *dst.P8(mx, my) = lpRow[x];
                continue;
            }
            const BYTE* p = lpRow + x * nBytes;
            BYTE blue = p[0], green = p[1], red = p[2];
            WORD v;
            // The comparison uses the full 8-bit channels, before precision is lost, so only the
            // exact key colour becomes a hole.
            if (red == rgbTrueKey.rgbtRed && green == rgbTrueKey.rgbtGreen && blue == rgbTrueKey.rgbtBlue) {
                v = key;
            } else {
                // Scales each channel to its range: with a maximum of 31, 200 becomes 24.
                // Reduction can make a near colour equal the key: in 5-6-5, red 255, green 3, blue
                // 255 gives 0xF81F. If that is the key, blue is at its maximum and steps down to
                // 0xF81E, because adding one would carry into green.
                v = (WORD)(((blue * s.dwMaxB / 255) << s.dwShiftB) | ((green * s.dwMaxG / 255) << s.dwShiftG) |
                           ((red * s.dwMaxR / 255) << s.dwShiftR));
                // An opaque colour must never turn into the key: move it one blue step.
                if (v == key) v = Channel(v, s.dwShiftB, s.dwMaxB) == s.dwMaxB ? v - 1 : v + 1;
            }
            *dst.P16(mx, my) = v;
        }
    }
}

void PaletteMapFromPixels(const PixelRules& r, const PixelSurface& src, const PALETTEENTRY* pPalette, BYTE* lpMap)
{
    // Each palette entry is first turned into the pixel value it would have on the surface, so the
    // search below compares plain numbers.
    DWORD values[256];
    const DDCOLORMASKS& s = r.s;
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& pe = pPalette[i];
        // The alpha bit is part of the value, so in a format with one alpha bit a hole of all zero
        // bits matches no entry, not even black.
        if (r.nBpp == 16 && r.bDirect3D) {
            // Direct3D keeps palette colours as 0..255 and textures as scaled opaque pixels.
            values[i] = ((s.dwMaxA & 1) << s.dwShiftA) | ((pe.peRed * s.dwMaxR / 255) << s.dwShiftR) |
                        ((pe.peGreen * s.dwMaxG / 255) << s.dwShiftG) | ((pe.peBlue * s.dwMaxB / 255) << s.dwShiftB);
        } else if (r.nBpp == 16) {
            // Here the palette components are masked, not scaled, so they must already lie in the
            // channel's range: with a maximum of 31, 24 stays 24 but 200 would become 8.
            values[i] = ((pe.peBlue & s.dwMaxB) << s.dwShiftB) | ((pe.peGreen & s.dwMaxG) << s.dwShiftG) |
                        ((pe.peRed & s.dwMaxR) << s.dwShiftR);
        } else {
            values[i] = (pe.peRed << 16) | (pe.peGreen << 8) | pe.peBlue;
        }
    }
    for (int y = 0; y < src.nHeight; ++y) {
        for (int x = 0; x < src.nWidth; ++x) {
            // In 32-bit pixels the top byte is cut off, since the palette values carry no alpha.
            DWORD p = r.nBpp == 16 ? *src.P16(x, y) : (*src.P32(x, y) & 0xFFFFFF);
            // The search stops at the first match, so among equal palette colours the lowest index
            // wins. A pixel without a match leaves its byte untouched, which is why the caller
            // passes a zeroed map.
            for (int i = 0; i < 256; ++i) {
                if (values[i] == p) {
                    lpMap[(size_t)y * src.nPitch + x] = (BYTE)i;
                    break;
                }
            }
        }
    }
}
