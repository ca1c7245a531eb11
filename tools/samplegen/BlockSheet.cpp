// The block sheet: ground, bricks, question blocks, hazards, platforms and scenery parts, each
// a 32x32 tile that joins its neighbours seamlessly. Graphics after the designed ones repeat
// them in other colours.
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/PixelArt.h"
#include <cmath>

namespace {

// A fixed pseudo-random value per position, for speckled textures that look the same on
// every run.
uint32_t Hash(int x, int y, int salt)
{
    // Unsigned arithmetic keeps the overflow in these products well defined: they wrap modulo
    // 2^32, and the casts make negative positions legal too.
    uint32_t h = (uint32_t)x * 374761393u + (uint32_t)y * 668265263u + (uint32_t)salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The hash takes i and j, the position within the tile, and not the place on the sheet, so a
// texture does not change when its graphic moves to another cell. About one pixel in "every" is
// coloured, and "every" must not be 0 because it is a divisor. Passes over the same area need
// different salts: with equal salt and density the second would land on exactly the pixels of the
// first.
void Speckle(cIndexedImage& im, int ox, int oy, int x, int y, int w, int h, int salt, int every, uint8_t colour)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (Hash(i, j, salt) % every == 0) im.Set(ox + i, oy + j, colour);
}

// Fills from row top down to the bottom of the tile, leaving the rows above it alone. The two
// speckle passes and the pebbles use separate salts (1 to 4), which keeps their positions
// independent.
void Dirt(cIndexedImage& im, int ox, int oy, int top = 0)
{
    im.FillRect(ox, oy + top, 32, 32 - top, Shade(RAMP_BROWN, 6));
    Speckle(im, ox, oy, 0, top, 32, 32 - top, 1, 11, Shade(RAMP_BROWN, 4));
    Speckle(im, ox, oy, 0, top, 32, 32 - top, 2, 17, Shade(RAMP_BROWN, 8));
    // A few pebbles.
    for (int k = 0; k < 3; ++k) {
        // With top 0, px and py both run from 4 to 27, and a pebble is 3 wide and 3 high, so it
        // ends at 29 at the latest and does not touch the tile's edge, where it would be cut. The
        // condition keeps the divisor positive when little height is left: from top 20 on it is 1
        // and py is simply top + 4.
        int px = 4 + (int)(Hash(k, top, 3) % 24), py = top + 4 + (int)(Hash(k, top, 4) % (28 - top > 8 ? 28 - top - 4 : 1));
        im.FillRect(ox + px, oy + py, 3, 2, Shade(RAMP_BROWN, 9));
        im.FillRect(ox + px, oy + py + 2, 3, 1, Shade(RAMP_BROWN, 3));
    }
}

// Paints over the top rows of a tile that Dirt has already filled, so it has to come second; the
// gaps between the blades show that dirt.
void GrassTop(cIndexedImage& im, int ox, int oy)
{
    im.FillRect(ox, oy, 32, 7, Shade(RAMP_GREEN, 9));
    im.FillRect(ox, oy, 32, 2, Shade(RAMP_GREEN, 11));
    // Blades hanging over the dirt in a repeating pattern.
    for (int i = 0; i < 32; ++i) {
        // The length is 1, plus 2 where i is 1, 6, 11 and so on, plus 1 at multiples of 3, which
        // gives 1 to 4 pixels. Column 6 meets both conditions: its blade fills rows 7 to 10 and
        // its dark tip is at row 11.
        int len = 1 + (int)((i * 7 + 3) % 5 == 0) * 2 + (int)(i % 3 == 0);
        im.FillRect(ox + i, oy + 7, 1, len, Shade(RAMP_GREEN, 7));
        im.Set(ox + i, oy + 7 + len, Shade(RAMP_GREEN, 4));
    }
    for (int i = 2; i < 32; i += 6) im.Set(ox + i, oy + 3, Shade(RAMP_LIME, 12));
}

// The first fill is the mortar. A brick is 15x7 in a 16x8 grid, so one column and one row of
// mortar stay visible beside and below it.
void Brick(cIndexedImage& im, int ox, int oy, Ramp ramp)
{
    im.FillRect(ox, oy, 32, 32, Shade(ramp, 3));
    for (int row = 0; row < 4; ++row) {
        int shift = row % 2 ? 8 : 0;
        // Odd rows are shifted by half a brick and need the column at -1: it starts at x = -8 and
        // shows its last 7 pixels at 0 to 6, while column 1 starts at 24 and is cut at the right
        // edge. The two parts make one whole brick when tiles stand side by side.
        for (int col = -1; col < 2; ++col) {
            int x = col * 16 + shift, y = row * 8;
            // Without the clip the bricks that overhang would be drawn into the neighbouring cells
            // of the sheet. As the clip is reset again below, nothing drawn after Brick may count
            // on the clip MakeBlockSheet sets for the cell.
            im.SetClip(ox, oy, 32, 32);
            im.FillRect(ox + x, oy + y, 15, 7, Shade(ramp, 7));
            im.FillRect(ox + x, oy + y, 15, 1, Shade(ramp, 10));
            im.FillRect(ox + x, oy + y + 6, 15, 1, Shade(ramp, 5));
            im.ResetClip();
        }
    }
}

// Puts a 2x2 rivet 3 pixels in from both edges at the four corners, its top left pixel four shades
// lighter. A ramp has 16 shades, so shade must not exceed 11; the highest used here is 9, which
// gives 13.
void Rivets(cIndexedImage& im, int ox, int oy, Ramp ramp, int shade)
{
    const int spots[4][2] = { { 3, 3 }, { 27, 3 }, { 3, 27 }, { 27, 27 } };
    for (auto& s : spots) {
        im.FillRect(ox + s[0], oy + s[1], 2, 2, Shade(ramp, shade));
        im.Set(ox + s[0], oy + s[1], Shade(ramp, shade + 4));
    }
}

void QuestionBlock(cIndexedImage& im, int ox, int oy)
{
    BevelBox(im, ox, oy, 32, 32, RAMP_GOLD, 9, 2);
    im.FrameRect(ox, oy, 32, 32, Shade(RAMP_BROWN, 3));
    Rivets(im, ox, oy, RAMP_BROWN, 4);
    static const char* const art[] = {
        " ###### ",
        "##    ##",
        "##    ##",
        "     ## ",
        "    ##  ",
        "   ##   ",
        "   ##   ",
        "        ",
        "   ##   ",
        "   ##   ",
    };
    const uint8_t shadow[] = { Shade(RAMP_BROWN, 4) };
    const uint8_t face[] = { Shade(RAMP_GRAY, 15) };
    // The shadow goes first, one pixel right and down, so that the white mark covers it except
    // along its lower right edges. The mark is 8 wide, hence 12 pixels from the left to centre it.
    im.DrawArt(ox + 13, oy + 10, art, 10, "#", shadow);
    im.DrawArt(ox + 12, oy + 9, art, 10, "#", face);
}

// cycle is the first of four consecutive palette entries, and the pattern uses just those, so
// rotating them in the palette moves the slanted bands without redrawing the tile. For x = 10, y =
// 8 the sum is 26 / 6 + 1 = 5, which gives cycle + 1. foam is read for a surface tile alone; the
// callers pass 0 otherwise.
void Liquid(cIndexedImage& im, int ox, int oy, uint8_t cycle, bool top, uint8_t foam)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) im.Set(ox + x, oy + y, (uint8_t)(cycle + ((x + y * 2) / 6 + y / 8) % 4));
    if (top) {
        for (int x = 0; x < 32; ++x) {
            // The sine has a period of 16 pixels, two waves to a tile, so the surface meets that
            // of the next tile at the same height. The crest lies between row 2 (x = 12) and row 6
            // (x = 4). The body was filled up to row 0 before, so the rows above the crest have to
            // be set back to COL_KEY.
            int crest = 4 + (int)std::lround(2 * std::sin(x * PI / 8));
            for (int y = 0; y < crest; ++y) im.Set(ox + x, oy + y, COL_KEY);
            im.Set(ox + x, oy + crest, foam);
            im.Set(ox + x, oy + crest + 1, foam);
        }
    }
}

// Draws one of the four quarters of a pipe two tiles wide. The shaft is 2 pixels narrower than the
// rim on its outer side, so a tile without the rim starts at column 2 (left) or ends at column 29
// (right).
void Pipe(cIndexedImage& im, int ox, int oy, bool left, bool top)
{
    int x0 = left ? (top ? 0 : 2) : 0, x1 = left ? 32 : (top ? 32 : 30);
    for (int x = x0; x < x1; ++x) {
        // Shading across the whole two-block pipe: light on its left third.
        int across = left ? x : x + 32;
        // across runs from 0 to 63 over both halves, so the shading does not jump where they meet.
        // In the right half x = 20 is across 52 and gets shade 5, and x = 26 is across 58 and gets
        // shade 4 from the next line.
        int shade = across < 10 ? 11 : across < 16 ? 9 : across < 48 ? 7 : 5;
        if (across > 56) shade = 4;
        im.FillRect(ox + x, oy, 1, 32, Shade(RAMP_GREEN, shade));
    }
    if (top) {
        im.FillRect(ox, oy, 32, 2, Shade(RAMP_GREEN, 12));
        im.FillRect(ox, oy + 12, 32, 2, Shade(RAMP_GREEN, 3));
        for (int x = 0; x < 32; ++x)
            for (int y = 14; y < 32; ++y) {
                // Below the 14 rows of the rim, the two outer columns are cut away again so that
                // the shaft has the same width as in the tile underneath.
                int edge = left ? 2 : 30;
                if ((left && x < edge) || (!left && x >= edge)) im.Set(ox + x, oy + y, COL_KEY);
            }
        // The frame is 33 wide on purpose: its inner side falls one column outside the tile, where
        // the clip set in MakeBlockSheet drops it. That leaves no line down the middle of the
        // pipe, and without the clip the line would mark the neighbouring cell.
        im.FrameRect(left ? ox : ox - 1, oy, 33, 14, COL_OUTLINE);
    }
    // This line runs the full height of the tile. On a rim tile it therefore also passes down
    // beside the narrower shaft, and the block below moves it: the outline is drawn again at
    // column 2 or 29 from row 14 on, and the outermost column is returned to COL_KEY. That block
    // must stay after this line.
    im.FillRect(left ? ox + (top ? 0 : 2) : ox + (top ? 31 : 29), oy + (top ? 0 : 0), 1, 32, COL_OUTLINE);
    if (top) {
        im.FillRect(left ? ox + 2 : ox + 29, oy + 14, 1, 18, COL_OUTLINE);
        im.FillRect(left ? ox : ox + 31, oy + 14, 1, 18, COL_KEY);
    }
}

void Ladder(cIndexedImage& im, int ox, int oy)
{
    im.FillRect(ox + 6, oy, 3, 32, Shade(RAMP_BROWN, 8));
    im.FillRect(ox + 23, oy, 3, 32, Shade(RAMP_BROWN, 6));
    // The rungs are 8 rows apart, at 4, 12, 20 and 28. As 32 is a multiple of 8, the spacing stays
    // even when ladder tiles are stacked.
    for (int y = 4; y < 32; y += 8) {
        im.FillRect(ox + 9, oy + y, 14, 2, Shade(RAMP_BROWN, 9));
        im.FillRect(ox + 9, oy + y + 2, 14, 1, Shade(RAMP_BROWN, 4));
    }
}

void Fence(cIndexedImage& im, int ox, int oy)
{
    im.FillRect(ox, oy + 14, 32, 3, Shade(RAMP_BROWN, 9));
    im.FillRect(ox, oy + 24, 32, 3, Shade(RAMP_BROWN, 8));
    // The posts stand 16 pixels apart, half a tile, so a row of fence tiles has evenly spaced
    // posts. They are drawn after the rails in order to stand in front of them.
    for (int x : { 4, 20 }) {
        im.FillPolygon({ { (double)ox + x, (double)oy + 10 }, { (double)ox + x + 4, (double)oy + 6 },
                         { (double)ox + x + 8, (double)oy + 10 }, { (double)ox + x + 8, (double)oy + 32 },
                         { (double)ox + x, (double)oy + 32 } }, Shade(RAMP_BROWN, 10));
        im.FillRect(ox + x + 6, oy + 10, 2, 22, Shade(RAMP_BROWN, 7));
    }
}

void Bush(cIndexedImage& im, int ox, int oy)
{
    ShadedEllipse(im, ox + 8, oy + 24, 8, 8, RAMP_GREEN, 8);
    ShadedEllipse(im, ox + 24, oy + 24, 8, 8, RAMP_GREEN, 7);
    // The middle ellipse is the lighter one and comes last, so it overlaps the two at the sides
    // and reads as the front of the bush.
    ShadedEllipse(im, ox + 16, oy + 18, 10, 10, RAMP_GREEN, 9);
    im.SetClip(ox, oy, 32, 32);
}

void Flowers(cIndexedImage& im, int ox, int oy)
{
    const struct { int x, y; Ramp petal; } f[3] = { { 7, 20, RAMP_RED }, { 18, 14, RAMP_GOLD }, { 26, 22, RAMP_PINK } };
    for (auto& k : f) {
        im.FillRect(ox + k.x, oy + k.y, 1, 32 - k.y, Shade(RAMP_GREEN, 6));
        im.FillRect(ox + k.x + 1, oy + k.y + 5, 2, 1, Shade(RAMP_GREEN, 8));
        for (int a = 0; a < 5; ++a) {
            // Five petals sit 72 degrees apart on a circle of radius 2.5. The added 0.5 centres
            // them on the middle of the stem's pixel column, and the gold centre is drawn after
            // them to cover the place where they meet.
            double ang = a * 2 * PI / 5;
            im.FillCircle(ox + k.x + 0.5 + 2.5 * std::cos(ang), oy + k.y + 0.5 + 2.5 * std::sin(ang), 1.7, Shade(k.petal, 10));
        }
        im.FillCircle(ox + k.x + 0.5, oy + k.y + 0.5, 1.3, Shade(RAMP_GOLD, 13));
    }
}

void Sign(cIndexedImage& im, int ox, int oy)
{
    im.FillRect(ox + 14, oy + 18, 4, 14, Shade(RAMP_BROWN, 6));
    BevelBox(im, ox + 3, oy + 5, 26, 15, RAMP_BROWN, 9);
    // The arrow is symmetrical about y = 12.5, midway between the shaft's edges at 11 and 14 and
    // the head's at 8 and 17. To move it, shift all seven points alike.
    im.FillPolygon({ { (double)ox + 8, (double)oy + 11 }, { (double)ox + 18, (double)oy + 11 }, { (double)ox + 18, (double)oy + 8 },
                     { (double)ox + 24, (double)oy + 12.5 }, { (double)ox + 18, (double)oy + 17 }, { (double)ox + 18, (double)oy + 14 },
                     { (double)ox + 8, (double)oy + 14 } }, Shade(RAMP_BROWN, 3));
}

// The two halves have to agree in width. The arch has radii 14 and 11 about column 16, so it meets
// the lower half at columns 2 to 30 outside and 5 to 27 inside, which are the two rectangles
// there. A change to one needs the same change in the other.
void Door(cIndexedImage& im, int ox, int oy, bool top)
{
    if (top) {
        // The ellipses are centred on the tile's bottom edge, so half of each lies below it; the
        // clip keeps that half out of the next cell down the sheet.
        im.SetClip(ox, oy, 32, 32);
        ShadedEllipse(im, ox + 16, oy + 32, 14, 22, RAMP_BROWN, 6, false);
        im.FillEllipse(ox + 16, oy + 32, 11, 19, Shade(RAMP_BROWN, 4));
        im.ResetClip();
    } else {
        im.FillRect(ox + 2, oy, 28, 32, Shade(RAMP_BROWN, 6));
        im.FillRect(ox + 5, oy, 22, 32, Shade(RAMP_BROWN, 4));
        im.FillRect(ox + 15, oy, 2, 32, Shade(RAMP_BROWN, 2));
        im.FillCircle(ox + 21, oy + 14, 1.8, Shade(RAMP_GOLD, 12));
    }
}

void Belt(cIndexedImage& im, int ox, int oy, bool left)
{
    im.FillRect(ox, oy + 4, 32, 24, Shade(RAMP_GRAY, 5));
    for (int x = 0; x < 32; ++x) {
        // Stripes are 4 pixels wide and repeat after 16, so they continue from tile to tile. The
        // lower run counts in the opposite direction: for a left belt x = 5 gives entry 1 at the
        // top and 26 / 4 % 4 = 2 at the bottom. Rotating the four entries thus moves the two runs
        // opposite ways, as on a real belt.
        im.Set(ox + x, oy + 4, (uint8_t)(COL_CYCLE_BELT + ((left ? x : 31 - x) / 4) % 4));
        im.Set(ox + x, oy + 5, (uint8_t)(COL_CYCLE_BELT + ((left ? x : 31 - x) / 4) % 4));
        im.Set(ox + x, oy + 26, (uint8_t)(COL_CYCLE_BELT + ((left ? 31 - x : x) / 4) % 4));
        im.Set(ox + x, oy + 27, (uint8_t)(COL_CYCLE_BELT + ((left ? 31 - x : x) / 4) % 4));
    }
    for (int k = 0; k < 2; ++k) {
        // d mirrors the triangle: its tip is at x + 3 * d and its base at x - 4 * d, so it points
        // left with -1 and right with 1.
        double x = ox + 8 + k * 14, y = oy + 16, d = left ? -1 : 1;
        im.FillPolygon({ { x - 4 * d, y - 5 }, { x + 3 * d, y }, { x - 4 * d, y + 5 } }, Shade(RAMP_GOLD, 11));
    }
    ShadedEllipse(im, ox + 3, oy + 16, 3, 10, RAMP_GRAY, 8, false);
    ShadedEllipse(im, ox + 29, oy + 16, 3, 10, RAMP_GRAY, 8, false);
}

void Spring(cIndexedImage& im, int ox, int oy)
{
    BevelBox(im, ox + 2, oy + 26, 28, 6, RAMP_GRAY, 7);
    for (int k = 0; k < 4; ++k) {
        int y = oy + 22 - k * 4;
        im.FillRect(ox + 7, y, 18, 2, Shade(RAMP_GRAY, 12));
        im.FillRect(ox + 7, y + 2, 18, 1, Shade(RAMP_GRAY, 6));
    }
    // The red plate covers rows 6 to 10 and is drawn last, hiding the top row of the highest coil,
    // which starts at row 10.
    BevelBox(im, ox + 2, oy + 6, 28, 5, RAMP_RED, 8);
}

void Crate(cIndexedImage& im, int ox, int oy)
{
    BevelBox(im, ox, oy, 32, 32, RAMP_BROWN, 9, 3);
    im.Line(ox + 4, oy + 4, ox + 27, oy + 27, Shade(RAMP_BROWN, 5));
    im.Line(ox + 5, oy + 4, ox + 27, oy + 26, Shade(RAMP_BROWN, 6));
    im.Line(ox + 27, oy + 4, ox + 4, oy + 27, Shade(RAMP_BROWN, 5));
    im.Line(ox + 26, oy + 4, ox + 4, oy + 26, Shade(RAMP_BROWN, 6));
    im.FrameRect(ox, oy, 32, 32, Shade(RAMP_BROWN, 3));
}

void Trunk(cIndexedImage& im, int ox, int oy)
{
    for (int x = 8; x < 24; ++x) {
        int shade = x < 12 ? 8 : x < 19 ? 6 : 4;
        im.FillRect(ox + x, oy, 1, 32, Shade(RAMP_BROWN, shade));
    }
    // The marks wander between columns 12, 13 and 14 with y % 3. The last one starts at row 31 and
    // is 4 high, so it relies on the cell's clip to lose its other three rows.
    for (int y = 3; y < 32; y += 7) im.FillRect(ox + 12 + (y % 3), oy + y, 1, 4, Shade(RAMP_BROWN, 3));
}

void Leaves(cIndexedImage& im, int ox, int oy)
{
    im.FillRect(ox, oy, 32, 32, Shade(RAMP_GREEN, 7));
    for (int k = 0; k < 9; ++k) {
        // Three rows of three clumps, the middle row shifted by 5 so that the clumps do not line
        // up. For k = 4 the centre is 21, 16; for k = 5 it is at x = 33, outside the tile, and the
        // cell's clip trims the clump.
        double x = ox + (k % 3) * 12 + 4 + (k / 3) % 2 * 5, y = oy + (k / 3) * 11 + 5;
        ShadedEllipse(im, x, y, 6, 5, RAMP_GREEN, 8, false);
    }
    Speckle(im, ox, oy, 0, 0, 32, 32, 5, 23, Shade(RAMP_LIME, 12));
}

void GoalPole(cIndexedImage& im, int ox, int oy, bool top)
{
    im.FillRect(ox + 14, oy + (top ? 10 : 0), 4, top ? 22 : 32, Shade(RAMP_GRAY, 12));
    im.FillRect(ox + 16, oy + (top ? 10 : 0), 2, top ? 22 : 32, Shade(RAMP_GRAY, 8));
    // The ball spans rows 1 to 13 and is drawn after the pole, so it covers the pole's upper end
    // at row 10.
    if (top) ShadedEllipse(im, ox + 16, oy + 7, 6, 6, RAMP_GOLD, 10);
}

// Draws one design with its top left corner at ox, oy. It expects the cell's clip to be set, since
// several designs draw past their tile. Many designs paint just part of the tile and leave the
// rest as the sheet had it. A number without a case draws nothing.
void DrawBlock(cIndexedImage& im, int graphic, int ox, int oy)
{
    switch (graphic) {
    case BG_GRASS:          Dirt(im, ox, oy); GrassTop(im, ox, oy); break;
    case BG_DIRT:           Dirt(im, ox, oy); break;
    case BG_BRICK:          Brick(im, ox, oy, RAMP_BROWN); break;
    case BG_STONE:          BevelBox(im, ox, oy, 32, 32, RAMP_GRAY, 8, 2);
                            im.Line(ox + 8, oy + 6, ox + 13, oy + 14, Shade(RAMP_GRAY, 5));
                            im.Line(ox + 13, oy + 14, ox + 11, oy + 20, Shade(RAMP_GRAY, 5));
                            im.FrameRect(ox, oy, 32, 32, Shade(RAMP_GRAY, 3)); break;
    case BG_QUESTION:       QuestionBlock(im, ox, oy); break;
    case BG_USED:           BevelBox(im, ox, oy, 32, 32, RAMP_BROWN, 6, 2);
                            im.FrameRect(ox, oy, 32, 32, Shade(RAMP_BROWN, 2));
                            Rivets(im, ox, oy, RAMP_BROWN, 3); break;
    case BG_PLANK:          BevelBox(im, ox, oy, 32, 10, RAMP_BROWN, 9);
                            im.FillRect(ox + 15, oy + 1, 1, 8, Shade(RAMP_BROWN, 5));
                            im.FillRect(ox + 4, oy + 10, 3, 6, Shade(RAMP_BROWN, 5));
                            im.FillRect(ox + 25, oy + 10, 3, 6, Shade(RAMP_BROWN, 5)); break;
    case BG_ICE:            BevelBox(im, ox, oy, 32, 32, RAMP_SKY, 12, 2);
                            for (int k = 0; k < 3; ++k) im.Line(ox + 5 + k * 8, oy + 24, ox + 14 + k * 8, oy + 6, Shade(RAMP_SKY, 15));
                            break;
    case BG_SPIKES:         BevelBox(im, ox, oy + 26, 32, 6, RAMP_GRAY, 6);
                            for (int k = 0; k < 4; ++k) {
                                double x = ox + k * 8;
                                im.FillPolygon({ { x, (double)oy + 26 }, { x + 4, (double)oy + 6 }, { x + 8, (double)oy + 26 } }, Shade(RAMP_GRAY, 12));
                                // The right half of the spike is painted again in a darker shade,
                                // so this polygon must follow the full one. Four spikes of 8
                                // pixels fill the width, and a row of tiles shows no gap.
                                im.FillPolygon({ { x + 4, (double)oy + 6 }, { x + 8, (double)oy + 26 }, { x + 4, (double)oy + 26 } }, Shade(RAMP_GRAY, 8));
                            }
                            break;
    case BG_WATER_TOP:      Liquid(im, ox, oy, COL_CYCLE_WATER, true, COL_CYCLE_FOAM + 2); break;
    case BG_WATER:          Liquid(im, ox, oy, COL_CYCLE_WATER, false, 0); break;
    case BG_LAVA_TOP:       Liquid(im, ox, oy, COL_CYCLE_LAVA, true, Shade(RAMP_GOLD, 13)); break;
    case BG_LAVA:           Liquid(im, ox, oy, COL_CYCLE_LAVA, false, 0); break;
    case BG_CLOUD:          ShadedEllipse(im, ox + 9, oy + 12, 9, 8, RAMP_SKY, 13, false);
                            ShadedEllipse(im, ox + 23, oy + 12, 9, 8, RAMP_SKY, 12, false);
                            ShadedEllipse(im, ox + 16, oy + 8, 9, 8, RAMP_SKY, 14, false); break;
    case BG_GRASS_LEFT:
    case BG_GRASS_RIGHT:    Dirt(im, ox, oy); GrassTop(im, ox, oy);
                            for (int y = 0; y < 32; ++y)
                                for (int x = 0; x < 32; ++x) {
                                    // dx and dy are distances from the centre of a corner arc of
                                    // radius 12, positive towards the corner; x - 19 is 12 - x
                                    // mirrored in a 32 pixel tile. Pixels farther away than the
                                    // radius (144 is 12 squared) are cut: x = 3, y = 3 on the left
                                    // gives 81 + 81 = 162 and goes, x = 4, y = 4 gives 128 and
                                    // stays.
                                    double dx = graphic == BG_GRASS_LEFT ? 12 - x : x - 19, dy = 12 - y;
                                    if (dx > 0 && dy > 0 && dx * dx + dy * dy > 144) im.Set(ox + x, oy + y, COL_KEY);
                                    if (dx > 0 && (dy <= 0 || dx * dx + dy * dy > 144)) {
                                        int edge = graphic == BG_GRASS_LEFT ? 1 : 30;
                                        if (x == edge) im.Set(ox + x, oy + y, Shade(RAMP_BROWN, 3));
                                        if ((graphic == BG_GRASS_LEFT && x < 1) || (graphic == BG_GRASS_RIGHT && x > 30))
                                            im.Set(ox + x, oy + y, COL_KEY);
                                    }
                                }
                            break;
    case BG_DIRT_LEFT:
    case BG_DIRT_RIGHT:     Dirt(im, ox, oy);
                            // The cut column and the dark line beside it are in the same columns
                            // as on the grass ends from row 12 down, so an edge continues straight
                            // when one stands on the other.
                            im.FillRect(graphic == BG_DIRT_LEFT ? ox : ox + 31, oy, 1, 32, COL_KEY);
                            im.FillRect(graphic == BG_DIRT_LEFT ? ox + 1 : ox + 30, oy, 1, 32, Shade(RAMP_BROWN, 3)); break;
    case BG_PIPE_TOP_LEFT:  Pipe(im, ox, oy, true, true); break;
    case BG_PIPE_TOP_RIGHT: Pipe(im, ox, oy, false, true); break;
    case BG_PIPE_LEFT:      Pipe(im, ox, oy, true, false); break;
    case BG_PIPE_RIGHT:     Pipe(im, ox, oy, false, false); break;
    case BG_LADDER:         Ladder(im, ox, oy); break;
    case BG_FENCE:          Fence(im, ox, oy); break;
    case BG_BUSH:           Bush(im, ox, oy); break;
    case BG_FLOWER:         Flowers(im, ox, oy); break;
    case BG_SIGN:           Sign(im, ox, oy); break;
    case BG_DOOR_TOP:       Door(im, ox, oy, true); break;
    case BG_DOOR:           Door(im, ox, oy, false); break;
    case BG_CASTLE:         Brick(im, ox, oy, RAMP_GRAY); break;
    case BG_METAL:          BevelBox(im, ox, oy, 32, 32, RAMP_BLUE, 6, 2);
                            im.FillRect(ox + 4, oy + 15, 24, 2, Shade(RAMP_BLUE, 4));
                            Rivets(im, ox, oy, RAMP_GRAY, 9); break;
    case BG_BELT_LEFT:      Belt(im, ox, oy, true); break;
    case BG_BELT_RIGHT:     Belt(im, ox, oy, false); break;
    case BG_SPRING:         Spring(im, ox, oy); break;
    case BG_CRATE:          Crate(im, ox, oy); break;
    case BG_TRUNK:          Trunk(im, ox, oy); break;
    case BG_LEAVES:         Leaves(im, ox, oy); break;
    case BG_GOAL_POLE:      GoalPole(im, ox, oy, false); break;
    case BG_GOAL_TOP:       GoalPole(im, ox, oy, true); break;
    // Dashes of 2 pixels with gaps of 2 along the four sides; the period of 4 divides 32, so they
    // run on evenly into the next tile.
    case BG_HIDDEN:         for (int i = 0; i < 32; i += 4) {
                                im.FillRect(ox + i, oy, 2, 1, Shade(RAMP_GRAY, 12));
                                im.FillRect(ox + i, oy + 31, 2, 1, Shade(RAMP_GRAY, 12));
                                im.FillRect(ox, oy + i, 1, 2, Shade(RAMP_GRAY, 12));
                                im.FillRect(ox + 31, oy + i, 1, 2, Shade(RAMP_GRAY, 12));
                            }
                            break;
    case BG_SNOW:           Dirt(im, ox, oy);
                            im.FillRect(ox, oy, 32, 8, Shade(RAMP_SKY, 15));
                            // Columns at multiples of 7 get a drip 4 pixels long and the others 1
                            // pixel, which breaks up the lower edge of the snow.
                            for (int x = 0; x < 32; ++x) im.FillRect(ox + x, oy + 8, 1, 1 + (x * 5 % 7 == 0) * 3, Shade(RAMP_SKY, 14));
                            break;
    case BG_SAND:           im.FillRect(ox, oy, 32, 32, Shade(RAMP_GOLD, 11));
                            Speckle(im, ox, oy, 0, 0, 32, 32, 6, 9, Shade(RAMP_GOLD, 9));
                            Speckle(im, ox, oy, 0, 0, 32, 32, 7, 13, Shade(RAMP_GOLD, 13)); break;
    case BG_GLASS:          im.FrameRect(ox, oy, 32, 32, Shade(RAMP_SKY, 10));
                            im.FrameRect(ox + 1, oy + 1, 30, 30, Shade(RAMP_SKY, 14));
                            im.Line(ox + 6, oy + 12, ox + 12, oy + 6, Shade(RAMP_SKY, 15));
                            im.Line(ox + 6, oy + 18, ox + 18, oy + 6, Shade(RAMP_SKY, 15)); break;
    case BG_SWITCH:         BevelBox(im, ox + 2, oy + 24, 28, 8, RAMP_GRAY, 7);
                            ShadedEllipse(im, ox + 16, oy + 24, 10, 7, RAMP_RED, 8);
                            im.FillRect(ox + 6, oy + 24, 20, 1, Shade(RAMP_RED, 4)); break;
    default:                break;
    }
}

}  // namespace

// The sheet is 8 columns of 15 cells, 120 in all. Cell 0 is left undrawn because the graphics
// count from 1. A new design needs a case in DrawBlock, or its cell and its recoloured repeats
// stay empty, and raising BLOCK_GRAPHIC_END also moves all the repeats to other cells.
cIndexedImage MakeBlockSheet()
{
    cIndexedImage im(256, 480);
    const int designs = BLOCK_GRAPHIC_END - 1;
    // Later graphics: the designs again with the colourful ramps moved round the hue circle.
    for (int graphic = 1; graphic < 120; ++graphic) {
        // Cells are numbered down the columns, not along the rows: graphic 17 is column 1, row 2,
        // at 32, 64.
        int ox = graphic / 15 * 32, oy = graphic % 15 * 32;
        // Subtracting 1 before dividing makes the count from 1 wrap correctly: graphic designs is
        // still round 0, and designs + 1 is design 1 in round 1.
        int design = (graphic - 1) % designs + 1, round = (graphic - 1) / designs;
        im.SetClip(ox, oy, 32, 32);
        DrawBlock(im, design, ox, oy);
        im.ResetClip();
        // Round 0 keeps the designed colours. Later rounds are recoloured after drawing, so the
        // drawing functions need not know about them, and each round shifts by 4 more than the one
        // before.
        if (round > 0) {
            uint8_t table[256];
            MakeHueShiftTable(table, round * 4);
            im.Remap(ox, oy, 32, 32, table);
        }
    }
    return im;
}
