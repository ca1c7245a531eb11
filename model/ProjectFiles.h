// Loading a project file with its fallbacks: the file in data\, else its factory copy in
// default\, else the built-in content; what did not come from data\ is written there. Only a
// missing file falls back: one that exists but cannot be read, is damaged or is newer than this
// program is refused, nothing falls back over it and it is never overwritten, so the user's data
// stays for repair.
#pragma once
#include "model/EdData.h"
#include "model/ProjectPaths.h"
#include <functional>
#include <string>

enum class FileSource { DATA, FACTORY, BUILT_IN, REFUSED };

struct ProjectFileResult {
    FileSource  source = FileSource::BUILT_IN;
    FileLoad    load = FileLoad::MISSING;   // why a REFUSED file was refused
    std::string strPath;                // the file read, the refused one, or data\ for built-ins
    bool        bWriteFailed = false;   // writing the file to data\ failed
};

// The default\ form of a data\ path of the project path table.
inline ProjectPathIndex FactoryPathOf(ProjectPathIndex dataPath) { return (ProjectPathIndex)(dataPath + 1); }

// Notes a data file that could not be written in the report log.
void ReportWriteFailure(const char* path);
// Texts of the user's messages about project files: a damaged file, the message for each reason a
// file was refused (a missing file, one that cannot be read, a newer or a damaged one), a failed save.
std::string DamagedFileText(const std::string& path);
std::string FileLoadText(const std::string& path, FileLoad status);
// The message of a file a program could not load: the reason's own text for a file that cannot
// be read or is newer than this program, the caller's text otherwise.
std::string LoadFailureText(const std::string& path, FileLoad status, const std::string& otherwise);
std::string SaveFailedText(const std::string& path);
// Why a save of the file may have failed, as far as the file tells: held or read-only, else the
// disk or its folder.
std::string SaveFailedReason(const std::string& path);
// The message of a failed save whose edits stay where the author made them: what to check, and
// the command (lpRetry: "保存", "適用") to give again.
std::string SaveFailedKeptText(const std::string& path, const char* lpRetry);

// The fallback walk: load(path) reads a file and applies it only when it is whole; fillBuiltIn()
// sets the built-in content; save(path) writes data\.
template<class LoadFn, class BuiltInFn, class SaveFn>
ProjectFileResult LoadProjectFile(ProjectPathIndex dataPath, LoadFn load, BuiltInFn fillBuiltIn, SaveFn save)
{
    ProjectFileResult result;
    const char* paths[2] = { ProjectPaths[dataPath], ProjectPaths[FactoryPathOf(dataPath)] };
    result.strPath = paths[0];
    for (int i = 0; i < 2; ++i) {
        FileLoad status = load(paths[i]);
        if (status == FileLoad::MISSING) continue;
        result.strPath = paths[i];
        result.load = status;
        if (status != FileLoad::OK) {
            result.source = FileSource::REFUSED;
            return result;
        }
        result.source = i == 0 ? FileSource::DATA : FileSource::FACTORY;
        if (i == 0) return result;
        break;
    }
    if (result.source == FileSource::BUILT_IN) fillBuiltIn();
    result.bWriteFailed = !save(paths[0]);
    if (result.bWriteFailed) ReportWriteFailure(paths[0]);
    return result;
}

// How a record file is read into the record: false when it is not read whole, the reason in
// status (MISSING when there is no such file).
using RecordReader = std::function<bool(cEdData& record, const char* path, FileLoad& status)>;
// One record file, read by its own loader unless a reader is given; the built-in content is the
// record's SetDefault, which also replaces what a damaged file left half-read.
ProjectFileResult LoadProjectRecord(cEdData& record, ProjectPathIndex dataPath, const RecordReader& read = nullptr);

// One list file, read over a copy of the list so that a damaged file changes nothing.
// fixUp(list) runs on whatever content is kept, before it is written back.
template<class T, class BuiltInFn, class FixFn>
ProjectFileResult LoadProjectList(cVector<T>& list, ProjectPathIndex dataPath, BuiltInFn fillBuiltIn, FixFn fixUp)
{
    auto load = [&list, &fixUp](const char* path) {
        cVector<T> loaded = list;
        FileLoad status;
        if (LoadList(loaded, path, &status)) {
            fixUp(loaded);
            list.swap(loaded);
        }
        return status;
    };
    auto builtIn = [&list, &fillBuiltIn, &fixUp] {
        fillBuiltIn(list);
        fixUp(list);
    };
    return LoadProjectFile(dataPath, load, builtIn, [&list](const char* path) { return SaveList(list, path); });
}
