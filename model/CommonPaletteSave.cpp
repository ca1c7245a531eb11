// The common palette saved with the files that follow its numbering, through a journal, and the
// finishing of a save that was cut short.
#include "model/CommonPaletteSave.h"
#include "core/DataStream.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/TempFiles.h"
#include "model/EditorGlobals.h"
#include "model/ProjectFiles.h"
#include "model/StageFile.h"
#include <windows.h>
#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

const char JOURNAL[] = "data\\work\\CommonPalette.journal";
const char PREPARED_FOLDER[] = "data\\work\\palette";
// The first form named the prepared files and their targets alone; the second adds each prepared
// file's size and checksum, by which a file already put in place is known.
const char JOURNAL_HEADER_1[] = "Vornelda common palette save 1";
const char JOURNAL_HEADER[] = "Vornelda common palette save 2";
const char JOURNAL_END[] = "end";

std::function<bool(int)> s_Stop;

bool StopsAt(int step) { return s_Stop && s_Stop(step); }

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

bool FingerprintOfFile(const std::string& path, Fingerprint& print)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path.c_str(), bytes)) return false;
    print = FingerprintOf(bytes);
    return true;
}

// The files a palette save writes, each read back by the reader of its own kind.
enum class TargetKind { NONE, COMMON_PALETTE, PROJECT_OPTIONS, STAGE, STAGE_PALETTE };

TargetKind KindOfTarget(const std::string& target)
{
    if (!IsProjectRelativePath(target.c_str())) return TargetKind::NONE;
    if (IsSamePath(target, ProjectPaths[PATH_COMMON_PALETTE])) return TargetKind::COMMON_PALETTE;
    if (IsSamePath(target, ProjectPaths[PATH_PRJ_OPTION])) return TargetKind::PROJECT_OPTIONS;
    if (!IsProjectStageFile(target)) return TargetKind::NONE;
    return IsStagePaletteFile(target) ? TargetKind::STAGE_PALETTE : TargetKind::STAGE;
}

// True when the file reads whole, at this program's version, as a file of the kind.
bool ReadsAs(TargetKind kind, const std::string& path)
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
    case TargetKind::NONE:
        break;
    }
    return read && status == FileLoad::OK;
}

enum class EntryState { UNCHECKED, PREPARED, IN_PLACE, LOST };

struct JournalEntry {
    std::string strPrepared;
    std::string strTarget;
    bool        bPrint = false;     // the first form of the journal has no fingerprints
    Fingerprint print;
    TargetKind  kind = TargetKind::NONE;
    EntryState  state = EntryState::UNCHECKED;
};

bool StartsWith(const std::string& text, const char* lpStart)
{
    return _strnicmp(text.c_str(), lpStart, strlen(lpStart)) == 0;
}

bool ParseNumber(const std::string& text, uint64_t& value, int base)
{
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    char* end = nullptr;
    value = strtoull(text.c_str(), &end, base);
    return end && *end == '\0';
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// The journal's own form; what its entries name is checked before anything is moved.
bool ParseJournal(const std::vector<uint8_t>& bytes, std::vector<JournalEntry>& entries)
{
    std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) return false;         // the last line always ends
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 2 || lines.back() != JOURNAL_END) return false;
    bool printed = lines.front() == JOURNAL_HEADER;
    if (!printed && lines.front() != JOURNAL_HEADER_1) return false;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        std::vector<std::string> fields = SplitTabs(lines[i]);
        if (fields.size() != (printed ? 4u : 2u) || fields[0].empty() || fields[1].empty()) return false;
        JournalEntry entry;
        entry.strPrepared = fields[0];
        entry.strTarget = fields[1];
        entry.bPrint = printed;
        if (printed && (!ParseNumber(fields[2], entry.print.nSize, 10) || !ParseNumber(fields[3], entry.print.nSum, 16)))
            return false;
        entries.push_back(entry);
    }
    return true;
}

enum class JournalRead { NONE, DAMAGED, READ };

JournalRead ReadJournal(std::vector<JournalEntry>& entries)
{
    entries.clear();
    std::vector<uint8_t> bytes;
    FileLoad status = FileLoad::MISSING;
    if (!ReadWholeFile(JOURNAL, bytes, &status)) return status == FileLoad::MISSING ? JournalRead::NONE : JournalRead::DAMAGED;
    if (ParseJournal(bytes, entries)) return JournalRead::READ;
    entries.clear();
    return JournalRead::DAMAGED;
}

bool WriteJournal(const std::vector<JournalEntry>& entries)
{
    std::string text = std::string(JOURNAL_HEADER) + "\n";
    for (const JournalEntry& entry : entries)
        text += FormatText("%s\t%s\t%llu\t%016llx\n", entry.strPrepared.c_str(), entry.strTarget.c_str(),
                           (unsigned long long)entry.print.nSize, (unsigned long long)entry.print.nSum);
    text += std::string(JOURNAL_END) + "\n";
    return WriteFileReplacing(JOURNAL, text.data(), text.size());
}

// Decides what each entry is before anything is moved: a prepared file that reads whole as a file
// of its target's kind and is the one the journal recorded, a file already put in place (its
// target holds what was recorded), or a lost one. Each reason not to trust the journal goes to
// refused as "file : why"; an entry whose target is sound gets its state all the same.
void CheckEntries(std::vector<JournalEntry>& entries, std::vector<std::string>& refused)
{
    std::string preparedFolder = std::string(PREPARED_FOLDER) + "\\";
    for (size_t i = 0; i < entries.size(); ++i) {
        JournalEntry& entry = entries[i];
        const std::string& target = entry.strTarget;
        const std::string& prepared = entry.strPrepared;
        std::string why;
        auto namedBefore = [&](std::string JournalEntry::*field) {
            for (size_t j = 0; j < i; ++j)
                if (IsSamePath(entries[j].*field, entry.*field)) return true;
            return false;
        };
        std::string folder = target;
        GetDirectoryPart(folder);
        entry.kind = KindOfTarget(target);
        if (entry.kind == TargetKind::NONE) {
            refused.push_back(target + " : コモンパレットの保存が書き換えるファイルではありません");
            continue;
        }
        if (namedBefore(&JournalEntry::strTarget)) {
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
        if (!IsProjectRelativePath(prepared.c_str()) || !StartsWith(prepared, preparedFolder.c_str()) ||
            namedBefore(&JournalEntry::strPrepared)) {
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
            else if (!ReadsAs(entry.kind, prepared)) why = "読み込めません（破損しています）";
            if (!why.empty()) refused.push_back(preparedName + " : " + why);
            continue;
        }
        // A prepared file is gone only once it is in place, unless something else removed it.
        Fingerprint print;
        bool inPlace = !entry.bPrint || (FingerprintOfFile(target, print) && print == entry.print);
        entry.state = inPlace ? EntryState::IN_PLACE : EntryState::LOST;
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
// follows its numbering is. The journal goes once every one is. A save in progress passes the
// stop number of its first file (-1: none).
void PutEntriesInPlace(std::vector<JournalEntry>& entries, std::vector<std::string>& done, std::vector<std::string>& left,
                       int firstStep)
{
    std::stable_partition(entries.begin(), entries.end(),
                          [](const JournalEntry& entry) { return entry.kind == TargetKind::COMMON_PALETTE; });
    bool paletteLeft = false;
    int step = firstStep;
    for (const JournalEntry& entry : entries) {
        if (entry.state != EntryState::PREPARED) continue;
        if (paletteLeft) {
            left.push_back(entry.strTarget);
            continue;
        }
        if (PutInPlace(entry)) {
            done.push_back(entry.strTarget);
        } else {
            WriteReport("%s : could not be put in place from %s (error %lu); the journal keeps it", entry.strTarget.c_str(),
                        entry.strPrepared.c_str(), GetLastError());
            left.push_back(entry.strTarget);
            paletteLeft = entry.kind == TargetKind::COMMON_PALETTE;
        }
        if (firstStep >= 0 && StopsAt(step++)) return;
    }
    if (!left.empty()) return;
    if (!DeleteFileA(JOURNAL)) WriteReport("%s : could not be deleted", JOURNAL);
    RemovePreparedFiles();
}

// Writes what a file becomes into its prepared file.
bool Prepare(const std::string& prepared, const std::function<bool(cDataStream&)>& write)
{
    std::unique_ptr<cDataStream> stream = OpenDataFileWrite(prepared.c_str());
    if (!stream) return false;
    bool ok = write(*stream);
    return CloseDataFile(stream) && ok;
}

// The journal read and checked; with move, what can be put in place is.
CommonPaletteFinish ExamineJournal(bool move)
{
    CommonPaletteFinish finish;
    std::vector<JournalEntry> entries;
    switch (ReadJournal(entries)) {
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
    finish.bFound = true;
    CheckEntries(entries, finish.vRefused);
    for (const JournalEntry& entry : entries) {
        if (entry.state == EntryState::IN_PLACE) finish.vInPlace.push_back(entry.strTarget);
        if (entry.state == EntryState::LOST) finish.vLost.push_back(entry.strTarget);
        if (entry.state == EntryState::PREPARED && !move) finish.vPending.push_back(entry.strTarget);
    }
    if (!move) return finish;
    if (!finish.vRefused.empty()) {
        for (const std::string& refused : finish.vRefused)
            WriteReport("%s : the journal of a common palette save cut short is refused; nothing was done", refused.c_str());
        return finish;
    }
    for (const std::string& lost : finish.vLost)
        WriteReport("%s : neither its prepared file nor the file a common palette save put in place is there", lost.c_str());
    PutEntriesInPlace(entries, finish.vDone, finish.vLeft, -1);
    for (const std::string& done : finish.vDone)
        WriteReport("%s : put in place, finishing a common palette save cut short", done.c_str());
    return finish;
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

bool CanWriteOver(const std::string& path)
{
    if (IsReadOnlyFile(path)) return false;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    CloseHandle(h);
    return true;
}

PaletteSaveHold PaletteSaveHoldOn(const std::string& path)
{
    std::vector<JournalEntry> entries;
    if (ReadJournal(entries) != JournalRead::READ) return PaletteSaveHold::NONE;
    PaletteSaveHold hold = PaletteSaveHold::NONE;
    for (const JournalEntry& entry : entries) {
        bool pending = FileExists(entry.strPrepared.c_str()) != 0;
        if (IsSamePath(entry.strTarget, path)) hold = std::max(hold, pending ? PaletteSaveHold::PENDING : PaletteSaveHold::IN_SAVE);
        else if (pending && KindOfTarget(entry.strTarget) == TargetKind::COMMON_PALETTE && IsProjectStageFile(path))
            hold = PaletteSaveHold::PENDING;
    }
    return hold;
}

CommonPaletteFinish FinishCommonPaletteSave() { return ExamineJournal(true); }

CommonPaletteFinish CheckCommonPaletteSave() { return ExamineJournal(false); }

std::string CommonPaletteFinishText(const CommonPaletteFinish& finish)
{
    if (finish.bUndone)
        return "前回のコモンパレットの保存は、ファイルを書き換える前に中断されたので、行われませんでした。\n"
               "プロジェクトは、その保存をする前のままです。";
    if (!finish.bFound || finish.Unfinished()) return "";
    std::string text = "前回のコモンパレットの保存が途中で終わっていたので、続きを行いました。\n";
    AppendList(text, "\n次のファイルを保存しました：\n", finish.vDone);
    if (finish.vLost.empty()) {
        text += "\nどのステージもコモンパレットと同じデータを指しています。";
    } else {
        AppendList(text, "\n次のファイルは、保存途中のデータがなくなっていたので、新しいデータの並びになっていません！\n", finish.vLost);
        text += "\nこれらのファイルは、今のコモンパレットと違うデータを指している可能性があります。中身を確かめてください。";
    }
    return text;
}

CommonPaletteSetAside SetAsideCommonPaletteSave()
{
    CommonPaletteSetAside aside;
    std::vector<JournalEntry> entries;
    JournalRead read = ReadJournal(entries);
    if (read == JournalRead::NONE) return aside;
    if (read == JournalRead::READ) {
        std::vector<std::string> refused;
        CheckEntries(entries, refused);
        aside.bKnown = true;
        for (const JournalEntry& entry : entries) {
            if (entry.state == EntryState::UNCHECKED) continue;
            bool moved = entry.state == EntryState::IN_PLACE;
            (moved ? aside.vNew : aside.vOld).push_back(entry.strTarget);
            if (entry.kind == TargetKind::COMMON_PALETTE) aside.bPaletteNew = moved;
        }
    }
    std::string suffix = SetAsideSuffix();
    aside.strJournal = "data\\work\\CommonPalette-" + suffix + ".journal";
    if (FolderExists(PREPARED_FOLDER)) aside.strFolder = std::string(PREPARED_FOLDER) + "-" + suffix;
    // The folder first: a journal set aside without its files would leave them to be removed.
    if (!aside.strFolder.empty() && !MoveFileA(PREPARED_FOLDER, aside.strFolder.c_str())) {
        WriteReport("%s : could not be set aside as %s (error %lu)", PREPARED_FOLDER, aside.strFolder.c_str(), GetLastError());
        return aside;
    }
    if (!MoveFileA(JOURNAL, aside.strJournal.c_str())) {
        WriteReport("%s : could not be set aside as %s (error %lu)", JOURNAL, aside.strJournal.c_str(), GetLastError());
        if (!aside.strFolder.empty()) MoveFileA(aside.strFolder.c_str(), PREPARED_FOLDER);
        return aside;
    }
    aside.bDone = true;
    WriteReport("%s : the unfinished common palette save was set aside as %s%s%s", JOURNAL, aside.strJournal.c_str(),
                aside.strFolder.empty() ? "" : " and ", aside.strFolder.c_str());
    return aside;
}

std::string CommonPaletteSetAsideText(const CommonPaletteSetAside& aside)
{
    if (!aside.bDone)
        return FormatText("途中で終わったコモンパレットの保存を、別の名前で残せませんでした！\n"
                          "%s と %s を、ほかのプログラムが開いていないか確かめてから、もう一度行ってください。",
                          JOURNAL, PREPARED_FOLDER);
    std::string text = "途中で終わったコモンパレットの保存を、次の名前で残しました。この保存の続きは、もう行いません。\n" +
                       aside.strJournal + "\n";
    if (!aside.strFolder.empty()) text += aside.strFolder + "\n";
    if (!aside.bKnown)
        return text + "\nその記録が読めないので、どのファイルが新しいデータの並びで保存されたかは分かりません。";
    AppendList(text, "\n次のファイルは、保存した新しいデータの並びになっています：\n", aside.vNew);
    AppendList(text, "\n次のファイルは、保存する前のデータの並びのままです：\n", aside.vOld);
    const std::vector<std::string>& other = aside.bPaletteNew ? aside.vOld : aside.vNew;
    if (!other.empty())
        text += aside.bPaletteNew ? "\n保存する前のデータの並びのファイルは、今のコモンパレットと違うデータを指しています。"
                                  : "\n新しいデータの並びのファイルは、今のコモンパレットと違うデータを指しています。";
    return text;
}

bool SaveProjectOptions(const cCommonPaletteChanges& changes)
{
    const char* path = ProjectPaths[PATH_PRJ_OPTION];
    if (changes.IsEmpty()) return PrjOption.SaveToFile(path);
    cPrjOption saved = PrjOption;
    cPrjOption stored;
    bool haveStored;
    {
        cCommonPaletteAside aside;      // the file keeps the numbering of the palette on disk
        haveStored = stored.LoadFromFile(path);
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
    return saved.SaveToFile(path);
}

CommonPaletteSave SaveCommonPaletteWithFiles(const cCommonPaletteChanges& changes)
{
    CommonPaletteSave result;
    result.earlier = FinishCommonPaletteSave();
    if (result.earlier.Unfinished()) return result;
    const char* palettePath = ProjectPaths[PATH_COMMON_PALETTE];
    if (changes.IsEmpty()) {
        result.bSaved = !IsReadOnlyFile(palettePath) && CommonPalette.SaveToFile(palettePath);
        if (!result.bSaved) result.vRefused.push_back(palettePath);
        return result;
    }

    // Every file is read and what it becomes written aside before anything of the project is.
    std::vector<JournalEntry> entries;
    auto prepare = [&](const std::string& target, TargetKind kind, const std::function<bool(cDataStream&)>& write) {
        JournalEntry entry;
        entry.strPrepared = PreparedPath(entries.size());
        entry.strTarget = target;
        entry.kind = kind;
        entry.state = EntryState::PREPARED;
        if (!CanWriteOver(target)) {
            WriteReport("%s : cannot be written over; the common palette was not saved", target.c_str());
            result.vRefused.push_back(target);
        } else if (!CreateFoldersOf(entry.strPrepared.c_str()) || !Prepare(entry.strPrepared, write) ||
                   !FingerprintOfFile(entry.strPrepared, entry.print)) {
            WriteReport("%s : what it becomes could not be written to %s; the common palette was not saved", target.c_str(),
                        entry.strPrepared.c_str());
            result.vRefused.push_back(target);
        } else {
            entries.push_back(entry);
        }
    };
    prepare(palettePath, TargetKind::COMMON_PALETTE, [](cDataStream& stream) { return CommonPalette.Write(stream); });
    prepare(ProjectPaths[PATH_PRJ_OPTION], TargetKind::PROJECT_OPTIONS, [](cDataStream& stream) { return PrjOption.Write(stream); });
    for (const std::string& path : ProjectStageFiles()) {
        cEdStage stage;
        FileLoad status = FileLoad::MISSING;
        if (!ReadStoredStageFile(stage, path, status)) {
            WriteReport("%s : cannot be read whole (%s); the common palette was not saved", path.c_str(),
                        FileLoadText(path, status).c_str());
            result.vRefused.push_back(path);
            continue;
        }
        if (!FollowChanges(stage, changes)) continue;
        bool palette = IsStagePaletteFile(path);
        prepare(path, palette ? TargetKind::STAGE_PALETTE : TargetKind::STAGE,
                [&](cDataStream& stream) { return palette ? stage.WritePalette(stream) : stage.Write(stream); });
    }
    if (!result.vRefused.empty()) {
        RemovePreparedFiles();
        return result;
    }
    if (StopsAt(0)) return result;
    if (!WriteJournal(entries)) {
        WriteReport("%s : could not be written; the common palette was not saved", JOURNAL);
        RemovePreparedFiles();
        result.vRefused.push_back(JOURNAL);
        return result;
    }
    if (StopsAt(1)) return result;
    std::vector<std::string> done;
    PutEntriesInPlace(entries, done, result.vLeft, 2);
    if (done.empty() && !result.vLeft.empty() && DeleteFileA(JOURNAL)) {
        // The palette itself could not be put in place, and so nothing was: the save did not happen.
        RemovePreparedFiles();
        result.vLeft.clear();
        result.vRefused.push_back(palettePath);
        return result;
    }
    // From here on the save is made: what is not in place yet, the next start puts there.
    result.bSaved = true;
    for (const std::string& file : done)
        if (file != palettePath && file != ProjectPaths[PATH_PRJ_OPTION]) result.vRenumbered.push_back(file);
    return result;
}
