#include "core/Cursor.h"
#include "core/FrameClock.h"
#include <mmsystem.h>
#include <gtest/gtest.h>
#include <vector>

TEST(StepLine, StepsInTenthsAlongTheMajorAxis)
{
    // Ten additions of 0.1 give 0.9999999999999999, which truncates to 0: one more call is needed.
    double x = 0.0, y = 0.0;
    EXPECT_FALSE(StepLine(x, y, 1, 0, 1.0));
    EXPECT_EQ((int)x, 0);
    EXPECT_TRUE(StepLine(x, y, 1, 0, 1.0));
    EXPECT_DOUBLE_EQ(x, 1.0999999999999999);

    // Already on the target: one step is still taken before the comparison.
    double px = 3.5, py = 2.0;
    EXPECT_TRUE(StepLine(px, py, 3, 2, 1.0));
    EXPECT_DOUBLE_EQ(px, 3.6);

    // A diagonal walk reaches the target and moves both coordinates.
    double dx = 0.0, dy = 0.0;
    int calls = 0;
    while (!StepLine(dx, dy, 3, -3, 1.0) && ++calls < 10) {}
    EXPECT_LT(calls, 10);
    EXPECT_EQ((int)dx, 3);
    EXPECT_EQ((int)dy, -3);
}

TEST(FrameClock, PacerAndCounter)
{
    EXPECT_EQ(CountFps(TRUE), 0);             // nothing counted in the first second
    EXPECT_TRUE(IsFrameDue(60));
    Sleep(20);
    EXPECT_TRUE(IsFrameDue(1));               // 16 ms have passed; the next frame is due 1 s later
    EXPECT_FALSE(IsFrameDue(1));              // (a second is a bound even a busy machine meets)
    EXPECT_TRUE(IsFrameDue(0));               // no pacing at all
}

// At a steady rate the counter reads the rate, also when each frame comes a few milliseconds after
// its time. The first second starts after the first frame. A call without the flag counts nothing.
TEST(FrameClock, TheCounterReadsASteadyRate)
{
    struct Case {
        int              rate;
        std::vector<int> late;          // ms after its time, frame by frame in turn
    } cases[] = {
        { 30, { 0 } }, { 60, { 0 } }, { 120, { 0 } },
        { 60, { 2, 0, 3, 1, 0, 2, 3 } }, { 75, { 2, 0, 3, 1, 0, 2, 3 } }, { 120, { 1, 0, 2, 0, 1, 2, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " late by " << c.late[1]);
        cFpsCounter counter;
        int shown = 0;
        for (int k = 0; k <= 4 * c.rate; ++k) {
            // Whole milliseconds, as the clock gives.
            DWORD now = 5000 + (DWORD)(k * 1000 / c.rate) + (DWORD)c.late[k % c.late.size()];
            EXPECT_EQ(counter.Count(now, false), shown);
            shown = counter.Count(now, true);
            EXPECT_EQ(shown, k <= c.rate ? 0 : c.rate) << "frame " << k;
        }
    }
}

// The sleeping wait still holds the frame: a wait right after a due frame at 1 frame per second
// returns no earlier than a second later.
TEST(FrameClock, WaitFrameDueReturnsNoEarlierThanTheFrame)
{
    WaitFrameDue(0);
    WaitFrameDue(1);
    DWORD start = timeGetTime();
    WaitFrameDue(1);
    EXPECT_GE(timeGetTime() - start, 999u);
    EXPECT_FALSE(IsFrameDue(1));              // the wait took the due frame
}

TEST(CursorStack, PushAndPopKeepOneCursorPerLevel)
{
    cCursorStack stack;
    ASSERT_EQ(stack.Depth(), 1);
    EXPECT_EQ(stack.Below(), nullptr);
    stack.Top()->nColumn = 2;
    stack.Top()->nRow = 3;

    stack.Pop(cCursorStack::POP_ZERO);        // one entry: nothing changes
    EXPECT_EQ(stack.Depth(), 1);
    EXPECT_EQ(stack.Top()->nRow, 3);

    stack.Push(cCursorStack::PUSH_COPY_BELOW);
    EXPECT_EQ(stack.Depth(), 2);
    EXPECT_EQ(stack.Top()->nRow, 3);
    EXPECT_EQ(stack.Below()->nRow, 3);
    stack.Top()->nRow = 9;
    stack.Pop(cCursorStack::POP_CARRY_TOP);
    EXPECT_EQ(stack.Top()->nRow, 9);

    stack.Push(cCursorStack::PUSH_ZERO);
    EXPECT_EQ(stack.Top()->nRow, 0);
    stack.Pop(cCursorStack::POP_KEEP);
    EXPECT_EQ(stack.Top()->nRow, 9);
    stack.Push(cCursorStack::PUSH_ZERO);
    stack.Pop(cCursorStack::POP_ZERO);
    EXPECT_EQ(stack.Top()->nRow, 0);
    EXPECT_EQ(stack.Below(), nullptr);
}
