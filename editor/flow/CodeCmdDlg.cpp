// The code command's dialog and its check.
#include "editor/flow/CodeCmdDlg.h"
#include "editor/flow/CommandDlgMakers.h"
#include "editor/flow/FlowIds.h"
#include "editor/palette/ConditionDlgs.h"
#include "editor/palette/ConditionText.h"
#include "model/CodeExpression.h"

// Edits one code expression in the dialog's copy of the command; the check before OK hands the
// text to CheckCodeText and shows the error it returns, if any. Two combos list the common and
// stage variables. Their selections live in the dialog's own members, not in the command, and
// serve to tell the rename buttons which variable is meant.
bool CheckCode(const std::string& text)
{
    cCodeResult result = CheckCodeText(text);
    // The error text goes in as an argument, since a percent sign in it would be read as a
    // directive if it were the format.
    if (!result.bOk && !result.strError.empty()) ErrorBoxF("%s", result.strError.c_str());
    return result.bOk;
}

cRunCodeCmdDlg::cRunCodeCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                               cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 1;
    }
    MakeVariableList(m_vCommonValNames, SCOPE_COMMON);
    MakeVariableList(m_vStageValNames, SCOPE_STAGE);
    Bind(m_vText, IDC_CODE_TEXT, &m_cCmd.m_strText, 100, 0);
    Bind(m_vCombo16, IDC_CODE_COMMON_VAR, &m_nCommonValSel, &m_vCommonValNames, 1);
    Bind(m_vButton, IDC_CODE_COMMON_RENAME);
    Bind(m_vCombo16, IDC_CODE_STAGE_VAR, &m_nStageValSel, &m_vStageValNames, 1);
    Bind(m_vButton, IDC_CODE_STAGE_RENAME);
}

bool cRunCodeCmdDlg::OnOwnCommand(WPARAM wParam)
{
    WORD wId = LOWORD(wParam);
    if (wId != IDC_CODE_COMMON_RENAME && wId != IDC_CODE_STAGE_RENAME) return false;
    if (HIWORD(wParam) != BN_CLICKED) return true;
    bool bCommon = wId == IDC_CODE_COMMON_RENAME;
    cCtrlCombo<int16_t>& combo = FindCtrl(m_vCombo16, bCommon ? IDC_CODE_COMMON_VAR : IDC_CODE_STAGE_VAR)->m_Ctrl;
    // With no entry selected the position is negative, and 0 is passed instead of the data of an
    // entry that does not exist.
    RenameVariable(this, bCommon ? SCOPE_COMMON : SCOPE_STAGE, combo.GetCurPos() < 0 ? 0 : combo.GetCurData(),
                   combo, bCommon ? m_vCommonValNames : m_vStageValNames, bCommon);
    return true;
}

COMMAND_DLG_MAKER(RunCode) { return NewCommandDlg<cRunCodeCmdDlg>(wTemplate, lpParent, context, lpWindows); }
