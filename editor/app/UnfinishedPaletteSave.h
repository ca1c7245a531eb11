// The author's side of a common palette save that was cut short: what each box says, and the ways
// out it offers (try again, set the save aside, go on with the files it holds kept shut).
#pragma once
#include "model/CommonPaletteSave.h"
#include <windows.h>
#include <string>

// Tells what finishing found. A save still unfinished asks: try its moves again (when a file could
// not be put in place), set it aside, or go on with it as it is. True when no save is unfinished
// any more.
bool SettleUnfinishedPaletteSave(HWND owner, CommonPaletteFinish finish);

// Before a file is opened (bWrite false) or written: true when no unfinished save holds it, after
// the save has been tried once more; otherwise the author is told why and may set the save aside.
bool FreeOfUnfinishedPaletteSave(HWND owner, const std::string& path, bool bWrite);
