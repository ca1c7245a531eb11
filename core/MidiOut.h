// cMidiOut: one opened MIDI stream output. The stream player talks only to this interface; it is
// served by the platform's stream API when a MIDI output device exists, and otherwise by a
// software clock that takes the queued buffers, plays their events into nothing at the song's
// tempo and sends the same MM_MOM_POSITIONCB and MM_MOM_DONE messages to the callback thread, so
// refill, end of song and looping run the same way without a device.
#pragma once
#include <windows.h>
#include <mmsystem.h>
#include <memory>

class cMidiOut {
public:
    virtual ~cMidiOut() = default;
    virtual MMRESULT Property(LPBYTE lpData, DWORD dwFlags) = 0;
    virtual MMRESULT PrepareHeader(MIDIHDR* lpHeader) = 0;
    virtual MMRESULT UnprepareHeader(MIDIHDR* lpHeader) = 0;
    virtual MMRESULT Out(MIDIHDR* lpHeader) = 0;
    virtual MMRESULT Restart() = 0;
    virtual MMRESULT Stop() = 0;
    virtual MMRESULT Pause() = 0;
    virtual MMRESULT Reset() = 0;
    virtual MMRESULT Close() = 0;
    virtual bool IsSoftware() const = 0;
};

// Opens a stream on the MIDI mapper with callbacks to the thread, or on the software clock when
// the machine has no MIDI output device. The result is the platform's error code of the open.
MMRESULT OpenMidiOut(std::unique_ptr<cMidiOut>& out, DWORD dwCallbackThreadId);
MMRESULT OpenSoftwareMidiOut(std::unique_ptr<cMidiOut>& out, DWORD dwCallbackThreadId);
