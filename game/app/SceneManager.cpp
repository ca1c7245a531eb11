// The game loop thread, the scene machine's frame step and the common scene update.
#include "game/app/Scene.h"
#include "game/app/ChallengeScene.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameApp.h"
#include "game/app/Input.h"
#include "game/app/OptionScene.h"
#include "game/app/StageScene.h"
#include "game/app/TitleScene.h"
#include "game/app/WorldMapMenuScene.h"
#include "game/app/WorldMapScene.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Effects.h"
#include "game/engine/Draw.h"
#include "core/Cursor.h"
#include "core/FrameClock.h"
#include "core/Report.h"
#include <mmsystem.h>
#include <climits>
#include <new>

cSceneManager g_SceneManager;

namespace {

template<class Scene>
cScene* CreateScene() { return new (std::nothrow) Scene(); }

// The scenes in id order.
const SceneKind SceneKinds[] = {
    { "title", CreateScene<cTitleScene> },                      // SCENE_TITLE
    { "world map", CreateScene<cWorldMapScene> },               // SCENE_WORLD_MAP
    { "world map menu", CreateScene<cWorldMapMenuScene> },      // SCENE_WORLD_MAP_MENU
    { "challenge", CreateScene<cChallengeScene> },              // SCENE_CHALLENGE
    { "stage", CreateScene<cStageScene> },                      // SCENE_STAGE
    { "options", CreateScene<cOptionScene> },                   // SCENE_OPTIONS
};
static_assert(sizeof(SceneKinds) / sizeof(SceneKinds[0]) == SCENE_COUNT, "one row per scene id");
const SceneKind NoScene = { "", nullptr };

// Deletion order of SetScene.
const int DeleteOrder[SCENE_COUNT] = { SCENE_TITLE, SCENE_WORLD_MAP_MENU, SCENE_WORLD_MAP, SCENE_CHALLENGE, SCENE_STAGE,
                                       SCENE_OPTIONS };

// The reason goes to the report log as well: the player's copy of what ended the game.
void CloseOnFailure(const SceneFailure& failure)
{
    WriteReportAndEC("%s", failure.strText.c_str());
    PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
}

// With the input report on: the menu cursor's level and row, and on the world map the walker's
// cell, each time a frame changed them ("Cursor : 2 1", "Walker : 6 10").
void ReportMoves(int scene)
{
    static int s_nDepth = -1, s_nRow = -1, s_nX = INT_MIN, s_nY = INT_MIN;
    const CursorEntry* lpTop = g_CursorStack.Top();
    int depth = g_CursorStack.Depth(), row = lpTop ? lpTop->nRow : -1;
    if (depth != s_nDepth || row != s_nRow) {
        s_nDepth = depth;
        s_nRow = row;
        WriteReport("Cursor : %d %d", depth, row);
    }
    if (scene != SCENE_WORLD_MAP || (g_PlayData.m_nMapX == s_nX && g_PlayData.m_nMapY == s_nY)) return;
    s_nX = g_PlayData.m_nMapX;
    s_nY = g_PlayData.m_nMapY;
    WriteReport("Walker : %d %d", s_nX, s_nY);
}

} // namespace

const SceneKind& GetSceneKind(int id) { return id >= 0 && id < SCENE_COUNT ? SceneKinds[id] : NoScene; }

void cScene::Update()
{
    if (m_nButtonMask) {
        cInput& input = g_vInput.At(0);
        input.AutoRepeat();
        input.PressEdge(m_nButtonMask);
    }
    if (m_nSubState == -1) {
        try {
            Enter();
        } catch (const SceneFailure& failure) {
            CloseOnFailure(failure);
            m_nSubState = 0;
            m_vHandlers.clear();        // nothing of a scene that could not be set up runs
            return;
        }
        m_nSubState = 0;
    }
    if (m_nSubState >= 0 && m_nSubState < m_vHandlers.Count()) m_vHandlers[m_nSubState](this);
}

bool cScene::StepFadeIn()
{
    if (!(DDFadeIn(g_Palette, 0, 255, 0, 0, 0, g_SceneManager.m_nFadeStep, g_BasePalette, FALSE) & 0xFF)) return false;
    // The log tells which scene the player saw when.
    WriteReport("Scene : %s", GetSceneKind(g_SceneManager.m_nCurrent).lpName);
    return true;
}

bool cScene::StepFadeOut()
{
    return DDFadeOut(g_Palette, 0, 255, 0, 0, 0, g_SceneManager.m_nFadeStep, g_BasePalette, FALSE) & 0xFF;
}

void cScene::FinishLeaving(bool bResetCursor)
{
    DDClear(&BackBuffer, 16);
    if (bResetCursor) g_CursorStack.Reset();
    g_SceneManager.RequestSwitch();
}

void cSceneManager::SwitchScene()
{
    m_bSwitchRequested = false;
    m_nPrevious = m_nCurrent;
    m_nCurrent = m_nNext;
}

void cSceneManager::SetScene(int id)
{
    for (int i : DeleteOrder) {
        if (i == id || !m_lpScenes[i]) continue;
        delete m_lpScenes[i];
        m_lpScenes[i] = nullptr;
    }
    if (id < 0 || id >= SCENE_COUNT || m_lpScenes[id]) return;
    const SceneKind& kind = GetSceneKind(id);
    if (!kind.lpCreate) return;
    cScene* lpScene = kind.lpCreate();
    if (!lpScene) {
        OutOfMemory();
        return;
    }
    m_lpScenes[id] = lpScene;
    if (id == SCENE_STAGE) g_lpCurrentStage = static_cast<cStageScene*>(lpScene);
}

void cSceneManager::DeleteScenes()
{
    for (int id = 0; id < SCENE_COUNT; ++id) {
        delete m_lpScenes[id];
        m_lpScenes[id] = nullptr;
    }
}

int cSceneManager::Frame()
{
    WaitFrame();
    StampFrameTime();
    if (!RestoreLostSurfaces()) return 0;
    PollInput(g_vInput);
    try {
        SetScene(m_nCurrent);
    } catch (const SceneFailure& failure) {
        CloseOnFailure(failure);
    }
    if (cScene* lpScene = GetScene(m_nCurrent)) lpScene->Update();
    if (IsInputReported()) ReportMoves(m_nCurrent);
    if (m_bSwitchRequested) SwitchScene();
    int fps = CountFps(1);
    int duration = (int)GetFrameTime(1);
    if (g_lpCurrentStage) g_lpCurrentStage->m_nFps = fps;
    if (g_SystemIni.ShowFps()) {
        m_nFpsRing[m_nFpsRingPos] = duration;
        if (++m_nFpsRingPos >= 16) {
            m_nFpsRingPos = 0;
            int sum = 0;
            for (int d : m_nFpsRing) sum += d;
            m_nFpsAverage = sum >> 4;
        }
        DrawFpsText(g_SystemIni.ShowFps(), fps, m_nFpsAverage);
    }
    FlipScreen();
    // What an absent joystick's driver takes to look for it falls in the wait for the next frame.
    AskAbsentJoysticks(g_vInput);
    if (!m_bFirstFrameReported) {
        m_bFirstFrameReported = true;
        WriteReport("First frame : %lu ms after the start", (unsigned long)(timeGetTime() - g_dwStartTime));
    }
    return 1;
}

void DrawFpsText(int nShowFps, int nFps, int nAverage)
{
    // Both texts end at x 639 with two digits each (9 characters from 549 at 10 dots, from 495 at
    // 16); more digits grow to the left, not off the screen.
    const int RIGHT_END = 639;
    std::string text = FormatText("FPS%2d(%2d)", nFps, nAverage);
    if (nShowFps == 2) {
        Font& font = g_Fonts[FONT_SMALL];
        font.DrawText(&BackBuffer, RIGHT_END - font.MeasureText(text.c_str()).cx, 469, text.c_str());
    } else {
        Font& font = g_Fonts[FONT_SYSTEM];
        font.DrawTextWindow(&BackBuffer, RIGHT_END - font.MeasureText(text.c_str()).cx, 463, 0, 0, text.c_str(), 0);
    }
}

unsigned __stdcall GameLoop(void*)
{
    MSG msg;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                WriteEC("GameLoop WM_QUIT!");
                return 1;
            }
            continue;
        }
        if (!g_bAppActive) {
            Sleep(1);
            continue;
        }
        if (!g_SceneManager.Frame()) {
            PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
            return 1;
        }
    }
}
