// Test entry of the application-layer tests and the modal-dialog helper.
#include "tests/game/app/AppTest.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <cstring>

std::string g_strSampleFolder;

namespace {

std::function<void(HWND)> s_Action;
std::string               s_strTitle;

void CALLBACK ActOnDialog(HWND, UINT, UINT_PTR id, DWORD)
{
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), [](HWND hWnd, LPARAM lParam) -> BOOL {
        char cls[16], title[128] = {};
        GetClassNameA(hWnd, cls, sizeof(cls));
        if (strcmp(cls, "#32770") != 0 || !IsWindowVisible(hWnd)) return TRUE;
        GetWindowTextA(hWnd, title, sizeof(title));
        if (strncmp(title, s_strTitle.c_str(), s_strTitle.size()) != 0) return TRUE;
        *(HWND*)lParam = hWnd;
        return FALSE;
    }, (LPARAM)&found);
    if (!found || !s_Action) return;
    KillTimer(nullptr, id);
    auto action = s_Action;
    s_Action = nullptr;
    action(found);
}

} // namespace

void RunWithModalAction(const std::function<void(HWND)>& action, const std::function<void()>& call,
                        const char* lpTitle)
{
    s_Action = action;
    s_strTitle = lpTitle ? lpTitle : "";
    UINT_PTR timer = SetTimer(nullptr, 0, 20, ActOnDialog);
    call();
    KillTimer(nullptr, timer);
    s_Action = nullptr;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc > 1) g_strSampleFolder = ToWindowsPath(argv[argc - 1]);
    return RUN_ALL_TESTS();
}
