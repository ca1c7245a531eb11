// 8-bit bitmap encoding.
#include "tools/samplegen/BmpFile.h"

namespace {

// Serialises an indexed image into the bytes of an 8-bit bitmap file, held in memory. Put16 and
// Put32 append values low byte first whatever the byte order of the host, and EncodeBmp8 uses them
// to write file header, info header, colour table and pixel rows in that fixed sequence.
// ToolbarPalette supplies an alternative colour table.
void Put16(std::vector<uint8_t>& out, uint32_t v) { out.push_back(v & 0xFF); out.push_back((v >> 8) & 0xFF); }
void Put32(std::vector<uint8_t>& out, uint32_t v) { Put16(out, v & 0xFFFF); Put16(out, v >> 16); }

}  // namespace

std::vector<uint8_t> EncodeBmp8(const cIndexedImage& image, const std::array<Rgb, 256>& palette)
{
    // Rounds the width up to a multiple of four: 13 gives 16 & ~3 = 16, and 16 gives 19 & ~3 = 16.
    const uint32_t stride     = ((uint32_t)image.Width() + 3) & ~3u;
    const uint32_t headerSize = 14 + 40 + 256 * 4;
    const uint32_t imageSize  = stride * (uint32_t)image.Height();
    std::vector<uint8_t> out;
    out.reserve(headerSize + imageSize);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    Put32(out, headerSize + imageSize);
    Put32(out, 0);
    Put32(out, headerSize);
    // BITMAPINFOHEADER: positive height (bottom-up rows), one plane, 8 bits, no compression.
    Put32(out, 40);
    Put32(out, (uint32_t)image.Width());
    Put32(out, (uint32_t)image.Height());
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 0);
    Put32(out, imageSize);
    Put32(out, 2835);               // 72 dots per inch
    Put32(out, 2835);
    Put32(out, 256);
    Put32(out, 0);
    for (const Rgb& c : palette) {  // RGBQUAD: blue, green, red, reserved
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) out.push_back(image.Get(x, y));
        for (uint32_t pad = image.Width(); pad < stride; ++pad) out.push_back(0);
    }
    return out;
}


const std::array<Rgb, 256>& ToolbarPalette()
{
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::array<Rgb, 256> s_Palette = [] {
        std::array<Rgb, 256> p = SamplePalette();
        p[COL_KEY] = Rgb{ 192, 192, 192 };
        return p;
    }();
    return s_Palette;
}
