// The flow operation command dialog.
#include "editor/flow/FlowOpCmdDlg.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/CommandDlgMakers.h"
#include "editor/controls/BoundCtrls.h"
#include "model/FlowChoices.h"

namespace {
const int FLOW_TARGET_BY_ID = 2;        // IDで指定
} // namespace

// The operation runs at once beside the next commands: no time, parallel, neither shown.
cFlowOpCmdDlg::cFlowOpCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 1;
    }
    Bind(m_vCombo32, IDC_FLOWOP_OPERATION, &Param(0), &FlowOperationNames, 0);
    Bind(m_vCombo32, IDC_FLOWOP_TARGET, &Param(1), &FlowTargetNames, 0);
    Bind(m_vCombo32, IDC_FLOWOP_ID, &Param(2), &FlowIdNames, 0);
}

// The ID keeps its value while the target does not use it.
void cFlowOpCmdDlg::OnDataChange()
{
    EnableBound(*this, IDC_FLOWOP_ID, Param(1) == FLOW_TARGET_BY_ID);
}

COMMAND_DLG_MAKER(FlowOp) { return NewCommandDlg<cFlowOpCmdDlg>(wTemplate, lpParent, context, lpWindows); }
