// The stage's play step (one frame of play in as many sub-steps as the stage's hit-check level
// asks for) and the pause loop that keeps the display alive while a command holds the game.
#include "game/app/StageScene.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameApp.h"
#include "game/app/Input.h"
#include "game/data/GameGlobals.h"
#include "game/data/ReplayFile.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"
#include <mmsystem.h>

namespace {

// The end of the frame that a sub-step asks for.
enum { SUBSTEP_GO_ON = 0, SUBSTEP_END_FRAME = -1 };

bool NotDying(const cChara& c) { return !c.IsDying(); }

} // namespace

void cStageScene::Play()
{
    if (m_bClose) {
        PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
        return;
    }
    bool viewing = g_SceneManager.m_nPlayMode == PLAY_REPLAY;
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
    cPlayer& player = g_vPlayers.At(0);
    if (CountDownTime(-1) && !player.IsDying()) {
        PlaySE(8);
        Miss();
        return;
    }
    player.ResetFlowFrameFlags();
    player.ClearFrameCounters();
    for (cComChara& chara : g_lCharas) {
        if (NotDying(chara)) chara.ResetFlowFrameFlags();
        chara.ClearFrameCounters();
    }
    int subSteps = g_PlayingStage.m_nSubSteps > 0 ? g_PlayingStage.m_nSubSteps : 1;
    for (int j = 0; j < subSteps; ++j) {
        int result = RunSubStep(j);
        if (result == PLAY_CLEARED) {
            Clear();
            return;
        }
        if (result == PLAY_MISS) {
            Miss();
            return;
        }
        if (result == SUBSTEP_END_FRAME) return;
    }
    Draw(1, 0, 1, 1);
}

void cStageScene::Clear()
{
    StageClear();
    m_nSubState = STAGE_END;
}

void cStageScene::Miss()
{
    cPlayer& player = g_vPlayers.At(0);
    if (player.Die() == 1) {
        StageClear();
        m_nSubState = STAGE_END;
    }
}

// One sub-step; PLAY_CLEARED or PLAY_MISS end the frame with a clear or a miss, SUBSTEP_END_FRAME
// ends it with nothing more.
int cStageScene::RunSubStep(int j)
{
    m_nSubStep = j + 1;
    ++m_nSubStepTotal;
    UpdateActiveObjects();
    cPlayer& player = g_vPlayers.At(0);

    if (!player.IsDying()) {
        for (auto it = g_lCharas.begin(); it != g_lCharas.end();) {
            if (NotDying(*it) && it->m_nLife != LIFE_UNLIMITED && --it->m_nLife < 0) {
                it = DeleteCharaObject(it);
                continue;
            }
            ++it;
        }
        for (auto it = g_lItems.begin(); it != g_lItems.end();) {
            if (it->m_nLife != LIFE_UNLIMITED && --it->m_nLife < 0) {
                it = g_lItems.erase(it);
                continue;
            }
            ++it;
        }
    }

    for (cComChara& chara : g_lCharas) {
        chara.CountDownImmunities();
        chara.ClearContactFlags();
        chara.SavePosition();
    }
    player.CountDownImmunities();
    player.ClearContactFlags();
    player.SavePosition();
    player.SaveFacing();
    player.KeepCellUnderFeet();

    m_cScrollX.Advance();
    m_cScrollY.Advance();

    // A computer character's update and moves. A death kills it (a death that ends the stage
    // ends the frame); leaving the field through a move removes it. Block characters meet only the
    // map blocks.
    auto moveComChara = [&](std::list<cComChara>::iterator& it, bool bBlock) -> int {
        cComChara& c = *it;
        c.StartFlows(TRIGGER_ALWAYS);
        if (c.Update(0)) {
            if (KillChara(c)) return SUBSTEP_END_FRAME;
            ++it;
            return SUBSTEP_GO_ON;
        }
        if (!bBlock) {
            if (m_bCommandDeath && CheckCommandDeaths() == 1) return SUBSTEP_END_FRAME;
            CarryRider(c);
        }
        int x = c.StepX();
        bool killed = CheckBlocksX(c) == 2;
        c.ApplyCharaGravity();
        int y = c.StepY();
        killed = killed || y == 7 || CheckBlocksY(c) == 2;
        if (!bBlock)
            killed = killed || CheckCharaBlocks(c) == 2 || RecheckBlocksX(c) == 2 || RecheckBlocksY(c) == 2 || IsCrushed(c);
        if (killed) {
            PlaySE(9);
            if (KillChara(c)) return SUBSTEP_END_FRAME;
            ++it;
            return SUBSTEP_GO_ON;
        }
        if (x == 4 || y == 8) {
            it = DeleteCharaObject(it);
            return SUBSTEP_GO_ON;
        }
        c.RunPostMoveTimers();
        ++it;
        return SUBSTEP_GO_ON;
    };
    auto takesPart = [](const cComChara& c) { return c.m_bActive && c.m_bActing && !c.IsDying(); };

    if (!player.IsDying()) {
        for (auto it = g_lCharas.begin(); it != g_lCharas.end();) {
            if (!it->IsBlockChara() || !takesPart(*it)) {
                ++it;
                continue;
            }
            int r = moveComChara(it, true);
            if (r) return r;
        }
    }

    if (!player.IsDying()) {
        player.StartFlows(TRIGGER_ALWAYS);
        if (player.Update(0)) {
            PlaySE(8);
            return PLAY_MISS;
        }
        if (m_nPendingEnd == 1) return PLAY_CLEARED;
        if (m_nPendingEnd == 2) {
            PlaySE(8);
            return PLAY_MISS;
        }
        if (m_bCommandDeath && CheckCommandDeaths() == 1) return SUBSTEP_END_FRAME;
        int action = BlockAction(player);
        if (action) return action;

        // The player's moves and the reasons it is lost; each reason is noted in the debug log.
        auto lost = [&](const char* lpReason) {
            WriteEC(lpReason);
            PlaySE(8);
            return PLAY_MISS;
        };
        auto crushed = [&] { return (player.m_bLeft && player.m_bRight) || (player.m_bCeiling && player.m_bFloor); };
        auto crushLost = [&](const char* lpReason) {
            WriteECF("Player[P1].LRUD = %d,%d,%d,%d", player.m_bLeft, player.m_bRight, player.m_bCeiling,
                     player.m_bFloor);
            player.RestorePosition();
            return lost(lpReason);
        };
        if (player.m_bRiding) CarryRider(player);
        player.StepX();
        KeepInScreenX(player);
        if (CheckBlocksX(player) == 2) return lost("Dead 1");
        KeepInScreenX(player);
        player.ApplyCharaGravity();
        if (player.StepY() == 7) return lost("Dead 2");
        if (KeepInScreenY(player) == 2) return lost("Dead 3");
        if (CheckBlocksY(player) == 2) return lost("Dead 4");
        if (KeepInScreenY(player) == 2) return lost("Dead 5");
        if (crushed() && player.m_nCrushGrace == 0) return crushLost("Dead SP");
        bool guarded = player.IsDying() || player.m_nCrushGrace != 0;
        if (!guarded && CheckCharaBlocks(player) == 2) return lost("Dead 6");
        if (!guarded && (player.m_bLeft || player.m_bRight) && RecheckBlocksX(player) == 2) return lost("Dead 7");
        if (!guarded && (player.m_bCeiling || player.m_bFloor) && RecheckBlocksY(player) == 2) return lost("Dead 8");
        if (crushed() && player.m_nCrushGrace == 0) return crushLost("Dead 9");
        player.RunPostMoveTimers();
    }

    if (!player.IsDying()) {
        for (auto it = g_lCharas.begin(); it != g_lCharas.end();) {
            if (it->IsBlockChara() || !takesPart(*it)) {
                ++it;
                continue;
            }
            int r = moveComChara(it, false);
            if (r) return r;
        }
    }

    for (auto it = m_lShots.begin(); it != m_lShots.end();) {
        cShot& shot = *it;
        bool remove = shot.Move() != 0;
        if (!remove) {
            shot.UpdateSpeed();
            remove = (m_nSubStep == 1 && shot.IsBeyondVanishArea(shot.VanishArea())) || shot.HitsBlock();
        }
        if (remove) {
            m_vShotFactions[shot.m_nFaction >= 0 && shot.m_nFaction < FACTION_COUNT ? shot.m_nFaction : 0].remove(&shot);
            it = m_lShots.erase(it);
            continue;
        }
        ++it;
    }

    if (m_nSubStep == 1 && !player.IsDying()) {
        for (auto it = g_lCharas.begin(); it != g_lCharas.end();) {
            int area = it->IsBlockChara() ? 1 : 0;
            if (m_bAutoVanish[area] && !it->IsDying() && it->IsBeyondVanishArea(area)) {
                it->ClearLinks();
                it = DeleteCharaObject(it);
                continue;
            }
            ++it;
        }
        if (m_bAutoVanish[2])
            g_lItems.remove_if([](const cItem& item) { return item.IsBeyondVanishArea(VANISH_ITEM); });
    }

    if (!player.IsDying()) {
        int r = TakeBlockItem(player);
        if (r) return r;
        r = CheckHits();
        if (r) return r;
        r = CheckItems(player);
        if (r) return r;
    }
    return SUBSTEP_GO_ON;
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
        if (CheckReplayKeys(g_SceneManager.m_nPlayMode == PLAY_REPLAY)) continue;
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
