// Support shared by the tests of the game program's application layer: the sample project named
// on the command line, and actions on a modal dialog of this thread.
#pragma once
#include "tests/support/ModalAction.h"
#include <string>

// The generated sample project, as Wine sees it (the last command-line argument).
extern std::string g_strSampleFolder;
