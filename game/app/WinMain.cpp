// Entry of the game program: report log, single instance, the main window, the start-up, the
// game-loop thread and the window thread's message pump.
#include "game/app/GameApp.h"
#include "game/app/MainWnd.h"
#include "game/app/Scene.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Display.h"
#include "model/DataVersion.h"
#include "core/Report.h"
#include <windows.h>
#include <mmsystem.h>
#include <cstring>

namespace {

HANDLE s_hMutex;

void ReleaseInstanceMutex()
{
    if (!s_hMutex) return;
    ReleaseMutex(s_hMutex);
    CloseHandle(s_hMutex);
    s_hMutex = nullptr;
}

// The running game is a top-level window of the game's class, wherever its program file lies
// (the editor's frame window has a class of its own).
HWND FindRunningGame()
{
    HWND found = nullptr;
    EnumWindows([](HWND hWnd, LPARAM lParam) -> BOOL {
        char cls[64];
        if (!GetClassNameA(hWnd, cls, sizeof(cls)) || strcmp(cls, GAME_WINDOW_CLASS) != 0) return TRUE;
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
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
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

// Messages are served as they come, and between them the pump sleeps: the game thread runs the
// frames, and whatever it asks of this thread comes as a message (polling here held a whole
// processor while the game was active).
int RunMessagePump()
{
    MSG msg;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return (int)msg.wParam;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        WaitMessage();
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR lpCommandLine, int nShowCmd)
{
    g_dwStartTime = timeGetTime();
    SetECLog(0, "EC_Game.txt");
    char reportPath[MAX_PATH];
    if (!GetFullPathNameA("Report_Game.txt", sizeof(reportPath), reportPath, nullptr)) return 0;
    if (!CreateReport(reportPath)) return 0;
    WriteReport("App : ver %s", DATA_VERSION_TEXT);
    // The system report's clock measurement runs while the program starts.
    BeginSystemReport();

    g_bTestPlay = nShowCmd == SW_SHOW;
    HWND hWnd = TakeInstanceMutex() ? CreateMainWindow(hInstance) : nullptr;
    int exitCode = 0;
    if (hWnd) {
        SetMainWindow(hWnd, FAULT_POST_CLOSE);
        NotifyEditorStart();
        bool started = InitGame(lpCommandLine, nShowCmd);
        if (started) g_bStarted = 1;
        if (started && !thGame.Start(GameLoop, nullptr)) {
            ReportError("メモリが不足しています！");
            started = false;
        }
        if (started) {
            while (!PostThreadMessageA(thGame.GetId(), WM_APP, 0, 0)) Sleep(0);
            exitCode = RunMessagePump();
        }
        UnInitGame();
        if (!started) NotifyEditorEnd(0);
    }
    // Every way out ends as orderly as the player's: no thread of the start-up runs on.
    DDReleaseDiagnostics();
    DDReleaseDirect3DObject();
    FlushReportPrelude();
    ReleaseInstanceMutex();
    return exitCode;
}
