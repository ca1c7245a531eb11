/*
 * Checks how sword and effect records of older file versions are read, and how a sword is written
 * back as version 616. ByteWriter lays out a record by hand, ReadRecordBytes loads it into an
 * object, and the resulting fields or the bytes from WriteRecordBytes are compared. Nested
 * positions and frames follow a count, and each opens with its own count of numbers.
 */
#include "model/EdSwordType.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/RecordBytes.h"
#include <gtest/gtest.h>

TEST(EdSwordType, DefaultsOfSwordsAndEffects)
{
    cEdSwordType sword;
    ASSERT_EQ(sword.m_vPos.size(), 1u);
    EXPECT_EQ(sword.m_vPos[0].m_nTime, 1);
    EXPECT_EQ(sword.m_vPos[0].m_bFlipX, 1);
    EXPECT_EQ(sword.m_vPos[0].m_bFlipY, 0);
    cEdEffect effect;
    EXPECT_TRUE(effect.m_vFrame.empty());
    EXPECT_EQ(effect.m_nWidth, 32);
    EXPECT_EQ(effect.m_nHeight, 32);
    EXPECT_EQ(SwordDirChoices.Count(), 4);
    EXPECT_STREQ(SwordDirChoices.Text(3), "下");
}

TEST(EdSwordType, APositionBeforeTheFlipsKeepsItsDefaultFlipsAndIsWrittenWithTen)
{
    ByteWriter w;
    w.U32(137).U32(0).U32(3).Str("sword").Str("l.bmp").Str("r.bmp");
    // One position with 8 numbers: x and y are directly followed by direction 2, so the two flips
    // are not stored.
    w.U32(1).U32(8).S32(-5).S32(6).S32(2).S32(10).S32(20).S32(30).S32(40).S32(7).U32(0);
    cEdSwordType sword;
    ASSERT_TRUE(ReadRecordBytes(sword, w.Bytes()));
    ASSERT_EQ(sword.m_vPos.size(), 1u);
    const cEdSwordPos& pos = sword.m_vPos[0];
    EXPECT_EQ(pos.m_nX, -5);
    EXPECT_EQ(pos.m_nDirection, 2);
    EXPECT_EQ(pos.m_nTime, 7);
    EXPECT_EQ(pos.m_bFlipX, 1);
    EXPECT_EQ(pos.m_bFlipY, 0);

    ByteWriter expected;
    expected.U32(616).U32(1).S32(0).U32(3).Str("sword").Str("l.bmp").Str("r.bmp");
    // The count rises from 8 to 10 because the flips 1 and 0 now stand between y and the
    // direction.
    expected.U32(1).U32(10).S32(-5).S32(6).S32(1).S32(0).S32(2).S32(10).S32(20).S32(30).S32(40).S32(7).U32(0);
    EXPECT_EQ(WriteRecordBytes(sword), expected.Bytes());
}

TEST(EdSwordType, NameFollowsFileFlagsOfOldFilesAreReset)
{
    // Both versions store the flag as 1; 152 must read back 0, and 153 keeps it.
    for (int version : { 152, 153 }) {
        SCOPED_TRACE(version);
        ByteWriter sw;
        sw.U32(version).U32(1).S32(1).U32(3).Str("s").Str("").Str("").U32(0);
        cEdSwordType sword;
        ASSERT_TRUE(ReadRecordBytes(sword, sw.Bytes()));
        EXPECT_EQ(sword.m_bSameAsFile, version >= 153 ? 1 : 0);

        ByteWriter ew;
        ew.U32(version).U32(4).S32(1).S32(16).S32(24).S32(1).U32(2).Str("e").Str("e.bmp");
        ew.U32(2).U32(2).S32(3).S32(4).U32(0).U32(2).S32(5).S32(6).U32(0);
        cEdEffect effect;
        ASSERT_TRUE(ReadRecordBytes(effect, ew.Bytes()));
        EXPECT_EQ(effect.m_bSameAsFile, version >= 153 ? 1 : 0);
        EXPECT_EQ(effect.m_nHeight, 24);
        ASSERT_EQ(effect.m_vFrame.size(), 2u);
        EXPECT_EQ(effect.m_vFrame[1].m_nTime, 6);
    }
}

TEST(EdSwordType, AnUnknownDirectionBecomesFront)
{
    ByteWriter w;
    // The fifth number is the direction; 9 lies outside the four choices 0 to 3.
    w.U32(616).U32(10).S32(0).S32(0).S32(0).S32(0).S32(9).S32(0).S32(0).S32(0).S32(0).S32(1).U32(0);
    cEdSwordPos pos;
    ASSERT_TRUE(ReadRecordBytes(pos, w.Bytes()));
    EXPECT_EQ(pos.m_nDirection, 0);
}
