// The bitmap writer: header fields, the colour table, bottom-up rows padded to four bytes.
#include "tools/samplegen/BmpFile.h"
#include "tests/sample/MediaReaders.h"
#include <gtest/gtest.h>

TEST(BmpFile, RowsAreBottomUpAndPaddedForEveryWidth)
{
    // Widths 1 to 5 meet every remainder by four: the rows get 3, 2, 1, 0 and again 3 bytes of
    // padding.
    for (int width = 1; width <= 5; ++width) {
        SCOPED_TRACE(width);
        cIndexedImage image(width, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) image.Set(x, y, (uint8_t)(16 + y * 8 + x));
        std::vector<uint8_t> bytes = EncodeBmp8(image, SamplePalette());
        // Rounds up to a multiple of four: 5 becomes 8, while 4 stays 4.
        size_t stride = ((size_t)width + 3) & ~(size_t)3;
        // File header, info header, 256 colours of four bytes each, then three padded rows.
        ASSERT_EQ(bytes.size(), 14u + 40u + 1024u + stride * 3);
        EXPECT_EQ(bytes[14 + 40 + 1024], 16 + 2 * 8) << "the first stored row is the bottom row";
        BmpInfo info = ReadBmp(bytes);
        ASSERT_TRUE(info.ok) << info.error;
        EXPECT_EQ(info.width, width);
        EXPECT_EQ(info.height, 3);
        EXPECT_EQ(info.colours, 256);
        // Row 0 is the top row again here, so the reader has undone the stored order.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) EXPECT_EQ(info.At(x, y), 16 + y * 8 + x);
    }
}

TEST(BmpFile, ColourTableIsBlueGreenRed)
{
    std::array<Rgb, 256> palette{};
    palette[7] = Rgb{ 10, 20, 30 };
    std::vector<uint8_t> bytes = EncodeBmp8(cIndexedImage(1, 1), palette);
    // The table starts after 54 header bytes, so entry 7 lies at byte 82.
    const uint8_t* entry = &bytes[54 + 7 * 4];
    EXPECT_EQ(entry[0], 30);
    EXPECT_EQ(entry[1], 20);
    EXPECT_EQ(entry[2], 10);
    EXPECT_EQ(entry[3], 0);
}
