/*
 * Writes small bitmaps to disk, loads them through the surface, palette and size functions, and
 * compares what comes back pixel by pixel. The tests with a parameter run once for Direct3D and
 * once for DirectDraw, and spell out where the two are meant to differ: alpha, holes, leftover
 * mirror columns and where the key is stored. Each of them opens its own display before it loads
 * anything. The last two tests need neither display nor file: they hand bitmaps built in memory
 * straight to the pixel conversion.
 */
#include "tests/game/engine/EngineTestSupport.h"
#include "game/engine/Effects.h"
#include "game/engine/PixelLoops.h"
#include "core/Report.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// Holds no display itself, since the table test must pass its own surfaces and table when it opens
// one.
class SurfaceFileTest : public ::testing::TestWithParam<Renderer> {
protected:
    bool IsDirect3D() const { return GetParam() == Renderer::Direct3D; }
    // What a loaded pixel of 0xRRGGBB reads as: transparent black for a Direct3D hole (the key colour).
    DWORD Loaded(DWORD rgb, bool bHole) const
    {
        if (!IsDirect3D()) return rgb;
        return bHole ? 0 : 0xFF000000 | rgb;
    }
};

// 8 x 4: key at (0, 0), red at (1, 0), blue at (2, 0), green elsewhere.
BYTE SampleIndex(int x, int y) { return y == 0 && x < 3 ? (BYTE)(x == 0 ? 0 : x == 1 ? 1 : 3) : 2; }
// Same picture as SampleIndex in full colour, so the 8-bit and the 24-bit file can share one set
// of expectations. The order of the colours must follow the indices.
DWORD SampleColour(int x, int y)
{
    const DWORD colours[] = { KEY_RGB, RED_RGB, GREEN_RGB, BLUE_RGB };
    return colours[SampleIndex(x, y)];
}

// Passes on the loader's result: 0 for a loaded surface, 8 for a bitmap it refuses. A mirror width
// of 0 leaves the picture unflipped.
int LoadFile(DDSURFACEDATA* lpSD, const char* lpFile, DWORD bColorKey, int nMirrorWidth = 0)
{
    return DDCreateSurfaceFromFile(lpSD, lpFile, bColorKey, 32, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, 0, nMirrorWidth, 0,
                                   FALSE);
}

} // namespace

TEST_P(SurfaceFileTest, BitmapsBecomeSurfacesWithTheirTransparentColour)
{
    TestDisplay display(GetParam());
    ASSERT_TRUE(display.Opened());
    ASSERT_TRUE(WriteBitmap8("eight.bmp", 8, 4, SampleIndex));
    ASSERT_TRUE(WriteBitmap24("true.bmp", 8, 4, SampleColour));
    for (const char* lpFile : { "eight.bmp", "true.bmp" }) {
        SCOPED_TRACE(lpFile);
        DDSURFACEDATA sd = {};
        ASSERT_EQ(LoadFile(&sd, lpFile, 1), 0);
        EXPECT_EQ(sd.nWidth, 8);
        EXPECT_EQ(sd.nHeight, 4);
        EXPECT_EQ(strcmp(sd.szFileName, lpFile), 0);
        // Key, red and blue stand only in the top row, so a picture loaded upside down or sideways
        // would fail here.
        EXPECT_EQ(ReadPixel(&sd, 0, 0), Loaded(KEY_RGB, true));
        EXPECT_EQ(ReadPixel(&sd, 1, 0), Loaded(RED_RGB, false));
        EXPECT_EQ(ReadPixel(&sd, 2, 0), Loaded(BLUE_RGB, false));
        EXPECT_EQ(ReadPixel(&sd, 7, 3), Loaded(GREEN_RGB, false));
        DDReleaseSurface(&sd);
        // Without the colour key Direct3D's loader still makes the key colour transparent black (the
        // surface is only not drawn keyed); DirectDraw keeps it as an ordinary colour.
        ASSERT_EQ(LoadFile(&sd, lpFile, 0), 0);
        EXPECT_EQ(ReadPixel(&sd, 0, 0), Loaded(KEY_RGB, true));
        EXPECT_EQ(ReadPixel(&sd, 1, 0), Loaded(RED_RGB, false));
        DDReleaseSurface(&sd);
    }
}

TEST_P(SurfaceFileTest, MirroredSheetsFlipEachWholeCell)
{
    TestDisplay display(GetParam());
    ASSERT_TRUE(display.Opened());
    auto column = [](int x, int) -> DWORD { return 0x000010 * (x + 1); };
    // Ten columns hold two whole cells of 4 and leave columns 8 and 9 over.
    ASSERT_TRUE(WriteBitmap24("sheet.bmp", 10, 2, column));
    DDSURFACEDATA sd = {};
    ASSERT_EQ(LoadFile(&sd, "sheet.bmp", 0, 4), 0);
    EXPECT_EQ(sd.nMirrorWidth, 4);
    // Source column for each column of the surface: cell start + 3 - offset in the cell. Column 5
    // is offset 1 of the cell at 4, so it shows 4 + 3 - 1 = 6.
    const int expected[8] = { 3, 2, 1, 0, 7, 6, 5, 4 };
    for (int x = 0; x < 8; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(ReadRGB(&sd, x, 1), column(expected[x], 1));
    }
    // The part that is no whole cell: Direct3D keeps the picture, DirectDraw copies whole cells only.
    EXPECT_EQ(ReadRGB(&sd, 9, 0), IsDirect3D() ? column(9, 0) : KEY_RGB);
    DDReleaseSurface(&sd);
}

TEST_P(SurfaceFileTest, DamagedAndOversizedBitmapsAreRefused)
{
    TestDisplay display(GetParam());
    ASSERT_TRUE(display.Opened());
    const std::vector<uint8_t> good = Bitmap24Bytes(4, 4, std::vector<DWORD>(16, RED_RGB));
    const std::vector<uint8_t> good8 = Bitmap8Bytes(4, 4, TestPalette(), std::vector<BYTE>(16, 1));
    // Takes the bytes by value, so every case starts from an undamaged copy and spoils one field
    // only.
    auto patch32 = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
        memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    auto patch16 = [](std::vector<uint8_t> bytes, size_t at, uint16_t value) {
        memcpy(&bytes[at], &value, 2);
        return bytes;
    };
    // Offsets count from the start of the file, where the info header begins at byte 14. Four rows
    // of 12 bytes after 54 bytes of headers make 102 bytes, so a pixel offset of 200 points past
    // the end.
    const struct {
        const char*          what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        { "pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 10) },
        { "headers cut short", std::vector<uint8_t>(good.begin(), good.begin() + 20) },
        { "not a bitmap", patch16(good, 0, 0x5A4D) },
        { "header size", patch32(good, 14, 20) },
        { "planes", patch16(good, 26, 2) },
        { "bit count", patch16(good, 28, 7) },
        { "compression", patch32(good8, 30, BI_RLE8) },
        { "no width", patch32(good, 18, 0) },
        { "too wide", patch32(good, 18, 20000) },
        { "too high", patch32(good, 22, 20000) },
        { "too many colours", patch32(good8, 46, 300) },
        { "pixels past the end", patch32(good, 10, 200) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SaveBytes("damaged.bmp", c.bytes));
        DDSURFACEDATA sd = {};
        EXPECT_EQ(LoadFile(&sd, "damaged.bmp", 1), 8);
        // Runs after a refused load too, on a structure that was zeroed beforehand.
        DDReleaseSurface(&sd);
    }
    EXPECT_NE(display.Report().find("LoadImage Err damaged.bmp"), std::string::npos);
    // The unpatched bytes must load, otherwise the refusals above could come from the base bitmap
    // and not from the damage.
    ASSERT_TRUE(SaveBytes("good.bmp", good));
    DDSURFACEDATA sd = {};
    EXPECT_EQ(LoadFile(&sd, "good.bmp", 1), 0);
    DDReleaseSurface(&sd);
}

TEST_P(SurfaceFileTest, TableSurfacesComeFromTheirFilesOrBlank)
{
    // The variable belongs to the whole process, not to this test, which is why it is set again at
    // the end.
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    // Declared before the display, which is given pointers to both arrays, so that they are
    // destroyed after it.
    DDSURFACEDATA surfaces[4] = {};
    DDBITMAPDATA table[4] = {};
    strcpy(table[0].szFileName, "sample.bmp");
    table[0].bColorKey = 1;
    // This name stands for no file: the entry becomes a blank surface of the width and height
    // given in the table.
    strcpy(table[1].szFileName, "E");
    table[1].nWidth = 32;
    table[1].nHeight = 16;
    strcpy(table[2].szFileName, "optional.bmp");
    table[2].bOptional = 1;
    strcpy(table[3].szFileName, "missing.bmp");
    TestDisplay display(GetParam(), surfaces, table, 4);
    ASSERT_TRUE(display.Opened());
    ASSERT_TRUE(WriteBitmap8("sample.bmp", 8, 4, SampleIndex));

    // The optional file does not exist either, yet the call succeeds and no message box is
    // reported.
    const int listed[] = { 0, 1, 2 };
    EXPECT_TRUE(DDCreateTableSurfaces(surfaces, listed, 3));
    EXPECT_EQ(surfaces[0].nWidth, 8);
    EXPECT_EQ(ReadPixel(&surfaces[0], 1, 0), Loaded(RED_RGB, false));
    EXPECT_EQ(surfaces[1].nWidth, 32);
    EXPECT_EQ(surfaces[1].nHeight, 16);
    EXPECT_EQ(display.Report().find("MessageBox"), std::string::npos);

    // Without the optional flag a missing file makes the whole call fail and is named in a message
    // box.
    const int missing[] = { 3 };
    EXPECT_FALSE(DDCreateTableSurfaces(surfaces, missing, 1));
    EXPECT_NE(display.Report().find("MessageBox [エラー] missing.bmp の読み込みに失敗！"), std::string::npos);
    _putenv_s("VORNELDA_BOX_ANSWER", "");
}

TEST_P(SurfaceFileTest, ColourKeyAndPaletteComeFromThePaletteBitmap)
{
    TestDisplay display(GetParam());
    ASSERT_TRUE(display.Opened());
    // 16 x 24: the top-left pixel is the key, the block from row 8 holds the 256 colours.
    auto colour = [](int x, int y) -> DWORD {
        if (y < 8) return 0x0A141E;
        // Colours run row by row, 16 to a row. Pixel (1, 9) is entry 17 and reads 0x11EE07: red
        // 17, green 255 - 17 = 238, blue 7.
        int n = (y - 8) * 16 + x;
        return (DWORD)((n << 16) | ((255 - n) << 8) | 7);
    };
    ASSERT_TRUE(WriteBitmap24("palette.bmp", 16, 24, colour));
    ASSERT_EQ(DDSetTransmit("palette.bmp"), 1);
    // Each renderer keeps the key in its own place, Direct3D with full alpha. For DirectDraw the
    // top byte is masked off, as only the colour counts.
    if (IsDirect3D()) {
        EXPECT_EQ(lpDTCon->dwOpaqueKey, 0xFF0A141Eu);
        EXPECT_EQ(lpDTCon->rgbTransmit.rgbtRed, 0x0A);
    } else {
        EXPECT_EQ(g_dwColorKey & 0xFFFFFF, 0x0A141Eu);
    }
    PALETTEENTRY palette[256] = {};
    ASSERT_TRUE(DDLoadPaletteFromFile(palette, "palette.bmp", 0));
    for (int n : { 0, 17, 255 }) {
        SCOPED_TRACE(n);
        EXPECT_EQ(palette[n].peRed, n);
        EXPECT_EQ(palette[n].peGreen, 255 - n);
        EXPECT_EQ(palette[n].peBlue, 7);
    }
    EXPECT_FALSE(DDLoadPaletteFromFile(palette, "nothing.bmp", 0));
    EXPECT_EQ(DDSetTransmit("nothing.bmp"), 0);
}

TEST_P(SurfaceFileTest, PaletteMapHoldsTheEntryOfEveryPixel)
{
    TestDisplay display(GetParam());
    ASSERT_TRUE(display.Opened());
    ASSERT_TRUE(WriteBitmap24("colours.bmp", 8, 4, SampleColour));
    DDSURFACEDATA sd = {};
    // The 1 after nullptr asks for the palette map, which LoadFile leaves off.
    ASSERT_EQ(DDCreateSurfaceFromFile(&sd, "colours.bmp", 0, 32, 0, 0, nullptr, 1, 0, 0, FALSE), 0);
    // The map hangs on the renderer's own surface data, so it is read before the surface is
    // released.
    BYTE* lpMap = IsDirect3D() ? sd.lpDT->lpPalMap : sd.lpDD->lpPalMap;
    ASSERT_NE(lpMap, nullptr);
    // Locked only to learn the pitch: the rows of the map lie as far apart as those of the
    // surface, which need not be the picture's width of 8.
    cSurfaceLock lock;
    ASSERT_TRUE(lock.Lock(&sd));
    int pitch = lock.m_nPitch;
    lock.Unlock();
    EXPECT_EQ(lpMap[0], IsDirect3D() ? 6 : 0);     // a Direct3D hole is black, the palette's entry 6
    EXPECT_EQ(lpMap[1], 1);
    EXPECT_EQ(lpMap[2], 3);
    EXPECT_EQ(lpMap[3 * pitch + 7], 2);
    DDReleaseSurface(&sd);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SurfaceFileTest, ::testing::Values(Renderer::Direct3D, Renderer::DirectDraw),
                         [](const auto& info) { return RendererName(info.param); });

TEST(SurfaceFile, DirectDrawAsksWhetherABitmapIsTooLarge)
{
    TestDisplay display(Renderer::DirectDraw);
    ASSERT_TRUE(display.Opened());
    ASSERT_TRUE(WriteBitmap24("forty.bmp", 40, 30, SampleColour));
    // The limits are inclusive: 40 x 30 fits into 40 x 30, and one pixel over in either direction
    // is too large.
    const struct {
        int maxW, maxH, tooLarge;
    } cases[] = { { 40, 30, 0 }, { 39, 30, 1 }, { 40, 29, 1 }, { 100, 100, 0 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxW << "x" << c.maxH);
        // Starts at a value that is no answer, so the call has to write one. The return value only
        // tells whether the file could be examined.
        int out = -1;
        EXPECT_EQ(DDBitmapTooLarge(&out, "forty.bmp", c.maxW, c.maxH), 1);
        EXPECT_EQ(out, c.tooLarge);
    }
    int out = -1;
    EXPECT_EQ(DDBitmapTooLarge(&out, "absent.bmp", 1, 1), 0);
    EXPECT_EQ(out, 0);
}

namespace {

// A 16-bit 5-6-5 DirectDraw display with magenta as the key.
PixelRules Rules565(DWORD key)
{
    PixelRules r = {};
    r.bDirect3D = false;
    r.nBpp = 16;
    r.s = { 11, 5, 0, 0, 31, 63, 31, 0 };
    // One case passes 0x0000 here instead of magenta.
    r.dwColorKey = key;
    return r;
}

// Owns the bytes that its pixels member points to. A copy would still point into the original's
// bytes, so the object has to stay in place while pixels is in use.
struct MemoryBitmap {
    std::vector<BYTE> bytes;
    BitmapPixels      pixels;
    MemoryBitmap(int w, int h, int bitCount, const std::function<DWORD(int, int)>& colour)
    {
        // Rows are padded to a multiple of 4 bytes: one 24-bit pixel takes 3 and gets 4, while 100
        // 8-bit pixels need no padding.
        int stride = ((w * bitCount / 8) + 3) & ~3;
        bytes.assign((size_t)stride * h, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                DWORD c = colour(x, y);
                BYTE* p = &bytes[(size_t)y * stride + x * bitCount / 8];
                // For 8 bits the callback's value is a palette index. For 24 bits the bytes go in
                // as blue, green, red.
                if (bitCount == 8) p[0] = (BYTE)c;
                else { p[0] = (BYTE)c; p[1] = (BYTE)(c >> 8); p[2] = (BYTE)(c >> 16); }
            }
        // Set last, because the pointer is valid only once the vector has its final size.
        pixels = { bytes.data(), stride, false, w, h, bitCount };
    }
};

} // namespace

TEST(SurfaceFile, SixteenBitConversionKeepsTheKeyExact)
{
    // Channels scale to their maximum and round down: 0x80 gives 128 * 31 / 255 = 15 and 128 * 63
    // / 255 = 31, together 0x7BEF. A colour that is not the true key but lands on the 16-bit key
    // moves one blue step, down at the maximum and up otherwise, so it does not turn transparent.
    const struct {
        DWORD     rgb;
        WORD      key;
        RGBTRIPLE trueKey;
        WORD      expected;
    } cases[] = {
        { 0xFF00FF, 0xF81F, { 0xFF, 0x00, 0xFF }, 0xF81F },  // the key colour itself
        { 0xFF03FF, 0xF81F, { 0xFF, 0x00, 0xFF }, 0xF81E },  // converts onto the key, blue at its maximum
        { 0x010101, 0x0000, { 0xFF, 0x00, 0xFF }, 0x0001 },  // converts onto the key, blue below it
        { 0x808080, 0xF81F, { 0xFF, 0x00, 0xFF }, 0x7BEF },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rgb);
        MemoryBitmap bmp(1, 1, 24, [&](int, int) { return c.rgb; });
        // Preset to a value that no case expects, so a pixel left unwritten shows.
        WORD out = 0x1234;
        PixelSurface dst = { (BYTE*)&out, 1, 1, 1, false };
        BitmapToPixels(Rules565(c.key), dst, bmp.pixels, 0, 0, c.trueKey);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(SurfaceFile, EightBitCopyMirrorsWholeCellsOnly)
{
    // Every pixel holds its own column number, so the output names the source column directly.
    MemoryBitmap bmp(100, 2, 8, [](int x, int) { return (DWORD)x; });
    // The filler 0xEE is 238, above every column number, and so marks bytes that were not written.
    std::vector<BYTE> out(100 * 2, 0xEE);
    PixelSurface dst = { out.data(), 100, 100, 2, false };
    PixelRules r = {};
    r.nBpp = 8;
    // Cells of 32 fit three times into 100 columns. Column 96 would take its pixel from 96 + 31 =
    // 127, which the bitmap does not have.
    BitmapToPixels(r, dst, bmp.pixels, 32, 0, RGBTRIPLE{});
    EXPECT_EQ(out[0], 31);
    EXPECT_EQ(out[31], 0);
    EXPECT_EQ(out[32], 63);
    EXPECT_EQ(out[95], 64);
    EXPECT_EQ(out[96], 0xEE);   // the row stops at the first column outside the bitmap
    // Second row, column 40: offset 8 in the cell at 32, so the source is 32 + 31 - 8 = 55.
    EXPECT_EQ(out[100 + 40], 32 + 23);
}
