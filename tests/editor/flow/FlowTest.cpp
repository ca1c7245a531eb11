// The flow editors' test fixture.
#include "tests/editor/flow/FlowTest.h"
#include "editor/flow/FlowEditors.h"
#include "editor/flow/FlowIds.h"
#include "model/CommandTable.h"
#include "model/EditorGlobals.h"

std::string CloseMessageBox(HWND hBox)
{
    std::string text = ItemText(hBox, 0xFFFF);
    SendMessageA(hBox, WM_COMMAND, IDOK, 0);
    return text;
}

void FlowTest::SetUp()
{
    PaletteTest::SetUp();
    RegisterFlowEditors();
}

int FlowTest::EditCommand(cEdCommand& command, bool bNew, const DialogAction& action)
{
    cCommandEditCtx context;
    context.m_lpCommand = &command;
    context.m_bNew = bNew;
    cCommandPicker* lpPicker = new cCommandPicker(IDD_COMMAND_PICKER, nullptr, 1, &context, &g_WindowList, nullptr, 0);
    int result = 0;
    RunWithModalAction(action, [&] { result = (int)lpPicker->DoModal(0); });
    SafeDelete(lpPicker);
    return result;
}

int FlowTest::NewCommand(cEdCommand& command, int nKind, const DialogAction& action)
{
    return EditCommand(command, true, [&](HWND hPicker) {
        RunWithModalAction(action, [&] { Click(hPicker, CommandPickTable[nKind].wButton); },
                           GetCommandRow(COMMAND_SET_CHARA, nKind).lpName);
    });
}
