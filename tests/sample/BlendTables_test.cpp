// Colour options and their mixing tables.
#include "tools/samplegen/BlendTables.h"
#include <gtest/gtest.h>

namespace {
bool SameColour(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
}

TEST(BlendTables, OptionPalettesRotateOrRepeatTheRamps)
{
    const std::array<Rgb, 256>& base = SamplePalette();
    // Entries 16 to 207 form twelve ramps of sixteen. Option 1 takes each colour from 16 entries
    // further on and wraps at the end: 192 would reach 208, so it takes 16. In option 12 an entry
    // keeps only its place within the ramp: 200 is the ninth of its ramp and shows entry 24.
    const struct { int option, entry, baseEntry; } cases[] = {
        { 0, 16, 16 }, { 0, 207, 207 },
        { 1, 16, 32 }, { 1, 192, 16 }, { 1, 207, 31 },     // one ramp towards lower indices
        { 11, 16, 192 },
        { 12, 16, 16 }, { 12, 200, 24 },                   // every ramp shows the first (grey) one
        { 23, 20, 196 }, { 23, 100, 196 },                  // every ramp shows the last one
        { 5, 0, 0 }, { 5, 210, 210 }, { 17, 241, 241 },     // outside the ramps nothing moves
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option * 1000 + c.entry);
        EXPECT_TRUE(SameColour(OptionPalette(c.option)[c.entry], base[c.baseEntry]));
    }
}

TEST(BlendTables, MixesAreSymmetricStableAndNeverTransparent)
{
    std::vector<uint8_t> table = MakeBlendTable(0);
    ASSERT_EQ(table.size(), BLEND_TABLE_SIZE);
    // Both loops leave out index 0, which stands for transparency and follows its own rule,
    // checked at the end.
    for (int d = 1; d < 256; ++d) {
        for (int s = 1; s < 256; ++s) {
            uint8_t m = table[(size_t)d * 256 + s];
            ASSERT_EQ(m, table[(size_t)s * 256 + d]) << d << " " << s;
            ASSERT_NE(m, 0) << d << " " << s;
            ASSERT_FALSE(m >= 208 && m < 240) << "mixing must not land on a cycling colour";
        }
    }
    // A ramp colour mixed with itself must stay as it is.
    for (int ramp = 16; ramp < 208; ++ramp) EXPECT_EQ(table[(size_t)ramp * 256 + ramp], ramp);
    EXPECT_EQ(table[5 * 256 + 0], 5) << "index 0 stands for the transparent colour";
}
