// The player's files that the game writes over: story slots and ranking files. An empty file holds
// nothing and counts as no file. A file that is there but damaged may still hold what the player
// wants back: when the player saves or registers there, it is first kept beside it under a name of
// its own ("Story03.dat.damaged"), so that the slot or the ranking can be used again. A file
// written by a newer program, or one that cannot be opened, is never written over.
#pragma once
#include "model/EdData.h"
#include <string>

// Reads a player's file into the record; an empty file is MISSING and leaves the record as it was.
FileLoad ReadPlayerFile(cEdData& record, const char* path);
// True when a save may go where a file read so lies: none, a whole one, or a damaged one (kept).
bool CanSaveOver(FileLoad there);

// What a save over a player's file met there.
struct PlayerFileSave {
    FileLoad    eRefused = FileLoad::OK;   // not OK: the file there is left as it was, for this reason
    std::string strKeptAs;                 // the damaged file there, kept under this name before the save
};
// Writes the record over the player's file, which reads as `there` now. A damaged one is first
// copied to the first free name of "<file>.damaged", "<file>.damaged2", ... False when the file is
// refused (it cannot be saved over, or its copy cannot be made) or the write fails: the file there
// then stays as it was and no copy is left.
bool SavePlayerFile(cEdData& record, const char* path, FileLoad there, PlayerFileSave& result);
// The first line of the box after a save that kept a damaged file: which file, under what name.
std::string KeptAsideText(const std::string& path, const std::string& keptAs);
