// The editor's previews of sound effects and music files through the platform's media control
// interface: a small array of open MCI devices (slots), one of which plays at a time, and
// PlaySoundFile, which chooses the device type by the file's extension.
#pragma once
#include "core/Vector.h"
#include <windows.h>
#include <mmsystem.h>
#include <string>

class cMciPlayer {
public:
    cMciPlayer();
    ~cMciPlayer()                       { Close(); }
    cMciPlayer(const cMciPlayer&) = delete;
    cMciPlayer& operator=(const cMciPlayer&) = delete;

    void Close();
    // Opens one slot per element name of the list, which ends with a null entry.
    BOOL Open(const char* deviceType, const char* const* elements);
    BOOL Change(int slot, const char* deviceType, const char* element);
    BOOL Play(HWND hNotify, int slot, int bNotify, int bResume, DWORD dwStart);
    void Stop(int bPause);
    void CloseAll();

    bool IsOpen() const                 { return m_bOpen; }
    int  GetCurrentSlot() const         { return m_nCurrent; }
    int  GetSlotCount() const           { return m_vSlots.Count(); }
    MCIDEVICEID GetDeviceId(int slot) const { return slot >= 0 && slot < m_vSlots.Count() ? m_vSlots[slot].cParms.wDeviceID : 0; }

private:
    // One slot: the open record and the texts it points at, which the slot keeps itself.
    struct Slot {
        MCI_OPEN_PARMSA cParms;
        std::string     strType;
        std::string     strElement;
    };
    BOOL OpenSlot(Slot& slot);
    static void CloseSlot(Slot& slot, int index);

    bool          m_bOpen    = true;
    cVector<Slot> m_vSlots;
    int           m_nCurrent = -1;
};

BOOL ChangeSound(cMciPlayer& player, int slot, const char* deviceType, const char* element);
// Plays a WAVE or MIDI file in the slot; a MID extension is rewritten as mid in the caller's
// buffer (MAX_PATH bytes). TRUE when playback started or the player is closed.
BOOL PlaySoundFile(HWND hNotify, cMciPlayer& player, int slot, char* path, DWORD dwStart);
