// The editor's process-wide state: activation, focus owner, the frame and stage editor windows,
// test play, and the global objects that the editor builds at start-up (music manager, sound
// previews, animation preview player).
#pragma once
#include "core/AnimePlayer.h"
#include "core/BgmManager.h"
#include "core/MciPlayer.h"
#include <windows.h>

class cMainWnd;
class cStageWndLink;

enum FocusOwner { FOCUS_STAGE, FOCUS_WORLD_MAP };

extern int          g_bAppActive;       // the idle pass runs only while it is set
extern BYTE         g_bInitDone;        // the start-up completed
extern int          g_nFocusOwner;      // FocusOwner
extern int          g_bRestoreFocus;    // give the owner the focus on the next idle pass
extern cStageWndLink* g_lpStageWnd;     // the stage editor window, a cStageWnd
extern HWND         g_hMainWnd;
extern int          g_bTestPlay;        // a test play runs
extern DWORD        g_dwTestPlayStart;  // timeGetTime at its start
extern cBgmManager  g_BgmManager;
extern cMciPlayer   g_MciPlayer;
extern cAnimePlayer g_AnimePreview;     // the database window's animation previews
