/*
 * Checks how the common palette is filled up to two entries per list, and what reading and writing
 * do to those entries. Expected files are assembled from the bytes of single records, and the
 * project options, reached through a global pointer, supply the block used for padding.
 */
#include "model/EdCommonPalette.h"
#include "model/PrjOption.h"
#include "tests/model/RecordTesting.h"
#include "tests/support/RecordBytes.h"
#include <gtest/gtest.h>

namespace {

// Points the global at its own member, so it has to stay alive while a palette is read. The
// destructor clears the pointer so that no later test sees a dead object.
struct WithProjectOptions {
    WithProjectOptions()
    {
        m_Options.m_DefaultBlock.m_strName = "既定";
        g_lpPrjOption = &m_Options;
    }
    ~WithProjectOptions() { g_lpPrjOption = nullptr; }
    cPrjOption m_Options;
};

} // namespace

TEST(EdCommonPalette, TheBuiltInPaletteAndItsFile)
{
    cEdCommonPalette palette;
    EXPECT_EQ(palette.m_vBlock.size(), 1u);
    EXPECT_EQ(palette.m_vChara.size(), 1u);
    EXPECT_EQ(palette.m_vItem.size(), 1u);
    std::vector<uint8_t> bytes = WriteRecordBytes(palette);
    ByteWriter head;
    head.U32(616).U32(0).U32(0).U32(2);
    ASSERT_GE(bytes.size(), head.Size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + head.Size()), head.Bytes());
    EXPECT_EQ(palette.m_vBlock.size(), 2u);                 // written with two entries per list
    // Built after the write on purpose: the second entry of each list exists only once writing has
    // padded the palette.
    ByteWriter expected;
    expected.U32(616).U32(0).U32(0);
    expected.U32(2).Append(WriteRecord(palette.m_vBlock[0])).Append(WriteRecord(palette.m_vBlock[1]));
    expected.U32(2).Append(WriteRecord(palette.m_vChara[0])).Append(WriteRecord(palette.m_vChara[1]));
    expected.U32(2).Append(WriteRecord(palette.m_vItem[0])).Append(WriteRecord(palette.m_vItem[1]));
    EXPECT_EQ(bytes, expected.Bytes());
}

TEST(EdCommonPalette, ReadingPadsResetsEntry0AndClearsInheritance)
{
    WithProjectOptions options;
    // This block becomes entry 0, which reading resets, so neither its name nor graphic 9 may
    // survive.
    cEdBlock blank;
    blank.m_strName = "消える";
    blank.m_nGraphic = 9;
    cEdItem inheriting;
    inheriting.m_nGraphic = 3;
    inheriting.m_bbInherit.Fill(1);
    ByteWriter w;
    w.U32(616).U32(0).U32(0);
    w.U32(1).Append(WriteRecord(blank));
    w.U32(0);
    // Three items need no padding. All lose their inheritance marks, but only entry 0 is reset, so
    // entry 2 keeps graphic 3.
    w.U32(3).Append(WriteRecord(inheriting)).Append(WriteRecord(inheriting)).Append(WriteRecord(inheriting));
    cEdCommonPalette palette;
    ASSERT_TRUE(ReadRecordBytes(palette, w.Bytes()));
    ASSERT_EQ(palette.m_vBlock.size(), 2u);
    EXPECT_EQ(palette.m_vBlock[0].m_strName, "");
    EXPECT_EQ(palette.m_vBlock[0].m_nGraphic, 0);
    EXPECT_EQ(palette.m_vBlock[1].m_strName, "既定");
    EXPECT_EQ(palette.m_vBlock[1].m_nGraphic, 1);
    ASSERT_EQ(palette.m_vChara.size(), 2u);
    ASSERT_EQ(palette.m_vItem.size(), 3u);
    for (const cEdItem& item : palette.m_vItem) EXPECT_EQ(item.m_bbInherit, cVector<uint8_t>(13, 0));
    EXPECT_EQ(palette.m_vItem[2].m_nGraphic, 3);
}

TEST(EdCommonPalette, TheGamePadsWithDefaultRecords)
{
    cEdCommonPalette palette;
    palette.Fix();
    ASSERT_EQ(palette.m_vChara.size(), 2u);
    EXPECT_EQ(palette.m_vChara[1].m_nGraphic, 0);
    // Fix has already brought the list to two entries, so there is nothing left to add and the
    // result is false.
    EXPECT_FALSE(PadPaletteList(palette.m_vChara));
}
