// The keyboard hook, the key copies it posts to dialogs and the keys it keeps from a new one.
#include "core/ui/Hook.h"
#include "core/Report.h"
#include <imm.h>

namespace {

const char* const HOOK_PROPERTY = "cHook";

HHOOK s_hHook;
int   s_bCtrl;
bool  s_bbHeldBefore[256];      // keys held as a cNewKeysOnly began and not released since

// The thread's one hook, installed once.
BOOL InstallHook()
{
    if (!s_hHook) s_hHook = SetWindowsHookExA(WH_KEYBOARD, KeyboardHookProc, nullptr, GetCurrentThreadId());
    return s_hHook != nullptr;
}

// A key pressed with Alt held (Alt+S opening the menu "ステージ(&S)") is the menu's. Its copy, an
// ordinary key once posted, reaches the menu as a second key, which chose the menu's first item
// at once: the window it opened then took the user's next key (E) as typed text.
bool MenuTakesKey(LPARAM flags)
{
    return (flags & (KF_ALTDOWN << 16)) != 0;
}

// Return or Escape while a combo box's list is dropped closes the list and is the list's alone: a
// copy would reach the dialog manager as the dialog's own key and press OK or キャンセル. The focus
// is the combo box, or the edit inside a combo box that can be typed into.
bool ClosesDroppedList(WPARAM key)
{
    if (key != VK_RETURN && key != VK_ESCAPE) return false;
    HWND hFocus = GetFocus();
    for (HWND hWnd : { hFocus, hFocus ? GetParent(hFocus) : nullptr }) {
        char cls[16] = {};
        if (hWnd && GetClassNameA(hWnd, cls, sizeof(cls)) && lstrcmpiA(cls, "ComboBox") == 0)
            return SendMessageA(hWnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
    }
    return false;
}

} // namespace

cHook::~cHook()
{
    if (m_hWnd && IsWindow(m_hWnd) && GetPropA(m_hWnd, HOOK_PROPERTY) == this) RemovePropA(m_hWnd, HOOK_PROPERTY);
}

BOOL cHook::KeyboardHook(HWND hWnd, int bModeless)
{
    m_hWnd = hWnd;
    m_bModeless = bModeless;
    SetPropA(hWnd, HOOK_PROPERTY, this);
    return InstallHook();
}

BOOL cHook::IsPageKey(WPARAM key)
{
    switch (key) {
    case VK_SPACE: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: case VK_DELETE:
        return TRUE;
    }
    return key >= VK_F1 && key <= VK_F8;
}

LRESULT CALLBACK KeyboardHookProc(int code, WPARAM key, LPARAM flags)
{
    HWND hActive = GetActiveWindow();
    // Ctrl is followed whichever window is active: released over a window without a hook (a file
    // dialog), it must not stay held for the others.
    if (code >= 0 && code != HC_NOREMOVE && key == VK_CONTROL) s_bCtrl = (flags & 0x80000000) ? 0 : 1;
    if (code >= 0 && key < 256 && s_bbHeldBefore[key]) {
        // A key held from before the window opened: its presses are dropped, its release goes
        // through (the thread's key state must see it up) and lets its next press count.
        if (!(flags & 0x80000000)) return 1;
        if (code != HC_NOREMOVE) s_bbHeldBefore[key] = false;
    }
    cHook* lpHook = (code >= 0 && code != HC_NOREMOVE && hActive) ? (cHook*)GetPropA(hActive, HOOK_PROPERTY) : nullptr;
    if (lpHook && lpHook->m_hWnd == hActive && !MenuTakesKey(flags)) {
        bool ctrlBlocks = lpHook->m_bModeless && s_bCtrl;
        if (flags & 0x80000000) {
            if (key == VK_CONTROL) s_bCtrl = 0;
            if (!(lpHook->m_bModeless && s_bCtrl)) PostMessageA(hActive, WM_KEYUP, key, flags);
        } else {
            bool composing = false;
            if (HIMC hImc = ImmGetContext(hActive)) {
                composing = ImmGetCompositionStringA(hImc, GCS_COMPSTR, nullptr, 0) > 0;
                ImmReleaseContext(hActive, hImc);
            } else {
                ErrorBoxECF("Err ImmGetContext");
            }
            if (key == VK_RETURN && composing) {
                // the input method takes Enter while it composes
            } else if (key == VK_TAB) {
                // Tab moves the focus only
            } else if (ClosesDroppedList(key)) {
                // the list closes, nothing more
            } else if (!composing && cHook::IsPageKey(key)) {
                PostMessageA(hActive, WM_HOOKPAGEKEY, key, flags);
            } else {
                if (key == VK_CONTROL) s_bCtrl = 1;
                ctrlBlocks = lpHook->m_bModeless && s_bCtrl;
                if (!ctrlBlocks) PostMessageA(hActive, WM_KEYDOWN, key, flags);
            }
        }
    }
    return CallNextHookEx(s_hHook, code, key, flags);
}

cNewKeysOnly::cNewKeysOnly()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {}
    // (The mouse buttons among these keys never come to the hook.)
    for (int key = 0; key < 256; ++key) s_bbHeldBefore[key] = (GetAsyncKeyState(key) & 0x8000) != 0;
    if (!InstallHook()) WriteReport("KeyboardHook : the keyboard hook could not be installed");
}

cNewKeysOnly::~cNewKeysOnly()
{
    for (bool& held : s_bbHeldBefore) held = false;
}

void UnhookKeyboard()
{
    if (s_hHook) UnhookWindowsHookEx(s_hHook);
    s_hHook = nullptr;
}

int GetHookCtrlState() { return s_bCtrl; }
