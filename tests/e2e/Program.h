// The programs started as a user (or the editor) starts them, for the end-to-end tests.
#pragma once
#include "tests/support/TestFolder.h"
#include <windows.h>
#include <string>

extern std::string g_strGame, g_strEditor, g_strSample;

class Program {
public:
    explicit Program(const std::string& exe, const char* boxAnswer = nullptr, const std::string& arguments = "")
    {
        _putenv(boxAnswer ? (std::string("VORNELDA_BOX_ANSWER=") + boxAnswer).c_str() : "VORNELDA_BOX_ANSWER=");
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        std::string cmd = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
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

    // The top-level window of the game's class, or the editor's frame window, that this process owns.
    HWND WaitForWindow(DWORD timeoutMs = 60000)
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
    int WaitForExit(DWORD timeoutMs = 60000)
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
            // The game's window, or the editor's frame window.
            if (pid == s->pid && GetClassNameA(hWnd, cls, sizeof(cls)) &&
                (strcmp(cls, "VorneldaGame") == 0 || strcmp(cls, "Vornelda") == 0)) {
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

// The system report is written once its clock measurement is over: the test waits for its last line.
// The report log once it holds a text; empty after the time-out.
std::string WaitForReport(const char* report, const char* text, DWORD timeoutMs = 30000);
