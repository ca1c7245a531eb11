// Meanings of palette entries and placed cells, and the checks of a stage held in memory.
#include "tests/editor/sequences/StageMeaning.h"
#include "model/EditorGlobals.h"
#include "model/CommandTable.h"
#include "model/EdShot.h"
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

// The references a record makes to palette entries besides its parent, as the checks of a read
// find them: fn(entry kind, palette number, the index) for a block's item and, in the commands of
// its flows (and the flows of those commands), a shot's item, what a summon summons and the item
// アイテムの取得 hands over.
enum RefKind { REF_BLOCK, REF_CHARA, REF_ITEM };

// A summon's and アイテムの取得's palette: 0 the common one, 1 the stage's.
int SummonPaletteNumber(int nPalette) { return nPalette == 0 ? PALETTE_COMMON : nPalette == 1 ? PALETTE_STAGE : PALETTE_NONE; }

template<class Fn>
void CommandRefs(cEdCommand& command, Fn& fn)
{
    int kind = command.GetCharaKind();
    if (command.m_spShot) {
        cEdShot& shot = *command.m_spShot;
        if (kind == CMD_SHOT || kind == CMD_SWORD) fn(REF_ITEM, (int)shot.m_nItemPalette, shot.m_nItemNo);
        int summoned = kind == CMD_SUMMON_BLOCK ? REF_BLOCK : kind == CMD_SUMMON_CHARA ? REF_CHARA : kind == CMD_SUMMON_ITEM ? REF_ITEM : -1;
        if (summoned >= 0) fn(summoned, SummonPaletteNumber(shot.m_nSummonPalette), shot.m_nSummonNo);
    }
    if (kind == CMD_GET_ITEM && command.m_vParam.size() >= 2) fn(REF_ITEM, SummonPaletteNumber(command.m_vParam[0]), command.m_vParam[1]);
    for (cEdFlow& flow : command.m_vFlow)
        for (cEdCommand& inner : flow.m_vCommand) CommandRefs(inner, fn);
}

template<class Fn> void Refs(cEdBlock& record, Fn& fn) { fn(REF_ITEM, (int)record.m_nItemPalette, record.m_nItemIndex); }
template<class Fn> void Refs(cEdChara& record, Fn& fn)
{
    for (cEdFlow& flow : record.m_vFlow)
        for (cEdCommand& command : flow.m_vCommand) CommandRefs(command, fn);
}
template<class Fn> void Refs(cEdItem& record, Fn& fn)
{
    for (cEdCommand& command : record.m_vCommand) CommandRefs(command, fn);
}

// What a stage's write works out for a placed record: its place, and the item a character takes.
void ForgetPlacement(cEdBlock& record) { record.m_nX = record.m_nY = 0; }
void ForgetPlacement(cEdItem& record)  { record.m_nX = record.m_nY = 0; }
void ForgetPlacement(cEdChara& record)
{
    record.m_nX = record.m_nY = 0;
    record.m_nHoldItem = 0;
}

// The record with every group it inherits set to a default record's: what its parent's change
// does not change.
template<class T>
T WithoutInherited(const T& record)
{
    static const T blank;
    T copy = record;
    for (int group = 0; group < copy.m_bbInherit.Count(); ++group)
        if (copy.m_bbInherit[group]) InheritTable((const T*)nullptr)[group](copy, blank);
    return copy;
}

// The record's own values: its parent, its placement and the numbers of the entries it names left
// out and (with bMasked) every group it inherits set to a default record's, so that neither
// renumbering nor a parent's change shows in them.
template<class T>
uint64_t OwnValues(const T& record, bool bMasked)
{
    T copy = bMasked ? WithoutInherited(record) : record;
    copy.m_nParentPalette = PALETTE_NONE;
    copy.m_nParentNo = 0;
    ForgetPlacement(copy);
    auto forget = [](int, int, auto& index) { index = 0; };
    Refs(copy, forget);
    return Hash(Bytes(copy));
}

template<class T>
bool HasParent(const T& record)
{
    return record.m_nParentNo != 0 && (record.m_nParentPalette == PALETTE_COMMON || record.m_nParentPalette == PALETTE_STAGE);
}

// An entry's own values with its palette: what a reference to it sees of it.
template<class T>
uint64_t ShallowKey(const T& entry, int nPalette)
{
    return (Mix(OwnValues(entry, HasParent(entry)), (uint64_t)nPalette) & ~3ull) | (uint64_t)nPalette;
}

// Entry nIndex of the kind's list in the palette: 0 none (no palette), 1 outside the list, else its
// key (bShallow: its own values alone).
template<class T>
uint64_t KeyOfEntry(int nPalette, int nIndex, const PaletteSet& palettes, bool bShallow)
{
    const cVector<T>* lpList = palettes.ListOf<T>(nPalette);
    if (!lpList) return 0;
    if (nIndex < 0 || nIndex >= lpList->Count()) return 1;
    const T& entry = (*lpList)[nIndex];
    return bShallow ? ShallowKey(entry, nPalette) : EntryKey(entry, nPalette, palettes);
}

uint64_t KeyOfRef(int nKind, int nPalette, int nIndex, const PaletteSet& palettes, bool bShallow)
{
    switch (nKind) {
    case REF_BLOCK: return KeyOfEntry<cEdBlock>(nPalette, nIndex, palettes, bShallow);
    case REF_CHARA: return KeyOfEntry<cEdChara>(nPalette, nIndex, palettes, bShallow);
    case REF_ITEM:  return KeyOfEntry<cEdItem>(nPalette, nIndex, palettes, bShallow);
    }
    return 0;
}

// The keys of the entries a record names (bShallow: their own values alone), its parent first. A
// common entry names an entry of the stage's palette by its number: it names that entry of
// whichever stage is played (the number * 4 + 3, which no key is).
template<class T>
std::vector<uint64_t> NamedKeys(const T& record, const PaletteSet& palettes, bool bShallow, bool bCommon)
{
    std::vector<uint64_t> keys;
    keys.push_back(HasParent(record) ? KeyOfEntry<T>(record.m_nParentPalette, record.m_nParentNo, palettes, bShallow) : 0);
    T copy = record;
    auto name = [&](int kind, int palette, auto& index) {
        keys.push_back(bCommon && palette == PALETTE_STAGE ? (uint64_t)index * 4 + 3 : KeyOfRef(kind, palette, (int)index, palettes, bShallow));
    };
    Refs(copy, name);
    return keys;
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
        cells.push_back({ nLayer, i, OwnValues(cell, true), OwnValues(cell, false), RefKeys(cell, palettes),
                          RefKeys(WithoutInherited(cell), palettes) });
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
        uint64_t parent = RefKeys(cell, palettes)[0];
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
        if (RefKeys(entry, palettes)[0] == 1) return i;
        T checked = entry;
        checked.ValidatePaletteRefs();
        if (Bytes(checked) != Bytes(entry)) return i;
    }
    return -1;
}

// The places of a list before and after an action that may hold one entry edited in place: the
// keys both lists keep in order (their longest common run, the common ends taken off first) are the
// same entries; between two of them, stretches of equal length pair place by place. An insert or
// erase moves the rest of the list, and an erase resets what other entries named of the erased
// one, which edits them in the same action.
std::vector<std::pair<size_t, size_t>> PlacesPaired(const std::vector<uint64_t>& before, const std::vector<uint64_t>& after)
{
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    size_t n = before.size() - head - tail, m = after.size() - head - tail;
    // kept[i][j]: the length of the longest common run of before's middle from i and after's from j.
    std::vector<std::vector<uint32_t>> kept(n + 1, std::vector<uint32_t>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            kept[i][j] = before[head + i] == after[head + j] ? kept[i + 1][j + 1] + 1 : std::max(kept[i + 1][j], kept[i][j + 1]);
    std::vector<std::pair<size_t, size_t>> pairs;
    auto stretch = [&](size_t i0, size_t i1, size_t j0, size_t j1) {
        if (i1 - i0 != j1 - j0) return;
        for (size_t k = 0; k < i1 - i0; ++k) pairs.push_back({ head + i0 + k, head + j0 + k });
    };
    size_t i = 0, j = 0, fromI = 0, fromJ = 0;
    while (i < n && j < m) {
        if (before[head + i] == after[head + j]) {
            stretch(fromI, i, fromJ, j);
            fromI = ++i;
            fromJ = ++j;
        } else if (kept[i + 1][j] >= kept[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    stretch(fromI, n, fromJ, m);
    return pairs;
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
uint64_t EntryKey(const T& entry, int nPalette, const PaletteSet& palettes)
{
    uint64_t key = ShallowKey(entry, nPalette);
    for (uint64_t named : NamedKeys(entry, palettes, true, nPalette == PALETTE_COMMON)) key = Mix(key, named);
    return (key & ~3ull) | (uint64_t)nPalette;
}

template<class T>
std::vector<uint64_t> RefKeys(const T& record, const PaletteSet& palettes)
{
    return NamedKeys(record, palettes, false, false);
}

template uint64_t EntryKey(const cEdBlock&, int, const PaletteSet&);
template uint64_t EntryKey(const cEdChara&, int, const PaletteSet&);
template uint64_t EntryKey(const cEdItem&, int, const PaletteSet&);
template std::vector<uint64_t> RefKeys(const cEdBlock&, const PaletteSet&);
template std::vector<uint64_t> RefKeys(const cEdChara&, const PaletteSet&);
template std::vector<uint64_t> RefKeys(const cEdItem&, const PaletteSet&);

size_t cPaletteTracker::Note(const PaletteSet& palettes)             { return Note(palettes, false); }
size_t cPaletteTracker::NoteStageChanged(const PaletteSet& palettes) { return Note(palettes, true); }

size_t cPaletteTracker::Note(const PaletteSet& palettes, bool bStageChanged)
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
    // After a change of stage only the common palette's lists (the first three) and keys (a key's
    // palette is in its two low bits) are compared.
    auto compared = [bStageChanged](uint64_t key) { return !bStageChanged || (key & 3) != PALETTE_STAGE; };
    size_t comparedLists = bStageChanged ? 3 : lists.size();
    std::set<uint64_t> renamed;
    for (size_t l = 0; l < comparedLists && l < m_vLists.size(); ++l) {
        const auto &before = m_vLists[l], &after = lists[l];
        // An entry whose meaning changed at its place, its old meaning gone from the list: edited.
        for (auto [b, a] : PlacesPaired(before, after))
            if (before[b] != after[a] && count(counts, before[b]) < count(m_mapCounts, before[b]) && !renamed.count(before[b])) {
                m_vEvents.push_back({ false, before[b], after[a] });
                renamed.insert(before[b]);
            }
    }
    for (const auto& [key, had] : m_mapCounts)
        if (compared(key) && !renamed.count(key) && count(counts, key) < had) m_vEvents.push_back({ true, key, 0 });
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

namespace {

// The first entry a record names now other than the one it named (followed through the tracker's
// events since): an entry erased meanwhile may no longer be named, a parent then dropped, another
// reference set to the entry the checks of a read set it to; an entry named by number in its stage
// palette (number * 4 + 3) is named by the same number. Empty when every one is the same.
std::string NamedDifference(const std::vector<uint64_t>& recorded, const std::vector<uint64_t>& now,
                            const cPaletteTracker& tracker, size_t nSince)
{
    if (recorded.size() != now.size()) return "names other palette entries than it did";
    for (size_t k = 0; k < recorded.size(); ++k) {
        uint64_t a = recorded[k], b = now[k];
        const char* what = k == 0 ? "inherits from another palette entry than it did" : "names another palette entry than it did";
        if (a <= 1 || (a & 3) == 3) {
            if (b != a) return k == 0 && a <= 1 ? "had no parent entry, has one" : what;
            continue;
        }
        cPaletteTracker::Followed followed = tracker.Follow(a, nSince);
        // An entry edited while a twin of it stayed: the record named one of the two.
        bool same = std::find(followed.vPath.begin(), followed.vPath.end(), b) != followed.vPath.end();
        bool erased = followed.bErased && (k > 0 || b == 0);
        if (!same && !erased)
            return std::string(what) + (b == 1 ? " (one outside its palette)" : tracker.Exists(b) ? "" : " (one the palettes do not hold)");
    }
    return "";
}

// The same of two records, each with all the entries it names and those its own groups name: a
// record that keeps a parent entry is compared by the entries its own groups name (what the groups
// it inherits name changes with the parent).
template<class R>
std::string NamedDifference(const R& recorded, const R& now, const cPaletteTracker& tracker, size_t nSince)
{
    bool inherits = recorded.vRefs[0] > 1 && now.vRefs[0] > 1;
    return NamedDifference(inherits ? recorded.vOwnRefs : recorded.vRefs, inherits ? now.vOwnRefs : now.vRefs, tracker, nSince);
}

} // namespace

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
        // A cell that keeps a parent entry is compared by its own values: so are the entries it
        // names (what the groups it inherits name changes with the parent, an effect added to the
        // parent's too).
        std::string named = NamedDifference(a, b, tracker, nSince);
        if (!named.empty()) return where + ": " + named;
        if (a.vRefs[0] <= 1 ? a.nAll != b.nAll : a.nOwn != b.nOwn) return where + ": holds other values of its own";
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
        // The stage's own entries by number: a change of the common palette leaves their numbers.
        auto namedBy = [&palettes](const T& named) {
            std::vector<uint64_t> keys = RefKeys(named, palettes);
            if (HasParent(named) && named.m_nParentPalette == PALETTE_STAGE) keys[0] = (uint64_t)named.m_nParentNo * 4 + 3;
            size_t k = 1;
            T copy = named;
            auto number = [&](int, int palette, auto& index) {
                if (palette == PALETTE_STAGE && keys[k] > 1) keys[k] = (uint64_t)index * 4 + 3;
                ++k;
            };
            Refs(copy, number);
            return keys;
        };
        refs.push_back({ nWhere, i, OwnValues(record, HasParent(record)), namedBy(record), namedBy(WithoutInherited(record)) });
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
        // A record read from its file takes what it inherits from its parent entry as the entry is
        // now: while it keeps the parent, only the entries its own groups name are its own.
        std::string named = NamedDifference(a, b, tracker, nSince);
        if (!named.empty()) return where + ": " + named;
        // A parent dropped gives the record the values it inherited as its own.
        bool dropped = a.vRefs[0] > 1 && b.vRefs[0] == 0;
        if (a.nOwn != b.nOwn && !dropped) return where + ": holds other values of its own";
    }
    return "";
}
