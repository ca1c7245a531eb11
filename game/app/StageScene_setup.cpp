// Stage set-up: the loaded stage becomes a playable run (objects, grid, scroll axes, time, seed
// and music), and the placement of one placed character or item.
#include "game/app/StageScene.h"
#include "game/app/FrameTiming.h"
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


void cStageScene::BuildShotPrecision(cVector<int>& steps, int nSubSteps, int nPrecision)
{
    steps.Reset(nSubSteps > 0 ? nSubSteps : 0);
    if (nPrecision == 0) {
        steps.Fill(1);
        return;
    }
    double s = (double)nSubSteps / nPrecision;
    int set = 0;
    for (int k = 0; (int)(k * s) < nSubSteps && k < nSubSteps; ++k) {
        steps[(int)(k * s)] = 1;
        ++set;
    }
    if (set < nPrecision && nSubSteps > 0) steps[nSubSteps - 1] = 1;
}

void cStageScene::SetStage(int bRestart, int bMusic)
{
    cPlayStage& stage = g_PlayingStage;
    WriteEC("In SetStage");
    m_vShotFactions.Reset(FACTION_COUNT);
    m_lShots.clear();
    m_lCharas.clear();
    m_lItems.clear();
    for (auto& list : m_vFactionCharas) list.clear();
    m_vBlockCharas.clear();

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

    // The axes, the grid, the id counters, the time and the stage variables.
    if (!LayoutStage(stage)) return;
    for (const cEdBlock& block : g_LoadedStage.m_vPlacedBlocks) PlaceBlock(block);

    m_nPlayerCount = 1;
    WriteEC("A");
    if (player >= 0) {
        cPlayer& p = CreatePlayer(g_LoadedStage.m_vPlacedCharas[player]);
        if (stage.m_bStockIn) g_PlayData.RestorePlayerValues(0, p.m_nHP, p.m_nSP);
        if (p.m_Def.m_nSight) MakeSightMask(&m_cSightMask, &m_cSightCircle);
    } else {
        m_vPlayers.Reset(1);
    }
    WriteEC("B");

    WriteEC("10");
    const cVector<cEdItem>& items = g_LoadedStage.m_vPlacedItems;
    cVector<int> taken;
    PlaceStageCharas(g_LoadedStage, player, taken);
    for (int i = 0; i < items.Count(); ++i)
        if (!taken[i]) PlaceItem(items[i].m_nX, items[i].m_nY, items[i]);

    WriteEC("11");
    WriteEC("12");
    WriteEC("C");
    WriteEC("D");
    BuildFactionLists();

    m_lMessages.clear();
    m_lEffects.clear();
    m_cScreenEffect.Reset();
    m_cScreenColor = ScreenColor();
    ClearPictureAssets();
    ClearMessageAssets();

    BuildShotPrecision(m_vShotHitSteps, stage.m_nSubSteps, stage.m_nShotAccuracy);

    m_nBanner = m_nBanner2 = 0;
    m_nPlayFrames = m_nPlayTime = 0;
    m_nNextArea = 0;
    g_PlayData.m_nScore = 0;

    if (playMode == PLAYMODE_REPLAY || (g_bTestPlay && g_bSingleStageTest))
        g_PlayData.m_nTotalScore = g_PlayData.m_nTotalTime = g_PlayData.m_nTotalClearTime = g_PlayData.m_nTotalHP =
            g_PlayData.m_nTotalSP = 0;
    g_PlayData.SnapshotVariables();

    for (cInput& input : g_vInput) {
        input.ClearHistory();
        input.ClearKeyStates();
    }
    m_vKeyHistories.Reset(1);
    m_vKeyHistories[0] = &g_vInput.At(0).m_cKeys;
    g_CursorStack.Reset();

    EveryNFrames(0, 0);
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

void cStageScene::PlaceItem(int x, int y, const cEdItem& record)
{
    cItem item;
    item.Setup(m_nItemIdCounter, record, 0);
    item.SetMapPosition(x, y);
    item.m_dX += record.m_nOffsetX;
    item.m_dRight += record.m_nOffsetX;
    item.m_dY += record.m_nOffsetY;
    item.m_dBottom += record.m_nOffsetY;
    if (!item.IsInside(0)) return;
    item.ClampX(2);
    item.ClampY(2);
    m_lItems.push_back(item);
    m_lItems.back().UpdateScreenRect();
    ++m_nItemIdCounter;
}
