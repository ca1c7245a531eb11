// Block entries: defaults, file form, the shot-graphic fix of older files and the checks.
#include "model/EdBlock.h"
#include "model/DatabaseRefs.h"
#include "model/EdItem.h"
#include "model/PaletteEntry.h"
#include "model/PaletteInherit.h"

// The position is zeroed here because SetDefault leaves it alone, which lets Clear empty a placed
// cell without moving it.
cEdBlock::cEdBlock() : m_nX(0), m_nY(0)
{
    SetDefault();
}

// Position and conditions are not part of the defaults.
void cEdBlock::SetDefault()
{
    // The call must name the base class: this class's own Clear calls SetDefault and would recurse
    // without end.
    cEdData::Clear();
    m_nBlockType = 1;
    m_nIgnoreSide = FORCE_NONE;
    m_nGraphic = 0;
    m_bbInherit.Reset(BLOCK_INHERIT_COUNT);
}

void cEdBlock::RegisterFields(int nVersion)
{
    ClearFields();
    RegisterChar(&m_nParentPalette);
    RegisterShort(&m_nParentNo);
    RegisterString(&m_strName);
    RegisterChar(&m_nCondMode);
    RegisterChar(&m_bCondLatch);
    RegisterShort(&m_nGraphic);
    RegisterChar(&m_nGraphicKind);
    RegisterShort(&m_nFrame);
    RegisterChar(&m_bFront);
    RegisterChar(&m_bTransparent);
    RegisterChar(&m_nSymbol);
    RegisterShort(&m_nSymbolCell);
    RegisterChar(&m_nBlockType);
    RegisterChar(&m_nIgnoreSide);
    RegisterChar(&m_nAction);
    RegisterInt(&m_nActionX);
    RegisterChar(&m_nItemPalette);
    RegisterShort(&m_nItemIndex);
    RegisterChar(&m_bNoSummonChange);
}

bool cEdBlock::ReadStored(cDataStream& stream)
{
    // The order must match WriteStored: registered fields, position, inherit flags, conditions.
    // Nothing is checked yet; CompleteRead does that.
    if (!Load(stream) || !stream.ReadValue(m_nX) || !stream.ReadValue(m_nY)) return false;
    return ReadByteList(m_bbInherit, stream) && ReadList(m_vCondition, stream);
}

void cEdBlock::CompleteRead(int nVersion)
{
    // The steps depend on their order. The flag list gets its full length before ApplyInherit,
    // older data is upgraded before its choices are judged, and Validate runs last so that it also
    // covers what came from the parent.
    m_bbInherit.resize(BLOCK_INHERIT_COUNT);
    UpgradeShotGraphic(*this, nVersion);
    CheckChoices();
    ApplyInherit();
    Validate();
}

void cEdBlock::WriteStored(cDataStream& stream)
{
    Save(stream);
    stream.WriteValue(m_nX);
    stream.WriteValue(m_nY);
    WriteByteList(m_bbInherit, stream);
    WriteList(m_vCondition, stream);
}

void cEdBlock::Validate()
{
    DropParentOutsidePalette(*this);
    MapDatabaseRefs(cOutsideDatabaseReset());
    for (cEdCondition& condition : m_vCondition) condition.Validate();
    // Tested after the references are mapped, since mapping can change the graphic number. An
    // empty cell keeps neither a type nor the summon flag, so even the default type of 1 ends as 0
    // here.
    if (m_nGraphic == 0) {
        m_nBlockType = 0;
        m_bNoSummonChange = 0;
    }
}

void cEdBlock::ValidatePaletteRefs()
{
    // Palette and index are reset together, so no index is left behind without a palette.
    if (IsOutsidePalette<cEdItem>(m_nItemPalette, m_nItemIndex)) {
        m_nItemPalette = PALETTE_NONE;
        m_nItemIndex = 0;
    }
}

// A character bitmap that no longer exists is drawn as the first, as a character's own is.
void cEdBlock::MapDatabaseRefs(const cDatabaseRefMap& map)
{
    // Under any other kind the number does not refer to this list and is kept. With 3 bitmaps,
    // graphic 7 becomes 1.
    if (m_nGraphicKind == GRAPHIC_KIND_BITMAP) MapDatabaseRef(map, m_nGraphic, DB_BMP_CHARA_EXC, OUTSIDE_FIRST, "グラフィック");
}

bool cEdBlock::MapPaletteRefs(const cPaletteRefMap& map)
{
    bool changed = MapParentRef(*this, ENTRY_BLOCK, map);
    // The parent's result is joined on last: with it in front, || would skip the item whenever the
    // parent had changed.
    return MapPaletteRef(map, ENTRY_ITEM, m_nItemPalette, m_nItemIndex, [this] {
        m_nItemPalette = PALETTE_NONE;
        m_nItemIndex = 0;
    }) || changed;
}

void cEdBlock::ApplyInherit()
{
    ApplyInheritFrom(*this);
}

bool cEdBlock::operator==(const cEdBlock& other) const
{
    // Two empty cells are equal whatever names, flags or conditions remain in them.
    if (m_nGraphic == 0 && other.m_nGraphic == 0) return true;
    // The inherit flags and conditions are not registered fields, so they are compared separately.
    return IsEqual(const_cast<cEdBlock&>(*this), const_cast<cEdBlock&>(other)) &&
           m_bbInherit == other.m_bbInherit && m_vCondition == other.m_vCondition;
}

// Stored choices outside their lists fall back to the first choice (the immune force to none).
void cEdBlock::CheckChoices()
{
    CheckEntryChoices(*this, GRAPHIC_KIND_BLOCK);
    if (!BlockTypeNames.IsValid(m_nBlockType)) m_nBlockType = 0;
    // FORCE_NONE comes out of this as itself.
    if (m_nIgnoreSide >= FORCE_COUNT) m_nIgnoreSide = FORCE_NONE;
    if (!BlockActionNames.IsValid(m_nAction)) m_nAction = 0;
    if (!ItemPaletteNames.IsValid(m_nItemPalette)) m_nItemPalette = PALETTE_NONE;
}
