// Saving the common palette as one change of the project together with every file that names
// its entries by number (the stage files, the stage palette files and the project options' default
// records), so that no file on disk is ever numbered otherwise than the palette beside it, even
// when the save is cut short.
//
// The save first reads every file the unsaved changes concern and writes what each becomes, whole,
// into data\work\palette\; a file that cannot be read whole or written stops the save there, with
// nothing of the project written. Then the journal (data\work\CommonPalette.journal, written
// whole under a temporary name and put in place in one step) names each prepared file, the file
// it replaces and the prepared file's size and checksum, and the renumbering itself (where each entry
// of the palette on disk stands in the saved one, per kind); the palette and then the files are put in
// place one by one, each in one step, and the journal goes last. A save cut short after its journal
// is finished by putting the prepared files that are left in place (FinishCommonPaletteSave); one
// cut short before it left the project as it was.
//
// Finishing trusts nothing it reads: before anything is moved, every prepared file is read whole by
// the reader of its target's kind and compared with the journal, and every target must be a file a
// palette save writes (the common palette, PrjOption.dat, a stage or stage palette file of data\),
// named once, inside the project even through the links on its way. One that fails refuses the
// whole journal with nothing moved. A prepared file no longer there was put in place when its
// target holds what the journal recorded, and is lost otherwise. When the common palette cannot be
// put in place nothing after it is. A save that cannot be finished can be set aside: its journal and
// prepared files are kept under names of their own and the project is used as it is.
//
// No file is left in another numbering that nothing remembers: a file a finished or set-aside save
// leaves in the numbering before it is recorded in data\work\CommonPalette.numbering with the bytes
// it holds, before the journal goes; once the journal is gone it is renumbered from its own content
// by the renumbering the journal recorded, at once or, when it cannot be yet, as soon as the editor
// (as it opens the file) or projcheck (--rewrite) can. The record acts on a file only while it holds
// the bytes recorded: one renumbered, written by the editor or put in place by a finish has left the
// numbering before, so that a kill at any point, or a second run, maps nothing twice. A file whose
// numbering nothing can tell (a damaged journal set aside, an earlier journal's prepared file
// missing) is named there until the author has looked at it. A journal is checked in time that
// grows with its length; one longer than a save of the project writes, or whose renumbering or
// lowered lists the files it prepared cannot have, is damaged. A journal whose palette is neither
// prepared nor on disk puts nothing in place (the files would follow a palette that is not there):
// the save is set aside whole.
#pragma once
#include "model/CommonPaletteChanges.h"
#include "model/DatabaseRefs.h"
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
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

// What the author calls the change a journal makes: "コモンパレットの保存", or "データベースの保存"
// for a lowered データ数.
const char* ChangeName(bool bDatabase);

// Files left in the numbering before a save set aside, brought in.
struct NumberingBroughtIn {
    std::vector<std::string> vDone;             // renumbered now
    std::vector<std::string> vLeft;             // "file : why": not yet; the record keeps them
};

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

// What a program holds of the project while an unfinished save of another run is finished:
// NOTHING before it has read the project (the editor's start, projcheck); DOCUMENTS, which follow
// the save's renumbering once it is put in place (FollowPlacedSave); PALETTE_EDITED, edits of the
// common palette before that save, which its palette would replace: it is not put in place.
enum class HeldDocuments { NOTHING, DOCUMENTS, PALETTE_EDITED };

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

// How an unfinished save holds a file: PENDING when it has still to put the file in place;
// FOLLOWS_PALETTE when it has still to put the common palette in place and the file is a stage or
// stage palette file (which follows it); IN_SAVE when the file is one of its targets otherwise. A
// file held from reading (HeldFromReading) read now would be read in another numbering than the
// palette's; a file of the save written now would be taken for a lost one, or be written over by
// the finish. Ordered: the stronger hold wins.
enum class PaletteSaveHold { NONE, IN_SAVE, FOLLOWS_PALETTE, PENDING };
PaletteSaveHold PaletteSaveHoldOn(const std::string& path);
inline bool HeldFromReading(PaletteSaveHold hold) { return hold >= PaletteSaveHold::FOLLOWS_PALETTE; }
// What the save is to the file, as the boxes and projcheck say it after "途中で終わった…が": "まだ
// 書き換えていないファイル", "まだ書き換えていないコモンパレットに従うファイル", or for one of its
// files already in place lpInSave ("書き換えるファイル" to a writer, "書き換えたファイル" to a reader).
const char* HoldText(PaletteSaveHold hold, const char* lpInSave);
// The same for many files, the journal read once; each file is looked up in constant time.
class cPaletteSaveHolds final {
public:
    // As the journal is now; none when no save waits, or its journal cannot be read.
    static cPaletteSaveHolds Read();
    PaletteSaveHold HoldOn(const std::string& path) const;
    // What the author calls the save (ChangeName).
    const char* WaitingChange() const { return ChangeName(m_bDatabase); }

private:
    std::unordered_map<std::string, PaletteSaveHold> m_Targets;   // each file of the save by its full path, and its hold
    bool m_bPalettePending = false;     // the common palette is still to be put in place: every stage file follows it
    bool m_bDatabase = false;           // the save is a lowered データ数
};
// A file a writer is about to write, with what it writes (at the current version, after the
// version word).
struct FileToWrite {
    std::string                       strPath;
    std::function<bool(cDataStream&)> write;
};
// Those of the files given that an unfinished save holds and that would change: written now, such a
// file would be taken for a lost one or be written over when the save is finished; a writer of them
// refuses with WaitingSaveHoldsText. A file that already holds what would be written (put in place
// by the save with what the editor has) is not held: there is nothing to write.
std::vector<std::string> FilesHeldFromWriting(const std::vector<FileToWrite>& files);
std::string WaitingSaveHoldsText(const std::vector<std::string>& held);
// What the author calls the save that waits (ChangeName).
const char* WaitingChangeName();
// True while an unfinished save has still to put the common palette itself in place: every stage
// file is held then.
bool CommonPaletteHeld();
const char* CommonPaletteJournalPath();

// The files outside the palette's numbering, as data\work\CommonPalette.numbering records them.
struct OtherNumbering {
    bool                     bDamaged = false;  // the record cannot be read: any stage file may name other entries
    bool                     bAnyStage = false; // a damaged journal was set aside: any stage file may
    bool                     bDatabase = false; // the old files are in the numbering before a lowered データ数
    std::vector<std::string> vOld;              // in the numbering before a save set aside
    std::vector<std::string> vUnknown;          // which numbering they are in cannot be told
};
OtherNumbering ReadOtherNumbering();
enum class FileNumbering { FOLLOWS, OLD, UNKNOWN };
FileNumbering NumberingOf(const std::string& path);
struct NumberingRecord;
// The record read once, for what reads the project's files (the editor's start, the erase question,
// the database drop question, projcheck's checks): a file it names as old is read as its bring-in
// will write it, so that it names what it will name once it follows the palette on disk. Each file
// is looked up in constant time.
class cOtherNumberingReader final {
public:
    cOtherNumberingReader();
    ~cOtherNumberingReader();
    FileNumbering NumberingOf(const std::string& path) const;
    // What the author calls the change that left the old files (ChangeName).
    const char* OldChange() const;
    // A stage file or stage palette file. An old one is read as stored, renumbered by the record's
    // renumbering and lowered lists, its inherited values taken again from the common palette on disk
    // as its bring-in takes them; any other as its loader reads it, its inherited values resolved
    // against the common palette registered (none: left as stored). False when it cannot be read whole.
    bool ReadStageFile(cEdStage& stage, const std::string& path, FileLoad& status) const;
    // The project options, the system settings or the common palette, into data of the path's own
    // kind: an old file as its loader will read it once brought in (read as stored, the references
    // the record maps mapped), any other as its loader reads it. False when it cannot be read whole.
    // The editor holds an old one so, in the current numbering, and writes it so: the file follows
    // once the editor writes it.
    bool ReadDataFile(cEdData& data, const std::string& path, FileLoad& status) const;

private:
    std::unique_ptr<NumberingRecord>  m_lpRecord;
    std::unordered_map<std::string, FileNumbering> m_Named;     // the files the record names, by full path
    std::unique_ptr<cEdCommonPalette> m_lpSaved;    // what a bring-in takes inherited values from
};
// Renumbers the old files (all, or the one named) that can be read and written now; none while a
// save cut short waits (it may still put them in place).
NumberingBroughtIn BringInOldNumbering(const std::string& only = std::string());
// A file written whole in the palette's numbering, or one the author has looked at (with bAnyStage,
// every stage file): no longer named.
void ForgetOtherNumbering(const std::string& path, bool bAnyStage = false);
const char* OtherNumberingPath();

// Writes data\PrjOption.dat. While changes of the common palette are not saved, the default
// records (which follow the changes in memory) are written in the numbering of the palette on
// disk: a record the author has not edited since is written as the file holds it, so that what the
// changes did to it (a reference to an erased entry reset) reaches the file only with the palette;
// in an edited one a reference to an entry that palette does not have is reset as for an erased
// entry.
bool SaveProjectOptions(const cCommonPaletteChanges& changes);
// What SaveProjectOptions writes, after the version word.
bool WriteProjectOptions(const cCommonPaletteChanges& changes, cDataStream& stream);


// For tests: called with the number of each point a kill could stop the save at (0 the prepared
// files written, 1 the journal, 2 the palette in place, 3 … each further file in place); when
// it returns true the save stops there as a killed one would, leaving the disk as it is.
void SetCommonPaletteSaveStop(std::function<bool(int nStep)> stop);
// For tests: called after each file a bring-in of old files has renumbered (0 the first); when it
// returns true the bring-in stops there as a killed one would.
void SetBringInStop(std::function<bool(int nFile)> stop);
