// Shaded shapes and colour tables of the sample's pixel art.
#include "tools/samplegen/PixelArt.h"
#include <cmath>

void ShadedEllipse(cIndexedImage& image, double cx, double cy, double rx, double ry, Ramp ramp, int base,
                   bool highlight)
{
    // The radii are divisors below, so an empty ellipse has to leave here.
    if (rx <= 0 || ry <= 0) return;
    for (int y = (int)std::floor(cy - ry); y <= (int)std::ceil(cy + ry); ++y) {
        for (int x = (int)std::floor(cx - rx); x <= (int)std::ceil(cx + rx); ++x) {
            // Pixel centres are scaled so that the edge lies at distance 1, which lets the same
            // light and rim limits serve any size.
            double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            double d = nx * nx + ny * ny;
            if (d > 1.0) continue;
            // Light from the upper left; the rim away from it darkens.
            double light = -(nx * 0.55 + ny * 0.8);
            int shade = base;
            // At nx = ny = -0.5 the light is 0.675, giving base + 2; the centre has 0 and keeps
            // base.
            if (light > 0.35) shade = base + 2;
            else if (light > -0.25) shade = base;
            else shade = base - 2;
            // Replaces the tone chosen above in the outer tenth or so of the radius, on the side
            // away from the light.
            if (d > 0.8 && light < 0.1) shade = base - 3;
            if (highlight) {
                // The highlight is a spot around (-0.38, -0.48) with a radius of about 0.26 of the
                // ellipse's. Tested last, it wins over the other tones.
                double hx = nx + 0.38, hy = ny + 0.48;
                if (hx * hx + hy * hy < 0.07) shade = base + 5;
            }
            image.Set(x, y, Shade(ramp, shade));
        }
    }
}

void BevelBox(cIndexedImage& image, int x, int y, int width, int height, Ramp ramp, int base, int edge)
{
    image.FillRect(x, y, width, height, Shade(ramp, base));
    // Each pass draws a ring one pixel further in. Later strips overwrite shared corners, so the
    // left edge takes the top left, the bottom edge the bottom left, and the right edge both right
    // corners.
    for (int e = 0; e < edge; ++e) {
        image.FillRect(x + e, y + e, width - 2 * e, 1, Shade(ramp, base + 3));
        image.FillRect(x + e, y + e, 1, height - 2 * e, Shade(ramp, base + 2));
        image.FillRect(x + e, y + height - 1 - e, width - 2 * e, 1, Shade(ramp, base - 3));
        image.FillRect(x + width - 1 - e, y + e, 1, height - 2 * e, Shade(ramp, base - 2));
    }
}

bool DitherOn(int x, int y, double fraction)
{
    static const int bayer[4][4] = { { 0, 8, 2, 10 }, { 12, 4, 14, 6 }, { 3, 11, 1, 9 }, { 15, 7, 13, 5 } };
    // The half step makes 0 light no pixel and 1 light all sixteen; 0.5 compares 8 with the
    // thresholds and lights exactly half.
    return fraction * 16 > bayer[y & 3][x & 3] + 0.5;
}

void Gradient(cIndexedImage& image, int x, int y, int width, int height, Ramp ramp, double top, double bottom)
{
    for (int j = 0; j < height; ++j) {
        // A single row takes the top shade, avoiding a division by zero.
        double s = top + (bottom - top) * (height > 1 ? (double)j / (height - 1) : 0);
        int base = (int)std::floor(s);
        // A shade of 3.25 leaves 0.25, so 4 of 16 pixels get shade 4 and the rest 3. Dithering by
        // image position keeps the pattern continuous between adjoining gradients.
        double frac = s - base;
        for (int i = 0; i < width; ++i)
            image.Set(x + i, y + j, Shade(ramp, DitherOn(x + i, y + j, frac) ? base + 1 : base));
    }
}

void Sparkle(cIndexedImage& image, int cx, int cy, int radius, uint8_t colour)
{
    for (int i = -radius; i <= radius; ++i) {
        image.Set(cx + i, cy, colour);
        image.Set(cx, cy + i, colour);
    }
    if (radius >= 3) {
        image.Set(cx - 1, cy - 1, colour);
        image.Set(cx + 1, cy - 1, colour);
        image.Set(cx - 1, cy + 1, colour);
        image.Set(cx + 1, cy + 1, colour);
    }
}

void MakeShadeTable(uint8_t* table, int shift)
{
    for (int i = 0; i < 256; ++i) {
        table[i] = (uint8_t)i;
        // Indices 16 to 207 are twelve ramps of sixteen shades: 53 is ramp 2, shade 5. Other
        // indices map to themselves.
        if (i >= 16 && i < 208) table[i] = Shade((Ramp)((i - 16) / 16), (i - 16) % 16 + shift);
    }
}

void MakeRampTable(uint8_t* table, const Ramp* rampMap)
{
    for (int i = 0; i < 256; ++i) {
        table[i] = (uint8_t)i;
        // rampMap is read for ramps 0 to 11, so it needs at least twelve entries.
        if (i >= 16 && i < 208) table[i] = Shade(rampMap[(i - 16) / 16], (i - 16) % 16);
    }
}

void MakeHueShiftTable(uint8_t* table, int steps)
{
    static const Ramp hues[] = { RAMP_RED, RAMP_GOLD, RAMP_LIME, RAMP_GREEN, RAMP_TEAL, RAMP_SKY, RAMP_BLUE,
                                 RAMP_PURPLE, RAMP_PINK };
    const int count = sizeof(hues) / sizeof(hues[0]);
    Ramp map[RAMP_COUNT];
    for (int r = 0; r < RAMP_COUNT; ++r) map[r] = (Ramp)r;
    // The second remainder allows negative steps: with -1, red gives -1, then 8, which is pink.
    // Ramps outside the circle keep the identity set above.
    for (int i = 0; i < count; ++i) map[hues[i]] = hues[((i + steps) % count + count) % count];
    MakeRampTable(table, map);
}

std::vector<PointF> StarPolygon(double cx, double cy, double outer, double inner, double turn)
{
    std::vector<PointF> pts;
    for (int i = 0; i < 10; ++i) {
        // Points lie 36 degrees apart, outer and inner in turn. Starting at -PI / 2 puts the first
        // tip straight up, since y grows downwards.
        double a = -PI / 2 + turn + i * PI / 5, r = i % 2 ? inner : outer;
        pts.push_back({ cx + r * std::cos(a), cy + r * std::sin(a) });
    }
    return pts;
}
