// The game of the GameRun tests, started in this process on a project made from the sample.
#include "tests/game/app/GameRun.h"
#include "game/app/GameApp.h"
#include "game/app/Input.h"
#include "game/app/MainWnd.h"
#include "game/app/WorldMapScene.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Display.h"
#include "game/engine/PixelLoops.h"
#include "core/Cursor.h"
#include "core/Report.h"
#include "tests/game/app/AppTest.h"
#include "tests/support/GameProject.h"
#include "tests/support/TestFolder.h"
#include <memory>

// Runs one real game for the whole suite and lets the tests steer it from their own thread.
// SetUpTestSuite makes the project, puts HeldKeys in place of the keyboard, creates the window
// with HarnessProc and calls InitGame; SetUp fails a test if that start did not succeed. From then
// on a test changes s_Keys and calls Frames, which empties the message queue before each scene
// frame, so that the game moves only when a test asks. The navigation helpers build on FramesUntil
// and Tap, and report a state that never came as false.
const char* const SAMPLE_STAGE = "data\\stg4\\Stage1.stg4_616";

// A plain set without a lock: change it only while no other thread reads the input. A key pressed
// during such a read goes through the atomic below.
std::set<int> s_Keys;
std::atomic<int> s_nOtherThreadKey;
HWND s_hWnd;
bool s_bAllowClose;
int  s_nCloseRequests;
std::vector<int> s_vSoundRequests;
bool s_bQuit;
OpenDevices s_OpenAtDestroy;

namespace {

SHORT WINAPI HeldKeys(int key) { return key == s_nOtherThreadKey || s_Keys.count(key) ? (SHORT)0x8000 : 0; }
MMRESULT WINAPI NoJoystick(UINT, LPJOYINFOEX) { return JOYERR_UNPLUGGED; }
const InputSources s_Sources = { HeldKeys, NoJoystick };

std::unique_ptr<TestFolder> s_lpFolder;
bool s_bStarted;

bool HoldsSoundBuffers()
{
    for (const DSSOUNDDATA& sound : g_vSoundData)
        if (sound.lplpBuffers) return true;
    return false;
}

// The game's window procedure, with the close requests held back until the last test.
LRESULT CALLBACK HarnessProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Swallowed here, the request never reaches WndProc, so the window stays for the tests that
    // follow and the count shows that a close was asked for.
    if (msg == WM_CLOSE && !s_bAllowClose) {
        ++s_nCloseRequests;
        return 0;
    }
    if (msg == REQUEST_SOUND) s_vSoundRequests.push_back((int)wParam);
    // Taken before WndProc gets the message, so that anything it releases in answer still counts
    // as open.
    if (msg == WM_DESTROY)
        s_OpenAtDestroy = { true, g_lpDevice || g_lpDD, HoldsSoundBuffers(), g_BgmManager.IsInitialised() };
    return WndProc(hWnd, msg, wParam, lParam);
}

} // namespace

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            s_bQuit = true;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void Frames(int n)
{
    for (int i = 0; i < n; ++i) {
        Pump();
        // The frame pacer is off, as the frames are the test's: it would spin out every frame's time.
        g_SceneManager.m_nFrameRate = 0;
        g_SceneManager.Frame();
    }
}

// The condition is tested before the first frame and again after the last: if it already holds, no
// frame runs, and if the last permitted frame brings it about, the answer is still true.
bool FramesUntil(const std::function<bool()>& done, int nMost)
{
    for (int i = 0; i < nMost && !done(); ++i) Frames(1);
    return done();
}

void Tap(int key)
{
    // The second frame, with the key up, lets the next Tap of the same key arrive as a new press.
    s_Keys.insert(key);
    Frames(1);
    s_Keys.erase(key);
    Frames(1);
}

cStageScene* Stage() { return static_cast<cStageScene*>(g_SceneManager.GetScene(SCENE_STAGE)); }
cTitleScene* Title() { return static_cast<cTitleScene*>(g_SceneManager.GetScene(SCENE_TITLE)); }

bool InStage(int subState)
{
    return g_SceneManager.m_nCurrent == SCENE_STAGE && Stage() && Stage()->GetSubState() == subState;
}
bool InTitleMenu() { return g_SceneManager.m_nCurrent == SCENE_TITLE && Title() && Title()->GetSubState() == 1; }

bool InScene(int id, int subState)
{
    cScene* lpScene = g_SceneManager.GetScene(id);
    return g_SceneManager.m_nCurrent == id && lpScene && lpScene->GetSubState() == subState;
}

bool StartAtTitle()
{
    g_SceneManager.DeleteScenes();
    g_SceneManager.m_nCurrent = g_SceneManager.m_nNext = SCENE_TITLE;
    return FramesUntil(InTitleMenu, 200);
}

bool ChooseTitleItem(int playMode)
{
    if (!InTitleMenu()) return false;
    int row = -1;
    for (int i = 0; i < Title()->GetItemCount(); ++i)
        if (Title()->GetItemId(i) == playMode) row = i;
    // Without a row the loop below would have nothing to stop at, as it presses Down until the
    // cursor stands on it.
    if (row < 0) return false;
    while (g_CursorStack.Top()->nRow != row) Tap(VK_DOWN);
    Tap('Z');
    return true;
}

bool PlayStage(const char* lpPath)
{
    g_SceneManager.DeleteScenes();
    g_bSingleStageTest = 0;
    if (!StartStagePlay(lpPath, 0)) return false;
    g_SceneManager.m_nPlayMode = PLAYMODE_FREE;
    g_SceneManager.m_nGameType = GAME_FREE;
    // Current and next are set alike, so the stage runs at once without the title being played
    // through.
    g_SceneManager.m_nCurrent = g_SceneManager.m_nNext = SCENE_STAGE;
    g_SceneManager.m_nPrevious = SCENE_TITLE;
    return FramesUntil([] { return InStage(STAGE_PLAY); }, 400);
}

bool OnMap() { return InScene(SCENE_WORLD_MAP, 1); }

bool NewStoryOnMap()
{
    ResetWorldMapMemory();
    return StartAtTitle() && ChooseTitleItem(PLAYMODE_NEW_STORY) && FramesUntil(OnMap, 300);
}

bool ChooseFirstWorld()
{
    if (!NewStoryOnMap()) return false;
    for (int step = 0; step < 3; ++step) Tap(VK_RIGHT);
    // Three taps are six frames; the question must be open by the end of them.
    if (!InScene(SCENE_WORLD_MAP, 2)) return false;     // the world asks at once
    Tap(VK_UP);                                         // from "やっぱりやめる" to playing it
    Tap('Z');
    return true;
}

bool InCourseList() { return InScene(SCENE_CHALLENGE, 1); }

bool OpenCourseList()
{
    return StartAtTitle() && ChooseTitleItem(PLAYMODE_CHALLENGE) && FramesUntil(InCourseList, 300);
}

bool ClearStageAndLeave()
{
    if (!FramesUntil([] { return InStage(STAGE_PLAY); }, 400)) return false;
    Stage()->m_nPendingEnd = PLAY_CLEAR;                // as a stage clear command asks for it
    if (!FramesUntil([] { return InStage(STAGE_END); }, 100)) return false;
    if (!FramesUntil([] { return Stage()->m_nBanner >= 200; }, 300)) return false;
    Tap('Z');
    // Tap has run two frames by now, so the leaving must still be under way after the second.
    return InStage(STAGE_LEAVE);
}

size_t ReportLength() { return ReadFileText("Report_Game.txt").size(); }

std::string ReportAfter(size_t nLength)
{
    std::string report = ReadFileText("Report_Game.txt");
    // The length is checked first because substr throws when its start lies beyond the end.
    return nLength < report.size() ? report.substr(nLength) : std::string();
}

int CountText(const std::string& text, const std::string& part)
{
    int n = 0;
    // The search goes on one character after each hit, so overlapping hits count: "aa" is found
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

DWORD Pixel(DDSURFACEDATA* lpSD, int x, int y)
{
    cSurfaceLock lock;
    // Real pixels are masked to 24 bits, so this marker equals none of them; two failed reads do
    // equal each other.
    if (!lock.Lock(lpSD)) return 0xDEADBEEF;
    PixelSurface ps = PixelSurfaceOf(lock);
    if (!ps.Inside(x, y) || lock.m_nBitCount != 32) return 0xDEADBEEF;
    return *ps.P32(x, y) & 0xFFFFFF;
}

bool IsTransparent(DDSURFACEDATA* lpSD, int x, int y)
{
    cSurfaceLock lock;
    if (!lock.Lock(lpSD)) return false;
    PixelSurface ps = PixelSurfaceOf(lock);
    // False also stands for a failed lock or a point outside the surface, not only for an opaque
    // pixel.
    return ps.Inside(x, y) && IsTransparentPixel(CurrentPixelRules(), *ps.P32(x, y));
}

std::vector<DWORD> Region(DDSURFACEDATA* lpSD, int x0, int y0, int w, int h)
{
    // Rows lie one after another: with w = 64, the pixel one right and two down from the corner is
    // at 2 * 64 + 1 = 129. Points outside the surface keep the marker.
    std::vector<DWORD> pixels((size_t)w * h, 0xDEADBEEF);
    cSurfaceLock lock;
    if (!lock.Lock(lpSD) || lock.m_nBitCount != 32) return pixels;
    PixelSurface ps = PixelSurfaceOf(lock);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (ps.Inside(x, y)) pixels[(size_t)(y - y0) * w + (x - x0)] = *ps.P32(x, y) & 0xFFFFFF;
    return pixels;
}

void GameRun::SetUpTestSuite()
{
    if (g_strSampleFolder.empty()) return;
    s_lpFolder.reset(new TestFolder);
    if (!MakeTestProject(g_strSampleFolder, 0)) return;
    char report[MAX_PATH];
    // The full path fixes where the log is written, while the helpers read it by its bare name:
    // the current directory must stay the same for them.
    GetFullPathNameA("Report_Game.txt", sizeof(report), report, nullptr);
    CreateReport(report);
    g_dwStartTime = timeGetTime();
    _putenv("VORNELDA_BOX_ANSWER=yes");       // a message box is written to the report log
    SetECLog(1, "EC_Start.txt");
    SetInputSources(&s_Sources);
    s_hWnd = CreateMainWindow(GetModuleHandleA(nullptr), HarnessProc);
    SetMainWindow(s_hWnd, FAULT_POST_CLOSE);
    InterlockedExchange(&g_bAppActive, 1);
    s_bStarted = InitGame("", SW_SHOWNORMAL);
    g_bStarted = s_bStarted ? 1 : 0;
    SetECLog(0, "");
}

void GameRun::TearDownTestSuite()
{
    if (s_hWnd && IsWindow(s_hWnd)) {
        s_bAllowClose = true;
        PostMessageA(s_hWnd, WM_CLOSE, 0, 0);
        // Gives up after 5000 rounds of at least about a millisecond, so that a game that never
        // quits cannot hang the run.
        for (int i = 0; i < 5000 && !s_bQuit; ++i) {
            Pump();
            Sleep(1);
        }
    }
    if (s_hWnd) UnInitGame();
    SetInputSources(nullptr);
    s_hWnd = nullptr;
    s_lpFolder.reset();
}

void GameRun::SetUp()
{
    ASSERT_FALSE(g_strSampleFolder.empty()) << "the sample project is named on the command line";
    ASSERT_TRUE(s_bStarted) << ReadFileText("Report_Game.txt") << ReadFileText("EC_Start.txt");
    // Clears keys that a failed test left held. s_nOtherThreadKey is not reset here, so a test
    // that sets it must put it back to 0.
    s_Keys.clear();
    s_nCloseRequests = 0;
    s_vSoundRequests.clear();
}
