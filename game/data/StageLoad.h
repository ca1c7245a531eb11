// Loading a stage file in the game: the newest numbered version of the name, tested for damage,
// read into the loaded stage on the stage-load thread while the caller keeps its queue moving,
// refused when no player is placed, and its settings copied into the playing stage.
#pragma once
#include "game/data/PlayStage.h"
#include <string>

// The file the game loaded (or is loading) last.
struct StageLoadState {
    std::string   strPath;          // relative to the current folder when below it
    int           bSearch = 0;      // the search flag of the last load
    volatile LONG bLoaded = 0;      // 1 once the last read succeeded
};
extern StageLoadState g_StageLoad;

// With the search flag the newest "name.stg4_NNN" is taken (none: false, no message). Damaged
// files, failed reads and stages without a player are refused with the system's messages.
bool LoadPlayStage(const char* name, int bSearch, cPlayStage* lpDestination);
// False, after the error box, when a file of a version with a trailer does not end with it.
bool CheckStageFile(const char* path);
// Registers the common palette the game read at start-up and the loaded stage's palette as the
// palettes every record check and inheritance of the game resolves against.
void RegisterGamePalettes(const cPaletteLists& common);
