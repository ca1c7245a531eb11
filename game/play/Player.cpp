// The player character: set-up from its placed record, flight switching with the collision
// rectangles of each state, the camera that follows it, its moves, its update and its jump whose
// height the key controls.
#include "game/play/CommandKinds.h"
#include "game/play/Interpreter.h"
#include "game/play/StagePlay.h"
#include "model/ProjectGlobals.h"
#include <algorithm>
#include <cmath>

namespace {
// The colour of a hit-range display choice 0 .. 7.
int HitRangeColor(int choice)
{
    // The mask keeps the choice within 0 to 7, so the colours run from 208 to 236 in steps of 4.
    // Choice 3 gives 220, and 9 wraps round to 1 and gives 212.
    return 208 + 4 * (choice & 7);
}

// A rectangle of the given size centred in the 32 x 32 sprite (or standing on its bottom),
// relative to the collision box's top-left corner.
void PlaceInSprite(cHitRect& rect, const cGameObject& object, int w, int h, bool bottom)
{
    // The sprite's middle lies at 16 - m_nBoxOffX from the box's left edge. With a box offset of 4
    // and a width of 16 the rectangle starts at 16 - 4 - 8 = 4.
    int offX = 16 - object.m_nBoxOffX - w / 2;
    int offY = bottom ? 32 - object.m_nBoxOffY - h : 16 - object.m_nBoxOffY - h / 2;
    rect.Set(offX, offY, w, h);
}
} // namespace

void cPlayer::SetupPlayer(int id, const cEdChara& def, double initX, double initY)
{
    cEdChara placed = def;
    // A size of 0 counts as 1. Only the local copy is changed, so the caller's record keeps its 0.
    if (placed.m_nGiant == 0) placed.m_nGiant = 1;
    ResetChara(&placed, initX, initY, 0);
    const cEdStageSettings& stage = *CurrentStage().m_lpStage;
    bool flying = placed.m_nFly != 0;
    int w = flying ? stage.m_nPlayerFlyBlockW : stage.m_nPlayerWalkBlockW;
    int h = flying ? stage.m_nPlayerFlyBlockH : stage.m_nPlayerWalkBlockH;
    bool bottom = (flying ? stage.m_nPlayerFlyBlockPos : stage.m_nPlayerWalkBlockPos) == 1;
    // The box is centred across the sprite: a width of 24 gives an offset of 4. Vertically, a
    // height of 28 gives 4 when standing on the sprite's bottom and 2 when centred.
    Setup(id, placed.m_nControl, placed.m_nPlayerNo, placed.m_nSide, placed.m_nGraphic, nullptr, 0, (32 - w) / 2,
          bottom ? 32 - h : (32 - h) / 2, w, h, 32, 32, 1, 0, 0);
    // No rescaling is asked for here, because the size factor is handed to SetScale on the next
    // line.
    SetFlying(placed.m_nFly, 0);
    SetScale(SizeFactor(), 1);
    m_dBlockFactor = 0;
    m_nFacing = m_nFacingBefore = placed.m_bFaceRight ? 1 : 0;
    m_nJumpHold = m_bNoJump = 0;
    m_nBlockEffect = m_nBlockTime = m_nBlockItemWait = 0;
    m_bJumpReady = 1;
    m_dDecelUnit = 4 / CurrentStage().TimeBase();
    // SetFlying has already built this list, but before SetScale ran. It is built again so that it
    // shows the sizes that hold afterwards.
    RebuildHitDisplay();
    m_vTouchedItems.clear();
    m_vPendingFlowChanges.clear();
    BuildFlows(m_Def.m_vFlow, m_nFacing, 0, 0);
}

// Chooses the flying or walking box and writes it unscaled into both the base and the current
// fields. A caller that needs the enlarged box has to multiply the current fields itself, as
// SetFlying does when bRescale is set.
void cPlayer::SetBoxForState()
{
    const cEdStageSettings& stage = *CurrentStage().m_lpStage;
    bool flying = IsFlying();
    int w = flying ? stage.m_nPlayerFlyBlockW : stage.m_nPlayerWalkBlockW;
    int h = flying ? stage.m_nPlayerFlyBlockH : stage.m_nPlayerWalkBlockH;
    bool bottom = (flying ? stage.m_nPlayerFlyBlockPos : stage.m_nPlayerWalkBlockPos) == 1;
    m_nBoxW = m_nBaseBoxW = w;
    m_nBoxH = m_nBaseBoxH = h;
    m_nBoxOffX = m_nBaseBoxOffX = (32 - w) / 2;
    m_nBoxOffY = m_nBaseBoxOffY = bottom ? 32 - h : (32 - h) / 2;
    m_nSpriteW = m_nBaseSpriteW = 32;
    m_nSpriteH = m_nBaseSpriteH = 32;
}

// The steps build on each other: the flight mode decides which box is used, the box offsets decide
// where the hit rectangles lie, and scaling comes after both. The clamps and the display list then
// work from the final sizes.
void cPlayer::SetFlying(int mode, int bRescale)
{
    const cEdStageSettings& stage = *CurrentStage().m_lpStage;
    // Read before SetFlightMode changes it, so that a real switch can be told from setting the
    // same mode again, which leaves speed and m_nFlightChange alone.
    int wasFlying = m_bNoGravity;
    m_Def.m_nFly = (uint8_t)mode;
    SetFlightMode(mode);
    if (m_bNoGravity != wasFlying) m_nFlightChange = 2;
    // Leaving flight drops speed and inertia on both axes, so the fall starts from rest. Taking
    // off keeps them.
    if (wasFlying && !m_bNoGravity) m_dVX = m_dVY = m_dInertiaX = m_dInertiaY = 0;

    // Has to run before the PlaceInSprite calls, which read the new box offsets from this object.
    SetBoxForState();
    bool flying = IsFlying();
    switch (m_Def.m_nBodyHitArea) {
    case 0:
        PlaceInSprite(m_Body, *this, flying ? stage.m_nPlayerFlyCharaW : stage.m_nPlayerWalkCharaW,
                      flying ? stage.m_nPlayerFlyCharaH : stage.m_nPlayerWalkCharaH,
                      (flying ? stage.m_nPlayerFlyCharaPos : stage.m_nPlayerWalkCharaPos) == 1);
        break;
    // Area 1 makes the body the same rectangle as m_ShotRect below. Values above 2 take the whole
    // sprite.
    case 1:  PlaceInSprite(m_Body, *this, stage.m_nPlayerShotW, stage.m_nPlayerShotH, false); break;
    case 2:  PlaceInSprite(m_Body, *this, stage.m_nPlayerShotCharaW, stage.m_nPlayerShotCharaH, false); break;
    default: PlaceInSprite(m_Body, *this, 32, 32, false); break;
    }
    PlaceInSprite(m_ShotRect, *this, stage.m_nPlayerShotW, stage.m_nPlayerShotH, false);
    PlaceInSprite(m_ItemRect, *this, stage.m_nPlayerItemW, stage.m_nPlayerItemH, false);
    // Only the current fields grow; the base fields stay unscaled. With a factor of 2 a 24 x 32
    // box at offset 4 becomes 48 x 64 at offset 8.
    if (bRescale) {
        int f = SizeFactor();
        m_nBoxW *= f;
        m_nBoxH *= f;
        m_nBoxOffX *= f;
        m_nBoxOffY *= f;
        m_nSpriteW *= f;
        m_nSpriteH *= f;
        ScaleHitRects(f);
    }
    // The position has not moved, but the box may have changed size, so what normally follows a
    // clamp is run again for both axes.
    AfterClampX();
    AfterClampY();
    RebuildHitDisplay();
}

void cPlayer::RebuildHitDisplay()
{
    const cEdStageSettings& stage = *CurrentStage().m_lpStage;
    // The rows here and the pointers in rects must stand in the order of HitRangeKind, as both are
    // indexed by k.
    struct { int nMode; int nColor; } settings[HIT_RANGE_KIND_COUNT] = {
        { stage.m_nPlayerBlockDisplay, stage.m_nPlayerBlockColor },
        { stage.m_nPlayerCharaDisplay, stage.m_nPlayerCharaColor },
        { stage.m_nPlayerItemDisplay, stage.m_nPlayerItemColor },
        { stage.m_nPlayerShotDisplay, stage.m_nPlayerShotColor },
    };
    const cHitRect* rects[HIT_RANGE_KIND_COUNT] = { nullptr, &m_Body, &m_ItemRect, &m_ShotRect };
    for (int k = 0; k < HIT_RANGE_KIND_COUNT; ++k) {
        cHitRangeDisplay& entry = m_HitDisplay[k];
        // The list is sorted by area at the end, so an entry's place no longer tells its kind;
        // nKind does.
        entry.nKind = k;
        entry.nMode = settings[k].nMode;
        entry.nColor = HitRangeColor(settings[k].nColor);
        if (rects[k]) {
            entry.nOffX = rects[k]->nOffX;
            entry.nOffY = rects[k]->nOffY;
            entry.nW = rects[k]->nW;
            entry.nH = rects[k]->nH;
        } else {
            // The collision box is what the other offsets are measured from, so its own offset is
            // 0 and its size is read straight from the object.
            entry.nOffX = entry.nOffY = 0;
            entry.nW = m_nBoxW;
            entry.nH = m_nBoxH;
        }
        entry.nBlink = 0;
    }
    // Larger ones first, so that smaller ones are drawn on top.
    std::stable_sort(std::begin(m_HitDisplay), std::end(m_HitDisplay),
                     [](const cHitRangeDisplay& a, const cHitRangeDisplay& b) { return a.nW * a.nH > b.nW * b.nH; });
}

void cPlayer::ScaleHitRects(int factor)
{
    m_Body.Scale(factor);
    m_ShotRect.Scale(factor);
    m_ItemRect.Scale(factor);
}

void cPlayer::UpdateHitRectsX()
{
    m_Body.UpdateX(m_dX);
    m_ShotRect.UpdateX(m_dX);
    m_ItemRect.UpdateX(m_dX);
}

void cPlayer::UpdateHitRectsY()
{
    m_Body.UpdateY(m_dY);
    m_ShotRect.UpdateY(m_dY);
    m_ItemRect.UpdateY(m_dY);
}

namespace {
// The camera keeps the player in the middle of the view, within the limits, on an axis that does
// not scroll by itself.
void FollowWithCamera(cScroll& axis, double pos, int boxSize)
{
    // An axis that scrolls by itself is left to cScroll::Advance; following the player as well
    // would overwrite its position.
    if (axis.m_bAuto) return;
    // Puts the middle of the box in the middle of the view. With a view of 640, a box of 32 and
    // the player at 1000 the view starts at 1000 - (320 - 16) = 696.
    axis.m_dPos = pos - (axis.m_nView / 2 - boxSize / 2);
    if (axis.m_dPos < axis.m_nLower) axis.m_dPos = axis.m_nLower;
    // The view's far edge may not pass the upper limit: with a limit of 1600 and a view of 640 it
    // starts at 960 at the latest.
    if (axis.m_dPos + axis.m_nView > axis.m_nUpper) axis.m_dPos = axis.m_nUpper - axis.m_nView;
}
} // namespace

int cPlayer::KeepInFieldX()
{
    // The camera is moved first, from the position before ClampX. The returned code is the clamp's
    // alone.
    FollowWithCamera(CurrentStage().m_ScrollX, m_dX, m_nBoxW);
    return ClampX(IsFlying() ? 0 : 1);
}

int cPlayer::KeepInFieldY()
{
    FollowWithCamera(CurrentStage().m_ScrollY, m_dY, m_nBoxH);
    return ClampY(IsFlying() ? 0 : 1);
}

// Works out the sprite's rectangle on the screen, hence the box offset is taken off. At 100.6 with
// the view at 50.9 and no offset, an automatic axis gives 100 - 50 = 50, while a following one
// cuts off 49.7 to 49.
void cPlayer::UpdatePlayerScreenRect()
{
    const cStagePlay& stage = CurrentStage();
    // On an axis that scrolls by itself the player moves by whole pixels with the background.
    if (stage.m_ScrollX.m_bAuto) m_nScrLeft = (int)m_dX - (int)stage.m_ScrollX.m_dPos - m_nBoxOffX;
    else m_nScrLeft = (int)(m_dX - stage.m_ScrollX.m_dPos - m_nBoxOffX);
    if (stage.m_ScrollY.m_bAuto) m_nScrTop = (int)m_dY - (int)stage.m_ScrollY.m_dPos - m_nBoxOffY;
    else m_nScrTop = (int)(m_dY - stage.m_ScrollY.m_dPos - m_nBoxOffY);
    // Right and bottom are the last pixels inside the sprite: a left edge of 100 and a width of 32
    // give 131.
    m_nScrRight = m_nScrLeft + m_nSpriteW - 1;
    m_nScrBottom = m_nScrTop + m_nSpriteH - 1;
}

bool cPlayer::IsNewItem(int itemId) const
{
    return std::find(m_vTouchedItems.begin(), m_vTouchedItems.end(), itemId) == m_vTouchedItems.end();
}

// Takes out every entry with this id, since AddTouchedItem does not check for duplicates. An id
// that is not in the list changes nothing.
void cPlayer::ForgetItem(int itemId)
{
    m_vTouchedItems.erase(std::remove(m_vTouchedItems.begin(), m_vTouchedItems.end(), itemId), m_vTouchedItems.end());
}

int cPlayer::StepX()
{
    // An impact replaces the horizontal speed outright and leaves the inertia as it is; friction
    // and block effects apply only without one.
    if (m_dImpactX != 0) {
        m_dVX = m_dImpactX;
    } else if (m_dInertiaX != 0) {
        ApplyFriction(m_dInertiaX, m_bFrictionX);
        if (m_nBlockEffect == BLOCK_EFFECT_SPEED && m_nBlockTime > 0) {
            // A factor below 1 gives a negative change and brakes harder, one above 1 adds to the
            // inertia, and exactly 1 changes nothing. A factor of 0.5 takes half a unit off, a
            // factor of 3 adds two.
            double change = PerSecondToPerSubStep(m_dDecelUnit) * (m_dBlockFactor - 1);
            if (m_dInertiaX > 0) {
                m_dInertiaX += change;
                // Braking stops at zero and never turns the player round: inertia of 0.1 with a
                // change of -0.3 ends at 0, not -0.2.
                if (m_dInertiaX < 0) m_dInertiaX = 0;
            } else if (m_dInertiaX < 0) {
                m_dInertiaX -= change;
                if (m_dInertiaX > 0) m_dInertiaX = 0;
            }
        }
        m_dVX += m_dInertiaX;
    }
    double limit = CurrentStage().SpeedLimit();
    // The limit applies in both directions and to impact speed too, before the position is
    // changed.
    m_dVX = std::max(-limit, std::min(limit, m_dVX));
    m_dX += m_dVX;
    KeepInFieldX();
    return 0;
}

int cPlayer::StepY()
{
    TakeVerticalImpulse();
    int result = AdvanceY(IsFlying() ? 0 : 2);
    KeepInFieldY();
    // The test uses the result of AdvanceY, not that of KeepInFieldY. A flying player at the far
    // edge gets the plain result and does not fall out.
    if (!IsFlying() && (result == CLAMP_BEYOND_STAGE_FAR || result == CLAMP_FIELD_EDGE_FAR)) return STEP_FELL_OUT;
    return result;
}

// Runs one sub-step of the player's flows and returns true when the player is finished, either
// because RunFlows says so or because no hit points are left.
bool cPlayer::Update(int bDeathFlowsOnly)
{
    // With no current flow, Jump finds no key conditions and takes the key as not being asked for.
    CurrentStage().m_lpCurFlow = nullptr;
    m_bJumpHandled = 0;
    BeginUpdate();
    if (!RunFlows(bDeathFlowsOnly)) return true;
    // The flow changes of items taken while its flows ran, in the order they were taken.
    cVector<cEdCommand> changes;
    // Swapping empties the member list before the loop, so a change queued while these are applied
    // waits for a later update instead of disturbing the loop.
    changes.swap(m_vPendingFlowChanges);
    for (const cEdCommand& change : changes) ApplyItemFlowChange(*this, change);
    FinishFlowUpdate();
    ++m_nUpdateCount;
    SelectBasicAnimation();
    // No jump command was handled in this update, which counts as letting go of the key, so the
    // next one can start a fresh jump.
    if (!m_bJumpHandled) {
        m_nJumpHold = 0;
        m_bJumpReady = 1;
        m_bAscentBlocked = 0;
    }
    return m_nHP <= 0;
}

// Handles one sub-step of a jump command. m_nJumpHold measures how long the key is down: the jump
// starts within the first frame of the hold, ends its longest rise at m_nTime, and is cut if the
// key is released sooner.
void cPlayer::Jump(cCommand& command)
{
    if (IsFlying() || m_bJumpHandled) return;
    cStagePlay& stage = CurrentStage();
    const cEdCommand& def = *command.m_lpDef;
    const cFlow* lpFlow = stage.m_lpCurFlow;
    const cVector<cEdKeyCond>* lpKeys = lpFlow ? &lpFlow->m_lpDef->m_vKeyCond : nullptr;
    bool hasKeys = lpKeys && !lpKeys->empty();
    int mode = def.m_vParam.At(0);
    bool held = true;
    // Only modes 1 and 2 look at the key, and they read the last key condition of the running
    // flow. Without any condition they count as not held; other modes always count as held.
    if (mode == 1 || mode == 2) held = hasKeys && KeyConditionHoldsNow(KeyInput(), lpKeys->back());
    if (mode == 2) {
        // The height follows the run-up: the inertia speed between the two given speeds.
        double b10 = 10.0 * stage.TimeBase();
        // The parameters are tenths of a pixel per frame, turned into pixels per sub-step: 80 at a
        // time base of 4 gives 2.
        double s1 = def.m_vParam.At(1) / b10, s2 = def.m_vParam.At(3) / b10;
        double v = std::fabs(m_dInertiaX);
        int high = def.m_vParam.At(2), low = def.m_vParam.At(4);
        // The division is reached only when v is below s1, so s1 cannot be 0 there. With high 5,
        // low 2, s1 4 and v 2, and s2 below 2, the result is 3 * 2 / 4 + 2 = 3.5, cut to 3. The
        // next line takes it in units of 16 pixels, so 48.
        int height = v >= s1 ? high : v <= s2 ? low : (int)((high - low) * v / s1 + low);
        command.m_dSpeed = JumpVelocity(height * 16.0, m_nControl);
    }
    int b = stage.SubSteps();
    // If the key is held while m_bNoJump is set, neither branch runs and the hold count stands
    // still.
    if (held && !m_bNoJump) {
        ++m_nJumpHold;
        // Tested for equality, so the end of the rise is handled once per hold. The other branch
        // starts a jump only while the count is at most one frame of sub-steps, so a key kept down
        // from earlier does not start one late.
        if (m_nJumpHold == command.m_nTime) {
            if ((!m_bJumpCut || m_bRiding) && m_bJumpReady && !m_bAscentBlocked && (m_dVY < 0 || m_bRiding)) {
                m_bJumpCut = 1;             // the longest rise is over
                m_bJumpReady = 0;
            }
        } else if (!m_bInAir && m_nJumpHold <= b && (!m_bJumpCut || m_bRiding) && m_bJumpReady && !m_bAscentBlocked &&
                   !m_bImpactActive && !command.m_bJumped) {
            // From a block character the jump leaves in the frame's last sub-step, a little faster.
            bool leave = !m_bRiding || stage.m_nSubStep == b;
            if (leave) {
                m_bJumped = 1;
                if (m_bRiding) {
                    m_bRiding = 0;
                    // Upward speed is negative, so -5 becomes -5.1.
                    m_dVY = 1.02 * command.m_dSpeed;
                } else {
                    m_dVY = command.m_dSpeed;
                }
                command.m_bJumped = 1;
                PlayCommandSound(*this, def);
            }
        }
    } else if (!held) {
        if (m_nJumpHold > 0 && m_nJumpHold < command.m_nTime && !m_bJumpCut && !m_bAscentBlocked && !m_bNoJump &&
            !m_bImpactActive) {
            // Released early: the rise is cut short.
            m_bRiding = 0;
            // Only a rise is shortened: -4 becomes -1.2, while a falling speed stays. Setting
            // m_bJumpCut next keeps the cut from being made twice.
            if (m_dVY < 0) m_dVY *= 0.3;
            m_bJumpCut = 1;
        }
        m_nJumpHold = 0;
        m_bJumpReady = 1;
        m_bAscentBlocked = 0;
    }
    // The speed test leaves out the sub-step of take-off, when the speed is already upward. A key
    // still held blocks the reset, so one press gives one jump; without key conditions the jump is
    // armed again on each landing.
    if (IsGrounded() && m_dVY >= 0 && (!hasKeys || !held)) {
        m_nJumpHold = 0;
        m_bJumpReady = 1;
        m_bAscentBlocked = 0;
        m_bImpactActive = 0;
        command.m_bJumped = 0;
        if (!hasKeys) {
            m_bJumpHandled = 1;
            return;
        }
        command.m_nCountdown = 0;
    }
    // Further jump commands in this update now return at once, and Update does not take the key as
    // released.
    m_bJumpHandled = 1;
}
