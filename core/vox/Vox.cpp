// Vox.dll: one OGG player per object. A file is read whole, decoded with stb_vorbis on the
// object's own playback thread and played through waveOut; without an output device the thread
// decodes at the pace of the music into nothing, so looping and the end behave the same.
#include "core/vox/VoxApi.h"
#include "core/vox/DecoderMemory.h"
#include "core/vox/OggCheck.h"
#include <windows.h>
#include <mmsystem.h>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <vector>
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace {

const int    BUFFER_COUNT        = 4;
const int    BUFFER_MILLISECONDS = 100;
const size_t SETUP_FIRST_BYTES   = (size_t)256 << 10;     // about what a song of two channels sets up
const size_t SETUP_LIMIT_BYTES   = (size_t)16 << 20;      // far above what a real stream sets up

SRWLOCK s_LogLock = SRWLOCK_INIT;

// Appends one line to the file named by the log variable, when it is set.
void VoxLog(const char* fmt, ...)
{
    char path[MAX_PATH];
    DWORD n = GetEnvironmentVariableA(VOX_LOG_VARIABLE, path, sizeof(path));
    if (n == 0 || n >= sizeof(path)) return;
    char line[600];
    va_list args;
    va_start(args, fmt);
    vsnprintf(line, sizeof(line), fmt, args);
    va_end(args);
    AcquireSRWLockExclusive(&s_LogLock);
    FILE* fp = fopen(path, "a");
    if (fp) {
        fprintf(fp, "%s\n", line);
        fclose(fp);
    }
    ReleaseSRWLockExclusive(&s_LogLock);
}

class cVoxPlayer final : public VoxObject {
public:
    cVoxPlayer()
    {
        lpOps = &s_Operations;
        m_hStopEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    }
    ~cVoxPlayer()
    {
        Close();
        if (m_hStopEvent) CloseHandle(m_hStopEvent);
    }

    bool Open(const char* path)
    {
        Close();
        bool ok = path && ReadFile(path) && OpenDecoder();
        if (!ok) m_vData.clear();
        VoxLog("Open %s %d", path ? path : "", ok ? 1 : 0);
        return ok;
    }
    void Play()
    {
        if (!m_lpDecoder) {
            VoxLog("Play (nothing open)");
            return;
        }
        if (m_hThread) {
            if (m_bPlaying) return;                                             // playing already
            EndThread();                                                        // it played to its end
            stb_vorbis_seek_start(m_lpDecoder);
        }
        VoxLog("Play");
        ResetEvent(m_hStopEvent);
        m_bPlaying = true;
        m_hThread = CreateThread(nullptr, 0, PlaybackThread, this, 0, nullptr);
        if (!m_hThread) m_bPlaying = false;
    }
    void Stop()
    {
        EndThread();
        if (m_lpDecoder) stb_vorbis_seek_start(m_lpDecoder);
        VoxLog("Stop");
    }
    void Close()
    {
        EndThread();
        if (m_lpDecoder) {
            CloseDecoder();
            VoxLog("Close");
        }
        m_vData.clear();
    }
    void SetLoop(int32_t count)
    {
        m_nLoopsLeft = count < 0 ? 0 : count;
        VoxLog("SetLoop %d", (int)count);
    }

private:
    bool ReadFile(const char* path)
    {
        FILE* fp = fopen(path, "rb");
        if (!fp) return false;
        bool ok = fseek(fp, 0, SEEK_END) == 0;
        long size = ok ? ftell(fp) : -1;
        ok = ok && size > 0 && size < 0x40000000 && fseek(fp, 0, SEEK_SET) == 0;
        if (ok) {
            m_vData.resize((size_t)size);
            ok = fread(m_vData.data(), 1, m_vData.size(), fp) == m_vData.size();
        }
        fclose(fp);
        return ok;
    }
    // The decoder sets itself up inside one block of ours, a larger one while the set-up does not
    // fit, and the block goes back whole when the file closes or is refused: a damaged header
    // that fails the set-up part-way leaves nothing behind, whatever the decoder took for its work.
    bool OpenDecoder()
    {
        if (!OggCommentHeaderFits(m_vData.data(), m_vData.size())) return false;
        for (size_t size = SETUP_FIRST_BYTES; !m_lpDecoder && size <= SETUP_LIMIT_BYTES; size *= 2) {
            m_lpSetup = VoxDecoderAlloc(size);
            if (!m_lpSetup) return false;
            stb_vorbis_alloc setup = { static_cast<char*>(m_lpSetup), (int)size };
            int error = 0;
            m_lpDecoder = stb_vorbis_open_memory(m_vData.data(), (int)m_vData.size(), &error, &setup);
            if (m_lpDecoder) break;
            CloseDecoder();
            if (error != VORBIS_outofmem) return false;
        }
        if (!m_lpDecoder) return false;
        stb_vorbis_info info = stb_vorbis_get_info(m_lpDecoder);
        m_nChannels = info.channels >= 2 ? 2 : 1;
        m_nRate = (int)info.sample_rate;
        if (m_nRate <= 0 || m_nRate > 192000) {
            CloseDecoder();
            return false;
        }
        return true;
    }
    void CloseDecoder()
    {
        if (m_lpDecoder) stb_vorbis_close(m_lpDecoder);
        m_lpDecoder = nullptr;
        VoxDecoderFree(m_lpSetup);
        m_lpSetup = nullptr;
    }
    void EndThread()
    {
        if (!m_hThread) return;
        SetEvent(m_hStopEvent);
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    bool StopRequested() const { return WaitForSingleObject(m_hStopEvent, 0) == WAIT_OBJECT_0; }

    // Decodes up to frames sample frames, starting the song again while repeats are left; a
    // song that yields nothing at all ends rather than repeating for ever.
    int Decode(short* lpSamples, int frames)
    {
        int got = 0;
        bool rewound = false;
        while (got < frames) {
            int n = stb_vorbis_get_samples_short_interleaved(m_lpDecoder, m_nChannels, lpSamples + got * m_nChannels,
                                                             (frames - got) * m_nChannels);
            if (n > 0) {
                got += n;
                rewound = false;
                continue;
            }
            if (rewound || m_nLoopsLeft <= 0) break;
            if (m_nLoopsLeft != VOX_LOOP_ENDLESS) --m_nLoopsLeft;
            VoxLog("Loop");
            stb_vorbis_seek_start(m_lpDecoder);
            rewound = true;
        }
        return got;
    }

    static DWORD WINAPI PlaybackThread(LPVOID lpArg)
    {
        static_cast<cVoxPlayer*>(lpArg)->RunPlayback();
        return 0;
    }
    void RunPlayback()
    {
        int frames = m_nRate * BUFFER_MILLISECONDS / 1000;
        WAVEFORMATEX format = {};
        format.wFormatTag      = WAVE_FORMAT_PCM;
        format.nChannels       = (WORD)m_nChannels;
        format.nSamplesPerSec  = (DWORD)m_nRate;
        format.wBitsPerSample  = 16;
        format.nBlockAlign     = (WORD)(m_nChannels * 2);
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        HANDLE hDone = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        HWAVEOUT hOut = nullptr;
        bool device = hDone && waveOutOpen(&hOut, WAVE_MAPPER, &format, (DWORD_PTR)hDone, 0, CALLBACK_EVENT) == MMSYSERR_NOERROR;
        VoxLog(device ? "Device waveOut" : "Device none");
        bool ended = device ? PlayToDevice(hOut, hDone, frames) : PlayToNothing(frames);
        if (device) waveOutClose(hOut);
        if (hDone) CloseHandle(hDone);
        // Not playing from here on, before the end is told: a Play of whoever learnt of the end
        // starts the song again while this thread is still returning.
        m_bPlaying = false;
        if (ended) VoxLog("End");
    }
    // True when the song ended by itself.
    bool PlayToDevice(HWAVEOUT hOut, HANDLE hDone, int frames)
    {
        std::vector<short> samples[BUFFER_COUNT];
        WAVEHDR headers[BUFFER_COUNT] = {};
        for (int i = 0; i < BUFFER_COUNT; ++i) {
            samples[i].resize((size_t)frames * m_nChannels);
            headers[i].lpData = reinterpret_cast<LPSTR>(samples[i].data());
            headers[i].dwBufferLength = (DWORD)(samples[i].size() * sizeof(short));
            waveOutPrepareHeader(hOut, &headers[i], sizeof(WAVEHDR));
        }
        bool decoded = false, stopped = false;
        HANDLE waits[2] = { hDone, m_hStopEvent };
        for (;;) {
            if (StopRequested()) {
                stopped = true;
                break;
            }
            int queued = 0;
            for (WAVEHDR& h : headers) {
                if (h.dwFlags & WHDR_INQUEUE) {
                    ++queued;
                    continue;
                }
                if (decoded) continue;
                int n = Decode(reinterpret_cast<short*>(h.lpData), frames);
                if (n == 0) {
                    decoded = true;
                    continue;
                }
                h.dwBufferLength = (DWORD)(n * m_nChannels * sizeof(short));
                if (waveOutWrite(hOut, &h, sizeof(WAVEHDR)) == MMSYSERR_NOERROR) ++queued;
            }
            if (decoded && queued == 0) break;
            WaitForMultipleObjects(2, waits, FALSE, BUFFER_MILLISECONDS);
        }
        waveOutReset(hOut);
        for (WAVEHDR& h : headers) waveOutUnprepareHeader(hOut, &h, sizeof(WAVEHDR));
        return !stopped;
    }
    bool PlayToNothing(int frames)
    {
        std::vector<short> samples((size_t)frames * m_nChannels);
        for (;;) {
            int n = Decode(samples.data(), frames);
            if (n == 0) return true;
            if (WaitForSingleObject(m_hStopEvent, (DWORD)((LONGLONG)n * 1000 / m_nRate)) == WAIT_OBJECT_0) return false;
        }
    }

    static uint8_t __stdcall OpOpen(VoxObject* self, const char* path) { return static_cast<cVoxPlayer*>(self)->Open(path) ? 1 : 0; }
    static void __stdcall OpPlay(VoxObject* self)                      { static_cast<cVoxPlayer*>(self)->Play(); }
    static void __stdcall OpStop(VoxObject* self)                      { static_cast<cVoxPlayer*>(self)->Stop(); }
    static void __stdcall OpClose(VoxObject* self)                     { static_cast<cVoxPlayer*>(self)->Close(); }
    static void __stdcall OpSetLoop(VoxObject* self, int32_t count)    { static_cast<cVoxPlayer*>(self)->SetLoop(count); }
    static void __stdcall OpRelease(VoxObject* self)
    {
        VoxLog("Release");
        delete static_cast<cVoxPlayer*>(self);
    }
    static const VoxOperations s_Operations;

    std::vector<uint8_t> m_vData;
    stb_vorbis*          m_lpDecoder  = nullptr;
    void*                m_lpSetup    = nullptr;    // the block the decoder is set up in
    int                  m_nChannels  = 0;
    int                  m_nRate      = 0;
    HANDLE               m_hThread    = nullptr;
    std::atomic<bool>    m_bPlaying{ false };    // the thread plays; false once it is ending
    HANDLE               m_hStopEvent = nullptr;
    volatile LONG        m_nLoopsLeft = 0;
};

const VoxOperations cVoxPlayer::s_Operations = {
    OpOpen, OpPlay, OpStop, OpClose, OpSetLoop, { nullptr, nullptr, nullptr, nullptr }, OpRelease,
};

} // namespace

extern "C" __declspec(dllexport) VoxObject* __stdcall CreateVox()
{
    cVoxPlayer* player = new (std::nothrow) cVoxPlayer;
    return player;
}

extern "C" __declspec(dllexport) size_t __stdcall VoxHeldBytes()
{
    return VoxDecoderHeldBytes();
}
