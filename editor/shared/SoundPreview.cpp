#include "editor/shared/SoundPreview.h"
#include "editor/shared/AppState.h"
#include "core/Path.h"
#include "core/Report.h"

namespace {

// A file that is not there or holds nothing is named as such: the author has a file to find or
// to write again, not one the player cannot read.
bool TellAbsent(HWND hOwner, const std::string& path)
{
    switch (GetFilePresence(path.c_str())) {
    case FILE_MISSING:
        ErrorBoxOwnedF(hOwner, "%s が見つかりません！", path.c_str());
        return true;
    case FILE_EMPTY:
        ErrorBoxOwnedF(hOwner, "%s は空のファイルです！（0バイト）", path.c_str());
        return true;
    default:
        return false;
    }
}

} // namespace

bool PreviewSoundFile(HWND hOwner, const std::string& path)
{
    if (TellAbsent(hOwner, path)) return false;
    char file[MAX_PATH] = {};
    path.copy(file, sizeof(file) - 1);
    if (PlaySoundFile(hOwner, g_MciPlayer, 0, file, 0)) return true;
    ErrorBoxOwnedF(hOwner, "%s 読み込み失敗！", path.c_str());
    return false;
}

bool PreviewMusicFile(HWND hOwner, const std::string& path)
{
    if (TellAbsent(hOwner, path)) return false;
    g_BgmManager.SetFile(0, path.c_str());
    if (g_BgmManager.Play(0, 0, 1, 0, 1)) return true;
    ErrorBoxOwnedF(hOwner, "%s 読み込み失敗！", path.c_str());
    return false;
}
