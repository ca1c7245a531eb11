// Pieces of a range handed out to the calling thread and a set of workers that are started once
// and then wait for work until the process ends: starting a thread costs milliseconds under Wine,
// waking one a fraction of that.
#include "core/ParallelFor.h"
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Small enough that a thread slowed by other programs holds up the rest for little, large
// enough that handing out a piece costs nothing beside its work.
const size_t PIECE = 2048;
const unsigned MAX_THREADS = 8;

// One call's range, taken piece by piece by every thread that works on it.
struct Job {
    const std::function<void(size_t, size_t)>* lpWork;
    size_t              nCount;
    size_t              nPieces;
    std::atomic<size_t> nNext{ 0 };

    void Run()
    {
        for (size_t piece; (piece = nNext.fetch_add(1)) < nPieces;)
            (*lpWork)(piece * PIECE, std::min(nCount, (piece + 1) * PIECE));
    }
};

class cWorkers {
public:
    // Made on first use and never destroyed: the workers wait until the process ends.
    static cWorkers& Get()
    {
        static cWorkers* s_lpWorkers = new cWorkers;
        return *s_lpWorkers;
    }

    // Runs the job on this thread and every worker; false when another call has the workers
    // (a call from a worker, or from a second thread), and then the job is left to the caller.
    bool Share(Job& job)
    {
        std::unique_lock<std::mutex> turn(m_Turn, std::try_to_lock);
        if (!turn.owns_lock()) return false;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_lpJob = &job;
            m_nBusy = (unsigned)m_vThreads.size();
            ++m_nRound;
        }
        m_Start.notify_all();
        job.Run();
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Done.wait(lock, [this] { return m_nBusy == 0; });
        return true;
    }

private:
    cWorkers()
    {
        unsigned threads = std::min(std::max(1u, std::thread::hardware_concurrency()), MAX_THREADS);
        for (unsigned i = 1; i < threads; ++i) {
            try {
                m_vThreads.emplace_back([this] { Serve(); });
            } catch (const std::system_error&) {
                break;                  // the threads there are take every piece
            }
        }
    }

    void Serve()
    {
        unsigned long long seen = 0;
        std::unique_lock<std::mutex> lock(m_Lock);
        for (;;) {
            m_Start.wait(lock, [&] { return m_nRound != seen; });
            seen = m_nRound;
            Job* job = m_lpJob;
            lock.unlock();
            job->Run();
            lock.lock();
            if (--m_nBusy == 0) m_Done.notify_one();
        }
    }

    std::mutex               m_Turn;            // held by the one call the workers serve
    std::mutex               m_Lock;
    std::condition_variable  m_Start;
    std::condition_variable  m_Done;
    Job*                     m_lpJob = nullptr;
    unsigned                 m_nBusy = 0;       // workers still on the current job
    unsigned long long       m_nRound = 0;
    std::vector<std::thread> m_vThreads;
};

} // namespace

void ParallelFor(size_t count, const std::function<void(size_t begin, size_t end)>& work)
{
    Job job;
    job.lpWork = &work;
    job.nCount = count;
    job.nPieces = (count + PIECE - 1) / PIECE;
    if (job.nPieces > 1 && cWorkers::Get().Share(job)) return;
    job.Run();
}
