// Replay files in user_data\rpl4\: the stage as played, the recorded input and the play data at
// the start of the attempt; and the game thread's side of saving (F1, F2) and opening them,
// which the window thread serves (requests 1027 and 1028).
#pragma once
#include "game/data/PlayData.h"
#include "game/data/PlayStage.h"
#include "game/data/ReplayData.h"
#include <windows.h>
#include <string>

// Requests the game thread sends to the main window; the window thread answers in the flags.
enum WindowRequest {
    REQUEST_NAME_DIALOG = 1025, REQUEST_STAGE_FILE = 1026, REQUEST_OPEN_REPLAY = 1027, REQUEST_SAVE_REPLAY = 1028,
    REQUEST_SOUND = 1029, REQUEST_MUSIC = 1030, REQUEST_RESTORE_DEVICE = 1124,
};
extern volatile LONG g_nRequestDone;            // 1 once the window thread handled 1026 to 1028
extern volatile LONG g_nRequestSucceeded;       // 1 when that request produced its result

// Written with the settings of the playing stage and the palettes and objects of the loaded one.
bool SaveReplay(cReplayData& replay, const char* path, cPlayStage& loaded, cPlayStage& playing, cPlayData& snapshot);
// Reads the whole file before anything changes; a stage part that is damaged or has no player
// is refused as a stage file would be. The destination then takes the loaded stage's settings.
bool LoadReplay(cReplayData& replay, const char* path, cPlayStage& loaded, cPlayStage& destination, cPlayData& play);
// The recording cycle of a stage start: the previous attempt moves to buffer 2 and snapshot 2,
// buffer 1 starts empty with a new seed, snapshot 1 takes the current play data, and the game
// thread's generator is seeded. Returns the seed.
uint32_t BeginRecordedAttempt(cPlayData& current);
// A replay view's stage start: the replay file is read again into buffer 1 and its seed seeds the
// generator, so every restart of the view plays the same. False when the file cannot be read.
bool RestartReplayView(const char* path, cPlayData& current);
// The save dialog in user_data\rpl4\ with the proposed name (ProposeReplayName); true when the
// player chose a file, whose path is then in path.
bool ChooseReplaySavePath(std::string& path, const char* stageName);
// Once per frame of the stage scene: F1 saves the attempt being played, F2 the one before; 1
// when a replay was saved this frame. Nothing while a replay is viewed or the project does not
// allow it.
int  CheckReplayKeys(int bViewing);
// Asks the window thread for a replay file to view and waits; true when one was loaded.
bool RequestOpenReplay();
