// Both programs started as a user would: they write their report log, take their single-instance
// mutex, open their window and end cleanly when it is closed.
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

namespace {

std::string s_strGame, s_strEditor;

class Program {
public:
    explicit Program(const std::string& exe, const char* boxAnswer = nullptr)
    {
        _putenv(boxAnswer ? (std::string("VORNELDA_BOX_ANSWER=") + boxAnswer).c_str() : "VORNELDA_BOX_ANSWER=");
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        std::string cmd = "\"" + exe + "\"";
        m_bStarted = CreateProcessA(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &m_pi);
        _putenv("VORNELDA_BOX_ANSWER=");
    }
    ~Program()
    {
        if (!m_bStarted) return;
        if (WaitForSingleObject(m_pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_pi.hProcess, 1);
        CloseHandle(m_pi.hProcess);
        CloseHandle(m_pi.hThread);
    }
    bool Started() const { return m_bStarted; }

    // The top-level window of class Vornelda that this process owns.
    HWND WaitForWindow(DWORD timeoutMs = 30000)
    {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < timeoutMs) {
            HWND found = FindOwnWindow();
            if (found) return found;
            if (WaitForSingleObject(m_pi.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
        }
        return nullptr;
    }
    // Exit code once the process has ended; -1 when it is still running after the wait.
    int WaitForExit(DWORD timeoutMs = 15000)
    {
        if (WaitForSingleObject(m_pi.hProcess, timeoutMs) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(m_pi.hProcess, &code);
        return (int)code;
    }

private:
    HWND FindOwnWindow()
    {
        struct Search { DWORD pid; HWND found; } search = { m_pi.dwProcessId, nullptr };
        EnumWindows([](HWND hWnd, LPARAM lParam) -> BOOL {
            Search* s = (Search*)lParam;
            DWORD pid = 0;
            GetWindowThreadProcessId(hWnd, &pid);
            char cls[64];
            if (pid == s->pid && GetClassNameA(hWnd, cls, sizeof(cls)) && strcmp(cls, "Vornelda") == 0) {
                s->found = hWnd;
                return FALSE;
            }
            return TRUE;
        }, (LPARAM)&search);
        return search.found;
    }

    PROCESS_INFORMATION m_pi = {};
    bool                m_bStarted = false;
};

void ExpectReportStart(const char* report)
{
    std::string text = ReadFileText(report);
    EXPECT_EQ(text.rfind("App : ver 616\r\nOS : ", 0), 0u) << text;
    EXPECT_NE(text.find("HD Free : "), std::string::npos) << text;
}

} // namespace

TEST(Programs, GameStartsWritesItsReportAndEndsWhenClosed)
{
    TestFolder folder;
    Program game(s_strGame);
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
    Program first(s_strGame);
    ASSERT_NE(first.WaitForWindow(), nullptr);

    Program declined(s_strGame, "no");
    EXPECT_EQ(declined.WaitForExit(), 0);
    EXPECT_EQ(first.WaitForExit(0), -1);             // still running

    Program second(s_strGame, "yes");
    EXPECT_EQ(first.WaitForExit(), 0);               // ended by the second start
    HWND hWnd = second.WaitForWindow();
    ASSERT_NE(hWnd, nullptr);
    EXPECT_NE(ReadFileText("Report_Game.txt").find("MessageBox [二重起動]"), std::string::npos);
    PostMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(second.WaitForExit(), 0);
}

TEST(Programs, GameCarriesItsIdentifyingString)
{
    HMODULE module = LoadLibraryExA(s_strGame.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    char text[16] = {};
    EXPECT_GT(LoadStringA(module, 1, text, sizeof(text)), 0);
    EXPECT_STREQ(text, "GAME");
    FreeLibrary(module);
}

TEST(Programs, EditorStartsOnceAndEndsWhenClosed)
{
    TestFolder folder;
    Program editor(s_strEditor);
    HWND hWnd = editor.WaitForWindow();
    ASSERT_NE(hWnd, nullptr);
    ExpectReportStart("Report_Editor.txt");

    Program second(s_strEditor, "yes");
    EXPECT_EQ(second.WaitForExit(), 0);
    EXPECT_NE(ReadFileText("Report_Editor.txt").find("MessageBox [二重起動] 既に起動しています"), std::string::npos);

    PostMessageA(hWnd, WM_CLOSE, 0, 0);
    EXPECT_EQ(editor.WaitForExit(), 0);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: e2e_tests game.exe editor.exe\n");
        return 2;
    }
    s_strGame = ToWindowsPath(argv[1]);
    s_strEditor = ToWindowsPath(argv[2]);
    return RUN_ALL_TESTS();
}
