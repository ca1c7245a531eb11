// The journal of a change of the project: its form, its checks and putting its prepared files in
// place.
#include "model/CommonPaletteJournal.h"
#include "core/DataStream.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/TempFiles.h"
#include "model/EdSystem.h"
#include "model/EditorGlobals.h"
#include "model/ProjectFiles.h"
#include "model/StageFile.h"
#include <windows.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <unordered_set>

namespace palette_journal {

namespace {

// The first form named the prepared files and their targets alone; the second adds each prepared
// file's size and checksum, by which a file already put in place is known.
const char JOURNAL_HEADER_1[] = "Vornelda common palette save 1";
const char JOURNAL_HEADER_2[] = "Vornelda common palette save 2";
// The third adds the renumbering itself, by which a file left behind follows from its own content.
const char JOURNAL_HEADER[] = "Vornelda common palette save 3";

std::function<bool(int)> s_Stop;
// The journal this program wrote and has not closed: a finish of it puts in place what the
// program already holds, which follows nothing more. A stop for a test is a kill: the program
// that comes next did not write it.
bool s_bOwnJournal = false;
Fingerprint s_OwnJournal;

bool StartsWith(const std::string& text, const char* lpStart)
{
    return _strnicmp(text.c_str(), lpStart, strlen(lpStart)) == 0;
}

// Entries of a palette list, as the records' 16-bit references can name them.
const size_t MAX_PALETTE_ENTRIES = 32768;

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

bool PutInPlace(const JournalEntry& entry)
{
    return MoveFileExA(entry.strPrepared.c_str(), entry.strTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

} // namespace

bool StopsAt(int step)
{
    if (!s_Stop || !s_Stop(step)) return false;
    s_bOwnJournal = false;
    return true;
}

std::string PreparedPath(size_t n) { return std::string(PREPARED_FOLDER) + "\\" + std::to_string(n) + ".new"; }

Fingerprint FingerprintOf(const std::vector<uint8_t>& bytes)
{
    Fingerprint print;
    print.nSize = bytes.size();
    print.nSum = 14695981039346656037ull;
    for (uint8_t b : bytes) print.nSum = (print.nSum ^ b) * 1099511628211ull;
    return print;
}

bool FingerprintOfFile(const std::string& path, Fingerprint& print)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path.c_str(), bytes)) return false;
    print = FingerprintOf(bytes);
    return true;
}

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

bool ParseNumber(const std::string& text, uint64_t& value, int base)
{
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    value = strtoull(text.c_str(), &end, base);
    return end && *end == '\0' && errno != ERANGE;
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

// The longest journal a change of this project could write: an entry for the palette, the options,
// the system settings, each database file and each stage file (and some stage files removed since),
// a renumbering of every kind's whole list and each list's drop. A longer one is refused before its
// entries are looked at.
uint64_t LongestJournal(size_t& entries)
{
    entries = 3 + DATABASE_LIST_COUNT + ProjectStageFiles().size() + 64;
    return (uint64_t)entries * (2 * MAX_PATH + 64) + ENTRY_KIND_COUNT * (MAX_PALETTE_ENTRIES * 7 + 32) + DATABASE_LIST_COUNT * 32 + 256;
}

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

bool IsOwnJournal(const Journal& journal) { return s_bOwnJournal && journal.print == s_OwnJournal; }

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

} // namespace palette_journal

using namespace palette_journal;

const char* CommonPaletteJournalPath() { return JOURNAL; }

void SetCommonPaletteSaveStop(std::function<bool(int nStep)> stop) { s_Stop = std::move(stop); }

const char* ChangeName(bool bDatabase) { return bDatabase ? "データベースの保存" : "コモンパレットの保存"; }
