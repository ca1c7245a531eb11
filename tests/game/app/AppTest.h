// Support shared by the tests of the game program's application layer: the sample project named
// on the command line, and actions on a modal dialog of this thread.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

// The generated sample project, as Wine sees it (the last command-line argument).
extern std::string g_strSampleFolder;

// Runs the call; once a visible dialog of this thread whose title starts with the text given (any
// dialog for an empty text) is open, the action runs on it from a timer of the modal loop.
// Returns what the call returned.
void RunWithModalAction(const std::function<void(HWND)>& action, const std::function<void()>& call,
                        const char* lpTitle = "");

template<class Call>
auto WithModalAction(std::function<void(HWND)> action, Call call)
{
    decltype(call()) result{};
    RunWithModalAction(action, [&] { result = call(); });
    return result;
}
