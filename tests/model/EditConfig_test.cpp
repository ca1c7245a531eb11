/*
 * Checks that the editor's settings are written in the current layout and that older files load
 * into the same fields. A record holds a version, counted integers, counted strings and, from some
 * versions on, one placement for each window. Which strings and integers exist depends on the
 * version, and what an old file lacks ends up at its default. Window positions and visibility are
 * also corrected, partly in the object being written.
 */
#include "model/EditConfig.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/RecordBytes.h"
#include <gtest/gtest.h>

namespace {

void Placements(ByteWriter& w, int x)
{
    // The integers are valid, x, y, width, height and visible. The slot number is used as y, so a
    // placement read into the wrong slot is noticed.
    for (int i = 0; i < WINDOW_POS_COUNT; ++i) w.U32(6).S32(1).S32(x).S32(i).S32(100).S32(50).S32(i % 2).U32(0);
}

} // namespace

TEST(EditConfig, DefaultsAndTheCurrentLayout)
{
    cEditConfig config;
    EXPECT_EQ(config.m_strNewStageTemplate, "data\\stg4\\Default.stg4_***");
    EXPECT_EQ(config.m_strConvFolder, "bmp\\convert");
    EXPECT_EQ(config.m_WindowPos[WINPOS_EVENT].m_bVisible, 1);
    config.m_strLastStage = ".\\data\\stg4\\a.stg4_616";
    config.m_nGrowY = 1;

    ByteWriter w;
    w.U32(616).U32(17);
    for (int32_t v : { 20, 28, 1, 0, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 1, 15, 0 }) w.S32(v);
    w.U32(4).Str(".\\data\\stg4\\a.stg4_616").Str("data\\stg4\\Default.stg4_***").Str("").Str("bmp\\convert");
    // Windows never placed are stored as not valid with a zero rectangle, but as visible.
    for (int i = 0; i < WINDOW_POS_COUNT; ++i) w.U32(6).S32(0).S32(0).S32(0).S32(0).S32(0).S32(1).U32(0);
    std::vector<uint8_t> bytes = WriteRecordBytes(config);
    EXPECT_EQ(bytes, w.Bytes());
    cEditConfig back;
    ASSERT_TRUE(ReadRecordBytes(back, bytes));
    EXPECT_EQ(back.m_strLastStage, config.m_strLastStage);
    EXPECT_EQ(back.m_nGrowY, 1);
}

TEST(EditConfig, LegacyStringsAndPlacementsOfOldVersions)
{
    // 128: a leading legacy string, no placements.
    ByteWriter v128;
    v128.U32(128).U32(12).S32(2).S32(2).S32(2).S32(1).S32(1).S32(1).S32(1).S32(9).S32(1).S32(4).S32(5).S32(0);
    // The first string has to be read and dropped, or "legacy" would become the last stage. No
    // template is stored here, so the default one stays.
    v128.U32(3).Str("legacy").Str("last").Str("out");
    cEditConfig a;
    ASSERT_TRUE(ReadRecordBytes(a, v128.Bytes()));
    EXPECT_EQ(a.m_strLastStage, "last");
    EXPECT_EQ(a.m_strConvFolder, "out");
    EXPECT_EQ(a.m_nCharaSheetPage, 2);
    EXPECT_EQ(a.m_nConvClearIndex, 9);
    EXPECT_EQ(a.m_nConvReplaceTo, 5);
    EXPECT_EQ(a.m_strNewStageTemplate, "data\\stg4\\Default.stg4_***");
    EXPECT_EQ(a.m_WindowPos[WINPOS_STAGE].m_bValid, 0);

    // 129: neither the legacy string nor placements.
    ByteWriter v129;
    v129.U32(129).U32(12).S32(2).S32(2).S32(2).S32(1).S32(1).S32(1).S32(1).S32(9).S32(1).S32(4).S32(5).S32(0);
    v129.U32(2).Str("last").Str("out");
    cEditConfig b;
    ASSERT_TRUE(ReadRecordBytes(b, v129.Bytes()));
    EXPECT_EQ(b.m_strLastStage, "last");

    // 130: placements and one legacy string between the palette file and the converter folder.
    ByteWriter v130;
    // The thirteenth integer is the 3 in front, the new stage palette. Without allowing for it,
    // every later value would land one field off.
    v130.U32(130).U32(13).S32(3).S32(2).S32(2).S32(2).S32(1).S32(1).S32(1).S32(1).S32(9).S32(1).S32(4).S32(5).S32(0);
    v130.U32(5).Str("last").Str("tmpl").Str("pal").Str("legacy").Str("out");
    Placements(v130, 40);
    cEditConfig c;
    // Both are set away from their defaults, so the checks show that reading resets fields the
    // file does not hold.
    c.m_nStatusBarHeight = 5;
    c.m_nGrowX = 1;
    ASSERT_TRUE(ReadRecordBytes(c, v130.Bytes()));
    EXPECT_EQ(c.m_strNewStageTemplate, "tmpl");
    EXPECT_EQ(c.m_strNewStagePaletteFile, "pal");
    EXPECT_EQ(c.m_strConvFolder, "out");
    EXPECT_EQ(c.m_nNewStagePalette, 3);
    EXPECT_EQ(c.m_nConvReplaceFrom, 4);
    EXPECT_EQ(c.m_nStatusBarHeight, 20);             // before 288 the heights are the defaults
    EXPECT_EQ(c.m_nToolBarHeight, 28);
    EXPECT_EQ(c.m_nGrowX, 0);                         // before 198
    EXPECT_EQ(c.m_WindowPos[WINPOS_MAP_CHIP].m_nY, WINPOS_MAP_CHIP);
    EXPECT_EQ(c.m_WindowPos[WINPOS_EVENT].m_bValid, 1);
}

TEST(EditConfig, PlacementsAreClampedAndPaletteVisibilityIsTied)
{
    cEditConfig config;
    // Only the position is clamped: -300 and -20 become 0, while 640 by 480 is kept.
    config.m_WindowPos[WINPOS_STAGE].Set(-300, -20, 640, 480);
    // The block window's flag decides for its group and is copied as it stands: 5 replaces the 0
    // of the common characters, and the stage block's 0 hides the stage items that were set to 1.
    config.m_WindowPos[WINPOS_COMMON_BLOCK].m_bVisible = 5;
    config.m_WindowPos[WINPOS_COMMON_CHARA].m_bVisible = 0;
    config.m_WindowPos[WINPOS_STAGE_BLOCK].m_bVisible = 0;
    config.m_WindowPos[WINPOS_STAGE_ITEM].m_bVisible = 1;
    cEditConfig back;
    ASSERT_TRUE(ReadRecordBytes(back, WriteRecordBytes(config)));
    EXPECT_EQ(back.m_WindowPos[WINPOS_STAGE].m_nX, 0);
    EXPECT_EQ(back.m_WindowPos[WINPOS_STAGE].m_nY, 0);
    EXPECT_EQ(back.m_WindowPos[WINPOS_STAGE].m_nWidth, 640);
    EXPECT_EQ(back.m_WindowPos[WINPOS_STAGE].m_bValid, 1);
    EXPECT_EQ(back.m_WindowPos[WINPOS_COMMON_CHARA].m_bVisible, 5);
    EXPECT_EQ(back.m_WindowPos[WINPOS_COMMON_ITEM].m_bVisible, 5);
    EXPECT_EQ(back.m_WindowPos[WINPOS_STAGE_CHARA].m_bVisible, 0);
    EXPECT_EQ(back.m_WindowPos[WINPOS_STAGE_ITEM].m_bVisible, 0);
    EXPECT_EQ(config.m_WindowPos[WINPOS_COMMON_ITEM].m_bVisible, 5);      // tied before writing
}
