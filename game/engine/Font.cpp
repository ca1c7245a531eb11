// Font set-up and glyph caches: the half-width cache holds the 256 single-byte codes in a 16 x 16
// grid, the full-width cache starts with a fixed list of 256 characters and takes further ones as
// they are first drawn. Text drawing itself is in Font_draw.cpp.
#include "game/engine/Font.h"
#include "game/engine/Draw.h"
#include "game/engine/Engine_local.h"
#include "core/Report.h"
#include <algorithm>
#include <new>

FontSettings g_FontSettings;

std::list<Font*>& GetFontList()
{
    // The list is allocated once and not deleted, so it still exists when fonts with static
    // lifetime are destroyed at exit and their Release takes them out of it.
    static std::list<Font*>* s_lpFonts = new std::list<Font*>;
    return *s_lpFonts;
}

namespace {

// The characters every full-width cache starts with, in this order.
const char FIXED_FULL_WIDTH[] =
    "０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×"
    "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"
    "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
    "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょ"
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"
    "ガギグゲゴザジズゼゾダヂヅデドバビブベボヴパピプペポァィゥェォッャュョ"
    "□■☆★％＆＜＞：";
// BuildFullCache walks the list two bytes at a time, so each character has to take exactly two
// bytes. A string encoding with another total length stops the build here.
static_assert(sizeof(FIXED_FULL_WIDTH) == 256 * 2 + 1, "the fixed full-width list has 256 double-byte characters");

const int HALF_CACHE_SIDE = 16;
const int D3D_CACHE_EDGE = 1024;   // the full-width cache texture stays within 1024 x 1024
const int MAX_CACHE_COLUMNS = 32;
const int MAX_CACHE_ROWS_D3D = 32;
const int MAX_CACHE_ROWS_DD = 30;

DWORD TextColorOf(int nColor)
{
    // The mask keeps the index inside the 256 palette entries. Direct3D gets an ARGB value, GDI a
    // colour made by RGB with red in the lowest byte.
    const PALETTEENTRY& pe = g_Palette[nColor & 0xFF];
    if (IsDirect3D()) return 0xFF000000 | (pe.peRed << 16) | (pe.peGreen << 8) | pe.peBlue;
    if (g_Display.nBpp == 16) {
        const DDCOLORMASKS& s = g_SurfaceMasks;
        // At 16 bits the palette components are taken as counted in the surface's own range and
        // are stretched to 0..255 for GDI: with a maximum of 31, 31 becomes 255 and 16 becomes
        // 131. A maximum of 0 leaves the value as it is.
        auto scale = [](int v, DWORD max) { return max ? (int)std::min<DWORD>(255, v * 255 / max) : v; };
        return RGB(scale(pe.peRed, s.dwMaxR), scale(pe.peGreen, s.dwMaxG), scale(pe.peBlue, s.dwMaxB));
    }
    return RGB(pe.peRed, pe.peGreen, pe.peBlue);
}

// Draws a text into a cache surface with the font's cache and symbol flags off.
template<class Fn>
void WithPlainGlyphs(Font& font, Fn draw)
{
    // Both flags are saved and put back, so draw sees them as 0 while the font keeps its own
    // settings.
    int bCache = font.m_bCache, bSymbol = font.m_bSymbol;
    font.m_bCache = 0;
    font.m_bSymbol = 0;
    draw();
    font.m_bCache = bCache;
    font.m_bSymbol = bSymbol;
}

} // namespace

FastFont::FastFont(int nKind, int nCellWidth, int nCellHeight, int nColumns, int nRows)
    : m_nKind(nKind), m_nCellWidth(nCellWidth), m_nCellHeight(nCellHeight), m_nColumns(nColumns), m_nRows(nRows),
      m_nCapacity(nColumns * nRows), m_nCount(0), m_Surface()
{
    DDCreateSurface(&m_Surface, nCellWidth * nColumns, nCellHeight * nRows, 1, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE);
}

FastFont::~FastFont() { DDReleaseSurface(&m_Surface); }

// Reserves the next free cell and records the character. Drawing its pixels is left to the caller,
// through RenderFullCells or RenderIntoCell. The result is 0 when every cell is taken.
int FastFont::AddGlyph(const char* lpChar)
{
    if (m_nCount >= m_nCapacity) return 0;
    Glyph glyph = {};
    for (int i = 0; i < 3 && lpChar[i]; ++i) glyph.szChar[i] = lpChar[i];
    // A double-byte character is its lead and trail byte.
    if (IsDBCSLeadByteEx(932, (BYTE)lpChar[0])) glyph.szChar[2] = '\0';
    glyph.nIndex = m_nCount;
    // Cells are filled row by row. With 32 columns and cells of 16 x 20, index 35 lies at x = 3 *
    // 16 = 48 and y = 1 * 20 = 20.
    glyph.x = (m_nCount % m_nColumns) * m_nCellWidth;
    glyph.y = (m_nCount / m_nColumns) * m_nCellHeight;
    m_vGlyphs.push_back(glyph);
    ++m_nCount;
    return 1;
}

void FastFont::DrawIndex(DDSURFACEDATA* lpDstSD, int x, int y, int nCode, int nMode)
{
    // The code is itself the cell number, which relies on the grid laid out by RenderHalfCells. In
    // 16 columns, 'A' (65) is column 1 of row 4.
    nCode &= 0xFF;
    DDBltFast(lpDstSD, x, y, m_nCellWidth, m_nCellHeight, &m_Surface, (nCode % m_nColumns) * m_nCellWidth,
              (nCode / m_nColumns) * m_nCellHeight, nMode);
}

// Searches the recorded glyphs by their first two bytes. A result of 0 means the character has no
// cell here and nothing was drawn, which DrawStoredGlyph takes as the sign to add it.
int FastFont::DrawChar(DDSURFACEDATA* lpDstSD, int x, int y, const char* lpChar, int nMode)
{
    for (const Glyph& glyph : m_vGlyphs) {
        if (glyph.szChar[0] != lpChar[0] || glyph.szChar[1] != lpChar[1]) continue;
        DDBltFast(lpDstSD, x, y, m_nCellWidth, m_nCellHeight, &m_Surface, glyph.x, glyph.y, nMode);
        return 1;
    }
    return 0;
}

Font::~Font() { Release(); }

void Font::Create(const char* lpFaceName, int nWidth, int nHeight, int nCharPitch, int nLinePitch, int nColor,
                  DDSURFACEDATA* lpWindowImage, int nFrameThickness, int nFrameColor, DDSURFACEDATA* lpSymbolSheet,
                  int bCache)
{
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_nCharPitch = nCharPitch;
    m_nLinePitch = nLinePitch;
    m_nColor = nColor;
    // The conversion depends on the display's depth, so it waits until one is set; before that
    // m_dwTextColor stays as it was.
    if (g_Display.nBpp) m_dwTextColor = TextColorOf(nColor);
    m_lpWindowImage = lpWindowImage;
    m_nFrameThickness = nFrameThickness;
    m_nFrameColor = nFrameColor;
    m_lpSymbolSheet = lpSymbolSheet;
    m_bSymbol = lpSymbolSheet != nullptr;
    m_strFaceName = lpFaceName ? lpFaceName : "";

    // A font set up again gets new font objects; the old ones go.
    ReleaseFontObjects();
    // The glyphs are written over the colour key and copied keyed: a glyph smoothed by the font
    // engine leaves pixels mixed of its colour and the key, which show as a fringe of the key's
    // colour (a small font's digits showed as a few pink dots), so the font is never smoothed.
    // Direct3D's D3DX font smooths its glyphs whatever it is asked (a small font's digits were grey
    // marks, a text half translucent): it draws the glyphs of this font too.
    m_hFont = CreateFontA(nHeight, nWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, m_strFaceName.c_str());
    if (IsDirect3D()) {
        D3DXFONT_DESCA desc = {};
        desc.Height = nHeight;
        desc.Width = 0;
        desc.Weight = 400;
        desc.MipLevels = 0;
        desc.Italic = FALSE;
        desc.CharSet = SHIFTJIS_CHARSET;
        CopyName(desc.FaceName, m_strFaceName.c_str());
        // A failed creation leaves a null pointer, which ReleaseFontObjects and Restore test for
        // before use.
        if (FAILED(D3DXCreateFontIndirectA(g_lpDevice, &desc, &m_lpD3DXFont))) m_lpD3DXFont = nullptr;
        if (FAILED(D3DXCreateSprite(g_lpDevice, &m_lpSprite))) m_lpSprite = nullptr;
        m_nId = lpDTCon->nFontCounter++;
    } else if (IsDirectDraw()) {
        // The first font that finds Work without a surface creates it at the size of the back
        // buffer; later ones find it there.
        if (!Work.lpDD &&
            !DDCreateSurface(&Work, BackBuffer.nWidth, BackBuffer.nHeight, 1, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE)) {
            WriteECF("DDCreateSurface Font::Work");
            CloseMainWindowOnFault();
            return;
        }
        m_nId = lpDDCon->nFontCounter++;
    }
    std::list<Font*>& fonts = GetFontList();
    // Create may run again on the same font, so the font is added to the list only when it is not
    // there yet.
    if (std::find(fonts.begin(), fonts.end(), this) == fonts.end()) fonts.push_back(this);
    m_bCache = bCache;

    // Old caches hold glyphs of the earlier face, size and colour, so they go even when the new
    // set-up asks for no cache.
    DeleteCaches();
    if (!bCache) return;
    // The pitches are the cell size of the caches and the divisors below, so a zero in either ends
    // the set-up here and the font stays without caches.
    if (!nCharPitch || !nLinePitch) {
        WriteECF("※フォントクラスで文字間が未設定！");
        return;
    }
    m_lpFastFont_Half = new (std::nothrow) FastFont(0, nCharPitch, nLinePitch, HALF_CACHE_SIDE, HALF_CACHE_SIDE);
    int nColumns, nRows;
    if (IsDirect3D()) {
        // The grid is limited by both the glyph count and the texture edge: a pitch of 16 would
        // allow 64 columns and gets 32, a pitch of 40 gets 1024 / 40 = 25.
        nColumns = std::min(MAX_CACHE_COLUMNS, D3D_CACHE_EDGE / nCharPitch);
        nRows = std::min(MAX_CACHE_ROWS_D3D, D3D_CACHE_EDGE / nLinePitch);
    } else {
        // On DirectDraw the back buffer's size is the limit. At 640 x 480 with both pitches 16
        // this gives 32 columns and 30 rows, 960 glyphs.
        nColumns = std::min(MAX_CACHE_COLUMNS, BackBuffer.nWidth / nCharPitch);
        nRows = std::min(MAX_CACHE_ROWS_DD, BackBuffer.nHeight / nLinePitch);
    }
    m_lpFastFont_FullAdd = new (std::nothrow) FastFont(1, nCharPitch, nLinePitch, nColumns, nRows);
    if (!m_lpFastFont_Half) WriteECF("m_lpFastFont_Half Err");
    if (!m_lpFastFont_FullAdd) WriteECF("m_lpFastFont_FullAdd Err");
    if (!m_lpFastFont_Half || !m_lpFastFont_FullAdd) {
        CloseMainWindowOnFault();
        return;
    }
    BuildHalfCache(0);
    BuildFullCache(0);
}

void Font::DeleteCaches()
{
    for (FastFont** lplpCache :
         { &m_lpFastFont_Half, &m_lpFastFont_FullAdd, &m_lpGlyphStore_Half, &m_lpGlyphStore_Full }) {
        // Deleting a null pointer does nothing, and each pointer is nulled afterwards, so the
        // function can run at any time, also twice in a row.
        delete *lplpCache;
        *lplpCache = nullptr;
    }
}

void Font::ReleaseFontObjects()
{
    if (m_lpD3DXFont) m_lpD3DXFont->Release();
    if (m_lpSprite) m_lpSprite->Release();
    if (m_hFont) DeleteObject(m_hFont);
    m_lpD3DXFont = nullptr;
    m_lpSprite = nullptr;
    m_hFont = nullptr;
}

void Font::Release()
{
    DeleteCaches();
    ReleaseFontObjects();
    DDReleaseSurface(&Work);
    // The font leaves the list so that no pointer to a destroyed object stays in it. Removing a
    // font that is not listed does nothing, so the destructor may follow an explicit Release.
    GetFontList().remove(this);
}

void ReleaseFont(Font* lpFont)
{
    if (lpFont) lpFont->Release();
}

void Font::BuildHalfCache(int)
{
    if (m_lpFastFont_Half) RenderHalfCells(m_lpFastFont_Half);
}

void Font::BuildFullCache(int bRebuild)
{
    FastFont* lpCache = m_lpFastFont_FullAdd;
    if (!lpCache) return;
    // A rebuild keeps the recorded glyphs and redraws them, so characters added since the first
    // build get their pixels back in the same cells.
    if (!bRebuild) {
        for (const char* p = FIXED_FULL_WIDTH; *p && lpCache->m_nCount < lpCache->m_nCapacity; p += 2)
            lpCache->AddGlyph(p);
    }
    RenderFullCells(lpCache);
}

void Font::RenderHalfCells(FastFont* lpCache)
{
    // The text begins with an empty line because row 0 holds the control codes: code 0 would end
    // the string and code 10 would break the line. Rows 1 to 15 then carry codes 16 to 255, each
    // in the cell where DrawIndex looks for it.
    std::string text = "\n";
    for (int row = 1; row < HALF_CACHE_SIDE; ++row) {
        for (int col = 0; col < HALF_CACHE_SIDE; ++col) text += (char)(row * HALF_CACHE_SIDE + col);
        text += '\n';
    }
    RenderCacheText(lpCache, text);
}

void Font::RenderFullCells(FastFont* lpCache)
{
    std::string text;
    int n = 0;
    for (const FastFont::Glyph& glyph : lpCache->m_vGlyphs) {
        if (n >= lpCache->m_nCapacity) break;
        text += glyph.szChar;
        // A line break after each full row keeps the text in step with the cells AddGlyph gave
        // out: with 32 columns, glyph 32 starts the second line at x = 0. The list therefore has
        // to stay in index order.
        if (++n % lpCache->m_nColumns == 0) text += '\n';
    }
    RenderCacheText(lpCache, text);
}

void Font::RenderCacheText(FastFont* lpCache, const std::string& text)
{
    DDSURFACEDATA* lpSD = &lpCache->m_Surface;
    // Palette number 0 lays the transparent ground first, so that a keyed copy of a cell brings
    // only the glyph and nothing of an earlier drawing.
    DDClear(lpSD, 0);
    if (IsDirect3D()) WriteGdiText(lpSD, 0, 0, text.c_str());
    else WithPlainGlyphs(*this, [&] { DrawText(lpSD, 0, 0, text.c_str()); });
}

// Draws one character from stores made on first use, apart from the caches of Create. One byte
// goes to the half-width grid, which is rendered whole at once; a longer character goes to the
// full-width store, which starts empty and renders each character when it is first asked for.
void Font::DrawStoredGlyph(DDSURFACEDATA* lpSD, int x, int y, const char* lpBytes, int nCount)
{
    if (!m_nCharPitch || !m_nLinePitch) return;
    if (nCount == 1) {
        if (!m_lpGlyphStore_Half) {
            m_lpGlyphStore_Half =
                new (std::nothrow) FastFont(0, m_nCharPitch, m_nLinePitch, HALF_CACHE_SIDE, HALF_CACHE_SIDE);
            if (!m_lpGlyphStore_Half) return;
            RenderHalfCells(m_lpGlyphStore_Half);
        }
        m_lpGlyphStore_Half->DrawIndex(lpSD, x, y, (BYTE)*lpBytes, DDBLT_KEYED);
        return;
    }
    if (!m_lpGlyphStore_Full) {
        int nColumns = std::min(MAX_CACHE_COLUMNS, D3D_CACHE_EDGE / m_nCharPitch);
        int nRows = std::min(MAX_CACHE_ROWS_D3D, D3D_CACHE_EDGE / m_nLinePitch);
        m_lpGlyphStore_Full = new (std::nothrow) FastFont(1, m_nCharPitch, m_nLinePitch, nColumns, nRows);
        if (!m_lpGlyphStore_Full) return;
        DDClear(&m_lpGlyphStore_Full->m_Surface, 0);
    }
    FastFont* lpStore = m_lpGlyphStore_Full;
    if (lpStore->DrawChar(lpSD, x, y, lpBytes, DDBLT_KEYED)) return;
    // A full store is emptied as a whole. List, count and pixels have to go together, since
    // AddGlyph hands out cells by the count and would otherwise place new glyphs over old ones.
    // Characters still in use are rendered again at their next drawing.
    if (lpStore->m_nCount >= lpStore->m_nCapacity) {
        lpStore->m_vGlyphs.clear();
        lpStore->m_nCount = 0;
        DDClear(&lpStore->m_Surface, 0);
    }
    // A pitch above 1024 gives a grid with no cells, as 1024 / 1100 = 0. AddGlyph then refuses,
    // and back() is not called on an empty list.
    if (!lpStore->AddGlyph(lpBytes)) return;
    RenderIntoCell(lpStore, lpStore->m_vGlyphs.back());
    lpStore->DrawChar(lpSD, x, y, lpBytes, DDBLT_KEYED);
}

void Font::RestoreGlyphStores()
{
    // Only the pixels went with the surface. The glyph records are still in memory, so drawing
    // them again is enough, and bLost is cleared once that is done.
    if (m_lpGlyphStore_Half && m_lpGlyphStore_Half->m_Surface.bLost) {
        RenderHalfCells(m_lpGlyphStore_Half);
        m_lpGlyphStore_Half->m_Surface.bLost = 0;
    }
    if (m_lpGlyphStore_Full && m_lpGlyphStore_Full->m_Surface.bLost) {
        RenderFullCells(m_lpGlyphStore_Full);
        m_lpGlyphStore_Full->m_Surface.bLost = 0;
    }
}

void Font::Restore()
{
    if (IsDirect3D()) {
        // The font objects were told of the lost device by the recovery; they work again now.
        if (m_lpD3DXFont) m_lpD3DXFont->OnResetDevice();
        if (m_lpSprite) m_lpSprite->OnResetDevice();
        if (m_lpFastFont_Half && m_lpFastFont_Half->m_Surface.bLost) {
            BuildHalfCache(1);
            m_lpFastFont_Half->m_Surface.bLost = 0;
        }
        if (m_lpFastFont_FullAdd && m_lpFastFont_FullAdd->m_Surface.bLost) {
            BuildFullCache(1);
            m_lpFastFont_FullAdd->m_Surface.bLost = 0;
        }
        RestoreGlyphStores();
        return;
    }
    auto restoreIfLost = [](DDSURFACEDATA& sd) {
        IDirectDrawSurface7* lpSurface = DDSurfaceOf(&sd);
        if (lpSurface && lpSurface->IsLost() == DDERR_SURFACELOST) lpSurface->Restore();
        // The result says that a surface exists, not that it was lost, so both caches are redrawn
        // on each call. Restoring a DirectDraw surface brings back its memory but not its
        // contents.
        return lpSurface != nullptr;
    };
    restoreIfLost(Work);
    if (m_lpFastFont_Half && restoreIfLost(m_lpFastFont_Half->m_Surface)) BuildHalfCache(1);
    if (m_lpFastFont_FullAdd && restoreIfLost(m_lpFastFont_FullAdd->m_Surface)) BuildFullCache(1);
}

int CreateFonts(Font* lpFonts, const FONTPARAM* lpParams, int nCount)
{
    // An index outside the system surfaces, such as -1, gives a null pointer, which Create takes
    // as no window image or no symbol sheet.
    auto systemSurface = [](int i) -> DDSURFACEDATA* {
        if (!g_Display.lpSystemSurfaces || i < 0 || i >= g_Display.nSystemCount) return nullptr;
        return &g_Display.lpSystemSurfaces[i];
    };
    for (int i = 0; i < nCount; ++i) {
        const FONTPARAM& p = lpParams[i];
        lpFonts[i].Create(p.szFaceName, p.nWidth, p.nHeight, p.nCharPitch, p.nLinePitch, p.nColor,
                          systemSurface(p.nWindowImage), p.nFrameThickness, p.nFrameColor, systemSurface(p.nSymbolSheet),
                          p.bCache);
    }
    return 1;
}

// Makes one strip of the ten digits for each font. Entry i of the surfaces, table, fonts and
// parameters belongs together, and the fonts must have been created before. The strip is ten
// pitches wide, so with a pitch of 12 it measures 120 and digit 7 starts at x = 84. A failed
// surface ends the loop with 0 and leaves the earlier strips in place.
int CreateDigitSurfaces(DDSURFACEDATA* lpSurfaces, const DDBITMAPDATA* lpTable, int nCount, Font* lpFonts,
                        const FONTPARAM* lpParams)
{
    for (int i = 0; i < nCount; ++i) {
        const DDBITMAPDATA& entry = lpTable[i];
        if (!DDCreateSurface(&lpSurfaces[i], lpParams[i].nCharPitch * 10, lpParams[i].nLinePitch, entry.bColorKey,
                             entry.bSystemMemory, entry.dwMemoryType, entry.lpDescSource, FALSE))
            return 0;
        DDClear(&lpSurfaces[i], 0);
        lpFonts[i].DrawText(&lpSurfaces[i], 0, 0, "0123456789");
    }
    return 1;
}
