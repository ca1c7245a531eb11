// cEdMove: the parameters of a movement or warp command. The command owns it (see cEdCommand);
// the meaning of a member depends on the command kind that holds the record.
#pragma once
#include "model/EdData.h"

class cEdMove final : public cEdData {
public:
    cEdMove();

    void RegisterFields(int nVersion) override;
    bool Read(cDataStream& stream) override;
    bool Write(cDataStream& stream) override;
    void SetDefault() override;
    void Validate() {}

    bool operator==(const cEdMove& other) const;
    bool operator!=(const cEdMove& other) const { return !(*this == other); }
    // Choices outside the lists of the command kind that holds the record become 0.
    void CheckChoices(int nCommandKind);

    uint8_t m_nDirType;         // how the movement is given (straight, warp)
    uint8_t m_nDirection;       // direction; circle: rotation
    int16_t m_nAngle;           // circle: start angle
    int16_t m_nAngleClone;
    uint8_t m_bMirrorAngle;     // reverse rotation when placed facing right
    uint8_t m_bTargetX;
    uint8_t m_bTargetY;
    int16_t m_nTargetX;         // blocks
    int16_t m_nTargetY;
    int16_t m_nTargetXDot;      // dots added to the target
    int16_t m_nTargetYDot;
    uint8_t m_nTargetType;
    uint8_t m_bUntilTarget;
    uint8_t m_bNoMoveX;
    uint8_t m_bNoMoveY;
    uint8_t m_bFlipX;           // mirror target x when placed facing right
    uint8_t m_bFlipY;
    uint8_t m_bReverseOnTurn;
    uint8_t m_bNoShake;         // prevent jitter
    uint8_t m_bKeepDir;
    uint8_t m_nSetType;         // time setting type
    int16_t m_nSpeed;           // circle: angle step
    int16_t m_nSpeedClone;
    int16_t m_nDistance;        // circle: end angle
    int16_t m_nDistanceClone;
    uint8_t m_nDistUnit;
    int16_t m_nExtra;           // circle: radius (hbl); homing: inaccuracy
    int16_t m_nExtraClone;
    uint8_t m_bInertia;
    int16_t m_nMaxSpeed;
    double  m_dTurnRate;        // speed factor on turning, 0.0 .. 9.9
    uint8_t m_bNoMoveAnime;
};
