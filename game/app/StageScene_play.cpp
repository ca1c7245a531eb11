// The stage scene's frame of play (the pause key, the replay keys and player 1's input around the
// engine's frame, then the drawing), the miss sequence, and the pause loop that keeps the display
// alive while a command holds the game.
#include "game/app/StageScene.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameApp.h"
#include "game/app/ReplayKeys.h"
#include "game/app/Input.h"
#include "game/app/MainWnd.h"
#include "game/data/GameGlobals.h"
#include "game/data/ReplayFile.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"
#include <mmsystem.h>
#include <algorithm>

void cStageScene::PlaySE(int n) { ::PlaySE(n); }
void cStageScene::PlayDatabaseSE(int n) { ::PlayDatabaseSE(n); }

void cStageScene::RequestMusic(int nNumber, int nLoop)
{
    g_nStageMusicLoop = nLoop;
    SendMessageA(GetMainWindow(), REQUEST_MUSIC, 4, nNumber);
}

void cStageScene::HoldGame()
{
    if (!thPause.Start(PauseLoop, this)) return;
    thPause.Join();
}

void cStageScene::Play()
{
    if (m_bClose) {
        PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
        return;
    }
    bool viewing = g_SceneManager.m_nPlayMode == PLAYMODE_REPLAY;
    if (CheckPauseKey()) {
        m_nSubSubState = 0;
        m_nSubState = STAGE_PAUSE;
        return;
    }
    if (CheckReplayKeys(viewing)) return;

    cInput& input = g_vInput.At(0);
    if (viewing) {
        input.ClearDirection();
        input.ClearButtons();
        if (PlayReplayFrame(g_Replay1, input.m_wDirection, input.m_wButton)) {
            g_PlayData.RestoreVariables(1, g_SceneManager.m_nGameType, g_bSingleStageTest);
            SetStage(1, 1);
            m_nSubState = STAGE_BANNER;
            return;
        }
        input.m_nKeypad = GetDirection(input.m_wDirection);
    } else {
        if (!input.m_wButton) m_bButtonHold = 0;
        else if (m_bButtonHold) input.ClearButtons();
        if (g_System.m_bReplayKeys) RecordReplayFrame(g_Replay1, input.m_wDirection, input.m_wButton);
    }

    switch (PlayFrame(input.m_wDirection, input.m_wButton)) {
    case FRAME_CLEARED:
        WriteReport("Stage : cleared");
        m_nSubState = STAGE_END;
        return;
    case FRAME_MISSED:
    case FRAME_ENDED:
        return;
    case FRAME_PLAYER_GONE:
        MissOver();
        break;
    case FRAME_GOES_ON:
        break;
    }
    Draw(1, 0, 1, 1);
}

// The dead player's death effect is over: a replay starts again; otherwise a life goes, and the
// game ends, the story's miss menu opens or the stage starts again.
void cStageScene::MissOver()
{
    WriteReport("Stage : miss");
    if (g_SceneManager.m_nPlayMode == PLAYMODE_REPLAY) {
        g_PlayData.RestoreVariables(1, g_SceneManager.m_nGameType, g_bSingleStageTest);
        SetStage(1, 1);
        m_nSubState = STAGE_BANNER;
        return;
    }
    if (!LoseLife(g_PlayData)) {
        m_nSubState = STAGE_GAME_OVER;
        return;
    }
    if (g_PlayingStage.m_bStockIn) g_PlayData.ResetAfterDeath();
    g_PlayData.RestoreVariables(0, g_SceneManager.m_nGameType, g_bSingleStageTest);
    if (g_SceneManager.m_nGameType == GAME_STORY && g_System.m_bMapOnDeath) {
        m_nSubSubState = 0;
        m_nSubState = STAGE_MISS_MENU;
        return;
    }
    SetStage(1, 0);
    m_nSubState = STAGE_BANNER;
}

unsigned __stdcall PauseLoop(void* lpArg)
{
    cStageScene* lpStage = (cStageScene*)lpArg;
    if (!lpStage || lpStage->m_bClose) return 0;
    cVector<cInput> devices = g_vInput;
    cInput& input = devices.At(0);
    input.ClearHistory();
    input.ClearKeyStates();
    input.ClearDirection();
    input.ClearButtons();
    uint16_t previousButtons = 0;
    bool keysTold = false;
    DWORD closeSeen = 0;
    cPauseWait& wait = lpStage->m_cWait;
    MSG msg;
    for (;;) {
        // Once the window is closing its thread waits for the game thread: a hold that began
        // after the close took up the window (there was no hold to end then) ends at once.
        if (g_bClosing) break;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            continue;
        }
        if (!g_bAppActive) {
            Sleep(1);
            continue;
        }
        if (lpStage->m_bClose) {
            // A close request ends the thread two seconds later if nobody told it to quit.
            if (!closeSeen) closeSeen = timeGetTime();
            if (timeGetTime() - closeSeen >= 2000) PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 0, 0);
            Sleep(1);
            continue;
        }
        WaitFrame();
        if (!RestoreLostSurfaces()) PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
        PollInput(devices);
        input.RecordHistory();
        input.PressEdge(0);
        if (CheckReplayKeys(g_SceneManager.m_nPlayMode == PLAYMODE_REPLAY)) continue;
        bool over = false;
        // With the input report on, the first frame whose keys the wait looks at is told, and the
        // press that ends it.
        if (wait.bKeyWait && wait.nCountdown == 0 && !keysTold && IsInputReported()) {
            keysTold = true;
            WriteReport("Stage : waiting for button 1");
        }
        if (wait.nCountdown > 0) {
            --wait.nCountdown;
        } else if (!wait.bKeyWait) {
            over = --wait.nFrames < 0;
        } else if ((input.m_wButton & 1) && !(previousButtons & 1)) {
            PlaySE(wait.nKind == WAIT_MESSAGE ? 12 : 1);
            lpStage->m_bButtonHold = 1;
            over = true;
            if (keysTold) WriteReport("Stage : button 1 taken");
        }
        previousButtons = input.m_wButton;
        if (over) break;
        lpStage->AdvanceHeld();
        // The pause key waits until the hold is over: the footer does not invite it meanwhile.
        lpStage->Draw(0, 1, 0, cStageScene::FOOTER_NO_PAUSE_KEY);
        FlipScreen();
    }
    return 1;
}

int cStageScene::CheckPauseKey()
{
    // The pause key is read from the keyboard itself, besides the player's input.
    if (!IsKeyDown(VK_SPACE)) return 0;
    PlaySE(4);
    m_nSavedSubState = m_nSubState;
    m_nSavedSubSubState = m_nSubSubState;
    return 1;
}
