// The whole sample project: folders, pictures, sounds, music and project files, written under
// one folder as a player's copy of the game would hold them.
#pragma once
#include <string>

// Writes the sample project into folder (made when missing). False with the reason in error
// when any file cannot be made or written.
bool WriteSampleProject(const std::string& folder, std::string& error);
