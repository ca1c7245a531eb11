// Fonts of the game: Shift-JIS text on a fixed character grid (every character takes one
// character pitch, every line one line pitch), with glyph caches that keep rendered glyphs in
// surfaces, symbols for the letters a to z from a symbol sheet, and framed text windows. Both
// renderers draw the glyphs of one GDI font, never smoothed: DirectDraw writes them into its
// surfaces, Direct3D keeps each in a cell of a texture once (its own glyph stores when the caches
// are off) and copies it from there. A text without a grid goes through a D3DX font on Direct3D.
#pragma once
#include "game/engine/Display.h"
#include <d3dx9.h>
#include <list>
#include <string>
#include <vector>

// A glyph cache: rendered glyphs in a grid of cells of one surface.
class FastFont final {
public:
    struct Glyph {
        char szChar[4];            // up to 3 bytes and a terminating zero
        int  nIndex;               // in order of addition
        int  x, y;                 // its cell in the cache surface
    };

    FastFont(int nKind, int nCellWidth, int nCellHeight, int nColumns, int nRows);
    ~FastFont();
    FastFont(const FastFont&) = delete;
    FastFont& operator=(const FastFont&) = delete;

    int  AddGlyph(const char* lpChar);
    void DrawIndex(DDSURFACEDATA* lpDstSD, int x, int y, int nCode, int nMode);
    int  DrawChar(DDSURFACEDATA* lpDstSD, int x, int y, const char* lpChar, int nMode);

    int                m_nKind;    // 0 half-width, 1 full-width
    int                m_nCellWidth, m_nCellHeight;
    int                m_nColumns, m_nRows;
    int                m_nCapacity;
    int                m_nCount;
    DDSURFACEDATA      m_Surface;
    std::vector<Glyph> m_vGlyphs;
};

// A row of the font parameter table.
struct FONTPARAM {
    char szFaceName[256];
    int  nWidth, nHeight;
    int  nCharPitch, nLinePitch;
    int  nColor;                   // palette entry
    int  nWindowImage;             // index into the system surfaces
    int  nFrameThickness;
    int  nFrameColor;              // palette entry
    int  nSymbolSheet;             // index into the system surfaces
    int  bCache;
};

class Font final {
public:
    Font() = default;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    void Create(const char* lpFaceName, int nWidth, int nHeight, int nCharPitch, int nLinePitch, int nColor,
                DDSURFACEDATA* lpWindowImage, int nFrameThickness, int nFrameColor, DDSURFACEDATA* lpSymbolSheet,
                int bCache);
    void Release();
    void Restore();
    void BuildHalfCache(int bRebuild);
    void BuildFullCache(int bRebuild);

    void DrawText(DDSURFACEDATA* lpSD, int x, int y, const char* lpText);
    void DrawTextF(DDSURFACEDATA* lpSD, int x, int y, const char* lpFormat, ...) VORNELDA_PRINTF(5, 6);
    void DrawWindow(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight);
    void DrawTextWindow(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, const char* lpText, int nIndent);
    void DrawTextWindowF(DDSURFACEDATA* lpSD, int x, int y, int nWidth, int nHeight, const char* lpFormat, ...)
        VORNELDA_PRINTF(7, 8);
    void DrawGlyphs(DDSURFACEDATA* lpDirectSD, HDC hDC, int nDirectX, int nDirectY, DDSURFACEDATA* lpTargetSD,
                    int nTargetX, int nTargetY, const char* lpText, int bSymbol);
    // One glyph at its cell's top-left corner (x, y): on DirectDraw through the device context,
    // on Direct3D copied from the font's glyph stores.
    void DrawGlyph(DDSURFACEDATA* lpSD, HDC hDC, int x, int y, const char* lpBytes, int nCount);
    void DrawSymbols(DDSURFACEDATA* lpSD, int x, int y, const char* lpText);
    // Size of a text on the grid (or, without a pitch on DirectDraw, as GDI measures it).
    SIZE MeasureText(const char* lpText);

    int          m_nId = 0;
    HFONT        m_hFont = nullptr;
    ID3DXFont*   m_lpD3DXFont = nullptr;
    ID3DXSprite* m_lpSprite = nullptr;
    std::string  m_strFaceName;
    int          m_nWidth = 0, m_nHeight = 0;
    int          m_nCharPitch = 0, m_nLinePitch = 0;
    int          m_nColor = 0;
    DWORD        m_dwTextColor = 0;           // ARGB on Direct3D, a GDI colour on DirectDraw
    DDSURFACEDATA Work = {};                  // DirectDraw: the size of the BackBuffer, keyed
    DDSURFACEDATA* m_lpWindowImage = nullptr;
    int          m_nFrameThickness = 0;
    int          m_nFrameColor = 0;
    DDSURFACEDATA* m_lpSymbolSheet = nullptr;
    int          m_bSymbol = 0;
    int          m_bCache = 0;
    FastFont*    m_lpFastFont_Half = nullptr;
    FastFont*    m_lpFastFont_FullAdd = nullptr;
    // Direct3D without caches: the glyphs drawn so far, in cells as the caches hold them (the
    // single-byte codes all at once, full-width characters as they come; a full store starts over).
    FastFont*    m_lpGlyphStore_Half = nullptr;
    FastFont*    m_lpGlyphStore_Full = nullptr;

private:
    void DeleteCaches();
    void ReleaseFontObjects();
    void RenderIntoCell(FastFont* lpCache, const FastFont::Glyph& glyph);
    // A cache's whole picture: the half-width codes in their cells, or the full-width glyphs held.
    void RenderHalfCells(FastFont* lpCache);
    void RenderFullCells(FastFont* lpCache);
    void RenderCacheText(FastFont* lpCache, const std::string& text);
    // Direct3D: a text on the grid written with the GDI font into the surface's pixels at (x, y),
    // in the font's colour; the pixels between the glyphs stay as they are.
    void WriteGdiText(DDSURFACEDATA* lpSD, int x, int y, const char* lpText);
    void DrawStoredGlyph(DDSURFACEDATA* lpSD, int x, int y, const char* lpBytes, int nCount);
    void RestoreGlyphStores();
    bool SymbolSheetIsLive() const;
    HDC  WorkDC();
    void ReleaseWorkDC();

    HDC     m_hWorkDC = nullptr;              // DirectDraw: held while a text needs the font engine
    HGDIOBJ m_hWorkOldFont = nullptr;
};

// The project's two text settings, which the game copies from its system settings at start-up:
// the letters a to z shown as the symbols of the symbol sheet ("シンボル画像の表示に対応"), and even
// character spacing ("文字の表示で文字間を均一にする"; the fonts keep their grid either way).
struct FontSettings {
    int bSymbolImages = 1;
    int bEvenSpacing  = 0;
};
extern FontSettings g_FontSettings;

// Every font created, for the recovery after a lost device. Never destroyed: fonts that are
// globals of other files unregister themselves at exit in an order no file controls.
std::list<Font*>& GetFontList();

void ReleaseFont(Font* lpFont);
int  CreateFonts(Font* lpFonts, const FONTPARAM* lpParams, int nCount);
int  CreateDigitSurfaces(DDSURFACEDATA* lpSurfaces, const DDBITMAPDATA* lpTable, int nCount, Font* lpFonts,
                         const FONTPARAM* lpParams);
