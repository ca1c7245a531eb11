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
void RemoveTree(const std::string& path);
// How many files and folders a pattern with wildcards matches.
int CountFiles(const std::string& pattern);
// Copies every file of a folder tree into another folder.
bool CopyTree(const std::string& from, const std::string& to);
// A Linux path given on the command line, as Wine sees it.
std::string ToWindowsPath(const std::string& path);
