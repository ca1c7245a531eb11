// Finding the writers' temporary files.
#include "core/TempFiles.h"
#include <windows.h>
#include <cstring>

namespace {

// An empty folder stays empty, so the search runs in the current folder; adding a separator would
// make it the root. "data" becomes "data\", while "data/" is kept.
std::string FolderPrefix(const std::string& folder)
{
    std::string base = folder;
    if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
    return base;
}

} // namespace

std::vector<std::string> FindTempFilesIn(const std::string& folder)
{
    std::vector<std::string> found;
    std::string base = FolderPrefix(folder);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((base + TEMP_FILE_PATTERN).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return found;
    do {
        // A folder whose name fits the pattern is no temporary file and is left out.
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found.push_back(base + fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return found;
}

// The folder's own files come first, then those of each subfolder in turn. Subfolder names are
// collected and the search handle closed before descending, so deep trees do not pile up open
// handles. Without skipping "." and ".." the recursion would not end.
std::vector<std::string> FindTempFilesBelow(const std::string& folder)
{
    std::vector<std::string> found = FindTempFilesIn(folder);
    std::string base = FolderPrefix(folder);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((base + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return found;
    std::vector<std::string> below;
    do {
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && strcmp(fd.cFileName, ".") != 0 && strcmp(fd.cFileName, "..") != 0)
            below.push_back(base + fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    for (const std::string& sub : below) {
        std::vector<std::string> more = FindTempFilesBelow(sub);
        found.insert(found.end(), more.begin(), more.end());
    }
    return found;
}
