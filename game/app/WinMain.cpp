// Entry of the game program: report log, single instance, the main window and its message pump.
#include "core/Report.h"
#include "model/DataVersion.h"
#include <windows.h>
#include <mmsystem.h>
#include <cstring>

namespace {

const char* const WINDOW_CLASS  = "Vornelda";
const char* const EDITOR_TITLE  = "Vornelda";        // the editor's frame window shares the class
const int         CLIENT_WIDTH  = 640;
const int         CLIENT_HEIGHT = 480;
const DWORD       WINDOW_STYLE  = WS_POPUPWINDOW | WS_DLGFRAME | WS_MINIMIZEBOX;

HANDLE s_hMutex;

LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

void ReleaseInstanceMutex()
{
    if (!s_hMutex) return;
    ReleaseMutex(s_hMutex);
    CloseHandle(s_hMutex);
    s_hMutex = nullptr;
}

// The running game is a top-level window of our class that is not the editor's frame window.
HWND FindRunningGame()
{
    HWND found = nullptr;
    EnumWindows([](HWND hWnd, LPARAM lParam) -> BOOL {
        char cls[64], title[64];
        if (!GetClassNameA(hWnd, cls, sizeof(cls)) || strcmp(cls, WINDOW_CLASS) != 0) return TRUE;
        GetWindowTextA(hWnd, title, sizeof(title));
        if (strcmp(title, EDITOR_TITLE) == 0) return TRUE;
        *(HWND*)lParam = hWnd;
        return FALSE;
    }, (LPARAM)&found);
    return found;
}

// A second start offers to end the running game; false when this start must stop.
bool TakeInstanceMutex()
{
    s_hMutex = CreateMutexA(nullptr, FALSE, "ゲーム");
    if (GetLastError() != ERROR_ALREADY_EXISTS) return true;
    if (MessageBoxOwned(nullptr, "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？", "二重起動",
                        MB_YESNO) != IDYES) {
        ReleaseInstanceMutex();
        return false;
    }
    HWND running = FindRunningGame();
    if (!running) return true;
    DWORD pid = 0;
    GetWindowThreadProcessId(running, &pid);
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, pid);
    if (!process) {
        MessageBoxOwned(nullptr, "プログラムの終了に失敗しました。", "二重起動", MB_OK);
        ReleaseInstanceMutex();
        return false;
    }
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 500);
    CloseHandle(process);
    return true;
}

void CenterWindow(HWND hWnd)
{
    RECT desktop, window;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(hWnd, &window);
    int w = window.right - window.left, h = window.bottom - window.top;
    int x = desktop.left + (desktop.right - desktop.left - w) / 2;
    int y = desktop.top + (desktop.bottom - desktop.top - h) / 2;
    SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND CreateMainWindow(HINSTANCE hInstance)
{
    WNDCLASSEXA wc = {};
    wc.cbSize        = sizeof(wc);
    wc.style         = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc   = WndProc;
    wc.hInstance     = hInstance;
    wc.hCursor       = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = WINDOW_CLASS;
    if (!RegisterClassExA(&wc)) return nullptr;

    RECT rc = { 100, 100, 100 + CLIENT_WIDTH, 100 + CLIENT_HEIGHT };
    AdjustWindowRectEx(&rc, WINDOW_STYLE, FALSE, 0);
    HWND hWnd = CreateWindowExA(0, WINDOW_CLASS, "", WINDOW_STYLE, rc.left, rc.top, rc.right - rc.left,
                                rc.bottom - rc.top, nullptr, nullptr, hInstance, nullptr);
    if (!hWnd) {
        ErrorBox("ウインドウが生成出来ません！");
        return nullptr;
    }
    CenterWindow(hWnd);
    return hWnd;
}

int RunMessagePump()
{
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow)
{
    SetECLog(0, "EC_Game.txt");
    char reportPath[MAX_PATH];
    if (!GetFullPathNameA("Report_Game.txt", sizeof(reportPath), reportPath, nullptr)) return 0;
    if (!CreateReport(reportPath)) return 0;
    WriteReport("App : ver %s", DATA_VERSION_TEXT);
    WriteSystemReport();

    if (!TakeInstanceMutex()) return 0;
    timeBeginPeriod(1);
    HWND hWnd = CreateMainWindow(hInstance);
    if (!hWnd) {
        ReleaseInstanceMutex();
        return 0;
    }
    SetMainWindow(hWnd, FAULT_POST_CLOSE);
    ShowWindow(hWnd, nCmdShow);
    UpdateWindow(hWnd);

    int exitCode = RunMessagePump();
    SetMainWindow(nullptr);
    timeEndPeriod(1);
    ReleaseInstanceMutex();
    return exitCode;
}
