// The stage's play step (one frame of play in as many sub-steps as the stage's hit-check level
// asks for) and the pause loop that keeps the display alive while a command holds the game.
#include "game/app/StageScene.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameApp.h"
#include "game/app/Input.h"
#include "game/app/MainWnd.h"
#include "game/data/GameGlobals.h"
#include "game/data/ReplayFile.h"
#include "model/ProjectGlobals.h"
#include "game/play/StageRules.h"
#include "core/Report.h"
#include <mmsystem.h>
#include <algorithm>

void cStageScene::PlaySE(int n) { ::PlaySE(n); }
void cStageScene::PlayDatabaseSE(int n) { ::PlayDatabaseSE(n); }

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
    ++m_nFrameCount;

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
        input.RecordKeyStates();
    } else {
        if (!input.m_wButton) m_bButtonHold = 0;
        else if (m_bButtonHold) input.ClearButtons();
        input.RecordKeyStates();
        if (g_System.m_bReplayKeys) RecordReplayFrame(g_Replay1, input.m_wDirection, input.m_wButton);
    }

    CountPlayTime();
    if (CountDownTime(-1) && !Player().m_bDead) {
        PlaySE(SE_MISS);
        Miss();
        return;
    }
    BeginFrame();
    for (int j = 0; j < SubSteps(); ++j) {
        int result = RunStageSubStep(j);
        if (result == PLAY_CLEAR) {
            Clear();
            return;
        }
        if (result == PLAY_MISS) {
            Miss();
            return;
        }
        if (result == PLAY_END_FRAME) return;
    }
    Draw(1, 0, 1, 1);
}

void cStageScene::Clear()
{
    StageClear(*this);
    m_nSubState = STAGE_END;
}

void cStageScene::Miss()
{
    if (DiePlayer(*this, Player()) == PLAY_CLEAR) Clear();
}

// The engine's sub-step (activity, timers, scroll, block characters, the player, the other
// characters), then the shots, the items that leave their vanish area, and what touches what.
int cStageScene::RunStageSubStep(int j)
{
    int result = RunSubStep(j);
    if (result != PLAY_CONTINUE) return result;
    bool playerAlive = !Player().m_bDead;
    if (playerAlive) {
        for (auto it = m_lItems.begin(); it != m_lItems.end();) {
            if (it->m_nLife != LIFE_UNLIMITED && --it->m_nLife < 0) it = m_lItems.erase(it);
            else ++it;
        }
    }
    for (auto it = m_lShots.begin(); it != m_lShots.end();) {
        cShot& shot = *it;
        bool remove = shot.Move() != 0;
        if (!remove) {
            shot.UpdateSpeed();
            remove = (m_nSubStep == 1 && shot.IsBeyondVanishArea(m_lpStage->m_VanishArea[shot.VanishArea()])) ||
                     shot.HitsBlock();
        }
        if (!remove) {
            ++it;
            continue;
        }
        cVector<cShot*>& faction = m_vShotFactions.At(shot.m_nSide >= 0 && shot.m_nSide < FACTION_COUNT ? shot.m_nSide : 0);
        faction.erase(std::remove(faction.begin(), faction.end(), &shot), faction.end());
        it = m_lShots.erase(it);
    }
    if (m_nSubStep == 1 && playerAlive && m_bAutoVanish[VANISH_ITEM])
        m_lItems.remove_if([&](const cItem& item) { return item.IsBeyondVanishArea(m_lpStage->m_VanishArea[VANISH_ITEM]); });
    if (!playerAlive) return PLAY_CONTINUE;
    result = CheckHits(*this);
    if (result != PLAY_CONTINUE) return result;
    return CheckItems(*this, Player());
}

void cStageScene::WaitWithPauseLoop()
{
    if (!thPause.Start(PauseLoop, this)) return;
    thPause.Join();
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
    DWORD closeSeen = 0;
    cPauseWait& wait = lpStage->m_cWait;
    MSG msg;
    for (;;) {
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
        if (wait.nCountdown > 0) {
            --wait.nCountdown;
        } else if (!wait.bKeyWait) {
            over = --wait.nFrames < 0;
        } else if ((input.m_wButton & 1) && !(previousButtons & 1)) {
            PlaySE(wait.nKind == WAIT_MESSAGE ? 12 : 1);
            lpStage->m_bButtonHold = 1;
            over = true;
        }
        previousButtons = input.m_wButton;
        if (over) break;
        lpStage->Draw(0, 1, 0, 1);
        FlipScreen();
    }
    return 1;
}

int cStageScene::CountDownTime(int nStep)
{
    if (m_bNoTimeLimit) return 0;
    if (!EveryNFrames(1, 60)) return 0;
    m_nRemainingTime += nStep;
    if (m_nRemainingTime >= 1000) m_nRemainingTime = 999;
    if (m_nRemainingTime > 0) return 0;
    m_nRemainingTime = 0;
    return 1;
}

void cStageScene::CountPlayTime()
{
    if (m_nPlayTime > 599998) return;
    ++m_nPlayFrames;
    m_nPlayTime = std::min(599999, (int)((long long)m_nPlayFrames * 100 / 60));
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

void cStageScene::RequestMusic(int nNumber, int nValue)
{
    g_nStageMusicLoop = nValue;
    SendMessageA(GetMainWindow(), REQUEST_MUSIC, 4, nNumber);
}
