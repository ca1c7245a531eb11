// Another program run by a test, its output read through a pipe until it ends or its time is up.
#include "tests/support/ChildProgram.h"
#include <thread>

// Returns with nExit at -1 and no output if the pipe or the process cannot be created, so a caller
// tells that from a timeout by bTimedOut.
ProgramRun RunProgram(const std::string& program, const std::string& args, DWORD timeLimitMs)
{
    ProgramRun result;
    SECURITY_ATTRIBUTES sa = { sizeof(sa), nullptr, TRUE };
    HANDLE readPipe, writePipe;
    if (!CreatePipe(&readPipe, &writePipe, &sa, 0)) return result;
    // Both ends were made inheritable through sa; the child needs the write end alone, so the read
    // end is kept out of it.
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
    // Must come before the join below: ReadFile sees the end once no write handle is open, and
    // this process's own copy would keep the reader waiting forever.
    CloseHandle(writePipe);
    if (started) {
        // The pipe ends when the program does (or is ended).
        std::thread reader([&] {
            char buffer[4096];
            DWORD n;
            while (ReadFile(readPipe, buffer, sizeof(buffer), &n, nullptr) && n) result.strOutput.append(buffer, n);
        });
        // The reader drains the pipe during this wait; a child that filled it would otherwise
        // block in its write and run into the time limit.
        DWORD code = (DWORD)-1;
        if (WaitForSingleObject(pi.hProcess, timeLimitMs) == WAIT_OBJECT_0) {
            GetExitCodeProcess(pi.hProcess, &code);
        } else {
            result.bTimedOut = true;
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, 60000);
        }
        // The reader thread appends to strOutput, so the result may be returned only after it has
        // ended.
        reader.join();
        result.nExit = result.bTimedOut ? -1 : (int)code;
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    CloseHandle(readPipe);
    return result;
}

ProgramRun RunThisProgram(const std::string& gtestFilter, DWORD timeLimitMs)
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof(self));
    return RunProgram(self, "--gtest_filter=" + gtestFilter, timeLimitMs);
}
