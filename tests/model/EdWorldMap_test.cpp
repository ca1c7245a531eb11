/*
 * Pins the byte layout of world maps, events and pages, and the repairs made when stored values do
 * not fit together. The helpers build records by hand: counted integers, counted strings, then
 * nested lists, with the version once at the front. Tests compare such bytes with WriteRecordBytes
 * or feed them to ReadRecordBytes and look at the fields. Values out of range are corrected, while
 * a list count the data cannot hold makes the read fail.
 */
#include "model/EdWorldMap.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/RecordBytes.h"
#include <gtest/gtest.h>

namespace {

// From version 209 a page ends its integers with an eleventh, the score; older pages have ten, and
// the score argument is ignored for them.
void Page(ByteWriter& w, int version, int type, int worldNo, int score = 0)
{
    w.U32(version >= 209 ? 11 : 10).S32(type).S32(0).S32(worldNo);
    for (int i = 0; i < 7; ++i) w.S32(0);
    if (version >= 209) w.S32(score);
    w.U32(2).Str("").Str("");
}

void Event(ByteWriter& w, int version, int x, int y, const char* name, int pages)
{
    w.U32(2).S32(x).S32(y).U32(1).Str(name).U32(pages);
    for (int i = 0; i < pages; ++i) Page(w, version, 0, 0, 500);
}

// A map file with the given base fields, no chips beyond two, cells and one placed event.
ByteWriter MapBytes(int width, int height, int pitch, int shift, const std::vector<int32_t>& cells)
{
    ByteWriter w;
    // Pitch and shift are written as given even when they contradict the width, which the
    // damaged-map cases rely on.
    w.U32(616).U32(8).S32(width).S32(height).S32(pitch).S32(shift).S32(1).S32(1).S32(16).S32(0);
    w.U32(2).Str("map").Str("");
    w.U32(2);
    for (int i = 0; i < 2; ++i) w.U32(3).S32(0).S32(i).S32(i).U32(2).Str("").Str("chip");
    w.U32((uint32_t)cells.size());
    for (int32_t c : cells) w.S32(c);
    // Two event lists end the record: the placed events, here one, then a second list, here empty.
    w.U32(1);
    Event(w, 616, 1, 1, "e", 1);
    w.U32(0);
    return w;
}

} // namespace

TEST(EdWorldMap, TheDefaultMapIsWrittenInItsExactLayout)
{
    cEdWorldMap map;
    ByteWriter w;
    w.U32(616).U32(8).S32(20).S32(15).S32(32).S32(5).S32(9).S32(7).S32(16).S32(0);
    w.U32(2).Str("ワールド").Str("");
    w.U32(10);
    for (int i = 0; i < 10; ++i) w.U32(3).S32(0).S32(i < 5).S32(i).U32(2).Str("").Str(i < 5 ? "通行不可" : "通行可");
    // 480 is 15 rows of pitch 32, not of width 20, so the 12 unused cells of each row are stored
    // too.
    w.U32(480);
    for (int i = 0; i < 480; ++i) w.S32(0);
    w.U32(0);
    w.U32(1);
    w.U32(2).S32(0).S32(0).U32(1).Str("デフォルト").U32(1);
    Page(w, 616, 0, 0);
    std::vector<uint8_t> bytes = WriteRecordBytes(map);
    EXPECT_EQ(bytes.size(), 2452u);
    EXPECT_EQ(bytes, w.Bytes());
    // Reading and writing again must give the same bytes, which shows that a default map needs no
    // repair.
    cEdWorldMap back;
    ASSERT_TRUE(ReadRecordBytes(back, bytes));
    EXPECT_EQ(WriteRecordBytes(back), bytes);
}

TEST(EdWorldMap, PagesBeforeTheScoreConditionReadWithScore0)
{
    ByteWriter w;
    w.U32(208).U32(2).S32(4).S32(5).U32(1).Str("ev").U32(1);
    Page(w, 208, 0, 3);
    cEdWorldEvent event;
    // Preset to something other than 0, so the check shows that reading an old page resets the
    // score rather than leaving it alone.
    event.m_Pages[0].m_nCondScore = 99;
    ASSERT_TRUE(ReadRecordBytes(event, w.Bytes()));
    EXPECT_EQ(event.m_Pages[0].m_nCondScore, 0);
    EXPECT_EQ(event.m_Pages[0].m_nWorldNo, 3);
    std::vector<uint8_t> bytes = WriteRecordBytes(event);
    ByteWriter expected;
    expected.U32(616).U32(2).S32(4).S32(5).U32(1).Str("ev").U32(1);
    Page(expected, 616, 0, 3);
    EXPECT_EQ(bytes, expected.Bytes());
}

TEST(EdWorldMap, ResizingKeepsTheOverlap)
{
    cEdWorldMap map;
    // Each value follows from its position, so a misplaced row shows: cell (19, 14) holds 33 % 10
    // = 3.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) map.m_Cells[map.CellIndex(x, y)] = (x + y) % 10;
    // The pitch goes from 32 to 64, so row 14 moves from index 448 to 896; lengthening the list
    // alone would scramble the map.
    ASSERT_EQ(map.SetSize(40, 15), 1);
    EXPECT_EQ(map.m_nPitch, 64);
    EXPECT_EQ(map.m_nPitch_Shift, 6);
    EXPECT_EQ(map.m_Cells.size(), 64u * 15);
    EXPECT_EQ(map.m_Cells[map.CellIndex(19, 14)], 3);
    EXPECT_EQ(map.m_Cells[map.CellIndex(20, 14)], 0);
    ASSERT_EQ(map.SetSize(10, 15), 1);
    EXPECT_EQ(map.m_nPitch, 16);
    EXPECT_EQ(map.m_Cells[map.CellIndex(9, 3)], 2);
    // A size of zero is refused, and the width and cells stay as they were.
    EXPECT_EQ(map.SetSize(0, 15), 0);
    EXPECT_EQ(map.m_nWidth, 10);
    EXPECT_EQ(map.m_Cells.size(), 16u * 15);

    int32_t pitch, shift;
    // The pitch is the smallest power of two not below n and the shift is its exponent: 32 stays
    // 32, 33 needs 64.
    struct Case { int n; int pitch; int shift; } cases[] = { { 1, 1, 0 }, { 20, 32, 5 }, { 32, 32, 5 }, { 33, 64, 6 }, { 200, 256, 8 } };
    for (const Case& c : cases) {
        CalcPitch(c.n, &pitch, &shift);
        EXPECT_EQ(pitch, c.pitch) << c.n;
        EXPECT_EQ(shift, c.shift) << c.n;
    }
}

TEST(EdWorldMap, TheStartCellAndTheEventsStayOnTheMap)
{
    cEdWorldMap map;
    map.m_nStartX = 25;
    map.m_nStartY = 3;
    cEdWorldEvent event;
    // PlaceEvent accepts cells off the map. After the round trip only the event at (19, 14) is
    // left, whereas the start column 25 is not dropped but pulled back to 19.
    map.PlaceEvent(event, 20, 0);
    map.PlaceEvent(event, 19, 14);
    map.PlaceEvent(event, -1, 2);
    ASSERT_EQ(map.m_Events.size(), 3u);
    cEdWorldMap back;
    ASSERT_TRUE(ReadRecordBytes(back, WriteRecordBytes(map)));
    EXPECT_EQ(back.m_nStartX, 19);
    EXPECT_EQ(back.m_nStartY, 3);
    ASSERT_EQ(back.m_Events.size(), 1u);
    EXPECT_EQ(back.m_Events[0].m_nX, 19);
    back.m_nStartX = -4;
    back.Validate();
    EXPECT_EQ(back.m_nStartX, 0);
}

TEST(EdWorldMap, EventOperations)
{
    cEdWorldMap map;
    cEdWorldEvent world;
    world.m_strName = "A";
    for (int n : { 1, 2, 4 }) {
        // PlaceEvent stores a copy, so the same object can be changed and placed again.
        world.m_Pages[0].m_nWorldNo = n;
        map.PlaceEvent(world, n, 0);
    }
    cEdWorldEvent road;
    road.m_Pages[0].m_nType = WORLD_EVENT_ROAD;
    road.m_Pages[0].m_nWorldNo = 3;
    map.PlaceEvent(road, 3, 0);
    // The road carries number 3 but is not a world, so 3 still counts as free. An event passed in
    // has its own numbers left out, so the one at (1, 0) can keep 1.
    EXPECT_EQ(map.NextFreeWorldNumber(nullptr), 3);
    EXPECT_EQ(map.NextFreeWorldNumber(map.FindEvent(1, 0)), 1);

    cEdWorldEvent twoPages;
    twoPages.m_Pages.resize(2);
    // Both pages get 3: numbering the first page does not make the number taken for the second.
    map.AssignWorldNumbers(twoPages, nullptr);
    EXPECT_EQ(twoPages.m_Pages[0].m_nWorldNo, 3);
    EXPECT_EQ(twoPages.m_Pages[1].m_nWorldNo, 3);

    // With every number taken there is none to give.
    cEdWorldMap full;
    full.SetSize(4, 4);
    cEdWorldEvent worlds;
    // Numbers are collected from all pages, so one event can use them all up, and 0 then means
    // that none is free.
    worlds.m_Pages.resize(WORLD_NUMBER_MAX);
    for (int n = 1; n <= WORLD_NUMBER_MAX; ++n) worlds.m_Pages[n - 1].m_nWorldNo = n;
    full.PlaceEvent(worlds, 0, 0);
    EXPECT_EQ(full.NextFreeWorldNumber(nullptr), 0);
    EXPECT_EQ(full.NextFreeWorldNumber(full.FindEvent(0, 0)), 1);

    // Placing on a taken cell replaces the old event and appends the new one.
    cEdWorldEvent other;
    other.m_strName = "B";
    map.PlaceEvent(other, 2, 0);
    EXPECT_EQ(map.m_Events.size(), 4u);
    EXPECT_EQ(map.m_Events.back().m_strName, "B");
    EXPECT_TRUE(map.IsEventAt(2, 0));
    EXPECT_TRUE(map.RemoveEvent(map.FindEvent(2, 0)));
    EXPECT_FALSE(map.IsEventAt(2, 0));
    EXPECT_FALSE(map.RemoveEvent(&other));                      // an event of no map
    EXPECT_TRUE(map.RemoveEventsAt(1, 0));
    EXPECT_FALSE(map.RemoveEventsAt(1, 0));
    map.m_Cells[5] = 3;
    map.ClearCells();
    EXPECT_EQ(map.m_Cells[5], 0);
}

TEST(EdWorldMap, DamagedSizesPitchesAndCellsAreFitted)
{
    struct Case {
        const char* what;
        int width, height, pitch, shift;
        std::vector<int32_t> cells;
        int wantWidth, wantPitch;
        // An index into the corrected cells, counted in the corrected pitch: 5 at pitch 4 is
        // column 1 of row 1.
        int checkIndex, checkValue;
    } cases[] = {
        { "pitch stored wrong", 3, 2, 7, 40, { 1, 1, 1, 0, 1, 1, 1, 0 }, 3, 4, 5, 1 },
        { "stored pitch of a wider map", 3, 2, 8, 3, std::vector<int32_t>(16, 1), 3, 4, 4, 1 },
        { "short cell list", 3, 2, 4, 2, { 1 }, 3, 4, 6, 0 },
        { "chip outside the chip list", 3, 2, 4, 2, { 1, 9, -2, 0, 1, 1, 1, 0 }, 3, 4, 1, 0 },
        { "cells beyond the width", 3, 2, 4, 2, { 1, 1, 1, 1, 1, 1, 1, 1 }, 3, 4, 3, 0 },
        { "huge width", 5000, 2, 8192, 13, {}, 200, 256, 0, 0 },
        { "zero size", 0, 0, 0, 0, {}, 1, 1, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cEdWorldMap map;
        // The width decides the pitch: 3 gives 4 whatever the file says, 5000 is cut to 200 and
        // gives 256, 0 is raised to 1. Missing cells, chips outside the two-chip list and cells
        // beyond the width become 0.
        ASSERT_TRUE(ReadRecordBytes(map, MapBytes(c.width, c.height, c.pitch, c.shift, c.cells).Bytes()));
        EXPECT_EQ(map.m_nWidth, c.wantWidth);
        EXPECT_EQ(map.m_nPitch, c.wantPitch);
        // The shift has to be derived again from the pitch; a stored 40 is more than a 32-bit int
        // can be shifted by.
        EXPECT_EQ(1 << map.m_nPitch_Shift, map.m_nPitch);
        EXPECT_EQ(map.m_Cells.size(), (size_t)map.m_nPitch * map.m_nHeight);
        EXPECT_EQ(map.m_Cells[c.checkIndex], c.checkValue);
        EXPECT_GE(map.m_nStartX, 0);
        EXPECT_LT(map.m_nStartX, map.m_nWidth);
    }
}

TEST(EdWorldMap, EventsAlwaysHaveAPageAndKnownChoices)
{
    ByteWriter w;
    // The page count is 0, yet the event must come back with one page, since callers use
    // m_Pages[0] without asking.
    w.U32(616).U32(2).S32(0).S32(0).U32(1).Str("").U32(0);
    cEdWorldEvent event;
    ASSERT_TRUE(ReadRecordBytes(event, w.Bytes()));
    EXPECT_EQ(event.m_Pages.size(), 1u);

    ByteWriter p;
    // Unknown choices fall back to a default, not to the nearest limit: type 7 becomes a world,
    // and world number 5000 becomes 0.
    p.U32(616).U32(11).S32(7).S32(0).S32(5000).S32(0).S32(0).S32(9).S32(0).S32(300).S32(0).S32(-1).S32(0);
    p.U32(2).Str("").Str("");
    cEdWorldEventPage page;
    ASSERT_TRUE(ReadRecordBytes(page, p.Bytes()));
    EXPECT_EQ(page.m_nType, WORLD_EVENT_WORLD);
    EXPECT_EQ(page.m_nWorldNo, 0);
    EXPECT_EQ(page.m_nAfterGameClear, 0);
    EXPECT_EQ(page.m_nCondVar, 0);
    EXPECT_EQ(page.m_nCondCompare, 0);

    ByteWriter huge;
    // Over two billion pages are announced with nothing behind them, so the read has to fail
    // instead of repairing the count.
    huge.U32(616).U32(2).S32(0).S32(0).U32(1).Str("").U32(0x7FFFFFFF);
    EXPECT_FALSE(ReadRecordBytes(event, huge.Bytes()));
}
