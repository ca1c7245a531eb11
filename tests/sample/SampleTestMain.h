// The folder of the generated sample project, from the test program's command line, and the
// set-up the play tests of the sample share.
#pragma once
#include <string>

class cEdCommonPalette;
class cPlayStage;
class cReplayData;

extern std::string g_strSampleFolder;

// Fills the game's database as the sample's is, registers it and the sample's common palette with
// the record checks and reads the sample stage of the index, as the game does before play. A
// file that does not read adds a fatal failure to the running test.
void LoadSampleStage(int stage, cEdCommonPalette& common, cPlayStage& play);
// Undoes what LoadSampleStage registered.
void ReleaseSampleStage();
// Writes the replay as the game stores it and reads it back into stored, rewound for playback. A
// replay that does not read back adds a fatal failure to the running test.
void StoreAndReadBack(cReplayData& replay, cReplayData& stored);
