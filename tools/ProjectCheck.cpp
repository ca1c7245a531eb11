// The project checker: each project file through its reader and, on request, its writer.
#include "tools/ProjectCheck.h"
#include "core/DataStream.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/CommonPaletteFinish.h"
#include "model/CommonPaletteJournal.h"
#include "model/OtherNumbering.h"
#include "model/PaletteSaveHolds.h"
#include "model/EditorGlobals.h"
#include "model/ProjectRefs.h"
#include "model/StageFile.h"
#include <windows.h>
#include <algorithm>
#include <cstdio>

namespace {

int FileVersion(const char* path)
{
    FILE* fp = fopen(path, "rb");
    if (!fp) return -1;
    uint32_t version = 0;
    bool ok = fread(&version, 1, 4, fp) == 4;
    fclose(fp);
    return ok ? (int)version : -1;
}

const char* StatusText(const FileCheck& check)
{
    switch (check.status) {
    case CheckStatus::MISSING:
    case CheckStatus::BACKUP_ONLY:  return "なし";
    case CheckStatus::UNREADABLE:   return "読めない";
    case CheckStatus::NEWER:        return "新しい版";
    case CheckStatus::DAMAGED:      return "破損";
    case CheckStatus::WRITE_FAILED: return "書き込み失敗";
    case CheckStatus::NOT_WRITABLE: return "書き込めない";
    case CheckStatus::TEMP_FILE:    return "一時ファイル";
    case CheckStatus::UNFINISHED_SAVE: return "保存途中";
    case CheckStatus::NOT_FOLLOWING: return "パレットと不一致";
    case CheckStatus::BAD_REFERENCE: return "範囲外の番号";
    case CheckStatus::MISSING_MEDIA: return "素材なし";
    case CheckStatus::EMPTY_MEDIA:   return "空の素材";
    case CheckStatus::CELL_OUTSIDE:  return "画像の外のコマ";
    case CheckStatus::MISSING_COURSE: return "コースなし";
    default:                        return check.bRewritten ? "正常 (書き直し)" : "正常";
    }
}

// How the files a save set aside left behind are numbered, by what the author calls that save.
std::string OldNumberingName(const char* lpChange)
{
    return std::string("別の名前で残した") + lpChange + "の前のデータの並び";
}

} // namespace

std::string cProjectCheck::InFolder(const char* base, const std::string& dataPath)
{
    size_t data = strlen(ProjectPaths[PATH_DATA]);
    if (dataPath.compare(0, data, ProjectPaths[PATH_DATA]) != 0) return dataPath;
    return std::string(base) + dataPath.substr(data);
}

template<class LoadFn, class SaveFn>
void cProjectCheck::Check(const std::string& path, LoadFn load, SaveFn save, const Inspection& inspect)
{
    FileCheck check;
    check.strPath = path;
    check.nVersion = FileVersion(path.c_str());
    FileLoad status = FileLoad::MISSING;
    {
        // The records keep the database references their file stores, so that those past the end
        // of their list are named; a rewrite writes them as the programs read them.
        cDatabaseAside aside;
        load(path.c_str(), &status);
    }
    switch (status) {
    case FileLoad::MISSING:    check.status = CheckStatus::MISSING; break;
    case FileLoad::UNREADABLE: check.status = CheckStatus::UNREADABLE; break;
    case FileLoad::NEWER:      check.status = CheckStatus::NEWER; break;
    case FileLoad::DAMAGED:    check.status = CheckStatus::DAMAGED; break;
    case FileLoad::OK:         break;
    }
    if (status == FileLoad::OK && inspect) inspect();
    PaletteSaveHold hold = m_Holds.HoldOn(path);
    if (status == FileLoad::OK && HeldFromReading(hold)) {
        // One the save that waits has still to put in place is in another numbering than the
        // palette beside it: what it names now is not what it will name (FlushFindings leaves that out).
        check.status = CheckStatus::UNFINISHED_SAVE;
        check.strNote = FormatText("途中で終わった%sが%sなので、その保存が済むか別の名前で残すまで、"
                                   "書き直さず、指しているデータや素材も確かめません", m_Holds.WaitingChange(),
                                   HoldText(hold, ""));
    } else if (status == FileLoad::OK && m_bRewrite && hold == PaletteSaveHold::IN_SAVE) {
        // One it put in place is known by its bytes: written now, it would be taken for a lost one.
        check.strNote = FormatText("途中で終わった%sが書き換えたファイルなので、その保存が済むか別の名前で残すまで、書き直しません",
                                   m_Holds.WaitingChange());
    } else if (status == FileLoad::OK && m_bRewrite && m_Numbering->NumberingOf(path) == FileNumbering::OLD) {
        // Only its bring-in writes it, which knows when it may (CheckOtherNumbering named why not yet).
        check.strNote = OldNumberingName(m_Numbering->OldChange()) + "のままなので、書き直していません";
    } else if (status == FileLoad::OK && m_bRewrite) {
        check.bRewritten = save(path.c_str());
        if (!check.bRewritten) check.status = CheckStatus::WRITE_FAILED;
    } else if (status == FileLoad::OK && !CanWriteOver(path)) {
        check.status = CheckStatus::NOT_WRITABLE;
    }
    m_vResults.push_back(check);
    FlushFindings(check.nVersion);
}

void cProjectCheck::FlushFindings(int nVersion)
{
    for (const auto& repeat : m_Repeats)
        if (repeat.second.second > 1)
            m_vFindings[repeat.second.first].strNote += FormatText("（ほか %d か所）", repeat.second.second - 1);
    for (FileCheck& finding : m_vFindings) {
        if (HeldFromReading(m_Holds.HoldOn(finding.strPath))) continue;
        finding.nVersion = nVersion >= 0 ? nVersion : FileVersion(finding.strPath.c_str());
        m_vResults.push_back(finding);
    }
    m_vFindings.clear();
    m_Repeats.clear();
}

bool cProjectCheck::IsProjectFolder()
{
    return FolderExists(ProjectPaths[PATH_DATA]) || FolderExists(ProjectPaths[PATH_DEFAULT]);
}

void cProjectCheck::Run()
{
    CheckPaletteJournal();                      // before anything reads the files it puts in place
    m_Holds = cPaletteSaveHolds::Read();        // what it still holds
    m_Numbering.emplace();                      // what the bring-in left in another numbering, read once
    CheckTempFiles();                           // before any rewrite replaces files beside them
    UseEditorDocuments();
    CheckFolder(ProjectPaths[PATH_DEFAULT]);
    CheckFolder(ProjectPaths[PATH_DATA]);       // the data\ documents stay loaded last
    CheckEditConfig();
}

// The database first: the other files' references are checked against it.
void cProjectCheck::CheckFolder(const char* base)
{
    if (!FolderExists(base)) return;
    for (int i = 0; i < DATABASE_LIST_COUNT; ++i) {
        DatabaseList which = (DatabaseList)i;
        Check(InFolder(base, ProjectPaths[cEdDatabase::PathOf(which)]),
              [which](const char* p, FileLoad* r) { return g_Database.LoadListFile(which, p, r); },
              [which](const char* p) { return g_Database.SaveListFile(which, p); });
    }
    InspectDatabase(base);
    // A file a save set aside left in the numbering before it is checked as its bring-in will write it.
    const cOtherNumberingReader& numbering = *m_Numbering;
    auto record = [this, base, &numbering](cEdData& r, ProjectPathIndex path, void (cProjectCheck::*inspect)(const std::string&)) {
        std::string file = InFolder(base, ProjectPaths[path]);
        Check(file, [&r, &numbering](const char* p, FileLoad* s) { return numbering.ReadDataFile(r, p, *s); },
              [&r](const char* p) { return r.SaveToFile(p); }, [this, inspect, file] { (this->*inspect)(file); });
    };
    record(g_System, PATH_SYSTEM, &cProjectCheck::InspectSystem);
    record(g_WorldMap, PATH_WORLD_MAP, &cProjectCheck::InspectWorldMap);
    cVector<cEdValInfo> names;
    Check(InFolder(base, ProjectPaths[PATH_VAL_INFO]),
          [&names](const char* p, FileLoad* r) { return LoadValInfoList(names, p, r); },
          [&names](const char* p) { return SaveList(names, p); });
    record(PrjOption, PATH_PRJ_OPTION, &cProjectCheck::InspectDefaults);
    record(CommonPalette, PATH_COMMON_PALETTE, &cProjectCheck::InspectCommonPalette);  // before the stages inheriting
    CheckStagePalettes(std::string(base) + "plt4", numbering);
    CheckStages(std::string(base) + "stg4", numbering);
    CheckStageBackups(std::string(base) + "stg4");
}

// A backup whose stage is gone is what an interrupted save of an earlier program left.
void cProjectCheck::CheckStageBackups(const std::string& folder)
{
    std::string backupFolder = StageBackupPath((folder + "\\x").c_str());
    GetDirectoryPart(backupFolder);
    cVector<std::string> backups;
    std::string pattern = std::string(FileExtensions[EXT_STAGE]) + "_*";
    if (backupFolder.empty()) return;
    backupFolder.pop_back();
    ListFiles(backups, backupFolder.c_str(), pattern.c_str());
    std::sort(backups.begin(), backups.end());
    for (const std::string& backup : backups) {
        std::string name = backup;
        GetFileNamePart(name);
        std::string stage = folder + "\\" + name;
        if (FileExists(stage.c_str())) continue;
        FileCheck check;
        check.strPath = stage;
        check.status = CheckStatus::BACKUP_ONLY;
        check.strNote = "バックアップ " + backup + " だけが残っています（保存が中断されたステージ）";
        m_vResults.push_back(check);
    }
}

void cProjectCheck::CheckStagePalettes(const std::string& folder, const cOtherNumberingReader& numbering)
{
    cVector<std::string> files;
    ListFiles(files, folder.c_str(), FileExtensions[EXT_STAGE_PALETTE]);
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        Check(file, [&numbering](const char* p, FileLoad* r) { return numbering.ReadStageFile(Stage, p, *r); },
              [](const char* p) { return Stage.SavePalette(p) != 0; }, [this, &file] { InspectStagePalette(file); });
    }
}

// A stage of an older version is written under the name of the current version and the old file
// goes to stg4\old_ver\, as the editor's save does by default; one of the current version is
// written over itself through the backup.
void cProjectCheck::CheckStages(const std::string& folder, const cOtherNumberingReader& numbering)
{
    cVector<std::string> files;
    std::string pattern = std::string(FileExtensions[EXT_STAGE]) + "_*";
    ListFiles(files, folder.c_str(), pattern.c_str());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::string current = CurrentStagePath(file);
        bool sameVersion = current == file;
        bool newerExists = !sameVersion && FileExists(current.c_str());
        size_t line = m_vResults.size();        // the stage's own line, its findings after it
        Check(file, [&numbering](const char* p, FileLoad* r) { return numbering.ReadStageFile(Stage, p, *r); },
              [&](const char* p) {
                  if (sameVersion) return SaveStageOverwriting(Stage, p);
                  if (newerExists) return true;     // the current version is checked on its own
                  if (!Stage.SaveToFile(current.c_str())) return false;
                  std::string oldFolder = folder + "\\old_ver";
                  std::string name = p;
                  GetFileNamePart(name);
                  CreateDirectoryA(oldFolder.c_str(), nullptr);
                  return MoveFileExA(p, (oldFolder + "\\" + name).c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
              },
              [this, &file] { InspectStage(file); });
        FileCheck& check = m_vResults[line];
        if (check.bRewritten && newerExists) {
            check.bRewritten = false;
            check.strNote = "新しい版 " + current + " があります";
        } else if (check.bRewritten && !sameVersion) {
            check.strNote = "→ " + current;
        }
    }
}

void cProjectCheck::Add(const std::string& path, CheckStatus status, const std::string& note, bool rewritten)
{
    FileCheck check;
    check.strPath = path;
    check.status = status;
    check.strNote = note;
    check.bRewritten = rewritten;
    m_vResults.push_back(check);
}

// A common palette save cut short leaves stages numbered otherwise than their palette: the
// rewrite finishes it, --set-aside keeps it under names of its own, the check names what it still
// has to put in place, and why it cannot be finished. Saves set aside earlier are named as the
// author's to keep or remove.
void cProjectCheck::CheckPaletteJournal()
{
    if (m_bSetAside) SetPaletteSaveAside();
    CommonPaletteFinish check = CheckCommonPaletteSave();
    CommonPaletteFinish finish = m_bRewrite ? FinishCommonPaletteSave() : check;
    for (const std::string& file : check.vOrphans)
        Add(file, CheckStatus::TEMP_FILE, FileExists(file.c_str()) ? "行われなかった保存が残したファイル（削除してかまいません）"
                                                                     : "行われなかった保存が残したファイル（削除しました）");
    if (finish.bPaletteLost && finish.aside.bDone) AddSetAside(finish.aside);
    for (const std::string& kept : SetAsideSaves())
        if (kept != finish.aside.strJournal && kept != finish.aside.strFolder)
            Add(kept, CheckStatus::OK, "別の名前で残した保存です。エディタも projcheck も、もう使いません（中身が要らなければ削除してかまいません）");
    CheckOtherNumbering();
    if (!finish.bFound) return;
    const char* journal = CommonPaletteJournalPath();
    std::string change = std::string("中断された") + ChangeName(finish.bDatabase);
    const char* setAside = "（--set-aside で、この保存を別の名前で残せます）";
    if (finish.bDamaged) {
        Add(journal, CheckStatus::DAMAGED, change + "の記録が読めません" + setAside);
        return;
    }
    if (finish.bPaletteLost) {
        if (finish.aside.bDone) return;
        Add(journal, CheckStatus::UNFINISHED_SAVE,
            change + FormatText("：保存したコモンパレットのデータがなくなっていて、%s は保存する前のままなので、続きを行えません",
                                ProjectPaths[PATH_COMMON_PALETTE]) +
                (m_bRewrite ? "" : "（--rewrite で、どのファイルも書き換えずに別の名前で残します）"));
        AddNotSetAside(finish.aside);
        return;
    }
    for (const std::string& file : finish.vDone) Add(file, CheckStatus::OK, change + "を完了しました", true);
    for (const std::string& file : finish.vInPlace) Add(file, CheckStatus::OK, change + "で、書き換え済みです");
    for (const std::string& file : finish.vRenumbered)
        Add(file, CheckStatus::OK, "保存途中のデータがなくなっていたので、ファイルの中身から新しいデータの並びに書き換えました", true);
    // Once finished, what it left behind is named by the other numbering's lines.
    if (!m_bRewrite) {
        for (const std::string& file : finish.vUnknown)
            Add(file, CheckStatus::NOT_FOLLOWING, "保存途中のデータがなくなっていて、その記録からは新しいデータの並びになったかどうか分かりません");
        for (const std::string& file : finish.vLost)
            Add(file, CheckStatus::NOT_FOLLOWING, "保存途中のデータがなくなっていて、コモンパレットの新しいデータの並びになっていません");
    }
    if (!finish.Unfinished() && finish.vPending.empty()) return;
    if (!finish.vRefused.empty()) {
        Add(journal, CheckStatus::UNFINISHED_SAVE, change + "を続けられません" + setAside);
        for (const std::string& refused : finish.vRefused) {
            size_t colon = refused.rfind(" : ");
            Add(refused.substr(0, colon), CheckStatus::UNFINISHED_SAVE, colon == std::string::npos ? "" : refused.substr(colon + 3));
        }
        return;
    }
    Add(journal, CheckStatus::UNFINISHED_SAVE, change);
    for (const std::string& file : finish.vPending)
        Add(file, CheckStatus::UNFINISHED_SAVE, "コモンパレットの新しいデータの並びに書き換えられていません（--rewrite で完了します）");
    for (const std::string& file : finish.vLeft)
        Add(file, CheckStatus::UNFINISHED_SAVE,
            std::string("書き換えられませんでした（ほかのプログラムが開いていないか確かめてください）") + setAside);
}

void cProjectCheck::SetPaletteSaveAside()
{
    CommonPaletteSetAside aside = SetAsideCommonPaletteSave();
    if (aside.bDone) AddSetAside(aside);
    else AddNotSetAside(aside);
}

// What kept a save from being set aside (nothing when there was none to set aside).
void cProjectCheck::AddNotSetAside(const CommonPaletteSetAside& aside)
{
    if (aside.strNotMoved.empty()) return;
    bool record = aside.strNotMoved == OtherNumberingPath();
    Add(aside.strNotMoved, CheckStatus::UNFINISHED_SAVE,
        std::string("中断された") + ChangeName(aside.bDatabase) + "を、別の名前で残せませんでした（" + (record ? "書き込めません" : "移せません") +
            "。ほかのプログラムが開いていないか、読み取り専用でないか確かめてください）");
}

// A save set aside, and which files follow the palette on disk; what does not is named with the
// other numbering's lines.
void cProjectCheck::AddSetAside(const CommonPaletteSetAside& aside)
{
    std::string change = std::string("中断された") + ChangeName(aside.bDatabase);
    if (aside.bKnown) Add(aside.strJournal, CheckStatus::OK, change + "を、別の名前で残しました");
    else Add(aside.strJournal, CheckStatus::DAMAGED, change + "を、別の名前で残しました（記録が読めないので、"
                                                      "どのファイルが新しいデータの並びかは分かりません）");
    if (!aside.strFolder.empty()) Add(aside.strFolder, CheckStatus::OK, "その保存途中のデータ");
    if (!aside.bKnown) return;
    for (const std::string& file : aside.bPaletteNew ? aside.vNew : aside.vOld)
        Add(file, CheckStatus::OK, aside.bPaletteNew ? "保存した新しいデータの並びです" : "保存する前のデータの並びのままです");
    for (const std::string& file : aside.vRenumbered)
        Add(file, CheckStatus::OK, "保存する前のデータの並びだったので、ファイルの中身から新しいデータの並びに書き換えました", true);
}

// The files a save set aside left in the numbering before it (--rewrite brings them in) and those
// whose numbering nothing can tell, until the author has looked at them.
void cProjectCheck::CheckOtherNumbering()
{
    std::string change = OldNumberingName(ChangeName(ReadOtherNumbering().bDatabase));
    NumberingBroughtIn brought;
    if (m_bRewrite) brought = BringInOldNumbering();
    for (const std::string& file : brought.vDone) Add(file, CheckStatus::OK, change + "から、今の並びに書き換えました", true);
    OtherNumbering other = ReadOtherNumbering();
    for (const std::string& file : other.vOld) {
        std::string why;
        for (const std::string& left : brought.vLeft)
            if (left.compare(0, file.size() + 3, file + " : ") == 0) why = left.substr(file.size() + 3);
        Add(file, CheckStatus::NOT_FOLLOWING,
            change + (m_bRewrite ? "のままで、書き換えられませんでした（" + why + "）" : std::string("のままです（--rewrite で今の並びに書き換えます）")));
    }
    const char* settle = "（中身を確かめてから、エディタで開いたときのお知らせに「はい」と答えると、この警告は出なくなります）";
    if (other.bAnyStage || other.bDamaged)
        Add(OtherNumberingPath(), CheckStatus::NOT_FOLLOWING,
            std::string(other.bDamaged ? "記録が読めないので、" : "読めなかったコモンパレットの保存の記録を別の名前で残したので、") +
                "どのステージファイルも、今のコモンパレットと違うデータを指している可能性があります" + settle);
    for (const std::string& file : other.vUnknown)
        Add(file, CheckStatus::NOT_FOLLOWING, std::string("今のコモンパレットと違うデータを指している可能性があります") + settle);
}

void cProjectCheck::CheckTempFiles()
{
    std::vector<std::string> files = FindProjectTempFiles();
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        FileCheck check;
        check.strPath = file;
        check.status = CheckStatus::TEMP_FILE;
        check.strNote = m_bRewrite && DeleteFileA(file.c_str()) ? "中断された保存が残したファイル（削除しました）"
                                                                : "中断された保存が残したファイル（削除してかまいません）";
        m_vResults.push_back(check);
    }
}

void cProjectCheck::CheckEditConfig()
{
    cEditConfig config;
    Check(ProjectPaths[PATH_EDIT_CONFIG], [&config](const char* p, FileLoad* r) { return config.LoadFromFile(p, r); },
          [&config](const char* p) { return config.SaveToFile(p); });
}

bool cProjectCheck::HasDamage() const
{
    for (const FileCheck& check : m_vResults)
        switch (check.status) {
        case CheckStatus::OK:
        case CheckStatus::MISSING:
        case CheckStatus::TEMP_FILE:
        case CheckStatus::BAD_REFERENCE:
        case CheckStatus::MISSING_MEDIA:
        case CheckStatus::EMPTY_MEDIA:
        case CheckStatus::CELL_OUTSIDE:
        case CheckStatus::MISSING_COURSE:
            break;
        default:
            return true;
        }
    return false;
}

std::string cProjectCheck::FormatReport() const
{
    std::string report;
    for (const FileCheck& check : m_vResults) {
        std::string version = check.nVersion >= 0 ? std::to_string(check.nVersion) : "-";
        report += check.strPath + "\t" + version + "\t" + StatusText(check);
        if (!check.strNote.empty()) report += "\t" + check.strNote;
        report += "\n";
    }
    return report;
}
