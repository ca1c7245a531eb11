// Finding the writers' temporary files.
#include "core/TempFiles.h"
#include <windows.h>
#include <cstring>

std::vector<std::string> FindTempFilesBelow(const std::string& folder)
{
    std::vector<std::string> found;
    std::string base = folder;
    if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((base + TEMP_FILE_PATTERN).c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) found.push_back(base + fd.cFileName);
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    h = FindFirstFileA((base + "*").c_str(), &fd);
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
