// Stage file names, the overwrite through a backup, the repair of an interrupted save and the
// threaded load.
#include "model/StageFile.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/TempFiles.h"
#include "model/ProjectFiles.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Saves stage files with a backup in the work folder, restores that backup when a stage file
// proves incomplete, and loads records on a worker thread. Saving and recovery both take the
// backup's place from StageBackupPath, so a change there must suit both. Whether a file is whole
// is judged by the trailer at its end, which ReadStageTrailer checks during a load and
// EndsWithTrailer from the file's ends alone.
const char STAGE_FOLDER[] = "data\\stg4\\";

// Picks the messages LoadRecordThreaded throws away: clicks and keys made during a load must not
// act on the record afterwards, and a running timer will fire again.
bool IsInputMessage(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_TIMER;
}

// Lives on the stack of LoadRecordThreaded, which joins the worker before it returns; the status
// is read only after that join.
struct LoadJob {
    cEdData*    lpRecord;
    std::string strPath;
    FileLoad    status;
};

unsigned __stdcall LoadProc(void* lpArg)
{
    LoadJob* job = static_cast<LoadJob*>(lpArg);
    job->lpRecord->LoadFromFile(job->strPath.c_str(), &job->status);
    return 0;
}

// The version word and the last four bytes of a file, without reading what lies between.
struct FileEnds {
    bool      bOpened = false;
    long long nSize = 0;
    uint32_t  nVersion = 0;
    uint32_t  nTail = 0;
};

FileEnds ReadFileEnds(const char* path)
{
    FileEnds ends;
    FILE* fp = fopen(path, "rb");
    if (!fp) return ends;
    ends.bOpened = true;
    if (_fseeki64(fp, 0, SEEK_END) == 0) ends.nSize = _ftelli64(fp);
    // A file under four bytes keeps both words at zero. From four to seven bytes the words
    // overlap: in a file of six, the version is bytes 0 to 3 and the tail bytes 2 to 5.
    if (ends.nSize >= 4 && _fseeki64(fp, 0, SEEK_SET) == 0 && fread(&ends.nVersion, 1, 4, fp) == 4 &&
        _fseeki64(fp, -4, SEEK_END) == 0)
        fread(&ends.nTail, 1, 4, fp);
    fclose(fp);
    return ends;
}

bool EndsWithTrailer(const FileEnds& ends)
{
    // Eight bytes are the least that hold a version word and a separate trailer.
    return ends.nSize >= 8 && (int)ends.nVersion >= VER_STAGE_TRAILER && ends.nTail == STAGE_TRAILER;
}

} // namespace

bool ReadStageTrailer(cDataStream& stream, int version)
{
    // The first version that wrote the trailer may still lack it at the end of the file.
    bool optional = version < VER_STAGE_RECOVERABLE && stream.Remaining() < 4;
    // Versions before VER_STAGE_TRAILER have nothing to read here. From there up to
    // VER_STAGE_RECOVERABLE a trailer that is present is read but its value is not judged; from
    // VER_STAGE_RECOVERABLE on, a wrong value marks the stream damaged.
    if (version < VER_STAGE_TRAILER || optional) return stream.Good();
    uint32_t trailer = 0;
    if (!stream.ReadU32(trailer)) return false;
    if (version >= VER_STAGE_RECOVERABLE && trailer != STAGE_TRAILER) stream.SetDamaged();
    return stream.Good();
}

std::string CurrentStagePath(const std::string& path)
{
    std::string extension = std::string(FileExtensions[EXT_STAGE]) + "_" + DATA_VERSION_TEXT;
    std::string result = path;
    if (!ChangeExtension(result, extension.c_str())) result += "." + extension;
    return result;
}

std::string StageFolderPath(const char* path)
{
    if (!path) return "";
    if (path[0] == '.' && path[1] == '\\') path += 2;
    // The folder is compared without its NUL and without regard to case, so stages in subfolders
    // pass as well. For example, ".\data\stg4\c07-1.stg4_616" comes back without its leading ".\".
    if (!IsProjectRelativePath(path) || _strnicmp(path, STAGE_FOLDER, sizeof(STAGE_FOLDER) - 1) != 0) return "";
    return path;
}

std::string StageBackupPath(const char* path)
{
    std::string relative = path ? path : "";
    if (relative.compare(0, 2, ".\\") == 0) relative.erase(0, 2);
    if (!IsProjectRelativePath(relative.c_str())) return "";
    std::string folder = relative, name = relative;
    GetDirectoryPart(folder);
    GetFileNamePart(name);
    // A stage directly in the stage folder is backed up under its bare name. Any other file keeps
    // its whole relative path below the work folder, so that two files of the same name in
    // different folders do not share a backup: data\stg4\x\a.stg4 goes to
    // data\work\data\stg4\x\a.stg4.
    if (_stricmp(folder.c_str(), STAGE_FOLDER) == 0) return std::string(ProjectPaths[PATH_WORK]) + name;
    return ProjectPaths[PATH_WORK] + relative;
}

bool HasStageTrailer(const char* path)
{
    return EndsWithTrailer(ReadFileEnds(path));
}

bool IsReadOnlyFile(const std::string& path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    // A file that does not exist has no attributes and counts as not read-only, so a first save
    // can go ahead.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return false;
    WriteReport("%s : the file is read-only and is not written over", path.c_str());
    return true;
}

bool CanWriteOver(const std::string& path)
{
    if (IsReadOnlyFile(path)) return false;
    // OPEN_EXISTING neither creates nor empties the file, so this only tests whether it can be
    // opened for writing.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A missing file can still be created, but a missing folder gives a different error and so
    // counts as not writable.
    if (h == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    CloseHandle(h);
    return true;
}

bool WriteOverwriting(const char* path, const std::function<bool(cDataStream&)>& write)
{
    if (IsReadOnlyFile(path)) return false;
    std::string backup = StageBackupPath(path);
    if (!backup.empty() && !CreateFoldersOf(backup.c_str())) {
        WriteReport("%s : the folder of the backup %s could not be made", path, backup.c_str());
        return false;                       // nothing written: the old file is where it was
    }
    std::unique_ptr<cDataStream> stream = OpenDataFileWrite(path);
    // The chain stops at the first failure, so Commit runs only after the whole content was
    // written. A path outside the project has no backup name and commits with null.
    bool ok = stream && write(*stream) && stream->Commit(backup.empty() ? nullptr : backup.c_str());
    stream.reset();
    if (!ok) WriteReport("%s : the file could not be written; it is as it was", path);
    return ok;
}

bool SaveStageOverwriting(cEdData& stage, const char* path)
{
    return WriteOverwriting(path, [&stage](cDataStream& stream) { return stage.Write(stream); });
}

StageRecovery RecoverStageFileState(const char* path)
{
    std::string target = StageFolderPath(path);
    if (target.empty()) return StageRecovery::NOT_NEEDED;
    std::string backup = StageBackupPath(target.c_str());
    RemoveLeftoverTempFiles(STAGE_FOLDER);
    RemoveLeftoverTempFiles(ProjectPaths[PATH_WORK]);
    FileEnds ends = ReadFileEnds(target.c_str());
    if (ends.bOpened) {
        // Before this version a whole file may lack the trailer, so its absence proves nothing and
        // the file is left alone. A file too short for a version word goes on to the restore.
        if (ends.nSize >= 4 && (int)ends.nVersion < VER_STAGE_RECOVERABLE) return StageRecovery::NOT_NEEDED;
        if (EndsWithTrailer(ends)) return StageRecovery::NOT_NEEDED;
    } else if (!FileExists(backup.c_str())) {
        return StageRecovery::NOT_NEEDED;   // no file and nothing to restore it from
    }
    // The backup must end with the trailer itself before it may replace the stage. The move uses
    // it up, so a successful restore leaves no backup behind.
    if (!HasStageTrailer(backup.c_str()) ||
        !MoveFileExA(backup.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
        WriteReport("%s : the stage file could not be restored from %s", target.c_str(), backup.c_str());
        ErrorBoxF("破損ファイル %s の復旧に失敗しました！\n%s に完全なバックアップがありません。", path, backup.c_str());
        return StageRecovery::FAILED;
    }
    std::string text = FormatText("破損ファイル %s を復旧しました！\n※ただし、前回の更新内容が保存されていない可能性があります…", path);
    MessageBoxOwned(GetActiveWindow(), text.c_str(), "ファイルの復旧", MB_OK);
    return StageRecovery::RECOVERED;
}

int RecoverStageFile(const char* path)
{
    // NOT_NEEDED counts as success here, so 0 means only that a restore was tried and failed.
    return RecoverStageFileState(path) == StageRecovery::FAILED ? 0 : 1;
}

std::vector<std::string> FindProjectTempFiles()
{
    std::vector<std::string> found;
    for (const char* folder : { ProjectPaths[PATH_DATA], ProjectPaths[PATH_DEFAULT], "e_data\\" }) {
        std::vector<std::string> below = FindTempFilesBelow(folder);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

void RemoveProjectTempFiles()
{
    // Only files really deleted are logged; one that cannot be deleted stays where it is.
    for (const std::string& path : FindProjectTempFiles())
        if (DeleteFileA(path.c_str())) WriteReport("%s : the temporary file of an interrupted save was removed", path.c_str());
}

std::string StageLoadFailureText(const std::string& path, FileLoad status)
{
    return LoadFailureText(path, status, FormatText("ステージファイル %s の読み込みに失敗しました！", path.c_str()));
}

ThreadedLoad LoadRecordThreaded(cEdData& record, const char* path, cThread& worker, HWND hProgress, FileLoad* lpStatus)
{
    LoadJob job{ &record, path, FileLoad::MISSING };
    if (lpStatus) *lpStatus = FileLoad::MISSING;
    if (!worker.Start(LoadProc, &job)) return ThreadedLoad::FAILED;
    std::vector<MSG> deferred;
    bool quit = false;
    WPARAM quitCode = 0;
    HANDLE hThread = worker.GetHandle();
    for (;;) {
        // The 10 ms limit keeps the progress window drawn when no message arrives. QS_PAINT is
        // left out because the loop below does not remove WM_PAINT, and a pending one would keep
        // ending the wait at once.
        DWORD wait = MsgWaitForMultipleObjects(1, &hThread, FALSE, 10, QS_ALLINPUT & ~QS_PAINT);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_FAILED) break;
        MSG msg;
        // Painting waits for the whole record; only the progress window draws meanwhile.
        while (PeekMessageA(&msg, nullptr, 0, WM_PAINT - 1, PM_REMOVE) ||
               PeekMessageA(&msg, nullptr, WM_PAINT + 1, 0xFFFFFFFF, PM_REMOVE)) {
            // PeekMessageA has taken the quit message off the queue, so its code is kept and
            // posted again once the worker is done; returning now would leave the worker with a
            // dead job.
            if (msg.message == WM_QUIT) {
                WriteEC("msg.message == WM_QUIT");
                quit = true;
                quitCode = msg.wParam;
            } else if (!IsInputMessage(msg.message)) {
                // Handlers could touch the half-read record, so other messages are held and posted
                // again in their order after the join.
                deferred.push_back(msg);
            }
        }
        // RDW_UPDATENOW paints the window directly, without waiting for a WM_PAINT from the queue.
        if (hProgress) RedrawWindow(hProgress, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    worker.Join();
    for (const MSG& msg : deferred) {
        // A message without a window was posted to the thread itself and has to go back the same
        // way.
        if (msg.hwnd) PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        else PostThreadMessageA(GetCurrentThreadId(), msg.message, msg.wParam, msg.lParam);
    }
    if (lpStatus) *lpStatus = job.status;
    // Quitting wins over the load's result, so QUIT is returned even when the record was read
    // whole; lpStatus still tells how the load ended.
    if (quit) {
        PostQuitMessage((int)quitCode);
        return ThreadedLoad::QUIT;
    }
    return job.status == FileLoad::OK ? ThreadedLoad::LOADED : ThreadedLoad::FAILED;
}
