// The record of files left in another numbering than the common palette's, and bringing them in.
#include "model/OtherNumbering.h"
#include "core/DataStream.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/CommonPaletteJournal.h"
#include "model/DatabaseRefs.h"
#include "model/EdSystem.h"
#include "model/EditorGlobals.h"
#include "model/ProjectFiles.h"
#include "model/ProjectRefs.h"
#include "model/StageFile.h"
#include <windows.h>
#include <algorithm>
#include <memory>
#include <unordered_set>

using namespace palette_journal;

namespace {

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

std::function<bool(int)> s_BringInStop;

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

// A stage the author copied or renamed outside the editor while it was old holds the bytes recorded
// under a name the record does not know: it is in the numbering before as much as the one recorded,
// and is named and brought in with it. Only a file of the same size is read.
void NameCopiesOfOld(NumberingRecord& record)
{
    std::vector<const OldFile*> stages;
    for (const OldFile& file : record.vOld)
        if (file.bPrint && IsProjectStageFile(file.strPath)) stages.push_back(&file);
    if (stages.empty()) return;
    std::vector<OldFile> copies;
    for (const std::string& path : ProjectStageFiles()) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (record.Names(path) || !GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) continue;
        uint64_t size = (uint64_t)data.nFileSizeHigh << 32 | data.nFileSizeLow;
        Fingerprint print;
        bool read = false;
        for (const OldFile* old : stages) {
            if (old->print.nSize != size || IsStagePaletteFile(old->strPath) != IsStagePaletteFile(path)) continue;
            if (!read && !(read = FingerprintOfFile(path, print))) break;
            if (print != old->print) continue;
            copies.push_back({ path, true, print });
            break;
        }
    }
    if (copies.empty()) return;
    record.vOld.insert(record.vOld.end(), copies.begin(), copies.end());
    record.bTidy = false;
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
    NameCopiesOfOld(record);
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

} // namespace

namespace palette_journal {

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

NumberingBroughtIn BringInRecorded(const std::vector<std::string>* lpOnly)
{
    NumberingBroughtIn result;
    NumberingRecord record;
    // A record that named files no longer old is written without them on the way.
    if (ReadNumberingRecord(record) && (!record.vOld.empty() || !record.bTidy)) BringIn(record, lpOnly, result);
    return result;
}

} // namespace palette_journal

void SetBringInStop(std::function<bool(int nFile)> stop) { s_BringInStop = std::move(stop); }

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
