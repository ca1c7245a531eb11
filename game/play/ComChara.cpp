// Computer characters: set-up with the hit ranges of their kind (block characters get a 32 x 32
// box), the activity rules of 行動条件, their moves within the field, their update and jump.
#include "game/play/Interpreter.h"
#include "game/play/StagePlay.h"
#include "model/ProjectGlobals.h"

namespace {
// Offsets count from the corner of the object's box, so the box offsets must be set before this
// runs. With a box offset of 4 and w = 16, offX is 16 - 4 - 8 = 4: the rectangle covers 8 to 24 of
// the 32-pixel cell, centred on 16.
void PlaceCentred(cHitRect& rect, const cGameObject& object, int w, int h, bool bottom)
{
    int offX = 16 - object.m_nBoxOffX - w / 2;
    int offY = bottom ? 32 - object.m_nBoxOffY - h : 16 - object.m_nBoxOffY - h / 2;
    rect.Set(offX, offY, w, h);
}
} // namespace

void cComChara::SetupComChara(int id, const cEdChara& def, const cItem* lpItem, double initX, double initY,
                              int cloneValue)
{
    // Worked on as a copy because a size of 0 is raised to 1 below, and the caller's definition is
    // const.
    cEdChara placed = def;
    if (placed.m_nGiant == 0) placed.m_nGiant = 1;
    ResetChara(&placed, initX, initY, cloneValue);
    const cEdStageSettings& stage = *CurrentStage().m_lpStage;
    bool block = placed.m_nBlock != 0;
    bool flying = placed.m_nFly != 0;
    // A block character keeps these values, the whole cell. For the others a 24 x 28 box gets offX
    // 4, and offY 4 when it stands on the cell's bottom or 2 when centred.
    int w = 32, h = 32, offX = 0, offY = 0;
    if (!block) {
        w = flying ? stage.m_nEnemyFlyBlockW : stage.m_nEnemyWalkBlockW;
        h = flying ? stage.m_nEnemyFlyBlockH : stage.m_nEnemyWalkBlockH;
        bool bottom = (flying ? stage.m_nEnemyFlyBlockPos : stage.m_nEnemyWalkBlockPos) == 1;
        offX = (32 - w) / 2;
        offY = bottom ? 32 - h : (32 - h) / 2;
    }
    Setup(id, placed.m_nControl, placed.m_nPlayerNo, placed.m_nSide, placed.m_nGraphic, nullptr, 0, offX, offY, w, h,
          32, 32, placed.m_bFaceRight ? 1 : 0, placed.m_nFly, cloneValue);
    if (block) {
        m_Body.Set(0, 0, 0, 0);
        m_ShotRect.Set(0, 0, 32, 32);
    } else {
        // Only area 0 depends on walking or flying and can sit at the bottom; area 1 gives the
        // body the same rectangle as m_ShotRect.
        switch (placed.m_nBodyHitArea) {
        case 0:
            PlaceCentred(m_Body, *this, IsFlying() ? stage.m_nEnemyFlyCharaW : stage.m_nEnemyWalkCharaW,
                         IsFlying() ? stage.m_nEnemyFlyCharaH : stage.m_nEnemyWalkCharaH,
                         (IsFlying() ? stage.m_nEnemyFlyCharaPos : stage.m_nEnemyWalkCharaPos) == 1);
            break;
        case 1:  PlaceCentred(m_Body, *this, stage.m_nEnemyShotW, stage.m_nEnemyShotH, false); break;
        case 2:  PlaceCentred(m_Body, *this, stage.m_nEnemyShotCharaW, stage.m_nEnemyShotCharaH, false); break;
        default: PlaceCentred(m_Body, *this, 32, 32, false); break;
        }
        PlaceCentred(m_ShotRect, *this, stage.m_nEnemyShotW, stage.m_nEnemyShotH, false);
    }
    // The rectangles above are in the measure of one unscaled cell, so the scale comes after them.
    SetScale(SizeFactor(), 1);
    m_nItemIcon = 0;
    m_vHeldItem.clear();
    // The list was just emptied, so it holds one copy at most; HoldsItem also wants that copy's
    // carried flag.
    if (lpItem) m_vHeldItem.push_back(*lpItem);
    // The axis that must be on screen is the one not ignored: ACT_Y_ON_SCREEN drops the x test,
    // and ACT_ON_SCREEN drops neither.
    m_bRangeIgnoreX = placed.m_nActRange == ACT_Y_ON_SCREEN || placed.m_nActRange == ACT_ANYWHERE;
    m_bRangeIgnoreY = placed.m_nActRange == ACT_X_ON_SCREEN || placed.m_nActRange == ACT_ANYWHERE;
    m_bActedOnce = 0;
    m_bActGrouped = placed.m_bGroup;
    m_nActGroup = placed.m_nGroup;
    m_bActAnywhereOnce = placed.m_nActMode == 1;
    BuildFlows(m_Def.m_vFlow, m_nFacing, 0, 0);
}

void cComChara::ScaleHitRects(int factor)
{
    // The factor plays no part here: both rectangles take the box's present size, so the box must
    // have its new size first.
    if (IsBlockChara()) {
        m_Body.Set(0, 0, m_nBoxW, m_nBoxH);
        m_ShotRect.Set(0, 0, m_nBoxW, m_nBoxH);
        return;
    }
    m_Body.Scale(factor);
    m_ShotRect.Scale(factor);
}

void cComChara::UpdateHitRectsX()
{
    m_Body.UpdateX(m_dX);
    m_ShotRect.UpdateX(m_dX);
}

void cComChara::UpdateHitRectsY()
{
    m_Body.UpdateY(m_dY);
    m_ShotRect.UpdateY(m_dY);
}

// Flags are only raised here, so the caller has to clear them. Every character needs this test
// before the first CanAct, or a group member late in the list could not wake an earlier one.
bool cComChara::InActionRange(cVector<uint8_t>& groupFlags)
{
    if (!IsOnScreenAxes(m_bRangeIgnoreX, m_bRangeIgnoreY)) {
        m_bInRange = 0;
        return false;
    }
    m_bInRange = 1;
    if (m_bActGrouped) groupFlags.At(m_nActGroup) = 1;
    return true;
}

bool cComChara::CanAct(cVector<uint8_t>& groupFlags)
{
    bool acts = m_bInRange || (m_bActGrouped && groupFlags.At(m_nActGroup));
    // A walking character out of range finishes its jump or fall first.
    if (!acts && !IsFlying()) acts = m_bJumped || (m_bInAir && m_bActedOnce);
    if (!acts) return false;
    m_bActedOnce = 1;
    // Both axes stay ignored from now on, as for ACT_ANYWHERE, until SetupComChara sets the flags
    // again.
    if (m_bActAnywhereOnce) m_bRangeIgnoreX = m_bRangeIgnoreY = 1;
    UpdateScreenRect();
    return true;
}

int cComChara::StepX()
{
    // An impact replaces the speed and leaves inertia out for this step; inertia is otherwise
    // added on top of the speed.
    if (m_dImpactX != 0) {
        m_dVX = m_dImpactX;
    } else if (m_dInertiaX != 0) {
        ApplyFriction(m_dInertiaX, m_bFrictionX);
        m_dVX += m_dInertiaX;
    }
    // The move clamps to the field already, as the re-clamp of a computer character would.
    int result = AdvanceX(2);
    return result == CLAMP_FIELD_EDGE ? STEP_OUT_SIDE : result;
}

int cComChara::StepY()
{
    TakeVerticalImpulse();
    int result = AdvanceY(2);
    // A flying character is out at either edge, a walking one only on the far side; its near edge
    // result is passed on unchanged.
    if (IsFlying()) return result == CLAMP_FIELD_EDGE || result == CLAMP_FIELD_EDGE_FAR ? STEP_OUT_VERTICAL : result;
    return result == CLAMP_BEYOND_STAGE_FAR || result == CLAMP_FIELD_EDGE_FAR ? STEP_FELL_OUT : result;
}

// True comes back when the flows report false, which skips the finishing steps, or when HP is 0 or
// less. HP is read last, so a loss during the flows counts in the same update.
bool cComChara::Update(int bDeathFlowsOnly)
{
    BeginUpdate();
    if (!RunFlows(bDeathFlowsOnly)) return true;
    FinishFlowUpdate();
    SelectBasicAnimation();
    return m_nHP <= 0;
}

void cComChara::Jump(cCommand& command)
{
    // A refused jump changes nothing and plays no sound.
    if (m_bInAir || m_bAscentBlocked || m_bImpactActive || m_nAirCount != 0) return;
    PlayCommandSound(*this, *command.m_lpDef);
    m_dVY = command.m_dSpeed;
    // m_bJumped also keeps CanAct true for a walking character that leaves its range in mid-jump.
    m_bJumped = m_bJumpCut = 1;
    m_bRiding = 0;
}
