// The frame window: activation, minimise and restore, the quit question, the test-play notices
// and the stage editor window made, or shown anew for another stage.
#include "editor/app/MainWnd.h"
#include "core/Cursor.h"
#include "core/Report.h"
#include "core/ui/Dlg.h"
#include "editor/shared/AppState.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/EditorWindows.h"
#include "editor/app/StageWnd.h"
#include "editor/app/TestPlay.h"
#include "model/EditorGlobals.h"

const char* const EDITOR_WINDOW_CLASS = "Vornelda";
cMainWnd g_MainWnd;

namespace {

const ULONG_PTR NOTICE_ENDED = 0;

} // namespace

LRESULT CALLBACK FrameWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return g_MainWnd.OnMessage(hWnd, msg, wParam, lParam);
}

BOOL RegisterFrameClass(HINSTANCE hInstance)
{
    WNDCLASSEXA wc = {};
    wc.cbSize        = sizeof(wc);
    wc.style         = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc   = FrameWndProc;
    wc.hInstance     = hInstance;
    wc.hIcon         = LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_EDITOR));
    wc.hCursor       = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszClassName = EDITOR_WINDOW_CLASS;
    return RegisterClassExA(&wc) != 0;
}

cMainWnd::~cMainWnd()
{
    DeleteStageWnd();
}

HWND cMainWnd::Create(HINSTANCE hInstance)
{
    SetResource(0, nullptr, &g_WindowList);
    m_hInstance = hInstance;
    SetLayout(640, 480, 640, 480, 640, 480, WS_OVERLAPPED);
    HWND hWnd = CreateWindowExA(0, EDITOR_WINDOW_CLASS, "Vornelda", 0, 9999, 9999, m_rcWindow.right, m_rcWindow.bottom,
                                nullptr, nullptr, hInstance, nullptr);
    if (!hWnd) return nullptr;
    m_hWnd = hWnd;
    g_WindowList.Add(this);
    return hWnd;
}

void cMainWnd::DeleteStageWnd()
{
    if (g_lpStageWnd == m_lpStageWnd) g_lpStageWnd = nullptr;
    SafeDelete(m_lpStageWnd);
}

cStageWnd* cMainWnd::CreateStageWnd()
{
    DeleteStageWnd();
    m_lpStageWnd = new cStageWnd(this);
    m_lpStageWnd->Create(0, SW_SHOW);
    return m_lpStageWnd;
}

// wParam 1: the stage editor window shows the stage open now, made if there is none; else it goes.
void cMainWnd::RebuildStageWnd(WPARAM wParam)
{
    bool keep = wParam == 1 && m_lpStageWnd && m_lpStageWnd->GetHandle();
    if (keep) m_lpStageWnd->CloseOpenedWindows();
    else DeleteStageWnd();
    if (wParam != 1) return;
    // What the rebuild keeps of the editing state: the stage's file and whether it and the common
    // palette hold changes that are not saved yet.
    std::string path = StageEdit.m_strStagePath;
    int open = StageEdit.m_bStageOpen, changed = StageEdit.m_bStageChanged, common = StageEdit.m_bCommonChanged;
    StageEdit.Reset();
    StageEdit.m_strStagePath = path;
    StageEdit.m_bStageOpen = open;
    StageEdit.m_bStageChanged = changed;
    StageEdit.m_bCommonChanged = common;
    g_CursorStack.Reset();
    if (keep) {
        g_lpStageWnd = m_lpStageWnd;
        m_lpStageWnd->ShowNewStage();
    } else {
        g_lpStageWnd = CreateStageWnd();
        StageWindow()->CreatePaletteWindows();
    }
    SetFocus(g_lpStageWnd->GetHandle());
}

void cMainWnd::OnRestore()
{
    ShowWindow(m_hWnd, SW_RESTORE);
    g_bRestoreFocus = 1;
    if (g_nFocusOwner == FOCUS_STAGE && m_lpStageWnd && m_lpStageWnd->GetHandle() && m_lpStageWnd->m_bMinimized) {
        m_lpStageWnd->ShowPaletteWindows();
        m_lpStageWnd->m_bMinimized = 0;
    }
}

void cMainWnd::OnActivateApp(WPARAM wParam, LPARAM lParam)
{
    g_bAppActive = (int)wParam;
    if (!m_lpStageWnd || !m_lpStageWnd->GetHandle() || lParam == 0) return;
    if (wParam) {
        OnRestore();
        return;
    }
    if (g_nFocusOwner == FOCUS_STAGE && m_lpStageWnd->m_bMinimized) {
        m_lpStageWnd->HideToolWindows();
        ShowWindow(m_hWnd, SW_MINIMIZE);
    }
}

void cMainWnd::OnCopyData(const COPYDATASTRUCT* lpData)
{
    // Any program can send this message: only a whole notice during a test play counts.
    if (!lpData || !lpData->lpData || lpData->cbData < sizeof(int32_t) || !g_bTestPlay) return;
    if (lpData->dwData == NOTICE_ENDED) EndTestPlay();
}

LRESULT cMainWnd::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT handled = BaseProc(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        thStageLoad.Exit();
        KillTimer(hWnd, TEST_PLAY_TIMER);
        PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        // Quitting asks first, then about a stage or common palette that is not saved.
        if (MessageBoxOwned(hWnd, "終了しますか？\n", "終了確認", MB_YESNO) != IDYES) return 0;
        if (m_lpStageWnd && !m_lpStageWnd->ConfirmClose()) return 0;
        DestroyWindow(hWnd);
        return 0;
    case WM_ACTIVATEAPP:
        OnActivateApp(wParam, lParam);
        return 0;
    case WM_WINDOWPOSCHANGING:
        SendMessageA(hWnd, WM_ACTIVATEAPP, 1, 0);
        return 0;
    case WM_COPYDATA:
        OnCopyData((const COPYDATASTRUCT*)lParam);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) PostMessageA(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSCOMMAND:
        // The frame is never seen: of the system commands it takes only the restore, which brings
        // the stage editor window back.
        if ((wParam & 0xFFF0) == SC_RESTORE && m_lpStageWnd && m_lpStageWnd->GetHandle()) OnRestore();
        return 0;
    case WM_TIMER:
        if (wParam == TEST_PLAY_TIMER) CheckTestPlayProcess();
        return 0;
    case WM_USER:
        RebuildStageWnd(wParam);
        return 0;
    case WM_MOVE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 0;
    }
    if (handled) return 0;
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}
