// Actions on a modal dialog or popup menu, from a thread timer that the modal loops dispatch.
#include "tests/support/ModalAction.h"
#include <cstring>
#include <string>

namespace {

// Lets a test act on a window whose modal loop blocks the thread. RunWithAction stores the action,
// title and class here and starts a timer without a window, whose messages the modal loop itself
// dispatches; ActOnWindow then looks for the window about every 20 ms and runs the action once.
// These variables serve one run at a time: a nested run replaces the outer one's action.
std::function<void(HWND)> s_Action;
std::string               s_strTitle;
const char*               s_lpClass = "#32770";

HWND FindThreadWindow()
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND hWnd, LPARAM lParam) -> BOOL {
        char cls[16], title[128] = {};
        GetClassNameA(hWnd, cls, sizeof(cls));
        if (strcmp(cls, s_lpClass) != 0 || !IsWindowVisible(hWnd)) return TRUE;
        GetWindowTextA(hWnd, title, sizeof(title));
        // Compares only as many characters as were asked for, so an empty title matches every
        // window of the class.
        if (strncmp(title, s_strTitle.c_str(), s_strTitle.size()) != 0) return TRUE;
        *(HWND*)lParam = hWnd;
        return FALSE;
    }, (LPARAM)&found);
    // A popup menu's window belongs to the desktop, not to the thread's windows.
    if (!found && strcmp(s_lpClass, "#32768") == 0) {
        HWND menu = FindWindowA("#32768", nullptr);
        // FindWindowA searches the whole desktop; the thread check keeps out a menu of another
        // program.
        if (menu && IsWindowVisible(menu) && GetWindowThreadProcessId(menu, nullptr) == GetCurrentThreadId()) found = menu;
    }
    return found;
}

void CALLBACK ActOnWindow(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND found = FindThreadWindow();
    if (!found || !s_Action) return;
    // Timer and stored action are cleared before the action runs, since it may open a modal loop
    // of its own that would dispatch this timer again. The local copy keeps the function alive
    // meanwhile.
    KillTimer(nullptr, id);
    auto action = s_Action;
    s_Action = nullptr;
    action(found);
}

void RunWithAction(const std::function<void(HWND)>& action, const std::function<void()>& call, const char* lpTitle,
                   const char* lpClass)
{
    s_Action = action;
    s_strTitle = lpTitle ? lpTitle : "";
    s_lpClass = lpClass;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, ActOnWindow);
    call();
    // If no window matched, the timer is still running and has to end with the call.
    KillTimer(nullptr, timer);
    s_Action = nullptr;
}

} // namespace

void RunWithModalAction(const std::function<void(HWND)>& action, const std::function<void()>& call, const char* lpTitle)
{
    RunWithAction(action, call, lpTitle, "#32770");
}

void RunWithModalSteps(const std::vector<std::function<void(HWND)>>& steps, const std::function<void()>& call,
                       const char* lpTitle)
{
    size_t next = 0;
    HWND hDlg = nullptr;
    std::function<void()> runNext;
    RunWithModalAction([&](HWND hFound) {
        hDlg = hFound;
        steps[next++](hDlg);
    }, [&] {
        // Later steps run from a timer of their own once nothing is left to handle.
        static std::function<void()>* s_lpStep;
        runNext = [&] {
            if (!hDlg || next >= steps.size()) return;
            // The high word tells what is in the queue now. Timer messages are not in the mask, so
            // the ticks themselves never hold a step back.
            if (HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE))) return;
            // The index moves on before the step runs, so a step that blocks in a further modal
            // loop lets the next tick run the following step.
            steps[next++](hDlg);
        };
        // A timer procedure is a plain function and cannot capture, so it reaches runNext through
        // this static pointer.
        s_lpStep = &runNext;
        UINT_PTR timer = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { (*s_lpStep)(); });
        call();
        KillTimer(nullptr, timer);
    }, lpTitle);
}

void RunWithMenuAction(const std::function<void(HWND)>& action, const std::function<void()>& call)
{
    RunWithAction(action, call, "", "#32768");
}

void PressKey(WORD key, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(input));
}

void PressWithCtrl(WORD key)
{
    PressKey(VK_CONTROL, true);
    PressKey(key, true);
    PressKey(key, false);
    PressKey(VK_CONTROL, false);
}
