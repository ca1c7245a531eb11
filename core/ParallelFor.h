// Work over a range of independent elements split across the processors.
#pragma once
#include <atomic>
#include <cstddef>
#include <functional>

// The pieces begin at multiples of this and are taken in increasing order. Small enough that a
// thread slowed by other programs holds up the rest for little, large enough that handing out a
// piece costs nothing beside its work.
const size_t PARALLEL_PIECE = 2048;

// Runs work(begin, end) on pieces of [0, count) that together cover it once, on the calling
// thread and up to one worker per further processor; returns when every piece is done. The
// pieces run in no fixed order, so work may touch only what belongs to its own elements.
void ParallelFor(size_t count, const std::function<void(size_t begin, size_t end)>& work);

// The same work started on the workers while the calling thread goes on with something else;
// Wait (or the destructor) joins in and returns when every piece is done. While one task has the
// workers, another (or a ParallelFor) runs on its calling thread alone.
class cParallelTask {
public:
    cParallelTask(size_t count, std::function<void(size_t begin, size_t end)> work);
    ~cParallelTask()                    { Wait(); }
    cParallelTask(const cParallelTask&) = delete;
    cParallelTask& operator=(const cParallelTask&) = delete;
    void Wait();
    // Takes the next piece and works on it; false when none is left.
    bool RunPiece();

private:
    std::function<void(size_t, size_t)> m_Work;
    size_t                              m_nCount;
    size_t                              m_nPieces;
    std::atomic<size_t>                 m_nNext{ 0 };
    bool                                m_bShared = false;  // the workers serve this task
    bool                                m_bDone = false;
};
