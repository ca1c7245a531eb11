/*
 * Checks that block records survive reading and writing unchanged, and that older or impossible
 * values are put right on the way. BlockBytes wraps a list of field values, changed in places by a
 * test, into a whole record for a given version. The tests read it back, or send a block through
 * RoundTrip so that the checks made on writing are covered too. They also settle which members
 * count when two blocks are compared.
 */
#include "model/EdBlock.h"
#include "tests/model/RecordTesting.h"
#include <gtest/gtest.h>

namespace {

// Positions in the list from BlockFields(), which has 18 fields, 0 to 17. They have to follow the
// order of the record, or a test would change another field than it means to.
enum { BF_GRAPHIC = 4, BF_GRAPHIC_KIND = 5, BF_BLOCK_TYPE = 11, BF_IGNORE_SIDE = 12, BF_ACTION = 13, BF_NO_SUMMON = 17 };

std::vector<uint8_t> BlockBytes(const std::vector<FieldValue>& fields, int version = 616,
                                std::vector<uint8_t> flags = std::vector<uint8_t>(11, 0),
                                std::vector<std::vector<uint8_t>> conditions = {})
{
    // The name and position are fixed, and the null stands where a character record passes its
    // held item.
    return EntryBytes(fields, version, "岩", 3, 4, nullptr, flags, { conditions });
}

} // namespace

TEST(EdBlock, DefaultsLayoutAndRoundTrip)
{
    cEdBlock block;
    EXPECT_EQ(block.m_nBlockType, 1);
    EXPECT_EQ(block.m_nIgnoreSide, 255);
    EXPECT_EQ(block.m_nGraphic, 0);
    EXPECT_EQ(block.m_bbInherit, cVector<uint8_t>(11, 0));

    cEdCondition condition;
    condition.m_cKind = 2;
    // Set at both ends and in between, so flags that are shifted or cut would show.
    std::vector<uint8_t> flags = { 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1 };
    std::vector<uint8_t> bytes = BlockBytes(BlockFields(), 616, flags, { WriteRecord(condition) });
    cEdBlock read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    EXPECT_EQ(read.m_strName, "岩");
    EXPECT_EQ(read.m_nX, 3);
    EXPECT_EQ(read.m_nY, 4);
    EXPECT_EQ(read.m_nActionX, -999);
    EXPECT_EQ(read.m_nIgnoreSide, 7);
    ASSERT_EQ(read.m_vCondition.size(), 1u);
    // Nothing was corrected in these values, so writing has to give the same bytes again.
    EXPECT_EQ(WriteRecord(read), bytes);
    EXPECT_EQ(read.GetNumericFieldCount(), 18u);

    cEdBlock copy = read;
    EXPECT_TRUE(copy == read);
    copy.m_vCondition[0].m_nValue = 1;
    EXPECT_TRUE(copy != read);
    copy = read;
    copy.m_bbInherit[3] = 1;
    EXPECT_TRUE(copy != read);
    copy = read;
    copy.m_nX = 9;                          // position is not compared
    EXPECT_TRUE(copy == read);

    cEdBlock emptyA, emptyB;
    emptyA.m_strName = "a";
    emptyB.m_nBlockType = 2;
    EXPECT_TRUE(emptyA == emptyB);          // two empty cells are equal whatever they hold
    // Clearing empties the contents but leaves the cell where it is: X is still 9.
    copy.Clear();
    EXPECT_EQ(copy.m_nGraphic, 0);
    EXPECT_EQ(copy.m_nBlockType, 1);
    EXPECT_EQ(copy.m_nX, 9);
}

TEST(EdBlock, ShotGraphicsOfOlderVersions)
{
    struct Case { int version, kind, graphic, read; };
    // Before version 219 a graphic of kind 3 is moved up by one, 5 to 6, though 119 stays 119.
    // Kind 2 is left alone, and from 219 on the number is taken as stored.
    const Case cases[] = { { 218, 3, 119, 119 }, { 218, 3, 5, 6 }, { 218, 2, 5, 5 }, { 219, 3, 5, 5 } };
    for (const Case& c : cases) {
        std::vector<FieldValue> fields = BlockFields();
        fields[BF_GRAPHIC_KIND].dValue = c.kind;
        fields[BF_GRAPHIC].dValue = c.graphic;
        cEdBlock block;
        ASSERT_TRUE(ReadRecord(block, BlockBytes(fields, c.version), c.version));
        EXPECT_EQ(block.m_nGraphic, c.read) << c.version << " " << c.kind << " " << c.graphic;
    }
}

TEST(EdBlock, ValidationOnWriting)
{
    // Five entries per palette, so 0 to 4 are inside; the parent 7 is not, and both its palette
    // and its number are reset.
    TestPalettes palettes(5);
    cEdBlock block;
    block.m_nGraphic = 3;
    block.m_nParentPalette = PALETTE_STAGE;
    block.m_nParentNo = 7;
    cEdBlock back = RoundTrip(block);
    EXPECT_EQ(back.m_nParentPalette, 0);
    EXPECT_EQ(back.m_nParentNo, 0);

    block.m_nParentPalette = PALETTE_COMMON;
    block.m_nParentNo = -1;                 // negative counts as outside
    block.Validate();
    EXPECT_EQ(block.m_nParentPalette, 0);

    // Graphic 0 makes this an empty cell, and writing resets its type to 0, not to the 1 of a new
    // block.
    cEdBlock cell;
    cell.m_nBlockType = 2;
    cell.m_bNoSummonChange = 1;
    back = RoundTrip(cell);
    EXPECT_EQ(back.m_nBlockType, 0);
    EXPECT_EQ(back.m_bNoSummonChange, 0);

    cEdBlock giver;
    // 5 is the first number outside and clears the reference; 4 is the last one inside and is
    // kept.
    giver.m_nItemPalette = PALETTE_STAGE;
    giver.m_nItemIndex = 5;
    giver.ValidatePaletteRefs();
    EXPECT_EQ(giver.m_nItemPalette, 0);
    EXPECT_EQ(giver.m_nItemIndex, 0);
    giver.m_nItemPalette = PALETTE_COMMON;
    giver.m_nItemIndex = 4;
    giver.ValidatePaletteRefs();
    EXPECT_EQ(giver.m_nItemPalette, PALETTE_COMMON);
}

TEST(EdBlock, StoredFlagsAndChoicesAreChecked)
{
    // Too few flags are filled up with 0 and too many are cut to 11. Flag 10 is thus 1 for 11 and
    // 30 stored flags, and 0 for 0 and 5.
    for (size_t stored : { 0, 5, 11, 30 }) {
        cEdBlock block;
        ASSERT_TRUE(ReadRecord(block, BlockBytes(BlockFields(), 616, std::vector<uint8_t>(stored, 1))));
        ASSERT_EQ(block.m_bbInherit.size(), 11u) << stored;
        EXPECT_EQ(block.m_bbInherit[10], stored > 10 ? 1 : 0);
    }

    // The fallback is not always the value of a new block: the type goes to 0 although a new block
    // has 1, while the side goes back to 255.
    std::vector<FieldValue> fields = BlockFields();
    fields[0].dValue = 3;                   // parent palette
    fields[BF_GRAPHIC_KIND].dValue = 5;
    fields[BF_BLOCK_TYPE].dValue = 3;
    fields[BF_IGNORE_SIDE].dValue = 8;
    fields[BF_ACTION].dValue = 6;
    cEdBlock block;
    ASSERT_TRUE(ReadRecord(block, BlockBytes(fields)));
    EXPECT_EQ(block.m_nParentPalette, 0);
    EXPECT_EQ(block.m_nGraphicKind, 0);
    EXPECT_EQ(block.m_nBlockType, 0);
    EXPECT_EQ(block.m_nIgnoreSide, 255);
    EXPECT_EQ(block.m_nAction, 0);

    std::vector<uint8_t> bytes = BlockBytes(BlockFields());
    // A record that ends early has to make reading fail instead of giving a half-filled block.
    bytes.resize(bytes.size() - 3);
    EXPECT_FALSE(ReadRecord(block, bytes));
}
