// cStageScene: scene 4, the running stage. The stage world it plays (characters, items, shots,
// message windows, sprite effects, pictures, clocks) is the play engine's cStagePlay, which the
// scene derives from and serves (sounds, music, the pause thread). The scene adds the bookkeeping
// of banners, rankings and replays and the drawing. Its sub-states lead from the fade-in through
// the start banner into play and out through the pause menu, the stage end, the menu after a
// miss or the game over.
//
// Files: StageScene.cpp (object, sub-states), StageScene_setup.cpp (SetStage), StageScene_play.cpp
// (the frame of play and the pause loop), StageScene_draw.cpp (the frame's layers and the status
// display), StageScene_effects.cpp (screen colour, screen effects, sight mask).
#pragma once
#include "game/app/Scene.h"
#include "game/engine/Surface.h"
#include "game/play/StagePlay.h"
#include <string>

class cPlayData;

// Stage sub-states.
enum StageSubState { STAGE_FADE_IN, STAGE_BANNER, STAGE_PLAY, STAGE_PAUSE, STAGE_END, STAGE_MISS_MENU, STAGE_GAME_OVER,
                     STAGE_LEAVE, STAGE_SUBSTATE_COUNT };

const int BACKGROUND_SLOTS = 8;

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

    // One stage frame: playing (from the play step), draw-only (the state without advancing the
    // screen effect and colour), live (the time warning may sound), footer (FOOTER_SHOWN: the
    // footer text that invites the pause key and the palette step; FOOTER_NO_PAUSE_KEY: the
    // palette step only, where the pause key is not read). Drawing changes nothing of the stage world.
    enum { FOOTER_NONE = 0, FOOTER_SHOWN = 1, FOOTER_NO_PAUSE_KEY = 2 };
    void Draw(int bPlaying, int bDrawOnly, int bLive, int nFooter);
    // What the engine asks of the program: sounds and music go to the window thread, a command
    // that holds the game hands the drawing to the pause thread until the wait is over.
    void PlaySE(int n) override;
    void PlayDatabaseSE(int n) override;
    void RequestMusic(int nNumber, int nLoop) override;
    void HoldGame() override;
    void OnStageCleared() override;
    // The stage's end (StageScene_end.cpp): the scene after the stage-end screen; a next area it
    // chooses is entered when the stage has faded out (EnterChosenArea).
    int  NextSceneAtStageEnd();
    int  SceneAfterChain();
    bool EnterNextArea(const std::string& name);
    void EnterChosenArea();
    void DrawPlayer();
    void DrawComChara(cComChara& chara);
    cPlayer* PlayerOrNull()             { return m_vPlayers.Count() ? &m_vPlayers[0] : nullptr; }
    void ResetRun();
    int  LoseLife(cPlayData& play);

    // Set-up (StageScene_setup.cpp).
    void SetStage(int bRestart, int bMusic);

    // The frame of play (StageScene_play.cpp): the pause key, the replay keys and the input, then
    // the engine's frame; the miss sequence once the dead player's death effect is over.
    void MissOver();
    int  CheckPauseKey();

    // Status display and screen-wide drawing (StageScene_draw.cpp, StageScene_effects.cpp).
    void MakeSightMask(DDSURFACEDATA* lpMask, DDSURFACEDATA* lpCircle);
    void ScrollBackgrounds();
    void DrawBackgrounds(DDSURFACEDATA* lpTarget, int nKey);
    void DrawBlockLayer(DDSURFACEDATA* lpTarget, int bFront);
    void DrawPictures(DDSURFACEDATA* lpTarget, int nKey);
    void DrawStatusWindow(DDSURFACEDATA* lpTarget);
    void DrawTime(DDSURFACEDATA* lpTarget, int bSound);
    void DrawScreenColor(int bDrawOnly);
    void ScreenEffect(int bDrawOnly);

    // The scene's own data besides the stage world's.
    int                  m_nSavedSubState = 0, m_nSavedSubSubState = 0;
    int                  m_nBanner = 0, m_nBanner2 = 0;
    uint32_t             m_dwSeed = 0;
    int                  m_bButtonHold = 0;
    int                  m_nFps = 0;
    int                  m_bRankReached = 0;
    cVector<int>         m_vRanksReached;
    cVector<int>         m_vRankingValues;
    std::string          m_strRegName;
    int                  m_bRankingRegistered = 0;
    std::string          m_strNextAreaFile;             // the next area's file chosen at the stage's end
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
};

// The thread procedure of thPause: draws and presents the stage while the game thread waits for
// the wait record's end.
unsigned __stdcall PauseLoop(void* lpArg);
// The background slots of the system bitmap table named after the stage's picture layers (a
// layer of colour or without a picture leaves its slot empty), each in the memory its size needs.
void NameBackgroundSlots(const cVector<cEdBgLayer>& layers);
// One 32 x 32 cell of the block grid and its mark.
void DrawBlockCell(const cEdBlock& block, DDSURFACEDATA* lpTarget, int x, int y);
