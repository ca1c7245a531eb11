// Edits of a palette list that keep every parent reference on its entry: inserting, erasing and
// the range operations of the "データの移動" dialog renumber the references of the stage's
// palette entries and placed records, and those the registered holder keeps outside the stage;
// a reference to an erased entry is dropped (the record keeps the values it last took), and the
// kind is resolved again. The lists are those registered for the checks (ProjectRefs.h): the
// common palette and the stage's palette.
#pragma once
#include "model/EdStage.h"

// Records with parent references kept outside the stage document (the editor's undo history,
// pens and clipboard), renumbered with the stage's by every edit below. The holder also learns
// when an edit renumbered the stage's own records (an edit of the common palette too): the stage
// file then differs from the stage held.
class cParentRefHolder {
public:
    virtual void RemapParents(int nPalette, const IndexMap& map, const cEdBlock*) = 0;
    virtual void RemapParents(int nPalette, const IndexMap& map, const cEdChara*) = 0;
    virtual void RemapParents(int nPalette, const IndexMap& map, const cEdItem*) = 0;
    virtual void StageRenumbered() = 0;

protected:
    ~cParentRefHolder() = default;
};

// The one holder (null: none); its owner registers it for its whole life.
void SetParentRefHolder(cParentRefHolder* lpHolder);
cParentRefHolder* GetParentRefHolder();

namespace palette_edit_detail {

inline cVector<cEdBlock>& StagePalette(cEdStage& s, const cEdBlock*) { return s.m_vPalBlock; }
inline cVector<cEdChara>& StagePalette(cEdStage& s, const cEdChara*) { return s.m_vPalChara; }
inline cVector<cEdItem>&  StagePalette(cEdStage& s, const cEdItem*)  { return s.m_vPalItem; }
inline cVector<cEdBlock>& StageGrid(cEdStage& s, const cEdBlock*)    { return s.m_vBlock; }
inline cVector<cEdChara>& StageGrid(cEdStage& s, const cEdChara*)    { return s.m_vChara; }
inline cVector<cEdItem>&  StageGrid(cEdStage& s, const cEdItem*)     { return s.m_vItem; }

// Resolves the kind again after its parents moved: the whole chain for the common palette, the
// placed records for the stage palette.
void Resolve(cEdStage& stage, int nPalette, const cEdBlock*);
void Resolve(cEdStage& stage, int nPalette, const cEdChara*);
void Resolve(cEdStage& stage, int nPalette, const cEdItem*);

// True when the record's reference changed.
template<class T>
bool RemapRecord(T& record, int nPalette, const IndexMap& map)
{
    if (record.m_nParentPalette != nPalette || record.m_nParentNo <= 0) return false;
    if ((size_t)record.m_nParentNo >= map.size()) return false;    // already outside: left for the checks
    int moved = map[record.m_nParentNo];
    if (moved == record.m_nParentNo) return false;
    if (moved < 0) {
        record.m_nParentPalette = PALETTE_NONE;
        record.m_nParentNo = 0;
    } else {
        record.m_nParentNo = (int16_t)moved;
    }
    return true;
}

template<class T>
bool RemapRecords(cVector<T>& records, int nPalette, const IndexMap& map)
{
    bool changed = false;
    for (T& record : records) changed |= RemapRecord(record, nPalette, map);
    return changed;
}

} // namespace palette_edit_detail

// Renumbers the references of kind T to palette nPalette (1 common, 2 stage) in the stage and in
// the registered holder.
template<class T>
void RemapParents(cEdStage& stage, int nPalette, const IndexMap& map)
{
    using namespace palette_edit_detail;
    bool stageChanged = false;
    if (nPalette == PALETTE_COMMON) stageChanged = RemapRecords(StagePalette(stage, (const T*)nullptr), nPalette, map);
    stageChanged |= RemapRecords(StageGrid(stage, (const T*)nullptr), nPalette, map);
    if (cParentRefHolder* lpHolder = GetParentRefHolder()) {
        lpHolder->RemapParents(nPalette, map, (const T*)nullptr);
        if (stageChanged) lpHolder->StageRenumbered();
    }
    Resolve(stage, nPalette, (const T*)nullptr);
}

// The range operation on the registered list of kind T in palette nPalette; false when it was
// refused (nothing changed).
template<class T>
bool EditPaletteRange(cEdStage& stage, int nPalette, int first, int last, int dest, DataMoveMode mode)
{
    cVector<T>* lpList = GetPaletteList<T>(nPalette);
    IndexMap map;
    if (!lpList || !MovePaletteRange(*lpList, first, last, dest, mode, &map)) return false;
    RemapParents<T>(stage, nPalette, map);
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
    RemapParents<T>(stage, nPalette, map);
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
    RemapParents<T>(stage, nPalette, map);
    return true;
}
