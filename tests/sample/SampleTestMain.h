// The folders of the generated sample and tour projects, from the test program's command line,
// and the set-up the play tests of the projects share.
#pragma once
#include <string>

class cEdCommonPalette;
class cEdDatabase;
class cPlayStage;
class cReplayData;

extern std::string g_strSampleFolder;
extern std::string g_strTourFolder;

// Fills the game's database as the project's is (fill), registers it and the project's common
// palette with the record checks and reads the project's stage file (relative to its folder), as
// the game does before play. A file that does not read adds a fatal failure to the running test.
void LoadProjectStage(const std::string& folder, void (*fill)(cEdDatabase&), const char* stage,
                      cEdCommonPalette& common, cPlayStage& play);
// LoadProjectStage of the sample stage of the index.
void LoadSampleStage(int stage, cEdCommonPalette& common, cPlayStage& play);
// Undoes what LoadSampleStage registered.
void ReleaseSampleStage();
// Writes the replay as the game stores it and reads it back into stored, rewound for playback. A
// replay that does not read back adds a fatal failure to the running test.
void StoreAndReadBack(cReplayData& replay, cReplayData& stored);
