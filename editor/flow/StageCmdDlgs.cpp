// The stage clear, game wait and message command dialogs.
#include "editor/flow/StageCmdDlgs.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/CommandDlgMakers.h"
#include "editor/controls/BoundCtrls.h"
#include "editor/palette/ConditionDlgs.h"
#include "editor/palette/ConditionText.h"
#include "model/FlowChoices.h"

namespace {

// Three dialogs edit commands whose settings sit in numbered parameter slots. Each constructor
// sets defaults for a new command only, then binds the controls directly to the slots. When data
// changes, the stage clear and message dialogs read the slots again and enable just the controls
// that the current choices use. The message dialog also renames variables from its two lists, and
// on OK it derives the command's parallel flag from the pause slot.
const int CLEAR_BY_NUMBER = 1;          // 番号で指定

// The message's parameter slots.
enum MessageSlot {
    // The values are parameter indexes counted from 0, so MSG_TIME is 7 and MSG_INTERVAL is 16.
    // Inserting or moving a name would make existing commands read the wrong slots.
    MSG_POSITION, MSG_X, MSG_Y, MSG_DX, MSG_DY, MSG_KEEP_INSIDE, MSG_DURATION, MSG_TIME, MSG_PAUSE,
    MSG_SHOW_VARS, MSG_FOLLOW, MSG_AUTO_UPDATE, MSG_USE_ID, MSG_ID, MSG_WINDOW, MSG_ERASE, MSG_INTERVAL
};
// The duration combo is bound from 0, so this order has to match the order of
// MessageDurationNames.
enum Duration { UNTIL_KEY, UNTIL_STAGE_END, BY_TIME };
// Only these two positions use the X and Y fields; positions 0 to 6 leave them disabled.
const int POSITION_SCREEN = 7, POSITION_STAGE = 8;

} // namespace

cStageClearCmdDlg::cStageClearCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                     cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 0;
        // The stage number is bound to 1 to 99, so a new command must not start at 0.
        Param(1) = 1;
    }
    Bind(m_vCombo32, IDC_CLEAR_MODE, &Param(0), &StageClearNames, 0);
    Bind(m_vEdit32, IDC_CLEAR_STAGE, &Param(1), 1, 99, IDC_CLEAR_STAGE_SPIN);
    Bind(m_vCheck32, IDC_CLEAR_WARP, &Param(2));
    Bind(m_vEdit32, IDC_CLEAR_X, &Param(3), 0, 999, IDC_CLEAR_X_SPIN);
    Bind(m_vEdit32, IDC_CLEAR_Y, &Param(4), 0, 999, IDC_CLEAR_Y_SPIN);
}

void cStageClearCmdDlg::OnDataChange()
{
    // The stage number matters only in the mode that names a stage, and the coordinates only while
    // the warp box is set.
    EnableBound(*this, IDC_CLEAR_STAGE, Param(0) == CLEAR_BY_NUMBER);
    EnableBound(*this, IDC_CLEAR_X, Param(2) != 0);
    EnableBound(*this, IDC_CLEAR_Y, Param(2) != 0);
}

cGameWaitCmdDlg::cGameWaitCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                 cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 0;
        Param(0) = 20;
    }
    Bind(m_vEdit32, IDC_CMD_TIME, &Param(0), 0, 999, IDC_CMD_TIME_SPIN);
}

cMessageCmdDlg::cMessageCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                               cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    // An existing message skips this block and keeps its own slots. The time and interval need a
    // start value because their ranges begin at 1.
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 0;
        m_cCmd.m_strText.clear();
        Param(MSG_KEEP_INSIDE) = 1;
        Param(MSG_TIME) = 30;
        Param(MSG_PAUSE) = 1;
        Param(MSG_WINDOW) = 1;
        Param(MSG_INTERVAL) = 1;
    }
    // 39 characters a line (a double-byte character counts once), 29 lines.
    Bind(m_vText, cCtrlEdit::Param{ IDC_MSG_TEXT, &m_cCmd.m_strText, 0, 39, 29, 1 });
    Bind(m_vCombo32, IDC_MSG_POSITION, &Param(MSG_POSITION), &MessagePositionNames, 0);
    Bind(m_vEdit32, IDC_MSG_X, &Param(MSG_X), 0, 20, IDC_MSG_X_SPIN);
    Bind(m_vEdit32, IDC_MSG_Y, &Param(MSG_Y), 0, 15, IDC_MSG_Y_SPIN);
    Bind(m_vEdit32, IDC_MSG_DX, &Param(MSG_DX), -999, 999, IDC_MSG_DX_SPIN);
    Bind(m_vEdit32, IDC_MSG_DY, &Param(MSG_DY), -999, 999, IDC_MSG_DY_SPIN);
    Bind(m_vCheck32, IDC_MSG_KEEP_INSIDE, &Param(MSG_KEEP_INSIDE));
    Bind(m_vCombo32, IDC_MSG_DURATION, &Param(MSG_DURATION), &MessageDurationNames, 0);
    Bind(m_vEdit32, IDC_CMD_TIME, &Param(MSG_TIME), 1, 9999, IDC_CMD_TIME_SPIN);
    Bind(m_vCheck32, IDC_MSG_PAUSE, &Param(MSG_PAUSE));
    Bind(m_vCheck32, IDC_MSG_SHOW_VARS, &Param(MSG_SHOW_VARS));
    Bind(m_vCheck32, IDC_MSG_FOLLOW, &Param(MSG_FOLLOW));
    Bind(m_vCheck32, IDC_MSG_AUTO_UPDATE, &Param(MSG_AUTO_UPDATE));
    Bind(m_vCheck32, IDC_MSG_USE_ID, &Param(MSG_USE_ID));
    Bind(m_vEdit32, IDC_MSG_ID, &Param(MSG_ID), 0, 999, IDC_MSG_ID_SPIN);
    Bind(m_vCheck32, IDC_MSG_WINDOW, &Param(MSG_WINDOW));
    Bind(m_vCheck32, IDC_MSG_ERASE, &Param(MSG_ERASE));
    Bind(m_vEdit32, IDC_MSG_INTERVAL, &Param(MSG_INTERVAL), 1, 9999, IDC_MSG_INTERVAL_SPIN);
    // Both lists are filled before their combos are bound to them. The chosen variable is kept in
    // the dialog's own fields and not in the command, since it only selects what the rename
    // buttons act on.
    MakeVariableList(m_vCommonValNames, SCOPE_COMMON);
    MakeVariableList(m_vStageValNames, SCOPE_STAGE);
    Bind(m_vCombo16, IDC_MSG_COMMON_VAR, &m_nCommonValSel, &m_vCommonValNames, 1);
    Bind(m_vButton, IDC_MSG_COMMON_RENAME);
    Bind(m_vCombo16, IDC_MSG_STAGE_VAR, &m_nStageValSel, &m_vStageValNames, 1);
    Bind(m_vButton, IDC_MSG_STAGE_RENAME);
}

void cMessageCmdDlg::OnDataChange()
{
    bool erase = Param(MSG_ERASE) != 0;
    // These controls depend on the erase box alone. The ones that also depend on other choices are
    // switched in the two branches below.
    for (WORD id : { IDC_MSG_TEXT, IDC_MSG_SHOW_VARS, IDC_MSG_WINDOW, IDC_MSG_POSITION, IDC_MSG_DX, IDC_MSG_DY,
                     IDC_MSG_KEEP_INSIDE, IDC_MSG_DURATION })
        EnableBound(*this, id, !erase);
    if (erase) {
        for (WORD id : { IDC_MSG_AUTO_UPDATE, IDC_MSG_INTERVAL, IDC_MSG_X, IDC_MSG_Y, IDC_MSG_FOLLOW, IDC_CMD_TIME,
                         IDC_MSG_PAUSE })
            EnableBound(*this, id, 0);
    } else {
        bool vars = Param(MSG_SHOW_VARS) != 0;
        EnableBound(*this, IDC_MSG_AUTO_UPDATE, vars);
        // The interval needs both boxes: with variables shown but automatic update off, it stays
        // disabled.
        EnableBound(*this, IDC_MSG_INTERVAL, vars && Param(MSG_AUTO_UPDATE));
        int position = Param(MSG_POSITION);
        // A position outside 0 to 8 leaves the coordinate fields as they were.
        if (position >= 0 && position <= POSITION_STAGE) {
            bool coords = position == POSITION_SCREEN || position == POSITION_STAGE;
            EnableBound(*this, IDC_MSG_X, coords);
            EnableBound(*this, IDC_MSG_Y, coords);
        }
        // Shown until the key: always pauses; until the stage ends: never.
        int duration = Param(MSG_DURATION);
        cCtrl& pause = FindCtrl(m_vCheck32, IDC_MSG_PAUSE)->m_Ctrl;
        EnableBound(*this, IDC_MSG_FOLLOW, duration != UNTIL_KEY);
        EnableBound(*this, IDC_CMD_TIME, duration == BY_TIME);
        EnableBound(*this, IDC_MSG_PAUSE, duration == BY_TIME);
        // With a timed message neither branch runs, so the pause box keeps the author's choice.
        if (duration == UNTIL_KEY) pause.SetCheck(1);
        else if (duration == UNTIL_STAGE_END) pause.SetCheck(0);
    }
    // This stands outside the erase branches because an ID can be given for erasing as well as for
    // showing.
    EnableBound(*this, IDC_MSG_ID, Param(MSG_USE_ID) != 0);
}

bool cMessageCmdDlg::OnOwnCommand(WPARAM wParam)
{
    WORD wId = LOWORD(wParam);
    if (wId != IDC_MSG_COMMON_RENAME && wId != IDC_MSG_STAGE_RENAME) return false;
    // Other notifications of the two buttons count as handled but do nothing.
    if (HIWORD(wParam) != BN_CLICKED) return true;
    bool bCommon = wId == IDC_MSG_COMMON_RENAME;
    cCtrlCombo<int16_t>& combo = FindCtrl(m_vCombo16, bCommon ? IDC_MSG_COMMON_VAR : IDC_MSG_STAGE_VAR)->m_Ctrl;
    // With nothing selected in the combo, 0 is passed as the variable number. The last argument is
    // true for common variables only.
    RenameVariable(this, bCommon ? SCOPE_COMMON : SCOPE_STAGE,
                   combo.GetCurPos() < 0 ? 0 : combo.GetCurData(), combo,
                   bCommon ? m_vCommonValNames : m_vStageValNames, bCommon);
    return true;
}

bool cMessageCmdDlg::CheckBeforeOk()
{
    // This replaces whatever flag the command held: pause 1 gives 0, pause 0 gives 1. It has to
    // wait for OK, because the pause slot may change until then.
    m_cCmd.m_bParallel = Param(MSG_PAUSE) ? 0 : 1;
    return true;
}

COMMAND_DLG_MAKER(StageClear) { return NewCommandDlg<cStageClearCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(GameWait) { return NewCommandDlg<cGameWaitCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(Message) { return NewCommandDlg<cMessageCmdDlg>(wTemplate, lpParent, context, lpWindows); }
