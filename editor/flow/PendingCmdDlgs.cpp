// The kinds whose dialogs are still to come: their makers give no dialog and the picker shows
// their buttons disabled. A kind leaves this list when its dialog's file defines its maker.
#include "editor/flow/CommandDlgMakers.h"

#define PENDING_KINDS(X)

#define DEFINE_PENDING(name) \
    COMMAND_DLG_MAKER(name) { return nullptr; }
PENDING_KINDS(DEFINE_PENDING)

bool IsPendingCmdDlg(CommandDlgMaker lpMake)
{
#define LIST_PENDING(name) Make##name##CmdDlg,
    const CommandDlgMaker pending[] = { PENDING_KINDS(LIST_PENDING) nullptr };
    for (CommandDlgMaker lpPending : pending)
        if (lpPending == lpMake) return true;
    return false;
}
