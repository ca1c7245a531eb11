// A fresh folder for one test, made the current folder while the test runs (the programs work
// relative to the project folder), and removed afterwards.
#pragma once
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    const std::string& Path() const     { return m_strPath; }

private:
    std::string m_strPath;
    std::string m_strPrevious;
};

// Helpers for files in the current folder.
std::vector<uint8_t> ReadFileBytes(const char* path);
std::string ReadFileText(const char* path);
bool WriteFileText(const char* path, const std::string& text);
void MakeFolders(const char* path);          // every folder of a relative path
// Opens a file as backup and virus scanners hold one: it can be read and written through another
// handle, but not replaced, moved nor deleted until the handle is closed.
HANDLE HoldOpen(const std::string& path);
void RemoveTree(const std::string& path);
// How many files and folders a pattern with wildcards matches.
int CountFiles(const std::string& pattern);
// Copies every file of a folder tree into another folder.
bool CopyTree(const std::string& from, const std::string& to);
// A Linux path given on the command line, as Wine sees it.
std::string ToWindowsPath(const std::string& path);
// Makes link a symbolic link to the folder target (both relative to the current folder); false when
// the link is not there. Windows makes it itself (developer mode or the privilege); Wine's
// CreateSymbolicLinkA makes nothing, so there the host's ln makes it, started as Wine starts a
// program of the host.
bool MakeFolderLink(const std::string& link, const std::string& target);
// Removes such a link, never what it leads to; false when it was not one or stays.
bool RemoveFolderLink(const std::string& link);
