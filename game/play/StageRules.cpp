// The stage scene's rules of play. The stage's clocks, its pause key, its music request and the
// removal of a character are here; the rest (active objects, conditions, blocks, hits, deaths and
// the stage end) come with the stage play engine and do nothing until then.
#include "game/app/StageScene.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameApp.h"
#include "game/app/MainWnd.h"
#include "game/data/ReplayFile.h"
#include "game/play/MapCell.h"
#include "core/Report.h"

void cStageScene::UpdateActiveObjects() {}

int cStageScene::CountDownTime(int nStep)
{
    if (m_bNoTimeLimit) return 0;
    if (!EveryNFrames(1, 60)) return 0;
    m_nTimeLeft += nStep;
    if (m_nTimeLeft >= 1000) m_nTimeLeft = 999;
    if (m_nTimeLeft > 0) return 0;
    m_nTimeLeft = 0;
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
    if (!(GetAsyncKeyState(VK_SPACE) & 0x8000)) return 0;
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

std::list<cComChara>::iterator cStageScene::DeleteCharaObject(std::list<cComChara>::iterator node)
{
    cComChara* lpChara = &*node;
    auto forget = [&](cChara& c) {
        if (c.m_lpTarget == lpChara) c.m_lpTarget = nullptr;
    };
    for (cPlayer& player : g_vPlayers) forget(player);
    for (cComChara& chara : g_lCharas) forget(chara);
    for (cShot& shot : m_lShots)
        if (shot.m_nOwnerId == lpChara->m_nId) shot.m_nOwnerId = -1;
    if (cChara* lpTarget = lpChara->m_lpTarget) {
        auto& list = lpTarget->m_vTargetedBy;
        list.erase(std::remove(list.begin(), list.end(), (cChara*)lpChara), list.end());
    }
    int faction = lpChara->m_nFaction >= 0 && lpChara->m_nFaction < FACTION_COUNT ? lpChara->m_nFaction : 0;
    m_vCharaFactions[faction].remove(lpChara);
    return g_lCharas.erase(node);
}

bool cStageScene::CheckCellConditions(cMapCell&) { return true; }
int  cStageScene::CheckBlocksX(cChara&) { return 0; }
int  cStageScene::CheckBlocksY(cChara&) { return 0; }
int  cStageScene::RecheckBlocksX(cChara&) { return 0; }
int  cStageScene::RecheckBlocksY(cChara&) { return 0; }
int  cStageScene::KeepInScreenX(cPlayer&) { return 0; }
int  cStageScene::KeepInScreenY(cPlayer&) { return 0; }
int  cStageScene::BlockAction(cPlayer&) { return 0; }
int  cStageScene::TakeBlockItem(cPlayer&) { return 0; }
int  cStageScene::CheckCharaBlocks(cChara&) { return 0; }
int  cStageScene::CarryRider(cChara&) { return 0; }
bool cStageScene::IsCrushed(cChara&) { return false; }
int  cStageScene::CheckHits() { return 0; }
int  cStageScene::CheckItems(cPlayer&) { return 0; }
int  cStageScene::KillChara(cChara&) { return 0; }
int  cStageScene::CheckCommandDeaths() { return 0; }
void cStageScene::StageClear() {}
int  cStageScene::NextSceneAtStageEnd() { return SCENE_TITLE; }
void cStageScene::RankingAtStageEnd() {}
