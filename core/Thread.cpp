// Worker thread start and bounded stop.
#include "core/Thread.h"
#include "core/Report.h"
#include <process.h>
#include <system_error>
#include <thread>

cThread::~cThread() { Exit(); }

int cThread::Start(ThreadProc proc, void* lpArg)
{
    unsigned id = 0;
    uintptr_t h = _beginthreadex(nullptr, 0, proc, lpArg, 0, &id);
    if (!h) {
        m_hThread = nullptr;
        return 0;
    }
    m_hThread = (HANDLE)h;
    m_dwId = id;
    return 1;
}

// Having no thread counts as success; FALSE means the system refused the call.
BOOL cThread::Resume()
{
    if (!m_hThread) return TRUE;
    return ResumeThread(m_hThread) != (DWORD)-1;
}

BOOL cThread::Suspend()
{
    if (!m_hThread) return TRUE;
    return SuspendThread(m_hThread) != (DWORD)-1;
}

void cThread::Exit(int nPolls)
{
    if (!m_hThread) return;
    // A suspended thread could never see WM_QUIT: resume it fully first.
    for (int i = 0; i < 128 && ResumeThread(m_hThread) > 1; ++i) {}
    WriteEC("Exit A");
    PostThreadMessageA(m_dwId, WM_QUIT, 0, 0);
    WriteEC("Exit B");
    WriteEC("Exit C");
    int polls = 0;
    while (WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT) {
        // A thread waiting for an answer of this thread (a sent message) gets it while we wait.
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        Sleep(1);
        // Posted again at each poll because a post fails while the thread has no message queue
        // yet.
        PostThreadMessageA(m_dwId, WM_QUIT, 0, 0);
        if (++polls >= nPolls) {
            // Equality keeps this to one log line, even if the loop goes on polling and
            // terminating until the handle is signalled.
            if (polls == nPolls) WriteReport("Thread %lu terminated", (unsigned long)m_dwId);
            TerminateThread(m_hThread, 0);
        }
    }
    WriteEC("Exit D");
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    m_dwId = 0;
    WriteEC("Exit E");
}

// Waits without limit and handles no messages, so the thread must end unasked and must not send a
// message to a window of the calling thread.
void cThread::Join()
{
    if (!m_hThread) return;
    while (WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT) Sleep(1);
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    m_dwId = 0;
}

unsigned StartLastingThreads(unsigned count, const std::function<void()>& serve)
{
    unsigned started = 0;
    try {
        // Each thread holds its own copy of serve, though whatever serve refers to must last as
        // long as the threads. If the third of four fails to start, the exception ends the loop
        // and 2 is returned.
        for (; started < count; ++started) std::thread(serve).detach();
    } catch (const std::system_error&) {
    }
    return started;
}
