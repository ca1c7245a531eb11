// The code command's dialog and its check.
#include "editor/flow/CodeCmdDlg.h"
#include "editor/flow/CommandDlgMakers.h"
#include "editor/flow/FlowIds.h"
#include "editor/palette/ConditionDlgs.h"
#include "editor/palette/ConditionText.h"
#include "model/CodeExpression.h"

namespace {

// Variables and statuses read 0 and keep nothing: the check sees only the words and the
// arithmetic on constants.
class cPlaceholderHost final : public cCodeHost {
public:
    int  Variable(char, int) override                  { return 0; }
    void SetVariable(char, int, int) override          {}
    bool Status(int, int, int, int& value) override    { value = 0; return true; }
    void SetStatus(int, int, int, int) override        {}
    int  System(int) override                          { return 0; }
    void SetSystem(int, int) override                  {}
    // A fixed draw, nonzero where the range allows, so a check never passes or fails by chance.
    int  Random(int low, int high) override            { return high != 0 ? high : low; }
};

} // namespace

bool CheckCode(const std::string& text)
{
    cPlaceholderHost host;
    cCodeResult result = EvalCode(text, host);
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
    RenameVariable(this, bCommon ? SCOPE_COMMON : SCOPE_STAGE, combo.GetCurPos() < 0 ? 0 : combo.GetCurData(),
                   combo, bCommon ? m_vCommonValNames : m_vStageValNames, bCommon);
    return true;
}

COMMAND_DLG_MAKER(RunCode) { return NewCommandDlg<cRunCodeCmdDlg>(wTemplate, lpParent, context, lpWindows); }
