// The scene machine: the game runs one scene at a time (title, world map, world-map menu,
// challenge, stage, options). cSceneManager::Frame is the only place where the current scene
// changes: a scene names the next one (m_nNext) and, once it has left, requests the switch
// (RequestSwitch); the frame switches after the scene's update, and the next frame deletes the old
// object and creates the new one before its first update. Each scene is a table of sub-state
// handlers, the first fading in and the last leaving.
#pragma once
#include "core/Vector.h"
#include <string>

enum SceneId { SCENE_TITLE, SCENE_WORLD_MAP, SCENE_WORLD_MAP_MENU, SCENE_CHALLENGE, SCENE_STAGE, SCENE_OPTIONS, SCENE_COUNT };
// The title-menu choice that started the current play.
enum PlayMode { PLAYMODE_NEW_STORY, PLAYMODE_CONTINUE, PLAYMODE_CHALLENGE, PLAYMODE_FREE, PLAYMODE_REPLAY, PLAYMODE_OPTIONS };
enum GameType { GAME_STORY, GAME_CHALLENGE, GAME_FREE, GAME_REPLAY };

// A failure a scene's set-up reports with its message; the frame step logs it and closes the
// main window. Thrown only inside a scene's Enter or the creation of a scene.
struct SceneFailure {
    std::string strText;
};

class cScene {
public:
    typedef void (*Handler)(cScene* lpScene);

    virtual ~cScene() {}
    // Once per frame: menu input, Enter on the first update, then the current sub-state's handler.
    virtual void Update();
    // Loads the scene's pictures and sets it up; may throw SceneFailure.
    virtual void Enter()                {}
    // Sub-state 0: draws and fades in; moves on to sub-state 1 when the fade is done.
    virtual void FadeIn()               {}
    // The last sub-state: fades out and switches the machine to the next scene.
    virtual void Leave()                {}

    static void FadeInState(cScene* lpScene)   { lpScene->FadeIn(); }
    static void LeaveState(cScene* lpScene)    { lpScene->Leave(); }

    int GetSubState() const             { return m_nSubState; }
    int GetSubSubState() const          { return m_nSubSubState; }
    void SetSubState(int n)             { m_nSubState = n; }

protected:
    // The common fades of the menu scenes.
    bool StepFadeIn();
    bool StepFadeOut();
    // The end of a menu scene's leaving: the screen cleared, the switch requested.
    void FinishLeaving(bool bResetCursor);

    int               m_nSubState = -1;     // -1: not entered yet
    int               m_nSubSubState = 0;
    cVector<Handler>  m_vHandlers;
    int               m_nButtonMask = 0;    // menu scenes: the button group of the press edges; 0 none
};

// Creates the scene of an id; null for a scene this program does not have.
typedef cScene* (*SceneFactory)();
struct SceneKind {
    const char*  lpName;
    SceneFactory lpCreate;
};
const SceneKind& GetSceneKind(int id);

class cSceneManager {
public:
    // One frame; 0 stops the game.
    int  Frame();
    // Keeps only the scene of the id, creating it when missing.
    void SetScene(int id);
    void DeleteScenes();
    bool HasScene(int id) const         { return GetSceneKind(id).lpCreate != nullptr; }
    // The current scene has left: after its update the frame makes m_nNext current.
    void RequestSwitch()                { m_bSwitchRequested = true; }
    cScene* GetScene(int id)            { return id >= 0 && id < SCENE_COUNT ? m_lpScenes[id] : nullptr; }

    cScene* m_lpScenes[SCENE_COUNT] = {};
    int     m_nCurrent = SCENE_TITLE;
    int     m_nNext = SCENE_TITLE;
    int     m_nPrevious = SCENE_TITLE;
    int     m_nPlayMode = PLAYMODE_NEW_STORY;
    int     m_nGameType = GAME_STORY;
    int     m_nChallengeCursor[2] = {};
    int     m_bRankings = 0;
    int     m_nFrameRate = 60;
    int     m_nFadeStep = 10;

private:
    // The requested switch: the scene that left becomes the previous one.
    void SwitchScene();

    bool    m_bSwitchRequested = false;
    int     m_nFpsRing[16] = {};
    int     m_nFpsRingPos = 0;
    int     m_nFpsAverage = 0;
    bool    m_bFirstFrameReported = false;
};

extern cSceneManager g_SceneManager;

// The frame-rate text of System.ini's ShowFps (2: plain text in the small font; another value but 0:
// a window in the system font) in the bottom-right corner of the back buffer.
void DrawFpsText(int nShowFps, int nFps, int nAverage);

// The thread procedure of thGame.
unsigned __stdcall GameLoop(void* lpArg);
