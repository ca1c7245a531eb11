// What a thread of its own makes while the program goes on, waited for only so long. The result is
// shared by the thread and the program until both have let it go: one not ready in time is left to
// its thread, and whichever lets go last destroys it (a result holding an object releases it then).
#pragma once
#include <windows.h>
#include <process.h>
#include <utility>

// Waits for a thread to end, at most the milliseconds given, serving the messages other threads
// send to this thread's windows meanwhile (nothing posted is taken); true when it ended.
bool WaitForThreadServingMessages(HANDLE hThread, DWORD dwMilliseconds);

template <class Result>
class cThreadResult {
public:
    typedef void (*Maker)(Result& result, void* lpArg);

    // Starts the thread; false when none could be made (nothing is then waited for).
    bool Start(Maker lpMaker, void* lpArg)
    {
        if (m_hThread) return true;
        m_lpShared = new Shared{ 2, lpMaker, lpArg, Result() };
        m_hThread = (HANDLE)_beginthreadex(nullptr, 0, Run, m_lpShared, 0, nullptr);
        if (m_hThread) return true;
        delete m_lpShared;
        m_lpShared = nullptr;
        return false;
    }
    bool Started() const { return m_hThread != nullptr; }
    bool Running() const { return m_hThread && WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT; }
    // Waits at most the milliseconds given and moves the result into `result`; false when no thread
    // was started or it did not end in time. Either way the thread is the program's no longer.
    bool Finish(DWORD dwLimitMs, Result& result)
    {
        if (!m_hThread) return false;
        bool bEnded = WaitForThreadServingMessages(m_hThread, dwLimitMs);
        if (bEnded) result = std::move(m_lpShared->result);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
        LetGo(m_lpShared);
        m_lpShared = nullptr;
        return bEnded;
    }

private:
    struct Shared {
        LONG   nRefs;
        Maker  lpMaker;
        void*  lpArg;
        Result result;
    };
    static unsigned __stdcall Run(void* lpArg)
    {
        Shared* lpShared = (Shared*)lpArg;
        lpShared->lpMaker(lpShared->result, lpShared->lpArg);
        LetGo(lpShared);
        return 0;
    }
    static void LetGo(Shared* lpShared)
    {
        if (InterlockedDecrement(&lpShared->nRefs) == 0) delete lpShared;
    }

    HANDLE  m_hThread = nullptr;
    Shared* m_lpShared = nullptr;
};
