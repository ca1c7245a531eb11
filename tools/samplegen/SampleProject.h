// The whole sample project: folders, pictures, sounds, music and project files, written under
// one folder as a player's copy of the game would hold them.
#pragma once
#include <string>

// Writes the sample project into folder (made when missing). False with the reason in error
// when any file cannot be made or written.
bool WriteSampleProject(const std::string& folder, std::string& error);
// The sample's folders, pictures, sounds, music, blend tables and System.ini, which the tour
// project shares.
bool WriteSampleMedia(const std::string& folder, std::string& error);
// Writes one file of a project (relative to its folder) whole; false with the reason when it
// cannot.
bool WriteBytes(const std::string& folder, const std::string& relative, const void* lpData, size_t size,
                std::string& error);
