// The renumbering after a palette list changed, and the holder of the references kept outside
// the stage.
#include "model/PaletteEdit.h"
#include "model/PrjOption.h"

namespace {
cPaletteRefHolder* s_lpHolder = nullptr;

template<class T>
bool MapRegisteredList(int nPalette, const cPaletteRefMap& map)
{
    cVector<T>* lpList = GetPaletteList<T>(nPalette);
    return lpList && MapListRefs(*lpList, map);
}
} // namespace

void SetPaletteRefHolder(cPaletteRefHolder* lpHolder) { s_lpHolder = lpHolder; }
cPaletteRefHolder* GetPaletteRefHolder()              { return s_lpHolder; }

int cPaletteRenumbering::MapRef(int nKind, int nPalette, int nIndex) const
{
    if (nKind != m_nKind || nPalette != m_nPalette || nIndex <= 0 || nIndex >= (int)m_vMap.size()) return nIndex;
    return m_vMap[nIndex];
}

bool MapStageRefs(cEdStage& stage, const cPaletteRefMap& map)
{
    bool changed = MapListRefs(stage.m_vPalBlock, map);
    changed |= MapListRefs(stage.m_vPalChara, map);
    changed |= MapListRefs(stage.m_vPalItem, map);
    changed |= MapPlacedRefs(stage.m_vBlock, map);
    changed |= MapPlacedRefs(stage.m_vChara, map);
    changed |= MapPlacedRefs(stage.m_vItem, map);
    return changed;
}

void ResolveStageKind(cEdStage& stage, int nKind, int nPalette)
{
    bool common = nPalette == PALETTE_COMMON;
    switch (nKind) {
    case ENTRY_BLOCK: common ? stage.ApplyInheritBlocks() : stage.ApplyStageInheritBlocks(); break;
    case ENTRY_CHARA: common ? stage.ApplyInheritCharas() : stage.ApplyStageInheritCharas(); break;
    case ENTRY_ITEM:  common ? stage.ApplyInheritItems() : stage.ApplyStageInheritItems(); break;
    }
}

// The common palette's entries may name common entries (an item a block gives, what a command
// summons), and so may the project options' default records, which new palette entries copy; a
// stage palette is one stage's, so the common entries and the project's defaults that name stage
// entries keep their numbers.
void RenumberAfter(cEdStage& stage, const cPaletteRenumbering& change)
{
    bool stageChanged = MapStageRefs(stage, change);
    if (change.m_nPalette == PALETTE_COMMON) {
        MapRegisteredList<cEdBlock>(PALETTE_COMMON, change);
        MapRegisteredList<cEdChara>(PALETTE_COMMON, change);
        MapRegisteredList<cEdItem>(PALETTE_COMMON, change);
        if (g_lpPrjOption) {
            g_lpPrjOption->m_DefaultBlock.MapPaletteRefs(change);
            g_lpPrjOption->m_DefaultChara.MapPaletteRefs(change);
            g_lpPrjOption->m_DefaultItem.MapPaletteRefs(change);
        }
    }
    if (s_lpHolder) {
        s_lpHolder->Renumber(change);
        if (stageChanged) s_lpHolder->StageRenumbered();
    }
    ResolveStageKind(stage, change.m_nKind, change.m_nPalette);
}
