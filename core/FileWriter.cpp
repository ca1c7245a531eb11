// The writer thread and the queue of buffers it writes.
#include "core/FileWriter.h"
#include "core/BufferPool.h"
#include "core/FileHandle.h"
#include "core/Thread.h"
#include <windows.h>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace {

// Flushing as the file grows costs no more in all than one flush at the end (measured under
// Wine), and leaves the last flush at most this much to write.
const size_t FLUSH_EVERY = 8u << 20;
// Buffers handed over and not yet written, per file: room for what a writer fills while a flush runs.
const unsigned MAX_IN_FLIGHT = 8;
// Buffers kept for the next files: those of one file's in flight, and the one it fills. They
// are kept apart from the thread, which a file that never fills a buffer does not start, and
// never destroyed, as the thread may still give one back while the process ends.
cBufferPool& Spares()
{
    static cBufferPool* s_lpSpares = new cBufferPool(MAX_IN_FLIGHT + 1, WRITE_BUFFER_SIZE);
    return *s_lpSpares;
}

} // namespace

class cWriterThread {
public:
    // Made on first use and never destroyed: the thread waits for buffers until the process ends.
    static cWriterThread& Get()
    {
        static cWriterThread* s_lpThread = new cWriterThread;
        return *s_lpThread;
    }

    void Delete(const std::string& path)
    {
        if (!m_bRunning) {
            DeleteFileA(path.c_str());
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Queue.push_back(Job{ nullptr, {}, path });
        }
        m_Queued.notify_one();
    }

    void Hand(cFileWriter& writer, std::vector<uint8_t>& bytes)
    {
        if (!m_bRunning) {                  // no thread could be started: written here
            bool ok = Write(writer, bytes);
            bytes.clear();
            std::lock_guard<std::mutex> lock(m_Lock);
            writer.m_bFailed = writer.m_bFailed || !ok;
            return;
        }
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            m_Written.wait(lock, [&] { return writer.m_nInFlight < MAX_IN_FLIGHT; });
            m_Queue.push_back(Job{ &writer, std::move(bytes), {} });
            ++writer.m_nInFlight;
            bytes = cFileWriter::TakeSpare();
        }
        m_Queued.notify_one();
    }

    bool Finish(cFileWriter& writer)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Written.wait(lock, [&] { return writer.m_nInFlight == 0; });
        return !writer.m_bFailed;
    }

private:
    // Bytes to append to a writer's file, or (no writer) a file to delete.
    struct Job {
        cFileWriter*         lpWriter;
        std::vector<uint8_t> bytes;
        std::string          strDelete;
    };

    cWriterThread()
    {
        m_bRunning = StartLastingThreads(1, [this] { Serve(); }) == 1;
        // What is queued is done before the process ends: a program that ends right after a save
        // (projcheck --rewrite) would leave the backups it gave up in the project.
        if (m_bRunning) std::atexit([] { Get().Drain(); });
    }

    // Waits until no job waits or runs; a while at most, so that a disk that hangs does not hold
    // the program's end.
    void Drain()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Written.wait_for(lock, std::chrono::seconds(10), [this] { return m_Queue.empty() && !m_bBusy; });
    }

    // Appends the bytes (unless an earlier buffer failed) and flushes when enough went out since
    // the last flush. m_bFailed is set only under the lock, by the thread that writes.
    static bool Write(cFileWriter& writer, const std::vector<uint8_t>& bytes)
    {
        bool ok = !writer.m_bFailed && WriteToHandle(writer.m_hFile, bytes.data(), bytes.size());
        writer.m_nUnflushed += bytes.size();
        if (ok && writer.m_nUnflushed >= FLUSH_EVERY) {
            ok = FlushFileBuffers((HANDLE)writer.m_hFile) != 0;
            writer.m_nUnflushed = 0;
        }
        return ok;
    }

    void Serve()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        for (;;) {
            m_Queued.wait(lock, [this] { return !m_Queue.empty(); });
            Job job = std::move(m_Queue.front());
            m_Queue.pop_front();
            m_bBusy = true;
            lock.unlock();
            if (!job.lpWriter) {
                DeleteFileA(job.strDelete.c_str());
                lock.lock();
                m_bBusy = false;
                m_Written.notify_all();
                continue;
            }
            cFileWriter& writer = *job.lpWriter;
            bool ok = Write(writer, job.bytes);
            cFileWriter::KeepSpare(job.bytes);
            lock.lock();
            writer.m_bFailed = writer.m_bFailed || !ok;
            --writer.m_nInFlight;
            m_bBusy = false;
            m_Written.notify_all();
        }
    }

    std::mutex              m_Lock;
    std::condition_variable m_Queued;
    std::condition_variable m_Written;
    std::deque<Job>         m_Queue;
    bool                    m_bBusy = false;        // a job taken from the queue runs
    bool                    m_bRunning = false;
};

void cFileWriter::Hand(std::vector<uint8_t>& bytes)
{
    cWriterThread::Get().Hand(*this, bytes);
}

void DeleteFileLater(const std::string& path)
{
    cWriterThread::Get().Delete(path);
}

std::vector<uint8_t> cFileWriter::TakeSpare()
{
    return Spares().Take();
}

void cFileWriter::KeepSpare(std::vector<uint8_t>& bytes)
{
    Spares().Keep(bytes);
}

bool cFileWriter::Finish()
{
    return cWriterThread::Get().Finish(*this);
}
