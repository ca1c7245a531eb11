// The two MIDI stream outputs: the platform's stream API, and the software clock used on a
// machine without a MIDI output device.
#include "core/MidiOut.h"
#include <deque>

namespace {

const DWORD DEFAULT_TEMPO    = 500000;     // microseconds per quarter note
const DWORD DEFAULT_DIVISION = 96;         // ticks per quarter note

// Owns the stream handle and forwards each call to it. The midiOut functions accept a stream
// handle cast to HMIDIOUT, which is how headers are prepared and the device is reset.
class cWinmmMidiOut final : public cMidiOut {
public:
    explicit cWinmmMidiOut(HMIDISTRM hStream) : m_hStream(hStream) {}
    ~cWinmmMidiOut() override { Close(); }

    MMRESULT Property(LPBYTE lpData, DWORD dwFlags) override   { return midiStreamProperty(m_hStream, lpData, dwFlags); }
    MMRESULT PrepareHeader(MIDIHDR* lpHeader) override         { return midiOutPrepareHeader((HMIDIOUT)m_hStream, lpHeader, sizeof(MIDIHDR)); }
    MMRESULT UnprepareHeader(MIDIHDR* lpHeader) override       { return midiOutUnprepareHeader((HMIDIOUT)m_hStream, lpHeader, sizeof(MIDIHDR)); }
    MMRESULT Out(MIDIHDR* lpHeader) override                   { return midiStreamOut(m_hStream, lpHeader, sizeof(MIDIHDR)); }
    MMRESULT Restart() override                                { return midiStreamRestart(m_hStream); }
    MMRESULT Stop() override                                   { return midiStreamStop(m_hStream); }
    MMRESULT Pause() override                                  { return midiStreamPause(m_hStream); }
    MMRESULT Reset() override                                  { return midiOutReset((HMIDIOUT)m_hStream); }
    MMRESULT Close() override
    {
        // Makes a second Close harmless, which matters because the destructor closes again after
        // an explicit Close.
        if (!m_hStream) return MMSYSERR_NOERROR;
        MMRESULT result = midiStreamClose(m_hStream);
        // On failure, for example while buffers are still queued, the handle is kept so that a
        // later Close can try again.
        if (result == MMSYSERR_NOERROR) m_hStream = nullptr;
        return result;
    }
    bool IsSoftware() const override { return false; }

private:
    HMIDISTRM m_hStream;
};

// Plays the queued buffers against the performance counter. Events are consumed at their time;
// a flagged event posts MM_MOM_POSITIONCB with its header (dwOffset at the event) and a used-up
// buffer is returned (MHDR_DONE, MM_MOM_DONE) before that message goes out, so the callback
// thread may refill it at once. Its own state is guarded by one lock; it never calls back into
// the stream player except through posted messages.
class cSoftwareMidiOut final : public cMidiOut {
public:
    explicit cSoftwareMidiOut(DWORD dwCallbackThreadId) : m_dwCallbackThread(dwCallbackThreadId)
    {
        // The lock, the frequency and the wake event must exist before the thread starts, since
        // the thread uses them at once.
        InitializeCriticalSection(&m_cs);
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        m_llFrequency = f.QuadPart;
        // An auto-reset event: a signal sent while the thread is busy stays set until its next
        // wait, so no wake-up is lost.
        m_hWake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        m_hThread = m_hWake ? CreateThread(nullptr, 0, ClockThread, this, 0, nullptr) : nullptr;
    }
    ~cSoftwareMidiOut() override
    {
        // The thread has to be gone before the event and the lock it uses are destroyed.
        EndClock();
        if (m_hWake) CloseHandle(m_hWake);
        DeleteCriticalSection(&m_cs);
    }
    bool IsRunning() const { return m_hThread != nullptr; }

    MMRESULT Property(LPBYTE lpData, DWORD dwFlags) override
    {
        if (!lpData) return MMSYSERR_INVALPARAM;
        Lock lock(m_cs);
        // The time division wins when both property flags are given.
        DWORD* lpValue = dwFlags & MIDIPROP_TIMEDIV ? &m_dwDivision : dwFlags & MIDIPROP_TEMPO ? &m_dwTempo : nullptr;
        if (!lpValue) return MMSYSERR_INVALPARAM;
        // The platform's tempo and time division structures share one layout, a size followed by a
        // single DWORD value, so one pointer serves both.
        DWORD* lpProp = reinterpret_cast<DWORD*>(lpData) + 1;     // after cbStruct
        if (dwFlags & MIDIPROP_SET) *lpValue = *lpProp;
        else if (dwFlags & MIDIPROP_GET) *lpProp = *lpValue;
        else return MMSYSERR_INVALPARAM;
        return MMSYSERR_NOERROR;
    }
    MMRESULT PrepareHeader(MIDIHDR* lpHeader) override
    {
        if (!lpHeader || !lpHeader->lpData) return MMSYSERR_INVALPARAM;
        lpHeader->dwFlags |= MHDR_PREPARED;
        return MMSYSERR_NOERROR;
    }
    MMRESULT UnprepareHeader(MIDIHDR* lpHeader) override
    {
        if (!lpHeader) return MMSYSERR_INVALPARAM;
        Lock lock(m_cs);
        if (lpHeader->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
        lpHeader->dwFlags &= ~MHDR_PREPARED;
        return MMSYSERR_NOERROR;
    }
    MMRESULT Out(MIDIHDR* lpHeader) override
    {
        // The queue keeps the pointer, not a copy, so the header and its data must stay alive
        // until MHDR_DONE is set.
        if (!lpHeader || lpHeader->dwBytesRecorded > lpHeader->dwBufferLength) return MMSYSERR_INVALPARAM;
        if (!(lpHeader->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
        Lock lock(m_cs);
        if (lpHeader->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
        lpHeader->dwFlags = (lpHeader->dwFlags | MHDR_INQUEUE) & ~MHDR_DONE;
        m_Queue.push_back(lpHeader);
        // The clock thread may be waiting without a time limit because the queue was empty.
        SetEvent(m_hWake);
        return MMSYSERR_NOERROR;
    }
    MMRESULT Restart() override
    {
        Lock lock(m_cs);
        if (!m_bRunning) {
            m_bRunning = true;
            // Moves the last event's time forward by the length of the pause, so the rest of the
            // wait is kept: paused 300 ms into a 500 ms gap, the next event plays 200 ms after the
            // restart. After Stop the elapsed part is zero.
            m_llLastEvent = NowMicroseconds() - m_llPausedElapsed;
            SetEvent(m_hWake);
        }
        return MMSYSERR_NOERROR;
    }
    MMRESULT Pause() override
    {
        Lock lock(m_cs);
        if (m_bRunning) {
            m_bRunning = false;
            // A wait already under way in the clock thread is left alone; when it ends,
            // PlayDueEvents finds m_bRunning false and plays nothing.
            m_llPausedElapsed = NowMicroseconds() - m_llLastEvent;
        }
        return MMSYSERR_NOERROR;
    }
    MMRESULT Stop() override
    {
        Lock lock(m_cs);
        m_bRunning = false;
        m_llPausedElapsed = 0;
        // Tempo events of the stopped song must not carry over into the next start. The division
        // is a property of the stream and stays.
        m_dwTempo = DEFAULT_TEMPO;
        ReturnAllBuffers();
        return MMSYSERR_NOERROR;
    }
    MMRESULT Reset() override { return Stop(); }
    MMRESULT Close() override
    {
        {
            Lock lock(m_cs);
            // The buffers still belong to the queue, so the caller has to call Stop or Reset
            // first.
            if (!m_Queue.empty()) return MIDIERR_STILLPLAYING;
        }
        // Called after the lock is released: the clock thread needs that lock to finish its round,
        // and waiting for it while holding the lock would deadlock.
        EndClock();
        return MMSYSERR_NOERROR;
    }
    bool IsSoftware() const override { return true; }

private:
    struct Lock {
        explicit Lock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
        ~Lock() { LeaveCriticalSection(&m_cs); }
        CRITICAL_SECTION& m_cs;
    };

    LONGLONG NowMicroseconds() const
    {
        LARGE_INTEGER c;
        QueryPerformanceCounter(&c);
        // Whole seconds and the remainder are converted apart, so that the counter is not
        // multiplied by a million as a whole and overflows. At 10,000,000 counts per second,
        // 25,000,000 gives 2 * 1000000 + 500000 = 2,500,000.
        return c.QuadPart / m_llFrequency * 1000000 + c.QuadPart % m_llFrequency * 1000000 / m_llFrequency;
    }
    // Length of a tick in microseconds (times 1000 for precision): metrical or SMPTE division.
    LONGLONG TickNanoseconds() const
    {
        DWORD division = m_dwDivision & 0xFFFF;
        // In an SMPTE division the high byte is the negative frame rate and the low byte the ticks
        // per frame: 0xE728 is 25 frames of 40 ticks, so 1,000,000 ns a tick, whatever the tempo.
        if (division & 0x8000) {
            int fps = -(int)(signed char)(division >> 8);
            int ticks = division & 0xFF;
            if (fps > 0 && ticks > 0) return 1000000000LL / ((LONGLONG)fps * ticks);
            division = DEFAULT_DIVISION;
        }
        if (!division) division = DEFAULT_DIVISION;
        // With the defaults this is 500000 * 1000 / 96 = 5,208,333 ns.
        return (LONGLONG)m_dwTempo * 1000 / division;
    }
    void ReturnAllBuffers()
    {
        while (!m_Queue.empty()) FinishHeadBuffer();
    }
    void FinishHeadBuffer()
    {
        // The caller holds the lock and has made sure the queue is not empty.
        MIDIHDR* lpHeader = m_Queue.front();
        m_Queue.pop_front();
        m_nOffset = 0;
        lpHeader->dwFlags = (lpHeader->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
        PostThreadMessageA(m_dwCallbackThread, MM_MOM_DONE, (WPARAM)this, (LPARAM)lpHeader);
    }
    // Plays every event that is due; returns the milliseconds until the next one.
    DWORD PlayDueEvents()
    {
        Lock lock(m_cs);
        while (m_bRunning && !m_Queue.empty()) {
            MIDIHDR* lpHeader = m_Queue.front();
            // Fewer than 12 bytes cannot hold an event, so an empty or used-up buffer is returned
            // here.
            if (m_nOffset + 12 > lpHeader->dwBytesRecorded) {
                FinishHeadBuffer();
                continue;
            }
            const DWORD* lpEvent = reinterpret_cast<const DWORD*>(lpHeader->lpData + m_nOffset);
            LONGLONG due = m_llLastEvent + (LONGLONG)lpEvent[0] * TickNanoseconds() / 1000;
            LONGLONG now = NowMicroseconds();
            // Rounded up so that the thread does not wake early and spin: 1500 microseconds left
            // become 2 ms.
            if (now < due) return (DWORD)((due - now + 999) / 1000);
            // Takes the planned time, not the present one, so a late wake-up does not shift the
            // events after it; those already due follow in the same loop.
            m_llLastEvent = due;

            DWORD dwEvent = lpEvent[2];
            size_t size = 12;
            // A long event's parameters follow its 12 bytes, padded to four: 6 bytes of parameters
            // take 8, so the next event starts 20 further on.
            if (dwEvent & MEVT_F_LONG) size += ((dwEvent & 0xFFFFFF) + 3) & ~(size_t)3;
            else if (MEVT_EVENTTYPE(dwEvent) == MEVT_TEMPO && (dwEvent & 0xFFFFFF)) m_dwTempo = dwEvent & 0xFFFFFF;
            size_t eventOffset = m_nOffset;
            m_nOffset += size;
            // Set before the message is posted, since the receiver finds the event through this
            // offset.
            if (dwEvent & MEVT_F_CALLBACK) lpHeader->dwOffset = (DWORD)eventOffset;
            bool used = m_nOffset + 12 > lpHeader->dwBytesRecorded;
            if (used) {
                // FinishHeadBuffer is not used here because it would post MM_MOM_DONE ahead of the
                // position message.
                m_Queue.pop_front();
                m_nOffset = 0;
                lpHeader->dwFlags = (lpHeader->dwFlags & ~MHDR_INQUEUE) | MHDR_DONE;
            }
            if (dwEvent & MEVT_F_CALLBACK)
                PostThreadMessageA(m_dwCallbackThread, MM_MOM_POSITIONCB, (WPARAM)this, (LPARAM)lpHeader);
            if (used) PostThreadMessageA(m_dwCallbackThread, MM_MOM_DONE, (WPARAM)this, (LPARAM)lpHeader);
        }
        // Nothing is due until Out, Restart or EndClock signals the wake event.
        return INFINITE;
    }
    static DWORD WINAPI ClockThread(LPVOID lpArg)
    {
        cSoftwareMidiOut* self = static_cast<cSoftwareMidiOut*>(lpArg);
        for (;;) {
            DWORD wait = self->PlayDueEvents();
            // The flag is tested on both sides of the wait, so the thread neither starts a wait
            // nor plays another round once it has seen the request to end.
            if (self->m_bQuit) return 0;
            WaitForSingleObject(self->m_hWake, wait);
            if (self->m_bQuit) return 0;
        }
    }
    void EndClock()
    {
        if (!m_hThread) return;
        // Set before the event is signalled, so that the woken thread finds it.
        m_bQuit = true;
        SetEvent(m_hWake);
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }

    CRITICAL_SECTION     m_cs;
    DWORD                m_dwCallbackThread;
    HANDLE               m_hWake    = nullptr;
    HANDLE               m_hThread  = nullptr;
    volatile bool        m_bQuit    = false;
    LONGLONG             m_llFrequency;
    std::deque<MIDIHDR*> m_Queue;
    size_t               m_nOffset  = 0;        // of the next event in the head buffer
    bool                 m_bRunning = false;    // a new stream starts paused, as the platform's
    LONGLONG             m_llLastEvent = 0;     // microseconds: when the last event played
    // Microseconds from the last event to the pause; Restart subtracts them from the present time.
    LONGLONG             m_llPausedElapsed = 0;
    DWORD                m_dwTempo    = DEFAULT_TEMPO;
    DWORD                m_dwDivision = DEFAULT_DIVISION;
};

} // namespace

MMRESULT OpenSoftwareMidiOut(std::unique_ptr<cMidiOut>& out, DWORD dwCallbackThreadId)
{
    std::unique_ptr<cSoftwareMidiOut> clock(new cSoftwareMidiOut(dwCallbackThreadId));
    // Without its thread the clock would take buffers and never return them, so the object is
    // dropped and the open fails.
    if (!clock->IsRunning()) {
        out.reset();
        return MMSYSERR_NOMEM;
    }
    out = std::move(clock);
    return MMSYSERR_NOERROR;
}

MMRESULT OpenMidiOut(std::unique_ptr<cMidiOut>& out, DWORD dwCallbackThreadId)
{
    // The software clock stands in only when there is no device at all; a failed open of an
    // existing device is reported to the caller.
    if (midiOutGetNumDevs() == 0) return OpenSoftwareMidiOut(out, dwCallbackThreadId);
    HMIDISTRM hStream = nullptr;
    UINT device = MIDI_MAPPER;
    // The callbacks arrive as thread messages, so the thread must already have its message queue
    // when this is called.
    MMRESULT result = midiStreamOpen(&hStream, &device, 1, dwCallbackThreadId, 0, CALLBACK_THREAD);
    if (result != MMSYSERR_NOERROR) {
        out.reset();
        return result;
    }
    out.reset(new cWinmmMidiOut(hStream));
    return MMSYSERR_NOERROR;
}
