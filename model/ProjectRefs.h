// What the record checks look references up in: the sizes of the project database's lists and
// the palettes in memory (the common palette and the palette of the stage being edited or
// played). Their owners register them; a check whose source is not registered leaves the
// record as it is, so records can be read and written before the project is loaded.
#pragma once
#include "core/Vector.h"
#include "model/EdDatabase.h"
#include <cstdint>

class cEdBlock;
class cEdChara;
class cEdItem;

// Registers the database whose list sizes the checks use (the pointer is kept); null for none.
void SetCheckDatabase(const cEdDatabase* lpDatabase);
const cEdDatabase* GetCheckDatabase();
// True when the index, taken as unsigned, is not below the list's count (so a negative index is
// outside too); false when no database is registered.
bool IsOutsideDatabase(int nIndex, DatabaseList list);

// While it lives no database is registered, so that the records read meanwhile keep their
// database references as their file stored them: for a check that names those past the end.
class cDatabaseAside {
public:
    cDatabaseAside() : m_lpDatabase(GetCheckDatabase()) { SetCheckDatabase(nullptr); }
    ~cDatabaseAside()                                   { SetCheckDatabase(m_lpDatabase); }
    cDatabaseAside(const cDatabaseAside&) = delete;
    cDatabaseAside& operator=(const cDatabaseAside&) = delete;

private:
    const cEdDatabase* m_lpDatabase;
};

// Parent and item palette numbers of the entries.
enum PaletteNumber { PALETTE_NONE, PALETTE_COMMON, PALETTE_STAGE, PALETTE_NUMBER_COUNT };
// The three lists of a palette, in stored order (also the order of the project options' per-kind
// values and flag sets).
enum EntryKind { ENTRY_BLOCK, ENTRY_CHARA, ENTRY_ITEM, ENTRY_KIND_COUNT };

// A rule for the references that name palette entries (a parent, a block's item, the entries a
// command summons or hands over), such as where the entries went after a palette list changed.
// MapRef gives the index a reference to entry nIndex of the kind's list in palette nPalette
// (PaletteNumber) takes: nIndex itself to keep it, -1 when its entry is gone, and the reference is
// then reset as the checks reset one that names no entry of its palette.
class cPaletteRefMap {
public:
    virtual int MapRef(int nKind, int nPalette, int nIndex) const = 0;

protected:
    ~cPaletteRefMap() = default;
};

// One reference under the rule; reset() empties it. True when it changed.
template<class Index, class ResetFn>
bool MapPaletteRef(const cPaletteRefMap& map, int nKind, int nPalette, Index& index, ResetFn reset)
{
    int mapped = map.MapRef(nKind, nPalette, (int)index);
    if (mapped == (int)index) return false;
    if (mapped < 0) reset();
    else index = (Index)mapped;
    return true;
}

// The three entry lists of one palette; a list left null is not registered.
struct cPaletteLists {
    cVector<cEdBlock>* lpBlocks = nullptr;
    cVector<cEdChara>* lpCharas = nullptr;
    cVector<cEdItem>*  lpItems  = nullptr;
};

// Registers the palettes that references resolve against (the pointers are kept, not the lists).
void SetCheckPalettes(const cPaletteLists& common, const cPaletteLists& stage);
void ClearCheckPalettes();

// While a stage reads, writes or checks itself, its records resolve and check their references
// against the common palette registered and this stage's own palette; the stage palette
// registered before comes back at the end. A stage already registered (the document a worker
// thread loads) changes nothing, so the other threads' checks never see the registration move.
class cOwnStagePalette {
public:
    explicit cOwnStagePalette(const cPaletteLists& stage);
    ~cOwnStagePalette();
    cOwnStagePalette(const cOwnStagePalette&) = delete;
    cOwnStagePalette& operator=(const cOwnStagePalette&) = delete;

private:
    cPaletteLists m_cBefore;
    bool          m_bRegistered;
};

// While it lives the common palette is not registered, so that the records read meanwhile keep
// their references to it as their file stored them, neither resolved nor checked: for a file
// written against another numbering of the common palette than the one in memory. Given the lists
// of another common palette (the one on disk), the records resolve against that one meanwhile.
class cCommonPaletteAside {
public:
    explicit cCommonPaletteAside(const cPaletteLists& instead = cPaletteLists());
    ~cCommonPaletteAside();
    cCommonPaletteAside(const cCommonPaletteAside&) = delete;
    cCommonPaletteAside& operator=(const cCommonPaletteAside&) = delete;

private:
    cPaletteLists m_cCommon;
};

// The entry list of a kind in palette 1 (common) or 2 (stage); null for any other number and for
// a palette that is not registered.
template<class T> cVector<T>* GetPaletteList(int nPalette);
template<> cVector<cEdBlock>* GetPaletteList<cEdBlock>(int nPalette);
template<> cVector<cEdChara>* GetPaletteList<cEdChara>(int nPalette);
template<> cVector<cEdItem>*  GetPaletteList<cEdItem>(int nPalette);

// True when the palette is registered and the index, taken as unsigned, is not below the count
// of its list of the kind.
template<class T> bool IsOutsidePalette(int nPalette, int nIndex)
{
    cVector<T>* lpList = GetPaletteList<T>(nPalette);
    return lpList && (uint32_t)nIndex >= (uint32_t)lpList->size();
}
