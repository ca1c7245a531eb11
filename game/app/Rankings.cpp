// The stage-end results window: drawn once the rankings are part of the game.
#include "game/app/Rankings.h"

void DrawStageResults(int, int) {}
