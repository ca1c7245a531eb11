// cGameObject: the run-time base of every object that moves on a stage (characters, items, shots
// and swords). It holds the object's identity, position and velocities in field pixels, its
// collision box and sprite box, its rectangle on the screen and the cells it covers, and the
// movement mathematics that characters, commands and shots share. Every quantity is per sub-step.
#pragma once
#include "core/AnimePlayer.h"
#include <cstdint>

class cChara;
class cCommand;
class cEdVanishArea;

// A rectangle of doubles, every edge inclusive.
struct cRectD {
    double dLeft, dTop, dRight, dBottom;
};

inline bool RectHit(const cRectD& a, const cRectD& b)
{
    return a.dLeft <= b.dRight && a.dRight >= b.dLeft && a.dTop <= b.dBottom && a.dBottom >= b.dTop;
}

const int32_t LIFE_UNLIMITED = 2147483647;

// Flight modes: 0 passes through blocks, 1 hits blocks, 2 dies on blocks.
enum FlightMode { FLIGHT_THROUGH, FLIGHT_HIT, FLIGHT_DIE };

// Results of the clamps and moves: inside, beyond the camera's range, beyond the stage proper,
// at the field's edge; vertically the far side adds 3.
enum ClampResult {
    CLAMP_INSIDE, CLAMP_BEYOND_VIEW, CLAMP_BEYOND_STAGE, CLAMP_FIELD_EDGE, CLAMP_BEYOND_VIEW_FAR,
    CLAMP_BEYOND_STAGE_FAR, CLAMP_FIELD_EDGE_FAR
};

// What the characters' moves report besides the clamp results: out at the field's side, fallen
// out of the stage, a flying character out at the field's top or bottom.
enum StepResult { STEP_OUT_SIDE = 4, STEP_FELL_OUT = 7, STEP_OUT_VERTICAL = 8 };

class cGameObject {
public:
    cGameObject() = default;
    virtual ~cGameObject() = default;

    // Size factor (巨大化): boxes and sprite become factor x their base values, the horizontal
    // centre stays.
    virtual void SetScale(int newFactor, int oldFactor);
    virtual void ScaleHitRects(int factor)                          {}
    virtual void AdjustYForScale(int newFactor, int oldFactor)      {}
    virtual void UpdateHitRectsX()                                  {}
    virtual void UpdateHitRectsY()                                  {}
    // Centre placement at a screen point; the Snap forms also stop the given command's motion.
    virtual void SetCentre(double sx, double sy)                    {}
    virtual void SnapCentre(double sx, double sy, cCommand& command) {}
    virtual void SetCentreX(double sx)                              {}
    virtual void SnapCentreX(double sx, cCommand& command)          {}
    virtual void SetCentreY(double sy)                              {}
    virtual void SnapCentreY(double sy, cCommand& command)          {}

    void Setup(int id, int controlKind, int playerNumber, int faction, int graphicIndex, const cVector<cAnime>* lpAnimes,
               int animation, int boxOffsetX, int boxOffsetY, int boxWidth, int boxHeight, int spriteWidth,
               int spriteHeight, int facing, int flightMode, int cloneValue);
    void SetFlightMode(int mode);

    // Clamp to the camera's range (mode 0), the stage proper (1) or the field (2); ClampResult.
    int  ClampX(int mode);
    int  ClampY(int mode);
    // The velocity within the speed limit, the move, then the clamp.
    int  AdvanceX(int mode);
    int  AdvanceY(int mode);
    void ApplyGravity();
    void ApplyFriction(double& v, int bEnabled) const;

    void UpdateScreenRect();
    bool IsOnScreen() const;
    bool IsOnScreenAxes(int bIgnoreX, int bIgnoreY) const;
    bool IsInside(int bWholeField) const;
    bool IsBeyondVanishArea(const cEdVanishArea& area) const;
    bool TouchesSolidCell() const;

    int    FacingSign() const               { return m_nFacing ? 1 : -1; }
    cRectD Rect() const                     { return { m_dX, m_dY, m_dRight, m_dBottom }; }
    // Centre of the screen rectangle (integer halving), the reference of searches and homing.
    int    ScreenCentreX() const            { return m_nScrLeft + m_nSpriteW / 2; }
    int    ScreenCentreY() const            { return m_nScrTop + m_nSpriteH / 2; }

    int32_t     m_nId         = 0;          // unique within one run of a stage
    int32_t     m_nLife       = 0;          // sub-steps left; LIFE_UNLIMITED
    int32_t     m_nFacing     = 0;          // 1 right, 0 left
    int16_t     m_nClone      = 0;          // 分身値: index among the clones of one placed character
    int32_t     m_nGraphic    = 0;          // cell index of the image in its sheet
    cAnimePlayer m_Anime;
    int32_t     m_nScrLeft    = 0;          // sprite on the screen, inclusive
    int32_t     m_nScrTop     = 0;
    int32_t     m_nScrRight   = 0;
    int32_t     m_nScrBottom  = 0;
    int32_t     m_nBoxOffX    = 0;          // collision box inside the sprite, current size
    int32_t     m_nBoxOffY    = 0;
    int32_t     m_nSpriteW    = 0;
    int32_t     m_nSpriteH    = 0;
    int32_t     m_nBaseBoxOffX = 0;         // the same at size factor 1
    int32_t     m_nBaseBoxOffY = 0;
    int32_t     m_nBaseSpriteW = 0;
    int32_t     m_nBaseSpriteH = 0;
    int32_t     m_nControl    = 0;          // 0 player-controlled, 1 computer-controlled
    int32_t     m_nPlayerNo   = 0;
    int32_t     m_nSide       = 0;          // faction (勢力)
    double      m_dX          = 0;          // collision box, field pixels
    double      m_dY          = 0;
    double      m_dRight      = 0;          // x + box width - 1
    double      m_dBottom     = 0;
    int32_t     m_nCellLeft   = 0;          // the box's edges >> 5
    int32_t     m_nCellTop    = 0;
    int32_t     m_nCellRight  = 0;
    int32_t     m_nCellBottom = 0;
    double      m_dVX         = 0;          // pixels per sub-step
    double      m_dVY         = 0;
    double      m_dInertiaX   = 0;          // 慣性, added each sub-step and worn down by friction
    double      m_dInertiaY   = 0;
    double      m_dFriction   = 0;          // per sub-step
    int32_t     m_bFrictionX  = 0;          // friction acts this sub-step
    int32_t     m_bFrictionY  = 0;
    int32_t     m_bScrollSync = 0;          // rides along with the automatic scroll
    int32_t     m_nBoxW       = 0;          // collision box, current size
    int32_t     m_nBoxH       = 0;
    int32_t     m_nBaseBoxW   = 0;
    int32_t     m_nBaseBoxH   = 0;
    int32_t     m_bNoGravity  = 0;          // flying
    uint8_t     m_nFlightMode = 0;          // FlightMode
    int32_t     m_bActive     = 0;          // takes part this sub-step
    int32_t     m_bOnScreen   = 0;
    uint8_t     m_bAppearLatch = 0;         // the appearance conditions held once

protected:
    void AfterClampX();
    void AfterClampY();
};

// Per-second data values as per-sub-step values.
double PerSecondToPerSubStep(double value);
// Upward speed per sub-step of a jump to h pixels; a player-controlled object jumps a little lower.
double JumpVelocity(double h, int controlKind);
// Tenths of a second to the top of a jump of the given half blocks, truncated, plus one.
int    JumpTime(int halfBlocks, int controlKind);
// One axis of the range tests: whether [a, a + size] widened by back and front meets the span.
bool   InRange(int a, int size, int otherStart, int otherEnd, int margin, int back, int front, int bUseFullExtent);
// Circular motion: velocity and acceleration at the phase, which then moves on by step.
double OscillationVelocity(int amplitude, int rate, double& accumulator, double step, double offset);
double OscillationAcceleration(int amplitude, int rate, double& accumulator, double step, double offset);

// Velocity from (fromX, fromY) toward (toX, toY) at speed, corrected for the automatic scroll;
// direction 1 left, 2 right, 0 neither. Returns 1 when stopAtTarget is set and the target is
// within one step.
int HomingVelocity(double& outVx, double& outVy, int& outDirection, const cGameObject* lpMover, double fromX,
                   double fromY, double toX, double toY, double speed, int bRelative, int bNoFlee, int bStopAtTarget);
