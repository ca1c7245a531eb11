// The temporary files the writers make beside their target ("~vnXXXX.tmp"), and finding the ones
// that writes killed before their commit left behind.
#pragma once
#include <string>
#include <vector>

const char TEMP_FILE_PREFIX[] = "~vn";
const char TEMP_FILE_PATTERN[] = "~vn*.tmp";

// The temporary files in a folder and every folder below it, as paths under the folder given.
std::vector<std::string> FindTempFilesBelow(const std::string& folder);
