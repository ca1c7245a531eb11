// The flow editors' tests: the palette editors' in-memory project and user actions, and a command
// edited through the picker as the flow page opens it.
#pragma once
#include "editor/flow/CommandPicker.h"
#include "model/CommandTable.h"
#include "tests/editor/palette/PaletteTest.h"

using DialogAction = std::function<void(HWND)>;

// The text of a message box (its static text) and OK pressed on it.
std::string CloseMessageBox(HWND hBox);

class FlowTest : public PaletteTest {
protected:
    void SetUp() override;

    // Opens the picker of a command set (the item set's: the item-effect command palette) over
    // the command (new: as just inserted) with the action on the first dialog that shows: the
    // picker for a new command, the kind's dialog for an existing one. The picker's result.
    int EditCommand(cEdCommand& command, bool bNew, const DialogAction& action, int nSet = COMMAND_SET_CHARA);
    // A new command of a kind: its button clicked on the picker, the action run on its dialog.
    int NewCommand(cEdCommand& command, int nKind, const DialogAction& action, int nSet = COMMAND_SET_CHARA);
    // A command inserted into a page's list by the press given (its 挿入 button, key or menu): the
    // kind's button clicked on the picker the press opens, the action run on the kind's dialog.
    static void InsertCommand(const std::function<void()>& press, int nKind, const DialogAction& action,
                              int nSet = COMMAND_SET_CHARA);
};
