// Project options: the record per data version, its defaults and the upgrades of the inherit
// flag sets of older files.
#include "model/PrjOption.h"
#include "model/EditConfig.h"
#include "model/EntryChoices.h"

// Holds the project options and reads, writes and defaults them. RegisterFields names the plain
// fields a data version stores; the default entries and the inherit flag sets follow them in the
// stream, in the same order in Read and Write. Read first takes everything as the file's version
// laid it out, then brings the flag sets to the current groups, and only then repairs lengths and
// values. The flag sets use the group numbers of the inheritance tables.
cPrjOption* g_lpPrjOption;

namespace {

// Indexed by EntryKind, so the order must follow the enum.
const int InheritGroupCounts[ENTRY_KIND_COUNT] = { BLOCK_INHERIT_COUNT, CHARA_INHERIT_COUNT, ITEM_INHERIT_COUNT };
// Placement defaults that do not inherit: 出現条件 of each kind; 右向き, グループ and アイテムを所持
// of characters.
const int NoPlaceInheritBlock[] = { 1 };
// These are rows of CharaInheritTable; a group inserted before one of them means raising its
// number here.
const int NoPlaceInheritChara[] = { 4, 5, 33, 35 };
const int NoPlaceInheritItem[]  = { 1 };
const int OLD_PLACEMENT_COUNT = 11;

} // namespace

int InheritGroupCount(EntryKind kind)
{
    // A kind outside the enum gives 0 groups instead of reading past the table.
    return kind >= 0 && kind < ENTRY_KIND_COUNT ? InheritGroupCounts[kind] : 0;
}

// The order of the calls is the order of the fields in the file, so a field can be added only
// under a version check.
void cPrjOption::RegisterFields(int v)
{
    ClearFields();
    // Older files begin with four fields that are no longer kept. They are registered to shared
    // throwaway variables so that the fields after them are read from the right place.
    if (v < VER_PRJOPTION_NO_LEGACY) {
        RegisterString(&g_strDiscard);
        RegisterInt(&g_nDiscard);
        RegisterString(&g_strDiscard);
        RegisterString(&g_strDiscard);
    }
    if (v >= VER_PRJOPTION_PARENTS) {
        for (int32_t& parent : m_nNewParent) RegisterInt(&parent);
        if (v >= VER_PRJOPTION_COMMON_PLACE)
            for (int32_t& parent : m_nCommonPlaceParent) RegisterInt(&parent);
        for (int32_t& parent : m_nStagePlaceParent) RegisterInt(&parent);
    }
    RegisterInt(&m_bAutoGameProgram);
    RegisterString(&m_strGameProgram);
    if (v >= VER_PRJOPTION_OLD_VER_STAGE) RegisterInt(&m_nOldVerStage);
}

bool cPrjOption::Read(cDataStream& stream)
{
    if (!Load(stream)) return false;
    int v = stream.GetVersion();
    if (v >= VER_PRJOPTION_DEFAULTS &&
        (!m_DefaultBlock.Read(stream) || !m_DefaultChara.Read(stream) || !m_DefaultItem.Read(stream)))
        return false;
    if (v >= VER_PRJOPTION_PLACEMENTS && v < VER_PRJOPTION_NO_LEGACY) {
        // The positions are read only to move the stream on to the flag sets.
        for (int i = 0; i < OLD_PLACEMENT_COUNT; ++i) {
            cEdWindowPos dropped;
            if (!dropped.Read(stream)) return false;
        }
    }
    if (v >= VER_PRJOPTION_NEW_INHERIT)
        for (cVector<uint8_t>& flags : m_bbNewInherit)
            if (!ReadByteList(flags, stream)) return false;
    // The common-palette placing set appeared in a later version than the other two but is stored
    // between them, hence three separate steps instead of one loop.
    if (v >= VER_PRJOPTION_COMMON_PLACE)
        for (cVector<uint8_t>& flags : m_bbCommonPlaceInherit)
            if (!ReadByteList(flags, stream)) return false;
    if (v >= VER_PRJOPTION_NEW_INHERIT)
        for (cVector<uint8_t>& flags : m_bbStagePlaceInherit)
            if (!ReadByteList(flags, stream)) return false;

    if (v < VER_PRJOPTION_CHARA_37)
        for (cVector<uint8_t>* set : { m_bbNewInherit, m_bbCommonPlaceInherit, m_bbStagePlaceInherit })
            set[ENTRY_CHARA].resize(CHARA_INHERIT_COUNT);
    // The steps must run oldest first, because each position is given in the layout of its own
    // time. Character group 14 inserted here becomes 15, the icon, once group 3 goes in below it;
    // 27 ends as 29, the defence, after the later inserts at 24 and 21.
    if (v < VER_PRJOPTION_INSERT_88) {
        InsertGroup(ENTRY_BLOCK, 5);
        InsertGroup(ENTRY_CHARA, 14);
        InsertGroup(ENTRY_ITEM, 7);
    }
    if (v < VER_PRJOPTION_BLOCK_11)
        for (cVector<uint8_t>* set : { m_bbNewInherit, m_bbCommonPlaceInherit, m_bbStagePlaceInherit })
            set[ENTRY_BLOCK].resize(BLOCK_INHERIT_COUNT);
    if (v < VER_PRJOPTION_INSERT_105) InsertGroup(ENTRY_CHARA, 3);
    // Such files do not store this field, as RegisterFields leaves it out for them.
    if (v < VER_PRJOPTION_OLD_VER_STAGE) m_nOldVerStage = OLD_VER_MOVE;
    if (v < VER_PRJOPTION_INSERT_168) InsertGroup(ENTRY_CHARA, 27);
    if (v < VER_PRJOPTION_INSERT_201) InsertGroup(ENTRY_CHARA, 24);
    if (v < VER_PRJOPTION_INSERT_210) InsertGroup(ENTRY_CHARA, 21);

    FitFlagSets();
    // The default entries carry no inherit flags of their own; those defaults live in the three
    // flag sets.
    m_DefaultBlock.m_bbInherit.Fill(0);
    m_DefaultChara.m_bbInherit.Fill(0);
    m_DefaultItem.m_bbInherit.Fill(0);
    for (int i = 0; i < ENTRY_KIND_COUNT; ++i)
        for (int32_t* parent : { &m_nNewParent[i], &m_nCommonPlaceParent[i], &m_nStagePlaceParent[i] })
            if (!ParentPaletteNames.IsValid(*parent)) *parent = PALETTE_NONE;
    // A value outside the list gets the same setting as a file without the field.
    if (m_nOldVerStage < 0 || m_nOldVerStage >= OLD_VER_STAGE_COUNT) m_nOldVerStage = OLD_VER_MOVE;
    return stream.Good();
}

bool cPrjOption::Write(cDataStream& stream)
{
    // Done before saving so that each list is written with exactly the number of groups of its
    // kind.
    FitFlagSets();
    Save(stream);
    m_DefaultBlock.Write(stream);
    m_DefaultChara.Write(stream);
    m_DefaultItem.Write(stream);
    // Set first, kind second: Read expects all three kinds of one set before the next set.
    for (cVector<uint8_t>* set : { m_bbNewInherit, m_bbCommonPlaceInherit, m_bbStagePlaceInherit })
        for (int i = 0; i < ENTRY_KIND_COUNT; ++i) WriteByteList(set[i], stream);
    return true;
}

void cPrjOption::SetDefault()
{
    Clear();
    m_bAutoGameProgram = 1;
    m_strGameProgram.clear();
    m_DefaultBlock.SetDefault();
    m_DefaultChara.SetDefault();
    m_DefaultItem.SetDefault();
    // Graphic 0 means an empty cell, which ApplyInheritPass skips, so the default entries start
    // with picture 1.
    m_DefaultBlock.m_nGraphic = m_DefaultChara.m_nGraphic = m_DefaultItem.m_nGraphic = 1;
    for (int i = 0; i < ENTRY_KIND_COUNT; ++i) {
        m_nNewParent[i] = PALETTE_NONE;
        m_nCommonPlaceParent[i] = PALETTE_COMMON;
        m_nStagePlaceParent[i] = PALETTE_STAGE;
        m_bbNewInherit[i].Reset(InheritGroupCounts[i]);
        m_bbCommonPlaceInherit[i].assign(InheritGroupCounts[i], 1);
    }
    for (int g : NoPlaceInheritBlock) m_bbCommonPlaceInherit[ENTRY_BLOCK][g] = 0;
    for (int g : NoPlaceInheritChara) m_bbCommonPlaceInherit[ENTRY_CHARA][g] = 0;
    for (int g : NoPlaceInheritItem) m_bbCommonPlaceInherit[ENTRY_ITEM][g] = 0;
    // Copied after the exceptions are cleared, so both placing sets start out equal.
    for (int i = 0; i < ENTRY_KIND_COUNT; ++i) m_bbStagePlaceInherit[i] = m_bbCommonPlaceInherit[i];
    m_nOldVerStage = OLD_VER_MOVE;
}

// A group added by a later version: the "ステージ" default leaves it with the entry, the placing
// defaults take it from the parent.
void cPrjOption::InsertGroup(EntryKind kind, int nGroup)
{
    int count = InheritGroupCounts[kind];
    for (cVector<uint8_t>* set : { m_bbNewInherit, m_bbCommonPlaceInherit, m_bbStagePlaceInherit }) {
        // Lengthens a short list first, so that nGroup is a valid position in it.
        set[kind].resize(count);
        set[kind].MakeRoom(nGroup);
        set[kind][nGroup] = set == m_bbNewInherit ? 0 : 1;
    }
}

// The flag sets are addressed by group: a file's own lengths are not kept.
void cPrjOption::FitFlagSets()
{
    for (cVector<uint8_t>* set : { m_bbNewInherit, m_bbCommonPlaceInherit, m_bbStagePlaceInherit })
        for (int i = 0; i < ENTRY_KIND_COUNT; ++i) set[i].resize(InheritGroupCounts[i]);
}
