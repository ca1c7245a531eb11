// The sample palette: twelve hue ramps built from HSL values, the cycling groups and the
// fixed interface colours.
#include "tools/samplegen/SamplePalette.h"
#include <cmath>

namespace {

Rgb FromHsl(double h, double s, double l)
{
    auto channel = [&](double n) {
        double k = std::fmod(n + h / 30.0, 12.0);
        double a = s * std::fmin(l, 1.0 - l);
        double v = l - a * std::fmax(-1.0, std::fmin(std::fmin(k - 3.0, 9.0 - k), 1.0));
        return (uint8_t)std::lround(std::fmin(1.0, std::fmax(0.0, v)) * 255.0);
    };
    return Rgb{ channel(0), channel(8), channel(4) };
}

struct RampShape {
    double hue;         // degrees
    double saturation;  // at the middle of the ramp
    double hueShift;    // degrees from the darkest to the lightest shade (warmer highlights)
};

// Ramp order: gray, red, brown, gold, lime, green, teal, sky, blue, purple, pink, skin.
const RampShape s_Ramps[RAMP_COUNT] = {
    { 230,  0.06,   0 },    // gray, a touch cool
    { 356,  0.78,  14 },    // red
    {  24,  0.62,  14 },    // brown / orange
    {  44,  0.88,  12 },    // gold
    {  84,  0.62,  -8 },    // lime
    { 128,  0.52, -16 },    // green
    { 172,  0.55,  -8 },    // teal
    { 200,  0.72,  -6 },    // sky
    { 228,  0.62,  -8 },    // blue
    { 272,  0.48,   8 },    // purple
    { 322,  0.62,   8 },    // pink
    {  26,  0.50,  12 },    // skin
};
static_assert(sizeof(s_Ramps) / sizeof(s_Ramps[0]) == RAMP_COUNT, "one row per ramp");

std::array<Rgb, 256> MakePalette()
{
    std::array<Rgb, 256> p{};
    for (Rgb& c : p) c = Rgb{ 0, 0, 0 };
    p[COL_KEY]        = Rgb{ 255, 0, 255 };
    p[COL_OUTLINE]    = Rgb{ 20, 16, 30 };
    p[COL_INK]        = Rgb{ 8, 8, 24 };
    p[COL_PURE_WHITE] = Rgb{ 255, 255, 255 };
    for (int r = 0; r < RAMP_COUNT; ++r) {
        const RampShape& shape = s_Ramps[r];
        for (int s = 0; s < 16; ++s) {
            double t = s / 15.0;
            double l = 0.06 + 0.87 * t;
            if (r == RAMP_GRAY) l = t * 0.98;          // 16 is black, 31 white
            double sat = shape.saturation * (0.55 + 0.45 * std::sin(PI * (0.15 + 0.7 * t)));
            double hue = shape.hue + shape.hueShift * (t - 0.5);
            if (hue < 0) hue += 360;
            p[16 + r * 16 + s] = FromHsl(hue, sat, l);
        }
    }
    // Cycling groups: each a band of four colours that reads as motion when rotated.
    const Rgb cycles[8][4] = {
        { { 40, 96, 200 }, { 56, 128, 224 }, { 96, 168, 240 }, { 56, 128, 224 } },    // water
        { { 200, 40, 16 }, { 240, 96, 24 }, { 255, 168, 48 }, { 240, 96, 24 } },      // lava
        { { 200, 150, 24 }, { 240, 200, 56 }, { 255, 248, 176 }, { 240, 200, 56 } },   // shine
        { { 232, 64, 64 }, { 240, 208, 64 }, { 80, 200, 96 }, { 72, 136, 232 } },     // lights
        { { 176, 216, 248 }, { 216, 240, 255 }, { 248, 252, 255 }, { 216, 240, 255 } },// foam
        { { 120, 56, 200 }, { 168, 96, 232 }, { 216, 160, 255 }, { 168, 96, 232 } },  // magic
        { { 40, 160, 72 }, { 88, 208, 104 }, { 168, 248, 160 }, { 88, 208, 104 } },   // glow
        { { 72, 72, 84 }, { 112, 112, 124 }, { 72, 72, 84 }, { 112, 112, 124 } },     // belt
    };
    for (int g = 0; g < 8; ++g)
        for (int i = 0; i < 4; ++i) p[208 + g * 4 + i] = cycles[g][i];
    p[COL_FRAME] = Rgb{ 236, 236, 248 };
    p[COL_TEXT]  = Rgb{ 252, 252, 252 };
    // The unused fixed entries get distinct dark greys, so the transparent colour stays unique.
    for (int i = 1; i < 10; ++i) p[i] = Rgb{ (uint8_t)(i * 4), (uint8_t)(i * 4), (uint8_t)(i * 4 + 8) };
    for (int i = 13; i < 16; ++i) p[i] = Rgb{ (uint8_t)(i * 4), (uint8_t)(i * 4), (uint8_t)(i * 4 + 8) };
    for (int i = 242; i < 256; ++i) p[i] = Rgb{ (uint8_t)(i - 200), (uint8_t)(i - 200), (uint8_t)(i - 190) };
    return p;
}

}  // namespace

const std::array<Rgb, 256>& SamplePalette()
{
    static const std::array<Rgb, 256> s_Palette = MakePalette();
    return s_Palette;
}
