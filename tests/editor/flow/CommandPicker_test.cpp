// The command picker and the command dialogs' base: the buttons offered, a new command's kind
// chosen on the picker, an existing command opened in its dialog at once, OK writing the dialog's
// copy back and Cancel leaving the command as it was.
#include "editor/flow/FlowIds.h"
#include "model/CommandTable.h"
#include "tests/editor/flow/FlowTest.h"

namespace {

class CommandPicker : public FlowTest {};

TEST_F(CommandPicker, OffersOneLabelledButtonPerKindAndEndsWithNothingWhenClosed)
{
    cEdCommand command;
    int result = EditCommand(command, true, [](HWND hPicker) {
        EXPECT_EQ(ItemText(hPicker, 0), "");
        int shown = 0;
        for (int kind = 1; kind < COMMAND_PICK_ROWS; ++kind) {
            WORD id = CommandPickTable[kind].wButton;
            EXPECT_EQ(id, kind <= 32 ? 1266 + kind : 1267 + kind);
            if (kind > CMD_CODE) {
                EXPECT_FALSE(Visible(hPicker, id)) << kind;
                continue;
            }
            ++shown;
            EXPECT_TRUE(Visible(hPicker, id)) << kind;
            EXPECT_EQ(ItemText(hPicker, id), GetCommandRow(COMMAND_SET_CHARA, kind).lpName);
        }
        EXPECT_EQ(shown, 36);
        EXPECT_EQ(GetDlgItem(hPicker, IDC_OK), nullptr);
        EXPECT_EQ(GetDlgItem(hPicker, 1299), nullptr);
        EXPECT_TRUE(Enabled(hPicker, CommandPickTable[CMD_CODE].wButton));
        SendMessageA(hPicker, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(command.m_nKind, CMD_NONE);
}

TEST_F(CommandPicker, ANewCommandTakesTheKindChosenAndTheDialogsValuesOnOk)
{
    cEdCommand command;
    command.m_nTime = 7;
    int result = NewCommand(command, CMD_CODE, [](HWND hDlg) {
        Type(hDlg, IDC_CODE_TEXT, "C5 = rand(0,5)");
        Click(hDlg, IDC_OK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(command.m_nSet, COMMAND_SET_CHARA);
    EXPECT_EQ(command.m_nKind, CMD_CODE);
    EXPECT_EQ(command.m_strText, "C5 = rand(0,5)");
    // The code command's new-command values.
    EXPECT_EQ(command.m_nTime, 0);
    EXPECT_EQ(command.m_bParallel, 1);
}

TEST_F(CommandPicker, AnExistingCommandOpensItsDialogAtOnceAndCancelLeavesItAsItWas)
{
    cEdCommand command;
    command.m_nKind = CMD_CODE;
    command.m_strText = "hp = 1";
    command.m_nTime = 12;
    command.m_vParam = { 4, 5, 6 };     // more than the kind has: cut to its count on opening
    cEdCommand before = command;
    bool bPickerSeen = false;
    int result = EditCommand(command, false, [&](HWND hDlg) {
        char title[256] = {};
        GetWindowTextA(hDlg, title, sizeof(title));
        bPickerSeen = std::string(title) == "コマンド";
        EXPECT_EQ(ItemText(hDlg, IDC_CODE_TEXT), "hp = 1");
        Type(hDlg, IDC_CODE_TEXT, "hp = 2");
        Click(hDlg, IDC_CANCEL);
    });
    EXPECT_FALSE(bPickerSeen);
    EXPECT_EQ(result, 0);
    before.m_vParam.clear();
    EXPECT_TRUE(command == before);

    result = EditCommand(command, false, [](HWND hDlg) {
        Type(hDlg, IDC_CODE_TEXT, "hp = 2");
        Click(hDlg, IDC_OK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(command.m_strText, "hp = 2");
    EXPECT_EQ(command.m_nTime, 12);     // an existing command keeps its time
}

} // namespace
