/*
 * Checks the tables that describe character and screen effects, and the reading of effect records
 * against them. EffectBytes lays out a record for any version and kind, and the same bytes serve
 * both classes. Older files get default values for parameters they did not have, and kinds outside
 * the tables become 0.
 */
#include "model/EdCharaEffect.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/RecordBytes.h"
#include <gtest/gtest.h>

namespace {

ByteWriter EffectBytes(int version, int kind, std::initializer_list<int32_t> params)
{
    ByteWriter w;
    w.U32(version).U32(2).S32(kind);
    // The parameters have no count of their own in front of them, so the tests pass all five.
    for (int32_t p : params) w.S32(p);
    w.U32(1).Str("fx");
    return w;
}

} // namespace

TEST(EdCharaEffect, KindTablesInKindOrder)
{
    // The count includes kind 0, "none", so the last character effect kind is 16 and 17 is already
    // unknown.
    EXPECT_EQ(CharaEffectTable.Count(), 17);
    EXPECT_EQ(ScrEffectTable.Count(), 14);
    EXPECT_STREQ(CharaEffectTable.GetKind(CHARA_EFFECT_BLUR).lpName, "ぼかし");
    EXPECT_STREQ(ScrEffectTable.GetKind(SCR_EFFECT_MOSAIC).lpName, "モザイク");
    const EffectParam& lens = ScrEffectTable.GetParam(SCR_EFFECT_LENS, 4);
    EXPECT_STREQ(lens.lpLabel, "ズレY(dot)");
    EXPECT_EQ(lens.nMin, -240);
    EXPECT_EQ(CharaEffectTable.GetParam(CHARA_EFFECT_TRANSLUCENT, 1).nDefault, 9999);
    // "none" and unknown kinds give the row without parameters.
    for (int kind : { 0, -1, 17, 1000 }) EXPECT_STREQ(CharaEffectTable.GetParam(kind, 0).lpLabel, "");
    // Parameters are numbered 0 to 4; asking for one beyond them gives an empty row too.
    EXPECT_STREQ(CharaEffectTable.GetParam(1, 5).lpLabel, "");
    std::vector<std::string> names = ScrEffectTable.MakeNameList();
    // The names leave out "none", so there are 13 for 14 kinds, and name 0 belongs to kind 1.
    ASSERT_EQ(names.size(), 13u);
    EXPECT_EQ(names[0], "移動");
    EXPECT_NE(std::string(CharaEffectTable.GetKind(CHARA_EFFECT_COLOR).lpNote).find("\nDirect3D無効時："),
              std::string::npos);
}

TEST(EdCharaEffect, FilesBeforeTheRoughnessParametersGetTheDefaults)
{
    // 510 is the last version that gets the default and 511 the first whose stored 0 is kept. The
    // default depends on the kind and on the class: the horizontal wave gets 2 for a character but
    // 8 for the screen. The split has no such default and keeps its 0.
    struct Case { bool chara; int version; int kind; int param; int32_t expected; } cases[] = {
        { true, 510, CHARA_EFFECT_WAVE_H, 4, 2 },
        { true, 510, CHARA_EFFECT_WAVE_V, 4, 2 },
        { true, 511, CHARA_EFFECT_WAVE_H, 4, 0 },
        { true, 300, CHARA_EFFECT_CIRCLE, 3, 2 },
        { false, 300, SCR_EFFECT_CIRCLE, 3, 8 },
        { false, 510, SCR_EFFECT_WAVE_H, 4, 8 },
        { false, 510, SCR_EFFECT_WAVE_V, 4, 10 },
        { false, 510, SCR_EFFECT_SPLIT_H, 4, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " kind " << c.kind);
        // Parameters 3 and 4 hold 0 so that a filled-in default shows; 11 to 13 have to come
        // through untouched.
        std::vector<uint8_t> bytes = EffectBytes(c.version, c.kind, { 11, 12, 13, 0, 0 }).Bytes();
        int32_t params[5];
        if (c.chara) {
            cEdCharaEffect e;
            ASSERT_TRUE(ReadRecordBytes(e, bytes));
            std::copy(e.m_nParam, e.m_nParam + 5, params);
        } else {
            cEdScrEffect e;
            ASSERT_TRUE(ReadRecordBytes(e, bytes));
            std::copy(e.m_nParam, e.m_nParam + 5, params);
        }
        EXPECT_EQ(params[c.param], c.expected);
        EXPECT_EQ(params[0], 11);
        EXPECT_EQ(params[2], 13);
    }
}

TEST(EdCharaEffect, NewRecordsAndUnknownKinds)
{
    cEdScrEffect fresh;
    EXPECT_EQ(fresh.m_nKind, 1);
    for (int p : fresh.m_nParam) EXPECT_EQ(p, 0);
    fresh.m_strName = "fx";
    EXPECT_EQ(WriteRecordBytes(fresh), EffectBytes(616, 1, { 0, 0, 0, 0, 0 }).Bytes());

    cEdCharaEffect unknown;
    // A new effect starts at kind 1, but an unknown kind goes to 0, whether it is past the table
    // like 40 or negative like -2 below.
    ASSERT_TRUE(ReadRecordBytes(unknown, EffectBytes(616, 40, { 1, 2, 3, 4, 5 }).Bytes()));
    EXPECT_EQ(unknown.m_nKind, 0);                      // "none": draws nothing
    cEdScrEffect negative;
    ASSERT_TRUE(ReadRecordBytes(negative, EffectBytes(616, -2, { 1, 2, 3, 4, 5 }).Bytes()));
    EXPECT_EQ(negative.m_nKind, 0);
}
