// Stage set-up: the loaded stage becomes a playable run: the seed and the music, the stage world
// the play engine sets up (objects, grid, scroll axes, time), the player's stock, the scene's
// counters, the input histories and the frame rate.
#include "game/app/StageScene.h"
#include "game/app/GameApp.h"
#include "game/app/Input.h"
#include "game/data/GameGlobals.h"
#include "game/data/GameRandom.h"
#include "game/data/ReplayFile.h"
#include "game/data/StageLoad.h"
#include "core/Cursor.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"
#include <new>


void cStageScene::SetStage(int bRestart, int bMusic)
{
    cPlayStage& stage = g_PlayingStage;
    WriteEC("In SetStage");
    ClearRun();

    int playMode = g_SceneManager.m_nPlayMode;
    if (bRestart) {
        if (playMode == PLAYMODE_REPLAY && !RestartReplayView(g_StageLoad.strPath.c_str(), g_PlayData))
            PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
        stage.TakeSettingsFrom(g_LoadedStage);
    }

    if (playMode == PLAYMODE_REPLAY) {
        m_dwSeed = (uint32_t)g_Replay1.m_nSeed;
        g_Replay1.Rewind();
        SeedGameRandom(m_dwSeed);
    } else if (g_System.m_bReplayKeys) {
        m_dwSeed = BeginRecordedAttempt(g_PlayData);
    } else {
        SeedGameRandom(m_dwSeed);
    }

    int player = g_LoadedStage.FindPlayer();
    if (stage.m_bStockIn && player >= 0)
        g_PlayData.RestorePlayer(0, g_LoadedStage.m_vPlacedCharas.At(player), stage);

    if (bMusic) {
        if (!(stage.m_bBgmKeep && stage.m_nBgm == g_PlayData.m_nBgm)) RequestMusic(stage.m_nBgm, stage.m_bBgmLoop);
        else if (stage.m_nBgm == 0) RequestMusic(0, stage.m_bBgmLoop);
    } else if (stage.m_nBgm != g_PlayData.m_nBgm) {
        RequestMusic(stage.m_nBgm, stage.m_bBgmLoop);
    }

    // The stage world: axes, grid, player, characters, items, the stage's objects and clocks.
    WriteEC("A");
    if (!SetupRun(stage, g_LoadedStage)) return;
    if (player >= 0) {
        cPlayer& p = Player();
        if (stage.m_bStockIn) g_PlayData.RestorePlayerValues(0, p.m_nHP, p.m_nSP);
        if (p.m_Def.m_nSight) MakeSightMask(&m_cSightMask, &m_cSightCircle);
    }

    m_nBanner = m_nBanner2 = 0;
    g_PlayData.m_nScore = 0;
    if (playMode == PLAYMODE_REPLAY || (g_bTestPlay && g_bSingleStageTest)) g_PlayData.ClearRunTotals();
    g_PlayData.SnapshotVariables();

    for (cInput& input : g_vInput) {
        input.ClearHistory();
        input.ClearKeyStates();
    }
    m_vKeyHistories.Reset(1);
    m_vKeyHistories[0] = &g_vInput.At(0).m_cKeys;
    g_CursorStack.Reset();

    m_vBgOffsetX.Reset(stage.m_vBgLayer.size());
    m_vBgOffsetY.Reset(stage.m_vBgLayer.size());

    if (lpDDCon && g_Display.nBpp == 8) {
        memcpy(g_Palette, g_GamePalette, sizeof(g_Palette));
        if (g_lpDDPalette) g_lpDDPalette->SetEntries(0, 0, 256, g_Palette);
    }

    g_SceneManager.m_nFrameRate = stage.m_nFrameRate > 0 ? stage.m_nFrameRate : 60;

    // The flows before the stage starts, and the first activity of the objects.
    FinishSetup();
    DDSetVirBackBuffer(FALSE);
    WriteEC("Out SetStage");
}
