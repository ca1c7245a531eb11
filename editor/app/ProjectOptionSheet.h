// "プロジェクトオプション": the project options sheet with the pages "全般" (the project's default
// block, character and item, what an overwrite save does with a stage of an older version, the
// test-play program) and "継承のデフォルト" (the parent palette and inherit flags that a new stage
// palette entry and a placed object get). Applying writes data\PrjOption.dat.
#pragma once

#include <windows.h>

// Registers the sheet as the editor's project options window.
void RegisterProjectOptionSheet();

// Writes data\PrjOption.dat from the options the editor holds. A write that fails says why and
// offers to try again; false when it was not written (the author gave up, or a waiting save holds
// the file and said so): the options held stay as they are.
bool SaveProjectOptionsAsking(HWND owner);
// The same as the stage window goes (at every rebuild too), with no box of its own: a failure goes
// to the report log (the close has asked about options it could not write).
void SaveProjectOptionsQuietly(HWND owner);
// True when data\PrjOption.dat holds what the editor would write.
bool ProjectOptionsSaved();
