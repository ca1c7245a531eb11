/*
 * Checks surfaces, palettes, masks, grid and text by the bytes they leave in memory. SaveBmp
 * builds an input file from a function of the coordinates, the surface loads it, and PixelAt and
 * MaskAt read the result, so expected values follow from x and y. GDI drawing has to be flushed
 * before such reads. The key colour and the program palette are global: the fixture sets the key
 * before each test, and tests that depend on palette entries fill them first. Refused files are
 * checked by the message they leave.
 */
#include "core/DibSurface.h"
#include "core/Report.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace {

// A BMP file of the depth, its rows written bottom-up and padded to 4 bytes; pixel(x, y) gives
// the bytes of one pixel (1, 2, 3 or 4 of them).
void SaveBmp(const char* path, int width, int height, int depth, std::function<std::vector<uint8_t>(int, int)> pixel,
             int paletteEntries = 0)
{
    // Rows round up to whole 32-bit units: 33 pixels of 24 bits are 792 bits, (792 + 31) / 32
    // gives 25, so 100 bytes hold 99 of pixels.
    int stride = ((width * depth + 31) / 32) * 4;
    uint32_t offset = 14 + 40 + paletteEntries * 4;
    ByteWriter w;
    w.Raw("BM", 2).U32(offset + stride * height).U32(0).U32(offset);
    w.U32(40).S32(width).S32(height).S16(1).S16((int16_t)depth).U32(0).U32(stride * height).S32(0).S32(0).U32(paletteEntries).U32(0);
    // A grey ramp: entry i has the value i in each channel, so a colour tells which entry it came
    // from.
    for (int i = 0; i < paletteEntries; ++i) w.U8((uint8_t)i).U8((uint8_t)i).U8((uint8_t)i).U8(0);
    // With a positive height the bottom row comes first in the file; pixel() still takes y = 0 as
    // the top row.
    for (int y = height - 1; y >= 0; --y) {
        int written = 0;
        for (int x = 0; x < width; ++x) {
            std::vector<uint8_t> p = pixel(x, y);
            w.Raw(p.data(), p.size());
            written += (int)p.size();
        }
        for (; written < stride; ++written) w.U8(0xEE);
    }
    ASSERT_TRUE(w.SaveTo(path));
}

// Row 0 is expected at the start of the bits, unlike in the file. Multiplying by the depth before
// dividing gives whole bytes at 8, 24 and 32 bits.
const uint8_t* PixelAt(const cDibSurface& s, int x, int y) { return s.GetBits() + y * s.GetStride() + x * s.GetBitDepth() / 8; }
const uint8_t* MaskAt(const cDibSurface& s, int x, int y) { return s.GetMaskBits() + y * s.GetStride() + x * s.GetBitDepth() / 8; }

// The folder member is built before SetUp and destroyed after TearDown, so the report and the
// bitmaps are written within its lifetime.
class Dib : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateReport("Report.txt"));
        _putenv("VORNELDA_BOX_ANSWER=yes");
        const uint8_t magenta[3] = { 255, 0, 255 };
        SetDibTransparentRgb(magenta);
    }
    void TearDown() override { _putenv("VORNELDA_BOX_ANSWER="); }
    TestFolder m_cFolder;
};

} // namespace

TEST_F(Dib, A24BitBitmapOfOddWidthLoadsWithoutSkew)
{
    SaveBmp("odd.bmp", 33, 4, 24, [](int x, int y) { return std::vector<uint8_t>{ (uint8_t)x, (uint8_t)y, 7 }; });
    cDibSurface s;
    ASSERT_TRUE(s.LoadFile("odd.bmp", 24, 0, 0, 0));
    ASSERT_EQ(s.GetWidth(), 33);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 33; ++x) {
            const uint8_t* p = PixelAt(s, x, y);
            ASSERT_EQ(p[0], x);
            ASSERT_EQ(p[1], y);
            ASSERT_EQ(p[2], 7);
        }
}

TEST_F(Dib, EightBitSurfacesUseTheProgramPaletteWithBlackAndWhiteEnds)
{
    // RGBQUAD starts with blue. Entries 0 and 255 get this colour too, so the black and white
    // found later must come from the surface.
    for (int i = 0; i < 256; ++i) g_DibPalette.cPalette[i] = RGBQUAD{ 10, 20, 30, 0 };
    cDibSurface s;
    ASSERT_TRUE(s.Create(8, 8, 8, 0));
    RGBQUAD colours[256];
    ASSERT_EQ(GetDIBColorTable(s.GetDC(), 0, 256, colours), 256u);
    EXPECT_EQ(colours[0].rgbRed + colours[0].rgbGreen + colours[0].rgbBlue, 0);
    EXPECT_EQ(colours[255].rgbRed + colours[255].rgbGreen + colours[255].rgbBlue, 765);
    EXPECT_EQ(colours[1].rgbBlue, 10);
    EXPECT_EQ(*PixelAt(s, 3, 3), 255);                          // filled white
}

TEST_F(Dib, TheTransparentColourBecomesTheMaskAndBltKeepsTheDestination)
{
    SaveBmp("key.bmp", 4, 1, 24, [](int x, int) {
        return x % 2 ? std::vector<uint8_t>{ 255, 0, 255 } : std::vector<uint8_t>{ 10, 20, 30 };
    });
    cDibSurface sprite, screen;
    ASSERT_TRUE(sprite.LoadFile("key.bmp", 24, 1, 0, 0));
    ASSERT_TRUE(sprite.HasMask());
    // 255 marks a transparent pixel and 0 an opaque one, the reverse of an alpha value.
    EXPECT_EQ(MaskAt(sprite, 1, 0)[0], 255);
    EXPECT_EQ(MaskAt(sprite, 0, 0)[0], 0);
    EXPECT_EQ(PixelAt(sprite, 1, 0)[0] + PixelAt(sprite, 1, 0)[2], 0);     // black in the colour bits
    ASSERT_TRUE(screen.Create(4, 1, 24, 0));
    const uint8_t green[3] = { 0, 200, 0 };
    screen.ClearRgb(green);
    screen.Blt(0, 0, 4, 1, sprite, 0, 0, 0);
    // GDI may hold drawing calls back in a batch; without the flush the bits could be read before
    // the copy reached them.
    GdiFlush();
    EXPECT_EQ(PixelAt(screen, 0, 0)[0], 10);
    EXPECT_EQ(PixelAt(screen, 1, 0)[1], 200);                    // the background shows through
}

// The strip has three cells of 32 columns. Within a cell the columns swap ends, so 0 reads 31, 32
// reads 63 and 95 reads 64; turning the whole strip would put 95 in column 0.
TEST_F(Dib, MirroringTurnsEachCellOnItsOwn)
{
    SaveBmp("strip.bmp", 96, 2, 24, [](int x, int y) { return std::vector<uint8_t>{ (uint8_t)x, (uint8_t)y, 0 }; });
    cDibSurface columns, cells;
    ASSERT_TRUE(columns.LoadFile("strip.bmp", 24, 0, 32, 0));
    EXPECT_EQ(PixelAt(columns, 0, 0)[0], 31);
    EXPECT_EQ(PixelAt(columns, 32, 1)[0], 63);
    EXPECT_EQ(PixelAt(columns, 95, 0)[0], 64);
    EXPECT_EQ(PixelAt(columns, 95, 1)[1], 1);
    // With 2 as the last argument the rows turn as well: column 33, the second of its cell, reads
    // 62, and row 0 reads row 1.
    ASSERT_TRUE(cells.LoadFile("strip.bmp", 24, 0, 32, 2));
    EXPECT_EQ(PixelAt(cells, 33, 0)[0], 62);
    EXPECT_EQ(PixelAt(cells, 33, 0)[1], 1);
}

TEST_F(Dib, UnsupportedOrDamagedBitmapsAreRefusedWithTheirMessage)
{
    SaveBmp("16.bmp", 2, 2, 16, [](int, int) { return std::vector<uint8_t>{ 1, 2 }; });
    SaveBmp("short.bmp", 8, 8, 24, [](int, int) { return std::vector<uint8_t>{ 1, 2, 3 }; });
    // Eight rows of 24 bytes after 54 header bytes make 246; cutting 10 leaves the headers whole
    // and the pixels short. The later cut to 30 bytes ends inside the info header.
    std::vector<uint8_t> bytes = ReadFileBytes("short.bmp");
    bytes.resize(bytes.size() - 10);
    ByteWriter().Append(bytes).SaveTo("short.bmp");
    bytes.resize(30);
    ByteWriter().Append(bytes).SaveTo("header.bmp");
    ByteWriter().SaveTo("empty.bmp");
    ByteWriter png;
    // At 108 bytes this file is longer than the BMP headers, so its signature has to be what
    // refuses it, not its length.
    png.Raw("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 100; ++i) png.U8((uint8_t)i);
    png.SaveTo("png.bmp");
    const struct {
        const char* path;
        const char* told;
    } cases[] = {
        { "16.bmp", "16.bmp の読み込みに失敗しました！\r\n256色と24bit色以外の形式には対応していません。" },
        { "short.bmp", "short.bmp の読み込みに失敗しました！\r\nファイルが空か、途中で切れています。" },
        { "header.bmp", "header.bmp の読み込みに失敗しました！\r\nファイルが空か、途中で切れています。" },
        { "empty.bmp", "empty.bmp の読み込みに失敗しました！\r\nファイルが空か、途中で切れています。" },
        { "png.bmp", "png.bmp の読み込みに失敗しました！\r\nビットマップ（BMP）形式のファイルではありません。" },
        { "missing.bmp", "missing.bmp が読み込めません！" },
    };
    cDibSurface s;
    // The report keeps growing through the loop, but each expected message starts with its own
    // file name, so one case does not pass on the text of another.
    for (const auto& c : cases) {
        EXPECT_FALSE(s.LoadFile(c.path, 24, 0, 0, 0)) << c.path;
        EXPECT_NE(ReadFileText("Report.txt").find(c.told), std::string::npos) << c.path;
    }
    DibLoadRequest empty = { "E", 32, 0, 0, 0, 0, 8 };     // a blank surface of no width
    EXPECT_FALSE(s.Load(empty));
    EXPECT_NE(ReadFileText("Report.txt").find("E が読み込めません！"), std::string::npos);
    DibLoadRequest blank = { "E", 32, 1, 0, 0, 16, 8 };
    ASSERT_TRUE(s.Load(blank));
    EXPECT_EQ(s.GetBitDepth(), 32);
    EXPECT_TRUE(s.HasMask());
}

// A palette bitmap of 24 or 32 bits gives the colours the game takes from it: entry n is the
// pixel at column n mod 16, row 8 + n div 16. One that cannot serve says why; a missing one does not.
TEST_F(Dib, APaletteComesFromTheColourTableOrTheTrueColourBlock)
{
    for (int depth : { 24, 32 }) {
        SaveBmp("true.bmp", 16, 24, depth, [depth](int x, int y) {
            std::vector<uint8_t> p = { (uint8_t)x, (uint8_t)y, 200 };
            if (depth == 32) p.push_back(0);
            return p;
        });
        uint8_t palette[1024];
        // Starting from a value that is neither null nor a real message shows that success sets
        // the pointer to null.
        const char* fault = "unset";
        ASSERT_TRUE(ReadBmpPalette(palette, "true.bmp", &fault)) << depth;
        EXPECT_EQ(fault, nullptr);
        EXPECT_EQ(palette[4 * 0 + 1], 8) << depth;             // row 8, green
        // Entry 37 is column 37 mod 16 = 5 and row 8 + 37 / 16 = 10. An entry takes 4 bytes, blue
        // first.
        EXPECT_EQ(palette[4 * 37 + 0], 5) << depth;            // column 5, blue
        EXPECT_EQ(palette[4 * 37 + 1], 10) << depth;           // row 10
        EXPECT_EQ(palette[4 * 255 + 2], 200) << depth;
    }
    // The block covers rows 8 to 23 and so needs a height of 24; this picture is one row short.
    SaveBmp("low.bmp", 16, 23, 24, [](int, int) { return std::vector<uint8_t>{ 1, 2, 3 }; });
    SaveBmp("16.bmp", 16, 24, 16, [](int, int) { return std::vector<uint8_t>{ 1, 2 }; });
    ByteWriter().Raw("\x89PNG\r\n\x1a\n", 8).Raw(std::vector<uint8_t>(100, 7).data(), 100).SaveTo("png.bmp");
    const struct {
        const char* path;
        const char* fault;
    } refused[] = {
        { "low.bmp", "パレットの256色を置く、8行目からの16×16ピクセルがありません。" },
        { "16.bmp", "256色と24bit色以外の形式には対応していません。" },
        { "png.bmp", "ビットマップ（BMP）形式のファイルではありません。" },
        { "missing.bmp", nullptr },
    };
    for (const auto& c : refused) {
        uint8_t palette[1024];
        const char* fault = "unset";
        EXPECT_FALSE(ReadBmpPalette(palette, c.path, &fault)) << c.path;
        // Null is compared as an empty string: the missing file must fail without a message, and a
        // leftover "unset" would not match.
        EXPECT_STREQ(fault ? fault : "", c.fault ? c.fault : "") << c.path;
    }
}

TEST_F(Dib, EightBitMasksUseTheKeyIndex)
{
    for (int i = 0; i < 256; ++i) g_DibPalette.cPalette[i] = RGBQUAD{ (uint8_t)i, (uint8_t)i, (uint8_t)i, 0 };
    const uint8_t key[3] = { 9, 9, 9 }, fill[3] = { 0, 0, 0 };
    SetDibTransparentColor(key);
    SetDibMaskFillColor(fill);
    EXPECT_EQ(g_DibPalette.nKeyIndex, 9);
    // The row holds the indices 40, 41, 9 and 43, so only column 2 matches the key.
    SaveBmp("eight.bmp", 4, 1, 8, [](int x, int) { return std::vector<uint8_t>{ (uint8_t)(x == 2 ? 9 : 40 + x) }; }, 256);
    cDibSurface s;
    ASSERT_TRUE(s.LoadFile("eight.bmp", 8, 1, 0, 0));
    EXPECT_EQ(*PixelAt(s, 1, 0), 41);                            // indices are kept
    EXPECT_EQ(*MaskAt(s, 2, 0), 255);
    EXPECT_EQ(*MaskAt(s, 1, 0), 0);
    uint8_t palette[1024];
    ASSERT_TRUE(ReadBmpPalette(palette, "eight.bmp"));
    EXPECT_EQ(palette[4 * 77], 77);
    // A colour that no palette entry holds leaves the indices as they were.
    const uint8_t absent[3] = { 1, 2, 3 };
    SetDibTransparentColor(absent);
    SetDibMaskFillColor(absent);
    EXPECT_EQ(g_DibPalette.nKeyIndex, 9);
    EXPECT_EQ(g_DibPalette.nMaskFillIndex, 0);
    SetDibTransparentColor(key);
}

// Steps of 4 put lines at 0, 4 and 8, and a closing line falls on 9, the last pixel of the area.
TEST_F(Dib, GridDrawsItsLinesAndTheLastOnes)
{
    cDibSurface s;
    ASSERT_TRUE(s.Create(10, 10, 24, 0));
    s.Clear(RGB(0, 0, 0));
    s.Grid(0, 0, 10, 10, 4, 4, RGB(255, 0, 0));
    GdiFlush();
    // Row 5 lies between the horizontal lines, so red found here belongs to a vertical one. Below,
    // column 5 does the same for the closing horizontal line.
    for (int x : { 0, 4, 8, 9 }) EXPECT_EQ(PixelAt(s, x, 5)[2], 255) << x;
    for (int x : { 1, 5, 7 }) EXPECT_EQ(PixelAt(s, x, 5)[2], 0) << x;
    EXPECT_EQ(PixelAt(s, 5, 9)[2], 255);
    EXPECT_EQ(TextLineLength("ab\ncd"), 2);
    EXPECT_EQ(TextLineLength("abc"), 3);
}

// The sample text of a font setting is drawn in the surface font once one is made.
TEST_F(Dib, TextTakesTheSurfaceFontOnceOneIsMade)
{
    cDibSurface s;
    ASSERT_TRUE(s.Create(120, 80, 24, 0));
    // Gives the lowest row with a lit pixel, or -1 if nothing was drawn; rows are scanned
    // downwards and the last hit wins.
    auto lowestInkRow = [&s]() {
        s.Clear(RGB(0, 0, 0));
        s.TextOut(0, 0, "WWW", RGB(255, 255, 255), TRANSPARENT);
        GdiFlush();
        int lowest = -1;
        for (int y = 0; y < s.GetHeight(); ++y)
            for (int x = 0; x < s.GetWidth(); ++x)
                if (PixelAt(s, x, y)[0]) lowest = y;
        return lowest;
    };
    int plain = lowestInkRow();
    ASSERT_GE(plain, 0);
    // A height of 60 fits the 80 rows of the surface. The margin of 20 rows tells the fonts apart
    // without relying on exact glyph sizes.
    ASSERT_TRUE(s.CreateFont("ＭＳ ゴシック", 0, 60));
    EXPECT_GT(lowestInkRow(), plain + 20);
    ASSERT_TRUE(s.CreateFont("ＭＳ ゴシック", 0, 8));     // a second font replaces the first
    EXPECT_LT(lowestInkRow(), plain + 20);

    // Each line after a line feed is drawn 20 pixels lower, from the same x.
    auto inkRows = [&s](const char* text) {
        s.Clear(RGB(0, 0, 0));
        s.TextOut(4, 0, text, RGB(255, 255, 255), TRANSPARENT);
        GdiFlush();
        std::vector<int> rows;
        for (int y = 0; y < s.GetHeight(); ++y)
            for (int x = 0; x < s.GetWidth(); ++x)
                if (PixelAt(s, x, y)[0]) {
                    rows.push_back(y);
                    // One entry per row is enough. Rows come out in ascending order, so front and
                    // back are the top and bottom of the ink.
                    break;
                }
        return rows;
    };
    std::vector<int> one = inkRows("W"), three = inkRows("W\nW\nW");
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(three.empty());
    EXPECT_EQ(three.front(), one.front());
    EXPECT_EQ(three.back(), one.back() + 40);
    EXPECT_NE(std::find(three.begin(), three.end(), one.front() + 20), three.end());     // the middle line
}
