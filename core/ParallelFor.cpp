// Pieces of a range handed out to the calling thread and a set of lasting workers, woken for
// each task.
#include "core/ParallelFor.h"
#include "core/Thread.h"
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const unsigned MAX_THREADS = 8;

class cWorkers {
public:
    // Made on first use and never destroyed: the workers wait until the process ends.
    static cWorkers& Get()
    {
        static cWorkers* s_lpWorkers = new cWorkers;
        return *s_lpWorkers;
    }

    // Sets the workers on the task; false when another task has them.
    bool Start(cParallelTask& task)
    {
        bool free = false;
        if (!m_bTaken.compare_exchange_strong(free, true)) return false;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_lpTask = &task;
            ++m_nRound;
        }
        m_Start.notify_all();
        return true;
    }
    // Closes the task to the workers that have not come to it yet and waits until those that did
    // have left it, then lets the next task have them. A worker the system has not woken yet (on
    // a busy machine that can take milliseconds) is not waited for: it finds no task when it wakes.
    void Finish()
    {
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            m_lpTask = nullptr;
            m_Done.wait(lock, [this] { return m_nBusy == 0; });
        }
        m_bTaken.store(false);
    }

private:
    // When fewer workers start, the threads there are take every piece.
    cWorkers()
    {
        unsigned threads = std::min(std::max(1u, std::thread::hardware_concurrency()), MAX_THREADS);
        StartLastingThreads(threads - 1, [this] { Serve(); });
    }

    void Serve()
    {
        unsigned long long seen = 0;
        std::unique_lock<std::mutex> lock(m_Lock);
        for (;;) {
            m_Start.wait(lock, [&] { return m_nRound != seen; });
            seen = m_nRound;
            cParallelTask* task = m_lpTask;
            if (!task) continue;
            ++m_nBusy;
            lock.unlock();
            while (task->RunPiece()) {}
            lock.lock();
            if (--m_nBusy == 0) m_Done.notify_one();
        }
    }

    std::atomic<bool>        m_bTaken{ false }; // a task has the workers
    std::mutex               m_Lock;
    std::condition_variable  m_Start;
    std::condition_variable  m_Done;
    cParallelTask*           m_lpTask = nullptr; // the task open to the workers
    unsigned                 m_nBusy = 0;       // workers on the current task
    unsigned long long       m_nRound = 0;
};

} // namespace

cParallelTask::cParallelTask(size_t count, std::function<void(size_t begin, size_t end)> work)
    : m_Work(std::move(work)), m_nCount(count), m_nPieces((count + PARALLEL_PIECE - 1) / PARALLEL_PIECE)
{
    if (m_nPieces > 1) m_bShared = cWorkers::Get().Start(*this);
}

bool cParallelTask::RunPiece()
{
    size_t piece = m_nNext.fetch_add(1);
    if (piece >= m_nPieces) return false;
    m_Work(piece * PARALLEL_PIECE, std::min(m_nCount, (piece + 1) * PARALLEL_PIECE));
    return true;
}

void cParallelTask::Wait()
{
    if (m_bDone) return;
    m_bDone = true;
    while (RunPiece()) {}
    if (m_bShared) cWorkers::Get().Finish();
}

void ParallelFor(size_t count, const std::function<void(size_t begin, size_t end)>& work)
{
    cParallelTask(count, work).Wait();
}
