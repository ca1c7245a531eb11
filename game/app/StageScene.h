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
#include "game/play/Chara.h"
#include "game/play/PlayObjects.h"
#include "game/play/Shot.h"
#include "game/play/StageObjects.h"
#include <list>
#include <string>

struct cMapCell;
class cPlayData;
class cFlow;
class cCommand;

// One scroll axis: the view's position in field pixels and its limits.
struct cScroll {
    double  dPos = 0;               // left (top) edge of the view
    DWORD   bAtLimit = 0;           // the last clamp stopped at a limit
    int     nAxis = 0;              // 0 horizontal, 1 vertical
    int     nView = 640;            // 640 or 480
    int     nLower = 0, nUpper = 0; // the position stays within [lower, upper - view]
    int     nBase = 320;            // field position of the stage's first cell
    int     nStageEnd = 0;          // field position of the stage's far edge
    int     nMarginCells = 10;
    int     nOuterBound = 640;
    int     nCells = 0;             // stage cells + 20
    int     nPitch = 0, nShift = 0; // horizontal axis: the grid's row pitch and its exponent
    double  dSpeed = 0;             // automatic scroll per sub-step
    DWORD   bAuto = 0;

    void Clamp();
    void Advance();
    void SetSpeed(int bOn, int nValue);
    void SetRange(int nLowCells, int nHighCells, int bLowOn, int bHighOn);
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
// What the play rules report: go on, the stage is cleared, the player is lost.
enum PlayResult { PLAY_GO_ON = 0, PLAY_CLEARED = 1, PLAY_MISS = 2 };

const int FACTION_COUNT        = 8;
const int GROUP_TABLE_SIZE     = 60;
const int BACKGROUND_SLOTS     = 8;

class cStageScene final : public cScene {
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
    void DrawPlayer(int bDrawOnly);
    int  DrawComChara(cComChara& chara, int bDrawOnly);
    void ResetRun();
    int  LoseLife(cPlayData& play);

    // Set-up (StageScene_setup.cpp).
    void SetStage(int bRestart, int bMusic);
    void PlaceChara(int x, int y, const cEdChara& record, const cEdItem* lpItem);
    void PlaceItem(int x, int y, const cEdItem& record);
    void CentreView(double dX, double dY, int nWidth, int nHeight);
    static void BuildShotPrecision(cVector<int>& steps, int nSubSteps, int nPrecision);

    // The play step's sub-steps (StageScene_play.cpp); the results are PlayResult values or an
    // early end of the frame (-1).
    int  RunSubStep(int j);
    void Miss();
    void Clear();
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

    // Rules of play: summons, active objects and time.
    void UpdateActiveObjects();
    int  CountDownTime(int nStep);
    void CountPlayTime();
    int  CheckPauseKey();
    void RequestMusic(int nNumber, int nValue);
    std::list<cComChara>::iterator DeleteCharaObject(std::list<cComChara>::iterator node);
    // Conditions.
    bool CheckCellConditions(cMapCell& cell);
    // Blocks.
    int  CheckBlocksX(cChara& c);
    int  CheckBlocksY(cChara& c);
    int  RecheckBlocksX(cChara& c);
    int  RecheckBlocksY(cChara& c);
    int  KeepInScreenX(cPlayer& player);
    int  KeepInScreenY(cPlayer& player);
    int  BlockAction(cPlayer& player);
    int  TakeBlockItem(cPlayer& player);
    int  CheckCharaBlocks(cChara& c);
    int  CarryRider(cChara& c);
    bool IsCrushed(cChara& c);
    // Hits, deaths and the stage end.
    int  CheckHits();
    int  CheckItems(cPlayer& player);
    int  KillChara(cChara& c);
    int  CheckCommandDeaths();
    void StageClear();
    int  NextSceneAtStageEnd();
    void RankingAtStageEnd();

    // The stage data.
    int                  m_nSavedSubState = 0, m_nSavedSubSubState = 0;
    int                  m_nPendingEnd = 0;         // 1 cleared, 2 miss
    cScroll              m_cScrollX, m_cScrollY;
    std::list<cShot>     m_lShots;
    cVector<std::list<cChara*>> m_vCharaFactions;
    cVector<std::list<cShot*>>  m_vShotFactions;
    std::list<cMessageWindow>   m_lMessages;
    std::list<cEffect>   m_lEffects;
    std::list<cPicture>  m_lPictures;
    cEffectState         m_cScreenEffect;
    ScreenColor          m_cScreenColor;
    cPauseWait           m_cWait;
    volatile LONG        m_bClose = 0;
    cChara*              m_lpCurrentChara = nullptr;
    cFlow*               m_lpCurrentFlow = nullptr;
    cCommand*            m_lpCurrentCommand = nullptr;
    int                  m_nItemMessageChain = 0;
    int                  m_nPlayerCount = 1;
    int                  m_nSubStep = 0;            // 1-based, this frame
    int                  m_nSubStepTotal = 0;
    cVector<int>         m_vShotHitSteps;           // 1: characters and shots meet in this sub-step
    int                  m_nTimeLeft = 0;
    int                  m_bNoTimeLimit = 0;
    int                  m_nPlayFrames = 0, m_nPlayTime = 0;    // play time in hundredths of a second
    int                  m_nBanner = 0, m_nBanner2 = 0;
    uint32_t             m_dwSeed = 0;
    int                  m_bButtonHold = 0;
    int                  m_bCommandDeath = 0;
    cVector<int>         m_vVariables;
    cVector<uint8_t>     m_vGroups;
    int                  m_nFps = 0;
    int                  m_nCharaIds = 0, m_nItemIds = 0, m_nShotIds = 0;
    int                  m_bAutoVanish[3] = {};     // characters, block characters, items
    cVector<int>         m_vToggledCells;
    int                  m_nFrameCount = 0;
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
    void RemoveComChara(std::list<cComChara>::iterator& it);
};

// The thread procedure of thPause: draws and presents the stage while the game thread waits for
// the wait record's end.
unsigned __stdcall PauseLoop(void* lpArg);
