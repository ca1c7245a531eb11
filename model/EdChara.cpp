// Character entries: defaults, file form of every version, the upgrades of older files (inherit
// groups inserted where later versions added them) and the checks.
#include "model/EdChara.h"
#include "model/DatabaseRefs.h"
#include "model/PaletteEntry.h"
#include "model/PaletteInherit.h"
#include "model/ProjectPaths.h"
#include <algorithm>

namespace {
// A group added by a later version: the flags from its place on move up one and the new group
// is taken from the parent, as it was before the group existed.
void InsertInheritGroup(cVector<uint8_t>& flags, int nGroup)
{
    // Lengthened first, so that nGroup lies inside even a short list from an older file. Inserting
    // at 24 moves the old flag 24 to 25. CompleteRead sets the length again after the upgrades.
    flags.resize(CHARA_INHERIT_COUNT);
    flags.MakeRoom(nGroup);
    flags[nGroup] = 1;
}
} // namespace

// SetDefault does not touch the position, so it gets its first value here.
cEdChara::cEdChara() : m_nX(0), m_nY(0)
{
    SetDefault();
}

// Position, conditions and flows are not part of the defaults.
void cEdChara::SetDefault()
{
    // The held item is not a registered field and is therefore reset by hand.
    m_nHoldItem = 0;
    cEdData::Clear();
    m_bbInherit.Reset(CHARA_INHERIT_COUNT);
    m_nControl = 1;
    m_nSide = 1;
    m_nZ = 3;
    m_bStartEffectLoop = 1;
    m_nHP = 10;
    m_nDefence = 0;
    m_nGraphicKind = GRAPHIC_KIND_CHARA;
    m_nGraphic = 0;
    m_nGiant = 1;
    m_nBrake = 10;
    m_bFixDir = 1;
    m_bTakeItem = 1;
}

void cEdChara::RegisterFields(int nVersion)
{
    // A member under a version test has a counterpart in Upgrade, which gives it a value when the
    // file is older. The two must use the same version constant, so a new member needs a line in
    // both.
    ClearFields();
    RegisterChar(&m_nParentPalette);
    RegisterShort(&m_nParentNo);
    RegisterString(&m_strName);
    RegisterChar(&m_nCondMode);
    RegisterChar(&m_bCondLatch);
    RegisterChar(&m_bFaceRight);
    RegisterChar(&m_nClones);
    RegisterShort(&m_nOffsetX);
    RegisterShort(&m_nOffsetXPerClone);
    RegisterShort(&m_nOffsetY);
    RegisterShort(&m_nOffsetYPerClone);
    RegisterChar(&m_bFlipOffsetX);
    RegisterChar(&m_bFlipOffsetY);
    RegisterShort(&m_nGraphic);
    RegisterChar(&m_nGraphicKind);
    RegisterShort(&m_nGraphicOffset);
    RegisterShort(&m_nAnimeSet);
    RegisterChar(&m_nZ);
    RegisterChar(&m_bTransparent);
    RegisterShort(&m_nStartEffect);
    // An older file has neither effect mode; Upgrade then sets both to 0.
    if (nVersion >= VER_CHARA_EFFECT_MODE) RegisterChar(&m_nStartEffectMode);
    RegisterChar(&m_bStartEffectLoop);
    RegisterShort(&m_nDeathEffect);
    if (nVersion >= VER_CHARA_EFFECT_MODE) RegisterChar(&m_nDeathEffectMode);
    RegisterChar(&m_nSymbol);
    RegisterShort(&m_nSymbolCell);
    RegisterChar(&m_nControl);
    RegisterChar(&m_nPlayerNo);
    RegisterChar(&m_nSide);
    RegisterChar(&m_nId);
    RegisterChar(&m_nFly);
    RegisterChar(&m_bFixDir);
    RegisterChar(&m_nInvincible);
    if (nVersion >= VER_CHARA_INVINCIBLE_EFFECT) RegisterChar(&m_nInvincibleEffect);
    RegisterChar(&m_nBlock);
    RegisterChar(&m_nGiant);
    if (nVersion >= VER_CHARA_SCROLL_SYNC) RegisterChar(&m_bAutoScrollSync);
    RegisterChar(&m_nSight);
    RegisterChar(&m_nSightRange);
    RegisterInt(&m_nHP);
    RegisterInt(&m_nSP);
    RegisterShort(&m_nBrake);
    if (nVersion >= VER_CHARA_BODY_HIT_AREA) RegisterChar(&m_nBodyHitArea);
    RegisterInt(&m_nBodyPower);
    RegisterChar(&m_nBodyImpact);
    RegisterShort(&m_nBodyEffect);
    if (nVersion >= VER_CHARA_DEFENCE) RegisterInt(&m_nDefence);
    RegisterChar(&m_nImpactResist);
    RegisterInt(&m_nScore);
    RegisterChar(&m_bTakeItem);
    RegisterChar(&m_bGroup);
    RegisterShort(&m_nGroup);
    RegisterChar(&m_nActRange);
    RegisterChar(&m_nActMode);
}

bool cEdChara::ReadStored(cDataStream& stream)
{
    // Position and held item follow the registered fields, then the flags, conditions and flows,
    // in the order WriteStored puts them. The first failure stops the read, and the later parts
    // are not attempted.
    if (!Load(stream) || !stream.ReadValue(m_nX) || !stream.ReadValue(m_nY) || !stream.ReadValue(m_nHoldItem))
        return false;
    return ReadByteList(m_bbInherit, stream) && ReadList(m_vCondition, stream) && ReadList(m_vFlow, stream);
}

void cEdChara::CompleteRead(int nVersion)
{
    if (g_bRemoveTestPlayFlows) RemoveTestPlayFlows(m_vFlow);
    // Upgrade comes before the choices are checked, because it fills members the file lacked, and
    // before ApplyInherit, because it moves the inherit flags to their present places. Validate is
    // last so that inherited values are checked too.
    if (nVersion < DATA_VERSION) Upgrade(nVersion);
    m_bbInherit.resize(CHARA_INHERIT_COUNT);
    CheckChoices();
    ApplyInherit();
    Validate();
}

void cEdChara::WriteStored(cDataStream& stream)
{
    Save(stream);
    stream.WriteValue(m_nX);
    stream.WriteValue(m_nY);
    stream.WriteValue(m_nHoldItem);
    WriteByteList(m_bbInherit, stream);
    WriteList(m_vCondition, stream);
    WriteList(m_vFlow, stream);
}

// Members and inherit groups that later versions added, in the order of the versions.
void cEdChara::Upgrade(int nVersion)
{
    // Each group number is the place in the numbering of its own version, so the order of these
    // steps matters. In a file older than all three insertions, the flag put at 27 moves to 28
    // when 24 is inserted and to 29 when 21 is; the one put at 24 ends at 25. Inserting 21 first
    // would leave the flags under the wrong groups.
    if (nVersion < VER_CHARA_DEFENCE) {
        m_nDefence = 0;
        InsertInheritGroup(m_bbInherit, 27);
    }
    if (nVersion < VER_CHARA_EFFECT_MODE) {
        m_nStartEffectMode = 0;
        m_nDeathEffectMode = 0;
    }
    if (nVersion < VER_CHARA_BODY_HIT_AREA) {
        m_nBodyHitArea = 0;
        InsertInheritGroup(m_bbInherit, 24);
    }
    // Choices from 2 on move up one: 2 becomes 3, while 0 and 1 stay. Read as signed, stored bytes
    // of 128 and above count as negative and are not moved. A file without the member has just
    // been given 0 and is unaffected.
    if (nVersion < VER_CHARA_BODY_HIT_32 && (int8_t)m_nBodyHitArea >= 2) ++m_nBodyHitArea;
    if (nVersion < VER_CHARA_SCROLL_SYNC) {
        m_bAutoScrollSync = 0;
        InsertInheritGroup(m_bbInherit, 21);
    }
    UpgradeShotGraphic(*this, nVersion);
    // Older files get 1 here, not the 0 that CheckChoices uses for an invalid value.
    if (nVersion < VER_CHARA_INVINCIBLE_EFFECT) m_nInvincibleEffect = 1;
}

void cEdChara::Validate()
{
    DropParentOutsidePalette(*this);
    // Read as signed, so 0 and every byte from 128 to 255 become 1.
    if ((int8_t)m_nGiant <= 0) m_nGiant = 1;
    // Covers the character's own references only; the flows go through their own Validate below.
    MapOwnDatabaseRefs(cOutsideDatabaseReset());
    for (cEdCondition& condition : m_vCondition) condition.Validate();
    for (cEdFlow& flow : m_vFlow) flow.Validate();
    // Runs after the flows are validated, so one left empty by that goes too. The rest keep their
    // order but may change index: with an empty flow at 1, the flow at 2 moves to 1.
    m_vFlow.erase(std::remove_if(m_vFlow.begin(), m_vFlow.end(), [](const cEdFlow& f) { return f.IsEmpty(); }),
                  m_vFlow.end());
}

void cEdChara::ValidatePaletteRefs()
{
    // The character's other palette reference, its parent, is dealt with in Validate.
    for (cEdFlow& flow : m_vFlow) flow.ValidatePaletteRefs();
}

bool cEdChara::MapPaletteRefs(const cPaletteRefMap& map)
{
    bool changed = MapParentRef(*this, ENTRY_CHARA, map);
    // Unlike ||, the |= still calls MapPaletteRefs on every flow after one has changed.
    for (cEdFlow& flow : m_vFlow) changed |= flow.MapPaletteRefs(map);
    return changed;
}

void cEdChara::MapDatabaseRefs(const cDatabaseRefMap& map)
{
    // Takes in the flows as well, where Validate maps the character's own references alone.
    MapOwnDatabaseRefs(map);
    for (cEdFlow& flow : m_vFlow) flow.MapDatabaseRefs(map);
}

void cEdChara::MapOwnDatabaseRefs(const cDatabaseRefMap& map)
{
    // Only a graphic of the bitmap kind refers to this list; the references below are mapped
    // whatever the kind.
    if (m_nGraphicKind == GRAPHIC_KIND_BITMAP)
        MapDatabaseRef(map, m_nGraphic, DB_BMP_CHARA_EXC, OUTSIDE_FIRST, "グラフィック");
    // Entry 0 of this list is a real animation set, so a character with a lost set still has one;
    // with 4 sets, number 9 becomes 0.
    MapDatabaseRef(map, m_nAnimeSet, DB_ANIME_SET, OUTSIDE_ZERO, "アニメセット");
    MapDatabaseRef(map, m_nStartEffect, DB_CHARA_EFFECT, OUTSIDE_ZERO, "初期のキャラエフェクト");
    MapDatabaseRef(map, m_nDeathEffect, DB_CHARA_EFFECT, OUTSIDE_ZERO, "死亡時のキャラエフェクト");
    MapDatabaseRef(map, m_nBodyEffect, DB_EFFECT, OUTSIDE_ZERO, "体当たりのエフェクト");
}

void cEdChara::ApplyInherit()
{
    ApplyInheritFrom(*this);
}

bool cEdChara::operator==(const cEdChara& other) const
{
    // Empty cells compare equal even when conditions or flows remain in them.
    if (m_nGraphic == 0 && other.m_nGraphic == 0) return true;
    // Flags, conditions and flows lie outside the registered fields and need their own
    // comparisons.
    return IsEqual(const_cast<cEdChara&>(*this), const_cast<cEdChara&>(other)) && m_bbInherit == other.m_bbInherit &&
           m_vCondition == other.m_vCondition && m_vFlow == other.m_vFlow;
}

void cEdChara::CheckChoices()
{
    CheckEntryChoices(*this, GRAPHIC_KIND_CHARA);
    if (!PlayModeNames.IsValid(m_nStartEffectMode)) m_nStartEffectMode = 0;
    if (!PlayModeNames.IsValid(m_nDeathEffectMode)) m_nDeathEffectMode = 0;
    if (!ControlNames.IsValid(m_nControl)) m_nControl = 0;
    if (!PlayerNoNames.IsValid(m_nPlayerNo)) m_nPlayerNo = 0;
    // An unknown side becomes force 0, not none as for a block's immune force.
    if (m_nSide >= FORCE_COUNT) m_nSide = 0;
    if (!FlyNames.IsValid(m_nFly)) m_nFly = 0;
    if (!InvincibleNames.IsValid(m_nInvincible)) m_nInvincible = 0;
    if (!ColourNames.IsValid(m_nInvincibleEffect)) m_nInvincibleEffect = 0;
    if (!OffOnNames.IsValid(m_nBlock)) m_nBlock = 0;
    // Too large a value falls to the minimum, not to the maximum. A 0 is not caught by this test;
    // Validate raises it to 1.
    if (m_nGiant > GIANT_MAX) m_nGiant = GIANT_MIN;
    if (!SightNames.IsValid(m_nSight)) m_nSight = 0;
    if (!BodyHitAreaNames.IsValid(m_nBodyHitArea)) m_nBodyHitArea = 0;
    if (!ActRangeNames.IsValid(m_nActRange)) m_nActRange = 0;
    if (!ActModeNames.IsValid(m_nActMode)) m_nActMode = 0;
}
