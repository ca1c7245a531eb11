// Project folders for the tests of the game: the sample project's pictures, sounds and data
// copied into the current folder, a System.ini for unattended windowed play, and, where the
// sample has none, a common palette and a small stage written through the model's writers.
#pragma once
#include "tests/support/TestFolder.h"
#include <string>

// A System.ini: windowed, the renderer chosen, no start-up dialog, no vertical sync, no FPS text.
bool WriteTestSystemIni(int bDirect3D);
// The stage every test play starts: 60 x 15 cells, a floor with a few platforms, the player at
// cell (3, 12), two background layers, a status window, a time limit of 300, three sub-steps a
// frame and shots meeting characters in two of them.
extern const char* const TEST_STAGE_PATH;
bool WriteTestStage(const char* path);
bool WriteTestCommonPalette();
// The sample project in the current folder, completed with what the game needs to start.
bool MakeTestProject(const std::string& sampleFolder, int bDirect3D);
