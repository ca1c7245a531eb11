// The editor in the test process.
#include "tests/editor/app/EditorTest.h"
#include "editor/shared/AppState.h"
#include "editor/app/EditorApp.h"
#include "editor/shared/EditorIds.h"
#include "editor/app/MainWnd.h"
#include "editor/app/PaletteWnd.h"
#include "model/EditorGlobals.h"
#include "core/Report.h"
#include <commdlg.h>
#include <dlgs.h>

// Runs the editor inside the test process and drives it through window messages. `main` stores the
// paths and registers the frame class once, then each test gets its own copy of the sample
// project. `Start` resets the global editor state and initialises the editor, and `Quit` tears it
// down so that another start can follow. Input goes straight to the window procedures with
// `SendMessageA`, while results are read from the globals, the message queue and the report file.
std::string g_strSampleFolder, g_strFakeGame, g_strProjCheck;

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        // Left in the queue, so a later `PeekMessageA` still finds it; `Quit` is what takes it
        // out.
        if (msg.message == WM_QUIT) return;
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        g_WindowList.HandleMessage(&msg);
    }
}

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    // The unsigned difference stays right when the tick count wraps to 0. With a timeout of 0
    // nothing is pumped and the condition is tested once.
    for (DWORD start = GetTickCount(); GetTickCount() - start < timeoutMs; Sleep(10)) {
        Pump();
        if (condition()) return true;
    }
    return condition();
}

void EditorSession::SetUp()
{
    ASSERT_TRUE(CopyTree(g_strSampleFolder, m_cFolder.Path()));
    DeleteFileA("e_data\\EditConfig.dat");
}

void EditorSession::TearDown()
{
    Quit();
    _putenv("VORNELDA_BOX_ANSWER=");
}

// The globals outlive an earlier start in the same process, so they are reset before `InitEditor`
// runs. When that fails, `m_bStarted` stays false and `Quit` does nothing, leaving `UnInitEditor`
// to the caller.
bool EditorSession::Start(const char* lpBoxAnswer)
{
    _putenv_s("VORNELDA_BOX_ANSWER", lpBoxAnswer);
    CreateReport((m_cFolder.Path() + "\\Report_Editor.txt").c_str());
    StageEdit.Reset();
    StageEdit.ClearUndo();
    for (auto& state : StageEdit.m_KindState) state = cStageEdit::KindState();
    EditConfig.SetDefault();
    Stage.m_nWheel = 0;                 // as the program starts
    g_bTestPlay = 0;
    m_bStarted = InitEditor(GetModuleHandleA(nullptr));
    Pump();
    return m_bStarted && g_lpStageWnd;
}

void EditorSession::Quit()
{
    if (!m_bStarted) return;
    if (g_hMainWnd && IsWindow(g_hMainWnd)) DestroyWindow(g_hMainWnd);
    MSG msg;
    // Removes `WM_QUIT` too, unlike `Pump`, which would otherwise stop at it on the next start.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        DispatchMessageA(&msg);
    }
    UnInitEditor();
    m_bStarted = false;
}

void EditorSession::Command(int id)
{
    SendMessageA(Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// Aims at the middle of a 32-pixel cell: with the view origin at (10, 5) and no page offset, cell
// (12, 6) gives pixel (80, 48).
void EditorSession::Mouse(UINT msg, int x, int y, WPARAM keys)
{
    CellPos origin = Window().GetViewOrigin();
    int px = (x - origin.x) * 32 + 16 + Window().GetPageX(), py = (y - origin.y) * 32 + 16 + Window().GetPageY();
    SendMessageA(Handle(), msg, keys, MAKELPARAM(px, py));
}

void EditorSession::Click(int x, int y, WPARAM keys)
{
    Mouse(WM_LBUTTONDOWN, x, y, keys | MK_LBUTTON);
    Mouse(WM_LBUTTONUP, x, y, keys);
}

// The only move goes straight to the end cell; cells between get no message.
void EditorSession::Drag(int x0, int y0, int x1, int y1, WPARAM keys)
{
    Mouse(WM_LBUTTONDOWN, x0, y0, keys | MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, x1, y1, keys | MK_LBUTTON);
    Mouse(WM_LBUTTONUP, x1, y1, keys);
}

void EditorSession::RightDrag(int x0, int y0, int x1, int y1, WPARAM keys)
{
    Mouse(WM_RBUTTONDOWN, x0, y0, keys | MK_RBUTTON);
    Mouse(WM_MOUSEMOVE, x1, y1, keys | MK_RBUTTON);
    Mouse(WM_RBUTTONUP, x1, y1, keys);
}

void EditorSession::Key(WPARAM key)
{
    SendMessageA(Handle(), WM_KEYDOWN, key, 0);
}

std::string FullPath(const std::string& path)
{
    char full[MAX_PATH];
    return GetFullPathNameA(path.c_str(), sizeof(full), full, nullptr) ? full : path;
}

// The name is typed into both the combo box and the edit that dialogs of either style have.
std::function<void(HWND)> ChoosingFile(const std::string& path)
{
    return [path](HWND hDlg) {
        SetDlgItemTextA(hDlg, cmb13, path.c_str());
        SetDlgItemTextA(hDlg, edt1, path.c_str());
        // Posted, so OK is handled after this callback has returned.
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, IDOK));
    };
}

bool EditorSession::OpenStage(const char* path)
{
    RunWithModalAction(ChoosingFile(FullPath(path)), [this] { Command(CMD_OPEN_STAGE); }, "読み込むファイルの選択");
    return StageWindowRenewed() && StageEdit.m_strStagePath.find(path) != std::string::npos;
}

bool EditorSession::StageWindowRenewed()
{
    MSG msg;
    // Must be looked for before `Pump`, which would consume it.
    if (!PeekMessageA(&msg, g_hMainWnd, WM_USER, WM_USER, PM_NOREMOVE)) return false;
    Pump();
    return g_lpStageWnd && g_lpStageWnd->GetHandle() && IsWindowVisible(g_lpStageWnd->GetHandle());
}

// Does not scroll: the entry must already be in view below `GetTopRow`.
void EditorSession::PickEntry(int bStage, int kind, int index)
{
    cPaletteWnd* lpPalette = Window().PaletteWindow(bStage, kind);
    int x = index % cPaletteWnd::COLUMNS * 32 + 16 + lpPalette->GetPageX();
    int y = (index / cPaletteWnd::COLUMNS - lpPalette->GetTopRow()) * 32 + 16 + lpPalette->GetPageY();
    SendMessageA(lpPalette->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageA(lpPalette->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// Keeps only the first logged line of each box; further lines must be sought in the report itself.
std::string EditorSession::Boxes()
{
    std::string text = ReadFileText("Report_Editor.txt"), boxes;
    for (size_t at = text.find("MessageBox ["); at != std::string::npos; at = text.find("MessageBox [", at + 1))
        boxes += text.substr(at, text.find('\n', at) - at) + "\n";
    return boxes;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: editapp_tests sample-folder fakegame.exe [projcheck.exe]\n");
        return 2;
    }
    g_strSampleFolder = ToWindowsPath(argv[1]);
    g_strFakeGame = ToWindowsPath(argv[2]);
    // An argument starting with '-' is not taken as a path.
    if (argc > 3 && argv[3][0] != '-') g_strProjCheck = ToWindowsPath(argv[3]);
    if (!RegisterFrameClass(GetModuleHandleA(nullptr))) return 2;
    return RUN_ALL_TESTS();
}
