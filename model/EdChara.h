// cEdChara: one character definition, as a common or stage palette entry, a character placed
// in a cell (graphic number 0 is an empty cell), the project's default character and the saved
// player of the play data. Its behaviour is its list of flows. It may take parameter groups
// from a parent entry.
#pragma once
#include "model/EdCondition.h"
#include "model/EdData.h"
#include "model/EdFlow.h"

const int CHARA_INHERIT_COUNT = 37;
const int CHARA_INHERIT_FLOWS = 36;

class cEdChara final : public cEdPlacedData<cEdChara> {
public:
    cEdChara();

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
    // Maps every reference this record makes to a database entry, and those of its flows
    // (DatabaseRefs.h).
    void MapDatabaseRefs(const cDatabaseRefMap& map);
    void ApplyInherit();
    // Turns "右向き" (facing right) from 0 to 1 or from 1 to 0.
    void FlipFacing()                   { m_bFaceRight = m_bFaceRight ? 0 : 1; }

    bool operator==(const cEdChara& other) const;
    bool operator!=(const cEdChara& other) const { return !(*this == other); }

    int16_t               m_nX;               // cell, when placed
    int16_t               m_nY;
    int32_t               m_nHoldItem;        // ordinal of the placed item it holds; -1 none
    uint8_t               m_nParentPalette;   // PaletteNumber
    int16_t               m_nParentNo;
    cVector<uint8_t>      m_bbInherit;
    std::string           m_strName;
    cVector<cEdCondition> m_vCondition;
    uint8_t               m_nCondMode;
    uint8_t               m_bCondLatch;
    uint8_t               m_bFaceRight;
    uint8_t               m_nClones;          // 0 .. 32
    int16_t               m_nOffsetX;         // dots
    int16_t               m_nOffsetXPerClone;
    int16_t               m_nOffsetY;
    int16_t               m_nOffsetYPerClone;
    uint8_t               m_bFlipOffsetX;     // mirror the offset when placed facing right
    uint8_t               m_bFlipOffsetY;
    int16_t               m_nGraphic;         // 1 .. 119; 0 empty
    uint8_t               m_nGraphicKind;
    int16_t               m_nGraphicOffset;
    int16_t               m_nAnimeSet;        // AnimeSet database index
    uint8_t               m_nZ;               // 0 .. 7
    uint8_t               m_bTransparent;
    int16_t               m_nStartEffect;     // CharaEffect database index
    uint8_t               m_nStartEffectMode;
    uint8_t               m_bStartEffectLoop;
    int16_t               m_nDeathEffect;     // CharaEffect database index
    uint8_t               m_nDeathEffectMode;
    uint8_t               m_nSymbol;
    int16_t               m_nSymbolCell;
    uint8_t               m_nControl;         // 0 player, 1 computer
    uint8_t               m_nPlayerNo;
    uint8_t               m_nSide;            // force 0 .. 7
    uint8_t               m_nId;              // character id 0 .. 99
    uint8_t               m_nFly;
    uint8_t               m_bFixDir;
    uint8_t               m_nInvincible;
    uint8_t               m_nInvincibleEffect;
    uint8_t               m_nBlock;
    uint8_t               m_nGiant;           // 1 .. 10
    uint8_t               m_bAutoScrollSync;
    uint8_t               m_nSight;
    uint8_t               m_nSightRange;      // half blocks
    int32_t               m_nHP;
    int32_t               m_nSP;
    int16_t               m_nBrake;           // how easily inertia stops
    uint8_t               m_nBodyHitArea;
    int32_t               m_nBodyPower;
    int8_t                m_nBodyImpact;      // half blocks
    int16_t               m_nBodyEffect;      // Effect database index
    int32_t               m_nDefence;
    uint8_t               m_nImpactResist;
    int32_t               m_nScore;
    uint8_t               m_bTakeItem;        // holds the item placed in its cell
    uint8_t               m_bGroup;
    int16_t               m_nGroup;           // 0 .. 59
    uint8_t               m_nActRange;
    uint8_t               m_nActMode;
    cVector<cEdFlow>      m_vFlow;

private:
    void Upgrade(int nVersion);
    void CheckChoices();
    // Its own database references, not those of its flows: what Validate checks.
    void MapOwnDatabaseRefs(const cDatabaseRefMap& map);
};
