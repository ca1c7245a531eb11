// F1 and F2 during a stage, the save dialog of a replay and the request that opens one.
#include "game/app/ReplayKeys.h"
#include "game/app/GameApp.h"
#include "game/app/Input.h"
#include "game/app/MainWnd.h"
#include "game/data/GameGlobals.h"
#include "game/data/ReplayFile.h"
#include "game/engine/Display.h"
#include "model/ProjectGlobals.h"
#include "core/FileDialog.h"
#include "core/ui/Hook.h"
#include "core/Report.h"

namespace {

const int REPLAY_SOUND_SAVED = 1;
const int REPLAY_SOUND_EMPTY = 3;
const int EMPTY_COOL_DOWN    = 60;         // calls between two warnings about an empty buffer

int s_nCoolDown;

} // namespace

bool ChooseReplaySavePath(std::string& path, const char* stageName)
{
    std::string extension = ReplayExtension();
    char file[MAX_PATH];
    snprintf(file, sizeof(file), "%s", ProposeReplayName(stageName).c_str());
    std::string filter = FormatText("ReplayFile ( *.%s )", extension.c_str());
    filter += '\0';
    filter += "*." + extension;
    filter += '\0';
    cNewKeysOnly keys;                  // F1 and the keys of the play are not the name typed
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
    if (IsKeyDown(VK_F1)) which = 0;
    else if (IsKeyDown(VK_F2)) which = 1;
    else return 0;
    if ((which ? g_Replay2 : g_Replay1).IsEmpty()) {
        if (s_nCoolDown <= 0) {
            PlaySE(REPLAY_SOUND_EMPTY);
            s_nCoolDown = EMPTY_COOL_DOWN;
        }
        return 0;
    }
    PlaySE(REPLAY_SOUND_SAVED);
    SendRequestAndWait(REQUEST_SAVE_REPLAY, which);
    return 1;
}

bool RequestOpenReplay()
{
    return SendRequestAndWait(REQUEST_OPEN_REPLAY, 0);
}
