/*
 * Checks moving, copying and deleting a range of palette entries, together with the index map that
 * tells where each old entry went. The lists hold their own indices as values, so a value found
 * after the change names the old position it came from. Entry 0 is fixed, and a refused call must
 * leave the list as it was.
 */
#include "model/PaletteRange.h"
#include <gtest/gtest.h>

namespace {

cVector<int> Numbers(int n)
{
    cVector<int> list(n);
    for (int i = 0; i < n; ++i) list[i] = i;
    return list;
}

} // namespace

TEST(PaletteRange, MovesCopiesAndDeletesWithTheMapOfEveryEntry)
{
    struct Case {
        const char* what;
        // The range includes both ends, and dest is a position in the list before the change.
        // Moving 2..3 to 7 puts them in front of old entry 7, which leaves them at 5 and 6. A dest
        // of 10, the list's size, means the end.
        int first, last, dest;
        DataMoveMode mode;
        std::vector<int> expected;
    } cases[] = {
        { "move forward", 5, 7, 2, DATA_MOVE, { 0, 1, 5, 6, 7, 2, 3, 4, 8, 9 } },
        { "move back", 2, 3, 7, DATA_MOVE, { 0, 1, 4, 5, 6, 2, 3, 7, 8, 9 } },
        { "move to the end", 3, 5, 10, DATA_MOVE, { 0, 1, 2, 6, 7, 8, 9, 3, 4, 5 } },
        { "move onto itself", 4, 6, 4, DATA_MOVE, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { "move right behind itself", 4, 6, 5, DATA_MOVE, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { "move into its own range", 3, 5, 5, DATA_MOVE, { 0, 1, 3, 4, 5, 2, 6, 7, 8, 9 } },
        { "copy and insert", 2, 3, 10, DATA_COPY_INSERT, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3 } },
        { "copy before", 6, 7, 1, DATA_COPY_INSERT, { 0, 6, 7, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { "delete beyond the end", 7, 20, 1, DATA_DELETE, { 0, 1, 2, 3, 4, 5, 6 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cVector<int> list = Numbers(10);
        IndexMap map;
        ASSERT_TRUE(MovePaletteRange(list, c.first, c.last, c.dest, c.mode, &map));
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), c.expected);
        // Every old entry is found where the map says, or the map says it is gone.
        ASSERT_EQ(map.size(), 10u);
        // When 5..7 move to 2, map[5] is 2 and map[2] is 5. After a copy the value occurs twice,
        // and the map may point at either place.
        for (int i = 0; i < 10; ++i) {
            // A negative value stands for a deleted entry, so its number must no longer occur.
            if (map[i] < 0) {
                EXPECT_EQ(std::count(list.begin(), list.end(), i), 0) << i;
            } else {
                ASSERT_LT(map[i], (int)list.size());
                EXPECT_EQ(list[map[i]], i) << i;
            }
        }
    }
}

TEST(PaletteRange, RangesOutsideTheListOrBeforeEntry1AreRefused)
{
    // With ten entries, first must be 1 to 9 and not above last, and dest must be 1 to 10. An
    // unknown mode is refused too.
    struct Case { int first, last, dest; DataMoveMode mode; } cases[] = {
        { 0, 3, 5, DATA_MOVE },         // entry 0 never moves
        { 10, 12, 1, DATA_DELETE },
        { 5, 4, 1, DATA_COPY_INSERT },
        { 2, 3, 11, DATA_MOVE },
        { 2, 3, 0, DATA_COPY_INSERT },
        { 1, 9, 3, DATA_MOVE },         // inside its own range, with nowhere to go
        { 1, 2, 3, (DataMoveMode)7 },
    };
    for (const Case& c : cases) {
        cVector<int> list = Numbers(10);
        // The map is optional and left out here.
        EXPECT_FALSE(MovePaletteRange(list, c.first, c.last, c.dest, c.mode)) << c.first << ".." << c.last << " to " << c.dest;
        EXPECT_EQ(list, Numbers(10));
    }
}

TEST(PaletteRange, InsertAndEraseMaps)
{
    // Inserting at 2 shifts old entries 2 and 3 to 3 and 4. A position past the end shifts
    // nothing.
    EXPECT_EQ(InsertionMap(4, 2), IndexMap({ 0, 1, 3, 4 }));
    EXPECT_EQ(InsertionMap(4, 9), IndexMap({ 0, 1, 2, 3 }));
    // Erasing two entries from 1 on marks them -1, and old entry 3 moves up to 1.
    EXPECT_EQ(ErasureMap(5, 1, 2), IndexMap({ 0, -1, -1, 1, 2 }));
    cVector<int> empty;
    empty.InsertAt(0, 5);
    EXPECT_EQ(empty.size(), 1u);
    cVector<int> list = Numbers(3);
    // Erasing from a position past the end removes nothing and returns 0.
    EXPECT_EQ(list.EraseCount(5, 1), 0u);
    EXPECT_EQ(list.size(), 3u);
}
