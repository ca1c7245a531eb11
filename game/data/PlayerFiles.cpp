// Reading and saving over the player's story slots and ranking files.
#include "game/data/PlayerFiles.h"
#include "core/Report.h"
#include <windows.h>

namespace {

const int MAX_KEPT_COPIES = 99;         // "<file>.damaged" to "<file>.damaged99"

bool IsEmptyFile(const char* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    return GetFileAttributesExA(path, GetFileExInfoStandard, &data) &&
           !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && data.nFileSizeHigh == 0 && data.nFileSizeLow == 0;
}

// A copy of the file under the first free kept name; false when none is free or the copy fails.
// A name is taken by whatever holds it (a file, a folder): the next one is tried.
bool KeepCopy(const char* path, std::string& keptAs)
{
    for (int n = 1; n <= MAX_KEPT_COPIES; ++n) {
        std::string name = std::string(path) + ".damaged" + (n > 1 ? std::to_string(n) : "");
        if (GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        // Never over another file: one made meanwhile under the name is left alone.
        if (CopyFileA(path, name.c_str(), TRUE)) {
            keptAs = name;
            return true;
        }
        if (GetFileAttributesA(name.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    }
    return false;
}

} // namespace

FileLoad ReadPlayerFile(cEdData& record, const char* path)
{
    if (IsEmptyFile(path)) return FileLoad::MISSING;
    FileLoad status = FileLoad::MISSING;
    record.LoadFromFile(path, &status);
    return status;
}

bool CanSaveOver(FileLoad there)
{
    return there == FileLoad::OK || there == FileLoad::MISSING || there == FileLoad::DAMAGED;
}

bool SavePlayerFile(cEdData& record, const char* path, FileLoad there, PlayerFileSave& result)
{
    result = PlayerFileSave();
    if (!CanSaveOver(there)) {
        result.eRefused = there;
        return false;
    }
    if (there == FileLoad::DAMAGED && !KeepCopy(path, result.strKeptAs)) {
        WriteReport("%s : the damaged file could not be kept under another name; it is not written over", path);
        result.eRefused = there;
        return false;
    }
    if (!record.SaveToFile(path)) {
        if (!result.strKeptAs.empty()) DeleteFileA(result.strKeptAs.c_str());
        result.strKeptAs.clear();
        return false;
    }
    if (!result.strKeptAs.empty()) WriteReport("%s : the damaged file is kept as %s", path, result.strKeptAs.c_str());
    return true;
}

std::string KeptAsideText(const std::string& path, const std::string& keptAs)
{
    return FormatText("%s が破損していたため、%s として別の名前で残しました。", path.c_str(), keptAs.c_str());
}
