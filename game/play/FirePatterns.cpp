// Firing patterns: the directions, the clones of a shot command, the six formations with their
// placements, the aim at the user's target, and the spawn of one shot, character, item or block.
#include "game/play/FirePatterns.h"
#include "game/play/StagePlay.h"
#include "game/data/GameRandom.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include <algorithm>
#include <cmath>

namespace {
// Turns one firing command into placed and moving objects. FireShots and FireSummons fill a
// cFireSpec with size, direction and speed, build a cFire from the user's refreshed screen
// rectangle, and let RunPattern choose a formation by number. The formation works out base
// position, steps and velocity in the spec and calls SpawnOne per object, which adds it to the
// current stage. SwingSword skips the formations and adds its shot directly. Screen rectangles
// become world positions by adding the scroll, and angles run clockwise from 0 at left: 90 up, 180
// right, 270 down.
const double PI = 3.14159265358979323846;
const double K = 0.70710678118654752;       // 1 / sqrt 2

double Rad(double degrees) { return degrees * PI / 180; }
// Cuts toward zero like a cast, but yields 0 for NaN and for magnitudes from 2e9 up, where a cast
// to int could be undefined.
int    Trunc(double v) { return std::fabs(v) < 2e9 ? (int)v : 0; }

// What a formation works with: the user, its screen rectangle and the scroll, the record, the kind
// of object it spawns and the size of one.
struct cFire {
    cChara&        user;
    const cEdShot& def;
    int            kind;                    // command kind of the spawned objects
    int L, T, R, B, W, H;                   // the user's screen rectangle
    double sx, sy;                          // scroll positions
    int X0, Y0;
    int w, h, n, p, q;

    // Copies the user's rectangle and the scroll as they stand now, so the user must be refreshed
    // before this runs.
    cFire(cChara& u, const cEdShot& d, int k, int width, int height)
        : user(u), def(d), kind(k), L(u.m_nScrLeft), T(u.m_nScrTop), R(u.m_nScrRight), B(u.m_nScrBottom),
          W(u.m_nSpriteW), H(u.m_nSpriteH), w(width), h(height)
    {
        cStagePlay& stage = CurrentStage();
        sx = stage.m_ScrollX.m_dPos;
        sy = stage.m_ScrollY.m_dPos;
        X0 = (int)sx;
        Y0 = (int)sy;
        // At least one object, so the 360 / n of the round formations never divides by zero.
        n = std::max(1, (int)d.m_nCount);
        // p is the full gap between neighbours and q half of it: a parameter of 3 gives 48 and 24.
        // FireSpread reads the same parameter as degrees, FireEncircle as a radius.
        p = d.m_nFormParam[0] * 16;
        q = d.m_nFormParam[0] * 8;
    }
    bool Aiming() const                     { return def.m_bAimTarget != 0; }
};

// Both signs are negative because angle 0 points left and screen y grows downward: 90 gives dVY =
// -dSpeed, which is up. It reads dSpeed, so it has to run after AimAngle, which may replace that
// speed.
void SetVelocity(cFireSpec& spec, double angle)
{
    spec.dVX = -std::cos(Rad(angle)) * spec.dSpeed;
    spec.dVY = -std::sin(Rad(angle)) * spec.dSpeed;
}

void SpawnOne(cFire& f, cFireSpec& spec);

// The user's target, its screen rectangle brought up to date for a computer character.
cChara* TargetOf(cFire& f)
{
    cChara* lpTarget = f.user.m_lpTarget;
    if (lpTarget && !lpTarget->IsPlayer()) lpTarget->UpdateScreenRect();
    return lpTarget;
}

// Degrees from the point (x, y) toward the user's target; forward without a target.
int AimAngle(cFire& f, int x, int y, cFireSpec& spec)
{
    cChara* lpTarget = TargetOf(f);
    if (!lpTarget) return f.user.m_nFacing ? 180 : 0;
    cStagePlay& stage = CurrentStage();
    int Tl = lpTarget->m_nScrLeft, Tt = lpTarget->m_nScrTop, Tw = lpTarget->m_nSpriteW, Th = lpTarget->m_nSpriteH;
    bool scrolling = stage.m_ScrollX.IsMoving() || stage.m_ScrollY.IsMoving();
    if (scrolling && !f.def.m_bScrollSync && lpTarget->m_bScrollSync) {
        // The aim leads a target that scrolls along while the shot does not.
        cGameObject mover;
        mover.m_bScrollSync = 0;
        double D = stage.TimeBase();
        // Rebuilt from the record and not taken from spec.dSpeed, so a second aim with the same
        // spec, as in PlaceStraightAAngled, does not start from a speed altered by the first.
        double speed = (f.def.m_nSpeed + f.def.m_nSpeedClone * spec.nClone) * 0.1 / D;
        double vx = 0, vy = 0;
        int direction = 0;
        // x and y arrive as world positions and the target's as screen positions, so the scroll
        // comes off here.
        HomingVelocity(vx, vy, direction, &mover, x - f.X0, y - f.Y0, Tl + Tw / 2, Tt + Th / 2, speed, 0, 1, 0);
        spec.dSpeed = std::sqrt(vx * vx + vy * vy) * D;
        return Trunc(std::atan2(vy, vx) * 180 / PI + 180);
    }
    // The sum with 180 brings atan2 onto this angle scale: a target straight to the right gives 0
    // + 180 = 180, one straight above gives -90 + 180 = 90. The sum is not negative, so adding 0.5
    // before the cut rounds to the nearest degree.
    double dy = f.Y0 + Th / 2 + Tt - y, dx = f.X0 + Tw / 2 + Tl - x;
    return Trunc(std::atan2(dy, dx) * 180 / PI + 180 + 0.5);
}

// The base position on the user's outline at an angle: 0 against its left side.
void RotateAroundUser(cFire& f, cFireSpec& spec, double angle)
{
    // Take a 32-pixel user with R = L + 31 and B = T + 31, and a 16-pixel object: both radii are
    // 24 * K, so the object's centre circles 24 pixels from the user's. Angle 0 becomes 225 and
    // puts it straight left, with nBaseX at about L - 16 plus scroll.
    double ry = (f.B + f.h / 2 - f.T - f.H / 2 + 1) * K;
    double rx = K * (f.w / 2 + f.R - f.L - f.W / 2 + 1);
    double t = Rad(angle + 225);
    spec.nBaseX = Trunc(f.L + f.W / 2 + f.sx + (ry * std::sin(t) + rx * std::cos(t)) - f.w / 2);
    spec.nBaseY = Trunc(f.T + f.H / 2 + f.sy + (rx * std::sin(t) - ry * std::cos(t)) - f.h / 2);
}

// Runs once per placement, after the base is final. An aim taken earlier has to add the offsets by
// itself.
void AddOffsets(cFireSpec& spec)
{
    spec.nBaseX += spec.nOffsetX;
    spec.nBaseY += spec.nOffsetY;
}

// 直進A: a row of n objects centred beside the user in the direction of fire.
void PlaceStraightA(cFire& f, cFireSpec& spec, int n)
{
    int w = f.w, h = f.h, W = f.W, H = f.H, L = f.L, T = f.T, R = f.R, B = f.B, p = f.p, q = f.q;
    int X0 = f.X0, Y0 = f.Y0;
    double s = spec.dSpeed;
    // Left ends of the diagonal rows: the row's middle sits K times the joint half sizes from the
    // user's centre, and half the row's length, also times K, is taken off from there.
    double ulX = Trunc(Trunc(W / 2 + X0 + L + (1 - W / 2 - w / 2) * K - w / 2) - K * (n - 1) * (q + w / 2));
    double urX = Trunc(Trunc(W / 2 + X0 + L + K * (R + w / 2 - W / 2 - L + 1) - w / 2) - K * (n - 1) * (q + w / 2));
    int upperY = Trunc(Y0 + T + H / 2 - K * (H / 2 + h / 2) - h / 2);
    int lowerY = Trunc(Y0 + T + H / 2 + K * (B + h / 2 - T - H / 2 + 1) - h / 2);
    double rows = (n - 1) * (h / 2 + q) * K;
    switch (spec.nDirection) {
    case FIRE_LEFT:
    case FIRE_RIGHT:
        spec.nBaseX = spec.nDirection == FIRE_LEFT ? Trunc(L + f.sx + 1 - w) : Trunc(f.sx + R + 1);
        // Half the row's height comes off the user's middle. With n = 3, h = 16, p = 16 and H = 32
        // the base is T + 16 - 16 - 24 = T - 24 plus scroll, and steps of 32 fill T - 24 to T +
        // 56, centred on T + 16.
        spec.nBaseY = Y0 + H / 2 + T - (n - 1) * q - n * (h / 2);
        spec.nStepX = 0;
        spec.nStepY = p + h;
        spec.dVX = spec.nDirection == FIRE_LEFT ? -s : s;
        spec.dVY = 0;
        break;
    case FIRE_UP:
    case FIRE_DOWN:
        spec.nBaseX = X0 + W / 2 + L - (n - 1) * q - n * (w / 2);
        spec.nBaseY = spec.nDirection == FIRE_UP ? Y0 + T - h : Y0 + B + 1;
        spec.nStepX = p + w;
        spec.nStepY = 0;
        spec.dVX = 0;
        spec.dVY = spec.nDirection == FIRE_UP ? -s : s;
        break;
    case FIRE_UP_LEFT:
        spec.nBaseX = (int)ulX;
        // The row stands across the line of flight: it starts low and climbs as x grows.
        // Down-right does the same; the other two diagonals start high and descend.
        spec.nBaseY = Trunc(rows + upperY);
        spec.nStepX = Trunc((p + w) * K);
        spec.nStepY = Trunc(-(p + h) * K);
        spec.dVX = -s * K;
        spec.dVY = -s * K;
        break;
    case FIRE_DOWN_LEFT:
        spec.nBaseX = (int)ulX;
        spec.nBaseY = Trunc(lowerY - rows);
        spec.nStepX = Trunc((p + w) * K);
        spec.nStepY = Trunc((p + h) * K);
        spec.dVX = -s * K;
        spec.dVY = s * K;
        break;
    case FIRE_UP_RIGHT:
        spec.nBaseX = (int)urX;
        spec.nBaseY = Trunc(upperY - rows);
        spec.nStepX = Trunc((p + w) * K);
        spec.nStepY = Trunc((p + h) * K);
        spec.dVX = s * K;
        spec.dVY = -s * K;
        break;
    case FIRE_DOWN_RIGHT:
        spec.nBaseX = (int)urX;
        spec.nBaseY = Trunc(rows + lowerY);
        spec.nStepX = Trunc((p + w) * K);
        spec.nStepY = Trunc(-(h + p) * K);
        spec.dVX = s * K;
        spec.dVY = s * K;
        break;
    default:
        break;
    }
    AddOffsets(spec);
}

// Without m_bAnglePos the row keeps its place for the plain direction and just the velocity turns.
// With it, the row moves round the user to the firing angle and is laid across it. One velocity
// serves the whole row, so its objects fly in parallel.
void PlaceStraightAAngled(cFire& f, cFireSpec& spec)
{
    int b = DirectionAngle(spec.nDirection);
    if (!f.def.m_bAnglePos) {
        PlaceStraightA(f, spec, f.n);
        // Aimed from the first object of the row, whose base already carries the offsets.
        int c = f.Aiming() ? AimAngle(f, spec.nBaseX + f.w / 2, spec.nBaseY + f.h / 2, spec) : b;
        SetVelocity(spec, c + spec.nAngle);
        return;
    }
    int n = f.n, p = f.p, q = f.q, w = f.w, h = f.h;
    double c = (f.Aiming() ? AimAngle(f, f.X0 + f.W / 2 + spec.nOffsetX + f.L, f.Y0 + f.H / 2 + spec.nOffsetY + f.T, spec)
                           : b) + spec.nAngle;
    RotateAroundUser(f, spec, c);
    // Moving the row to the outline changed the line to the target, so the aim is taken again from
    // the new spot. AddOffsets has not run yet, hence the offsets in the sum.
    if (f.Aiming())
        c = AimAngle(f, spec.nOffsetX + w / 2 + spec.nBaseX, spec.nOffsetY + h / 2 + spec.nBaseY, spec) + spec.nAngle;
    double sn = std::sin(Rad(c)), cs = std::cos(Rad(c));
    double g;
    // The row stands across the direction of fire, centred on the rotated point.
    if ((sn >= 0) == (cs >= 0)) {
        // Both branches lay out the same line and differ in which end is fired first. At c = 90
        // with n = 3, w = 16 and p = 16 the base moves 32 left and nStepX is 32, giving -32, 0 and
        // 32 across an upward shot.
        spec.nBaseX = Trunc(spec.nBaseX - sn * (q + w / 2) * (n - 1));
        spec.nStepX = Trunc(sn * (p + w));
        spec.nBaseY = Trunc(cs * (q + h / 2) * (n - 1) + spec.nBaseY);
        g = -p - h;
    } else {
        spec.nBaseX = Trunc(sn * (q + w / 2) * (n - 1) + spec.nBaseX);
        spec.nStepX = Trunc(sn * (-p - w));
        spec.nBaseY = Trunc(spec.nBaseY - cs * (q + h / 2) * (n - 1));
        g = p + h;
    }
    spec.nStepY = Trunc(cs * g);
    AddOffsets(spec);
    spec.dVX = -cs * spec.dSpeed;
    spec.dVY = -sn * spec.dSpeed;
}

// 直進B: the row stacks upward from the user's bottom.
void PlaceStraightB(cFire& f, cFireSpec& spec)
{
    int code = spec.nDirection;
    int left = Trunc(f.L + f.sx + 1 - f.w), right = Trunc(f.sx + f.R + 1);
    switch (code) {
    case FIRE_LEFT: case FIRE_UP_LEFT: case FIRE_DOWN_LEFT: spec.nBaseX = left; break;
    case FIRE_RIGHT: case FIRE_UP_RIGHT: case FIRE_DOWN_RIGHT: spec.nBaseX = right; break;
    // Up and down have no side of their own, so the facing picks one.
    case FIRE_UP: case FIRE_DOWN: spec.nBaseX = f.user.m_nFacing ? right : left; break;
    default: break;
    }
    // The first object ends on the user's row B; the negative step puts the next ones above it.
    spec.nBaseY = f.Y0 + f.B - f.h + 1;
    spec.nStepX = 0;
    spec.nStepY = -f.p - f.h;
    double s = spec.dSpeed;
    static const struct { int code; double x, y; } s_Velocity[] = {
        { FIRE_LEFT, -1, 0 }, { FIRE_RIGHT, 1, 0 }, { FIRE_UP, 0, -1 }, { FIRE_DOWN, 0, 1 },
        { FIRE_UP_LEFT, -K, -K }, { FIRE_DOWN_LEFT, -K, K }, { FIRE_UP_RIGHT, K, -K }, { FIRE_DOWN_RIGHT, K, K },
    };
    // A direction without an entry leaves the velocity as it was.
    for (const auto& v : s_Velocity) {
        if (v.code != code) continue;
        spec.dVX = s * v.x;
        spec.dVY = s * v.y;
    }
    AddOffsets(spec);
}

// Walks from the base by fixed steps and spawns n objects with one velocity. Steps are whole
// pixels, so a diagonal step of 16 * K = 11.3 counts as 11 each time.
void FireRow(cFire& f, cFireSpec& spec)
{
    spec.nX = spec.nBaseX;
    spec.nY = spec.nBaseY;
    for (int i = 0; i < f.n; ++i) {
        SpawnOne(f, spec);
        spec.nX += spec.nStepX;
        spec.nY += spec.nStepY;
    }
}

void FireStraightA(cFire& f, cFireSpec& spec)
{
    // A plain direction keeps the exact velocities of PlaceStraightA, such as a dVY of precisely 0
    // for a right shot, without passing through sine and cosine.
    if (spec.nAngle != 0 || f.Aiming()) PlaceStraightAAngled(f, spec);
    else PlaceStraightA(f, spec, f.n);
    FireRow(f, spec);
}

void FireStraightB(cFire& f, cFireSpec& spec)
{
    PlaceStraightB(f, spec);
    // An angle or an aim turns the flight alone; the stack beside the user stays put. The aim is
    // taken from the lowest object and shared by the rest.
    if (spec.nAngle != 0 || f.Aiming()) {
        int c = f.Aiming() ? AimAngle(f, spec.nBaseX + f.w / 2, spec.nBaseY + f.h / 2, spec)
                           : DirectionAngle(spec.nDirection);
        SetVelocity(spec, c + spec.nAngle);
    }
    FireRow(f, spec);
}

// 拡散: every object from one point, fanned out by the angle step.
void FireSpread(cFire& f, cFireSpec& spec)
{
    bool angled = spec.nAngle != 0 || f.Aiming();
    if (angled && f.def.m_bAnglePos) {
        double c = (f.Aiming() ? AimAngle(f, f.X0 + f.W / 2 + spec.nOffsetX + f.L, f.Y0 + f.H / 2 + spec.nOffsetY + f.T,
                                          spec)
                               : DirectionAngle(spec.nDirection)) + spec.nAngle;
        RotateAroundUser(f, spec, c);
        AddOffsets(spec);
    } else {
        PlaceStraightA(f, spec, 1);
        // These lines replace the base outright, so the offset is added afresh. X0 was cut before
        // the sum, which matters when the sum is negative: sx = 0.5, L = 0 and w = 16 give -15
        // here, against -14 from PlaceStraightA.
        if (spec.nDirection == FIRE_LEFT) spec.nBaseX = f.X0 + f.L - f.w + 1 + spec.nOffsetX;
        if (spec.nDirection == FIRE_RIGHT) spec.nBaseX = f.X0 + f.R + 1 + spec.nOffsetX;
    }
    double A = f.def.m_nFormParam[0];
    double centre = (f.Aiming() ? AimAngle(f, spec.nBaseX + f.w / 2, spec.nBaseY + f.h / 2, spec)
                                : DirectionAngle(spec.nDirection)) + spec.nAngle;
    int n = f.n;
    // Starts half the fan before the centre. With A = 10, three objects leave at -10, 0 and 10
    // degrees from it, four at -15, -5, 5 and 15.
    double angle = centre - (n % 2 ? A * (n / 2) : A * (n / 2 - 0.5));
    spec.nX = spec.nBaseX;
    spec.nY = spec.nBaseY;
    for (int i = 0; i < n; ++i, angle += A) {
        SetVelocity(spec, angle);
        SpawnOne(f, spec);
    }
}

// 落雷: rows from the screen's edge lined up on the target, in columns.
void FireLightning(cFire& f, cFireSpec& spec)
{
    cChara* lpTarget = TargetOf(f);
    if (!lpTarget) return;
    int Tl = lpTarget->m_nScrLeft, Tt = lpTarget->m_nScrTop, Tw = lpTarget->m_nSpriteW, Th = lpTarget->m_nSpriteH;
    int w = f.w, h = f.h;
    int c = std::max(1, (int)f.def.m_nFormParam[1]);
    int k = f.def.m_nFormParam[2] * 16;
    // Half the spread of the columns, to centre them on the target: with k = 32, three columns
    // give 32 and four give 32 + 16 = 48, so the four stand at -48, -16, 16 and 48.
    int fo = ((c - 1) / 2) * k + (c % 2 == 0 ? k / 2 : 0);
    bool compat = g_System.m_bCompat554 != 0;
    // The compatibility switch drops the gap, so rows follow each other edge to edge.
    int r = compat ? 0 : f.p;
    double s = spec.dSpeed;
    int cx = Tl + Tw / 2, cy = Tt + Th / 2;
    int kK = Trunc(k * K), fK = Trunc(K * fo);
    spec.nColumnStepX = spec.nColumnStepY = 0;
    switch (spec.nDirection) {
    case FIRE_LEFT:
    case FIRE_RIGHT:
        spec.nBaseX = spec.nDirection == FIRE_LEFT ? Trunc(f.sx + SCREEN_WIDTH - w) : f.X0;
        spec.nBaseY = f.Y0 + Th / 2 + Tt - h / 2;
        // Rows begin at the edge the flight comes from, and each later one stands further along
        // the flight.
        spec.nStepX = spec.nDirection == FIRE_LEFT ? -w - r : w + r;
        spec.nStepY = 0;
        spec.dVX = spec.nDirection == FIRE_LEFT ? -s : s;
        spec.dVY = 0;
        if (c >= 2) {
            spec.nColumnStepY = k;
            spec.nBaseY -= fo;
        }
        break;
    case FIRE_UP:
    case FIRE_DOWN:
        spec.nBaseX = f.X0 + Tw / 2 + Tl - w / 2;
        spec.nBaseY = spec.nDirection == FIRE_UP ? Trunc(f.sy + SCREEN_HEIGHT - h) : f.Y0;
        spec.nStepX = 0;
        spec.nStepY = spec.nDirection == FIRE_UP ? -h - r : h + r;
        spec.dVX = 0;
        spec.dVY = spec.nDirection == FIRE_UP ? -s : s;
        if (c >= 2) {
            spec.nColumnStepX = k;
            spec.nBaseX -= fo;
        }
        break;
    case FIRE_UP_LEFT:
    case FIRE_DOWN_LEFT:
    case FIRE_UP_RIGHT:
    case FIRE_DOWN_RIGHT: {
        int code = spec.nDirection;
        bool left = code == FIRE_UP_LEFT || code == FIRE_DOWN_LEFT;
        bool up = code == FIRE_UP_LEFT || code == FIRE_UP_RIGHT;
        // Distances from the target's centre back to the two edges behind the flight; the smaller
        // one names the edge the line meets first. Up-left with a = 100 and b = 200 meets the
        // right edge 100 pixels below the target's centre, and the object's lower right corner
        // goes there.
        int a = left ? SCREEN_WIDTH - cx : cx;
        int b = up ? SCREEN_HEIGHT - cy : cy;
        // The row starts where the line through the target leaves the screen behind it.
        switch (code) {
        case FIRE_UP_LEFT:
            if (a < b) { spec.nBaseX = Trunc(f.sx + SCREEN_WIDTH - w); spec.nBaseY = Trunc(f.sy + cy + a - h); }
            else { spec.nBaseX = Trunc(f.sx + cx + b - w); spec.nBaseY = Trunc(f.sy + SCREEN_HEIGHT - h); }
            break;
        case FIRE_DOWN_LEFT:
            if (a < b) { spec.nBaseX = Trunc(f.sx + SCREEN_WIDTH - w); spec.nBaseY = Trunc(f.sy + cy - a); }
            else { spec.nBaseX = Trunc(f.sx + cx + b - w); spec.nBaseY = Trunc(f.sy); }
            break;
        case FIRE_UP_RIGHT:
            if (a < b) { spec.nBaseX = Trunc(f.sx); spec.nBaseY = Trunc(f.sy + cy + a - h); }
            else { spec.nBaseX = Trunc(f.sx + a - b); spec.nBaseY = Trunc(f.sy + SCREEN_HEIGHT - h); }
            break;
        default:
            if (a < b) { spec.nBaseX = Trunc(f.sx); spec.nBaseY = Trunc(f.sy + cy - a); }
            else { spec.nBaseX = Trunc(f.sx + a - b); spec.nBaseY = Trunc(f.sy); }
            break;
        }
        spec.nStepX = Trunc((left ? -r - w : r + w) * K);
        spec.nStepY = Trunc((up ? -r - h : r + h) * K);
        spec.dVX = left ? -s * K : s * K;
        spec.dVY = up ? -s * K : s * K;
        if (c >= 2) {
            // Columns stand across the direction of travel.
            bool sameSlope = code == FIRE_UP_LEFT || code == FIRE_DOWN_RIGHT;
            // Spacing per axis: k = 32 gives 22, about 31 along the slant. The base then goes back
            // by fK on both axes to keep the columns centred on the line.
            spec.nColumnStepX = kK;
            spec.nColumnStepY = sameSlope ? -kK : kK;
            spec.nBaseX -= fK;
            spec.nBaseY += sameSlope ? fK : -fK;
        }
        break;
    }
    default:
        break;
    }
    AddOffsets(spec);
    // Only the flight turns; the rows stay lined up for the plain direction. This formation does
    // not look at m_bAimTarget.
    if (spec.nAngle != 0) SetVelocity(spec, DirectionAngle(spec.nDirection) + spec.nAngle);
    for (int row = 0; row < f.n; ++row) {
        // A copy per row lets the columns advance nX and nY while spec keeps the row's base for
        // the next step. In all, n times c objects are spawned.
        cFireSpec column = spec;
        column.nX = spec.nBaseX;
        column.nY = spec.nBaseY;
        for (int i = 0; i < c; ++i) {
            SpawnOne(f, column);
            column.nX += spec.nColumnStepX;
            column.nY += spec.nColumnStepY;
        }
        spec.nBaseX += spec.nStepX;
        spec.nBaseY += spec.nStepY;
    }
}

// Puts the object's centre on the user's centre. The offsets are already included, so AddOffsets
// must not follow.
void PlaceAtUserCentre(cFire& f, cFireSpec& spec)
{
    spec.nBaseX = Trunc(f.L + f.W / 2 + f.sx - f.w / 2) + spec.nOffsetX;
    spec.nBaseY = Trunc(f.T + f.H / 2 + f.sy - f.h / 2) + spec.nOffsetY;
}

// 爆発: every object from the user's centre, evenly round the circle.
void FireExplosion(cFire& f, cFireSpec& spec)
{
    PlaceAtUserCentre(f, spec);
    spec.nX = spec.nBaseX;
    spec.nY = spec.nBaseY;
    double angle = DirectionAngle(spec.nDirection) + spec.nAngle;
    // The turn is divided by n and not n - 1, so the last object does not fall on the first: eight
    // objects stand 45 degrees apart.
    for (int i = 0; i < f.n; ++i, angle += 360.0 / f.n) {
        SetVelocity(spec, angle);
        SpawnOne(f, spec);
    }
}

// 包囲: a circle round the target, every object flying toward it.
void FireEncircle(cFire& f, cFireSpec& spec)
{
    cChara* lpTarget = TargetOf(f);
    if (!lpTarget) return;
    PlaceAtUserCentre(f, spec);
    double rho = f.def.m_nFormParam[0] * 16;
    int cx = Trunc(lpTarget->m_nScrLeft + lpTarget->m_nSpriteW / 2 + f.sx - f.w / 2 + spec.nOffsetX);
    int cy = Trunc(lpTarget->m_nScrTop + lpTarget->m_nSpriteH / 2 + f.sy - f.h / 2 + spec.nOffsetY);
    double angle = DirectionAngle(spec.nDirection) + spec.nAngle;
    for (int i = 0; i < f.n; ++i, angle += 360.0 / f.n) {
        // The place uses plus cosine and sine, SetVelocity the negatives, so the flight leads back
        // to the centre: at angle 0 the object stands rho pixels right of the target and moves
        // left.
        spec.nX = Trunc(rho * std::cos(Rad(angle)) + 0.5) + cx;
        spec.nY = Trunc(rho * std::sin(Rad(angle)) + 0.5) + cy;
        SetVelocity(spec, angle);
        SpawnOne(f, spec);
    }
}

typedef void (*FireHandler)(cFire& f, cFireSpec& spec);
// Indexed by m_nFormation, so the order of entries gives the stored numbers their meaning. An
// entry left out would be a null pointer that RunPattern would call.
const FireHandler FirePatternTable[FIRE_PATTERN_COUNT] = {
    FireStraightA, FireStraightB, FireSpread, FireLightning, FireExplosion, FireEncircle,
};

// A formation number outside the table fires nothing.
void RunPattern(cFire& f, cFireSpec& spec)
{
    int pattern = f.def.m_nFormation;
    if (pattern >= 0 && pattern < FIRE_PATTERN_COUNT) FirePatternTable[pattern](f, spec);
}

// Both axes flip by the horizontal facing, and the flip covers the clone's share too: offset 8
// with 4 per clone is 16 for clone 2, or -16 for a flipped user facing right.
int ShotOffset(int clone, int offset, int perClone, int bFlip, int facing)
{
    int v = clone * perClone + offset;
    return facing && bFlip ? -v : v;
}

void SetOffsets(cFireSpec& spec, const cEdShot& def, const cChara& user)
{
    spec.nOffsetX = ShotOffset(spec.nClone, def.m_nOffsetX, def.m_nOffsetXClone, def.m_bFlipX, user.m_nFacing);
    spec.nOffsetY = ShotOffset(spec.nClone, def.m_nOffsetY, def.m_nOffsetYClone, def.m_bFlipY, user.m_nFacing);
}

// 角度のズレ mirrored for a user facing right and spread by a random amount.
int CloneAngle(int angle, const cEdShot& def, const cChara& user)
{
    // Added to the right-hand base of 180, the mirrored angle rises as on the left: 30 becomes
    // 330, and 180 + 330 = 510 is 150, up and to the right.
    if (def.m_bMirrorAngle && user.m_nFacing) angle = 360 - angle;
    int d = def.m_nSpread;
    // For a non-negative draw the shift runs from -d to d inclusive: d = 5 takes the remainder by
    // 11, 0 to 10, less 5.
    if (d > 0) angle += GameRandom() % (2 * d + 1) - d;
    return angle;
}

// Palette 0 is the common one, another number the placed stage's. Without a placed stage the
// static empty list keeps the returned reference valid, and the range check in FireSummons then
// turns every number away.
const cVector<cEdChara>& CharaPalette(int palette)
{
    static const cVector<cEdChara> s_None;
    const cPlayStage* lpPlaced = CurrentStage().m_lpPlaced;
    return palette == 0 ? CommonPalette.m_vChara : lpPlaced ? lpPlaced->m_vCharas : s_None;
}
const cVector<cEdItem>& ItemPalette(int palette)
{
    static const cVector<cEdItem> s_None;
    const cPlayStage* lpPlaced = CurrentStage().m_lpPlaced;
    return palette == 0 ? CommonPalette.m_vItem : lpPlaced ? lpPlaced->m_vItems : s_None;
}
const cVector<cEdBlock>& BlockPalette(int palette)
{
    static const cVector<cEdBlock> s_None;
    const cPlayStage* lpPlaced = CurrentStage().m_lpPlaced;
    return palette == 0 ? CommonPalette.m_vBlock : lpPlaced ? lpPlaced->m_vBlocks : s_None;
}

// Summons take just the position from the spec, so the velocity a formation works out matters to
// shots alone. The palette number is not tested here because FireSummons does so before the
// formation runs.
void SpawnOne(cFire& f, cFireSpec& spec)
{
    cStagePlay& stage = CurrentStage();
    const cEdShot& def = f.def;
    int no = def.m_nSummonNo;
    switch (f.kind) {
    case CMD_SHOT: {
        stage.m_lShots.emplace_back();
        // The faction list and a target's m_vAimedShots hold this address, so the shot must stay
        // where it is while listed, and removing it means dropping those pointers too.
        cShot& shot = stage.m_lShots.back();
        shot.Setup(stage.m_nShotIdCounter, f.user, 0, def, spec);
        // A side outside the faction range is filed under faction 0.
        stage.m_vShotFactions.At(shot.m_nSide >= 0 && shot.m_nSide < FACTION_COUNT ? shot.m_nSide : 0).push_back(&shot);
        ++stage.m_nShotIdCounter;
        int traj = shot.m_Def.m_nMoveType;
        // Only aiming and homing shots keep a target, and the target lists them in return, once
        // each. Other shots have the pointer cleared.
        if ((traj == TRAJ_AIM_TARGET || traj == TRAJ_HOME_TARGET) && shot.m_lpTarget) {
            cVector<cShot*>& aimed = shot.m_lpTarget->m_vAimedShots;
            if (std::find(aimed.begin(), aimed.end(), &shot) == aimed.end()) aimed.push_back(&shot);
        } else {
            shot.m_lpTarget = nullptr;
        }
        break;
    }
    case CMD_SUMMON_BLOCK:
        stage.SummonBlockAt(spec.nX, spec.nY, def, BlockPalette(def.m_nSummonPalette).At(no));
        break;
    case CMD_SUMMON_CHARA: {
        const cEdChara& entry = CharaPalette(def.m_nSummonPalette).At(no);
        int facing = f.user.m_nFacing;
        if (def.m_bReverseDir) facing = facing ? 0 : 1;
        // Mode 1 gives the summoned character its user's side, mode 2 the side set in the record,
        // another mode the side of its palette entry.
        int faction = def.m_nFactionMode == 1 ? f.user.m_Def.m_nSide
                      : def.m_nFactionMode == 2 ? def.m_nFaction
                                                : entry.m_nSide;
        stage.SummonCharaAt(spec.nX, spec.nY, faction, facing, def, entry);
        break;
    }
    case CMD_SUMMON_ITEM:
        stage.SummonItemAt(spec.nX, spec.nY, def, ItemPalette(def.m_nSummonPalette).At(no));
        break;
    default:
        break;
    }
}

// The user's screen rectangle and its target's, as a firing reads them.
void FreshenUser(cChara& user)
{
    // The player's rectangle has its own update. This must run before a cFire is built, which
    // copies the result.
    if (user.IsPlayer()) static_cast<cPlayer&>(user).UpdatePlayerScreenRect();
    else user.UpdateScreenRect();
}
} // namespace

// Base angles on the scale SetVelocity uses. FIRE_LEFT and unknown codes take the default of 0,
// which is left.
int DirectionAngle(int code)
{
    switch (code) {
    case FIRE_RIGHT: return 180;
    case FIRE_UP: return 90;
    case FIRE_DOWN: return 270;
    case FIRE_UP_LEFT: return 45;
    case FIRE_DOWN_LEFT: return 315;
    case FIRE_UP_RIGHT: return 135;
    case FIRE_DOWN_RIGHT: return 225;
    default: return 0;
    }
}

// Turns the choices that depend on facing or input into a fixed direction code; other values are
// taken as codes already and pass through.
int FireDirectionCode(const cChara& user, int choice)
{
    bool right = user.m_nFacing != 0;
    switch (choice) {
    case 0: return right ? FIRE_RIGHT : FIRE_LEFT;      // 前
    case 1: return right ? FIRE_LEFT : FIRE_RIGHT;      // 後
    case 4: return right ? FIRE_DOWN : FIRE_UP;         // 前Y
    case 5: return right ? FIRE_UP : FIRE_DOWN;         // 後Y
    case 12: {                                          // 入力方向
        static const int s_SlotCode[] = { 0, FIRE_LEFT, FIRE_RIGHT, FIRE_UP, FIRE_DOWN, FIRE_UP_LEFT, FIRE_DOWN_LEFT,
                                          FIRE_UP_RIGHT, FIRE_DOWN_RIGHT };
        const cFlow* lpFlow = CurrentStage().m_lpCurFlow;
        // Without a current flow, or with a slot outside 1 to 8, the shot goes forward.
        int slot = lpFlow ? lpFlow->m_nInputAtStart : 0;
        int code = slot > 0 && slot < 9 ? s_SlotCode[slot] : 0;
        return code ? code : right ? FIRE_RIGHT : FIRE_LEFT;
    }
    default: return choice;
    }
}

// Fires the formation m_nCloneCount + 1 times, so a count of 0 still fires once. Speed, range and
// lifetime grow in spec from clone to clone.
void FireShots(cChara& user, const cEdShot& def)
{
    int size = def.m_nSize ? def.m_nSize : 1;
    cFireSpec spec;
    spec.nWidth = spec.nHeight = size * 16;
    spec.nDirection = FireDirectionCode(user, def.m_nDirection);
    FreshenUser(user);
    if (user.m_lpTarget && !user.m_lpTarget->IsPlayer()) user.m_lpTarget->UpdateScreenRect();
    spec.dSpeed = def.m_nSpeed * 0.1;
    spec.nAngle = CloneAngle(def.m_nAngle, def, user);
    spec.nDistance = def.m_nRange;
    spec.nLifetime = def.m_nLifeTime;
    for (int i = 0; i <= def.m_nCloneCount; ++i) {
        spec.nClone = (int16_t)i;
        SetOffsets(spec, def, user);
        cFire f(user, def, CMD_SHOT, spec.nWidth, spec.nHeight);
        // Formations write positions, velocity and sometimes dSpeed into the spec. Working on a
        // copy keeps those changes out of the next clone.
        cFireSpec clone = spec;
        RunPattern(f, clone);
        spec.dSpeed += def.m_nSpeedClone * 0.1;
        // Worked out from the record each time, so random spread does not add up: angle 10 with 15
        // per clone gives 10, 25, 40 before spread. The last pass draws as well, though no clone
        // follows.
        spec.nAngle = CloneAngle(def.m_nAngle + def.m_nAngleClone * (i + 1), def, user);
        spec.nDistance += def.m_nRangeClone;
        spec.nLifetime += def.m_nLifeTimeClone;
    }
}

// Checks the palette number first and leaves without firing when it is out of range. The formation
// then runs once, since summons have no clone loop.
void FireSummons(cChara& user, int commandKind, const cEdShot& def)
{
    cStagePlay& stage = CurrentStage();
    int no = def.m_nSummonNo, size = 32;
    switch (commandKind) {
    case CMD_SUMMON_CHARA: {
        const cVector<cEdChara>& list = CharaPalette(def.m_nSummonPalette);
        // A character entry without a graphic is not summoned either.
        if (no < 0 || no >= list.Count() || list[no].m_nGraphic == 0) return;
        // The size factor counts as at least 1, so a 0 still gives 32 pixels for the formation's
        // spacing.
        size = std::max(1, (int)list[no].m_nGiant) * 32;
        break;
    }
    case CMD_SUMMON_ITEM: {
        const cVector<cEdItem>& list = ItemPalette(def.m_nSummonPalette);
        if (no < 0 || no >= list.Count()) return;
        size = std::max(1, (int)list[no].m_nSize) * 32;
        break;
    }
    case CMD_SUMMON_BLOCK:
        if (no < 0 || no >= BlockPalette(def.m_nSummonPalette).Count()) return;
        // Cleared once ahead of the whole formation, not per block.
        if (def.m_nSummonType == 2) stage.m_vToggledCells.clear();
        break;
    default:
        return;
    }
    cFireSpec spec;
    spec.nWidth = spec.nHeight = size;
    spec.nDirection = FireDirectionCode(user, def.m_nDirection);
    // The summon calls are not handed this speed; it just gives the formations a value to work
    // with.
    spec.dSpeed = 1.0;
    FreshenUser(user);
    SetOffsets(spec, def, user);
    cFire f(user, def, commandKind, size, size);
    RunPattern(f, spec);
}

// A sword is a shot set up with 1 where SpawnOne passes 0, and with a default spec, since no
// formation places it. It shares the shot counter and the faction lists, and holds no target.
void SwingSword(cChara& user, const cEdShot& def)
{
    cStagePlay& stage = CurrentStage();
    stage.m_lShots.emplace_back();
    cShot& sword = stage.m_lShots.back();
    sword.Setup(stage.m_nShotIdCounter, user, 1, def, cFireSpec());
    sword.m_lpTarget = nullptr;
    stage.m_vShotFactions.At(sword.m_nSide >= 0 && sword.m_nSide < FACTION_COUNT ? sword.m_nSide : 0).push_back(&sword);
    ++stage.m_nShotIdCounter;
    // The sword is in place at once: its first frame is placed beside its owner.
    sword.m_nStepCount = 0;
}
