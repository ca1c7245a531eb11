/*
 * Reads the same hand-built bytes as a sound, a picture and a music entry, since the three share
 * one layout, and checks the flag m_bSameAsFile across versions.
 */
#include "model/EdMediaEntry.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/RecordBytes.h"
#include <gtest/gtest.h>

TEST(EdMediaEntry, TheNameFollowsFileFlagOfEachVersion)
{
    // Version 150 stores no flag and gets 0. Version 152 stores one, but its 1 is read as 0; from
    // 153 on the stored value is kept.
    struct Case { int version; bool stored; int32_t flag; int32_t expected; } cases[] = {
        { 150, false, 0, 0 }, { 152, true, 1, 0 }, { 153, true, 1, 1 }, { 616, true, 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ByteWriter w;
        w.U32(c.version);
        if (c.stored) w.U32(1).S32(c.flag);
        else w.U32(0);
        w.U32(2).Str("ping").Str("wave\\ping.wav");
        cEdSound sound;
        cEdPicture picture;
        cEdBgm bgm;
        ASSERT_TRUE(ReadRecordBytes(sound, w.Bytes()));
        ASSERT_TRUE(ReadRecordBytes(picture, w.Bytes()));
        ASSERT_TRUE(ReadRecordBytes(bgm, w.Bytes()));
        EXPECT_EQ(sound.m_bSameAsFile, c.expected);
        EXPECT_EQ(bgm.m_bSameAsFile, c.expected);
        EXPECT_EQ(picture.m_strPath, "wave\\ping.wav");
    }
    cEdBgm written;
    written.m_strName = "a";
    EXPECT_EQ(WriteRecordBytes(written), ByteWriter().U32(616).U32(1).S32(0).U32(2).Str("a").Str("").Bytes());
}
