// The item sheet (two animation frames per item), its half-size icon sheet, the shot sheet
// (two 16x16 frames per shot, facing left) and the mark sheet (overlay symbols).
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/PixelArt.h"
#include "tools/samplegen/TextRenderer.h"
#include <cmath>

namespace {

// Draws a heart whose measures all scale with s, so DrawItem can make it beat by passing 0.95 and
// then 1.1. The lobes reach 9 * s to either side and the triangle 8.8 * s, which makes the sides
// run on almost smoothly. The triangle has the shade number given to the right lobe, and the
// highlight comes last so that nothing covers it.
void Heart(cIndexedImage& im, double cx, double cy, double s, Ramp ramp)
{
    ShadedEllipse(im, cx - 4 * s, cy - 3 * s, 5 * s, 5 * s, ramp, 8, false);
    ShadedEllipse(im, cx + 4 * s, cy - 3 * s, 5 * s, 5 * s, ramp, 7, false);
    im.FillPolygon({ { cx - 8.8 * s, cy - 1.5 * s }, { cx + 8.8 * s, cy - 1.5 * s }, { cx, cy + 9 * s } }, Shade(ramp, 7));
    im.FillEllipse(cx - 5 * s, cy - 4.5 * s, 1.8 * s, 1.5 * s, Shade(ramp, 13));
}

// Paints one design into the 32x32 cell at (ox, oy); e is the animation frame, 0 or 1.
// TwoFrameSheet sets the clip to the cell beforehand and adds the outline afterwards, so the cases
// draw bare shapes from back to front. A case that narrows the clip must put it back to the cell,
// not to the whole picture, or later shapes could spill into neighbours. An unknown number leaves
// the cell empty.
void DrawItem(cIndexedImage& im, int graphic, int ox, int oy, int e)
{
    double cx = ox + 16, cy = oy + 16;
    switch (graphic) {
    case IG_COIN: {
        // The coin seems to turn because its half width drops from 8.5 to 4 in the second frame.
        // The inner face shrinks in proportion, and the slot is left out of the narrow view.
        double rx = e ? 4 : 8.5;
        ShadedEllipse(im, cx, cy, rx, 11, RAMP_GOLD, 9, false);
        im.FillEllipse(cx, cy, rx * 0.65, 8, Shade(RAMP_GOLD, 11));
        if (!e) {
            im.FillRect((int)cx - 1, (int)cy - 5, 2, 10, Shade(RAMP_GOLD, 7));
            im.FillRect((int)cx - 1, (int)cy - 5, 1, 10, Shade(RAMP_GOLD, 14));
        }
        break;
    }
    case IG_GEM:
        // The first polygon is the whole stone; the three after it repaint facets in lighter or
        // darker shades, so their order after the base matters.
        im.FillPolygon({ { cx - 8, cy - 3 }, { cx - 4, cy - 9 }, { cx + 4, cy - 9 }, { cx + 8, cy - 3 }, { cx, cy + 9 } }, Shade(RAMP_TEAL, 8));
        im.FillPolygon({ { cx - 8, cy - 3 }, { cx - 4, cy - 9 }, { cx, cy - 3 } }, Shade(RAMP_TEAL, 12));
        im.FillPolygon({ { cx - 8, cy - 3 }, { cx, cy - 3 }, { cx, cy + 9 } }, Shade(RAMP_TEAL, 10));
        im.FillPolygon({ { cx + 8, cy - 3 }, { cx, cy - 3 }, { cx, cy + 9 } }, Shade(RAMP_TEAL, 6));
        if (e) Sparkle(im, (int)cx - 4, (int)cy - 6, 3, Shade(RAMP_GRAY, 15));
        break;
    case IG_HEART:    Heart(im, cx, cy, e ? 1.1 : 0.95, RAMP_RED); break;
    case IG_LIFE: {
        // The second frame lifts the figure by one pixel. Every part adds b, including the clip
        // below, so the parts stay together.
        double b = e ? -1 : 0;
        ShadedEllipse(im, cx, cy + 3 + b, 9, 8, RAMP_SKIN, 12);
        // Cuts the cap at the brim: the clip is 16 rows high in frame 0 and 15 in frame 1. Without
        // it the lower half of the ellipse would hide the face.
        im.SetClip(ox, oy, 32, (int)(cy + b) - oy);
        ShadedEllipse(im, cx, cy + 1 + b, 10, 8, RAMP_GREEN, 8);
        im.SetClip(ox, oy, 32, 32);
        im.FillRect((int)cx - 10, (int)(cy + b), 20, 2, Shade(RAMP_GREEN, 5));
        im.FillEllipse(cx, cy - 4 + b, 2.5, 2, Shade(RAMP_GRAY, 15));
        im.FillRect((int)cx - 4, (int)(cy + 3 + b), 2, 3, COL_OUTLINE);
        im.FillRect((int)cx + 2, (int)(cy + 3 + b), 2, 3, COL_OUTLINE);
        break;
    }
    case IG_STAR:
        im.FillPolygon(StarPolygon(cx, cy + 1, 12, 5.5, e ? 0.2 : 0), Shade(RAMP_GOLD, 11));
        im.FillPolygon(StarPolygon(cx - 1, cy, 8, 3.5, e ? 0.2 : 0), Shade(RAMP_GOLD, 13));
        im.FillRect((int)cx - 3, (int)cy - 1, 2, 3, COL_OUTLINE);
        im.FillRect((int)cx + 1, (int)cy - 1, 2, 3, COL_OUTLINE);
        break;
    case IG_KEY:
        ShadedEllipse(im, cx - 6, cy, 5.5, 5.5, RAMP_GOLD, 9, false);
        im.FillEllipse(cx - 6, cy, 2.2, 2.2, COL_KEY);
        im.FillRect((int)cx - 1, (int)cy - 1, 12, 3, Shade(RAMP_GOLD, 9));
        im.FillRect((int)cx + 6, (int)cy + 2, 2, 4, Shade(RAMP_GOLD, 8));
        im.FillRect((int)cx + 9, (int)cy + 2, 2, 3, Shade(RAMP_GOLD, 8));
        im.FillRect((int)cx - 1, (int)cy - 1, 12, 1, Shade(RAMP_GOLD, 13));
        if (e) Sparkle(im, (int)cx - 9, (int)cy - 4, 3, Shade(RAMP_GRAY, 15));
        break;
    case IG_FLAG: {
        im.FillRect(ox + 7, oy + 2, 3, 30, Shade(RAMP_GRAY, 12));
        im.FillRect(ox + 9, oy + 2, 1, 30, Shade(RAMP_GRAY, 7));
        ShadedEllipse(im, ox + 8.5, oy + 3, 3, 3, RAMP_GOLD, 10, false);
        std::vector<PointF> cloth;
        // The outline follows the top edge from left to right and the loop below returns along the
        // bottom edge from right to left. Running both the same way would make the polygon cross
        // itself and fill wrongly. Both edges use the same wave, so the cloth stays 12 pixels
        // high, and e * PI turns crests into troughs in the second frame.
        for (int i = 0; i <= 20; ++i) cloth.push_back({ ox + 10.0 + i, oy + 6 + 2 * std::sin(i * 0.4 + e * PI) });
        for (int i = 20; i >= 0; --i) cloth.push_back({ ox + 10.0 + i, oy + 18 + 2 * std::sin(i * 0.4 + e * PI) });
        im.FillPolygon(cloth, Shade(RAMP_RED, 9));
        // The star's centre is 9 pixels along the cloth, so it uses the wave at i = 9 and sits
        // midway between the edges at 6 and 18. If the cloth's wave changes, this term has to
        // change with it.
        im.FillPolygon(StarPolygon(ox + 19, oy + 12 + 2 * std::sin(9 * 0.4 + e * PI), 4, 2, 0), Shade(RAMP_GRAY, 15));
        break;
    }
    case IG_POTION:
        ShadedEllipse(im, cx, cy + 4, 8, 8, RAMP_BLUE, 9);
        im.FillRect((int)cx - 3, (int)cy - 9, 6, 7, Shade(RAMP_SKY, 13));
        im.FillRect((int)cx - 4, (int)cy - 11, 8, 3, Shade(RAMP_BROWN, 8));
        // The bubbles rise by 3 and 2 pixels in the second frame; the unequal steps keep them from
        // moving as one piece.
        im.FillCircle(cx + 2, cy + 2 - e * 3, 1.5, Shade(RAMP_SKY, 14));
        im.FillCircle(cx - 2, cy + 6 - e * 2, 1, Shade(RAMP_SKY, 14));
        break;
    case IG_APPLE:
        ShadedEllipse(im, cx - 3, cy + 3, 8, 9, RAMP_RED, 8);
        ShadedEllipse(im, cx + 3, cy + 3, 8, 9, RAMP_RED, 7);
        im.FillRect((int)cx, (int)cy - 9, 2, 5, Shade(RAMP_BROWN, 5));
        im.FillEllipse(cx + 5, cy - 7, 4, 2, Shade(RAMP_GREEN, 9));
        if (e) Sparkle(im, (int)cx - 5, (int)cy - 1, 2, Shade(RAMP_GRAY, 15));
        break;
    case IG_CHERRY:
        // The stems come first so that the fruits cover their lower ends. In the second frame the
        // left cherry moves up a pixel and the right one down, while the stems stay still.
        im.Line((int)cx - 6, (int)cy + 2, (int)cx + 2, (int)cy - 10, Shade(RAMP_GREEN, 6));
        im.Line((int)cx + 6, (int)cy + 4, (int)cx + 2, (int)cy - 10, Shade(RAMP_GREEN, 6));
        im.FillEllipse(cx + 5, cy - 10, 4, 2, Shade(RAMP_GREEN, 9));
        ShadedEllipse(im, cx - 6, cy + 6 - e, 5.5, 5.5, RAMP_RED, 8);
        ShadedEllipse(im, cx + 6, cy + 8 + e, 5.5, 5.5, RAMP_RED, 7);
        break;
    case IG_CLOCK:
        // The two bells are drawn before the body, which overlaps their lower parts. Of the hands,
        // one stays upright and the other swings from the right to the left in the second frame.
        ShadedEllipse(im, cx - 7, cy - 9, 3.5, 3.5, RAMP_RED, 8, false);
        ShadedEllipse(im, cx + 7, cy - 9, 3.5, 3.5, RAMP_RED, 8, false);
        ShadedEllipse(im, cx, cy + 1, 11, 11, RAMP_RED, 8, false);
        im.FillCircle(cx, cy + 1, 8, Shade(RAMP_GRAY, 15));
        im.Line((int)cx, (int)cy + 1, (int)cx, (int)cy - 5, COL_OUTLINE);
        im.Line((int)cx, (int)cy + 1, e ? (int)cx - 4 : (int)cx + 4, (int)cy + 3, COL_OUTLINE);
        break;
    case IG_SHIELD:
        im.FillPolygon({ { cx - 10, cy - 10 }, { cx + 10, cy - 10 }, { cx + 9, cy + 3 }, { cx, cy + 12 }, { cx - 9, cy + 3 } }, Shade(RAMP_BLUE, 8));
        im.FillPolygon({ { cx - 10, cy - 10 }, { cx, cy - 10 }, { cx, cy + 12 }, { cx - 9, cy + 3 } }, Shade(RAMP_BLUE, 10));
        im.FillRect((int)cx - 1, (int)cy - 8, 3, 17, Shade(RAMP_GOLD, 11));
        im.FillRect((int)cx - 7, (int)cy - 3, 15, 3, Shade(RAMP_GOLD, 11));
        if (e) Sparkle(im, (int)cx - 6, (int)cy - 7, 3, Shade(RAMP_GRAY, 15));
        break;
    case IG_CRYSTAL:
        // The whole crystal, then its left half in a lighter shade. Both shades go up by 2 in the
        // second frame, so it glows while the contrast between the halves stays the same.
        im.FillPolygon({ { cx, cy - 13 }, { cx + 7, cy - 2 }, { cx, cy + 13 }, { cx - 7, cy - 2 } }, Shade(RAMP_PURPLE, e ? 10 : 8));
        im.FillPolygon({ { cx, cy - 13 }, { cx - 7, cy - 2 }, { cx, cy + 13 } }, Shade(RAMP_PURPLE, e ? 13 : 11));
        im.Line((int)cx - 3, (int)cy - 4, (int)cx - 1, (int)cy - 9, Shade(RAMP_GRAY, 15));
        break;
    case IG_SWORD:
        im.FillPolygon({ { cx - 12, cy + 12 }, { cx + 7, cy - 7 }, { cx + 11, cy - 11 }, { cx + 9, cy - 5 }, { cx - 10, cy + 14 } },
                       Shade(RAMP_GRAY, 13));
        im.Line((int)cx - 11, (int)cy + 12, (int)cx + 9, (int)cy - 8, Shade(RAMP_GRAY, 8));
        im.FillPolygon({ { cx - 9, cy + 3 }, { cx - 7, cy + 1 }, { cx + 1, cy + 9 }, { cx - 1, cy + 11 } }, Shade(RAMP_GOLD, 9));
        im.FillRect((int)cx - 12, (int)cy + 10, 4, 4, Shade(RAMP_BROWN, 6));
        if (e) Sparkle(im, (int)cx + 6, (int)cy - 6, 3, Shade(RAMP_GRAY, 15));
        break;
    case IG_CHEST:
        BevelBox(im, ox + 4, oy + 14, 24, 14, RAMP_BROWN, 8);
        // The lid is the top of an ellipse centred at row 18, cut off after row 14 so that it does
        // not cover the front of the box. Its half width of 12 matches the box's 24. The gold band
        // over rows 14 and 15 then hides the join, and it needs the full clip again.
        im.SetClip(ox, oy, 32, 15);
        ShadedEllipse(im, cx, cy + 2, 12, 10, RAMP_BROWN, 9);
        im.SetClip(ox, oy, 32, 32);
        im.FillRect(ox + 4, oy + 14, 24, 2, Shade(RAMP_GOLD, 10));
        im.FillRect(ox + 14, oy + 12, 4, 7, Shade(RAMP_GOLD, 11));
        im.Set(ox + 15, oy + 16, COL_OUTLINE);
        if (e) Sparkle(im, ox + 24, oy + 9, 3, Shade(RAMP_GRAY, 15));
        break;
    case IG_BELL: {
        // The bell swings by t, and the parts move by different amounts: the top by 0.3 * t, the
        // rim by t and the clapper by 1.3 * t. With t = 2 that is 0.6, 2 and 2.6 pixels, which
        // looks like a turn about a point above the bell.
        double t = e ? 2 : -2;
        im.FillPolygon({ { cx - 4 + t * 0.3, cy - 9 }, { cx + 4 + t * 0.3, cy - 9 }, { cx + 10 + t, cy + 7 }, { cx - 10 + t, cy + 7 } },
                       Shade(RAMP_GOLD, 9));
        ShadedEllipse(im, cx + t * 0.3, cy - 8, 5, 4, RAMP_GOLD, 10, false);
        im.FillRect((int)(cx - 10 + t), (int)cy + 5, 21, 3, Shade(RAMP_GOLD, 7));
        ShadedEllipse(im, cx + t * 1.3, cy + 10, 2.5, 2.5, RAMP_GOLD, 6, false);
        im.FillRect((int)(cx - 3 + t * 0.3), (int)cy - 6, 2, 9, Shade(RAMP_GOLD, 13));
        break;
    }
    case IG_DIAMOND:
        im.FillPolygon({ { cx - 11, cy - 4 }, { cx - 6, cy - 10 }, { cx + 6, cy - 10 }, { cx + 11, cy - 4 }, { cx, cy + 11 } }, Shade(RAMP_SKY, 12));
        im.FillPolygon({ { cx - 11, cy - 4 }, { cx + 11, cy - 4 }, { cx, cy + 11 } }, Shade(RAMP_SKY, 10));
        im.FillPolygon({ { cx - 4, cy - 4 }, { cx + 4, cy - 4 }, { cx, cy + 11 } }, Shade(RAMP_SKY, 13));
        if (e) Sparkle(im, (int)cx + 6, (int)cy - 8, 3, Shade(RAMP_GRAY, 15));
        break;
    case IG_MUSHROOM:
        ShadedEllipse(im, cx, cy + 6, 6, 6, RAMP_SKIN, 12);
        // The limit falls on row 19, the centre of the cap's ellipse, so exactly its upper half is
        // drawn over the stalk. The clip returns to the cell for the face, whose eyes start at row
        // 21.
        im.SetClip(ox, oy, 32, (int)cy + 3 - oy);
        ShadedEllipse(im, cx, cy + 3, 12, 11, RAMP_RED, 8);
        im.SetClip(ox, oy, 32, 32);
        im.FillEllipse(cx - 5, cy - 4, 2.5, 2.5, Shade(RAMP_GRAY, 15));
        im.FillEllipse(cx + 4, cy - 6, 3, 2.5, Shade(RAMP_GRAY, 15));
        im.FillRect((int)cx - 3, (int)cy + 5, 2, 3, COL_OUTLINE);
        im.FillRect((int)cx + 1, (int)cy + 5, 2, 3, COL_OUTLINE);
        if (e) Sparkle(im, (int)cx + 8, (int)cy - 8, 2, Shade(RAMP_GRAY, 15));
        break;
    case IG_FEATHER: {
        // Both ends of the feather shift by w while the points between them stay, so it bends
        // instead of sliding. The quill line uses the same shift to stay inside.
        double w = e ? 2 : -2;
        im.FillPolygon({ { cx - 9 + w, cy + 11 }, { cx - 4, cy + 2 }, { cx + 4, cy - 9 }, { cx + 10 + w, cy - 12 },
                         { cx + 7, cy - 3 }, { cx - 1, cy + 6 } }, Shade(RAMP_GRAY, 15));
        im.Line((int)(cx - 10 + w), (int)cy + 12, (int)(cx + 9 + w), (int)cy - 11, Shade(RAMP_SKY, 10));
        break;
    }
    case IG_BOMB:
        ShadedEllipse(im, cx - 1, cy + 3, 10, 10, RAMP_GRAY, 5);
        im.FillRect((int)cx + 3, (int)cy - 9, 5, 4, Shade(RAMP_GRAY, 8));
        im.Line((int)cx + 6, (int)cy - 9, (int)cx + 9, (int)cy - 13, Shade(RAMP_BROWN, 9));
        // The spark sits on the end of the fuse line; it grows from 2 to 3 and brightens in the
        // second frame. Moving the fuse means moving this point too.
        Sparkle(im, (int)cx + 9, (int)cy - 13, e ? 3 : 2, Shade(RAMP_GOLD, e ? 14 : 12));
        break;
    default:
        break;
    }
}

// The counterpart of DrawItem for 16x16 cells, with the same division of work: TwoFrameSheet
// clips, outlines and recolours. Designs with a direction have their front at low x, as the
// sheet's shots face left. No case changes the clip.
void DrawShot(cIndexedImage& im, int graphic, int ox, int oy, int e)
{
    double cx = ox + 8, cy = oy + 8;
    switch (graphic) {
    case SG_FIREBALL:
        // The tail has two tips with a notch between them, and they spread by one pixel each in
        // the second frame. The ball is drawn over the tail's front end.
        im.FillPolygon({ { cx, cy - 4 }, { cx + 8, cy - 2 - e }, { cx + 6, cy }, { cx + 8, cy + 2 + e }, { cx, cy + 4 } }, Shade(RAMP_RED, 9));
        ShadedEllipse(im, cx - 2, cy, 5, 4.5, RAMP_GOLD, 11, false);
        im.FillEllipse(cx - 3, cy - 1, 2, 2, Shade(RAMP_GOLD, 15));
        break;
    case SG_ENERGY:
        im.FillCircle(cx, cy, e ? 6.5 : 5.5, Shade(RAMP_SKY, 9));
        im.FillCircle(cx, cy, e ? 4 : 3.5, Shade(RAMP_SKY, 13));
        im.FillCircle(cx - 1, cy - 1, 1.5, Shade(RAMP_GRAY, 15));
        break;
    case SG_BULLET:
        ShadedEllipse(im, cx, cy, e ? 5 : 4.5, e ? 5 : 4.5, RAMP_RED, 8);
        break;
    case SG_STAR:
        im.FillPolygon(StarPolygon(cx, cy, 7, 3, e ? 0.3 : 0), Shade(RAMP_GOLD, 12));
        break;
    case SG_ARROW:
        im.FillRect((int)cx - 5, (int)cy, 12, 1, Shade(RAMP_BROWN, 8));
        im.FillPolygon({ { cx - 8, cy + 0.5 }, { cx - 4, cy - 3 }, { cx - 4, cy + 4 } }, Shade(RAMP_GRAY, 13));
        // The two feathers mirror each other about the shaft. Their outer corners move in by one
        // pixel in the second frame, so the arrow quivers while head and shaft stand still.
        im.FillPolygon({ { cx + 4, cy }, { cx + 8, cy - 3 + e }, { cx + 7, cy } }, Shade(RAMP_RED, 9));
        im.FillPolygon({ { cx + 4, cy + 1 }, { cx + 8, cy + 4 - e }, { cx + 7, cy + 1 } }, Shade(RAMP_RED, 9));
        break;
    case SG_LEAF:
        im.FillPolygon({ { cx - 7, cy + e }, { cx - 1, cy - 5 }, { cx + 7, cy - e }, { cx, cy + 5 } }, Shade(RAMP_GREEN, 9));
        im.Line((int)cx - 6, (int)cy + e, (int)cx + 6, (int)cy - e, Shade(RAMP_GREEN, 5));
        break;
    case SG_ICE:
        im.FillPolygon({ { cx - 8, cy }, { cx, cy - 4 }, { cx + 7, cy - 1 }, { cx + 7, cy + 1 }, { cx, cy + 4 } }, Shade(RAMP_SKY, 13));
        im.Line((int)cx - 6, (int)cy, (int)cx + 5, (int)cy - 1, Shade(RAMP_GRAY, 15));
        if (e) im.Set((int)cx + 4, (int)cy - 5, Shade(RAMP_GRAY, 15));
        break;
    case SG_BUBBLE:
        im.FillCircle(cx, cy, e ? 6 : 5.5, Shade(RAMP_SKY, 12));
        im.FillCircle(cx, cy, e ? 4.5 : 4, Shade(RAMP_SKY, 14));
        im.FillCircle(cx - 2, cy - 2, 1.3, Shade(RAMP_GRAY, 15));
        break;
    case SG_ROCK:
        ShadedEllipse(im, cx, cy, 6, 5, RAMP_BROWN, 6, false);
        im.Set((int)cx + (e ? 1 : -2), (int)cy - 1, Shade(RAMP_BROWN, 3));
        break;
    case SG_SPARK:
        Sparkle(im, (int)cx, (int)cy, e ? 6 : 4, Shade(RAMP_GOLD, 14));
        im.FillCircle(cx, cy, 2, Shade(RAMP_GRAY, 15));
        break;
    case SG_LASER:
        // The beam fills the cell from edge to edge, leaving no transparent pixels at its ends.
        // The outline therefore appears just above and below it, and beams placed side by side
        // join without dark bars.
        im.FillRect(ox, (int)cy - 2, 16, 4, Shade(RAMP_PINK, e ? 10 : 9));
        im.FillRect(ox, (int)cy - 1, 16, 2, Shade(RAMP_GRAY, 15));
        break;
    case SG_NOTE:
        // Head, stem and flag all subtract e, so the note hops up by one pixel as a whole.
        im.FillEllipse(cx - 2, cy + 3 - e, 3, 2.2, Shade(RAMP_PURPLE, 9));
        im.FillRect((int)cx, (int)cy - 6 - e, 2, 10, Shade(RAMP_PURPLE, 9));
        im.FillRect((int)cx + 2, (int)cy - 6 - e, 3, 2, Shade(RAMP_PURPLE, 9));
        break;
    default:
        break;
    }
}

// Graphics after the designed ones repeat them with the hues moved round.
void RecolourCell(cIndexedImage& im, int ox, int oy, int w, int h, int round)
{
    // The first round keeps the designed colours, so no table is needed.
    if (round == 0) return;
    uint8_t table[256];
    MakeHueShiftTable(table, round * 2);
    // Remap ignores the clip, so this works after ResetClip. It changes the outline pixels as
    // well, as far as the table does.
    im.Remap(ox, oy, w, h, table);
}

}  // namespace

namespace {

// A sheet of graphics 1 to 119 with two frames each, side by side in columns of perColumn
// graphics: the designs in turn, the later rounds recoloured.
template<class DrawFn>
cIndexedImage TwoFrameSheet(int width, int height, int cell, int perColumn, int designs, DrawFn draw)
{
    cIndexedImage im(width, height);
    // Number 0 is left out, so the first two cells of the top row stay transparent.
    for (int graphic = 1; graphic < 120; ++graphic) {
        // Designs count from 1 and rounds from 0. With 20 designs, for example, graphic 45 uses
        // design 5 in round 2.
        int design = (graphic - 1) % designs + 1, round = (graphic - 1) / designs;
        for (int e = 0; e < 2; ++e) {
            // Graphics run down a column, and each column of graphics is two cells wide. With 15
            // per column and 32-pixel cells, graphic 47 is in column 3, row 2: its frames are at x
            // = 192 and 224, y = 64. The sheet must be wide enough for 120 numbers, as cells
            // beyond the edge would be clipped away without an error.
            int ox = (graphic / perColumn * 2 + e) * cell, oy = graphic % perColumn * cell;
            im.SetClip(ox, oy, cell, cell);
            draw(im, design, ox, oy, e);
            // The outline needs the finished shapes, and comes before recolouring so that it still
            // finds its own colour unchanged in details such as eyes.
            im.Outline(ox, oy, cell, cell, COL_OUTLINE);
            im.ResetClip();
            RecolourCell(im, ox, oy, cell, cell, round);
        }
    }
    return im;
}

}  // namespace

cIndexedImage MakeItemSheet()
{
    // Eight columns of 15 graphics hold the numbers 0 to 119: 8 * 2 * 32 = 512 and 15 * 32 = 480.
    // One is taken off the end value because design numbers start at 1.
    return TwoFrameSheet(512, 480, 32, 15, ITEM_GRAPHIC_END - 1, DrawItem);
}

cIndexedImage MakeItemMiniSheet(const cIndexedImage& items)
{
    // Halving the whole sheet at once is possible because the cells have an even size: no 2x2
    // block spans two cells. The result keeps the layout, with 16x16 cells at half the
    // coordinates.
    return items.Downscale2(0, 0, items.Width(), items.Height());
}

cIndexedImage MakeShotSheet()
{
    // Four columns of 30 graphics: 4 * 2 * 16 = 128 and 30 * 16 = 480.
    return TwoFrameSheet(128, 480, 16, 30, SHOT_GRAPHIC_END - 1, DrawShot);
}

bool MakeMarkSheet(cIndexedImage& im, std::string& error)
{
    // Marks 0-9 digits, 10-35 letters, 36-43 arrows, 44-59 symbols, 60-119 the numbers 10-69:
    // small badges in the upper left of the cell so the block or character stays visible.
    im = cIndexedImage(256, 480);
    static const char* const letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int mark = 0; mark < 120; ++mark) {
        // Marks run down columns of 15, one cell each: mark 40 is in column 2, row 10, at (64,
        // 320).
        int ox = mark / 15 * 32, oy = mark % 15 * 32;
        im.SetClip(ox, oy, 32, 32);
        std::string label;
        Ramp ramp = RAMP_BLUE;
        // Marks 36 to 59 match none of these tests and keep an empty label, which sends them to
        // the arrow and symbol branches below. Mark 60 becomes "10" and mark 119 becomes "69".
        if (mark < 10) { label = std::to_string(mark); ramp = RAMP_BLUE; }
        else if (mark < 36) { label = std::string(1, letters[mark - 10]); ramp = RAMP_GREEN; }
        else if (mark >= 60) { label = std::to_string(mark - 50); ramp = RAMP_PURPLE; }
        if (!label.empty()) {
            int w = label.size() > 1 ? 17 : 13;
            // Starting one pixel inside the cell leaves row 0 and column 0 free for the outline
            // added at the end.
            BevelBox(im, ox + 1, oy + 1, w, 13, ramp, 7);
            TextMask mask;
            // A failed text ends the function at once: im is then partly filled and still clipped
            // to this cell, so the caller must go by the return value.
            if (!RenderText(mask, label.c_str(), FACE_GOTHIC, 12, false, error)) return false;
            TextStyle style;
            style.vFill = { Shade(RAMP_GRAY, 15) };
            // Centres the ink by its measured size. The added 1 gives an odd spare pixel to the
            // left and top: ink 6 wide in a badge of 13 gets 4 pixels on the left and 3 on the
            // right.
            PaintText(im, ox + 1 + (w - mask.InkWidth() + 1) / 2, oy + 1 + (13 - mask.InkHeight() + 1) / 2, mask, style);
        } else if (mark < 44) {
            // Eight arrows: up, up-right, right, down-right, down, down-left, left, up-left.
            double a = -PI / 2 + (mark - 36) * PI / 4, cx = ox + 8, cy = oy + 8;
            // As y grows downwards, rising angles turn clockwise from up. Mark 36 gives (0, -1),
            // and mark 38 has angle 0 and gives (1, 0).
            double dx = std::cos(a), dy = std::sin(a);
            // The tip is 7 pixels ahead of the centre, and the base corners are 5 to each side and
            // 1 behind. For mark 38 these are (cx + 7, cy) and (cx - 1, cy + 5) with its mirror
            // point. The shaft below starts at the centre, ahead of that base, so the two overlap
            // at any angle.
            im.FillPolygon({ { cx + 7 * dx, cy + 7 * dy }, { cx - 5 * dy - 1 * dx, cy + 5 * dx - 1 * dy },
                             { cx + 5 * dy - 1 * dx, cy - 5 * dx - 1 * dy } }, Shade(RAMP_GOLD, 12));
            im.FillPolygon({ { cx - 2 * dy, cy + 2 * dx }, { cx + 2 * dy, cy - 2 * dx },
                             { cx + 2 * dy - 7 * dx, cy - 2 * dx - 7 * dy }, { cx - 2 * dy - 7 * dx, cy + 2 * dx - 7 * dy } },
                           Shade(RAMP_GOLD, 12));
        } else {
            static const char* const symbols[16] = {
                "！", "？", "★", "♪", "×", "○", "△", "□", "◇", "＋", "－", "Ｓ", "Ｇ", "∞", "※", "◎",
            };
            TextMask mask;
            // Marks 44 to 59 map to indexes 0 to 15, so the table and the mark ranges have to
            // change together.
            if (!RenderText(mask, symbols[mark - 44], FACE_GOTHIC, 14, true, error)) return false;
            TextStyle style;
            style.vFill = { Shade(RAMP_RED, 10), Shade(RAMP_RED, 8) };
            style.cOutline = Shade(RAMP_GRAY, 15);
            PaintText(im, ox + 2 + (12 - mask.InkWidth()) / 2, oy + 2 + (12 - mask.InkHeight()) / 2, mask, style);
        }
        // Runs for all three kinds of mark while the cell's clip is still set, giving each a dark
        // edge, also around the light outline of the symbols.
        im.Outline(ox, oy, 32, 32, COL_OUTLINE);
        im.ResetClip();
    }
    return true;
}
