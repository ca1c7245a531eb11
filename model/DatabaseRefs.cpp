// The database references: the checks' rule, the finder and the walks over the project's
// documents and files that name each record as the editor shows it.
#include "model/DatabaseRefs.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/CommonPaletteChanges.h"
#include "model/OtherNumbering.h"
#include "model/EdSystem.h"
#include "model/EditorGlobals.h"
#include "model/ProjectPaths.h"

// Finds, rewrites and describes the numbers by which stages, palettes, default records, system
// settings and animations name database entries. The walks hand references to a cDatabaseRefMap,
// whose MapRef answers with the number to keep, so one set of walks serves both rewriting and
// searching. The finder answers with the same number and notes those at or past a list's end. It
// therefore needs SetEnds before a search, and SetPlace before each holder's references are
// walked. Describe later foretells the replacement through OutsideIndex, which cDatabaseDrop
// applies too.
const char* const DatabaseListNames[DATABASE_LIST_COUNT] = {
    "基本アニメセット", "アニメ", "キャラの専用bmp", "ソードタイプ", "エフェクト",
    "キャラエフェクト", "画面エフェクト", "ピクチャー", "効果音", "BGM",
};

namespace {

// No list count is negative, so this can mark a list without a limit while 0 stays usable as a
// real end.
const int NO_END = -1;

const char* const EntryKindNames[ENTRY_KIND_COUNT] = { "ブロック", "キャラ", "アイテム" };

// "アニメ", 3 and "歩き" give "アニメ 3「歩き」"; an empty name leaves just "アニメ 3".
std::string NumberedName(const std::string& prefix, int index, const std::string& name)
{
    std::string text = FormatText("%s %d", prefix.c_str(), index);
    return name.empty() ? text : text + "「" + name + "」";
}

template<class T>
void FindInDatabaseList(cVector<T>& records, DatabaseList list, cDatabaseRefFinder& finder)
{
    const char* file = ProjectPaths[cEdDatabase::PathOf(list)];
    for (int i = 0; i < records.Count(); ++i) {
        // The finder copies its current place into each find, so the place has to change before
        // the record's references are walked.
        finder.SetPlace(file, DatabaseEntryName(list, i, records[i].m_strName));
        records[i].MapDatabaseRefs(finder);
    }
}

// Hands the references of each record to the finder under the record's name.
struct cRecordRefs {
    // Both members are references, so the functor must not outlive the call that receives it.
    const std::string&  strFile;
    cDatabaseRefFinder& finder;
    template<class T> void operator()(const std::string& name, T& record) const
    {
        finder.SetPlace(strFile, name);
        record.MapDatabaseRefs(finder);
    }
};

} // namespace

// Anything but PALETTE_COMMON is named as the stage palette. nKind indexes the name table
// unchecked and must lie below ENTRY_KIND_COUNT.
std::string PaletteEntryName(int nPalette, int nKind, int index, const std::string& name)
{
    const char* palette = nPalette == PALETTE_COMMON ? "コモンパレットの" : "ステージパレットの";
    return NumberedName(std::string(palette) + EntryKindNames[nKind], index, name);
}

std::string PlacedRecordName(int nKind, int x, int y)
{
    return FormatText("配置した%s (%d, %d)", EntryKindNames[nKind], x, y);
}

std::string DefaultRecordName(int nKind)
{
    return std::string("データのデフォルト設定の") + EntryKindNames[nKind];
}

std::string DatabaseEntryName(DatabaseList list, int index, const std::string& name)
{
    return NumberedName(DatabaseListNames[list], index, name);
}

// Tells whether number 0 means "なし" in a list; for the other two Describe shows it as "0番".
bool HasNoneEntry(DatabaseList list)
{
    return list != DB_ANIME_SET && list != DB_SWORD_TYPE;
}

int OutsideIndex(const cDatabaseRef& ref, int count)
{
    switch (ref.nRule) {
    case OUTSIDE_FIRST: return 1;
    // The count includes entry 0: 10 entries give 9, while a count of 1 or 0 gives 0.
    case OUTSIDE_LAST:  return count > 1 ? count - 1 : 0;
    default:            return 0;
    }
}

// Measures against the check database's count at the moment of the call, whereas cDatabaseDrop
// keeps ends of its own.
int cOutsideDatabaseReset::MapRef(const cDatabaseRef& ref) const
{
    if (!IsOutsideDatabase(ref.nIndex, ref.nList)) return ref.nIndex;
    return OutsideIndex(ref, GetCheckDatabase()->GetListCount(ref.nList));
}

cDatabaseRefFinder::cDatabaseRefFinder()
{
    for (int& end : m_nEnd) end = NO_END;
}

// The counts are copied, so later changes to the database do not move the ends.
void cDatabaseRefFinder::SetEnds(const cEdDatabase& database)
{
    for (int i = 0; i < DATABASE_LIST_COUNT; ++i) m_nEnd[i] = database.GetListCount((DatabaseList)i);
}

void cDatabaseRefFinder::SetPlace(const std::string& file, const std::string& holder)
{
    m_strFile = file;
    m_strHolder = holder;
}

// A negative index lies past the end too, as the checks read it.
int cDatabaseRefFinder::MapRef(const cDatabaseRef& ref) const
{
    int end = m_nEnd[ref.nList];
    // The cast covers both bounds in one test: with an end of 10, 9 passes, while 10 and -1
    // (4294967295 unsigned) are noted. A record naming the same entry twice is noted twice.
    if (end != NO_END && (uint32_t)ref.nIndex >= (uint32_t)end) m_vFound.push_back({ m_strFile, m_strHolder, ref });
    return ref.nIndex;
}

// Reads the ends again, so they must still be those of the search. For end 10 and OUTSIDE_LAST, a
// reference to 12 reads "12番 → 9番". The texts behind lpCommand and lpField must last until here,
// even when the stage searched is gone.
std::string cDatabaseRefFinder::Describe(const cDatabaseRefUse& use) const
{
    const cDatabaseRef& ref = use.ref;
    std::string text = use.strHolder + "の";
    if (ref.lpCommand) text += FormatText("コマンド「%s」の", ref.lpCommand);
    int becomes = OutsideIndex(ref, m_nEnd[ref.nList]);
    std::string after = becomes == 0 && HasNoneEntry(ref.nList) ? std::string("なし") : FormatText("%d番", becomes);
    return text + FormatText("%s：%s %d番 → %s", ref.lpField, DatabaseListNames[ref.nList], ref.nIndex, after.c_str());
}

cDatabaseDrop::cDatabaseDrop()
{
    for (int& end : m_nEnd) end = NO_END;
}

// An end of 0 still counts as a drop, since only NO_END means untouched.
bool cDatabaseDrop::IsEmpty() const
{
    for (int end : m_nEnd)
        if (end != NO_END) return false;
    return true;
}

// A negative index lies past the end too, as the checks read it.
int cDatabaseDrop::MapRef(const cDatabaseRef& ref) const
{
    int end = m_nEnd[ref.nList];
    // With end 10, 9 stays as it is, and 12 becomes 9 under OUTSIDE_LAST.
    return end != NO_END && (uint32_t)ref.nIndex >= (uint32_t)end ? OutsideIndex(ref, end) : ref.nIndex;
}

void MapStageDatabaseRefs(cEdStage& stage, const cDatabaseRefMap& map)
{
    stage.MapDatabaseRefs(map);
    ForEachStageRecord(stage, [&](const std::string&, auto& record) { record.MapDatabaseRefs(map); });
}

// The lists come by value but must refer to the palette's own records: SaveDatabaseWithFiles saves
// the palette itself after this call.
void MapPaletteDatabaseRefs(cPaletteLists lists, const cDatabaseRefMap& map)
{
    ForEachPaletteRecord(lists, PALETTE_COMMON, [&](const std::string&, auto& record) { record.MapDatabaseRefs(map); });
}

void MapDefaultDatabaseRefs(cPrjOption& options, const cDatabaseRefMap& map)
{
    ForEachDefaultRecord(options, [&](const std::string&, auto& record) { record.MapDatabaseRefs(map); });
}

// SaveDatabaseWithFiles runs this on a copy first, and on g_Database only once the save is made.
void MapAnimationDatabaseRefs(cEdDatabase& database, const cDatabaseRefMap& map)
{
    for (cEdAnimeSet& set : database.m_vAnimeSet) set.MapDatabaseRefs(map);
    for (cEdAnime& anime : database.m_vAnime) anime.MapDatabaseRefs(map);
}

void FindInStage(cEdStage& stage, const std::string& file, cDatabaseRefFinder& finder)
{
    // Set before the stage's own references are walked; the records after it replace the place
    // with their own names.
    finder.SetPlace(file, "ステージの設定");
    stage.MapDatabaseRefs(finder);
    ForEachStageRecord(stage, cRecordRefs{ file, finder });
}

void FindInPalette(cPaletteLists lists, int nPalette, const std::string& file, cDatabaseRefFinder& finder)
{
    ForEachPaletteRecord(lists, nPalette, cRecordRefs{ file, finder });
}

void FindInDefaults(cPrjOption& options, const std::string& file, cDatabaseRefFinder& finder)
{
    ForEachDefaultRecord(options, cRecordRefs{ file, finder });
}

void FindInSystem(cEdSystem& system, const std::string& file, cDatabaseRefFinder& finder)
{
    finder.SetPlace(file, "システム設定");
    system.MapDatabaseRefs(finder);
}

// The overloads differ by element type, which settles the list and so the file and entry names
// reported.
void FindInAnimations(cVector<cEdAnimeSet>& sets, cDatabaseRefFinder& finder)
{
    FindInDatabaseList(sets, DB_ANIME_SET, finder);
}

void FindInAnimations(cVector<cEdAnime>& animes, cDatabaseRefFinder& finder)
{
    FindInDatabaseList(animes, DB_ANIME, finder);
}

// Leaves the animations in g_Database alone; they follow through MapAnimationDatabaseRefs.
void MapEditorDocumentsDatabaseRefs(cEdStage* lpOpenStage, const cDatabaseRefMap& map)
{
    MapPaletteDatabaseRefs(CommonPalette.Lists(), map);
    MapDefaultDatabaseRefs(PrjOption, map);
    g_System.MapDatabaseRefs(map);
    if (lpOpenStage) MapStageDatabaseRefs(*lpOpenStage, map);
}

void FindInEditorDocuments(cEdStage* lpOpenStage, const std::string& openPath, cDatabaseRefFinder& finder)
{
    FindInPalette(CommonPalette.Lists(), PALETTE_COMMON, ProjectPaths[PATH_COMMON_PALETTE], finder);
    FindInDefaults(PrjOption, ProjectPaths[PATH_PRJ_OPTION], finder);
    FindInSystem(g_System, ProjectPaths[PATH_SYSTEM], finder);
    // The open stage is searched as held in memory, so unsaved edits count; without a path it gets
    // a label in place of a file name.
    if (lpOpenStage) FindInStage(*lpOpenStage, openPath.empty() ? std::string("開いているステージ") : openPath, finder);
    // The files as stored, but one a save set aside left in the numbering before it, which is taken
    // as it will be once brought in.
    cCommonPaletteAside aside;
    cOtherNumberingReader numbering;
    for (const std::string& path : ProjectStageFiles()) {
        // Already searched in memory: its stored copy would list references twice or show ones
        // since edited away.
        if (lpOpenStage && !openPath.empty() && IsSamePath(path, openPath)) continue;
        cEdStage stage;
        FileLoad status = FileLoad::MISSING;
        // A file that cannot be read adds no finds, and its status goes no further.
        if (numbering.ReadStageFile(stage, path, status)) FindInStage(stage, path, finder);
    }
}
