// The temporary files the writers make beside their target ("~vnXXXX.tmp"), and finding the ones
// that writes killed before their commit left behind.
#pragma once
#include <string>
#include <vector>

const char TEMP_FILE_PREFIX[] = "~vn";
const char TEMP_FILE_PATTERN[] = "~vn*.tmp";

// The temporary files in a folder ("" is the current folder), as paths under the folder given.
std::vector<std::string> FindTempFilesIn(const std::string& folder);
// The same in the folder and every folder below it.
std::vector<std::string> FindTempFilesBelow(const std::string& folder);
