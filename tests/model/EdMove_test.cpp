/*
 * Checks movement records: defaults, the current byte layout, reading of older versions and the
 * choices allowed for each command kind. MoveFields describes one full record, from which BasePart
 * makes the bytes for a given version. CheckChoices is called separately from reading, because the
 * valid ranges depend on the kind of the command.
 */
#include "model/EdMove.h"
#include "model/CommandTable.h"
#include "tests/model/RecordTesting.h"
#include <gtest/gtest.h>

namespace {

// Positions in the MoveFields list of the fields added after the first layout; they must move
// along if a field is inserted before them.
enum { F_MIRROR = 4, F_KEEP_DIR = 19, F_DIST_UNIT = 25, F_NO_MOVE_ANIME = 31 };

// A movement record with a distinct value in every field, in file order.
std::vector<FieldValue> MoveFields()
{
    // Each triple is the version that introduced the field, its size in bytes and its value. The
    // 32 entries match the numeric field count checked below, so a new field needs an entry here
    // too.
    return {
        { 0, 1, 1 }, { 0, 1, 12 }, { 0, 2, -7200 }, { 0, 2, 15 }, { 158, 1, 1 }, { 0, 1, 0 }, { 0, 1, 1 },
        { 0, 2, -640 }, { 0, 2, 640 }, { 0, 2, 31 }, { 0, 2, -31 }, { 0, 1, 3 }, { 0, 1, 0 }, { 0, 1, 1 },
        { 0, 1, 1 }, { 0, 1, 0 }, { 0, 1, 1 }, { 0, 1, 0 }, { 0, 1, 1 }, { 162, 1, 1 }, { 0, 1, 2 },
        { 0, 2, -200 }, { 0, 2, 5 }, { 0, 2, 64 }, { 0, 2, -40 }, { 159, 1, 1 }, { 0, 2, 20 }, { 0, 2, -20 },
        { 0, 1, 1 }, { 0, 2, 200 }, { 0, 8, 9.9 }, { 162, 1, 1 },
    };
}

} // namespace

TEST(EdMove, DefaultsAndCurrentLayout)
{
    cEdMove move;
    EXPECT_EQ(move.m_nSpeed, 10);
    EXPECT_EQ(move.m_dTurnRate, 1.0);
    EXPECT_EQ(move.m_bMirrorAngle, 1);
    // Five flags of 0 or 1 add up to 5 only if each of them is set.
    EXPECT_EQ(move.m_bTargetX + move.m_bTargetY + move.m_bUntilTarget + move.m_bFlipX + move.m_bReverseOnTurn, 5);
    EXPECT_EQ(move.m_bFlipY, 0);
    EXPECT_EQ(move.m_nDistance, 0);

    std::vector<uint8_t> bytes = BasePart(MoveFields(), 616);
    cEdMove read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    EXPECT_EQ(read.m_nDirection, 12);
    EXPECT_EQ(read.m_nAngle, -7200);
    EXPECT_EQ(read.m_nTargetType, 3);
    EXPECT_EQ(read.m_dTurnRate, 9.9);
    EXPECT_EQ(read.m_bNoMoveAnime, 1);
    EXPECT_EQ(WriteRecord(read), bytes);
    EXPECT_EQ(read.GetNumericFieldCount(), 32u);

    cEdMove copy = read;
    EXPECT_TRUE(copy == read);
    copy.m_nSpeed = 11;
    EXPECT_TRUE(copy != read);
}

TEST(EdMove, OlderVersionsClearWhatTheyLacked)
{
    struct Case { int version; std::vector<int> zeroed; };
    const Case cases[] = {
        { 157, { F_MIRROR, F_KEEP_DIR, F_DIST_UNIT, F_NO_MOVE_ANIME } },
        { 158, { F_KEEP_DIR, F_DIST_UNIT, F_NO_MOVE_ANIME } },
        { 159, { F_KEEP_DIR, F_NO_MOVE_ANIME } },
        { 161, { F_KEEP_DIR, F_NO_MOVE_ANIME } },
        { 162, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<FieldValue> expected = MoveFields();
        // A field missing from the file reads as 0, not as its default: m_bMirrorAngle starts at 1
        // but must be 0 after a version-157 file, which predates it. Versions 161 and 162 stand on
        // either side of the last addition.
        for (int i : c.zeroed) expected[i].dValue = 0;
        cEdMove move;
        ASSERT_TRUE(ReadRecord(move, BasePart(MoveFields(), c.version), c.version));
        EXPECT_EQ(WriteRecord(move), BasePart(expected, 616));
    }
}

TEST(EdMove, ChoicesAreCheckedAgainstTheListsOfTheCommandKind)
{
    cEdMove move;
    move.m_nDirection = 12;                 // 入力方向: a direction, not a rotation
    move.m_nSetType = 2;                    // 速度と距離を指定: not a circle setting
    move.m_nTargetType = 3;                 // 画面座標 of a straight move, beyond the warp's list
    move.m_nDistUnit = 2;
    // Each kind gets its own copy, because CheckChoices changes the record. The same values then
    // end differently: the circle drops direction, setting and unit to 0, the warp loses only its
    // target type among the fields compared, and the straight move keeps all three that are
    // checked.
    cEdMove circle = move, warp = move, straight = move;
    circle.CheckChoices(CMD_MOVE_CIRCLE);
    EXPECT_EQ(circle.m_nDirection, 0);
    EXPECT_EQ(circle.m_nSetType, 0);
    EXPECT_EQ(circle.m_nDistUnit, 0);
    warp.CheckChoices(CMD_WARP);
    EXPECT_EQ(warp.m_nDirection, 12);
    EXPECT_EQ(warp.m_nTargetType, 0);
    straight.CheckChoices(CMD_MOVE_STRAIGHT);
    EXPECT_EQ(straight.m_nDirection, 12);
    EXPECT_EQ(straight.m_nSetType, 2);
    EXPECT_EQ(straight.m_nTargetType, 3);
}
