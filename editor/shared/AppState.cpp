// The editor's process-wide state.
#include "editor/shared/AppState.h"

// Zero-initialised static storage: every flag starts clear, the window pointers start null and
// g_nFocusOwner starts as FOCUS_STAGE.
int          g_bAppActive;
BYTE         g_bInitDone;
int          g_nFocusOwner;
int          g_bRestoreFocus;
cStageWndLink* g_lpStageWnd;
HWND         g_hMainWnd;
int          g_bTestPlay;
DWORD        g_dwTestPlayStart;
cBgmManager  g_BgmManager;
cMciPlayer   g_MciPlayer;
cAnimePlayer g_AnimePreview;
