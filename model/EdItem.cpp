// Item entries: defaults, file form, the shot-graphic fix of older files and the checks.
#include "model/EdItem.h"
#include "model/DatabaseRefs.h"
#include "model/PaletteEntry.h"
#include "model/PaletteInherit.h"

// Builds, stores, checks and compares item records. A read has two steps: ReadStored takes the
// data in the order WriteStored puts it, then CompleteRead upgrades, checks, inherits and
// validates. Validate and MapDatabaseRefs share one routine for the item's own database references
// and differ in the map they give it. The constructor zeroes the cell position itself because
// SetDefault leaves it alone, so emptying a placed item keeps its cell.
cEdItem::cEdItem() : m_nX(0), m_nY(0)
{
    SetDefault();
}

// Position, conditions and effects are not part of the defaults.
void cEdItem::SetDefault()
{
    // The qualified name matters: this class's own Clear calls SetDefault, so a plain call would
    // recurse without end.
    cEdData::Clear();
    m_bbInherit.Reset(ITEM_INHERIT_COUNT);
    m_nGraphicKind = GRAPHIC_KIND_ITEM;
    m_nGraphic = 0;
    m_bShowOverHead = 1;
    m_nSize = 1;
    m_nZ = 6;
}

// Show over head is stored before the take mode.
void cEdItem::RegisterFields(int nVersion)
{
    // Position, inherit flags, conditions and commands are not registered; ReadStored and
    // WriteStored handle them after these fields.
    ClearFields();
    RegisterChar(&m_nParentPalette);
    RegisterShort(&m_nParentNo);
    RegisterString(&m_strName);
    RegisterChar(&m_nCondMode);
    RegisterChar(&m_bCondLatch);
    RegisterShort(&m_nOffsetX);
    RegisterShort(&m_nOffsetY);
    RegisterShort(&m_nGraphic);
    RegisterChar(&m_nGraphicKind);
    RegisterShort(&m_nFrame);
    RegisterChar(&m_nZ);
    RegisterChar(&m_bTransparent);
    RegisterChar(&m_nSymbol);
    RegisterShort(&m_nSymbolCell);
    RegisterChar(&m_bShowOverHead);
    RegisterChar(&m_nGetType);
    RegisterChar(&m_nSize);
    RegisterShort(&m_nSound);
}

bool cEdItem::ReadStored(cDataStream& stream)
{
    // The chain stops at the first failed read. The order must match WriteStored, since the
    // position sits between the registered fields and the lists.
    if (!Load(stream) || !stream.ReadValue(m_nX) || !stream.ReadValue(m_nY)) return false;
    return ReadByteList(m_bbInherit, stream) && ReadList(m_vCondition, stream) && ReadList(m_vCommand, stream);
}

void cEdItem::CompleteRead(int nVersion)
{
    // Gives the list its full 13 flags whatever length the file held, before ApplyInherit needs
    // them.
    m_bbInherit.resize(ITEM_INHERIT_COUNT);
    UpgradeShotGraphic(*this, nVersion);
    CheckChoices();
    ApplyInherit();
    // Comes last so that values taken from a parent are checked too.
    Validate();
}

void cEdItem::WriteStored(cDataStream& stream)
{
    Save(stream);
    stream.WriteValue(m_nX);
    stream.WriteValue(m_nY);
    WriteByteList(m_bbInherit, stream);
    WriteList(m_vCondition, stream);
    WriteList(m_vCommand, stream);
}

void cEdItem::Validate()
{
    DropParentOutsidePalette(*this);
    // Read as signed, so 0 and bytes from 128 up become 1: 200 counts as -56. The upper limit is
    // applied in CheckChoices.
    if ((int8_t)m_nSize <= 0) m_nSize = 1;
    // Covers only the item's own references; the commands are validated below.
    MapOwnDatabaseRefs(cOutsideDatabaseReset());
    for (cEdCondition& condition : m_vCondition) condition.Validate();
    for (cEdCommand& command : m_vCommand) command.Validate();
}

void cEdItem::ValidatePaletteRefs()
{
    for (cEdCommand& command : m_vCommand) command.ValidatePaletteRefs();
}

bool cEdItem::MapPaletteRefs(const cPaletteRefMap& map)
{
    // The parent reference is mapped first, and |= then lets each command be mapped even when
    // something has already changed.
    bool changed = MapParentRef(*this, ENTRY_ITEM, map);
    for (cEdCommand& command : m_vCommand) changed |= command.MapPaletteRefs(map);
    return changed;
}

void cEdItem::MapDatabaseRefs(const cDatabaseRefMap& map)
{
    MapOwnDatabaseRefs(map);
    for (cEdCommand& command : m_vCommand) command.MapDatabaseRefs(map);
}

// A character bitmap that no longer exists is drawn as the first, as a character's own is.
void cEdItem::MapOwnDatabaseRefs(const cDatabaseRefMap& map)
{
    // The graphic number is a database index only for the bitmap kind; for other kinds it must not
    // be remapped.
    if (m_nGraphicKind == GRAPHIC_KIND_BITMAP)
        MapDatabaseRef(map, m_nGraphic, DB_BMP_CHARA_EXC, OUTSIDE_FIRST, "グラフィック");
    MapDatabaseRef(map, m_nSound, DB_SOUND, OUTSIDE_ZERO, "効果音");
}

void cEdItem::ApplyInherit()
{
    ApplyInheritFrom(*this);
}

bool cEdItem::operator==(const cEdItem& other) const
{
    // Two empty items are equal whatever their other fields hold. Otherwise the definitions are
    // compared without the cell position, so the same item in two cells is equal.
    if (m_nGraphic == 0 && other.m_nGraphic == 0) return true;
    return IsEqual(const_cast<cEdItem&>(*this), const_cast<cEdItem&>(other)) && m_bbInherit == other.m_bbInherit &&
           m_vCondition == other.m_vCondition && m_vCommand == other.m_vCommand;
}

void cEdItem::CheckChoices()
{
    CheckEntryChoices(*this, GRAPHIC_KIND_ITEM);
    if (!GetTypeNames.IsValid(m_nGetType)) m_nGetType = 0;
    if (m_nSize > GIANT_MAX) m_nSize = 1;
}

cEdItem* GetPaletteItem(int nPalette, int nIndex)
{
    cVector<cEdItem>* lpItems = GetPaletteList<cEdItem>(nPalette);
    // The list pointer is tested before its size is read. The cast turns -1 into 4294967295, so
    // negative indexes also give null.
    if (!lpItems || (uint32_t)nIndex >= (uint32_t)lpItems->size()) return nullptr;
    // Points into the palette list itself, so changes made through it alter the entry.
    return &(*lpItems)[nIndex];
}
