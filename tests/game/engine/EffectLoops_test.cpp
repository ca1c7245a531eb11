// The pixel loops of the effects under every renderer and depth, on plain memory.
#include "game/engine/Effects.h"
#include "game/engine/PixelLoops.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

const DDCOLORMASKS A1R5G5B5 = { 10, 5, 0, 15, 31, 31, 31, 1 };
const DDCOLORMASKS R5G6B5 = { 11, 5, 0, 16, 31, 63, 31, 0 };
const DDCOLORMASKS X8R8G8B8 = { 16, 8, 0, 0, 255, 255, 255, 0 };
const DDCOLORMASKS A8R8G8B8 = { 16, 8, 0, 24, 255, 255, 255, 255 };

PixelRules Rules(bool bDirect3D, int nBpp, DWORD key = 0)
{
    PixelRules r = {};
    r.bDirect3D = bDirect3D;
    r.nBpp = nBpp;
    if (nBpp == 16) r.s = bDirect3D ? A1R5G5B5 : R5G6B5;
    if (nBpp == 32) r.s = bDirect3D ? A8R8G8B8 : X8R8G8B8;
    r.t = R5G6B5;
    r.dwColorKey = key;
    return r;
}

// A small surface of plain memory.
template<class T>
struct Memory {
    std::vector<T> pixels;
    PixelSurface   surface;
    Memory(int w, int h, T fill) : pixels((size_t)w * h, fill)
    {
        surface = { (BYTE*)pixels.data(), w, w, h, false };
    }
    T& At(int x, int y) { return pixels[(size_t)y * surface.nPitch + x]; }
};

WORD D3D16(int r, int g, int b) { return (WORD)(0x8000 | r << 10 | g << 5 | b); }
WORD DD16(int r, int g, int b) { return (WORD)(r << 11 | g << 5 | b); }

// A blend table whose entry is d + s + nPlus (wrapping), easy to follow.
std::vector<BYTE> SumTable(int nPlus = 0)
{
    std::vector<BYTE> table(65536);
    for (int d = 0; d < 256; ++d)
        for (int s = 0; s < 256; ++s) table[d * 256 + s] = (BYTE)(d + s + nPlus);
    return table;
}

} // namespace

TEST(EffectLoops, TranslucencyMixesHalfAndHalf)
{
    {   // Direct3D 16-bit into a texture, and into the full-screen back buffer (6-bit green).
        Memory<WORD> src(1, 1, D3D16(31, 10, 0)), dst(1, 1, D3D16(1, 20, 4));
        TranslucentPixels(Rules(true, 16), dst.surface, 0, 0, 1, 1, src.surface, 0, 0, 1, nullptr);
        EXPECT_EQ(dst.At(0, 0), D3D16(16, 15, 2));
        dst.At(0, 0) = DD16(1, 40, 4);
        dst.surface.bScreenBack = true;
        TranslucentPixels(Rules(true, 16), dst.surface, 0, 0, 1, 1, src.surface, 0, 0, 1, nullptr);
        EXPECT_EQ(dst.At(0, 0), DD16(16, 30, 2));
    }
    {   // DirectDraw 16-bit mixes in 0..255 and back; a key-coloured destination takes the source.
        const WORD key = DD16(31, 0, 31);
        Memory<WORD> src(2, 1, DD16(30, 60, 2)), dst(2, 1, DD16(30, 60, 2));
        dst.At(1, 0) = key;
        TranslucentPixels(Rules(false, 16, key), dst.surface, 0, 0, 2, 1, src.surface, 0, 0, 1, nullptr);
        EXPECT_EQ(dst.At(0, 0), DD16(29, 59, 1));
        EXPECT_EQ(dst.At(1, 0), DD16(30, 60, 2));
    }
    {   // DirectDraw 8-bit through the blend table; index 0 is the hole of the source and the
        // bare destination. The table adds 1, so that no mix gives back either index.
        std::vector<BYTE> table = SumTable(1);
        Memory<BYTE> src(3, 1, 5), dst(3, 1, 7);
        src.At(1, 0) = 0;
        dst.At(2, 0) = 0;
        TranslucentPixels(Rules(false, 8), dst.surface, 0, 0, 3, 1, src.surface, 0, 0, 1, table.data());
        EXPECT_EQ(dst.At(0, 0), 13);
        EXPECT_EQ(dst.At(1, 0), 7);   // the hole leaves the destination
        EXPECT_EQ(dst.At(2, 0), 5);   // the bare destination takes the source
        TranslucentPixels(Rules(false, 8), dst.surface, 1, 0, 1, 1, src.surface, 1, 0, 0, table.data());
        EXPECT_EQ(dst.At(1, 0), 8);   // without the switch index 0 mixes like any other
    }
    {   // 32-bit: each byte halved; Direct3D sets alpha 255, DirectDraw keeps the fourth byte.
        Memory<DWORD> src(1, 1, 0xFFC86400), dst(1, 1, 0x12001020);
        TranslucentPixels(Rules(false, 32, 0xABCDEF), dst.surface, 0, 0, 1, 1, src.surface, 0, 0, 1, nullptr);
        EXPECT_EQ(dst.At(0, 0), 0x12643A10u);
        dst.At(0, 0) = 0x00001020;
        TranslucentPixels(Rules(true, 32), dst.surface, 0, 0, 1, 1, src.surface, 0, 0, 1, nullptr);
        EXPECT_EQ(dst.At(0, 0), 0xFF643A10u);
    }
}

TEST(EffectLoops, ColourChangeMovesTowardThePaletteColour)
{
    PALETTEENTRY palette[256] = {};
    palette[9] = { 255, 0, 0, 0 };
    {   // DirectDraw 32-bit: level n halves the distance n times.
        Memory<DWORD> src(1, 1, 0x00404040), dst(1, 1, 0);
        ColorChangePixels(Rules(false, 32, 0xFFFFFF), dst.surface, 0, 0, 1, 1, src.surface, 0, 0, 1, palette, nullptr, 9, 2);
        EXPECT_EQ(dst.At(0, 0), 0x00CF1010u);
    }
    {   // Direct3D 32-bit lock path: level 1 is the exact mean, level 5 the plain colour.
        Memory<DWORD> src(1, 1, 0xFF404040), dst(1, 1, 0);
        ColorChangePixels(Rules(true, 32), dst.surface, 0, 0, 1, 1, src.surface, 0, 0, 1, palette, nullptr, 9, 1);
        EXPECT_EQ(dst.At(0, 0), 0xFF9F2020u);
        ColorChangePixels(Rules(true, 32), dst.surface, 0, 0, 1, 1, src.surface, 0, 0, 1, palette, nullptr, 9, 5);
        EXPECT_EQ(dst.At(0, 0), 0xFFFF0000u);
        src.At(0, 0) = 0;   // a hole stays a hole
        dst.At(0, 0) = 0x11111111;
        ColorChangePixels(Rules(true, 32), dst.surface, 0, 0, 1, 1, src.surface, 0, 0, 1, palette, nullptr, 9, 1);
        EXPECT_EQ(dst.At(0, 0), 0x11111111u);
    }
    {   // Direct3D 16-bit onto the full-screen back buffer: the green sum fills the 6-bit channel.
        Memory<WORD> src(1, 1, D3D16(10, 11, 12)), dst(1, 1, 0);
        dst.surface.bScreenBack = true;
        ColorChangePixels(Rules(true, 16), dst.surface, 0, 0, 1, 1, src.surface, 0, 0, 1, palette, nullptr, 9, 1);
        EXPECT_EQ(dst.At(0, 0), DD16(20, 11, 6));
    }
    {   // DirectDraw 8-bit: three blend-table steps toward colour 9.
        std::vector<BYTE> table = SumTable();
        Memory<BYTE> src(1, 1, 4), dst(1, 1, 0);
        ColorChangePixels(Rules(false, 8, 0), dst.surface, 0, 0, 1, 1, src.surface, 0, 0, 1, palette, table.data(), 9, 3);
        EXPECT_EQ(dst.At(0, 0), 4 + 27);
    }
    {   // DirectDraw 16-bit: the palette holds surface units, the mix runs in 0..255.
        PALETTEENTRY units[256] = {};
        units[9] = { 31, 0, 0, 0 };
        Memory<WORD> src(1, 1, DD16(0, 63, 0)), dst(1, 1, 0);
        ColorChangePixels(Rules(false, 16, 1), dst.surface, 0, 0, 1, 1, src.surface, 0, 0, 1, units, nullptr, 9, 1);
        EXPECT_EQ(dst.At(0, 0), DD16(15, 31, 0));
    }
}

TEST(EffectLoops, BlurAveragesTheBoxUpAndLeft)
{
    // Radius 1: each pixel averages itself, its left, upper and upper-left neighbours.
    Memory<DWORD> src(3, 2, 0), dst(3, 2, 0x77777777);
    const DWORD values[6] = { 0x10, 0x20, 0x30, 0x40, 0x50, 0x61 };
    for (int i = 0; i < 6; ++i) src.pixels[i] = 0xFF000000 | values[i];
    BlurPixels(Rules(true, 32), dst.surface, 0, 0, 3, 2, 1, 1, src.surface, 0, 0, 1);
    EXPECT_EQ(dst.At(0, 0), 0xFF000010u);
    EXPECT_EQ(dst.At(1, 0), 0xFF000018u);
    EXPECT_EQ(dst.At(2, 1), 0xFF000000u | ((0x20 + 0x30 + 0x50 + 0x61) / 4));
    // A transparent centre is never drawn; transparent neighbours do not count.
    src.At(1, 1) = 0;
    dst.At(1, 1) = 0x77777777;
    BlurPixels(Rules(true, 32), dst.surface, 0, 0, 3, 2, 1, 1, src.surface, 0, 0, 1);
    EXPECT_EQ(dst.At(1, 1), 0x77777777u);
    EXPECT_EQ(dst.At(2, 1), 0xFF000000u | ((0x20 + 0x30 + 0x61) / 3));
    // 16-bit Direct3D writes the alpha bit; DirectDraw does not.
    Memory<WORD> s16(1, 1, D3D16(3, 4, 5)), d16(1, 1, 0);
    BlurPixels(Rules(true, 16), d16.surface, 0, 0, 1, 1, 1, 1, s16.surface, 0, 0, 0);
    EXPECT_EQ(d16.At(0, 0), D3D16(3, 4, 5));
    s16.At(0, 0) = DD16(3, 4, 5);
    BlurPixels(Rules(false, 16, 1), d16.surface, 0, 0, 1, 1, 1, 1, s16.surface, 0, 0, 0);
    EXPECT_EQ(d16.At(0, 0), DD16(3, 4, 5));
}

TEST(EffectLoops, MosaicCellsTakeOneColour)
{
    {   // 32-bit: the average of the cell's pixels.
        Memory<DWORD> src(3, 2, 0x00000010), dst(3, 2, 0);
        src.At(1, 1) = 0x00000030;
        MosaicPixels(Rules(false, 32, 0xFFFFFF), dst.surface, 0, 0, 3, 2, 2, src.surface, 0, 0, 0);
        EXPECT_EQ(dst.At(0, 0), 0x00000018u);
        EXPECT_EQ(dst.At(1, 1), 0x00000018u);
        EXPECT_EQ(dst.At(2, 1), 0x00000010u);   // the last cell is cut at the rectangle
        MosaicPixels(Rules(true, 32), dst.surface, 0, 0, 3, 2, 2, src.surface, 0, 0, 0);
        EXPECT_EQ(dst.At(0, 0), 0xFF000018u);
    }
    {   // DirectDraw 16-bit cells of one pixel go through 0..255 and back.
        Memory<WORD> src(3, 1, 0), dst(3, 1, 0);
        src.At(0, 0) = DD16(30, 0, 0);
        src.At(1, 0) = DD16(1, 0, 0);
        src.At(2, 0) = DD16(31, 0, 0);
        MosaicPixels(Rules(false, 16, 0xFFFF), dst.surface, 0, 0, 3, 1, 1, src.surface, 0, 0, 0);
        EXPECT_EQ(dst.At(0, 0), DD16(29, 0, 0));
        EXPECT_EQ(dst.At(1, 0), DD16(0, 0, 0));
        EXPECT_EQ(dst.At(2, 0), DD16(31, 0, 0));
    }
    {   // Direct3D 16-bit and 8-bit take the top-left pixel; a hole leaves the cell alone.
        Memory<WORD> src(2, 2, D3D16(1, 2, 3)), dst(2, 2, 0x1111);
        src.At(1, 1) = D3D16(9, 9, 9);
        MosaicPixels(Rules(true, 16), dst.surface, 0, 0, 2, 2, 2, src.surface, 0, 0, 1);
        EXPECT_EQ(dst.At(1, 1), D3D16(1, 2, 3));
        src.At(0, 0) = 0;
        dst.At(1, 1) = 0x1111;
        MosaicPixels(Rules(true, 16), dst.surface, 0, 0, 2, 2, 2, src.surface, 0, 0, 1);
        EXPECT_EQ(dst.At(1, 1), 0x1111);
        Memory<BYTE> s8(2, 1, 3), d8(2, 1, 0);
        s8.At(0, 0) = 7;
        MosaicPixels(Rules(false, 8, 7), d8.surface, 0, 0, 2, 1, 1, s8.surface, 0, 0, 1);
        EXPECT_EQ(d8.At(0, 0), 0);
        EXPECT_EQ(d8.At(1, 0), 3);
    }
}

TEST(EffectLoops, LensMagnifiesTheMiddle)
{
    Memory<BYTE> src(9, 9, 0), dst(9, 9, 0xEE);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) src.At(x, y) = (BYTE)(10 * y + x);
    // Depth 0: the disc shows the centre pixel, except the rim points at distance R, which
    // show their own pixels.
    LensPixels(Rules(false, 8, 255), dst.surface, 4, 4, 3, 0, src.surface, 4, 4, 0, 0);
    EXPECT_EQ(dst.At(5, 5), 44);
    EXPECT_EQ(dst.At(4, 2), 44);
    EXPECT_EQ(dst.At(7, 4), 47);
    EXPECT_EQ(dst.At(1, 4), 41);
    EXPECT_EQ(dst.At(7, 7), 0xEE);   // outside the disc
    // Negative offsets are rounded by adding 0.5 and cutting toward zero.
    std::fill(dst.pixels.begin(), dst.pixels.end(), 0xEE);
    LensPixels(Rules(false, 8, 255), dst.surface, 4, 4, 4, 2, src.surface, 4, 4, 0, 0);
    // dx = -3: R = 4, z = sqrt(16 - 9) = 2.6458, -3 * 2 / z + 0.5 = -1.77 -> -1.
    EXPECT_EQ(dst.At(1, 4), 43);
    // Direct3D 32-bit clears where no opaque pixel shows when asked.
    Memory<DWORD> s32(5, 5, 0), d32(5, 5, 0x12345678);
    s32.At(2, 2) = 0xFF00FF00;
    LensPixels(Rules(true, 32), d32.surface, 2, 2, 1, 0, s32.surface, 2, 2, 1, 1);
    EXPECT_EQ(d32.At(2, 2), 0xFF00FF00u);
    EXPECT_EQ(d32.At(3, 2), 0u);
    EXPECT_EQ(d32.At(3, 3), 0x12345678u);
}

TEST(EffectLoops, RotationMapsBackIntoTheSource)
{
    // 4 x 2 image, pivot (2, 1), turned onto (10, 10) of a 20 x 20 destination.
    Memory<BYTE> src(4, 2, 0), dst(20, 20, 0xEE);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) src.At(x, y) = (BYTE)(10 * y + x + 1);
    RotatePixels(Rules(false, 8, 255), dst.surface, 10, 10, 4, 2, 2, 1, 0, src.surface, 0, 0, 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.At(8 + x, 9 + y), src.At(x, y)) << x << "," << y;
    EXPECT_EQ(dst.At(12, 9), 0xEE);
    // 90 degrees: the top edge becomes the right edge.
    std::fill(dst.pixels.begin(), dst.pixels.end(), 0xEE);
    RotatePixels(Rules(false, 8, 255), dst.surface, 10, 10, 4, 2, 2, 1, 90, src.surface, 0, 0, 1);
    EXPECT_EQ(dst.At(11, 8), src.At(0, 0));
    EXPECT_EQ(dst.At(11, 11), src.At(3, 0));
    EXPECT_EQ(dst.At(10, 8), src.At(0, 1));
    // A key-coloured pixel is skipped only with the transparency switch.
    src.At(0, 0) = 255;
    RotatePixels(Rules(false, 8, 255), dst.surface, 10, 10, 4, 2, 2, 1, 90, src.surface, 0, 0, 1);
    EXPECT_EQ(dst.At(11, 8), 1);
    RotatePixels(Rules(false, 8, 255), dst.surface, 10, 10, 4, 2, 2, 1, 90, src.surface, 0, 0, 0);
    EXPECT_EQ(dst.At(11, 8), 255);
}

TEST(EffectLoops, PaletteEmulationReadsAndFades)
{
    const struct {
        PixelRules rules;
        DWORD      pixel;
        BYTE       red, flags;
    } cases[] = {
        { Rules(false, 16), DD16(31, 0, 0), 31, 0 },
        { Rules(true, 16), D3D16(31, 0, 0), 255, 0 },
        { Rules(false, 32), 0x7FFF0000, 255, 0x7F },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rules.bDirect3D << "/" << c.rules.nBpp);
        Memory<DWORD> src32(16, 24, 0);
        Memory<WORD> src16(16, 24, 0);
        src32.At(0, 8) = c.pixel;
        src16.At(0, 8) = (WORD)c.pixel;
        PALETTEENTRY palette[256] = {};
        PaletteFromPixels(c.rules, c.rules.nBpp == 16 ? src16.surface : src32.surface, palette);
        EXPECT_EQ(palette[0].peRed, c.red);
        EXPECT_EQ(palette[0].peGreen, 0);
        EXPECT_EQ(palette[0].peFlags, c.flags);
    }
    // A palette bitmap smaller than the block leaves the entries it lacks alone.
    Memory<DWORD> small(4, 4, 0x00FFFFFF);
    PALETTEENTRY palette[256] = {};
    palette[0].peRed = 9;
    PaletteFromPixels(Rules(false, 32), small.surface, palette);
    EXPECT_EQ(palette[0].peRed, 9);

    Memory<DWORD> screen(2, 1, 0x00C8C8C8), out(2, 1, 0xAA000000);
    FadePixels(Rules(false, 32), out.surface, 128, 0, 0, 0, screen.surface);
    EXPECT_EQ(out.At(0, 0), 0xAA646464u);
    FadePixels(Rules(false, 32), out.surface, 0, 255, 0, 0, screen.surface);
    EXPECT_EQ(out.At(1, 0), 0xAAFF0000u);
    FadePixels(Rules(false, 32), out.surface, 256, 0, 0, 0, screen.surface);
    EXPECT_EQ(out.At(0, 0), 0xAAC8C8C8u);
    Memory<WORD> s16(1, 1, DD16(30, 0, 0)), o16(1, 1, 0);
    FadePixels(Rules(false, 16), o16.surface, 256, 0, 0, 0, s16.surface);
    EXPECT_EQ(o16.At(0, 0), DD16(29, 0, 0));
}

TEST(EffectLoops, PaletteBlendAndRotation)
{
    PALETTEENTRY source[256], target[256] = {};
    for (int i = 0; i < 256; ++i) source[i] = { (BYTE)i, (BYTE)(255 - i), 100, 0 };
    DDBlendPalette(target, 10, 11, 128, 0, 0, 0, source);
    EXPECT_EQ(target[10].peRed, 5);
    EXPECT_EQ(target[11].peGreen, 122);
    EXPECT_EQ(target[11].peBlue, 50);
    EXPECT_EQ(target[11].peFlags, PC_RESERVED);
    EXPECT_EQ(target[12].peRed, 0);
    DDBlendPalette(target, 0, 0, 256, 0, 0, 0, source);
    EXPECT_EQ(target[0].peGreen, 255);
    DDBlendPalette(target, 0, 0, 0, 7, 8, 9, source);
    EXPECT_EQ(target[0].peBlue, 9);

    DDRotatePalette(target, 16, 207, 16, 1, source);
    EXPECT_EQ(target[16].peRed, 32);
    EXPECT_EQ(target[192].peRed, 16);
    EXPECT_EQ(target[207].peRed, 31);
    EXPECT_EQ(target[208].peRed, 208);
    DDRotatePalette(target, 0, 3, 1, 0, source);
    EXPECT_EQ(target[0].peRed, 3);
    EXPECT_EQ(target[1].peRed, 0);
}
