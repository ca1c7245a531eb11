// Replay files and the F1 and F2 keys.
#include "game/data/ReplayFile.h"
#include "core/FileDialog.h"
#include "core/Report.h"
#include "game/engine/Display.h"
#include "game/data/GameGlobals.h"
#include "game/data/GameRandom.h"
#include <mmsystem.h>
#include "model/ProjectGlobals.h"

volatile LONG g_nRequestDone;
volatile LONG g_nRequestSucceeded;

namespace {

const int REPLAY_SOUND_SAVED = 1;
const int REPLAY_SOUND_EMPTY = 3;
const int EMPTY_COOL_DOWN    = 60;         // calls between two warnings about an empty buffer

int s_nCoolDown;

// Sends a request to the main window and waits until the window thread has handled it.
bool SendRequest(UINT request, WPARAM wParam)
{
    HWND hMain = GetMainWindow();
    if (!hMain || !IsWindow(hMain)) return false;
    InterlockedExchange(&g_nRequestDone, 0);
    SendMessageA(hMain, request, wParam, 0);
    while (!g_nRequestDone && IsWindow(hMain)) Sleep(1);
    return g_nRequestDone && g_nRequestSucceeded;
}

void PlaySystemSound(int sound)
{
    HWND hMain = GetMainWindow();
    if (hMain) SendMessageA(hMain, REQUEST_SOUND, sound, 0);
}

} // namespace

bool SaveReplay(cReplayData& replay, const char* path, cPlayStage& loaded, cPlayStage& playing, cPlayData& snapshot)
{
    std::unique_ptr<cDataStream> stream = OpenDataFileWrite(path);
    if (!stream) return false;
    loaded.WriteWith(*stream, playing);
    replay.Write(*stream);
    snapshot.Write(*stream);
    return CloseDataFile(stream);
}

bool LoadReplay(cReplayData& replay, const char* path, cPlayStage& loaded, cPlayStage& destination, cPlayData& play)
{
    std::unique_ptr<cDataStream> stream = OpenDataFileRead(path);
    if (!stream) return false;
    if (!loaded.Read(*stream) || !loaded.HadWholeTrailer()) {
        ReportDamagedFile(path, *stream);
        ErrorBoxF("ステージファイル %s が破損しています！", path);
        return false;
    }
    if (!loaded.HasPlayer()) {
        ErrorBox("主人公が配置されていないのでプレイできません！");
        return false;
    }
    cReplayData input;
    cPlayData data = play;
    if (!input.Read(*stream) || (stream->GetVersion() >= VER_REPLAY_PLAY_DATA && !data.Read(*stream))) {
        ReportDamagedFile(path, *stream);
        ErrorBoxF("ステージファイル %s の読み込みに失敗しました！", path);
        return false;
    }
    destination.TakeSettingsFrom(loaded);
    replay = input;
    play = data;
    return true;
}

uint32_t BeginRecordedAttempt(cPlayData& current)
{
    g_ReplaySnapshot2 = g_ReplaySnapshot1;
    g_ReplaySnapshot1 = current;
    g_Replay2 = g_Replay1;
    g_Replay1.Reset();
    uint32_t seed = timeGetTime();
    g_Replay1.m_nSeed = (int32_t)seed;
    SeedGameRandom(seed);
    return seed;
}

bool RestartReplayView(const char* path, cPlayData& current)
{
    if (!LoadReplay(g_Replay1, path, g_LoadedStage, g_PlayingStage, current)) return false;
    g_Replay1.Rewind();
    SeedGameRandom((uint32_t)g_Replay1.m_nSeed);
    return true;
}

bool ChooseReplaySavePath(std::string& path, const char* stageName)
{
    std::string extension = ReplayExtension();
    char file[MAX_PATH];
    snprintf(file, sizeof(file), "%s", ProposeReplayName(stageName).c_str());
    std::string filter = FormatText("ReplayFile ( *.%s )", extension.c_str());
    filter += '\0';
    filter += "*." + extension;
    filter += '\0';
    DDMesBoxMode(1);
    BOOL chosen = SaveFileDialog(GetMainWindow(), file, "user_data\\rpl4\\", "保存先のファイル選択", filter.c_str(),
                                 extension.c_str(), TRUE);
    DDMesBoxMode(0);
    if (chosen) path = file;
    return chosen != FALSE;
}

int CheckReplayKeys(int bViewing)
{
    if (bViewing || !g_System.m_bReplayKeys) return 0;
    if (s_nCoolDown > 0) --s_nCoolDown;
    int which;
    if (GetAsyncKeyState(VK_F1) & 0x8000) which = 0;
    else if (GetAsyncKeyState(VK_F2) & 0x8000) which = 1;
    else return 0;
    if ((which ? g_Replay2 : g_Replay1).IsEmpty()) {
        if (s_nCoolDown <= 0) {
            PlaySystemSound(REPLAY_SOUND_EMPTY);
            s_nCoolDown = EMPTY_COOL_DOWN;
        }
        return 0;
    }
    PlaySystemSound(REPLAY_SOUND_SAVED);
    SendRequest(REQUEST_SAVE_REPLAY, which);
    return 1;
}

bool RequestOpenReplay()
{
    return SendRequest(REQUEST_OPEN_REPLAY, 0);
}
