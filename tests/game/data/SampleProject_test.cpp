// The sample project the build generates, read the way the game reads a project.
#include "core/MidiFile.h"
#include "core/Path.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameGlobals.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

// Makes the sample project the current folder for the test; skips when there is none.
class SampleProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* folder = getenv("VORNELDA_SAMPLE_FOLDER");
        if (!folder || !folder[0]) GTEST_SKIP() << "no sample project";
        char previous[MAX_PATH];
        GetCurrentDirectoryA(sizeof(previous), previous);
        m_strPrevious = previous;
        ASSERT_TRUE(SetCurrentDirectoryA(ToWindowsPath(folder).c_str()));
    }
    void TearDown() override
    {
        if (!m_strPrevious.empty()) SetCurrentDirectoryA(m_strPrevious.c_str());
    }
    std::string m_strPrevious;
};

} // namespace

TEST_F(SampleProject, TheGameLoadsItsDatabaseAndBuildsItsTables)
{
    cEdDatabase database;
    ASSERT_TRUE(LoadGameDatabase(database));
    cVector<cAnime> animes, effects;
    BuildAnimeFrameTables(animes, database);
    BuildEffectFrameTables(effects, database);
    ASSERT_EQ(animes.Count(), database.m_vAnime.Count());
    ASSERT_EQ(effects.Count(), database.m_vEffect.Count());
    for (const cAnime& steps : animes) EXPECT_GE(steps.Count(), 1);
    EXPECT_EQ(database.m_vCharaEffect[0].m_nKind, 0);
}

TEST_F(SampleProject, ItsMusicFilesAreStandardMidiFiles)
{
    cVector<std::string> files;
    ASSERT_TRUE(ListFiles(files, "bgm", "mid"));
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        cMidiFile midi(file.c_str());
        EXPECT_TRUE(midi.HasImage());
    }
}

TEST_F(SampleProject, ItHasTheBitmapsOfTheSystemBitmapTable)
{
    for (int row = 0; row < SYSTEM_BITMAP_COUNT; ++row) {
        const char* file = g_SystemBitmapTable[row].szFileName;
        // Blank surfaces have no file; the eight background rows name files outside bmp\ that the
        // sample does not hold.
        if (strcmp(file, "E") == 0 || (row >= SYSBMP_BACKGROUND1 && row < SYSBMP_BACKGROUND1 + 8)) continue;
        EXPECT_TRUE(FileExists(file)) << row << " " << file;
    }
}
