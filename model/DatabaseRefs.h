// Where records name entries of the project database by number. Each record lists its own
// references in MapDatabaseRefs, each with what the checks make of it once it lies past the end
// of its list; the checks, the editor's question before database entries are dropped and the
// project check all go through those lists, so that they agree on every reference.
#pragma once
#include "model/EdDatabase.h"
#include "model/EdStage.h"
#include "model/PrjOption.h"
#include <string>
#include <vector>

class cEdSystem;

// The lists' names, as the database window's pages are captioned.
extern const char* const DatabaseListNames[DATABASE_LIST_COUNT];
// True for the lists whose entry 0 is "none" (the page never shows it); the basic animation sets
// and the sword types begin with an entry of their own.
bool HasNoneEntry(DatabaseList list);

// What a reference past the end of its list becomes.
enum OutsideRule {
    OUTSIDE_ZERO,       // entry 0: none, or the first entry of a list without one
    OUTSIDE_FIRST,      // entry 1
    OUTSIDE_LAST,       // the last entry (an animation's sample, which its page shows clamped)
};

struct cDatabaseRef {
    DatabaseList nList;
    int          nIndex;
    OutsideRule  nRule;
    const char*  lpCommand;     // the kind's name when a command names the entry, else null
    const char*  lpField;       // what names it, in the editor's words ("グラフィック")
};

// The index a reference past the end of its list takes, the list holding count entries.
int OutsideIndex(const cDatabaseRef& ref, int count);

// A rule for database references, as cPaletteRefMap is for palette references: MapRef gives the
// index the reference takes, ref.nIndex to keep it.
class cDatabaseRefMap {
public:
    virtual int MapRef(const cDatabaseRef& ref) const = 0;

protected:
    ~cDatabaseRefMap() = default;
};

// One reference under the rule.
template<class Index>
void MapDatabaseRef(const cDatabaseRefMap& map, Index& index, DatabaseList list, OutsideRule rule, const char* field,
                    const char* command = nullptr)
{
    index = (Index)map.MapRef(cDatabaseRef{ list, (int)index, rule, command, field });
}

// The checks' rule: a reference past the end of its list in the registered database becomes what
// its rule says; with no database registered every reference is kept.
class cOutsideDatabaseReset final : public cDatabaseRefMap {
public:
    int MapRef(const cDatabaseRef& ref) const override;
};

// A lowered データ数 as the author agreed to it: a reference to entry end or after of a list given
// an end takes what the question said it becomes (OutsideIndex under the new end); others keep theirs.
class cDatabaseDrop final : public cDatabaseRefMap {
public:
    cDatabaseDrop();
    void SetEnd(DatabaseList list, int end) { m_nEnd[list] = end; }
    // The list's new end; -1 when it was not lowered.
    int  End(DatabaseList list) const       { return m_nEnd[list]; }
    bool IsEmpty() const;
    int MapRef(const cDatabaseRef& ref) const override;

private:
    int m_nEnd[DATABASE_LIST_COUNT];
};

// One reference found: the project file that holds it, the record in it as the editor names it,
// and the reference.
struct cDatabaseRefUse {
    std::string  strFile;
    std::string  strHolder;
    cDatabaseRef ref;
};

// Gathers the references that lie at or past given ends of their lists; a list given no end
// has none found. The walkers below name the record before they hand over its references.
class cDatabaseRefFinder final : public cDatabaseRefMap {
public:
    cDatabaseRefFinder();
    // The references to entries end and after of one list.
    void SetEnd(DatabaseList list, int end)  { m_nEnd[list] = end; }
    // Every list's end at its count in the database.
    void SetEnds(const cEdDatabase& database);
    void SetPlace(const std::string& file, const std::string& holder);
    int MapRef(const cDatabaseRef& ref) const override;
    const std::vector<cDatabaseRefUse>& Found() const { return m_vFound; }
    // "<record>の<field>：<list> <n>番 → <what it becomes>", the list cut at its end.
    std::string Describe(const cDatabaseRefUse& use) const;

private:
    int                                  m_nEnd[DATABASE_LIST_COUNT];
    std::string                          m_strFile;
    std::string                          m_strHolder;
    mutable std::vector<cDatabaseRefUse> m_vFound;
};

// How the editor names an entry of the common or the stage palette (PaletteNumber), a placed
// record by its cell and a default record of the project options, each of a kind (EntryKind).
std::string PaletteEntryName(int nPalette, int nKind, int index, const std::string& name);
std::string PlacedRecordName(int nKind, int x, int y);
std::string DefaultRecordName(int nKind);
// How the editor names an entry of a database list.
std::string DatabaseEntryName(DatabaseList list, int index, const std::string& name);

// Calls fn(name, record) for every record of the lists, each a block, character or item of a
// palette, with the name the editor gives it.
template<class Fn>
void ForEachPaletteRecord(cPaletteLists lists, int nPalette, Fn fn)
{
    auto each = [&](auto* lpList, int kind) {
        if (!lpList) return;
        for (int i = 0; i < lpList->Count(); ++i) fn(PaletteEntryName(nPalette, kind, i, (*lpList)[i].m_strName), (*lpList)[i]);
    };
    each(lists.lpBlocks, ENTRY_BLOCK);
    each(lists.lpCharas, ENTRY_CHARA);
    each(lists.lpItems, ENTRY_ITEM);
}

// The same for a stage: its palette's entries, then its placed records (empty cells left out).
template<class Fn>
void ForEachStageRecord(cEdStage& stage, Fn fn)
{
    ForEachPaletteRecord(stage.PaletteLists(), PALETTE_STAGE, fn);
    auto each = [&](auto& cells, int kind) {
        for (int i = 0; i < cells.Count(); ++i)
            if (cells[i].m_nGraphic != 0) fn(PlacedRecordName(kind, i & (stage.m_nPitch - 1), i >> stage.m_nShift), cells[i]);
    };
    each(stage.m_vBlock, ENTRY_BLOCK);
    each(stage.m_vChara, ENTRY_CHARA);
    each(stage.m_vItem, ENTRY_ITEM);
}

// The same for the project options' default records.
template<class Fn>
void ForEachDefaultRecord(cPrjOption& options, Fn fn)
{
    fn(DefaultRecordName(ENTRY_BLOCK), options.m_DefaultBlock);
    fn(DefaultRecordName(ENTRY_CHARA), options.m_DefaultChara);
    fn(DefaultRecordName(ENTRY_ITEM), options.m_DefaultItem);
}

// The references of a stage (its palette, placed records and settings) or of a stage palette.
void FindInStage(cEdStage& stage, const std::string& file, cDatabaseRefFinder& finder);
// The references of the entries of the common or the stage palette (PaletteNumber).
void FindInPalette(cPaletteLists lists, int nPalette, const std::string& file, cDatabaseRefFinder& finder);
// The project options' default records.
void FindInDefaults(cPrjOption& options, const std::string& file, cDatabaseRefFinder& finder);
void FindInSystem(cEdSystem& system, const std::string& file, cDatabaseRefFinder& finder);
// The references of the database's own records (the animations' samples), each list in its file.
void FindInAnimations(cVector<cEdAnimeSet>& sets, cDatabaseRefFinder& finder);
void FindInAnimations(cVector<cEdAnime>& animes, cDatabaseRefFinder& finder);
// Every database reference of a stage (its palette, placed records and settings) or of a stage
// palette, of palette lists, of the project options' default records and of the database's own
// records, under a rule.
void MapStageDatabaseRefs(cEdStage& stage, const cDatabaseRefMap& map);
void MapPaletteDatabaseRefs(cPaletteLists lists, const cDatabaseRefMap& map);
void MapDefaultDatabaseRefs(cPrjOption& options, const cDatabaseRefMap& map);
void MapAnimationDatabaseRefs(cEdDatabase& database, const cDatabaseRefMap& map);
// The editor's documents (the common palette, the project options' default records, the system
// settings and the open stage, when one is given) under a rule.
void MapEditorDocumentsDatabaseRefs(cEdStage* lpOpenStage, const cDatabaseRefMap& map);
// The editor's documents as they will be saved (the common palette, the project options, the
// system settings and the open stage, when one is given, under its path) and every other stage
// file and stage palette file of data\ as stored, or, left in the numbering before a save set aside,
// as it will be once brought in. A file that cannot be read is left out.
void FindInEditorDocuments(cEdStage* lpOpenStage, const std::string& openPath, cDatabaseRefFinder& finder);
