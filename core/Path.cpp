// Path cutting, relative and absolute forms, file listing and versioned file names.
#include "core/Path.h"
#include "core/SjisText.h"
#include <shlwapi.h>
#include <cstdio>
#include <cstring>

namespace {

// Copies a string into a MAX_PATH buffer; false when it does not fit.
bool CopyPath(char* target, const std::string& source)
{
    // At most 259 bytes pass, since the terminator needs the 260th; a longer path is refused
    // rather than cut, so no caller works on a different name.
    if (source.size() >= MAX_PATH) return false;
    memcpy(target, source.c_str(), source.size() + 1);
    return true;
}

// Lends a std::string to a function that edits a MAX_PATH buffer. A path that doesn't fit gives
// FALSE and stays as it was; otherwise the buffer is written back whatever fn returned, so fn must
// leave a valid string there on failure too.
template<class Fn>
BOOL OnStringPath(std::string& path, Fn fn)
{
    char buffer[MAX_PATH];
    if (!CopyPath(buffer, path)) return FALSE;
    BOOL result = fn(buffer);
    path = buffer;
    return result;
}

// Windows opens a device for these names in any folder and with any extension ("CON.txt").
bool IsDeviceName(const std::string& part)
{
    // Cut at the first dot, not the last, so "CON.tar.gz" is tested as "CON"; with the trailing
    // spaces dropped as well, "NUL .txt" is tested as "NUL".
    std::string stem = part.substr(0, part.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (const char* device : { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" })
        if (lstrcmpiA(stem.c_str(), device) == 0) return true;
    // Ports are one digit from 1 to 9: "COM1" is a device, "COM0" and "COM10" are ordinary names.
    return stem.size() == 4 && (_strnicmp(stem.c_str(), "COM", 3) == 0 || _strnicmp(stem.c_str(), "LPT", 3) == 0) &&
           stem[3] >= '1' && stem[3] <= '9';
}

// The path an existing file or folder has once every link and junction on its way is followed;
// empty when it cannot be opened.
std::string FinalPathOf(const char* path)
{
    // Access 0 asks only for information about the file, and full sharing leaves other users of it
    // undisturbed. Without FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened.
    HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "";
    char buffer[MAX_PATH * 2];
    DWORD length = GetFinalPathNameByHandleA(h, buffer, sizeof(buffer), FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed, so a value not below the buffer size means nothing usable was written.
    return length > 0 && length < sizeof(buffer) ? std::string(buffer, length) : "";
}

std::string FullPathOf(const std::string& path)
{
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof(full), full, nullptr);
    return length > 0 && length < sizeof(full) ? std::string(full, length) : path;
}

} // namespace

// Works against the current folder: with C:\proj current, C:\proj\data\a.txt becomes .\data\a.txt.
// The result is built in a second buffer, so a failure, such as a path on another drive, leaves
// the caller's path untouched.
BOOL MakeRelativePath(char* path)
{
    if (PathIsRelativeA(path)) return TRUE;
    char current[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof(current), current);
    if (n == 0 || n >= sizeof(current)) return FALSE;
    char relative[MAX_PATH];
    if (!PathRelativePathToA(relative, current, FILE_ATTRIBUTE_DIRECTORY, path, FILE_ATTRIBUTE_NORMAL))
        return FALSE;
    strcpy(path, relative);
    return TRUE;
}

BOOL MakeRelativePath(std::string& path) { return OnStringPath(path, [](char* p) { return MakeRelativePath(p); }); }

BOOL MakeFullPath(char* path)
{
    if (!PathIsRelativeA(path)) return TRUE;
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(path, sizeof(full), full, nullptr);
    if (n == 0 || n >= sizeof(full)) return FALSE;
    strcpy(path, full);
    return TRUE;
}

BOOL MakeFullPath(std::string& path) { return OnStringPath(path, [](char* p) { return MakeFullPath(p); }); }

void GetFileNamePart(char* path)
{
    int sep = FindLastSeparator(path, '\\');
    // Source and target overlap, hence memmove; the extra byte moves the terminator along.
    if (sep >= 0) memmove(path, path + sep + 1, strlen(path + sep + 1) + 1);
}

void GetFileNamePart(std::string& path)
{
    int sep = FindLastSeparator(path.c_str(), '\\');
    if (sep >= 0) path.erase(0, sep + 1);
}

void GetDirectoryPart(char* path)
{
    int sep = FindLastSeparator(path, '\\');
    // The separator is kept: "data\map\a.txt" becomes "data\map\". With no separator the index is
    // -1 and the path becomes empty, which the folder walks below rely on.
    path[sep + 1] = '\0';
}

void GetDirectoryPart(std::string& path)
{
    int sep = FindLastSeparator(path.c_str(), '\\');
    path.resize(sep + 1);
}

// Target and source may be the same buffer. The extension is given without its dot, and null
// removes the dot too. Without a dot in the path the result is FALSE and target holds the plain
// copy.
BOOL ChangeExtension(char* target, const char* source, const char* extension)
{
    if (target != source) {
        size_t len = strnlen(source, MAX_PATH - 1);
        memmove(target, source, len);
        target[len] = '\0';
    }
    char* dot = strrchr(target, '.');
    if (!dot) return FALSE;
    if (!extension) {
        *dot = '\0';
        return TRUE;
    }
    // Bytes left after the dot, terminator included: with the dot at index 10, 260 - 11 = 249. A
    // longer extension is cut there.
    size_t room = MAX_PATH - (size_t)(dot + 1 - target);
    snprintf(dot + 1, room, "%s", extension);
    return TRUE;
}

BOOL ChangeExtension(std::string& path, const char* extension)
{
    return OnStringPath(path, [extension](char* p) { return ChangeExtension(p, p, extension); });
}

BOOL RemoveExtension(char* path) { return ChangeExtension(path, path, nullptr); }
BOOL RemoveExtension(std::string& path) { return ChangeExtension(path, nullptr); }

BOOL GetExtension(char* target, const char* path)
{
    const char* dot = strrchr(path, '.');
    if (!dot) {
        target[0] = '\0';
        return FALSE;
    }
    snprintf(target, MAX_PATH, "%s", dot + 1);
    return TRUE;
}

BOOL GetExtension(std::string& target, const char* path)
{
    const char* dot = strrchr(path, '.');
    target = dot ? dot + 1 : "";
    return dot != nullptr;
}

BOOL HasExtension(const char* path, const char* extension)
{
    const char* dot = strrchr(path, '.');
    return dot && strcmp(dot + 1, extension) == 0;
}

// Adds to the list without emptying it first, each entry as folder, backslash and name. FALSE also
// when nothing matches.
BOOL ListFiles(cVector<std::string>& list, const char* folder, const char* extension)
{
    char pattern[MAX_PATH];
    if (snprintf(pattern, sizeof(pattern), "%s\\*.%s", folder, extension) >= (int)sizeof(pattern))
        return FALSE;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(pattern, &fd);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    do {
        list.push_back(std::string(folder) + "\\" + fd.cFileName);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return TRUE;
}

BOOL FindNewestVersionFile(char* target, const char* path, const char* extension)
{
    char base[MAX_PATH];
    ChangeExtension(base, path, extension);
    // Counting down makes the first name found the newest. The number has three digits, so version
    // 7 of "map.dat" is looked up as "map.dat_007" when the extension is "dat".
    for (int version = 999; version >= 0; --version) {
        char name[MAX_PATH];
        if (snprintf(name, sizeof(name), "%s_%d%d%d", base, version / 100, version / 10 % 10, version % 10)
            >= (int)sizeof(name))
            return FALSE;
        if (GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES) {
            strcpy(target, name);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL FindNewestVersionFile(std::string& target, const char* path, const char* extension)
{
    char buffer[MAX_PATH];
    if (!FindNewestVersionFile(buffer, path, extension)) return FALSE;
    target = buffer;
    return TRUE;
}

BOOL IsProjectRelativePath(const char* path)
{
    if (!path || !path[0] || strlen(path) >= MAX_PATH) return FALSE;
    // Refusing a colon anywhere covers drives and also stream names such as "a.txt:x". A plain
    // byte search is enough, as a colon is never the second byte of a Shift-JIS pair.
    if (path[0] == '\\' || path[0] == '/' || strchr(path, ':')) return FALSE;
    // Walk the parts between separators (either slash), skipping double-byte pairs.
    const char* part = path;
    for (const char* p = path;; ) {
        bool end = *p == '\0';
        bool sep = !end && !IsDbcsPair(p) && (*p == '\\' || *p == '/');
        if (end || sep) {
            size_t len = (size_t)(p - part);
            if (len == 2 && part[0] == '.' && part[1] == '.') return FALSE;
            // An empty part counts only before a separator: "a\\b" with two backslashes is
            // refused, while "data\" with its closing one passes.
            if (len == 0 && !end) return FALSE;
            if (IsDeviceName(std::string(part, len))) return FALSE;
            if (end) return TRUE;
            part = p + 1;
            ++p;
            continue;
        }
        p += IsDbcsPair(p) ? 2 : 1;
    }
}

BOOL IsSamePath(const std::string& a, const std::string& b)
{
    // Compares full forms without regard to case; links are not followed, so two routes to one
    // file count as different.
    return lstrcmpiA(FullPathOf(a).c_str(), FullPathOf(b).c_str()) == 0;
}

BOOL ResolvesInsideCurrentFolder(const char* path)
{
    if (!path || !path[0]) return FALSE;
    // A file that does not exist yet is where its nearest existing folder is.
    std::string existing = path;
    // Climbs one folder a turn: for "data\new\a.txt" with only "data" there, it tries "data\new",
    // then stops at "data". When no folder part is left, the current folder stands in.
    while (GetFileAttributesA(existing.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::string folder = existing;
        GetDirectoryPart(folder);
        while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
        if (folder.empty() || folder == existing) {
            existing = ".";
            break;
        }
        existing = folder;
    }
    std::string root = FinalPathOf("."), final = FinalPathOf(existing.c_str());
    if (root.empty() || final.size() < root.size()) return FALSE;
    if (lstrcmpiA(final.substr(0, root.size()).c_str(), root.c_str()) != 0) return FALSE;
    // The prefix must end at a part boundary, or C:\proj2 would count as inside C:\proj. Equal
    // lengths mean the root itself.
    return final.size() == root.size() || final[root.size()] == '\\';
}

BOOL FileExists(const char* path)
{
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

FilePresence GetFilePresence(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FILE_MISSING;
    // Both halves are needed: a file of exactly 4 GB has a low half of 0 and a high half of 1.
    return data.nFileSizeLow == 0 && data.nFileSizeHigh == 0 ? FILE_EMPTY : FILE_PRESENT;
}

BOOL FolderExists(const char* path)
{
    DWORD a = GetFileAttributesA(path);
    // The first test matters: INVALID_FILE_ATTRIBUTES has every bit set, the folder bit included,
    // so a missing path would pass as a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL CreateFoldersOf(const char* path)
{
    std::string folder = path ? path : "";
    // The closing separator stays, so the loop reaches the deepest folder too: "data\map\a.txt"
    // makes "data", then "data\map". A null path makes nothing and returns TRUE.
    GetDirectoryPart(folder);
    for (size_t at = 0; at < folder.size(); at += IsDbcsPair(folder.c_str() + at) ? 2 : 1) {
        if (folder[at] != '\\' && folder[at] != '/') continue;     // a trail byte is stepped over
        std::string part = folder.substr(0, at);
        if (part.empty() || (part.size() == 2 && part[1] == ':') || FolderExists(part.c_str())) continue;
        // The second look accepts a folder that someone else made between the check and the call.
        if (!CreateDirectoryA(part.c_str(), nullptr) && !FolderExists(part.c_str())) return FALSE;
    }
    return TRUE;
}
