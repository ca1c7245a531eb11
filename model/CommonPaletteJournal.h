// The journal of a change of the project: a common palette save, or a lowered データ数 saved with
// every file that names the entries it drops (CommonPaletteSave.h).
//
// The change first reads every file it concerns and writes what each becomes, whole, into
// data\work\palette\; a file that cannot be read whole or written stops it there, with nothing of
// the project written. Then the journal (data\work\CommonPalette.journal, written whole under a
// temporary name and put in place in one step) names each prepared file, the file it replaces and
// the prepared file's size and checksum, and the renumbering itself (where each entry of the
// palette on disk stands in the saved one, per kind) or the lowered lists; the palette and then the
// files are put in place one by one, each in one step, and the journal goes last. A change cut short
// after its journal is finished from it (CommonPaletteFinish.h); one cut short before it left the
// project as it was.
#pragma once
#include "model/CommonPaletteChanges.h"
#include "model/DatabaseRefs.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the author calls the change a journal makes: "コモンパレットの保存", or "データベースの保存"
// for a lowered データ数.
const char* ChangeName(bool bDatabase);
const char* CommonPaletteJournalPath();

// For tests: called with the number of each point a kill could stop the save at (0 the prepared
// files written, 1 the journal, 2 the palette in place, 3 … each further file in place); when
// it returns true the save stops there as a killed one would, leaving the disk as it is.
void SetCommonPaletteSaveStop(std::function<bool(int nStep)> stop);

// The journal's form and checks, shared by the changes that write it, their finish, the holds on
// the files they name and the record of the files they leave in another numbering.
namespace palette_journal {

constexpr char JOURNAL[] = "data\\work\\CommonPalette.journal";
constexpr char PREPARED_FOLDER[] = "data\\work\\palette";
constexpr char JOURNAL_END[] = "end";
constexpr char RENUMBER[] = "renumber";
constexpr char DATABASE_DROP[] = "database";

// True when a test stops the change in progress at this step, as a kill would.
bool StopsAt(int step);
std::string PreparedPath(size_t n);

struct Fingerprint {
    uint64_t nSize = 0;
    uint64_t nSum = 0;      // 64-bit FNV-1a
    bool operator==(const Fingerprint& other) const { return nSize == other.nSize && nSum == other.nSum; }
    bool operator!=(const Fingerprint& other) const { return !(*this == other); }
};
Fingerprint FingerprintOf(const std::vector<uint8_t>& bytes);
bool FingerprintOfFile(const std::string& path, Fingerprint& print);

// The files a change of the project writes, each read back by the reader of its own kind.
enum class TargetKind { NONE, COMMON_PALETTE, PROJECT_OPTIONS, STAGE, STAGE_PALETTE, SYSTEM, DATABASE };
TargetKind KindOfTarget(const std::string& target);
// The database list whose file the path names; -1 for none.
int DatabaseListOfPath(const std::string& path);

enum class EntryState { UNCHECKED, PREPARED, IN_PLACE, LOST, UNKNOWN };

struct JournalEntry {
    std::string strPrepared;
    std::string strTarget;
    bool        bPrint = false;     // the first form of the journal has no fingerprints
    Fingerprint print;
    TargetKind  kind = TargetKind::NONE;
    EntryState  state = EntryState::UNCHECKED;
};

// A journal as read: its entries and, from the third form on, the renumbering the save made.
struct Journal {
    Fingerprint               print;        // of its text, by which this program knows its own
    std::vector<JournalEntry> vEntries;
    bool                      bRenumbering = false;
    cCommonPaletteChanges     renumbering;
    cDatabaseDrop             drop;         // a lowered データ数
};

// The lines of the journal's form, which the numbering record shares.
bool ParseNumber(const std::string& text, uint64_t& value, int base);
std::vector<std::string> SplitAt(const std::string& line, char separator);
bool SplitLines(const std::vector<uint8_t>& bytes, std::vector<std::string>& lines);
bool ParseRenumbering(const std::vector<std::string>& fields, cCommonPaletteChanges& renumbering);
bool ParseDrop(const std::vector<std::string>& fields, cDatabaseDrop& drop);
std::string RenumberingLines(const cCommonPaletteChanges& renumbering, const cDatabaseDrop& drop);
uint64_t LongestJournal(size_t& entries);

enum class JournalRead { NONE, DAMAGED, READ };
JournalRead ReadJournal(Journal& journal);
bool WriteJournal(const std::vector<JournalEntry>& entries, const cCommonPaletteChanges& renumbering, const cDatabaseDrop& drop);
// The journal is the one this program wrote and has not closed.
bool IsOwnJournal(const Journal& journal);
std::string PathKey(const std::string& path);
void CheckEntries(std::vector<JournalEntry>& entries, std::vector<std::string>& refused);
std::vector<std::string> OrphanFiles();
size_t RemovePreparedFiles();
bool PutEntriesInPlace(std::vector<JournalEntry>& entries, std::vector<std::string>& done, std::vector<std::string>& left,
                       int firstStep);
void CloseJournal();

} // namespace palette_journal
