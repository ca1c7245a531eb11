// Entry of the editor program: report log, single instance, the window class, start-up, the
// message loop and shutdown.
#include "core/FrameClock.h"
#include "core/Report.h"
#include "core/ui/Dlg.h"
#include "editor/app/EditorApp.h"
#include "editor/app/MainWnd.h"
#include "editor/flow/FlowEditors.h"
#include "editor/palette/PaletteWindows.h"
#include "editor/project/ProjectWindows.h"
#include "model/DataVersion.h"
#include <windows.h>
#include <mmsystem.h>

// Starts the timer, the report log and the window classes, then runs the editor loop between its
// set-up and shutdown. The log is opened before anything is written to it, and a failure there
// ends the program with 0. The window classes are registered before the editor is initialised, and
// UnInitEditor runs only after InitEditor has succeeded.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    timeBeginPeriod(1);
    StartFrameClock();
    SetDlgScrollIds(1008, 1009);
    SetECLog(0, "EC_Editor.txt");
    char reportPath[MAX_PATH];
    if (!GetFullPathNameA("Report_Editor.txt", sizeof(reportPath), reportPath, nullptr)) return 0;
    if (!CreateReport(reportPath)) return 0;
    WriteReport("App : ver %s", DATA_VERSION_TEXT);
    WriteSystemReport();

    HANDLE mutex = CreateMutexA(nullptr, FALSE, "エディター");
    // Must directly follow CreateMutexA, since another API call could replace the error code. An
    // existing mutex still returns a valid handle, which is closed here.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        MessageBoxOwned(nullptr, "既に起動しています", "二重起動", MB_OK);
        if (mutex) CloseHandle(mutex);
        return 0;
    }
    RegisterPaletteWindows();
    RegisterFlowEditors();
    RegisterProjectWindows();
    int result = 0;
    if (RegisterFrameClass(hInstance) && InitEditor(hInstance)) {
        result = RunEditorLoop();
        UnInitEditor();
    }
    if (mutex) {
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
    return result;
}
