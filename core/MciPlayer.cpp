// MCI slots: open, change, play, pause and stop, and the preview of a file by its extension.
#include "core/MciPlayer.h"
#include "core/Path.h"
#include "core/Report.h"
#include <cstring>

cMciPlayer::cMciPlayer() {}

// Once m_bOpen is false, Open, Change and Play return TRUE without doing anything.
void cMciPlayer::Close()
{
    CloseAll();
    m_bOpen = false;
}

// The slot's own strings supply the names, so they must be set beforehand. On failure the block is
// zeroed again, and a device id of 0 marks the slot as closed.
BOOL cMciPlayer::OpenSlot(Slot& slot)
{
    slot.cParms = MCI_OPEN_PARMSA{};
    slot.cParms.lpstrDeviceType = slot.strType.c_str();
    slot.cParms.lpstrElementName = slot.strElement.c_str();
    if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, (DWORD_PTR)&slot.cParms) == 0) return TRUE;
    slot.cParms = MCI_OPEN_PARMSA{};
    return FALSE;
}

// A slot with device id 0 gets no command. The block is cleared even when the close fails, so the
// slot counts as closed either way; index serves only the log.
void cMciPlayer::CloseSlot(Slot& slot, int index)
{
    MCI_GENERIC_PARMS generic = {};
    if (slot.cParms.wDeviceID && mciSendCommandA(slot.cParms.wDeviceID, MCI_CLOSE, 0, (DWORD_PTR)&generic) != 0)
        WriteECF("MCI_CLOSE失敗！ %d", index);
    slot.cParms = MCI_OPEN_PARMSA{};
}

BOOL cMciPlayer::Open(const char* deviceType, const char* const* elements)
{
    if (!m_bOpen) return TRUE;
    CloseAll();
    for (const char* const* element = elements; element && *element; ++element) {
        // A slot is added even if its device then fails to open, so slot numbers keep matching
        // positions in the null-terminated elements list.
        m_vSlots.push_back(Slot{ MCI_OPEN_PARMSA{}, deviceType ? deviceType : "", *element });
        OpenSlot(m_vSlots.back());
    }
    m_nCurrent = -1;
    return TRUE;
}

BOOL cMciPlayer::Change(int slot, const char* deviceType, const char* element)
{
    if (!m_bOpen) return TRUE;
    if (slot < 0 || slot >= m_vSlots.Count() || !deviceType || !element) return FALSE;
    // Stops the current sound while its device id is still known; the closing below clears it.
    Stop(0);
    if (strcmp(deviceType, "sequencer") != 0) {
        CloseSlot(m_vSlots[slot], slot);
    } else {
        // The sequencer is one device: every slot lets go of it.
        for (int i = 0; i < m_vSlots.Count(); ++i) CloseSlot(m_vSlots[i], i);
    }
    Slot& target = m_vSlots[slot];
    target.strType = deviceType;
    target.strElement = element;
    // If this fails, the slot keeps the new names but has no open device.
    if (OpenSlot(target)) return TRUE;
    WriteECF("ChangeSound失敗！ %s", element);
    return FALSE;
}

BOOL cMciPlayer::Play(HWND hNotify, int slot, int bNotify, int bResume, DWORD dwStart)
{
    if (!m_bOpen) return TRUE;
    if (slot < 0 || slot >= m_vSlots.Count()) return FALSE;
    if (m_nCurrent >= 0) Stop(0);
    MCI_PLAY_PARMS parms = {};
    parms.dwCallback = (DWORD_PTR)hNotify;
    parms.dwFrom = dwStart;
    // Without MCI_FROM the device ignores dwFrom and goes on from its present position, so dwStart
    // counts only when bResume is 0.
    DWORD flags = bResume ? 0 : MCI_FROM;
    if (bNotify) flags |= MCI_NOTIFY;
    MCIERROR result = mciSendCommandA(m_vSlots[slot].cParms.wDeviceID, MCI_PLAY, flags, (DWORD_PTR)&parms);
    // Recorded whatever the result, so that the next Stop or Play addresses this slot.
    m_nCurrent = slot;
    return result == 0;
}

// Pausing keeps the position, while a full stop also seeks back to the start. Both set m_nCurrent
// to -1, so a following Play with bResume does not call Stop first and the paused position
// survives.
void cMciPlayer::Stop(int bPause)
{
    if (!m_bOpen || m_nCurrent < 0 || m_nCurrent >= m_vSlots.Count()) {
        m_nCurrent = -1;
        return;
    }
    MCIDEVICEID id = m_vSlots[m_nCurrent].cParms.wDeviceID;
    // Every command gets its parameter block, none asked to notify: a device may refuse a command
    // without one (Wine's wave device does not seek), and the preview would not start over.
    MCI_GENERIC_PARMS generic = {};
    if (!bPause) {
        MCIERROR result = mciSendCommandA(id, MCI_STOP, 0, (DWORD_PTR)&generic);
        WriteECF(result == 0 ? "Stop成功！ mr = %8x stop =%d" : "Stop失敗！ mr = %8x stop =%d", (unsigned)result, m_nCurrent);
        MCI_SEEK_PARMS seek = {};
        mciSendCommandA(id, MCI_SEEK, MCI_SEEK_TO_START, (DWORD_PTR)&seek);
    } else {
        mciSendCommandA(id, MCI_PAUSE, 0, (DWORD_PTR)&generic);
    }
    m_nCurrent = -1;
}

void cMciPlayer::CloseAll()
{
    for (int i = 0; i < m_vSlots.Count(); ++i) CloseSlot(m_vSlots[i], i);
    m_vSlots.clear();
    m_nCurrent = -1;
}

BOOL ChangeSound(cMciPlayer& player, int slot, const char* deviceType, const char* element)
{
    return player.Change(slot, deviceType, element);
}

// Picks the device by extension, accepting it only in all lower or all upper case: "mid" and "MID"
// pass, "Mid" returns FALSE. For a sequencer file the caller's path is rewritten in place with the
// extension "mid", so it must be a writable buffer. Only the sequencer is asked to notify hNotify
// at the end.
BOOL PlaySoundFile(HWND hNotify, cMciPlayer& player, int slot, char* path, DWORD dwStart)
{
    if (!player.IsOpen()) return TRUE;
    std::string extension;
    if (!path || !GetExtension(extension, path)) return FALSE;
    const char* type;
    int notify;
    if (extension == "mid" || extension == "MID") {
        ChangeExtension(path, path, "mid");
        type = "sequencer";
        notify = 1;
    } else if (extension == "wav" || extension == "WAV") {
        type = "waveaudio";
        notify = 0;
    } else {
        return FALSE;
    }
    if (!ChangeSound(player, slot, type, path)) return FALSE;
    // TRUE means that the slot opened the file; the result of Play is not part of it.
    player.Play(hNotify, slot, notify, 0, dwStart);
    return TRUE;
}
