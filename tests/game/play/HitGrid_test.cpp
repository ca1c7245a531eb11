// The hit grid against a test of every pair: random rectangles in and around the field, some
// inverted, some covering many cells, queried in several rounds of the same grid.
#include "game/play/HitGrid.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

namespace {
uint32_t s_nState = 1;
int NextRandom(int n)
{
    s_nState = s_nState * 1103515245u + 12345u;
    return (int)((s_nState >> 16) % (uint32_t)n);
}

// A rectangle somewhere on a field of w x h pixels or up to a screen beyond it: mostly of a
// character's size, sometimes a wide one, sometimes with its right or bottom edge before its left
// or top one.
cRectD RandomRect(int w, int h)
{
    double x = NextRandom(w + 1280) - 640, y = NextRandom(h + 960) - 480;
    int kind = NextRandom(10);
    double rw = kind == 0 ? NextRandom(2000) : NextRandom(48), rh = kind == 0 ? NextRandom(1500) : NextRandom(48);
    if (kind == 1) rw = -NextRandom(40);
    if (kind == 2) rh = -NextRandom(40);
    return { x + 0.5, y, x + rw, y + rh + 0.25 };
}
} // namespace

TEST(HitGridTest, QueriesGiveEveryOverlapInAscendingOrder)
{
    struct Case {
        const char* name;
        int w, h, shift, count;
    };
    const Case cases[] = {
        { "a usual field", 4000, 1500, cHitGrid::DEFAULT_CELL_SHIFT, 600 },
        { "a field too large for its cells", 200000, 100000, cHitGrid::DEFAULT_CELL_SHIFT, 300 },
        { "one cell over the whole field", 4000, 1500, 30, 200 },
        { "tiny cells", 1000, 600, 2, 300 },
    };
    cHitGrid grid;
    std::vector<int> found;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_nState = 7;
        for (int round = 0; round < 3; ++round) {
            std::vector<cRectD> rects;
            grid.Clear(c.w, c.h, c.shift);
            grid.Query({ -1e9, -1e9, 1e9, 1e9 }, found);
            EXPECT_TRUE(found.empty()) << "a cleared grid keeps nothing of the round before";
            for (int n = 0; n < c.count; ++n) {
                rects.push_back(RandomRect(c.w, c.h));
                grid.Add(rects.back(), n);
            }
            for (int q = 0; q < 200; ++q) {
                cRectD rc = RandomRect(c.w, c.h);
                grid.Query(rc, found);
                EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
                EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
                std::vector<int> overlapping, expected;
                for (int n : found)
                    if (RectHit(rc, rects[n])) overlapping.push_back(n);
                for (int n = 0; n < c.count; ++n)
                    if (RectHit(rc, rects[n])) expected.push_back(n);
                ASSERT_EQ(overlapping, expected) << "round " << round << ", query " << q;
                if (c.shift == 30) {
                    EXPECT_EQ((int)found.size(), c.count);
                }
            }
        }
    }
}
