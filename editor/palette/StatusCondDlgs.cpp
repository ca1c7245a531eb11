// The status condition dialogs: 269 "ステータス条件" (a status or variable compared with a
// constant, a random value, a status or a variable), 274 "ステータス条件2" (a flag of a character
// or a scroll mode of the system) and 275 "ステータス条件3" (a state of a character).
#include "editor/palette/ConditionDlgs.h"
#include "editor/controls/BoundCtrls.h"
#include "editor/palette/ConditionText.h"
#include "editor/palette/PaletteIds.h"
#include "model/CommandTable.h"
#include "model/EntryChoices.h"
#include "model/FlowChoices.h"

namespace {

// The names of the rows of the character or system statuses or flags.
template<class Row>
void RowNames(cVector<std::string>& out, const Row* lpRows, int nFirst, int nCount)
{
    out.clear();
    // nCount is the end index of the table, not the number of rows to copy: nFirst 1 and nCount 5
    // give rows 1 to 4. Name 0 of the list is then row 1, so the combo showing the list needs
    // nFirst as its minimum.
    for (int i = nFirst; i < nCount; ++i) out.push_back(lpRows[i].lpName);
}

// Both operands, the comparison and the percent flag are bound straight to fields of m_cCond.
// OnDataChange derives from those fields which controls are enabled and which names they list;
// OnStatusChanged handles what depends on the chosen status: value ranges, the percent box and the
// variable lists.
class cStatusCondDlg final : public cCondEditDlg {
public:
    cStatusCondDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context, cWindowList* lpWindows,
                   cCtrlListBase* lpOwnerList)
        : cCondEditDlg(wTemplate, lpParent, context, lpWindows, lpOwnerList)
    {
        // Both variable combos are bound with minimum 1, so a new condition starts at variable 1
        // on each side. An existing condition keeps its numbers.
        if (context.m_bNew) m_cCond.m_sVar = m_cCond.m_sRightVar = 1;
        // Filled before the Bind calls that take the list's address. Both tables are kept because
        // each operand can switch between character and system while the dialog is open.
        RowNames(m_vCharaStatus, CharaStatusTable, 0, CHARA_STATUS_COUNT);
        RowNames(m_vSystemStatus, SystemStatusTable, 0, SYSTEM_STATUS_COUNT);
        const ChoiceList* lpSubjects = &SubjectNames(true);
        Bind(m_vCombo8, IDC_STATUS_LEFT_SOURCE, &m_cCond.m_cLeftSrc, &OperandKindNames, 0);
        Bind(m_vCombo8, IDC_STATUS_SUBJECT, &m_cCond.m_cSubject, lpSubjects, 0);
        // The character names are only the starting list; OnDataChange exchanges them when the
        // subject is the system.
        Bind(m_vCombo8, IDC_STATUS_STATUS, &m_cCond.m_cStatus, &m_vCharaStatus, 0);
        Bind(m_vCombo8, IDC_STATUS_LEFT_SCOPE, &m_cCond.m_cLeftScope, &VariableScopeNames, 0);
        Bind(m_vCombo16, IDC_STATUS_LEFT_VAR, &m_cCond.m_sVar, &CharaVarNames, 1);
        Bind(m_vButton, IDC_STATUS_LEFT_RENAME);
        Bind(m_vCombo8, IDC_STATUS_RIGHT_SOURCE, &m_cCond.m_cRightSrc, &ValueSourceNames, 0);
        // A starting range, as for the two random edits below. OnStatusChanged replaces it with
        // the limits of the status row when the left operand is a status.
        Bind(m_vEdit, IDC_STATUS_VALUE, &m_cCond.m_nValue, -999999, 999999, IDC_STATUS_VALUE_SPIN);
        Bind(m_vEdit, IDC_STATUS_RAND_MIN, &m_cCond.m_nRandMin, -999999, 999999, IDC_STATUS_RAND_MIN_SPIN);
        Bind(m_vEdit, IDC_STATUS_RAND_MAX, &m_cCond.m_nRandMax, -999999, 999999, IDC_STATUS_RAND_MAX_SPIN);
        Bind(m_vCombo8, IDC_STATUS_RIGHT_SUBJECT, &m_cCond.m_cRightSubject, lpSubjects, 0);
        Bind(m_vCombo8, IDC_STATUS_RIGHT_STATUS, &m_cCond.m_cRightStatus, &m_vCharaStatus, 0);
        Bind(m_vCombo8, IDC_STATUS_RIGHT_SCOPE, &m_cCond.m_cRightScope, &VariableScopeNames, 0);
        Bind(m_vCombo16, IDC_STATUS_RIGHT_VAR, &m_cCond.m_sRightVar, &CharaVarNames, 1);
        Bind(m_vButton, IDC_STATUS_RIGHT_RENAME);
        Bind(m_vCheck, IDC_STATUS_PERCENT, &m_cCond.m_bPercent);
        Bind(m_vCombo8, IDC_STATUS_COMPARE, &m_cCond.m_cCompare, &CompareNames, 0);
    }

protected:
    void InitControls() override
    {
        // The left call sets up ranges, percent box and variable list for the loaded condition;
        // the right call can only touch the right variable list.
        OnStatusChanged(IDC_STATUS_STATUS);
        OnStatusChanged(IDC_STATUS_RIGHT_STATUS);
    }

    void OnDataChange() override
    {
        // Source 0 on the left is a status, anything else a variable, so the two groups of
        // controls below are enabled in opposition.
        int bLeftStatus = m_cCond.m_cLeftSrc == 0;
        for (WORD wId : { IDC_STATUS_SUBJECT, IDC_STATUS_STATUS }) Enable(wId, bLeftStatus);
        for (WORD wId : { IDC_STATUS_LEFT_SCOPE, IDC_STATUS_LEFT_VAR, IDC_STATUS_LEFT_RENAME }) Enable(wId, !bLeftStatus);
        // Has to follow the enabling above, because it may reverse part of it. With source 0, a
        // character subject and status 0, the variable combo has just been disabled; this call
        // enables it again with the character variables and leaves the rename button off.
        UpdateLeftVarList();
        // The same status number names different rows for a character and for the system, so each
        // side's list follows its own subject.
        SetChoices(StatusCombo(IDC_STATUS_STATUS), StatusNames(m_cCond.m_cSubject));
        SetChoices(StatusCombo(IDC_STATUS_RIGHT_STATUS), StatusNames(m_cCond.m_cRightSubject));
        // The right operand's controls of its source.
        static const WORD RIGHT_IDS[] = { IDC_STATUS_VALUE, IDC_STATUS_RAND_MIN, IDC_STATUS_RAND_MAX,
                                          IDC_STATUS_RIGHT_SUBJECT, IDC_STATUS_RIGHT_STATUS, IDC_STATUS_RIGHT_SCOPE };
        // Indexed by the right source: 0 constant, 1 random value, 2 status, 3 variable. Short
        // rows are filled up with 0. The right variable combo and its rename button are left out
        // because UpdateRightVarList decides about them.
        static const WORD BY_SOURCE[4][3] = {
            { IDC_STATUS_VALUE }, { IDC_STATUS_RAND_MIN, IDC_STATUS_RAND_MAX },
            { IDC_STATUS_RIGHT_SUBJECT, IDC_STATUS_RIGHT_STATUS }, { IDC_STATUS_RIGHT_SCOPE },
        };
        // Keeps the table index in bounds; with another source value these six controls stay as
        // they are. For source 1 the two random edits are enabled and the other four controls
        // disabled.
        if (m_cCond.m_cRightSrc < 4) {
            for (WORD wId : RIGHT_IDS) {
                bool bOn = false;
                for (WORD wOn : BY_SOURCE[m_cCond.m_cRightSrc]) bOn = bOn || wOn == wId;
                Enable(wId, bOn);
            }
        }
        UpdateRightVarList();
    }

    bool OnOwnCommand(WPARAM wParam) override
    {
        WORD wId = LOWORD(wParam);
        switch (wId) {
        case IDC_STATUS_STATUS:
        case IDC_STATUS_RIGHT_STATUS:
            // Runs for every notification code of the combo, not just a changed selection, so
            // OnStatusChanged must tolerate calls where the status is still the same.
            OnStatusChanged(wId);
            return true;
        case IDC_STATUS_LEFT_RENAME:
        case IDC_STATUS_RIGHT_RENAME: {
            // Other notifications of the rename buttons count as handled but do nothing.
            if (HIWORD(wParam) != BN_CLICKED) return true;
            bool bLeft = wId == IDC_STATUS_LEFT_RENAME;
            int scope = bLeft ? m_cCond.m_cLeftScope : m_cCond.m_cRightScope;
            // Only common and stage variables can be renamed here; with another scope the click is
            // swallowed.
            if (scope != SCOPE_COMMON && scope != SCOPE_STAGE) return true;
            cCtrlCombo<int16_t>& combo = VarCombo(bLeft ? IDC_STATUS_LEFT_VAR : IDC_STATUS_RIGHT_VAR);
            // Without a selection the number passed is 0. The combo goes along with the name list
            // UpdateVarList fills for the same side, so left and right must not be mixed.
            RenameVariable(scope, combo.GetCurPos() < 0 ? 0 : combo.GetCurData(), combo,
                           bLeft ? m_vLeftNames : m_vRightNames, false);
            return true;
        }
        }
        return false;
    }

private:
    // These three look a control up by its ID, so the order of the Bind calls does not matter to
    // them. The result is dereferenced unchecked: the ID must have been bound into the vector that
    // is searched.
    cCtrlCombo<uint8_t>& StatusCombo(WORD wId) { return FindCtrl(m_vCombo8, wId)->m_Ctrl; }
    cCtrlCombo<int16_t>& VarCombo(WORD wId)    { return FindCtrl(m_vCombo16, wId)->m_Ctrl; }
    cCtrlEditVal<int32_t>& ValueEdit(WORD wId) { return FindCtrl(m_vEdit, wId)->m_Ctrl; }
    cVector<std::string>* StatusNames(int nSubject)
    {
        return nSubject == COND_SUBJECT_SYSTEM ? &m_vSystemStatus : &m_vCharaStatus;
    }
    void Enable(WORD wId, int bEnable)  { EnableBound(*this, wId, bEnable); }

    // A variable combo offers the character variables while its operand is a character's status
    // 0, the common or stage variables while the operand is a variable, and nothing else.
    void UpdateVarList(WORD wCombo, WORD wRename, bool bCharaVar, bool bVariable, int nScope, cVector<std::string>& names)
    {
        cCtrlCombo<int16_t>& combo = VarCombo(wCombo);
        // The callers never pass both flags as true, since one needs a status source and the other
        // a variable source. Character variables can be chosen but not renamed.
        if (bCharaVar) {
            Enable(wCombo, 1);
            Enable(wRename, 0);
            SetChoices(combo, &CharaVarNames);
        } else if (!bVariable) {
            Enable(wCombo, 0);
            Enable(wRename, 0);
        } else {
            Enable(wCombo, 1);
            Enable(wRename, 1);
            // Any scope other than stage is listed as common, so an unexpected value still gives a
            // usable list. The names go into a member of the dialog because the combo is handed
            // its address.
            MakeVariableList(names, nScope == SCOPE_STAGE ? SCOPE_STAGE : SCOPE_COMMON);
            SetChoices(combo, &names);
        }
    }
    void UpdateLeftVarList()
    {
        // The subject is tested along with the status because row 0 of the system table is a
        // different status, which takes no variable.
        const cEdCondition& c = m_cCond;
        UpdateVarList(IDC_STATUS_LEFT_VAR, IDC_STATUS_LEFT_RENAME,
                      c.m_cLeftSrc == 0 && c.m_cSubject != COND_SUBJECT_SYSTEM && c.m_cStatus == 0, c.m_cLeftSrc == 1,
                      c.m_cLeftScope, m_vLeftNames);
    }
    void UpdateRightVarList()
    {
        // The sources are numbered differently on this side: a variable is 3 here but 1 on the
        // left.
        const cEdCondition& c = m_cCond;
        UpdateVarList(IDC_STATUS_RIGHT_VAR, IDC_STATUS_RIGHT_RENAME,
                      c.m_cRightSrc == COND_RIGHT_STATUS && c.m_cRightSubject != COND_SUBJECT_SYSTEM && c.m_cRightStatus == 0,
                      c.m_cRightSrc == 3, c.m_cRightScope, m_vRightNames);
    }

    // The left status chooses the range of the right value and whether it may be a percentage.
    // A system status has its own row: the game compares no system status with a percentage.
    void OnStatusChanged(WORD wId)
    {
        // The right status affects only which variables are offered. Ranges and percent box belong
        // to the left status, so this path ends before them.
        if (wId == IDC_STATUS_RIGHT_STATUS) {
            if (m_cCond.m_cRightSrc == COND_RIGHT_STATUS) UpdateRightVarList();
            return;
        }
        // A variable on the left has no status row to take limits from, so ranges and percent box
        // are left alone.
        if (m_cCond.m_cLeftSrc != 0) return;
        int status = m_cCond.m_cStatus;
        UpdateLeftVarList();
        const cStatusRow& row = GetStatusRow(m_cCond.m_cSubject == COND_SUBJECT_SYSTEM, status);
        if (m_cCond.m_cRightSrc == 0) ValueEdit(IDC_STATUS_VALUE).SetRange(row.nEditMin, row.nEditMax);
        if (m_cCond.m_cRightSrc == 1)
            for (WORD wEdit : { IDC_STATUS_RAND_MIN, IDC_STATUS_RAND_MAX }) ValueEdit(wEdit).SetRange(row.nEditMin, row.nEditMax);
        Enable(IDC_STATUS_PERCENT, row.bPercentInCond);
        // Clears the box as well as disabling it, so that a tick made for an earlier status does
        // not stay in a control the user can no longer reach.
        if (!row.bPercentInCond) FindCtrl(m_vCheck, IDC_STATUS_PERCENT)->m_Ctrl.SetCheck(0);
        // The edits are rewritten only once the dialog is initialised and the status differs from
        // the last one handled; repeated notifications for one status therefore leave what is
        // being typed alone.
        if (!m_bInitialised || status == s_nLastStatus) return;
        for (WORD wEdit : { IDC_STATUS_VALUE, IDC_STATUS_RAND_MIN, IDC_STATUS_RAND_MAX }) {
            cCtrlEditVal<int32_t>& edit = ValueEdit(wEdit);
            // Passes the shown value through the edit again now that its range may have changed.
            edit.SetValue(edit.GetValue());
        }
        s_nLastStatus = status;
    }

    static int s_nLastStatus;       // the left status of the last change, in every instance

    // The combos hold pointers to these lists, so they must live as long as the controls. Left and
    // right variable names are separate because one side may show common variables while the other
    // shows stage variables.
    cVector<std::string> m_vCharaStatus, m_vSystemStatus, m_vLeftNames, m_vRightNames;
};

// Matches no status, as m_cStatus is a uint8_t, so the first change in an initialised dialog is
// not mistaken for a repeat.
int cStatusCondDlg::s_nLastStatus = -1;

// Reuses the fields of the status condition: m_cStatus holds the flag's row and m_sVar the value
// it is compared with. The subject picks the flag table, and the flag in turn picks the values
// offered.
class cFlagCondDlg final : public cCondEditDlg {
public:
    cFlagCondDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context, cWindowList* lpWindows,
                 cCtrlListBase* lpOwnerList)
        : cCondEditDlg(wTemplate, lpParent, context, lpWindows, lpOwnerList)
    {
        // Row 0 of the character flags is not offered, so a new condition starts at the first row
        // that is.
        if (context.m_bNew) m_cCond.m_cStatus = 1;
        RowNames(m_vCharaFlags, CharaFlagTable, 1, CHARA_FLAG_COUNT);
        RowNames(m_vSystemFlags, SystemFlagTable, 0, SYSTEM_FLAG_COUNT);
        Bind(m_vCombo8, IDC_FLAG_SUBJECT, &m_cCond.m_cSubject, &SubjectNames(true), 0);
        Bind(m_vCombo8, IDC_FLAG_ROW, &m_cCond.m_cStatus, &m_vCharaFlags, 1);
        // The off and on names are a placeholder until OnFlagChanged puts in the choices of the
        // current flag.
        Bind(m_vCombo16, IDC_FLAG_VALUE, &m_cCond.m_sVar, &OffOnNames, 0);
        Bind(m_vCombo8, IDC_FLAG_COMPARE, &m_cCond.m_cCompare, &CompareNames, 0);
    }

protected:
    void InitControls() override        { OnFlagChanged(); }
    void OnDataChange() override
    {
        // Position 1 relies on the order of the Bind calls: subject, flag row, comparison.
        cCtrlCombo<uint8_t>& flags = m_vCombo8.At(1).m_Ctrl;
        bool bSystem = IsSystem();
        // Minimum and list have to change together. Stored flag 3 is entry 2 of the character
        // names, which begin at row 1, but entry 3 of the system names, which begin at row 0.
        flags.SetMin(bSystem ? 0 : 1);
        SetChoices(flags, bSystem ? &m_vSystemFlags : &m_vCharaFlags);
        // The same number now may mean a flag of the other table, so the values are chosen anew.
        OnFlagChanged();
    }
    bool OnOwnCommand(WPARAM wParam) override
    {
        if (LOWORD(wParam) != IDC_FLAG_ROW) return false;
        OnFlagChanged();
        return true;
    }

private:
    bool IsSystem() const               { return m_cCond.m_cSubject == COND_SUBJECT_SYSTEM; }
    // The values offered are the choices of the flag shown.
    void OnFlagChanged()
    {
        const cFlagRow& row = GetFlagRow(IsSystem(), m_cCond.m_cStatus);
        cCtrlCombo<int16_t>& values = m_vCombo16.At(0).m_Ctrl;
        // Each flag row brings its own lowest value along with its choices; setting one without
        // the other would shift every stored value against its name.
        values.SetMin(row.nMin);
        SetChoices(values, row.lpChoices);
    }

    cVector<std::string> m_vCharaFlags, m_vSystemFlags;
};

// Shares the control IDs of the flag dialog. No list depends on another control here, so the
// bindings suffice and no handler is overridden. The subjects come from SubjectNames(false),
// unlike in the two dialogs that can test the system.
class cStateCondDlg final : public cCondEditDlg {
public:
    cStateCondDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context, cWindowList* lpWindows,
                  cCtrlListBase* lpOwnerList)
        : cCondEditDlg(wTemplate, lpParent, context, lpWindows, lpOwnerList)
    {
        Bind(m_vCombo8, IDC_FLAG_SUBJECT, &m_cCond.m_cSubject, &SubjectNames(false), 0);
        Bind(m_vCombo8, IDC_FLAG_ROW, &m_cCond.m_cStatus, &CharaStateNames, 0);
        Bind(m_vCombo8, IDC_FLAG_COMPARE, &m_cCond.m_cCompare, &IfNames, 0);
    }
};

} // namespace

// This and the two functions below return the base type, which keeps the concrete dialog classes
// private to the unnamed namespace.
cCondEditDlg* MakeStatusCondDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context,
                                cWindowList* lpWindows, cCtrlListBase* lpOwnerList)
{
    return NewCondDlg<cStatusCondDlg>(wTemplate, lpParent, context, lpWindows, lpOwnerList);
}

cCondEditDlg* MakeFlagCondDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context,
                              cWindowList* lpWindows, cCtrlListBase* lpOwnerList)
{
    return NewCondDlg<cFlagCondDlg>(wTemplate, lpParent, context, lpWindows, lpOwnerList);
}

cCondEditDlg* MakeStateCondDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context,
                               cWindowList* lpWindows, cCtrlListBase* lpOwnerList)
{
    return NewCondDlg<cStateCondDlg>(wTemplate, lpParent, context, lpWindows, lpOwnerList);
}
