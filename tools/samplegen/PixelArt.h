// Shapes with pixel-art shading, built on cIndexedImage: lit from the upper left, in three or
// four shades of one ramp, the way every sprite and block of the sample is drawn.
#pragma once
#include "tools/samplegen/IndexedImage.h"
#include "tools/samplegen/SamplePalette.h"

// An ellipse shaded as a ball: shadow towards the lower right, light and a small highlight
// towards the upper left. base is the ramp shade of the middle tone.
void ShadedEllipse(cIndexedImage& image, double cx, double cy, double rx, double ry, Ramp ramp, int base,
                   bool highlight = true);
// A box with a lit top-left edge and a dark bottom-right edge.
void BevelBox(cIndexedImage& image, int x, int y, int width, int height, Ramp ramp, int base, int edge = 1);
// A vertical gradient from one shade to another over a rectangle, smoothed with an ordered
// 4x4 dither between neighbouring shades.
void Gradient(cIndexedImage& image, int x, int y, int width, int height, Ramp ramp, double top, double bottom);
// True where the ordered 4x4 dither pattern lets a fraction (0..1) through at a pixel.
bool DitherOn(int x, int y, double fraction);
// A four-pointed sparkle of the given radius.
void Sparkle(cIndexedImage& image, int cx, int cy, int radius, uint8_t colour);
// A 256-entry table that moves every ramp colour by a number of shades (others unchanged).
void MakeShadeTable(uint8_t* table, int shift);
// A 256-entry table that moves ramp colours to other ramps (rampMap[ramp] = new ramp).
void MakeRampTable(uint8_t* table, const Ramp* rampMap);
// A 256-entry table that turns the colourful ramps around the hue circle by a number of steps
// (grey, brown and skin stay): the colour variants of the sheets.
void MakeHueShiftTable(uint8_t* table, int steps);
// The corners of a five-pointed star, turned by an angle (radians) from pointing up.
std::vector<PointF> StarPolygon(double cx, double cy, double outer, double inner, double turn = 0);
