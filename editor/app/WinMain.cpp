// Entry of the editor program: report log, single instance, the frame window and its loop.
#include "core/FrameClock.h"
#include "core/Report.h"
#include "model/DataVersion.h"
#include <windows.h>
#include <mmsystem.h>

namespace {

const char* const WINDOW_CLASS = "Vornelda";
const char* const FRAME_TITLE  = "Vornelda";         // the game finds the editor by this title

LRESULT CALLBACK FrameWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

HWND CreateFrameWindow(HINSTANCE hInstance)
{
    WNDCLASSEXA wc = {};
    wc.cbSize        = sizeof(wc);
    wc.style         = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc   = FrameWndProc;
    wc.hInstance     = hInstance;
    wc.hCursor       = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = WINDOW_CLASS;
    if (!RegisterClassExA(&wc)) return nullptr;
    return CreateWindowExA(0, WINDOW_CLASS, FRAME_TITLE, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                           800, 600, nullptr, nullptr, hInstance, nullptr);
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int nCmdShow)
{
    timeBeginPeriod(1);
    StartFrameClock();
    SetECLog(0, "EC_Editor.txt");
    char reportPath[MAX_PATH];
    if (!GetFullPathNameA("Report_Editor.txt", sizeof(reportPath), reportPath, nullptr)) return 0;
    if (!CreateReport(reportPath)) return 0;
    WriteReport("App : ver %s", DATA_VERSION_TEXT);
    WriteSystemReport();

    HANDLE mutex = CreateMutexA(nullptr, FALSE, "エディター");
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        MessageBoxOwned(nullptr, "既に起動しています", "二重起動", MB_OK);
        if (mutex) CloseHandle(mutex);
        return 0;
    }

    HWND hFrame = CreateFrameWindow(hInstance);
    if (!hFrame) return 0;
    SetMainWindow(hFrame, FAULT_DESTROY);
    ShowWindow(hFrame, nCmdShow);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    SetMainWindow(nullptr);
    if (mutex) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    timeEndPeriod(1);
    return (int)msg.wParam;
}
