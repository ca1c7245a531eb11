// cEdBlock: one block definition, as a common or stage palette entry, a block placed in a
// cell (graphic number 0 is an empty cell) or the project's default block. It may take chosen
// parameter groups from a parent entry (see PaletteInherit.h).
#pragma once
#include "model/EdCondition.h"
#include "model/EdData.h"

class cDatabaseRefMap;
class cPaletteRefMap;

const int BLOCK_INHERIT_COUNT = 11;

class cEdBlock final : public cEdPlacedData<cEdBlock> {
public:
    cEdBlock();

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
    // Maps every reference this record makes to a database entry (DatabaseRefs.h).
    void MapDatabaseRefs(const cDatabaseRefMap& map);
    void ApplyInherit();

    bool operator==(const cEdBlock& other) const;
    bool operator!=(const cEdBlock& other) const { return !(*this == other); }

    int16_t               m_nX;               // cell, when placed
    int16_t               m_nY;
    uint8_t               m_nParentPalette;   // PaletteNumber
    int16_t               m_nParentNo;
    cVector<uint8_t>      m_bbInherit;        // per group: take it from the parent
    std::string           m_strName;
    cVector<cEdCondition> m_vCondition;       // appearance conditions
    uint8_t               m_nCondMode;
    uint8_t               m_bCondLatch;
    int16_t               m_nGraphic;         // 1 .. 119; 0 empty
    uint8_t               m_nGraphicKind;     // picture sheet
    int16_t               m_nFrame;
    uint8_t               m_bFront;           // drawn in front of characters
    uint8_t               m_bTransparent;
    uint8_t               m_nSymbol;          // icon display
    int16_t               m_nSymbolCell;      // icon picture
    uint8_t               m_nBlockType;
    uint8_t               m_nIgnoreSide;      // force the block does not affect; 255 none
    uint8_t               m_nAction;
    int32_t               m_nActionX;         // the X of the action
    uint8_t               m_nItemPalette;     // item given: 0 none, 1 common, 2 stage
    int16_t               m_nItemIndex;
    uint8_t               m_bNoSummonChange;  // block summons leave it alone

private:
    void CheckChoices();
};
