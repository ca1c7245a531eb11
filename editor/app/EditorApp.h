// The editor's start-up (InitEditor with the project load and the reopening of the last stage),
// its one message loop with the idle pass, and its shutdown.
#pragma once
#include <windows.h>
#include <string>

// The colour table of bmp\plt\Palette2.bmp: blue, green, red, reserved for 256 entries.
extern BYTE SecondPalette[1024];

// Everything after the window class is registered: folders, music, settings, the project, the
// last stage, the frame window and the stage editor window. False after the user was told why.
bool InitEditor(HINSTANCE hInstance);
bool LoadProject();
bool LoadLastStage(const std::string& path);
// One idle pass of the message loop (called while the queue is empty and the editor is active).
int  EditorIdle();
// The loop until WM_QUIT; returns its wParam.
int  RunEditorLoop();
void UnInitEditor();
