// Edits of a palette list that keep every reference on its entry: inserting, erasing and the
// range operations of the "データの移動" dialog renumber the references (ProjectRefs.h) of the
// stage's palette entries and placed records, of the common palette's own entries when the common
// palette changed, and those the registered holder keeps outside the stage; a reference to an
// erased entry is reset (a parent is dropped and the record keeps the values it last took), and
// the kind is resolved again. The lists are those registered for the checks (ProjectRefs.h): the
// common palette and the stage's palette.
#pragma once
#include "model/EdStage.h"

// A structure change of one palette list: where every entry went (IndexMap).
class cPaletteRenumbering final : public cPaletteRefMap {
public:
    cPaletteRenumbering(int nKind, int nPalette, IndexMap map)
        : m_nKind(nKind), m_nPalette(nPalette), m_vMap(std::move(map)) {}
    // References into other lists, to entry 0 (none) and beyond the old list (naming no entry
    // already: left for the checks) keep their index.
    int MapRef(int nKind, int nPalette, int nIndex) const override;

    int      m_nKind;       // EntryKind
    int      m_nPalette;    // PaletteNumber
    IndexMap m_vMap;
};

template<class T> struct EntryKindOf;
template<> struct EntryKindOf<cEdBlock> { static const int value = ENTRY_BLOCK; };
template<> struct EntryKindOf<cEdChara> { static const int value = ENTRY_CHARA; };
template<> struct EntryKindOf<cEdItem>  { static const int value = ENTRY_ITEM; };

// Records with palette references kept outside the stage document (the editor's undo history,
// pens and clipboard), renumbered with the stage's by every edit below. The holder also learns
// when an edit renumbered the stage's own records (an edit of the common palette too): the stage
// file then differs from the stage held.
class cPaletteRefHolder {
public:
    virtual void Renumber(const cPaletteRenumbering& change) = 0;
    virtual void StageRenumbered() = 0;

protected:
    ~cPaletteRefHolder() = default;
};

// The one holder (null: none); its owner registers it for its whole life.
void SetPaletteRefHolder(cPaletteRefHolder* lpHolder);
cPaletteRefHolder* GetPaletteRefHolder();

namespace palette_edit_detail {

inline cVector<cEdBlock>& StagePalette(cEdStage& s, const cEdBlock*) { return s.m_vPalBlock; }
inline cVector<cEdChara>& StagePalette(cEdStage& s, const cEdChara*) { return s.m_vPalChara; }
inline cVector<cEdItem>&  StagePalette(cEdStage& s, const cEdItem*)  { return s.m_vPalItem; }
inline cVector<cEdBlock>& StageGrid(cEdStage& s, const cEdBlock*)    { return s.m_vBlock; }
inline cVector<cEdChara>& StageGrid(cEdStage& s, const cEdChara*)    { return s.m_vChara; }
inline cVector<cEdItem>&  StageGrid(cEdStage& s, const cEdItem*)     { return s.m_vItem; }

} // namespace palette_edit_detail

// Maps the references of every record of the list; true when one changed.
template<class T>
bool MapListRefs(cVector<T>& records, const cPaletteRefMap& map)
{
    bool changed = false;
    for (T& record : records) changed |= record.MapPaletteRefs(map);
    return changed;
}

// The same for the placed records of a grid or of a step of the history: an empty cell is
// never written nor brought back with what it held, so it is left alone.
template<class T>
bool MapPlacedRefs(cVector<T>& cells, const cPaletteRefMap& map)
{
    bool changed = false;
    for (T& cell : cells)
        if (cell.m_nGraphic != 0) changed |= cell.MapPaletteRefs(map);
    return changed;
}

// Maps every reference of the stage's palette entries and placed records; true when one changed.
bool MapStageRefs(cEdStage& stage, const cPaletteRefMap& map);

// Resolves the stage's records of a kind again after their parents moved: the whole chain after
// a change of the common palette, the placed records after one of the stage palette.
void ResolveStageKind(cEdStage& stage, int nKind, int nPalette);

// Renumbers after a change of a registered list: the stage, the common palette's own entries
// (after a change of the common palette) and the holder's records, then resolves the kind.
void RenumberAfter(cEdStage& stage, const cPaletteRenumbering& change);

// The range operation on the registered list of kind T in palette nPalette; false when it was
// refused (nothing changed).
template<class T>
bool EditPaletteRange(cEdStage& stage, int nPalette, int first, int last, int dest, DataMoveMode mode)
{
    cVector<T>* lpList = GetPaletteList<T>(nPalette);
    IndexMap map;
    if (!lpList || !MovePaletteRange(*lpList, first, last, dest, mode, &map)) return false;
    RenumberAfter(stage, cPaletteRenumbering(EntryKindOf<T>::value, nPalette, std::move(map)));
    return true;
}

// Inserts a record before index (appends at or beyond the end).
template<class T>
bool InsertPaletteEntry(cEdStage& stage, int nPalette, int index, const T& record)
{
    cVector<T>* lpList = GetPaletteList<T>(nPalette);
    if (!lpList || index < 0) return false;
    IndexMap map = InsertionMap((int)lpList->size(), index);
    lpList->InsertAt((size_t)index, record);
    RenumberAfter(stage, cPaletteRenumbering(EntryKindOf<T>::value, nPalette, std::move(map)));
    return true;
}

// Erases up to count records from index; false when index is not in the list.
template<class T>
bool ErasePaletteEntries(cEdStage& stage, int nPalette, int index, int count)
{
    cVector<T>* lpList = GetPaletteList<T>(nPalette);
    if (!lpList || index < 0 || index >= (int)lpList->size() || count <= 0) return false;
    IndexMap map = ErasureMap((int)lpList->size(), index, count);
    lpList->EraseCount((size_t)index, (size_t)count);
    RenumberAfter(stage, cPaletteRenumbering(EntryKindOf<T>::value, nPalette, std::move(map)));
    return true;
}
