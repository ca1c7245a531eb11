// The fixture programs of the end-to-end scripts answer a script's commands from one process: a
// Wine start takes seconds on a loaded machine, a command milliseconds.
#pragma once

// Runs one command (argv[0] the program, argv[1] the command) and returns its exit code.
using FixtureCommand = int (*)(int argc, char** argv);

// Reads commands from standard input until it ends, a line each with the arguments separated by
// tabs, in UTF-8 as the scripts write them (passed on in the program's code page, as Wine passes
// a command line), after the asker's mark; after each command's output a line "END <mark> <exit
// code>", so that an asker tells its own answer from one that an asker before it left unread.
int ServeCommands(const char* program, FixtureCommand run);
