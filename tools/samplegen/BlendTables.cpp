// Blend tables by nearest colour in each option's palette.
#include "tools/samplegen/BlendTables.h"

std::array<Rgb, 256> OptionPalette(int n)
{
    const std::array<Rgb, 256>& base = SamplePalette();
    std::array<Rgb, 256> p = base;
    for (int i = 16; i < 208; ++i) {
        int block = (i - 16) / 16, shade = (i - 16) % 16;
        int from = n < 12 ? (block + n) % 12 : n - 12;
        p[i] = base[16 + from * 16 + shade];
    }
    return p;
}

std::vector<uint8_t> MakeBlendTable(int n)
{
    const std::array<Rgb, 256> p = OptionPalette(n);
    // Mixing may land on the outline, ink and white colours, the ramps and the text colours;
    // never on the transparent colour, the cycling colours or the unused entries.
    std::vector<int> candidates;
    for (int i = 10; i <= 12; ++i) candidates.push_back(i);
    for (int i = 16; i < 208; ++i) candidates.push_back(i);
    candidates.push_back(COL_FRAME);
    candidates.push_back(COL_TEXT);
    std::vector<uint8_t> table(BLEND_TABLE_SIZE);
    for (int d = 0; d < 256; ++d) {
        for (int s = d; s < 256; ++s) {
            uint8_t result;
            if (d == 0 || s == 0) {
                result = (uint8_t)(d == 0 ? s : d);
            } else {
                int r = (p[d].r + p[s].r) / 2, g = (p[d].g + p[s].g) / 2, b = (p[d].b + p[s].b) / 2;
                long best = -1;
                result = (uint8_t)candidates[0];
                for (int c : candidates) {
                    long dr = p[c].r - r, dg = p[c].g - g, db = p[c].b - b;
                    long dist = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
                    if (best < 0 || dist < best) { best = dist; result = (uint8_t)c; }
                }
            }
            table[(size_t)d * 256 + s] = result;
            table[(size_t)s * 256 + d] = result;
        }
    }
    return table;
}
