// Stage files on disk: the name with the writer's version, the trailer that ends a whole file,
// the overwrite that keeps the old file as a backup in data\work\, the repair of a stage from
// that backup, and a load on a worker thread while the calling thread keeps its queue moving.
#pragma once
#include "core/Thread.h"
#include "model/EdData.h"
#include <functional>
#include <string>
#include <vector>

const uint32_t STAGE_TRAILER = 123456789;     // bytes 15 CD 5B 07

// Reads the trailer of a stage part of the file's version: none before 173, any value (or none at
// the end of the file) at 173, exactly STAGE_TRAILER from 174 on (else the stream is damaged).
bool ReadStageTrailer(cDataStream& stream, int version);

// The stage path with its extension replaced by "stg4_616".
std::string CurrentStagePath(const std::string& path);
// The path without a leading ".\", when it names a file inside data\stg4\; empty otherwise.
std::string StageFolderPath(const char* path);
// The backup that keeps the previous file of a stage: data\work\ and the file name for a stage of
// data\stg4\; data\work\ followed by the whole relative path for a stage of any other folder of
// the project, so that stages of two folders never share a backup; empty outside the project.
std::string StageBackupPath(const char* path);
// True when the file can be read, is of a version that ends with the trailer, and does.
bool HasStageTrailer(const char* path);

// A read-only file is the author's protection: no save goes over it (the file system's own check
// is not the same everywhere). True, with a report-log line, for such a file.
bool IsReadOnlyFile(const std::string& path);
// True when the file can be opened for writing as it stands (opening changes nothing of it) and
// is not read-only.
bool CanWriteOver(const std::string& path);
// Writes a project file over itself: write fills the stream after its version word; the new file
// is written whole beside the old one, flushed, and replaces it in one step while the old file
// becomes the backup (StageBackupPath), so the file is never missing from its folder and never
// half-written; the backup is deleted once the new file is in place. On a failure (a read-only
// file too) the old file and the backup stay as they were; false is returned.
bool WriteOverwriting(const char* path, const std::function<bool(cDataStream&)>& write);
// A stage written over its file so.
bool SaveStageOverwriting(cEdData& stage, const char* path);

enum class StageRecovery { NOT_NEEDED, RECOVERED, FAILED };
// Repairs a stage file in data\stg4\ that lacks its trailer or is missing while its backup
// exists, from a whole backup in data\work\, and removes the temporary files interrupted saves
// left in both folders. Tells the user the outcome.
StageRecovery RecoverStageFileState(const char* path);
// 0 only when a broken file could not be repaired.
int RecoverStageFile(const char* path);
// The temporary files that saves killed before their end left in data\, default\ and e_data\ (a
// large one beside a stage whose save was interrupted); deleting them loses nothing, as the file
// each was to replace is still whole.
std::vector<std::string> FindProjectTempFiles();
// Deletes them; the ones still being written are held open and stay.
void RemoveProjectTempFiles();

// The message of a stage file that could not be loaded: its own for a file that cannot be read or
// is newer than this program, the read failure's otherwise.
std::string StageLoadFailureText(const std::string& path, FileLoad status);

enum class ThreadedLoad { LOADED, FAILED, QUIT };
// Reads a record file on the worker thread. Meanwhile the calling thread takes its posted
// messages off the queue without running them: input is dropped, the rest is posted again once
// the read is over, so no window sees the record half-read and nothing is lost. Sent messages
// are answered and the progress window (and its children) keeps painting. A WM_QUIT ends the
// wait (after the worker has finished) and is posted again. lpStatus receives how the read went.
ThreadedLoad LoadRecordThreaded(cEdData& record, const char* path, cThread& worker, HWND hProgress = nullptr,
                                FileLoad* lpStatus = nullptr);
