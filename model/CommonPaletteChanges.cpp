// The unsaved structure changes of the common palette and the project's files that follow them.
#include "model/CommonPaletteChanges.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/OtherNumbering.h"
#include "model/ProjectFiles.h"
#include "model/PrjOption.h"
#include "model/StageFile.h"
#include <algorithm>
#include <cstdint>

namespace {

const char STAGE_FOLDER[] = "data\\stg4";
const char STAGE_PALETTE_FOLDER[] = "data\\plt4";

// Reports whether a reference of the kind names one of a range of common entries.
class cNamedEntryFinder final : public cPaletteRefMap {
public:
    cNamedEntryFinder(int nKind, int first, int count, const cPaletteRefMap& toCurrent)
        : m_nKind(nKind), m_nFirst(first), m_nCount(count), m_ToCurrent(toCurrent) {}
    int MapRef(int nKind, int nPalette, int nIndex) const override
    {
        if (nKind == m_nKind && nPalette == PALETTE_COMMON && nIndex > 0) {
            int current = m_ToCurrent.MapRef(nKind, nPalette, nIndex);
            if (current >= m_nFirst && current < m_nFirst + m_nCount) m_bFound = true;
        }
        return nIndex;
    }
    bool Found() const { return m_bFound; }

private:
    int                   m_nKind, m_nFirst, m_nCount;
    const cPaletteRefMap& m_ToCurrent;
    mutable bool          m_bFound = false;
};

} // namespace

bool IsStagePaletteFile(const std::string& path)
{
    return HasExtension(path.c_str(), FileExtensions[EXT_STAGE_PALETTE]) != 0;
}

bool IsProjectStageFile(const std::string& path)
{
    std::string folder = path, extension;
    GetDirectoryPart(folder);
    GetExtension(extension, path.c_str());
    if (IsStagePaletteFile(path)) return IsSamePath(folder, std::string(STAGE_PALETTE_FOLDER) + "\\");
    std::string stage = std::string(FileExtensions[EXT_STAGE]) + "_";
    return extension.size() > stage.size() && _strnicmp(extension.c_str(), stage.c_str(), stage.size()) == 0 &&
           extension.find_first_not_of("0123456789", stage.size()) == std::string::npos &&
           IsSamePath(folder, std::string(STAGE_FOLDER) + "\\");
}

bool ReadStoredStageFile(cEdStage& stage, const std::string& path, FileLoad& status)
{
    cCommonPaletteAside aside;
    if (IsStagePaletteFile(path)) return stage.LoadPalette(path.c_str(), false, &status) != 0;
    return stage.LoadFromFile(path.c_str(), &status);
}

void cCommonPaletteChanges::Record(const cPaletteRenumbering& change)
{
    if (change.m_nPalette != PALETTE_COMMON || change.m_nKind < 0 || change.m_nKind >= ENTRY_KIND_COUNT) return;
    IndexMap& map = m_vMap[change.m_nKind];
    if (map.empty()) {
        map = change.m_vMap;
        return;
    }
    for (int& index : map)
        if (index >= 0 && index < (int)change.m_vMap.size()) index = change.m_vMap[index];
}

bool cCommonPaletteChanges::IsEmpty() const
{
    for (const IndexMap& map : m_vMap)
        for (int i = 0; i < (int)map.size(); ++i)
            if (map[i] != i) return false;
    return true;
}

void cCommonPaletteChanges::Clear()
{
    for (IndexMap& map : m_vMap) map.clear();
}

int cCommonPaletteChanges::MapRef(int nKind, int nPalette, int nIndex) const
{
    if (nPalette != PALETTE_COMMON || nKind < 0 || nKind >= ENTRY_KIND_COUNT) return nIndex;
    const IndexMap& map = m_vMap[nKind];
    if (nIndex <= 0 || nIndex >= (int)map.size()) return nIndex;
    return map[nIndex];
}

int cCommonPaletteChanges::SavedRef(int nKind, int nPalette, int nIndex) const
{
    if (nPalette != PALETTE_COMMON || nKind < 0 || nKind >= ENTRY_KIND_COUNT || nIndex <= 0) return nIndex;
    const IndexMap& map = m_vMap[nKind];
    if (map.empty()) return nIndex;
    for (int saved = 1; saved < (int)map.size(); ++saved)
        if (map[saved] == nIndex) return saved;
    return -1;
}

bool FollowChanges(cEdStage& stage, const cPaletteRefMap& changes)
{
    bool changed = MapStageRefs(stage, changes);
    cOwnStagePalette palettes(stage.PaletteLists());
    stage.ApplyInheritBlocks();
    stage.ApplyInheritCharas();
    stage.ApplyInheritItems();
    return changed;
}

bool LoadProjectStage(cEdStage& stage, const char* path, const cCommonPaletteChanges& changes, FileLoad* lpStatus)
{
    if (changes.IsEmpty()) return stage.LoadFromFile(path, lpStatus);
    bool loaded;
    {
        cCommonPaletteAside aside;
        loaded = stage.LoadFromFile(path, lpStatus);
    }
    if (loaded) FollowChanges(stage, changes);
    return loaded;
}

bool LoadProjectStagePalette(cEdStage& stage, const char* path, const cCommonPaletteChanges& changes, FileLoad* lpStatus)
{
    if (changes.IsEmpty()) return stage.LoadPalette(path, false, lpStatus) != 0;
    bool loaded;
    {
        cCommonPaletteAside aside;
        loaded = stage.LoadPalette(path, false, lpStatus) != 0;
    }
    if (loaded) FollowChanges(stage, changes);
    return loaded;
}

std::vector<std::string> ProjectStageFiles()
{
    cVector<std::string> stages, palettes;
    std::string pattern = std::string(FileExtensions[EXT_STAGE]) + "_*";
    ListFiles(stages, STAGE_FOLDER, pattern.c_str());
    ListFiles(palettes, STAGE_PALETTE_FOLDER, FileExtensions[EXT_STAGE_PALETTE]);
    std::vector<std::string> files(stages.begin(), stages.end());
    files.insert(files.end(), palettes.begin(), palettes.end());
    std::sort(files.begin(), files.end());
    return files;
}

bool NamesCommonEntries(cEdStage& stage, int nKind, int first, int count, const cCommonPaletteChanges& toCurrent)
{
    cNamedEntryFinder finder(nKind, first, count, toCurrent);
    MapStageRefs(stage, finder);
    return finder.Found();
}

FilesNaming FindFilesNaming(int nKind, int first, int count, const cCommonPaletteChanges& changes, const std::string& skip)
{
    FilesNaming found;
    cOtherNumberingReader numbering;
    const cCommonPaletteChanges none;
    // names(first, count, toCurrent); where a file's numbering cannot be told, any entry of the kind
    // it names may be one of these.
    auto add = [&](const std::string& path, auto names) {
        if (numbering.NumberingOf(path) != FileNumbering::UNKNOWN) {
            if (names(first, count, changes)) found.vNaming.push_back(path);
        } else if (names(1, INT16_MAX, none)) {
            found.vPerhaps.push_back(path);
        }
    };
    cCommonPaletteAside aside;      // the files are numbered as the palette on disk
    for (const std::string& path : ProjectStageFiles()) {
        if (!skip.empty() && IsSamePath(path, skip)) continue;
        cEdStage stage;
        FileLoad status = FileLoad::MISSING;
        if (!numbering.ReadStageFile(stage, path, status)) continue;
        add(path, [&](int from, int n, const cCommonPaletteChanges& toCurrent) { return NamesCommonEntries(stage, nKind, from, n, toCurrent); });
    }
    if (g_lpPrjOption) {
        // The default records are numbered as in memory.
        add(ProjectPaths[PATH_PRJ_OPTION], [&](int from, int n, const cCommonPaletteChanges&) {
            cNamedEntryFinder finder(nKind, from, n, none);
            cEdBlock block = g_lpPrjOption->m_DefaultBlock;
            cEdChara chara = g_lpPrjOption->m_DefaultChara;
            cEdItem item = g_lpPrjOption->m_DefaultItem;
            block.MapPaletteRefs(finder);
            chara.MapPaletteRefs(finder);
            item.MapPaletteRefs(finder);
            return finder.Found();
        });
    }
    return found;
}
