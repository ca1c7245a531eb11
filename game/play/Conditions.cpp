// Conditions of map cells, characters and flows: a list of condition records with a combination
// mode and a once-true latch, and the meaning of each condition kind at play time.
#include "game/play/StagePlay.h"
#include "game/play/ValueSource.h"

// Decides whether condition lists hold at play time. Four checks pick the list, the latch and the
// subject for a cell, character, item or flow, and all pass through CheckLatched, which asks
// CheckConditions to combine the single tests of CheckCondition. Mode 0 needs every condition and
// holds for an empty list, mode 1 needs one and fails for an empty list, and another mode fails.
// Cells and items are tested against the player, characters and flows against the character passed
// in.
bool cStagePlay::CheckConditions(const cVector<cEdCondition>& list, int mode, cChara& subject)
{
    if (mode == 0) {
        for (const cEdCondition& cond : list)
            if (!CheckCondition(cond, subject)) return false;
        return true;
    }
    if (mode == 1) {
        for (const cEdCondition& cond : list)
            if (CheckCondition(cond, subject)) return true;
        return false;
    }
    return false;
}

bool cStagePlay::CheckCondition(const cEdCondition& cond, cChara& subject)
{
    switch (cond.m_cKind) {
    case COND_COMMON_VAR: return CompareValues(CommonVariable(cond.m_sVar), cond.m_nValue, cond.m_cCompare);
    case COND_STAGE_VAR:  return CompareValues(m_vStageVariables.At(cond.m_sVar), cond.m_nValue, cond.m_cCompare);
    case COND_CHARA_VAR:  return CompareValues(subject.m_vVars.At(cond.m_sVar), cond.m_nValue, cond.m_cCompare);
    case COND_STATUS:     return CheckStatusCondition(cond, subject);
    case COND_FLAG:       return subject.StatusCondition(cond);
    case COND_STATE:      return subject.FacingCondition(cond);
    case COND_DISTANCE:   return subject.DistanceCondition(cond);
    default:              return false;
    }
}

namespace {
// An owner's list: empty, or latched once true, holds; a list that holds sets the latch.
template<class Latch>
bool CheckLatched(cStagePlay& stage, const cVector<cEdCondition>& list, int mode, int bOnce, Latch& latch,
                  cChara& subject)
{
    // An empty list returns before the mode is looked at, so it holds even in mode 1 and leaves
    // the latch alone.
    if (list.empty() || (bOnce && latch)) return true;
    if (!stage.CheckConditions(list, mode, subject)) return false;
    // Set with bOnce off as well; the first test then ignores it.
    latch = 1;
    return true;
}
} // namespace

bool cStagePlay::CheckCellConditions(cMapCell& cell)
{
    const cEdBlock& block = BlockOf(cell);
    // The cell keeps its latch behind IsLatched and SetLatch, so CheckLatched works on a local
    // copy, written back below once set.
    uint8_t latch = cell.IsLatched();
    bool holds = CheckLatched(*this, block.m_vCondition, block.m_nCondMode, block.m_bCondLatch, latch, Player());
    if (latch) cell.SetLatch();
    return holds;
}

bool cStagePlay::CheckCharaAppearance(cChara& chara)
{
    const cEdChara& def = chara.m_Def;
    return CheckLatched(*this, def.m_vCondition, def.m_nCondMode, def.m_bCondLatch, chara.m_bAppearLatch, chara);
}

bool cStagePlay::CheckItemAppearance(cItem& item)
{
    const cEdItem& def = item.m_Def;
    return CheckLatched(*this, def.m_vCondition, def.m_nCondMode, def.m_bCondLatch, item.m_bAppearLatch, Player());
}

bool cStagePlay::CheckFlowConditions(cFlow& flow, cChara& chara)
{
    const cEdFlow& def = *flow.m_lpDef;
    return CheckLatched(*this, def.m_vCondition, def.m_nCondMode, def.m_bCondLatch, flow.m_bCondLatch, chara);
}
