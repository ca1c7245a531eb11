// Rules of play around a death and the stage's end: the player's death, a death of the play
// step, the deaths commands cause, and the stage clear with its tallies and extra lives. Results
// are PlayResult values.
#pragma once
#include "game/play/StagePlay.h"

// The player's death starts; PLAY_CLEAR when its flows cleared the stage.
PlayResult DiePlayer(cStagePlay& stage, cPlayer& player);
// The deaths a command caused: the player lost (PLAY_MISS), a death that cleared the stage
// (PLAY_CLEAR), else PLAY_CONTINUE; vanished and dead computer characters go.
PlayResult CheckCommandDeaths(cStagePlay& stage);
// A death of the play step: nothing more, the stage is cleared, or the player died.
PlayResult KillCharaAtStep(cStagePlay& stage, cChara& chara);
// The stage is cleared: sound, the running totals with the extra lives they earn, and the ranks
// the result reaches (the program's part).
void StageClear(cStagePlay& stage);
// The running totals of a cleared stage; the extra lives of the score steps crossed.
void TallyStageClear(cStagePlay& stage);
// The file of the next area of the stage's chain ("%s-%d.%s" of the stored name, newest version);
// false with an empty name when there is none.
bool MakeNextAreaName(std::string& out, int area);
