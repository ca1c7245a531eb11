// Work over a range of independent elements split across the processors.
#pragma once
#include <cstddef>
#include <functional>

// Runs work(begin, end) on pieces of [0, count) that together cover it once, on the calling
// thread and up to one worker per further processor; returns when every piece is done. The
// pieces run in no fixed order, so work may touch only what belongs to its own elements.
void ParallelFor(size_t count, const std::function<void(size_t begin, size_t end)>& work);
