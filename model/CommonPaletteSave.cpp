// The common palette saved with the files that follow its numbering, through a journal, and the
// finishing of a save that was cut short.
#include "model/CommonPaletteSave.h"
#include "core/DataStream.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/EditorGlobals.h"
#include "model/ProjectFiles.h"
#include "model/StageFile.h"
#include <windows.h>

namespace {

const char JOURNAL[] = "data\\work\\CommonPalette.journal";
const char PREPARED_FOLDER[] = "data\\work\\palette";
const char JOURNAL_HEADER[] = "Vornelda common palette save 1";
const char JOURNAL_END[] = "end";

std::function<bool(int)> s_Stop;

bool StopsAt(int step) { return s_Stop && s_Stop(step); }

std::string PreparedPath(size_t n) { return std::string(PREPARED_FOLDER) + "\\" + std::to_string(n) + ".new"; }

struct JournalEntry {
    std::string strPrepared;
    std::string strTarget;
};

bool StartsWith(const std::string& text, const char* lpStart)
{
    return _strnicmp(text.c_str(), lpStart, strlen(lpStart)) == 0;
}

// A journal names prepared files of its own folder and targets inside data\ alone.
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
    if (lines.size() < 2 || lines.front() != JOURNAL_HEADER || lines.back() != JOURNAL_END) return false;
    std::string preparedFolder = std::string(PREPARED_FOLDER) + "\\";
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        size_t tab = lines[i].find('\t');
        if (tab == std::string::npos) return false;
        JournalEntry entry{ lines[i].substr(0, tab), lines[i].substr(tab + 1) };
        if (!IsProjectRelativePath(entry.strPrepared.c_str()) || !StartsWith(entry.strPrepared, preparedFolder.c_str()) ||
            !IsProjectRelativePath(entry.strTarget.c_str()) || !StartsWith(entry.strTarget, ProjectPaths[PATH_DATA]))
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
    for (const JournalEntry& entry : entries) text += entry.strPrepared + "\t" + entry.strTarget + "\n";
    text += std::string(JOURNAL_END) + "\n";
    return WriteFileReplacing(JOURNAL, text.data(), text.size());
}

// Prepared files that no journal names (a save cut short before its journal, or one that
// failed) are removed with their folder.
void RemovePreparedFiles()
{
    cVector<std::string> files;
    ListFiles(files, PREPARED_FOLDER, "new");
    for (const std::string& file : files)
        if (DeleteFileA(file.c_str())) WriteReport("%s : a file prepared for a common palette save that did not take place was removed", file.c_str());
    RemoveLeftoverTempFiles(PREPARED_FOLDER);
    RemoveDirectoryA(PREPARED_FOLDER);
}

bool PutInPlace(const JournalEntry& entry)
{
    return MoveFileExA(entry.strPrepared.c_str(), entry.strTarget.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// Puts the prepared files still there in place, in the journal's order; the journal goes once
// every one is. A save in progress passes the stop number of its first file (-1: none).
void PutEntriesInPlace(const std::vector<JournalEntry>& entries, std::vector<std::string>& done, std::vector<std::string>& left,
                       int firstStep)
{
    int step = firstStep;
    for (const JournalEntry& entry : entries) {
        if (!FileExists(entry.strPrepared.c_str())) continue;    // in place before
        if (PutInPlace(entry)) {
            done.push_back(entry.strTarget);
        } else {
            WriteReport("%s : could not be put in place from %s (error %lu); the journal keeps it", entry.strTarget.c_str(),
                        entry.strPrepared.c_str(), GetLastError());
            left.push_back(entry.strTarget);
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

bool PendingCommonPaletteSave(std::vector<std::string>& targets, bool* lpDamaged)
{
    targets.clear();
    if (lpDamaged) *lpDamaged = false;
    std::vector<JournalEntry> entries;
    JournalRead read = ReadJournal(entries);
    if (read == JournalRead::NONE) return false;
    if (lpDamaged) *lpDamaged = read == JournalRead::DAMAGED;
    for (const JournalEntry& entry : entries)
        if (FileExists(entry.strPrepared.c_str())) targets.push_back(entry.strTarget);
    return true;
}

CommonPaletteFinish FinishCommonPaletteSave()
{
    CommonPaletteFinish finish;
    std::vector<JournalEntry> entries;
    switch (ReadJournal(entries)) {
    case JournalRead::NONE:
        RemovePreparedFiles();
        return finish;
    case JournalRead::DAMAGED:
        finish.bFound = finish.bDamaged = true;
        WriteReport("%s : the journal of a common palette save cut short cannot be read; nothing was done", JOURNAL);
        return finish;
    case JournalRead::READ:
        break;
    }
    finish.bFound = true;
    PutEntriesInPlace(entries, finish.vDone, finish.vLeft, -1);
    for (const std::string& done : finish.vDone)
        WriteReport("%s : put in place, finishing a common palette save cut short", done.c_str());
    return finish;
}

std::string CommonPaletteFinishText(const CommonPaletteFinish& finish)
{
    if (!finish.bFound) return "";
    if (finish.bDamaged)
        return FormatText("前回のコモンパレットの保存が途中で終わっていますが、その記録 %s が読めません！\n"
                          "ステージがコモンパレットと違うデータを指している可能性があります。",
                          JOURNAL);
    std::string text = "前回のコモンパレットの保存が途中で終わっていたので、続きを行いました。\n";
    if (!finish.vDone.empty()) {
        text += "\n次のファイルを保存しました：\n";
        for (const std::string& file : finish.vDone) text += file + "\n";
    }
    if (!finish.vLeft.empty()) {
        text += "\n次のファイルは書き込めなかったので、まだ前のままです！\n";
        for (const std::string& file : finish.vLeft) text += file + "\n";
        text += "\nファイルを書き込めるようにしてから、エディターを起動し直してください。";
    } else {
        text += "\nどのステージもコモンパレットと同じデータを指しています。";
    }
    return text;
}

bool SaveProjectOptions(const cCommonPaletteChanges& changes)
{
    const char* path = ProjectPaths[PATH_PRJ_OPTION];
    if (changes.IsEmpty()) return PrjOption.SaveToFile(path);
    cPrjOption saved = PrjOption;
    cToSavedNumbering toSaved(changes);
    saved.m_DefaultBlock.MapPaletteRefs(toSaved);
    saved.m_DefaultChara.MapPaletteRefs(toSaved);
    saved.m_DefaultItem.MapPaletteRefs(toSaved);
    return saved.SaveToFile(path);
}

CommonPaletteSave SaveCommonPaletteWithFiles(const cCommonPaletteChanges& changes)
{
    CommonPaletteSave result;
    CommonPaletteFinish earlier = FinishCommonPaletteSave();
    if (earlier.bDamaged) {
        result.vRefused.push_back(JOURNAL);
        return result;
    }
    if (!earlier.vLeft.empty()) {
        result.vRefused = earlier.vLeft;
        return result;
    }
    const char* palettePath = ProjectPaths[PATH_COMMON_PALETTE];
    if (changes.IsEmpty()) {
        result.bSaved = !IsReadOnlyFile(palettePath) && CommonPalette.SaveToFile(palettePath);
        if (!result.bSaved) result.vRefused.push_back(palettePath);
        return result;
    }

    // Every file is read and what it becomes written aside before anything of the project is.
    std::vector<JournalEntry> entries;
    auto prepare = [&](const std::string& target, const std::function<bool(cDataStream&)>& write) {
        JournalEntry entry{ PreparedPath(entries.size()), target };
        if (!CanWriteOver(target)) {
            WriteReport("%s : cannot be written over; the common palette was not saved", target.c_str());
            result.vRefused.push_back(target);
        } else if (!CreateFoldersOf(entry.strPrepared.c_str()) || !Prepare(entry.strPrepared, write)) {
            WriteReport("%s : what it becomes could not be written to %s; the common palette was not saved", target.c_str(),
                        entry.strPrepared.c_str());
            result.vRefused.push_back(target);
        } else {
            entries.push_back(entry);
        }
    };
    prepare(palettePath, [](cDataStream& stream) { return CommonPalette.Write(stream); });
    prepare(ProjectPaths[PATH_PRJ_OPTION], [](cDataStream& stream) { return PrjOption.Write(stream); });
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
        prepare(path, [&](cDataStream& stream) { return palette ? stage.WritePalette(stream) : stage.Write(stream); });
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
    // From here on the save is made: what is not in place yet, the next start puts there.
    result.bSaved = true;
    std::vector<std::string> done;
    PutEntriesInPlace(entries, done, result.vLeft, 2);
    for (const std::string& file : done)
        if (file != palettePath && file != ProjectPaths[PATH_PRJ_OPTION]) result.vRenumbered.push_back(file);
    return result;
}
