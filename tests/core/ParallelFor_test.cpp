#include "core/ParallelFor.h"
#include <gtest/gtest.h>
#include <atomic>
#include <vector>

TEST(ParallelFor, EveryElementIsWorkedOnOnceWhateverTheCount)
{
    for (size_t count : { (size_t)0, (size_t)1, (size_t)2047, (size_t)2048, (size_t)2049, (size_t)100000 }) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> visits(count);
        ParallelFor(count, [&](size_t begin, size_t end) {
            ASSERT_LE(begin, end);
            ASSERT_LE(end, count);
            for (size_t i = begin; i < end; ++i) ++visits[i];
        });
        size_t once = 0;
        for (const std::atomic<int>& v : visits) once += v.load() == 1;
        EXPECT_EQ(once, count);
    }
}

// A range worked on inside another's pieces, and a second task started while the first has the
// workers, run on their own threads instead of waiting for workers that never come.
TEST(ParallelFor, NestedAndOverlappingWorkEnds)
{
    const size_t OUTER = 20000, INNER = 5000;
    std::atomic<size_t> inner(0);
    ParallelFor(OUTER, [&](size_t begin, size_t end) {
        if (begin == 0) ParallelFor(INNER, [&](size_t b, size_t e) { inner += e - b; });
    });
    EXPECT_EQ(inner.load(), INNER);

    std::atomic<size_t> first(0), second(0);
    {
        cParallelTask task(OUTER, [&](size_t b, size_t e) { first += e - b; });
        cParallelTask other(OUTER, [&](size_t b, size_t e) { second += e - b; });
        other.Wait();
        EXPECT_EQ(second.load(), OUTER);
    }
    EXPECT_EQ(first.load(), OUTER);
    cParallelTask after(OUTER, [&](size_t b, size_t e) { second += e - b; });
    after.Wait();
    EXPECT_EQ(second.load(), 2 * OUTER);
}
