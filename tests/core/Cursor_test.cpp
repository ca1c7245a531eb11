#include "core/Cursor.h"
#include <gtest/gtest.h>

namespace {

TEST(CursorStack, MoveGridWrapsAtTheEdgesAndSetsThePoint)
{
    cCursorStack stack;
    stack.MoveGrid(4, 192, 240, 0, 32, 1, 7);          // up from row 0: the last row
    EXPECT_EQ(stack.Top()->nRow, 6);
    EXPECT_EQ(stack.Top()->nY, 240 + 6 * 32);
    EXPECT_EQ(stack.Top()->nX, 192);
    stack.MoveGrid(8, 192, 240, 0, 32, 1, 7);          // down from the last row: row 0
    EXPECT_EQ(stack.Top()->nRow, 0);
    stack.MoveGrid(2 | 8, 10, 20, 40, 50, 3, 2);
    EXPECT_EQ(stack.Top()->nColumn, 1);
    EXPECT_EQ(stack.Top()->nRow, 1);
    EXPECT_EQ(stack.Top()->nX, 50);
    EXPECT_EQ(stack.Top()->nY, 70);
    stack.MoveGrid(8, 0, 0, 0, 0, -1, 2);             // a negative size moves nothing
    EXPECT_EQ(stack.Top()->nRow, 1);
}

TEST(CursorStack, MoveListScrollsPagesAndDoesNotWrap)
{
    cCursorStack stack;
    int offset = 0;
    const int total = 99, visible = 10;
    auto move = [&](int dirs) { stack.MoveList(dirs, 1, offset, 160, 16, 152, visible, total, 1); };
    move(4);                                            // up at the top: stays
    EXPECT_EQ(stack.Top()->nRow, 0);
    EXPECT_EQ(offset, 0);
    for (int i = 0; i < 10; ++i) move(8);               // the 11th row scrolls the view by one
    EXPECT_EQ(stack.Top()->nRow, 10);
    EXPECT_EQ(offset, 1);
    EXPECT_EQ(stack.Top()->nY, 160 + 16 * 9);
    EXPECT_EQ(stack.Top()->nX, 152);
    move(2);                                            // a page down is 9 rows
    EXPECT_EQ(stack.Top()->nRow, 19);
    EXPECT_EQ(offset, 10);
    for (int i = 0; i < 20; ++i) move(2);
    EXPECT_EQ(stack.Top()->nRow, 98);                   // at the end: the last item
    EXPECT_EQ(offset, 89);
    move(8);
    EXPECT_EQ(stack.Top()->nRow, 98);
    move(1);
    EXPECT_EQ(stack.Top()->nRow, 89);
    EXPECT_EQ(offset, 80);

    stack.Top()->nRow = -1;                             // entered outside the list: put right
    offset = -1;
    move(0);
    EXPECT_EQ(stack.Top()->nRow, 0);
    EXPECT_EQ(offset, 0);

    // A list laid out across moves the column and places the cursor along x.
    cCursorStack across;
    int first = 0;
    across.MoveList(8, 0, first, 100, 20, 50, 5, 10, 0);
    EXPECT_EQ(across.Top()->nColumn, 1);
    EXPECT_EQ(across.Top()->nRow, 0);
    EXPECT_EQ(across.Top()->nX, 120);
    EXPECT_EQ(across.Top()->nY, 50);
}

} // namespace
