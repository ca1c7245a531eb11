// Map cells: placing a block and the kind a cell has for a faction.
#include "game/play/MapCell.h"
#include "game/play/StagePlay.h"

const cEdBlock& cMapCell::EmptyBlock()
{
    static const cEdBlock s_Empty;
    return s_Empty;
}

void cMapCell::Set(const cEdBlock& block)
{
    m_lpBlock = &block;
    m_nType = block.m_nBlockType;
    m_nExemptSide = block.m_nIgnoreSide;
    m_bConditional = !block.m_vCondition.empty();
    m_bLatch = 0;
}

int cMapCell::HitKind(int faction)
{
    if (m_bConditional && !CurrentStage().CheckCellConditions(*this)) return 0;
    if (m_nExemptSide == faction) return 0;
    return m_nType;
}
