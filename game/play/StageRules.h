// Rules of play the stage scene calls beyond those of cStagePlay: the player's death, the hits
// between shots, characters and items, the items the player touches, the deaths commands cause
// and the end of a stage. Results are PlayResult values.
#pragma once
#include "game/play/StagePlay.h"

// The player's death starts; PLAY_CLEAR when its flows cleared the stage.
PlayResult DiePlayer(cStagePlay& stage, cPlayer& player);
PlayResult CheckHits(cStagePlay& stage);
PlayResult CheckItems(cStagePlay& stage, cPlayer& player);
// True when the frame must end (the player died or a death ended the stage).
bool CheckCommandDeaths(cStagePlay& stage);
// A death of the play step: nothing more, the stage is cleared, or the player died.
PlayResult KillCharaAtStep(cStagePlay& stage, cChara& chara);
// The stage is cleared: sound, tallies and the ranks the result reaches.
void StageClear(cStagePlay& stage);
// The scene that follows the stage-end screen.
int  NextSceneAtStageEnd(cStagePlay& stage);
// The ranking registration of a cleared stage.
void RankingAtStageEnd(cStagePlay& stage);
