// The rules of deaths, hits, items and the stage end come with the engine; until then nothing
// hits, nothing ends the stage and the stage-end screen leads back to the title.
#include "game/play/StageRules.h"

int  DiePlayer(cStagePlay&, cPlayer&) { return 0; }
int  CheckHits(cStagePlay&) { return PLAY_CONTINUE; }
int  CheckItems(cStagePlay&, cPlayer&) { return PLAY_CONTINUE; }
int  CheckCommandDeaths(cStagePlay&) { return 0; }
int  KillCharaAtStep(cStagePlay& stage, cChara& chara)
{
    stage.KillChara(chara);
    return PLAY_CONTINUE;
}
void StageClear(cStagePlay&) {}
int  NextSceneAtStageEnd(cStagePlay&) { return 0; }
void RankingAtStageEnd(cStagePlay&) {}
