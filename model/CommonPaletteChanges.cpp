// The unsaved structure changes of the common palette and the project's files that follow them.
#include "model/CommonPaletteChanges.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/ProjectFiles.h"
#include "model/StageFile.h"
#include <algorithm>

namespace {

const char STAGE_FOLDER[] = "data\\stg4";
const char STAGE_PALETTE_FOLDER[] = "data\\plt4";

// Whether two names (a relative one, the full one a file dialog gives) name one file.
std::string FullPathOf(const std::string& path)
{
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof(full), full, nullptr);
    return length > 0 && length < sizeof(full) ? std::string(full, length) : path;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    return lstrcmpiA(FullPathOf(a).c_str(), FullPathOf(b).c_str()) == 0;
}

bool IsStagePaletteFile(const std::string& path)
{
    return HasExtension(path.c_str(), FileExtensions[EXT_STAGE_PALETTE]) != 0;
}

// A project file as it is stored, its common references left as the file has them.
bool ReadStored(cEdStage& stage, const std::string& path, FileLoad& status)
{
    cCommonPaletteAside aside;
    if (IsStagePaletteFile(path)) return stage.LoadPalette(path.c_str(), false, &status) != 0;
    return stage.LoadFromFile(path.c_str(), &status);
}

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

// What a file already numbered as in memory maps its references by.
class cSameNumbering final : public cPaletteRefMap {
public:
    int MapRef(int, int, int nIndex) const override { return nIndex; }
};

} // namespace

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
    m_vWritten.clear();
}

int cCommonPaletteChanges::MapRef(int nKind, int nPalette, int nIndex) const
{
    if (nPalette != PALETTE_COMMON || nKind < 0 || nKind >= ENTRY_KIND_COUNT) return nIndex;
    const IndexMap& map = m_vMap[nKind];
    if (nIndex <= 0 || nIndex >= (int)map.size()) return nIndex;
    return map[nIndex];
}

void cCommonPaletteChanges::NoteWritten(const std::string& path)
{
    if (!IsEmpty() && !IsWritten(path)) m_vWritten.push_back(FullPathOf(path));
}

bool cCommonPaletteChanges::IsWritten(const std::string& path) const
{
    return std::any_of(m_vWritten.begin(), m_vWritten.end(), [&path](const std::string& written) { return IsSameFile(written, path); });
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
    if (!changes.Concerns(path)) return stage.LoadFromFile(path, lpStatus);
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
    if (!changes.Concerns(path)) return stage.LoadPalette(path, false, lpStatus) != 0;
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

std::vector<std::string> RenumberProjectFiles(const cCommonPaletteChanges& changes)
{
    std::vector<std::string> failed;
    if (changes.IsEmpty()) return failed;
    for (const std::string& path : ProjectStageFiles()) {
        if (!changes.Concerns(path)) continue;
        cEdStage stage;
        FileLoad status = FileLoad::MISSING;
        if (!ReadStored(stage, path, status)) {
            WriteReport("%s : not renumbered after the changes of the common palette: it cannot be read whole (%s)",
                        path.c_str(), FileLoadText(path, status).c_str());
            failed.push_back(path);
            continue;
        }
        if (!FollowChanges(stage, changes)) continue;
        bool palette = IsStagePaletteFile(path);
        if (!WriteOverwriting(path.c_str(), [&](cDataStream& stream) { return palette ? stage.WritePalette(stream) : stage.Write(stream); })) {
            WriteReport("%s : not renumbered after the changes of the common palette: it cannot be written", path.c_str());
            failed.push_back(path);
        }
    }
    return failed;
}

std::vector<std::string> FindFilesNaming(int nKind, int first, int count, const cCommonPaletteChanges& changes,
                                         const std::string& skip)
{
    std::vector<std::string> naming;
    cSameNumbering same;
    for (const std::string& path : ProjectStageFiles()) {
        if (!skip.empty() && IsSameFile(path, skip)) continue;
        cEdStage stage;
        FileLoad status = FileLoad::MISSING;
        if (!ReadStored(stage, path, status)) continue;
        cNamedEntryFinder finder(nKind, first, count, changes.IsWritten(path) ? (const cPaletteRefMap&)same : changes);
        MapStageRefs(stage, finder);
        if (finder.Found()) naming.push_back(path);
    }
    return naming;
}
