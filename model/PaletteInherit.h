// Palette inheritance: a block, character or item names a parent entry in the common or stage
// palette and takes the parameter groups whose inherit flag is set from it, through the copy
// table of its kind. Resolution is one level deep: the parent is used as it stands, so a stage
// resolves its entries in a fixed order (ApplyInheritInStageOrder).
#pragma once
#include "model/EdBlock.h"
#include "model/EdChara.h"
#include "model/EdItem.h"
#include "model/ProjectRefs.h"

// One entry per group: copies the group's fields from the parent into the child.
using BlockInheritCopy = void (*)(cEdBlock& child, const cEdBlock& parent);
using CharaInheritCopy = void (*)(cEdChara& child, const cEdChara& parent);
using ItemInheritCopy  = void (*)(cEdItem& child, const cEdItem& parent);

extern const BlockInheritCopy BlockInheritTable[BLOCK_INHERIT_COUNT];
extern const CharaInheritCopy CharaInheritTable[CHARA_INHERIT_COUNT];
extern const ItemInheritCopy  ItemInheritTable[ITEM_INHERIT_COUNT];

// Resolves the record against the registered palettes (SetCheckPalettes): nothing for parent
// index 0 (entry 0 is never a parent) or a palette other than 1 and 2; a parent index outside
// its palette's list drops the parent palette (the index and flags stay); otherwise every group
// whose flag is set is copied from the parent. A palette that is not registered resolves nothing.
void ApplyInheritFrom(cEdBlock& block);
void ApplyInheritFrom(cEdChara& chara);
void ApplyInheritFrom(cEdItem& item);

// Resolves every record of the range that has a graphic and whose parent is in the palette.
template<class Range>
void ApplyInheritPass(Range& records, int nParentPalette)
{
    for (auto& record : records)
        if (record.m_nGraphic != 0 && record.m_nParentPalette == nParentPalette) record.ApplyInherit();
}

// A stage's re-resolution of one record kind: its palette entries that inherit from the common
// palette, then the placed objects that inherit from the common palette, then those that inherit
// from the stage palette (whose parents are resolved by then).
template<class PaletteRange, class PlacedRange>
void ApplyInheritInStageOrder(PaletteRange& stagePalette, PlacedRange& placed)
{
    ApplyInheritPass(stagePalette, PALETTE_COMMON);
    ApplyInheritPass(placed, PALETTE_COMMON);
    ApplyInheritPass(placed, PALETTE_STAGE);
}
