// Resolution of one kind after its palette list changed, and the holder of the references kept
// outside the stage.
#include "model/PaletteEdit.h"

namespace {
cParentRefHolder* s_lpHolder = nullptr;
} // namespace

void SetParentRefHolder(cParentRefHolder* lpHolder) { s_lpHolder = lpHolder; }
cParentRefHolder* GetParentRefHolder()              { return s_lpHolder; }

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
