// Music slots played as OGG through Vox.dll or as MIDI streams.
#include "core/BgmManager.h"
#include "core/Path.h"
#include "core/Report.h"
#include <cstring>

namespace {

// The full path of a file in the program's own folder: Vox.dll is never looked up by search order.
bool MakeProgramFolderPath(char* target, const char* name)
{
    char module[MAX_PATH];
    // A path that does not fit is cut and reported as the buffer's full size, so n >=
    // sizeof(module) means failure.
    DWORD n = GetModuleFileNameA(nullptr, module, sizeof(module));
    if (n == 0 || n >= sizeof(module)) return false;
    GetDirectoryPart(module);
    // snprintf returns the length the whole path needs, so MAX_PATH or more means it was cut.
    return snprintf(target, MAX_PATH, "%s%s", module, name) < MAX_PATH;
}

} // namespace

int cVox::Init()
{
    // A second Init must not lose the module handle it holds, and the null m_lpCreateVox makes the
    // test below speak for this load alone.
    Release();
    char path[MAX_PATH];
    if (MakeProgramFolderPath(path, VOX_DLL_NAME)) m_hModule = LoadLibraryA(path);
    if (m_hModule) m_lpCreateVox = reinterpret_cast<CreateVoxProc>(reinterpret_cast<void*>(GetProcAddress(m_hModule, VOX_CREATE_EXPORT)));
    if (m_lpCreateVox) return 1;
    // A DLL without the export is of no use and is unloaded at once; IsLoaded stays false.
    if (m_hModule) FreeLibrary(m_hModule);
    m_hModule = nullptr;
    ErrorBoxF("oggの初期化に失敗！");
    return 0;
}

int cVox::Create(int count)
{
    // Must come before the decoders are released, since Stop calls into the one that m_nCurrent
    // names.
    Stop();
    for (VoxObject* decoder : m_vDecoders)
        if (decoder) decoder->lpOps->lpRelease(decoder);
    m_vDecoders.clear();
    // No channels is a success as long as the DLL is loaded.
    if (!m_lpCreateVox || count <= 0) return m_lpCreateVox != nullptr;
    // Null entries first: if a decoder cannot be made, the ones after it stay null, which Play,
    // Stop and Release skip.
    m_vDecoders.assign(count, nullptr);
    for (VoxObject*& decoder : m_vDecoders) {
        decoder = m_lpCreateVox();
        if (!decoder || !decoder->lpOps) {
            decoder = nullptr;
            OutOfMemory();
            return 0;
        }
    }
    return 1;
}

int cVox::Play(int channel, const char* path, int bLoop)
{
    if (!path || !path[0]) return 0;
    if (channel < 0 || channel >= m_vDecoders.Count() || !m_vDecoders[channel]) return 0;
    // One decoder sounds at a time, whatever its channel. It stops before the new file is opened,
    // so a file that fails to open leaves silence.
    Stop();
    VoxObject* decoder = m_vDecoders[channel];
    decoder->lpOps->lpClose(decoder);
    if (!decoder->lpOps->lpOpen(decoder, path)) {
        m_nCurrent = -1;
        return 0;
    }
    decoder->lpOps->lpSetLoop(decoder, bLoop ? VOX_LOOP_ENDLESS : 0);
    decoder->lpOps->lpPlay(decoder);
    m_nCurrent = channel;
    return 1;
}

void cVox::Stop()
{
    if (m_nCurrent < 0 || m_nCurrent >= m_vDecoders.Count()) {
        m_nCurrent = -1;
        return;
    }
    VoxObject* decoder = m_vDecoders[m_nCurrent];
    if (decoder) decoder->lpOps->lpStop(decoder);
    m_nCurrent = -1;
}

int cVox::Release()
{
    // The decoders come from the DLL, so they are released while it is still loaded; FreeLibrary
    // follows below.
    for (VoxObject* decoder : m_vDecoders)
        if (decoder) decoder->lpOps->lpRelease(decoder);
    m_vDecoders.clear();
    m_nCurrent = -1;
    m_lpCreateVox = nullptr;
    if (!m_hModule) return 0;
    int result = FreeLibrary(m_hModule) ? 1 : 0;
    m_hModule = nullptr;
    return result;
}

int cBgmManager::Init(int channels, const char* defaultOgg, const char* defaultMidi, int slots)
{
    // Set before SetChannels is called, which would otherwise return without doing anything.
    m_bInitialised = true;
    m_cMidi.Clear();
    int result = m_cVox.Init();
    if (!result) WriteEC("m_Vox.Init失敗！");
    // After m_cVox.Init, because decoders are made only when the DLL is loaded.
    SetChannels(channels);
    if (slots < 0) slots = 0;
    m_vOggNames.assign(slots, defaultOgg ? defaultOgg : "");
    m_vMidiNames.assign(slots, defaultMidi ? defaultMidi : "");
    m_vKinds.assign(slots, BGM_KIND_UNDECIDED);
    m_nCurrentSlot = -1;
    return result;
}

int cBgmManager::SetChannels(int channels)
{
    if (!m_bInitialised) return 1;
    if (channels < 0) channels = 0;
    m_cMidi.SetChannelCount(channels);
    m_vChannels.assign(channels, BGM_SILENT);
    if (m_cVox.IsLoaded()) m_cVox.Create(channels);
    return 1;
}

int cBgmManager::SetFile(int slot, const char* path)
{
    if (!m_bInitialised) return 1;
    std::string& ogg = m_vOggNames.At(slot);
    std::string& midi = m_vMidiNames.At(slot);
    int& kind = m_vKinds.At(slot);
    std::string extension;
    // A null path or one without an extension empties the slot: both names go, and the kind is
    // undecided again.
    if (!path || !GetExtension(extension, path)) {
        ogg.clear();
        midi.clear();
        kind = BGM_KIND_UNDECIDED;
        return 0;
    }
    // Only all-lower or all-upper spellings match; "Mid" falls through to the undecided case at
    // the end.
    if (extension == "mid" || extension == "MID") {
        midi = path;
        ChangeExtension(midi, "mid");
        kind = BGM_KIND_MIDI;
        return 1;
    }
    if (extension == "ogg" || extension == "OGG") {
        // The slot's MIDI name keeps its old value, but the kind keeps Play from using it.
        ogg = path;
        kind = BGM_KIND_OGG;
        return 1;
    }
    // Both players get the same path, and Play finds out which one can open it. The 0 tells the
    // caller that the kind is still open, not that the slot is empty.
    ogg = midi = path;
    kind = BGM_KIND_UNDECIDED;
    return 0;
}

int cBgmManager::Play(int channel, int slot, int bLoop, int bMidiPause, int bForce)
{
    if (!m_bInitialised || (slot == m_nCurrentSlot && !bForce)) return 1;
    m_nCurrentSlot = slot;
    int kind = m_vKinds.At(slot);
    int& state = m_vChannels.At(channel);
    // OGG goes first for an undecided slot; a MIDI slot skips it without calling cVox at all.
    if (kind != BGM_KIND_MIDI && m_cVox.Play(channel, m_vOggNames.At(slot).c_str(), bLoop)) {
        state = BGM_PLAYING_OGG;
        // Only an undecided slot may keep the MIDI song paused beside the OGG one.
        m_cMidi.StopAll(kind == BGM_KIND_UNDECIDED && bMidiPause ? 1 : 0);
        return 1;
    }
    // Reached by MIDI slots and by undecided ones whose OGG would not play. An OGG slot that
    // failed goes straight on to silence.
    if (kind != BGM_KIND_OGG && m_cMidi.Play(channel, m_vMidiNames.At(slot).c_str(), bLoop)) {
        state = BGM_PLAYING_MIDI;
        // For a MIDI slot cVox.Play was never called, so an OGG song from an earlier slot may
        // still be sounding.
        m_cVox.Stop();
        return 1;
    }
    state = BGM_SILENT;
    // Forgetting the slot lets the next request for it try again; otherwise the test at the top
    // would answer 1 without playing.
    m_nCurrentSlot = -1;
    m_cVox.Stop();
    m_cMidi.StopAll(0);
    return 0;
}

void cBgmManager::Stop()
{
    if (!m_bInitialised) return;
    m_cMidi.StopAll(0);
    m_cVox.Stop();
}

void cBgmManager::Release()
{
    if (!m_bInitialised) return;
    m_cVox.Release();
    m_cMidi.Clear();
    m_vChannels.clear();
    // Makes a second Release, such as the destructor's, do nothing. The name and kind tables stay
    // filled until Init assigns them anew.
    m_bInitialised = false;
}
