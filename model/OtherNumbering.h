// The files outside the common palette's numbering. No file is left in another numbering that
// nothing remembers: a file a finished or set-aside change leaves in the numbering before it is
// recorded in data\work\CommonPalette.numbering with the bytes it holds, before the journal goes;
// once the journal is gone it is renumbered from its own content by the renumbering the journal
// recorded, at once or, when it cannot be yet, as soon as the editor (as it opens the file) or
// projcheck (--rewrite) can. The record acts on a file only while it holds the bytes recorded: one
// renumbered, written by the editor or put in place by a finish has left the numbering before, so
// that a kill at any point, or a second run, maps nothing twice. A file whose numbering nothing can
// tell (a damaged journal set aside, an earlier journal's prepared file missing) is named there
// until the author has looked at it.
#pragma once
#include "core/DataStream.h"
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class cEdCommonPalette;
class cEdData;
class cEdStage;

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

// Files left in the numbering before a save set aside, brought in.
struct NumberingBroughtIn {
    std::vector<std::string> vDone;             // renumbered now
    std::vector<std::string> vLeft;             // "file : why": not yet; the record keeps them
};
// Renumbers the old files (all, or the one named) that can be read and written now; none while a
// save cut short waits (it may still put them in place).
NumberingBroughtIn BringInOldNumbering(const std::string& only = std::string());
// A file written whole in the palette's numbering, or one the author has looked at (with bAnyStage,
// every stage file): no longer named.
void ForgetOtherNumbering(const std::string& path, bool bAnyStage = false);
const char* OtherNumberingPath();

// For tests: called after each file a bring-in of old files has renumbered (0 the first); when it
// returns true the bring-in stops there as a killed one would.
void SetBringInStop(std::function<bool(int nFile)> stop);

// The record's part in finishing or setting aside a journal.
namespace palette_journal {
struct Journal;
bool RecordLeftBehind(const Journal& journal, const std::vector<std::string>& old, const std::vector<std::string>& unknown,
                      bool anyStage, std::vector<std::string>& unknownNamed);
// Brings in the old files given (all, when none is given) of the record.
NumberingBroughtIn BringInRecorded(const std::vector<std::string>* lpOnly);
} // namespace palette_journal
