// The stage's drawn objects besides characters, items and shots: message windows, sprite
// effects and pictures; the progress record of a running effect; the screen colour change; the
// wait record of a command that holds the game; and the surfaces of pictures and message windows.
// The play step advances the objects once per frame (Advance: true when the object has finished
// and goes); drawing only draws them.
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
// Starts character effect record n (0: none) on the state with its run type and loop switch.
void StartCharaEffect(cEffectState& state, int nRecord, int nRunType, int bLoop);
// The prepared states of every record, in the normal and the reversed form.
extern cVector<cEffectState> g_vCharaEffectStates, g_vCharaEffectStatesReversed;
extern cVector<cEffectState> g_vScrEffectStates, g_vScrEffectStatesReversed;

class cMessageWindow {
public:
    // A frame of the window's life; true when it has finished and goes.
    bool Advance();
    void Draw(DDSURFACEDATA* lpDst);
};

class cEffect {
public:
    bool Advance();
    void Draw(DDSURFACEDATA* lpDst);
};

class cPicture {
public:
    bool Advance();
    void Draw(DDSURFACEDATA* lpDst);
    int nDepth = 0;                     // 0 behind the characters, 1 in front
};

// The screen colour change of the stage (the screen-colour command's record and its progress).
struct cScreenColor {
    BYTE cRed = 0, cGreen = 0, cBlue = 0;
    int  nStrength = 0;             // per cent
    int  bReturn = 0;
    int  nDuration = 0;             // frames
    int  bFlash = 0;
    int  nRepeats = 0;
    int  bActive = 0;
    int  nFrame = 0;
    int  nRepeat = 0;
    int  nOpacity = 255;            // 255: the scene shows unchanged
    BYTE cPrevRed = 0, cPrevGreen = 0, cPrevBlue = 0;
    int  nPrevStrength = 0;
    int  nPrevOpacity = 255;

    // The command's eight values: colour, percentage, restore flag, change time, flash and count.
    void Set(const int* p);
};

// What the pause thread waits for while a command holds the game.
enum PauseWaitKind { WAIT_GAME, WAIT_MESSAGE, WAIT_EFFECT, WAIT_PICTURE, WAIT_CLEAR_TALLY };
struct cPauseWait {
    int nKind = 0;
    int nCountdown = 0;             // frames during which the keys are not looked at
    int bKeyWait = 0;               // ends on a new press of button 1
    int nFrames = 0;                // frames left of a timed wait

    void Set(int kind, int keyWait, int frames, int noDelay);
};

// Surfaces of the picture and message-window commands, with their creation records.
extern cSurfaceList            g_lPictureSurfaces;
extern cList<DDBITMAPDATA>     g_lPictureEntries;
extern cSurfaceList            g_lMessageSurfaces;
extern cList<DDBITMAPDATA>     g_lMessageEntries;
// Release them (and the lists that use them).
void ReleasePictureSurfaces();
void ReleaseMessageSurfaces();
