// The System.ini beside the game: display settings for playing in a window, in the key names
// of the system settings, one "key=value" per line and the closing "Exit" line.
#pragma once
#include <string>

std::string MakeSystemIni();
