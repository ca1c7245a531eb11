// Another program run by a test, its output read through a pipe until it ends.
#include "tests/support/ChildProgram.h"
#include <windows.h>

ProgramRun RunProgram(const std::string& program, const std::string& args)
{
    ProgramRun result;
    SECURITY_ATTRIBUTES sa = { sizeof(sa), nullptr, TRUE };
    HANDLE readPipe, writePipe;
    if (!CreatePipe(&readPipe, &writePipe, &sa, 0)) return result;
    SetHandleInformation(readPipe, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writePipe;
    si.hStdError = writePipe;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi = {};
    std::string cmd = "\"" + program + "\" " + args;
    BOOL started = CreateProcessA(program.c_str(), &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(writePipe);
    if (started) {
        char buffer[4096];
        DWORD n;
        // The pipe ends when the program does; the wait after it only collects the exit code.
        while (ReadFile(readPipe, buffer, sizeof(buffer), &n, nullptr) && n) result.strOutput.append(buffer, n);
        DWORD code = (DWORD)-1;
        if (WaitForSingleObject(pi.hProcess, 300000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
        result.nExit = (int)code;
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(readPipe);
    return result;
}
