#include "model/EdValInfo.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateReport("Report_Test.txt");
        CreateDirectoryA("data", nullptr);
    }
    // The flag is global, so leaving it set would change how later tests load strings.
    void TearDown() override { g_bStripCR = false; }
    TestFolder m_Folder;
};

} // namespace

TEST_F(ProjectFile, CommonNamesStartEmptyAndAreWritten)
{
    cVector<cEdValInfo> names;
    ProjectFileResult result = LoadCommonValInfo(names);
    EXPECT_EQ(result.source, FileSource::BUILT_IN);
    EXPECT_EQ(names.size(), 256u);
    ByteWriter expected;
    expected.U32(616).U32(256);
    // An empty name is one string with a stored length of 1 and no bytes after it.
    for (int i = 0; i < 256; ++i) expected.U32(0).U32(1).U32(1);
    EXPECT_EQ(ReadFileBytes("data\\GValInfo.dat"), expected.Bytes());
}

TEST_F(ProjectFile, ANamesFileIsNotPaddedAndLosesCarriageReturnsInTheGame)
{
    ByteWriter w;
    // Version 300 with 10 entries: padding to 256 would show in the size, a rewrite as version 616
    // in the bytes.
    w.U32(300).U32(10);
    for (int i = 0; i < 10; ++i) w.U32(0).U32(1).Str(i == 3 ? "a\r\nb" : "n");
    ASSERT_TRUE(w.SaveTo("data\\GValInfo.dat"));
    cVector<cEdValInfo> names;
    EXPECT_EQ(LoadCommonValInfo(names).source, FileSource::DATA);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names[3].m_strName, "a\r\nb");
    EXPECT_EQ(ReadFileBytes("data\\GValInfo.dat"), w.Bytes());      // read from data\: not rewritten
    g_bStripCR = true;
    ASSERT_TRUE(LoadValInfoList(names, "data\\GValInfo.dat"));
    EXPECT_EQ(names[3].m_strName, "a\nb");
}

TEST_F(ProjectFile, TheFactoryCopyIsUsedAndCopiedWhenDataHasNone)
{
    CreateDirectoryA("default", nullptr);
    cVector<cEdValInfo> factory(3);
    factory[1].m_strName = "コイン";
    ASSERT_TRUE(SaveList(factory, "default\\GValInfo.dat"));
    cVector<cEdValInfo> names;
    ProjectFileResult result = LoadCommonValInfo(names);
    EXPECT_EQ(result.source, FileSource::FACTORY);
    EXPECT_EQ(result.strPath, "default\\GValInfo.dat");
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(ReadFileBytes("data\\GValInfo.dat"), ReadFileBytes("default\\GValInfo.dat"));
}

TEST_F(ProjectFile, ADamagedFileIsNeitherReplacedNorUsed)
{
    CreateDirectoryA("default", nullptr);
    cVector<cEdValInfo> factory(3);
    ASSERT_TRUE(SaveList(factory, "default\\GValInfo.dat"));
    ByteWriter broken;
    // The header promises two entries, but the first name claims 50 bytes and only one follows, so
    // the read runs out of data.
    broken.U32(616).U32(2).U32(0).U32(1).U32(50).Raw("x", 1);
    ASSERT_TRUE(broken.SaveTo("data\\GValInfo.dat"));
    cVector<cEdValInfo> names(2);
    names[0].m_strName = "before";
    ProjectFileResult result = LoadCommonValInfo(names);
    EXPECT_EQ(result.source, FileSource::REFUSED);
    EXPECT_EQ(result.strPath, "data\\GValInfo.dat");
    // A refused load must leave the caller's list as it was.
    EXPECT_EQ(names[0].m_strName, "before");
    EXPECT_EQ(ReadFileBytes("data\\GValInfo.dat"), broken.Bytes());
    EXPECT_NE(DamagedFileText(result.strPath).find("data\\GValInfo.dat"), std::string::npos);
}
