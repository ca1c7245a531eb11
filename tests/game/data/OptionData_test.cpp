/*
 * Checks the player's options from their first-start values through saving to loading. The saved
 * file is compared byte by byte with one built by hand, so a change of field order or width fails
 * even when saving and loading still agree with each other. Files built by hand also feed the
 * loader values and lengths that the menus cannot produce.
 */
#include "game/data/OptionData.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

TEST(OptionData, AFirstStartHasMusicVolume7AndRegistersByHandAsAaa)
{
    cOptionData option;
    EXPECT_EQ(option.m_nColor, 0);
    EXPECT_EQ(option.m_bBgm, 1);
    EXPECT_EQ(option.m_nSeVolume, 7);
    EXPECT_EQ(option.m_nRankingReg, RANKING_REG_HAND_ASK);
    EXPECT_EQ(option.m_strName, "aaa");
    ASSERT_EQ(RankingRegModeNames.Count(), RANKING_REG_MODE_COUNT);
    EXPECT_STREQ(RankingRegModeNames.Text(3), "自動登録（登録名固定）");

    TestFolder folder;
    FileLoad result;
    EXPECT_FALSE(option.LoadFromFile("user_data\\Option.dat", &result));
    EXPECT_EQ(result, FileLoad::MISSING);
    // A missing file leaves the values as they were.
    EXPECT_EQ(option.m_nSeVolume, 7);
}

TEST(OptionData, TheFileRoundTripsInItsLayout)
{
    TestFolder folder;
    CreateDirectoryA("user_data", nullptr);
    cOptionData option;
    option.m_nColor = 23;
    option.m_bBgm = 0;
    option.m_nSeVolume = 3;
    option.m_nRankingReg = 2;
    option.m_strName = "ぷれい";
    ASSERT_TRUE(option.SaveToFile("user_data\\Option.dat"));
    ByteWriter expected;
    // The 4 counts the ints after it and the 1 counts the strings.
    expected.U32(616).U32(4).S32(23).S32(0).S32(3).S32(2).U32(1).Str("ぷれい");
    EXPECT_EQ(ReadFileBytes("user_data\\Option.dat"), expected.Bytes());
    cOptionData back;
    ASSERT_TRUE(back.LoadFromFile("user_data\\Option.dat"));
    EXPECT_EQ(back.m_nColor, 23);
    EXPECT_EQ(back.m_bBgm, 0);
    EXPECT_EQ(back.m_nSeVolume, 3);
    EXPECT_EQ(back.m_nRankingReg, 2);
    EXPECT_EQ(back.m_strName, "ぷれい");
}

TEST(OptionData, ValuesOutsideTheMenusAreKeptInRangeAndDamageIsRefused)
{
    TestFolder folder;
    // Each int lies outside its range and is moved to the nearest end: -3 to 0, 5 to 1, 50 to 10
    // and 9 to 3.
    ByteWriter().U32(616).U32(4).S32(-3).S32(5).S32(50).S32(9).U32(1).Str("x").SaveTo("Option.dat");
    cOptionData option;
    ASSERT_TRUE(option.LoadFromFile("Option.dat"));
    EXPECT_EQ(option.m_nColor, 0);
    EXPECT_EQ(option.m_bBgm, 1);
    EXPECT_EQ(option.m_nSeVolume, 10);
    EXPECT_EQ(option.m_nRankingReg, 3);

    // Four ints are announced but two follow, so the load reports damage.
    ByteWriter().U32(616).U32(4).S32(1).S32(1).SaveTo("Short.dat");
    FileLoad result;
    EXPECT_FALSE(option.LoadFromFile("Short.dat", &result));
    EXPECT_EQ(result, FileLoad::DAMAGED);
    ByteWriter().U32(616).U32(9).S32(1).SaveTo("Fields.dat");
    EXPECT_FALSE(option.LoadFromFile("Fields.dat"));
}
