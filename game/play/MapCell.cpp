// Map cells: the empty block, and the appearance conditions of a conditional cell.
#include "game/play/MapCell.h"
#include "game/play/StagePlay.h"

const cEdBlock& cMapCell::EmptyBlock()
{
    // A new block record is solid: the empty cell's record lets everything pass, as the cells
    // without a block do from the stage's start.
    static const cEdBlock s_Empty = [] {
        cEdBlock block;
        block.m_nBlockType = BLOCK_PASS;
        return block;
    }();
    return s_Empty;
}

bool cMapCell::ConditionsHold()
{
    return CurrentStage().CheckCellConditions(*this);
}
