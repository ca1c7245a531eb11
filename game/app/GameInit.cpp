// The game's start-up (InitGame) and shutdown (UnInitGame), the test-play notices to the editor
// and the start-up's report helpers.
#include "game/app/GameApp.h"
#include "game/app/FrameTiming.h"
#include "game/app/GameDialogs.h"
#include "game/app/Input.h"
#include "game/app/MainWnd.h"
#include "game/app/Scene.h"
#include "game/app/TitleScene.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameGlobals.h"
#include "game/data/StageLoad.h"
#include "game/engine/Draw.h"
#include "game/engine/Font.h"
#include "game/play/StageObjects.h"
#include "model/EdFlow.h"
#include "model/ProjectFiles.h"
#include "model/ProjectGlobals.h"
#include "model/ProjectPaths.h"
#include "core/ui/Hook.h"
#include "core/Path.h"
#include "core/Report.h"
#include <commctrl.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <cstdlib>

// Takes the game from an open window to its first scene and back down again. InitGame works in a
// fixed order, as each step fills globals that later ones read: database and system data, then
// System.ini, the display choice, the display with its palette and fonts, then input, options,
// sound and the common palette, and last a stage to open at once. The display part is kept in
// helpers of its own because it may run twice, the second time with DirectDraw. A step that the
// game can do without is reported and passed over, while others end the start with false.
// UnInitGame gives back what the start acquired.
int              g_bTestPlay;
int              g_bSingleStageTest;
int              g_bChallengeCourse;
BYTE             g_bStarted;
int              g_bWindowed;
int              g_nDisplayBpp;
volatile LONG    g_bAppActive;
int              g_bPresentByBlit;
cSystemIni       g_SystemIni;
PALETTEENTRY     g_GamePalette[256];
cStageScene*     g_lpCurrentStage;
DWORD            g_dwStartTime;
// The two sound lists run in parallel: slot i of the data belongs to slot i of the table.
// BuildSoundTable sizes both to the same count before DS_LoadSounds gets them.
cVector<DSSOUNDDATA>  g_vSoundData;
cVector<DSSOUNDENTRY> g_vSoundTable;

namespace {

// The window is only lent this icon through WM_SETICON and does not free it, so the handle is kept
// here until UnInitGame destroys it.
HICON s_hIcon;

// Parents stand before their subfolders, since CreateDirectoryA makes only the last part of a
// path: "data\\stg4" must exist before "data\\stg4\\old_ver" can be made.
const char* const START_FOLDERS[] = {
    "user_data", "user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rpl4", "data",
    "data\\database", "data\\stg4", "data\\stg4\\old_ver", "data\\work", "data\\plt4", "bmp", "bmp\\back",
    "bmp\\chara_sp", "bmp\\effect", "bmp\\picture", "bmp\\sword", "bmp\\convert", "bmp\\plt", "bmp\\hbt", "wave",
    "bgm",
};

// DirectSound volumes in hundredths of a decibel, indexed by the option's setting: 0 is silence, 5
// gives -500 (5 dB below full), and the last entry is full volume. The steps narrow towards the
// loud end.
const LONG SOUND_VOLUMES[OPTION_SE_VOLUME_MAX + 1] = { -10000, -3000, -2000, -1300, -800, -500, -300, -150, -80, -30, 0 };

// dwData tells the editor which notice it is: 1 for the start, 0 for the end. The data is a
// pointer to this function's own parameter, which works because SendMessageA returns only after
// the editor has handled the message; a posted message would outlive it. With no editor window the
// notice is dropped.
void SendNotice(ULONG_PTR dwData, int nValue)
{
    HWND hEditor = FindWindowA(EDITOR_WINDOW_CLASS, EDITOR_WINDOW_TITLE);
    if (!hEditor) return;
    COPYDATASTRUCT cds = { dwData, sizeof(nValue), &nValue };
    SendMessageA(hEditor, WM_COPYDATA, (WPARAM)GetMainWindow(), (LPARAM)&cds);
}

// The palette bitmap gives the palette and, for 256-colour pictures, the transparent colour.
bool SetPaletteAndKey()
{
    const char* lpPaletteFile = g_SystemBitmapTable[SYSBMP_PALETTE].szFileName;
    if (!DDLoadPaletteFromFile(g_Palette, lpPaletteFile, g_bWindowed)) {
        WriteEC("DDLoadPaletteFromFile失敗");
        return false;
    }
    // Both copies hold the colours as the bitmap gives them, taken before InitGame may load
    // another palette for the player's colour option.
    memcpy(g_BasePalette, g_Palette, sizeof(g_BasePalette));
    memcpy(g_GamePalette, g_Palette, sizeof(g_GamePalette));
    // Three cases. Depth setting 0 takes the key from the palette bitmap and is done. Any other
    // depth on a 16-bit display takes that key and also hands the system data's colour to the
    // active context. On other displays the system data's colour alone is the key.
    if (g_System.m_nBitmapDepth == 0 || g_nDisplayBpp == 16) {
        if (!DDSetTransmit(lpPaletteFile)) {
            WriteEC("DDSetTransmit失敗");
            return false;
        }
        if (g_System.m_nBitmapDepth == 0) return true;
        // RGBTRIPLE stores blue first, so the order here is the reverse of the red, green, blue
        // arguments of DDSetTransmit below.
        RGBTRIPLE key = { g_System.m_cKeyB, g_System.m_cKeyG, g_System.m_cKeyR };
        if (lpDTCon) lpDTCon->rgbTrueColorKey = key;
        if (lpDDCon) lpDDCon->rgbTrueColorKey = key;
        return true;
    }
    DDSetTransmit(g_System.m_cKeyR, g_System.m_cKeyG, g_System.m_cKeyB);
    return true;
}

// Both callers release the failed display first. The setting is cleared so that whoever reads it
// later sees DirectDraw, and the window is shown again for the new start.
void PrepareDirectDrawFallback(int nShowCmd)
{
    WriteReport("Display : Direct3D could not be started; the game is drawn with DirectDraw");
    g_SystemIni.Direct3D() = 0;
    ShowWindow(GetMainWindow(), g_bWindowed ? nShowCmd : SW_SHOWMAXIMIZED);
}

bool StartDisplay(int bDirect3D, const DisplayChoice& choice, int nShowCmd)
{
    // The capture is by reference: once bDirect3D is set to 0 below, the same call starts
    // DirectDraw with all else unchanged.
    auto init = [&] {
        return DDInit(bDirect3D, GetMainWindow(), 640, 480, g_nDisplayBpp, choice.bVSync, g_bWindowed, 1, 60,
                      choice.bVSync, g_SystemSurfaces, g_SystemBitmapTable, SYSTEM_BITMAP_COUNT, 0) != FALSE;
    };
    if (init()) return true;
    if (!bDirect3D) {
        WriteEC("DDInit失敗");
        return false;
    }
    // Direct3D could not start: DirectDraw with the same depth and window.
    DDUnInit();
    bDirect3D = 0;
    PrepareDirectDrawFallback(nShowCmd);
    if (init()) return true;
    WriteEC("DDInit失敗");
    return false;
}

// System sounds fill the table from slot 0, and database sound n goes to slot 16 + n. Record 0 is
// skipped, so with five records, 1 to 4 land in slots 17 to 20. The count covers whichever range
// reaches further.
void BuildSoundTable()
{
    int count = std::max(SYSTEM_SOUND_SLOTS, 16 + g_Database.m_vSound.Count());
    g_vSoundData.Reset(count);
    g_vSoundTable.Reset(count);
    auto setEntry = [](DSSOUNDENTRY& entry, const std::string& path) {
        // A path too long for the field is cut, but still ends in a null.
        snprintf(entry.szFileName, sizeof(entry.szFileName), "%s", path.c_str());
        entry.nBuffers = 1;
        entry.lVolume = 0;
        entry.nReserved = 1;
    };
    for (int i = 0; i < SYSTEM_SOUND_SLOTS; ++i) setEntry(g_vSoundTable[i], g_System.m_strSoundFiles.At(i));
    for (int n = 1; n < g_Database.m_vSound.Count(); ++n) setEntry(g_vSoundTable[16 + n], g_Database.m_vSound[n].m_strPath);
}

bool CreateGameFonts()
{
    const char* lpFace = FontNames.Text(g_System.m_nFont);
    for (FONTPARAM& param : g_FontParams) {
        snprintf(param.szFaceName, sizeof(param.szFaceName), "%s", lpFace ? lpFace : "");
        // A bCache of 2 leaves the choice to System.ini, which has one setting for each renderer.
        // The context that exists decides which is read, so the display must be running before the
        // fonts are made.
        if (param.bCache == 2) param.bCache = lpDTCon ? g_SystemIni.nValues[INI_D3D_FONT_CACHE] : g_SystemIni.nValues[INI_DD_FONT_CACHE];
    }
    if (!CreateFonts(g_Fonts, g_FontParams, GAME_FONT_COUNT)) return false;
    g_FontSettings.bSymbolImages = g_System.m_bSymbolImages;
    g_FontSettings.bEvenSpacing = g_System.m_bEvenSpacing;
    return CreateDigitSurfaces(g_DigitSurfaces, g_DigitBitmapTable, GAME_FONT_COUNT, g_Fonts, g_FontParams) != 0;
}

// The display and what is drawn with it from the start: palette and colour key, the palette
// bitmap, the fonts and their digit surfaces. False after the failure's message. bDirect3DTried:
// Direct3D was tried already, if not here.
bool StartDisplayAndPictures(int bDirect3D, bool bDirect3DTried, const DisplayChoice& choice, int nShowCmd)
{
    if (!StartDisplay(bDirect3D, choice, nShowCmd)) {
        // StartDisplay's fallback changes only its own copy of bDirect3D, so the value here still
        // tells the message whether Direct3D was asked for.
        ReportError("%s", DisplayStartFailureMessage(g_System.m_IniEntries, g_bWindowed, g_nDisplayBpp,
                                                     bDirect3D || bDirect3DTried).c_str());
        return false;
    }
    // After a possible fallback the context pointers, not bDirect3D, tell which renderer is
    // running.
    if (lpDTCon) {
        lpDTCon->strTextureError = "テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\n"
                                   "System.iniファイルで「Direct3D=0」に変更してDirect3Dを無効にすれば改善される可能性があります。";
        DDSetFrameLimiter(LimitFrame3D);
    }
    WriteEC("DDInit成功");
    if (!SetPaletteAndKey()) {
        ReportError("%s の読み込みに失敗！", g_SystemBitmapTable[SYSBMP_PALETTE].szFileName);
        return false;
    }
    if (lpDDCon) {
        DEVMODEA mode = {};
        mode.dmSize = sizeof(mode);
        bool slow = EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) && mode.dmDisplayFrequency < 60;
        // Set for a window, for a display without vertical sync, or for a screen below 60 Hz. Full
        // screen with sync at 60 Hz leaves it 0, and at 50 Hz sets it. If the mode cannot be read,
        // the screen does not count as slow.
        g_bPresentByBlit = g_bWindowed || !choice.bVSync || slow;
    }
    const int firstSlots[] = { SYSBMP_PALETTE };
    if (!DDCreateTableSurfaces(g_SystemSurfaces, firstSlots, 1)) return false;
    if (!CreateGameFonts()) {
        OutOfMemory();
        return false;
    }
    // The window shows the cleared screen from now on, not its own grey or a black of nothing
    // drawn: a box that comes before the first frame (a stage's ranking file that does not read)
    // stands on it.
    DDClear(&BackBuffer, 16);
    FlipScreen();
    return true;
}

// Fonts and digit surfaces belong to the display and go before it is shut down. Besides the
// shutdown, InitGame uses this to change the renderer midway.
void ReleaseDisplayAndPictures()
{
    for (Font& font : g_Fonts) ReleaseFont(&font);
    for (DDSURFACEDATA& sd : g_DigitSurfaces) DDReleaseSurface(&sd);
    DDUnInit();
}

} // namespace

// True also when no stage is named or its file is not found: the game then starts as usual. Only a
// stage that was found but could not be started gives false.
bool StartFreeStage()
{
    std::string path;
    if (g_SystemIni.strFreeStage.empty()) return true;
    if (!FindNewestVersionFile(path, g_SystemIni.strFreeStage.c_str(), FileExtensions[EXT_STAGE])) {
        WriteReport("「%s」の読み込みに失敗しました！", g_SystemIni.strFreeStage.c_str());
        // Forgotten, so that nothing later takes the missing stage for one to be played.
        g_SystemIni.strFreeStage.clear();
        return true;
    }
    g_bSingleStageTest = 1;
    if (!StartStagePlay(path.c_str(), 1)) return false;
    // The scene state is changed only once the stage has started. The title is entered as the
    // previous scene although it was never shown.
    g_bChallengeCourse = 0;
    g_SceneManager.m_nPlayMode = PLAYMODE_FREE;
    g_SceneManager.m_nGameType = GAME_FREE;
    g_SceneManager.m_bRankings = 1;
    g_SceneManager.m_nCurrent = SCENE_STAGE;
    g_SceneManager.m_nPrevious = SCENE_TITLE;
    return true;
}

LONG SoundVolumeOfOption(int nSetting)
{
    // The setting comes from a file and may be out of range; the clamp keeps the index inside the
    // table, so -3 gives silence and 99 full volume.
    return SOUND_VOLUMES[std::min(std::max(nSetting, 0), OPTION_SE_VOLUME_MAX)];
}

int GetProcessorCount()
{
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return (int)info.dwNumberOfProcessors;
}

void CenterWindow(HWND hWnd)
{
    RECT desktop, window;
    GetWindowRect(GetDesktopWindow(), &desktop);
    GetWindowRect(hWnd, &window);
    int w = window.right - window.left, h = window.bottom - window.top;
    // Half of the space left over on each axis: a 640 by 480 window on a 1920 by 1080 desktop goes
    // to (640, 300). The zero sizes are ignored because of SWP_NOSIZE.
    SetWindowPos(hWnd, nullptr, desktop.left + (desktop.right - desktop.left - w) / 2,
                 desktop.top + (desktop.bottom - desktop.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void NotifyEditorStart()
{
    if (g_bTestPlay) SendNotice(1, 1);
}

void NotifyEditorEnd(int nResult)
{
    if (g_bTestPlay) SendNotice(0, nResult);
}

bool InitGame(const char* lpCommandLine, int nShowCmd)
{
    HWND hWnd = GetMainWindow();
    // Asks for timer steps of 1 ms; UnInitGame must end the period with the same value.
    timeBeginPeriod(1);
    srand(timeGetTime());
    g_bStripCR = true;

    if (!CreateDefaultData(hWnd)) {
        ReportError("「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。");
        return false;
    }
    // The results are ignored, as a folder that already exists makes the call fail too.
    for (const char* lpFolder : START_FOLDERS) CreateDirectoryA(lpFolder, nullptr);
    if (!LoadGameDatabase(g_Database)) {
        ReportError("データベースの読み込みに失敗…");
        return false;
    }
    BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
    BuildEffectFrameTables(g_vEffectFrames, g_Database);
    PrepareEffectStates();
    FileLoad status;
    if (!g_System.LoadFromFile(ProjectPaths[PATH_SYSTEM], &status)) {
        ReportError("%s", LoadFailureText(ProjectPaths[PATH_SYSTEM], status,
                                          FormatText("%s の読み込みに失敗…", ProjectPaths[PATH_SYSTEM])).c_str());
        return false;
    }
    // Flows meant for test plays only stay in the characters read from now on when this is one.
    g_bRemoveTestPlayFlows = !g_bTestPlay && !g_System.m_bTestFlowsAlways;

    SetSystemIniDefaults(g_SystemIni, g_System.m_IniEntries);
    // A file that cannot be read does not end the start. The defaults are set anew after it, so
    // that no value of a half-done read remains.
    if (!ReadSystemIni("System.ini", g_SystemIni, g_System.m_IniEntries)) {
        ReportError("System.ini の読み込みに失敗しました！");
        SetSystemIniDefaults(g_SystemIni, g_System.m_IniEntries);
    }
    // A setting above 1 means the player is to be asked. Cancelling ends the start with a line in
    // the report and no error box.
    if (g_SystemIni.Direct3D() > 1 && !RunBootDialog(&g_MainWnd, g_SystemIni, g_System.m_strTitle.c_str())) {
        WriteReport("Start-up : the start-up dialog was cancelled");
        return false;
    }
    // Direct3D's root object is made while the window and the display mode are prepared. The
    // DirectX diagnostics that its start checks are read once the display has started, never
    // beside its start: they make a Direct3D object of their own, and one was seen waiting on
    // Direct3D's lock for good. A DirectDraw start needs neither.
    if (g_SystemIni.Direct3D()) {
        DDBeginDirect3DObject();
        DDDeferDiagnostics();
    }
    std::string stage;
    // A stage on the command line replaces the one from System.ini. If the command line names no
    // usable stage, that is reported and the one from System.ini stays.
    if (TakeCommandLineStage(lpCommandLine, stage)) g_SystemIni.strFreeStage = stage;
    else if (lpCommandLine && lpCommandLine[0]) WriteReport("「%s」の読み込みに失敗しました！", lpCommandLine);
    g_SceneManager.m_nFrameRate = 60;
    g_SceneManager.m_nFadeStep = 10;
    // A held direction passes when it changes, then at the 18th, 24th, 30th poll after that, and
    // so on: at 60 polls a second, after 0.3 s and then every 0.1 s.
    for (cInput& input : g_vInput) input.SetRepeat(18, 6);

    HDC hDC = GetDC(hWnd);
    // Read while the desktop's own mode is still set, before the display start can change it.
    int desktopBpp = GetDeviceCaps(hDC, BITSPIXEL);
    ReleaseDC(hWnd, hDC);
    DisplayChoice choice = {};
    DisplayModeError modeError = DecideDisplay(g_SystemIni, g_System.m_nBitmapDepth, desktopBpp, GetProcessorCount(),
                                               !IsOsVersionAtLeast(6, 0), nShowCmd, choice);
    if (modeError != DISPLAY_MODE_OK) {
        ReportError("%s", DisplayModeMessage(modeError));
        return false;
    }
    // These two must be set before the display starts, because its helpers read the globals and
    // not the choice.
    g_bWindowed = choice.bWindowed;
    g_nDisplayBpp = choice.nBpp;
    ShowWindow(hWnd, choice.nShowCmd);
    InitCommonControls();
    SetWindowTextA(hWnd, g_System.m_strTitle.c_str());
    char exe[MAX_PATH];
    if (GetModuleFileNameA(nullptr, exe, sizeof(exe)) && (s_hIcon = ExtractIconA(GetModuleHandleA(nullptr), exe, 0)) &&
        s_hIcon != (HICON)1) {
        SendMessageA(hWnd, WM_SETICON, ICON_SMALL, (LPARAM)s_hIcon);
        SendMessageA(hWnd, WM_SETICON, ICON_BIG, (LPARAM)s_hIcon);
    }

    if (!StartDisplayAndPictures(choice.bDirect3D, false, choice, nShowCmd)) return false;
    if (lpDTCon) DDBeginDiagnostics();          // read while the rest of the start goes on

    // The masks start at zero, and without this call the fixed mapping would see no joystick
    // button.
    for (cInput& input : g_vInput) input.SetButtonMasks();
    // False means only that the file could not be opened; one that is too short has already been
    // replaced by the defaults inside the call.
    if (!ReadKeyConfig(ProjectPaths[PATH_KEY_CONFIG], g_KeyConfig)) DefaultKeyConfig(g_KeyConfig);
    if (!g_Option.LoadFromFile(ProjectPaths[PATH_OPTION])) g_Option.SetDefault();
    // Needs the options read just above, for the player's colour choice, and applies only to a
    // display with 256 colours.
    if (g_nDisplayBpp == 8 && !LoadGamePalette(g_Option.m_nColor)) return false;
    if (g_Option.m_bBgm) g_BgmManager.Init(1, "bgm\\Title.ogg", "bgm\\Title.mid", 5);

    BuildSoundTable();
    if (!DS_Init(hWnd, 22050, 8, 1)) {
        // Without a sound device the game plays on in silence, as its music does.
        WriteEC("DS_Init失敗！");
        WriteReport("Sound : no sound device could be opened; the game plays without sound effects");
    }
    DS_LoadSounds(g_vSoundData, g_vSoundTable, SoundVolumeOfOption(g_Option.m_nSeVolume));

    for (auto [lpRecord, index] : { std::pair<cEdData*, ProjectPathIndex>{ &g_WorldMap, PATH_WORLD_MAP },
                                    std::pair<cEdData*, ProjectPathIndex>{ &CommonPalette, PATH_COMMON_PALETTE } }) {
        const char* path = ProjectPaths[index];
        if (!lpRecord->LoadFromFile(path, &status)) {
            ReportError("%s", LoadFailureText(path, status, FormatText("%s のロードに失敗！", path)).c_str());
            return false;
        }
    }
    RegisterGamePalettes(CommonPalette.Lists());
    // Direct3D started before the DirectX diagnostics were read; a driver below DirectX 9 has the
    // display start again on DirectDraw. Diagnostics not read in time leave the level unknown.
    if (lpDTCon && !DDConfirmDirectXLevel()) {
        ReleaseDisplayAndPictures();
        PrepareDirectDrawFallback(nShowCmd);
        // Only what StartDisplayAndPictures makes is made again here. Whatever else depends on the
        // display has to be created after this point, or it is lost with the first renderer.
        if (!StartDisplayAndPictures(0, true, choice, nShowCmd)) return false;
    }
    WriteDisplayReport(1);
    WriteEC("4");
    return StartFreeStage();
}

// The font counts are read first, as releasing the display also releases the fonts. The check
// skips them when the start ended before a display existed. Scenes are deleted while the display
// is still there.
void ReleaseGameDevices()
{
    if (lpDTCon || lpDDCon) {
        WriteReport("Font10 : %d", g_Fonts[0].m_lpFastFont_FullAdd ? g_Fonts[0].m_lpFastFont_FullAdd->m_nCount : 0);
        WriteReport("Font16 : %d", g_Fonts[1].m_lpFastFont_FullAdd ? g_Fonts[1].m_lpFastFont_FullAdd->m_nCount : 0);
    }
    DS_UnInit();
    g_BgmManager.Release();
    g_SceneManager.DeleteScenes();
    ReleaseDisplayAndPictures();
}

void UnInitGame()
{
    ReleaseGameDevices();
    timeEndPeriod(1);
    UnhookKeyboard();
    if (s_hIcon) DestroyIcon(s_hIcon);
    s_hIcon = nullptr;
}
