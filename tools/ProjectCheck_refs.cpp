// What the project's files name, each finding on a line after its file's: database entries past
// the end of their list, pictures, sounds and music that are missing or empty, and cells of
// character bitmaps that records show outside the picture.
#include "tools/ProjectCheck.h"
#include "core/DibSurface.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/DatabaseRefs.h"
#include "model/EdSystem.h"
#include "model/EdWorldMap.h"
#include "model/EditorGlobals.h"
#include "model/EntryChoices.h"
#include <windows.h>
#include <algorithm>
#include <set>

namespace {

// The file's size; -1 when there is no such file.
long long FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return -1;
    return (long long)data.nFileSizeHigh << 32 | data.nFileSizeLow;
}

// Which character bitmap a record shows (0: none) and the cells of it that it shows.
struct ShownCells {
    int              nBitmap = 0;
    std::vector<int> vCells;
};

// The cells an animation plays from a first cell; the sets' flying animations add the set's shift.
void AddAnimeCells(std::vector<int>& cells, const cEdAnime& anime, int first)
{
    for (const cEdAnimePattern& pattern : anime.m_vPattern) cells.push_back(first + pattern.m_nFrame);
}

// A character plays its animation set from its frame offset, shifted as the game shifts it for
// a flying, blocking or invincible character.
ShownCells CellsOf(const cEdChara& chara)
{
    ShownCells shown;
    if (chara.m_nGraphicKind != GRAPHIC_KIND_BITMAP) return shown;
    shown.nBitmap = chara.m_nGraphic;
    int first = chara.m_nGraphicOffset;
    if (chara.m_nAnimeSet < 0 || chara.m_nAnimeSet >= g_Database.m_vAnimeSet.Count()) {
        shown.vCells.push_back(first);
        return shown;
    }
    const cEdAnimeSet& set = g_Database.m_vAnimeSet[chara.m_nAnimeSet];
    if (chara.m_nFly) first += set.m_nFlyShift;
    if (chara.m_nBlock) first += set.m_nBlockShift;
    if (chara.m_nInvincible) first += set.m_nInvincibleShift;
    for (const cEdAnime& anime : set.m_vAnime) AddAnimeCells(shown.vCells, anime, first);
    return shown;
}

// A block or an item shows the one cell of its frame.
template<class T>
ShownCells CellsOfFrame(const T& record)
{
    ShownCells shown;
    if (record.m_nGraphicKind != GRAPHIC_KIND_BITMAP) return shown;
    shown.nBitmap = record.m_nGraphic;
    shown.vCells.push_back(record.m_nFrame);
    return shown;
}

ShownCells CellsOf(const cEdBlock& block) { return CellsOfFrame(block); }
ShownCells CellsOf(const cEdItem& item)   { return CellsOfFrame(item); }

// An animation's sample in the database window: its patterns from the sample's start frame.
ShownCells SampleCells(const cEdAnime& sample)
{
    ShownCells shown;
    if (sample.m_nSampleKind != GRAPHIC_KIND_BITMAP) return shown;
    shown.nBitmap = sample.m_nSampleNo;
    AddAnimeCells(shown.vCells, sample, sample.m_nSampleFrame);
    return shown;
}

// A set's sample is its first animation's, shown with each of its animations, the flying ones
// shifted.
ShownCells SampleCells(const cEdAnimeSet& set)
{
    if (set.m_vAnime.empty()) return ShownCells();
    const cEdAnime& stand = set.m_vAnime[ANIME_STAND];
    ShownCells shown = SampleCells(stand);
    if (!shown.nBitmap) return shown;
    shown.vCells.clear();
    for (int i = 0; i < set.m_vAnime.Count(); ++i) {
        int shift = i == ANIME_FLY || i == ANIME_FLY_MOVE ? set.m_nFlyShift : 0;
        AddAnimeCells(shown.vCells, set.m_vAnime[i], stand.m_nSampleFrame + shift);
    }
    return shown;
}

// The media files of a database list's records, each named with its record.
template<class T, class PathsFn>
void ForEachMedia(cVector<T>& records, DatabaseList list, PathsFn paths,
                  const std::function<void(const std::string&, const std::string&)>& fn)
{
    for (int i = HasNoneEntry(list) ? 1 : 0; i < records.Count(); ++i)
        paths(records[i], [&](const char* what, const std::string& path) {
            fn(DatabaseEntryName(list, i, records[i].m_strName) + what, path);
        });
}

} // namespace

void cProjectCheck::AddFinding(const std::string& path, CheckStatus status, const std::string& note)
{
    FileCheck finding;
    finding.strPath = path;
    finding.status = status;
    finding.strNote = note;
    m_vFindings.push_back(finding);
}

bool cProjectCheck::CountRepeat(const std::string& key)
{
    auto seen = m_Repeats.find(key);
    if (seen == m_Repeats.end()) {
        m_Repeats[key] = std::make_pair(m_vFindings.size(), 1);
        return false;
    }
    ++seen->second.second;
    return true;
}

void cProjectCheck::AddBadReferences(const std::function<void(cDatabaseRefFinder&)>& find, const char* base)
{
    cDatabaseRefFinder finder;
    finder.SetEnds(g_Database);
    find(finder);
    for (const cDatabaseRefUse& use : finder.Found()) {
        std::string file = base ? InFolder(base, use.strFile) : use.strFile;
        const cDatabaseRef& ref = use.ref;
        std::string key = FormatText("reference\t%s\t%d\t%d\t%s\t%s", file.c_str(), ref.nList, ref.nIndex, ref.lpCommand ? ref.lpCommand : "",
                                     ref.lpField);
        if (!CountRepeat(key)) AddFinding(file, CheckStatus::BAD_REFERENCE, finder.Describe(use));
    }
}

// An empty path names no file.
void cProjectCheck::CheckMedia(const std::string& file, const std::string& holder, const std::string& media)
{
    if (media.empty()) return;
    long long size = FileSize(media);
    if (size < 0) AddFinding(file, CheckStatus::MISSING_MEDIA, holder + "：" + media + " がありません");
    else if (size == 0) AddFinding(file, CheckStatus::EMPTY_MEDIA, holder + "：" + media + " は空のファイルです");
}

void cProjectCheck::CheckCells(const std::string& file, const std::string& holder, int nBitmap, const std::vector<int>& cells)
{
    // A bitmap past the end of its list, or one that cannot be read, is named on its own.
    if (nBitmap <= 0 || nBitmap >= g_Database.m_vBmpCharaExc.Count()) return;
    const cEdBmpCharaExc& entry = g_Database.m_vBmpCharaExc[nBitmap];
    auto size = m_BitmapSizes.find(nBitmap);
    if (size == m_BitmapSizes.end()) {
        int width = 0, height = 0;
        if (entry.m_strPath.empty() || !ReadBmpSize(entry.m_strPath.c_str(), &width, &height)) width = height = 0;
        size = m_BitmapSizes.emplace(nBitmap, std::make_pair(width, height)).first;
    }
    int width = size->second.first, height = size->second.second;
    if (width == 0) return;
    std::set<int> outside;
    for (int cell : cells)
        if (!entry.IsCellInside(cell, width, height)) outside.insert(cell);
    if (outside.empty()) return;
    std::string list;
    for (int cell : outside) list += (list.empty() ? "" : ", ") + std::to_string(cell);
    if (CountRepeat("cells\t" + file + "\t" + std::to_string(nBitmap) + "\t" + list)) return;
    int side = entry.CellSide();
    AddFinding(file, CheckStatus::CELL_OUTSIDE,
               holder + "：" + DatabaseEntryName(DB_BMP_CHARA_EXC, nBitmap, entry.m_strName) +
                   FormatText("の画像（%d×%d）にコマ %s がありません（専用bmpは1行に%dコマずつ、%d×%dドットで読みます）", width,
                              height, list.c_str(), entry.CellsPerRow(), side, side));
}

auto cProjectCheck::CellsChecker(const std::string& file)
{
    return [this, &file](const std::string& name, const auto& record) {
        ShownCells shown = CellsOf(record);
        CheckCells(file, name, shown.nBitmap, shown.vCells);
    };
}

void cProjectCheck::InspectDatabase(const char* base)
{
    m_BitmapSizes.clear();
    auto media = [this, base](DatabaseList list) {
        std::string file = InFolder(base, ProjectPaths[cEdDatabase::PathOf(list)]);
        return [this, file](const std::string& holder, const std::string& path) { CheckMedia(file, holder, path); };
    };
    auto one = [](const auto& record, const auto& fn) { fn("", record.m_strPath); };
    ForEachMedia(g_Database.m_vBmpCharaExc, DB_BMP_CHARA_EXC, one, media(DB_BMP_CHARA_EXC));
    ForEachMedia(g_Database.m_vSwordType, DB_SWORD_TYPE, [](const cEdSwordType& record, const auto& fn) {
        fn("の左向きのビットマップ", record.m_strPathLeft);
        fn("の右向きのビットマップ", record.m_strPathRight);
    }, media(DB_SWORD_TYPE));
    ForEachMedia(g_Database.m_vEffect, DB_EFFECT, one, media(DB_EFFECT));
    ForEachMedia(g_Database.m_vPicture, DB_PICTURE, one, media(DB_PICTURE));
    ForEachMedia(g_Database.m_vSound, DB_SOUND, one, media(DB_SOUND));
    ForEachMedia(g_Database.m_vBgm, DB_BGM, one, media(DB_BGM));

    AddBadReferences([](cDatabaseRefFinder& finder) {
        FindInAnimations(g_Database.m_vAnimeSet, finder);
        FindInAnimations(g_Database.m_vAnime, finder);
    }, base);
    auto samples = [this, base](const auto& records, DatabaseList list) {
        std::string file = InFolder(base, ProjectPaths[cEdDatabase::PathOf(list)]);
        for (int i = 0; i < records.Count(); ++i) {
            ShownCells shown = SampleCells(records[i]);
            CheckCells(file, DatabaseEntryName(list, i, records[i].m_strName) + "のサンプル", shown.nBitmap, shown.vCells);
        }
    };
    samples(g_Database.m_vAnimeSet, DB_ANIME_SET);
    samples(g_Database.m_vAnime, DB_ANIME);
    FlushFindings(-1);
}

void cProjectCheck::InspectSystem(const std::string& path)
{
    AddBadReferences([&](cDatabaseRefFinder& finder) { FindInSystem(g_System, path, finder); });
    for (int i = 0; i < g_System.m_strSoundFiles.Count(); ++i)
        CheckMedia(path, FormatText("システム設定の効果音 %d", i + 1), g_System.m_strSoundFiles[i]);
    if (path == ProjectPaths[PATH_SYSTEM]) CheckCourses(path);
}

// The challenge lists ワールド数 courses (the game lists at least one), each the chain of stage files
// from data\stg4\cNN-1; the game names one that is missing only when the player chooses it. A
// title without チャレンジ plays no course.
void cProjectCheck::CheckCourses(const std::string& path)
{
    if (!g_System.m_TitleMenu.At(SYS_TITLE_CHALLENGE).m_bEnabled) return;
    const int LISTED_MAX = 999;         // a count beyond the editor's 99 is a file made by hand
    int count = std::clamp((int)g_System.m_nWorldCount, 1, LISTED_MAX);
    std::vector<bool> present(count + 2, true);
    int missing = 0, firstMissing = 0;
    for (int course = 1; course <= count; ++course) {
        std::string found;
        present[course] = FindNewestVersionFile(found, CourseStageName(course).c_str(), FileExtensions[EXT_STAGE]) != FALSE;
        if (present[course]) continue;
        ++missing;
        if (!firstMissing) firstMissing = course;
    }
    if (!missing) return;
    // Runs of missing courses are told as "5〜40".
    std::string courses;
    for (int course = 1; course <= count; ++course) {
        if (present[course]) continue;
        int last = course;
        while (!present[last + 1] && last < count) ++last;
        courses += (courses.empty() ? "" : ", ") + (last == course ? std::to_string(course) : FormatText("%d〜%d", course, last));
        course = last;
    }
    AddFinding(path, CheckStatus::MISSING_COURSE,
               FormatText("システム設定のチャレンジモードのワールド数 %d：コース %s のステージファイル（%s%s）がありません",
                          (int)g_System.m_nWorldCount, courses.c_str(), CourseStageName(firstMissing).c_str(),
                          missing > 1 ? " ほか" : ""));
}

void cProjectCheck::InspectWorldMap(const std::string& path)
{
    if (g_WorldMap.m_bBgImage) CheckMedia(path, "ワールドマップの背景", g_WorldMap.m_strBgImage);
}

void cProjectCheck::InspectDefaults(const std::string& path)
{
    AddBadReferences([&](cDatabaseRefFinder& finder) { FindInDefaults(PrjOption, path, finder); });
    ForEachDefaultRecord(PrjOption, CellsChecker(path));
}

// The stages read after it inherit from the palette as the programs read it.
void cProjectCheck::InspectCommonPalette(const std::string& path)
{
    AddBadReferences([&](cDatabaseRefFinder& finder) { FindInPalette(CommonPalette.Lists(), PALETTE_COMMON, path, finder); });
    ForEachPaletteRecord(CommonPalette.Lists(), PALETTE_COMMON, CellsChecker(path));
    CommonPalette.ValidateAll(false);
}

// A stage palette file reads into the stage's palette alone: the settings and the cells there
// are another stage's.
void cProjectCheck::InspectStagePalette(const std::string& path)
{
    AddBadReferences([&](cDatabaseRefFinder& finder) { FindInPalette(Stage.PaletteLists(), PALETTE_STAGE, path, finder); });
    ForEachPaletteRecord(Stage.PaletteLists(), PALETTE_STAGE, CellsChecker(path));
}

void cProjectCheck::InspectStage(const std::string& path)
{
    AddBadReferences([&](cDatabaseRefFinder& finder) { FindInStage(Stage, path, finder); });
    ForEachStageRecord(Stage, CellsChecker(path));
    for (int i = 0; i < Stage.m_vBgLayer.Count(); ++i)
        if (!Stage.m_vBgLayer[i].m_bUseColor) CheckMedia(path, FormatText("ステージの設定の背景 %d", i + 1), Stage.m_vBgLayer[i].m_strPicture);
}
