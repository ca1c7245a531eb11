// Stage file names, the overwrite through a backup, the repair of an interrupted save and the
// threaded load.
#include "model/StageFile.h"
#include "core/Path.h"
#include "core/Report.h"
#include "model/ProjectPaths.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char STAGE_FOLDER[] = "data\\stg4\\";

bool IsInputMessage(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCXBUTTONDBLCLK) || message == WM_TIMER;
}

struct LoadJob {
    cEdData*    lpRecord;
    std::string strPath;
    bool        bLoaded;
};

unsigned __stdcall LoadProc(void* lpArg)
{
    LoadJob* job = static_cast<LoadJob*>(lpArg);
    job->bLoaded = job->lpRecord->LoadFromFile(job->strPath.c_str());
    return 0;
}

bool EndsWithTrailer(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() < 8) return false;
    uint32_t version, trailer;
    memcpy(&version, bytes.data(), 4);
    memcpy(&trailer, bytes.data() + bytes.size() - 4, 4);
    return (int)version >= VER_STAGE_TRAILER && trailer == STAGE_TRAILER;
}

// A cheap check of a file just written: its size and its last bytes (the trailer) are those of
// the content written.
bool FileEndsLike(const char* path, const std::vector<uint8_t>& bytes)
{
    FILE* fp = fopen(path, "rb");
    if (!fp) return false;
    uint8_t tail[4] = {};
    size_t n = bytes.size() < 4 ? bytes.size() : 4;
    bool ok = _fseeki64(fp, 0, SEEK_END) == 0 && _ftelli64(fp) == (long long)bytes.size() &&
              _fseeki64(fp, -(long long)n, SEEK_END) == 0 && fread(tail, 1, n, fp) == n &&
              memcmp(tail, bytes.data() + bytes.size() - n, n) == 0;
    fclose(fp);
    return ok;
}

} // namespace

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
    if (!IsProjectRelativePath(path) || _strnicmp(path, STAGE_FOLDER, sizeof(STAGE_FOLDER) - 1) != 0) return "";
    return path;
}

std::string StageBackupPath(const char* path)
{
    std::string name = path;
    GetFileNamePart(name);
    return std::string(ProjectPaths[PATH_WORK]) + name;
}

bool HasStageTrailer(const char* path)
{
    std::vector<uint8_t> bytes;
    return ReadWholeFile(path, bytes) && EndsWithTrailer(bytes);
}

bool SaveStageOverwriting(cEdData& stage, const char* path)
{
    std::string backup = StageBackupPath(path);
    bool hadOld = FileExists(path);
    if (hadOld) {
        CreateDirectoryA(ProjectPaths[PATH_WORK], nullptr);
        if (!MoveFileExA(path, backup.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH)) {
            WriteReport("%s : the backup %s could not be made", path, backup.c_str());
            return false;                   // nothing written: the old file is where it was
        }
    }
    std::unique_ptr<cDataStream> stream = OpenDataFileWrite(path);
    bool ok = stream && stage.Write(*stream);
    std::vector<uint8_t> written = stream ? stream->Bytes() : std::vector<uint8_t>();
    ok = CloseDataFile(stream) && ok;
    ok = ok && FileEndsLike(path, written);
    if (ok) {
        if (hadOld && !DeleteFileA(backup.c_str())) WriteEC("バックアップファイルの削除に失敗しました！");
        return true;
    }
    WriteReport("%s : the stage could not be written; the backup %s is kept", path, backup.c_str());
    if (hadOld) CopyFileA(backup.c_str(), path, FALSE);
    return false;
}

StageRecovery RecoverStageFileState(const char* path)
{
    std::string target = StageFolderPath(path);
    if (target.empty()) return StageRecovery::NOT_NEEDED;
    std::vector<uint8_t> bytes;
    bool present = ReadWholeFile(target.c_str(), bytes);
    std::string backup = StageBackupPath(target.c_str());
    if (present) {
        uint32_t version = 0;
        if (bytes.size() >= 4) memcpy(&version, bytes.data(), 4);
        if (bytes.size() >= 4 && (int)version < VER_STAGE_RECOVERABLE) return StageRecovery::NOT_NEEDED;
        if (EndsWithTrailer(bytes)) return StageRecovery::NOT_NEEDED;
    } else if (!FileExists(backup.c_str())) {
        return StageRecovery::NOT_NEEDED;   // no file and nothing to restore it from
    }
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
    return RecoverStageFileState(path) == StageRecovery::FAILED ? 0 : 1;
}

ThreadedLoad LoadRecordThreaded(cEdData& record, const char* path, cThread& worker, HWND hProgress)
{
    LoadJob job{ &record, path, false };
    if (!worker.Start(LoadProc, &job)) return ThreadedLoad::FAILED;
    std::vector<MSG> deferred;
    bool quit = false;
    WPARAM quitCode = 0;
    HANDLE hThread = worker.GetHandle();
    for (;;) {
        DWORD wait = MsgWaitForMultipleObjects(1, &hThread, FALSE, 10, QS_ALLINPUT & ~QS_PAINT);
        if (wait == WAIT_OBJECT_0 || wait == WAIT_FAILED) break;
        MSG msg;
        // Painting waits for the whole record; only the progress window draws meanwhile.
        while (PeekMessageA(&msg, nullptr, 0, WM_PAINT - 1, PM_REMOVE) ||
               PeekMessageA(&msg, nullptr, WM_PAINT + 1, 0xFFFFFFFF, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                WriteEC("msg.message == WM_QUIT");
                quit = true;
                quitCode = msg.wParam;
            } else if (!IsInputMessage(msg.message)) {
                deferred.push_back(msg);
            }
        }
        if (hProgress) RedrawWindow(hProgress, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    worker.Join();
    for (const MSG& msg : deferred) {
        if (msg.hwnd) PostMessageA(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        else PostThreadMessageA(GetCurrentThreadId(), msg.message, msg.wParam, msg.lParam);
    }
    if (quit) {
        PostQuitMessage((int)quitCode);
        return ThreadedLoad::QUIT;
    }
    return job.bLoaded ? ThreadedLoad::LOADED : ThreadedLoad::FAILED;
}
