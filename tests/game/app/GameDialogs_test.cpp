/*
 * Drives the name and boot dialogs with window messages and checks what they store, return and
 * show. A dialog opened with Create is modeless, so the test acts on it line by line. DoModal and
 * RunBootDialog block until the dialog ends, so WithModalAction takes two lambdas: one acts on the
 * open dialog, the other opens it and hands back its result. The last test checks the layout of
 * the dialog templates.
 */
#include "game/app/GameDialogs.h"
#include "model/ProjectPaths.h"
#include "tests/game/app/AppTest.h"
#include "tests/support/DialogActions.h"
#include "tests/support/DialogLayout.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

TEST(NameDialog, ThreeDoubleByteCharactersFitAndAFourthIsTakenBack)
{
    std::string name = "aaa";
    cNameDialog dialog(nullptr, &name, 1);
    dialog.Create(0, SW_SHOW);
    HWND hDlg = dialog.GetHandle();
    ASSERT_NE(hDlg, nullptr);
    EXPECT_EQ(ItemText(hDlg, IDC_NAME_EDIT), "aaa");
    Type(hDlg, IDC_NAME_EDIT, "あいう");
    EXPECT_EQ(ItemText(hDlg, IDC_NAME_EDIT), "あいう");
    Type(hDlg, IDC_NAME_EDIT, "あいうえ");
    EXPECT_EQ(ItemText(hDlg, IDC_NAME_EDIT), "あいう");
    // The limit counts characters, not bytes: "abcd" takes fewer bytes than "あいう" but is four
    // characters, so the edit returns to its last accepted text.
    Type(hDlg, IDC_NAME_EDIT, "abcd");
    EXPECT_EQ(ItemText(hDlg, IDC_NAME_EDIT), "あいう");
    EXPECT_EQ(name, "aaa");                  // only OK stores
    // SendMessageA returns only after the dialog has handled the click, so the results can be
    // checked straight away.
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_NAME_OK, BN_CLICKED), 0);
    EXPECT_EQ(name, "あいう");
    EXPECT_EQ(dialog.GetResult(), IDOK);
    EXPECT_EQ(dialog.GetHandle(), nullptr);
}

TEST(NameDialog, EnterConfirmsAModalDialogAndClosingKeepsTheName)
{
    std::string name = "xyz";
    cNameDialog* lpDialog = new cNameDialog(nullptr, &name, 1);
    INT_PTR result = WithModalAction([](HWND hDlg) {
        Type(hDlg, IDC_NAME_EDIT, "ab");
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_NAME_OK, BN_CLICKED), 0);   // what Enter sends
    }, [&] { return lpDialog->DoModal(0); });
    SafeDelete(lpDialog);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(name, "ab");

    lpDialog = new cNameDialog(nullptr, &name, 1);
    result = WithModalAction([](HWND hDlg) {
        Type(hDlg, IDC_NAME_EDIT, "zz");
        // Closing gives 0, not IDOK, and the typed "zz" is dropped.
        PostMessageA(hDlg, WM_CLOSE, 0, 0);
    }, [&] { return lpDialog->DoModal(0); });
    SafeDelete(lpDialog);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(name, "ab");
    EXPECT_EQ(lpDialog, nullptr);
}

TEST(NameDialog, OpensAtTheWindowsClientPointWithTheCursorOverIt)
{
    std::string name;
    cNameDialog dialog(nullptr, &name, 0);
    dialog.Create(0, SW_SHOW);
    RECT rc;
    GetWindowRect(dialog.GetHandle(), &rc);
    // Screen coordinates: the cursor is expected 80 right of and 65 below this corner, at (320,
    // 285).
    EXPECT_EQ(rc.left, 240);
    EXPECT_EQ(rc.top, 220);
    POINT cursor;
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 320);
    EXPECT_EQ(cursor.y, 285);
    dialog.End(0);
}

TEST(BootDialog, TheChoiceIsRememberedAndCancelStopsTheStart)
{
    TestFolder folder;
    CreateDirectoryA("user_data", nullptr);
    cSystemIni ini;
    ini.Direct3D() = 2;
    bool started = WithModalAction([](HWND hDlg) {
        EXPECT_EQ(IsDlgButtonChecked(hDlg, IDC_BOOT_D3D), BST_CHECKED);    // Direct3D by default
        char caption[64];
        GetWindowTextA(hDlg, caption, sizeof(caption));
        EXPECT_STREQ(caption, "テストゲーム");
        Click(hDlg, IDC_BOOT_DDRAW);
        Click(hDlg, IDC_BOOT_NO_DIALOG);
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_BOOT_START, BN_CLICKED), 0);
    }, [&] { return RunBootDialog(nullptr, ini, "テストゲーム"); });
    EXPECT_TRUE(started);
    EXPECT_EQ(ini.Direct3D(), 0);
    cBootData saved;
    ASSERT_TRUE(saved.LoadFromFile(ProjectPaths[PATH_BOOT]));
    EXPECT_EQ(saved.m_nDirect3D, 0);
    EXPECT_EQ(saved.m_bNoDialog, 1);

    // Set back to 2 so that the 0 expected below can only come from the remembered choice.
    ini.Direct3D() = 2;                      // remembered: no dialog this time
    EXPECT_TRUE(RunBootDialog(nullptr, ini, ""));
    EXPECT_EQ(ini.Direct3D(), 0);

    // The saved m_bNoDialog of 1 would skip the dialog again, leaving nothing to cancel.
    DeleteFileA(ProjectPaths[PATH_BOOT]);
    started = WithModalAction([](HWND hDlg) {
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_BOOT_CANCEL, BN_CLICKED), 0);
    }, [&] { return RunBootDialog(nullptr, ini, ""); });
    EXPECT_FALSE(started);
}

} // namespace

namespace {

// The game's dialogs, created from the program's resources, show each control whole, inside the
// dialog and over no other control.
TEST(GameDialogTemplates, EveryDialogShowsEveryControlWholeAndNoneOverAnother)
{
    // Without this count, a loop over no dialogs would pass.
    ASSERT_EQ(DialogIds().size(), 2u);
    ForEachDialog([](WORD id, HWND hDlg) {
        // ASSERT_TRUE leaves only this lambda call, not the test.
        ASSERT_TRUE(hDlg) << DialogName(id, hDlg);
        for (const std::string& fault : LayoutFaults(hDlg)) ADD_FAILURE() << DialogName(id, hDlg) << ": " << fault;
    });
}

} // namespace
