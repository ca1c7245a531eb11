// Project folders for the tests of the game: the sample project's pictures, sounds and data
// copied into the current folder, a System.ini for unattended windowed play, and, where the
// sample has none, a common palette and a small stage written through the model's writers.
#pragma once
#include "tests/support/TestFolder.h"
#include "game/data/PlayStage.h"
#include <string>

// A System.ini: windowed, the renderer chosen, no start-up dialog, no vertical sync, no FPS text.
bool WriteTestSystemIni(int bDirect3D);
// The stage every test play starts: 60 x 15 cells, a floor with a few platforms, the player at
// cell (3, 12), two background layers, a status window, a time limit of 300, three sub-steps a
// frame and shots meeting characters in two of them.
extern const char* const TEST_STAGE_PATH;
bool WriteTestStage(const char* path);
// The stage WriteTestStage writes, as wide as given (the floor across it), for a test to change
// before it writes it.
cPlayStage MakeTestStage(int width = 60);
// The file of area n of a chain of stage files, the chain named by its path without the area:
// "<chain>-<n>.stg4_616".
std::string AreaPath(const std::string& chain, int area);
// Area n of a chain: the test stage named "Area <n>" and 40 + n cells wide, whose player
// clears it with ステージクリア "次のステージへ" half a second into play; its first background
// layer shows the picture named, if one is.
bool WriteArea(const std::string& chain, int area, const std::string& background = "");
bool WriteTestCommonPalette();
// The sample project in the current folder, completed with what the game needs to start.
bool MakeTestProject(const std::string& sampleFolder, int bDirect3D);
