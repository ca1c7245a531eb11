// Map cells: the empty block, and the appearance conditions of a conditional cell.
#include "game/play/MapCell.h"
#include "game/play/StagePlay.h"

const cEdBlock& cMapCell::EmptyBlock()
{
    static const cEdBlock s_Empty;
    return s_Empty;
}

bool cMapCell::ConditionsHold()
{
    return CurrentStage().CheckCellConditions(*this);
}
