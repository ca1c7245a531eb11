// Another program run by a test: its exit code and what it printed.
#pragma once
#include <windows.h>
#include <string>

struct ProgramRun {
    int         nExit = -1;             // -1: it did not start or did not end
    bool        bTimedOut = false;      // it was still running at the time limit and was ended
    std::string strOutput;              // standard output and standard error together
};

// Runs program with the command line args (quoted as the program expects) and waits for it; one
// still running after the time limit is ended.
ProgramRun RunProgram(const std::string& program, const std::string& args, DWORD timeLimitMs = 300000);
// This test program run again with only the gtest cases the filter names (a child whose hang the
// parent bounds), with the time limit of RunProgram.
ProgramRun RunThisProgram(const std::string& gtestFilter, DWORD timeLimitMs);
