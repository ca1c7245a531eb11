// Saving the common palette as one change of the project together with every file that names
// its entries by number (the stage files, the stage palette files and the project options' default
// records), so that no file on disk is ever numbered otherwise than the palette beside it, even
// when the save is cut short.
//
// The save first reads every file the unsaved changes concern and writes what each becomes, whole,
// into data\work\palette\; a file that cannot be read whole or written stops the save there, with
// nothing of the project written. Then the journal (data\work\CommonPalette.journal, written
// whole under a temporary name and put in place in one step) names each prepared file and the file
// it replaces; the palette and then the files are put in place one by one, each in one step, and
// the journal goes last. A prepared file still in data\work\palette\ is one not in place yet, so a
// save cut short after its journal is finished by putting the prepared files that are left in
// place (FinishCommonPaletteSave); one cut short before it left the project as it was.
#pragma once
#include "model/CommonPaletteChanges.h"
#include <functional>
#include <string>
#include <vector>

struct CommonPaletteSave {
    bool                     bSaved = false;    // the save is made: every file is in place but those of vLeft
    std::vector<std::string> vRefused;          // nothing was written: these cannot be read whole or written
    std::vector<std::string> vRenumbered;       // files put in place in the palette's new numbering
    std::vector<std::string> vLeft;             // prepared files not in place yet: the journal keeps them
};

// Saves the common palette with the files that follow the changes; a save of an earlier run that
// was cut short is finished first, and when it cannot be, nothing is saved (vRefused names its
// files). With no change recorded only the palette is written.
CommonPaletteSave SaveCommonPaletteWithFiles(const cCommonPaletteChanges& changes);

struct CommonPaletteFinish {
    bool                     bFound = false;    // a journal was there: a save was cut short
    bool                     bDamaged = false;  // it cannot be read: nothing was done
    std::vector<std::string> vDone;             // files put in place now
    std::vector<std::string> vLeft;             // files that could not be; the journal stays
};

// Finishes a save cut short after its journal was written (the next start of the editor and
// projcheck --rewrite call it before they read the project); prepared files that a save cut
// short before its journal left are removed. The report log tells what was done.
CommonPaletteFinish FinishCommonPaletteSave();
// The author's message about a finished save; empty when there was none.
std::string CommonPaletteFinishText(const CommonPaletteFinish& finish);

// The files a journal left by a cut-short save still has to put in place, by the targets they
// replace; false when there is no journal, and a damaged one gives true with lpDamaged set.
bool PendingCommonPaletteSave(std::vector<std::string>& targets, bool* lpDamaged = nullptr);
const char* CommonPaletteJournalPath();

// Writes data\PrjOption.dat. While changes of the common palette are not saved, the default
// records (which follow the changes in memory) are written in the numbering of the palette on
// disk; a reference to an entry that palette does not have is reset as for an erased entry.
bool SaveProjectOptions(const cCommonPaletteChanges& changes);

// True when the file can be opened for writing as it stands (opening changes nothing of it) and
// is not read-only.
bool CanWriteOver(const std::string& path);

// For tests: called with the number of each point a kill could stop the save at (0 the prepared
// files written, 1 the journal, 2 the palette in place, 3 … each further file in place); when
// it returns true the save stops there as a killed one would, leaving the disk as it is.
void SetCommonPaletteSaveStop(std::function<bool(int nStep)> stop);
