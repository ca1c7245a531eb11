// Shots and swords at run time: the set-up from a shot record and a firing record, the sub-step
// move along the ten trajectories with acceleration, lifetime and range, the axis steps, the block
// test, a sword's frames following its owner, and the drawing.
#include "game/play/Shot.h"
#include "game/play/SpriteSource.h"
#include "game/play/StagePictures.h"
#include "game/play/StagePlay.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Display.h"
#include "game/engine/Draw.h"
#include "model/ProjectGlobals.h"
#include <algorithm>
#include <cmath>

namespace {
const double PI = 3.14159265358979323846;

// The built-in animations of shots: 0 three cells once (swords), 1 two cells over and over.
const cVector<cAnime>& ShotAnimes()
{
    // Setup hands out the address of this list, so it must outlive the shots; being static, it is
    // built once and stays.
    static const cVector<cAnime> s_Animes = {
        cAnime{ { 0, 7, 0 }, { 1, 7, 0 }, { 2, 7, 0 }, { ANIME_END, 0, 0 } },
        cAnime{ { 0, 8, 0 }, { 1, 8, 0 }, { ANIME_RESTART, 0, 0 } },
    };
    return s_Animes;
}

// For a sword m_nMoveType is an index into the sword types, not a trajectory.
const cEdSwordType& SwordTypeOf(const cEdShot& def) { return g_Database.m_vSwordType.At(def.m_nMoveType); }

// A step count from a distance in half blocks at a speed per sub-step; 0 without speed.
int StepsFor(int halfBlocks, double speed)
{
    if (speed == 0) return 0;
    // 4 half blocks at a speed of 2 give 64 / 2 = 32 steps. A quotient too large for an int gives
    // 0 instead of overflowing in the cast.
    double steps = halfBlocks * 16 / speed;
    return std::fabs(steps) < 2e9 ? (int)steps : 0;
}

// v += dv, except that a change of sign ends at zero.
void AddStoppingAtZero(double& v, double dv)
{
    double before = v;
    v += dv;
    // A value of 0.3 changed by -0.5 ends at 0. One that is already 0 may start off in either
    // direction.
    if ((before < 0 && v > 0) || (before > 0 && v < 0)) v = 0;
}

// The character whose screen centre a shot aims at, its screen rectangle brought up to date.
cChara* Fresh(cChara* lpChara)
{
    // A null pointer is passed through, so callers can test the result. A player's rectangle is
    // not refreshed here.
    if (lpChara && !lpChara->IsPlayer()) lpChara->UpdateScreenRect();
    return lpChara;
}
} // namespace

cChara* FindCharaById(int id)
{
    cStagePlay& stage = CurrentStage();
    for (cPlayer& player : stage.m_vPlayers)
        if (player.m_nId == id) return &player;
    return stage.FindComCharaById(id);
}

cShot::~cShot()
{
    // A shot that goes away must leave its target's list, or the target would keep a pointer to a
    // deleted object.
    ForgetTarget();
}

// The link has two sides, m_lpTarget here and m_vAimedShots in the target, and both are undone
// together. Without a target nothing happens, so a second call does no harm.
void cShot::ForgetTarget()
{
    if (!m_lpTarget) return;
    cVector<cShot*>& aimed = m_lpTarget->m_vAimedShots;
    aimed.erase(std::remove(aimed.begin(), aimed.end(), this), aimed.end());
    m_lpTarget = nullptr;
}

bool cShot::HasHit(int charaId) const
{
    return std::find(m_vHitIds.begin(), m_vHitIds.end(), charaId) != m_vHitIds.end();
}

void cShot::Setup(int id, const cChara& owner, int bSword, const cEdShot& def, const cFireSpec& spec)
{
    cStagePlay& stage = CurrentStage();
    const double D = stage.TimeBase();
    const int S = stage.SubSteps();
    m_Def = def;
    // The size multiplies the box and sprite, so a 0 would leave a sword without any extent.
    if (m_Def.m_nSize == 0) m_Def.m_nSize = 1;
    // The horizontal firing speed decides the facing; a shot fired straight up or down takes its
    // owner's.
    int facing = spec.dVX > 0 ? 1 : spec.dVX < 0 ? 0 : owner.m_nFacing;
    int w = 16, h = 16;
    if (bSword) {
        // A sword has no fixed size and starts with that of its first frame; other shots are 16 x
        // 16.
        const cEdSwordPos& frame = SwordTypeOf(m_Def).m_vPos.At(0);
        w = frame.m_nWidth;
        h = frame.m_nHeight;
    }
    cGameObject::Setup(id, owner.m_nControl, owner.m_nPlayerNo, m_Def.m_nFaction, m_Def.m_nGraphicNo, &ShotAnimes(),
                       bSword ? 0 : 1, 0, 0, w, h, 16, 16, facing, 1, spec.nClone);
    m_nOwnerId = owner.m_nId;
    m_bIsShot = bSword ? 0 : 1;
    // Comes after the base set-up, which was given the recorded faction. The side and the record
    // are changed together so that they agree.
    if (m_Def.m_bSameFaction) m_nSide = m_Def.m_nFaction = owner.m_Def.m_nSide;
    if (bSword) {
        m_HitRect.Set(0, 0, w, h);
    } else {
        const cEdStageSettings& st = *stage.m_lpStage;
        int hw = owner.m_nControl == 0 ? st.m_nPlayerShotCharaW : st.m_nEnemyShotCharaW;
        int hh = owner.m_nControl == 0 ? st.m_nPlayerShotCharaH : st.m_nEnemyShotCharaH;
        // Centred in the 16 x 16 sprite: a width of 8 gives an offset of 4. The sizes depend on
        // whether the owner is a player.
        m_HitRect.Set(8 - hw / 2, 8 - hh / 2, hw, hh);
    }
    // Scaled before the shot is placed, because the clamps below need the final box size.
    SetScale(m_Def.m_nSize, 1);
    m_dX = spec.nX;
    ClampShotX();
    m_dY = spec.nY;
    ClampY(2);
    // Firing speeds are per frame and are divided down to one sub-step: 8 at a time base of 4
    // gives 2.
    m_dOwnVX = spec.dVX / D;
    m_dOwnVY = spec.dVY / D;
    m_bAccel = 0;
    m_dAccel = 0;
    m_dInertiaX = m_dInertiaY = 0;
    if (m_Def.m_bAccel) {
        // Each clone number adds its own share: 20 with a clone value of 5 and clone 2 makes 30,
        // that is 3 / D.
        m_dAccel = (m_Def.m_nAccel + m_Def.m_nAccelClone * m_nClone) * 0.1 / D;
        m_bAccel = 1;
        SplitAcceleration(m_dInertiaX, m_dInertiaY, spec.dVX, spec.dVY);
    }
    m_dVX = m_dVY = 0;
    m_bScrollSync = m_Def.m_bScrollSync;
    // One unit of lifetime is 6 frames: 10 units with 4 sub-steps per frame make 240 steps.
    if (m_Def.m_bLifeTime) m_nLifeSteps = spec.nLifetime * S * 6;
    if (m_Def.m_bRange) {
        // The shot's own width counts as part of the range: 5 half blocks with a 16 pixel box
        // leave 64 pixels to fly, which takes 32 steps at a speed of 2.
        double B = std::max(0, spec.nDistance * 16 - m_nBoxW);
        double sp = std::fabs(spec.dSpeed / D);
        if (B > 0 && sp > 0) {
            m_nRangeSteps = (int)std::min(B / sp, 2e9);
        } else {
            // With no distance left or no speed the count starts at one frame, and is shortened if
            // the shot would cover more than its own width in that time.
            m_nRangeSteps = (int)D;
            if (sp > 0 && (int)(D * sp) > m_nBoxW) m_nRangeSteps = (int)(m_nBoxW / sp);
        }
        // A range shorter than one frame is flown in exactly one frame.
        double sum = std::fabs(spec.dVX) + std::fabs(spec.dVY);
        // The distance is shared between the axes by their part of the speed. With B 12, D 4 and a
        // firing speed of 30 along x only, the count is 1, so the shot flies 3 pixels in each of 4
        // sub-steps. A B of 0 gives no speed at all, and the shot stays put for that frame.
        if (m_nRangeSteps < D && sum > 0) {
            m_dOwnVX = (B / D) * spec.dVX / sum;
            m_dOwnVY = (B / D) * spec.dVY / sum;
            m_nRangeSteps = (int)D;
        }
    }
    m_nStepCount = m_nSwordFrame = m_nStartStep = m_nEndStep = m_bTrajectoryDone = 0;
    m_lpTarget = owner.m_lpTarget;
}

void cShot::ScaleHitRects(int factor)
{
    m_HitRect.Scale(factor);
}

void cShot::AdjustYForScale(int newFactor, int oldFactor)
{
    if (newFactor == oldFactor) return;
    // Moves the top edge by half of the growth, so the middle stays at its height. A base height
    // of 16 going from factor 1 to 3 grows by 32 and moves up by 16.
    m_dY -= (newFactor - oldFactor) * (m_nBaseBoxH / 2);
    ClampY(2);
}

// Points the acceleration along the given velocity. A direction of (3, 4) with an acceleration of
// 10 is split into 6 and 8 before the conversion to sub-steps; a velocity of zero gives none.
void cShot::SplitAcceleration(double& outX, double& outY, double vx, double vy) const
{
    outX = outY = 0;
    if (vx != 0 && vy != 0) {
        double len = std::sqrt(vx * vx + vy * vy);
        outX = PerSecondToPerSubStep(vx / len * m_dAccel);
        outY = PerSecondToPerSubStep(vy / len * m_dAccel);
    } else if (vx != 0) {
        outX = vx > 0 ? PerSecondToPerSubStep(m_dAccel) : -PerSecondToPerSubStep(m_dAccel);
    } else if (vy != 0) {
        outY = vy > 0 ? PerSecondToPerSubStep(m_dAccel) : -PerSecondToPerSubStep(m_dAccel);
    }
}

// The velocity the shot is carried with: the automatic scroll when it is synchronised with it.
// The vertical speed is left to gravity while the shot falls, unless it is to be set anyway.
void cShot::CarriedVelocity(bool bVertical)
{
    cStagePlay& stage = CurrentStage();
    // With m_bCompat212 set no shot is carried, synchronised or not. MovingSpeed is 0 while the
    // view is held at a limit, so the carrying stops there as well.
    bool carried = !g_System.m_bCompat212 && m_bScrollSync;
    m_dVX = carried ? stage.m_ScrollX.MovingSpeed() : 0;
    if (bVertical) m_dVY = carried ? stage.m_ScrollY.MovingSpeed() : 0;
}

// Builds the velocity for one sub-step and returns true when the shot is to end; the position of a
// flying shot is changed later, in UpdateSpeed. The speed is put together anew from the carried
// part and the shot's own part, so the carried part must be set before the own part is added.
bool cShot::Move()
{
    if (IsSword()) return SwordStep();
    CarriedVelocity(m_bNoGravity != 0);
    Trajectory();
    if (m_bAccel) {
        m_dOwnVX += m_dInertiaX;
        // While falling, m_dVY is kept from step to step for gravity and the own vertical speed is
        // no longer added, so the acceleration goes straight into m_dVY.
        if (m_bNoGravity) m_dOwnVY += m_dInertiaY;
        else m_dVY += m_dInertiaY;
    }
    m_dVX += m_dOwnVX;
    if (m_bNoGravity) m_dVY += m_dOwnVY;
    if (m_Def.m_bLifeTime) {
        // Tested before counting down, so 240 steps allow 240 moves and the next call ends the
        // shot.
        if (m_nLifeSteps <= 0) return true;
        --m_nLifeSteps;
    }
    // The facing follows the whole velocity, scroll included, and stays as it was when there is
    // none.
    if (m_dVX != 0) m_nFacing = m_dVX > 0 ? 1 : 0;
    if (m_Def.m_bRange) {
        if (m_nRangeSteps > 0) {
            --m_nRangeSteps;
        } else if (!m_Def.m_bKeepAtEnd) {
            return true;
        } else {
            // At the end of its range the shot stays, carried by the scroll only, even once falling.
            m_dOwnVX = m_dOwnVY = 0;
            // A straight move makes Trajectory return at once, so nothing steers the shot any
            // more. CarriedVelocity then discards the own speed already added in this sub-step.
            m_Def.m_nMoveType = TRAJ_STRAIGHT;
            CarriedVelocity(true);
        }
    }
    return false;
}

// Changes the shot's own velocity according to its trajectory. m_nStepCount tells the first
// sub-step, where derived values are prepared, from later ones, and m_bTrajectoryDone ends the
// steering while the shot flies on with what it has.
void cShot::Trajectory()
{
    int kind = m_Def.m_nMoveType;
    if (kind <= TRAJ_STRAIGHT || kind >= SHOT_TRAJECTORY_COUNT || m_bTrajectoryDone) return;
    cStagePlay& stage = CurrentStage();
    const double D = stage.TimeBase();
    int p1 = m_Def.m_nMoveParam[0], p2 = m_Def.m_nMoveParam[1], p3 = m_Def.m_nMoveParam[2];
    int N = m_nStepCount;
    if (kind == TRAJ_WAVE) {
        if (p2 == 0) {                      // no phase step: a wave that never moves sideways
            m_bTrajectoryDone = 1;
            return;
        }
        if (N == 0) {
            // The swing is turned from half blocks into pixels and stored in the shot's own
            // record, so later sub-steps read p1 already multiplied: 3 becomes 48. The bounds keep
            // it within 16 bits.
            m_Def.m_nMoveParam[0] = (int16_t)std::max(-32768, std::min(32767, p1 * 16));
            m_nStepCount = 1;
            // Half a turn is added when facing left, which mirrors the swing. The phase is then
            // expressed in sub-steps: 90 degrees with p2 10 and D 4 gives 36.
            double phi = m_nFacing ? p3 : p3 + 180;
            m_dWavePhase = D * phi / p2;
            double h = OscillationVelocity(m_Def.m_nMoveParam[0], p2, m_dWavePhase, 1, 0);
            double theta = std::atan2(m_dOwnVY, m_dOwnVX);
            if (theta < 0) theta += 2 * PI;
            // The swing runs at right angles to the flight. A shot flying right has theta 0, so
            // psi is -90 degrees, the cosine is about 0 and the swing is vertical.
            double psi = (theta * 180 / PI - 90) * PI / 180;
            m_dWaveSin = std::sin(psi);
            m_dWaveCos = std::cos(psi);
            m_dOwnVX += h * m_dWaveCos;
            m_dOwnVY += h * m_dWaveSin;
        } else {
            // A component that the swing would carry through zero stops there for the step: the
            // shot never turns back along its line.
            double g = OscillationAcceleration(p1, p2, m_dWavePhase, 1, 0);
            AddStoppingAtZero(m_dOwnVX, g * m_dWaveCos);
            AddStoppingAtZero(m_dOwnVY, g * m_dWaveSin);
        }
        // The wave changes the direction constantly, so the acceleration is aligned with it again
        // in each sub-step.
        if (m_bAccel) SplitAcceleration(m_dInertiaX, m_dInertiaY, m_dOwnVX, m_dOwnVY);
        return;
    }
    if (N == 0) {
        m_dHomingSpeed = (m_Def.m_nSpeed + m_Def.m_nSpeedClone * m_nClone) * 0.1 / D;
        // p1 is the distance flown before the trajectory begins to act. With 0 the start step
        // stays 0 and it acts at once.
        if (p1 != 0) m_nStartStep = StepsFor(p1, m_dHomingSpeed);
        if (kind >= TRAJ_HOME_PLAYER && kind <= TRAJ_HOME_NEAREST_RETARGET && p2 != 0)
            m_nEndStep = StepsFor(p2, m_dHomingSpeed);
    }
    // A target that has died counts as none, so the shot keeps its course.
    auto livingTarget = [&]() -> cChara* { return m_lpTarget && !m_lpTarget->m_bDead ? m_lpTarget : nullptr; };
    switch (kind) {
    case TRAJ_AIM_PLAYER:
    case TRAJ_AIM_NEAREST:
    case TRAJ_AIM_TARGET:
        // Aiming happens once. Until the start step the shot only counts; then it turns if there
        // is a target, and the trajectory is over either way.
        if (N == m_nStartStep) {
            cChara* lpTarget = kind == TRAJ_AIM_PLAYER ? &stage.Player()
                               : kind == TRAJ_AIM_NEAREST ? GetNearestChara(*this, stage.m_vFactionCharas.At(p2))
                                                          : livingTarget();
            if (Fresh(lpTarget)) {
                // The centres used below come from the screen rectangles, so the shot's own must
                // be current as well as the target's.
                UpdateScreenRect();
                int direction = 0;
                HomingVelocity(m_dOwnVX, m_dOwnVY, direction, this, ScreenCentreX(), ScreenCentreY(),
                               lpTarget->ScreenCentreX(), lpTarget->ScreenCentreY(), m_dHomingSpeed, m_bScrollSync, 1, 0);
                if (m_bAccel) SplitAcceleration(m_dInertiaX, m_dInertiaY, m_dOwnVX, m_dOwnVY);
            }
            m_bTrajectoryDone = 1;
            return;
        }
        ++m_nStepCount;
        return;
    case TRAJ_HOME_PLAYER:
    case TRAJ_HOME_NEAREST:
    case TRAJ_HOME_TARGET:
    case TRAJ_HOME_NEAREST_RETARGET:
        // Homing acts from the start step up to, but not including, the end step: with 8 and 40 it
        // steers in 32 sub-steps.
        if (N >= m_nEndStep) {
            m_bTrajectoryDone = 1;
            return;
        }
        if (N >= m_nStartStep) {
            // Picked anew in each sub-step. The two nearest kinds may therefore change target in
            // flight, while TRAJ_HOME_TARGET stays with m_lpTarget.
            cChara* lpTarget = kind == TRAJ_HOME_PLAYER ? &stage.Player()
                               : kind == TRAJ_HOME_TARGET ? livingTarget()
                                                          : GetNearestChara(*this, stage.m_vFactionCharas.At(p3));
            if (Fresh(lpTarget)) HomeOn(*lpTarget);
        }
        ++m_nStepCount;
        return;
    case TRAJ_FALL:
        if (N >= m_nStartStep) {
            // The own vertical speed is handed over to gravity. As m_bNoGravity is now 0, Move
            // does not add m_dOwnVY in this same sub-step, which would count it twice.
            m_dVY = m_dOwnVY;
            m_bNoGravity = 0;
            m_bTrajectoryDone = 1;
        }
        ++m_nStepCount;
        return;
    default:
        return;
    }
}

void cShot::HomeOn(cChara& target)
{
    UpdateScreenRect();
    double ax = 0, ay = 0;
    int direction = 0;
    HomingVelocity(ax, ay, direction, this, ScreenCentreX(), ScreenCentreY(), target.ScreenCentreX(),
                   target.ScreenCentreY(), m_dHomingSpeed, m_bScrollSync, 1, 0);
    if (m_bAccel) {
        // With acceleration the shot turns its acceleration toward the target.
        if (m_nStepCount == m_nStartStep) {
            // Only the first homing step sets the velocity directly. Afterwards just the
            // acceleration turns, so the shot bends toward the target instead of snapping to it.
            m_dOwnVX = ax;
            m_dOwnVY = ay;
        }
        SplitAcceleration(m_dInertiaX, m_dInertiaY, ax, ay);
    } else {
        m_dOwnVX = ax;
        m_dOwnVY = ay;
    }
}

void cShot::UpdateSpeed()
{
    // Gravity changes m_dVY, so it has to come before StepY uses it.
    ApplyGravity();
    StepY();
    StepX();
}

void cShot::StepY()
{
    if (m_dInertiaY != 0) m_dVY += m_dInertiaY;
    if (m_dVY != 0) AdvanceY(2);
}

void cShot::StepX()
{
    if (m_dInertiaX != 0) m_dVX += m_dInertiaX;
    if (m_dVX == 0) return;
    double limit = CurrentStage().SpeedLimit();
    m_dVX = std::max(-limit, std::min(limit, m_dVX));
    m_dX += m_dVX;
    ClampShotX();
}

int cShot::ClampShotX()
{
    int field = CurrentStage().m_ScrollX.FieldSize();
    int result = CLAMP_INSIDE;
    if (m_dX < 0) {
        m_dX = 0;
        result = CLAMP_FIELD_EDGE;
    } else if (m_dX + m_nBoxW - 1 >= field) {
        // The last pixel must lie inside the field: with a field of 960 and a width of 16 the
        // greatest position is 944.
        m_dX = field - m_nBoxW;
        result = CLAMP_FIELD_EDGE;
    }
    // Runs even when nothing was clamped, because the position has usually just changed.
    AfterClampX();
    return result;
}

bool cShot::HitsBlock()
{
    if (m_Def.m_bPierceBlock) return false;
    cStagePlay& stage = CurrentStage();
    auto stops = [&](int column, int row) { return stage.CellAt(stage.CellIndex(column, row)).HitKind(m_nSide) != 0; };
    // A box up to 32 pixels wide can touch no more than two columns, so its left and right cells
    // are enough.
    if (m_nBoxW <= 32)
        return stops(m_nCellLeft, m_nCellTop) || stops(m_nCellLeft, m_nCellBottom) || stops(m_nCellRight, m_nCellTop) ||
               stops(m_nCellRight, m_nCellBottom);
    // A wide shot is sampled every 32 pixels, the last sample on its far edge.
    int x = (int)m_dX, y = (int)m_dY;
    // A width of 48 is sampled at 0, 32 and 47. The minimum keeps the last sample on the box, and
    // reaching it ends the loop.
    for (int dy = 0;; dy += 32) {
        int sy = std::min(dy, m_nBoxH - 1);
        for (int dx = 0;; dx += 32) {
            int sx = std::min(dx, m_nBoxW - 1);
            if (stops((x + sx) >> CELL_SHIFT, (y + sy) >> CELL_SHIFT)) return true;
            if (sx == m_nBoxW - 1) break;
        }
        if (sy == m_nBoxH - 1) break;
    }
    return false;
}

// Places the sword against its owner for one sub-step and returns true when it is over, either
// after the last frame or when the owner can no longer be found.
bool cShot::SwordStep()
{
    cStagePlay& stage = CurrentStage();
    cChara* lpOwner = FindCharaById(m_nOwnerId);
    if (!lpOwner) return true;
    cChara& owner = *lpOwner;
    // The sword is placed from the owner's screen rectangle, so that must be current first;
    // players have their own method for it.
    if (owner.IsPlayer()) static_cast<cPlayer&>(owner).UpdatePlayerScreenRect();
    else owner.UpdateScreenRect();
    // Set again each sub-step, as a frame held behind the owner turns it round further down.
    m_nFacing = owner.m_nFacing;
    const cEdSwordType& type = SwordTypeOf(m_Def);
    const cEdSwordPos& f = type.m_vPos.At(m_nSwordFrame);
    int n = m_Def.m_nSize;
    if (m_nStepCount == 0) {
        // A new frame brings its own size.
        m_nBaseSpriteW = m_nBaseBoxW = f.m_nWidth;
        m_nBaseSpriteH = m_nBaseBoxH = f.m_nHeight;
        m_nSpriteW = m_nBoxW = n * f.m_nWidth;
        m_nSpriteH = m_nBoxH = n * f.m_nHeight;
        m_HitRect.Set(0, 0, f.m_nWidth, f.m_nHeight);
        m_HitRect.Scale(n);
    }
    int L = owner.m_nScrLeft, T = owner.m_nScrTop, R = owner.m_nScrRight, B = owner.m_nScrBottom;
    int W = owner.m_nSpriteW, H = owner.m_nSpriteH, w = m_nSpriteW, h = m_nSpriteH;
    // Adding the scroll position turns the owner's screen coordinates back into field coordinates,
    // which m_dX and m_dY use.
    int sx = (int)stage.m_ScrollX.m_dPos, sy = (int)stage.m_ScrollY.m_dPos;
    int x = 0, y = 0;
    switch (f.m_nDirection) {
    case 0:     // 前
        // The sword starts just outside the sprite: a right edge of 131 with the view at 320 gives
        // 452.
        x = owner.m_nFacing ? R + sx + 1 : L + sx - w;
        y = T + H / 2 + sy - h / 2;
        break;
    case 1:     // 後
        m_nFacing = owner.m_nFacing ? 0 : 1;
        x = owner.m_nFacing ? L + sx - w : R + sx + 1;
        y = T + H / 2 + sy - h / 2;
        break;
    case 2:     // 上
        x = L + W / 2 + sx - w / 2;
        y = T + sy - h;
        break;
    default:    // 下
        x = L + W / 2 + sx - w / 2;
        y = B + sy + 1;
        break;
    }
    if (owner.m_nFacing) {
        // The recorded offsets apply as they are when the owner faces left; facing right, the flip
        // flags reverse them. An offset of 5 at size 2 with the flag set moves the sword by -10.
        x += f.m_bFlipX ? -n * f.m_nX : n * f.m_nX;
        y += f.m_bFlipY ? -n * f.m_nY : n * f.m_nY;
    } else {
        x += n * f.m_nX;
        y += n * f.m_nY;
    }
    m_dX = x;
    m_dY = y;
    ClampShotX();
    ClampY(2);
    // One unit of frame time is 6 frames. A time of 2 with 4 sub-steps makes 48, and the 49th call
    // moves on to the next frame.
    if (++m_nStepCount <= f.m_nTime * stage.SubSteps() * 6) return false;
    // A count of 0 also tells the next call to take over the new frame's size.
    m_nStepCount = 0;
    return ++m_nSwordFrame >= type.m_vPos.Count();
}

void cShot::AdvanceFrame()
{
    // A sword's picture follows m_nSwordFrame instead, so its animation is not stepped.
    if (m_bIsShot) m_Anime.Step();
}

void cShot::Draw(DDSURFACEDATA* lpTarget) const
{
    if (m_Def.m_bTransparent) return;
    int n = m_Def.m_nSize;
    if (IsSword()) {
        const cEdSwordPos& f = SwordTypeOf(m_Def).m_vPos.At(m_nSwordFrame);
        bool videoStretch = lpDDCon && g_WorkSurfaces.bVideoStretch;
        // Each sword type has four pictures, two facings in two sets; the second set serves sizes
        // above 1 when video stretching is not in use. Type 3 facing right at size 2 without it
        // gives 12 + 1 + 2 = 15.
        int index = m_Def.m_nMoveType * 4 + m_nFacing + (n > 1 && !videoStretch ? 2 : 0);
        // An index without a picture draws nothing rather than reading past the list.
        if (index < 0 || index >= g_vSwordSurfaces.Count()) return;
        DDSURFACEDATA* lpSword = &g_vSwordSurfaces[index];
        if (n <= 1)
            DDBltFast(lpTarget, m_nScrLeft, m_nScrTop, m_nSpriteW, m_nSpriteH, lpSword, f.m_nSrcX, f.m_nSrcY, DDBLT_KEYED);
        else
            DDBlt(lpTarget, m_nScrLeft, m_nScrTop, m_nSpriteW, m_nSpriteH, lpSword, f.m_nSrcX, f.m_nSrcY, m_nBaseSpriteW,
                  m_nBaseSpriteH, DDBLT_KEYED);
        return;
    }
    int e = m_Anime.GetFrame();
    int g = m_nGraphic;
    // The sheet holds 30 graphics per column, each two cells of 16 pixels wide. Graphic 35 in
    // animation cell 1 is read from x = (2 + 1) * 16 = 48 and y = 5 * 16 = 80.
    int sx = ((g / 30) * 2 + e) * 16, sy = (g % 30) * 16;
    DDSURFACEDATA* lpSheet = &g_SystemSurfaces[SelectSheetSlot(SYSBMP_SHOT + (m_nFacing ? 1 : 0), n > 1)];
    if (n <= 1) DDBltFast(lpTarget, m_nScrLeft, m_nScrTop, 16, 16, lpSheet, sx, sy, DDBLT_KEYED);
    else DDBlt(lpTarget, m_nScrLeft, m_nScrTop, m_nSpriteW, m_nSpriteH, lpSheet, sx, sy, 16, 16, DDBLT_KEYED);
}

// Setup copies m_nControl from the owner, so the shot counts as a player's when its firer has
// control 0.
int cShot::VanishArea() const { return m_nControl == 0 ? VANISH_PLAYER_SHOT : VANISH_ENEMY_SHOT; }
