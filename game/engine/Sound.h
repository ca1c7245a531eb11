// Sound effects on DirectSound: every sound is a static buffer loaded once from a PCM WAVE file,
// with duplicates that share its data so that it can sound over itself; each play takes the next
// buffer in turn. Without a DirectSound object every operation does nothing.
#pragma once
#include "core/Vector.h"
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

// One sound.
struct DSSOUNDDATA {
    char                 szFileName[260];
    IDirectSoundBuffer** lplpBuffers;   // buffer 0 holds the data, the others duplicate it
    DWORD                dwCount;
    DWORD                dwNext;        // the buffer the next play uses
};

// A row of the sound table: where a sound comes from.
struct DSSOUNDENTRY {
    char szFileName[260];
    int  nBuffers;
    LONG lVolume;                       // hundredths of a decibel; 0 leaves the buffers as created
    int  nReserved;
};

// A WAVE file read into memory.
struct WAVEDATA {
    WAVEFORMATEX wfx;
    BYTE*        lpData;
    DWORD        dwSize;                // bytes
};

BOOL ReadWaveFile(const char* lpPath, WAVEDATA* lpWave);
void FreeWaveFile(WAVEDATA* lpWave);

BOOL DS_Init(HWND hWnd, DWORD dwRate, WORD wBits, WORD wChannels);
void DS_UnInit();
int  DS_LoadSounds(cVector<DSSOUNDDATA>& vSounds, cVector<DSSOUNDENTRY>& vTable, LONG lVolume);
BOOL DS_CreateSound(DSSOUNDDATA* lpSound, const char* lpPath, int nBuffers, LONG lVolume);
void DS_ReleaseSound(DSSOUNDDATA* lpSound);
BOOL DS_LoadWave(IDirectSoundBuffer** lplpBuffer, const char* lpPath);
BOOL DS_DuplicateBuffer(IDirectSoundBuffer** lplpBuffer, IDirectSoundBuffer* lpSource);
void DS_Play(DSSOUNDDATA* lpSound, DWORD dwFlags);
LONG DS_SetVolume(DSSOUNDDATA* lpSound, int nBuffer, LONG lVolume, BOOL bRelative);
LONG DS_GetVolume(DSSOUNDDATA* lpSound, int nBuffer);
// The menu cursor sound: lpInput starts with the 16-bit direction bits (1 left, 2 right, 4 up,
// 8 down); bit 0 of nWhich plays on left or right, bit 1 on up or down.
void DS_PlayOnKeys(const void* lpInput, int nWhich, int nIndex);
