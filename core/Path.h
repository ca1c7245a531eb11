// Paths of project files, relative to the project folder (the current folder of both
// programs). Paths are Shift-JIS; a backslash that is the second byte of a double-byte
// character is not a separator. Buffers are MAX_PATH bytes; every function that works on a
// buffer has a form that takes a std::string and writes the result back into it.
#pragma once
#include "core/Vector.h"
#include <windows.h>
#include <string>

BOOL MakeRelativePath(char* path);
BOOL MakeRelativePath(std::string& path);
BOOL MakeFullPath(char* path);
BOOL MakeFullPath(std::string& path);
void GetFileNamePart(char* path);
void GetFileNamePart(std::string& path);
void GetDirectoryPart(char* path);
void GetDirectoryPart(std::string& path);
BOOL ChangeExtension(char* target, const char* source, const char* extension);
BOOL ChangeExtension(std::string& path, const char* extension);
BOOL RemoveExtension(char* path);
BOOL RemoveExtension(std::string& path);
BOOL GetExtension(char* target, const char* path);
BOOL GetExtension(std::string& target, const char* path);
BOOL HasExtension(const char* path, const char* extension);
BOOL ListFiles(cVector<std::string>& list, const char* folder, const char* extension);
BOOL FindNewestVersionFile(char* target, const char* path, const char* extension);
BOOL FindNewestVersionFile(std::string& target, const char* path, const char* extension);

// True when a relative path from data stays inside the project folder: no drive, no root,
// no "..", no empty part, no name Windows keeps for a device. Files the programs write, move or
// delete by such paths are checked.
BOOL IsProjectRelativePath(const char* path);
// True when the path, with every link and junction on its way followed, lies inside the current
// folder (the project's); a file not there yet is judged by its nearest existing folder. A relative
// path of the project's own can still lead out through a link it runs through.
BOOL ResolvesInsideCurrentFolder(const char* path);
// Whether two names (a relative one, the full one a file dialog gives) name one file.
BOOL IsSamePath(const std::string& a, const std::string& b);
BOOL FileExists(const char* path);
// What a path names for a reader: no file (a folder counts as none), a file of no bytes, or a
// file with something in it.
enum FilePresence { FILE_MISSING, FILE_EMPTY, FILE_PRESENT };
FilePresence GetFilePresence(const char* path);
BOOL FolderExists(const char* path);
// Makes every folder of the directory part of a path that does not exist yet; FALSE when one
// cannot be made.
BOOL CreateFoldersOf(const char* path);
