// The game's main window on the window thread: everything that must run there (dialogs, file
// dialogs, sound and music, the restore of a lost Direct3D device) is served as a request that the
// game thread or the pause thread sends; the closing order of the threads.
#pragma once
#include "core/ui/Window.h"

class cMainWnd final : public cWindow {
public:
    LRESULT MainWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    bool    IsAttached() const          { return m_bAttached; }

private:
    void OnClose(HWND hWnd);
    void OnPaintWindow(HWND hWnd);
    void RequestNameDialog();
    void RequestStageFile();
    void RequestOpenReplay();
    void RequestSaveReplay(int nWhich);
    void RequestSound(WPARAM wSlot);
    void RequestMusic(int nSlot, int nBgm);

    bool m_bAttached = false;
};

// Requests the game thread sends to the main window; the window thread answers in the flags.
enum WindowRequest {
    REQUEST_NAME_DIALOG = 1025, REQUEST_STAGE_FILE = 1026, REQUEST_OPEN_REPLAY = 1027, REQUEST_SAVE_REPLAY = 1028,
    REQUEST_SOUND = 1029, REQUEST_MUSIC = 1030, REQUEST_RESTORE_DEVICE = 1124,
};
extern volatile LONG g_nRequestDone;            // 1 once the window thread handled 1026 to 1028
extern volatile LONG g_nRequestSucceeded;       // 1 when that request produced its result
// Sends request 1026, 1027 or 1028 and waits until the window thread has answered it; true when
// it produced its result.
bool SendRequestAndWait(UINT request, WPARAM wParam);

extern cMainWnd g_MainWnd;
extern volatile LONG g_nNameDialogDone;     // 1 once request 1025 was handled
extern volatile LONG g_bClosing;            // the window is closing: requests are answered at once
extern int g_nStageMusicLoop;               // loop flag of the stage music the next request 1030 plays

LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The main window of the game's class with the window procedure given, its client area 640 x 480,
// centred on the desktop and hidden; null after the system's message when it cannot be made.
HWND CreateMainWindow(HINSTANCE hInstance, WNDPROC lpWndProc = WndProc);
void SuspendGameThreads();
void ResumeGameThreads();
