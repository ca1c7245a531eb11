// The game started on a project: test plays started as the editor starts them (the shell's open
// with SW_SHOW and a stage path) with the notices the game sends back, start-up failures with
// their messages and a clean exit, and the closing of a running game.
#include "tests/e2e/Program.h"
#include "tests/support/GameProject.h"
#include <gtest/gtest.h>
#include <shellapi.h>
#include <set>
#include <vector>

namespace {

// Stands in for the editor's frame window: class and title "Vornelda", every WM_COPYDATA noted.
class EditorStandIn {
public:
    struct Notice {
        ULONG_PTR dwData;
        int       nValue;
        HWND      hSender;
    };

    EditorStandIn()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "Vornelda";
        RegisterClassA(&wc);
        m_hWnd = CreateWindowExA(0, "Vornelda", "Vornelda", WS_POPUP, 9999, 9999, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        s_lpNotices = &m_vNotices;
    }
    ~EditorStandIn()
    {
        DestroyWindow(m_hWnd);
        s_lpNotices = nullptr;
    }

    // Starts the game as the editor's test play does.
    bool StartTestPlay(const std::string& arguments)
    {
        char folder[MAX_PATH];
        GetCurrentDirectoryA(sizeof(folder), folder);
        return (INT_PTR)ShellExecuteA(m_hWnd, "open", g_strGame.c_str(), arguments.c_str(), folder, SW_SHOW) > 32;
    }
    // Serves the queue until there are count notices or the time is over.
    const std::vector<Notice>& WaitForNotices(size_t count, DWORD timeoutMs = 60000)
    {
        for (DWORD start = GetTickCount(); m_vNotices.size() < count && GetTickCount() - start < timeoutMs;) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return m_vNotices;
    }
    // The game's main window: the window of the game's class.
    static HWND FindGameWindow()
    {
        HWND found = nullptr;
        EnumWindows([](HWND hWnd, LPARAM lParam) -> BOOL {
            char cls[32];
            GetClassNameA(hWnd, cls, sizeof(cls));
            if (strcmp(cls, "VorneldaGame") != 0) return TRUE;
            *(HWND*)lParam = hWnd;
            return FALSE;
        }, (LPARAM)&found);
        return found;
    }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_COPYDATA && s_lpNotices) {
            const COPYDATASTRUCT* cds = (const COPYDATASTRUCT*)lParam;
            int value = cds->cbData == sizeof(int) ? *(const int*)cds->lpData : -1;
            s_lpNotices->push_back(Notice{ cds->dwData, value, (HWND)wParam });
            return TRUE;
        }
        return DefWindowProcA(hWnd, msg, wParam, lParam);
    }

    static std::vector<Notice>* s_lpNotices;
    HWND                        m_hWnd;
    std::vector<Notice>         m_vNotices;
};
std::vector<EditorStandIn::Notice>* EditorStandIn::s_lpNotices;

// The height field of a bitmap file's header set to a value.
void SetBitmapHeight(const char* path, int32_t height)
{
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    if (bytes.size() < 26) return;
    memcpy(&bytes[22], &height, 4);
    FILE* fp = fopen(path, "wb");
    if (!fp) return;
    fwrite(bytes.data(), 1, bytes.size(), fp);
    fclose(fp);
}

// Waits until no game window exists any more.
bool WaitForGameEnd(DWORD timeoutMs = 60000)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(50))
        if (!EditorStandIn::FindGameWindow()) return true;
    return false;
}

} // namespace

TEST(Game, ATestPlayTellsTheEditorWhenItsWindowExistsAndWhenItEnds)
{
    TestFolder folder;
    ASSERT_TRUE(MakeTestProject(g_strSample, 0));
    EditorStandIn editor;
    ASSERT_TRUE(editor.StartTestPlay("data\\stg4\\Test.stg4"));
    auto notices = editor.WaitForNotices(1);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].dwData, 1u);
    EXPECT_EQ(notices[0].nValue, 1);
    HWND hGame = notices[0].hSender;
    ASSERT_TRUE(IsWindow(hGame));
    ASSERT_NE(WaitForReport("Report_Game.txt", "First frame"), "");
    PostMessageA(hGame, WM_CLOSE, 0, 0);
    notices = editor.WaitForNotices(2);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].dwData, 0u);
    EXPECT_EQ(notices[1].nValue, 1);             // destroyed normally
    EXPECT_TRUE(WaitForGameEnd());
    std::string report = ReadFileText("Report_Game.txt");
    EXPECT_EQ(report.find("terminated"), std::string::npos) << report;    // every thread ended by itself
    EXPECT_EQ(report.find("err "), std::string::npos) << report;
}

TEST(Game, AStartUpFailureInATestPlayEndsItWithNoticeZero)
{
    TestFolder folder;
    ASSERT_TRUE(MakeTestProject(g_strSample, 0));
    ASSERT_TRUE(DeleteFileA("data\\System.dat"));
    _putenv("VORNELDA_BOX_ANSWER=yes");
    EditorStandIn editor;
    bool started = editor.StartTestPlay("");
    _putenv("VORNELDA_BOX_ANSWER=");
    ASSERT_TRUE(started);
    auto notices = editor.WaitForNotices(2);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].dwData, 1u);
    EXPECT_EQ(notices[1].dwData, 0u);
    EXPECT_EQ(notices[1].nValue, 0);
    EXPECT_TRUE(WaitForGameEnd());
    EXPECT_NE(ReadFileText("Report_Game.txt").find("MessageBox [エラー] data\\System.dat の読み込みに失敗…"),
              std::string::npos);
}

TEST(Game, StartUpFailuresShowTheirMessageAndEndTheProgram)
{
    struct Case {
        const char* name;
        void (*prepare)();
        const char* message;            // the box the start-up shows
        bool runs;                      // the start-up goes on after it
    } cases[] = {
        { "no database", [] { DeleteFileA("data\\database\\Anime.dat"); }, "MessageBox [エラー] データベースの読み込みに失敗…", false },
        { "no world map", [] { DeleteFileA("data\\WorldMap.dat"); }, "MessageBox [エラー] data\\WorldMap.dat のロードに失敗！", false },
        { "System.ini without Exit", [] { WriteFileText("System.ini", "Direct3D=0\r\nWindowMode=1\r\n"); },
          "MessageBox [エラー] System.ini の読み込みに失敗しました！", false },
        { "24 bits", [] { WriteFileText("System.ini", "Direct3D=0\r\nWindowMode=1\r\nBpp=24\r\nExit\r\n"); },
          "MessageBox [エラー] 画面モードが不正です！\r\nSystem.iniと画面の設定を見直して下さい！", false },
        { "16 bits in a window", [] { WriteFileText("System.ini", "Direct3D=1\r\nWindowMode=1\r\nBpp=16\r\nExit\r\n"); },
          "MessageBox [エラー] 画面モードが不正です！\r\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！", false },
        // The virtual display has one mode and takes no other: full screen cannot start on it.
        { "full screen", [] { WriteFileText("System.ini", "Direct3D=0\r\nWindowMode=0\r\nBpp=32\r\nExit\r\n"); },
          "MessageBox [エラー] 画面の初期化に失敗しました！\r\nウインドウで起動するには、System.iniで「WindowMode=1」にして下さい。\r\n"
          "別の色数で起動するには、System.iniで「Bpp=16」にして下さい。\r\n"
          "Direct3Dで起動するには、System.iniで「Direct3D=1」にして下さい。", false },
        { "stage file missing", [] {}, "「data\\stg4\\None.stg4」の読み込みに失敗しました！", true },
        { "damaged palette", [] { SetBitmapHeight("bmp\\plt\\Palette.bmp", 0x10000000); },
          "MessageBox [エラー] bmp\\plt\\Palette.bmp の読み込みに失敗！", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        ASSERT_TRUE(MakeTestProject(g_strSample, 0));
        c.prepare();
        Program game(g_strGame, "yes", strcmp(c.name, "stage file missing") == 0 ? "data\\stg4\\None.stg4" : "");
        ASSERT_TRUE(game.Started());
        std::string report = WaitForReport("Report_Game.txt", c.message);
        EXPECT_NE(report, "") << ReadFileText("Report_Game.txt");
        if (c.runs) {
            // A missing stage of the command line is only noted: the title starts.
            EXPECT_NE(WaitForReport("Report_Game.txt", "First frame"), "");
            HWND hWnd = game.WaitForWindow();
            ASSERT_NE(hWnd, nullptr);
            PostMessageA(hWnd, WM_CLOSE, 0, 0);
        } else if (strcmp(c.name, "System.ini without Exit") == 0) {
            // The defaults are used and the game goes on; the built-in defaults ask for the
            // start-up dialog, whose cancel the box answer cannot reach: close it.
            ASSERT_NE(game.WaitForWindow(), nullptr);
            continue;
        }
        EXPECT_EQ(game.WaitForExit(60000), 0);
    }
}

TEST(Game, EscapeClosesTheGame)
{
    TestFolder folder;
    ASSERT_TRUE(MakeTestProject(g_strSample, 0));
    Program game(g_strGame);
    HWND hWnd = game.WaitForWindow();
    ASSERT_NE(hWnd, nullptr);
    ASSERT_NE(WaitForReport("Report_Game.txt", "First frame"), "");
    PostMessageA(hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(game.WaitForExit(), 0);
    EXPECT_EQ(ReadFileText("Report_Game.txt").find("terminated"), std::string::npos);
}

// Run by its own test entry, whose environment gives ALSA no device at all.
TEST(NoSoundDevice, TheGamePlaysWithoutSoundEffectsAndSaysSo)
{
    const char* lpConfig = getenv("ALSA_CONFIG_PATH");
    ASSERT_STREQ(lpConfig ? lpConfig : "", "/dev/null");
    TestFolder folder;
    ASSERT_TRUE(MakeTestProject(g_strSample, 0));
    Program game(g_strGame);
    HWND hWnd = game.WaitForWindow();
    ASSERT_NE(hWnd, nullptr);
    ASSERT_NE(WaitForReport("Report_Game.txt", "First frame"), "") << ReadFileText("Report_Game.txt");
    std::string report = ReadFileText("Report_Game.txt");
    EXPECT_NE(report.find("Sound : no sound device could be opened; the game plays without sound effects"),
              std::string::npos) << report;
    PostMessageA(hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(game.WaitForExit(), 0);
}

// Direct3D asked for by System.ini on a machine where it cannot start (Wine's Direct3D without a
// renderer): the game starts on DirectDraw instead, says so in the report log, shows its title
// and closes cleanly.
TEST(Game, WithoutDirect3DTheGameIsDrawnWithDirectDraw)
{
    TestFolder folder;
    ASSERT_TRUE(MakeTestProject(g_strSample, 1));
    _putenv("WINE_D3D_CONFIG=renderer=no3d");
    Program game(g_strGame);
    _putenv("WINE_D3D_CONFIG=");
    HWND hWnd = game.WaitForWindow();
    ASSERT_NE(hWnd, nullptr);
    ASSERT_NE(WaitForReport("Report_Game.txt", "First frame"), "") << ReadFileText("Report_Game.txt");
    std::string report = ReadFileText("Report_Game.txt");
    EXPECT_NE(report.find("Display : Direct3D could not be started; the game is drawn with DirectDraw"), std::string::npos)
        << report;
    EXPECT_NE(report.find("VRAM Total : "), std::string::npos) << report;      // DirectDraw's display report
    // The title is on the screen: the window's client area holds a picture, not one colour.
    bool drawn = false;
    for (DWORD start = GetTickCount(); !drawn && GetTickCount() - start < 30000; Sleep(100)) {
        HDC hDC = GetDC(hWnd);
        std::set<COLORREF> colours;
        for (int y = 20; y < 480; y += 23)
            for (int x = 20; x < 640; x += 31) colours.insert(GetPixel(hDC, x, y));
        ReleaseDC(hWnd, hDC);
        drawn = colours.size() > 4;
    }
    EXPECT_TRUE(drawn);
    PostMessageA(hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(game.WaitForExit(), 0);
}

TEST(Game, ARefusedStageEndsTheGameInOrderEveryTime)
{
    // Two of its fields hold values the reader refuses; an exit after it once ended in a crash.
    TestFolder folder;
    ASSERT_TRUE(MakeTestProject(g_strSample, 0));
    std::string fixture = ToWindowsPath(E2E_FIXTURES "/stage-refused.stg4_616");
    ASSERT_TRUE(CopyFileA(fixture.c_str(), "data\\stg4\\Refused.stg4_616", FALSE));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Program game(g_strGame, "yes", "data\\stg4\\Refused.stg4_616");
        ASSERT_TRUE(game.Started());
        EXPECT_EQ(game.WaitForExit(60000), 0);
        std::string report = ReadFileText("Report_Game.txt");
        EXPECT_NE(report.find("MessageBox [エラー] ステージファイル data\\stg4\\Refused.stg4_616 "), std::string::npos)
            << report;
        EXPECT_NE(report.find("Font16 : "), std::string::npos) << report;        // the shutdown ran to its end
        EXPECT_EQ(report.find("terminated"), std::string::npos) << report;
    }
}
