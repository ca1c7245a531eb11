// The window list and the keyboard hook: modal dialogs hiding and disabling the listed windows,
// the message loop's accelerators and dialog navigation, and the key copies the hook posts.
#include "core/ui/Dlg.h"
#include "tests/core/ui/TestSheet.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/ModalAction.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A dialog of the test template that counts its commands and the key copies it receives.
class cKeyDlg final : public cDlg {
public:
    cKeyDlg() : cDlg(IDD_CONTROLS_TEST, nullptr, 1, &g_WindowList) { Bind(m_vEdit, IDC_TEST_EDIT, &m_strText, 20, 0); }
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_KEYDOWN) m_vKeys.push_back(wParam);
        if (msg == WM_COMMAND && LOWORD(wParam) == ID_TEST_ACCEL) ++m_nAccelerators;
        return cDlg::OnMessage(hWnd, msg, wParam, lParam);
    }

    std::vector<WPARAM> m_vKeys;
    int                 m_nAccelerators = 0;
    std::string         m_strText;
    cVector<cgEdit>     m_vEdit;
};

void SetCtrlHeld(bool held)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_CONTROL] = held ? 0x80 : 0;
    SetKeyboardState(keys);
}

void PumpMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

TEST(WindowList, AModalDialogHidesAndDisablesTheListedWindowsWhileItRuns)
{
    cKeyDlg modeless;
    modeless.Create(0, SW_SHOW);
    HWND hModeless = modeless.GetHandle();
    ASSERT_TRUE(g_WindowList.Contains(&modeless));
    bool hidden = false, disabled = false;
    cKeyDlg modal;
    WithModalAction([&](HWND hDlg) {
        hidden = !IsWindowVisible(hModeless);
        disabled = (GetWindowLongA(hModeless, GWL_STYLE) & WS_DISABLED) != 0;
        PostMessageA(hDlg, WM_CLOSE, 0, 0);
    }, [&] { return modal.DoModal(DLG_HIDE_OTHERS | DLG_DISABLE_OTHERS); });
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(IsWindowVisible(hModeless));
    EXPECT_FALSE(GetWindowLongA(hModeless, GWL_STYLE) & WS_DISABLED);
    EXPECT_FALSE(g_WindowList.Contains(&modal));           // modal dialogs are not listed
}

TEST(WindowList, AnAcceleratorBoundToAControlActsWhileThatControlHasTheFocus)
{
    cKeyDlg dialog;
    dialog.Create(0, SW_SHOW);
    HWND hDlg = dialog.GetHandle();
    HWND hEdit = GetDlgItem(hDlg, IDC_TEST_EDIT), hCheck = GetDlgItem(hDlg, IDC_TEST_CHECK);
    dialog.AddAccelerator(hEdit, IDA_TEST);
    SetForegroundWindow(hDlg);
    SetActiveWindow(hDlg);
    ASSERT_EQ(GetActiveWindow(), hDlg);
    SetCtrlHeld(true);
    MSG ctrlK = { hEdit, WM_KEYDOWN, 'K', 0x00250001 };
    SetFocus(hEdit);
    EXPECT_TRUE(g_WindowList.PreTranslate(&ctrlK));
    EXPECT_EQ(dialog.m_nAccelerators, 1);
    SetFocus(hCheck);
    ctrlK.hwnd = hCheck;
    EXPECT_FALSE(g_WindowList.PreTranslate(&ctrlK) && dialog.m_nAccelerators == 2);
    EXPECT_EQ(dialog.m_nAccelerators, 1);
    SetCtrlHeld(false);

    // Dialog navigation: Tab moves the focus to the next control.
    SetFocus(hEdit);
    MSG tab = { hEdit, WM_KEYDOWN, VK_TAB, 0x000f0001 };
    EXPECT_TRUE(g_WindowList.PreTranslate(&tab));
    EXPECT_NE(GetFocus(), hEdit);
}

// Types keys into the focused control of a dialog of this thread and returns the copies the
// dialog received once the keys were handled.
std::vector<WPARAM> KeyCopies(cKeyDlg& dialog, bool modal, const std::vector<std::pair<WORD, bool>>& keys)
{
    auto typeKeys = [&](HWND hDlg) {
        SetForegroundWindow(hDlg);
        SetFocus(GetDlgItem(hDlg, IDC_TEST_EDIT));
        for (const auto& key : keys) PressKey(key.first, key.second);
    };
    if (modal) {
        RunWithModalSteps({ typeKeys, [](HWND hDlg) { PostMessageA(hDlg, WM_CLOSE, 0, 0); } },
                          [&] { dialog.DoModal(0); });
    } else {
        dialog.Create(0, SW_SHOW);
        typeKeys(dialog.GetHandle());
        PumpMessages();
    }
    return dialog.m_vKeys;
}

TEST(KeyboardHook, ADialogGetsCopiesOfTheKeysOfItsFocusedControl)
{
    using Keys = std::vector<WPARAM>;
    // A modal dialog: every key, also with Ctrl held; arrow keys arrive as page keys.
    cKeyDlg modal;
    Keys copies = KeyCopies(modal, true, { { VK_CONTROL, true }, { 'C', true }, { 'C', false }, { VK_CONTROL, false },
                                           { VK_DOWN, true }, { VK_DOWN, false }, { 'A', true }, { 'A', false } });
    EXPECT_EQ(copies, (Keys{ VK_CONTROL, 'C', VK_DOWN, 'A' }));
    EXPECT_EQ(GetHookCtrlState(), 0);

    // A modeless dialog: no copies while Ctrl is held (its accelerators take those keys).
    cKeyDlg modeless;
    copies = KeyCopies(modeless, false, { { VK_CONTROL, true }, { 'C', true }, { 'C', false }, { VK_CONTROL, false },
                                          { 'A', true }, { 'A', false } });
    EXPECT_EQ(copies, (Keys{ 'A' }));
}

// A dialog with a drop-down list that ends with OK or キャンセル, counting both.
class cListKeysDlg final : public cDlg {
public:
    cListKeysDlg() : cDlg(IDD_LIST_KEYS, nullptr, 1, &g_WindowList) {}
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        InitBase(wParam, lParam);
        for (const char* choice : { "a", "b", "c" }) SendDlgItemMessageA(m_hWnd, IDC_TEST_COMBO, CB_ADDSTRING, 0, (LPARAM)choice);
        SendDlgItemMessageA(m_hWnd, IDC_TEST_COMBO, CB_SETCURSEL, 0, 0);
    }
    void OnCommand(WPARAM wParam, LPARAM) override
    {
        WORD id = LOWORD(wParam);
        if (id != IDOK && id != IDCANCEL) return;
        m_vEnds.push_back(id);
        End(id);
    }
    std::vector<WORD> m_vEnds;
};

// Return or Escape while a dialog's drop-down list is open closes the list and does only that;
// with the list closed, Escape cancels the dialog.
TEST(KeyboardHook, AKeyThatClosesADroppedListDoesOnlyThat)
{
    cListKeysDlg dialog;
    std::vector<int> dropped;
    auto dropAndPress = [&](WORD key) {
        return [&, key](HWND hDlg) {
            HWND hCombo = GetDlgItem(hDlg, IDC_TEST_COMBO);
            dropped.push_back((int)SendMessageA(hCombo, CB_GETDROPPEDSTATE, 0, 0));
            SetForegroundWindow(hDlg);
            SetFocus(hCombo);
            SendMessageA(hCombo, CB_SHOWDROPDOWN, TRUE, 0);
            dropped.push_back((int)SendMessageA(hCombo, CB_GETDROPPEDSTATE, 0, 0));
            PressKey(key, true);
            PressKey(key, false);
        };
    };
    INT_PTR result = 0;
    RunWithModalSteps({ dropAndPress(VK_ESCAPE), dropAndPress(VK_RETURN),
                        [&](HWND hDlg) {
                            dropped.push_back((int)SendDlgItemMessageA(hDlg, IDC_TEST_COMBO, CB_GETDROPPEDSTATE, 0, 0));
                            PressKey(VK_ESCAPE, true);
                            PressKey(VK_ESCAPE, false);
                        } },
                      [&] { result = dialog.DoModal(0); }, "リスト");
    EXPECT_EQ(dropped, (std::vector<int>{ 0, 1, 0, 1, 0 }));
    EXPECT_EQ(dialog.m_vEnds, (std::vector<WORD>{ IDCANCEL }));
    EXPECT_EQ(result, IDCANCEL);
}

// Where the focus is while an author types, with a dialog and a sheet open (the sheet on its
// second page, its first made and hidden) and a window that is not listed.
enum FocusPlace { SHEET_NAME, SHEET_FLAG, SHEET_ITSELF, HIDDEN_PAGE_NAME, DIALOG_EDIT, DIALOG_CHECK, UNLISTED_WINDOW, NO_FOCUS };
const struct { FocusPlace place; const char* lpName; } FOCUS_PLACES[] = {
    { SHEET_NAME, "the sheet's name edit" },       { SHEET_FLAG, "the sheet's check box" },
    { SHEET_ITSELF, "the sheet itself" },          { HIDDEN_PAGE_NAME, "an edit of the sheet's hidden page" },
    { DIALOG_EDIT, "the dialog's edit" },          { DIALOG_CHECK, "the dialog's check box" },
    { UNLISTED_WINDOW, "a window of no list" },    { NO_FOCUS, "no window" },
};

// The keys of an author typing a name and moving on: letters, Alt with a letter (a mnemonic),
// Tab, Ctrl+Tab, Return and Escape; then F24, which marks the end.
void TypeAuthorsKeys()
{
    auto press = [](WORD key) { PressKey(key, true); PressKey(key, false); };
    press('N');
    press('A');
    PressKey(VK_MENU, true);
    press('F');
    PressKey(VK_MENU, false);
    press(VK_TAB);
    PressWithCtrl(VK_TAB);
    press(VK_RETURN);
    press(VK_ESCAPE);
    press(VK_F24);
}

// Takes the messages off the queue as the editor's loop does until F24 has been let go (false
// when it never comes, after a bound).
bool PumpThroughTheList()
{
    for (DWORD start = GetTickCount(); GetTickCount() - start < 20000;) {
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
            continue;
        }
        if ((msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) && msg.wParam == VK_F24) return true;
        g_WindowList.HandleMessage(&msg);
    }
    return false;
}

// The child's side, run by the test below: a message loop that hangs on one of these keys holds
// this program, which the test ends at its time limit.
TEST(WindowListKeys, EveryKeyIsHandledWhereverTheFocusIs)
{
    if (!getenv("VORNELDA_KEYS_CHILD")) GTEST_SKIP() << "run by WindowList.KeysTypedWhereverTheFocusIsNeverHoldTheLoop";
    for (const auto& focus : FOCUS_PLACES) {
        SCOPED_TRACE(focus.lpName);
        printf("focus on %s\n", focus.lpName);
        fflush(stdout);
        cKeyDlg dialog;
        dialog.Create(0, SW_SHOW);
        Settings settings{ "", 0 };
        cTestSheet* lpSheet = new cTestSheet(&settings);
        g_WindowList.AddSheet(lpSheet);
        HWND hSheet = lpSheet->GetHandle();
        HWND hPageA = lpSheet->m_cPageA.GetHandle();
        lpSheet->SetPage(1);
        HWND hPageB = lpSheet->m_cPageB.GetHandle();
        HWND hUnlisted = CreateWindowExA(0, "BUTTON", "outside", WS_POPUP | WS_VISIBLE | BS_PUSHBUTTON, 0, 300, 80, 30,
                                         nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_TRUE(hSheet && hPageA && hPageB && hUnlisted && dialog.GetHandle());
        HWND hFocus = nullptr, hActive = hSheet;
        switch (focus.place) {
        case SHEET_NAME:       lpSheet->SetPage(0); hFocus = GetDlgItem(hPageA, IDC_PAGE_NAME); break;
        case SHEET_FLAG:       hFocus = GetDlgItem(hPageB, IDC_PAGE_FLAG); break;
        case SHEET_ITSELF:     hFocus = hSheet; break;
        case HIDDEN_PAGE_NAME: hFocus = GetDlgItem(hPageA, IDC_PAGE_NAME); break;
        case DIALOG_EDIT:      hActive = dialog.GetHandle(); hFocus = GetDlgItem(hActive, IDC_TEST_EDIT); break;
        case DIALOG_CHECK:     hActive = dialog.GetHandle(); hFocus = GetDlgItem(hActive, IDC_TEST_CHECK); break;
        case UNLISTED_WINDOW:  hActive = hFocus = hUnlisted; break;
        case NO_FOCUS:         break;
        }
        SetForegroundWindow(hActive);
        SetActiveWindow(hActive);
        SetFocus(hFocus);
        TypeAuthorsKeys();
        EXPECT_TRUE(PumpThroughTheList());
        if (focus.place == SHEET_NAME) {
            EXPECT_EQ(settings.name.substr(0, 2), "na");      // applied by Return (OK)
        }
        char typed[32] = {};
        if (dialog.GetHandle()) GetDlgItemTextA(dialog.GetHandle(), IDC_TEST_EDIT, typed, sizeof(typed));
        if (focus.place == DIALOG_EDIT) {
            EXPECT_EQ(std::string(typed).substr(0, 2), "na");
        }
        SafeDelete(lpSheet);
        DestroyWindow(hUnlisted);
        dialog.DestroyModeless();
    }
}

// Keys typed while a dialog and a sheet are open, the focus inside each of them and outside
// both, are each handled and the loop goes on. (A sheet once given every message of the program
// to look for a mnemonic, from a window outside it, never came back.) The loop runs in a child
// program that is ended at a time limit, so that a hang fails here instead of holding the run.
TEST(WindowList, KeysTypedWhereverTheFocusIsNeverHoldTheLoop)
{
    if (getenv("VORNELDA_KEYS_CHILD")) GTEST_SKIP();
    SetEnvironmentVariableA("VORNELDA_KEYS_CHILD", "1");
    SetEnvironmentVariableA("VORNELDA_BOX_ANSWER", "ok");          // a box is logged, never waited on
    ProgramRun run = RunThisProgram("WindowListKeys.*", 180000);
    SetEnvironmentVariableA("VORNELDA_KEYS_CHILD", nullptr);
    SetEnvironmentVariableA("VORNELDA_BOX_ANSWER", nullptr);
    EXPECT_FALSE(run.bTimedOut) << "the message loop never came back from a key:\n" << run.strOutput;
    EXPECT_EQ(run.nExit, 0) << run.strOutput;
}

// Ctrl+Tab turns a sheet's page each time an author types it. Wine's sheet leaves the focus on the
// page it turned away from, and a key of a page no longer shown is no key for the sheet.
TEST(WindowList, CtrlTabTurnsTheSheetsPageEachTimeItIsTyped)
{
    Settings settings{ "", 0 };
    cTestSheet* lpSheet = new cTestSheet(&settings);
    g_WindowList.AddSheet(lpSheet);
    HWND hSheet = lpSheet->GetHandle();
    ASSERT_TRUE(hSheet && lpSheet->m_cPageA.GetHandle());
    SetForegroundWindow(hSheet);
    SetActiveWindow(hSheet);
    SetFocus(GetDlgItem(lpSheet->m_cPageA.GetHandle(), IDC_PAGE_NAME));
    std::vector<int> pages;
    for (int turn = 0; turn < 3; ++turn) {
        PressWithCtrl(VK_TAB);
        PressKey(VK_F24, true);
        PressKey(VK_F24, false);
        EXPECT_TRUE(PumpThroughTheList());
        pages.push_back((int)SendMessageA(hSheet, PSM_HWNDTOINDEX, (WPARAM)lpSheet->GetCurrentPage(), 0));
    }
    EXPECT_EQ(pages, (std::vector<int>{ 1, 0, 1 }));
    SafeDelete(lpSheet);
}

} // namespace
