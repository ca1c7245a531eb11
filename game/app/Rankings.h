// The rankings of a finished stage as the stage-end screen shows them. The ranking view, the
// registration with the name entry and the ranking scene's drawing come with the rankings.
#pragma once

// The results window of the stage-end screen at (x, y).
void DrawStageResults(int x, int y);
