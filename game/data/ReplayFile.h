// Replay files in user_data\rpl4\: the stage as played, the recorded input and the play data at
// the start of the attempt; the recording cycle of a stage start and the restart of a replay
// view. The keys and dialogs that save and open them are the game application's (ReplayKeys.h).
#pragma once
#include "game/data/PlayData.h"
#include "game/data/PlayStage.h"
#include "game/data/ReplayData.h"
#include <string>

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
