// The game started in this process on a project made from the sample: its main window, its
// start-up and its frames driven by the test thread with keys the test holds down. Every test of
// the suite GameRun shares the one running game (a process starts its display once); each brings
// the game into the state it starts from, and the last one closes the game as a player does: main
// registers it after all the others (RegisterClosingTest).
#pragma once
#include "game/app/Scene.h"
#include "game/app/StageScene.h"
#include "game/app/TitleScene.h"
#include "game/engine/Surface.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <functional>
#include <set>
#include <vector>

extern const char* const SAMPLE_STAGE;      // the sample's first stage
extern std::set<int> s_Keys;                // the keys held down
extern std::atomic<int> s_nOtherThreadKey;  // a key held while another thread reads the input (0: none)
extern HWND s_hWnd;
extern int  s_nCloseRequests;               // close requests held back since the test began
extern std::vector<int> s_vSoundRequests;   // the system sounds the game asked for since the test began
extern bool s_bAllowClose;                  // false: a close request is only counted
extern bool s_bQuit;
// What of the game's devices was still open when its window was destroyed.
struct OpenDevices {
    bool bWindowDestroyed = false;
    bool bDisplay = false;
    bool bSoundEffects = false;
    bool bMusic = false;
};
extern OpenDevices s_OpenAtDestroy;

void Pump();
void Frames(int n);
bool FramesUntil(const std::function<bool()>& done, int nMost);
// One frame with the key down, one with it up.
void Tap(int key);
cStageScene* Stage();
cTitleScene* Title();
template<class Scene> Scene* SceneOf(int id) { return static_cast<Scene*>(g_SceneManager.GetScene(id)); }
bool InStage(int subState);
bool InTitleMenu();
// The scene of the id is current and in the sub-state.
bool InScene(int id, int subState);
// The title from its first frame: every scene deleted, the title made current.
bool StartAtTitle();
// Moves the title's cursor onto the item of a play mode and chooses it; false when the title
// does not offer it.
bool ChooseTitleItem(int playMode);
// A free play of a stage file, started the way the title starts it, up to the first frame of play.
bool PlayStage(const char* lpPath);
// The world map of a story, its walker free to walk.
bool OnMap();
// A new story from the title, up to the map's first frame of walking.
bool NewStoryOnMap();
// A new story's first world chosen: the walker three cells right of the start, on the world at
// (6, 10), and its stage confirmed; false when a step never came.
bool ChooseFirstWorld();
// The challenge's course list, a course to choose.
bool InCourseList();
// The course list opened from the title.
bool OpenCourseList();
// The running stage cleared by the play engine as a stage clear command asks for it, and its
// stage-end screen left with button 1 once the clear banner is in; false when a step never came.
bool ClearStageAndLeave();
// The shared game's report log from a length taken earlier on (ReportLength): a test reads the
// lines it caused without emptying the log, whose first lines another test of the suite reads.
size_t ReportLength();
std::string ReportAfter(size_t nLength);
// How many times the text holds the part.
int CountText(const std::string& text, const std::string& part);
DWORD Pixel(DDSURFACEDATA* lpSD, int x, int y);
bool IsTransparent(DDSURFACEDATA* lpSD, int x, int y);
std::vector<DWORD> Region(DDSURFACEDATA* lpSD, int x0, int y0, int w, int h);

void RegisterClosingTest();

class GameRun : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
};
