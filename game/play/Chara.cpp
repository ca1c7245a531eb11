// The character object: copying, reset from a definition, placement, ground and ceiling
// contacts, gravity, HP and SP, and the character tests of the conditions.
#include "game/play/Chara.h"
#include "game/play/StagePlay.h"
#include "game/play/ValueSource.h"
#include "model/ProjectGlobals.h"
#include <algorithm>
#include <cmath>

// The values given are those of size factor 1, kept twice. Scale multiplies the base copy, so
// repeated scaling does not build up: a width of 10 becomes 20 at factor 2 and then 30 at factor
// 3. The rectangle itself changes only with UpdateX and UpdateY.
void cHitRect::Set(int offX, int offY, int w, int h)
{
    nOffX = nBaseOffX = offX;
    nOffY = nBaseOffY = offY;
    nW = nBaseW = w;
    nH = nBaseH = h;
}

void cHitRect::Scale(int factor)
{
    nOffX = factor * nBaseOffX;
    nOffY = factor * nBaseOffY;
    nW = factor * nBaseW;
    nH = factor * nBaseH;
}

cChara::cChara()
{
    m_vVars.Reset(CHARA_VARIABLE_COUNT);
}

cChara::cChara(const cChara& other) : cGameObject(other), cCharaState(other)
{
    // The copied flows still refer to the definition inside the other character, so they must be
    // pointed at the m_Def of this one.
    RelinkFlows();
}

// Returns a character to its starting state, also when the object is used again. The start point
// is only remembered here; PlaceAtCell is what moves the character. With a null lpDef the
// definition already held stays, with any changes play made to it, and HP and SP stay at 0.
void cChara::ResetChara(const cEdChara* lpDef, double initX, double initY, int cloneValue)
{
    cStagePlay& stage = CurrentStage();
    m_nClone = (int16_t)cloneValue;
    m_vTargetedBy.clear();
    m_vAimedShots.clear();
    m_lpTarget = stage.m_vPlayers.empty() ? nullptr : &stage.Player();
    if (m_lpTarget) {
        cVector<cChara*>& list = m_lpTarget->m_vTargetedBy;
        // The target keeps a list of those aiming at it. The search keeps a character that is
        // reset repeatedly from being entered twice.
        if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    }

    m_nFlowSerial = 0;
    std::fill(std::begin(m_bbGroupRunning), std::end(m_bbGroupRunning), 0);
    std::fill(std::begin(m_bbGroupEnded), std::end(m_bbGroupEnded), 0);
    std::fill(std::begin(m_bbGroupStarted), std::end(m_bbGroupStarted), 0);
    m_bGroupEndedPending = m_bFlowRemovalPending = 0;

    m_dInitX = initX;
    m_dInitY = initY;
    m_dImpactX = m_dImpactY = m_dPrevImpactY = 0;
    m_bImpactActive = m_bCarried = 0;
    m_nLastWall = -1;
    m_bInAir = 1;
    m_bJumpCut = m_bJumped = m_bAscentBlocked = m_nAirCount = 0;
    m_lpGroundCell = m_lpLastGroundCell = m_lpGroundCellBefore = nullptr;
    m_bDead = 0;
    ClearContactFlags();
    m_bPushed = m_bRiding = m_nRiddenId = 0;
    m_rcContact = {};
    m_dSavedX = m_dSavedY = m_dSavedRight = m_dSavedBottom = 0;
    m_nHP = m_nSP = 0;
    m_HPGauge = m_SPGauge = {};
    m_vVars.Reset(CHARA_VARIABLE_COUNT);
    m_bVanish = 0;

    if (lpDef) {
        m_Def = *lpDef;
        m_nHP = m_Def.m_nHP;
        m_nSP = m_Def.m_nSP;
    }
    // The values from here on are derived from m_Def, so they have to follow the copy above.
    m_bBlockChara = m_Def.m_nBlock != 0;
    m_bScrollSync = m_Def.m_bAutoScrollSync;
    // The definition counts in units of 16 pixels: a range of 5 becomes 80 pixels.
    m_nSightRange = m_Def.m_nSightRange * 16;
    m_dFriction = m_Def.m_nBrake * 0.01 / stage.m_lpStage->m_dSubSteps2;

    m_nInvincible = 0;
    m_lImmunities.clear();
    StartCharaEffect(m_Effect, m_Def.m_nStartEffect, m_Def.m_nStartEffectMode, m_Def.m_bStartEffectLoop);
    m_nDeathWait = 0;
    SetAnimeSet(m_Def.m_nAnimeSet, 1);
    m_lOverlays.clear();
}

void cChara::PlaceAtCell(int cx, int cy)
{
    m_dX = (cx + FIELD_MARGIN_CELLS) * CELL_SIZE + m_nBaseBoxOffX + 0.5;
    // A larger box is moved left by half of its growth, so it stays centred on the cell. A base
    // width of 30 at factor 2 moves 15 pixels left and covers -15 to 44 instead of 0 to 29.
    m_dX -= (SizeFactor() - 1) * (m_nBaseBoxW / 2);
    ClampX(2);
    KeepInFieldX();
    m_dY = (cy + FIELD_MARGIN_CELLS) * CELL_SIZE + m_nBaseBoxOffY;
    // The position set above holds for factor 1, so the height is corrected from 1 to the real
    // factor.
    AdjustYForScale(SizeFactor(), 1);
    KeepInFieldY();
}

// Growth goes upwards so that the feet keep their height. The first way holds the bottom of the
// box, the second the bottom of the sprite, whose offset to the box grows with the factor too.
// From factor 1 to 2, with a sprite 64 high and an offset of 8, y moves up by 56.
void cChara::AdjustYForScale(int newFactor, int oldFactor)
{
    if (newFactor == oldFactor) return;
    int d = newFactor - oldFactor;
    if (g_System.m_bCompat260) m_dY -= d * m_nBaseBoxH;
    else m_dY = m_dY - d * m_nBaseSpriteH + d * m_nBaseBoxOffY;
    KeepInFieldY();
}

void cChara::SetCentreX(double sx)
{
    // The target is a screen point, but the difference between two screen points is the same in
    // the field, so it can be added to m_dX. A sprite 32 wide at screen x 100 has its centre at
    // 116; asking for 200 adds 84. The screen rectangle must be current.
    m_dX += sx - (m_nScrLeft + m_nSpriteW / 2);
    KeepInFieldX();
}

void cChara::SetCentreY(double sy)
{
    m_dY += sy - (m_nScrTop + m_nSpriteH / 2);
    KeepInFieldY();
}

void cChara::SetCentre(double sx, double sy)
{
    SetCentreX(sx);
    SetCentreY(sy);
}

void cChara::SnapCentre(double sx, double sy, cCommand& command)
{
    SetCentre(sx, sy);
    command.m_dVX = command.m_dVY = 0;
}

void cChara::SnapCentreX(double sx, cCommand& command)
{
    SetCentreX(sx);
    // Snapping on one axis stops the command on both, here and in SnapCentreY.
    command.m_dVX = command.m_dVY = 0;
}

void cChara::SnapCentreY(double sy, cCommand& command)
{
    SetCentreY(sy);
    command.m_dVX = command.m_dVY = 0;
}

void cChara::SavePosition()
{
    m_dSavedX = m_dX;
    m_dSavedY = m_dY;
    m_dSavedRight = m_dRight;
    m_dSavedBottom = m_dBottom;
}

// Puts back the four edges together, so the box stays consistent without being worked out again.
// The screen rectangle is not part of it.
void cChara::RestorePosition()
{
    m_dX = m_dSavedX;
    m_dY = m_dSavedY;
    m_dRight = m_dSavedRight;
    m_dBottom = m_dSavedBottom;
}

void cChara::Land()
{
    m_dVY = m_dInertiaY = 0;
    m_bContactBottom = 1;
    m_nAirCount = m_bInAir = m_bJumped = m_bJumpCut = m_bImpactActive = 0;
    if (!IsPlayer()) m_bAscentBlocked = 0;
    // Puts the bottom edge on the last pixel of the cell above: with cells of 32 pixels, a bottom
    // at 100 moves up 5 to 95. The caller must have found a block under the feet, since a bottom
    // already at 95 would rise a whole cell.
    m_dY -= ((int)m_dBottom & (CELL_SIZE - 1)) + 1;
    KeepInFieldY();
    // The triggers come last, so their flows start with the new position and the landed state.
    StartTriggers({ TRIG_BLOCK, TRIG_BLOCK_VERTICAL, TRIG_BLOCK_BOTTOM });
}

void cChara::HitCeiling()
{
    // Marks the ascent as over, so the jump does not go on against the block.
    m_bJumpCut = m_bJumped = m_bContactTop = m_bAscentBlocked = 1;
    m_dVY = m_dInertiaY = 0;
    // Puts the top edge on the first pixel of the cell below. As in Land, the caller must have
    // found a block, or a box already aligned would drop a whole cell.
    m_dY += CELL_SIZE - ((int)m_dY & (CELL_SIZE - 1));
    KeepInFieldY();
    StartTriggers({ TRIG_BLOCK, TRIG_BLOCK_VERTICAL, TRIG_BLOCK_TOP });
}

void cChara::StopRiding(int bPushed)
{
    m_bRiding = 0;
    // During a knock-back m_dVY holds its speed, which must survive the end of the ride.
    if (m_dImpactY == 0) m_dVY = 0;
    if (bPushed) m_bPushed = 1;
}

bool cChara::IsGrounded() const
{
    return (m_lpGroundCell && m_lpGroundCell->HitKind(m_nSide) != 0) || m_bRiding;
}

void cChara::ApplyCharaGravity()
{
    // An upward knock-back is negative and suspends gravity until it has worn off.
    if (!m_bNoGravity && !m_bRiding && !m_bCarried && m_dImpactY >= 0) m_dVY += CurrentStage().Gravity();
}

void cChara::ApplyImpactY()
{
    if (m_dImpactY != 0) {
        if (IsFlying()) m_dVY += m_dImpactY;
        else if (m_dImpactY > 0 && ((m_lpGroundCell && m_lpGroundCell->HitKind(m_nSide) != 0) || m_bRiding))
            m_dImpactY = 0;
        else m_dVY = m_dImpactY + (m_dVY - m_dPrevImpactY);
    }
    // Must come last, since the next call subtracts exactly this value.
    m_dPrevImpactY = m_dImpactY;
}

void cChara::BeginUpdate()
{
    cStagePlay& stage = CurrentStage();
    stage.m_lpCurChara = this;
    bool flying = IsFlying();
    if (g_System.m_bCompat212) {
        // The old behaviour: only a flying player still rides along with the scroll.
        bool rides = IsPlayer() && flying;
        m_dVX = rides ? stage.m_ScrollX.MovingSpeed() : 0;
        if (flying) m_dVY = rides ? stage.m_ScrollY.MovingSpeed() : 0;
    } else if (m_bScrollSync) {
        m_dVX = stage.m_ScrollX.MovingSpeed();
        if (flying) m_dVY = stage.m_ScrollY.MovingSpeed();
    } else {
        m_dVX = 0;
        // Only a flying character starts with a fresh vertical speed. For the others m_dVY holds
        // the fall or jump in progress and must not be cleared.
        if (flying) m_dVY = 0;
    }
    m_bCarried = 0;
    m_bFrictionX = m_bFrictionY = 1;
    if (m_nFlightChange > 0) --m_nFlightChange;
    // Cleared before the scheduled animations start, so a choice made from here on counts for this
    // sub-step.
    m_bAnimeChosen = 0;
    StartScheduledAnimations();
}

void cChara::TakeVerticalImpulse()
{
    ApplyImpactY();
    // A flying character's own inertia waits until the knock-back has worn off completely.
    if (m_dImpactY == 0 && IsFlying()) {
        ApplyFriction(m_dInertiaY, m_bFrictionY);
        m_dVY += m_dInertiaY;
    }
}

void cChara::CountDownTimers()
{
    if (--m_nInvincible < 1) m_nInvincible = 0;
    for (auto it = m_lImmunities.begin(); it != m_lImmunities.end();) {
        // erase returns the following entry, so the loop steps on only when nothing was removed.
        if (--it->nStepsLeft <= 0) it = m_lImmunities.erase(it);
        else ++it;
    }
}

namespace {
void TowardZero(double& v, double step)
{
    // The limits stop the value at exactly 0 instead of letting it change sign: 0.3 with a step of
    // 0.5 gives 0. Other methods compare the impact with 0 to see whether a knock-back is running.
    if (v > 0) v = std::max(0.0, v - step);
    else if (v < 0) v = std::min(0.0, v + step);
}
} // namespace

void cChara::DecayImpact()
{
    if (m_dImpactX == 0 && m_dImpactY == 0) return;
    double step = 1 / CurrentStage().TimeBase();
    TowardZero(m_dImpactX, step);
    TowardZero(m_dImpactY, step);
}

namespace {
// Adds a to the value within [0, maximum]; the part that was added.
int AddClamped(int32_t& value, long long a, int maximum)
{
    // The sum is formed in 64 bits, so a huge amount is clamped rather than overflowing.
    long long v = value + a;
    if (v > maximum) v = maximum;
    if (v < 0) v = 0;
    value = (int32_t)v;
    return (int)a;
}

void AnimateGauge(cGauge& gauge, int value, int a, int maximum)
{
    // Avoids a division by 0 for a character without HP or SP. The value passed must be the one
    // after the change: 30 of 120 left after a loss of 20 fills 12 of the 50 pixels, with a change
    // of about -8.3.
    if (maximum <= 0) return;
    gauge.nFramesLeft = 120;
    gauge.nFilled = (int)((long long)value * 50 / maximum);
    gauge.dChange = (double)a * 50 / maximum;
    gauge.dChangePerFrame = gauge.dChange / 60;
}
} // namespace

// Returns 1 when no HP are left; the death itself is not carried out here. Without bForce, an
// invincible character ignores damage and also an amount of 0, while healing still works.
int cChara::ChangeHP(int amount, int bForce, int bAnimate)
{
    if (!bForce && amount <= 0 && m_Def.m_nInvincible != 0) return 0;
    long long a = amount;
    // Healing is cut to what is missing, so the gauge shows the real gain: 30 added to 90 of 100
    // counts as 10.
    if (a > 0) a = std::min<long long>(a, (long long)m_Def.m_nHP - m_nHP);
    AddClamped(m_nHP, a, m_Def.m_nHP);
    if (m_nHP <= 0) {
        m_nHP = 0;
        return 1;
    }
    if (bAnimate && a != 0) AnimateGauge(m_HPGauge, m_nHP, (int)a, m_Def.m_nHP);
    return 0;
}

int cChara::ChangeSP(int amount, int bAnimate)
{
    long long a = amount;
    if (a > 0) a = std::min<long long>(a, (long long)m_Def.m_nSP - m_nSP);
    AddClamped(m_nSP, a, m_Def.m_nSP);
    // The 1 means that the character has no SP at all by its definition, not that they have just
    // run out. A cost above the SP left simply ends at 0.
    if (m_Def.m_nSP <= 0) return 1;
    if (bAnimate && a != 0) AnimateGauge(m_SPGauge, m_nSP, (int)a, m_Def.m_nSP);
    return 0;
}

// The gauges read the present HP and SP, so this must be called after those have changed.
void cChara::AnimateGauges(int hpChange, int spChange)
{
    if (hpChange) AnimateGauge(m_HPGauge, m_nHP, hpChange, m_Def.m_nHP);
    if (spChange) AnimateGauge(m_SPGauge, m_nSP, spChange, m_Def.m_nSP);
}

bool cChara::StatusCondition(const cEdCondition& cond)
{
    if (cond.m_cSubject == 2) {
        const cEdStageSettings& stage = *CurrentStage().m_lpStage;
        switch (cond.m_cStatus) {
        case 0: return CompareValues(stage.m_nScrollX, cond.m_sVar, cond.m_cCompare);
        case 1: return CompareValues(stage.m_nScrollY, cond.m_sVar, cond.m_cCompare);
        default: return false;
        }
    }
    cChara* lpWho = cond.m_cSubject == 1 ? m_lpTarget : this;
    // Without a target the condition fails, whichever comparison it asks for.
    if (!lpWho) return false;
    const cEdChara& def = lpWho->m_Def;
    int v;
    switch (cond.m_cStatus) {
    case 1: v = (int8_t)def.m_bTransparent; break;
    case 2: v = (int8_t)def.m_bFixDir; break;
    case 3: v = (int8_t)def.m_nFly; break;
    case 4: v = (int8_t)def.m_nInvincible; break;
    case 5: v = (int8_t)def.m_nGiant; break;
    case 6: v = def.m_bAutoScrollSync; break;
    default: return false;                  // 消滅 is never a state to test
    }
    return CompareValues(v, cond.m_sVar, cond.m_cCompare);
}

bool cChara::FacingCondition(const cEdCondition& cond)
{
    cChara* lpWho = cond.m_cSubject == 1 ? m_lpTarget : this;
    if (!lpWho) return false;
    bool result;
    switch (cond.m_cStatus) {
    case 0: result = lpWho->m_nFacing == 0; break;
    case 1: result = lpWho->m_nFacing == 1; break;
    // On the ground means not flying and either riding or neither jumping nor in the air. The
    // grace before m_bInAir is set therefore still counts as standing.
    case 2: result = !lpWho->m_Def.m_nFly && (lpWho->m_bRiding || (!lpWho->m_bJumped && !lpWho->m_bInAir)); break;
    case 3: result = lpWho->IsPlayer() ? lpWho->IsOnScreen() : lpWho->m_bOnScreen != 0; break;
    default: return false;
    }
    // Only 1 inverts the result; other values leave it as it is.
    return cond.m_cCompare == 1 ? !result : result;
}

// Measures from this character to the player, with the distance given in units of 16 pixels. Axes
// 0 to 2 test across, 3 to 5 up and down, and 6 the straight line between the box centres: a value
// of 3 allows 48 pixels, so centres 30 and 40 apart, a distance of 50, are too far.
bool cChara::DistanceCondition(const cEdCondition& cond)
{
    cPlayer& player = CurrentStage().Player();
    int d = cond.m_nValue * 16;
    bool held;
    if (cond.m_cAxis == 6) {
        double dx = (m_dX + (m_nBoxW >> 1)) - (player.m_dX + (player.m_nBoxW >> 1));
        double dy = (m_dY + (m_nBoxH >> 1)) - (player.m_dY + (player.m_nBoxH >> 1));
        held = std::sqrt(dx * dx + dy * dy) <= d;
    } else if (cond.m_cAxis <= 5) {
        UpdateScreenRect();
        bool right = m_nFacing == 1;
        int back = 0, front = 0, both = 0;
        switch (cond.m_cAxis) {
        case 0: case 3: back = front = d; both = 1; break;
        // Axes 1 and 4 fill front for a character facing right and back for one facing left; axes
        // 2 and 5 do the reverse. The facing decides this for the vertical test as well.
        case 1: case 4: (right ? front : back) = d; break;
        default:        (right ? back : front) = d; break;
        }
        if (cond.m_cAxis < 3)
            held = InRange(m_nScrLeft, m_nSpriteW, player.m_nScrLeft, player.m_nScrRight, player.m_nBoxOffX, back,
                           front, both);
        else
            held = InRange(m_nScrTop, m_nSpriteH, player.m_nScrTop, player.m_nScrBottom, player.m_nBoxOffY, back,
                           front, both);
    } else {
        return false;
    }
    switch (cond.m_cCompare) {
    case 0: return held;
    case 1: return !held;
    default: return false;
    }
}

const cKeyHistories& cChara::KeyInput() const
{
    // A character whose m_nControl is not 0 reads input 0, whatever its player number.
    return CurrentStage().KeyHistoriesOf(m_nControl == 0 ? m_nPlayerNo : 0);
}

double GetOriginX(const cEdChara& def, int i, int bFacingRight)
{
    // Clone 0 gets only the fixed offset. With 10 per clone and an offset of 5, clone 2 is at 25,
    // or at -25 when mirrored.
    double x = i * def.m_nOffsetXPerClone + def.m_nOffsetX;
    return bFacingRight == 1 && def.m_bFlipOffsetX ? -x : x;
}

double GetOriginY(const cEdChara& def, int i, int bFacingRight)
{
    double y = i * def.m_nOffsetYPerClone + def.m_nOffsetY;
    return bFacingRight == 1 && def.m_bFlipOffsetY ? -y : y;
}

// A dead character fails whatever the filter says. nId is compared with the ID of the definition,
// which several characters can share, and nExcludeObjectId with that of the single object.
bool PassesFilter(const cChara& chara, const cCharaFilter& filter)
{
    if (filter.bById && chara.m_Def.m_nId != filter.nId) return false;
    if (chara.m_bDead) return false;
    if (filter.bExcludeId && chara.m_nId == filter.nExcludeObjectId) return false;
    if (filter.bExcludeInvincibleHit && chara.m_Def.m_nInvincible == 1) return false;
    if (filter.bExcludeInvincibleThrough && chara.m_Def.m_nInvincible == 2) return false;
    if (filter.bExcludeBlock && chara.IsBlockChara()) return false;
    return true;
}
