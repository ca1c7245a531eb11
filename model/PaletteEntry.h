// What the block, character and item entries share: the check of the parent reference, the
// choices every entry stores and the shot-graphic fix of older files.
#pragma once
#include "model/DataVersion.h"
#include "model/EntryChoices.h"
#include "model/FlowChoices.h"
#include "model/ProjectRefs.h"

// A parent outside the named palette's list of the entry's kind is dropped.
template<class T>
void DropParentOutsidePalette(T& entry)
{
    if (!IsOutsidePalette<T>(entry.m_nParentPalette, entry.m_nParentNo)) return;
    entry.m_nParentPalette = PALETTE_NONE;
    entry.m_nParentNo = 0;
}

// The entry's parent under a reference rule (ProjectRefs.h); a parent whose entry is gone is
// dropped. Index 0 names no parent.
template<class T>
bool MapParentRef(T& entry, int nKind, const cPaletteRefMap& map)
{
    if (entry.m_nParentNo <= 0) return false;
    return MapPaletteRef(map, nKind, entry.m_nParentPalette, entry.m_nParentNo, [&entry] {
        entry.m_nParentPalette = PALETTE_NONE;
        entry.m_nParentNo = 0;
    });
}

// The stored choices every entry has; a graphic kind outside its list becomes the entry's own.
template<class T>
void CheckEntryChoices(T& entry, uint8_t nOwnGraphicKind)
{
    if (!ParentPaletteNames.IsValid(entry.m_nParentPalette)) entry.m_nParentPalette = PALETTE_NONE;
    if (!CondCombineNames.IsValid(entry.m_nCondMode)) entry.m_nCondMode = 0;
    if (!GraphicKindNames.IsValid(entry.m_nGraphicKind)) entry.m_nGraphicKind = nOwnGraphicKind;
    if (!SymbolNames.IsValid(entry.m_nSymbol)) entry.m_nSymbol = 0;
}

// Files older than VER_ENTRY_SHOT_GRAPHIC numbered the pictures of the shot sheet from 0.
template<class T>
void UpgradeShotGraphic(T& entry, int nVersion)
{
    if (nVersion < VER_ENTRY_SHOT_GRAPHIC && entry.m_nGraphicKind == GRAPHIC_KIND_SHOT)
        entry.m_nGraphic = (int16_t)NextShotGraphic(entry.m_nGraphic);
}
