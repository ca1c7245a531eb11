// The game's start settings: System.ini in the current folder (its keys and defaults are the
// System.ini entries of the system settings), the remembered choice of the start-up dialog in
// user_data\Boot.dat, and the rules that turn them into the display's renderer, window mode,
// colour depth and vertical sync, refusing combinations the display cannot run.
#pragma once
#include "model/EdData.h"
#include "model/EdSystem.h"
#include <string>

enum SystemIniIndex {
    INI_DIRECT3D, INI_WINDOW_MODE, INI_BPP, INI_VSYNC, INI_D3D_FONT_CACHE, INI_DD_FONT_CACHE, INI_DD_VIDEO_STRETCH,
    INI_SHOW_FPS, INI_FREE_STAGE, SYSTEM_INI_COUNT
};
static_assert(SYSTEM_INI_COUNT == SYS_INI_ENTRY_COUNT, "one setting per System.ini entry of the system settings");

const int INI_MAX_PATH = 259;           // longest FreeStage path
const int INI_MAX_FIELD = 2047;         // longest key or value; longer ones are ignored

struct cSystemIni {
    int         nValues[INI_FREE_STAGE] = {};   // indexed by SystemIniIndex
    std::string strFreeStage;                   // stage to test-play directly; empty = normal start

    int& Direct3D()      { return nValues[INI_DIRECT3D]; }
    int& WindowMode()    { return nValues[INI_WINDOW_MODE]; }
    int& Bpp()           { return nValues[INI_BPP]; }
    int& VSync()         { return nValues[INI_VSYNC]; }
    int& VideoStretch()  { return nValues[INI_DD_VIDEO_STRETCH]; }
    int& ShowFps()       { return nValues[INI_SHOW_FPS]; }
};

void SetSystemIniDefaults(cSystemIni& ini, const cVector<cEdSysIniEntry>& entries);
// False when the file cannot be opened, or ends without an "Exit" line (or a NUL byte).
bool ReadSystemIni(const char* path, cSystemIni& ini, const cVector<cEdSysIniEntry>& entries);
// The stage path of the command line: blanks and quotes around it removed; false (nothing taken)
// for an empty line or a path of 260 characters or more.
bool TakeCommandLineStage(const char* commandLine, std::string& path);

// user_data\Boot.dat: the renderer chosen in the start-up dialog and whether to ask again.
class cBootData final : public cEdData {
public:
    cBootData() { SetDefault(); }
    void RegisterFields(int nVersion) override;
    void SetDefault() override;

    int32_t m_nDirect3D;        // 1 Direct3D, 0 DirectDraw
    int32_t m_bNoDialog;        // 1: start with the remembered choice without asking
};

// What the display starts with.
struct DisplayChoice {
    int bDirect3D;
    int bWindowed;
    int bVSync;
    int nBpp;
    int nShowCmd;
};
enum DisplayModeError { DISPLAY_MODE_OK, DISPLAY_MODE_WINDOW_DEPTH, DISPLAY_MODE_INVALID };
// The display decisions of the start-up (the depth chosen for Bpp 0 is written back into the
// settings, and DD_VideoStretch is switched off at 8 bits). projectDepth is the system settings'
// bitmap depth (0 256 colours, 1 24 bits); desktopBpp is only read in a window.
DisplayModeError DecideDisplay(cSystemIni& ini, int projectDepth, int desktopBpp, int processors, bool oldOs,
                               int showCmd, DisplayChoice& choice);
// The message of a refused mode.
const char* DisplayModeMessage(DisplayModeError error);
// The message of a display that did not start, with the settings that start the game otherwise:
// a window or another colour depth (nBpp, the depth tried) in place of full screen, full screen in
// place of a window, and Direct3D where only DirectDraw was tried (a Direct3D that fails is
// followed by DirectDraw already; the start-up dialog chooses no more than that). The keys are the
// project's own.
std::string DisplayStartFailureMessage(const cVector<cEdSysIniEntry>& entries, bool bWindowed, int nBpp,
                                       bool bDirect3DTried);
