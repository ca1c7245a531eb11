// The flow change dialog of the item effects.
#include "editor/flow/ChangeFlowCmdDlg.h"
#include "editor/controls/BoundCtrls.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/CommandDlgMakers.h"
#include "editor/flow/FlowPage.h"
#include "model/FlowChoices.h"

namespace {
enum FlowChange { CHANGE_ADD, CHANGE_REPLACE, CHANGE_DELETE };
} // namespace

// A new command adds its flows and names no ID ("全て削除").
cChangeFlowCmdDlg::cChangeFlowCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                     cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    Bind(m_vCombo32, IDC_FLOWOP_OPERATION, &Param(0), &FlowChangeNames, 0);
    Bind(m_vCombo32, IDC_FLOWOP_ID, &Param(1), &FlowChangeIdNames, 0);
    Bind(m_vButton, IDC_CHANGE_FLOW_EDIT);
}

// Adding names no ID; deleting hands over no flows.
void cChangeFlowCmdDlg::OnDataChange()
{
    int change = Param(0);
    if (change < CHANGE_ADD || change > CHANGE_DELETE) return;
    EnableBound(*this, IDC_FLOWOP_ID, change != CHANGE_ADD);
    EnableBound(*this, IDC_CHANGE_FLOW_EDIT, change != CHANGE_DELETE);
}

bool cChangeFlowCmdDlg::OnOwnCommand(WPARAM wParam)
{
    if (LOWORD(wParam) != IDC_CHANGE_FLOW_EDIT || HIWORD(wParam) != BN_CLICKED) return false;
    EditFlows();
    return true;
}

// The flows replacing those of an ID carry that ID, as chosen now, OK here or not. They belong to
// the command: what the flow dialog's OK wrote stays even when this dialog is cancelled.
void cChangeFlowCmdDlg::EditFlows()
{
    cVector<cEdFlow>& flows = m_cCmd.m_vFlow;
    if (flows.empty()) flows.push_back(cEdFlow());
    EditItemFlows(this, flows, Param(0) == CHANGE_REPLACE ? Param(1) : 0);
    m_cContext.m_lpCommand->m_vFlow = flows;
}

COMMAND_DLG_MAKER(ChangeFlow) { return NewCommandDlg<cChangeFlowCmdDlg>(wTemplate, lpParent, context, lpWindows); }
