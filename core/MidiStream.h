// MIDI music without the platform's sequencer: cMidiStream plays one song's single-track image
// through a cMidiOut in two alternating 24000-byte buffers, refilled from its own callback thread
// each time the last event of a buffer has played; cMidiPlayer keeps one stream per music channel.
#pragma once
#include "core/MidiFile.h"
#include "core/MidiOut.h"
#include "core/Thread.h"
#include "core/Vector.h"
#include <memory>
#include <string>

enum MidiStreamState { MIDI_STOPPED = 0, MIDI_PLAYING = 1, MIDI_PAUSED = 2 };

// The event word of the end-of-song signal: a flagged short message whose low 24 bits are 0x2FFF.
const DWORD MIDI_END_SIGNAL = 0x002FFF;

class cMidiStream final : public cMidiFile {
public:
    explicit cMidiStream(const char* fileName);
    ~cMidiStream() override;

    void Open();
    void FillBuffer();
    void Restart(int bLoop);
    void Stop(int bPause);
    static std::string ErrorText(MMRESULT code);

    int    GetState() const             { return m_nState; }
    size_t GetReadPosition() const      { return m_nReadPos; }
    bool   IsSoftwareOutput() const     { return m_lpOut && m_lpOut->IsSoftware(); }
    DWORD  GetCallbackThreadId() const  { return m_thCallback.GetId(); }
    int    GetFillCount() const         { return m_nFillCount; }
    int    GetEndCount() const          { return m_nEndCount; }
    const MIDIHDR& GetHeader(int index) const { return m_Headers[index & 1]; }

    static const int BUFFER_SIZE  = 24000;
    static const int BUFFER_COUNT = 2;

private:
    struct Lock {
        explicit Lock(CRITICAL_SECTION& cs) : m_cs(cs) { EnterCriticalSection(&m_cs); }
        ~Lock() { LeaveCriticalSection(&m_cs); }
        CRITICAL_SECTION& m_cs;
    };

    void FillBufferLocked();
    void StopLocked(int bPause);
    void RestartLocked(int bLoop);
    size_t PackEvents(uint8_t* lpBuffer);
    void OnPositionCallback(MIDIHDR* lpHeader);
    MMRESULT Check(MMRESULT result, const char* operation) const;
    static unsigned __stdcall MidiCallbackThread(void* lpArg);

    // The owner's calls and the callback thread's refills meet on the same buffers: one lock.
    CRITICAL_SECTION           m_cs;
    std::unique_ptr<cMidiOut>  m_lpOut;
    int                        m_nNextBuffer  = 0;
    MIDIHDR                    m_Headers[BUFFER_COUNT] = {};
    std::vector<uint8_t>       m_vBuffers[BUFFER_COUNT];
    size_t                     m_nReadPos     = MIDI_IMAGE_HEADER_SIZE;
    uint32_t                   m_dwCarryDelta = 0;      // ticks of skipped meta events not yet written
    int                        m_nState       = MIDI_STOPPED;
    cThread                    m_thCallback;
    int                        m_bLoop        = 0;
    int                        m_nFillCount   = 0;      // buffers queued so far
    int                        m_nEndCount    = 0;      // ends of the song reached
};

class cMidiPlayer {
public:
    cMidiPlayer() = default;
    ~cMidiPlayer()                      { DeleteAll(); }
    cMidiPlayer(const cMidiPlayer&) = delete;
    cMidiPlayer& operator=(const cMidiPlayer&) = delete;

    void SetChannelCount(int count);
    void StopAll(int bPause);
    int  Play(int channel, const char* path, int bLoop);
    void DeleteAll();                   // deletes every stream; the channels stay
    void Clear();                       // deletes every stream and every channel
    int  GetChannelCount() const        { return m_vStreams.Count(); }
    cMidiStream* GetStream(int channel) { return channel >= 0 && channel < m_vStreams.Count() ? m_vStreams[channel].get() : nullptr; }

private:
    cVector<std::unique_ptr<cMidiStream>> m_vStreams;
};
