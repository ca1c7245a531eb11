/*
 * Pins the tables of paths, extensions and colour names by index, then runs CreateDefaultData
 * against folders that each test builds for itself. The answer to the confirmation box comes from
 * the environment variable VORNELDA_BOX_ANSWER, which is set before the call. The report file is
 * read afterwards to tell whether a box was shown. The variable belongs to the whole process, so
 * TearDown empties it to keep one test's answer out of the next.
 */
#include "model/ProjectPaths.h"
#include "core/Path.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

TEST(ProjectPaths, TablesInTheirStoredOrder)
{
    EXPECT_STREQ(ProjectPaths[PATH_DATA], "data\\");
    EXPECT_STREQ(ProjectPaths[PATH_EDIT_CONFIG], "e_data\\EditConfig.dat");
    EXPECT_STREQ(ProjectPaths[PATH_DB_ANIME_SET], "data\\database\\AnimeSet.dat");
    EXPECT_STREQ(ProjectPaths[PATH_DB_BGM_DEFAULT], "default\\database\\Bgm.dat");
    EXPECT_STREQ(ProjectPaths[PATH_CHALLENGE_STAGE_STEM], "data\\stg4\\c");
    EXPECT_STREQ(ProjectPaths[PATH_BOOT], "user_data\\Boot.dat");
    EXPECT_EQ(PROJECT_PATH_COUNT, 47);
    // Paths with a data\ and a default\ form come in pairs, the data\ form first.
    for (int i = PATH_PRJ_OPTION; i <= PATH_SYSTEM; i += 2)
        EXPECT_EQ(std::string(ProjectPaths[i]).replace(0, 4, "default"), ProjectPaths[i + 1]) << i;

    EXPECT_STREQ(FileExtensions[EXT_STAGE], "stg4");
    EXPECT_STREQ(FileExtensions[EXT_RANKING], "rkg");
    EXPECT_EQ(ColourNames.Count(), 10);
    EXPECT_STREQ(ColourNames.Text(9), "4色");
    // Index 9 is the last of the ten names; index 10 is one past the end and must give an empty
    // text.
    EXPECT_STREQ(ColourNames.Text(10), "");
}

class DefaultData : public ::testing::Test {
protected:
    void SetUp() override { CreateReport("Report_Test.txt"); }
    void TearDown() override { _putenv("VORNELDA_BOX_ANSWER="); }
    TestFolder m_Folder;
};

TEST_F(DefaultData, NothingIsAskedWhenDataExistsOrNothingCanBeCopied)
{
    _putenv("VORNELDA_BOX_ANSWER=yes");
    // The prepared answer is yes, so false cannot come from a refusal here.
    EXPECT_FALSE(CreateDefaultData(nullptr));          // neither folder
    CreateDirectoryA("data", nullptr);
    CreateDirectoryA("default", nullptr);
    EXPECT_TRUE(CreateDefaultData(nullptr));
    EXPECT_EQ(ReadFileText("Report_Test.txt"), "");     // no box was shown
}

TEST_F(DefaultData, TheFactoryFolderIsCopiedAfterAsking)
{
    MakeFolders("default\\database");
    MakeFolders("default\\stg4");
    WriteFileText("default\\System.dat", "sys");
    WriteFileText("default\\database\\Anime.dat", "anime");

    _putenv("VORNELDA_BOX_ANSWER=no");
    EXPECT_FALSE(CreateDefaultData(nullptr));
    // A refusal must not leave even an empty data folder: the test above shows that an existing
    // one makes the call return true without asking.
    EXPECT_FALSE(FolderExists("data"));

    _putenv("VORNELDA_BOX_ANSWER=yes");
    EXPECT_TRUE(CreateDefaultData(nullptr));
    EXPECT_EQ(ReadFileText("data\\System.dat"), "sys");
    EXPECT_EQ(ReadFileText("data\\database\\Anime.dat"), "anime");
    // The source stg4 folder holds no file, so this covers the copying of empty subfolders.
    EXPECT_TRUE(FolderExists("data\\stg4"));
    EXPECT_NE(ReadFileText("Report_Test.txt").find("デフォルトデータ作成の確認"), std::string::npos);
}
