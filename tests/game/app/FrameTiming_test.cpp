// Frame pacing by the Direct3D frame limiter, with and without a display that presents on its
// vertical blank, and the pulsing colours of the palette animation.
#include "game/app/FrameTiming.h"
#include "game/app/Scene.h"
#include "core/FrameClock.h"
#include "game/play/SpriteSource.h"
#include "model/ProjectGlobals.h"
#include "tests/game/engine/EngineTestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {

// The game's frames as its frame step lets them through (WaitFrame, at the scene machine's rate),
// on a test clock that moves only when the wait gives the processor away and while a frame is
// drawn or stands (an inactive or dragged window, a stall). With a refresh rate the display has
// vertical sync and the renderer is Direct3D (the test opens it): a frame let through takes a few
// milliseconds to draw, and its present then waits for the display's next blank, unless the rate
// is above the refresh (the present then goes out at once). Without, the renderer is DirectDraw,
// whose frames are shown at once.
struct PacedRun {
    TestWaitClock      clock;
    const DWORD        dwStart = clock.Now();
    int                nRefreshHz = 0;
    int                nDrawn = 0;      // frames drawn, which take 1 to 5 ms in turn
    std::vector<DWORD> vFrames;         // when each frame was let through, or with vertical sync shown
    cFpsCounter        counter;         // the frames display's
    std::vector<int>   vShown;          // what it read at each frame

    void Run(DWORD ms, int fps)
    {
        g_SceneManager.m_nFrameRate = fps;
        for (DWORD end = clock.Now() + ms; clock.Now() < end;) {
            WaitFrame();
            if (!nRefreshHz || fps > nRefreshHz) {
                vFrames.push_back(clock.Now());
                vShown.push_back(counter.Count(clock.Now(), true));
                clock.Advance(1);
                continue;
            }
            static const DWORD drawing[] = { 1, 3, 2, 5, 4 };
            DWORD drawn = clock.Now() + drawing[nDrawn++ % 5];
            // The blanks fall every 1000 / nRefreshHz ms from time 0; the present returns on the
            // first whole millisecond from the next one.
            DWORD shown =
                (DWORD)(((unsigned long long)drawn * nRefreshHz + 999) / 1000 * 1000 + nRefreshHz - 1) / nRefreshHz;
            clock.Advance(shown - clock.Now());
            vFrames.push_back(shown);
            vShown.push_back(counter.Count(shown, true));
        }
    }
    void Stand(DWORD ms) { clock.Advance(ms); }
    int FramesIn(DWORD from, DWORD to) const
    {
        return (int)std::count_if(vFrames.begin(), vFrames.end(), [&](DWORD t) { return t >= from && t < to; });
    }
    DWORD FirstFrameFrom(DWORD from) const
    {
        for (DWORD t : vFrames)
            if (t >= from) return t;
        return 0;
    }
    // The most frames in any second from the time given on.
    int MostInASecondFrom(DWORD from) const
    {
        int most = 0;
        for (DWORD t : vFrames)
            if (t >= from) most = std::max(most, FramesIn(t, t + 1000));
        return most;
    }
    // The shortest time between two frames let through from the time given on.
    DWORD ShortestGapFrom(DWORD from) const
    {
        DWORD shortest = ~0u;
        for (size_t i = 1; i < vFrames.size(); ++i)
            if (vFrames[i - 1] >= from) shortest = std::min(shortest, vFrames[i] - vFrames[i - 1]);
        return shortest;
    }
};

} // namespace

// Every second holds the rate's frames, evenly spaced, and the frames display reads the rate; a
// frame late by two frames' time is made up by the frames after it, so that the seconds still hold
// the rate, but no second holds more than the rate and one. The wait gives the processor away
// until the frame is due, never spinning.
TEST(FrameLimiter, FramesKeepTheRateAndASlowFrameIsMadeUp)
{
    for (int fps : { 30, 60, 120 }) {
        SCOPED_TRACE(fps);
        {
            PacedRun run;
            run.Run(3000, fps);
            for (DWORD second = 0; second < 3; ++second)
                EXPECT_EQ(run.FramesIn(run.dwStart + second * 1000, run.dwStart + second * 1000 + 1000), fps) << second;
            EXPECT_GE(run.ShortestGapFrom(run.dwStart), (DWORD)(1000 / fps));
            EXPECT_EQ(run.clock.Spins(), 0);
            EXPECT_LE(run.clock.Rests(), 2 * 3 * fps);
            for (size_t k = fps + 1; k < run.vShown.size(); ++k) EXPECT_EQ(run.vShown[k], fps) << "frame " << k;
        }
        for (DWORD late : { 2 * 1000 / fps, 5 * 1000 / fps / 2 }) {
            SCOPED_TRACE(late);
            PacedRun slow;
            slow.Run(1500, fps);
            slow.Stand(late);
            slow.Run(1500, fps);
            EXPECT_EQ(slow.FramesIn(slow.dwStart, slow.dwStart + 3000), 3 * fps);
            EXPECT_LE(slow.MostInASecondFrom(slow.dwStart), fps + 1);
        }
    }
}

// A stall, a window dragged or the game's window inactive for a while: no frames ran. The frames
// after it run at the rate from the first on (the second after it holds the rate's frames, none
// closer than a frame's time), not the missed frames at once.
TEST(FrameLimiter, AfterAStallTheFramesRunAtTheRateFromTheFirstOn)
{
    struct Case {
        const char* name;
        int         fps;
        DWORD       ms;                 // how long no frame ran
    } cases[] = {
        { "a window dragged for half a second", 60, 500 },
        { "the window inactive for five seconds", 60, 5000 },
        { "a slow disk at a stage's 30 frames", 30, 700 },
        { "a stall at a stage's 120 frames", 120, 300 },
        { "a stall of five frames", 60, 84 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacedRun run;
        run.Run(1500, c.fps);
        run.Stand(c.ms);
        const DWORD back = run.clock.Now();
        run.Run(2000, c.fps);
        DWORD first = run.FirstFrameFrom(back);
        EXPECT_EQ(first, back);
        EXPECT_EQ(run.FramesIn(first, first + 1000), c.fps);
        EXPECT_GE(run.ShortestGapFrom(back), (DWORD)(1000 / c.fps));
    }
}

// A stage's own rate replaces 60 and 60 comes back when it is left: the new rate's frames follow
// at once, without waiting out the frames the old rate counted.
TEST(FrameLimiter, AChangedRateTakesEffectAtOnce)
{
    PacedRun run;
    run.Run(700, 120);
    const DWORD change = run.clock.Now(), last = run.vFrames.back();
    run.Run(1500, 60);
    EXPECT_LE(run.FirstFrameFrom(change) - last, 17u);
    EXPECT_EQ(run.FramesIn(run.FirstFrameFrom(change), run.FirstFrameFrom(change) + 1000), 60);
}

// With vertical sync the present waits for the display's next blank, whatever the display's
// refresh. Play still runs at the stage's rate: no second holds more frames than the rate, also
// after a stall or a drag, and every second holds the rate's frames.
TEST(FrameLimiter, WithVerticalSyncTheDisplaysRefreshNeverSetsThePace)
{
    TestDisplay display(Renderer::Direct3D);
    ASSERT_TRUE(display.Opened());
    const BOOL vsync = g_Display.bVSync;
    g_Display.bVSync = TRUE;
    for (int hz : { 60, 65, 75, 120, 144 }) {
        for (int fps : { 30, 60, 120 }) {
            SCOPED_TRACE(testing::Message() << hz << " Hz, " << fps << " frames a second");
            PacedRun run;
            run.nRefreshHz = hz;
            std::vector<DWORD> resumed = { run.dwStart };
            // A stall, a window dragged for half a second, the window inactive for five seconds.
            for (DWORD standing : { 200u, 500u, 5000u }) {
                run.Run(3000, fps);
                run.Stand(standing);
                resumed.push_back(run.clock.Now());
            }
            run.Run(3000, fps);
            for (DWORD from : resumed) {
                const DWORD first = run.FirstFrameFrom(from), end = from + 3000;
                for (DWORD second = first; second + 1000 <= end; second += 1000)
                    EXPECT_LE(run.FramesIn(second, second + 1000), fps) << second - run.dwStart;
                EXPECT_NEAR(run.FramesIn(first, end), fps * (end - first) / 1000.0, 2.0) << from - run.dwStart;
            }
            EXPECT_LE(run.MostInASecondFrom(run.dwStart), fps + 1);
            EXPECT_EQ(run.clock.Spins(), 0);
        }
    }
    g_Display.bVSync = vsync;
}

// The pulsing colours of the character drawing under Direct3D, one step a frame by the flash step:
// 白, 黒, 赤, 緑, 青, 黄, 赤紫 and 青紫 rise to the top and fall back in step, each in its own
// channels (黒 with its own blend); 4色 turns red, green, blue, yellow, a phase for each full swing.
TEST(PaletteAnimation, TheFlashingColoursPulseInTheirChannelsAndFourColoursTurnsEverySwing)
{
    TestDisplay display(Renderer::Direct3D);
    ASSERT_TRUE(display.Opened());
    const int savedSpeed = g_System.m_nEffectSpeed;
    g_System.m_nEffectSpeed = 50;
    auto rgb = [](DWORD r, DWORD g, DWORD b) { return 0xFF000000u | r << 16 | g << 8 | b; };
    std::vector<DWORD> values;
    std::vector<int> phases;
    const DWORD phaseColours[4] = { rgb(1, 0, 0), rgb(0, 1, 0), rgb(0, 0, 1), rgb(1, 1, 0) };
    for (int frame = 0; frame < 200; ++frame) {
        SCOPED_TRACE(frame);
        CyclePalette();
        DWORD v = g_FlashColors[1].dwColor & 0xFF;
        const FlashColor expected[9] = { { rgb(v, v, v), 7 },     { rgb(v, v, v), 10 },    { rgb(v, 0, 0), 7 },
                                         { rgb(0, v, 0), 7 },     { rgb(0, 0, v), 7 },     { rgb(v, v, 0), 7 },
                                         { rgb(v, 0, v / 4), 7 }, { rgb(v / 4, 0, v), 7 }, { 0, 7 } };
        for (int i = 1; i <= 8; ++i) {
            EXPECT_EQ(g_FlashColors[i].dwColor, expected[i - 1].dwColor) << i;
            EXPECT_EQ(g_FlashColors[i].nBlend, expected[i - 1].nBlend) << i;
        }
        int phase = -1;     // none told at a value of 0
        for (int p = 0; p < 4 && v > 0; ++p)
            if (g_FlashColors[9].dwColor == (0xFF000000u | ((phaseColours[p] & 0xFFFFFF) * v))) phase = p;
        if (v > 0) {
            EXPECT_GE(phase, 0) << std::hex << g_FlashColors[9].dwColor;
        }
        values.push_back(v);
        phases.push_back(phase);
    }
    // Steps of 50 between 50 and 250, the top and the bottom shown twice on the turn.
    for (size_t i = 1; i < values.size(); ++i) {
        int d = (int)values[i] - (int)values[i - 1];
        EXPECT_TRUE(d == 50 || d == -50 || (d == 0 && (values[i] == 250 || values[i] == 50))) << i << ": " << d;
    }
    EXPECT_EQ(*std::max_element(values.begin() + 20, values.end()), 250u);
    EXPECT_EQ(*std::min_element(values.begin() + 20, values.end()), 50u);
    // The phase moves on, in order, only where the value turns at the bottom.
    int turns = 0;
    for (size_t i = 1; i < values.size(); ++i) {
        if (phases[i] < 0 || phases[i - 1] < 0 || phases[i] == phases[i - 1]) continue;
        ++turns;
        EXPECT_EQ(phases[i], (phases[i - 1] + 1) % 4) << i;
        EXPECT_EQ(values[i], 50u) << i;
        EXPECT_EQ(values[i - 1], 50u) << i;
    }
    EXPECT_GE(turns, 18);
    g_System.m_nEffectSpeed = savedSpeed;
}
