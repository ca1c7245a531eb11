#include "editor/shared/SoundPreview.h"
#include "editor/shared/AppState.h"
#include "core/Report.h"

bool PreviewSoundFile(HWND hOwner, const std::string& path)
{
    char file[MAX_PATH] = {};
    path.copy(file, sizeof(file) - 1);
    if (PlaySoundFile(hOwner, g_MciPlayer, 0, file, 0)) return true;
    ErrorBoxOwnedF(hOwner, "%s 読み込み失敗！", path.c_str());
    return false;
}

bool PreviewMusicFile(HWND hOwner, const std::string& path)
{
    g_BgmManager.SetFile(0, path.c_str());
    if (g_BgmManager.Play(0, 0, 1, 0, 1)) return true;
    ErrorBoxOwnedF(hOwner, "%s 読み込み失敗！", path.c_str());
    return false;
}
