// cShot: a shot or a sword at run time, with its own copy of the shot definition it was made
// from. The stage holds every shot in one list and per faction in pointer lists. A shot flies
// along its trajectory (straight, aimed, homing, a wave or a fall) for its range and lifetime; a
// sword follows its owner through the position frames of its sword type.
#pragma once
#include "game/play/Chara.h"
#include "model/EdShot.h"

struct DDSURFACEDATA;

// Trajectory kinds (移動タイプ).
enum ShotTrajectory {
    TRAJ_STRAIGHT, TRAJ_AIM_PLAYER, TRAJ_AIM_NEAREST, TRAJ_AIM_TARGET, TRAJ_HOME_PLAYER, TRAJ_HOME_NEAREST,
    TRAJ_HOME_TARGET, TRAJ_HOME_NEAREST_RETARGET, TRAJ_WAVE, TRAJ_FALL, SHOT_TRAJECTORY_COUNT
};

// The firing record of one clone: filled by the firing command, completed by the pattern, read
// when an object is spawned. Speeds are pixels per frame, positions field pixels.
struct cFireSpec {
    int16_t nClone = 0;
    double  dSpeed = 0;
    int32_t nAngle = 0;
    int32_t nDistance = 0;              // half blocks
    int32_t nLifetime = 0;              // tenths of a second
    double  dVX = 0, dVY = 0;
    int32_t nX = 0, nY = 0;             // the object spawned now
    int32_t nBaseX = 0, nBaseY = 0;     // the first object of the row
    int32_t nStepX = 0, nStepY = 0;     // between the objects of a row
    int32_t nColumnStepX = 0, nColumnStepY = 0;
    int32_t nWidth = 0, nHeight = 0;
    int32_t nOffsetX = 0, nOffsetY = 0;
    int32_t nDirection = 0;             // direction code
};

class cShot final : public cGameObject {
public:
    cShot() = default;
    // A shot leaves the list of its target's aimed shots.
    ~cShot() override;
    cShot(const cShot&) = delete;
    cShot& operator=(const cShot&) = delete;

    // A shot (bSword 0) fired with spec, or a sword swung by its owner (spec: the clone only).
    void Setup(int id, const cChara& owner, int bSword, const cEdShot& def, const cFireSpec& spec);
    void ScaleHitRects(int factor) override;
    void AdjustYForScale(int newFactor, int oldFactor) override;
    void UpdateHitRectsX() override         { m_HitRect.UpdateX(m_dX); }
    void UpdateHitRectsY() override         { m_HitRect.UpdateY(m_dY); }

    // True when the shot must be removed: its trajectory step, lifetime and range; a sword's frame.
    bool Move();
    // The speed changes of the sub-step (gravity once it falls) and the two axis steps.
    void UpdateSpeed();
    void StepX();
    void StepY();
    // The horizontal clamp to the field; CLAMP_FIELD_EDGE when clamped.
    int  ClampShotX();
    // True when the shot touches a map cell that stops it.
    bool HitsBlock();
    // A frame of the shot's animation (the play step's end of a frame).
    void AdvanceFrame();
    void Draw(DDSURFACEDATA* lpTarget) const;
    // The vanish area of the shot: the player's shots or the others'.
    int  VanishArea() const;
    // The acceleration along a direction, per sub-step.
    void SplitAcceleration(double& outX, double& outY, double vx, double vy) const;
    bool IsSword() const                    { return m_bIsShot == 0; }
    // A character a sword or a piercing shot already hit.
    bool HasHit(int charaId) const;
    void ForgetTarget();

    int32_t m_nOwnerId = 0;
    int32_t m_bIsShot = 1;              // 0: a sword
    int32_t m_nRangeSteps = 0;
    int32_t m_nLifeSteps = 0;
    int32_t m_nStepCount = 0;           // shot: trajectory steps; sword: sub-steps of the frame
    int32_t m_nSwordFrame = 0;
    double  m_dAccel = 0;
    double  m_dHomingSpeed = 0;
    double  m_dOwnVX = 0, m_dOwnVY = 0;
    int32_t m_bAccel = 0;
    int32_t m_nStartStep = 0, m_nEndStep = 0;
    int32_t m_bTrajectoryDone = 0;
    double  m_dWavePhase = 0;
    double  m_dWaveSin = 0, m_dWaveCos = 0;
    cHitRect m_HitRect = {};            // hits characters
    cVector<int32_t> m_vHitIds;         // characters hit by a sword or a piercing shot
    int32_t m_bRemove = 0;              // flagged by the hit resolution
    cEdShot m_Def;
    cChara* m_lpTarget = nullptr;

private:
    bool SwordStep();
    void CarriedVelocity(bool bVertical);
    void Trajectory();
    void HomeOn(cChara& target);
};

// The owner or any character of the stage with that object id: the players first.
cChara* FindCharaById(int id);
