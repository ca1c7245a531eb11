// The stage: stage clear (whose clear the interpreter records from its row) with the area it leads
// to, the game wait, and an item the player takes.
#include "game/play/CommandKinds.h"
#include "model/ProjectGlobals.h"
#include <algorithm>

// ステージの移行: the next area, one by number, or the world's clear (0); optionally a new place of
// the walker on the world map, kept on the map, where it faces down.
void CmdStageClear(cChara&, const cEdCommand& def, int)
{
    enum { NEXT_AREA, AREA_BY_NUMBER, WORLD_CLEAR };
    const cVector<int32_t>& p = def.m_vParam;
    cStagePlay& stage = CurrentStage();
    switch (p.At(0)) {
    case NEXT_AREA:      stage.m_nNextArea = g_PlayData.m_nArea + 1; break;
    case AREA_BY_NUMBER: stage.m_nNextArea = p.At(1); break;
    case WORLD_CLEAR:    stage.m_nNextArea = 0; break;
    default:             break;
    }
    if (p.At(2)) {
        g_PlayData.m_nMapX = std::max(0, std::min(p.At(3), g_WorldMap.m_nWidth - 1));
        g_PlayData.m_nMapY = std::max(0, std::min(p.At(4), g_WorldMap.m_nHeight - 1));
        g_PlayData.m_nMapFacing = 0;
    }
}

// The game stops for the time while the stage stays on the screen: a blank window counts it down.
void CmdGameWait(cChara&, const cEdCommand& def, int)
{
    cStagePlay& stage = CurrentStage();
    cMessageSpec spec;
    spec.bFollowScreen = 1;
    spec.nTimeMode = SHOW_FOR_TIME;
    spec.nFrames = def.m_vParam.At(0) * 6;
    spec.bPause = 1;
    stage.m_lMessages.emplace_back();
    auto it = std::prev(stage.m_lMessages.end());
    it->Init(spec);
    stage.m_cWait.Set(WAIT_GAME, 0, spec.nFrames, 0);
    stage.HoldGame();
    stage.m_lMessages.erase(it);
}

// The item is the player's whoever runs the command; a clear or the player's loss ends the stage.
void CmdGetItem(cChara&, const cEdCommand& def, int)
{
    cStagePlay& stage = CurrentStage();
    const cEdItem* lpItem = stage.ItemEntry(def.m_vParam.At(0) + 1, def.m_vParam.At(1));
    if (!lpItem || stage.m_vPlayers.empty()) return;
    PlayResult result = PlayResultOfTake(stage.TakeItem(stage.Player(), lpItem->m_vCommand));
    if (result != PLAY_CONTINUE) stage.m_nPendingEnd = result;
}
