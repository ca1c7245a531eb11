// cMainWnd: the editor's hidden frame window (class and title "Vornelda", at 9999,9999). It owns
// the stage editor window and rebuilds it when asked, carries the application's activation,
// minimising and restoring, confirms quitting, and receives the game's test-play notices.
#pragma once
#include "core/ui/Window.h"

class cStageWnd;

// The window class of the frame, which the game also registers and finds the editor by.
extern const char* const EDITOR_WINDOW_CLASS;
BOOL RegisterFrameClass(HINSTANCE hInstance);
LRESULT CALLBACK FrameWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

class cMainWnd final : public cWindow {
public:
    ~cMainWnd() override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Creates the hidden frame window (the size of the window layout) and registers it.
    HWND Create(HINSTANCE hInstance);
    void OnRestore();
    void OnCopyData(const COPYDATASTRUCT* lpData);
    cStageWnd* CreateStageWnd();
    void RebuildStageWnd(WPARAM wParam);
    void DeleteStageWnd();

    cStageWnd* m_lpStageWnd = nullptr;

private:
    void OnActivateApp(WPARAM wParam, LPARAM lParam);
};

extern cMainWnd g_MainWnd;
