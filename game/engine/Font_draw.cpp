// Text drawing with a Font: the glyph pass (cached cells, or the font engine), the symbol pass
// for the letters a to z, the GDI text of both renderers (into DirectDraw's work surface, into
// Direct3D's glyph cells), and framed text windows.
#include "game/engine/Font.h"
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "game/engine/PixelLoops.h"
#include "core/SjisText.h"
#include <cstdarg>
#include <cstdio>

namespace {

const int CENTRED = 10000;          // a window position that means centred on the window image
// Lead byte in the high half, as DrawGlyphs puts a code together: the bytes 0x81 and 0x40 give
// 0x8140.
const WORD FULL_WIDTH_SPACE = 0x8140;

bool IsSymbolLetter(BYTE c) { return c >= 'a' && c <= 'z'; }

// Walks a text on the character grid: every character but a line break takes one cell, a double-
// byte pair as one. fn(character, its byte count, x offset, y offset) for each character.
template<class Fn>
void WalkGrid(const char* lpText, int nCharPitch, int nLinePitch, Fn fn)
{
    int col = 0, row = 0;
    for (const char* p = lpText; *p;) {
        if (*p == '\n') {
            row += nLinePitch;
            col = 0;
            ++p;
            continue;
        }
        // Stepping over a pair as a whole matters: the second byte of a Shift-JIS character can
        // have the value of an ASCII letter and would otherwise be taken for one, or for a symbol.
        int nBytes = IsDbcsPair(p) ? 2 : 1;
        fn(p, nBytes, col, row);
        // Half-width and full-width characters advance by the same pitch. With pitches of 16 and
        // 20, the third character of the second line gets the offset (32, 20).
        col += nCharPitch;
        p += nBytes;
    }
}

// Formats into a buffer of the given size; a longer text is cut.
template<size_t N>
void FormatInto(char (&buffer)[N], const char* lpFormat, va_list args)
{
    // A negative result is a formatting error, after which the buffer's content can't be relied
    // on, so the text becomes empty. A cut text still ends with its zero.
    if (vsnprintf(buffer, N, lpFormat, args) < 0) buffer[0] = '\0';
}

// GDI output of one glyph of a text on the grid whose cell starts at (x, y): a single-byte glyph
// sits a little right of and above its cell's corner.
void TextOutGlyph(HDC hDC, int x, int y, const char* lpBytes, int nCount, int nCharPitch, int nLinePitch)
{
    // Both shifts are integer divisions: pitches of 16 by 16 move the glyph by (2, 0), a line
    // pitch of 32 moves it 1 down, and one below 16 moves it 1 up. Double-byte glyphs start
    // exactly at the corner.
    if (nCount == 1) {
        x += nCharPitch / 8;
        y += nLinePitch / 16 - 1;
    }
    TextOutA(hDC, x, y, lpBytes, nCount);
}

// The GDI font selected into a device context for the time of a scope.
class cSelectFont final {
public:
    cSelectFont(HDC hDC, HFONT hFont) : m_hDC(hDC), m_hOld(SelectObject(hDC, hFont)) {}
    // The old font must be back before the context is released or deleted, which is why the users
    // of this class close an inner block first.
    ~cSelectFont() { SelectObject(m_hDC, m_hOld); }

private:
    HDC     m_hDC;
    HGDIOBJ m_hOld;
};

} // namespace

// On the grid the size is the longest line's character count times the pitch, by the number of
// lines: "ABC\nD" with pitches of 16 and 20 measures 48 by 40. An empty text is 0 wide but still
// one line high, and a line break at the end adds a line.
SIZE Font::MeasureText(const char* lpText)
{
    SIZE size = { 0, 0 };
    if (m_nCharPitch) {
        int nLines = 1, nMaxChars = 0, nChars = 0;
        for (const char* p = lpText; *p;) {
            if (*p == '\n') {
                ++nLines;
                nChars = 0;
                ++p;
                continue;
            }
            p += IsDbcsPair(p) ? 2 : 1;
            nMaxChars = std::max(nMaxChars, ++nChars);
        }
        size.cx = nMaxChars * m_nCharPitch;
        size.cy = nLines * m_nLinePitch;
        return size;
    }
    // Here the result stays 0 by 0, so a text window that takes its size from the text is then
    // only as wide as its indent and has no height.
    if (IsDirect3D() || !m_hFont) return size;
    // A memory context is enough for measuring, so no surface has to be locked for it.
    HDC hDC = CreateCompatibleDC(nullptr);
    {
        cSelectFont select(hDC, m_hFont);
        const char* lpLine = lpText;
        while (true) {
            // Searching bytewise is sound in Shift-JIS, since a line break's value never occurs as
            // the second byte of a pair.
            const char* lpEnd = strchr(lpLine, '\n');
            int n = lpEnd ? (int)(lpEnd - lpLine) : (int)strlen(lpLine);
            SIZE line = { 0, 0 };
            if (n > 0) GetTextExtentPoint32A(hDC, lpLine, n, &line);
            size.cx = std::max(size.cx, line.cx);
            size.cy += line.cx > 0 ? m_nLinePitch : 20;
            if (!lpEnd) break;
            lpLine = lpEnd + 1;
        }
    }
    DeleteDC(hDC);
    return size;
}

// Direct3D draws straight into the destination. DirectDraw splits the work: cached glyphs go
// directly to the destination, the others are collected in Work and copied over with the colour
// key, and the symbols come last.
void Font::DrawText(DDSURFACEDATA* lpSD, int x, int y, const char* lpText)
{
    if (!lpSD || !lpText) return;
    if (IsDirect3D()) {
        // This can replace lpSD, so the checks and drawing below must use the pointer it leaves.
        ResolveAndRedirect(&lpSD);
        if (!lpSD->lpDT) return;
        if (m_nCharPitch) {
            // Every glyph is a copy of its cell in a cache or a glyph store.
            DrawGlyphs(lpSD, nullptr, x, y, lpSD, x, y, lpText, m_bSymbol);
            // DrawGlyphs has left the cells of the letters a to z empty when symbols are on; this
            // pass fills them.
            DrawSymbols(lpSD, x, y, lpText);
            return;
        }
        // A text without a grid: the D3DX font, into a render target only.
        bool bRenderTarget = lpSD->lpDT->bRenderTarget && lpSD->lpDT->dwMemoryType == DTMEMORYTYPE_VIDEO_RT;
        // DDBeginScene stands last so that a scene is begun only once everything else needed for
        // drawing is there.
        if (!bRenderTarget || !m_lpSprite || !m_lpD3DXFont || !DDBeginScene()) return;
        DDSetRenderTarget(lpSD);
        m_lpSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
        DrawGlyphs(lpSD, nullptr, x, y, lpSD, x, y, lpText, m_bSymbol);
        // The sprite queues the glyphs to sort them by texture and draws them at End, so the
        // render target set above must stay in place until here.
        m_lpSprite->End();
        return;
    }
    IDirectDrawSurface7* lpWork = DDSurfaceOf(&Work);
    if (!lpWork) return;
    SIZE size = MeasureText(lpText);
    // Work still holds the glyphs of earlier texts. Without clearing this rectangle the keyed copy
    // below would carry them along.
    DDFillRect(&Work, 0, 0, size.cx, size.cy, 0);
    // The work surface's device context is taken only when a glyph needs the font engine.
    DrawGlyphs(&Work, nullptr, 0, 0, lpSD, x, y, lpText, m_bSymbol);
    // DirectDraw refuses to blit from a surface while its device context is held, so this must
    // come before the copy.
    ReleaseWorkDC();
    DDBltFast(lpSD, x, y, size.cx, size.cy, &Work, 0, 0, DDBLT_KEYED);
    DrawSymbols(lpSD, x, y, lpText);
}

void Font::DrawTextF(DDSURFACEDATA* lpSD, int x, int y, const char* lpFormat, ...)
{
    // Holds 255 bytes of text and the zero.
    char buffer[256];
    va_list args;
    va_start(args, lpFormat);
    FormatInto(buffer, lpFormat, args);
    va_end(args);
    DrawText(lpSD, x, y, buffer);
}

void Font::DrawWindow(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight)
{
    if (!m_lpWindowImage) return;
    // A window 200 wide on an image 640 wide starts at 320 - 100 = 220. The frame is drawn around
    // the given rectangle, so it doesn't count in the size.
    if (x == CENTRED) x = m_lpWindowImage->nWidth / 2 - nWidth / 2;
    if (y == CENTRED) y = m_lpWindowImage->nHeight / 2 - nHeight / 2;
    DDDrawFramedImage(lpSD, x, y, nWidth, nHeight, m_lpWindowImage, m_nFrameThickness, (DWORD)m_nFrameColor);
}

void Font::DrawTextWindow(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, const char* lpText, int nIndent)
{
    if (!lpText) return;
    // One zero is enough to have both sizes replaced by the measured ones. A text 48 wide with an
    // indent of 8 gives a width of 56; there is no margin on the right.
    if (nWidth == 0 || nHeight == 0) {
        SIZE size = MeasureText(lpText);
        nWidth = nIndent + size.cx;
        nHeight = size.cy;
    }
    // DrawWindow would centre the window by itself, but the text needs the same position, so it is
    // worked out here and DrawWindow receives real coordinates.
    if (m_lpWindowImage) {
        if (x == CENTRED) x = m_lpWindowImage->nWidth / 2 - nWidth / 2;
        if (y == CENTRED) y = m_lpWindowImage->nHeight / 2 - nHeight / 2;
    }
    DrawWindow(lpSD, x, y, nWidth, nHeight);
    DrawText(lpSD, x + nIndent, y, lpText);
}

void Font::DrawTextWindowF(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, const char* lpFormat, ...)
{
    // Holds 511 bytes of text and the zero.
    char buffer[512];
    va_list args;
    va_start(args, lpFormat);
    FormatInto(buffer, lpFormat, args);
    va_end(args);
    DrawTextWindow(lpSD, x, y, nWidth, nHeight, buffer, 0);
}

bool Font::SymbolSheetIsLive() const
{
    DDSURFACEDATA* lpSheet = m_lpSymbolSheet;
    if (!lpSheet) return false;
    // Resolves a local copy of the pointer; the font keeps the sheet it was given.
    DDResolveAlias(&lpSheet);
    if (lpSheet->lpDT) return lpSheet->lpDT->lpSurface != nullptr;
    return DDSurfaceOf(lpSheet) != nullptr;
}

// Glyphs have two destinations: cached cells go to lpTargetSD, those from DrawGlyph to lpDirectSD.
// For DrawText at (100, 50) on DirectDraw with a pitch of 16, the third character lands at (132,
// 50) from the cache, or at (32, 0) in Work, from where DrawText's copy brings it to the same
// place.
void Font::DrawGlyphs(DDSURFACEDATA* lpDirectSD, HDC hDC, int nDirectX, int nDirectY, DDSURFACEDATA* lpTargetSD,
                      int nTargetX, int nTargetY, const char* lpText, int bSymbol)
{
    DDBeginBatch(TRUE);
    if (m_nCharPitch) {
        // Must agree with the conditions in DrawSymbols: a letter skipped here without being drawn
        // there would be missing from the text.
        bool bSymbols = bSymbol && g_FontSettings.bSymbolImages && SymbolSheetIsLive();
        FastFont* lpFull = m_bCache ? m_lpFastFont_FullAdd : nullptr;
        FastFont* lpHalf = m_bCache ? m_lpFastFont_Half : nullptr;
        WalkGrid(lpText, m_nCharPitch, m_nLinePitch, [&](const char* p, int nBytes, int col, int row) {
            int dx = nDirectX + col, dy = nDirectY + row;
            int tx = nTargetX + col, ty = nTargetY + row;
            if (nBytes == 2) {
                // The casts to BYTE keep a lead byte above 0x7F from being sign-extended into the
                // code.
                WORD code = (WORD)(((BYTE)p[0] << 8) | (BYTE)p[1]);
                if (code == FULL_WIDTH_SPACE) return;   // a space leaves its cell empty: nothing to draw or cache
                if (!lpFull) {
                    DrawGlyph(lpDirectSD, hDC, dx, dy, p, 2);
                } else if (!lpFull->DrawChar(lpTargetSD, tx, ty, p, DDBLT_KEYED)) {
                    // A character the cache doesn't hold gets a cell, is rendered and then drawn
                    // like the others. back() relies on AddGlyph having just appended the glyph.
                    // If no cell is to be had, the font engine draws the character for this text
                    // only.
                    if (lpFull->AddGlyph(p)) {
                        RenderIntoCell(lpFull, lpFull->m_vGlyphs.back());
                        lpFull->DrawChar(lpTargetSD, tx, ty, p, DDBLT_KEYED);
                    } else {
                        DrawGlyph(lpDirectSD, hDC, dx, dy, p, 2);
                    }
                }
                return;
            }
            BYTE c = (BYTE)*p;
            if (c == ' ' || (bSymbols && IsSymbolLetter(c))) return;
            // The byte itself selects the half-width cell. Nothing is added on this path, so the
            // cells must have been rendered beforehand.
            if (lpHalf) lpHalf->DrawIndex(lpTargetSD, tx, ty, c, DDBLT_KEYED);
            else DrawGlyph(lpDirectSD, hDC, dx, dy, p, 1);
        });
    } else {
        // Without a pitch the font engine spaces the characters itself, so whole lines are handed
        // to it, and neither caches nor symbols take part.
        const char* lpLine = lpText;
        for (int nLine = 0;; ++nLine) {
            const char* lpEnd = strchr(lpLine, '\n');
            int n = lpEnd ? (int)(lpEnd - lpLine) : (int)strlen(lpLine);
            int y = nDirectY + nLine * m_nLinePitch;
            if (n > 0) {
                if (IsDirect3D()) {
                    // An empty rectangle will do: with DT_NOCLIP only its top-left corner matters.
                    RECT rc = { nDirectX, y, nDirectX, y };
                    m_lpD3DXFont->DrawTextA(m_lpSprite, lpLine, n, &rc, DT_NOCLIP, m_dwTextColor);
                } else if (HDC hLineDC = hDC ? hDC : lpDirectSD == &Work ? WorkDC() : nullptr) {
                    // The context is the caller's or, for Work, the one WorkDC keeps; with
                    // neither, the line is left out.
                    TextOutA(hLineDC, nDirectX, y, lpLine, n);
                }
            }
            if (!lpEnd) break;
            lpLine = lpEnd + 1;
        }
    }
    DDFlushBatch();
}

void Font::DrawGlyph(DDSURFACEDATA* lpSD, HDC hDC, int x, int y, const char* lpBytes, int nCount)
{
    if (IsDirect3D()) {
        DrawStoredGlyph(lpSD, x, y, lpBytes, nCount);
        return;
    }
    // Only Work gets a context on demand. For another surface the caller must pass one, or nothing
    // is drawn.
    if (!hDC && lpSD == &Work) hDC = WorkDC();
    if (hDC) TextOutGlyph(hDC, x, y, lpBytes, nCount, m_nCharPitch, m_nLinePitch);
}

// GDI draws the text into a bitmap in memory, and the covered pixels are then written one by one
// into the locked surface.
void Font::WriteGdiText(DDSURFACEDATA* lpSD, int x, int y, const char* lpText)
{
    SIZE size = MeasureText(lpText);
    if (!m_hFont || size.cx <= 0 || size.cy <= 0) return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size.cx;
    // A negative height makes the bitmap top-down, so row 0 is the top line, as in the surface. At
    // 32 bits a row has no padding, which lets the loop below index by width alone.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* lpBits = nullptr;
    HDC hDC = CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = hDC ? CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &lpBits, nullptr, 0) : nullptr;
    if (hBitmap) {
        // White glyphs on black: every pixel a glyph covers is one the text colour takes.
        HGDIOBJ hOld = SelectObject(hDC, hBitmap);
        {
            cSelectFont select(hDC, m_hFont);
            SetBkMode(hDC, TRANSPARENT);
            SetTextColor(hDC, RGB(255, 255, 255));
            WalkGrid(lpText, m_nCharPitch, m_nLinePitch, [&](const char* p, int nBytes, int col, int row) {
                TextOutGlyph(hDC, col, row, p, nBytes, m_nCharPitch, m_nLinePitch);
            });
        }
        // GDI may still hold drawing calls back; they must be finished before the bitmap's memory
        // is read directly.
        GdiFlush();
        cSurfaceLock lock;
        if (lock.Lock(lpSD)) {
            const PixelRules rules = CurrentPixelRules();
            const PixelSurface surface = PixelSurfaceOf(lock);
            const DWORD* lpPixels = (const DWORD*)lpBits;
            for (int row = 0; row < size.cy; ++row)
                for (int col = 0; col < size.cx; ++col)
                    if (lpPixels[(size_t)row * size.cx + col] & 0xFFFFFF)
                        FillPixels(rules, surface, x + col, y + row, 1, 1, m_dwTextColor);
        }
        // A bitmap can't be deleted while it is selected into a context.
        SelectObject(hDC, hOld);
        DeleteObject(hBitmap);
    }
    if (hDC) DeleteDC(hDC);
}

HDC Font::WorkDC()
{
    IDirectDrawSurface7* lpWork = DDSurfaceOf(&Work);
    // The first glyph that needs the context takes it, and later glyphs of the text reuse it until
    // ReleaseWorkDC.
    if (m_hWorkDC || !lpWork) return m_hWorkDC;
    if (FAILED(lpWork->GetDC(&m_hWorkDC))) {
        // Null tells ReleaseWorkDC that there is nothing to give back, and lets the next glyph try
        // again.
        m_hWorkDC = nullptr;
        return nullptr;
    }
    m_hWorkOldFont = SelectObject(m_hWorkDC, m_hFont);
    SetBkMode(m_hWorkDC, TRANSPARENT);
    SetTextColor(m_hWorkDC, m_dwTextColor);
    return m_hWorkDC;
}

void Font::ReleaseWorkDC()
{
    // A text drawn wholly from the caches never took the context.
    if (!m_hWorkDC) return;
    SelectObject(m_hWorkDC, m_hWorkOldFont);
    if (IDirectDrawSurface7* lpWork = DDSurfaceOf(&Work)) lpWork->ReleaseDC(m_hWorkDC);
    m_hWorkDC = nullptr;
}

void Font::RenderIntoCell(FastFont* lpCache, const FastFont::Glyph& glyph)
{
    DDSURFACEDATA* lpSD = &lpCache->m_Surface;
    if (IsDirect3D()) {
        // The cell's character is zero-terminated, so it passes as a text of one character.
        WriteGdiText(lpSD, glyph.x, glyph.y, glyph.szChar);
        return;
    }
    IDirectDrawSurface7* lpSurface = DDSurfaceOf(lpSD);
    if (!lpSurface) return;
    // An 8-bit display shows the glyph's colour from the current palette while GDI draws.
    bool b8Bit = g_Display.nBpp == 8 && g_lpDDPalette;
    if (b8Bit) g_lpDDPalette->SetEntries(0, m_nColor & 0xFF, 1, &g_Palette[m_nColor & 0xFF]);
    HDC hDC;
    if (SUCCEEDED(lpSurface->GetDC(&hDC))) {
        {
            cSelectFont select(hDC, m_hFont);
            SetBkMode(hDC, TRANSPARENT);
            SetTextColor(hDC, m_dwTextColor);
            DrawGlyph(lpSD, hDC, glyph.x, glyph.y, glyph.szChar, 2);
        }
        lpSurface->ReleaseDC(hDC);
    }
    // Outside the success branch, so the entry is put back even when no context was to be had.
    if (b8Bit) g_lpDDPalette->SetEntries(0, m_nColor & 0xFF, 1, &g_BasePalette[m_nColor & 0xFF]);
}

void Font::DrawSymbols(DDSURFACEDATA* lpSD, int x, int y, const char* lpText)
{
    if (!m_bSymbol || !g_FontSettings.bSymbolImages || !m_nCharPitch || !SymbolSheetIsLive()) return;
    DDBeginBatch(FALSE);
    WalkGrid(lpText, m_nCharPitch, m_nLinePitch, [&](const char* p, int nBytes, int col, int row) {
        BYTE c = (BYTE)*p;
        // The sheet is one row of cells, each a character pitch wide: with a pitch of 16, 'c' is
        // taken from x = 2 * 16 = 32.
        if (nBytes == 1 && IsSymbolLetter(c))
            DDBltFast(lpSD, x + col, y + row, m_nCharPitch, m_nLinePitch, m_lpSymbolSheet, (c - 'a') * m_nCharPitch, 0,
                      DDBLT_KEYED);
    });
    DDFlushBatch();
}
