/*
 * Checks where a project record comes from when it is loaded. The file in data is tried first; if
 * it is missing, the factory copy in default is used, and failing that the built-in content. In
 * the last two cases the record is also written to data, so the next load finds it there. A file
 * that exists but is damaged, newer or unreadable is refused: it stays as it is, and the record is
 * left with its built-in content.
 */
#include "model/ProjectFiles.h"
#include "model/EdSystem.h"
#include "model/EdWorldMap.h"
#include "model/EdCommonPalette.h"
#include "model/PrjOption.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

// The folder member is constructed before SetUp runs, so the report and the two folders are
// created after it. The report has to exist because a failed write is looked up in it.
class ProjectRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateReport("Report_Test.txt");
        MakeFolders("data");
        MakeFolders("default");
    }
    TestFolder m_Folder;
};

} // namespace

TEST_F(ProjectRecord, BuiltInContentIsWrittenToDataAtItsLayoutSize)
{
    cEdSystem sys;
    // A value other than the built-in 40 shows that loading resets the record instead of keeping
    // what the caller had in it.
    sys.m_nWorldCount = 3;
    ProjectFileResult result = LoadProjectRecord(sys, PATH_SYSTEM);
    EXPECT_EQ(result.source, FileSource::BUILT_IN);
    EXPECT_FALSE(result.bWriteFailed);
    EXPECT_EQ(sys.m_nWorldCount, 40);
    cEdSystem builtIn;
    EXPECT_EQ(ReadFileBytes("data\\System.dat"), WriteRecordBytes(builtIn));

    cEdWorldMap map;
    EXPECT_EQ(LoadProjectRecord(map, PATH_WORLD_MAP).source, FileSource::BUILT_IN);
    EXPECT_EQ(ReadFileBytes("data\\WorldMap.dat").size(), 2452u);

    // The common palette is written with its blank entry and the default entry of each list.
    cEdCommonPalette palette;
    palette.m_vItem.resize(5);
    EXPECT_EQ(LoadProjectRecord(palette, PATH_COMMON_PALETTE).source, FileSource::BUILT_IN);
    // The five items set before are gone; what remains is the blank entry 0 and one default entry.
    EXPECT_EQ(palette.m_vItem.size(), 2u);
    cEdCommonPalette builtInPalette;
    EXPECT_EQ(ReadFileBytes("data\\CommonPalette.cplt4"), WriteRecordBytes(builtInPalette));
    cPrjOption options, builtInOptions;
    EXPECT_EQ(LoadProjectRecord(options, PATH_PRJ_OPTION).source, FileSource::BUILT_IN);
    EXPECT_EQ(ReadFileBytes("data\\PrjOption.dat"), WriteRecordBytes(builtInOptions));
}

TEST_F(ProjectRecord, TheFactoryCopyIsReadAndWrittenToDataAtTheCurrentVersion)
{
    cEdWorldMap factory;
    factory.SetSize(30, 20);
    ASSERT_TRUE(factory.SaveToFile("default\\WorldMap.dat"));
    std::vector<uint8_t> bytes = ReadFileBytes("default\\WorldMap.dat");
    bytes[0] = 250 & 0xFF;                                  // an older factory copy
    // 616 is stored as 0x68, 0x02. The second byte has to be cleared as well, or the version would
    // read as 762 instead of 250.
    bytes[1] = 0;
    ByteWriter().Append(bytes).SaveTo("default\\WorldMap.dat");

    cEdWorldMap map;
    ProjectFileResult result = LoadProjectRecord(map, PATH_WORLD_MAP);
    EXPECT_EQ(result.source, FileSource::FACTORY);
    EXPECT_EQ(map.m_nWidth, 30);
    std::vector<uint8_t> data = ReadFileBytes("data\\WorldMap.dat");
    ASSERT_GE(data.size(), 4u);
    // The version is stored low byte first: 0x68 + 0x02 * 256 = 616. The copy in data is thus
    // rewritten, not a byte copy of the factory file.
    EXPECT_EQ(data[0] | data[1] << 8, 616);

    cEdWorldMap again;
    // The width 30 can now only come from the file that the first load wrote.
    again.SetSize(50, 50);
    EXPECT_EQ(LoadProjectRecord(again, PATH_WORLD_MAP).source, FileSource::DATA);
    EXPECT_EQ(again.m_nWidth, 30);
}

TEST_F(ProjectRecord, ADamagedFileLeavesTheBuiltInContentAndIsKept)
{
    ByteWriter broken;
    // The header announces 36 values but only one follows, so the file ends too early.
    broken.U32(616).U32(36).S32(1);
    ASSERT_TRUE(broken.SaveTo("data\\System.dat"));
    cEdSystem factory;
    // A valid factory copy with its own title would give itself away if loading fell back to it.
    factory.m_strTitle = "factory";
    ASSERT_TRUE(factory.SaveToFile("default\\System.dat"));

    cEdSystem sys;
    ProjectFileResult result = LoadProjectRecord(sys, PATH_SYSTEM);
    EXPECT_EQ(result.source, FileSource::REFUSED);
    EXPECT_EQ(result.strPath, "data\\System.dat");
    EXPECT_EQ(sys.m_strTitle, "");
    EXPECT_EQ(sys.m_nScorePer1UP, 100);
    EXPECT_EQ(ReadFileBytes("data\\System.dat"), broken.Bytes());
}

TEST_F(ProjectRecord, AFailedWriteIsReported)
{
    // Without the folder the write has to fail. The record is still usable, so the source stays
    // built-in and the failure is reported separately.
    RemoveDirectoryA("data");
    cEdSystem sys;
    ProjectFileResult result = LoadProjectRecord(sys, PATH_SYSTEM);
    EXPECT_EQ(result.source, FileSource::BUILT_IN);
    EXPECT_TRUE(result.bWriteFailed);
    EXPECT_NE(ReadFileText("Report_Test.txt").find("data\\System.dat"), std::string::npos);
    EXPECT_NE(SaveFailedText(result.strPath).find("data\\System.dat"), std::string::npos);
}

// Only a missing file falls back to default\ and is written: any other file stays as it is.
TEST_F(ProjectRecord, AFileThatCannotBeReadOrIsNewerIsRefusedAndKept)
{
    cEdSystem factory;
    factory.m_strTitle = "factory";
    ASSERT_TRUE(factory.SaveToFile("default\\System.dat"));
    std::vector<uint8_t> whole = WriteRecordBytes(factory);
    // Each make function puts its obstacle at the data path; expected is the reason the load has
    // to give.
    struct Case {
        const char* what;
        FileLoad expected;
        std::function<void()> make;
    } cases[] = {
        { "a folder in its place", FileLoad::UNREADABLE, [] { CreateDirectoryA("data\\System.dat", nullptr); } },
        { "over the size limit", FileLoad::UNREADABLE, [] {
              HANDLE h = CreateFileA("data\\System.dat", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
              LARGE_INTEGER size;
              size.QuadPart = (LONGLONG)MAX_DATA_FILE_SIZE + 1;
              // Moving the file pointer and setting the end there gives a file one byte over the
              // limit without writing its contents.
              SetFilePointerEx(h, size, nullptr, FILE_BEGIN);
              SetEndOfFile(h);
              CloseHandle(h);
          } },
        { "newer", FileLoad::NEWER, [&whole] {
              std::vector<uint8_t> bytes = whole;
              // 617 is 0x0269, so against 616 only the low byte changes and the high byte can
              // stay.
              bytes[0] = 617 & 0xFF;
              ByteWriter().Append(bytes).SaveTo("data\\System.dat");
          } },
        { "negative version", FileLoad::NEWER, [&whole] {
              std::vector<uint8_t> bytes = whole;
              // This sets the top bit of the 4-byte version, which makes it negative as a signed
              // number. It is reported as newer, not as damaged.
              bytes[3] = 0x80;
              ByteWriter().Append(bytes).SaveTo("data\\System.dat");
          } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left a file or a folder, and each call removes only its own
        // kind, so both are needed.
        DeleteFileA("data\\System.dat");
        RemoveDirectoryA("data\\System.dat");
        c.make();
        std::vector<uint8_t> before = ReadFileBytes("data\\System.dat");
        cEdSystem sys;
        ProjectFileResult result = LoadProjectRecord(sys, PATH_SYSTEM);
        EXPECT_EQ(result.source, FileSource::REFUSED);
        EXPECT_EQ(result.load, c.expected);
        EXPECT_EQ(result.strPath, "data\\System.dat");
        EXPECT_EQ(sys.m_strTitle, "");                      // not the factory copy
        EXPECT_EQ(ReadFileBytes("data\\System.dat"), before);
        EXPECT_NE(FileLoadText(result.strPath, result.load).find("data\\System.dat"), std::string::npos);
    }
    DeleteFileA("data\\System.dat");
    RemoveDirectoryA("data\\System.dat");

    // A file held open by another program without sharing cannot be read either.
    ASSERT_TRUE(ByteWriter().Append(whole).SaveTo("data\\System.dat"));
    // A share mode of 0 makes other attempts to open the file fail for as long as this handle is
    // open.
    HANDLE locked = CreateFileA("data\\System.dat", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    cEdSystem sys;
    ProjectFileResult result = LoadProjectRecord(sys, PATH_SYSTEM);
    // Closed before the file is read again below; otherwise the comparison itself could not open
    // it.
    CloseHandle(locked);
    EXPECT_EQ(result.source, FileSource::REFUSED);
    EXPECT_EQ(result.load, FileLoad::UNREADABLE);
    EXPECT_EQ(ReadFileBytes("data\\System.dat"), whole);

    // The texts of the reasons differ from the damaged file's.
    for (FileLoad status : { FileLoad::UNREADABLE, FileLoad::NEWER })
        EXPECT_NE(FileLoadText("x", status), DamagedFileText("x"));
}
