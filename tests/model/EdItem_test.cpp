/*
 * Checks item records: defaults, byte layout, upgrade, range checks and lookups in the palettes.
 * ItemBytes builds an entry from a field list that a test can alter at one index before reading
 * it. Sound numbers are checked against a TestDatabase and palette items against TestPalettes, so
 * those objects must be alive while the checks run.
 */
#include "model/EdItem.h"
#include "model/CommandTable.h"
#include "tests/model/RecordTesting.h"
#include <gtest/gtest.h>

namespace {

// Positions in the list returned by ItemFields. They must follow its order, or a test would change
// a different field.
enum { IF_GRAPHIC = 6, IF_GRAPHIC_KIND = 7, IF_GET_TYPE = 14, IF_SIZE = 15, IF_SOUND = 16 };

std::vector<uint8_t> ItemBytes(const std::vector<FieldValue>& fields, int version = 616,
                               std::vector<std::vector<uint8_t>> effects = {})
{
    // The 13 zero bytes match the length of a default item's m_bbInherit. Of the two lists at the
    // end, the effects are the second.
    return EntryBytes(fields, version, "コイン", -1, 2, nullptr, std::vector<uint8_t>(13, 0), { {}, effects });
}

} // namespace

TEST(EdItem, DefaultsLayoutAndRoundTrip)
{
    cEdItem item;
    EXPECT_EQ(item.m_nGraphicKind, 2);
    EXPECT_EQ(item.m_nZ, 6);
    EXPECT_EQ(item.m_nSize, 1);
    EXPECT_EQ(item.m_bShowOverHead, 1);
    EXPECT_EQ(item.m_bbInherit, cVector<uint8_t>(13, 0));

    cEdCommand effect;
    effect.m_nSet = COMMAND_SET_ITEM;
    effect.m_nKind = 9;                     // アイテムの取得
    effect.m_vParam = { 0, 2 };
    std::vector<uint8_t> bytes = ItemBytes(ItemFields(), 616, { WriteRecord(effect) });
    cEdItem read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    EXPECT_EQ(read.m_nGetType, 2);
    EXPECT_EQ(read.m_bShowOverHead, 0);     // stored before the take mode
    EXPECT_EQ(read.m_nX, -1);
    ASSERT_EQ(read.m_vCommand.size(), 1u);
    EXPECT_EQ(WriteRecord(read), bytes);

    cEdItem copy = read;
    EXPECT_TRUE(copy == read);
    copy.m_vCommand[0].m_vParam[1] = 3;
    EXPECT_TRUE(copy != read);
    copy.Clear();
    EXPECT_EQ(copy.m_nGraphic, 0);
    EXPECT_EQ(copy.m_vCommand.size(), 1u);  // effects are not part of the defaults
}

TEST(EdItem, UpgradeAndChecks)
{
    std::vector<FieldValue> fields = ItemFields();
    fields[IF_GRAPHIC].dValue = 4;
    cEdItem item;
    ASSERT_TRUE(ReadRecord(item, ItemBytes(fields, 218), 218));
    EXPECT_EQ(item.m_nGraphic, 5);          // shot sheet numbered from 1 since 219

    fields = ItemFields();
    fields[IF_GRAPHIC_KIND].dValue = 5;
    fields[IF_GET_TYPE].dValue = 3;
    fields[IF_SIZE].dValue = 0;
    // Each bad choice gets its own fallback: graphic kind 5 becomes 2, take mode 3 becomes 0, and
    // size 0 becomes 1.
    ASSERT_TRUE(ReadRecord(item, ItemBytes(fields)));
    EXPECT_EQ(item.m_nGraphicKind, 2);
    EXPECT_EQ(item.m_nGetType, 0);
    EXPECT_EQ(item.m_nSize, 1);

    TestDatabase database;
    // The list count is the first number past the end, so it is reset to 0. The 2 below is kept,
    // which needs at least three sounds in the test database.
    item.m_nSound = (int16_t)database.m_Database.GetListCount(DB_SOUND);
    EXPECT_EQ(RoundTrip(item).m_nSound, 0);
    item.m_nSound = 2;
    EXPECT_EQ(RoundTrip(item).m_nSound, 2);
}

TEST(EdItem, PaletteItemsAndReferences)
{
    EXPECT_EQ(GetPaletteItem(1, 1), nullptr);          // nothing registered
    TestPalettes palettes(3);
    palettes.m_vStageItems[2].m_strName = "鍵";
    // With three items per palette the valid indexes are 0 to 2, so 3 and -1 give null, as does
    // palette 0. Palette 2 is the stage list.
    ASSERT_NE(GetPaletteItem(2, 2), nullptr);
    EXPECT_EQ(GetPaletteItem(2, 2)->m_strName, "鍵");
    EXPECT_EQ(GetPaletteItem(1, 3), nullptr);
    EXPECT_EQ(GetPaletteItem(0, 1), nullptr);
    EXPECT_EQ(GetPaletteItem(1, -1), nullptr);

    cEdItem item;
    cEdCommand effect;
    effect.m_nSet = COMMAND_SET_ITEM;
    effect.m_nKind = 9;
    // 3 is one past the last index of a three-item palette; ValidatePaletteRefs turns it into 1,
    // not 0.
    effect.m_vParam = { 1, 3 };
    item.m_vCommand.push_back(effect);
    item.ValidatePaletteRefs();
    EXPECT_EQ(item.m_vCommand[0].m_vParam[1], 1);
}
