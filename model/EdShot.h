// cEdShot: the parameters of a shot, sword or summon command. The command owns it (see
// cEdCommand); the meaning of a member depends on the command kind that holds the record.
#pragma once
#include "model/EdData.h"

class cDatabaseRefMap;

class cEdShot final : public cEdData {
public:
    cEdShot();

    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;
    void Validate();
    // Maps its database reference (DatabaseRefs.h), named as the command's of the kind given.
    void MapDatabaseRefs(const cDatabaseRefMap& map, const char* lpCommand);

    bool operator==(const cEdShot& other) const;
    bool operator!=(const cEdShot& other) const { return !(*this == other); }
    // Choices outside the lists of the command kind that holds the record become 0.
    void CheckChoices(int nCommandKind);

    uint8_t m_nCount;           // objects fired or summoned
    uint8_t m_nFormation;       // row of ShotPatternTable
    int16_t m_nFormParam[3];
    uint8_t m_nDirection;
    uint8_t m_bAimTarget;
    int16_t m_nAngle;
    int16_t m_nAngleClone;
    uint8_t m_bMirrorAngle;     // reverse rotation when the user faces right
    int16_t m_nSpread;
    uint8_t m_bAnglePos;        // firing position follows the angle
    uint8_t m_nCloneCount;
    int16_t m_nOffsetX;
    int16_t m_nOffsetXClone;
    int16_t m_nOffsetY;
    int16_t m_nOffsetYClone;
    uint8_t m_bFlipX;
    uint8_t m_bFlipY;
    int16_t m_nGraphicNo;       // shot graphic 1 .. 120
    uint8_t m_nZ;
    uint8_t m_bTransparent;
    uint8_t m_bSameFaction;     // the shot takes the user's force
    uint8_t m_nFaction;
    uint8_t m_nReservedA;       // stored and copied, set by no dialog
    uint8_t m_nSize;            // enlargement 1 .. 10
    uint8_t m_nReservedB;
    uint8_t m_nMoveType;        // row of ShotOrbitTable; the sword command's sword type
    int16_t m_nMoveParam[3];
    uint8_t m_bScrollSync;
    int16_t m_nSpeed;
    int16_t m_nSpeedClone;
    uint8_t m_bAccel;
    int16_t m_nAccel;
    int16_t m_nAccelClone;
    uint8_t m_bRange;
    int16_t m_nRange;           // half blocks; summons: lifetime in tenths of a second
    int16_t m_nRangeClone;
    uint8_t m_bKeepAtEnd;
    uint8_t m_bLifeTime;
    int16_t m_nLifeTime;        // tenths of a second
    int16_t m_nLifeTimeClone;
    uint8_t m_bPierceBlock;
    uint8_t m_bPierceChara;
    uint8_t m_bVanishByShot;
    uint8_t m_nVanishValue;
    int32_t m_nPower;
    int16_t m_nReservedC;
    int8_t  m_nImpact;          // half blocks
    int16_t m_nEffect;          // Effect database index played on a hit
    uint8_t m_nItemPalette;     // 0 none, 1 common, 2 stage
    int16_t m_nItemNo;
    uint8_t m_nSummonType;      // block summon type
    uint8_t m_nSummonPalette;   // 0 common, 1 stage
    int16_t m_nSummonNo;
    uint8_t m_nFactionMode;     // summon force type
    uint8_t m_bFailOnPlayer;
    uint8_t m_bFailOnEnemy;
    uint8_t m_bNoScore;
    uint8_t m_bReverseDir;
};
