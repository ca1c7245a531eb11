// Shot records: file form of every version, defaults, checks against the database and the
// choice lists.
#include "model/EdShot.h"
#include "model/CommandTable.h"
#include "model/DatabaseRefs.h"
#include "model/EntryChoices.h"
#include "model/FlowChoices.h"

// Keeps a shot record as a list of registered members in file order, like the movement record, but
// with checks tied to its file form. Read loads, derives the members an older version lacks from
// those it has, and then validates; Write validates first and then saves. Validate needs no
// command kind: it covers the lowest size and the effect reference. The choice members and the
// highest size wait for CheckChoices, which must be told the command kind because a sword uses one
// member differently.
cEdShot::cEdShot()
{
    SetDefault();
}

void cEdShot::SetDefault()
{
    Clear();
    m_bMirrorAngle = 1;
    m_bFlipX = 1;
    m_bFlipY = 0;
    m_bSameFaction = 1;
    m_nSize = 1;
}

// The file keeps range before its switch, and the summon members in their own order.
void cEdShot::RegisterFields(int nVersion)
{
    ClearFields();
    RegisterChar(&m_nCount);
    RegisterChar(&m_nFormation);
    // Registers the three elements in a row; the count must match the array's length in the class.
    RegisterShort(m_nFormParam, 3);
    RegisterChar(&m_nDirection);
    RegisterChar(&m_bAimTarget);
    RegisterShort(&m_nAngle);
    RegisterShort(&m_nAngleClone);
    if (nVersion >= VER_SHOT_MIRROR_ANGLE) RegisterChar(&m_bMirrorAngle);
    RegisterShort(&m_nSpread);
    RegisterChar(&m_bAnglePos);
    RegisterChar(&m_nCloneCount);
    RegisterShort(&m_nOffsetX);
    RegisterShort(&m_nOffsetXClone);
    RegisterShort(&m_nOffsetY);
    RegisterShort(&m_nOffsetYClone);
    RegisterChar(&m_bFlipX);
    RegisterChar(&m_bFlipY);
    RegisterShort(&m_nGraphicNo);
    RegisterChar(&m_nZ);
    RegisterChar(&m_bTransparent);
    RegisterChar(&m_bSameFaction);
    RegisterChar(&m_nFaction);
    // The reserved members keep their places here because leaving one out would shift the fields
    // registered after it.
    RegisterChar(&m_nReservedA);
    RegisterChar(&m_nSize);
    RegisterChar(&m_nReservedB);
    RegisterChar(&m_nMoveType);
    RegisterShort(m_nMoveParam, 3);
    if (nVersion >= VER_SHOT_SCROLL_SYNC) RegisterChar(&m_bScrollSync);
    RegisterShort(&m_nSpeed);
    RegisterShort(&m_nSpeedClone);
    if (nVersion >= VER_SHOT_ACCEL) {
        RegisterChar(&m_bAccel);
        RegisterShort(&m_nAccel);
        RegisterShort(&m_nAccelClone);
    }
    RegisterShort(&m_nRange);
    RegisterChar(&m_bRange);
    RegisterShort(&m_nRangeClone);
    RegisterChar(&m_bKeepAtEnd);
    RegisterChar(&m_bLifeTime);
    RegisterShort(&m_nLifeTime);
    RegisterShort(&m_nLifeTimeClone);
    RegisterChar(&m_bPierceBlock);
    RegisterChar(&m_bPierceChara);
    RegisterChar(&m_bVanishByShot);
    RegisterChar(&m_nVanishValue);
    RegisterInt(&m_nPower);
    RegisterShort(&m_nReservedC);
    RegisterChar(&m_nImpact);
    RegisterShort(&m_nEffect);
    RegisterChar(&m_nItemPalette);
    RegisterShort(&m_nItemNo);
    RegisterChar(&m_nSummonType);
    RegisterChar(&m_bFailOnPlayer);
    if (nVersion >= VER_SHOT_FAIL_ON_ENEMY) RegisterChar(&m_bFailOnEnemy);
    RegisterChar(&m_nSummonPalette);
    RegisterShort(&m_nSummonNo);
    RegisterChar(&m_nFactionMode);
    RegisterChar(&m_bNoScore);
    RegisterChar(&m_bReverseDir);
}

bool cEdShot::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    int version = stream.GetVersion();
    if (version < VER_SHOT_MIRROR_ANGLE) m_bMirrorAngle = 0;
    // Older files have one switch for both cases, so the enemy switch takes the player's value.
    // This has to follow Load, which brings that value in.
    if (version < VER_SHOT_FAIL_ON_ENEMY) m_bFailOnEnemy = m_bFailOnPlayer;
    // This version differs from the one that registers the field: a file may hold the byte and
    // still come below this one. The byte is then read to keep the position and replaced by 1 for
    // a move type from the first to the last homing orbit, both included, and by 0 otherwise.
    if (version < VER_SHOT_SCROLL_SYNC_SET)
        m_bScrollSync = m_nMoveType >= SHOT_ORBIT_HOMING_FIRST && m_nMoveType <= SHOT_ORBIT_HOMING_LAST;
    if (version < VER_SHOT_ACCEL) {
        m_bAccel = 0;
        m_nAccel = 0;
        m_nAccelClone = 0;
    }
    // Runs after the upgrades, so the record is checked in its final form.
    Validate();
    return stream.Good();
}

bool cEdShot::Write(cDataStream& stream)
{
    Validate();
    return Save(stream);
}

void cEdShot::Validate()
{
    // The cast makes stored values 128 to 255 negative: 0 becomes 1, 200 reads as -56 and becomes
    // 1, while 127 passes and is left to the upper check in CheckChoices.
    if ((int8_t)m_nSize <= 0) m_nSize = 1;
    MapDatabaseRefs(cOutsideDatabaseReset(), nullptr);
}

void cEdShot::MapDatabaseRefs(const cDatabaseRefMap& map, const char* lpCommand)
{
    // The effect is the one member mapped here; m_nItemNo and m_nSummonNo are left alone.
    MapDatabaseRef(map, m_nEffect, DB_EFFECT, OUTSIDE_ZERO, "エフェクト", lpCommand);
}

bool cEdShot::operator==(const cEdShot& other) const
{
    return IsEqual(const_cast<cEdShot&>(*this), const_cast<cEdShot&>(other));
}

void cEdShot::CheckChoices(int nCommandKind)
{
    if (!ShotPatternNames.IsValid(m_nFormation)) m_nFormation = 0;
    if (!DirectionNames.IsValid(m_nDirection)) m_nDirection = 0;
    // The sword keeps its sword type here, which the command checks against the database.
    if (nCommandKind != CMD_SWORD && !ShotOrbitNames.IsValid(m_nMoveType)) m_nMoveType = 0;
    if (!ItemPaletteNames.IsValid(m_nItemPalette)) m_nItemPalette = 0;
    if (!BlockSummonTypeNames.IsValid(m_nSummonType)) m_nSummonType = 0;
    if (!SummonPaletteBothNames.IsValid(m_nSummonPalette)) m_nSummonPalette = 0;
    if (!SummonForceNames.IsValid(m_nFactionMode)) m_nFactionMode = 0;
    // A size above the maximum goes back to 1, not down to the maximum.
    if (m_nSize > GIANT_MAX) m_nSize = 1;
}
