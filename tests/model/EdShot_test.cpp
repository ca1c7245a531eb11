/*
 * Checks that shot records survive reading and writing, that records of earlier versions come out
 * in the current layout, and that out-of-range values are replaced. One list of field values feeds
 * the reading tests: it is packed into bytes for a chosen version, read into a cEdShot, and the
 * written result is compared with bytes packed for version 616. Tests edit that list by position,
 * so the index names and the order of the list have to change together.
 */
#include "model/EdShot.h"
#include "model/CommandTable.h"
#include "tests/model/RecordTesting.h"
#include <gtest/gtest.h>

namespace {

// Positions in the list that ShotFields returns, counted from 0, with a run of values as one
// entry. Inserting a field early in the list shifts the names after it.
enum {
    F_SIZE = 23, F_TRAJECTORY = 25, F_MIRROR = 7, F_SCROLL_SYNC = 27, F_ACCEL = 30, F_ACCEL_VALUE = 31,
    F_ACCEL_CLONE = 32, F_EFFECT = 47, F_FAIL_ON_PLAYER = 51, F_FAIL_ON_ENEMY = 52
};

// A shot record with a distinct value in every field, in file order (range before its switch,
// the summon members in their stored order).
std::vector<FieldValue> ShotFields()
{
    // An entry holds the first version that stores the field, its size in bytes, its value and,
    // for a run, the number of values. A run counts upwards: { 0, 2, 10, 3 } stands for 10, 11 and
    // 12, which is why m_nFormParam[2] is 12 below.
    return {
        { 0, 1, 5 }, { 0, 1, 3 }, { 0, 2, 10, 3 }, { 0, 1, 12 }, { 0, 1, 1 }, { 0, 2, -7200 }, { 0, 2, 9 },
        { 158, 1, 1 }, { 0, 2, 180 }, { 0, 1, 1 }, { 0, 1, 20 }, { 0, 2, -640 }, { 0, 2, 3 }, { 0, 2, 640 },
        { 0, 2, -3 }, { 0, 1, 0 }, { 0, 1, 1 }, { 0, 2, 120 }, { 0, 1, 7 }, { 0, 1, 1 }, { 0, 1, 0 },
        { 0, 1, 8 }, { 0, 1, 77 }, { 0, 1, 10 }, { 0, 1, 88 }, { 0, 1, 5 }, { 0, 2, 40, 3 }, { 211, 1, 0 },
        { 0, 2, -200 }, { 0, 2, 2 }, { 213, 1, 1 }, { 213, 2, -200 }, { 213, 2, 4 }, { 0, 2, 64 }, { 0, 1, 1 },
        { 0, 2, -40 }, { 0, 1, 1 }, { 0, 1, 1 }, { 0, 2, 999 }, { 0, 2, -99 }, { 0, 1, 1 }, { 0, 1, 1 },
        { 0, 1, 1 }, { 0, 1, 9 }, { 0, 4, -999999 }, { 0, 2, -5 }, { 0, 1, -20 }, { 0, 2, 2 }, { 0, 1, 2 },
        { 0, 2, 3 }, { 0, 1, 2 }, { 0, 1, 1 }, { 197, 1, 0 }, { 0, 1, 1 }, { 0, 2, 6 }, { 0, 1, 2 },
        { 0, 1, 1 }, { 0, 1, 1 },
    };
}

} // namespace

TEST(EdShot, DefaultsAndCurrentLayout)
{
    cEdShot shot;
    EXPECT_EQ(shot.m_bMirrorAngle, 1);
    EXPECT_EQ(shot.m_bFlipX, 1);
    EXPECT_EQ(shot.m_bFlipY, 0);
    EXPECT_EQ(shot.m_bSameFaction, 1);
    EXPECT_EQ(shot.m_nSize, 1);
    EXPECT_EQ(shot.m_nCount, 0);

    std::vector<uint8_t> bytes = BasePart(ShotFields(), 616);
    cEdShot read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    // A run counts as one field, so this equals the 58 entries of the list and not the number of
    // stored values.
    EXPECT_EQ(read.GetNumericFieldCount(), 58u);
    EXPECT_EQ(read.m_nFormParam[2], 12);
    EXPECT_EQ(read.m_nMoveParam[1], 41);
    EXPECT_EQ(read.m_nRange, 64);
    EXPECT_EQ(read.m_bRange, 1);
    EXPECT_EQ(read.m_nImpact, -20);
    EXPECT_EQ(read.m_nSummonPalette, 1);
    EXPECT_EQ(read.m_bReverseDir, 1);
    EXPECT_EQ(WriteRecord(read), bytes);

    cEdShot copy = read;
    EXPECT_TRUE(copy == read);
    copy.m_nPower = 1;
    EXPECT_TRUE(copy != read);
}

TEST(EdShot, OlderVersionsAreUpgraded)
{
    struct Case { int version; int trajectory; std::vector<std::pair<int, double>> changed; };
    // Version 211 already stores the scroll field as 0, yet trajectory 5 turns it into 1 while
    // trajectory 8 leaves it alone; from 212 on the stored value stands.
    const Case cases[] = {
        { 157, 5, { { F_MIRROR, 0 }, { F_FAIL_ON_ENEMY, 1 }, { F_SCROLL_SYNC, 1 }, { F_ACCEL, 0 }, { F_ACCEL_VALUE, 0 }, { F_ACCEL_CLONE, 0 } } },
        { 196, 5, { { F_FAIL_ON_ENEMY, 1 }, { F_SCROLL_SYNC, 1 }, { F_ACCEL, 0 }, { F_ACCEL_VALUE, 0 }, { F_ACCEL_CLONE, 0 } } },
        { 197, 5, { { F_SCROLL_SYNC, 1 }, { F_ACCEL, 0 }, { F_ACCEL_VALUE, 0 }, { F_ACCEL_CLONE, 0 } } },
        { 211, 5, { { F_SCROLL_SYNC, 1 }, { F_ACCEL, 0 }, { F_ACCEL_VALUE, 0 }, { F_ACCEL_CLONE, 0 } } },
        { 211, 8, { { F_ACCEL, 0 }, { F_ACCEL_VALUE, 0 }, { F_ACCEL_CLONE, 0 } } },
        { 212, 5, { { F_ACCEL, 0 }, { F_ACCEL_VALUE, 0 }, { F_ACCEL_CLONE, 0 } } },
        { 213, 5, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<FieldValue> stored = ShotFields();
        stored[F_TRAJECTORY].dValue = c.trajectory;
        // Copied once the trajectory is set, so both lists share it and differ only in the fields
        // named by the case.
        std::vector<FieldValue> expected = stored;
        for (auto [field, value] : c.changed) expected[field].dValue = value;
        cEdShot shot;
        ASSERT_TRUE(ReadRecord(shot, BasePart(stored, c.version), c.version));
        EXPECT_EQ(WriteRecord(shot), BasePart(expected, 616));
    }
}

TEST(EdShot, ValidationFixesEnlargementAndEffect)
{
    TestDatabase database;
    std::vector<FieldValue> stored = ShotFields();
    stored[F_SIZE].dValue = 0;
    // The count is one past the last index, the smallest positive value that must fall back to 0.
    stored[F_EFFECT].dValue = database.m_Database.GetListCount(DB_EFFECT);
    cEdShot shot;
    ASSERT_TRUE(ReadRecord(shot, BasePart(stored, 616)));
    EXPECT_EQ(shot.m_nSize, 1);
    EXPECT_EQ(shot.m_nEffect, 0);

    shot.m_nSize = 200;                     // negative as a signed byte
    shot.m_nEffect = -1;
    // Writing corrects the object itself as well as the bytes, so the check of shot below depends
    // on this call coming first.
    EXPECT_EQ(RoundTrip(shot).m_nSize, 1);
    EXPECT_EQ(shot.m_nEffect, 0);           // written as validated
    shot.m_nEffect = 2;
    EXPECT_EQ(RoundTrip(shot).m_nEffect, 2);
}

TEST(EdShot, ChoicesAreCheckedAgainstTheirLists)
{
    cEdShot shot;
    shot.m_nFormation = 6;
    shot.m_nDirection = 13;
    shot.m_nMoveType = 10;
    shot.m_nItemPalette = 3;
    shot.m_nSummonType = 3;
    shot.m_nSummonPalette = 2;
    shot.m_nFactionMode = 3;
    shot.m_nSize = 11;
    // Taken before the check, so both commands start from the same out-of-range values.
    cEdShot sword = shot;
    shot.CheckChoices(CMD_SHOT);
    // The seven fields were all set to non-zero values above, so one sum of 0 shows them reset
    // together.
    EXPECT_EQ(shot.m_nFormation + shot.m_nDirection + shot.m_nMoveType + shot.m_nItemPalette + shot.m_nSummonType +
              shot.m_nSummonPalette + shot.m_nFactionMode, 0);
    EXPECT_EQ(shot.m_nSize, 1);
    sword.CheckChoices(CMD_SWORD);
    EXPECT_EQ(sword.m_nMoveType, 10);       // a sword type, checked against the database instead
}
