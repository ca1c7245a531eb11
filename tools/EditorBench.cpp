// Times what an author waits on in the editor, started in this process on a copy of the sample
// project as the editor application tests start it, with the windows Wine gives a program by
// default (the tests make theirs unmanaged): the start up to the shown stage editor window with the
// last stage reopened (in a fresh process each time, from the process's creation), a stage opened
// through the open dialog (the sample's Stage1, and a stage whose palettes, the common one and its
// own, hold 999 entries of each kind, the stage's entries inheriting from the common ones) and the
// palette kind switched with Space. Each figure is printed beside its floor, measured in the same
// run, and their ratio: for the start the project and the last stage loaded alone in a fresh
// process, for an open the stage file read alone, for a switch the two palette windows of the new
// kind drawn once.
//
// editorbench sample-folder
// (editorbench --start project-folder and --start-floor project-folder are the fresh processes of
// the start: each prints the milliseconds from its creation.)
#include "core/Report.h"
#include "editor/shared/AppState.h"
#include "editor/app/EditorApp.h"
#include "editor/shared/EditorIds.h"
#include "editor/app/MainWnd.h"
#include "editor/shared/PaletteKinds.h"
#include "editor/app/PaletteWnd.h"
#include "editor/app/StageWnd.h"
#include "editor/flow/FlowEditors.h"
#include "editor/palette/PaletteWindows.h"
#include "editor/project/ProjectWindows.h"
#include "model/EditorGlobals.h"
#include "model/ProjectPaths.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/ModalAction.h"
#include "tests/support/TestFolder.h"
#include <windows.h>
#include <commdlg.h>
#include <dlgs.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const char SAMPLE_STAGE[] = "data\\stg4\\Stage1.stg4_616";
const char FULL_STAGE[] = "data\\stg4\\Full.stg4_616";
const int FULL_ENTRIES = 1000;          // entry 0 and 999 entries
const int SWITCHES = 12, OPENS = 3, FLOOR_ROUNDS = 5;
const DWORD TIME_OUT_MS = 120000;

double Now()
{
    static LARGE_INTEGER frequency;
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return (double)counter.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

// The editor's loop without its idle pass: every message of this thread until none is left.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        g_WindowList.HandleMessage(&msg);
    }
}

// Pumps until the condition holds and the queue is empty; waits wake on the next message.
bool PumpUntil(const std::function<bool()>& condition)
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < TIME_OUT_MS;) {
        Pump();
        if (condition()) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return false;
}

bool StageWindowShown()
{
    return g_lpStageWnd && g_lpStageWnd->GetHandle() && IsWindowVisible(g_lpStageWnd->GetHandle());
}

struct Figures {
    std::vector<double> v;
    double Mean() const
    {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0 : sum / v.size();
    }
    double Worst() const { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
    double Best() const { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
};

void Print(const char* what, const Figures& figure, const Figures& floor)
{
    double ratio = floor.Best() > 0 ? figure.Mean() / floor.Best() : 0;
    printf("%-50s mean %9.1f ms  worst %9.1f ms   floor %8.2f ms   ratio %8.1f\n", what, figure.Mean(), figure.Worst(),
           floor.Best(), ratio);
    fflush(stdout);
}

std::string FullPathOf(const std::string& path)
{
    char full[MAX_PATH];
    return GetFullPathNameA(path.c_str(), sizeof(full), full, nullptr) ? full : path;
}

bool Start()
{
    CreateReport(FullPathOf("Report_Editor.txt").c_str());
    StageEdit.Reset();
    StageEdit.ClearUndo();
    for (auto& state : StageEdit.m_KindState) state = cStageEdit::KindState();
    EditConfig.SetDefault();
    if (!InitEditor(GetModuleHandleA(nullptr))) return false;
    return PumpUntil(StageWindowShown);
}

void Quit()
{
    if (g_hMainWnd && IsWindow(g_hMainWnd)) DestroyWindow(g_hMainWnd);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        DispatchMessageA(&msg);
    }
    UnInitEditor();
}

// Opens the stage through the open dialog as the author does; the time runs from the dialog's OK
// to the stage editor window shown with its palettes and the title naming the stage (taken away
// beforehand: the same stage is opened again).
double OpenStage(const char* path)
{
    std::string file = FullPathOf(path);
    SetWindowTextA(g_lpStageWnd->GetHandle(), "");
    auto titled = [path] {
        char title[MAX_PATH + 64] = "";
        GetWindowTextA(g_lpStageWnd->GetHandle(), title, sizeof(title));
        return strstr(title, path) != nullptr;
    };
    double start = 0;
    RunWithModalAction([&](HWND hDlg) {
        SetDlgItemTextA(hDlg, cmb13, file.c_str());
        SetDlgItemTextA(hDlg, edt1, file.c_str());
        start = Now();
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDOK));
    }, [] { SendMessageA(g_lpStageWnd->GetHandle(), WM_COMMAND, MAKEWPARAM(CMD_OPEN_STAGE, 0), 0); }, "読み込むファイルの選択");
    if (!PumpUntil([&titled] { return StageWindowShown() && titled(); }) ||
        StageEdit.m_strStagePath.find(path) == std::string::npos) {
        fprintf(stderr, "%s did not open\n", path);
        exit(1);
    }
    return Now() - start;
}

Figures ReadFloor(const char* path)
{
    Figures floor;
    for (int round = 0; round < FLOOR_ROUNDS; ++round) {
        cEdStage stage;
        double start = Now();
        if (!stage.LoadFromFile(path)) {
            fprintf(stderr, "%s cannot be read\n", path);
            exit(1);
        }
        floor.v.push_back(Now() - start);
    }
    return floor;
}

// Space in the stage editor window, each switch timed until its messages are handled; the floor
// is the new kind's two palette windows drawn once. A switch to the characters also shows the
// group info window, so its figures stand apart from those of the blocks and the items.
void TimeSwitches(const char* what)
{
    Figures switches[2], floor[2];
    for (int i = 0; i < SWITCHES; ++i) {
        Pump();
        double start = Now();
        SendMessageA(g_lpStageWnd->GetHandle(), WM_KEYDOWN, VK_SPACE, 0);
        Pump();
        int toCharas = StageEdit.m_nPaletteKind == KIND_CHARA;
        switches[toCharas].v.push_back(Now() - start);
        start = Now();
        for (int bStage = 0; bStage < 2; ++bStage)
            if (cPaletteWnd* lpPalette = StageWindow()->PaletteWindow(bStage, StageEdit.m_nPaletteKind)) lpPalette->OnPaint();
        floor[toCharas].v.push_back(Now() - start);
    }
    Print((std::string(what) + ", blocks, items").c_str(), switches[0], floor[0]);
    Print((std::string(what) + ", charas").c_str(), switches[1], floor[1]);
}

// Whether Wine leaves this program's windows to a window manager (scripts/env.sh,
// windows_for_display): on a display without one, every hidden window waits for it.
const char* WindowManagement()
{
    char value[8] = "";
    DWORD size = sizeof(value);
    if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\editorbench.exe\\X11 Driver", "Managed", RRF_RT_REG_SZ,
                     nullptr, value, &size) == ERROR_SUCCESS && (value[0] == 'N' || value[0] == 'n'))
        return "unmanaged";
    return "managed (Wine's default)";
}

// A list grown to the full count with copies of its entries. The common palette's entries have no
// parent; with bInherit, every entry but entry 0 inherits every group from the common entry of its
// number, as a stage's palette made from the common one does.
template<class T>
void Fill(cVector<T>& list, bool bInherit)
{
    int used = list.Count();
    for (int i = used; i < FULL_ENTRIES; ++i) {
        T entry = list[1 + (i - 1) % std::max(1, used - 1)];
        entry.m_nParentPalette = PALETTE_NONE;
        entry.m_nParentNo = 0;
        list.push_back(entry);
    }
    if (!bInherit) return;
    for (int i = 1; i < list.Count(); ++i) {
        list[i].m_nParentPalette = PALETTE_COMMON;
        list[i].m_nParentNo = (int16_t)i;
        list[i].m_bbInherit.Fill(1);
    }
}

// The sample's common palette and a copy of Stage1 with every palette list grown to 999 entries,
// copies of the entries the sample has.
bool MakeFullPalettes()
{
    cEdCommonPalette common;
    if (!common.LoadFromFile(ProjectPaths[PATH_COMMON_PALETTE])) return false;
    Fill(common.m_vBlock, false);
    Fill(common.m_vChara, false);
    Fill(common.m_vItem, false);
    cEdStage stage;
    if (!stage.LoadFromFile(SAMPLE_STAGE)) return false;
    Fill(stage.m_vPalBlock, true);
    Fill(stage.m_vPalChara, true);
    Fill(stage.m_vPalItem, true);
    return common.SaveToFile(ProjectPaths[PATH_COMMON_PALETTE]) && stage.SaveToFile(FULL_STAGE);
}

// Milliseconds since this process was created.
double SinceCreation()
{
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimeAsFileTime(&now);
    auto ticks = [](const FILETIME& t) { return ((unsigned long long)t.dwHighDateTime << 32) | t.dwLowDateTime; };
    return (double)(ticks(now) - ticks(created)) / 10000.0;
}

// The fresh process of a start: the editor started on the project in the folder until its stage
// editor window shows the last stage (Stage1) reopened; or, for the floor, the project and that
// stage loaded alone. Prints the milliseconds since the process was created.
int StartProcess(const char* lpMode, const char* lpFolder)
{
    if (!SetCurrentDirectoryA(lpFolder)) return 1;
    if (strcmp(lpMode, "--start-floor") == 0) {
        if (!LoadProject() || !LoadLastStage(SAMPLE_STAGE)) return 1;
        printf("%.3f\n", SinceCreation());
        return 0;
    }
    RegisterPaletteWindows();
    RegisterFlowEditors();
    RegisterProjectWindows();
    if (!RegisterFrameClass(GetModuleHandleA(nullptr)) || !Start()) {
        fprintf(stderr, "the editor did not start\n");
        return 1;
    }
    double ms = SinceCreation();
    bool reopened = StageEdit.m_bStageOpen && StageEdit.m_strStagePath.find(SAMPLE_STAGE) != std::string::npos;
    Quit();
    if (!reopened) {
        fprintf(stderr, "the editor started without reopening %s\n", SAMPLE_STAGE);
        return 1;
    }
    printf("%.3f\n", ms);
    return 0;
}

// Each start in a fresh process of this program, its figure read from what it printed.
bool TimeInFreshProcesses(const char* lpMode, Figures& figures)
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof(self));
    char folder[MAX_PATH];
    GetCurrentDirectoryA(sizeof(folder), folder);
    for (int i = 0; i < OPENS; ++i) {
        ProgramRun run = RunProgram(self, std::string(lpMode) + " \"" + folder + "\"");
        if (run.nExit != 0) {
            fprintf(stderr, "%s", run.strOutput.c_str());
            return false;
        }
        // The figure is the last line; Wine may have written lines of its own before it.
        std::string out = run.strOutput;
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        figures.v.push_back(atof(out.c_str() + (out.find_last_of('\n') == std::string::npos ? 0 : out.find_last_of('\n') + 1)));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    if (argc == 3 && (strcmp(argv[1], "--start") == 0 || strcmp(argv[1], "--start-floor") == 0))
        return StartProcess(argv[1], argv[2]);
    if (argc < 2) {
        fprintf(stderr, "usage: editorbench sample-folder\n");
        return 2;
    }
    TestFolder folder;
    if (!CopyTree(ToWindowsPath(argv[1]), folder.Path())) {
        fprintf(stderr, "the sample project cannot be copied\n");
        return 1;
    }
    RegisterPaletteWindows();
    RegisterFlowEditors();
    RegisterProjectWindows();
    if (!RegisterFrameClass(GetModuleHandleA(nullptr))) return 1;

    printf("windows: %s\n", WindowManagement());
    // The first start on the fresh copy opens no stage; Stage1 is opened and its palettes switched.
    if (!Start()) {
        fprintf(stderr, "the editor did not start\n");
        return 1;
    }
    Figures opens;
    for (int i = 0; i < OPENS; ++i) opens.v.push_back(OpenStage(SAMPLE_STAGE));
    Print("open Stage1 (floor: the file read)", opens, ReadFloor(SAMPLE_STAGE));
    TimeSwitches("switch, Stage1 (floor: drawn once)");
    Quit();

    // The next start reopens Stage1, each in a fresh process; the floor is the project and the stage
    // loaded alone, also in fresh processes.
    Figures starts, startFloor;
    if (!TimeInFreshProcesses("--start-floor", startFloor) || !TimeInFreshProcesses("--start", starts)) return 1;
    Print("start with Stage1 (floor: project + stage)", starts, startFloor);

    // Full palettes: 999 entries of each kind in the common palette and in the stage's.
    if (!MakeFullPalettes()) {
        fprintf(stderr, "the full palettes cannot be written\n");
        return 1;
    }
    if (!Start()) return 1;
    opens.v.clear();
    for (int i = 0; i < OPENS; ++i) opens.v.push_back(OpenStage(FULL_STAGE));
    Print("open 999-entry palettes (floor: the file read)", opens, ReadFloor(FULL_STAGE));
    TimeSwitches("switch, 999 entries (floor: drawn)");
    Quit();
    return 0;
}
