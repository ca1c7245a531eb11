// The rules of deaths, hits, items and the stage end come with the engine; until then nothing
// hits, nothing ends the stage and the stage-end screen leads back to the title.
#include "game/play/StageRules.h"

PlayResult DiePlayer(cStagePlay&, cPlayer&) { return PLAY_CONTINUE; }
PlayResult CheckHits(cStagePlay&) { return PLAY_CONTINUE; }
PlayResult CheckItems(cStagePlay&, cPlayer&) { return PLAY_CONTINUE; }
bool CheckCommandDeaths(cStagePlay&) { return false; }
PlayResult KillCharaAtStep(cStagePlay& stage, cChara& chara)
{
    stage.KillChara(chara);
    return PLAY_CONTINUE;
}
void StageClear(cStagePlay&) {}
int  NextSceneAtStageEnd(cStagePlay&) { return 0; }
void RankingAtStageEnd(cStagePlay&) {}
