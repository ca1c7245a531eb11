// Both programs started as a user would: they write their report log, take their single-instance
// mutex, open their window and end cleanly when it is closed.
#include "tests/e2e/Program.h"
#include "tests/support/GameProject.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

namespace {

// The system report is written once its clock measurement is over: the test waits for its last line.
void ExpectReportStart(const char* report)
{
    std::string text;
    for (DWORD start = GetTickCount(); GetTickCount() - start < 60000; Sleep(50)) {
        text = ReadFileText(report);
        if (text.find("HD Free : ") != std::string::npos) break;
    }
    EXPECT_EQ(text.rfind("App : ver 616\r\nOS : ", 0), 0u) << text;
    EXPECT_NE(text.find("HD Free : "), std::string::npos) << text;
}

} // namespace

TEST(Programs, GameStartsWritesItsReportAndEndsWhenClosed)
{
    TestFolder folder;
    ASSERT_TRUE(MakeTestProject(g_strSample, 0));
    Program game(g_strGame);
    ASSERT_TRUE(game.Started());
    HWND hWnd = game.WaitForWindow();
    ASSERT_NE(hWnd, nullptr);
    RECT client;
    GetClientRect(hWnd, &client);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    ExpectReportStart("Report_Game.txt");
    PostMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(Programs, ASecondGameCanEndTheRunningOne)
{
    TestFolder folder;
    ASSERT_TRUE(MakeTestProject(g_strSample, 0));
    Program first(g_strGame);
    ASSERT_NE(first.WaitForWindow(), nullptr);

    Program declined(g_strGame, "no");
    EXPECT_EQ(declined.WaitForExit(), 0);
    EXPECT_EQ(first.WaitForExit(0), -1);             // still running

    Program second(g_strGame, "yes");
    EXPECT_EQ(first.WaitForExit(), 0);               // ended by the second start
    HWND hWnd = second.WaitForWindow();
    ASSERT_NE(hWnd, nullptr);
    // The start-up's lines reach the report log once its system report has been measured.
    EXPECT_NE(WaitForReport("Report_Game.txt", "MessageBox [二重起動]"), "");
    PostMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(second.WaitForExit(), 0);
}

TEST(Programs, ASecondGameFromAnotherFolderCanEndTheRunningOne)
{
    TestFolder folder;
    ASSERT_TRUE(MakeTestProject(g_strSample, 0));
    // The same program in another folder (a copy the player made, another game of the kit).
    ASSERT_TRUE(CreateDirectoryA("copy", nullptr));
    std::string copy = folder.Path() + "\\copy\\game.exe";
    ASSERT_TRUE(CopyFileA(g_strGame.c_str(), copy.c_str(), FALSE));
    std::string vox = g_strGame.substr(0, g_strGame.find_last_of('\\') + 1) + "Vox.dll";
    CopyFileA(vox.c_str(), (folder.Path() + "\\copy\\Vox.dll").c_str(), FALSE);
    Program first(g_strGame);
    ASSERT_NE(first.WaitForWindow(), nullptr);

    Program second(copy, "yes");
    EXPECT_EQ(first.WaitForExit(), 0);               // ended by the second start
    HWND hWnd = second.WaitForWindow();
    ASSERT_NE(hWnd, nullptr);
    EXPECT_NE(WaitForReport("Report_Game.txt", "MessageBox [二重起動]"), "");
    std::string report = ReadFileText("Report_Game.txt");
    EXPECT_EQ(report.find("プログラムの終了に失敗しました"), std::string::npos) << report;
    PostMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(second.WaitForExit(), 0);
}

TEST(Programs, GameCarriesItsIdentifyingString)
{
    HMODULE module = LoadLibraryExA(g_strGame.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    char text[16] = {};
    EXPECT_GT(LoadStringA(module, 1, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "GAME");
    FreeLibrary(module);
}

TEST(Programs, EditorStartsOnceAndEndsWhenClosed)
{
    TestFolder folder;
    ASSERT_TRUE(MakeTestProject(g_strSample, 0));
    Program editor(g_strEditor, "yes");             // quitting asks first
    HWND hWnd = editor.WaitForWindow();
    ASSERT_NE(hWnd, nullptr);
    ExpectReportStart("Report_Editor.txt");

    Program second(g_strEditor, "yes");
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_NE(ReadFileText("Report_Editor.txt").find("MessageBox [二重起動] 既に起動しています"), std::string::npos);

    PostMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(editor.WaitForExit(), 0);
}

std::string g_strGame, g_strEditor, g_strSample;

std::string WaitForReport(const char* report, const char* text, DWORD timeoutMs)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(50)) {
        std::string content = ReadFileText(report);
        if (content.find(text) != std::string::npos) return content;
    }
    return std::string();
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 4) {
        fprintf(stderr, "usage: e2e_tests game.exe editor.exe sample-folder\n");
        return 2;
    }
    g_strGame = ToWindowsPath(argv[1]);
    g_strEditor = ToWindowsPath(argv[2]);
    g_strSample = ToWindowsPath(argv[3]);
    return RUN_ALL_TESTS();
}
