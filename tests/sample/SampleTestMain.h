// The folder of the generated sample project, from the test program's command line.
#pragma once
#include <string>

extern std::string g_strSampleFolder;
