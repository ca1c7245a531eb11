// Test entry: the last two arguments name the generated sample and tour projects (Linux paths
// from ctest).
#include "tests/sample/SampleTestMain.h"
#include "tests/support/TestFolder.h"
#include "tools/samplegen/ProjectData.h"
#include "game/data/GameDatabase.h"
#include "game/data/PlayStage.h"
#include "game/data/ReplayData.h"
#include "game/data/StageLoad.h"
#include "model/ProjectRefs.h"
#include <gtest/gtest.h>

// Holds the two project folders and the set-up that the play tests share. main fills the folders
// from the last two arguments before any test runs. A test then loads a stage, which registers the
// global database and the common palette with the record checks, and must call ReleaseSampleStage
// when done, or the next test starts with them still registered.
std::string g_strSampleFolder;
std::string g_strTourFolder;

void LoadProjectStage(const std::string& folder, void (*fill)(cEdDatabase&), const char* stage,
                      cEdCommonPalette& common, cPlayStage& play)
{
    fill(g_Database);
    SetCheckDatabase(&g_Database);
    FileLoad status = FileLoad::MISSING;
    common.LoadFromFile((folder + "\\data\\CommonPalette.cplt4").c_str(), &status);
    // A failed ASSERT returns from this function alone, so callers have to look at HasFatalFailure
    // before they play the stage.
    ASSERT_EQ(status, FileLoad::OK);
    RegisterGamePalettes(common.Lists());
    play.LoadFromFile((folder + "\\" + stage).c_str(), &status);
    ASSERT_EQ(status, FileLoad::OK) << stage;
}

void LoadSampleStage(int stage, cEdCommonPalette& common, cPlayStage& play)
{
    LoadProjectStage(g_strSampleFolder, FillSampleDatabase, SampleStagePaths[stage], common, play);
}

void StoreAndReadBack(cReplayData& replay, cReplayData& stored)
{
    cDataStream out;
    ASSERT_TRUE(replay.Write(out));
    cDataStream in(out.Bytes());
    in.SetVersion(616);
    ASSERT_TRUE(stored.Read(in));
    stored.Rewind();
}

void ReleaseSampleStage()
{
    ClearCheckPalettes();
    SetCheckDatabase(nullptr);
    g_Database.SetDefault();
}

int main(int argc, char** argv)
{
    // Runs first because it removes the test library's own options from argv.
    testing::InitGoogleTest(&argc, argv);
    if (argc > 2) {
        g_strSampleFolder = ToWindowsPath(argv[argc - 2]);
        g_strTourFolder = ToWindowsPath(argv[argc - 1]);
    }
    return RUN_ALL_TESTS();
}
