#include "game/app/FrameTiming.h"
#include <gtest/gtest.h>

TEST(VSyncWatch, PresentationsAtTheDisplaysPaceLeaveThePacingToIt)
{
    cVSyncWatch watch;
    for (DWORD t = 1000; t < 4000; t += 16) EXPECT_FALSE(watch.Observe(t, 60)) << t;
    // A refresh rate a little above the frame rate is the display's own pace as well.
    cVSyncWatch faster;
    for (DWORD t = 1000; t < 4000; t += 13) EXPECT_FALSE(faster.Observe(t, 60)) << t;
}

TEST(VSyncWatch, PresentationsThatDoNotWaitHandThePacingToTheLimiterForGood)
{
    cVSyncWatch watch;
    DWORD t = 1000;
    int presented = 0;
    while (!watch.Observe(t, 60)) {
        t += 2;
        ++presented;
    }
    EXPECT_LE(presented, 23);                   // found within the first quarter of a second
    EXPECT_TRUE(watch.Failed());
    EXPECT_TRUE(watch.Observe(t + 1000, 60));   // slow presentations later do not undo it
}

TEST(VSyncWatch, TheCountStartsAgainEveryQuarterOfASecond)
{
    cVSyncWatch watch;
    // 20 presentations at the start of each quarter second: never more than 22.5 in one.
    for (DWORD quarter = 0; quarter < 8; ++quarter)
        for (int i = 0; i < 20; ++i) EXPECT_FALSE(watch.Observe(1000 + quarter * 250 + i, 60));
}
