// Start-up, project load, message loop, idle pass and shutdown of the editor.
#include "editor/app/EditorApp.h"
#include "core/FrameClock.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/ui/Hook.h"
#include "editor/shared/AppState.h"
#include "editor/shared/EditorWindows.h"
#include "editor/app/MainWnd.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/ProjectDialogs.h"
#include "editor/app/StageWnd.h"
#include "editor/app/TestPlay.h"
#include "editor/shared/UnfinishedPaletteSave.h"
#include "editor/shared/SystemBitmaps.h"
#include "model/CommonPaletteFinish.h"
#include "model/OtherNumbering.h"
#include "model/PaletteSaveHolds.h"
#include "model/EditorGlobals.h"
#include "model/ProjectFiles.h"
#include "model/StageFile.h"
#include <commctrl.h>
#include <mmsystem.h>

BYTE SecondPalette[1024];

namespace {

const char* const PROJECT_FOLDERS[] = {
    "e_data", "e_bmp", "user_data", "user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rpl4",
    "data", "data\\database", "data\\stg4", "data\\stg4\\old_ver", "data\\work", "data\\plt4", "bmp", "bmp\\back",
    "bmp\\chara_sp", "bmp\\effect", "bmp\\picture", "bmp\\sword", "bmp\\convert", "bmp\\plt", "bmp\\hbt", "wave", "bgm",
};
const char PALETTE_FILE[] = "bmp\\plt\\Palette.bmp";
const char SECOND_PALETTE_FILE[] = "bmp\\plt\\Palette2.bmp";
const unsigned ANIMATION_FPS = 60;

// A file that is there but was refused stops the load, with its reason: nothing may be written over it.
bool Loaded(const ProjectFileResult& result)
{
    if (result.source != FileSource::REFUSED) return true;
    ErrorBoxF("%s", FileLoadText(result.strPath, result.load).c_str());
    return false;
}

// The template of new stages, copied from default\ when data\ has none.
void CopyDefaultStage()
{
    std::string found;
    if (FindNewestVersionFile(found, "data\\stg4\\Default.stg4", FileExtensions[EXT_STAGE])) return;
    if (!FindNewestVersionFile(found, "default\\stg4\\Default.stg4", FileExtensions[EXT_STAGE])) return;
    std::string target = "data\\stg4\\Default.stg4_" + found.substr(found.size() - 3);
    if (!CopyFileA(found.c_str(), target.c_str(), TRUE)) WriteReport("%s : the template stage could not be copied", target.c_str());
}

// A palette bitmap that is missing, or there but of no use, and why; always false.
bool TellPaletteFault(const char* path, const char* fault)
{
    if (fault) ErrorBoxF("パレットの生成に失敗！\n%s の読み込みに失敗しました！\n%s", path, fault);
    else ErrorBoxF("パレットの生成に失敗！\n%s が見つかりません！", path);
    return false;
}

void Activate(HWND hWnd)
{
    if (hWnd) SetFocus(hWnd);
}

} // namespace

bool LoadProject()
{
    // A common palette save cut short is finished before its files are read; the author is told,
    // and chooses what becomes of one that cannot be finished.
    SettleUnfinishedPaletteSave(GetActiveWindow(), FinishCommonPaletteSave());
    if (!Loaded(LoadCommonValInfo(GValInfo))) return false;
    if (!g_Database.LoadAll()) {
        for (int list = 0; list < DATABASE_LIST_COUNT; ++list)
            if (!Loaded(g_Database.GetLoadResult((DatabaseList)list))) return false;
    }
    // A file brought in takes its inherited values again from the saved palette, whose references
    // into the database are read against the project's database (none left in another numbering).
    TellOtherNumbering(GetActiveWindow());
    // A file the editor holds that a save set aside left in the numbering before it (what the start
    // could not bring in) is read as its bring-in will write it: the editor holds it in the current
    // numbering, and the file follows once the editor writes it.
    cOtherNumberingReader numbering;
    auto following = [&numbering](cEdData& record, const char* path, FileLoad& status) {
        return numbering.ReadDataFile(record, path, status);
    };
    if (!Loaded(LoadProjectRecord(g_System, PATH_SYSTEM, following))) return false;
    if (!Loaded(LoadProjectRecord(CommonPalette, PATH_COMMON_PALETTE, following))) return false;
    StageEdit.m_CommonChanges.Clear();      // the stage files are numbered as the palette just read
    if (!Loaded(LoadProjectRecord(PrjOption, PATH_PRJ_OPTION, following))) return false;
    if (!Loaded(LoadProjectRecord(g_WorldMap, PATH_WORLD_MAP))) return false;
    CommonPalette.Fix();
    CopyDefaultStage();

    const char* fault = nullptr;
    if (!LoadDibPalette(PALETTE_FILE, &fault)) return TellPaletteFault(PALETTE_FILE, fault);
    const RGBQUAD& key = g_DibPalette.cPalette[0];
    const uint8_t keyBgr[3] = { key.rgbBlue, key.rgbGreen, key.rgbRed };
    const uint8_t black[3] = { 0, 0, 0 };
    SetDibTransparentColor(keyBgr);
    SetDibMaskFillColor(black);
    if (!ReadBmpPalette(SecondPalette, SECOND_PALETTE_FILE, &fault)) return TellPaletteFault(SECOND_PALETTE_FILE, fault);
    const uint8_t keyRgb[3] = { g_System.m_cKeyB, g_System.m_cKeyG, g_System.m_cKeyR };
    SetDibTransparentRgb(keyRgb);
    if (!LoadSystemBitmaps() || !LoadCharaBitmaps()) return false;
    StageEdit.m_bStageOpen = 0;
    StageEdit.m_strStagePath.clear();
    return true;
}

bool LoadLastStage(const std::string& path)
{
    bool loaded = false;
    // A stage an unfinished common palette save has still to put in place keeps another numbering
    // than the palette; the author was told at the start.
    bool held = !path.empty() && HeldFromReading(PaletteSaveHoldOn(path));
    if (held) WriteReport("%s : the last stage is held by an unfinished common palette save; not opened", path.c_str());
    // One left in the numbering before a save set aside could not be renumbered at the start.
    if (!held && !path.empty() && NumberingOf(path) == FileNumbering::OLD) {
        WriteReport("%s : the last stage is in the numbering before a common palette save that was set aside; not opened", path.c_str());
        held = true;
    }
    if (!held && !path.empty() && RecoverStageFile(path.c_str())) {
        FileLoad status = FileLoad::MISSING;
        loaded = Stage.LoadFromFile(path.c_str(), &status) && status == FileLoad::OK;
        if (!loaded && status != FileLoad::MISSING) WriteReport("%s : the last stage could not be read", path.c_str());
    }
    if (loaded) {
        Stage.m_strPath = path;
        StageEdit.m_bStageOpen = 1;
        StageEdit.m_strStagePath = path;
    } else {
        Stage.SetDefault();
        Stage.SetSize(32, 32, 0, 0);
        StageEdit.m_bStageOpen = 0;
        StageEdit.m_strStagePath.clear();
    }
    StageEdit.InitUndo(Stage);
    return loaded;
}

bool InitEditor(HINSTANCE hInstance)
{
    g_bStripCR = false;
    g_strChosenGameProgram.clear();         // a choice holds for the project it was made in
    char folder[MAX_PATH];
    if (GetCurrentDirectoryA(sizeof(folder), folder)) g_strStartFolder = folder;
    if (!CreateDefaultData(nullptr)) return false;
    RegisterProjectDialogs();
    for (const char* path : PROJECT_FOLDERS) CreateDirectoryA(path, nullptr);
    RemoveProjectTempFiles();
    g_BgmManager.Init(1, "bgm\\Free.ogg", "bgm\\Free.mid", 1);
    static const char* const SOUND_ELEMENTS[] = { "wave\\free.wav", nullptr };
    if (!g_MciPlayer.Open("waveaudio", SOUND_ELEMENTS) && !g_MciPlayer.IsOpen()) return false;
    if (!EditConfig.LoadFromFile(ProjectPaths[PATH_EDIT_CONFIG])) WriteEC("EditConfig.Load 失敗");
    SetWindowBarHeights(EditConfig.m_nToolBarHeight, EditConfig.m_nStatusBarHeight);
    UseEditorDocuments();
    if (!LoadProject()) {
        ErrorBoxF("プロジェクトのロードに失敗しました！フォルダやファイルの位置や名称が変更された可能性があります！");
        EditConfig.m_strLastStage.clear();
        EditConfig.SaveToFile(ProjectPaths[PATH_EDIT_CONFIG]);
        return false;
    }
    LoadLastStage(EditConfig.m_strLastStage);
    InitCommonControls();

    g_hMainWnd = g_MainWnd.Create(hInstance);
    if (!g_hMainWnd) {
        OutOfMemory();
        return false;
    }
    SetMainWindow(g_hMainWnd, FAULT_DESTROY);
    ShowWindow(g_hMainWnd, SW_SHOW);
    UpdateWindow(g_hMainWnd);
    g_lpStageWnd = g_MainWnd.CreateStageWnd();
    StageWindow()->CreatePaletteWindows();
    Activate(g_lpStageWnd->GetHandle());
    g_bAppActive = 1;
    g_bInitDone = 1;
    return true;
}

int EditorIdle()
{
    if (!g_lpStageWnd) return 1;
    if (AnyEditorWindowAnimating()) WaitFrameDue(ANIMATION_FPS);
    else WaitMessage();
    RECT desktop;
    if (g_bAppActive && GetClientRect(GetDesktopWindow(), &desktop) && desktop.right == 640 && desktop.bottom == 480) {
        g_bAppActive = 0;
        return 1;
    }
    if (g_bRestoreFocus) {
        g_bRestoreFocus = 0;
        HWND worldMap = EditorWindowHandle(EW_WORLD_MAP);
        Activate(g_nFocusOwner == FOCUS_WORLD_MAP && worldMap ? worldMap : g_lpStageWnd->GetHandle());
    }
    // A window may go while the idle work of another runs.
    for (cWindow* lpWindow : g_WindowList.Windows())
        if (g_WindowList.Contains(lpWindow)) lpWindow->OnIdle();
    if (!g_lpStageWnd) return 1;
    // The sheet a palette window opened shows its entry's previews drawn again.
    static const int SHEET_ORDER[6][2] = { { 1, KIND_BLOCK }, { 1, KIND_CHARA }, { 1, KIND_ITEM },
                                           { 0, KIND_BLOCK }, { 0, KIND_CHARA }, { 0, KIND_ITEM } };
    for (const auto& entry : SHEET_ORDER)
        if (cPaletteWnd* lpPalette = StageWindow()->PaletteWindow(entry[0], entry[1]))
            RefreshEditorWindowPageFor(SheetOf(entry[1]), lpPalette);
    IdleEditorWindows();
    if (!g_lpStageWnd) return 1;
    static const int PAINT_ORDER[6][2] = { { 1, KIND_BLOCK }, { 0, KIND_BLOCK }, { 1, KIND_CHARA },
                                           { 0, KIND_CHARA }, { 1, KIND_ITEM },  { 0, KIND_ITEM } };
    for (const auto& entry : PAINT_ORDER)
        if (cPaletteWnd* lpPalette = StageWindow()->PaletteWindow(entry[0], entry[1]))
            if (lpPalette->GetHandle() && IsWindowVisible(lpPalette->GetHandle())) lpPalette->OnPaint();
    return 1;
}

int RunEditorLoop()
{
    MSG msg;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            g_WindowList.HandleMessage(&msg);
        } else if (g_bAppActive) {
            EditorIdle();
        } else {
            WaitMessage();
        }
    }
    return (int)msg.wParam;
}

void UnInitEditor()
{
    timeEndPeriod(1);
    g_MainWnd.DeleteStageWnd();
    if (g_bInitDone) {
        EditConfig.m_strLastStage = StageEdit.m_strStagePath;
        if (!EditConfig.SaveToFile(ProjectPaths[PATH_EDIT_CONFIG])) ReportWriteFailure(ProjectPaths[PATH_EDIT_CONFIG]);
        if (!SaveList(GValInfo, ProjectPaths[PATH_VAL_INFO])) ReportWriteFailure(ProjectPaths[PATH_VAL_INFO]);
    }
    g_MciPlayer.Close();
    g_BgmManager.Release();
    UnhookKeyboard();
    g_WindowList.Remove(&g_MainWnd);
    SetMainWindow(nullptr);
    g_hMainWnd = nullptr;
    g_bInitDone = 0;
}
