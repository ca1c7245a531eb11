// The stage's drawn objects besides characters, items and shots: message windows, sprite
// effects and pictures; the progress record of a running effect; the screen colour change; the
// wait record of a command that holds the game; and the surfaces of pictures and message windows.
// The play step advances the objects once per frame (Advance: true when the object has finished
// and goes); drawing only draws them.
#pragma once
#include "game/engine/Surface.h"
#include "game/play/GameObject.h"
#include "core/AnimePlayer.h"
#include <string>

class cEdEffectEntry;

// The progress of a running character effect or of the stage's screen effect: a value that moves
// from a start to an end in the record's time, run normally, reversed or there and back, once or
// in a loop. A running state is a copy of one of the prepared states below.
struct cEffectState {
    int    nNumber = 0;                 // effect record; 0 = none
    const cEdEffectEntry* lpRecord = nullptr;   // the record, or its reversed copy
    int    nRunType = 0;                // EFFECT_RUN_*
    int    bLoop = 0;
    int    bReversed = 0;               // the reversed pass runs
    int    bFresh = 0;                  // started this frame: its first frame shows the start value
    int    nStart = 0, nEnd = 0;        // a character effect's value runs from start to end
    double dValue = 0, dStep = 0;
    double dValue2 = 0;                 // a screen shake's offset
    int    nInt1 = 0, nInt2 = 0;        // a character effect's counter and flag; a screen effect's own

    void Reset()                        { *this = cEffectState(); }
    int  Kind() const;
    int  Param(int i) const;            // p1 (index 0) to p5 of the record
    // A frame of a character effect; 1 when it has finished (a loop or a way back starts over).
    int  Step();
    // A frame of a screen effect over the given start and end; 1 when it has finished.
    int  Progress(double dFrom, double dTo);
};
enum EffectRunType { EFFECT_RUN_NORMAL, EFFECT_RUN_REVERSED, EFFECT_RUN_THERE_AND_BACK };

// Prepare the state of character effect or screen effect record n, the reversed form with its start
// and end exchanged.
void SetupCharaEffect(cEffectState& state, int nRecord, int bReversed);
void SetupScrEffect(cEffectState& state, int nRecord, int bReversed);
// The prepared states of every record, in the normal and the reversed form, and the reversed
// copies of the records they run: built once the database is read.
void PrepareEffectStates();
// Starts character or screen effect record n (0: none) on the state with its run type and loop
// switch; an unknown record is reported and runs record 0, which is none.
void StartCharaEffect(cEffectState& state, int nRecord, int nRunType, int bLoop);
void StartScrEffect(cEffectState& state, int nRecord, int nRunType, int bLoop);
extern cVector<cEffectState> g_vCharaEffectStates, g_vCharaEffectStatesReversed;
extern cVector<cEffectState> g_vScrEffectStates, g_vScrEffectStatesReversed;

// Where a message window stands and for how long.
enum MessagePosition { MSG_SCREEN_CENTRE, MSG_ABOVE_SELF, MSG_BELOW_SELF, MSG_CENTRE_SELF, MSG_ABOVE_PLAYER,
                       MSG_BELOW_PLAYER, MSG_CENTRE_PLAYER, MSG_SCREEN_CELLS, MSG_STAGE_CELLS };
enum DisplayTime { SHOW_UNTIL_KEY, SHOW_UNTIL_STAGE_END, SHOW_FOR_TIME };
enum MessageKind { MESSAGE_BLANK, MESSAGE_TEXT, MESSAGE_GRAPHIC, MESSAGE_SYSTEM_ICON };

// What a message window is made with.
struct cMessageSpec {
    int nKind = MESSAGE_BLANK;
    std::string strText;
    int nGraphicKind = 0, nGraphicNo = 0, nGraphicFrame = 0;
    int nPosition = MSG_SCREEN_CENTRE;
    int nCellX = 0, nCellY = 0, nOffsetX = 0, nOffsetY = 0;
    int bKeepOnScreen = 0, bFollowScreen = 0;
    int nTimeMode = SHOW_FOR_TIME, nFrames = 0;
    int bPause = 0;
    int nAnchorId = 0;
    int bChained = 0;                   // continues a chain of key-wait messages: opens at once
    int bSubstitute = 0, bAutoUpdate = 0, nInterval = 0;
    int bShowFrame = 1;
    int bHasId = 0, nId = 0;
};

// A window of text, a blank wait, or an icon rising above a character. Its frame of life (the
// countdown, the refreshed text, the position and the opening) is Advance's; Draw only draws.
class cMessageWindow {
public:
    void Init(const cMessageSpec& spec);
    // A frame of the window's life; bHeld: a command holds the game (only a window that holds it
    // counts down then). True when it has finished and goes.
    bool Advance(bool bHeld = false);
    void Draw(DDSURFACEDATA* lpDst);
    // The top-left corner on the screen this frame; false when its character is gone.
    bool ComputePosition(int& x, int& y) const;

    cMessageSpec m_Spec;
    std::string  m_strText;             // as shown, the variables put in
    int  m_nWidth = 2, m_nHeight = 2;
    int  m_nFrames = 0;                 // countdown of a timed window, the rise of an icon
    int  m_bLatched = 0, m_nLatchedX = 0, m_nLatchedY = 0;
    int  m_nX = 0, m_nY = 0;            // where the last frame put it
    int  m_bPlaced = 0;
    int  m_bZoom = 0;
    int  m_nZoom = 0;                   // frames of the opening so far
    int  m_bFinished = 0;
};

// The variable directives of a message ("#C1." common variable 1, "#S1." stage variable 1, with
// "_" options: a width digit, "p" a plus sign, "z" zero fill) replaced by their values. Double-byte
// characters are never taken apart.
std::string SubstituteVariables(const std::string& text);
// The size of a text in the message font, a pixel of margin on every side.
void MeasureMessage(const std::string& text, int& width, int& height);

// A sprite effect: an animation of the Effect database at a stage position. A waiting one holds
// the game and animates while it is held; the others stand still then.
class cEffect {
public:
    // Effect record nId (an unknown one is reported and record 0 runs) with its top-left corner at
    // (x, y) of the stage, drawn at width x height.
    cEffect(int nId, double x, double y, int nWidth, int nHeight, int bWaiting);
    // A hit effect: centred on the overlap of two rectangles (on (0, 0) when they do not meet),
    // within 4 x scale pixels of it at random, enlarged by the scale where the record allows.
    cEffect(int nId, const cRectD& a, const cRectD& b, int nScale);
    // A frame of the animation; bHeld: a command holds the game. True once it has ended.
    bool Advance(bool bHeld = false);
    void Draw(DDSURFACEDATA* lpDst) const;
    // The frames its animation shows in all (ticks), for a wait on it.
    int  TotalTicks() const;

    int    m_nId;
    double m_dX, m_dY;
    int    m_nWidth, m_nHeight;
    int    m_bStretch = 0;
    int    m_bWaiting;
    int    m_nFrame = -1;               // the cell shown; -1 before its first frame
    int    m_bFinished = 0;

private:
    void StartAnime();
    cAnimePlayer m_Anime;
};

// What a picture is made with.
struct cPictureSpec {
    int    nId = 0;                     // Picture record
    double dX = 0, dY = 0;              // stage position of the top-left corner
    int    nWidth = 0, nHeight = 0;
    int    bFollowScreen = 0;
    int    nDepth = 1;                  // 0 behind the characters, 1 in front
    int    nScale = 100;                // per cent
    int    nTimeMode = SHOW_FOR_TIME;
    int    nFrames = 0;
    int    bWaiting = 0;
    int    bHasId = 0, nPictureId = 0;
};

// A picture of the Picture database at a stage position, or fixed on the screen where it first
// appeared; it lives until its time is over, its command erases it or the stage ends.
class cPicture {
public:
    void Init(const cPictureSpec& spec, DDSURFACEDATA* lpSurface);
    // A frame of its time; bHeld: a command holds the game. True once it has ended.
    bool Advance(bool bHeld = false);
    void Draw(DDSURFACEDATA* lpDst);

    cPictureSpec   m_Spec;
    DDSURFACEDATA* m_lpSurface = nullptr;   // its surface among the picture surfaces
    int            m_bStretch = 0;
    int            m_nFrames = 0;
    int            m_bLatched = 0, m_nLatchedX = 0, m_nLatchedY = 0;
    int            m_bFinished = 0;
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
