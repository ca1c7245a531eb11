// The author's side of a common palette save (or a lowered データ数, saved the same way) that was
// cut short: what each box says, and the ways out it offers (try again, set the save aside, go on
// with the files it holds kept shut). Every window that writes a file such a save may hold asks here
// first; each try of the save tells what it finished.
#pragma once
#include "model/CommonPaletteFinish.h"
#include "model/PaletteSaveHolds.h"
#include <windows.h>
#include <functional>
#include <string>
#include <vector>

// True when data\CommonPalette.cplt4 holds the common palette as the editor would write it.
bool CommonPaletteSaved();
// What the editor holds, for a finish made while it runs: its documents, and whether the common
// palette has edits not saved (which another run's saved palette would replace).
HeldDocuments HeldByEditor();
// Brings the editor's documents, history, pens and clipboard into the numbering a finish put in place
// under them (CommonPaletteFinish::bPlacedUnder), before anything is written from them.
void FollowPlacedSave(const CommonPaletteFinish& finish);
// What the editor holds besides its documents follows a lowered データ数 once it is saved or put in
// place: the stage's history, pens and clipboard, and the open windows' working copies.
void FollowDatabaseDrop(const cDatabaseDrop& drop);
// How many finishes the editor's documents have followed: a writer that kept a copy to put back
// after a refusal (the database's 適用) sees that the copy is from before the numbering on disk.
int PlacedSavesFollowed();

// Tells what finishing found (following what it put in place). A save still unfinished asks: try
// its moves again (when a file could not be put in place), set it aside, or go on with it as it
// is. True when no save is unfinished any more.
bool SettleUnfinishedPaletteSave(HWND owner, CommonPaletteFinish finish);

// Tries an unfinished save once more (telling what finishing did); true when it still waits.
bool FinishStillUnfinished(HWND owner);
// A stage numbered as the palette in memory while a save waits: true once the author has set the
// save aside, so that both can be saved.
bool SetAsideBeforeStageSave(HWND owner);
// A stage was saved while a save waits: the common palette's changes were not.
void TellCommonPaletteWaits(HWND owner);

// At the start: the files a save set aside left in the numbering before it are renumbered where
// they can be, and the author is told of those that cannot be yet and of those whose numbering
// cannot be told.
void TellOtherNumbering(HWND owner);

// Before a file is opened (bWrite false) or written with what write gives: true when no unfinished
// save holds it, after the save has been tried once more; otherwise the author is told why and may
// set the save aside. A file the save has put in place opens, and the author is told that it cannot
// be saved while the save waits; one that already holds what would be written is free (nothing
// changes). A file left in the numbering before a save set aside is renumbered as it is opened
// (refused when it cannot be); one whose numbering cannot be told is opened after the author is
// told, who may settle it.
bool FreeOfUnfinishedPaletteSave(HWND owner, const std::string& path, bool bWrite,
                                 const std::function<bool(cDataStream&)>& write = nullptr);
// The same for the files a window writes at once (the database's, the system settings): when a
// save holds one of them, the box (captioned as the window's) names them all and nothing is written.
bool FreeToWrite(HWND owner, const std::vector<FileToWrite>& files, const char* lpCaption);
