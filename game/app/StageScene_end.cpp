// The stage scene's part of a stage's end: the ranks a cleared stage's result reaches, the extra
// life shown above the player, and the scene that follows the stage-end screen (the next area of
// a chain of stage files, or the scene of the play mode). The ranking registration with its name
// entry and view belongs to the rankings.
#include "game/app/StageScene.h"
#include "game/app/GameApp.h"
#include "game/data/GameGlobals.h"
#include "game/data/PlayData.h"
#include "game/data/Ranking.h"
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
    if (!g_bSingleStageTest && !(g_SceneManager.m_bRankings && !goesOn)) return;
    const cPlayData& play = g_PlayData;
    m_vRankingValues = { play.m_nTotalScore, play.m_nTotalTime, play.m_nTotalClearTime, play.m_nTotalHP,
                         play.m_nTotalSP };
    if (g_bTestPlay) return;
    cRankingSet rankings;
    LoadRanking(rankings, g_SceneManager.m_nGameType, play.m_strStageName.c_str());
    for (int i = 0; i < RANKING_GENRE_COUNT; ++i) {
        if (!IsRankingGenreShown(g_SceneManager.m_nGameType, i)) continue;
        int rank = rankings.m_vRankings.At(i).FindRank(m_vRankingValues.At(i));
        m_vRanksReached[i] = rank;
        if (rank != -1) m_bRankReached = 1;
    }
}

void cStageScene::ShowExtraLife()
{
    // The extra life rises above the player while the pause thread draws for 30 frames.
    m_cWait.Set(WAIT_CLEAR_TALLY, 0, 30, 0);
    HoldGame();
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
        play.RecordStageEnd(0, player.m_Def, player.m_nHP, player.m_nSP, player.m_Effect.nNumber, 0, 0,
                            m_nRemainingTime, play.m_nLives, play.m_nBgm);
    }
    switch (g_SceneManager.m_nPlayMode) {
    case PLAYMODE_NEW_STORY:
    case PLAYMODE_CONTINUE:
        if (play.m_bFirstArea && EnterNextArea()) return SCENE_STAGE;
        play.m_vClearFlags.At(play.m_nStage) = 1;
        play.AddStageResult(play.m_strStageName.c_str(), play.m_nTotalScore);
        return SCENE_WORLD_MAP;
    case PLAYMODE_CHALLENGE: {
        if (play.m_bFirstArea && EnterNextArea()) return SCENE_STAGE;
        cWorldRecord& world = play.m_vWorlds.At(play.m_nStage);
        world.m_bCleared = 1;
        if (world.m_nBestTotal < play.m_nTotalScore) world.m_nBestTotal = play.m_nTotalScore;
        if (play.m_nStage >= play.m_nWorldsOpen) play.m_nWorldsOpen = std::min(play.m_nStage + 1, g_System.m_nWorldCount);
        return SCENE_CHALLENGE;
    }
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

void cStageScene::RankingAtStageEnd()
{
    if (!g_SceneManager.m_bRankings || !m_bRankReached || m_bRankingRegistered) return;
    // The name entry and the ranking view come with the rankings; the result is kept here.
    PlaySE(16);
    cRankingSet rankings;
    const char* stage = g_PlayData.m_strStageName.c_str();
    LoadRanking(rankings, g_SceneManager.m_nGameType, stage);
    for (int i = 0; i < RANKING_GENRE_COUNT; ++i)
        if (m_vRanksReached.At(i) != -1)
            rankings.m_vRankings.At(i).Insert(g_PlayData.m_strRegName.c_str(), m_vRankingValues.At(i));
    SaveRanking(rankings, g_SceneManager.m_nGameType, stage);
    m_bRankingRegistered = 1;
}
