// The editor started in the test process on a copy of the sample project, and the user's actions
// on its windows as the messages they send.
#pragma once
#include "editor/shared/AppState.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/StageWnd.h"
#include "tests/support/ModalAction.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <functional>
#include <string>

// The generated sample project, the stand-in game program and, where the program is given it,
// projcheck (command-line arguments).
extern std::string g_strSampleFolder, g_strFakeGame, g_strProjCheck;

// A path of the current folder as a full path (what the file dialogs are answered with).
std::string FullPath(const std::string& path);
// The answer to an open or save dialog: the file given (a full path) typed as its name, then OK.
std::function<void(HWND)> ChoosingFile(const std::string& path);
// Takes the messages of this thread off the queue the way the editor's loop does; WM_QUIT is kept.
void Pump();
// Pumps until the condition holds; false after the time-out.
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 20000);

class EditorSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the editor on the project in the current folder; message boxes are answered.
    bool Start(const char* lpBoxAnswer = "yes");
    void Quit();

    cStageWnd& Window()                 { return *StageWindow(); }
    HWND Handle()                       { return g_lpStageWnd->GetHandle(); }
    // A command of the stage editor window.
    void Command(int id);
    // Mouse messages over the stage view at a stage cell (its centre), with the keys given.
    void Mouse(UINT msg, int x, int y, WPARAM keys = 0);
    void Click(int x, int y, WPARAM keys = 0);
    void Drag(int x0, int y0, int x1, int y1, WPARAM keys = 0);
    void RightDrag(int x0, int y0, int x1, int y1, WPARAM keys = 0);
    void Key(WPARAM key);
    // Opens a stage of the project as the user does (the open dialog answered with the path).
    bool OpenStage(const char* path);
    // The frame was asked to show the stage editor window anew (a stage opened, made or closed, a
    // stage palette read): true once it was asked and has done it.
    bool StageWindowRenewed();
    // The pen of the current kind picked from a palette window: entry index of the common (0) or
    // stage (1) palette.
    void PickEntry(int bStage, int kind, int index);
    // The first lines of the message boxes in the report log since the editor started.
    std::string Boxes();

    TestFolder m_cFolder;
    bool       m_bStarted = false;
};
