// The common palette saved with the files that follow its numbering, and a lowered データ数 saved
// with the files that name the dropped entries, each through the journal of one change.
#include "model/CommonPaletteSave.h"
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
#include <memory>

using namespace palette_journal;

namespace {

// Writes a file whole through write (what a file becomes, into its prepared file).
bool Prepare(const std::string& prepared, const std::function<bool(cDataStream&)>& write)
{
    std::unique_ptr<cDataStream> stream = OpenDataFileWrite(prepared.c_str());
    if (!stream) return false;
    bool ok = write(*stream);
    return CloseDataFile(stream) && ok;
}

} // namespace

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
