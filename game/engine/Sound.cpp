// DirectSound set-up, WAVE files, sounds with duplicate buffers, play and volume.
#include "game/engine/Sound.h"
#include "core/Report.h"
#include <cstring>
#include <new>
#include <set>
#include <string>

namespace {

// Loads sounds into DirectSound buffers and plays them in turn, with s_lpDS as the switch that
// DS_Init sets and DS_UnInit clears. DS_LoadSounds remembers the caller's two vectors and makes
// the sounds through DS_CreateSound, which reads the file into buffer 0 with DS_LoadWave and
// duplicates that buffer for the rest. Afterwards BufferAt stands between the buffers and DS_Play,
// DS_SetVolume and DS_GetVolume, turning an unusable sound or index into a null that they skip.
const LONG VOLUME_MIN = DSBVOLUME_MIN;   // -10000
const LONG VOLUME_MAX = DSBVOLUME_MAX;   // 0

IDirectSound*         s_lpDS;
IDirectSoundBuffer*   s_lpPrimary;
HWND                  s_hWnd;
// Borrowed from the caller of DS_LoadSounds; the vector must stay alive until DS_UnInit has
// released its sounds.
cVector<DSSOUNDDATA>* s_lpSounds;
cVector<DSSOUNDENTRY>* s_lpTable;

// The sound files already named in the report log as unreadable: each is named once a run.
std::set<std::string> s_ReportedFiles;

LONG ClampVolume(LONG lVolume) { return lVolume < VOLUME_MIN ? VOLUME_MIN : lVolume > VOLUME_MAX ? VOLUME_MAX : lVolume; }

// dwCount stays 0 until a sound is complete, so the range test also shuts out one whose creation
// failed.
IDirectSoundBuffer* BufferAt(DSSOUNDDATA* lpSound, int nBuffer)
{
    if (!s_lpDS || !lpSound || !lpSound->lplpBuffers || nBuffer < 0 || (DWORD)nBuffer >= lpSound->dwCount) return nullptr;
    return lpSound->lplpBuffers[nBuffer];
}

// Releases the buffers a failed creation made and leaves the sound silent.
void AbandonSound(DSSOUNDDATA* lpSound, int nMade)
{
    // Duplicates go before buffer 0. The pointer array itself is kept, and DS_ReleaseSound frees
    // it.
    for (int i = nMade - 1; i >= 0; --i) {
        if (lpSound->lplpBuffers[i]) lpSound->lplpBuffers[i]->Release();
        lpSound->lplpBuffers[i] = nullptr;
    }
    lpSound->dwCount = 0;
}

} // namespace

BOOL ReadWaveFile(const char* lpPath, WAVEDATA* lpWave)
{
    // Cleared first so that FreeWaveFile can run after a failure at any step.
    memset(lpWave, 0, sizeof(*lpWave));
    HMMIO hFile = mmioOpenA(const_cast<char*>(lpPath), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (!hFile) return FALSE;
    BOOL bOk = FALSE;
    MMCKINFO riff = {}, chunk = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(hFile, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR &&
        mmioDescend(hFile, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR && chunk.cksize >= 16) {
        // A plain PCM format chunk may have 16 bytes, without cbSize, and longer ones are cut to
        // the 18 of WAVEFORMATEX; mmioAscend then skips what was not read, so the search for the
        // data chunk starts at the right place.
        LONG nFormat = (LONG)std::min<DWORD>(chunk.cksize, sizeof(WAVEFORMATEX));
        if (mmioRead(hFile, (HPSTR)&lpWave->wfx, nFormat) == nFormat && lpWave->wfx.wFormatTag == WAVE_FORMAT_PCM &&
            mmioAscend(hFile, &chunk, 0) == MMSYSERR_NOERROR) {
            lpWave->wfx.cbSize = 0;
            chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
            if (mmioDescend(hFile, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR && chunk.cksize > 0) {
                // The size a file claims is trusted only as far as the file really goes.
                LONG nEnd = mmioSeek(hFile, 0, SEEK_END);
                LONG nLeft = nEnd - (LONG)chunk.dwDataOffset;
                mmioSeek(hFile, (LONG)chunk.dwDataOffset, SEEK_SET);
                // A chunk claiming 10000 bytes with 4000 left in the file gives 4000; with nothing
                // left, no memory is taken and the read fails.
                DWORD dwSize = std::min<DWORD>(chunk.cksize, nLeft > 0 ? (DWORD)nLeft : 0);
                lpWave->lpData = dwSize ? new (std::nothrow) BYTE[dwSize] : nullptr;
                if (lpWave->lpData && mmioRead(hFile, (HPSTR)lpWave->lpData, (LONG)dwSize) == (LONG)dwSize) {
                    lpWave->dwSize = dwSize;
                    bOk = TRUE;
                }
            }
        }
    }
    mmioClose(hFile, 0);
    if (!bOk) FreeWaveFile(lpWave);
    return bOk;
}

void FreeWaveFile(WAVEDATA* lpWave)
{
    delete[] lpWave->lpData;
    lpWave->lpData = nullptr;
}

BOOL DS_Init(HWND hWnd, DWORD dwRate, WORD wBits, WORD wChannels)
{
    // A step that fails leaves no DirectSound behind: every operation then does nothing.
    auto fail = [](const char* lpText) {
        // DS_UnInit releases whatever was made so far, which is why a failed creation nulls its
        // pointer before coming here.
        WriteECF("%s", lpText);
        DS_UnInit();
        return FALSE;
    };
    if (FAILED(DirectSoundCreate(nullptr, &s_lpDS, nullptr))) {
        s_lpDS = nullptr;
        return fail("DIRECTSOUNDCREATE_ERR!");
    }
    // Priority level is needed for SetFormat on the primary buffer below.
    if (FAILED(s_lpDS->SetCooperativeLevel(hWnd, DSSCL_PRIORITY))) return fail("SETCOOPERATIVELEVEL_ERR!");
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
    if (FAILED(s_lpDS->CreateSoundBuffer(&desc, &s_lpPrimary, nullptr))) {
        s_lpPrimary = nullptr;
        return fail("CREATESOUNDBUFFER_ERR!");
    }
    WAVEFORMATEX wfx = {};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = wChannels;
    wfx.nSamplesPerSec = dwRate;
    wfx.nBlockAlign = (WORD)(wChannels * wBits / 8);
    wfx.nAvgBytesPerSec = dwRate * wfx.nBlockAlign;
    wfx.wBitsPerSample = wBits;
    wfx.cbSize = 0;
    s_lpPrimary->SetFormat(&wfx);
    s_hWnd = hWnd;
    s_lpSounds = nullptr;
    s_lpTable = nullptr;
    return TRUE;
}

void DS_UnInit()
{
    // Sounds go before the device: DS_ReleaseSound returns at once when s_lpDS is null.
    if (s_lpSounds)
        for (DSSOUNDDATA& sound : *s_lpSounds) DS_ReleaseSound(&sound);
    s_lpSounds = nullptr;
    s_lpTable = nullptr;
    if (s_lpPrimary) s_lpPrimary->Release();
    s_lpPrimary = nullptr;
    if (s_lpDS) s_lpDS->Release();
    s_lpDS = nullptr;
}

int DS_LoadSounds(cVector<DSSOUNDDATA>& vSounds, cVector<DSSOUNDENTRY>& vTable, LONG lVolume)
{
    // Without DirectSound nothing is registered: DS_UnInit would otherwise walk a list that its
    // owner may have freed long before, for sounds that were never made.
    if (!s_lpDS) return 1;
    s_lpSounds = &vSounds;
    s_lpTable = &vTable;
    for (int i = 0; i < vSounds.Count(); ++i) {
        // A non-null array means loaded or already tried: a sound whose file failed keeps its
        // array, so a repeated call does not try it again.
        if (vSounds[i].lplpBuffers) continue;
        const DSSOUNDENTRY& entry = vTable.At(i);
        // A non-zero lVolume overrides the table's volume. The result is ignored so that one bad
        // file does not stop the rest.
        DS_CreateSound(&vSounds[i], entry.szFileName, entry.nBuffers, lVolume ? lVolume : entry.lVolume);
    }
    return 1;
}

BOOL DS_CreateSound(DSSOUNDDATA* lpSound, const char* lpPath, int nBuffers, LONG lVolume)
{
    if (!s_lpDS) return TRUE;
    if (nBuffers < 1) nBuffers = 1;
    // Forgets earlier contents without releasing them, so the sound must be new or released.
    memset(lpSound, 0, sizeof(*lpSound));
    lpSound->lplpBuffers = new (std::nothrow) IDirectSoundBuffer*[nBuffers]();
    if (!lpSound->lplpBuffers) {
        WriteECF("%sのメモリ確保失敗！", lpPath);
        return FALSE;
    }
    if (!DS_LoadWave(&lpSound->lplpBuffers[0], lpPath)) return FALSE;
    for (int i = 1; i < nBuffers; ++i) {
        if (!DS_DuplicateBuffer(&lpSound->lplpBuffers[i], lpSound->lplpBuffers[0])) {
            WriteECF("%sのメモリ共用バッファの生成失敗！", lpPath);
            AbandonSound(lpSound, i);
            return FALSE;
        }
    }
    // Set before the volume loop, because DS_SetVolume reaches buffers through BufferAt, which
    // refuses indexes from dwCount up.
    lpSound->dwCount = (DWORD)nBuffers;
    strncpy(lpSound->szFileName, lpPath, sizeof(lpSound->szFileName) - 1);
    if (lVolume != 0)
        for (int i = 0; i < nBuffers; ++i) DS_SetVolume(lpSound, i, lVolume, FALSE);
    return TRUE;
}

void DS_ReleaseSound(DSSOUNDDATA* lpSound)
{
    if (!s_lpDS || !lpSound || !lpSound->lplpBuffers) return;
    AbandonSound(lpSound, (int)lpSound->dwCount);
    delete[] lpSound->lplpBuffers;
    lpSound->lplpBuffers = nullptr;
}

BOOL DS_LoadWave(IDirectSoundBuffer** lplpBuffer, const char* lpPath)
{
    if (!s_lpDS) return TRUE;
    WAVEDATA wave;
    if (!ReadWaveFile(lpPath, &wave)) {
        WriteECF("%s読み込み失敗！", lpPath);
        // An entry that names no file is a sound left out, not a fault of the author's files.
        if (lpPath && *lpPath && s_ReportedFiles.insert(lpPath).second)
            WriteReport("Wave %s ファイルが読めません", lpPath);
        return FALSE;
    }
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                   DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = wave.dwSize;
    desc.lpwfxFormat = &wave.wfx;
    if (FAILED(s_lpDS->CreateSoundBuffer(&desc, lplpBuffer, nullptr))) {
        *lplpBuffer = nullptr;
        WriteECF("%s生成失敗！", lpPath);
        FreeWaveFile(&wave);
        return FALSE;
    }
    void* lpPart1 = nullptr;
    void* lpPart2 = nullptr;
    DWORD dwSize1 = 0, dwSize2 = 0;
    if (SUCCEEDED((*lplpBuffer)->Lock(0, 0, &lpPart1, &dwSize1, &lpPart2, &dwSize2, DSBLOCK_ENTIREBUFFER))) {
        // The lock covers the whole buffer from offset 0, so it does not wrap and the data fits in
        // the first part.
        memcpy(lpPart1, wave.lpData, std::min(dwSize1, wave.dwSize));
        (*lplpBuffer)->Unlock(lpPart1, dwSize1, lpPart2, dwSize2);
    }
    FreeWaveFile(&wave);
    return TRUE;
}

BOOL DS_DuplicateBuffer(IDirectSoundBuffer** lplpBuffer, IDirectSoundBuffer* lpSource)
{
    if (!s_lpDS) return TRUE;
    if (FAILED(s_lpDS->DuplicateSoundBuffer(lpSource, lplpBuffer))) {
        *lplpBuffer = nullptr;
        return FALSE;
    }
    return TRUE;
}

void DS_Play(DSSOUNDDATA* lpSound, DWORD dwFlags)
{
    IDirectSoundBuffer* lpBuffer = BufferAt(lpSound, (int)(lpSound ? lpSound->dwNext : 0));
    if (!lpBuffer) return;
    // The buffer may still be sounding from its last turn: with 3 buffers the fourth play cuts off
    // the first and starts it again.
    lpBuffer->Stop();
    lpBuffer->SetCurrentPosition(0);
    lpBuffer->Play(0, 0, dwFlags);
    if (++lpSound->dwNext >= lpSound->dwCount) lpSound->dwNext = 0;
}

LONG DS_SetVolume(DSSOUNDDATA* lpSound, int nBuffer, LONG lVolume, BOOL bRelative)
{
    IDirectSoundBuffer* lpBuffer = BufferAt(lpSound, nBuffer);
    if (!lpBuffer) return 0;
    if (bRelative) lVolume += DS_GetVolume(lpSound, nBuffer);
    // A volume of -9500 changed by -1000 is held at -10000, and that is what is returned.
    lVolume = ClampVolume(lVolume);
    lpBuffer->SetVolume(lVolume);
    return lVolume;
}

LONG DS_GetVolume(DSSOUNDDATA* lpSound, int nBuffer)
{
    // Answers 0 for a missing buffer, the same value as full volume.
    IDirectSoundBuffer* lpBuffer = BufferAt(lpSound, nBuffer);
    LONG lVolume = 0;
    if (lpBuffer) lpBuffer->GetVolume(&lVolume);
    return lVolume;
}

void DS_PlayOnKeys(const void* lpInput, int nWhich, int nIndex)
{
    if (!s_lpDS || !s_lpSounds || !lpInput) return;
    WORD wDirections = *(const WORD*)lpInput;
    // The two tests are independent: with nWhich 3 and left and up held together (5), the sound is
    // started twice, on successive buffers if it has several.
    if ((nWhich & 1) && (wDirections & (1 | 2))) DS_Play(&s_lpSounds->At(nIndex), 0);
    if ((nWhich & 2) && (wDirections & (4 | 8))) DS_Play(&s_lpSounds->At(nIndex), 0);
}
