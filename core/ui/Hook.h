// The program's one keyboard hook: a dialog does not receive the keys that go to its focused
// control, so each dialog that owns a cHook gets copies of its key messages through the hook
// (page keys as message WM_HOOKPAGEKEY, the others as WM_KEYDOWN / WM_KEYUP), except the keys
// that belong elsewhere: keys pressed with Alt held (the menu's) and Return or Escape closing a
// dropped list (the list's). The hook also keeps whether Ctrl is held, which dialogs pass to
// their controls' key operation, and keeps from a dialog the keys pressed before it opened
// (cNewKeysOnly).
#pragma once
#include <windows.h>

// A page key (Space, arrows, Delete, F1 to F8) that the hook reported to a dialog.
const UINT WM_HOOKPAGEKEY = 2024;

class cHook {
public:
    cHook() = default;
    virtual ~cHook();
    cHook(const cHook&) = delete;
    cHook& operator=(const cHook&) = delete;

    // Serves the window and installs the hook for this thread unless it is installed; TRUE when
    // a hook is installed.
    BOOL KeyboardHook(HWND hWnd, int bModeless);
    static BOOL IsPageKey(WPARAM key);

    HWND m_hWnd = nullptr;
    int  m_bModeless = 0;
};

// While it lives, the window that opens now (a dialog that a key of a game opened) takes only
// the keys pressed from now on, as a dialog does that opens before any key: the keys typed ahead
// that the thread has not taken yet are dropped at once, and the presses (and repeats) of a key
// held as it begins until that key is released. The thread's hook serves it. One at a time.
class cNewKeysOnly {
public:
    cNewKeysOnly();
    ~cNewKeysOnly();
    cNewKeysOnly(const cNewKeysOnly&) = delete;
    cNewKeysOnly& operator=(const cNewKeysOnly&) = delete;
};

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM key, LPARAM flags);
void UnhookKeyboard();
int  GetHookCtrlState();
