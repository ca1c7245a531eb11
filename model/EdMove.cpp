// Movement records: file form of every version, defaults and choice checks.
#include "model/EdMove.h"
#include "model/CommandTable.h"
#include "model/FlowChoices.h"

// Keeps a movement record as a list of registered members: RegisterFields lists them in file order
// for one data version, and the inherited Load and Save do the transfer. Read then fills in the
// members an older version did not store, while Write saves the record as it stands. Neither
// checks the choice members; CheckChoices does that separately, because the same number can be a
// valid choice for one command kind and not for another. A new record starts with the values of
// SetDefault.
cEdMove::cEdMove()
{
    SetDefault();
}

void cEdMove::SetDefault()
{
    // Clear comes before the assignments so that they have the last word.
    Clear();
    m_nSpeed = 10;
    m_bMirrorAngle = 1;
    m_bTargetX = 1;
    m_bTargetY = 1;
    m_bUntilTarget = 1;
    m_bFlipX = 1;
    m_bFlipY = 0;
    m_bReverseOnTurn = 1;
    m_dTurnRate = 1.0;
}

void cEdMove::RegisterFields(int nVersion)
{
    ClearFields();
    RegisterChar(&m_nDirType);
    RegisterChar(&m_nDirection);
    RegisterShort(&m_nAngle);
    RegisterShort(&m_nAngleClone);
    // A versioned field is registered at its place in the file, not at the end; moved, it would
    // shift the fields after it.
    if (nVersion >= VER_MOVE_MIRROR_ANGLE) RegisterChar(&m_bMirrorAngle);
    RegisterChar(&m_bTargetX);
    RegisterChar(&m_bTargetY);
    RegisterShort(&m_nTargetX);
    RegisterShort(&m_nTargetY);
    RegisterShort(&m_nTargetXDot);
    RegisterShort(&m_nTargetYDot);
    RegisterChar(&m_nTargetType);
    RegisterChar(&m_bUntilTarget);
    RegisterChar(&m_bNoMoveX);
    RegisterChar(&m_bNoMoveY);
    RegisterChar(&m_bFlipX);
    RegisterChar(&m_bFlipY);
    RegisterChar(&m_bReverseOnTurn);
    RegisterChar(&m_bNoShake);
    if (nVersion >= VER_MOVE_KEEP_DIR) RegisterChar(&m_bKeepDir);
    RegisterChar(&m_nSetType);
    RegisterShort(&m_nSpeed);
    RegisterShort(&m_nSpeedClone);
    RegisterShort(&m_nDistance);
    RegisterShort(&m_nDistanceClone);
    if (nVersion >= VER_MOVE_DIST_UNIT) RegisterChar(&m_nDistUnit);
    RegisterShort(&m_nExtra);
    RegisterShort(&m_nExtraClone);
    RegisterChar(&m_bInertia);
    RegisterShort(&m_nMaxSpeed);
    RegisterDouble(&m_dTurnRate);
    if (nVersion >= VER_MOVE_KEEP_DIR) RegisterChar(&m_bNoMoveAnime);
}

bool cEdMove::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    int version = stream.GetVersion();
    // Such a file has no byte for this member. SetDefault gives 1, so without this line an old
    // record could turn up with mirroring switched on.
    if (version < VER_MOVE_MIRROR_ANGLE) m_bMirrorAngle = 0;
    if (version < VER_MOVE_DIST_UNIT) m_nDistUnit = 0;
    if (version < VER_MOVE_KEEP_DIR) {
        m_bKeepDir = 0;
        m_bNoMoveAnime = 0;
    }
    return stream.Good();
}

bool cEdMove::Write(cDataStream& stream)
{
    Validate();
    return Save(stream);
}

bool cEdMove::operator==(const cEdMove& other) const
{
    return IsEqual(const_cast<cEdMove&>(*this), const_cast<cEdMove&>(other));
}

void cEdMove::CheckChoices(int nCommandKind)
{
    // A circle changes the direction and time setting lists, a warp the setting and target type
    // lists; other kinds use the plain four. With the wrong kind passed, a valid choice could be
    // reset to 0.
    const bool bCircle = nCommandKind == CMD_MOVE_CIRCLE;
    const bool bWarp = nCommandKind == CMD_WARP;
    const ChoiceList& dirTypes = bWarp ? WarpSettingNames : StraightSettingNames;
    const ChoiceList& directions = bCircle ? RotationNames : DirectionNames;
    const ChoiceList& targetTypes = bWarp ? WarpTargetTypeNames : TargetTypeNames;
    const ChoiceList& setTypes = bCircle ? CircleTimeSettingNames : TimeSettingNames;
    // Each choice is checked alone, so one bad value leaves the others as they are.
    if (!dirTypes.IsValid(m_nDirType)) m_nDirType = 0;
    if (!directions.IsValid(m_nDirection)) m_nDirection = 0;
    if (!targetTypes.IsValid(m_nTargetType)) m_nTargetType = 0;
    if (!setTypes.IsValid(m_nSetType)) m_nSetType = 0;
    if (!DistanceUnitNames.IsValid(m_nDistUnit)) m_nDistUnit = 0;
}
