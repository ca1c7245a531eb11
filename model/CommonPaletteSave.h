// Saving the common palette as one change of the project together with every file that names
// its entries by number (the stage files, the stage palette files and the project options' default
// records), so that no file on disk is ever numbered otherwise than the palette beside it, even
// when the save is cut short: through the journal of CommonPaletteJournal.h, finished or set aside
// as CommonPaletteFinish.h says, what it leaves in another numbering recorded as OtherNumbering.h
// says. A lowered データ数 is saved the same way.
#pragma once
#include "model/CommonPaletteFinish.h"
#include "model/OtherNumbering.h"
#include <string>
#include <vector>

struct CommonPaletteSave {
    bool                     bSaved = false;    // the save is made: every file is in place but those of vLeft
    std::vector<std::string> vRefused;          // nothing was written: these cannot be read whole or written
    std::vector<std::string> vRenumbered;       // files put in place in the palette's new numbering
    std::vector<std::string> vLeft;             // prepared files not in place yet: the journal keeps them
    CommonPaletteFinish      earlier;           // a save cut short before; when it is still unfinished,
                                                // nothing was saved
    NumberingBroughtIn       stillOld;          // files a save set aside left behind; when one could not
                                                // be brought in (vLeft), nothing was saved
};

// Saves the common palette with the files that follow the changes; a save of an earlier run that
// was cut short is finished first, and when it cannot be, nothing is saved. When that finish put
// files in place under the documents held (bPlacedUnder), nothing is saved either: they follow
// first. With no change recorded only the palette is written.
CommonPaletteSave SaveCommonPaletteWithFiles(const cCommonPaletteChanges& changes,
                                             HeldDocuments held = HeldDocuments::NOTHING);

// A lowered データ数 (the database in memory holds the lists as lowered) saved as one change with
// every file that names the dropped entries: the ten database files, the system settings, the common
// palette, PrjOption.dat and each stage and stage palette file that names one, each as stored with
// those references as the question said, through the same journal as the palette's save (so a kill
// at any step leaves all or nothing, and the same finish and way out). An unfinished save stops it.
// Once it is made the database's own references in memory follow; a refusal leaves them as they were.
CommonPaletteSave SaveDatabaseWithFiles(const cDatabaseDrop& drop, HeldDocuments held = HeldDocuments::NOTHING);

// Writes data\PrjOption.dat. While changes of the common palette are not saved, the default
// records (which follow the changes in memory) are written in the numbering of the palette on
// disk: a record the author has not edited since is written as the file holds it, so that what the
// changes did to it (a reference to an erased entry reset) reaches the file only with the palette;
// in an edited one a reference to an entry that palette does not have is reset as for an erased
// entry.
bool SaveProjectOptions(const cCommonPaletteChanges& changes);
// What SaveProjectOptions writes, after the version word.
bool WriteProjectOptions(const cCommonPaletteChanges& changes, cDataStream& stream);
