// The game thread's side of replays: opening one waits for the window thread's answer, and the
// F1 and F2 keys need the project's consent and are off while a replay is viewed.
#include "game/app/MainWnd.h"
#include "game/app/ReplayKeys.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"
#include <gtest/gtest.h>

namespace {

// A main window that answers the replay requests as the window thread does.
LRESULT CALLBACK RequestWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == REQUEST_OPEN_REPLAY) {
        g_nRequestSucceeded = 1;
        g_nRequestDone = 1;
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

} // namespace

TEST(ReplayRequests, OpeningWaitsForTheWindowThreadAndKeysNeedTheProjectsConsent)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RequestWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ReplayRequestWindow";
    RegisterClassA(&wc);
    HWND hWnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hWnd, nullptr);
    HWND hGame = GetMainWindow();                           // the game this program may run
    SetMainWindow(hWnd);
    g_nRequestSucceeded = 0;
    EXPECT_TRUE(RequestOpenReplay());
    SetMainWindow(nullptr);
    EXPECT_FALSE(RequestOpenReplay());                       // no window: no request
    SetMainWindow(hGame);
    DestroyWindow(hWnd);

    cEdSystem saved = g_System;
    g_System.m_bReplayKeys = 0;
    EXPECT_EQ(CheckReplayKeys(0), 0);
    g_System.m_bReplayKeys = 1;
    EXPECT_EQ(CheckReplayKeys(1), 0);                        // never while a replay is viewed
    g_System = saved;
}
