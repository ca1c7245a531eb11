// The flow editors' test fixture.
#include "tests/editor/flow/FlowTest.h"
#include "editor/flow/FlowEditors.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/ItemCommandPalette.h"
#include "model/EditorGlobals.h"

// Drives the command dialogs by nesting: each action given to RunWithModalAction works on the
// dialog that its press opens. EditCommand makes the picker itself, NewCommand adds the click on a
// kind's button, and InsertCommand leaves opening the picker to the page.
std::string CloseMessageBox(HWND hBox)
{
    // Read before IDOK, which ends the box and its text with it.
    std::string text = ItemText(hBox, 0xFFFF);
    SendMessageA(hBox, WM_COMMAND, IDOK, 0);
    return text;
}

void FlowTest::SetUp()
{
    PaletteTest::SetUp();
    RegisterFlowEditors();
}

int FlowTest::EditCommand(cEdCommand& command, bool bNew, const DialogAction& action, int nSet)
{
    cCommandEditCtx context;
    context.m_lpCommand = &command;
    context.m_bNew = bNew;
    cDlg* lpPicker = nullptr;
    if (nSet == COMMAND_SET_ITEM)
        lpPicker = new cItemCommandPalette(IDD_ITEM_CMD_PALETTE, nullptr, 1, &context, &g_WindowList, nullptr, 0);
    else
        lpPicker = new cCommandPicker(IDD_COMMAND_PICKER, nullptr, 1, &context, &g_WindowList, nullptr, 0);
    int result = 0;
    RunWithModalAction(action, [&] { result = (int)lpPicker->DoModal(0); });
    // Deleted while the context it was given the address of is still in scope.
    SafeDelete(lpPicker);
    return result;
}

int FlowTest::NewCommand(cEdCommand& command, int nKind, const DialogAction& action, int nSet)
{
    return EditCommand(command, true, [&](HWND hPicker) {
        // The kind alone finds the button, but the caption needs the set too, as the sets number
        // kinds differently: item kind 7 is character kind 22.
        RunWithModalAction(action, [&] { Click(hPicker, CommandPickTable[nKind].wButton); },
                           GetCommandRow(nSet, nKind).lpName);
    }, nSet);
}

void FlowTest::InsertCommand(const std::function<void()>& press, int nKind, const DialogAction& action, int nSet)
{
    RunWithModalAction([&](HWND hPicker) {
        RunWithModalAction(action, [&] { Click(hPicker, CommandPickTable[nKind].wButton); },
                           GetCommandRow(nSet, nKind).lpName);
    }, press, "コマンド");
}
