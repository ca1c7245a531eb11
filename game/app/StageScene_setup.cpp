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
#include "game/play/MapCell.h"
#include "core/Cursor.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"
#include <new>

namespace {

// Bits of a positive number: the shift of the smallest power of two above it.
int BitCount(int n)
{
    int bits = 0;
    while (n > 0) {
        ++bits;
        n >>= 1;
    }
    return bits;
}

int FactionOf(int faction) { return faction >= 0 && faction < FACTION_COUNT ? faction : 0; }

} // namespace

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

void cStageScene::CentreView(double dX, double dY, int nWidth, int nHeight)
{
    m_cScrollX.dPos = (double)((int)dX - 320 + nWidth / 2);
    m_cScrollY.dPos = (double)((int)dY - 240 + nHeight / 2);
    m_cScrollX.Clamp();
    m_cScrollY.Clamp();
}

void cStageScene::SetStage(int bRestart, int bMusic)
{
    cPlayStage& stage = g_PlayingStage;
    WriteEC("In SetStage");
    m_nFrameCount = 0;

    m_vShotFactions.resize(FACTION_COUNT);
    for (auto& list : m_vShotFactions) list.clear();
    m_lShots.clear();
    m_vCharaFactions.resize(FACTION_COUNT);
    for (auto& list : m_vCharaFactions) list.clear();
    g_lCharas.clear();
    g_lItems.clear();

    int playMode = g_SceneManager.m_nPlayMode;
    if (bRestart) {
        if (playMode == PLAY_REPLAY && !RestartReplayView(g_StageLoad.strPath.c_str(), g_PlayData))
            PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
        stage.TakeSettingsFrom(g_LoadedStage);
    }

    if (playMode == PLAY_REPLAY) {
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

    m_nCharaIds = m_nItemIds = m_nShotIds = 0;
    stage.SetHitLevel(stage.m_nHitLevel);

    cScroll& x = m_cScrollX;
    x.nAxis = 0;
    x.nView = 640;
    x.nMarginCells = 10;
    x.nCells = stage.m_nWidth + 20;
    x.nOuterBound = 640;                    // the stage file keeps no extra range
    x.nShift = BitCount(stage.m_nWidth + 19);
    x.nPitch = 1 << x.nShift;
    x.nBase = 320;
    x.nStageEnd = std::max(0, (stage.m_nWidth + 10) * 32);
    x.SetSpeed(stage.m_nScrollX, stage.m_nAutoSpeedX);
    x.SetRange(stage.m_nLeftLimit, stage.m_nRightLimit, stage.m_bUseLeftLimit, stage.m_bUseRightLimit);
    cScroll& y = m_cScrollY;
    y.nAxis = 1;
    y.nView = 480;
    y.nMarginCells = 10;
    y.nOuterBound = 640;
    y.nBase = 320;
    y.nCells = y.nPitch = stage.m_nHeight + 20;
    y.nShift = 0;
    y.nStageEnd = std::max(0, (stage.m_nHeight + 10) * 32);
    y.SetSpeed(stage.m_nScrollY, stage.m_nAutoSpeedY);
    y.SetRange(stage.m_nTopLimit, stage.m_nBottomLimit, stage.m_bUseTopLimit, stage.m_bUseBottomLimit);

    try {
        g_vMapCells.Reset((size_t)(stage.m_nHeight + 20) * (size_t)x.nPitch);
    } catch (const std::bad_alloc&) {
        ErrorBoxF("メモリ不足により、ステージの初期設定に失敗しました！");
        PostMessageA(GetMainWindow(), WM_CLOSE, 0, 0);
        return;
    }
    for (cMapCell& cell : g_vMapCells) cell.Clear();
    for (const cEdBlock& block : g_LoadedStage.m_vPlacedBlocks)
        g_vMapCells.At((block.m_nX + 10) + ((block.m_nY + 10) << x.nShift)).SetBlock(block);

    m_nPlayerCount = 1;
    g_vPlayers.Reset(1);
    WriteEC("A");
    cPlayer& p = g_vPlayers[0];
    if (player >= 0) {
        const cEdChara& record = g_LoadedStage.m_vPlacedCharas[player];
        p.SetupPlayer(m_nCharaIds++, record, ((record.m_nX + 10) << 5) | 16, ((record.m_nY + 10) << 5) | 16);
        if (stage.m_bStockIn) {
            int hp = p.m_nHP, sp = p.m_nSP;
            g_PlayData.RestorePlayerValues(0, hp, sp);
            p.m_nHP = hp;
            p.m_nSP = sp;
        }
        p.m_cAnime.Change(p.m_nFacing ? 2 : 0, 1);
    }
    WriteEC("B");

    CentreView(p.m_dX, p.m_dY, p.m_nBoxWidth, p.m_nBoxHeight);
    p.UpdatePlayerScreenRect();
    if (p.m_cDef.m_nSight) MakeSightMask(&m_cSightMask, &m_cSightCircle);

    m_vVariables.Reset(STAGE_VARIABLE_COUNT);

    WriteEC("10");
    const cVector<cEdItem>& items = g_LoadedStage.m_vPlacedItems;
    cVector<int> taken(items.size());
    for (int i = 0; i < g_LoadedStage.m_vPlacedCharas.Count(); ++i) {
        const cEdChara& chara = g_LoadedStage.m_vPlacedCharas[i];
        if (i == player || chara.m_nControl != 1) continue;
        if (chara.m_nHoldItem < 0) {
            PlaceChara(chara.m_nX, chara.m_nY, chara, nullptr);
        } else if (chara.m_nHoldItem < items.Count()) {
            ++m_nItemIds;
            PlaceChara(chara.m_nX, chara.m_nY, chara, &items[chara.m_nHoldItem]);
            taken[chara.m_nHoldItem] = 1;
        }
    }
    for (int i = 0; i < items.Count(); ++i)
        if (!taken[i]) PlaceItem(items[i].m_nX, items[i].m_nY, items[i]);

    WriteEC("11");
    WriteEC("12");
    WriteEC("C");
    WriteEC("D");
    if (player >= 0) m_vCharaFactions[FactionOf(p.m_nFaction)].push_back(&p);
    for (cComChara& chara : g_lCharas) m_vCharaFactions[FactionOf(chara.m_nFaction)].push_back(&chara);

    auto anySide = [&](int area) {
        const cEdVanishArea& a = stage.m_VanishArea[area];
        return a.m_bLeft || a.m_bRight || a.m_bTop || a.m_bBottom;
    };
    m_bAutoVanish[0] = anySide(VANISH_ENEMY);
    m_bAutoVanish[1] = anySide(VANISH_ENEMY_BLOCK);
    m_bAutoVanish[2] = anySide(VANISH_ITEM);

    m_lMessages.clear();
    m_lEffects.clear();
    m_cScreenEffect.Reset();
    m_cScreenColor = ScreenColor();
    ClearPictureAssets();
    ClearMessageAssets();

    BuildShotPrecision(m_vShotHitSteps, stage.m_nSubSteps, stage.m_nShotAccuracy);

    m_nPendingEnd = 0;
    m_nBanner = m_nBanner2 = 0;
    if (stage.m_bTimeLimit) {
        m_nTimeLeft = stage.m_nTimeLimit;
        m_bNoTimeLimit = 0;
    } else {
        m_nTimeLeft = 999;
        m_bNoTimeLimit = 1;
    }
    m_nPlayFrames = m_nPlayTime = 0;

    m_vGroups.Reset(GROUP_TABLE_SIZE);
    m_nNextArea = 0;
    m_nSubStep = m_nSubStepTotal = 0;
    g_PlayData.m_nScore = 0;

    if (playMode == PLAY_REPLAY || (g_bTestPlay && g_bSingleStageTest))
        g_PlayData.m_nTotalScore = g_PlayData.m_nTotalTime = g_PlayData.m_nTotalClearTime = g_PlayData.m_nTotalHP =
            g_PlayData.m_nTotalSP = 0;
    g_PlayData.SnapshotVariables();

    for (cInput& input : g_vInput) {
        input.ClearHistory();
        input.ClearKeyStates();
    }
    g_CursorStack.Reset();

    EveryNFrames(0, 0);
    m_vBgOffsetX.Reset(stage.m_vBgLayer.size());
    m_vBgOffsetY.Reset(stage.m_vBgLayer.size());

    if (lpDDCon && g_Display.nBpp == 8) {
        memcpy(g_Palette, g_GamePalette, sizeof(g_Palette));
        if (g_lpDDPalette) g_lpDDPalette->SetEntries(0, 0, 256, g_Palette);
    }

    g_SceneManager.m_nFrameRate = stage.m_nFrameRate > 0 ? stage.m_nFrameRate : 60;

    if (player >= 0) p.StartFlows(TRIGGER_STAGE_START);
    for (auto it = g_lCharas.begin(); it != g_lCharas.end();) {
        it->StartFlows(TRIGGER_STAGE_START);
        if (it->m_bVanish) {
            it = DeleteCharaObject(it);
        } else if (it->m_nHP < 1) {
            KillChara(*it);
            it = DeleteCharaObject(it);
        } else {
            ++it;
        }
    }

    UpdateActiveObjects();
    DDSetVirBackBuffer(FALSE);
    WriteEC("Out SetStage");
}

void cStageScene::PlaceChara(int x, int y, const cEdChara& record, const cEdItem* lpItem)
{
    cEdChara working = record;
    cItem item;
    if (lpItem) item.Setup(m_nItemIds - 1, *lpItem, 1);
    for (int i = 0; i <= (int)working.m_nClones; ++i) {
        cComChara chara;
        chara.SetupComChara(m_nCharaIds, working, lpItem ? &item : nullptr, ((x + 10) << 5) | 16, ((y + 10) << 5) | 16,
                            i);
        if (!chara.IsInside(0)) continue;
        chara.ClampX(2);
        chara.ClampY(2);
        g_lCharas.push_back(chara);
        g_lCharas.back().UpdateScreenRect();
        ++m_nCharaIds;
    }
}

void cStageScene::PlaceItem(int x, int y, const cEdItem& record)
{
    cEdItem working = record;
    cItem item;
    item.Setup(m_nItemIds, working, 0);
    item.SetMapPosition(x, y);
    item.m_dX += working.m_nOffsetX;
    item.m_dRight += working.m_nOffsetX;
    item.m_dY += working.m_nOffsetY;
    item.m_dBottom += working.m_nOffsetY;
    if (!item.IsInside(0)) return;
    item.ClampX(2);
    item.ClampY(2);
    g_lItems.push_back(item);
    g_lItems.back().UpdateScreenRect();
    ++m_nItemIds;
}
