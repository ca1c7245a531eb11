// Finding and starting the game program, and the end of a test play.
#include "editor/app/TestPlay.h"
#include "core/Path.h"
#include "core/Report.h"
#include "editor/shared/AppState.h"
#include "editor/shared/StageEdit.h"
#include "editor/app/StageWnd.h"
#include "model/EditorGlobals.h"
#include <shellapi.h>

std::string g_strChosenGameProgram;

namespace {

const UINT TEST_PLAY_POLL_MS = 500;
HANDLE s_hGame;

// The program's string resource 1, read without running any of its code.
bool IsGameProgram(const char* path)
{
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return false;
    // Room for more than four letters, so that a longer string shows its true length: "GAMES"
    // gives 5 and is rejected, where a five-character buffer would cut it to "GAME" and accept it.
    WCHAR text[8] = {};
    int length = LoadStringW(module, 1, text, 8);
    FreeLibrary(module);
    return length == 4 && lstrcmpW(text, L"GAME") == 0;
}

// The configured program lies outside the project and the author has not chosen it with 参照
// since the editor started.
bool IsRefusedOutside(const std::string& path)
{
    // The comparison is by exact text, so another spelling of the chosen path still counts as
    // refused. An empty path is not refused; it is reported as not found.
    return !path.empty() && !IsProjectRelativePath(path.c_str()) && path != g_strChosenGameProgram;
}

// Ends the watch only: closing the handle does not stop a game that is still running.
void ReleaseGameProcess()
{
    if (g_hMainWnd) KillTimer(g_hMainWnd, TEST_PLAY_TIMER);
    if (s_hGame) CloseHandle(s_hGame);
    s_hGame = nullptr;
}

} // namespace

bool FindGameExe(std::string& path)
{
    path.clear();
    char folder[MAX_PATH];
    if (!GetCurrentDirectoryA(sizeof(folder), folder)) return false;
    cVector<std::string> files;
    if (!ListFiles(files, folder, "exe")) return false;
    for (const std::string& file : files) {
        if (!IsGameProgram(file.c_str())) continue;
        path = file;
        GetFileNamePart(path);
        return true;
    }
    return false;
}

bool FindGameProgram(std::string& path)
{
    if (PrjOption.m_bAutoGameProgram) return FindGameExe(path);
    path = PrjOption.m_strGameProgram;
    bool refused = IsRefusedOutside(path);
    if (!refused && !path.empty() && FileExists(path.c_str())) return true;
    if (refused) WriteReport("%s : a test-play program outside the project is not started", path.c_str());
    path.clear();
    return false;
}

std::string GameProgramMissingText()
{
    const std::string& path = PrjOption.m_strGameProgram;
    // The same test as in FindGameProgram, so the text gives the reason that search failed.
    if (!PrjOption.m_bAutoGameProgram && IsRefusedOutside(path))
        return FormatText("ゲームプログラム %s はプロジェクトの外にあります！\nプロジェクトオプションの「参照」で選び直してください。",
                          path.c_str());
    return "ゲームプログラムが見つかりません！";
}

bool StartGameProgram(const std::string& program, const std::string& stage)
{
    // Quoted so that a path with spaces, such as a b.dat, arrives as one argument. The string is a
    // local because lpParameters points into it during the call.
    std::string parameters = stage.empty() ? std::string() : "\"" + stage + "\"";
    SHELLEXECUTEINFOA info = { sizeof(info) };
    // Without this flag no process handle comes back and the game could not be watched.
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.hwnd = g_hMainWnd;
    info.lpVerb = "open";
    info.lpFile = program.c_str();
    info.lpParameters = stage.empty() ? nullptr : parameters.c_str();
    info.nShow = SW_SHOW;
    if (!ShellExecuteExA(&info) || (INT_PTR)info.hInstApp <= 32) {
        if (info.hProcess) CloseHandle(info.hProcess);
        return false;
    }
    // Only after a successful start, so a failed one leaves the earlier game watched. It must
    // precede the assignment, or it would close the new handle.
    ReleaseGameProcess();
    s_hGame = info.hProcess;
    // A start can succeed without a process handle; then no timer runs.
    if (s_hGame && g_hMainWnd) SetTimer(g_hMainWnd, TEST_PLAY_TIMER, TEST_PLAY_POLL_MS, nullptr);
    return true;
}

void EndTestPlay()
{
    // Released first, so that no later timer tick ends the same test play again.
    ReleaseGameProcess();
    if (!StageEdit.m_strStagePath.empty()) {
        StageEdit.InitUndo(Stage);
        if (g_lpStageWnd) StageWindow()->UpdateUndoButtons();
    }
    if (g_lpStageWnd && g_lpStageWnd->GetHandle()) SetActiveWindow(g_lpStageWnd->GetHandle());
    g_bTestPlay = 0;
}

void CheckTestPlayProcess()
{
    // A timer message already queued when the timer was killed can still arrive here.
    if (!s_hGame) {
        if (g_hMainWnd) KillTimer(g_hMainWnd, TEST_PLAY_TIMER);
        return;
    }
    // A zero wait only asks for the state, so the editor's window never blocks while the game
    // runs.
    if (WaitForSingleObject(s_hGame, 0) != WAIT_OBJECT_0) return;
    WriteReport("Test play : the game ended without its notice");
    EndTestPlay();
}
