// A command kind's dialog opened straight from its maker, as the picker opens it once the kind is
// known.
#pragma once
#include "tests/editor/flow/FlowTest.h"

// The dialog of the command's kind (set before) run over the command with the action on it; the
// dialog's result.
inline int RunKindDialog(cEdCommand& command, bool bNew, const DialogAction& action)
{
    cCommandEditCtx context;
    context.m_lpCommand = &command;
    context.m_bNew = bNew;
    const cCommandPickRow& row = CommandPickTable[command.m_nKind];
    cCommandDlg* lpDlg = row.lpMake(row.wTemplate, nullptr, context, &g_WindowList);
    int result = 0;
    RunWithModalAction(action, [&] { result = (int)lpDlg->DoModal(0); });
    SafeDelete(lpDlg);
    return result;
}
