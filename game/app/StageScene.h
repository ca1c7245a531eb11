// cStageScene: scene 4, the running stage. It owns the two scroll axes, the stage's lists of
// shots, message windows, sprite effects and pictures, the wait record that hands the drawing to
// the pause thread, the 255 stage variables and the bookkeeping of banners, time, rankings and
// replays. Its sub-states lead from the fade-in through the start banner into play and out through
// the pause menu, the stage end, the menu after a miss or the game over.
//
// Files: StageScene.cpp (object, sub-states), StageScene_setup.cpp (SetStage), StageScene_play.cpp
// (the play step and the pause loop), StageScene_draw.cpp (the frame's layers and the status
// display), StageScene_effects.cpp (screen colour, screen effects, sight mask). The rules of play
// declared at the end are the stage play engine's (game/play).
#pragma once
#include "game/app/Scene.h"
#include "game/engine/Surface.h"
#include "game/play/Item.h"
#include "game/play/Shot.h"
#include "game/play/StageObjects.h"
#include "game/play/StagePlay.h"
#include <list>
#include <string>

class cPlayData;

// What the pause thread waits for while a command holds the game.
enum PauseWaitKind { WAIT_GAME, WAIT_MESSAGE, WAIT_EFFECT, WAIT_PICTURE, WAIT_CLEAR_TALLY };
struct cPauseWait {
    int nKind = 0;
    int nCountdown = 0;             // frames during which the keys are not looked at
    int bKeyWait = 0;               // ends on a new press of button 1
    int nFrames = 0;                // frames left of a timed wait

    void Set(int kind, int keyWait, int frames, int noDelay);
};

// The screen colour change of the stage.
struct ScreenColor {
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
};

// Stage sub-states.
enum StageSubState { STAGE_FADE_IN, STAGE_BANNER, STAGE_PLAY, STAGE_PAUSE, STAGE_END, STAGE_MISS_MENU, STAGE_GAME_OVER,
                     STAGE_LEAVE, STAGE_SUBSTATE_COUNT };

const int BACKGROUND_SLOTS = 8;

// The stage scene is the running stage (cStagePlay) of the play engine, whose rules of play are
// therefore the scene's own operations.
class cStageScene final : public cScene, public cStagePlay {
public:
    cStageScene();
    ~cStageScene() override;

    void Enter() override;
    void FadeIn() override;
    void Leave() override;
    void StartBanner();
    void Play();
    void PauseMenu();
    void StageEnd();
    void MissMenu();
    void GameOver();

    // One stage frame: playing (from the play step), draw-only (the state without advancing it),
    // live (the time warning may sound), footer (the footer text and the palette step).
    void Draw(int bPlaying, int bDrawOnly, int bLive, int bFooter);
    // The engine's sound requests go to the window thread.
    void PlaySE(int n) override;
    void PlayDatabaseSE(int n) override;
    void DrawPlayer(int bDrawOnly);
    int  DrawComChara(cComChara& chara, int bDrawOnly);
    cPlayer* PlayerOrNull()             { return m_vPlayers.Count() ? &m_vPlayers[0] : nullptr; }
    void ResetRun();
    int  LoseLife(cPlayData& play);

    // Set-up (StageScene_setup.cpp).
    void SetStage(int bRestart, int bMusic);
    void PlaceItem(int x, int y, const cEdItem& record);
    static void BuildShotPrecision(cVector<int>& steps, int nSubSteps, int nPrecision);

    // The play step (StageScene_play.cpp): the sub-step of the engine, then the shots, the
    // vanishing items and the hits; a PlayResult, or -1 when the frame ends with nothing more.
    int  RunStageSubStep(int j);
    void Miss();
    void Clear();
    // The stage's clocks, the pause key and the stage's music request.
    int  CountDownTime(int nStep);
    void CountPlayTime();
    int  CheckPauseKey();
    void RequestMusic(int nNumber, int nValue);
    // Hands the drawing to the pause thread until the wait record's wait is over.
    void WaitWithPauseLoop();

    // Status display and screen-wide drawing (StageScene_draw.cpp, StageScene_effects.cpp).
    void ClearPictureAssets();
    void ClearMessageAssets();
    void MakeSightMask(DDSURFACEDATA* lpMask, DDSURFACEDATA* lpCircle);
    void ScrollBackgrounds();
    void DrawBackgrounds(DDSURFACEDATA* lpTarget, int nKey);
    void DrawBlockLayer(DDSURFACEDATA* lpTarget, int bFront);
    void DrawPictures(DDSURFACEDATA* lpTarget, int nKey, int bDrawOnly);
    void DrawStatusWindow(DDSURFACEDATA* lpTarget);
    void DrawTime(DDSURFACEDATA* lpTarget, int bSound);
    void SetScreenColor(const int* p);
    void DrawScreenColor(int bDrawOnly);
    void ScreenEffect(int bDrawOnly);

    // The stage data besides the engine's.
    int                  m_nSavedSubState = 0, m_nSavedSubSubState = 0;
    cList<cShot>         m_lShots;
    cVector<cVector<cShot*>> m_vShotFactions;
    cList<cItem>         m_lItems;
    std::list<cMessageWindow>   m_lMessages;
    std::list<cEffect>   m_lEffects;
    std::list<cPicture>  m_lPictures;
    cEffectState         m_cScreenEffect;
    ScreenColor          m_cScreenColor;
    cPauseWait           m_cWait;
    volatile LONG        m_bClose = 0;
    int                  m_nItemMessageChain = 0;
    int                  m_nPlayerCount = 1;
    cVector<int>         m_vShotHitSteps;           // 1: characters and shots meet in this sub-step
    int                  m_nPlayFrames = 0, m_nPlayTime = 0;    // play time in hundredths of a second
    int                  m_nBanner = 0, m_nBanner2 = 0;
    uint32_t             m_dwSeed = 0;
    int                  m_bButtonHold = 0;
    int                  m_nFps = 0;
    cVector<int>         m_vToggledCells;
    int                  m_nNextArea = 0;
    int                  m_bRankReached = 0;
    cVector<int>         m_vRanksReached;
    cVector<int>         m_vRankingValues;
    std::string          m_strRegName;
    int                  m_bRankingRegistered = 0;
    // Drawing state.
    DDSURFACEDATA        m_cSightMask = {}, m_cSightCircle = {};
    cVector<double>      m_vBgOffsetX, m_vBgOffsetY;   // automatic scrolling of the background layers
    int                  m_nStageNumberShown = 0;       // the banner's stage number in a test play

private:
    static void BannerState(cScene* s)  { static_cast<cStageScene*>(s)->StartBanner(); }
    static void PlayState(cScene* s)    { static_cast<cStageScene*>(s)->Play(); }
    static void PauseState(cScene* s)   { static_cast<cStageScene*>(s)->PauseMenu(); }
    static void EndState(cScene* s)     { static_cast<cStageScene*>(s)->StageEnd(); }
    static void MissState(cScene* s)    { static_cast<cStageScene*>(s)->MissMenu(); }
    static void GameOverState(cScene* s) { static_cast<cStageScene*>(s)->GameOver(); }
    bool RetryAllowed() const;
    void DrawMenuCursor(int nFirstTerm, int nEntries);
    void RemoveComChara(cList<cComChara>::iterator& it);
};

// The thread procedure of thPause: draws and presents the stage while the game thread waits for
// the wait record's end.
unsigned __stdcall PauseLoop(void* lpArg);
// One 32 x 32 cell of the block grid and its mark.
void DrawBlockCell(const cEdBlock& block, DDSURFACEDATA* lpTarget, int x, int y);
