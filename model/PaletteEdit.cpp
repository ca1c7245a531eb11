// Resolution of one kind after its palette list changed.
#include "model/PaletteEdit.h"

namespace palette_edit_detail {

void Resolve(cEdStage& stage, int nPalette, const cEdBlock*)
{
    if (nPalette == PALETTE_COMMON) stage.ApplyInheritBlocks();
    else stage.ApplyStageInheritBlocks();
}

void Resolve(cEdStage& stage, int nPalette, const cEdChara*)
{
    if (nPalette == PALETTE_COMMON) stage.ApplyInheritCharas();
    else stage.ApplyStageInheritCharas();
}

void Resolve(cEdStage& stage, int nPalette, const cEdItem*)
{
    if (nPalette == PALETTE_COMMON) stage.ApplyInheritItems();
    else stage.ApplyStageInheritItems();
}

} // namespace palette_edit_detail
