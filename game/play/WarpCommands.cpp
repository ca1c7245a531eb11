// Warps and targets: the warp command and the choice of a target.
#include "game/play/CommandKinds.h"
#include "game/play/Interpreter.h"
#include <algorithm>
#include <cmath>

namespace {
enum { WARP_BY_DIRECTION, WARP_FROM_TARGET, WARP_TO_POINT };
enum { POINT_RELATIVE, POINT_ABSOLUTE, POINT_SCREEN };
// The codes ResolveMoveDirection gives.
enum { DIR_LEFT = 2, DIR_RIGHT = 3, DIR_UP = 6, DIR_DOWN = 7, DIR_LEFT_UP = 8, DIR_LEFT_DOWN = 9,
       DIR_RIGHT_UP = 10, DIR_RIGHT_DOWN = 11 };

void MoveX(cChara& chara, double dx)
{
    chara.m_dX += dx;
    chara.KeepInFieldX();
}
void MoveY(cChara& chara, double dy)
{
    chara.m_dY += dy;
    chara.KeepInFieldY();
}

// d pixels along a resolved direction; a diagonal moves d / sqrt 2 on each axis.
void MoveAlong(cChara& chara, int direction, double d)
{
    double h = d / std::sqrt(2.0);
    switch (direction) {
    case DIR_LEFT:       MoveX(chara, -d); break;
    case DIR_RIGHT:      MoveX(chara, d); break;
    case DIR_UP:         MoveY(chara, -d); break;
    case DIR_DOWN:       MoveY(chara, d); break;
    case DIR_LEFT_UP:    MoveX(chara, -h); MoveY(chara, -h); break;
    case DIR_LEFT_DOWN:  MoveX(chara, -h); MoveY(chara, h); break;
    case DIR_RIGHT_UP:   MoveX(chara, h); MoveY(chara, -h); break;
    case DIR_RIGHT_DOWN: MoveX(chara, h); MoveY(chara, h); break;
    default:             break;
    }
}

void RefreshScreenRect(cChara& chara)
{
    if (chara.IsPlayer()) static_cast<cPlayer&>(chara).UpdatePlayerScreenRect();
    else chara.UpdateScreenRect();
}
} // namespace

// ワープ: the character is put at once by a direction and distance (from itself or its target) or
// at a point (relative, a stage cell or a screen point). A place outside the stage or inside a block
// is refused: the character stays. A warp to a screen point holds it there on the screen.
void CmdWarp(cChara& chara, const cEdCommand& def, int)
{
    cStagePlay& stage = CurrentStage();
    const cEdMove& move = MoveOf(def);
    chara.m_bScreenLockX = chara.m_bScreenLockY = 0;
    double x = chara.m_dX, y = chara.m_dY, right = chara.m_dRight, bottom = chara.m_dBottom;
    double d = (move.m_nDistance + move.m_nDistanceClone * chara.m_nClone) * 16.0;
    switch (move.m_nDirType) {
    case WARP_BY_DIRECTION:
        MoveAlong(chara, ResolveMoveDirection(chara, move.m_nDirection), d);
        break;
    case WARP_FROM_TARGET: {
        const cChara* lpTarget = chara.m_lpTarget;
        if (!lpTarget) return;
        chara.m_dX = lpTarget->m_dX - lpTarget->m_nBoxOffX + lpTarget->m_nSpriteW / 2 + chara.m_nBoxOffX - chara.m_nSpriteW / 2;
        chara.KeepInFieldX();
        chara.m_dY = lpTarget->m_dY - lpTarget->m_nBoxOffY + lpTarget->m_nSpriteH / 2 + chara.m_nBoxOffY - chara.m_nSpriteH / 2;
        chara.KeepInFieldY();
        MoveAlong(chara, ResolveMoveDirection(*lpTarget, move.m_nDirection), d);
        break;
    }
    case WARP_TO_POINT: {
        int ox = move.m_nTargetXDot + move.m_nTargetX * CELL_SIZE, oy = move.m_nTargetYDot + move.m_nTargetY * CELL_SIZE;
        if (chara.m_nFacing == 1 && move.m_bFlipX) ox = -ox;
        if (chara.m_nFacing == 1 && move.m_bFlipY) oy = -oy;
        switch (move.m_nTargetType) {
        case POINT_RELATIVE:
            MoveX(chara, ox);
            MoveY(chara, oy);
            break;
        case POINT_ABSOLUTE:
            chara.PlaceAtCell(move.m_nTargetX, move.m_nTargetY);
            MoveX(chara, move.m_nTargetXDot);
            MoveY(chara, move.m_nTargetYDot);
            break;
        case POINT_SCREEN:
            chara.m_dX = stage.m_ScrollX.m_dPos + ox + chara.m_nBoxOffX;
            chara.KeepInFieldX();
            chara.m_dY = stage.m_ScrollY.m_dPos + oy + chara.m_nBoxOffY;
            chara.KeepInFieldY();
            break;
        default:
            break;
        }
        break;
    }
    default:
        return;
    }
    RefreshScreenRect(chara);
    if (!chara.IsInside(0) || stage.OverlapsBlock(chara)) {
        chara.m_dX = x;
        chara.m_dY = y;
        chara.m_dRight = right;
        chara.m_dBottom = bottom;
        chara.KeepInFieldY();
        chara.KeepInFieldX();
        RefreshScreenRect(chara);
        return;
    }
    if (!chara.IsFlying()) chara.m_dVY = 0;
    if (move.m_nDirType == WARP_TO_POINT && move.m_nTargetType == POINT_SCREEN) {
        chara.m_nScreenLockX = chara.m_nScrLeft;
        chara.m_nScreenLockY = chara.m_nScrTop;
        chara.m_bScreenLockX = chara.m_bScreenLockY = 1;
    }
}

namespace {
enum { TARGET_PLAYER, TARGET_SELF, TARGET_NEAREST, TARGET_BY_ID };

// Among the faction of the command, or the nearest of each faction's nearest ("全勢力"); by ID the
// first found, factions in order.
cChara* ChooseTarget(cChara& chara, const cVector<int32_t>& p)
{
    cStagePlay& stage = CurrentStage();
    cCharaFilter filter = {};
    filter.bById = p.At(8);
    filter.nId = p.At(9);
    filter.bExcludeId = p.At(4);
    filter.nExcludeObjectId = chara.m_nId;
    filter.bExcludeInvincibleHit = p.At(5);
    filter.bExcludeInvincibleThrough = p.At(6);
    filter.bExcludeBlock = p.At(7);
    int x = chara.ScreenCentreX(), y = chara.ScreenCentreY(), mode = p.At(3);
    bool allFactions = p.At(2) != 0;
    int faction = std::max(0, std::min(p.At(1), FACTION_COUNT - 1));
    if (p.At(0) == TARGET_BY_ID) {
        if (!allFactions) return FindChara(stage.m_vFactionCharas.At(faction), filter);
        for (const cVector<cChara*>& list : stage.m_vFactionCharas)
            if (cChara* lpFound = FindChara(list, filter)) return lpFound;
        return nullptr;
    }
    if (!allFactions) return FindNearestChara(x, y, stage.m_vFactionCharas.At(faction), mode, filter);
    cVector<cChara*> candidates;
    for (const cVector<cChara*>& list : stage.m_vFactionCharas)
        if (cChara* lpFound = FindNearestChara(x, y, list, mode, filter)) candidates.push_back(lpFound);
    return FindNearestChara(x, y, candidates, mode, filter);
}
} // namespace

// ターゲットの設定: the player, the character itself, the nearest character or one by its ID; a
// search that finds none leaves the character without a target.
void CmdSetTarget(cChara& chara, const cEdCommand& def, int)
{
    const cVector<int32_t>& p = def.m_vParam;
    if (chara.m_lpTarget) {
        cVector<cChara*>& list = chara.m_lpTarget->m_vTargetedBy;
        list.erase(std::remove(list.begin(), list.end(), &chara), list.end());
    }
    switch (p.At(0)) {
    case TARGET_PLAYER: chara.m_lpTarget = &CurrentStage().Player(); break;
    case TARGET_SELF:   chara.m_lpTarget = &chara; break;
    default:            chara.m_lpTarget = ChooseTarget(chara, p); break;
    }
    if (!chara.m_lpTarget) return;
    cVector<cChara*>& list = chara.m_lpTarget->m_vTargetedBy;
    if (std::find(list.begin(), list.end(), &chara) == list.end()) list.push_back(&chara);
}
