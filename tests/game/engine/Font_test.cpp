/*
 * Checks how the engine's Font measures, caches and draws text by reading back the pixels it
 * leaves. The parameterised tests run once per renderer on a fixture that opens a display, clears
 * a target to grey and releases everything in reverse; the plain tests at the end open their own
 * displays. Most checks count pixels that differ from a known background within a character's
 * cell, so they do not depend on exact glyph shapes. Cache checks look directly into the font's
 * glyph list and cache surface.
 */
#include "tests/game/engine/EngineTestSupport.h"
#include "game/engine/Font.h"
#include "game/engine/PixelLoops.h"
#include "core/Report.h"
#include <gtest/gtest.h>
#include <cstring>
#include <map>

namespace {

const char* const FACE = "ＭＳ ゴシック";
const int TEXT_COLOUR = 4;   // white

class FontTest : public ::testing::TestWithParam<Renderer> {
protected:
    // A failed assertion here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        m_lpDisplay.reset(new TestDisplay(GetParam()));
        ASSERT_TRUE(m_lpDisplay->Opened());
        ASSERT_TRUE(DDCreateSurface(&m_Target, 256, 64, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
        DDClearRGB(&m_Target, Opaque(GREY_RGB));
    }
    void TearDown() override
    {
        // The font and the surfaces go before the display, because destroying the display shuts
        // the engine down and clears its surface list.
        m_Font.Release();
        DDReleaseSurface(&m_Symbols);
        DDReleaseSurface(&m_Window);
        DDReleaseSurface(&m_Target);
        m_lpDisplay.reset();
    }
    bool IsDirect3D() const { return GetParam() == Renderer::Direct3D; }
    void CreateFont(int nPitch, int bCache, DDSURFACEDATA* lpSymbols = nullptr, DDSURFACEDATA* lpWindow = nullptr)
    {
        // One number serves as height, character pitch and line pitch, so with 16 the character in
        // column c of line r starts at (16c, 16r).
        m_Font.Create(FACE, 0, nPitch, nPitch, nPitch, TEXT_COLOUR, lpWindow, 1, 3, lpSymbols, bCache);
    }
    // Pixels of a rectangle of the target that are not the grey background.
    int Ink(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD background = GREY_RGB)
    {
        // The rectangle must lie on the surface: a point outside reads as 0xADBEEF, which would be
        // counted as ink.
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) n += ReadRGB(lpSD, i, j) != background;
        return n;
    }
    // Pixels of a cache cell that hold part of a glyph.
    int CellInk(FastFont* lpCache, int col, int row)
    {
        int n = 0;
        for (int j = 0; j < lpCache->m_nCellHeight; ++j)
            for (int i = 0; i < lpCache->m_nCellWidth; ++i) {
                DWORD p = ReadPixel(&lpCache->m_Surface, col * lpCache->m_nCellWidth + i, row * lpCache->m_nCellHeight + j);
                // An empty cell pixel has zero alpha on Direct3D and the key colour on DirectDraw.
                n += IsDirect3D() ? (p >> 24) != 0 : p != KEY_RGB;
            }
        return n;
    }
    int GlyphIndex(FastFont* lpCache, const char* lpChar)
    {
        // Compares two bytes, so lpChar must be a double-byte character. The result is -1 when the
        // cache does not hold it.
        for (const auto& glyph : lpCache->m_vGlyphs)
            if (glyph.szChar[0] == lpChar[0] && glyph.szChar[1] == lpChar[1]) return glyph.nIndex;
        return -1;
    }

    std::unique_ptr<TestDisplay> m_lpDisplay;
    // The surfaces start zeroed because TearDown releases all three, including those a test never
    // created.
    DDSURFACEDATA                m_Target = {};
    DDSURFACEDATA                m_Symbols = {};
    DDSURFACEDATA                m_Window = {};
    Font                         m_Font;
};

} // namespace

TEST_P(FontTest, CachesHoldTheFixedCharactersInTheirCells)
{
    CreateFont(16, 1);
    FastFont* lpFull = m_Font.m_lpFastFont_FullAdd;
    FastFont* lpHalf = m_Font.m_lpFastFont_Half;
    ASSERT_NE(lpFull, nullptr);
    ASSERT_NE(lpHalf, nullptr);
    EXPECT_EQ(lpHalf->m_nColumns, 16);
    EXPECT_EQ(lpHalf->m_nRows, 16);
    EXPECT_EQ(lpFull->m_nColumns, 32);
    // With 16-pixel cells the cache is 512 x 512 on Direct3D and 512 x 480 on DirectDraw.
    EXPECT_EQ(lpFull->m_nRows, IsDirect3D() ? 32 : 30);
    ASSERT_EQ(lpFull->m_nCount, 256);
    EXPECT_EQ(GlyphIndex(lpFull, "０"), 0);
    // The fixed characters have an order of their own: デ, ド and バ are neighbours here, although ト
    // and ナ to ハ come between them in the kana order.
    EXPECT_EQ(GlyphIndex(lpFull, "ド"), GlyphIndex(lpFull, "デ") + 1);
    EXPECT_EQ(GlyphIndex(lpFull, "バ"), GlyphIndex(lpFull, "ド") + 1);
    EXPECT_EQ(GlyphIndex(lpFull, "："), 255);
    // Index 33 is 1 * 32 + 1, hence column 1 of row 1, at pixel (16, 16).
    const FastFont::Glyph& glyph = lpFull->m_vGlyphs[33];
    EXPECT_EQ(glyph.x, 16);
    EXPECT_EQ(glyph.y, 16);
    EXPECT_GT(CellInk(lpFull, 1, 1), 0);
    EXPECT_EQ(CellInk(lpFull, 0, 8), 0);   // cells after the 256th are empty
    // Byte 0x41 lies in cell (1, 4), half-width katakana 0xB1 in (1, 11); the space is empty.
    EXPECT_GT(CellInk(lpHalf, 1, 4), 0);
    EXPECT_GT(CellInk(lpHalf, 1, 11), 0);
    EXPECT_EQ(CellInk(lpHalf, 0, 2), 0);
    m_Font.Release();
    CreateFont(24, 1);
    // On DirectDraw 26 columns of 24 pixels take 624; a 27th would need 648, more than the
    // display's width of 640.
    EXPECT_EQ(m_Font.m_lpFastFont_FullAdd->m_nColumns, IsDirect3D() ? 32 : 26);
}

TEST_P(FontTest, TextTakesOneCellPerCharacter)
{
    CreateFont(16, 0);
    SIZE size = m_Font.MeasureText("ab\ncd");
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 32);
    // Full-width and half-width characters both advance by one pitch, so three characters give 48.
    // The trailing line break already counts as a second line.
    size = m_Font.MeasureText("全角A\n");
    EXPECT_EQ(size.cx, 48);
    EXPECT_EQ(size.cy, 32);
    m_Font.DrawText(&m_Target, 0, 0, "AB\nC　D");
    EXPECT_GT(Ink(&m_Target, 0, 0, 16, 16), 0);
    EXPECT_GT(Ink(&m_Target, 16, 0, 16, 16), 0);
    EXPECT_GT(Ink(&m_Target, 0, 16, 16, 16), 0);
    EXPECT_EQ(Ink(&m_Target, 16, 16, 16, 16), 0);   // the full-width space
    EXPECT_GT(Ink(&m_Target, 32, 16, 16, 16), 0);
    // The first line has just two characters, so the cell above the D must stay grey.
    EXPECT_EQ(Ink(&m_Target, 32, 0, 16, 16), 0);
}

TEST_P(FontTest, CachedTextMatchesTheCachedCells)
{
    CreateFont(16, 1);
    // Byte 0xB1 is row 11, column 1 of the half-width cache, which is why the loop below reads the
    // cell at (16, 176) and compares it with the target at (0, 0).
    m_Font.DrawText(&m_Target, 0, 0, "\xB1" "あ");
    FastFont* lpHalf = m_Font.m_lpFastFont_Half;
    int same = 0, inked = 0;
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i) {
            DWORD cell = ReadPixel(&lpHalf->m_Surface, 16 + i, 11 * 16 + j);
            DWORD expected = cell & 0xFFFFFF;
            if (IsDirect3D()) {
                // The cell's pixel blended over the grey background by its alpha.
                DWORD a = cell >> 24;
                if (!a) continue;
                expected = 0;
                for (int shift : { 0, 8, 16 })
                    expected |= ((((cell >> shift) & 0xFF) * a + 0x80 * (255 - a)) / 255) << shift;
            } else if (cell == KEY_RGB) {
                // A key-coloured pixel is not copied, so it says nothing about the drawn text.
                continue;
            }
            ++inked;
            DWORD got = ReadRGB(&m_Target, i, j);
            bool bClose = true;
            // Each channel may be off by 2, which leaves room for the renderer's rounding when it
            // blends.
            for (int shift : { 0, 8, 16 }) bClose &= abs((int)((got >> shift) & 0xFF) - (int)((expected >> shift) & 0xFF)) <= 2;
            same += bClose;
        }
    // Without this check an empty cell would pass, as both counts would be 0.
    EXPECT_GT(inked, 0);
    EXPECT_EQ(same, inked);
    EXPECT_GT(Ink(&m_Target, 16, 0, 16, 16), 0);
}

TEST_P(FontTest, NewFullWidthCharactersEnterTheCacheOnce)
{
    CreateFont(16, 1);
    FastFont* lpFull = m_Font.m_lpFastFont_FullAdd;
    ASSERT_NE(lpFull, nullptr);
    // The test needs a character outside the fixed 256; otherwise drawing it would add nothing.
    ASSERT_EQ(GlyphIndex(lpFull, "漢"), -1);
    m_Font.DrawText(&m_Target, 0, 0, "漢");
    // The new glyph takes the next free index, 256, which is 8 * 32 and therefore cell (0, 8).
    EXPECT_EQ(GlyphIndex(lpFull, "漢"), 256);
    EXPECT_GT(CellInk(lpFull, 0, 8), 0);
    m_Font.DrawText(&m_Target, 16, 0, "漢");
    // The second drawing must find the stored glyph: the count stays at 257 and both copies have
    // the same amount of ink.
    EXPECT_EQ(lpFull->m_nCount, 257);
    EXPECT_GT(Ink(&m_Target, 0, 0, 16, 16), 0);
    EXPECT_EQ(Ink(&m_Target, 0, 0, 16, 16), Ink(&m_Target, 16, 0, 16, 16));
    // A full cache draws further characters with the font engine.
    lpFull->m_nCapacity = lpFull->m_nCount;
    m_Font.DrawText(&m_Target, 32, 0, "字");
    EXPECT_EQ(GlyphIndex(lpFull, "字"), -1);
    EXPECT_GT(Ink(&m_Target, 32, 0, 16, 16), 0);
}

TEST_P(FontTest, LowercaseLettersAreSymbols)
{
    // One 16-pixel cell per letter, each filled with its own colour: the cell of a is 0x10103F and
    // that of c is 0x30303F.
    ASSERT_TRUE(WriteBitmap24("symbol.bmp", 26 * 16, 16, [](int x, int) { return (DWORD)(0x101000 * (x / 16 + 1)) | 0x3F; }));
    ASSERT_EQ(DDCreateSurfaceFromFile(&m_Symbols, "symbol.bmp", 1, 32, 0, 0, nullptr, 0, 0, 0, FALSE), 0);
    for (int bCache : { 0, 1 }) {
        SCOPED_TRACE(bCache);
        CreateFont(16, bCache, &m_Symbols);
        DDClearRGB(&m_Target, Opaque(GREY_RGB));
        // X is drawn as a glyph in the first cell, a takes the symbol cell at (16, 0), and c
        // starts the second line at (0, 16).
        m_Font.DrawText(&m_Target, 0, 0, "Xa\nc");
        EXPECT_GT(Ink(&m_Target, 0, 0, 16, 16), 0);
        // Two opposite corners of the cell, (16, 0) and (31, 15), show that the symbol fills it.
        EXPECT_EQ(ReadRGB(&m_Target, 16, 0), 0x10103Fu);
        EXPECT_EQ(ReadRGB(&m_Target, 31, 15), 0x10103Fu);
        EXPECT_EQ(ReadRGB(&m_Target, 5, 20), 0x30303Fu);
    }
    // A project without symbol images shows the letters themselves.
    g_FontSettings.bSymbolImages = 0;
    CreateFont(16, 0, &m_Symbols);
    DDClearRGB(&m_Target, Opaque(GREY_RGB));
    m_Font.DrawText(&m_Target, 0, 0, "a");
    // The setting is global and outlives the test, so it is put back before the results are
    // checked.
    g_FontSettings.bSymbolImages = 1;
    int ink = Ink(&m_Target, 0, 0, 16, 16);
    EXPECT_GT(ink, 0);
    EXPECT_LT(ink, 16 * 16);            // a glyph, not the filled symbol cell
}

TEST_P(FontTest, TextWindowsAreCentredOnTheWindowImage)
{
    ASSERT_TRUE(DDCreateSurface(&m_Window, 640, 480, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
    // The image is filled with palette entry 2, so green inside the text window is the image
    // showing through.
    DDFillRect(&m_Window, 0, 0, 640, 480, 2);
    CreateFont(16, 1, nullptr, &m_Window);
    DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
    // The image's centre is (320, 240), so the 40 x 16 window covers x 300 to 339 and y 232 to
    // 247, with the frame one pixel outside.
    m_Font.DrawTextWindow(&BackBuffer, 10000, 10000, 0, 0, "AB", 8);
    // 8 + 32 wide and 16 high, centred on the image's centre, framed outside in colour 3.
    EXPECT_EQ(ReadRGB(&BackBuffer, 300, 232), GREEN_RGB);
    EXPECT_EQ(ReadRGB(&BackBuffer, 299, 231), BLUE_RGB);
    EXPECT_EQ(ReadRGB(&BackBuffer, 340, 248), BLUE_RGB);
    EXPECT_EQ(ReadRGB(&BackBuffer, 341, 249), GREY_RGB);
    EXPECT_GT(Ink(&BackBuffer, 308, 232, 32, 16, GREEN_RGB), 0);
    // The first 8 pixels are the indent and stay plain; the text begins at x = 308.
    EXPECT_EQ(Ink(&BackBuffer, 300, 232, 8, 16, GREEN_RGB), 0);

    // The formatted form (the frame rate readout) sizes its window to the formatted text, no indent.
    DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
    m_Font.DrawTextWindowF(&BackBuffer, 10000, 10000, 0, 0, "%c%s", 'A', "B");
    // Without the indent the window is 32 wide and covers x 304 to 335, which puts the frame at
    // 303 and 336.
    EXPECT_EQ(ReadRGB(&BackBuffer, 303, 231), BLUE_RGB);
    EXPECT_EQ(ReadRGB(&BackBuffer, 336, 248), BLUE_RGB);
    EXPECT_EQ(ReadRGB(&BackBuffer, 337, 249), GREY_RGB);
    EXPECT_GT(Ink(&BackBuffer, 304, 232, 32, 16, GREEN_RGB), 0);
}

TEST_P(FontTest, MissingPitchMeansNoCaches)
{
    // The log must be on before the font is created, since Create is what writes the message. The
    // checks below do not abort the test, so the log is switched off again even if one fails.
    SetECLog(1, "EC_Font.txt");
    CreateFont(0, 1);
    EXPECT_EQ(m_Font.m_lpFastFont_Half, nullptr);
    EXPECT_EQ(m_Font.m_lpFastFont_FullAdd, nullptr);
    EXPECT_NE(ReadFileText("EC_Font.txt").find("※フォントクラスで文字間が未設定！"), std::string::npos);
    SetECLog(0, "EC_Font.txt");
}

TEST_P(FontTest, GameFontsAndDigitSurfacesComeFromTheirTable)
{
    Font fonts[2];
    FONTPARAM params[2] = {};
    for (int i = 0; i < 2; ++i) {
        strcpy(params[i].szFaceName, FACE);
        // The first font gets size 10 and no cache, the second size 16 with caches.
        params[i].nHeight = params[i].nCharPitch = params[i].nLinePitch = 10 + 6 * i;
        params[i].nColor = TEXT_COLOUR;
        params[i].nWindowImage = params[i].nSymbolSheet = -1;
        params[i].bCache = i;
    }
    EXPECT_EQ(CreateFonts(fonts, params, 2), 1);
    EXPECT_EQ(fonts[0].m_lpFastFont_Half, nullptr);
    EXPECT_NE(fonts[1].m_lpFastFont_Half, nullptr);
    EXPECT_EQ(fonts[1].m_nId, fonts[0].m_nId + 1);
    DDSURFACEDATA digits[2] = {};
    DDBITMAPDATA table[2] = {};
    table[0].bColorKey = table[1].bColorKey = 1;
    EXPECT_EQ(CreateDigitSurfaces(digits, table, 2, fonts, params), 1);
    // Ten digits at the second font's pitch of 16 make 160 pixels; the last one starts at 144.
    EXPECT_EQ(digits[1].nWidth, 160);
    EXPECT_EQ(digits[1].nHeight, 16);
    DDClearRGB(&m_Target, Opaque(GREY_RGB));
    DDBltFast(&m_Target, 0, 0, 160, 16, &digits[1], 0, 0, DDBLT_KEYED);
    EXPECT_GT(Ink(&m_Target, 0, 0, 16, 16), 0);
    EXPECT_GT(Ink(&m_Target, 144, 0, 16, 16), 0);
    // These are locals that TearDown knows nothing about, so they are released here while the
    // display is still open.
    for (auto& sd : digits) DDReleaseSurface(&sd);
    for (auto& font : fonts) font.Release();
}

// The name generator puts the renderer's name at the end of each test name.
INSTANTIATE_TEST_SUITE_P(Renderers, FontTest, ::testing::Values(Renderer::Direct3D, Renderer::DirectDraw),
                         [](const auto& info) { return RendererName(info.param); });

TEST(Font, TextOntoASystemTextureKeepsItsBackground)
{
    TestDisplay display(Renderer::Direct3D);
    ASSERT_TRUE(display.Opened());
    DDSURFACEDATA sys = {};
    ASSERT_TRUE(DDCreateSurface(&sys, 64, 32, 0, 1, DTMEMORYTYPE_SYSTEM, nullptr, FALSE));
    DDClearRGB(&sys, 0xFF808080);
    {
        // The inner block destroys the font before the surface is released and the display closes.
        Font font;
        font.Create(FACE, 0, 16, 16, 16, TEXT_COLOUR, nullptr, 0, 0, nullptr, 0);
        font.DrawText(&sys, 0, 0, "A");
        int ink = 0, holes = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                DWORD p = ReadPixel(&sys, x, y);
                ink += (p & 0xFFFFFF) != 0x808080;
                // The texture was cleared with alpha 0xFF, so a pixel with zero alpha means that
                // drawing the text wiped out the background's alpha.
                holes += (p >> 24) == 0;
            }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(holes, 0);
        EXPECT_EQ(ReadPixel(&sys, 20, 5), 0xFF808080u);
    }
    DDReleaseSurface(&sys);
}


// The game's small font (the status window's numbers over their gauges) and its system font (the
// footer's hint, the menus) on both renderers, with the caches on and off, on the screen and on a
// texture: every pixel a text changes takes the font's colour, and both renderers change the same
// pixels. Direct3D's D3DX font smoothed its glyphs: the small digits were grey smudges and every
// text was half translucent where DirectDraw's were solid.
TEST(Font, BothRenderersDrawTheGamesTextsInTheSameSolidGlyphs)
{
    struct Text {
        const char* name;
        int         height, pitch;
        const char* text;
    } texts[] = {
        { "the small font", 9, 10, "HP 1234567890" },
        { "the system font", 16, 16, "Spaceキーでポーズ" },
    };
    // The area holds the longer text with its offset of 4: 4 + 11 * 16 = 180 wide and 4 + 16 = 20
    // high.
    const int w = 240, h = 20;
    // The text's pixels per renderer, text, cache setting and target: 1 where the font's colour is.
    std::map<std::string, std::vector<char>> drawn[2];
    for (Renderer renderer : { Renderer::Direct3D, Renderer::DirectDraw }) {
        TestDisplay display(renderer);
        ASSERT_TRUE(display.Opened());
        DDSURFACEDATA texture = {};
        ASSERT_TRUE(DDCreateSurface(&texture, 256, 64, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
        for (const Text& t : texts)
            for (int bCache : { 0, 1 })
                for (DDSURFACEDATA* lpTarget : { &BackBuffer, &texture }) {
                    std::string name = std::string(t.name) + (bCache ? ", cached, " : ", ") +
                                       (lpTarget == &BackBuffer ? "the screen" : "a texture");
                    SCOPED_TRACE(RendererName(renderer) + ": " + name);
                    Font font;
                    font.Create(FACE, 0, t.height, t.pitch, t.pitch, TEXT_COLOUR, nullptr, 0, 0, nullptr, bCache);
                    DDClearRGB(lpTarget, Opaque(GREY_RGB));
                    font.DrawText(lpTarget, 4, 4, t.text);
                    // Index 1 holds Direct3D's pixels and index 0 DirectDraw's, under the same
                    // name for the same case.
                    std::vector<char>& ink = drawn[renderer == Renderer::Direct3D][name];
                    int inked = 0, blended = 0;
                    {
                        // One lock covers the whole area, where ReadRGB would lock for each pixel.
                        // The block ends it before the next text is drawn.
                        cSurfaceLock lock;
                        ASSERT_TRUE(lock.Lock(lpTarget));
                        PixelSurface pixels = PixelSurfaceOf(lock);
                        for (int y = 0; y < h; ++y)
                            for (int x = 0; x < w; ++x) {
                                // Dropping the top byte lets the screen and the texture be
                                // compared with the same colours.
                                DWORD p = *pixels.P32(x, y) & 0xFFFFFF;
                                ink.push_back(p == WHITE_RGB);
                                inked += p == WHITE_RGB;
                                // Anything neither white nor grey is a mixed edge pixel, which a
                                // solid glyph must not have.
                                blended += p != WHITE_RGB && p != GREY_RGB;
                            }
                    }
                    EXPECT_EQ(blended, 0);
                    // At least four pixels per byte of text, 52 for the small font's 13
                    // characters, so that a blank result cannot pass.
                    EXPECT_GE(inked, 8 * (int)strlen(t.text) / 2);
                    font.Release();
                }
        DDReleaseSurface(&texture);
    }
    // A case absent from DirectDraw's map yields an empty vector, so the comparison fails instead
    // of being skipped.
    for (const auto& [name, ink] : drawn[1]) EXPECT_TRUE(ink == drawn[0][name]) << name;
}
