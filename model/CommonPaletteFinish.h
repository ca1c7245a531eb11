// Finishing a change of the project cut short after its journal (CommonPaletteJournal.h) was
// written, or setting it aside.
//
// Finishing trusts nothing it reads: before anything is moved, every prepared file is read whole by
// the reader of its target's kind and compared with the journal, and every target must be a file a
// palette save writes (the common palette, PrjOption.dat, a stage or stage palette file of data\),
// named once, inside the project even through the links on its way. One that fails refuses the
// whole journal with nothing moved. A prepared file no longer there was put in place when its
// target holds what the journal recorded, and is lost otherwise. When the common palette cannot be
// put in place nothing after it is. A save that cannot be finished can be set aside: its journal and
// prepared files are kept under names of their own and the project is used as it is.
// A journal is checked in time that grows with its length; one longer than a save of the project
// writes, or whose renumbering or lowered lists the files it prepared cannot have, is damaged. A
// journal whose palette is neither prepared nor on disk puts nothing in place (the files would
// follow a palette that is not there): the save is set aside whole.
#pragma once
#include "model/CommonPaletteChanges.h"
#include "model/DatabaseRefs.h"
#include <string>
#include <vector>

// Setting an unfinished save aside: the journal and the prepared files are kept under names of
// their own in data\work\, and nothing puts them in place any more.
struct CommonPaletteSetAside {
    bool                     bDone = false;
    bool                     bDatabase = false; // the save was a lowered データ数
    std::string              strNotMoved;       // what could not be written or moved when not done
    std::string              strJournal;        // where the journal is kept now
    std::string              strFolder;         // where the prepared files are; empty when there were none
    bool                     bKnown = false;    // the journal could be read: the lists below are known
    bool                     bPaletteNew = false;   // the common palette on disk is the saved one
    std::vector<std::string> vNew;              // files in the numbering of the saved palette
    std::vector<std::string> vOld;              // files still in the numbering before the save
    std::vector<std::string> vUnknown;          // files whose numbering the journal cannot tell
    std::vector<std::string> vRenumbered;       // old ones renumbered from their own content (palette new)
    std::vector<std::string> vStillOld;         // "file : why": old ones that could not be yet (recorded)

    // The lists hold a file that does not follow the palette on disk, or may not.
    bool LeavesOthers() const;
};

// What became of a common palette save cut short, or what finishing it would do (a check).
struct CommonPaletteFinish {
    bool                     bFound = false;    // a journal was there: a save was cut short
    bool                     bDamaged = false;  // its text cannot be read: nothing was done
    bool                     bDatabase = false; // the save was a lowered データ数
    bool                     bUndone = false;   // a save cut short before its journal: its prepared files
                                                // were removed, the project is as it was before it
    bool                     bPaletteLost = false;  // the saved palette is neither prepared nor on disk:
                                                // nothing is put in place, and the save is set aside
    CommonPaletteSetAside    aside;             // that setting aside
    std::vector<std::string> vRefused;          // "file : why": the journal is refused, nothing was moved
    std::vector<std::string> vInPlace;          // put in place by the save before it was cut short
    std::vector<std::string> vDone;             // put in place now
    std::vector<std::string> vLeft;             // could not be put in place; the journal keeps them
    std::vector<std::string> vLost;             // neither prepared nor in place
    std::vector<std::string> vUnknown;          // the prepared file is gone, and the journal (of the first
                                                // form) cannot tell whether it was put in place
    std::vector<std::string> vRenumbered;       // lost ones renumbered now from their own content
    std::vector<std::string> vStillOld;         // "file : why": lost ones that could not be yet (recorded)
    std::vector<std::string> vPending;          // a check: files still to be put in place
    std::vector<std::string> vOrphans;          // a check: prepared files of a save that never reached its journal
    // The save is another run's and its common palette is still to be put in place, but the
    // program holds the palette before it edited (or the journal does not record its renumbering,
    // so that nothing held could follow): nothing was put in place, and the journal waits.
    bool                     bPaletteKept = false;
    // Files of another run's save were put in place now: what the program read before them is in
    // the numbering before it, and follows through FollowPlacedSave before anything is written
    // from it. The renumbering is the save's when it put the common palette in place now.
    bool                     bPlacedUnder = false;
    bool                     bPaletteReplaced = false;  // a palette save's common palette among them
    cCommonPaletteChanges    renumbering;
    cDatabaseDrop            drop;
    std::vector<std::string> vDatabaseDone;     // the database files among vDone

    // The journal is still there and waits for the author.
    bool Unfinished() const
    {
        return bDamaged || bPaletteKept || !vRefused.empty() || !vLeft.empty() || (bPaletteLost && !aside.bDone);
    }
    // Files do not follow the palette on disk, or may not: the author's box is a warning.
    bool LeavesOthers() const;
};

// What a program holds of the project while an unfinished save of another run is finished:
// NOTHING before it has read the project (the editor's start, projcheck); DOCUMENTS, which follow
// the save's renumbering once it is put in place (FollowPlacedSave); PALETTE_EDITED, edits of the
// common palette before that save, which its palette would replace: it is not put in place.
enum class HeldDocuments { NOTHING, DOCUMENTS, PALETTE_EDITED };

// Finishes a save cut short after its journal was written (the next start of the editor and
// projcheck --rewrite call it before they read the project); prepared files that a save cut
// short before its journal left are removed. The report log tells what was done.
CommonPaletteFinish FinishCommonPaletteSave(HeldDocuments held = HeldDocuments::NOTHING);
// Brings the project's documents in memory (the common palette, the project options, the system
// settings, the database and the open stage, when one is given) into the numbering a finish put in
// place under them (bPlacedUnder): the palette and the database files put in place are read
// again, the rest is mapped with the save's own renumbering and lowered lists.
void FollowPlacedSave(const CommonPaletteFinish& finish, cEdStage* lpOpenStage);
// The same reading and checks, with nothing changed on disk.
CommonPaletteFinish CheckCommonPaletteSave();
// The author's message about a finished or undone save; empty when there was none, or when the
// save is still unfinished.
std::string CommonPaletteFinishText(const CommonPaletteFinish& finish);

CommonPaletteSetAside SetAsideCommonPaletteSave();
std::string CommonPaletteSetAsideText(const CommonPaletteSetAside& aside);
// The journals and prepared folders of saves set aside in data\work\, sorted: nothing reads them
// any more (what a save left behind is in the numbering record), and they are the author's to keep
// or remove.
std::vector<std::string> SetAsideSaves();
