// The game thread's side of replays: F1 and F2 during a stage save the attempt being played or the
// one before through the window thread's save dialog (request 1028), and the title's replay entry
// opens one (request 1027).
#pragma once
#include <string>

// The save dialog in user_data\rpl4\ with the proposed name (ProposeReplayName); true when the
// player chose a file, whose path is then in path. Runs on the window thread.
bool ChooseReplaySavePath(std::string& path, const char* stageName);
// Once per frame of the stage scene: F1 saves the attempt being played, F2 the one before; 1
// when a replay was saved this frame. Nothing while a replay is viewed or the project does not
// allow it.
int  CheckReplayKeys(int bViewing);
// Asks the window thread for a replay file to view and waits; true when one was loaded.
bool RequestOpenReplay();
