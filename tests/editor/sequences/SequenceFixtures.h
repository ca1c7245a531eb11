// The files a run's file dialogs are answered with, made in the run's copy of the project before
// the editor starts: a small folder of a bitmap, a damaged bitmap, a sound, a piece of music, a
// damaged stage and the stand-in game program (chosen with 参照), and a stage palette file among
// the project's.
#pragma once
#include <string>

// The folder, relative to the project.
extern const char FIXTURE_FOLDER[];
// The damaged stage of the folder.
extern const char DAMAGED_STAGE[];
// The damaged bitmap of the folder, whatever relative path names it.
bool IsDamagedPicture(const std::string& strPath);
// The stage palette file put among the project's.
extern const char FIXTURE_PALETTE[];

// Makes the files in the current folder (the run's project) from the project's own files and the
// stand-in game given; false when one could not be made.
bool MakeFixtures(const std::string& strFakeGame);

// The path a file dialog is answered with: by its title (a save or an open) and its file type, a
// file of the folder or a file of the project, or a new name for a save; the pick chooses among
// those that fit. Empty when the dialog is cancelled (a file type the runner has no file of).
std::string FixtureFileFor(const std::string& strTitle, const std::string& strFilter, int nPick);
