// The main window procedure, the requests of the game's threads and the closing order.
#include "game/app/MainWnd.h"
#include "game/app/GameApp.h"
#include "game/app/ReplayKeys.h"
#include "game/app/GameDialogs.h"
#include "game/app/Scene.h"
#include "game/app/StageScene.h"
#include "game/app/TitleScene.h"
#include "game/data/GameGlobals.h"
#include "game/data/ReplayFile.h"
#include "game/data/StageLoad.h"
#include "game/engine/Display.h"
#include "model/ProjectGlobals.h"
#include "core/FileDialog.h"
#include "core/ui/Hook.h"
#include "core/Report.h"
#include <new>

volatile LONG g_nRequestDone;
volatile LONG g_nRequestSucceeded;

bool SendRequestAndWait(UINT request, WPARAM wParam)
{
    HWND hMain = GetMainWindow();
    if (!hMain || !IsWindow(hMain)) return false;
    InterlockedExchange(&g_nRequestDone, 0);
    SendMessageA(hMain, request, wParam, 0);
    while (!g_nRequestDone && IsWindow(hMain)) Sleep(1);
    return g_nRequestDone && g_nRequestSucceeded;
}

LRESULT PlaySE(int n)
{
    HWND hMain = GetMainWindow();
    return hMain ? SendMessageA(hMain, REQUEST_SOUND, (WPARAM)n, 0) : 0;
}

void PlayDatabaseSE(int n)
{
    int16_t sound = (int16_t)(n & 0xFFFF);
    if (sound == 0) return;
    // Database sounds follow the system sounds in the table. A number outside the table is a
    // guarded index of the request (reported, and the game closes); a negative one must not
    // reach the system sounds, so it is sent as an index before the table.
    PlaySE(sound > 0 ? sound + 16 : -1);
}

cMainWnd       g_MainWnd;
volatile LONG  g_nNameDialogDone;
volatile LONG  g_bClosing;
int            g_nStageMusicLoop;

namespace {

const int   CLIENT_WIDTH  = 640;
const int   CLIENT_HEIGHT = 480;
const DWORD WINDOW_STYLE  = WS_POPUPWINDOW | WS_DLGFRAME | WS_MINIMIZEBOX;
const int   THREAD_END_POLLS = 30000;       // about half a minute before a closing thread is cut off

// The dialogs of the game's requests open now: the game's threads wait for them.
int s_nDialogsOpen;

struct cGameDialogOpen {
    cGameDialogOpen() { ++s_nDialogsOpen; }
    ~cGameDialogOpen() { --s_nDialogsOpen; }
};

// An open-file dialog of the window thread over the display; true with the chosen path.
bool ChooseFile(char (&path)[MAX_PATH], const char* folder, const char* title, const char* filterName,
                const char* pattern)
{
    std::string filter = std::string(filterName) + '\0' + pattern + '\0' + '\0';
    path[0] = '\0';
    cNewKeysOnly keys;
    cGameDialogOpen open;
    DDMesBoxMode(1);
    BOOL chosen = OpenFileDialog(GetMainWindow(), path, MAX_PATH, folder, title, filter.c_str(), nullptr, FALSE, nullptr);
    DDMesBoxMode(0);
    return chosen != FALSE;
}

void Answer(bool succeeded)
{
    InterlockedExchange(&g_nRequestSucceeded, succeeded ? 1 : 0);
    InterlockedExchange(&g_nRequestDone, 1);
}

} // namespace

LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return g_MainWnd.MainWndProc(hWnd, msg, wParam, lParam);
}

HWND CreateMainWindow(HINSTANCE hInstance, WNDPROC lpWndProc)
{
    WNDCLASSEXA wc = {};
    wc.cbSize        = sizeof(wc);
    wc.style         = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc   = lpWndProc;
    wc.hInstance     = hInstance;
    wc.hIcon         = LoadIconA(hInstance, MAKEINTRESOURCEA(101));
    wc.hIconSm       = wc.hIcon;
    wc.hCursor       = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = GAME_WINDOW_CLASS;
    if (!RegisterClassExA(&wc)) return nullptr;

    g_MainWnd.SetLayout(CLIENT_WIDTH, CLIENT_HEIGHT, CLIENT_WIDTH, CLIENT_HEIGHT, CLIENT_WIDTH, CLIENT_HEIGHT, WINDOW_STYLE);
    const RECT& size = g_MainWnd.GetWindowRectSize();
    HWND hWnd = CreateWindowExA(0, GAME_WINDOW_CLASS, "", WINDOW_STYLE, 100, 100, size.right, size.bottom, nullptr,
                                nullptr, hInstance, nullptr);
    if (!hWnd) {
        ErrorBox("ウインドウが生成出来ません！");
        return nullptr;
    }
    // The frame the layout assumed may differ from the platform's: the client area decides.
    RECT rc = { 0, 0, CLIENT_WIDTH, CLIENT_HEIGHT };
    AdjustWindowRectEx(&rc, WINDOW_STYLE, FALSE, 0);
    SetWindowPos(hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(hWnd);
    return hWnd;
}

void SuspendGameThreads()
{
    for (cThread* lpThread : { &thGame, &thPause, &g_thRanking, &g_thStageLoad }) lpThread->Suspend();
}

void ResumeGameThreads()
{
    for (cThread* lpThread : { &thGame, &thPause, &g_thRanking, &g_thStageLoad }) lpThread->Resume();
}

LRESULT cMainWnd::MainWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    m_bAttached = true;
    m_hWnd = hWnd;
    UpdateMouse(0, 7);
    switch (msg) {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
        WriteEC("WM_DESTROY");
        SetMainWindow(nullptr);
        m_hWnd = nullptr;
        if (g_bTestPlay) NotifyEditorEnd(1);
        PostQuitMessage(0);
        return 0;
    case WM_MOVE:
        DDUpdateClientRect();
        return 0;
    case WM_SIZE:
        UpdateStyle();
        return 0;
    case WM_PAINT:
        OnPaintWindow(hWnd);
        return 0;
    case WM_CLOSE:
        OnClose(hWnd);
        return 0;
    case WM_ACTIVATEAPP:
        InterlockedExchange(&g_bAppActive, wParam ? 1 : 0);
        return 0;
    case WM_GETMINMAXINFO:
        GetMinMaxInfo((MINMAXINFO*)lParam);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) PostMessageA(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_COMMAND:
        return 0;
    case WM_PALETTECHANGED:
        if ((HWND)wParam == hWnd) return 0;
        [[fallthrough]];    // another window changed the palette
    case WM_QUERYNEWPALETTE:
        if (lpDDCon && g_PrimarySD.lpDD && g_PrimarySD.lpDD->lpSurface && g_lpDDPalette)
            g_PrimarySD.lpDD->lpSurface->SetPalette(g_lpDDPalette);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 0;
    case REQUEST_NAME_DIALOG:
        RequestNameDialog();
        return 0;
    case REQUEST_STAGE_FILE:
        RequestStageFile();
        return 0;
    case REQUEST_OPEN_REPLAY:
        RequestOpenReplay();
        return 0;
    case REQUEST_SAVE_REPLAY:
        RequestSaveReplay((int)wParam);
        return 0;
    case REQUEST_SOUND:
        RequestSound(wParam);
        return 0;
    case REQUEST_MUSIC:
        RequestMusic((int)wParam, (int)lParam);
        return 0;
    case REQUEST_RESTORE_DEVICE:
        DDRestoreSurface();
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

void cMainWnd::OnPaintWindow(HWND hWnd)
{
    PAINTSTRUCT ps;
    BeginPaint(hWnd, &ps);
    if (lpDDCon && g_bStarted && g_PrimarySD.lpDD && g_PrimarySD.lpDD->lpSurface && BackBuffer.lpDD &&
        BackBuffer.lpDD->lpSurface)
        g_PrimarySD.lpDD->lpSurface->Blt(&g_rcClient, BackBuffer.lpDD->lpSurface, nullptr, DDBLT_WAIT, nullptr);
    // On Direct3D the game shows its last frame again where a box or a dialog uncovered it (else
    // the window's grey stays until the box is answered), but only while the game waits for it:
    // its threads draw nothing then.
    else if (lpDTCon && g_bStarted && g_bWindowed && (CountOpenMessageBoxes() > 0 || s_nDialogsOpen > 0))
        DDPresentAgain();
    EndPaint(hWnd, &ps);
}

void cMainWnd::OnClose(HWND hWnd)
{
    if (thPause.IsRunning()) {
        // The pause thread ends first; the stage sees its close flag and closes the window again.
        WriteEC("WM_CLOSE thPause.m_hThread");
        if (g_lpCurrentStage) InterlockedExchange(&g_lpCurrentStage->m_bClose, 1);
        PostThreadMessageA(thPause.GetId(), WM_QUIT, 0, 0);
        return;
    }
    WriteEC("WM_CLOSE 成功！");
    // A thread that sends a request from now on is answered at once, so that every thread can
    // reach its message loop and end by itself.
    InterlockedExchange(&g_bClosing, 1);
    g_BgmManager.Stop();
    // A thread may be in the middle of a long frame (loading a stage's pictures on a busy machine
    // takes seconds); it finishes it and ends by itself. Cutting it off instead could leave the
    // display's or the heap's locks taken, and the program would hang or crash on its way out.
    for (cThread* lpThread : { &g_thStageLoad, &thPause, &g_thRanking }) lpThread->Exit(THREAD_END_POLLS);
    WriteEC("thPause.Exit()");
    thGame.Exit(THREAD_END_POLLS);
    WriteEC("thGame.Exit()");
    ReleaseGameDevices();
    DestroyWindow(hWnd);
}

void cMainWnd::RequestNameDialog()
{
    if (!g_bClosing) {
        std::string* lpName = nullptr;
        if (g_SceneManager.m_nPlayMode == PLAYMODE_OPTIONS) lpName = &g_Option.m_strName;
        else if (g_lpCurrentStage) lpName = &g_lpCurrentStage->m_strRegName;
        DDMesBoxMode(1);
        SuspendGameThreads();
        cNewKeysOnly keys;
        cGameDialogOpen open;
        cNameDialog* lpDialog = new (std::nothrow) cNameDialog(this, lpName, g_bWindowed);
        if (!lpDialog) OutOfMemory();
        else lpDialog->DoModal(0);
        SafeDelete(lpDialog);
        DDMesBoxMode(0);
        ResumeGameThreads();
    }
    InterlockedExchange(&g_nNameDialogDone, 1);
}

void cMainWnd::RequestStageFile()
{
    char path[MAX_PATH];
    if (g_bClosing || !ChooseFile(path, "data\\stg4\\", "ステージファイルの選択", "StageFile ( *.stg4_* )", "*.stg4_*")) {
        Answer(false);
        return;
    }
    bool started = StartStagePlay(path, 0);
    if (!started) PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    Answer(started);
}

void cMainWnd::RequestOpenReplay()
{
    char path[MAX_PATH];
    if (g_bClosing ||
        !ChooseFile(path, "user_data\\rpl4", "リプレイファイルの選択", "ReplayFile ( *.rpl4_* )", "*.rpl4_*")) {
        Answer(false);
        return;
    }
    bool loaded = LoadReplay(g_Replay1, path, g_LoadedStage, g_PlayingStage, g_PlayData);
    if (!loaded) PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    else g_StageLoad.strPath = path;
    Answer(loaded);
}

void cMainWnd::RequestSaveReplay(int nWhich)
{
    std::string path;
    cGameDialogOpen open;
    if (g_bClosing || !ChooseReplaySavePath(path, g_PlayData.m_strStageName.c_str())) {
        Answer(false);
        return;
    }
    bool saved = SaveReplay(nWhich ? g_Replay2 : g_Replay1, path.c_str(), g_LoadedStage, g_PlayingStage,
                            nWhich ? g_ReplaySnapshot2 : g_ReplaySnapshot1);
    if (!saved) PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
    Answer(true);
}

void cMainWnd::RequestSound(WPARAM wSlot)
{
    if (g_bClosing) return;
    // A slot outside the table is reported as a guarded index; slot 0 plays.
    int slot = wSlot > (WPARAM)INT_MAX ? -1 : (int)wSlot;
    DS_Play(&g_vSoundData.At(slot), 0);
}

void cMainWnd::RequestMusic(int nSlot, int nBgm)
{
    if (g_bClosing) return;
    if (nSlot >= 0 && nSlot < SYS_MUSIC_COUNT) {
        const cEdBgm& record = g_Database.m_vBgm.At(g_System.m_nnBgm.At(nSlot));
        g_BgmManager.SetFile(nSlot, record.m_strPath.c_str());
        int current = g_SceneManager.m_nCurrent, previous = g_SceneManager.m_nPrevious;
        bool mapAndMenu = nSlot == 1 && (current == SCENE_WORLD_MAP || current == SCENE_WORLD_MAP_MENU) &&
                          (previous == SCENE_WORLD_MAP || previous == SCENE_WORLD_MAP_MENU) && current != previous;
        g_BgmManager.Play(0, nSlot, g_System.m_bbBgmLoop.At(nSlot), 0, mapAndMenu ? 0 : 1);
        return;
    }
    if (nSlot != 4) return;
    g_PlayData.m_nBgm = nBgm;
    g_BgmManager.SetFile(4, g_Database.m_vBgm.At(nBgm).m_strPath.c_str());
    if (nBgm != 0) g_BgmManager.Play(0, 4, g_nStageMusicLoop, 0, 1);
    else g_BgmManager.Stop();
}
