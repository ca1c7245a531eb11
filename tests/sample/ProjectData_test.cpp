// The sample's project files, read back through the project's own readers from the generated
// folder: whole, equal to what the generator meant, and naming only files that exist in shapes
// the game can cut.
#include "tests/sample/MediaReaders.h"
#include "tests/sample/SampleTestMain.h"
#include "tests/support/TestFolder.h"
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/Sheets.h"
#include "model/ProjectRefs.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

std::string InSample(const char* base, ProjectPathIndex dataPath)
{
    return g_strSampleFolder + "\\" + base + (ProjectPaths[dataPath] + std::strlen(ProjectPaths[PATH_DATA]));
}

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
    for (size_t i = 1; i < m_Database.m_vEffect.size(); ++i) {
        const cEdEffect& e = m_Database.m_vEffect[i];
        BmpInfo bmp = SampleBitmap(e.m_strPath);
        ASSERT_TRUE(bmp.ok) << e.m_strPath << ": " << bmp.error;
        EXPECT_EQ(bmp.height, e.m_nHeight);
        for (const cEdEffectFrame& f : e.m_vFrame) EXPECT_LE((f.m_nFrame + 1) * e.m_nWidth, bmp.width) << e.m_strPath;
    }
    for (const cEdSwordType& sword : m_Database.m_vSwordType) {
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
            ASSERT_GT(music, 0);
            ASSERT_LT(music, (int)database.m_vBgm.size());
            EXPECT_TRUE(SampleFileExists(database.m_vBgm[music].m_strPath));
        }
        EXPECT_EQ(system.m_IniEntries.size(), (size_t)SYS_INI_ENTRY_COUNT);
    }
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
    auto passable = [&map](int x, int y) { return !map.m_Chips[map.m_Cells[map.CellIndex(x, y)]].m_bNoPass; };
    EXPECT_TRUE(passable(map.m_nStartX, map.m_nStartY));
    // Every world lies on ground the walker can reach from the start cell.
    std::vector<bool> seen(map.m_nWidth * map.m_nHeight);
    std::vector<std::pair<int, int>> todo = { { map.m_nStartX, map.m_nStartY } };
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= map.m_nWidth || y >= map.m_nHeight || seen[y * map.m_nWidth + x] || !passable(x, y))
            continue;
        seen[y * map.m_nWidth + x] = true;
        todo.insert(todo.end(), { { x + 1, y }, { x - 1, y }, { x, y + 1 }, { x, y - 1 } });
    }
    int worlds = 0;
    for (const cEdWorldEvent& event : map.m_Events) {
        for (const cEdWorldEventPage& page : event.m_Pages) {
            EXPECT_LT(page.m_nGraphic, MAP_EVENT_GRAPHIC_COUNT);
            if (page.m_nType != WORLD_EVENT_WORLD) continue;
            ++worlds;
            EXPECT_TRUE(seen[event.m_nY * map.m_nWidth + event.m_nX]) << event.m_strName;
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
