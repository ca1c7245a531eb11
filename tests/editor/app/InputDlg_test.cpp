// The value, string and message windows, driven by the messages a user's typing and clicks send;
// the caller's value and text are checked after each.
#include "editor/shared/DialogIds.h"
#include "editor/shared/EditorWindows.h"
#include "editor/shared/InputDlg.h"
#include "tests/support/ModalAction.h"
#include <gtest/gtest.h>

namespace {

// The user selects the edit's text and types over it.
void TypeInto(HWND hDlg, int id, const char* text)
{
    HWND hEdit = GetDlgItem(hDlg, id);
    // Selecting from 0 to -1 takes in the whole text, so the first character sent replaces the old
    // content instead of being added to it.
    SendMessageA(hEdit, EM_SETSEL, 0, -1);
    // An empty text gives the loop below nothing to send; the backspace deletes the selection,
    // which would otherwise stay in the edit.
    if (!*text) SendMessageA(hEdit, WM_CHAR, VK_BACK, 1);
    // The cast keeps a byte above 127 from being sign-extended into a large WPARAM.
    for (const char* p = text; *p; ++p) SendMessageA(hEdit, WM_CHAR, (unsigned char)*p, 1);
}

// Returns the click as a step to run later, once the modal window exists; the id is captured by
// value because this call has ended by then.
std::function<void(HWND)> Click(int id)
{
    return [id](HWND hDlg) { SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(hDlg, id)); };
}

std::string Title(HWND hWnd)
{
    char text[128] = {};
    GetWindowTextA(hWnd, text, sizeof(text));
    return text;
}

TEST(InputWindows, AValueIsStoredOnlyOnOKAndWithinItsRange)
{
    // Each case starts from 7 with the range 1 to 999: "1234" is stored as 999, and cancelling
    // after typing "42" leaves 7.
    struct Case { const char* lpTyped; int nEnd; int nResult; int nValue; } cases[] = {
        { "42", IDC_DLG_OK, 1, 42 },
        { "1234", IDC_DLG_OK, 1, 999 },
        { "", IDC_DLG_OK, 1, 1 },                 // an emptied edit reads as the minimum
        { "42", IDC_DLG_CANCEL, 0, 7 },
    };
    for (const Case& c : cases) {
        // The result starts at -1, which no case expects, so a call that stored nothing there
        // can't pass for a cancel.
        int value = 7, result = -1;
        std::string title;
        // The title is read inside the first step, while the window is still open; the second step
        // ends the dialog.
        RunWithModalSteps({ [&](HWND hDlg) { title = Title(hDlg); TypeInto(hDlg, IDC_INPUT_EDIT, c.lpTyped); },
                            Click(c.nEnd) },
                          [&] { result = InputValueAt(nullptr, &value, 1, 999, "データ数", 100, 100); });
        EXPECT_EQ(result, c.nResult) << c.lpTyped;
        EXPECT_EQ(value, c.nValue) << c.lpTyped;
        EXPECT_EQ(title, "データ数");
    }
    // Closing the window is a cancel.
    int value = 7;
    int result = WithModalAction([](HWND hDlg) { SendMessageA(hDlg, WM_CLOSE, 0, 0); },
                                 [&] { return InputValue(nullptr, &value, 1, 99, "値", nullptr, 0); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(value, 7);
}

TEST(InputWindows, TheValueWindowOpensUnderItsNameAtThePositionAsked)
{
    RegisterInputWindows();
    int value = 5;
    WindowOpenRequest request;
    request.lpCaption = "データ数";
    // The request carries the address of the local value, so the number typed arrives there and
    // the variable has to outlive the call.
    request.lpValue = &value;
    request.nMin = 1;
    request.nMax = 999;
    request.x = 120;
    request.y = 90;
    RECT rc = {};
    int result = WithModalAction([&](HWND hDlg) {
        // The position is taken before the OK click, since the window is closed once the call
        // returns.
        GetWindowRect(hDlg, &rc);
        TypeInto(hDlg, IDC_INPUT_EDIT, "12");
        Click(IDC_DLG_OK)(hDlg);
    }, [&] { return OpenEditorWindow(EW_VALUE_INPUT, request); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(rc.left, 120);
    EXPECT_EQ(rc.top, 90);
}

TEST(InputWindows, AStringIsStoredOnlyOnOKWithinItsByteLimit)
{
    std::string name = "old";
    int result = 0;
    // Sixteen letters are typed against a limit of 12 bytes, so the text stored stops at "l".
    RunWithModalSteps({ [](HWND hDlg) { TypeInto(hDlg, IDC_INPUT_EDIT, "abcdefghijklmnop"); }, Click(IDC_DLG_OK) },
                      [&] { result = InputStringAt(nullptr, &name, 12, 0, "変数名の入力", 50, 50); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(name, "abcdefghijkl");
    // The buttons' keys: Enter stores, Escape and the cancel button leave the text (the variable
    // renames of the condition and command dialogs open this window over their combo box).
    struct Case { int nEnd; int nResult; const char* lpName; } cases[] = {
        { IDC_DLG_CANCEL, 0, "abcdefghijkl" },
        { IDCANCEL, 0, "abcdefghijkl" },
        { IDOK, 1, "new" },
    };
    // The cases share one string and depend on their order: both cancels expect the text stored
    // above, and only the last case replaces it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nEnd);
        RunWithModalSteps({ [](HWND hDlg) { TypeInto(hDlg, IDC_INPUT_EDIT, "new"); }, Click(c.nEnd) },
                          [&] { result = InputString(nullptr, &name, 12, 1, "変数名の入力", nullptr, 0); });
        EXPECT_EQ(result, c.nResult);
        EXPECT_EQ(name, c.lpName);
    }
}

TEST(InputWindows, OneMessageWindowAtATimeDisablesTheOthersUntilItCloses)
{
    CloseMessageWindow();                        // none open: only the cursor
    EXPECT_EQ(MessageWindowHandle(), nullptr);

    // A hidden window on the shared window list stands for the editor's other windows; its enabled
    // state is what the checks below read.
    cDlg other(IDD_INPUT_STRING, nullptr, 1, &g_WindowList);
    other.Create(0, SW_HIDE);
    ShowMessageWindow(nullptr, "ステージを読み込んでいます...", "ステージの読み込み", nullptr, 0, 1);
    // The first handle is kept to show that the second call destroys that window rather than
    // reusing it.
    HWND first = MessageWindowHandle();
    ShowMessageWindow(nullptr, "ステージを保存しています...", "ステージの保存", nullptr, 0, 1);
    HWND second = MessageWindowHandle();
    EXPECT_FALSE(IsWindow(first));
    ASSERT_TRUE(IsWindow(second));
    char text[128] = {};
    GetDlgItemTextA(second, IDC_MESSAGE_TEXT, text, sizeof(text));
    EXPECT_STREQ(text, "ステージを保存しています...");
    EXPECT_EQ(Title(second), "ステージの保存");
    EXPECT_FALSE(IsWindowEnabled(other.GetHandle()));

    CloseMessageWindow();
    EXPECT_FALSE(IsWindow(second));
    EXPECT_EQ(MessageWindowHandle(), nullptr);
    // Two shows are undone by a single close, so the disabling isn't counted per call.
    EXPECT_TRUE(IsWindowEnabled(other.GetHandle()));
}

} // namespace
