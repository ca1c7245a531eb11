// Warps and targets: the warp command (to come) and the choice of a target.
#include "game/play/CommandKinds.h"
#include <algorithm>

void CmdWarp(cChara&, const cEdCommand&, int) {}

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
