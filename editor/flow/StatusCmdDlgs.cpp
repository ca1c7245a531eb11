// The status operation, flag setting and item get command dialogs.
#include "editor/flow/StatusCmdDlgs.h"
#include "editor/shared/StageEdit.h"
#include "editor/controls/NameList.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/CommandDlgMakers.h"
#include "editor/controls/BoundCtrls.h"
#include "editor/palette/ConditionDlgs.h"
#include "editor/palette/ConditionText.h"
#include "editor/palette/EntrySheet.h"
#include "model/CommandTable.h"
#include "model/FlowChoices.h"

namespace {

// Three dialogs edit commands that change a status or variable, set a flag, or give an item. Their
// combos depend on each other: the object picks a status or flag table, the chosen row picks
// ranges or values, and a scope or palette picks a name list. The constructors build lists that
// fit the stored command before binding them, and OnDataChange and OnOwnCommand swap lists and
// enable controls as the choices change. The lists are members of the dialog, because the combos
// are given their addresses.
enum StatusSlot {
    // The values are parameter indexes counted from 0: the left side takes 1 to 4 for its operand,
    // OP_RIGHT_KIND is 6 and OP_NOT_INVINCIBLE is 17. Changing the order would change the meaning
    // of existing commands.
    OP_LEFT_KIND, OP_LEFT_SCOPE, OP_LEFT_VAR, OP_LEFT_OBJECT, OP_LEFT_STATUS, OP_OPERATION, OP_RIGHT_KIND,
    OP_CONST, OP_RAND_MIN, OP_RAND_MAX, OP_RIGHT_SCOPE, OP_RIGHT_VAR, OP_RIGHT_OBJECT, OP_RIGHT_STATUS,
    OP_PERCENT, OP_CALC, OP_BAR, OP_NOT_INVINCIBLE
};
enum LeftKind { LEFT_STATUS, LEFT_VARIABLE };
// The two sides number their kinds differently: a status is 0 on the left but 2 on the right, and
// a variable is 1 on the left but 3 on the right. Each side must be compared with its own enum.
enum RightKind { RIGHT_CONST, RIGHT_RANDOM, RIGHT_STATUS, RIGHT_VARIABLE };
// Both the status and the flag dialog use this number to choose the system table; other objects
// use the character table.
const int OBJECT_SYSTEM = 2;
// These are row numbers of the character table. They mean nothing for the system object, so test
// the object as well.
const int STATUS_CHARA_VAR = 0, STATUS_HP = 1, STATUS_SP = 2;

// The names of the rows of a status or flag table.
template<class Row>
void RowNames(cVector<std::string>& out, const Row* lpRows, int nCount)
{
    // The row index becomes the combo's value, so the order of a table is also the numbering
    // stored in commands.
    out.clear();
    for (int i = 0; i < nCount; ++i) out.push_back(lpRows[i].lpName);
}

// Used for a flag row without choices, so that the value combo gets an empty list and not a null
// pointer.
const ChoiceList NO_CHOICES = {};

} // namespace

const ChoiceList& CommandPaletteNames()
{
    // While a common palette entry is being edited, only the common names are offered; otherwise
    // both palettes are.
    return g_nEditTarget == EDIT_COMMON_ENTRY ? PaletteCommonNames : PaletteBothNames;
}

// Status operation ----------------------------------------------------------------------------

int cStatusOpCmdDlg::s_nLastLeftStatus = -1;

cStatusOpCmdDlg::cStatusOpCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                 cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 1;
        // The variable combos start at 1, so both variable slots need 1 as their first value.
        Param(OP_LEFT_VAR) = 1;
        Param(OP_RIGHT_VAR) = 1;
        Param(OP_BAR) = 1;
    }
    RowNames(m_vCharaStatus, CharaStatusTable, CHARA_STATUS_COUNT);
    RowNames(m_vSystemStatus, SystemStatusTable, SYSTEM_STATUS_COUNT);
    // A scope other than the stage counts as common, so an odd stored value still yields a list.
    MakeVariableList(m_vLeftNames, Param(OP_LEFT_SCOPE) == SCOPE_STAGE ? SCOPE_STAGE : SCOPE_COMMON);
    MakeVariableList(m_vRightNames, Param(OP_RIGHT_SCOPE) == SCOPE_STAGE ? SCOPE_STAGE : SCOPE_COMMON);
    // The returned pointers lead to member lists, which outlive this constructor as the bound
    // combos need.
    auto statusNames = [this](int nObject) { return nObject == OBJECT_SYSTEM ? &m_vSystemStatus : &m_vCharaStatus; };
    Bind(m_vCombo32, IDC_STOP_LEFT_KIND, &Param(OP_LEFT_KIND), &OperandKindNames, 0);
    Bind(m_vCombo32, IDC_STOP_LEFT_SCOPE, &Param(OP_LEFT_SCOPE), &VariableScopeNames, 0);
    // The first list follows the stored kind and status, so that a stored number is bound to
    // fitting names. RefreshVarCombo changes the list later.
    if (Param(OP_LEFT_KIND) == LEFT_STATUS && Param(OP_LEFT_STATUS) == STATUS_CHARA_VAR)
        Bind(m_vCombo32, IDC_STOP_LEFT_VAR, &Param(OP_LEFT_VAR), &CharaVarNames, 1);
    else
        Bind(m_vCombo32, IDC_STOP_LEFT_VAR, &Param(OP_LEFT_VAR), &m_vLeftNames, 1);
    Bind(m_vButton, IDC_STOP_LEFT_RENAME);
    Bind(m_vCombo32, IDC_STOP_LEFT_OBJECT, &Param(OP_LEFT_OBJECT), &SubjectSelfTargetSystemNames, 0);
    Bind(m_vCombo32, IDC_STOP_LEFT_STATUS, &Param(OP_LEFT_STATUS), statusNames(Param(OP_LEFT_OBJECT)), 0);
    Bind(m_vCombo32, IDC_STOP_OPERATION, &Param(OP_OPERATION), &OperationNames, 0);
    Bind(m_vCombo32, IDC_STOP_RIGHT_KIND, &Param(OP_RIGHT_KIND), &ValueSourceNames, 0);
    Bind(m_vEdit32, IDC_STOP_CONST, &Param(OP_CONST), -999999, 999999, IDC_STOP_CONST_SPIN);
    Bind(m_vEdit32, IDC_STOP_RAND_MIN, &Param(OP_RAND_MIN), -999999, 999999, IDC_STOP_RAND_MIN_SPIN);
    Bind(m_vEdit32, IDC_STOP_RAND_MAX, &Param(OP_RAND_MAX), -999999, 999999, IDC_STOP_RAND_MAX_SPIN);
    Bind(m_vCombo32, IDC_STOP_RIGHT_SCOPE, &Param(OP_RIGHT_SCOPE), &VariableScopeNames, 0);
    if (Param(OP_RIGHT_KIND) == RIGHT_STATUS && Param(OP_RIGHT_STATUS) == STATUS_CHARA_VAR)
        Bind(m_vCombo32, IDC_STOP_RIGHT_VAR, &Param(OP_RIGHT_VAR), &CharaVarNames, 1);
    else
        Bind(m_vCombo32, IDC_STOP_RIGHT_VAR, &Param(OP_RIGHT_VAR), &m_vRightNames, 1);
    Bind(m_vButton, IDC_STOP_RIGHT_RENAME);
    Bind(m_vCombo32, IDC_STOP_RIGHT_OBJECT, &Param(OP_RIGHT_OBJECT), &SubjectSelfTargetSystemNames, 0);
    Bind(m_vCombo32, IDC_STOP_RIGHT_STATUS, &Param(OP_RIGHT_STATUS), statusNames(Param(OP_RIGHT_OBJECT)), 0);
    Bind(m_vCheck32, IDC_STOP_PERCENT, &Param(OP_PERCENT));
    Bind(m_vCombo32, IDC_STOP_CALC, &Param(OP_CALC), &CalculationNames, 0);
    Bind(m_vCheck32, IDC_STOP_BAR, &Param(OP_BAR));
    Bind(m_vCheck32, IDC_STOP_NOT_INVINCIBLE, &Param(OP_NOT_INVINCIBLE));
}

void cStatusOpCmdDlg::InitControls()
{
    // The stored statuses are treated as if just chosen, so that ranges and enabled controls fit
    // the command when the dialog opens.
    OnStatusChosen(IDC_STOP_LEFT_STATUS);
    OnStatusChosen(IDC_STOP_RIGHT_STATUS);
}

// A variable combo offers the character variables while its side is a character's status 0, the
// common or stage variables while its side is a variable, and nothing else.
void cStatusOpCmdDlg::RefreshVarCombo(bool bLeft)
{
    bool status = bLeft ? Param(OP_LEFT_KIND) == LEFT_STATUS : Param(OP_RIGHT_KIND) == RIGHT_STATUS;
    bool variable = bLeft ? Param(OP_LEFT_KIND) == LEFT_VARIABLE : Param(OP_RIGHT_KIND) == RIGHT_VARIABLE;
    int object = Param(bLeft ? OP_LEFT_OBJECT : OP_RIGHT_OBJECT);
    int row = Param(bLeft ? OP_LEFT_STATUS : OP_RIGHT_STATUS);
    WORD wCombo = bLeft ? IDC_STOP_LEFT_VAR : IDC_STOP_RIGHT_VAR;
    WORD wRename = bLeft ? IDC_STOP_LEFT_RENAME : IDC_STOP_RIGHT_RENAME;
    cCtrlCombo<int32_t>& combo = FindCtrl(m_vCombo32, wCombo)->m_Ctrl;
    // Row 0 means a character variable only for a character. For the system object it falls
    // through to the last branch, which disables the combo.
    if (status && object != OBJECT_SYSTEM && row == STATUS_CHARA_VAR) {
        EnableBound(*this, wCombo, 1);
        // Character variables have fixed names here, so there is nothing to rename.
        EnableBound(*this, wRename, 0);
        SetChoices(combo, &CharaVarNames);
    } else if (variable) {
        EnableBound(*this, wCombo, 1);
        EnableBound(*this, wRename, 1);
        cVector<std::string>& names = bLeft ? m_vLeftNames : m_vRightNames;
        // The list is rebuilt on each call because the scope may have changed since the last one.
        MakeVariableList(names, Param(bLeft ? OP_LEFT_SCOPE : OP_RIGHT_SCOPE) == SCOPE_STAGE ? SCOPE_STAGE : SCOPE_COMMON);
        SetChoices(combo, &names);
    } else {
        EnableBound(*this, wCombo, 0);
        EnableBound(*this, wRename, 0);
    }
}

// The left status chooses the range of the operand and whether it may be a percentage; HP and SP
// of a character take the calculation type and the bar instead. A system status has its own row.
void cStatusOpCmdDlg::OnStatusChosen(WORD wCombo)
{
    // The right status affects only its own variable combo. The operand's range, the percentage
    // and the gauge controls depend on the left side.
    if (wCombo == IDC_STOP_RIGHT_STATUS) {
        if (Param(OP_RIGHT_KIND) == RIGHT_STATUS) RefreshVarCombo(false);
        return;
    }
    // A variable on the left has no status row to take a range from, so the method ends before the
    // lookup.
    if (Param(OP_LEFT_KIND) == LEFT_VARIABLE) {
        EnableBound(*this, IDC_STOP_BAR, 0);
        EnableBound(*this, IDC_STOP_CALC, 0);
        return;
    }
    int status = Param(OP_LEFT_STATUS);
    RefreshVarCombo(true);
    const cStatusRow& row = GetStatusRow(Param(OP_LEFT_OBJECT) == OBJECT_SYSTEM, status);
    // Only the operand in use gets the row's range: the constant here, or both random limits
    // below.
    if (Param(OP_RIGHT_KIND) == RIGHT_CONST)
        FindCtrl(m_vEdit32, IDC_STOP_CONST)->m_Ctrl.SetRange(row.nEditMin, row.nEditMax);
    if (Param(OP_RIGHT_KIND) == RIGHT_RANDOM)
        for (WORD id : { IDC_STOP_RAND_MIN, IDC_STOP_RAND_MAX })
            FindCtrl(m_vEdit32, id)->m_Ctrl.SetRange(row.nEditMin, row.nEditMax);
    // For example, a character object with status 1 is a gauge: calculation and bar are enabled
    // and the percentage is not. The system object with status 1 is no gauge, so its percentage
    // box follows the row.
    bool gauge = Param(OP_LEFT_OBJECT) != OBJECT_SYSTEM && (status == STATUS_HP || status == STATUS_SP);
    EnableBound(*this, IDC_STOP_PERCENT, !gauge && row.bPercentInOp);
    EnableBound(*this, IDC_STOP_CALC, gauge);
    EnableBound(*this, IDC_STOP_BAR, gauge);
    // While the dialog is still being set up, the values are not written back and the last status
    // is not remembered.
    if (!m_bInitialised) return;
    // The remembered status is static, so it is shared by all dialogs of this class and outlives
    // each of them; -1 means none yet. The three operand fields are written back with their own
    // values only when the status differs from it.
    if (s_nLastLeftStatus >= 0 && s_nLastLeftStatus != status)
        for (WORD id : { IDC_STOP_CONST, IDC_STOP_RAND_MIN, IDC_STOP_RAND_MAX }) {
            cCtrlEditVal<int32_t>& edit = FindCtrl(m_vEdit32, id)->m_Ctrl;
            edit.SetValue(edit.GetValue());
        }
    s_nLastLeftStatus = status;
}

void cStatusOpCmdDlg::OnDataChange()
{
    bool leftStatus = Param(OP_LEFT_KIND) == LEFT_STATUS;
    EnableBound(*this, IDC_STOP_LEFT_OBJECT, leftStatus);
    EnableBound(*this, IDC_STOP_LEFT_STATUS, leftStatus);
    EnableBound(*this, IDC_STOP_LEFT_SCOPE, !leftStatus);
    RefreshVarCombo(true);
    auto statusNames = [this](int nObject) { return nObject == OBJECT_SYSTEM ? &m_vSystemStatus : &m_vCharaStatus; };
    // The status list is changed only while this side is a status, and follows its object: 2 gives
    // the system rows, other numbers the character rows.
    if (leftStatus)
        SetChoices(FindCtrl(m_vCombo32, IDC_STOP_LEFT_STATUS)->m_Ctrl, statusNames(Param(OP_LEFT_OBJECT)));
    int right = Param(OP_RIGHT_KIND);
    if (right == RIGHT_STATUS)
        SetChoices(FindCtrl(m_vCombo32, IDC_STOP_RIGHT_STATUS)->m_Ctrl, statusNames(Param(OP_RIGHT_OBJECT)));
    // This option applies only when the target is a status of a character.
    EnableBound(*this, IDC_STOP_NOT_INVINCIBLE, leftStatus && Param(OP_LEFT_OBJECT) != OBJECT_SYSTEM);
    // One source is enabled at a time: kind 1 turns on both random limits and turns off the
    // constant, object, status and scope. A kind outside 0 to 3 leaves these controls as they
    // were.
    if (right >= RIGHT_CONST && right <= RIGHT_VARIABLE) {
        EnableBound(*this, IDC_STOP_CONST, right == RIGHT_CONST);
        EnableBound(*this, IDC_STOP_RAND_MIN, right == RIGHT_RANDOM);
        EnableBound(*this, IDC_STOP_RAND_MAX, right == RIGHT_RANDOM);
        EnableBound(*this, IDC_STOP_RIGHT_OBJECT, right == RIGHT_STATUS);
        EnableBound(*this, IDC_STOP_RIGHT_STATUS, right == RIGHT_STATUS);
        EnableBound(*this, IDC_STOP_RIGHT_SCOPE, right == RIGHT_VARIABLE);
    }
    // The right variable combo is not covered by the block above, because it serves both the
    // variable kind and the character variables.
    RefreshVarCombo(false);
}

bool cStatusOpCmdDlg::OnOwnCommand(WPARAM wParam)
{
    WORD wId = LOWORD(wParam);
    switch (wId) {
    case IDC_STOP_LEFT_STATUS:
    case IDC_STOP_RIGHT_STATUS:
        // Only a new selection matters; the combo's other notifications are still reported as
        // handled.
        if (HIWORD(wParam) == CBN_SELCHANGE) OnStatusChosen(wId);
        return true;
    case IDC_STOP_LEFT_RENAME:
    case IDC_STOP_RIGHT_RENAME: {
        if (HIWORD(wParam) != BN_CLICKED) return true;
        bool bLeft = wId == IDC_STOP_LEFT_RENAME;
        // The kind is checked again here, so a click does nothing unless that side is a variable.
        // The casts give both enums one type to compare.
        if (Param(bLeft ? OP_LEFT_KIND : OP_RIGHT_KIND) != (bLeft ? (int)LEFT_VARIABLE : (int)RIGHT_VARIABLE)) return true;
        int scope = Param(bLeft ? OP_LEFT_SCOPE : OP_RIGHT_SCOPE) == SCOPE_STAGE ? SCOPE_STAGE : SCOPE_COMMON;
        cCtrlCombo<int32_t>& combo = FindCtrl(m_vCombo32, bLeft ? IDC_STOP_LEFT_VAR : IDC_STOP_RIGHT_VAR)->m_Ctrl;
        // The common names are saved with the list (at the latest when the editor ends).
        RenameVariable(this, scope, combo.GetCurPos() < 0 ? 0 : combo.GetCurData(), combo,
                       bLeft ? m_vLeftNames : m_vRightNames, false);
        return true;
    }
    }
    return false;
}

// Flag setting --------------------------------------------------------------------------------

cStatusOp2CmdDlg::cStatusOp2CmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                   cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 1;
    }
    RowNames(m_vCharaFlags, CharaFlagTable, CHARA_FLAG_COUNT);
    RowNames(m_vSystemFlags, SystemFlagTable, SYSTEM_FLAG_COUNT);
    // Slot 0 is the object, 1 the flag and 2 the value. The first two decide which names the other
    // combos are bound to.
    bool system = Param(0) == OBJECT_SYSTEM;
    const cFlagRow& row = GetFlagRow(system, Param(1));
    Bind(m_vCombo32, IDC_STOP2_OBJECT, &Param(0), &SubjectSelfTargetSystemNames, 0);
    Bind(m_vCombo32, IDC_STOP2_FLAG, &Param(1), system ? &m_vSystemFlags : &m_vCharaFlags, 0);
    // The row also gives the lowest value, so the numbering of the choices need not begin at 0.
    Bind(m_vCombo32, IDC_STOP2_VALUE, &Param(2), row.lpChoices ? row.lpChoices : &NO_CHOICES, row.nMin);
}

void cStatusOp2CmdDlg::RefreshValueCombo()
{
    // The row is looked up again from the slots, because either the object or the flag may have
    // changed.
    const cFlagRow& row = GetFlagRow(Param(0) == OBJECT_SYSTEM, Param(1));
    cCtrlCombo<int32_t>& combo = FindCtrl(m_vCombo32, IDC_STOP2_VALUE)->m_Ctrl;
    // The minimum and the choices belong to the same row, so they must be replaced together;
    // otherwise a choice would stand for another row's number.
    combo.SetMin(row.nMin);
    SetChoices(combo, row.lpChoices ? row.lpChoices : &NO_CHOICES);
}

void cStatusOp2CmdDlg::OnDataChange()
{
    int object = Param(0);
    // An object outside 0 to 2 keeps the present flag list.
    if (object >= 0 && object <= OBJECT_SYSTEM)
        SetChoices(FindCtrl(m_vCombo32, IDC_STOP2_FLAG)->m_Ctrl, object == OBJECT_SYSTEM ? &m_vSystemFlags : &m_vCharaFlags);
    // This comes after the flag list, since the values depend on the object and flag together.
    RefreshValueCombo();
}

bool cStatusOp2CmdDlg::OnOwnCommand(WPARAM wParam)
{
    if (LOWORD(wParam) != IDC_STOP2_FLAG) return false;
    // A different flag has its own values, so the value combo is renewed at once.
    if (HIWORD(wParam) == CBN_SELCHANGE) RefreshValueCombo();
    return true;
}

// Item get ------------------------------------------------------------------------------------

cGetItemCmdDlg::cGetItemCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                               cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) {
        m_cCmd.m_nTime = 0;
        m_cCmd.m_bParallel = 1;
        Param(0) = 0;
        // The item combo starts at 1, unlike the palette combo, which starts at 0.
        Param(1) = 1;
    }
    // The slot counts palettes from 0 but the lookup takes one more, so slot 0 asks for list 1.
    // Without a list the names stay empty.
    if (cVector<cEdItem>* lpItems = PaletteListOf<cEdItem>(Param(0) + 1)) MakeNumberedList(m_vItemNames, *lpItems);
    Bind(m_vCombo32, IDC_GETITEM_PALETTE, &Param(0), &CommandPaletteNames(), 0);
    Bind(m_vCombo32, IDC_GETITEM_ITEM, &Param(1), &m_vItemNames, 1);
    Bind(m_vStatic, IDC_GETITEM_NOTE);
}

// The note tells of items that add flows, which matters where flows are edited: a character's, or
// those of an item's flow change (whose commands are of the character's set).
void cGetItemCmdDlg::InitControls()
{
    bool flows = OpenCharaSheet || (OpenItemSheet && m_cCmd.m_nSet == COMMAND_SET_CHARA);
    ShowCtrl(m_vStatic, IDC_GETITEM_NOTE, flows);
}

void cGetItemCmdDlg::OnDataChange()
{
    cVector<cEdItem>* lpItems = PaletteListOf<cEdItem>(Param(0) + 1);
    // If the palette has no list, the previous names stay in the combo.
    if (!lpItems) return;
    // The names are rebuilt before the combo is given the list again, so it shows the items of the
    // chosen palette.
    MakeNumberedList(m_vItemNames, *lpItems);
    SetChoices(FindCtrl(m_vCombo32, IDC_GETITEM_ITEM)->m_Ctrl, &m_vItemNames);
}

// The macro supplies the parameters that these bodies pass on, so all dialogs here must share one
// constructor signature.
COMMAND_DLG_MAKER(StatusOp) { return NewCommandDlg<cStatusOpCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(StatusOp2) { return NewCommandDlg<cStatusOp2CmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(GetItem) { return NewCommandDlg<cGetItemCmdDlg>(wTemplate, lpParent, context, lpWindows); }
