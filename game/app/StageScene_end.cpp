// The stage scene's part of a stage's end: the ranks a cleared stage's result reaches, and the
// scene that follows the stage-end screen (the next area of a chain of stage files, or what the
// story's map or the challenge makes of the clear). The ranks and their registration with the
// name entry and the view are the rankings' (Rankings.h).
#include "game/app/StageScene.h"
#include "game/app/ChallengeScene.h"
#include "game/app/GameApp.h"
#include "game/app/Rankings.h"
#include "game/app/WorldMapScene.h"
#include "game/data/GameGlobals.h"
#include "game/data/PlayData.h"
#include "game/data/StageLoad.h"
#include "game/play/StageRules.h"
#include "model/ProjectGlobals.h"

void cStageScene::OnStageCleared()
{
    m_bRankingRegistered = 0;
    m_bRankReached = 0;
    m_vRanksReached.Reset(RANKING_GENRE_COUNT);
    m_vRanksReached.Fill(-1);
    std::string next;
    bool goesOn = MakeNextAreaName(next, m_nNextArea);
    // The results count at the end of a chain (or of the one stage a test play runs).
    if (!g_bSingleStageTest && !(g_SceneManager.m_bRankings && !goesOn)) return;
    RunResults(m_vRankingValues);
    m_bRankReached = FindRanksReached(g_Rankings, m_vRankingValues, m_vRanksReached);
}

// The next area of the chain, loaded into the playing stage; false when there is none.
bool cStageScene::EnterNextArea()
{
    std::string name;
    if (!MakeNextAreaName(name, m_nNextArea)) return false;
    int area = g_PlayData.m_nArea;
    g_PlayData.m_nArea = m_nNextArea;
    if (!LoadPlayStage(name.c_str(), 0, &g_PlayingStage)) {
        g_PlayData.m_nArea = area;
        return false;
    }
    g_Replay1.Reset();
    g_Replay2.Reset();
    return true;
}

int cStageScene::NextSceneAtStageEnd()
{
    cPlayData& play = g_PlayData;
    if (g_PlayingStage.m_bStockOut && PlayerOrNull()) {
        cPlayer& player = Player();
        const cEffectState& effect = player.m_Effect;
        play.RecordStageEnd(0, player.m_Def, player.m_nHP, player.m_nSP, effect.nNumber, effect.nRunType, effect.bLoop,
                            m_nRemainingTime, play.m_nLives, play.m_nBgm);
    }
    switch (g_SceneManager.m_nPlayMode) {
    case PLAYMODE_NEW_STORY:
    case PLAYMODE_CONTINUE:
        if (play.m_bFirstArea && EnterNextArea()) return SCENE_STAGE;
        return NextSceneAfterWorldClear(play);
    case PLAYMODE_CHALLENGE:
        if (play.m_bFirstArea && EnterNextArea()) return SCENE_STAGE;
        return NextSceneAfterCourseClear(play);
    case PLAYMODE_FREE:
        if (!play.m_bFirstArea || g_bSingleStageTest) return SCENE_STAGE;
        if (EnterNextArea()) return SCENE_STAGE;
        return play.m_bFirstArea ? SCENE_TITLE : SCENE_STAGE;
    case PLAYMODE_REPLAY:
        return SCENE_STAGE;
    default:
        return SCENE_CHALLENGE;
    }
}
