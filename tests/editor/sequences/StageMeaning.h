// What the sequence runner compares a stage by, without changing what it looks at: records are
// written through their writers only as copies (a writer checks and mends the record it writes).
//
// A palette entry is known by what it means: its own values (the groups it inherits left out, and
// the numbers of the entries it names left out) and what the entries it names mean (its parent, a
// block's item, what its commands summon or hand over), so that renumbering a palette changes
// nothing. An entry edited in place keeps its identity: the tracker notes, after every action,
// which meanings became which (an entry whose meaning changed at its place while its old meaning
// left the list) and which were erased, so that a meaning recorded before can be followed to what
// it is now. A placed cell is known by its own values and the identities of the entries it names;
// the values it takes from its parent are checked apart: they are its parent's values as the
// parent is now.
#pragma once
#include "model/EdCommonPalette.h"
#include "model/EdStage.h"
#include "tests/support/RecordBytes.h"
#include <cstdint>
#include <map>
#include <string>
#include <vector>

uint64_t Hash(const std::vector<uint8_t>& bytes, uint64_t hash = 1469598103934665603ull);

// The record in its file layout, written from a copy: the writer's checks leave the record alone.
template<class T>
std::vector<uint8_t> Bytes(const T& record)
{
    T copy = record;
    return WriteRecordBytes(copy);
}

// The lists that parent numbers resolve against: a common palette and a stage's palette.
struct PaletteSet {
    const cEdCommonPalette* lpCommon;
    const cEdStage*         lpStage;
    const cVector<cEdBlock>* List(int nPalette, const cEdBlock*) const;
    const cVector<cEdChara>* List(int nPalette, const cEdChara*) const;
    const cVector<cEdItem>*  List(int nPalette, const cEdItem*) const;
    template<class T> const cVector<T>* ListOf(int nPalette) const { return List(nPalette, (const T*)nullptr); }
};
// The editor's palettes.
PaletteSet LivePalettes();

// The identity of a palette entry now: its meaning and palette (never 0 or 1).
template<class T> uint64_t EntryKey(const T& entry, int nPalette, const PaletteSet& palettes);
// The entries a record names, its parent first: each 0 for none, 1 for a number outside its
// palette, else the entry's key.
template<class T> std::vector<uint64_t> RefKeys(const T& record, const PaletteSet& palettes);

// The meanings of the palette entries, list by list, and what became of them action by action.
class cPaletteTracker {
public:
    // The lists compared with those of the last call: meanings that moved on in place, meanings
    // erased. Returns the number of events so far.
    size_t Note(const PaletteSet& palettes);
    // The same when another stage took the open one's place: its palette is no edit of the last
    // one's, so the stage's lists are taken as they are, and the common palette's compared. The
    // events so far stay: the other stages' files, recorded before, follow the common palette
    // through them (a save of the common palette on the way to the new stage renumbers them).
    size_t NoteStageChanged(const PaletteSet& palettes);
    size_t Mark() const                 { return m_vEvents.size(); }
    // A key recorded when the events stood at the mark, followed through the events since: the key
    // it is now, every key it was on the way (an entry edited while a twin stayed may be named by
    // either), and whether an entry it named was erased.
    struct Followed {
        uint64_t              nKey;
        std::vector<uint64_t> vPath;
        bool                  bErased = false;
    };
    Followed Follow(uint64_t nKey, size_t nSince) const;
    bool Exists(uint64_t nKey) const    { return m_mapCounts.count(nKey) > 0; }

private:
    size_t Note(const PaletteSet& palettes, bool bStageChanged);
    struct Event {
        bool     bErased;
        uint64_t nFrom, nTo;
    };
    std::vector<std::vector<uint64_t>> m_vLists;    // per palette and kind, in the lists' order
    std::map<uint64_t, int>            m_mapCounts; // every key now with its count
    std::vector<Event>                 m_vEvents;
};

// A placed cell as it means: its own values (the inherited groups left out, and all of them),
// and its parent.
struct CellState {
    int                   nLayer, nIndex;
    uint64_t              nOwn, nAll;
    std::vector<uint64_t> vRefs;        // RefKeys: the parent first
    std::vector<uint64_t> vOwnRefs;     // RefKeys of the groups it does not inherit
    bool operator<(const CellState& o) const
    {
        return nLayer != o.nLayer ? nLayer < o.nLayer : nIndex < o.nIndex;
    }
};
using StageCells = std::vector<CellState>;

StageCells CellsOf(const cEdStage& stage, const PaletteSet& palettes);
// The first cell where the stage now differs from the cells recorded when the tracker's events
// stood at the mark given; empty when none does. A cell may have lost its reference to an entry
// erased since (keeping its own values).
std::string CompareCells(const StageCells& recorded, const StageCells& now, const cPaletteTracker& tracker, size_t nSince,
                         int nPitch);

// What a stage held in memory must be, whatever the actions did, as text (empty when it holds):
// one player at most; every record names palette entries that exist; every cell holds the values
// it inherits as its parent holds them now.
std::string StageFault(const cEdStage& stage, const PaletteSet& palettes);
// The same of a palette's entries: each names only entries that exist. The name of the first list
// with an entry that does not, and the entry; empty when none.
std::string PaletteFault(const PaletteSet& palettes);

// What a stage holds that takes meaning from the common palette: every placed record and stage
// palette entry with its own values and the entries it names: a common entry by its key, an entry
// of the stage's palette by its number. A structure change of the common palette that the stage
// file follows changes none of it.
struct CommonRef {
    int                   nWhere, nIndex;   // 0-2 a layer, 3-5 a stage palette list; the cell or entry
    uint64_t              nOwn;
    std::vector<uint64_t> vRefs;            // RefKeys, a stage entry's given as its number * 4 + 3
    std::vector<uint64_t> vOwnRefs;         // the same of the groups it does not inherit
};
using CommonRefs = std::vector<CommonRef>;
CommonRefs CommonRefsOf(const cEdStage& stage, const cEdCommonPalette& common);
// The first record whose meaning differs, as text; empty when none does. A reference to a common
// entry erased since the mark may be dropped.
std::string CompareCommonRefs(const CommonRefs& recorded, const CommonRefs& now, const cPaletteTracker& tracker,
                              size_t nSince);
