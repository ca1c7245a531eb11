// The direction change and jump command dialogs.
#include "editor/flow/TurnJumpCmdDlgs.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/CommandDlgMakers.h"
#include "editor/controls/BoundCtrls.h"
#include "model/FlowChoices.h"

namespace {
const int TURN_AWAY_FROM_BLOCK = 5;     // 最後にブロックが当たった方の逆を向く
const int JUMP_BY_INERTIA = 2;          // 慣性移動速度に応じて高さを決定
} // namespace

cTurnCmdDlg::cTurnCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows)
    : cActionCmdDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 1;
        Param(0) = TURN_AWAY_FROM_BLOCK;
    }
    BindTiming();
    Bind(m_vCombo32, IDC_TURN_DIR, &Param(0), &FacingChangeNames, 0);
    BindAnimeSound(false);
}

// The jump's time and parallel run are fixed: the dialog shows neither.
cJumpCmdDlg::cJumpCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows)
    : cActionCmdDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 1;
        m_cCmd.m_bParallel = 1;
        Param(0) = 0;
        Param(1) = 100;
        Param(2) = 7;
        Param(3) = 0;
        Param(4) = 4;
    }
    Bind(m_vCombo32, IDC_JUMP_TYPE, &Param(0), &JumpHeightNames, 0);
    Bind(m_vEdit32, IDC_JUMP_MAX_SPEED, &Param(1), 0, 200, IDC_JUMP_MAX_SPEED_SPIN);
    Bind(m_vEdit32, IDC_JUMP_MAX_HEIGHT, &Param(2), 1, 20, IDC_JUMP_MAX_HEIGHT_SPIN);
    Bind(m_vEdit32, IDC_JUMP_MIN_SPEED, &Param(3), 0, 200, IDC_JUMP_MIN_SPEED_SPIN);
    Bind(m_vEdit32, IDC_JUMP_MIN_HEIGHT, &Param(4), 1, 20, IDC_JUMP_MIN_HEIGHT_SPIN);
    BindAnimeSound(true);
}

// Only a jump by the inertia speed has a lowest jump and the speeds that choose between the two.
void cJumpCmdDlg::OnDataChange()
{
    bool byInertia = Param(0) == JUMP_BY_INERTIA;
    for (WORD id : { IDC_JUMP_MAX_SPEED, IDC_JUMP_MIN_SPEED, IDC_JUMP_MIN_HEIGHT }) EnableBound(*this, id, byInertia);
}

COMMAND_DLG_MAKER(Turn) { return NewCommandDlg<cTurnCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(Jump) { return NewCommandDlg<cJumpCmdDlg>(wTemplate, lpParent, context, lpWindows); }
