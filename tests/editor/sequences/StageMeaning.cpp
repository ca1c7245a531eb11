// Meanings of palette entries and placed cells, and the checks of a stage held in memory.
#include "tests/editor/sequences/StageMeaning.h"
#include "model/EditorGlobals.h"
#include "model/PaletteInherit.h"
#include <algorithm>
#include <set>

uint64_t Hash(const std::vector<uint8_t>& bytes, uint64_t hash)
{
    for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

namespace {

uint64_t Mix(uint64_t a, uint64_t b) { return (a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2))) * 1099511628211ull; }

const BlockInheritCopy* InheritTable(const cEdBlock*) { return BlockInheritTable; }
const CharaInheritCopy* InheritTable(const cEdChara*) { return CharaInheritTable; }
const ItemInheritCopy*  InheritTable(const cEdItem*)  { return ItemInheritTable; }

// What a stage's write works out for a placed record: its place, and the item a character takes.
void ForgetPlacement(cEdBlock& record) { record.m_nX = record.m_nY = 0; }
void ForgetPlacement(cEdItem& record)  { record.m_nX = record.m_nY = 0; }
void ForgetPlacement(cEdChara& record)
{
    record.m_nX = record.m_nY = 0;
    record.m_nHoldItem = 0;
}

// The record's own values: its parent, its placement and (with bMasked) every group it inherits
// set to a default record's, so that neither renumbering nor a parent's change shows in them.
template<class T>
uint64_t OwnValues(const T& record, bool bMasked)
{
    T copy = record;
    copy.m_nParentPalette = PALETTE_NONE;
    copy.m_nParentNo = 0;
    ForgetPlacement(copy);
    if (bMasked) {
        static const T blank;
        for (int group = 0; group < copy.m_bbInherit.Count(); ++group)
            if (copy.m_bbInherit[group]) InheritTable((const T*)nullptr)[group](copy, blank);
    }
    return Hash(Bytes(copy));
}

template<class T>
bool HasParent(const T& record)
{
    return record.m_nParentNo != 0 && (record.m_nParentPalette == PALETTE_COMMON || record.m_nParentPalette == PALETTE_STAGE);
}

const char* const LAYERS[] = { "block", "character", "item" };

std::string Where(int nLayer, int nIndex, int nPitch)
{
    return std::string(LAYERS[nLayer]) + " at " + std::to_string(nIndex & (nPitch - 1)) + "," + std::to_string(nIndex / nPitch);
}

template<class T>
void AddCells(StageCells& cells, int nLayer, const cVector<T>& grid, const cEdStage& stage, const PaletteSet& palettes)
{
    for (int i = 0; i < grid.Count(); ++i) {
        const T& cell = grid[i];
        if (cell.m_nGraphic == 0 || !stage.IsInside(i)) continue;
        cells.push_back({ nLayer, i, OwnValues(cell, true), OwnValues(cell, false), ParentKey(cell, palettes) });
    }
}

template<class T>
void AddKeys(std::vector<std::vector<uint64_t>>& lists, int nPalette, const PaletteSet& palettes)
{
    std::vector<uint64_t> keys;
    if (const cVector<T>* lpList = palettes.ListOf<T>(nPalette))
        for (const T& entry : *lpList) keys.push_back(EntryKey(entry, nPalette, palettes));
    lists.push_back(std::move(keys));
}

// The first cell of a grid that does not hold what its parent gives it now, or names a parent that
// does not exist.
template<class T>
std::string StaleCell(int nLayer, const cVector<T>& grid, const cEdStage& stage, const PaletteSet& palettes)
{
    for (int i = 0; i < grid.Count(); ++i) {
        const T& cell = grid[i];
        if (cell.m_nGraphic == 0 || !stage.IsInside(i)) continue;
        uint64_t parent = ParentKey(cell, palettes);
        if (parent == 1) return Where(nLayer, i, stage.m_nPitch) + " names a palette entry that does not exist";
        T checked = cell;
        checked.ValidatePaletteRefs();
        if (Bytes(checked) != Bytes(cell)) return Where(nLayer, i, stage.m_nPitch) + " names a palette entry that does not exist";
        if (parent == 0) continue;
        T resolved = cell;
        resolved.ApplyInherit();
        if (Bytes(resolved) != Bytes(cell))
            return Where(nLayer, i, stage.m_nPitch) + " holds other values than its parent entry gives it";
    }
    return "";
}

// The first entry of a palette list that names a palette entry that does not exist, or -1.
template<class T>
int EntryNamingMissing(const cVector<T>* lpList, const PaletteSet& palettes)
{
    if (!lpList) return -1;
    for (int i = 0; i < lpList->Count(); ++i) {
        const T& entry = (*lpList)[i];
        if (ParentKey(entry, palettes) == 1) return i;
        T checked = entry;
        checked.ValidatePaletteRefs();
        if (Bytes(checked) != Bytes(entry)) return i;
    }
    return -1;
}

} // namespace

const cVector<cEdBlock>* PaletteSet::List(int nPalette, const cEdBlock*) const
{
    return nPalette == PALETTE_COMMON ? &lpCommon->m_vBlock : nPalette == PALETTE_STAGE ? &lpStage->m_vPalBlock : nullptr;
}

const cVector<cEdChara>* PaletteSet::List(int nPalette, const cEdChara*) const
{
    return nPalette == PALETTE_COMMON ? &lpCommon->m_vChara : nPalette == PALETTE_STAGE ? &lpStage->m_vPalChara : nullptr;
}

const cVector<cEdItem>* PaletteSet::List(int nPalette, const cEdItem*) const
{
    return nPalette == PALETTE_COMMON ? &lpCommon->m_vItem : nPalette == PALETTE_STAGE ? &lpStage->m_vPalItem : nullptr;
}

PaletteSet LivePalettes() { return { &CommonPalette, &Stage }; }

template<class T>
uint64_t ParentKey(const T& record, const PaletteSet& palettes)
{
    if (!HasParent(record)) return 0;
    const cVector<T>* lpList = palettes.ListOf<T>(record.m_nParentPalette);
    if (!lpList || record.m_nParentNo < 0 || record.m_nParentNo >= lpList->Count()) return 1;
    const T& parent = (*lpList)[record.m_nParentNo];
    // Resolution is one level deep: the parent's own parent is part of what the parent means.
    return EntryKey(parent, record.m_nParentPalette, palettes);
}

template<class T>
uint64_t EntryKey(const T& entry, int nPalette, const PaletteSet& palettes)
{
    uint64_t parent = 0;
    if (HasParent(entry)) {
        const cVector<T>* lpList = palettes.ListOf<T>(entry.m_nParentPalette);
        if (!lpList || entry.m_nParentNo < 0 || entry.m_nParentNo >= lpList->Count()) parent = 1;
        else if (nPalette == PALETTE_STAGE && entry.m_nParentPalette == PALETTE_COMMON)
            parent = EntryKey((*lpList)[entry.m_nParentNo], PALETTE_COMMON, palettes);
        else parent = 2 + (uint64_t)entry.m_nParentNo;
    }
    uint64_t key = Mix(OwnValues(entry, parent > 1), parent) & ~3ull;
    return key | (uint64_t)nPalette;
}

template uint64_t EntryKey(const cEdBlock&, int, const PaletteSet&);
template uint64_t EntryKey(const cEdChara&, int, const PaletteSet&);
template uint64_t EntryKey(const cEdItem&, int, const PaletteSet&);
template uint64_t ParentKey(const cEdBlock&, const PaletteSet&);
template uint64_t ParentKey(const cEdChara&, const PaletteSet&);
template uint64_t ParentKey(const cEdItem&, const PaletteSet&);

void cPaletteTracker::Start(const PaletteSet& palettes)
{
    m_vLists.clear();
    m_vEvents.clear();
    m_mapCounts.clear();
    Note(palettes);
    m_vEvents.clear();
}

size_t cPaletteTracker::Note(const PaletteSet& palettes)
{
    std::vector<std::vector<uint64_t>> lists;
    for (int palette : { PALETTE_COMMON, PALETTE_STAGE }) {
        AddKeys<cEdBlock>(lists, palette, palettes);
        AddKeys<cEdChara>(lists, palette, palettes);
        AddKeys<cEdItem>(lists, palette, palettes);
    }
    std::map<uint64_t, int> counts;
    for (const auto& list : lists)
        for (uint64_t key : list) ++counts[key];
    auto count = [](const std::map<uint64_t, int>& in, uint64_t key) {
        auto at = in.find(key);
        return at == in.end() ? 0 : at->second;
    };
    std::set<uint64_t> renamed;
    for (size_t l = 0; l < lists.size() && l < m_vLists.size(); ++l) {
        const auto &before = m_vLists[l], &after = lists[l];
        if (before.size() != after.size()) continue;
        // An entry whose meaning changed at its place, its old meaning gone from the list: edited.
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] != after[i] && count(counts, before[i]) < count(m_mapCounts, before[i]) && !renamed.count(before[i])) {
                m_vEvents.push_back({ false, before[i], after[i] });
                renamed.insert(before[i]);
            }
    }
    for (const auto& [key, had] : m_mapCounts)
        if (!renamed.count(key) && count(counts, key) < had) m_vEvents.push_back({ true, key, 0 });
    m_vLists = std::move(lists);
    m_mapCounts = std::move(counts);
    return m_vEvents.size();
}

cPaletteTracker::Followed cPaletteTracker::Follow(uint64_t nKey, size_t nSince) const
{
    Followed followed;
    followed.nKey = nKey;
    followed.vPath.push_back(nKey);
    for (size_t i = nSince; i < m_vEvents.size(); ++i) {
        const Event& event = m_vEvents[i];
        if (event.nFrom != followed.nKey) continue;
        if (event.bErased) {
            followed.bErased = true;
        } else {
            followed.nKey = event.nTo;
            followed.vPath.push_back(event.nTo);
        }
    }
    return followed;
}

StageCells CellsOf(const cEdStage& stage, const PaletteSet& palettes)
{
    StageCells cells;
    AddCells(cells, 0, stage.m_vBlock, stage, palettes);
    AddCells(cells, 1, stage.m_vChara, stage, palettes);
    AddCells(cells, 2, stage.m_vItem, stage, palettes);
    return cells;
}

std::string CompareCells(const StageCells& recorded, const StageCells& now, const cPaletteTracker& tracker, size_t nSince,
                         int nPitch)
{
    size_t i = 0, j = 0;
    while (i < recorded.size() || j < now.size()) {
        if (j == now.size() || (i < recorded.size() && recorded[i] < now[j])) {
            return Where(recorded[i].nLayer, recorded[i].nIndex, nPitch) + ": was there, is gone";
        } else if (i == recorded.size() || now[j] < recorded[i]) {
            return Where(now[j].nLayer, now[j].nIndex, nPitch) + ": was empty, holds a record";
        }
        const CellState& a = recorded[i++];
        const CellState& b = now[j++];
        std::string where = Where(a.nLayer, a.nIndex, nPitch);
        if (a.nParent <= 1) {
            if (b.nParent != a.nParent) return where + ": had no parent entry, has one";
            if (a.nAll != b.nAll) return where + ": holds other values";
            continue;
        }
        cPaletteTracker::Followed parent = tracker.Follow(a.nParent, nSince);
        // An entry edited while a twin of it stayed: the cell named one of the two.
        bool same = std::find(parent.vPath.begin(), parent.vPath.end(), b.nParent) != parent.vPath.end();
        // An entry erased (and, when the erasing was undone, given back): the reference is dropped or
        // names the entry as it was.
        bool dropped = parent.bErased && b.nParent == 0;
        if (!same && !dropped)
            return where + ": inherits from another palette entry than it did" + (tracker.Exists(b.nParent) ? "" : " (one the palettes do not hold)");
        if (a.nOwn != b.nOwn) return where + ": holds other values of its own";
    }
    return "";
}

std::string StageFault(const cEdStage& stage, const PaletteSet& palettes)
{
    int players = 0;
    for (int i = 0; i < stage.m_vChara.Count(); ++i)
        if (stage.IsInside(i) && IsPlayerRecord(stage.m_vChara[i]) && ++players > 1)
            return "a second player at " + std::to_string(i & (stage.m_nPitch - 1)) + "," + std::to_string(i / stage.m_nPitch);
    std::string stale = StaleCell(0, stage.m_vBlock, stage, palettes);
    if (stale.empty()) stale = StaleCell(1, stage.m_vChara, stage, palettes);
    if (stale.empty()) stale = StaleCell(2, stage.m_vItem, stage, palettes);
    return stale;
}

std::string PaletteFault(const PaletteSet& palettes)
{
    struct { const char* lpName; int nEntry; } lists[] = {
        { "common block", EntryNamingMissing(palettes.ListOf<cEdBlock>(PALETTE_COMMON), palettes) },
        { "common character", EntryNamingMissing(palettes.ListOf<cEdChara>(PALETTE_COMMON), palettes) },
        { "common item", EntryNamingMissing(palettes.ListOf<cEdItem>(PALETTE_COMMON), palettes) },
        { "stage block", EntryNamingMissing(palettes.ListOf<cEdBlock>(PALETTE_STAGE), palettes) },
        { "stage character", EntryNamingMissing(palettes.ListOf<cEdChara>(PALETTE_STAGE), palettes) },
        { "stage item", EntryNamingMissing(palettes.ListOf<cEdItem>(PALETTE_STAGE), palettes) },
    };
    for (const auto& list : lists)
        if (list.nEntry >= 0) return std::string(list.lpName) + " entry " + std::to_string(list.nEntry) + " names one that does not";
    return "";
}

namespace {

template<class T>
void AddRefs(CommonRefs& refs, int nWhere, const cVector<T>& records, const cEdStage* lpGrid, const PaletteSet& palettes)
{
    for (int i = lpGrid ? 0 : 1; i < records.Count(); ++i) {
        const T& record = records[i];
        if (lpGrid && (record.m_nGraphic == 0 || !lpGrid->IsInside(i))) continue;
        bool common = record.m_nParentPalette == PALETTE_COMMON && HasParent(record);
        bool stage = record.m_nParentPalette == PALETTE_STAGE && HasParent(record);
        refs.push_back({ nWhere, i, OwnValues(record, common || stage), common ? ParentKey(record, palettes) : 0,
                         stage ? record.m_nParentNo : 0 });
    }
}

} // namespace

CommonRefs CommonRefsOf(const cEdStage& stage, const cEdCommonPalette& common)
{
    PaletteSet palettes = { &common, &stage };
    CommonRefs refs;
    AddRefs(refs, 0, stage.m_vBlock, &stage, palettes);
    AddRefs(refs, 1, stage.m_vChara, &stage, palettes);
    AddRefs(refs, 2, stage.m_vItem, &stage, palettes);
    AddRefs(refs, 3, stage.m_vPalBlock, nullptr, palettes);
    AddRefs(refs, 4, stage.m_vPalChara, nullptr, palettes);
    AddRefs(refs, 5, stage.m_vPalItem, nullptr, palettes);
    return refs;
}

std::string CompareCommonRefs(const CommonRefs& recorded, const CommonRefs& now, const cPaletteTracker& tracker,
                              size_t nSince)
{
    static const char* const WHERE[] = { "block at cell", "character at cell", "item at cell", "stage block entry",
                                         "stage character entry", "stage item entry" };
    std::map<std::pair<int, int>, const CommonRef*> after;
    for (const CommonRef& ref : now) after[{ ref.nWhere, ref.nIndex }] = &ref;
    for (const CommonRef& a : recorded) {
        std::string where = std::string(WHERE[a.nWhere]) + " " + std::to_string(a.nIndex);
        auto at = after.find({ a.nWhere, a.nIndex });
        if (at == after.end()) return where + ": was there, is gone";
        const CommonRef& b = *at->second;
        if (a.nOwn != b.nOwn && !(a.nCommon > 1 && b.nCommon == 0)) return where + ": holds other values of its own";
        if (a.nStageParent != b.nStageParent) return where + ": inherits from another stage palette entry than it did";
        if (a.nCommon <= 1) {
            if (b.nCommon != a.nCommon) return where + ": names a common palette entry it did not name";
            continue;
        }
        cPaletteTracker::Followed parent = tracker.Follow(a.nCommon, nSince);
        bool same = std::find(parent.vPath.begin(), parent.vPath.end(), b.nCommon) != parent.vPath.end();
        bool dropped = parent.bErased && b.nCommon == 0;
        if (!same && !dropped)
            return where + (b.nCommon == 1 ? ": names a common palette entry that does not exist"
                                           : ": resolves to another common palette entry than before");
    }
    return "";
}
