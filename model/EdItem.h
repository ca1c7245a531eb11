// cEdItem: one item definition, as a common or stage palette entry, an item placed in a cell
// (graphic number 0 is an empty cell) or the project's default item. Taking it runs its effect
// commands (item-effect set). It may take parameter groups from a parent entry.
#pragma once
#include "model/EdCommand.h"
#include "model/EdCondition.h"
#include "model/EdData.h"

const int ITEM_INHERIT_COUNT = 13;

class cEdItem final : public cEdPlacedData<cEdItem> {
public:
    cEdItem();

    void RegisterFields(int nVersion) override;
    void SetDefault() override;
    // The two steps of a read and the stored form a write follows the checks with (cEdPlacedData).
    bool ReadStored(cDataStream& stream);
    void CompleteRead(int nVersion);
    void WriteStored(cDataStream& stream);

    // The defaults, which have no graphic: empties a placed cell (hides the plain record reset).
    void Clear() { SetDefault(); }
    void Validate();
    void ValidatePaletteRefs();
    // Maps every reference this record makes to a palette entry (ProjectRefs.h); true when one
    // changed.
    bool MapPaletteRefs(const cPaletteRefMap& map);
    // Maps every reference this record makes to a database entry, and those of its effect
    // commands (DatabaseRefs.h).
    void MapDatabaseRefs(const cDatabaseRefMap& map);
    void ApplyInherit();

    bool operator==(const cEdItem& other) const;
    bool operator!=(const cEdItem& other) const { return !(*this == other); }

    int16_t               m_nX;               // cell, when placed
    int16_t               m_nY;
    uint8_t               m_nParentPalette;   // PaletteNumber
    int16_t               m_nParentNo;
    cVector<uint8_t>      m_bbInherit;
    std::string           m_strName;
    cVector<cEdCondition> m_vCondition;
    uint8_t               m_nCondMode;
    uint8_t               m_bCondLatch;
    int16_t               m_nOffsetX;         // dots
    int16_t               m_nOffsetY;
    int16_t               m_nGraphic;         // 1 .. 119; 0 empty
    uint8_t               m_nGraphicKind;
    int16_t               m_nFrame;
    uint8_t               m_nZ;               // 0 .. 7, larger is nearer
    uint8_t               m_bTransparent;
    uint8_t               m_nSymbol;
    int16_t               m_nSymbolCell;
    uint8_t               m_bShowOverHead;
    uint8_t               m_nGetType;         // once, any number of times, cannot be taken
    uint8_t               m_nSize;            // enlargement 1 .. 10
    int16_t               m_nSound;           // Sound database index
    cVector<cEdCommand>   m_vCommand;         // item effects run when taken

private:
    void CheckChoices();
    // Its own database references, not those of its commands: what Validate checks.
    void MapOwnDatabaseRefs(const cDatabaseRefMap& map);
};

// The item entry at index of palette 1 (common) or 2 (stage); null for any other palette, an
// index outside the list or a palette that is not registered.
cEdItem* GetPaletteItem(int nPalette, int nIndex);
