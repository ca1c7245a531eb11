// Rules of play the stage scene calls beyond those of cStagePlay: the player's death, the hits
// between shots, characters and items, the items the player touches, the deaths commands cause
// and the end of a stage. Results are PlayResult values.
#pragma once
#include "game/play/StagePlay.h"

// The player's death starts; 1 when its flows cleared the stage.
int  DiePlayer(cStagePlay& stage, cPlayer& player);
int  CheckHits(cStagePlay& stage);
int  CheckItems(cStagePlay& stage, cPlayer& player);
// 1 when the frame must end (the player died or a death ended the stage).
int  CheckCommandDeaths(cStagePlay& stage);
// A death of the play step: 0 nothing more, 1 the stage is cleared, 2 the player died.
int  KillCharaAtStep(cStagePlay& stage, cChara& chara);
// The stage is cleared: sound, tallies and the ranks the result reaches.
void StageClear(cStagePlay& stage);
// The scene that follows the stage-end screen.
int  NextSceneAtStageEnd(cStagePlay& stage);
// The ranking registration of a cleared stage.
void RankingAtStageEnd(cStagePlay& stage);
