// The movement mathematics that commands and shots share: unit conversion, jump speed and time,
// the one-axis range test, circular motion, and homing with its correction for the automatic
// scroll. Values from data may be degenerate (no gravity, a target on the mover): every
// division here is guarded so that no position ever becomes infinite or undefined.
#include "game/play/GameObject.h"
#include "game/play/StagePlay.h"
#include "model/ProjectGlobals.h"
#include <cmath>
#include <cstdint>
#include <cstring>

double PerSecondToPerSubStep(double value)
{
    return value / CurrentStage().TimeBase() / 60.0;
}

double JumpVelocity(double h, int controlKind)
{
    double g = CurrentStage().Gravity();
    double inner = g * (g + 8 * h);
    double v = (-g - std::sqrt(inner > 0 ? inner : 0)) / 2;
    if (controlKind == 0) v *= 0.99 - 0.025 * CurrentStage().m_lpStage->m_dGravity;
    return v;
}

int JumpTime(int halfBlocks, int controlKind)
{
    double g = CurrentStage().Gravity();
    int b = CurrentStage().SubSteps();
    if (g <= 0) return 1;                   // without gravity a jump has no top
    double steps = b - JumpVelocity(halfBlocks * 16.0, controlKind) / g;
    if (!(steps < 2e9)) steps = 2e9;
    return (int)steps / b / 6 + 1;
}

bool InRange(int a, int size, int otherStart, int otherEnd, int margin, int back, int front, int bUseFullExtent)
{
    int centre = a + size / 2;
    int lo, hi;
    if (bUseFullExtent && back == 0 && front == 0) {
        lo = a;
        hi = centre + size / 2;
    } else {
        lo = (back > 0 ? a : centre) - back;
        hi = (front > 0 ? centre + size / 2 : centre) + front;
    }
    return lo <= otherEnd - margin && otherStart + margin <= hi;
}

namespace {
const double PI = 3.14159265358979323846;

// The cosine of an oscillation's phase. Characters that move alike (a row of circling enemies
// started together) pass the same phases in step, and the library's cosine costs as much as the
// rest of their move: the last cosines are kept by the phase's bits, a slot for each hash, so a
// phase asked again gives the very value it gave before. The play runs on one thread.
double PhaseCos(double theta)
{
    struct Slot {
        uint64_t nBits = 0x7FF4000000000001ull;    // a signalling NaN, which no phase is
        double   dCos = 0;
    };
    static Slot s_Slots[256];
    uint64_t bits;
    memcpy(&bits, &theta, sizeof bits);
    Slot& slot = s_Slots[(bits ^ bits >> 32) * 0x9E3779B97F4A7C15ull >> 56];
    if (slot.nBits != bits) slot = Slot{ bits, std::cos(theta) };
    return slot.dCos;
}

// Moves the phase on by step, once around at 360 x b.
void AdvancePhase(double& accumulator, double step)
{
    double full = 360.0 * CurrentStage().TimeBase();
    accumulator += step;
    if (accumulator >= full) accumulator -= full;
}
} // namespace

double OscillationVelocity(int amplitude, int rate, double& accumulator, double step, double offset)
{
    double b = CurrentStage().TimeBase();
    double k = rate * PI / 180.0;
    double theta = k * (accumulator / b + offset);
    double v = k * PhaseCos(theta) * amplitude / b;
    AdvancePhase(accumulator, step);
    return v;
}

double OscillationAcceleration(int amplitude, int rate, double& accumulator, double step, double offset)
{
    double b = CurrentStage().TimeBase();
    double k = rate * PI / 180.0;
    double theta = k * (accumulator / b + offset);
    double a = -amplitude * k * k * std::sin(theta) / (b * b);
    AdvancePhase(accumulator, step);
    return a;
}

int HomingVelocity(double& outVx, double& outVy, int& outDirection, const cGameObject* lpMover, double fromX,
                   double fromY, double toX, double toY, double speed, int bRelative, int bNoFlee, int bStopAtTarget)
{
    const cScroll& ax = CurrentStage().m_ScrollX;
    const cScroll& ay = CurrentStage().m_ScrollY;
    bool movingX = ax.IsMoving(), movingY = ay.IsMoving();
    double S = ax.MovingSpeed(), T = ay.MovingSpeed();
    bool compat = g_System.m_bCompat212 != 0;

    if (!bNoFlee && speed < 0) {
        double t = speed * (1 / std::sqrt(2.0));
        outVx = toX <= fromX ? -t : t;
        outVy = toY <= fromY ? -t : t;
        outDirection = outVx < 0 ? 1 : outVx > 0 ? 2 : 0;
        double sign = 0;
        if (compat) sign = 1;
        else if (lpMover && ((bRelative == 0 && lpMover->m_bScrollSync) || (bRelative == 1 && !lpMover->m_bScrollSync)))
            sign = -1;
        if (movingX) outVx += sign * S;
        if (movingY) outVy += sign * T;
        return 0;
    }

    double dx = toX - fromX, dy = toY - fromY;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0) d = 1;
    outVx = speed * dx / d;
    outVy = speed * dy / d;

    if (compat) {
        if (movingX) outVx += S;
        if (movingY) outVy += T;
    } else if (lpMover && !lpMover->m_bScrollSync) {
        if (movingX) outVx -= S;
        if (movingY) outVy -= T;
    } else if (lpMover && bRelative == 0 && (movingX || movingY)) {
        // Re-solve so that the velocity plus the scroll's still heads for the target.
        double V = std::sqrt(outVx * outVx + outVy * outVy);
        double R = dx * dx * T * T + dy * dy * S * S - 2 * dx * dy * T * S;
        bool vertical = std::fabs(dy) >= std::fabs(dx);
        double a = vertical ? dy : dx;          // the dominant axis
        double o = vertical ? dx : dy;
        double sa = vertical ? T : S;           // its scroll speed, and the other's
        double so = vertical ? S : T;
        double& va = vertical ? outVy : outVx;
        double& vo = vertical ? outVx : outVy;
        double a2 = a * a;
        if (a2 == 0) return 0;
        double W = o * o / a2 + 1;
        if (W == 0) return 0;
        double Y = (2 * sa * o * o - 2 * dx * dy * so) / a2;
        double disc = Y * Y - 4 * W * (R / a2 - V * V);
        if (disc < 0) return 0;                 // no heading reaches it: keep the plain velocity
        va = (Y + std::sqrt(disc)) / (2 * W);
        if (a < 0) va = -va;
        double divisor = sa - va;
        if (divisor == 0) return 0;
        double tau = -a / divisor;
        if (tau == 0) return 0;
        vo = (o + tau * so) / tau;
    }
    outDirection = outVx < 0 ? 1 : outVx > 0 ? 2 : 0;
    return bStopAtTarget && std::fabs(dx) < std::fabs(speed) && std::fabs(dy) < std::fabs(speed) ? 1 : 0;
}
