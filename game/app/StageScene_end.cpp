// The stage scene's part of a stage's end: the ranks a cleared stage's result reaches, and the
// scene that follows the stage-end screen (the next area of a chain of stage files, entered once
// the stage has faded out, or what the story's map or the challenge makes of the clear). The
// ranks and their registration with the name entry and the view are the rankings' (Rankings.h).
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

// The next area of the chain named at the stage's end, loaded into the playing stage; false when
// it does not load. Only once the stage has faded out: the grid of the stage on the screen holds
// the records of the loaded stage that the next area replaces.
bool cStageScene::EnterNextArea(const std::string& name)
{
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
    m_strNextAreaFile.clear();
    switch (g_SceneManager.m_nPlayMode) {
    case PLAYMODE_FREE:
        // A free stage that is no chain, and the one stage of a test play, start again.
        if (!play.m_bFirstArea || g_bSingleStageTest) return SCENE_STAGE;
        [[fallthrough]];
    case PLAYMODE_NEW_STORY:
    case PLAYMODE_CONTINUE:
    case PLAYMODE_CHALLENGE:
        if (play.m_bFirstArea && MakeNextAreaName(m_strNextAreaFile, m_nNextArea)) return SCENE_STAGE;
        return SceneAfterChain();
    case PLAYMODE_REPLAY:
        return SCENE_STAGE;
    default:
        return SCENE_CHALLENGE;
    }
}

// The end of a chain, or of a stage that is none: the story's world is cleared, the challenge's
// course recorded, free play of a chain goes back to the title.
int cStageScene::SceneAfterChain()
{
    switch (g_SceneManager.m_nPlayMode) {
    case PLAYMODE_NEW_STORY:
    case PLAYMODE_CONTINUE:
        return NextSceneAfterWorldClear(g_PlayData);
    case PLAYMODE_CHALLENGE:
        return NextSceneAfterCourseClear(g_PlayData);
    default:
        return g_PlayData.m_bFirstArea ? SCENE_TITLE : SCENE_STAGE;
    }
}

// The next area chosen at the stage's end, entered now that the stage has faded out; one that
// does not load ends the chain as a missing one would.
void cStageScene::EnterChosenArea()
{
    if (m_strNextAreaFile.empty()) return;
    std::string name;
    name.swap(m_strNextAreaFile);
    if (!EnterNextArea(name)) g_SceneManager.m_nNext = SceneAfterChain();
}
