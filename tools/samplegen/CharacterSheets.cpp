// The eight character sheets. Every character is drawn from shaded shapes in ten poses
// (standing, walking, jumping, falling, attacking, hurt), facing left, standing on the bottom
// row of its 32x32 cell, and gets a one-pixel outline. Sheet 1 holds the designs; sheets 2 to 8
// repeat them in other colours, so all 119 graphic numbers show something usable.
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/PixelArt.h"
#include <cmath>

namespace {

// Paints sprite cells into indexed images, driven by one shared table of poses. MakeCharacterSheet
// and MakeBossSheet go through that table a cell at a time: clip to the cell, draw the figure from
// back to front, outline it, lift the clip, then copy the finished cell to its glow position and
// recolour the copy. DrawCharacter chooses the drawing function for a sheet row. Functions that
// cut a shape narrow the clip for it and then set the full cell again, so they rely on a 32x32
// cell at ox, oy. DrawMapWalker reuses the hero for its sideways views.
struct Pose {
    double bob;             // body offset, pixels (negative: up)
    // Horizontal foot offsets in pixels, added to x, so a negative value puts the foot forward.
    // The walk poses swap the signs: -3 and 3 in walk 1, 3 and -3 in walk 3.
    double stepFront, stepBack;
    // Foot heights in pixels, subtracted from y, so positive values raise the foot.
    double liftFront, liftBack;
    // Drawing functions subtract this from the ground line and may scale it: the slime uses 1.5
    // times the value, the frog twice. Some figures, such as the bat and the cannon, ignore it.
    double air;             // whole body above the ground
    double lean;            // forward (left) is negative
    int    arm;             // 0 rest, 1 attack, 2 raised, 3 thrown back
    bool   blink, hurt;
    double flap;            // wings and tails, -1 .. 1
    double squash;          // 1 normal, below 1 flatter, above 1 taller
};

// The row position is the frame number: DrawCharacter indexes this table with the sheet column,
// and DrawMapWalker picks walking rows by their FR_ constants. Moving a row therefore changes
// which column shows the pose.
const Pose s_Poses[CHARA_FRAME_COUNT] = {
    //  bob  stepF stepB liftF liftB air  lean arm blink  hurt   flap  squash
    {  0,    0,    0,    0,    0,    0,   0,   0, false, false,  0.0, 1.00 },  // stand 1
    {  1,    0,    0,    0,    0,    0,   0,   0, true,  false,  0.6, 0.92 },  // stand 2
    { -1,   -3,    3,    0,    2,    0,  -1,   0, false, false,  1.0, 1.08 },  // walk 1
    {  0,    0,    0,    1,    0,    0,   0,   0, false, false,  0.0, 0.94 },  // walk 2
    { -1,    3,   -3,    2,    0,    0,  -1,   0, false, false, -1.0, 1.08 },  // walk 3
    {  0,    0,    0,    0,    1,    0,   0,   0, false, false,  0.0, 0.94 },  // walk 4
    { -1,   -2,    2,    3,    4,    3,   0,   2, false, false,  1.0, 1.15 },  // jump
    {  0,   -3,    3,    0,    1,    2,   0,   3, false, false, -1.0, 1.05 },  // fall
    {  0,   -3,    3,    0,    0,    0,  -2,   1, false, false,  0.5, 0.96 },  // attack
    {  1,    2,   -1,    1,    0,    1,   2,   3, false, true,  -0.5, 0.85 },  // hurt
};
static_assert(sizeof(s_Poses) / sizeof(s_Poses[0]) == CHARA_FRAME_COUNT, "one pose per frame column");

// Eyes looking left: a dark 2x3 pupil with a light glint, closed or crossed when blinking or hurt.
void DrawEye(cIndexedImage& im, int x, int y, const Pose& p)
{
    // Tested before blink, so a pose with both flags set gets the cross. The five pixels form a
    // 3x3 X, one column wider than the open eye.
    if (p.hurt) {
        im.Set(x, y, COL_OUTLINE);
        im.Set(x + 1, y + 1, COL_OUTLINE);
        im.Set(x + 2, y + 2, COL_OUTLINE);
        im.Set(x + 2, y, COL_OUTLINE);
        im.Set(x, y + 2, COL_OUTLINE);
        return;
    }
    // The closed lid lies in the bottom row of the three that the open eye fills.
    if (p.blink) {
        im.FillRect(x, y + 2, 2, 1, COL_OUTLINE);
        return;
    }
    im.FillRect(x, y, 2, 3, COL_OUTLINE);
    im.Set(x, y, Shade(RAMP_GRAY, 15));
}

// A round white eye with a pupil towards the left (slimes, frogs, bats).
void DrawBigEye(cIndexedImage& im, double cx, double cy, double r, const Pose& p)
{
    // Both states share one flat line through the middle of the eye. The width is cut to whole
    // pixels: a radius of 2.4 gives 4, the boss's 4.5 gives 9.
    if (p.blink || p.hurt) {
        im.FillRect((int)(cx - r), (int)cy, (int)(2 * r), 1, COL_OUTLINE);
        return;
    }
    // The white goes first because the pupil is painted over it. For r = 2.4 the pupil sits 0.84
    // left of and 0.24 below the centre, with radii 1.2 and 1.68.
    im.FillEllipse(cx, cy, r, r * 1.2, Shade(RAMP_GRAY, 15));
    im.FillEllipse(cx - r * 0.35, cy + r * 0.1, r * 0.5, r * 0.7, COL_OUTLINE);
}

// All positions hang on three values: cx is the middle of the body, g the ground line under the
// feet (the cell's bottom row when air is 0), and b the bob. Body and head add b but the feet do
// not, so the feet stay planted while the body moves. Parts are painted from back to front, and a
// change of order changes what covers what. The three ramps let one drawing serve several
// characters.
void DrawHero(cIndexedImage& im, int ox, int oy, const Pose& p, Ramp cap, Ramp tunic, Ramp skin)
{
    double cx = ox + 16 + p.lean;
    double g = oy + 31 - p.air;
    double b = p.bob;
    // Scarf tail behind the head, waving with the pose.
    std::vector<PointF> tail = { { cx + 4, g - 13 + b }, { cx + 12, g - 15 + b - 2 * p.flap },
                                 { cx + 12, g - 11 + b - 2 * p.flap }, { cx + 4, g - 10 + b } };
    im.FillPolygon(tail, Shade(RAMP_GOLD, 9));
    im.FillRect((int)cx + 10, (int)(g - 14 + b - 2 * p.flap), 2, 1, Shade(RAMP_GOLD, 12));
    ShadedEllipse(im, cx + 3 + p.stepBack, g - 2 - p.liftBack, 3.5, 2.5, RAMP_BROWN, 4, false);
    ShadedEllipse(im, cx + 1, g - 8 + b, 6.5, 6, tunic, 8);
    im.FillRect((int)cx - 4, (int)(g - 6 + b), 10, 1, Shade(RAMP_BROWN, 4));
    im.Set((int)cx - 2, (int)(g - 6 + b), Shade(RAMP_GOLD, 11));
    ShadedEllipse(im, cx - 3 + p.stepFront, g - 2 - p.liftFront, 3.5, 2.5, RAMP_BROWN, 6, false);
    // Arm: the hand is a skin dot at the end of a short sleeve.
    double hx = cx - 5, hy = g - 7 + b;
    // Arm codes 1 to 3 replace the resting hand position. In the attack pose the lean of -2 puts
    // cx at ox + 14, so the hand centre lands at ox + 4, still inside the cell.
    if (p.arm == 1) { hx = cx - 10; hy = g - 11 + b; }
    if (p.arm == 2) { hx = cx - 6; hy = g - 15 + b; }
    if (p.arm == 3) { hx = cx + 6; hy = g - 12 + b; }
    // The sleeve is centred halfway between the hand and the shoulder at (cx + 1, g - 10 + b), so
    // it follows the hand in every arm position.
    ShadedEllipse(im, (hx + cx + 1) / 2, (hy + g - 10 + b) / 2, 2.5, 2.2, tunic, 7, false);
    ShadedEllipse(im, hx, hy, 2.2, 2.2, skin, 12, false);
    // Head, hair at the back, eyes, cheek.
    ShadedEllipse(im, cx, g - 19 + b, 8.5, 8, skin, 12);
    // The last argument is a height, hence the subtraction of oy. In the first standing pose it is
    // 31 - 14 = 17, so the hair is cut off below row 16 of the cell.
    im.SetClip(ox, oy, 32, (int)(g - 14 + b) - oy);
    ShadedEllipse(im, cx + 5, g - 19 + b, 4.5, 5.5, RAMP_BROWN, 4, false);
    // Opens the whole cell again, as the face and the later parts are not meant to be cut at the
    // hair line.
    im.SetClip(ox, oy, 32, 32);
    DrawEye(im, (int)cx - 6, (int)(g - 20 + b), p);
    DrawEye(im, (int)cx - 1, (int)(g - 20 + b), p);
    im.Set((int)cx - 7, (int)(g - 16 + b), Shade(RAMP_PINK, 10));
    im.Set((int)cx - 4, (int)(g - 14 + b), Shade(skin, 6));
    // Cap: the top of a ball, cut at the brim, with the brim pointing forward.
    int brim = (int)(g - 22 + b);
    // Keeps the part of the ball above the brim row. Standing, the brim is at row 31 - 22 = 9, so
    // rows 0 to 8 remain of an ellipse centred on row 10.
    im.SetClip(ox, oy, 32, brim - oy);
    ShadedEllipse(im, cx + 0.5, g - 21 + b, 9, 6.5, cap, 8);
    im.SetClip(ox, oy, 32, 32);
    im.FillRect((int)cx - 11, brim, 13, 2, Shade(cap, 6));
    // Covers the upper brim row except for its last pixel, which leaves the darker shade below and
    // at the right end.
    im.FillRect((int)cx - 11, brim, 12, 1, Shade(cap, 9));
    im.FillEllipse(cx + 2, g - 25 + b, 1.5, 1.5, Shade(RAMP_GOLD, 12));
}

// A squashed ball with a flat base. The height follows s directly while the width grows with 1 /
// sqrt(s), so a flatter slime is also a wider one. Hurt: s = 0.85 * 0.75 = 0.6375, giving rx of
// about 14.4 and ry of about 6.1, against 11.5 and 9.5 at rest.
void DrawSlime(cIndexedImage& im, int ox, int oy, const Pose& p, Ramp body)
{
    double s = p.squash * (p.hurt ? 0.75 : 1.0);
    double rx = 11.5 / std::sqrt(s), ry = 9.5 * s;
    double g = oy + 31 - p.air * 1.5;
    double cx = ox + 16 + p.lean * 0.5, cy = g - ry + 1.5;
    // The ball reaches 1.5 pixels below the ground line, and this clip removes that part to make
    // the flat base. In the jump g is oy + 26.5, so 27 rows stay open, 0 to 26.
    im.SetClip(ox, oy, 32, (int)g + 1 - oy);
    ShadedEllipse(im, cx, cy, rx, ry, body, 8);
    im.SetClip(ox, oy, 32, 32);
    // A lighter belly and two drips at the base.
    im.FillEllipse(cx + 1, g - 2, rx * 0.6, 1.5, Shade(body, 6));
    DrawBigEye(im, cx - 5, cy - 1, 2.4, p);
    DrawBigEye(im, cx + 1, cy - 1, 2.4, p);
    im.FillRect((int)cx - 3, (int)(cy + 4), 3, 1, Shade(body, 3));
}

// Built like the hero, with the feet tied to the ground line and the rest moved by the bob. The
// face is drawn before the cap, whose clip ends above the brow rows, so the cap cannot cover them.
void DrawMushroom(cIndexedImage& im, int ox, int oy, const Pose& p)
{
    double cx = ox + 16 + p.lean, g = oy + 31 - p.air, b = p.bob;
    ShadedEllipse(im, cx + 4 + p.stepBack, g - 2 - p.liftBack, 3.5, 2.5, RAMP_BROWN, 3, false);
    ShadedEllipse(im, cx, g - 9 + b, 7, 6.5, RAMP_SKIN, 11);
    ShadedEllipse(im, cx - 4 + p.stepFront, g - 2 - p.liftFront, 3.5, 2.5, RAMP_BROWN, 5, false);
    // Angry brows over the eyes.
    DrawEye(im, (int)cx - 5, (int)(g - 11 + b), p);
    DrawEye(im, (int)cx - 1, (int)(g - 11 + b), p);
    // The inner ends of the brows are one pixel lower than the outer ends, which makes the frown.
    // The hurt face goes without them.
    if (!p.hurt) {
        im.Line((int)cx - 6, (int)(g - 13 + b), (int)cx - 4, (int)(g - 12 + b), COL_OUTLINE);
        im.Line((int)cx + 1, (int)(g - 13 + b), (int)cx - 1, (int)(g - 12 + b), COL_OUTLINE);
    }
    int rim = (int)(g - 13 + b);
    // Cuts the ball to a dome ending just above the rim row. The squash changes only its height:
    // in the jump the centre is at row 13 and the radius is 12.65, so the top just fits the cell.
    im.SetClip(ox, oy, 32, rim - oy);
    ShadedEllipse(im, cx, g - 14 + b, 13, 11 * p.squash, RAMP_RED, 8);
    im.SetClip(ox, oy, 32, 32);
    im.FillRect((int)cx - 12, rim - 1, 25, 1, Shade(RAMP_RED, 4));
    // The spots are placed from the rim, so they keep their distance to it when the dome is
    // squashed.
    im.FillEllipse(cx - 6, rim - 6, 2.5, 2.0, Shade(RAMP_GRAY, 15));
    im.FillEllipse(cx + 3, rim - 9, 3, 2.2, Shade(RAMP_GRAY, 15));
    im.FillEllipse(cx + 8, rim - 4, 1.8, 1.6, Shade(RAMP_GRAY, 14));
}

// Hovers around row 15 and takes no notice of air, lean or steps. A positive flap lifts the wing
// tips by six times its value while the body sinks by one: in walk 1 the body is at row 14 and the
// tips at row 2, in walk 3 both are at row 12.
void DrawBat(cIndexedImage& im, int ox, int oy, const Pose& p, Ramp body)
{
    double cx = ox + 16, cy = oy + 15 + p.bob * 2 + p.flap, f = p.flap * 6;
    std::vector<PointF> left = { { cx - 3, cy - 2 }, { cx - 15, cy - 6 - f }, { cx - 12, cy + 1 - f * 0.5 },
                                 { cx - 9, cy - 1 - f * 0.3 }, { cx - 6, cy + 3 }, { cx - 3, cy + 3 } };
    std::vector<PointF> right = { { cx + 3, cy - 2 }, { cx + 15, cy - 6 - f }, { cx + 12, cy + 1 - f * 0.5 },
                                  { cx + 9, cy - 1 - f * 0.3 }, { cx + 6, cy + 3 }, { cx + 3, cy + 3 } };
    // Wings and ears come before the body, which hides their inner edges. The right-hand pieces
    // use a darker shade than the left ones.
    im.FillPolygon(right, Shade(body, 4));
    im.FillPolygon(left, Shade(body, 6));
    im.FillPolygon({ { cx - 5, cy - 4 }, { cx - 4, cy - 10 }, { cx - 1, cy - 5 } }, Shade(body, 6));
    im.FillPolygon({ { cx + 1, cy - 5 }, { cx + 4, cy - 10 }, { cx + 5, cy - 4 } }, Shade(body, 4));
    ShadedEllipse(im, cx, cy, 6.5, 6, body, 8);
    if (p.blink || p.hurt) {
        DrawEye(im, (int)cx - 4, (int)cy - 2, p);
    } else {
        im.FillRect((int)cx - 4, (int)cy - 2, 2, 2, Shade(RAMP_GOLD, 13));
        im.FillRect((int)cx, (int)cy - 2, 2, 2, Shade(RAMP_GOLD, 13));
        im.Set((int)cx - 4, (int)cy - 1, COL_OUTLINE);
        im.Set((int)cx, (int)cy - 1, COL_OUTLINE);
    }
    im.Set((int)cx - 3, (int)cy + 3, Shade(RAMP_GRAY, 15));
    im.Set((int)cx, (int)cy + 3, Shade(RAMP_GRAY, 15));
}

void DrawUrchin(cIndexedImage& im, int ox, int oy, const Pose& p)
{
    double cx = ox + 16 + p.lean * 0.5, g = oy + 31 - p.air, b = p.bob * 0.5;
    // Spikes around the dome, then the dome over their roots.
    for (int i = 0; i < 9; ++i) {
        // Nine angles from 0.08 to 0.92 of a half turn, the middle one (i = 4) pointing straight
        // up. The cosine is subtracted below, so i = 0 is the leftmost spike.
        double a = PI * (0.08 + 0.84 * i / 8.0);
        double bx = cx - std::cos(a) * 9, by = g - 6 + b - std::sin(a) * 8;
        double tx = cx - std::cos(a) * 15, ty = g - 6 + b - std::sin(a) * 14;
        // A vector at right angles to the spike, 2.5 long. Adding and subtracting it at the base
        // point gives a triangle with a base 5 pixels wide at any angle.
        double nx = std::sin(a) * 2.5, ny = -std::cos(a) * 2.5;
        im.FillPolygon({ { bx - nx, by - ny }, { tx, ty }, { bx + nx, by + ny } }, Shade(RAMP_GRAY, i < 4 ? 14 : 11));
    }
    // Cuts the dome flat above the feet: with air 0 the height is 29, so rows 0 to 28 stay open.
    // The feet are drawn after the full cell is restored.
    im.SetClip(ox, oy, 32, (int)(g - 2 - oy));
    ShadedEllipse(im, cx, g - 4 + b, 11, 10, RAMP_BLUE, 6);
    im.SetClip(ox, oy, 32, 32);
    ShadedEllipse(im, cx - 5 + p.stepFront * 0.5, g - 2 - p.liftFront, 3, 2, RAMP_SKIN, 8, false);
    ShadedEllipse(im, cx + 5 + p.stepBack * 0.5, g - 2 - p.liftBack, 3, 2, RAMP_SKIN, 6, false);
    ShadedEllipse(im, cx - 7, g - 8 + b, 4, 4, RAMP_SKIN, 11, false);
    DrawEye(im, (int)cx - 9, (int)(g - 10 + b), p);
    im.Set((int)cx - 11, (int)(g - 7 + b), COL_OUTLINE);
}

// The wheels stay on the ground in every pose, since bob, air and lean are not used. Only the
// barrel reacts: it slides 3 pixels right in the attack pose and drops 2 when hurt.
void DrawCannon(cIndexedImage& im, int ox, int oy, const Pose& p, int frame)
{
    double g = oy + 31;
    int recoil = p.arm == 1 ? 3 : 0;
    // Wheels with spokes that turn through the walk frames.
    for (int w = 0; w < 2; ++w) {
        double wx = ox + 10 + w * 13, wy = g - 5;
        ShadedEllipse(im, wx, wy, 5, 5, RAMP_BROWN, 5, false);
        // Each frame turns the spoke by 0.6 radians, and the second wheel is 1 radian ahead so
        // that the two do not look alike.
        double a = frame * 0.6 + w;
        im.Line((int)(wx - 4 * std::cos(a)), (int)(wy - 4 * std::sin(a)), (int)(wx + 4 * std::cos(a)),
                (int)(wy + 4 * std::sin(a)), Shade(RAMP_BROWN, 2));
        im.FillRect((int)wx - 1, (int)wy - 1, 2, 2, Shade(RAMP_GOLD, 10));
    }
    // Barrel pointing left, a band and a dark muzzle.
    int top = (int)(g - 21) + (p.hurt ? 2 : 0);
    BevelBox(im, ox + 3 + recoil, top, 24, 10, RAMP_GRAY, 6);
    im.FillRect(ox + 1 + recoil, top - 1, 4, 12, Shade(RAMP_GRAY, 4));
    im.FillRect(ox + 1 + recoil, top - 1, 4, 1, Shade(RAMP_GRAY, 9));
    im.FillRect(ox + 2 + recoil, top + 2, 2, 6, COL_OUTLINE);
    im.FillRect(ox + 15 + recoil, top, 3, 10, Shade(RAMP_GOLD, 8));
    ShadedEllipse(im, ox + 24 + recoil, top + 5, 5, 6, RAMP_GRAY, 6);
    DrawEye(im, ox + 10 + recoil, top + 3, p);
    DrawEye(im, ox + 6 + recoil, top + 3, p);
    if (p.arm == 1) {
        // The flash leaves out the recoil on purpose of position: it stays at the cell's left
        // edge, in the space the barrel has just given up.
        Sparkle(im, ox + 1, top + 4, 4, Shade(RAMP_GOLD, 14));
        im.FillEllipse(ox + 1, top + 4.5, 2, 2, Shade(RAMP_GRAY, 15));
    }
}

// The hover comes from the frame number, as a sine of 1.5 pixels either way, and not from bob or
// air.
void DrawGhost(cIndexedImage& im, int ox, int oy, const Pose& p, int frame)
{
    double cx = ox + 16 + p.lean, cy = oy + 13 + std::sin(frame * 0.9) * 1.5;
    std::vector<PointF> skirt = { { cx - 10, cy } };
    for (int i = 0; i <= 6; ++i) {
        double x = cx - 10 + i * 20.0 / 6;
        // Every second hem point is 3 pixels higher. Adding the frame to the index swaps high and
        // low points from one frame to the next, so the hem ripples: points 0, 2, 4 and 6 hang low
        // in frame 0 and are raised in frame 1.
        double y = cy + 14 + ((i + frame) % 2 ? -3 : 0);
        skirt.push_back({ x, y });
    }
    skirt.push_back({ cx + 10, cy });
    im.FillPolygon(skirt, Shade(RAMP_SKY, 12));
    // Painted over the straight top edge of the skirt, which runs through the centre of this ball.
    ShadedEllipse(im, cx, cy, 10, 10, RAMP_SKY, 12);
    im.FillRect((int)cx - 10, (int)cy + 2, 20, 1, Shade(RAMP_SKY, 11));
    ShadedEllipse(im, cx - 9, cy + 4 - (p.arm == 2 ? 4 : 0), 2.5, 2.5, RAMP_SKY, 12, false);
    if (p.blink || p.hurt) {
        DrawEye(im, (int)cx - 6, (int)cy - 3, p);
        DrawEye(im, (int)cx, (int)cy - 3, p);
    } else {
        im.FillEllipse(cx - 5, cy - 2, 1.6, 2.6, COL_OUTLINE);
        im.FillEllipse(cx + 1, cy - 2, 1.6, 2.6, COL_OUTLINE);
    }
    im.FillEllipse(cx - 2, cy + 4, 1.8, 1.5 + (p.arm == 1 ? 1 : 0), Shade(RAMP_BLUE, 4));
}

void DrawFrog(cIndexedImage& im, int ox, int oy, const Pose& p)
{
    // Any height above the ground counts, so the hurt pose with air 1 also gets the stretched hind
    // leg, as the jump and the fall do.
    bool leaping = p.air > 0;
    double cx = ox + 16 + p.lean, g = oy + 31 - p.air * 2, b = p.bob;
    if (leaping) {
        im.FillPolygon({ { cx + 4, g - 6 }, { cx + 12, g + 1 }, { cx + 9, g + 2 }, { cx + 1, g - 4 } }, Shade(RAMP_GREEN, 6));
    } else {
        ShadedEllipse(im, cx + 6, g - 4, 5, 4, RAMP_GREEN, 6, false);
    }
    ShadedEllipse(im, cx, g - 8 + b, 11, 7 * p.squash, RAMP_GREEN, 8);
    im.FillEllipse(cx - 2, g - 4 + b, 7, 3, Shade(RAMP_LIME, 12));
    ShadedEllipse(im, cx - 7 + p.stepFront * 0.3, g - 2, 3, 2, RAMP_GREEN, 7, false);
    ShadedEllipse(im, cx - 5, g - 15 + b, 4, 4, RAMP_GREEN, 9, false);
    ShadedEllipse(im, cx + 3, g - 15 + b, 4, 4, RAMP_GREEN, 8, false);
    DrawBigEye(im, cx - 5, g - 16 + b, 2.2, p);
    DrawBigEye(im, cx + 3, g - 16 + b, 2.2, p);
    im.Line((int)cx - 10, (int)(g - 8 + b), (int)cx - 4, (int)(g - 7 + b), Shade(RAMP_GREEN, 3));
    if (p.arm == 1) {
        // The tongue runs from the cell's left edge to the mouth, so its length follows the lean:
        // in the attack pose cx is ox + 14 and the width is 14 - 9 = 5.
        im.FillRect(ox, (int)(g - 8 + b), (int)cx - 9 - ox, 2, Shade(RAMP_PINK, 9));
        im.FillEllipse(ox + 2, g - 7 + b, 2, 2, Shade(RAMP_PINK, 11));
    }
}

// Floats around the cell's middle, moved by the bob alone. The tail tips swing by three pixels at
// full flap but the notch between them by only 0.9, so the tail appears to bend.
void DrawFish(cIndexedImage& im, int ox, int oy, const Pose& p)
{
    double cx = ox + 15, cy = oy + 16 + p.bob, w = p.flap * 3;
    im.FillPolygon({ { cx + 7, cy }, { cx + 15, cy - 7 + w }, { cx + 13, cy + w * 0.3 }, { cx + 15, cy + 7 + w } },
                   Shade(RAMP_BROWN, 8));
    im.FillPolygon({ { cx - 3, cy - 6 }, { cx + 5, cy - 11 }, { cx + 6, cy - 5 } }, Shade(RAMP_BROWN, 7));
    ShadedEllipse(im, cx, cy, 10, 7, RAMP_BROWN, 10);
    im.FillRect((int)cx + 1, (int)cy - 5, 2, 11, Shade(RAMP_GRAY, 14));
    im.FillRect((int)cx + 5, (int)cy - 4, 1, 9, Shade(RAMP_GRAY, 14));
    DrawBigEye(im, cx - 5, cy - 2, 2.3, p);
    im.FillRect((int)cx - 10, (int)cy + 2, 3, 1, COL_OUTLINE);
    if (p.arm == 1) im.FillEllipse(cx - 12, cy - 4, 1.5, 1.5, Shade(RAMP_SKY, 14));
}

void DrawKnight(cIndexedImage& im, int ox, int oy, const Pose& p)
{
    double cx = ox + 17 + p.lean, g = oy + 31 - p.air, b = p.bob;
    ShadedEllipse(im, cx + 3 + p.stepBack, g - 2 - p.liftBack, 3.5, 2.5, RAMP_GRAY, 4, false);
    ShadedEllipse(im, cx + 1, g - 9 + b, 7, 7, RAMP_GRAY, 8);
    ShadedEllipse(im, cx - 3 + p.stepFront, g - 2 - p.liftFront, 3.5, 2.5, RAMP_GRAY, 6, false);
    // Plume, helmet, visor slit with eyes.
    im.FillPolygon({ { cx - 1, g - 25 + b }, { cx + 6, g - 30 + b }, { cx + 11, g - 26 + b }, { cx + 5, g - 23 + b } },
                   Shade(RAMP_RED, 9));
    ShadedEllipse(im, cx, g - 19 + b, 8, 7.5, RAMP_GRAY, 9);
    // The slit is painted in every pose. Hurt or blinking, the two gold pixels are left out and it
    // simply stays dark.
    im.FillRect((int)cx - 8, (int)(g - 20 + b), 12, 3, COL_OUTLINE);
    if (!p.hurt && !p.blink) {
        im.Set((int)cx - 6, (int)(g - 19 + b), Shade(RAMP_GOLD, 14));
        im.Set((int)cx - 2, (int)(g - 19 + b), Shade(RAMP_GOLD, 14));
    }
    // A spear held forward, the shield on the near side.
    double sx = p.arm == 1 ? ox - 2 : ox + 2;
    // The width is measured from sx to cx + 4, so the rear end of the shaft stays with the body
    // when the tip is thrust out. At rest it is 21 - 2 = 19, in the attack 19 + 2 = 21.
    im.FillRect((int)sx, (int)(g - 12 + b), (int)(cx + 4 - sx), 2, Shade(RAMP_BROWN, 6));
    // In the attack the tip is at ox - 4, outside the cell. The clip set by the caller is what
    // keeps it out of the cell to the left.
    im.FillPolygon({ { sx - 2, g - 11 + b }, { sx + 4, g - 14 + b }, { sx + 4, g - 8 + b } }, Shade(RAMP_GRAY, 13));
    ShadedEllipse(im, cx - 4, g - 8 + b, 4.5, 5.5, RAMP_BLUE, 7, false);
    im.FillRect((int)cx - 5, (int)(g - 12 + b), 1, 8, Shade(RAMP_GOLD, 11));
    im.FillRect((int)cx - 7, (int)(g - 9 + b), 6, 1, Shade(RAMP_GOLD, 11));
}

void DrawChick(cIndexedImage& im, int ox, int oy, const Pose& p)
{
    double cx = ox + 16, cy = oy + 15 + p.bob * 2, f = p.flap * 4;
    // The far wing is painted before the body and the near one after it. They move in opposite
    // directions: at flap 1 the far wing rises 4 pixels and the near one sinks 2.
    ShadedEllipse(im, cx + 7, cy - 1 - f, 5, 3, RAMP_GOLD, 8, false);
    ShadedEllipse(im, cx, cy, 9, 8.5, RAMP_GOLD, 11);
    ShadedEllipse(im, cx + 3, cy + 1 + f * 0.5, 5, 3, RAMP_GOLD, 12, false);
    im.FillPolygon({ { cx - 8, cy - 1 }, { cx - 13, cy + 1 }, { cx - 8, cy + 3 } }, Shade(RAMP_BROWN, 10));
    DrawEye(im, (int)cx - 6, (int)cy - 4, p);
    im.Set((int)cx - 7, (int)cy + 1, Shade(RAMP_PINK, 11));
    im.FillRect((int)cx - 1, (int)cy + 8, 1, 3, Shade(RAMP_BROWN, 9));
    im.FillRect((int)cx + 3, (int)cy + 8, 1, 3, Shade(RAMP_BROWN, 9));
    im.FillPolygon({ { cx - 1, cy - 8 }, { cx + 1, cy - 12 }, { cx + 3, cy - 8 } }, Shade(RAMP_GOLD, 13));
}

void DrawElder(cIndexedImage& im, int ox, int oy, const Pose& p)
{
    double cx = ox + 16 + p.lean * 0.5, g = oy + 31, b = p.bob;
    // Staff in front, robe, head, beard, eyebrows.
    double staff = cx - 9 + (p.arm == 1 ? -3 : 0);
    // The bob moves the top of the staff and is taken off its height, so the foot stays put: with
    // b = 1 it starts at g - 23 and is 23 tall, with b = -1 it starts at g - 25 and is 25 tall.
    im.FillRect((int)staff, (int)(g - 24 + b), 2, 24 - (int)b, Shade(RAMP_BROWN, 6));
    im.FillEllipse(staff + 1, g - 25 + b, 2.5, 2.5, Shade(RAMP_TEAL, 12));
    im.FillPolygon({ { cx - 7, g }, { cx - 3, g - 16 + b }, { cx + 5, g - 16 + b }, { cx + 9, g } }, Shade(RAMP_PURPLE, 7));
    im.FillPolygon({ { cx + 2, g }, { cx + 4, g - 14 + b }, { cx + 5, g - 16 + b }, { cx + 9, g } }, Shade(RAMP_PURPLE, 5));
    im.FillRect((int)cx - 6, (int)(g - 2), 14, 2, Shade(RAMP_PURPLE, 4));
    ShadedEllipse(im, cx, g - 20 + b, 6.5, 6.5, RAMP_SKIN, 10);
    im.FillPolygon({ { cx - 6, g - 18 + b }, { cx + 3, g - 18 + b }, { cx - 1, g - 7 + b } }, Shade(RAMP_GRAY, 15));
    im.FillRect((int)cx - 5, (int)(g - 22 + b), 3, 1, Shade(RAMP_GRAY, 14));
    DrawEye(im, (int)cx - 5, (int)(g - 21 + b), p);
    // Drawn last, so that the hand closes over both the staff and the robe.
    ShadedEllipse(im, staff + 2, g - 12 + b, 2, 2, RAMP_SKIN, 10, false);
}

void DrawFairy(cIndexedImage& im, int ox, int oy, const Pose& p, int frame)
{
    // The absolute value makes the fairy bounce upwards only: g moves between row 29 and row 27,
    // which it all but reaches in frame 2.
    double cx = ox + 16, g = oy + 29 - std::fabs(std::sin(frame * 0.8)) * 2, f = p.flap * 3;
    im.FillEllipse(cx + 6, g - 17 - f, 5, 7, Shade(RAMP_SKY, 13));
    im.FillEllipse(cx + 8, g - 11 + f * 0.5, 4, 4, Shade(RAMP_SKY, 14));
    im.FillPolygon({ { cx - 6, g }, { cx - 2, g - 12 }, { cx + 3, g - 12 }, { cx + 7, g } }, Shade(RAMP_PINK, 9));
    im.FillRect((int)cx - 6, (int)g - 2, 14, 2, Shade(RAMP_PINK, 12));
    ShadedEllipse(im, cx + 1, g - 17, 6, 6, RAMP_GOLD, 11);
    ShadedEllipse(im, cx - 1, g - 16, 5, 5, RAMP_SKIN, 11, false);
    DrawEye(im, (int)cx - 4, (int)g - 17, p);
    im.Set((int)cx - 5, (int)g - 14, Shade(RAMP_PINK, 11));
    double wx = cx - 8 + (p.arm == 1 ? -3 : 0);
    im.Line((int)cx - 3, (int)g - 9, (int)wx, (int)g - 13, Shade(RAMP_BROWN, 8));
    Sparkle(im, (int)wx, (int)g - 14, 2, Shade(RAMP_GOLD, 14));
}

// The cell of graphic 0, which the game shows for a graphic outside the sheets.
void DrawPlaceholder(cIndexedImage& im, int ox, int oy)
{
    // Six dashes on each side, two pixels long with gaps of two, starting at 4, 8 and so on up to
    // 24.
    for (int i = 4; i < 28; i += 4) {
        im.FillRect(ox + i, oy + 4, 2, 1, Shade(RAMP_GRAY, 10));
        im.FillRect(ox + i, oy + 27, 2, 1, Shade(RAMP_GRAY, 10));
        im.FillRect(ox + 4, oy + i, 1, 2, Shade(RAMP_GRAY, 10));
        im.FillRect(ox + 27, oy + i, 1, 2, Shade(RAMP_GRAY, 10));
    }
    static const char* const art[] = {
        " ### ",
        "#   #",
        "    #",
        "   # ",
        "  #  ",
        "     ",
        "  #  ",
    };
    const uint8_t colour[] = { Shade(RAMP_GRAY, 13) };
    // Drawing the 5x7 glyph four times, shifted by 0 or 1 in each direction, thickens its strokes
    // to two pixels and makes it 6x8.
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) im.DrawArt(ox + 11 + dx, oy + 9 + dy, art, 7, "#", colour);
}

// Draws one pose of one graphic without outline or sheet colours, which the caller adds. The frame
// indexes the pose table unchecked, so it must be from 0 to CHARA_FRAME_COUNT - 1. A number with
// no case draws nothing and leaves the cell as it was.
void DrawCharacter(cIndexedImage& im, int graphic, int ox, int oy, int frame)
{
    const Pose& p = s_Poses[frame];
    switch (graphic) {
    case CG_HERO:     DrawHero(im, ox, oy, p, RAMP_RED, RAMP_BLUE, RAMP_SKIN); break;
    case CG_SLIME:    DrawSlime(im, ox, oy, p, RAMP_GREEN); break;
    case CG_MUSHROOM: DrawMushroom(im, ox, oy, p); break;
    case CG_BAT:      DrawBat(im, ox, oy, p, RAMP_PURPLE); break;
    case CG_URCHIN:   DrawUrchin(im, ox, oy, p); break;
    case CG_CANNON:   DrawCannon(im, ox, oy, p, frame); break;
    case CG_GHOST:    DrawGhost(im, ox, oy, p, frame); break;
    case CG_FROG:     DrawFrog(im, ox, oy, p); break;
    case CG_FISH:     DrawFish(im, ox, oy, p); break;
    case CG_KNIGHT:   DrawKnight(im, ox, oy, p); break;
    case CG_CHICK:    DrawChick(im, ox, oy, p); break;
    case CG_ELDER:    DrawElder(im, ox, oy, p); break;
    case CG_FAIRY:    DrawFairy(im, ox, oy, p, frame); break;
    case CG_SHADOW:   DrawHero(im, ox, oy, p, RAMP_PURPLE, RAMP_GRAY, RAMP_GRAY); break;
    default:          break;
    }
}

// Colour variants of the later sheets: hue steps far apart, so neighbouring sheets differ.
const int s_SheetHueShift[8] = { 0, 3, 6, 1, 4, 7, 2, 5 };

// The invincible glow: every shade lighter and a golden outline.
void MakeGlowTable(uint8_t* table)
{
    // Fills the table first; the outline entry is then replaced, so the two steps cannot change
    // places.
    MakeShadeTable(table, 4);
    table[COL_OUTLINE] = Shade(RAMP_GOLD, 9);
}

}  // namespace

// Expects a sheet number from 1 to 8, because sheet - 1 indexes the hue table directly. The image
// has room for 20 columns and 15 rows of 32x32 cells.
cIndexedImage MakeCharacterSheet(int sheet)
{
    cIndexedImage im(640, 480);
    uint8_t variant[256], glow[256];
    MakeHueShiftTable(variant, s_SheetHueShift[sheet - 1]);
    MakeGlowTable(glow);
    for (int row = 0; row < CHARA_GRAPHICS_PER_SHEET; ++row) {
        for (int frame = 0; frame < CHARA_FRAME_COUNT; ++frame) {
            int ox = frame * 32, oy = row * 32;
            // Holds spears, flashes and other overhanging parts inside their own cell.
            im.SetClip(ox, oy, 32, 32);
            if (row == 0 && sheet == 1) {
                DrawPlaceholder(im, ox, oy);
            } else {
                // Row 0 of the later sheets is a graphic of its own: it repeats the hero.
                DrawCharacter(im, row == 0 ? CG_HERO : row, ox, oy, frame);
                // Runs once the whole figure is there, so the line goes round the complete
                // silhouette and not round single parts. The hue change follows, which means the
                // outline passes through the variant table too.
                im.Outline(ox, oy, 32, 32, COL_OUTLINE);
                if (sheet > 1) im.Remap(ox, oy, 32, 32, variant);
            }
            // The glow copy goes to another cell, so the clip has to be lifted before the copy.
            im.ResetClip();
            // Copied after outline and hue change, so the glow version starts from the sheet's own
            // colours. The glow table must touch the copy only.
            im.Blit(im, ox, oy, 32, 32, ox + CHARA_GLOW_OFFSET * 32, oy, false);
            im.Remap(ox + CHARA_GLOW_OFFSET * 32, oy, 32, 32, glow);
        }
    }
    return im;
}

cIndexedImage MakeBossSheet()
{
    // A crowned king slime twice the size of a normal cell: cells of 64x64, eight to a row, the
    // ten poses and then their invincible glow, as on the normal sheets.
    const int cell = 64, perRow = 8;
    cIndexedImage im(cell * perRow, cell * 3);
    uint8_t glow[256];
    MakeGlowTable(glow);
    for (int frame = 0; frame < CHARA_FRAME_COUNT; ++frame) {
        const Pose& p = s_Poses[frame];
        // Fills the rows from left to right: frame 9 has 9 % 8 = 1 and 9 / 8 = 1, so its corner is
        // at 64, 64.
        int ox = frame % perRow * cell, oy = frame / perRow * cell;
        im.SetClip(ox, oy, cell, cell);
        // The slime's method at a larger scale, with a milder hurt factor: 0.85 * 0.8 = 0.68 gives
        // ry = 14.96 instead of 22.
        double s = p.squash * (p.hurt ? 0.8 : 1.0);
        double rx = 27 / std::sqrt(s), ry = 22 * s, g = oy + 63 - p.air * 3;
        double cx = ox + 32 + p.lean, cy = g - ry + 2;
        im.SetClip(ox, oy, cell, (int)g + 1 - oy);
        ShadedEllipse(im, cx, cy, rx, ry, RAMP_BLUE, 8);
        im.SetClip(ox, oy, cell, cell);
        im.FillEllipse(cx + 2, g - 3, rx * 0.6, 2.5, Shade(RAMP_BLUE, 6));
        DrawBigEye(im, cx - 11, cy - 2, 4.5, p);
        DrawBigEye(im, cx + 3, cy - 2, 4.5, p);
        if (!p.hurt) {
            im.Line((int)cx - 16, (int)cy - 10, (int)cx - 7, (int)cy - 7, COL_OUTLINE);
            im.Line((int)cx + 8, (int)cy - 10, (int)cx - 1, (int)cy - 7, COL_OUTLINE);
        }
        im.FillRect((int)cx - 8, (int)cy + 8, 9, 2, Shade(RAMP_BLUE, 3));
        // The crown hangs on the top of the body, so it rises and sinks with the squash. In the
        // first standing pose the body's top is at row 63 - 44 + 2 = 21 and the highest point of
        // the crown at row 9.
        double top = cy - ry;
        im.FillPolygon({ { cx - 12, top + 4 }, { cx - 12, top - 8 }, { cx - 6, top - 2 }, { cx, top - 12 }, { cx + 6, top - 2 },
                         { cx + 12, top - 8 }, { cx + 12, top + 4 } }, Shade(RAMP_GOLD, 11));
        im.FillRect((int)cx - 12, (int)top + 1, 25, 3, Shade(RAMP_GOLD, 8));
        im.FillEllipse(cx, top - 1, 2, 2, Shade(RAMP_RED, 9));
        im.Outline(ox, oy, cell, cell, COL_OUTLINE);
        im.ResetClip();
        // The offset is added to the frame before the split into column and row, so the glow cells
        // continue the same numbering and wrap at the end of a row.
        int gx = (frame + CHARA_GLOW_OFFSET) % perRow * cell, gy = (frame + CHARA_GLOW_OFFSET) / perRow * cell;
        im.Blit(im, ox, oy, cell, cell, gx, gy, false);
        im.Remap(gx, gy, cell, cell, glow);
    }
    return im;
}

// Direction 1 is the back view, 2 faces left, 3 faces right, and lower values give the front view.
// Step chooses between two walking frames. The front and back views replace the clip of the target
// image and leave it reset, so a caller that needs its own clip must set it again; the sideways
// path does not change it.
void DrawMapWalker(cIndexedImage& im, int ox, int oy, int direction, int step)
{
    if (direction >= 2) {
        // Sideways: the stage hero's walking frames, mirrored for the right.
        cIndexedImage cell(32, 32);
        // Drawn and outlined in a separate image first, because the mirroring is done by the copy
        // into the target.
        DrawHero(cell, 0, 0, s_Poses[step ? FR_WALK3 : FR_WALK1], RAMP_RED, RAMP_BLUE, RAMP_SKIN);
        cell.Outline(0, 0, 32, 32, COL_OUTLINE);
        im.Blit(cell, 0, 0, 32, 32, ox, oy, true, direction == 3);
        return;
    }
    // Towards or away from the viewer: a front or back view of the same hero.
    bool back = direction == 1;
    double cx = ox + 16, g = oy + 31, lift = step ? 2 : 0;
    im.SetClip(ox, oy, 32, 32);
    ShadedEllipse(im, cx - 4, g - 2 - lift, 3.5, 2.5, RAMP_BROWN, 5, false);
    // The two lifts add up to 2, so one foot is always raised by two pixels while the other
    // stands.
    ShadedEllipse(im, cx + 4, g - 2 - (2 - lift), 3.5, 2.5, RAMP_BROWN, 5, false);
    ShadedEllipse(im, cx, g - 8, 7, 6, RAMP_BLUE, 8);
    ShadedEllipse(im, cx - 7, g - 8 + (step ? -1 : 1), 2.2, 2.2, RAMP_SKIN, 12, false);
    ShadedEllipse(im, cx + 7, g - 8 + (step ? 1 : -1), 2.2, 2.2, RAMP_SKIN, 12, false);
    im.FillRect((int)cx - 5, (int)g - 13, 10, 2, Shade(RAMP_GOLD, 10));
    if (back) {
        // Seen from behind, the head is a ball in the hair colour, with no face on it.
        ShadedEllipse(im, cx, g - 19, 8.5, 8, RAMP_BROWN, 4);
    } else {
        ShadedEllipse(im, cx, g - 19, 8.5, 8, RAMP_SKIN, 12);
        im.FillRect((int)cx - 4, (int)g - 20, 2, 3, COL_OUTLINE);
        im.FillRect((int)cx + 2, (int)g - 20, 2, 3, COL_OUTLINE);
        im.Set((int)cx - 4, (int)g - 20, Shade(RAMP_GRAY, 15));
        im.Set((int)cx + 2, (int)g - 20, Shade(RAMP_GRAY, 15));
    }
    int brim = (int)g - 22;
    // The back view has no brim, so its cap reaches two rows further down, over the rows the brim
    // takes in front: the height is 11 instead of 9.
    im.SetClip(ox, oy, 32, brim - oy + (back ? 2 : 0));
    ShadedEllipse(im, cx, g - 21, 9, 6.5, RAMP_RED, 8);
    im.SetClip(ox, oy, 32, 32);
    if (!back) im.FillRect((int)cx - 9, brim, 18, 2, Shade(RAMP_RED, 6));
    im.Outline(ox, oy, 32, 32, COL_OUTLINE);
    im.ResetClip();
}

cIndexedImage MakePaletteBitmap()
{
    // 16x24: the top rows are the transparent colour (its top-left pixel names it), rows 8 to
    // 23 hold the 256 entries in order for the displays without a hardware palette.
    cIndexedImage im(16, 24, COL_KEY);
    // Sixteen entries to a row: entry 17 goes to (1, 9) and entry 255 to (15, 23), the last pixel.
    for (int n = 0; n < 256; ++n) im.Set(n % 16, 8 + n / 16, (uint8_t)n);
    return im;
}
