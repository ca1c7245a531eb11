// Surface locks for the pixel routines, the rules their loops follow, the screen back-buffer
// test and the blend table file.
#include "game/engine/SurfaceLock.h"
#include "game/engine/PixelLoops.h"
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "core/Report.h"
#include <algorithm>
#include <cstdio>
#include <cstring>

// Gives the pixel loops direct access to a surface's memory on Direct3D or DirectDraw. Lock or
// LockToRead fills a cSurfaceLock with the address, pitch and pixel size; PixelSurfaceOf and
// CurrentPixelRules turn that and the display globals into plain values for the loops; Unlock ends
// the access and sends a render target's pixels back to the device. Pictures the device draws from
// keep a pixel copy and row spans in their DTDATA, which later reads use again. The address taken
// from a lock is good only until that lock is released.
BYTE g_BlendTable[BLEND_TABLE_SIZE];

namespace {

bool LockDirect3D(DDSURFACEDATA* lpSD, D3DLOCKED_RECT* lpLocked)
{
    DTDATA* lpDT = lpSD->lpDT;
    if (!lpDT) return false;
    // Quads still gathered in a run have to be drawn first, or the pixels read here would lack
    // them.
    FlushQuadRun();
    // A render target in device memory can't be locked itself, so its pixels go through
    // lpSystemSurface. BackBuffer is left out and locks its own surface below.
    if (lpDT->bRenderTarget && lpSD != &BackBuffer) {
        if (!lpDT->lpSurface || !lpDT->lpSystemSurface) return false;
        DDLeaveRenderTarget(lpSD);
        if (FAILED(g_lpDevice->GetRenderTargetData(lpDT->lpSurface, lpDT->lpSystemSurface))) {
            WriteECF("FAILED( lpDevice->GetRenderTargetData(lpSD->lpDT->lpSurface,lpSD->lpDT->lpSystemSurface) )");
            return false;
        }
        if (FAILED(lpDT->lpSystemSurface->LockRect(lpLocked, nullptr, 0))) {
            WriteECF("FAILED( lpSD->lpDT->lpSystemSurface->LockRect(&lock, NULL, 0) )");
            return false;
        }
        return true;
    }
    if (!lpDT->lpSurface) return false;
    if (FAILED(lpDT->lpSurface->LockRect(lpLocked, nullptr, 0))) {
        ErrorBoxECF("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
        return false;
    }
    return true;
}

// A picture that is read through a kept copy: a texture the device only draws from.
bool ReadsThroughCopy(const DDSURFACEDATA* lpSD)
{
    const DTDATA* lpDT = lpSD->lpDT;
    // A render target is left out because drawing changes it on the device, where a kept copy
    // would not follow.
    return lpDT && !lpDT->bRenderTarget && lpDT->dwMemoryType != DTMEMORYTYPE_SYSTEM && lpSD != &BackBuffer &&
           lpDT->lpSurface;
}

// Takes the same three ways as LockDirect3D, so the surface must be the resolved one that was
// locked, not the alias the caller passed in.
void UnlockDirect3D(DDSURFACEDATA* lpSD)
{
    DTDATA* lpDT = lpSD->lpDT;
    if (!lpDT) return;
    if (lpSD == &BackBuffer) {
        if (lpDT->lpSurface && FAILED(lpDT->lpSurface->UnlockRect()))
            WriteECF("Back :: D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
    } else if (lpDT->bRenderTarget) {
        DDLeaveRenderTarget(lpSD);
        // The system surface is unlocked before UpdateSurface, since Direct3D refuses to copy from
        // a locked surface. The copy back runs even when the caller merely read the pixels.
        if (FAILED(lpDT->lpSystemSurface->UnlockRect())) {
            WriteECF("D3D_OK != m_lpSD->lpDT->lpSystemSurface->UnlockRect();");
        } else if (FAILED(g_lpDevice->UpdateSurface(lpDT->lpSystemSurface, nullptr, lpDT->lpSurface, nullptr))) {
            ErrorBoxECF("FAILED( lpDevice->UpdateSurface(m_lpSD->lpDT->lpSystemSurface, NULL, m_lpSD->lpDT->lpSurface, NULL)");
        }
    } else if (lpDT->lpSurface && FAILED(lpDT->lpSurface->UnlockRect())) {
        WriteECF("D3D_OK != m_lpSD->lpDT->lpSurface->UnlockRect();");
    }
}

} // namespace

bool cSurfaceLock::Lock(DDSURFACEDATA* lpSD)
{
    // One object holds one lock, so taking another surface lets the former one go first, even if
    // the new lock then fails.
    Unlock();
    if (!lpSD) return false;
    m_nBitCount = g_Display.nBpp;
    // The lower bound of 1 keeps the pitch divisions below from dividing by zero when nBpp is
    // under 8.
    m_nPixelBytes = std::max(1, g_Display.nBpp / 8);
    if (IsDirect3D()) {
        ResolveAndRedirect(&lpSD);
        D3DLOCKED_RECT locked = {};
        if (!LockDirect3D(lpSD, &locked)) return false;
        // What is written now may change the picture.
        if (lpSD->lpDT) lpSD->lpDT->ForgetReadPixels();
        m_pBits = (BYTE*)locked.pBits;
        // The device gives the pitch in bytes, while the loops step in pixels: 4096 bytes at 32
        // bits become 1024.
        m_nPitch = locked.Pitch / m_nPixelBytes;
    } else {
        DDSURFACEDESC2 desc;
        if (!DDLock(lpSD, &desc, &m_pBits, m_nBitCount)) {
            m_pBits = nullptr;
            return false;
        }
        m_nPitch = (int)desc.lPitch / m_nPixelBytes;
    }
    // Set last, after everything that can fail: Unlock takes a non-null m_lpSD as the sign that
    // there is something to release.
    m_lpSD = lpSD;
    return true;
}

bool cSurfaceLock::LockToRead(DDSURFACEDATA* lpSD)
{
    // DirectDraw surfaces and null go the ordinary way, as do render targets, system-memory
    // surfaces and BackBuffer two lines on.
    if (!IsDirect3D() || !lpSD) return Lock(lpSD);
    ResolveAndRedirect(&lpSD);
    if (!ReadsThroughCopy(lpSD)) return Lock(lpSD);
    Unlock();
    DTDATA* lpDT = lpSD->lpDT;
    m_nBitCount = g_Display.nBpp;
    m_nPixelBytes = std::max(1, g_Display.nBpp / 8);
    const size_t rowBytes = (size_t)lpDT->Desc.Width * m_nPixelBytes;
    // The size tells whether the copy is there: an empty vector differs from the expected size and
    // is filled. A 64 by 32 picture at 32 bits needs 256 * 32 = 8192 bytes.
    if (lpDT->vPixelCopy.size() != rowBytes * lpDT->Desc.Height) {
        FlushQuadRun();
        D3DLOCKED_RECT locked = {};
        if (FAILED(lpDT->lpSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return false;
        lpDT->vPixelCopy.resize(rowBytes * lpDT->Desc.Height);
        // Copied row by row because the locked pitch may be wider than the pixels of a row. The
        // copy is packed tight, which is why m_nPitch is simply the width.
        for (UINT y = 0; y < lpDT->Desc.Height; ++y)
            memcpy(lpDT->vPixelCopy.data() + rowBytes * y, (const BYTE*)locked.pBits + (size_t)y * locked.Pitch, rowBytes);
        lpDT->lpSurface->UnlockRect();
    }
    m_pBits = lpDT->vPixelCopy.data();
    m_nPitch = (int)lpDT->Desc.Width;
    m_lpSD = lpSD;
    // Tells Unlock that no device lock is held, as the surface was already unlocked after copying.
    m_bCopy = true;
    return true;
}

namespace {

// The span of a row of texels; alphaOf gives a texel's alpha and dwFull the alpha of an opaque one.
template<class Texel>
DTROWSPAN SpanOfRow(const Texel* lpRow, int nWidth, DWORD (*alphaOf)(Texel), DWORD dwFull)
{
    // Both spans start out empty, with first at nWidth and last at -1, and stay so if no texel
    // fits. Alphas 0, 255, 128, 0 give shown 1 to 2 and see-through 0 to 3; a fully opaque row
    // keeps its see-through span empty.
    DTROWSPAN span = { nWidth, -1, nWidth, -1 };
    for (int x = 0; x < nWidth; ++x) {
        DWORD alpha = alphaOf(lpRow[x]);
        if (alpha != 0) {
            span.nShownFirst = std::min(span.nShownFirst, x);
            span.nShownLast = x;
        }
        if (alpha != dwFull) {
            span.nSeeThroughFirst = std::min(span.nSeeThroughFirst, x);
            span.nSeeThroughLast = x;
        }
    }
    return span;
}

DWORD AlphaOf32(DWORD p) { return p >> 24; }
DWORD AlphaOf16(WORD p) { return p >> 15; }

} // namespace

// Gives the spans of a picture's rows, worked out once and kept in its DTDATA, which owns the
// returned vector. Null means there are no spans to go by: not Direct3D, not a picture read
// through a copy, another format, or a failed lock. lpSD must not be null and is taken as it is,
// without alias resolution.
const std::vector<DTROWSPAN>* DDPictureRowSpans(DDSURFACEDATA* lpSD)
{
    if (!IsDirect3D() || !ReadsThroughCopy(lpSD)) return nullptr;
    DTDATA* lpDT = lpSD->lpDT;
    const D3DFORMAT format = lpDT->Desc.Format;
    if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_A1R5G5B5) return nullptr;
    std::vector<DTROWSPAN>& rows = lpDT->vRowSpans;
    if (rows.size() == lpDT->Desc.Height) return &rows;
    // Read as a picture is read (LockToRead), from its copy where one is kept.
    const int nWidth = (int)lpDT->Desc.Width;
    const BYTE* lpPixels = lpDT->vPixelCopy.data();
    size_t pitch = (size_t)nWidth * (format == D3DFMT_A8R8G8B8 ? 4 : 2);
    D3DLOCKED_RECT locked = {};
    // Without a kept copy of the right size the texture itself is locked for reading, and the
    // pitch becomes the device's. No copy is made here.
    bool bLocked = lpDT->vPixelCopy.size() != pitch * lpDT->Desc.Height;
    if (bLocked) {
        FlushQuadRun();
        if (FAILED(lpDT->lpSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return nullptr;
        lpPixels = (const BYTE*)locked.pBits;
        pitch = (size_t)locked.Pitch;
    }
    // Sized only after the lock has succeeded, because a vector of Height rows is what marks the
    // spans as done.
    rows.resize(lpDT->Desc.Height);
    for (UINT y = 0; y < lpDT->Desc.Height; ++y) {
        const BYTE* lpRow = lpPixels + pitch * y;
        rows[y] = format == D3DFMT_A8R8G8B8 ? SpanOfRow((const DWORD*)lpRow, nWidth, AlphaOf32, 0xFF)
                                            : SpanOfRow((const WORD*)lpRow, nWidth, AlphaOf16, 1);
    }
    if (bLocked) lpDT->lpSurface->UnlockRect();
    return &rows;
}

void cSurfaceLock::Unlock()
{
    if (!m_lpSD) return;
    // With a kept copy there is nothing to unlock; the flag is cleared so that the next lock on
    // this object is released properly.
    if (m_bCopy) {
        m_bCopy = false;
    } else if (IsDirect3D()) {
        UnlockDirect3D(m_lpSD);
    } else if (IDirectDrawSurface7* lpSurface = DDSurfaceOf(m_lpSD)) {
        lpSurface->Unlock(nullptr);
    }
    // Clearing m_lpSD makes a second Unlock, such as the destructor's, do nothing.
    m_lpSD = nullptr;
    m_pBits = nullptr;
}

void DDMovePixelsToSystemMemory(DDSURFACEDATA* lpSD)
{
    if (!IsDirectDraw() || !lpSD || lpSD->bSystemMemory) return;
    cSurfaceLock lock;
    // The result isn't needed: taking the lock is what moves the pixels, and the destructor
    // releases it on return.
    lock.Lock(lpSD);
}

BOOL DDIsScreenBackBuffer(const DDSURFACEDATA* lpSD)
{
    return lpSD == &BackBuffer && g_Display.nWindowMode == 0;
}

bool LoadBlendTable(BYTE* lpTable, const char* lpPath)
{
    // The table serves 8-bit mixing, which the Direct3D loops skip, so the file isn't opened and
    // lpTable stays as it was.
    if (IsDirect3D()) return true;
    FILE* fp = fopen(lpPath, "rb");
    if (!fp) return false;
    fread(lpTable, 1, BLEND_TABLE_SIZE, fp);
    fclose(fp);
    return true;
}

// Takes a snapshot of the display globals, so that a loop works by one set of rules from start to
// end. The masks in s describe ordinary surfaces, those in t the back buffer.
PixelRules CurrentPixelRules()
{
    PixelRules r;
    r.bDirect3D = IsDirect3D();
    r.nBpp = g_Display.nBpp;
    r.s = g_SurfaceMasks;
    r.t = g_BackBufferMasks;
    r.dwColorKey = g_dwColorKey;
    return r;
}

PixelSurface PixelSurfaceOf(const cSurfaceLock& lock)
{
    PixelSurface ps;
    ps.pBits = lock.m_pBits;
    ps.nPitch = lock.m_nPitch;
    // An object that holds no lock gives a surface of size 0 by 0.
    ps.nWidth = lock.m_lpSD ? lock.m_lpSD->nWidth : 0;
    ps.nHeight = lock.m_lpSD ? lock.m_lpSD->nHeight : 0;
    ps.bScreenBack = lock.m_lpSD && DDIsScreenBackBuffer(lock.m_lpSD);
    return ps;
}

bool IsTransparentPixel(const PixelRules& r, DWORD p)
{
    if (!r.bDirect3D) return p == r.dwColorKey;
    if (r.nBpp == 16) return ((p >> 8) & 0xA0) == 0;
    return (p >> 24) == 0;
}

WORD ToScreen16(const PixelRules& r, DWORD p)
{
    // Moves a pixel from the surface masks to the back-buffer masks. Green is doubled because the
    // screen format has one more bit for it: 31 becomes 62. Alpha is not carried over.
    return (WORD)((Channel(p, r.s.dwShiftR, r.s.dwMaxR) << r.t.dwShiftR) |
                  ((Channel(p, r.s.dwShiftG, r.s.dwMaxG) * 2) << r.t.dwShiftG) |
                  (Channel(p, r.s.dwShiftB, r.s.dwMaxB) << r.t.dwShiftB));
}
