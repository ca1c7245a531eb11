// The game program's start-up and shutdown and the state they leave for the rest of the program:
// the test-play flags, the display decisions, the application-active flag, the sound table, and
// the notices that tell the editor when a test play starts and ends.
#pragma once
#include "game/app/SystemIni.h"
#include "game/engine/Sound.h"
#include "core/Vector.h"
#include <windows.h>

class cStageScene;

// Set by WinMain and InitGame, read everywhere.
extern int              g_bTestPlay;            // started by the editor (show command SW_SHOW)
extern int              g_bSingleStageTest;     // a stage named on the command line (or FreeStage) is played
extern int              g_bChallengeCourse;     // the stage belongs to a challenge course
extern BYTE             g_bStarted;             // InitGame has succeeded
extern int              g_bWindowed;
extern int              g_nDisplayBpp;
extern volatile LONG    g_bAppActive;           // last WM_ACTIVATEAPP
extern int              g_bPresentByBlit;       // DirectDraw full screen copies instead of flipping
extern cSystemIni       g_SystemIni;
extern PALETTEENTRY     g_GamePalette[256];     // the palette as loaded, for the 8-bit display
extern cStageScene*     g_lpCurrentStage;       // the stage scene while it exists
extern DWORD            g_dwStartTime;          // timeGetTime at the start of WinMain

// The sound table: slots 0 to 16 the system sounds, 16 + n database sound n.
extern cVector<DSSOUNDDATA>  g_vSoundData;
extern cVector<DSSOUNDENTRY> g_vSoundTable;
const int SYSTEM_SOUND_SLOTS = 17;

// Sound-effect volumes of the option's setting 0 to 10, in hundredths of a decibel.
LONG SoundVolumeOfOption(int nSetting);

bool InitGame(const char* lpCommandLine, int nShowCmd);
// A stage named by the command line or FreeStage: its newest version starts as a test play of one
// stage with unlimited lives. False only when that stage could not be started.
bool StartFreeStage();
// The sound, the music, the scenes and the display, set up on the main window, are released
// while it still exists: a display device taken down after its window draws on a window that is
// gone (on Wine its queued frames are still being presented when the window goes). A second call
// does nothing.
void ReleaseGameDevices();
// Everything InitGame set up: the devices (if the window did not release them) and the rest.
void UnInitGame();
void NotifyEditorStart();
void NotifyEditorEnd(int nResult);
int  GetProcessorCount();
void CenterWindow(HWND hWnd);

// Sound requests of any game thread to the window thread.
LRESULT PlaySE(int n);
void PlayDatabaseSE(int n);

// The editor's frame window has class and title "Vornelda"; the game's window a class of its own,
// so that neither program takes the other's window for its own.
const char* const EDITOR_WINDOW_CLASS = "Vornelda";
const char* const EDITOR_WINDOW_TITLE = "Vornelda";
const char* const GAME_WINDOW_CLASS   = "VorneldaGame";
