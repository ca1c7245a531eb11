// Stage files on disk: the name with the writer's version, the trailer that ends a whole file,
// the overwrite through a backup in data\work\, the repair of an interrupted save from that
// backup, and a load on a worker thread while the calling thread keeps its queue moving.
#pragma once
#include "core/Thread.h"
#include "model/EdData.h"
#include <string>

const uint32_t STAGE_TRAILER = 123456789;     // bytes 15 CD 5B 07

// The stage path with its extension replaced by "stg4_616".
std::string CurrentStagePath(const std::string& path);
// The path without a leading ".\", when it names a file inside data\stg4\; empty otherwise.
std::string StageFolderPath(const char* path);
// The backup of a stage file during an overwrite: data\work\ and its file name.
std::string StageBackupPath(const char* path);
// True when the file can be read, is of a version that ends with the trailer, and does.
bool HasStageTrailer(const char* path);

// Writes a stage over its file: the old file moves to data\work\ first, the new one is written
// and read back, and only then is the backup deleted. On a failure the backup stays and the old
// file is put back in place; false is returned.
bool SaveStageOverwriting(cEdData& stage, const char* path);

enum class StageRecovery { NOT_NEEDED, RECOVERED, FAILED };
// Repairs a stage file in data\stg4\ whose last save was interrupted (it lacks its trailer or is
// missing while its backup exists), from a whole backup in data\work\. Tells the user the outcome.
StageRecovery RecoverStageFileState(const char* path);
// 0 only when a broken file could not be repaired.
int RecoverStageFile(const char* path);

enum class ThreadedLoad { LOADED, FAILED, QUIT };
// Reads a record file on the worker thread. Meanwhile the calling thread takes its posted
// messages off the queue without running them: input is dropped, the rest is posted again once
// the read is over, so no window sees the record half-read and nothing is lost. Sent messages
// are answered and the progress window (and its children) keeps painting. A WM_QUIT ends the
// wait (after the worker has finished) and is posted again.
ThreadedLoad LoadRecordThreaded(cEdData& record, const char* path, cThread& worker, HWND hProgress = nullptr);
