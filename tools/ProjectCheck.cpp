// The project checker: each project file through its reader and, on request, its writer.
#include "tools/ProjectCheck.h"
#include "core/DataStream.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/EditConfig.h"
#include "model/ProjectGlobals.h"
#include "model/EdValInfo.h"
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

// The same path with "data\" replaced by the given base folder.
std::string InFolder(const char* base, const char* dataPath)
{
    return std::string(base) + (dataPath + strlen(ProjectPaths[PATH_DATA]));
}

const char* StatusText(const FileCheck& check)
{
    switch (check.status) {
    case CheckStatus::MISSING:      return "なし";
    case CheckStatus::DAMAGED:      return "破損";
    case CheckStatus::WRITE_FAILED: return "書き込み失敗";
    default:                        return check.bRewritten ? "正常 (書き直し)" : "正常";
    }
}

} // namespace

template<class LoadFn, class SaveFn>
void cProjectCheck::Check(const std::string& path, LoadFn load, SaveFn save)
{
    FileCheck check;
    check.strPath = path;
    check.nVersion = FileVersion(path.c_str());
    FileLoad status = FileLoad::MISSING;
    load(path.c_str(), &status);
    if (status == FileLoad::MISSING) {
        check.status = CheckStatus::MISSING;
    } else if (status == FileLoad::DAMAGED) {
        check.status = CheckStatus::DAMAGED;
    } else if (m_bRewrite) {
        check.bRewritten = save(path.c_str());
        if (!check.bRewritten) check.status = CheckStatus::WRITE_FAILED;
    }
    m_vResults.push_back(check);
}

void cProjectCheck::Run()
{
    CheckFolder(ProjectPaths[PATH_DEFAULT]);
    CheckFolder(ProjectPaths[PATH_DATA]);       // the data\ documents stay loaded last
    CheckEditConfig();
}

// The database first: the system settings check their music choices against it.
void cProjectCheck::CheckFolder(const char* base)
{
    if (!FolderExists(base)) return;
    for (int i = 0; i < DATABASE_LIST_COUNT; ++i) {
        DatabaseList which = (DatabaseList)i;
        Check(InFolder(base, ProjectPaths[cEdDatabase::PathOf(which)]),
              [which](const char* p, FileLoad* r) { return g_Database.LoadListFile(which, p, r); },
              [which](const char* p) { return g_Database.SaveListFile(which, p); });
    }
    auto record = [this, base](cEdData& r, ProjectPathIndex path) {
        Check(InFolder(base, ProjectPaths[path]), [&r](const char* p, FileLoad* s) { return r.LoadFromFile(p, s); },
              [&r](const char* p) { return r.SaveToFile(p); });
    };
    record(g_System, PATH_SYSTEM);
    record(g_WorldMap, PATH_WORLD_MAP);
    cVector<cEdValInfo> names;
    Check(InFolder(base, ProjectPaths[PATH_VAL_INFO]),
          [&names](const char* p, FileLoad* r) { return LoadValInfoList(names, p, r); },
          [&names](const char* p) { return SaveList(names, p); });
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
        if (check.status == CheckStatus::DAMAGED || check.status == CheckStatus::WRITE_FAILED) return true;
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
