// The fixture programs of the end-to-end scripts answer a script's commands from one process: a
// Wine start takes seconds on a loaded machine, a command milliseconds.
#pragma once

// Runs one command (argv[0] the program, argv[1] the command) and returns its exit code.
using FixtureCommand = int (*)(int argc, char** argv);

// Reads commands from standard input until it ends, a line each with the arguments separated by
// tabs, in UTF-8 as the scripts write them (passed on in the program's code page, as Wine passes
// a command line); after each command's output a line "END <exit code>".
int ServeCommands(const char* program, FixtureCommand run);
