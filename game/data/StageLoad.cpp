// Stage loading in the game. Failures and what they do to the main window:
//   no numbered file found (search)   no message      left open
//   trailer missing or wrong          "破損しています" WM_CLOSE
//   read failed                       "読み込みに失敗" left open
//   cannot be read, or newer          their own       left open
//   WM_QUIT while loading             report line     (the program is ending)
//   no player placed                  "主人公が…"     WM_CLOSE
#include "game/data/StageLoad.h"
#include "core/Path.h"
#include "core/Report.h"
#include "game/data/GameGlobals.h"
#include "model/ProjectPaths.h"
#include "model/StageFile.h"
#include <cstdio>

StageLoadState g_StageLoad;

bool CheckStageFile(const char* path)
{
    FILE* fp = fopen(path, "rb");
    if (!fp) return true;                       // the read that follows reports it
    uint32_t version = 0, trailer = 0;
    bool hasVersion = fread(&version, 4, 1, fp) == 1;
    bool sound = !hasVersion || (int)version < VER_STAGE_RECOVERABLE ||
                 (fseek(fp, -4, SEEK_END) == 0 && fread(&trailer, 4, 1, fp) == 1 && trailer == STAGE_TRAILER);
    fclose(fp);
    if (sound) return true;
    ReportError("ステージファイル %s が破損しています！", path);
    CloseMainWindowOnFault();
    return false;
}

bool LoadPlayStage(const char* name, int bSearch, cPlayStage* lpDestination)
{
    g_StageLoad.bSearch = bSearch;
    std::string path;
    if (bSearch) {
        if (!name || !FindNewestVersionFile(path, name, FileExtensions[EXT_STAGE])) return false;
    } else {
        path = name ? name : "";
    }
    MakeRelativePath(path);
    g_StageLoad.strPath = path;
    if (!CheckStageFile(path.c_str())) return false;

    g_StageLoad.bLoaded = 0;
    FileLoad status;
    ThreadedLoad result = LoadRecordThreaded(g_LoadedStage, path.c_str(), g_thStageLoad, nullptr, &status);
    if (result == ThreadedLoad::QUIT) {
        WriteReport("msg.message == WM_QUIT");
        return false;
    }
    if (result != ThreadedLoad::LOADED) {
        ReportError("%s", StageLoadFailureText(path, status).c_str());
        return false;
    }
    g_StageLoad.bLoaded = 1;
    if (!g_LoadedStage.HasPlayer()) {
        ReportError("主人公が配置されていないのでプレイできません！");
        CloseMainWindowOnFault();
        return false;
    }
    if (lpDestination) lpDestination->TakeSettingsFrom(g_LoadedStage);
    return true;
}

void RegisterGamePalettes(const cPaletteLists& common)
{
    SetCheckPalettes(common, cPaletteLists{ &g_LoadedStage.m_vBlocks, &g_LoadedStage.m_vCharas, &g_LoadedStage.m_vItems });
}
