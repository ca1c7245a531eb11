// Another program run by a test: its exit code and what it printed.
#pragma once
#include <string>

struct ProgramRun {
    int         nExit = -1;             // -1: it did not start or did not end
    std::string strOutput;              // standard output and standard error together
};

// Runs program with the command line args (quoted as the program expects) and waits for it.
ProgramRun RunProgram(const std::string& program, const std::string& args);
