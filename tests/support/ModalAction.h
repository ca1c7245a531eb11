// Actions on a modal dialog (or popup menu) of this thread, run from a timer of its modal loop,
// and the keys a user presses.
#pragma once
#include <windows.h>
#include <functional>
#include <vector>

// Runs the call; once a visible dialog of this thread whose title starts with the text given (any
// dialog for an empty text) is open, the action runs on it. Returns when the call returns.
void RunWithModalAction(const std::function<void(HWND)>& action, const std::function<void()>& call,
                        const char* lpTitle = "");

template<class Call>
auto WithModalAction(std::function<void(HWND)> action, Call call)
{
    decltype(call()) result{};
    RunWithModalAction(action, [&] { result = call(); });
    return result;
}

// Runs the call; once a dialog of this thread whose title starts with the text given is open,
// runs the steps on it one after another, each once the thread has handled every input and
// posted message that the steps before it caused. The last step must end the dialog.
void RunWithModalSteps(const std::vector<std::function<void(HWND)>>& steps, const std::function<void()>& call,
                       const char* lpTitle = "");

// Runs the call; once a popup menu of this thread is open, the action runs with the menu's
// window (its MN_GETHMENU gives the menu shown). The action must close the menu.
void RunWithMenuAction(const std::function<void(HWND)>& action, const std::function<void()>& call);

// A key pressed or released as the keyboard does (the foreground window's thread gets it).
void PressKey(WORD key, bool down);
// The key pressed and released with Ctrl held.
void PressWithCtrl(WORD key);
