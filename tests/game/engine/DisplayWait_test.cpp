// The waits for the display: asked without blocking, the processor given away between asks, for
// at most the wait's limit; and the presents of both renderers wait through them.
#include "tests/game/engine/EngineTestSupport.h"
#include "game/engine/DisplayWait.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

TEST(DisplayWait, AsksUntilDoneRestingAMillisecondBetweenAsksForAtMostTheLimit)
{
    struct Case {
        const char* name;
        int         nBusy;              // asks answered "still drawing" before the display is done
        bool        bDone;
        int         nRests;
    } cases[] = {
        { "done at once", 0, true, 0 },
        { "done at the fifth ask", 4, true, 4 },
        { "done at the last ask the limit allows", 50, true, 50 },
        { "done an ask too late", 51, false, 50 },
        { "never done", 1 << 30, false, 50 },
    };
    EXPECT_EQ(DDDisplayWaitLimit(60), 50u);     // three frames at the rate
    EXPECT_EQ(DDDisplayWaitLimit(30), 100u);
    EXPECT_EQ(DDDisplayWaitLimit(120), 25u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWaitClock clock;
        const DWORD start = clock.Now();
        int asked = 0;
        EXPECT_EQ(DDWaitForDisplay([&] { return ++asked > c.nBusy; }, DDDisplayWaitLimit(60)), c.bDone);
        EXPECT_EQ(clock.Rests(), c.nRests);
        EXPECT_EQ(clock.Now() - start, (DWORD)c.nRests);
        EXPECT_EQ(asked, c.nRests + 1);
        EXPECT_EQ(clock.Spins(), 0);

        // A call with a flag that asks without waiting: its own answer once the display is done,
        // else the call's waiting form, once.
        const DWORD DONOTWAIT = 1, WAIT = 2;
        std::vector<DWORD> calls;
        HRESULT hr = DDCallWithoutSpinning(
            [&](DWORD dwFlags) {
                calls.push_back(dwFlags);
                return dwFlags == DONOTWAIT && (int)calls.size() <= c.nBusy ? DDERR_WASSTILLDRAWING : (HRESULT)dwFlags;
            },
            DONOTWAIT, WAIT, 60);
        EXPECT_EQ(hr, (HRESULT)(c.bDone ? DONOTWAIT : WAIT));
        EXPECT_EQ(std::count(calls.begin(), calls.end(), WAIT), c.bDone ? 0 : 1);
        EXPECT_EQ(clock.Rests(), 2 * c.nRests);
        EXPECT_EQ(clock.Spins(), 0);
    }
}

// Each present waits for the display's frame before the last through that wait (the display is
// asked without blocking): a present back on a waiting lock or a plain present would ask no clock.
// Direct3D's present asks for itself as well, so from its third present on (a frame before the last
// to wait for) each asks twice. The tests' displays draw on the program's own thread and are done
// at every ask.
TEST(DisplayWait, EachPresentWaitsForTheDisplayWithoutSpinning)
{
    for (Renderer renderer : { Renderer::Direct3D, Renderer::DirectDraw }) {
        SCOPED_TRACE(RendererName(renderer));
        TestDisplay display(renderer);
        ASSERT_TRUE(display.Opened());
        const int PRESENTS = 6;
        std::vector<int> asks;
        TestWaitClock clock;
        for (int i = 0; i < PRESENTS; ++i) {
            int before = clock.Asks();
            DDClearRGB(&BackBuffer, 0xFF000000 | RED_RGB);
            if (renderer == Renderer::Direct3D) {
                EXPECT_EQ(DDPresent(60, 0, nullptr), 1);
            } else {
                DDPresentToWindow(60);
            }
            asks.push_back(clock.Asks() - before);
        }
        for (int i = 2; i < PRESENTS; ++i) EXPECT_GE(asks[i], renderer == Renderer::Direct3D ? 2 : 1) << "present " << i;
        EXPECT_EQ(clock.Spins(), 0);
    }
}
