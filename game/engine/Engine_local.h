// Helpers shared by the engine's own files: the quad vertex, drawing one textured quad on
// Direct3D, the renderer tests and small text helpers. Not for code outside game/engine.
#pragma once
#include "game/engine/Display.h"
#include "game/engine/Draw.h"
#include <cstring>
#include <functional>
#include <vector>

// Pre-transformed vertex of every quad: position, diffuse colour, one texture coordinate pair.
struct DDVERTEX {
    float    x, y, z, rhw;
    D3DCOLOR dwColor;
    float    u, v;
};
static_assert(sizeof(DDVERTEX) == 28, "a quad vertex is 28 bytes");
const DWORD DDVERTEX_FVF  = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;   // 0x144
const UINT  DDQUAD_BYTES  = 4 * sizeof(DDVERTEX);                            // 112

inline bool IsDirect3D()   { return lpDTCon != nullptr; }
inline bool IsDirectDraw() { return lpDDCon != nullptr; }
inline bool IsRenderTargetTexture(const DDSURFACEDATA* lpSD) { return lpSD->lpDT && lpSD->lpDT->bRenderTarget; }
inline bool IsSystemTexture(const DDSURFACEDATA* lpSD)
{
    return lpSD->lpDT && lpSD->lpDT->dwMemoryType == DTMEMORYTYPE_SYSTEM;
}
inline IDirectDrawSurface7* DDSurfaceOf(const DDSURFACEDATA* lpSD) { return lpSD->lpDD ? lpSD->lpDD->lpSurface : nullptr; }

// DirectDraw in a window: one-pixel surfaces in system memory whose fills, queued after each frame
// in turn, mark the frames' ends (DDPresentToWindow).
const int FRAME_MARKS = 2;
extern DDSURFACEDATA g_FrameMarkSD[FRAME_MARKS];

// Direct3D: the events that mark the presented frames' ends (DDPresent) go before a device reset
// and when the display closes.
void DDReleasePresentMarks();

// A DirectDraw copy or fill handed to the display to be done in its order (DDBLT_ASYNC); false
// when the display refused it so, and the caller makes it waiting. Wine draws on a thread of its
// own and, unless a copy is queued, waits for that thread to finish each one: a frame of hundreds
// of copies waited hundreds of times, each a wait for the thread to be scheduled beside other
// work (seconds a frame beside busy loops). Queued, they are done beside the game's thread, and
// the lock after the present waits once a frame. Locks and device contexts wait for the queue.
inline bool QueueBlt(IDirectDrawSurface7* lpDst, RECT* lpDstRect, IDirectDrawSurface7* lpSrc, RECT* lpSrcRect,
                     DWORD dwFlags, DDBLTFX* lpFx = nullptr)
{
    return SUCCEEDED(lpDst->Blt(lpDstRect, lpSrc, lpSrcRect, dwFlags | DDBLT_ASYNC, lpFx));
}

// Resolves the alias and, while drawing goes to VirBackBuffer, replaces the BackBuffer.
inline void ResolveAndRedirect(DDSURFACEDATA** lplpSD)
{
    DDResolveAlias(lplpSD);
    DDRedirectBackBuffer(lplpSD);
}

// Starts the Direct3D part of a new surface record: its kind and file, no texture yet, and unless
// it is only a description, its number.
void StartTextureRecord(DDSURFACEDATA* lpSD, const char* lpType, const char* lpFile, DWORD dwMemoryType,
                        DWORD bColorKey, bool bDescription);

// Strip order of a quad: top-left, bottom-left, top-right, bottom-right.
void MakeQuad(DDVERTEX v[4], float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              D3DCOLOR dwColor);
// The quad of a copy: destination edges minus 0.5, source edges over the texture size.
void MakeCopyQuad(DDVERTEX v[4], int dx, int dy, int dw, int dh, const DDSURFACEDATA* lpSrcSD, int sx, int sy,
                  int sw, int sh, D3DCOLOR dwColor);

// Texture stage 0 for one draw.
struct QuadStage {
    DWORD    dwColorOp, dwColorArg1, dwColorArg2;
    DWORD    dwAlphaOp, dwAlphaArg1, dwAlphaArg2;
    bool     bTextureFactor;
    D3DCOLOR dwTextureFactor;
    // Every pixel drawn is wholly opaque (the caller knows it from the picture): blending would
    // give each unchanged, and a software renderer without it writes the pixels without reading
    // the target first.
    bool     bSolid = false;
};
QuadStage CopyStage(DWORD dwColorOp, DWORD dwAlphaOp);      // texture and diffuse, the given operations
QuadStage FactorStage(D3DCOLOR dwFactor);                    // the factor colour only

// The stream every quad's vertices go through (one dynamic vertex buffer and the index buffer of
// its triangle pairs). AppendQuads draws the quads DrawQuad holds back, then writes quads behind
// those drawn before and gives the index of the first vertex, or -1 (with the code in *lpHr when
// the lock failed); DrawStreamQuads draws quads appended together (v, the vertices appended) as
// one triangle list in the stage and with the texture given. The stream and the quads held back
// go before a device reset and when the display closes.
const size_t MAX_STREAM_QUADS = 16384;     // 16-bit indices reach 4 x 16384 - 1
int  AppendQuads(const DDVERTEX* v, size_t nQuads, HRESULT* lpHr = nullptr);
void DrawStreamQuads(int nFirstVertex, const DDVERTEX* v, size_t nQuads, const QuadStage& stage,
                     IDirect3DBaseTexture9* lpTexture);
void DDReleaseQuadStream();
// The device draws into no surface of ours any more (a reset, the display closing).
void DDForgetRenderTarget();
// A surface whose pixels are read back or replaced stops being the device's target first: the
// device may still hold drawing into its target that the copy would not see.
void DDLeaveRenderTarget(DDSURFACEDATA* lpSD);

enum { QUAD_NOT_DRAWN = -1 };
// Draws the quad v with lpTexture onto lpDstSD: opens the scene, clears lpClear (when given) to
// dwClear and adds the quad to the run of quads with the same target, texture and stage, which
// goes to the device as one draw call before anything else uses it. 1, or QUAD_NOT_DRAWN when the
// scene could not be opened or lpDstSD is no render target.
int DrawQuad(DDSURFACEDATA* lpDstSD, IDirect3DTexture9* lpTexture, const DDVERTEX v[4], const QuadStage& stage,
             const D3DRECT* lpClear, D3DCOLOR dwClear);
// Draws the quads DrawQuad holds back. Whatever uses the device other than through DrawQuad,
// AppendQuads, DDSetRenderTarget and DDEndScene (which do it themselves), or reads or writes a
// surface's pixels, calls it first.
void FlushQuadRun();

// Whether an opaque copy of a keyed picture must first clear its rectangle to transparent, so that
// the picture's holes leave it as a plain pixel copy would. Not when the copy is drawn with the
// alpha operation off and an opaque draw colour: every pixel of the rectangle is then written
// whole (a screen effect's copy of the screen, or a wave's hundreds of strips, each once a clear).
inline bool OpaqueCopyClearsFirst(int nMode, const DDSURFACEDATA* lpSrcSD, DWORD dwAlphaOp, D3DCOLOR dwDrawColor)
{
    if (nMode != DDBLT_OPAQUE || !lpSrcSD->lpDT->bColorKey || (g_Display.nBpp != 16 && g_Display.nBpp != 32))
        return false;
    return !(dwAlphaOp == D3DTOP_DISABLE && (dwDrawColor >> 24) == 0xFF);
}

// The ARGB value a transparent area of lpSD holds: the opaque key colour on the BackBuffer, 0 in
// textures.
D3DCOLOR TransparentARGB(const DDSURFACEDATA* lpSD);

// Copies a text into a fixed field, cut to fit.
template<size_t N>
void CopyName(char (&field)[N], const char* lpText)
{
    size_t n = lpText ? strlen(lpText) : 0;
    if (n >= N) n = N - 1;
    if (n) memcpy(field, lpText, n);
    field[n] = '\0';
}

struct PixelRules;
struct PixelSurface;
// Direct3D at 32 bits, onto a render target: fnWrite writes a pixel routine's pixels into an area
// of w x h whose (0, 0) lies at (x, y) of the target, and those it wrote (every pixel with alpha)
// go onto the target as quads of their colour, a run of one colour in a row as one quad. The
// target is never read: a lock of it waits for the device to finish everything drawn before, and
// on a busy machine that took seconds. False (nothing drawn) for any other target.
bool DrawWrittenPixels(DDSURFACEDATA* lpDstSD, int x, int y, int w, int h,
                       const std::function<void(const PixelRules& r, const PixelSurface& area)>& fnWrite);

// Where a picture's pixels are transparent or opaque, one span for each row of its texture: a
// Direct3D texture of 32 or 16 bits that the device only draws from, read at the first call and
// kept until something writes the picture; nullptr for any other surface.
const std::vector<DTROWSPAN>* DDPictureRowSpans(DDSURFACEDATA* lpSD);

// While the draw batch is open, a Direct3D copy is collected instead of drawn (bSolid: as
// QuadStage says): true when it was.
bool CollectBatchCopy(DDSURFACEDATA* lpDstSD, DDSURFACEDATA* lpSrcSD, int dx, int dy, int dw, int dh, int sx, int sy,
                      int sw, int sh, int nMode, bool bSolid);
// While the rectangle batch is open, a Direct3D fill is collected instead of drawn: true when it was.
bool CollectBatchRect(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, D3DCOLOR dwColor);

// A bitmap file loaded as a DIB section after its headers were checked.
class cLoadedBitmap final {
public:
    cLoadedBitmap() = default;
    ~cLoadedBitmap();
    cLoadedBitmap(const cLoadedBitmap&) = delete;
    cLoadedBitmap& operator=(const cLoadedBitmap&) = delete;

    bool Load(const char* lpFile);
    int  Width() const     { return m_ds.dsBm.bmWidth; }
    int  Height() const    { return m_ds.dsBm.bmHeight; }
    int  BitCount() const  { return m_ds.dsBm.bmBitsPixel; }
    HBITMAP Handle() const { return m_hBitmap; }
    // Colour-table entries of an 8-bit (or smaller) bitmap; 0 when it has none.
    int  ReadColorTable(RGBQUAD* lpTable, int nMax) const;
    const DIBSECTION& Section() const { return m_ds; }

private:
    HBITMAP    m_hBitmap = nullptr;
    DIBSECTION m_ds = {};
};

// The Direct3D quad path of the pixel routines: a render-target destination and a source that has
// a texture outside system memory (anything else is done on locked pixels).
inline bool TakesQuadPath(const DDSURFACEDATA* lpDstSD, const DDSURFACEDATA* lpSrcSD)
{
    return IsDirect3D() && IsRenderTargetTexture(lpDstSD) && lpSrcSD->lpDT && !IsSystemTexture(lpSrcSD) &&
           lpSrcSD->lpDT->lpTexture;
}
