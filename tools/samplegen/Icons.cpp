// The 16x16 icons, drawn from shaded shapes and outlined like the sprites.
#include "tools/samplegen/Icons.h"
#include "tools/samplegen/PixelArt.h"
#include <cmath>

namespace {

// Builds an arrow from a head and a shaft along the direction (dx, dy), which DrawIcon passes as a
// unit step along one axis; y grows downwards, so up is (0, -1). (px, py) is that direction turned
// a quarter, and it gives the width. For up, the tip is at (cx, cy - 6), the head's base runs from
// cx - 5 to cx + 5 at cy, and the shaft is 4 wide and reaches back to cy + 6. The head and shaft
// meet at the centre, so one colour joins them without a seam.
void Arrow(cIndexedImage& im, double cx, double cy, double dx, double dy, uint8_t colour)
{
    double px = -dy, py = dx;
    im.FillPolygon({ { cx + 6 * dx, cy + 6 * dy }, { cx + 5 * px, cy + 5 * py }, { cx - 5 * px, cy - 5 * py } }, colour);
    im.FillPolygon({ { cx + 2 * px, cy + 2 * py }, { cx - 2 * px, cy - 2 * py }, { cx - 2 * px - 6 * dx, cy - 2 * py - 6 * dy },
                     { cx + 2 * px - 6 * dx, cy + 2 * py - 6 * dy } }, colour);
}

// Draws a letter on a round grey face. The art must have exactly 7 rows, because that count is
// fixed in the DrawArt call. At 6 characters wide it covers columns 5 to 10 and rows 4 to 10 of
// the cell, inside the radius of 7. Spaces are not in the legend "#", so the shaded face shows
// through between the strokes.
void Button(cIndexedImage& im, int x, int y, const char* const* art)
{
    ShadedEllipse(im, x + 8, y + 8, 7, 7, RAMP_GRAY, 9);
    const uint8_t ink[] = { COL_OUTLINE };
    im.DrawArt(x + 5, y + 4, art, 7, "#", ink);
}

}  // namespace

// Each case paints bare shapes from back to front, and the shared outline step at the end finishes
// them. Coordinates are taken from the cell centre (x + 8, y + 8) or from its corner. A kind
// without a case, such as ICON_COUNT, adds no shapes. The clip ends up as the whole picture, not
// as whatever the caller had set, so a caller with its own clip must set it again afterwards.
void DrawIcon(cIndexedImage& im, IconKind kind, int x, int y)
{
    double cx = x + 8, cy = y + 8;
    im.SetClip(x, y, 16, 16);
    switch (kind) {
    case ICON_HEART:
        // Two round lobes 6 pixels apart and a triangle form the heart. The triangle's top edge
        // lies inside the lobes, which hides the join, and the single bright pixel goes on last.
        ShadedEllipse(im, cx - 3, cy - 2, 3.6, 3.6, RAMP_RED, 8, false);
        ShadedEllipse(im, cx + 3, cy - 2, 3.6, 3.6, RAMP_RED, 7, false);
        im.FillPolygon({ { cx - 6.5, cy - 1 }, { cx + 6.5, cy - 1 }, { cx, cy + 6.5 } }, Shade(RAMP_RED, 7));
        im.Set((int)cx - 4, (int)cy - 4, Shade(RAMP_RED, 13));
        break;
    case ICON_STAR:        im.FillPolygon(StarPolygon(cx, cy + 0.5, 7.5, 3.3), Shade(RAMP_GOLD, 12)); break;
    case ICON_COIN:
        ShadedEllipse(im, cx, cy, 5.5, 7, RAMP_GOLD, 9, false);
        im.FillRect((int)cx - 1, (int)cy - 3, 2, 6, Shade(RAMP_GOLD, 13));
        break;
    case ICON_NOTE:
        im.FillEllipse(cx - 2, cy + 4, 3, 2.2, Shade(RAMP_PURPLE, 10));
        im.FillRect((int)cx, (int)cy - 6, 2, 10, Shade(RAMP_PURPLE, 10));
        im.FillRect((int)cx + 2, (int)cy - 6, 4, 2, Shade(RAMP_PURPLE, 10));
        break;
    case ICON_UP:          Arrow(im, cx, cy, 0, -1, Shade(RAMP_SKY, 11)); break;
    case ICON_DOWN:        Arrow(im, cx, cy, 0, 1, Shade(RAMP_SKY, 11)); break;
    case ICON_LEFT:        Arrow(im, cx, cy, -1, 0, Shade(RAMP_SKY, 11)); break;
    case ICON_RIGHT:       Arrow(im, cx, cy, 1, 0, Shade(RAMP_SKY, 11)); break;
    case ICON_BUTTON_Z: {
        static const char* const art[] = { "######", "    ##", "   ## ", "  ##  ", " ##   ", "##    ", "######" };
        Button(im, x, y, art);
        break;
    }
    case ICON_BUTTON_X: {
        static const char* const art[] = { "##  ##", "##  ##", " #### ", "  ##  ", " #### ", "##  ##", "##  ##" };
        Button(im, x, y, art);
        break;
    }
    case ICON_KEY:
        ShadedEllipse(im, cx - 3, cy - 2, 3.5, 3.5, RAMP_GOLD, 9, false);
        // The hole is painted after the ring of the key, since the ellipse would cover it. It
        // takes columns 4 and 5, clear of the shaft, which starts at column 7.
        im.FillRect((int)cx - 4, (int)cy - 3, 2, 2, COL_KEY);
        im.FillRect((int)cx - 1, (int)cy - 1, 8, 2, Shade(RAMP_GOLD, 10));
        im.FillRect((int)cx + 4, (int)cy + 1, 2, 3, Shade(RAMP_GOLD, 9));
        break;
    case ICON_SKULL:
        ShadedEllipse(im, cx, cy - 1, 6, 5.5, RAMP_GRAY, 13, false);
        im.FillRect((int)cx - 3, (int)cy + 3, 6, 3, Shade(RAMP_GRAY, 13));
        im.FillRect((int)cx - 4, (int)cy - 2, 3, 3, COL_OUTLINE);
        im.FillRect((int)cx + 1, (int)cy - 2, 3, 3, COL_OUTLINE);
        im.FillRect((int)cx - 2, (int)cy + 4, 1, 2, COL_OUTLINE);
        im.FillRect((int)cx + 1, (int)cy + 4, 1, 2, COL_OUTLINE);
        break;
    case ICON_SWORD:
        im.FillPolygon({ { cx - 5, cy + 4 }, { cx + 5, cy - 6 }, { cx + 7, cy - 7 }, { cx + 6, cy - 5 }, { cx - 4, cy + 5 } }, Shade(RAMP_GRAY, 14));
        // The guard runs down to the right while the blade runs up to the right, so the two cross
        // at a right angle near the grip.
        im.Line((int)cx - 6, (int)cy + 1, (int)cx - 1, (int)cy + 6, Shade(RAMP_GOLD, 10));
        im.FillRect((int)cx - 7, (int)cy + 5, 3, 3, Shade(RAMP_BROWN, 7));
        break;
    case ICON_SHIELD:
        im.FillPolygon({ { cx - 6, cy - 6 }, { cx + 6, cy - 6 }, { cx + 5, cy + 2 }, { cx, cy + 7 }, { cx - 5, cy + 2 } }, Shade(RAMP_BLUE, 9));
        im.FillRect((int)cx - 1, (int)cy - 5, 2, 10, Shade(RAMP_GOLD, 12));
        im.FillRect((int)cx - 4, (int)cy - 2, 8, 2, Shade(RAMP_GOLD, 12));
        break;
    case ICON_CIRCLE:
        im.FillCircle(cx, cy, 6.5, Shade(RAMP_RED, 9));
        im.FillCircle(cx, cy, 3.8, COL_KEY);
        break;
    case ICON_CROSS:
        // Stamping 3x3 blocks along both diagonals gives thick strokes without gaps. The offsets
        // -5 to 5, plus one pixel each side, cover columns and rows 2 to 14 and leave a free
        // border for the outline.
        for (int d = -5; d <= 5; ++d) {
            im.FillRect((int)cx + d - 1, (int)cy + d - 1, 3, 3, Shade(RAMP_BLUE, 9));
            im.FillRect((int)cx + d - 1, (int)cy - d - 1, 3, 3, Shade(RAMP_BLUE, 9));
        }
        break;
    case ICON_TRIANGLE:
        im.FillPolygon({ { cx, cy - 7 }, { cx + 7, cy + 6 }, { cx - 7, cy + 6 } }, Shade(RAMP_GREEN, 9));
        im.FillPolygon({ { cx, cy - 2 }, { cx + 3, cy + 3 }, { cx - 3, cy + 3 } }, COL_KEY);
        break;
    case ICON_SQUARE:
        im.FillRect(x + 2, y + 2, 12, 12, Shade(RAMP_PINK, 9));
        im.FillRect(x + 5, y + 5, 6, 6, COL_KEY);
        break;
    case ICON_DROP:
        im.FillPolygon({ { cx, cy - 7 }, { cx + 4, cy }, { cx - 4, cy } }, Shade(RAMP_SKY, 10));
        ShadedEllipse(im, cx, cy + 2, 5, 5, RAMP_SKY, 10);
        break;
    case ICON_FIRE:
        im.FillPolygon({ { cx, cy - 7 }, { cx + 6, cy + 2 }, { cx + 3, cy + 7 }, { cx - 3, cy + 7 }, { cx - 6, cy + 2 } }, Shade(RAMP_RED, 9));
        im.FillPolygon({ { cx, cy - 2 }, { cx + 3, cy + 4 }, { cx, cy + 7 }, { cx - 3, cy + 4 } }, Shade(RAMP_GOLD, 13));
        break;
    case ICON_LEAF:
        im.FillPolygon({ { cx - 6, cy + 6 }, { cx - 5, cy - 2 }, { cx + 6, cy - 6 }, { cx + 3, cy + 4 } }, Shade(RAMP_GREEN, 9));
        im.Line((int)cx - 5, (int)cy + 5, (int)cx + 4, (int)cy - 4, Shade(RAMP_GREEN, 5));
        break;
    case ICON_MOON:
        im.FillCircle(cx, cy, 6.5, Shade(RAMP_GOLD, 12));
        // The second disc, shifted up and right, overpaints part of the first with COL_KEY, so a
        // crescent remains that is thickest at the lower left.
        im.FillCircle(cx + 3.5, cy - 2.5, 5.5, COL_KEY);
        break;
    case ICON_SUN:
        // Eight rays, 45 degrees apart, run from radius 4 to radius 7. For i = 1 the ends are cut
        // to whole pixels (10, 10) and (12, 12) within the cell. The disc of radius 4.5 is drawn
        // afterwards and covers the inner ends.
        for (int i = 0; i < 8; ++i) {
            double a = i * PI / 4;
            im.Line((int)(cx + 4 * std::cos(a)), (int)(cy + 4 * std::sin(a)), (int)(cx + 7 * std::cos(a)),
                    (int)(cy + 7 * std::sin(a)), Shade(RAMP_GOLD, 11));
        }
        ShadedEllipse(im, cx, cy, 4.5, 4.5, RAMP_GOLD, 11, false);
        break;
    case ICON_CLOCK:
        im.FillCircle(cx, cy, 7, Shade(RAMP_SKY, 9));
        im.FillCircle(cx, cy, 5, Shade(RAMP_GRAY, 15));
        im.Line((int)cx, (int)cy, (int)cx, (int)cy - 4, COL_OUTLINE);
        im.Line((int)cx, (int)cy, (int)cx + 3, (int)cy, COL_OUTLINE);
        break;
    case ICON_FLAG:
        im.FillRect(x + 3, y + 1, 2, 15, Shade(RAMP_GRAY, 11));
        im.FillPolygon({ { cx - 3, cy - 7 }, { cx + 7, cy - 4 }, { cx - 3, cy } }, Shade(RAMP_RED, 9));
        break;
    case ICON_EXCLAMATION:
        // The bar fills rows 1 to 10 and the dot rows 12 to 14. The single empty row between them
        // touches both, so the outline turns it into a dark dividing line.
        im.FillRect((int)cx - 2, y + 1, 4, 10, Shade(RAMP_GOLD, 12));
        im.FillRect((int)cx - 2, y + 12, 4, 3, Shade(RAMP_GOLD, 12));
        break;
    case ICON_TROPHY:
        im.FillPolygon({ { cx - 6, cy - 7 }, { cx + 6, cy - 7 }, { cx + 4, cy + 1 }, { cx - 4, cy + 1 } }, Shade(RAMP_GOLD, 10));
        im.FillRect((int)cx - 1, (int)cy + 1, 2, 4, Shade(RAMP_GOLD, 8));
        im.FillRect((int)cx - 4, (int)cy + 5, 8, 2, Shade(RAMP_GOLD, 9));
        im.FillRect((int)cx - 4, (int)cy - 6, 2, 5, Shade(RAMP_GOLD, 14));
        break;
    case ICON_HERO:
        ShadedEllipse(im, cx, cy + 1, 6, 6, RAMP_SKIN, 12, false);
        // The cap is a full ellipse cut to the upper 8 rows, which keeps its lower half off the
        // face. The clip has to go back to the whole cell before the brim and eyes, or the eyes in
        // rows 9 and 10 would be lost.
        im.SetClip(x, y, 16, 8);
        ShadedEllipse(im, cx, cy, 6.5, 6, RAMP_RED, 8, false);
        im.SetClip(x, y, 16, 16);
        im.FillRect((int)cx - 7, y + 7, 10, 1, Shade(RAMP_RED, 6));
        im.FillRect((int)cx - 3, (int)cy + 1, 1, 2, COL_OUTLINE);
        im.FillRect((int)cx + 1, (int)cy + 1, 1, 2, COL_OUTLINE);
        break;
    case ICON_CROWN:
        im.FillPolygon({ { cx - 7, cy + 5 }, { cx - 7, cy - 5 }, { cx - 3, cy }, { cx, cy - 7 }, { cx + 3, cy }, { cx + 7, cy - 5 },
                         { cx + 7, cy + 5 } }, Shade(RAMP_GOLD, 11));
        im.FillRect((int)cx - 7, (int)cy + 3, 14, 2, Shade(RAMP_GOLD, 8));
        im.Set((int)cx, (int)cy + 1, Shade(RAMP_RED, 9));
        break;
    case ICON_CURSOR:
        im.FillPolygon({ { cx - 6, cy - 6 }, { cx + 6, cy }, { cx - 6, cy + 6 } }, Shade(RAMP_GOLD, 12));
        im.FillPolygon({ { cx - 6, cy - 6 }, { cx + 6, cy }, { cx - 6, cy } }, Shade(RAMP_GOLD, 14));
        break;
    case ICON_MAGIC:
        im.FillPolygon({ { cx, cy - 7 }, { cx + 5, cy }, { cx, cy + 7 }, { cx - 5, cy } }, Shade(RAMP_SKY, 10));
        im.FillPolygon({ { cx, cy - 7 }, { cx - 5, cy }, { cx, cy } }, Shade(RAMP_SKY, 14));
        break;
    default:
        break;
    }
    // The outline must come before ResetClip only in the sense that it belongs to this cell; it
    // looks at pixels of this 16x16 square alone, so a neighbouring icon gets no extra edge.
    im.Outline(x, y, 16, 16, COL_OUTLINE);
    im.ResetClip();
}
