// The music manager both programs play music through. It keeps a table of music slots (a file
// name per player and a kind per slot) and a number of channels, chooses the OGG player (cVox,
// Vox.dll) or the MIDI player by the file's extension, does not restart the slot that already
// plays unless forced, and stops the other player whenever one starts. Without Vox.dll it plays
// MIDI only; without any output it stays silent. It never closes the program.
#pragma once
#include "core/MidiStream.h"
#include "core/Vector.h"
#include "core/vox/VoxApi.h"
#include <windows.h>
#include <string>

// The OGG side: Vox.dll loaded by the full path of the program's folder, one decoder per channel.
class cVox {
public:
    cVox() = default;
    ~cVox()                             { Release(); }
    cVox(const cVox&) = delete;
    cVox& operator=(const cVox&) = delete;

    int  Init();
    int  Create(int count);
    int  Play(int channel, const char* path, int bLoop);
    void Stop();
    int  Release();
    bool IsLoaded() const               { return m_lpCreateVox != nullptr; }
    int  GetDecoderCount() const        { return m_vDecoders.Count(); }
    int  GetCurrentChannel() const      { return m_nCurrent; }

private:
    cVector<VoxObject*> m_vDecoders;
    int                 m_nCurrent    = -1;
    HMODULE             m_hModule     = nullptr;
    CreateVoxProc       m_lpCreateVox = nullptr;
};

enum BgmSlotKind    { BGM_KIND_UNDECIDED = 0, BGM_KIND_OGG = 1, BGM_KIND_MIDI = 2 };
enum BgmChannelState { BGM_SILENT = 0, BGM_PLAYING_OGG = 1, BGM_PLAYING_MIDI = 2 };

class cBgmManager {
public:
    cBgmManager() = default;
    ~cBgmManager()                      { Release(); }
    cBgmManager(const cBgmManager&) = delete;
    cBgmManager& operator=(const cBgmManager&) = delete;

    // Every slot starts with the two default names and kind 0. The result is 0 when Vox.dll
    // could not be used; the manager then plays MIDI only.
    int  Init(int channels, const char* defaultOgg, const char* defaultMidi, int slots);
    int  SetChannels(int channels);
    int  SetFile(int slot, const char* path);
    int  Play(int channel, int slot, int bLoop, int bMidiPause, int bForce);
    void Stop();
    void Release();

    bool IsInitialised() const          { return m_bInitialised; }
    int  GetCurrentSlot() const         { return m_nCurrentSlot; }
    int  GetSlotKind(int slot) const    { return m_vKinds.At(slot); }
    int  GetChannelState(int channel) const { return m_vChannels.At(channel); }
    const std::string& GetOggName(int slot) const  { return m_vOggNames.At(slot); }
    const std::string& GetMidiName(int slot) const { return m_vMidiNames.At(slot); }
    cMidiPlayer& GetMidiPlayer()        { return m_cMidi; }
    cVox& GetVox()                      { return m_cVox; }

private:
    bool                 m_bInitialised = false;
    cVox                 m_cVox;
    cVector<std::string> m_vOggNames;
    cMidiPlayer          m_cMidi;
    cVector<std::string> m_vMidiNames;
    int                  m_nCurrentSlot = -1;
    cVector<int>         m_vKinds;          // BgmSlotKind per slot
    cVector<int>         m_vChannels;       // BgmChannelState per channel
};
