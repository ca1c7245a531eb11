// Pictures named by the sample database: the sword swing, the sprite effects and the two
// pictures of the picture command.
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/PixelArt.h"
#include "tools/samplegen/TextRenderer.h"
#include <cmath>

namespace {

// One swing frame facing left: the blade turns about a pivot at the lower right of the cell,
// where the hand is, from raised to straight ahead.
void SwordFrame(cIndexedImage& im, int ox, int oy, int frame)
{
    // The y axis points down, so a negative sine lifts the blade: at -100 degrees it stands almost
    // upright, leaning a little left, and at -180 it lies level. The list needs one angle for each
    // frame.
    const double angles[SWORD_FRAME_COUNT] = { -100, -140, -180 };     // degrees, 180 = straight left
    double a = angles[frame] * PI / 180, px = ox + 28, py = oy + 24;
    // (dx, dy) is the unit vector along the blade and (nx, ny) the one square to it. Each point
    // below is the pivot plus a distance along and a distance across, so all the parts turn
    // together. In frame 2 the direction is (-1, 0), which puts the tip at x = 28 - 26 = 2 in the
    // cell.
    double dx = std::cos(a), dy = std::sin(a), nx = -dy, ny = dx;
    im.FillPolygon({ { px + 5 * dx + 1.5 * nx, py + 5 * dy + 1.5 * ny }, { px + 22 * dx + 1.5 * nx, py + 22 * dy + 1.5 * ny },
                     { px + 26 * dx, py + 26 * dy }, { px + 22 * dx - 1.5 * nx, py + 22 * dy - 1.5 * ny },
                     { px + 5 * dx - 1.5 * nx, py + 5 * dy - 1.5 * ny } }, Shade(RAMP_GRAY, 14));
    im.Line((int)(px + 6 * dx), (int)(py + 6 * dy), (int)(px + 23 * dx), (int)(py + 23 * dy), Shade(RAMP_GRAY, 9));
    // The guard reaches 4 pixels to either side where the blade is 1.5, and is painted after it to
    // cover its root.
    im.FillPolygon({ { px + 5 * dx + 4 * nx, py + 5 * dy + 4 * ny }, { px + 7 * dx + 4 * nx, py + 7 * dy + 4 * ny },
                     { px + 7 * dx - 4 * nx, py + 7 * dy - 4 * ny }, { px + 5 * dx - 4 * nx, py + 5 * dy - 4 * ny } },
                   Shade(RAMP_GOLD, 10));
    im.FillCircle(px + 2 * dx, py + 2 * dy, 2, Shade(RAMP_BROWN, 6));
}

// Frames 0 to 3 are a fireball whose radius grows through 4, 6.4, 8.8 and 11.2; later frames show
// smoke. The discs are painted from the largest to the smallest, since each would hide a smaller
// one painted before it.
void Explosion(cIndexedImage& im, int ox, int oy, int frame)
{
    double cx = ox + 16, cy = oy + 16, r = 4 + frame * 2.4;
    if (frame < 4) {
        im.FillCircle(cx, cy, r, Shade(RAMP_RED, 9));
        im.FillCircle(cx, cy, r * 0.7, Shade(RAMP_GOLD, 11));
        im.FillCircle(cx - r * 0.15, cy - r * 0.15, r * 0.4, Shade(RAMP_GOLD, 15));
        for (int k = 0; k < 8; ++k) {
            // Eight sparks, 45 degrees apart, sit 2 pixels outside the fire and turn by 0.3
            // radians a frame. In frame 3 they reach 13.2 + 1.8 = 15 pixels from the centre, still
            // within the half cell of 16.
            double a = k * PI / 4 + frame * 0.3;
            im.FillCircle(cx + (r + 2) * std::cos(a), cy + (r + 2) * std::sin(a), 1.8, Shade(RAMP_GOLD, 13));
        }
    } else {
        // The fire gone, a ring of smoke puffs thins out.
        for (int k = 0; k < 6; ++k) {
            double a = k * PI / 3 + frame;
            // The ring widens by 4 pixels a frame, from 8 in frame 4 to 12 in frame 5, while the
            // puffs shrink from 4.5 to 3. In frame 5 they also reach 15 pixels; a further frame
            // would run into the clip edge.
            double d = 8 + (frame - 4) * 4;
            im.FillCircle(cx + d * std::cos(a), cy + d * std::sin(a), frame == 4 ? 4.5 : 3, Shade(RAMP_GRAY, frame == 4 ? 11 : 9));
        }
    }
}

void SparkleFrame(cIndexedImage& im, int ox, int oy, int frame)
{
    double cx = ox + 16, cy = oy + 16;
    // The star grows and then shrinks: 3, 6, 9, 12, 9, 6 for frames 0 to 5. Both branches are tied
    // to frame 3 as the peak, so a change to one step needs the other checked.
    int radius = frame < 3 ? 3 + frame * 3 : 12 - (frame - 3) * 3;
    Sparkle(im, (int)cx, (int)cy, radius, Shade(RAMP_GOLD, 14));
    for (int k = 0; k < 4; ++k) {
        // Four small stars leave along the diagonals, between the axes of the big one, and keep
        // moving outward while it shrinks.
        double a = k * PI / 2 + PI / 4, d = 4 + frame * 2.2;
        Sparkle(im, (int)(cx + d * std::cos(a)), (int)(cy + d * std::sin(a)), frame < 4 ? 2 : 1, Shade(RAMP_GRAY, 15));
    }
}

// The cloud rises 2.5 pixels a frame as it swells and darkens: from frame 0 to 5 its centre goes
// from y = 24 to 11.5, r from 5 to 11 and the base shade from 13 to 8. The top puff is the
// lightest and is painted last, over the other two.
void SmokeFrame(cIndexedImage& im, int ox, int oy, int frame)
{
    double cx = ox + 16, cy = oy + 24 - frame * 2.5, r = 5 + frame * 1.2;
    int shade = 13 - frame;
    im.FillCircle(cx - r * 0.5, cy, r * 0.8, Shade(RAMP_GRAY, shade));
    im.FillCircle(cx + r * 0.5, cy + 1, r * 0.7, Shade(RAMP_GRAY, shade - 1));
    im.FillCircle(cx, cy - r * 0.5, r * 0.75, Shade(RAMP_GRAY, shade + 1));
}

}  // namespace

// The frames are drawn facing left and turned round one cell at a time while being copied.
// Mirroring the finished strip instead would also reverse the order of the frames.
cIndexedImage MakeSwordPicture(bool facingRight)
{
    cIndexedImage im(32 * SWORD_FRAME_COUNT, 32);
    for (int frame = 0; frame < SWORD_FRAME_COUNT; ++frame) {
        cIndexedImage cell(32, 32);
        SwordFrame(cell, 0, 0, frame);
        // The outline goes on before the copy, so it is mirrored together with the blade.
        cell.Outline(0, 0, 32, 32, COL_OUTLINE);
        im.Blit(cell, 0, 0, 32, 32, frame * 32, 0, true, facingRight);
    }
    return im;
}

cIndexedImage MakeEffectPicture(EffectPicture which)
{
    cIndexedImage im(32 * EFFECT_FRAME_COUNT, 32);
    for (int frame = 0; frame < EFFECT_FRAME_COUNT; ++frame) {
        int ox = frame * 32;
        // The effects are painted straight into the strip, so the clip keeps a wide shape from
        // spilling into the neighbouring frame. It has to be set anew for each cell.
        im.SetClip(ox, 0, 32, 32);
        switch (which) {
        case EFFECT_EXPLOSION: Explosion(im, ox, 0, frame); break;
        case EFFECT_SPARKLE:   SparkleFrame(im, ox, 0, frame); break;
        case EFFECT_SMOKE:     SmokeFrame(im, ox, 0, frame); break;
        default:               break;
        }
        // The outline waits until the whole frame is painted, so that it follows the joint
        // silhouette and not each circle. The sparkle goes without one.
        if (which != EFFECT_SPARKLE) im.Outline(ox, 0, 32, 32, COL_OUTLINE);
        im.ResetClip();
    }
    return im;
}

// Returns false, with the reason in error, when the name cannot be rendered. By then im already
// holds the unfinished portrait, so its content counts only after true.
bool MakeElderPicture(cIndexedImage& im, std::string& error)
{
    // A framed portrait: the elder from the character sheet at four times its size, his name
    // on a plate below.
    im = cIndexedImage(160, 184);
    Gradient(im, 0, 0, 160, 184, RAMP_PURPLE, 6, 3);
    cIndexedImage sheet = MakeCharacterSheet(1);
    // The 28 by 32 cut becomes 112 by 128 pixels. That leaves 24 on either side of the 160 wide
    // picture and ends at y = 12 + 128 = 140, above the plate at 146.
    im.BlitScaled(sheet, FR_STAND1 * 32 + 2, CG_ELDER * 32, 28, 32, 24, 12, 4, true, true);
    BevelBox(im, 20, 146, 120, 28, RAMP_BROWN, 8);
    TextMask name;
    if (!RenderText(name, "長老", FACE_PGOTHIC, 20, true, error)) return false;
    TextStyle style;
    style.vFill = { Shade(RAMP_GOLD, 14), Shade(RAMP_GOLD, 11) };
    style.cOutline = COL_INK;
    // The name is centred by its inked size, not its nominal font size. The 20 pixel band from y =
    // 150 has its middle at 160, the same as the plate's (146 + 28 / 2).
    PaintText(im, (160 - name.InkWidth()) / 2, 150 + (20 - name.InkHeight()) / 2, name, style);
    im.FrameRect(0, 0, 160, 184, Shade(RAMP_GOLD, 12));
    im.FrameRect(1, 1, 158, 182, Shade(RAMP_GOLD, 8));
    im.FrameRect(2, 2, 156, 180, COL_OUTLINE);
    return true;
}

cIndexedImage MakeTreasureMapPicture()
{
    // An old map on parchment: a coast, a dotted path and a red cross.
    cIndexedImage im(240, 160);
    Gradient(im, 0, 0, 240, 160, RAMP_SKIN, 13, 11);
    for (int x = 0; x < 240; ++x) {
        // Two waves of different length make the coast irregular. Their heights add up to at most
        // 20, so it stays between y = 20 and 60; at x = 35 they give 14 - 5.9, cut to 8, and the
        // coast is at 48.
        int coast = 40 + (int)(14 * std::sin(x * 0.045) + 6 * std::sin(x * 0.13));
        for (int y = coast; y < coast + 3; ++y) im.Set(x, y, Shade(RAMP_BROWN, 6));
        // The sea is hatched, not filled: pixels whose x + y divides by 6 form slanting lines down
        // to the coast.
        for (int y = 0; y < coast; ++y)
            if ((x + y) % 6 == 0) im.Set(x, y, Shade(RAMP_SKY, 10));
    }
    for (int k = 0; k < 14; ++k) {
        // The path is 14 dashes along a sine wave: it starts at (30, 120), climbs to y = 91 at k =
        // 4 and dips below 120 near its end.
        int x = 30 + k * 11, y = 120 - (int)(30 * std::sin(k * 0.35));
        im.FillRect(x, y, 4, 2, Shade(RAMP_BROWN, 5));
    }
    // Overlapping 3 by 3 squares along both diagonals make the two thick strokes of the cross,
    // which covers x 184 to 198 and y 74 to 88.
    for (int d = -6; d <= 6; ++d) {
        im.FillRect(190 + d, 80 + d, 3, 3, Shade(RAMP_RED, 8));
        im.FillRect(190 + d, 80 - d, 3, 3, Shade(RAMP_RED, 8));
    }
    im.FillPolygon({ { 20, 140 }, { 28, 124 }, { 36, 140 } }, Shade(RAMP_GREEN, 6));
    im.FrameRect(0, 0, 240, 160, Shade(RAMP_BROWN, 4));
    im.FrameRect(3, 3, 234, 154, Shade(RAMP_BROWN, 8));
    return im;
}

// Areas count from 1, and colour and name repeat after three: area 4 looks like area 1. As with
// the elder's portrait, im is already overwritten when a failed text returns false.
bool MakeAreaPicture(int area, cIndexedImage& im, std::string& error)
{
    // A plate in the area's own colour with its name: no pixel is transparent, so the picture
    // shows on the screen exactly as its file holds it.
    const Ramp ramps[] = { RAMP_RED, RAMP_GREEN, RAMP_BLUE };
    Ramp ramp = ramps[(area - 1) % 3];
    im = cIndexedImage(256, 64);
    Gradient(im, 0, 0, 256, 64, ramp, 9, 4);
    TextMask name;
    const char* const names[] = { "エリア１", "エリア２", "エリア３" };
    if (!RenderText(name, names[(area - 1) % 3], FACE_PGOTHIC, 36, true, error)) return false;
    TextStyle style;
    style.vFill = { COL_PURE_WHITE, Shade(ramp, 14) };
    style.cOutline = COL_INK;
    PaintText(im, (256 - name.InkWidth()) / 2, (64 - name.InkHeight()) / 2, name, style);
    im.FrameRect(0, 0, 256, 64, Shade(RAMP_GOLD, 12));
    im.FrameRect(1, 1, 254, 62, COL_OUTLINE);
    return true;
}
