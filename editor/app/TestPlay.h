// Test play: finding the game program, starting it on a stage or on the whole game, and the end
// of a test play, told by the game's notice or, when the game ends without one, by its process.
#pragma once
#include <windows.h>
#include <string>

// The test-play program the author chose in this session; a program path of the project options
// outside the project folder is started only when the author chose it.
extern std::string g_strChosenGameProgram;
const UINT_PTR TEST_PLAY_TIMER = 1;

// The configured program, or the first program of the current folder whose string resource 1
// reads "GAME" when the project options ask for the search; false with the path empty.
bool FindGameProgram(std::string& path);
// Why FindGameProgram found none: a configured program outside the project is to be chosen again
// with 参照; else none was found.
std::string GameProgramMissingText();
bool FindGameExe(std::string& path);
// Starts the program shown (which tells the game it is a test play), with the stage path quoted
// as its parameter, or none for the whole game; the process is watched until the test play ends.
bool StartGameProgram(const std::string& program, const std::string& stage);
// The end of a test play: the undo history sized again for a saved stage, the stage editor window
// active, the flag cleared and the process no longer watched.
void EndTestPlay();
// The frame window's timer while a game runs: a game that ended without its notice ends the test play.
void CheckTestPlayProcess();
