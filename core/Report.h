// Report log, debug (EC) log, error boxes and start-up system report shared by both programs.
// Every Part of the system reports its failures through these functions; none of them throws.
#pragma once
#include <windows.h>
#include <string>

#define VORNELDA_PRINTF(f, a) __attribute__((format(gnu_printf, f, a)))

// What a fault (an index outside a container, exhausted memory) does to the main window:
// the game posts WM_CLOSE, the editor destroys its hidden frame window.
enum MainWindowFaultAction { FAULT_POST_CLOSE, FAULT_DESTROY };

void SetMainWindow(HWND hWnd, MainWindowFaultAction action = FAULT_POST_CLOSE);
HWND GetMainWindow();
void CloseMainWindowOnFault();

void FormatString(std::string& str, const char* fmt, ...) VORNELDA_PRINTF(2, 3);
std::string FormatText(const char* fmt, ...) VORNELDA_PRINTF(1, 2);

BOOL CreateReport(const char* path);
const char* GetReportPath();
BOOL WriteReport(const char* fmt, ...) VORNELDA_PRINTF(1, 2);
BOOL WriteReportAndEC(const char* fmt, ...) VORNELDA_PRINTF(1, 2);

void SetECLog(int nSwitch, const char* file);
BOOL IsECLogOn();
BOOL WriteEC(const char* text);
BOOL WriteECF(const char* fmt, ...) VORNELDA_PRINTF(1, 2);

// Message boxes. A full-screen display routes them through the graphics engine's own box.
struct FullScreenBoxRoute {
    BOOL (*lpIsFullScreen)();
    int (*lpShowBox)(const char* text, const char* caption, UINT type);
};
void SetFullScreenBoxRoute(const FullScreenBoxRoute* route);

int MessageBoxOwned(HWND owner, const char* text, const char* caption, UINT type);
// How many message boxes are open now, on any thread: while one is, the thread that shows it
// draws nothing, and a window of another thread may repaint for it.
int CountOpenMessageBoxes();
int ShowMessageBox(const char* text, const char* caption, UINT type);
int ErrorBox(const char* text);
int ErrorBoxF(const char* fmt, ...) VORNELDA_PRINTF(1, 2);
int ErrorBoxOwnedF(HWND owner, const char* fmt, ...) VORNELDA_PRINTF(2, 3);
int ErrorBoxECF(const char* fmt, ...) VORNELDA_PRINTF(1, 2);
// A failure the user must see: the line goes to the report log and the debug log and is shown in
// an error box. 0 when the report log cannot be opened (then nothing is shown).
int ReportError(const char* fmt, ...) VORNELDA_PRINTF(1, 2);
// Something done that the user should know of (a damaged file kept under another name): the line
// goes to the report log and is shown in a box titled "お知らせ" with the information icon.
int ReportNotice(const char* fmt, ...) VORNELDA_PRINTF(1, 2);
void OutOfMemory();
void ResourceShortage();
BOOL ConfirmExit(HWND owner);

// Guarded containers report an index outside them here ("err V" / "err L" lines).
void ReportBadIndex(char kind, int index, size_t size, size_t elementSize);

const char* GetMessageName(UINT msg);

// System report written at start-up.
struct CpuInfo {
    char szBrand[256];
    char szVendor[256];
    int  bMMX;
    int  bSSE;
    int  bSSE2;
    int  b3DNow;
    int  b3DNowExt;
    double dClock;                // hertz
};
BOOL WriteSystemReport();
// The same report with its one-second clock measurement on a worker thread: the program's
// start-up goes on meanwhile, and the report log's lines written until the measurement ends are
// held back and follow the system report, so the lines keep their order.
BOOL BeginSystemReport();
// Lines that must come first: from now on the report log's lines are held back until
// WriteReportPrelude writes the prelude and them. FlushReportPrelude waits for that with the
// function given here (it runs once).
void SetReportPrelude(void (*lpWait)());
void WriteReportPrelude(const std::string& text);
void FlushReportPrelude();
// Lines of text (each ended by its line break) appended to the report log in one piece.
BOOL WriteReportBlock(const std::string& text);
BOOL GetOsName(char* buffer, int* lpMajor, int* lpMinor);
BOOL IsOsVersionAtLeast(int major, int minor);
void GetMemoryStatus(MEMORYSTATUS* status);
SIZE_T GetFreePhysicalMemory();
void GetCpuInfo(CpuInfo* info);
double MeasureCpuClock();
DWORD GetDiskFreeBytes(const char* drive);
