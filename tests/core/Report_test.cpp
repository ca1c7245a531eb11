/*
 * Exercises the report log, the debug log, the message boxes and the system queries, mostly by
 * writing into a TestFolder and comparing the text read back. CreateReport picks the file that
 * later report lines are appended to, and SetECLog switches the debug log and names its file. An
 * environment variable answers the boxes in place of a person. That variable and the debug switch
 * outlast a test, so a test that turns them on puts them back at its end.
 */
#include "core/Report.h"
#include "tests/support/MainWindowProbe.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

// Counts line feeds, so a CR LF pair is one line and a last line without an ending is not counted.
int CountLines(const std::string& text)
{
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

} // namespace

TEST(Report, CreateEmptiesAndWritesAppend)
{
    TestFolder folder;
    WriteFileText("Report_Test.txt", "old content\n");
    ASSERT_TRUE(CreateReport("Report_Test.txt"));
    EXPECT_EQ(ReadFileText("Report_Test.txt"), "");
    EXPECT_TRUE(WriteReport("App : ver %s", "616"));
    EXPECT_TRUE(WriteReport("%d%%", 50));
    // Text mode: each line ends with CR LF on disk.
    EXPECT_EQ(ReadFileText("Report_Test.txt"), "App : ver 616\r\n50%\r\n");
}

// Writing never brings a deleted report back: only CreateReport makes the file, and it does not
// make a missing folder for it.
TEST(Report, WriteToAMissingFileFailsQuietly)
{
    TestFolder folder;
    ASSERT_TRUE(CreateReport("Report_Test.txt"));
    DeleteFileA("Report_Test.txt");
    EXPECT_FALSE(WriteReport("line"));
    EXPECT_FALSE(WriteSystemReport());
    EXPECT_FALSE(CreateReport("no_such_folder\\Report.txt"));
}

TEST(Report, DebugLogStaysSilentWhenOff)
{
    TestFolder folder;
    SetECLog(0, "EC_Test.txt");
    EXPECT_FALSE(WriteEC("a"));
    EXPECT_FALSE(WriteECF("%s", "b"));
    // Switched off, the box function returns 0, which is no button's id, so a caller can tell that
    // no box was shown.
    EXPECT_EQ(ErrorBoxECF("never shown"), 0);
    // This value from GetFileAttributesA means there is no such file: the silent calls did not
    // even create an empty one.
    EXPECT_EQ(GetFileAttributesA("EC_Test.txt"), INVALID_FILE_ATTRIBUTES);

    // Switched on, the first write of the run empties the file and later ones append.
    WriteFileText("EC_Test.txt", "stale\n");
    SetECLog(1, "EC_Test.txt");
    EXPECT_TRUE(WriteEC("first"));
    EXPECT_TRUE(WriteECF("second %d", 2));
    EXPECT_EQ(ReadFileText("EC_Test.txt"), "first\r\nsecond 2\r\n");
    // and the debug boxes are shown.
    ASSERT_TRUE(CreateReport("Report_Test.txt"));
    // The variable stays set only around the call; assigning it an empty value removes it again.
    _putenv("VORNELDA_BOX_ANSWER=yes");
    EXPECT_EQ(ErrorBoxECF("shown %d", 3), IDOK);
    _putenv("VORNELDA_BOX_ANSWER=");
    EXPECT_EQ(ReadFileText("Report_Test.txt"), "MessageBox [エラー] shown 3\r\n");
    SetECLog(0, "EC_Test.txt");
}

// The text arrives as an argument and must come out untouched. If either log used the finished
// line as a format again, its %s and %n would be taken for conversions that have no arguments.
TEST(Report, ReportAndECWritesTextAsItStands)
{
    TestFolder folder;
    ASSERT_TRUE(CreateReport("Report_Test.txt"));
    const char* fileText = "100% %s %n";
    EXPECT_TRUE(WriteReportAndEC("%s", fileText));
    EXPECT_EQ(ReadFileText("Report_Test.txt"), "100% %s %n\r\n");
}

TEST(Report, ResourceShortageClosesTheMainWindowWithoutABox)
{
    TestFolder folder;
    SetECLog(0, "EC_Test.txt");
    // The probe has to exist before the call, so that the request to close has a main window to
    // reach.
    MainWindowProbe probe;
    ResourceShortage();
    EXPECT_TRUE(probe.TakeClose());
}

TEST(Report, OutOfMemoryReportsShowsItsBoxAndClosesTheMainWindow)
{
    TestFolder folder;
    ASSERT_TRUE(CreateReport("Report_Test.txt"));
    _putenv("VORNELDA_BOX_ANSWER=yes");
    MainWindowProbe probe;
    OutOfMemory();
    _putenv("VORNELDA_BOX_ANSWER=");
    EXPECT_TRUE(probe.TakeClose());
    // The message appears twice: once as a report line of its own and once in the log entry of the
    // box that shows it.
    EXPECT_EQ(ReadFileText("Report_Test.txt"), "メモリが不足しています！\r\nMessageBox [エラー] メモリが不足しています！\r\n");
}

TEST(Report, SystemReportHasItsSevenLines)
{
    TestFolder folder;
    ASSERT_TRUE(CreateReport("Report_Test.txt"));
    ASSERT_TRUE(WriteSystemReport());
    std::string text = ReadFileText("Report_Test.txt");
    EXPECT_EQ(CountLines(text), 7);
    // Each prefix is looked for anywhere in the text, so together with the count of seven this
    // checks the set of lines but not their order.
    for (const char* prefix : { "OS : ", "CPU : ", "Mem Total : ", "Mem Free : ", "Vir Total : ", "Vir Free : ",
                                "HD Free : " })
        EXPECT_NE(text.find(prefix), std::string::npos) << prefix;
    EXPECT_NE(text.find("MB\r\n"), std::string::npos);
}

TEST(Report, LinesWrittenWhileTheSystemReportIsMeasuredFollowIt)
{
    TestFolder folder;
    ASSERT_TRUE(CreateReport("Report_Test.txt"));
    WriteReport("App : ver 616");
    // From here until the flush, the system lines are still being gathered and other report lines
    // wait behind them.
    ASSERT_TRUE(BeginSystemReport());
    // The start-up goes on meanwhile: its lines are held back, not waited for.
    WriteReport("Device HAL-HARD");
    WriteReport("held");
    WriteReportBlock("Mode : Window\nBpp : 32\n");
    // After the flush the file holds the system lines followed by the held ones in the order they
    // were written, so it can be read.
    FlushReportPrelude();
    std::string text = ReadFileText("Report_Test.txt");
    size_t device = text.find("Device HAL-HARD"), free = text.find("HD Free : ");
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test of the beginning: the line written before the measurement stays first and the system
    // lines follow it directly.
    EXPECT_EQ(text.rfind("App : ver 616\r\nOS : ", 0), 0u) << text;
    ASSERT_NE(free, std::string::npos) << text;
    EXPECT_LT(free, device) << text;
    EXPECT_NE(text.find("Device HAL-HARD\r\nheld\r\nMode : Window\r\nBpp : 32\r\n"), std::string::npos) << text;
    WriteReport("after");
    // The old length is where the new text starts, so this sees only what was appended: after the
    // flush a line goes to the file at once.
    EXPECT_EQ(ReadFileText("Report_Test.txt").substr(text.size()), "after\r\n");
}

TEST(Report, DiskFreeIsCappedAt2GB)
{
    DWORD free = GetDiskFreeBytes(nullptr);
    // 2147483647 is the largest signed 32-bit number, so the result stays positive even where a
    // caller keeps it in an int.
    EXPECT_LE(free, 2147483647u);
    EXPECT_EQ(GetDiskFreeBytes("Q:\\no\\such\\drive\\"), 0u);
}

// Several numbers have more than one name in the Windows headers, such as 256 for WM_KEYFIRST and
// WM_KEYDOWN, and the cases fix which one is given. A number without a name comes back as decimal
// text, as 1025 does.
TEST(Report, MessageNames)
{
    struct Case { UINT msg; const char* name; } cases[] = {
        { 0, "WM_NULL" },
        { 15, "WM_PAINT" },
        { 256, "WM_KEYFIRST" },
        { 271, "WM_IME_COMPOSITION" },
        { 512, "WM_MOUSEFIRST" },
        { 911, "WM_PENWINLAST" },
        { 1024, "WM_USER" },
        { 1025, "1025" },
        { 32768, "WM_APP" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msg);
        EXPECT_STREQ(GetMessageName(c.msg), c.name);
    }
}

// The major number decides first and the minor only on a tie. On a system 10.0, asking for 9.99 or
// 10.0 succeeds, while 10.1 and 11.0 fail.
TEST(Report, OsVersionComparison)
{
    int major = 0, minor = 0;
    char name[256];
    GetOsName(name, &major, &minor);
    EXPECT_NE(std::string(name).find(" PID "), std::string::npos);
    EXPECT_TRUE(IsOsVersionAtLeast(major, minor));
    EXPECT_TRUE(IsOsVersionAtLeast(major - 1, 99));
    EXPECT_FALSE(IsOsVersionAtLeast(major, minor + 1));
    EXPECT_FALSE(IsOsVersionAtLeast(major + 1, 0));
}

TEST(Report, FormatCutsAtTheBufferEnd)
{
    std::string s;
    std::string longText(6000, 'x');
    FormatString(s, "%s", longText.c_str());
    // 6000 characters are cut to 5119, which with the terminating null makes 5120 bytes.
    EXPECT_EQ(s.size(), 5119u);
}

TEST(Report, BoxesAreAnsweredAndLoggedInTestRuns)
{
    TestFolder folder;
    ASSERT_TRUE(CreateReport("Report_Test.txt"));
    _putenv("VORNELDA_BOX_ANSWER=no");
    EXPECT_EQ(ShowMessageBox("質問", "確認", MB_YESNO), IDNO);
    _putenv("VORNELDA_BOX_ANSWER=yes");
    EXPECT_EQ(ShowMessageBox("質問", "確認", MB_YESNO), IDYES);
    EXPECT_TRUE(ConfirmExit(nullptr));
    _putenv("VORNELDA_BOX_ANSWER=no");
    EXPECT_FALSE(ConfirmExit(nullptr));
    _putenv("VORNELDA_BOX_ANSWER=yes");
    // A box with only an OK button turns the answer "yes" into IDOK, not IDYES.
    EXPECT_EQ(ErrorBoxF("%s が読み込めません！", "a.bmp"), IDOK);
    _putenv("VORNELDA_BOX_ANSWER=");
    EXPECT_NE(ReadFileText("Report_Test.txt").find("MessageBox [エラー] a.bmp が読み込めません！"), std::string::npos);
    EXPECT_NE(ReadFileText("Report_Test.txt").find("MessageBox [終了確認] 終了しますか？"), std::string::npos);
}
