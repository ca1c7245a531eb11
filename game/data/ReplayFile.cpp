// Replay files, the recording cycle of a stage start and the restart of a replay view.
#include "game/data/ReplayFile.h"
#include "core/Report.h"
#include "game/data/GameGlobals.h"
#include "game/data/GameRandom.h"
#include "model/ProjectFiles.h"
#include "model/ProjectGlobals.h"

// A replay that cannot be written is told by its name before the game closes.
bool SaveReplay(cReplayData& replay, const char* path, cPlayStage& loaded, cPlayStage& playing, cPlayData& snapshot)
{
    std::unique_ptr<cDataStream> stream = OpenDataFileWrite(path);
    if (stream) {
        // LoadReplay reads the three parts back in this order: stage, input, play data.
        loaded.WriteWith(*stream, playing);
        replay.Write(*stream);
        snapshot.Write(*stream);
        // Only a successful close counts as saved; a failed open and a failed close share the
        // message below.
        if (CloseDataFile(stream)) return true;
    }
    ReportError("%s", SaveFailedText(path).c_str());
    return false;
}

bool LoadReplay(cReplayData& replay, const char* path, cPlayStage& loaded, cPlayStage& destination, cPlayData& play)
{
    FileLoad status;
    std::unique_ptr<cDataStream> stream = OpenDataFileRead(path, &status);
    if (!stream) {
        if (status == FileLoad::UNREADABLE || status == FileLoad::NEWER) ReportError("%s", FileLoadText(path, status).c_str());
        else ReportError("リプレイファイル %s の読み込みに失敗しました！", path);
        return false;
    }
    if (!loaded.Read(*stream)) {
        ReportFileLoad(path, FileLoad::DAMAGED, stream->GetVersion());
        ReportError("リプレイファイル %s が破損しています！", path);
        return false;
    }
    if (!loaded.HasPlayer()) {
        ReportError("主人公が配置されていないのでプレイできません！");
        return false;
    }
    cReplayData input;
    // Starts as a copy of the caller's data, which stays in force for a file older than
    // VER_REPLAY_PLAY_DATA, as no play data is read from it.
    cPlayData data = play;
    // Leftover bytes count as damage too, so a file must end right after its last part.
    if (!input.Read(*stream) || (stream->GetVersion() >= VER_REPLAY_PLAY_DATA && !data.Read(*stream)) ||
        stream->Remaining() != 0) {
        ReportFileLoad(path, FileLoad::DAMAGED, stream->GetVersion());
        ReportError("リプレイファイル %s の読み込みに失敗しました！", path);
        return false;
    }
    // Reached only when all parts were read; until here replay, play and destination keep their
    // old contents.
    destination.TakeSettingsFrom(loaded);
    replay = input;
    play = data;
    return true;
}

uint32_t BeginRecordedAttempt(cPlayData& current)
{
    // Number 2 must take over before number 1 is overwritten, for snapshots and replays alike.
    g_ReplaySnapshot2 = g_ReplaySnapshot1;
    g_ReplaySnapshot1 = current;
    g_Replay2 = g_Replay1;
    g_Replay1.Reset();
    uint32_t seed = NewAttemptSeed();
    g_Replay1.m_nSeed = (int32_t)seed;
    SeedGameRandom(seed);
    return seed;
}

bool RestartReplayView(const char* path, cPlayData& current)
{
    if (!LoadReplay(g_Replay1, path, g_LoadedStage, g_PlayingStage, current)) return false;
    g_Replay1.Rewind();
    // The cast undoes the one in BeginRecordedAttempt: a seed of 0xFFFFFFFF is stored as -1 and
    // comes back as 0xFFFFFFFF.
    SeedGameRandom((uint32_t)g_Replay1.m_nSeed);
    return true;
}
