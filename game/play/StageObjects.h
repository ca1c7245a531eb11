// The stage's drawn objects besides characters, items and shots: message windows, sprite
// effects and pictures, each reporting from Draw when it has finished; the progress record of a
// running effect; and the surfaces of pictures and message windows.
#pragma once
#include "game/engine/Surface.h"

// The progress of a character effect or of the stage's screen effect.
struct cEffectState {
    int    nNumber = 0;                 // effect record; 0 = none
    int    nKind = 0;
    int    nParams[5] = {};             // p1 the time in tenths of a second
    double dValue = 0, dStep = 0;
    double dValue2 = 0;
    int    nInt1 = 0, nInt2 = 0;
    int    nPhase = 0;

    void Reset()                        { *this = cEffectState(); }
    // Advances the value from from to to; 1 when the effect has ended.
    int  Progress(double dFrom, double dTo);
};

// Prepare the state of character effect or screen effect record n, the reversed form with its start
// and end exchanged.
void SetupCharaEffect(cEffectState& state, int nRecord, int bReversed);
void SetupScrEffect(cEffectState& state, int nRecord, int bReversed);
// The prepared states of every record, in the normal and the reversed form.
extern cVector<cEffectState> g_vCharaEffectStates, g_vCharaEffectStatesReversed;
extern cVector<cEffectState> g_vScrEffectStates, g_vScrEffectStatesReversed;

class cMessageWindow {
public:
    // 1 when the window has finished and must be removed.
    int Draw(DDSURFACEDATA* lpDst, int bPaused);
};

class cEffect {
public:
    int Draw(DDSURFACEDATA* lpDst, int bPaused);
};

class cPicture {
public:
    int Draw(DDSURFACEDATA* lpDst, int bPaused);
    int nDepth = 0;                     // 0 behind the characters, 1 in front
};

// Surfaces of the picture and message-window commands, with their creation records.
extern cSurfaceList            g_lPictureSurfaces;
extern cList<DDBITMAPDATA>     g_lPictureEntries;
extern cSurfaceList            g_lMessageSurfaces;
extern cList<DDBITMAPDATA>     g_lMessageEntries;
