/*
 * Checks how a record takes over fields from a parent entry that it names by palette kind and
 * entry number, with one flag for each group of fields. The palettes are never passed to
 * ApplyInherit, so each test first builds a TestPalettes object, fills the parent in it and only
 * then resolves the child. The partition helper compares written bytes group by group, which also
 * catches fields the tests don't name. The remaining tests cover references without a usable
 * parent, a chain from common palette to stage palette to placed object, and resolving during
 * reading.
 */
#include "model/PaletteInherit.h"
#include "tests/model/RecordTesting.h"
#include <gtest/gtest.h>
#include <set>

namespace {

// A record as written now, without the parent reference, which no group copies.
template<class T>
std::vector<uint8_t> OwnFieldBytes(T record)
{
    // Both parts are cleared in the by-value copy, so the caller's record keeps its reference.
    record.m_nParentPalette = 0;
    record.m_nParentNo = 0;
    return WriteRecord(record);
}

// Positions of the bytes in which two byte strings of the same length differ.
std::set<size_t> Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    std::set<size_t> positions;
    // Stops at the shorter length, so extra bytes at the end are not reported. The caller has to
    // compare the sizes before it relies on the positions.
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) positions.insert(i);
    return positions;
}

// Builds an entry's bytes at version 616 from the given field values and reads them back, so the
// record carries those values instead of its defaults. The lists argument is how many empty lists
// the entry holds: 1 for a block, 2 for an item or a character.
template<class T>
T ReadEntry(const std::vector<FieldValue>& fields, const char* name, const int32_t* lpHeld, int lists)
{
    T record;
    std::vector<std::vector<std::vector<uint8_t>>> empty(lists);
    ReadRecord(record, EntryBytes(fields, 616, name, 0, 0, lpHeld, std::vector<uint8_t>(), empty));
    return record;
}

// Every group copies some fields and no two groups copy the same ones; together they make the
// child equal to its parent but for the parent reference. Groups that copy a list change the
// record's length, so their bytes are not compared one by one.
template<class T>
void ExpectGroupsPartitionTheFields(T parent, cVector<T>& palette, size_t groups, std::set<size_t> listGroups)
{
    // Entry 1 is the first that can be a parent, because a reference to entry 0 inherits nothing.
    palette[1] = parent;
    T child;
    child.m_strName = "子";                  // as long as the parent's name
    child.m_nGraphic = 1;
    child.m_nParentPalette = PALETTE_COMMON;
    child.m_nParentNo = 1;
    std::vector<uint8_t> before = OwnFieldBytes(child);

    std::set<size_t> covered;
    for (size_t g = 0; g < groups; ++g) {
        SCOPED_TRACE(g);
        T one = child;
        // Exactly one flag is set on a fresh copy of the child, so a changed byte belongs to group
        // g.
        one.m_bbInherit[g] = 1;
        one.ApplyInherit();
        // The flags are part of the written bytes. Without restoring them, the flag set above
        // would itself show up as a difference.
        one.m_bbInherit = child.m_bbInherit;
        std::vector<uint8_t> after = OwnFieldBytes(one);
        std::set<size_t> changed = Differences(before, after);
        if (listGroups.count(g)) {
            // A difference at unchanged length would mean that the group altered something in
            // place rather than copying a list of another length.
            EXPECT_TRUE(changed.empty() || after.size() != before.size());
            continue;
        }
        ASSERT_EQ(after.size(), before.size());
        EXPECT_FALSE(changed.empty());
        // The insertion fails if an earlier group already claimed the byte. If groups 2 and 3 both
        // changed byte 40, group 3 would be reported here.
        for (size_t position : changed) EXPECT_TRUE(covered.insert(position).second) << "byte " << position;
    }
    T all = child;
    std::fill(all.m_bbInherit.begin(), all.m_bbInherit.end(), 1);
    all.ApplyInherit();
    EXPECT_EQ(all.m_nParentPalette, PALETTE_COMMON);
    // The flags are still all 1 from the step above and are not inherited, so they are taken from
    // the parent before the whole records are compared.
    all.m_bbInherit = parent.m_bbInherit;
    T expected = parent;
    expected.m_nParentPalette = PALETTE_COMMON;
    expected.m_nParentNo = 1;
    EXPECT_TRUE(all == expected);
}

} // namespace

TEST(PaletteInherit, EveryGroupCopiesItsOwnFields)
{
    TestPalettes palettes(3);
    cEdCondition condition;
    condition.m_cKind = 1;

    cEdBlock block = ReadEntry<cEdBlock>(BlockFields(), "親", nullptr, 1);
    // The child has no condition, so a parent with one makes the list group change the record's
    // length.
    block.m_vCondition.push_back(condition);
    // The last argument names the groups that copy lists; their bytes are left out of the position
    // check.
    ExpectGroupsPartitionTheFields(block, palettes.m_vCommonBlocks, BLOCK_INHERIT_COUNT, { 1 });

    cEdItem item = ReadEntry<cEdItem>(ItemFields(), "親", nullptr, 2);
    item.m_vCondition.push_back(condition);
    item.m_vCommand.resize(2);
    ExpectGroupsPartitionTheFields(item, palettes.m_vCommonItems, ITEM_INHERIT_COUNT, { 1, 12 });

    int32_t held = 0;
    cEdChara chara = ReadEntry<cEdChara>(CharaFields(), "親", &held, 2);
    chara.m_vCondition.push_back(condition);
    chara.m_vFlow.resize(2);
    // A value in the second flow lets the final comparison show that the flows' contents are
    // copied, not just their number.
    chara.m_vFlow[1].m_nTrigger = 3;
    ExpectGroupsPartitionTheFields(chara, palettes.m_vCommonCharas, CHARA_INHERIT_COUNT, { 4, 36 });
}

TEST(PaletteInherit, ParentReferences)
{
    TestPalettes palettes(3);
    // Entry 0 gets a name of its own, so that copying from it by mistake would be visible.
    palettes.m_vCommonBlocks[0].m_strName = "先頭";
    palettes.m_vCommonBlocks[2].m_strName = "石";
    palettes.m_vCommonBlocks[2].m_nGraphic = 40;

    cEdBlock placed;
    placed.m_strName = "自分";
    placed.m_nGraphic = 5;
    placed.m_nParentPalette = PALETTE_COMMON;
    placed.m_nParentNo = 0;                  // entry 0 is never a parent
    std::fill(placed.m_bbInherit.begin(), placed.m_bbInherit.end(), 1);
    placed.ApplyInherit();
    EXPECT_EQ(placed.m_strName, "自分");
    EXPECT_EQ(placed.m_nParentPalette, PALETTE_COMMON);

    cEdBlock nameOnly = placed;
    nameOnly.m_nParentNo = 2;
    std::fill(nameOnly.m_bbInherit.begin(), nameOnly.m_bbInherit.end(), 0);
    // Only group 0, the name, is flagged. The graphic therefore stays 5 although the parent has
    // 40.
    nameOnly.m_bbInherit[0] = 1;
    nameOnly.ApplyInherit();
    EXPECT_EQ(nameOnly.m_strName, "石");
    EXPECT_EQ(nameOnly.m_nGraphic, 5);

    cEdChara chara;
    chara.m_nGraphic = 2;
    chara.m_nHP = 77;
    chara.m_nParentPalette = PALETTE_COMMON;
    chara.m_nParentNo = 3;                   // the common palette has three characters
    std::fill(chara.m_bbInherit.begin(), chara.m_bbInherit.end(), 1);
    chara.ApplyInherit();
    // Number 3 is one past the last index 2. The palette is reset to none, while the number, the
    // flags and the fields stay as they were.
    EXPECT_EQ(chara.m_nParentPalette, PALETTE_NONE);
    EXPECT_EQ(chara.m_nParentNo, 3);
    EXPECT_EQ(chara.m_bbInherit[5], 1);
    EXPECT_EQ(chara.m_nHP, 77);

    cEdItem other;                            // a palette number that names no palette
    other.m_nParentPalette = 3;
    other.m_nParentNo = 1;
    other.m_bbInherit[0] = 1;
    other.ApplyInherit();
    // Unlike a number outside a known palette, an unknown palette leaves the reference untouched.
    EXPECT_EQ(other.m_nParentPalette, 3);
    EXPECT_EQ(other.m_strName, "");

    // A flag vector longer than the table (only from a damaged file) resolves the table's groups.
    cEdItem longFlags;
    longFlags.m_nParentPalette = PALETTE_STAGE;
    longFlags.m_nParentNo = 1;
    longFlags.m_bbInherit.assign(40, 1);
    palettes.m_vStageItems[1].m_nSound = 2;
    longFlags.ApplyInherit();
    EXPECT_EQ(longFlags.m_nSound, 2);
}

TEST(PaletteInherit, FlowsFromAParentWithoutFlowsGiveOneDefaultFlow)
{
    TestPalettes palettes(3);
    cEdChara chara;
    chara.m_vFlow.resize(3);
    chara.m_vFlow[0].m_nTrigger = 2;
    chara.m_nParentPalette = PALETTE_STAGE;
    chara.m_nParentNo = 1;
    chara.m_bbInherit[CHARA_INHERIT_FLOWS] = 1;
    chara.ApplyInherit();
    // The three old flows are replaced, but not by an empty list: the character still ends up with
    // one flow.
    ASSERT_EQ(chara.m_vFlow.size(), 1u);
    EXPECT_TRUE(chara.m_vFlow[0] == cEdFlow());

    palettes.m_vStageCharas[1].m_vFlow.resize(2);
    palettes.m_vStageCharas[1].m_vFlow[1].m_nId = 9;
    // The reference and the flag survive the first call, so a second call picks up what the parent
    // has gained since.
    chara.ApplyInherit();
    ASSERT_EQ(chara.m_vFlow.size(), 2u);
    EXPECT_EQ(chara.m_vFlow[1].m_nId, 9);
}

TEST(PaletteInherit, AStageResolvesInItsOrder)
{
    TestPalettes palettes(6);
    // The value 42 has to travel two steps: from common entry 5 to stage entry 3, and from there
    // to the placed item.
    palettes.m_vCommonItems[5].m_nGraphic = 42;
    palettes.m_vCommonItems[5].m_nGraphicKind = 3;
    cEdItem& stageEntry = palettes.m_vStageItems[3];
    stageEntry.m_nGraphic = 1;
    stageEntry.m_nParentPalette = PALETTE_COMMON;
    stageEntry.m_nParentNo = 5;
    stageEntry.m_bbInherit[4] = 1;           // graphic

    cVector<cEdItem> placed(3);
    placed[1].m_nGraphic = 9;
    placed[1].m_nParentPalette = PALETTE_STAGE;
    placed[1].m_nParentNo = 3;
    placed[1].m_bbInherit[4] = 1;
    // Same reference and flag as placed[1], but its graphic is 0 and has to remain so.
    placed[2].m_nParentPalette = PALETTE_STAGE;  // an empty cell is left alone
    placed[2].m_nParentNo = 3;
    placed[2].m_bbInherit[4] = 1;

    // The palette has to be resolved before the placed items. In the other order placed[1] would
    // copy the stage entry's old graphic 1.
    ApplyInheritInStageOrder(palettes.m_vStageItems, placed);
    EXPECT_EQ(stageEntry.m_nGraphic, 42);
    EXPECT_EQ(placed[1].m_nGraphic, 42);
    EXPECT_EQ(placed[1].m_nGraphicKind, 3);
    EXPECT_EQ(placed[2].m_nGraphic, 0);

    // The stage-only pass touches only objects whose parent is in the stage palette.
    palettes.m_vCommonItems[5].m_nGraphic = 43;
    // The pass does resolve placed[1] again, but from the stage entry, which still holds 42. The
    // 43 could arrive only after the stage entry itself is resolved.
    ApplyInheritPass(placed, PALETTE_STAGE);
    EXPECT_EQ(placed[1].m_nGraphic, 42);
}

TEST(PaletteInherit, RecordsResolveWhenTheyAreRead)
{
    TestPalettes palettes(3);
    palettes.m_vCommonBlocks[2].m_strName = "親ブロック";
    std::vector<FieldValue> fields = BlockFields();
    // The first two fields are the parent palette and the parent number.
    fields[0].dValue = PALETTE_COMMON;
    fields[1].dValue = 2;
    std::vector<uint8_t> flags(11, 0);
    flags[0] = 1;
    cEdBlock block;
    // The stored name is replaced during reading itself, without a call to ApplyInherit here. The
    // palettes must therefore be filled before a record that refers to them is read.
    ASSERT_TRUE(ReadRecord(block, EntryBytes(fields, 616, "子", 0, 0, nullptr, flags, { {} })));
    EXPECT_EQ(block.m_strName, "親ブロック");
}
