// The common palette saved with the files that follow its numbering, through a journal, and the
// finishing of a save that was cut short.
#include "model/CommonPaletteSave.h"
#include "core/DataStream.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/TempFiles.h"
#include "model/DatabaseRefs.h"
#include "model/EdSystem.h"
#include "model/ProjectRefs.h"
#include "model/EditorGlobals.h"
#include "model/ProjectFiles.h"
#include "model/StageFile.h"
#include <windows.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <unordered_set>

namespace {

const char JOURNAL[] = "data\\work\\CommonPalette.journal";
const char PREPARED_FOLDER[] = "data\\work\\palette";
// The first form named the prepared files and their targets alone; the second adds each prepared
// file's size and checksum, by which a file already put in place is known.
const char JOURNAL_HEADER_1[] = "Vornelda common palette save 1";
const char JOURNAL_HEADER_2[] = "Vornelda common palette save 2";
// The third adds the renumbering itself, by which a file left behind follows from its own content.
const char JOURNAL_HEADER[] = "Vornelda common palette save 3";
const char JOURNAL_END[] = "end";
const char RENUMBER[] = "renumber";
const char DATABASE_DROP[] = "database";
// The files a save set aside or a journal that could not tell left outside the palette's numbering.
// The first form named each old file alone; the second adds the size and checksum of the bytes it
// holds in the old numbering, and a file is renumbered only while it still holds them. The third
// ends with the checksum of every byte before its last line, so that a changed digit (which the
// second would take for a file written since) is named as damage.
const char NUMBERING[] = "data\\work\\CommonPalette.numbering";
const char NUMBERING_HEADER_1[] = "Vornelda files in another numbering 1";
const char NUMBERING_HEADER_2[] = "Vornelda files in another numbering 2";
const char NUMBERING_HEADER[] = "Vornelda files in another numbering 3";
const char OLD_FILE[] = "old";
const char UNKNOWN_FILE[] = "unknown";
const char ANY_STAGE[] = "*";

std::function<bool(int)> s_Stop, s_BringInStop;
// The journal this program wrote and has not closed: a finish of it puts in place what the
// program already holds, which follows nothing more. A stop for a test is a kill: the program
// that comes next did not write it.
bool s_bOwnJournal = false;

bool StopsAt(int step)
{
    if (!s_Stop || !s_Stop(step)) return false;
    s_bOwnJournal = false;
    return true;
}

std::string PreparedPath(size_t n) { return std::string(PREPARED_FOLDER) + "\\" + std::to_string(n) + ".new"; }

struct Fingerprint {
    uint64_t nSize = 0;
    uint64_t nSum = 0;      // 64-bit FNV-1a
    bool operator==(const Fingerprint& other) const { return nSize == other.nSize && nSum == other.nSum; }
    bool operator!=(const Fingerprint& other) const { return !(*this == other); }
};

Fingerprint FingerprintOf(const std::vector<uint8_t>& bytes)
{
    Fingerprint print;
    print.nSize = bytes.size();
    print.nSum = 14695981039346656037ull;
    for (uint8_t b : bytes) print.nSum = (print.nSum ^ b) * 1099511628211ull;
    return print;
}

Fingerprint s_OwnJournal;

bool FingerprintOfFile(const std::string& path, Fingerprint& print)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path.c_str(), bytes)) return false;
    print = FingerprintOf(bytes);
    return true;
}

// The files a palette save writes, each read back by the reader of its own kind.
// The files a change of the project writes, each read back by the reader of its own kind.
enum class TargetKind { NONE, COMMON_PALETTE, PROJECT_OPTIONS, STAGE, STAGE_PALETTE, SYSTEM, DATABASE };

// The database list whose file the path names; -1 for none.
int DatabaseListOfPath(const std::string& path)
{
    for (int list = 0; list < DATABASE_LIST_COUNT; ++list)
        if (IsSamePath(path, ProjectPaths[cEdDatabase::PathOf((DatabaseList)list)])) return list;
    return -1;
}

TargetKind KindOfTarget(const std::string& target)
{
    if (!IsProjectRelativePath(target.c_str())) return TargetKind::NONE;
    if (IsSamePath(target, ProjectPaths[PATH_COMMON_PALETTE])) return TargetKind::COMMON_PALETTE;
    if (IsSamePath(target, ProjectPaths[PATH_PRJ_OPTION])) return TargetKind::PROJECT_OPTIONS;
    if (IsSamePath(target, ProjectPaths[PATH_SYSTEM])) return TargetKind::SYSTEM;
    if (DatabaseListOfPath(target) >= 0) return TargetKind::DATABASE;
    if (!IsProjectStageFile(target)) return TargetKind::NONE;
    return IsStagePaletteFile(target) ? TargetKind::STAGE_PALETTE : TargetKind::STAGE;
}

// True when the file reads whole, at this program's version, as a file of the target's kind.
bool ReadsAs(TargetKind kind, const std::string& target, const std::string& path)
{
    FileLoad status = FileLoad::MISSING;
    bool read = false;
    switch (kind) {
    case TargetKind::COMMON_PALETTE: {
        cEdCommonPalette palette;
        read = palette.LoadFromFile(path.c_str(), &status);
        break;
    }
    case TargetKind::PROJECT_OPTIONS: {
        cPrjOption options;
        read = options.LoadFromFile(path.c_str(), &status);
        break;
    }
    case TargetKind::STAGE:
    case TargetKind::STAGE_PALETTE: {
        cEdStage stage;
        cCommonPaletteAside aside;      // written in the numbering of the saved palette
        read = kind == TargetKind::STAGE_PALETTE ? stage.LoadPalette(path.c_str(), false, &status) != 0
                                                 : stage.LoadFromFile(path.c_str(), &status);
        break;
    }
    case TargetKind::SYSTEM: {
        cEdSystem system;
        read = system.LoadFromFile(path.c_str(), &status);
        break;
    }
    case TargetKind::DATABASE: {
        cEdDatabase database;
        read = database.LoadListFile((DatabaseList)DatabaseListOfPath(target), path.c_str(), &status);
        break;
    }
    case TargetKind::NONE:
        break;
    }
    return read && status == FileLoad::OK;
}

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

bool StartsWith(const std::string& text, const char* lpStart)
{
    return _strnicmp(text.c_str(), lpStart, strlen(lpStart)) == 0;
}

bool ParseNumber(const std::string& text, uint64_t& value, int base)
{
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    value = strtoull(text.c_str(), &end, base);
    return end && *end == '\0' && errno != ERANGE;
}

// The last line of a record of the third form: the end word and the checksum of the text before it.
std::string SealOf(const std::string& text)
{
    return FormatText("%s\t%016llx", JOURNAL_END,
                      (unsigned long long)FingerprintOf(std::vector<uint8_t>(text.begin(), text.end())).nSum);
}

// True when the last line seals every byte before it.
bool Sealed(const std::vector<uint8_t>& bytes, const std::string& lastLine)
{
    size_t body = bytes.size() - lastLine.size() - 1;
    return lastLine == SealOf(std::string(bytes.begin(), bytes.begin() + body));
}

std::vector<std::string> SplitAt(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t at; (at = line.find(separator, start)) != std::string::npos; start = at + 1) fields.push_back(line.substr(start, at - start));
    fields.push_back(line.substr(start));
    return fields;
}

// The lines of a text whose last line ends; false otherwise, or when a line holds a NUL byte
// (no path has one, and a reader of C strings would stop there).
bool SplitLines(const std::vector<uint8_t>& bytes, std::vector<std::string>& lines)
{
    std::string text(bytes.begin(), bytes.end());
    if (text.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) return false;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

// Entries of a palette list, as the records' 16-bit references can name them.
const size_t MAX_PALETTE_ENTRIES = 32768;

// "renumber <kind> <where entry 0 stands now>,<entry 1>,...": a kind's renumbering, each kind once.
// Entry 0 is the fixed first entry, which references never name by that number; no two others can
// stand on one place, nor on entry 0.
bool ParseRenumbering(const std::vector<std::string>& fields, cCommonPaletteChanges& renumbering)
{
    uint64_t kind = 0;
    if (fields.size() != 3 || fields[0] != RENUMBER || !ParseNumber(fields[1], kind, 10) || kind >= ENTRY_KIND_COUNT ||
        !renumbering.KindMap((int)kind).empty())
        return false;
    std::vector<std::string> places = SplitAt(fields[2], ',');
    if (places.size() > MAX_PALETTE_ENTRIES) return false;
    IndexMap map;
    map.reserve(places.size());
    std::vector<bool> taken(MAX_PALETTE_ENTRIES);
    for (const std::string& place : places) {
        uint64_t index = 0;
        bool erased = place == "-1";
        if (!erased && (!ParseNumber(place, index, 10) || index >= MAX_PALETTE_ENTRIES)) return false;
        if (!erased && !map.empty() && (index == 0 || taken[index])) return false;
        if (!erased) taken[index] = true;
        map.push_back(erased ? -1 : (int)index);
    }
    renumbering.Record(cPaletteRenumbering((int)kind, PALETTE_COMMON, std::move(map)));
    return true;
}

// "database <list> <end>": the list's entries end and after dropped, each list once.
bool ParseDrop(const std::vector<std::string>& fields, cDatabaseDrop& drop)
{
    uint64_t list = 0, end = 0;
    if (fields.size() != 3 || fields[0] != DATABASE_DROP || !ParseNumber(fields[1], list, 10) || list >= DATABASE_LIST_COUNT ||
        !ParseNumber(fields[2], end, 10) || end > 0x7FFF || drop.End((DatabaseList)list) >= 0)
        return false;
    drop.SetEnd((DatabaseList)list, (int)end);
    return true;
}

std::string RenumberingLines(const cCommonPaletteChanges& renumbering, const cDatabaseDrop& drop)
{
    std::string text;
    for (int list = 0; list < DATABASE_LIST_COUNT; ++list)
        if (drop.End((DatabaseList)list) >= 0) text += FormatText("%s\t%d\t%d\n", DATABASE_DROP, list, drop.End((DatabaseList)list));
    for (int kind = 0; kind < ENTRY_KIND_COUNT; ++kind) {
        const IndexMap& map = renumbering.KindMap(kind);
        if (map.empty()) continue;
        text += FormatText("%s\t%d\t", RENUMBER, kind);
        for (size_t i = 0; i < map.size(); ++i) text += (i ? "," : "") + std::to_string(map[i]);
        text += "\n";
    }
    return text;
}

// The journal's own form; what its entries name is checked before anything is moved.
bool ParseJournal(const std::vector<uint8_t>& bytes, Journal& journal)
{
    std::vector<std::string> lines;
    if (!SplitLines(bytes, lines) || lines.size() < 2 || lines.back() != JOURNAL_END) return false;
    int form = lines.front() == JOURNAL_HEADER ? 3 : lines.front() == JOURNAL_HEADER_2 ? 2 : lines.front() == JOURNAL_HEADER_1 ? 1 : 0;
    if (form == 0) return false;
    journal.bRenumbering = form >= 3;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        std::vector<std::string> fields = SplitAt(lines[i], '\t');
        if (form >= 3 && fields[0] == RENUMBER) {
            if (!ParseRenumbering(fields, journal.renumbering)) return false;
            continue;
        }
        if (form >= 3 && fields[0] == DATABASE_DROP) {
            if (!ParseDrop(fields, journal.drop)) return false;
            continue;
        }
        bool printed = form >= 2;
        if (fields.size() != (printed ? 4u : 2u) || fields[0].empty() || fields[1].empty()) return false;
        JournalEntry entry;
        entry.strPrepared = fields[0];
        entry.strTarget = fields[1];
        entry.bPrint = printed;
        if (printed && (!ParseNumber(fields[2], entry.print.nSize, 10) || !ParseNumber(fields[3], entry.print.nSum, 16)))
            return false;
        journal.vEntries.push_back(entry);
    }
    return true;
}

// The longest journal a change of this project could write: an entry for the palette, the options,
// the system settings, each database file and each stage file (and some stage files removed since),
// a renumbering of every kind's whole list and each list's drop. A longer one is refused before its
// entries are looked at.
uint64_t LongestJournal(size_t& entries)
{
    entries = 3 + DATABASE_LIST_COUNT + ProjectStageFiles().size() + 64;
    return (uint64_t)entries * (2 * MAX_PATH + 64) + ENTRY_KIND_COUNT * (MAX_PALETTE_ENTRIES * 7 + 32) + DATABASE_LIST_COUNT * 32 + 256;
}

// What a journal entry's change leaves at its target, where it can be read: the prepared file, or
// the target once it holds what was recorded; empty when neither is there, or when the paths are
// not those a save writes (CheckEntries names them).
std::string WrittenFileOf(const JournalEntry& entry)
{
    const std::string& prepared = entry.strPrepared;
    if (!IsProjectRelativePath(entry.strTarget.c_str()) || !ResolvesInsideCurrentFolder(entry.strTarget.c_str())) return "";
    if (IsProjectRelativePath(prepared.c_str()) && StartsWith(prepared, (std::string(PREPARED_FOLDER) + "\\").c_str()) &&
        ResolvesInsideCurrentFolder(prepared.c_str()) && FileExists(prepared.c_str()))
        return prepared;
    Fingerprint print;
    return entry.bPrint && FingerprintOfFile(entry.strTarget, print) && print == entry.print ? entry.strTarget : "";
}

// True when the renumbering and the lowered lists a journal records can be those of a save of this
// project: each renumbering onto places the saved palette has (a renumbering needs the palette among
// the files), each lowered list keeping its entry 0, and as long as its saved file holds (it needs
// that file). What cannot be read is left to the finish, which names it or, for the palette,
// sets the save aside.
bool FitsTheProject(const Journal& journal)
{
    auto entryOf = [&](TargetKind kind, int list) -> const JournalEntry* {
        for (const JournalEntry& entry : journal.vEntries)
            if (KindOfTarget(entry.strTarget) == kind && (kind != TargetKind::DATABASE || DatabaseListOfPath(entry.strTarget) == list))
                return &entry;
        return nullptr;
    };
    bool renumbers = false;
    for (int kind = 0; kind < ENTRY_KIND_COUNT; ++kind) renumbers |= !journal.renumbering.KindMap(kind).empty();
    // A save renumbers the palette or lowers データ数, never both at once.
    if (renumbers && !journal.drop.IsEmpty()) return false;
    if (renumbers) {
        const JournalEntry* lpPalette = entryOf(TargetKind::COMMON_PALETTE, -1);
        if (!lpPalette) return false;
        // While the palette it renumbers is still on disk, each renumbering maps every entry of it:
        // one shorter would leave the entries after its end on their numbers, among those it maps.
        cEdCommonPalette before;
        FileLoad onDisk = FileLoad::MISSING;
        if (WrittenFileOf(*lpPalette) == lpPalette->strPrepared &&
            before.LoadFromFile(ProjectPaths[PATH_COMMON_PALETTE], &onDisk) && onDisk == FileLoad::OK) {
            const int counts[ENTRY_KIND_COUNT] = { before.m_vBlock.Count(), before.m_vChara.Count(), before.m_vItem.Count() };
            for (int kind = 0; kind < ENTRY_KIND_COUNT; ++kind) {
                const IndexMap& map = journal.renumbering.KindMap(kind);
                if (!map.empty() && (int)map.size() != counts[kind]) return false;
            }
        }
        std::string written = WrittenFileOf(*lpPalette);
        cEdCommonPalette saved;
        FileLoad status = FileLoad::MISSING;
        if (!written.empty() && saved.LoadFromFile(written.c_str(), &status) && status == FileLoad::OK) {
            const int counts[ENTRY_KIND_COUNT] = { saved.m_vBlock.Count(), saved.m_vChara.Count(), saved.m_vItem.Count() };
            for (int kind = 0; kind < ENTRY_KIND_COUNT; ++kind)
                for (int place : journal.renumbering.KindMap(kind))
                    if (place >= counts[kind]) return false;
        }
    }
    for (int list = 0; list < DATABASE_LIST_COUNT; ++list) {
        int end = journal.drop.End((DatabaseList)list);
        if (end < 0) continue;
        const JournalEntry* lpFile = entryOf(TargetKind::DATABASE, list);
        if (!lpFile || end < 1) return false;        // every list keeps its entry 0
        std::string written = WrittenFileOf(*lpFile);
        cEdDatabase saved;
        FileLoad status = FileLoad::MISSING;
        if (!written.empty() && saved.LoadListFile((DatabaseList)list, written.c_str(), &status) && status == FileLoad::OK &&
            saved.GetListCount((DatabaseList)list) != end)
            return false;
    }
    return true;
}

enum class JournalRead { NONE, DAMAGED, READ };

JournalRead ReadJournal(Journal& journal)
{
    journal = Journal();
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(JOURNAL, GetFileExInfoStandard, &data))
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND ? JournalRead::NONE : JournalRead::DAMAGED;
    size_t most = 0;
    uint64_t longest = LongestJournal(most);
    if (((uint64_t)data.nFileSizeHigh << 32 | data.nFileSizeLow) > longest) {
        WriteReport("%s : longer than any common palette save of this project writes", JOURNAL);
        return JournalRead::DAMAGED;
    }
    std::vector<uint8_t> bytes;
    FileLoad status = FileLoad::MISSING;
    if (!ReadWholeFile(JOURNAL, bytes, &status)) return status == FileLoad::MISSING ? JournalRead::NONE : JournalRead::DAMAGED;
    bool parsed = ParseJournal(bytes, journal);
    journal.print = FingerprintOf(bytes);
    if (parsed && journal.vEntries.size() <= most && FitsTheProject(journal)) return JournalRead::READ;
    if (journal.vEntries.size() > most)
        WriteReport("%s : names more files than a common palette save of this project writes", JOURNAL);
    else if (parsed)
        WriteReport("%s : its renumbering or lowered lists cannot be those of a save of this project", JOURNAL);
    journal = Journal();
    return JournalRead::DAMAGED;
}

bool WriteJournal(const std::vector<JournalEntry>& entries, const cCommonPaletteChanges& renumbering, const cDatabaseDrop& drop)
{
    std::string text = std::string(JOURNAL_HEADER) + "\n";
    for (const JournalEntry& entry : entries)
        text += FormatText("%s\t%s\t%llu\t%016llx\n", entry.strPrepared.c_str(), entry.strTarget.c_str(),
                           (unsigned long long)entry.print.nSize, (unsigned long long)entry.print.nSum);
    text += RenumberingLines(renumbering, drop);
    text += std::string(JOURNAL_END) + "\n";
    if (!WriteFileReplacing(JOURNAL, text.data(), text.size())) return false;
    s_bOwnJournal = true;
    s_OwnJournal = FingerprintOf(std::vector<uint8_t>(text.begin(), text.end()));
    return true;
}

// A path as a key that names the same file whatever its case or its way there.
std::string PathKey(const std::string& path)
{
    char full[MAX_PATH * 2];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof(full), full, nullptr);
    std::string key = length > 0 && length < sizeof(full) ? std::string(full, length) : path;
    CharUpperBuffA(&key[0], (DWORD)key.size());
    return key;
}

// Decides what each entry is before anything is moved: a prepared file that reads whole as a file
// of its target's kind and is the one the journal recorded, a file already put in place (its
// target holds what was recorded), a lost one, or one the journal cannot tell (the first form
// recorded nothing to know a file in place by). Each reason not to trust the journal goes to
// refused as "file : why"; an entry whose target is sound gets its state all the same. The time
// grows with the journal's length: a journal passed around may name any number of files.
void CheckEntries(std::vector<JournalEntry>& entries, std::vector<std::string>& refused)
{
    std::string preparedFolder = std::string(PREPARED_FOLDER) + "\\";
    std::unordered_set<std::string> targets, prepareds;
    for (JournalEntry& entry : entries) {
        const std::string& target = entry.strTarget;
        const std::string& prepared = entry.strPrepared;
        bool targetTwice = !targets.insert(PathKey(target)).second;
        bool preparedTwice = !prepareds.insert(PathKey(prepared)).second;
        std::string why;
        std::string folder = target;
        GetDirectoryPart(folder);
        entry.kind = KindOfTarget(target);
        if (entry.kind == TargetKind::NONE) {
            refused.push_back(target + " : コモンパレットの保存が書き換えるファイルではありません");
            continue;
        }
        if (targetTwice) {
            refused.push_back(target + " : 2度指定されています");
            continue;
        }
        if (!FolderExists(folder.c_str())) {
            refused.push_back(target + " : フォルダーがありません");
            continue;
        }
        if (!ResolvesInsideCurrentFolder(target.c_str())) {
            refused.push_back(target + " : リンクを通ってプロジェクトのフォルダーの外を指しています");
            continue;
        }
        std::string preparedName = prepared + "（" + target + " の新しいデータ）";
        if (!IsProjectRelativePath(prepared.c_str()) || !StartsWith(prepared, preparedFolder.c_str()) || preparedTwice) {
            refused.push_back(preparedName + " : 保存途中のデータの置き場所ではありません");
            continue;
        }
        if (!ResolvesInsideCurrentFolder(prepared.c_str())) {
            refused.push_back(preparedName + " : リンクを通ってプロジェクトのフォルダーの外を指しています");
            continue;
        }
        if (FileExists(prepared.c_str())) {
            entry.state = EntryState::PREPARED;
            Fingerprint print;
            if (!FingerprintOfFile(prepared, print)) why = "読み込めません";
            else if (entry.bPrint && print != entry.print) why = "記録と中身が違います（途中で切れたか、書き換えられています）";
            else if (!ReadsAs(entry.kind, target, prepared)) why = "読み込めません（破損しています）";
            if (!why.empty()) refused.push_back(preparedName + " : " + why);
            continue;
        }
        // A prepared file is gone only once it is in place, unless something else removed it.
        Fingerprint print;
        if (!entry.bPrint) entry.state = EntryState::UNKNOWN;
        else entry.state = FingerprintOfFile(target, print) && print == entry.print ? EntryState::IN_PLACE : EntryState::LOST;
    }
}

// Prepared files that no journal names: a save cut short before its journal, or one that failed.
std::vector<std::string> OrphanFiles()
{
    cVector<std::string> prepared;
    ListFiles(prepared, PREPARED_FOLDER, "new");
    return std::vector<std::string>(prepared.begin(), prepared.end());
}

// Removes them, and what their writes left, with their folder; the number removed.
size_t RemovePreparedFiles()
{
    std::vector<std::string> files = OrphanFiles();
    for (const std::string& temp : FindTempFilesIn(PREPARED_FOLDER)) files.push_back(temp);
    size_t removed = 0;
    for (const std::string& file : files) {
        if (!DeleteFileA(file.c_str())) continue;
        WriteReport("%s : a file prepared for a common palette save that did not take place was removed", file.c_str());
        ++removed;
    }
    RemoveDirectoryA(PREPARED_FOLDER);
    return removed;
}

bool PutInPlace(const JournalEntry& entry)
{
    return MoveFileExA(entry.strPrepared.c_str(), entry.strTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Puts the prepared files in place, the common palette first: when it cannot be, no file that
// follows its numbering is. A save in progress passes the stop number of its first file (-1:
// none); false when it stopped there.
bool PutEntriesInPlace(std::vector<JournalEntry>& entries, std::vector<std::string>& done, std::vector<std::string>& left,
                       int firstStep)
{
    std::stable_partition(entries.begin(), entries.end(),
                          [](const JournalEntry& entry) { return entry.kind == TargetKind::COMMON_PALETTE; });
    bool paletteLeft = false;
    int step = firstStep;
    for (JournalEntry& entry : entries) {
        if (entry.state != EntryState::PREPARED) continue;
        if (paletteLeft) {
            left.push_back(entry.strTarget);
            continue;
        }
        if (PutInPlace(entry)) {
            entry.state = EntryState::IN_PLACE;
            done.push_back(entry.strTarget);
        } else {
            WriteReport("%s : could not be put in place from %s (error %lu); the journal keeps it", entry.strTarget.c_str(),
                        entry.strPrepared.c_str(), GetLastError());
            left.push_back(entry.strTarget);
            paletteLeft = entry.kind == TargetKind::COMMON_PALETTE;
        }
        if (firstStep >= 0 && StopsAt(step++)) return false;
    }
    return true;
}

// The journal and its folder go once every file is in place or recorded.
void CloseJournal()
{
    s_bOwnJournal = false;
    if (!DeleteFileA(JOURNAL)) WriteReport("%s : could not be deleted", JOURNAL);
    RemovePreparedFiles();
}

// A file of the record in the numbering before a save.
struct OldFile {
    std::string strPath;
    bool        bPrint = false;     // its bytes are known (a record of the first form named it alone)
    Fingerprint print;
};

} // namespace

// The files that the palette on disk does not reach (see OtherNumbering), with the renumbering that
// brings the old ones in. An old file is known by the bytes it held in the old numbering when it was
// recorded: once it holds anything else (renumbered, written by the editor, put in place by a
// finish) it has left the numbering before, and the record no longer acts on it.
struct NumberingRecord {
    bool                     bDamaged = false;
    bool                     bAnyStage = false;
    std::vector<OldFile>     vOld;
    std::vector<std::string> vUnknown;
    bool                     bTidy = true;  // the file says the same: else it is written before anything acts
    cCommonPaletteChanges    renumbering;
    cDatabaseDrop            drop;

    // The old files are in the numbering before a lowered データ数.
    bool DatabaseDrop() const { return renumbering.IsEmpty() && !drop.IsEmpty(); }
    OtherNumbering Files() const
    {
        OtherNumbering files;
        files.bDamaged = bDamaged;
        files.bAnyStage = bAnyStage;
        files.bDatabase = DatabaseDrop();
        for (const OldFile& file : vOld) files.vOld.push_back(file.strPath);
        files.vUnknown = vUnknown;
        return files;
    }
    bool Names(const std::string& path) const
    {
        return std::any_of(vOld.begin(), vOld.end(), [&](const OldFile& file) { return IsSamePath(file.strPath, path); }) ||
               std::any_of(vUnknown.begin(), vUnknown.end(), [&](const std::string& file) { return IsSamePath(file, path); });
    }
};

namespace {

bool IsRecordedFile(const std::string& path)
{
    TargetKind kind = KindOfTarget(path);
    return kind == TargetKind::STAGE || kind == TargetKind::STAGE_PALETTE || kind == TargetKind::PROJECT_OPTIONS ||
           kind == TargetKind::SYSTEM || kind == TargetKind::COMMON_PALETTE;
}

// Keeps the old files that still hold what was recorded; one of the first form takes the bytes it
// holds now, as that form's word was that it is old. A file that cannot be read now stays as it is.
void KeepOnlyStillOld(NumberingRecord& record)
{
    std::vector<OldFile> kept;
    for (OldFile& file : record.vOld) {
        Fingerprint now;
        bool read = FingerprintOfFile(file.strPath, now);
        if (!read && GetFileAttributesA(file.strPath.c_str()) != INVALID_FILE_ATTRIBUTES) {
            kept.push_back(file);
            continue;
        }
        if (read && !file.bPrint) {
            file.print = now;
            file.bPrint = true;
            record.bTidy = false;
        }
        if (read && file.print == now) kept.push_back(file);
        else record.bTidy = false;      // gone, or written since: it names nothing of the old numbering
    }
    record.vOld = kept;
}

// False when there is none; a record that cannot be read says so (bDamaged).
bool ReadNumberingRecord(NumberingRecord& record)
{
    record = NumberingRecord();
    std::vector<uint8_t> bytes;
    FileLoad status = FileLoad::MISSING;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(NUMBERING, GetFileExInfoStandard, &data)) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND) return false;
        record.bDamaged = true;
        return true;
    }
    size_t most = 0;
    std::vector<std::string> lines;
    bool read = ((uint64_t)data.nFileSizeHigh << 32 | data.nFileSizeLow) <= 2 * LongestJournal(most) &&
                ReadWholeFile(NUMBERING, bytes, &status) && SplitLines(bytes, lines) && lines.size() >= 2;
    int form = !read ? 0 : lines.front() == NUMBERING_HEADER ? 3 : lines.front() == NUMBERING_HEADER_2 ? 2 : lines.front() == NUMBERING_HEADER_1 ? 1 : 0;
    read = form == 3 ? Sealed(bytes, lines.back()) : form != 0 && lines.back() == JOURNAL_END;
    bool printed = read && form >= 2;
    if (read && form < 3) record.bTidy = false;     // written in the third form before anything acts
    std::unordered_set<std::string> named;
    for (size_t i = 1; read && i + 1 < lines.size(); ++i) {
        std::vector<std::string> fields = SplitAt(lines[i], '\t');
        bool old = fields[0] == OLD_FILE && (fields.size() == 2 || (printed && fields.size() == 4));
        if (fields[0] == RENUMBER) {
            read = ParseRenumbering(fields, record.renumbering);
        } else if (fields[0] == DATABASE_DROP) {
            read = ParseDrop(fields, record.drop);
        } else if (fields.size() == 2 && fields[0] == UNKNOWN_FILE && fields[1] == ANY_STAGE) {
            record.bAnyStage = true;
        } else if ((old || (fields.size() == 2 && fields[0] == UNKNOWN_FILE)) && IsRecordedFile(fields[1]) &&
                   named.insert(PathKey(fields[1])).second) {
            if (!old) {
                record.vUnknown.push_back(fields[1]);
                continue;
            }
            OldFile file;
            file.strPath = fields[1];
            file.bPrint = fields.size() == 4;
            read = !file.bPrint || (ParseNumber(fields[2], file.print.nSize, 10) && ParseNumber(fields[3], file.print.nSum, 16));
            record.vOld.push_back(file);
        } else {
            read = false;
        }
    }
    if (!read) {
        WriteReport("%s : cannot be read; any stage file may name other entries than the common palette on disk", NUMBERING);
        record = NumberingRecord();
        record.bDamaged = true;
        return true;
    }
    KeepOnlyStillOld(record);
    return true;
}

// Written whole in one step; gone once it names nothing.
bool WriteNumberingRecord(NumberingRecord& record)
{
    if (!record.bAnyStage && record.vOld.empty() && record.vUnknown.empty()) {
        record.bTidy = DeleteFileA(NUMBERING) || GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
        return record.bTidy;
    }
    std::string text = std::string(NUMBERING_HEADER) + "\n";
    if (!record.vOld.empty()) text += RenumberingLines(record.renumbering, record.drop);
    for (const OldFile& file : record.vOld) {
        // One named by a record of the first form that could not be read yet stays named alone.
        text += std::string(OLD_FILE) + "\t" + file.strPath;
        if (file.bPrint) text += FormatText("\t%llu\t%016llx", (unsigned long long)file.print.nSize, (unsigned long long)file.print.nSum);
        text += "\n";
    }
    if (record.bAnyStage) text += std::string(UNKNOWN_FILE) + "\t" + ANY_STAGE + "\n";
    for (const std::string& file : record.vUnknown) text += std::string(UNKNOWN_FILE) + "\t" + file + "\n";
    text += SealOf(text) + "\n";
    if (!CreateFoldersOf(NUMBERING) || !WriteFileReplacing(NUMBERING, text.data(), text.size())) {
        WriteReport("%s : could not be written", NUMBERING);
        return false;
    }
    record.bTidy = true;
    return true;
}

// The project options' default records (which new palette entries copy) in the numbering the
// record brings its old files to.
void MapOldOptions(cPrjOption& options, const NumberingRecord& record)
{
    ForEachDefaultRecord(options, [&](const std::string&, auto& defaults) { defaults.MapPaletteRefs(record.renumbering); });
    MapDefaultDatabaseRefs(options, record.drop);
}

// A stage file or stage palette file the record names as old, as its bring-in writes it: read as
// stored, its references renumbered by the record's renumbering and lowered lists, its inherited
// values taken again from the saved palette given (none: left as stored).
bool ReadOldStage(cEdStage& stage, const std::string& path, const NumberingRecord& record, cEdCommonPalette* lpSaved,
                  FileLoad& status)
{
    cDatabaseAside databaseAside;
    if (!ReadStoredStageFile(stage, path, status) || status != FileLoad::OK) return false;
    cCommonPaletteAside saved(lpSaved ? lpSaved->Lists() : cPaletteLists());
    FollowChanges(stage, record.renumbering);
    MapStageDatabaseRefs(stage, record.drop);
    return true;
}

// The project options, the system settings or the common palette the record names as old, as its
// bring-in writes it: read as stored into data of the path's own kind, the references the record
// maps mapped. The common palette's own references to its entries are in its own numbering: a drop
// alone renumbers it.
bool ReadOldData(cEdData& data, const std::string& path, const NumberingRecord& record, FileLoad& status)
{
    cCommonPaletteAside aside;
    cDatabaseAside databaseAside;
    if (!data.LoadFromFile(path.c_str(), &status) || status != FileLoad::OK) return false;
    switch (KindOfTarget(path)) {
    case TargetKind::PROJECT_OPTIONS: MapOldOptions(static_cast<cPrjOption&>(data), record); break;
    case TargetKind::SYSTEM:          static_cast<cEdSystem&>(data).MapDatabaseRefs(record.drop); break;
    case TargetKind::COMMON_PALETTE:  MapPaletteDatabaseRefs(static_cast<cEdCommonPalette&>(data).Lists(), record.drop); break;
    default:                          break;
    }
    return true;
}

// The common palette a bring-in takes inherited values from: the one on disk (the saved one) when
// the record renumbers its entries, as the complete save resolved inheritance again with it; null
// for a drop alone, which leaves them as stored, or when it cannot be read. Its references to its
// own entries are checked against no palette in memory, which at the editor's start is not yet it.
std::unique_ptr<cEdCommonPalette> BringInPalette(const NumberingRecord& record)
{
    if (record.renumbering.IsEmpty()) return nullptr;
    cCommonPaletteAside aside;
    auto saved = std::make_unique<cEdCommonPalette>();
    FileLoad status = FileLoad::MISSING;
    if (!saved->LoadFromFile(ProjectPaths[PATH_COMMON_PALETTE], &status) || status != FileLoad::OK) return nullptr;
    return saved;
}

// Writes a file left in the numbering before a save in the palette's, from its own content, as the
// complete save wrote it (ReadOldStage, ReadOldData). The reason when it cannot be. A file no longer
// there names nothing.
bool RenumberFile(const std::string& path, const NumberingRecord& record, cEdCommonPalette* lpSaved, std::string& why)
{
    TargetKind kind = KindOfTarget(path);
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    if (!CanWriteOver(path)) {
        why = "書き込めません（ほかのプログラムが開いているか、読み取り専用です）";
        return false;
    }
    // The references are written as mapped, none reset against a palette or database in memory.
    cCommonPaletteAside aside;
    cDatabaseAside databaseAside;
    FileLoad status = FileLoad::MISSING;
    bool written = false;
    std::unique_ptr<cEdData> data;
    if (kind == TargetKind::PROJECT_OPTIONS) data = std::make_unique<cPrjOption>();
    else if (kind == TargetKind::SYSTEM) data = std::make_unique<cEdSystem>();
    else if (kind == TargetKind::COMMON_PALETTE) data = std::make_unique<cEdCommonPalette>();
    if (data) {
        written = ReadOldData(*data, path, record, status) && data->SaveToFile(path.c_str());
    } else {
        // A stage's inherited values are taken from the saved palette alone.
        cCommonPaletteAside saved(lpSaved ? lpSaved->Lists() : cPaletteLists());
        cEdStage stage;
        if (ReadOldStage(stage, path, record, lpSaved, status))
            written = kind == TargetKind::STAGE_PALETTE ? stage.SavePalette(path.c_str()) != 0 : stage.SaveToFile(path.c_str());
    }
    if (status != FileLoad::OK) why = FileLoadText(path, status);
    else if (!written) why = "書き込めません";
    return written;
}

// True when the record's old files follow the journal's own renumbering (a setting aside tried again).
bool SameRenumbering(const NumberingRecord& record, const Journal& journal)
{
    for (int kind = 0; kind < ENTRY_KIND_COUNT; ++kind)
        if (record.renumbering.KindMap(kind) != journal.renumbering.KindMap(kind)) return false;
    for (int list = 0; list < DATABASE_LIST_COUNT; ++list)
        if (record.drop.End((DatabaseList)list) != journal.drop.End((DatabaseList)list)) return false;
    return true;
}

// Renumbers the chosen old files of the record (those named in only, or all) that still hold the
// bytes recorded, and writes the record without them. A kill between two files loses nothing and
// maps nothing twice: a file written holds other bytes, and the next bring-in passes it over. While
// a save cut short waits nothing is brought in: it may still put such a file in place, or name it
// as old again from what the file holds then.
void BringIn(NumberingRecord& record, const std::vector<std::string>* lpOnly, NumberingBroughtIn& result)
{
    std::string held;
    if (GetFileAttributesA(JOURNAL) != INVALID_FILE_ATTRIBUTES) held = "途中で終わった保存が残っているので、まだ書き換えません";
    else if (!record.bTidy && !WriteNumberingRecord(record)) held = std::string(NUMBERING) + " を書き込めません";
    std::unique_ptr<cEdCommonPalette> saved = held.empty() ? BringInPalette(record) : nullptr;
    std::vector<OldFile> kept;
    int written = 0;
    for (const OldFile& file : record.vOld) {
        const std::string& path = file.strPath;
        if (lpOnly && std::none_of(lpOnly->begin(), lpOnly->end(), [&](const std::string& only) { return IsSamePath(only, path); })) {
            kept.push_back(file);
            continue;
        }
        std::string why = held;
        if (why.empty() && !file.bPrint) why = "読み込めません";
        if (why.empty() && !record.renumbering.IsEmpty() && !saved && IsProjectStageFile(path))
            why = "コモンパレット " + std::string(ProjectPaths[PATH_COMMON_PALETTE]) + " を読み込めません";
        if (why.empty() && RenumberFile(path, record, saved.get(), why)) {
            WriteReport("%s : renumbered from the numbering before a save that was set aside", path.c_str());
            result.vDone.push_back(path);
            if (s_BringInStop && s_BringInStop(written++)) return;
            continue;
        }
        WriteReport("%s : still in the numbering before a save that was set aside: %s", path.c_str(), why.c_str());
        result.vLeft.push_back(path + " : " + why);
        kept.push_back(file);
    }
    record.vOld = kept;
    if (!result.vDone.empty()) WriteNumberingRecord(record);
}

// Records the files a journal leaves behind, before the journal goes, so that a kill in between
// loses nothing: each old one with the bytes it holds now and the journal's renumbering, which
// brings it in once the journal is gone; those whose numbering cannot be told are named. Files left
// by an earlier save follow its renumbering alone: another is not composed with it, and the new
// old files are named as files whose numbering cannot be told, as is one that cannot be read now.
bool RecordLeftBehind(const Journal& journal, const std::vector<std::string>& old, const std::vector<std::string>& unknown,
                      bool anyStage, std::vector<std::string>& unknownNamed)
{
    if (old.empty() && unknown.empty() && !anyStage) return true;
    NumberingRecord record;
    ReadNumberingRecord(record);
    if (record.bDamaged) {
        record = NumberingRecord();
        record.bAnyStage = true;
    }
    record.bAnyStage |= anyStage;
    bool other = !record.vOld.empty() && !SameRenumbering(record, journal);
    for (const std::string& file : old) {
        if (record.Names(file) || GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        OldFile entry;
        entry.strPath = file;
        entry.bPrint = journal.bRenumbering && !other && FingerprintOfFile(file, entry.print);
        if (entry.bPrint) {
            record.vOld.push_back(entry);
            continue;
        }
        record.vUnknown.push_back(file);
        unknownNamed.push_back(file);
    }
    for (const std::string& file : unknown)
        if (!record.Names(file)) record.vUnknown.push_back(file);
    if (!record.vOld.empty() && !other) {
        record.renumbering = journal.renumbering;
        record.drop = journal.drop;
    }
    return WriteNumberingRecord(record);
}

// Brings in the old files given (all, when none is given) of the record.
NumberingBroughtIn BringInRecorded(const std::vector<std::string>* lpOnly)
{
    NumberingBroughtIn result;
    NumberingRecord record;
    // A record that named files no longer old is written without them on the way.
    if (ReadNumberingRecord(record) && (!record.vOld.empty() || !record.bTidy)) BringIn(record, lpOnly, result);
    return result;
}

// Writes a file whole through write (what a file becomes, into its prepared file).
bool Prepare(const std::string& prepared, const std::function<bool(cDataStream&)>& write)
{
    std::unique_ptr<cDataStream> stream = OpenDataFileWrite(prepared.c_str());
    if (!stream) return false;
    bool ok = write(*stream);
    return CloseDataFile(stream) && ok;
}

// What the entries leave outside the palette's numbering once the journal is done: with the
// palette in place, each file not put in place is in the numbering before the save (old); with
// it not, one put in place is in the new one; where the journal cannot tell, nothing is known.
void LeftOutside(const std::vector<JournalEntry>& entries, std::vector<std::string>& old, std::vector<std::string>& unknown)
{
    EntryState palette = EntryState::IN_PLACE;
    for (const JournalEntry& entry : entries)
        if (entry.kind == TargetKind::COMMON_PALETTE) palette = entry.state;
    for (const JournalEntry& entry : entries) {
        // A database file left with its entries names nothing of another numbering.
        if (entry.kind == TargetKind::COMMON_PALETTE || entry.kind == TargetKind::DATABASE || entry.state == EntryState::UNCHECKED)
            continue;
        bool moved = entry.state == EntryState::IN_PLACE;
        if (palette == EntryState::UNKNOWN || entry.state == EntryState::UNKNOWN) unknown.push_back(entry.strTarget);
        else if (palette == EntryState::IN_PLACE && !moved) old.push_back(entry.strTarget);
        else if (palette != EntryState::IN_PLACE && moved) unknown.push_back(entry.strTarget);
    }
}

// The journal read and checked; with move, what can be put in place is, as far as what the
// program holds allows (HeldDocuments).
CommonPaletteFinish ExamineJournal(bool move, HeldDocuments held = HeldDocuments::NOTHING)
{
    CommonPaletteFinish finish;
    Journal journal;
    switch (ReadJournal(journal)) {
    case JournalRead::NONE:
        if (!move) {
            finish.vOrphans = OrphanFiles();
        } else if (RemovePreparedFiles() > 0) {
            finish.bUndone = true;
            WriteReport("%s : a common palette save was cut short before its journal; it did not take place", PREPARED_FOLDER);
        }
        return finish;
    case JournalRead::DAMAGED:
        finish.bFound = finish.bDamaged = true;
        if (move) WriteReport("%s : the journal of a common palette save cut short cannot be read; nothing was done", JOURNAL);
        return finish;
    case JournalRead::READ:
        break;
    }
    std::vector<JournalEntry>& entries = journal.vEntries;
    finish.bFound = true;
    finish.bDatabase = !journal.drop.IsEmpty();
    CheckEntries(entries, finish.vRefused);
    for (const JournalEntry& entry : entries) {
        if (entry.state == EntryState::IN_PLACE) finish.vInPlace.push_back(entry.strTarget);
        if (entry.state == EntryState::LOST) finish.vLost.push_back(entry.strTarget);
        if (entry.state == EntryState::UNKNOWN) finish.vUnknown.push_back(entry.strTarget);
        if (entry.state == EntryState::PREPARED && !move) finish.vPending.push_back(entry.strTarget);
        // The files follow the palette's numbering: with the new palette neither prepared nor on
        // disk, putting them in place would make the mix the journal exists to prevent.
        finish.bPaletteLost |= entry.kind == TargetKind::COMMON_PALETTE && entry.state == EntryState::LOST;
    }
    if (!move) return finish;
    if (!finish.vRefused.empty()) {
        for (const std::string& refused : finish.vRefused)
            WriteReport("%s : the journal of a common palette save cut short is refused; nothing was done", refused.c_str());
        return finish;
    }
    if (finish.bPaletteLost) {
        WriteReport("%s : the common palette it saved is neither prepared nor on disk; nothing is put in place, and the save is set aside",
                    JOURNAL);
        finish.aside = SetAsideCommonPaletteSave();
        return finish;
    }
    // Another run's palette put in place under documents read before it: they follow its
    // renumbering, which the journal must record, and edits of the palette before it would be lost.
    bool own = s_bOwnJournal && journal.print == s_OwnJournal;
    bool palettePending = std::any_of(entries.begin(), entries.end(), [](const JournalEntry& entry) {
        return entry.kind == TargetKind::COMMON_PALETTE && entry.state == EntryState::PREPARED;
    });
    if (!own && palettePending && journal.drop.IsEmpty() &&
        (held == HeldDocuments::PALETTE_EDITED || (held == HeldDocuments::DOCUMENTS && !journal.bRenumbering))) {
        WriteReport("%s : its common palette would replace the one the program holds %s; nothing was put in place", JOURNAL,
                    held == HeldDocuments::PALETTE_EDITED ? "with edits not saved" : "without a renumbering to follow");
        finish.bPaletteKept = true;
        return finish;
    }
    for (const std::string& lost : finish.vLost)
        WriteReport("%s : neither its prepared file nor the file a common palette save put in place is there", lost.c_str());
    for (const std::string& unknown : finish.vUnknown)
        WriteReport("%s : its prepared file is not there, and the journal cannot tell whether it was put in place", unknown.c_str());
    PutEntriesInPlace(entries, finish.vDone, finish.vLeft, -1);
    for (const std::string& done : finish.vDone)
        WriteReport("%s : put in place, finishing a common palette save cut short", done.c_str());
    if (!own && held != HeldDocuments::NOTHING) {
        for (const std::string& done : finish.vDone) {
            bool palette = KindOfTarget(done) == TargetKind::COMMON_PALETTE;
            finish.bPaletteReplaced |= palette && journal.drop.IsEmpty();
            if (palette) finish.renumbering = journal.renumbering;
            if (KindOfTarget(done) == TargetKind::DATABASE) finish.vDatabaseDone.push_back(done);
            finish.bPlacedUnder |= palette || !journal.drop.IsEmpty();
        }
        if (finish.bPlacedUnder) finish.drop = journal.drop;
    }
    if (!finish.vLeft.empty()) return finish;
    std::vector<std::string> old, unknown, unknownOld;
    LeftOutside(entries, old, unknown);
    if (!RecordLeftBehind(journal, old, unknown, false, unknownOld)) {
        finish.vLeft = old;     // the journal stays: the next try records them
        return finish;
    }
    CloseJournal();
    NumberingBroughtIn brought = BringInRecorded(&old);
    finish.vRenumbered = brought.vDone;
    finish.vStillOld = brought.vLeft;
    return finish;
}

// The files of "file : why" lines.
std::vector<std::string> FilesNamed(const std::vector<std::string>& lines)
{
    std::vector<std::string> files;
    for (const std::string& line : lines) files.push_back(line.substr(0, line.rfind(" : ")));
    return files;
}

void AppendList(std::string& text, const char* lpHeading, const std::vector<std::string>& files)
{
    if (files.empty()) return;
    text += lpHeading;
    for (const std::string& file : files) text += file + "\n";
}

// A name of its own for a save set aside: the time, and a number when that is taken.
std::string SetAsideSuffix()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::string stamp = FormatText("%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
    for (int n = 1;; ++n) {
        std::string suffix = n == 1 ? stamp : stamp + "-" + std::to_string(n);
        std::string journal = "data\\work\\CommonPalette-" + suffix + ".journal";
        std::string folder = std::string(PREPARED_FOLDER) + "-" + suffix;
        if (GetFileAttributesA(journal.c_str()) == INVALID_FILE_ATTRIBUTES &&
            GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES)
            return suffix;
    }
}

} // namespace

const char* CommonPaletteJournalPath() { return JOURNAL; }

void SetCommonPaletteSaveStop(std::function<bool(int nStep)> stop) { s_Stop = std::move(stop); }

void SetBringInStop(std::function<bool(int nFile)> stop) { s_BringInStop = std::move(stop); }

const char* ChangeName(bool bDatabase) { return bDatabase ? "データベースの保存" : "コモンパレットの保存"; }

cPaletteSaveHolds cPaletteSaveHolds::Read()
{
    cPaletteSaveHolds holds;
    Journal journal;
    if (ReadJournal(journal) != JournalRead::READ) return holds;
    holds.m_bDatabase = !journal.drop.IsEmpty();
    for (const JournalEntry& entry : journal.vEntries) {
        bool pending = FileExists(entry.strPrepared.c_str()) != 0;
        PaletteSaveHold& hold = holds.m_Targets[PathKey(entry.strTarget)];
        hold = std::max(hold, pending ? PaletteSaveHold::PENDING : PaletteSaveHold::IN_SAVE);
        holds.m_bPalettePending |= pending && KindOfTarget(entry.strTarget) == TargetKind::COMMON_PALETTE;
    }
    return holds;
}

PaletteSaveHold cPaletteSaveHolds::HoldOn(const std::string& path) const
{
    PaletteSaveHold hold = m_bPalettePending && IsProjectStageFile(path) ? PaletteSaveHold::FOLLOWS_PALETTE : PaletteSaveHold::NONE;
    auto target = m_Targets.find(PathKey(path));
    return target == m_Targets.end() ? hold : std::max(hold, target->second);
}

PaletteSaveHold PaletteSaveHoldOn(const std::string& path) { return cPaletteSaveHolds::Read().HoldOn(path); }

const char* HoldText(PaletteSaveHold hold, const char* lpInSave)
{
    // A stage the save does not rewrite is held only for the palette it follows: "not yet
    // rewritten" would promise a rewrite that never comes.
    if (hold == PaletteSaveHold::PENDING) return "まだ書き換えていないファイル";
    if (hold == PaletteSaveHold::FOLLOWS_PALETTE) return "まだ書き換えていないコモンパレットに従うファイル";
    return lpInSave;
}

std::vector<std::string> FilesHeldFromWriting(const std::vector<FileToWrite>& files)
{
    std::vector<std::string> held;
    cPaletteSaveHolds holds = cPaletteSaveHolds::Read();
    for (const FileToWrite& file : files)
        if (holds.HoldOn(file.strPath) != PaletteSaveHold::NONE && !FileHoldsData(file.strPath.c_str(), file.write))
            held.push_back(file.strPath);
    return held;
}

std::string WaitingSaveHoldsText(const std::vector<std::string>& held)
{
    std::string text = FormatText("次のファイルは、途中で終わった%sが書き換えるファイルなので、保存できません！\n\n", WaitingChangeName());
    for (const std::string& path : held) text += path + "\n";
    return text + "\n「コモンパレットの上書き保存」で途中の保存を終えるか別の名前で残してから、もう一度適用してください。";
}

const char* WaitingChangeName() { return cPaletteSaveHolds::Read().WaitingChange(); }

bool CommonPaletteHeld()
{
    Journal journal;
    if (ReadJournal(journal) != JournalRead::READ) return false;
    for (const JournalEntry& entry : journal.vEntries)
        if (KindOfTarget(entry.strTarget) == TargetKind::COMMON_PALETTE && FileExists(entry.strPrepared.c_str())) return true;
    return false;
}

CommonPaletteFinish FinishCommonPaletteSave(HeldDocuments held) { return ExamineJournal(true, held); }

void FollowPlacedSave(const CommonPaletteFinish& finish, cEdStage* lpOpenStage)
{
    if (!finish.bPlacedUnder) return;
    if (finish.bPaletteReplaced) {
        // The palette held had no edits (else it was not replaced): the saved one is read as it is.
        cEdCommonPalette saved;
        FileLoad status = FileLoad::MISSING;
        if (saved.LoadFromFile(ProjectPaths[PATH_COMMON_PALETTE], &status) && status == FileLoad::OK) {
            CommonPalette = saved;
            CommonPalette.Fix();
        }
        ForEachDefaultRecord(PrjOption, [&](const std::string&, auto& defaults) { defaults.MapPaletteRefs(finish.renumbering); });
        if (lpOpenStage) FollowChanges(*lpOpenStage, finish.renumbering);
    }
    for (const std::string& path : finish.vDatabaseDone) {
        int list = DatabaseListOfPath(path);
        FileLoad status = FileLoad::MISSING;
        if (list >= 0 && !g_Database.LoadListFile((DatabaseList)list, path.c_str(), &status))
            WriteReport("%s : could not be read again after it was put in place", path.c_str());
    }
    if (!finish.drop.IsEmpty()) {
        // Each mapping leaves a reference it mapped as it is: one already in the new numbering stays.
        MapPaletteDatabaseRefs(CommonPalette.Lists(), finish.drop);
        MapDefaultDatabaseRefs(PrjOption, finish.drop);
        g_System.MapDatabaseRefs(finish.drop);
        if (lpOpenStage) MapStageDatabaseRefs(*lpOpenStage, finish.drop);
    }
    WriteReport("%s : what the program holds was brought into the numbering the save put in place", JOURNAL);
}

CommonPaletteFinish CheckCommonPaletteSave() { return ExamineJournal(false); }

namespace {

// The files the finish names as perhaps in another numbering: those the journal cannot tell, and
// the lost ones when none of them could be renumbered from its own content.
std::vector<std::string> UnknownAfterFinish(const CommonPaletteFinish& finish)
{
    std::vector<std::string> unknown = finish.vUnknown;
    if (!finish.vLost.empty() && finish.vRenumbered.empty() && finish.vStillOld.empty())
        for (const std::string& lost : finish.vLost)
            if (KindOfTarget(lost) != TargetKind::DATABASE) unknown.push_back(lost);
    return unknown;
}

// The database files whose lowered list was lost: they keep the entries the drop cut off, which
// nothing names any more.
std::vector<std::string> DatabaseFilesLost(const CommonPaletteFinish& finish)
{
    std::vector<std::string> lost;
    for (const std::string& file : finish.vLost)
        if (KindOfTarget(file) == TargetKind::DATABASE) lost.push_back(file);
    return lost;
}

// The lists of a save set aside, after its first lines.
std::string SetAsideLists(const CommonPaletteSetAside& aside)
{
    std::string text;
    if (!aside.bKnown)
        return "\nその記録が読めないので、どのファイルが新しいデータの並びで保存されたかは分かりません。\n"
               "どのステージも、今のコモンパレットと違うデータを指している可能性があります。中身を確かめてください。"
               "確かめ終えるまで、ステージを開くたびにお知らせします。";
    std::vector<std::string> stillOld = FilesNamed(aside.vStillOld);
    AppendList(text, "\n次のファイルは、保存した新しいデータの並びになっています：\n", aside.vNew);
    if (!aside.bPaletteNew && !aside.vNew.empty())
        text += "コモンパレットは保存する前のままなので、これらのファイルは今のコモンパレットと違うデータを指している可能性があります。"
                "確かめ終えるまで、開くたびにお知らせします。\n";
    if (aside.bPaletteNew) {
        AppendList(text, "\n次のファイルは、保存する前のデータの並びだったので、ファイルの中身から新しいデータの並びに書き換えました：\n",
                   aside.vRenumbered);
        AppendList(text, "\n次のファイルは、保存する前のデータの並びのままで、まだ書き換えられません！\n", stillOld);
        if (!stillOld.empty())
            text += "開くときやプロジェクトのチェック（projcheck --rewrite）で、新しいデータの並びに書き換えます。それまで、"
                    "これらのファイルは今のコモンパレットと違うデータを指しています。\n";
    } else {
        AppendList(text, "\n次のファイルは、保存する前のデータの並びのままで、今のコモンパレットと同じデータを指しています：\n", aside.vOld);
    }
    AppendList(text, "\n次のファイルは、その記録からは、どのデータの並びか分かりません！\n", aside.vUnknown);
    if (!aside.vUnknown.empty())
        text += "これらのファイルは、今のコモンパレットと違うデータを指している可能性があります。中身を確かめてください。"
                "確かめ終えるまで、開くたびにお知らせします。\n";
    return text;
}

} // namespace

bool CommonPaletteSetAside::LeavesOthers() const
{
    return bDone && (!bKnown || !vStillOld.empty() || !vUnknown.empty() || (!bPaletteNew && !vNew.empty()));
}

bool CommonPaletteFinish::LeavesOthers() const
{
    return bPaletteLost || !vStillOld.empty() || !UnknownAfterFinish(*this).empty();
}

std::string CommonPaletteFinishText(const CommonPaletteFinish& finish)
{
    // Cut short before its journal, the save left nothing that tells what it was.
    if (finish.bUndone)
        return "前回の保存は、ファイルを書き換える前に中断されたので、行われませんでした。\n"
               "プロジェクトは、その保存をする前のままです。";
    if (!finish.bFound || finish.Unfinished()) return "";
    const char* change = ChangeName(finish.bDatabase);
    if (finish.bPaletteLost)
        return FormatText("前回の%sが途中で終わっていましたが、保存したコモンパレットのデータがなくなっていて、%s は保存する前のままなので、"
                          "続きを行えません！\nほかのファイルだけ書き換えると、コモンパレットと違うデータを指すので、どのファイルも書き換えずに、"
                          "この保存を次の名前で残しました。\n",
                          change, ProjectPaths[PATH_COMMON_PALETTE]) +
               finish.aside.strJournal + "\n" + (finish.aside.strFolder.empty() ? "" : finish.aside.strFolder + "\n") +
               SetAsideLists(finish.aside);
    bool nothingDone = finish.vDone.empty() && finish.vInPlace.empty() && finish.vRenumbered.empty();
    std::string text = FormatText(nothingDone ? "前回の%sが途中で終わっていましたが、その記録からは、何が済んだか分かりません。\n"
                                              : "前回の%sが途中で終わっていたので、続きを行いました。\n",
                                  change);
    AppendList(text, "\n次のファイルを保存しました：\n", finish.vDone);
    AppendList(text, "\n次のファイルは、保存途中のデータがなくなっていたので、ファイルの中身から新しいデータの並びに書き換えました：\n",
               finish.vRenumbered);
    std::vector<std::string> stillOld = FilesNamed(finish.vStillOld);
    AppendList(text, "\n次のファイルは、保存する前のデータの並びのままで、まだ書き換えられません！\n", stillOld);
    std::vector<std::string> unknown = UnknownAfterFinish(finish);
    AppendList(text, "\n次のファイルは、保存途中のデータがなくなっていて、その記録からは、新しいデータの並びになったかどうか分かりません！\n",
               unknown);
    AppendList(text, "\n次のデータベースのファイルは、保存途中のデータがなくなっていたので、データ数を減らす前のままです"
                     "（減らしたデータは、どのファイルからも指されていません）：\n",
               DatabaseFilesLost(finish));
    if (!stillOld.empty())
        text += "\nまだ書き換えられないファイルは、開くときやプロジェクトのチェック（projcheck --rewrite）で書き換えます。";
    if (!unknown.empty())
        text += "\n分からないファイルは、今のコモンパレットと違うデータを指している可能性があります。開くたびにお知らせします。中身を確かめてください。";
    if (stillOld.empty() && unknown.empty()) text += "\nどのステージもコモンパレットと同じデータを指しています。";
    return text;
}

CommonPaletteSetAside SetAsideCommonPaletteSave()
{
    CommonPaletteSetAside aside;
    Journal journal;
    JournalRead read = ReadJournal(journal);
    if (read == JournalRead::NONE) return aside;
    aside.bDatabase = !journal.drop.IsEmpty();
    std::vector<std::string> old, unknown;
    if (read == JournalRead::READ) {
        std::vector<std::string> refused;
        CheckEntries(journal.vEntries, refused);
        aside.bKnown = true;
        for (const JournalEntry& entry : journal.vEntries) {
            if (entry.state == EntryState::UNCHECKED) continue;
            bool moved = entry.state == EntryState::IN_PLACE;
            if (entry.state == EntryState::UNKNOWN) aside.vUnknown.push_back(entry.strTarget);
            else (moved ? aside.vNew : aside.vOld).push_back(entry.strTarget);
            if (entry.kind == TargetKind::COMMON_PALETTE) aside.bPaletteNew = moved;
        }
        LeftOutside(journal.vEntries, old, unknown);
    }
    // What the save leaves behind is recorded, each file by what it holds, before its journal is
    // moved: a kill in between, or a move that fails, leaves the journal, whose finish may still
    // put those files in place (they then hold other bytes, and the record passes them over).
    if (!RecordLeftBehind(journal, old, unknown, read == JournalRead::DAMAGED, aside.vUnknown)) {
        WriteReport("%s : the unfinished save was not set aside", JOURNAL);
        aside.strNotMoved = NUMBERING;
        return aside;
    }
    std::string suffix = SetAsideSuffix();
    std::string journalAside = "data\\work\\CommonPalette-" + suffix + ".journal";
    std::string folderAside = FolderExists(PREPARED_FOLDER) ? std::string(PREPARED_FOLDER) + "-" + suffix : std::string();
    // The folder first: a journal set aside without its files would leave them to be removed.
    if (!folderAside.empty() && !MoveFileA(PREPARED_FOLDER, folderAside.c_str())) {
        WriteReport("%s : could not be set aside as %s (error %lu)", PREPARED_FOLDER, folderAside.c_str(), GetLastError());
        aside.strNotMoved = PREPARED_FOLDER;
        return aside;
    }
    if (!MoveFileA(JOURNAL, journalAside.c_str())) {
        WriteReport("%s : could not be set aside as %s (error %lu)", JOURNAL, journalAside.c_str(), GetLastError());
        if (!folderAside.empty()) MoveFileA(folderAside.c_str(), PREPARED_FOLDER);
        aside.strNotMoved = JOURNAL;
        return aside;
    }
    aside.bDone = true;
    aside.strJournal = journalAside;
    aside.strFolder = folderAside;
    WriteReport("%s : the unfinished save was set aside as %s%s%s", JOURNAL, journalAside.c_str(), folderAside.empty() ? "" : " and ",
                folderAside.c_str());
    NumberingBroughtIn brought = BringInRecorded(&old);
    aside.vRenumbered = brought.vDone;
    aside.vStillOld = brought.vLeft;
    return aside;
}

std::string CommonPaletteSetAsideText(const CommonPaletteSetAside& aside)
{
    const char* change = ChangeName(aside.bDatabase);
    if (!aside.bDone)
        return FormatText("途中で終わった%sを、別の名前で残せませんでした！\n%s を%s。\n"
                          "ほかのプログラムが開いていないか、読み取り専用でないか確かめてから、もう一度行ってください。",
                          change, aside.strNotMoved.c_str(), aside.strNotMoved == NUMBERING ? "書き込めません" : "移せません");
    std::string text = FormatText("途中で終わった%sを、次の名前で残しました。この保存の続きは、もう行いません"
                                  "（残したものは、中身が要らなければ削除してかまいません）。\n", change) +
                       aside.strJournal + "\n";
    if (!aside.strFolder.empty()) text += aside.strFolder + "\n";
    return text + SetAsideLists(aside);
}

std::vector<std::string> SetAsideSaves()
{
    std::vector<std::string> found;
    for (const char* pattern : { "CommonPalette-*.journal", "palette-*" }) {
        WIN32_FIND_DATAA data;
        HANDLE h = FindFirstFileA(FormatText("data\\work\\%s", pattern).c_str(), &data);
        if (h == INVALID_HANDLE_VALUE) continue;
        do found.push_back(std::string("data\\work\\") + data.cFileName);
        while (FindNextFileA(h, &data));
        FindClose(h);
    }
    std::sort(found.begin(), found.end());
    return found;
}

OtherNumbering ReadOtherNumbering()
{
    NumberingRecord record;
    ReadNumberingRecord(record);
    return record.Files();
}

FileNumbering NumberingOf(const std::string& path) { return cOtherNumberingReader().NumberingOf(path); }

cOtherNumberingReader::cOtherNumberingReader() : m_lpRecord(std::make_unique<NumberingRecord>())
{
    if (!ReadNumberingRecord(*m_lpRecord)) return;
    for (const std::string& file : m_lpRecord->vUnknown) m_Named[PathKey(file)] = FileNumbering::UNKNOWN;
    for (const OldFile& file : m_lpRecord->vOld) m_Named[PathKey(file.strPath)] = FileNumbering::OLD;
    if (!m_lpRecord->vOld.empty()) m_lpSaved = BringInPalette(*m_lpRecord);
}

cOtherNumberingReader::~cOtherNumberingReader() = default;

FileNumbering cOtherNumberingReader::NumberingOf(const std::string& path) const
{
    auto named = m_Named.find(PathKey(path));
    if (named != m_Named.end()) return named->second;
    return (m_lpRecord->bAnyStage || m_lpRecord->bDamaged) && IsProjectStageFile(path) ? FileNumbering::UNKNOWN : FileNumbering::FOLLOWS;
}

const char* cOtherNumberingReader::OldChange() const { return ChangeName(m_lpRecord->DatabaseDrop()); }

bool cOtherNumberingReader::ReadStageFile(cEdStage& stage, const std::string& path, FileLoad& status) const
{
    if (NumberingOf(path) == FileNumbering::OLD) return ReadOldStage(stage, path, *m_lpRecord, m_lpSaved.get(), status);
    bool read = IsStagePaletteFile(path) ? stage.LoadPalette(path.c_str(), false, &status) != 0 : stage.LoadFromFile(path.c_str(), &status);
    return read && status == FileLoad::OK;
}

bool cOtherNumberingReader::ReadDataFile(cEdData& data, const std::string& path, FileLoad& status) const
{
    if (NumberingOf(path) != FileNumbering::OLD) return data.LoadFromFile(path.c_str(), &status) && status == FileLoad::OK;
    if (!ReadOldData(data, path, *m_lpRecord, status)) return false;
    // What the bring-in writes, as the loader will read that file: a reference outside the lists
    // registered now is taken as the loader takes it.
    std::vector<uint8_t> brought = WriteDataBytes([&data](cDataStream& stream) {
        stream.WriteU32(DATA_VERSION);
        data.Write(stream);
    });
    status = ReadDataBytes(std::move(brought), path.c_str(), [&data](cDataStream& stream) { return data.Read(stream); });
    if (status != FileLoad::OK) return false;
    WriteReport("%s : read in the numbering before a save that was set aside, and brought to the current one", path.c_str());
    return true;
}

NumberingBroughtIn BringInOldNumbering(const std::string& only)
{
    std::vector<std::string> chosen = { only };
    return BringInRecorded(only.empty() ? nullptr : &chosen);
}

void ForgetOtherNumbering(const std::string& path, bool bAnyStage)
{
    NumberingRecord record;
    if (!ReadNumberingRecord(record)) return;
    record.vOld.erase(std::remove_if(record.vOld.begin(), record.vOld.end(), [&](const OldFile& file) { return IsSamePath(file.strPath, path); }),
                      record.vOld.end());
    record.vUnknown.erase(std::remove_if(record.vUnknown.begin(), record.vUnknown.end(), [&](const std::string& file) { return IsSamePath(file, path); }),
                          record.vUnknown.end());
    if (bAnyStage) record.bAnyStage = false;
    if (record.bDamaged) {
        if (!bAnyStage) return;
        record = NumberingRecord();
    }
    if (WriteNumberingRecord(record)) WriteReport("%s : no longer named as in another numbering than the common palette", path.c_str());
}

const char* OtherNumberingPath() { return NUMBERING; }

bool WriteProjectOptions(const cCommonPaletteChanges& changes, cDataStream& stream)
{
    if (changes.IsEmpty()) return PrjOption.Write(stream);
    cPrjOption saved = PrjOption;
    cPrjOption stored;
    bool haveStored;
    {
        // The file keeps the numbering of the palette on disk, unless a save set aside left it in
        // the numbering before it: then it is read as its bring-in will write it.
        cCommonPaletteAside aside;
        FileLoad status = FileLoad::MISSING;
        haveStored = cOtherNumberingReader().ReadDataFile(stored, ProjectPaths[PATH_PRJ_OPTION], status);
    }
    cToSavedNumbering toSaved(changes);
    auto toDisk = [&](auto& record, const auto& storedRecord) {
        auto followed = storedRecord;
        followed.MapPaletteRefs(changes);
        if (haveStored && followed == record) record = storedRecord;
        else record.MapPaletteRefs(toSaved);
    };
    toDisk(saved.m_DefaultBlock, stored.m_DefaultBlock);
    toDisk(saved.m_DefaultChara, stored.m_DefaultChara);
    toDisk(saved.m_DefaultItem, stored.m_DefaultItem);
    return saved.Write(stream);
}

bool SaveProjectOptions(const cCommonPaletteChanges& changes)
{
    return Prepare(ProjectPaths[PATH_PRJ_OPTION], [&](cDataStream& stream) { return WriteProjectOptions(changes, stream); });
}

namespace {

// The files of one change of the project, each written whole into its prepared file before
// anything of the project is; a file that cannot be read or written is refused.
class cPreparedChange {
public:
    cPreparedChange(CommonPaletteSave& result, const char* lpNotSaved) : m_Result(result), m_lpNotSaved(lpNotSaved) {}

    void Add(const std::string& target, TargetKind kind, const std::function<bool(const std::string& prepared)>& write)
    {
        JournalEntry entry;
        entry.strPrepared = PreparedPath(m_vEntries.size());
        entry.strTarget = target;
        entry.kind = kind;
        entry.state = EntryState::PREPARED;
        if (!CanWriteOver(target)) {
            WriteReport("%s : cannot be written over; %s", target.c_str(), m_lpNotSaved);
            m_Result.vRefused.push_back(target);
        } else if (!CreateFoldersOf(entry.strPrepared.c_str()) || !write(entry.strPrepared) ||
                   !FingerprintOfFile(entry.strPrepared, entry.print)) {
            WriteReport("%s : what it becomes could not be written to %s; %s", target.c_str(), entry.strPrepared.c_str(), m_lpNotSaved);
            m_Result.vRefused.push_back(target);
        } else {
            m_vEntries.push_back(entry);
        }
    }
    void AddStream(const std::string& target, TargetKind kind, const std::function<bool(cDataStream&)>& write)
    {
        Add(target, kind, [&](const std::string& prepared) { return Prepare(prepared, write); });
    }
    void Unreadable(const std::string& path, FileLoad status)
    {
        WriteReport("%s : cannot be read whole (%s); %s", path.c_str(), FileLoadText(path, status).c_str(), m_lpNotSaved);
        m_Result.vRefused.push_back(path);
    }
    // The journal, then each file in place, the common palette first; a save whose palette could not
    // be put in place did not happen.
    void Commit(const cCommonPaletteChanges& renumbering, const cDatabaseDrop& drop)
    {
        if (!m_Result.vRefused.empty()) {
            RemovePreparedFiles();
            return;
        }
        if (StopsAt(0)) return;
        if (!WriteJournal(m_vEntries, renumbering, drop)) {
            WriteReport("%s : could not be written; %s", JOURNAL, m_lpNotSaved);
            RemovePreparedFiles();
            m_Result.vRefused.push_back(JOURNAL);
            return;
        }
        if (StopsAt(1)) return;
        std::vector<std::string> done;
        if (!PutEntriesInPlace(m_vEntries, done, m_Result.vLeft, 2)) return;
        if (m_Result.vLeft.empty()) CloseJournal();
        if (done.empty() && !m_Result.vLeft.empty() && DeleteFileA(JOURNAL)) {
            RemovePreparedFiles();
            m_Result.vLeft.clear();
            m_Result.vRefused.push_back(ProjectPaths[PATH_COMMON_PALETTE]);
            return;
        }
        // From here on the change is made: what is not in place yet, the next start puts there.
        m_Result.bSaved = true;
        for (const std::string& file : done)
            if (IsProjectStageFile(file)) m_Result.vRenumbered.push_back(file);
    }

private:
    CommonPaletteSave&        m_Result;
    const char*               m_lpNotSaved;
    std::vector<JournalEntry> m_vEntries;
};

// An earlier change cut short is finished first, and the files a change set aside left behind are
// brought in; true when the project is free for a new change. What that finish put in place under
// the documents held is followed by them before anything is written from them.
bool ReadyForChange(CommonPaletteSave& result, HeldDocuments held)
{
    result.earlier = FinishCommonPaletteSave(held);
    if (result.earlier.Unfinished() || result.earlier.bPlacedUnder) return false;
    // A file left behind by a save set aside follows that save's renumbering, not this one's.
    result.stillOld = BringInOldNumbering();
    return result.stillOld.vLeft.empty();
}

// Reports whether a rule changed a reference.
class cChangeSeen final : public cDatabaseRefMap {
public:
    explicit cChangeSeen(const cDatabaseRefMap& map) : m_Map(map) {}
    int MapRef(const cDatabaseRef& ref) const override
    {
        int mapped = m_Map.MapRef(ref);
        m_bChanged |= mapped != ref.nIndex;
        return mapped;
    }
    bool Changed() const { return m_bChanged; }

private:
    const cDatabaseRefMap& m_Map;
    mutable bool           m_bChanged = false;
};

} // namespace

CommonPaletteSave SaveCommonPaletteWithFiles(const cCommonPaletteChanges& changes, HeldDocuments held)
{
    CommonPaletteSave result;
    if (!ReadyForChange(result, held)) return result;
    const char* palettePath = ProjectPaths[PATH_COMMON_PALETTE];
    if (changes.IsEmpty()) {
        result.bSaved = !IsReadOnlyFile(palettePath) && CommonPalette.SaveToFile(palettePath);
        if (!result.bSaved) result.vRefused.push_back(palettePath);
        return result;
    }
    cPreparedChange change(result, "the common palette was not saved");
    change.AddStream(palettePath, TargetKind::COMMON_PALETTE, [](cDataStream& stream) { return CommonPalette.Write(stream); });
    change.AddStream(ProjectPaths[PATH_PRJ_OPTION], TargetKind::PROJECT_OPTIONS, [](cDataStream& stream) { return PrjOption.Write(stream); });
    for (const std::string& path : ProjectStageFiles()) {
        cEdStage stage;
        FileLoad status = FileLoad::MISSING;
        if (!ReadStoredStageFile(stage, path, status)) {
            change.Unreadable(path, status);
            continue;
        }
        if (!FollowChanges(stage, changes)) continue;
        bool palette = IsStagePaletteFile(path);
        change.AddStream(path, palette ? TargetKind::STAGE_PALETTE : TargetKind::STAGE,
                         [&](cDataStream& stream) { return palette ? stage.WritePalette(stream) : stage.Write(stream); });
    }
    change.Commit(changes, cDatabaseDrop());
    return result;
}

CommonPaletteSave SaveDatabaseWithFiles(const cDatabaseDrop& drop, HeldDocuments held)
{
    CommonPaletteSave result;
    if (!ReadyForChange(result, held)) return result;
    cPreparedChange change(result, "the database was not saved");
    // The files as stored (in the numbering of the palette on disk), each with the dropped
    // references as the question said.
    cCommonPaletteAside paletteAside;
    cDatabaseAside databaseAside;
    FileLoad status = FileLoad::MISSING;
    const char* palettePath = ProjectPaths[PATH_COMMON_PALETTE];
    cEdCommonPalette palette;
    if (!palette.LoadFromFile(palettePath, &status) || status != FileLoad::OK) change.Unreadable(palettePath, status);
    MapPaletteDatabaseRefs(palette.Lists(), drop);
    change.Add(palettePath, TargetKind::COMMON_PALETTE, [&](const std::string& prepared) { return palette.SaveToFile(prepared.c_str()); });
    const char* optionsPath = ProjectPaths[PATH_PRJ_OPTION];
    cPrjOption options;
    if (!options.LoadFromFile(optionsPath, &status) || status != FileLoad::OK) change.Unreadable(optionsPath, status);
    MapDefaultDatabaseRefs(options, drop);
    change.Add(optionsPath, TargetKind::PROJECT_OPTIONS, [&](const std::string& prepared) { return options.SaveToFile(prepared.c_str()); });
    const char* systemPath = ProjectPaths[PATH_SYSTEM];
    cEdSystem system;
    if (!system.LoadFromFile(systemPath, &status) || status != FileLoad::OK) change.Unreadable(systemPath, status);
    system.MapDatabaseRefs(drop);
    change.Add(systemPath, TargetKind::SYSTEM, [&](const std::string& prepared) { return system.SaveToFile(prepared.c_str()); });
    // The database's own references follow in a copy: a refusal leaves the one in memory as it was.
    cEdDatabase database = g_Database;
    MapAnimationDatabaseRefs(database, drop);
    for (int list = 0; list < DATABASE_LIST_COUNT; ++list)
        change.Add(ProjectPaths[cEdDatabase::PathOf((DatabaseList)list)], TargetKind::DATABASE,
                   [&](const std::string& prepared) { return database.SaveListFile((DatabaseList)list, prepared.c_str()); });
    for (const std::string& path : ProjectStageFiles()) {
        cEdStage stage;
        if (!ReadStoredStageFile(stage, path, status)) {
            change.Unreadable(path, status);
            continue;
        }
        cChangeSeen seen(drop);
        MapStageDatabaseRefs(stage, seen);
        if (!seen.Changed()) continue;
        bool isPalette = IsStagePaletteFile(path);
        change.Add(path, isPalette ? TargetKind::STAGE_PALETTE : TargetKind::STAGE, [&](const std::string& prepared) {
            return isPalette ? stage.SavePalette(prepared.c_str()) != 0 : stage.SaveToFile(prepared.c_str());
        });
    }
    change.Commit(cCommonPaletteChanges(), drop);
    if (result.bSaved) MapAnimationDatabaseRefs(g_Database, drop);
    return result;
}
