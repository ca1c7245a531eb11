// The game thread's side of replays: opening one waits for the window thread's answer, and the
// F1 and F2 keys need the project's consent and are off while a replay is viewed.
#include "game/app/Input.h"
#include "game/app/MainWnd.h"
#include "game/app/ReplayKeys.h"
#include "game/data/GameGlobals.h"
#include "game/data/ReplayData.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<UINT> s_vRequests;      // the requests the window answered, sounds as REQUEST_SOUND + 1 + n
int s_nHeldKey;

// A main window that answers the replay requests as the window thread does.
LRESULT CALLBACK RequestWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == REQUEST_OPEN_REPLAY || msg == REQUEST_SAVE_REPLAY) {
        s_vRequests.push_back(msg);
        g_nRequestSucceeded = 1;
        g_nRequestDone = 1;
        return 0;
    }
    if (msg == REQUEST_SOUND) {
        s_vRequests.push_back(REQUEST_SOUND + 1 + (UINT)wParam);
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

SHORT WINAPI HeldKey(int key) { return key == s_nHeldKey ? (SHORT)0x8000 : 0; }
MMRESULT WINAPI NoJoystick(UINT, LPJOYINFOEX) { return JOYERR_UNPLUGGED; }

HWND MakeRequestWindow()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RequestWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ReplayRequestWindow";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
}

} // namespace

TEST(ReplayRequests, OpeningWaitsForTheWindowThreadAndKeysNeedTheProjectsConsent)
{
    HWND hWnd = MakeRequestWindow();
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

// F1 and F2 are read where the player's keys are, like the pause key: the save of the attempt
// being played or the one before, or the warning sound when there is none.
TEST(ReplayRequests, TheReplayKeysAreReadFromThePlayersKeyboard)
{
    HWND hWnd = MakeRequestWindow();
    ASSERT_NE(hWnd, nullptr);
    HWND hGame = GetMainWindow();
    SetMainWindow(hWnd);
    static const InputSources s_Sources = { HeldKey, NoJoystick };
    SetInputSources(&s_Sources);
    cEdSystem saved = g_System;
    g_System.m_bReplayKeys = 1;
    g_Replay1.Reset();
    g_Replay2.Reset();
    RecordReplayFrame(g_Replay1, 0, 1);
    struct Case { int key; int result; std::vector<UINT> requests; } cases[] = {
        { 0, 0, {} },
        { VK_F1, 1, { REQUEST_SOUND + 1 + 1, REQUEST_SAVE_REPLAY } },   // the attempt being played
        { VK_F2, 0, { REQUEST_SOUND + 1 + 3 } },                        // none before it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        s_nHeldKey = c.key;
        s_vRequests.clear();
        EXPECT_EQ(CheckReplayKeys(0), c.result);
        EXPECT_EQ(s_vRequests, c.requests);
    }
    s_nHeldKey = 0;
    g_Replay1.Reset();
    g_System = saved;
    SetInputSources(nullptr);
    SetMainWindow(hGame);
    DestroyWindow(hWnd);
}
