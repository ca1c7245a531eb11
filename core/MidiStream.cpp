// MIDI stream playback: buffer packing, the callback thread's refill and end-of-song handling,
// and the per-channel player.
#include "core/MidiStream.h"
#include "core/Path.h"
#include "core/Report.h"
#include <algorithm>
#include <cstring>

namespace {

// Zero cannot mark "none", because it is the offset of the first event in a buffer.
const size_t NO_EVENT = (size_t)-1;

size_t PadTo4(size_t n) { return (n + 3) & ~(size_t)3; }

} // namespace

cMidiStream::cMidiStream(const char* fileName) : cMidiFile(fileName)
{
    InitializeCriticalSection(&m_cs);
    // Without an image no thread, buffers or output are set up, and the destructor skips them by
    // the same test.
    if (HasImage()) Open();
}

cMidiStream::~cMidiStream()
{
    if (HasImage()) {
        {
            // A position callback already queued must find the stream stopped, or it would
            // queue a buffer on the reset stream.
            Lock lock(m_cs);
            // The lock covers just this change. Reset and the thread's exit come after its
            // release, because a callback under way needs the lock to finish.
            m_nState = MIDI_STOPPED;
        }
        // Reset brings the queued buffers back; they could not be unprepared, nor the output
        // closed, while still queued.
        if (m_lpOut) Check(m_lpOut->Reset(), "Reset");
        m_thCallback.Exit();                    // the thread's loop ends with the stream
        if (m_lpOut) {
            for (MIDIHDR& header : m_Headers)
                if (header.dwFlags & MHDR_PREPARED) Check(m_lpOut->UnprepareHeader(&header), "Unprepare");
            Check(m_lpOut->Close(), "Close");
            m_lpOut.reset();
        }
    }
    DeleteCriticalSection(&m_cs);
}

std::string cMidiStream::ErrorText(MMRESULT code)
{
    char text[512] = "";
    if (code) mciGetErrorStringA(code, text, sizeof(text));
    return text;
}

// Hands the result back unchanged, so a call can be wrapped for reporting and still be tested.
MMRESULT cMidiStream::Check(MMRESULT result, const char* operation) const
{
    if (result != MMSYSERR_NOERROR)
        WriteReportAndEC("Midi %s %s %s", m_strFileName.c_str(), operation, ErrorText(result).c_str());
    return result;
}

void cMidiStream::Open()
{
    m_nNextBuffer = 0;
    for (int i = 0; i < BUFFER_COUNT; ++i) {
        m_vBuffers[i].assign(BUFFER_SIZE, 0);
        m_Headers[i] = MIDIHDR{};
        m_Headers[i].lpData = reinterpret_cast<LPSTR>(m_vBuffers[i].data());
        m_Headers[i].dwBufferLength = BUFFER_SIZE;
        m_Headers[i].dwUser = i;
    }
    // The thread comes first because the output is opened with its id.
    if (!m_thCallback.Start(MidiCallbackThread, this)) {
        WriteReportAndEC("Midi %s Open %s", m_strFileName.c_str(), "thread");
        return;
    }
    // The thread takes messages once its queue exists.
    while (!PostThreadMessageA(m_thCallback.GetId(), WM_APP, 0, 0)) Sleep(1);

    // From here a null m_lpOut means that the output failed to open; the other methods test for it
    // and report an invalid handle or do nothing.
    if (Check(OpenMidiOut(m_lpOut, m_thCallback.GetId()), "Open") != MMSYSERR_NOERROR) m_lpOut.reset();
    MIDIPROPTIMEDIV division = { sizeof(division), GetTimeDivision() };
    // The division is set before any buffer is queued, as the ticks in the events have no length
    // without it.
    Check(m_lpOut ? m_lpOut->Property((LPBYTE)&division, MIDIPROP_SET | MIDIPROP_TIMEDIV) : MMSYSERR_INVALHANDLE, "Property");
    m_nReadPos = MIDI_IMAGE_HEADER_SIZE;
    m_dwCarryDelta = 0;
    m_nState = MIDI_STOPPED;
    // Queues the first buffer while the stream is still paused, so that Restart has something to
    // play at once.
    FillBuffer();
}

// Takes the lock for callers that do not hold it. The methods ending in Locked expect it to be
// held already.
void cMidiStream::FillBuffer()
{
    Lock lock(m_cs);
    FillBufferLocked();
}

void cMidiStream::FillBufferLocked()
{
    // The read position reaches the end once the end signal is packed, so a finished song queues
    // nothing more until StopLocked rewinds it.
    if (m_nReadPos >= GetImageEnd() || !m_lpOut) return;
    MIDIHDR& header = m_Headers[m_nNextBuffer];
    if (header.dwFlags & MHDR_INQUEUE) return;          // still being played
    size_t bytes = PackEvents(m_vBuffers[m_nNextBuffer].data());
    header.dwBytesRecorded = (DWORD)bytes;
    header.dwFlags = 0;
    header.dwOffset = 0;
    Check(m_lpOut->PrepareHeader(&header), "Prepare");
    Check(m_lpOut->Out(&header), "Out");
    ++m_nFillCount;
    // The buffers are used in turn, so the one tested next is the one queued longest ago.
    m_nNextBuffer = (m_nNextBuffer + 1) % BUFFER_COUNT;
}

// Packs events from the read position into one buffer of 12-byte stream events (long events
// followed by their padded parameters). Meta events other than the tempo and the end are not
// sent; their delta time moves onto the next event that is. An event that does not fit ends the
// buffer and the last event written is flagged for the callback that refills.
size_t cMidiStream::PackEvents(uint8_t* lpBuffer)
{
    memset(lpBuffer, 0, BUFFER_SIZE);
    const uint8_t* image = m_vImage.data();
    size_t end = m_vImage.size();
    size_t pos = m_nReadPos, written = 0, lastEvent = NO_EVENT;
    while (pos < end) {
        uint32_t delta, count;
        int n = ReadVarLen(image + pos, end - pos, delta);
        size_t p = pos + n;
        if (!n || p >= end) {
            pos = end;
            break;
        }
        uint8_t status = image[p];
        // Adds the time of skipped events and stops at the largest 32-bit value instead of
        // wrapping.
        uint64_t total = std::min<uint64_t>((uint64_t)delta + m_dwCarryDelta, 0xFFFFFFFF);
        DWORD word = 0;
        size_t consumed, need = 12, paramLength = 0, paramStart = 0;
        bool endSignal = false, skip = false;
        if (status == 0xF0 || status == 0xF7) {
            int m = p + 1 < end ? ReadVarLen(image + p + 1, end - p - 1, count) : 0;
            consumed = n + 1 + (size_t)m + count;
            // The image keeps the status byte ahead of the length, but the device needs it in
            // front of the data. F0 05 with five bytes gives 6 parameter bytes, padded to 8, so
            // the event needs 20.
            paramLength = 1 + (size_t)count;
            paramStart = p + 1 + m;
            need = 12 + PadTo4(paramLength);
            word = MEVT_F_LONG | (DWORD)paramLength;
            if (!m) {
                pos = end;
                break;
            }
            // Such an event would not fit even an empty buffer, and leaving it for the next one
            // would stop the song at this point for good.
            if (need > (size_t)BUFFER_SIZE) {
                WriteReportAndEC("Midi %s Out %s", m_strFileName.c_str(), "long event skipped");
                skip = true;
            }
        } else if (status == 0xFF) {
            int m = p + 2 < end ? ReadVarLen(image + p + 2, end - p - 2, count) : 0;
            if (!m) {
                pos = end;
                break;
            }
            consumed = n + 2 + (size_t)m + count;
            uint8_t type = image[p + 1];
            if (type == 0x2F) {
                endSignal = true;
                // The end of the song travels as a flagged event, so its position message arrives
                // when it is reached in playback, not when it is packed.
                word = MEVT_F_CALLBACK | MIDI_END_SIGNAL;
            } else if (type == 0x51 && count == 3 && p + 6 <= end) {
                // The three data bytes are the microseconds per quarter note, high byte first: 07
                // A1 20 gives 0x07A120 = 500000.
                word = (DWORD)MEVT_TEMPO << 24 | (DWORD)image[p + 3] << 16 | (DWORD)image[p + 4] << 8 | image[p + 5];
            } else {
                skip = true;
            }
        } else {
            // Counts the status byte too. The image has no running status, so each event starts
            // with its own.
            size_t length = (status & 0xE0) == 0xC0 ? 2 : 3;
            consumed = n + length;
            if (p + length > end) {
                pos = end;
                break;
            }
            // The status goes in the lowest byte and the data above it: 90 3C 64 becomes
            // 0x00643C90.
            word = status | (DWORD)image[p + 1] << 8 | (length == 3 ? (DWORD)image[p + 2] << 16 : 0);
        }
        if (consumed > end - pos) {
            pos = end;
            break;
        }
        if (skip) {
            // A skipped event with delta 48 followed by a note with delta 48 gives the note 96, so
            // the note keeps its place in time.
            m_dwCarryDelta = (uint32_t)total;
            pos += consumed;
            continue;
        }
        if (written + need > (size_t)BUFFER_SIZE) {
            // pos and the carried delta are left as they are, so this event opens the next buffer.
            // The flag on the last one written brings the callback that refills.
            if (lastEvent != NO_EVENT) reinterpret_cast<DWORD*>(lpBuffer + lastEvent)[2] |= MEVT_F_CALLBACK;
            break;
        }
        DWORD* lpEvent = reinterpret_cast<DWORD*>(lpBuffer + written);
        // The three words of a stream event are the delta, a reserved stream id that must be zero,
        // and the event itself.
        lpEvent[0] = (DWORD)total;
        lpEvent[1] = 0;
        lpEvent[2] = word;
        if (paramLength) {
            lpBuffer[written + 12] = status;
            memcpy(lpBuffer + written + 13, image + paramStart, paramLength - 1);
        }
        lastEvent = written;
        written += need;
        m_dwCarryDelta = 0;
        pos += consumed;
        if (endSignal) break;
    }
    m_nReadPos = pos;
    return written;
}

void cMidiStream::Restart(int bLoop)
{
    Lock lock(m_cs);
    RestartLocked(bLoop);
}

void cMidiStream::RestartLocked(int bLoop)
{
    // Stored before the early return, so a call during playback can still switch looping on or
    // off.
    m_bLoop = bLoop;
    if (!HasImage() || m_nState == MIDI_PLAYING) return;
    Check(m_lpOut ? m_lpOut->Restart() : MMSYSERR_INVALHANDLE, "Restart");
    int previous = m_nState;
    m_nState = MIDI_PLAYING;
    // Open or StopLocked has queued the first buffer; this adds a second, so that one can play
    // while the other is refilled. After a pause the buffers are still queued.
    if (previous != MIDI_PAUSED && m_nReadPos < GetImageEnd()) FillBufferLocked();
}

void cMidiStream::Stop(int bPause)
{
    Lock lock(m_cs);
    StopLocked(bPause);
}

void cMidiStream::StopLocked(int bPause)
{
    if (!HasImage()) return;
    if (!bPause) {
        // Must come before the refill below: it returns the queued buffers, and FillBufferLocked
        // gives up on a header that is still in the queue.
        Check(m_lpOut ? m_lpOut->Stop() : MMSYSERR_INVALHANDLE, "Stop");
        m_nState = MIDI_STOPPED;
        m_nReadPos = MIDI_IMAGE_HEADER_SIZE;
        m_dwCarryDelta = 0;
        FillBufferLocked();                     // the first buffer of the next start is ready
    } else if (m_nState == MIDI_PLAYING) {
        Check(m_lpOut ? m_lpOut->Pause() : MMSYSERR_INVALHANDLE, "Pause");
        m_nState = MIDI_PAUSED;
    }
}

void cMidiStream::OnPositionCallback(MIDIHDR* lpHeader)
{
    Lock lock(m_cs);
    // A callback posted before the owner stopped the stream is stale: it must not restart it.
    if (m_nState == MIDI_STOPPED) return;
    // The pointer comes out of a message, so it is compared with the stream's own headers before
    // it is used.
    if (lpHeader != &m_Headers[0] && lpHeader != &m_Headers[1]) return;
    size_t offset = lpHeader->dwOffset;
    if (offset + 12 > (size_t)BUFFER_SIZE) return;
    DWORD word = reinterpret_cast<const DWORD*>(lpHeader->lpData + offset)[2];
    // The mask covers the event type without the callback and long flags, so the flagged end
    // signal still matches.
    bool endOfSong = (word & 0x3F000000) == 0 && !(word & MEVT_F_LONG) && (word & 0xFFFFFF) == MIDI_END_SIGNAL;
    if (endOfSong) {
        // StopLocked rewinds and queues the first buffer. It also leaves the state stopped,
        // without which RestartLocked would return early and the loop would not start.
        StopLocked(0);
        if (m_bLoop) RestartLocked(1);
        ++m_nEndCount;
    } else if (m_nReadPos < GetImageEnd()) {
        FillBufferLocked();
    }
}

unsigned __stdcall cMidiStream::MidiCallbackThread(void* lpArg)
{
    cMidiStream* stream = static_cast<cMidiStream*>(lpArg);
    MSG msg;
    // The loop ends on WM_QUIT, where the result is 0, and on an error, where it is -1. Other
    // messages, such as MM_MOM_DONE and the WM_APP probe from Open, are taken and dropped.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == MM_MOM_POSITIONCB) stream->OnPositionCallback(reinterpret_cast<MIDIHDR*>(msg.lParam));
    }
    return 0;
}

void cMidiPlayer::SetChannelCount(int count)
{
    if (count < 0) count = 0;
    m_vStreams.resize(count);
}

void cMidiPlayer::StopAll(int bPause)
{
    for (auto& stream : m_vStreams)
        if (stream) stream->Stop(bPause);
}

int cMidiPlayer::Play(int channel, const char* path, int bLoop)
{
    StopAll(1);
    // One song plays at a time over all channels. This runs before the checks, so a refused path
    // or channel also ends the song that was playing.
    DeleteAll();
    if (!path || !HasExtension(path, "mid")) return 0;
    if (channel < 0 || channel >= m_vStreams.Count()) return 0;
    m_vStreams[channel].reset(new cMidiStream(path));
    if (!m_vStreams[channel]->HasImage()) return 0;
    m_vStreams[channel]->Restart(bLoop);
    // Tells that the file was accepted and a start was requested; errors of the output go to the
    // report only.
    return 1;
}

void cMidiPlayer::DeleteAll()
{
    // The channels themselves remain, so Play can fill them again. After Clear, Play returns 0
    // until SetChannelCount makes new ones.
    for (auto& stream : m_vStreams) stream.reset();
}

void cMidiPlayer::Clear()
{
    DeleteAll();
    m_vStreams.clear();
}
