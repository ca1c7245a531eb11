/*
 * Checks how animation sets, animations and character bitmap records are read from the bytes of
 * several versions and brought to the current form. AddAnime and AnimeSetBytes lay out the input
 * by hand for a chosen version, and ReadRecordBytes turns it into a record. The tests then look at
 * the upgraded members or compare the written bytes with a layout spelled out value by value.
 */
#include "model/EdAnime.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/RecordBytes.h"
#include <gtest/gtest.h>

namespace {

// An animation as written by a version: sample fields since 55, then name, then patterns.
void AddAnime(ByteWriter& w, int version, const char* name, int patterns)
{
    // The 3 is the number of fields that follow, of 16, 8 and 16 bits; an older animation has a
    // count of 0 and nothing after it.
    if (version >= 55) w.U32(3).S16(7).U8(2).S16(3);
    else w.U32(0);
    w.U32(1).Str(name);
    w.U32(patterns);
    // The middle value 2 differs from the time of 1 in a new pattern, so a pattern that was read
    // can be told from one that was filled in.
    for (int i = 0; i < patterns; ++i) w.U32(3).S32(i).S32(2).S32(0).U32(0);
}

ByteWriter AnimeSetBytes(int version, std::initializer_list<const char*> names)
{
    ByteWriter w;
    w.U32(version);
    // The third number is the fly shift, stored since 119; a set of version 118 therefore reads it
    // as 0.
    if (version >= 119) w.U32(3).S32(1).S32(2).S32(3);
    else w.U32(2).S32(1).S32(2);
    w.U32(1).Str("set");
    w.U32((uint32_t)names.size());
    for (const char* name : names) AddAnime(w, version, name, 1);
    return w;
}

} // namespace

TEST(EdAnime, DefaultsOfEveryRecord)
{
    cEdAnimeSet set;
    EXPECT_EQ(set.m_nInvincibleShift, 4);
    EXPECT_EQ(set.m_nBlockShift, 8);
    // A new set already has the four animations that reading an older set fills up to.
    ASSERT_EQ(set.m_vAnime.size(), 4u);
    EXPECT_EQ(set.m_vAnime[3].m_strName, "飛行移動");
    ASSERT_EQ(set.m_vAnime[0].m_vPattern.size(), 1u);
    EXPECT_EQ(set.m_vAnime[0].m_vPattern[0].m_nTime, 1);
    EXPECT_EQ(set.m_vAnime[0].m_nSampleKind, 1);
    cEdBmpCharaExc bmp;
    EXPECT_EQ(bmp.m_nHugeSize, 2);
}

TEST(EdAnime, OldAnimationSetsGetFourAnimations)
{
    // Missing animations are added and surplus ones cut, always to four. At 125 the stored C and D
    // still give way to the two flying animations, while at 128 they are kept and just E is
    // dropped. A missing second animation gets an empty name.
    struct Case { int version; std::initializer_list<const char*> names; const char* expected[4]; int flyShift; } cases[] = {
        { 118, { "A", "B" }, { "A", "B", "飛行", "飛行移動" }, 0 },
        { 125, { "A", "B", "C", "D" }, { "A", "B", "飛行", "飛行移動" }, 3 },
        { 125, { "A" }, { "A", "", "飛行", "飛行移動" }, 3 },
        { 128, { "A", "B", "C", "D", "E" }, { "A", "B", "C", "D" }, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        cEdAnimeSet set;
        ASSERT_TRUE(ReadRecordBytes(set, AnimeSetBytes(c.version, c.names).Bytes()));
        ASSERT_EQ(set.m_vAnime.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(set.m_vAnime[i].m_strName, c.expected[i]);
        EXPECT_EQ(set.m_nFlyShift, c.flyShift);
    }
}

TEST(EdAnime, AnOldSetIsWrittenInTheCurrentLayout)
{
    cEdAnimeSet set;
    ASSERT_TRUE(ReadRecordBytes(set, AnimeSetBytes(50, { "A" }).Bytes()));
    EXPECT_EQ(set.m_vAnime[0].m_nSampleKind, 1);        // not stored before 55
    std::vector<uint8_t> bytes = WriteRecordBytes(set);
    ByteWriter expected;
    // The fly shift, not stored at version 50, is written as 0, and the count is 4 although one
    // animation was read.
    expected.U32(616).U32(3).S32(1).S32(2).S32(0).U32(1).Str("set").U32(4);
    const char* names[] = { "A", "", "飛行", "飛行移動" };
    for (const char* name : names) {
        expected.U32(3).S16(0).U8(1).S16(0).U32(1).Str(name).U32(1);
        // Only A came from the file, with its time of 2; the three added animations have the new
        // pattern's time of 1.
        expected.U32(3).S32(0).S32(name[0] == 'A' ? 2 : 1).S32(0).U32(0);
    }
    EXPECT_EQ(bytes, expected.Bytes());
    cEdAnimeSet back;
    ASSERT_TRUE(ReadRecordBytes(back, bytes));
    EXPECT_EQ(back.m_vAnime[2].m_strName, "飛行");
}

TEST(EdAnime, CharacterBitmapFlagsAndSizes)
{
    // A size outside the range goes to 2 and not to the nearer end: 11 becomes 2, not 10.
    struct Case { int version; int32_t flag; int32_t size; int32_t wantFlag; int32_t wantSize; } cases[] = {
        { 152, 1, 0, 0, 2 },        // the flag of 152 is not kept; no size stored
        { 153, 1, 0, 1, 2 },
        { 616, 1, 5, 1, 5 },
        { 616, 0, 11, 0, 2 },       // outside 2..10: the smallest size
        { 616, 0, -3, 0, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        ByteWriter w;
        w.U32(c.version);
        // From 172 on three numbers are stored with the size last; before that there is the flag
        // alone.
        if (c.version >= 172) w.U32(3).S32(c.flag).S32(1).S32(c.size);
        else w.U32(1).S32(c.flag);
        w.U32(2).Str("name").Str("bmp\\chara_sp\\a.bmp");
        cEdBmpCharaExc bmp;
        ASSERT_TRUE(ReadRecordBytes(bmp, w.Bytes()));
        EXPECT_EQ(bmp.m_bSameAsFile, c.wantFlag);
        EXPECT_EQ(bmp.m_nHugeSize, c.wantSize);
        EXPECT_EQ(bmp.m_strPath, "bmp\\chara_sp\\a.bmp");
    }
}

TEST(EdAnime, AnUnknownSampleKindBecomesTheCharacterKind)
{
    ByteWriter w;
    // The 9 is the sample kind, the second of the three fields. The last 0 is the number of
    // patterns: an animation without patterns is read as it is.
    w.U32(616).U32(3).S16(1).U8(9).S16(0).U32(1).Str("a").U32(0);
    cEdAnime anime;
    ASSERT_TRUE(ReadRecordBytes(anime, w.Bytes()));
    EXPECT_EQ(anime.m_nSampleKind, 1);
    EXPECT_TRUE(anime.m_vPattern.empty());
}
