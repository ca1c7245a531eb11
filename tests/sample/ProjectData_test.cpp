// The sample's project files, read back through the project's own readers from the generated
// folder: whole, equal to what the generator meant, and naming only files that exist in shapes
// the game can cut.
#include "tests/sample/MediaReaders.h"
#include "tests/sample/SampleTestMain.h"
#include "tests/support/TestFolder.h"
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/Sheets.h"
#include "game/data/PlayStage.h"
#include "game/data/StageLoad.h"
#include "model/EdStage.h"
#include "model/ProjectRefs.h"
#include "model/StageFile.h"
#include <cstdio>
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Loads the generated project files through the readers of the editor and the game, compares them
// with what the generator's fill functions produce, and follows the paths stored in them to real
// files. InSample reaches both copies of a project file by swapping the leading data folder of its
// ProjectPaths entry for the given base. The two fixtures register their database, and for stages
// also the palettes, before a test and unregister them after it, so loads belong between those
// points. Bitmaps are opened with ReadBmp and measured against the frames and rectangles that use
// them.
std::string InSample(const char* base, ProjectPathIndex dataPath)
{
    return g_strSampleFolder + "\\" + base + (ProjectPaths[dataPath] + std::strlen(ProjectPaths[PATH_DATA]));
}

// An empty file counts as missing, since only the bytes read are looked at.
bool SampleFileExists(const std::string& relative)
{
    return !ReadFileBytes((g_strSampleFolder + "\\" + relative).c_str()).empty();
}

BmpInfo SampleBitmap(const std::string& relative)
{
    return ReadBmp(ReadFileBytes((g_strSampleFolder + "\\" + relative).c_str()));
}

// The sample database, read from the data\ folder of the generated project.
class SampleDatabase : public testing::Test {
protected:
    void SetUp() override
    {
        SetCheckDatabase(&m_Database);
        for (int i = 0; i < DATABASE_LIST_COUNT; ++i) {
            // Starting from MISSING, a load that never sets the status cannot pass for a good one.
            FileLoad status = FileLoad::MISSING;
            std::string path = InSample("data\\", cEdDatabase::PathOf((DatabaseList)i));
            m_Database.LoadListFile((DatabaseList)i, path.c_str(), &status);
            ASSERT_EQ(status, FileLoad::OK) << path;
        }
    }
    void TearDown() override { SetCheckDatabase(nullptr); }

    cEdDatabase m_Database;
};

}  // namespace

TEST_F(SampleDatabase, ReadsBackAsWritten)
{
    cEdDatabase expected;
    FillSampleDatabase(expected);
    EXPECT_EQ(m_Database.m_vAnimeSet.size(), expected.m_vAnimeSet.size());
    EXPECT_EQ(m_Database.m_vAnime.size(), expected.m_vAnime.size());
    // The size checks above do not stop the test, so the loop stays within the shorter of the two
    // lists.
    for (size_t i = 0; i < expected.m_vAnime.size() && i < m_Database.m_vAnime.size(); ++i) {
        EXPECT_EQ(m_Database.m_vAnime[i].m_strName, expected.m_vAnime[i].m_strName);
        EXPECT_EQ(m_Database.m_vAnime[i].m_vPattern.size(), expected.m_vAnime[i].m_vPattern.size());
    }
    EXPECT_EQ(m_Database.m_vAnime[0].m_strName, "なし");
    EXPECT_EQ(m_Database.m_vCharaEffect[0].m_nKind, 0) << "entry 0 is the none entry";
    EXPECT_EQ(m_Database.m_vScrEffect[0].m_nKind, 0);
    for (int list = 0; list < DATABASE_LIST_COUNT; ++list)
        EXPECT_GE(m_Database.GetListCount((DatabaseList)list), 1) << "every list has its entry 0";
    for (const cEdAnimeSet& set : m_Database.m_vAnimeSet) {
        ASSERT_EQ(set.m_vAnime.size(), (size_t)ANIME_SET_SLOT_COUNT) << set.m_strName;
        for (const cEdAnime& anime : set.m_vAnime)
            for (const cEdAnimePattern& p : anime.m_vPattern) {
                // Frames are columns of the character sheets; the invincible shift must stay on them too.
                EXPECT_GE(p.m_nFrame, 0);
                // The limit is 20 columns, 0 to 19: with a shift of 4, frame 15 is the last one
                // allowed.
                EXPECT_LT(p.m_nFrame + set.m_nInvincibleShift, 20) << set.m_strName;
            }
    }
}

TEST_F(SampleDatabase, NamesOnlyFilesThatExistInTheirLayout)
{
    for (const cEdSound& s : m_Database.m_vSound) {
        if (!s.m_strPath.empty()) {
            EXPECT_TRUE(SampleFileExists(s.m_strPath)) << s.m_strPath;
        }
    }
    for (const cEdBgm& m : m_Database.m_vBgm) {
        if (!m.m_strPath.empty()) {
            EXPECT_TRUE(SampleFileExists(m.m_strPath)) << m.m_strPath;
        }
    }
    for (const cEdPicture& p : m_Database.m_vPicture) {
        if (!p.m_strPath.empty()) {
            EXPECT_TRUE(SampleBitmap(p.m_strPath).ok) << p.m_strPath;
        }
    }
    // Starts at 1 to leave out entry 0, which every list holds.
    for (size_t i = 1; i < m_Database.m_vEffect.size(); ++i) {
        const cEdEffect& e = m_Database.m_vEffect[i];
        BmpInfo bmp = SampleBitmap(e.m_strPath);
        ASSERT_TRUE(bmp.ok) << e.m_strPath << ": " << bmp.error;
        EXPECT_EQ(bmp.height, e.m_nHeight);
        // Frames lie side by side in a single row, counted from 0: frame 3 of width 32 needs (3 +
        // 1) * 32 = 128 pixels.
        for (const cEdEffectFrame& f : e.m_vFrame) EXPECT_LE((f.m_nFrame + 1) * e.m_nWidth, bmp.width) << e.m_strPath;
    }
    for (const cEdSwordType& sword : m_Database.m_vSwordType) {
        // Both directions share one list of positions, so every rectangle has to fit the left and
        // the right picture.
        for (const std::string* path : { &sword.m_strPathLeft, &sword.m_strPathRight }) {
            BmpInfo bmp = SampleBitmap(*path);
            ASSERT_TRUE(bmp.ok) << *path;
            for (const cEdSwordPos& pos : sword.m_vPos) {
                EXPECT_LE(pos.m_nSrcX + pos.m_nWidth, bmp.width);
                EXPECT_LE(pos.m_nSrcY + pos.m_nHeight, bmp.height);
                EXPECT_GT(pos.m_nTime, 0);
            }
        }
    }
    for (size_t i = 1; i < m_Database.m_vBmpCharaExc.size(); ++i) {
        const cEdBmpCharaExc& exc = m_Database.m_vBmpCharaExc[i];
        BmpInfo bmp = SampleBitmap(exc.m_strPath);
        ASSERT_TRUE(bmp.ok) << exc.m_strPath;
        // Cells of 32 x size pixels, 16 / size to a row, mirrored cell by cell for the right.
        int cell = 32 * (exc.m_bHuge ? exc.m_nHugeSize : 1);
        // Size 1 gives 16 cells of 32 and size 2 gives 8 cells of 64, both 512 wide; size 3 gives
        // 5 cells of 96, so 480. The division must come before the multiplication to round down to
        // whole cells.
        EXPECT_EQ(bmp.width, 16 / (cell / 32) * cell);
        EXPECT_EQ(bmp.height % cell, 0);
    }
}

TEST(SampleProjectData, SystemSettingsReadBackAndNameExistingFiles)
{
    // The system settings check their music choices against the project's database, which the
    // programs load first.
    cEdDatabase& database = g_Database;
    FillSampleDatabase(database);
    SetCheckDatabase(&database);
    for (const char* base : { "data\\", "default\\" }) {
        SCOPED_TRACE(base);
        cEdSystem system;
        FileLoad status = FileLoad::MISSING;
        system.LoadFromFile(InSample(base, PATH_SYSTEM).c_str(), &status);
        ASSERT_EQ(status, FileLoad::OK);
        cEdSystem expected;
        FillSampleSystem(expected);
        EXPECT_EQ(system.m_strTitle, expected.m_strTitle);
        EXPECT_EQ(system.m_nBitmapDepth, 0) << "256 colours with a palette";
        ASSERT_EQ(system.m_strSoundFiles.size(), (size_t)SYS_SOUND_COUNT);
        for (const std::string& path : system.m_strSoundFiles) EXPECT_TRUE(SampleFileExists(path)) << path;
        ASSERT_EQ(system.m_nnBgm.size(), (size_t)SYS_MUSIC_COUNT);
        for (int32_t music : system.m_nnBgm) {
            // Music 0 fails as well as a number past the list; both checks are fatal because the
            // number indexes m_vBgm next.
            ASSERT_GT(music, 0);
            ASSERT_LT(music, (int)database.m_vBgm.size());
            EXPECT_TRUE(SampleFileExists(database.m_vBgm[music].m_strPath));
        }
        EXPECT_EQ(system.m_IniEntries.size(), (size_t)SYS_INI_ENTRY_COUNT);
        EXPECT_EQ(system.m_nWorldCount, SAMPLE_STAGE_COUNT) << "one challenge course per stage";
    }
    // Unregister first, then reset: g_Database outlives this test and would otherwise carry the
    // sample's entries into the next one.
    SetCheckDatabase(nullptr);
    database.SetDefault();
}

TEST(SampleProjectData, WorldMapReadsBackWithReachableWorlds)
{
    cEdWorldMap map;
    FileLoad status = FileLoad::MISSING;
    map.LoadFromFile(InSample("data\\", PATH_WORLD_MAP).c_str(), &status);
    ASSERT_EQ(status, FileLoad::OK);
    ASSERT_EQ(map.m_Chips.size(), (size_t)MAP_CHIP_COUNT);
    for (const cEdMapChip& chip : map.m_Chips) EXPECT_LT(chip.m_nGraphic, MAP_CHIP_COUNT);
    // Goes from the cell to its chip number to the chip's no-pass flag. It does not check its
    // coordinates, so the search below tests the map's bounds before it calls this.
    auto passable = [&map](int x, int y) { return !map.m_Chips[map.m_Cells[map.CellIndex(x, y)]].m_bNoPass; };
    EXPECT_TRUE(passable(map.m_nStartX, map.m_nStartY));
    // Every world lies on ground the walker can reach from the start cell.
    std::vector<bool> seen(map.m_nWidth * map.m_nHeight);
    std::vector<std::pair<int, int>> todo = { { map.m_nStartX, map.m_nStartY } };
    while (!todo.empty()) {
        // Copies the pair; a reference into the vector would dangle after pop_back.
        auto [x, y] = todo.back();
        todo.pop_back();
        // The order matters: bounds come first because both seen and passable index by x and y. A
        // cell already seen is dropped here, which lets the search end.
        if (x < 0 || y < 0 || x >= map.m_nWidth || y >= map.m_nHeight || seen[y * map.m_nWidth + x] || !passable(x, y))
            continue;
        seen[y * map.m_nWidth + x] = true;
        // Neighbours are pushed unchecked, so a cell can wait on the stack several times. Steps go
        // in four directions, not diagonally.
        todo.insert(todo.end(), { { x + 1, y }, { x - 1, y }, { x, y + 1 }, { x, y - 1 } });
    }
    int worlds = 0;
    for (const cEdWorldEvent& event : map.m_Events) {
        for (const cEdWorldEventPage& page : event.m_Pages) {
            EXPECT_LT(page.m_nGraphic, MAP_EVENT_GRAPHIC_COUNT);
            if (page.m_nType != WORLD_EVENT_WORLD) continue;
            // Counts pages, not events: an event with two world pages adds 2.
            ++worlds;
            EXPECT_TRUE(seen[event.m_nY * map.m_nWidth + event.m_nX]) << event.m_strName;
            EXPECT_TRUE(SampleFileExists(page.m_strStartStage)) << page.m_strStartStage;
        }
    }
    EXPECT_EQ(worlds, SAMPLE_STAGE_COUNT);
}

TEST(SampleProjectData, VariableNamesReadBack)
{
    cVector<cEdValInfo> names;
    FileLoad status = FileLoad::MISSING;
    LoadValInfoList(names, InSample("default\\", PATH_VAL_INFO).c_str(), &status);
    ASSERT_EQ(status, FileLoad::OK);
    EXPECT_EQ(names.size(), (size_t)COMMON_VARIABLE_COUNT);
    EXPECT_EQ(names[1].m_strName, "コイン");
}

namespace {

// The common palette and database of the generated project, registered as the programs do
// before they read stages.
class SampleStages : public testing::Test {
protected:
    void SetUp() override
    {
        FileLoad status = FileLoad::MISSING;
        m_Common.LoadFromFile(InSample("data\\", PATH_COMMON_PALETTE).c_str(), &status);
        ASSERT_EQ(status, FileLoad::OK);
        FillSampleDatabase(m_Database);
        SetCheckDatabase(&m_Database);
        // Registers the common lists together with those of m_Stage, the object that the editor
        // test then loads each file into.
        SetCheckPalettes(m_Common.Lists(), m_Stage.PaletteLists());
    }
    // The registered database is a member of the fixture, so its registration must end before the
    // fixture is destroyed.
    void TearDown() override
    {
        ClearCheckPalettes();
        SetCheckDatabase(nullptr);
    }

    // Every stage file of the sample in data\ and default\: the stages, the challenge courses and
    // the new-stage template.
    std::vector<std::string> StageFiles() const
    {
        // Paths are relative to the sample folder, which the callers put in front. Each of the two
        // folders adds two files per stage and one template, so three stages would give 2 * (2 * 3
        // + 1) = 14 paths.
        std::vector<std::string> files;
        for (const char* base : { "data\\", "default\\" }) {
            for (int i = 0; i < SAMPLE_STAGE_COUNT; ++i) {
                char course[64];
                // Course numbers start at 1 and have two digits: i = 0 gives stg4\c01-1.stg4_616.
                std::snprintf(course, sizeof(course), "stg4\\c%02d-1.stg4_616", i + 1);
                files.push_back(std::string(base) + (SampleStagePaths[i] + std::strlen(ProjectPaths[PATH_DATA])));
                files.push_back(std::string(base) + course);
            }
            files.push_back(std::string(base) + "stg4\\Default.stg4_616");
        }
        return files;
    }

    cEdCommonPalette m_Common;
    cEdDatabase      m_Database;
    cEdStage         m_Stage;
};

}  // namespace

TEST_F(SampleStages, CommonPaletteHoldsTheSampleEntries)
{
    EXPECT_EQ(m_Common.m_vBlock.size(), (size_t)BLK_COUNT);
    EXPECT_EQ(m_Common.m_vChara.size(), (size_t)CHR_COUNT);
    EXPECT_EQ(m_Common.m_vItem.size(), (size_t)ITM_COUNT);
    SamplePaletteLists expected = MakeSamplePaletteLists();
    // The sizes prove only the counts; the hero's entry is also compared with the one the
    // generator builds.
    EXPECT_TRUE(m_Common.m_vChara[CHR_HERO] == expected.vChara[CHR_HERO]);
}

TEST_F(SampleStages, EditorReadsEveryStageWithItsHeroOnSolidGround)
{
    for (const std::string& file : StageFiles()) {
        SCOPED_TRACE(file);
        FileLoad status = FileLoad::MISSING;
        m_Stage.LoadFromFile((g_strSampleFolder + "\\" + file).c_str(), &status);
        ASSERT_EQ(status, FileLoad::OK);
        ASSERT_TRUE(m_Stage.HasPlayer());
        POINT hero = m_Stage.FindPlayer();
        // Rows count downwards, so hero.y + 1 is the cell under the hero. Blocks and characters
        // lie in separate lists indexed by the same CellIndex.
        const cEdBlock& ground = m_Stage.m_vBlock[m_Stage.CellIndex(hero.x, hero.y + 1)];
        EXPECT_NE(ground.m_nGraphic, 0);
        EXPECT_EQ(ground.m_nBlockType, 1);
        const cEdChara& player = m_Stage.m_vChara[m_Stage.CellIndex(hero.x, hero.y)];
        EXPECT_EQ(player.m_vFlow.size(), m_Common.m_vChara[CHR_HERO].m_vFlow.size()) << "the hero's flows come along";
        for (const cEdBgLayer& layer : m_Stage.m_vBgLayer) EXPECT_TRUE(SampleBitmap(layer.m_strPicture).ok);
        ASSERT_LT(m_Stage.m_nBgm, (int)m_Database.m_vBgm.size());
        EXPECT_TRUE(SampleFileExists(m_Database.m_vBgm[m_Stage.m_nBgm].m_strPath));
    }
}

TEST_F(SampleStages, GameReadsEveryStageWhole)
{
    RegisterGamePalettes(m_Common.Lists());
    for (const std::string& file : StageFiles()) {
        SCOPED_TRACE(file);
        // A fresh stage for each file, so nothing loaded from one can be counted in the next.
        cPlayStage stage;
        FileLoad status = FileLoad::MISSING;
        stage.LoadFromFile((g_strSampleFolder + "\\" + file).c_str(), &status);
        ASSERT_EQ(status, FileLoad::OK);
        EXPECT_TRUE(stage.HadWholeTrailer());
        EXPECT_TRUE(stage.HasPlayer());
        int goals = 0;
        // A goal is an item with exactly one command, and that of kind 2. The size test runs
        // first, so an item without commands is never indexed; the result adds 0 or 1.
        for (const cEdItem& item : stage.m_vPlacedItems) goals += item.m_vCommand.size() == 1 && item.m_vCommand[0].m_nKind == 2;
        if (file.find("Default") == std::string::npos) {
            EXPECT_EQ(goals, 1) << "one goal";
        }
    }
}
