// Worker threads. A thread procedure runs a message loop (or peeks its queue) and ends when it
// sees WM_QUIT; Exit posts WM_QUIT and, when the thread has not ended after about 200 ms,
// terminates it. The destructor calls Exit, so an object going out of scope stops its thread.
#pragma once
#include <windows.h>
#include <functional>

class cThread {
public:
    typedef unsigned (__stdcall *ThreadProc)(void* lpArg);

    cThread() = default;
    ~cThread();
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;

    int  Start(ThreadProc proc, void* lpArg);
    BOOL Resume();
    BOOL Suspend();
    // Posts WM_QUIT and polls every millisecond; a thread still running after nPolls polls is
    // terminated. A caller whose thread may be in the middle of long work gives it more polls.
    void Exit(int nPolls = EXIT_POLLS);
    void Join();                    // waits for a thread that ends by itself
    BOOL IsRunning() const          { return m_hThread != nullptr; }
    DWORD GetId() const             { return m_dwId; }
    HANDLE GetHandle() const        { return m_hThread; }

    static const int EXIT_POLLS = 200;    // 1 ms polls before the thread is terminated

private:
    DWORD  m_dwId    = 0;
    HANDLE m_hThread = nullptr;
};

// Starts up to count threads that run serve and are never stopped: for the process-wide workers
// that wait for work until the process ends, started once because starting a thread costs
// milliseconds under Wine and waking one a fraction of that. Returns how many the system started;
// with none, the caller does the work on its own thread.
unsigned StartLastingThreads(unsigned count, const std::function<void()>& serve);
