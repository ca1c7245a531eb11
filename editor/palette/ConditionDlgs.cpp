// The condition chooser, the base of the condition dialogs and the dialogs of the variable and
// distance conditions.
#include "editor/palette/ConditionDlgs.h"
#include "editor/shared/StageEdit.h"
#include "editor/palette/ConditionText.h"
#include "editor/shared/InputDlg.h"
#include "editor/palette/PaletteIds.h"
#include "model/EditorGlobals.h"
#include "model/FlowChoices.h"
#include "model/ProjectPaths.h"

// Chooser ----------------------------------------------------------------------------------------

cConditionDlg::cConditionDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, CondEditContext* lpContext,
                             cWindowList* lpWindows, cCtrlListBase* lpOwnerList, int nItemMode)
    : cDlg(wTemplate, lpParent, dwHostKind, lpWindows, lpOwnerList, nItemMode), m_cContext(*lpContext),
      m_lpOwnerList(lpOwnerList)
{
    // Buttons are bound in kind order starting at kind 1, so the button of a kind stands at index
    // kind - 1 of m_vKind. OnInitDialog indexes the vector that way, and the control ids must run
    // on from IDC_COND_KIND_0 without a gap.
    for (int kind = COND_COMMON_VAR; kind < COND_KIND_COUNT; ++kind) Bind(m_vKind, IDC_COND_KIND_0 + kind);
}

void cConditionDlg::OnInitDialog(WPARAM wParam, LPARAM lParam)
{
    InitBound(wParam, lParam);
    for (int kind = COND_COMMON_VAR; kind < COND_KIND_COUNT; ++kind)
        m_vKind.At(kind - 1).m_Ctrl.SetText(CondKindNames.Text(kind));
    // The distance button works only if the caller asked for it through the context or characters
    // are the palette kind being edited. Otherwise it stays visible but disabled.
    if (!m_cContext.m_bDistance && StageEdit.m_nPaletteKind != KIND_CHARA)
        m_vKind.At(COND_DISTANCE - 1).m_Ctrl.Enable(0);
    DataToCtrls();
    // An existing condition goes straight to the dialog of its kind; the chooser never shows.
    int kind = m_cContext.m_lpCond->m_cKind;
    // The command is sent to the dialog and not to the button, so a distance condition still opens
    // where its button is disabled. SendMessageA waits for the answer: the dialog of the kind has
    // already run and End has been called when the next line is reached. A condition whose kind is
    // out of range leaves the chooser open for a new choice.
    if (!m_cContext.m_bNew && kind > COND_NONE && kind < COND_KIND_COUNT)
        SendMessageA(m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_COND_KIND_0 + kind, BN_CLICKED), 0);
    m_bInitialised = 1;
}

void cConditionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CommandToCtrls(wParam, lParam);
    // The subtraction is done in int, so an id below the button range gives a negative kind and is
    // dropped by the next test together with ids above the range.
    int kind = LOWORD(wParam) - IDC_COND_KIND_0;
    if (kind <= COND_NONE || kind >= COND_KIND_COUNT || HIWORD(wParam) != BN_CLICKED) return;
    cEdCondition& cond = *m_cContext.m_lpCond;
    uint8_t previous = cond.m_cKind;
    // The kind has to be written before the dialog is made, because cCondEditDlg copies the
    // condition in its constructor and StoreRecord writes that whole copy back. Set later, the
    // kind would be overwritten on OK by the previous one.
    cond.m_cKind = (uint8_t)kind;
    int result = 0;
    if (cCondEditDlg* lpDlg = MakeConditionDlg(kind, this, m_cContext, m_lpWindowList, m_lpOwnerList)) {
        result = (int)lpDlg->DoModal(0);
        SafeDelete(lpDlg);
    }
    // Only the kind needs restoring, since the other fields were edited in the dialog's own copy.
    // A result of 0 also covers the case that no dialog could be made.
    if (!result) cond.m_cKind = previous;
    // The chooser closes with the result of the inner dialog, so cancelling there cancels the
    // chooser too and does not return to the buttons.
    End(result);
}

LRESULT cConditionDlg::OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = cDlg::OnMessage(hWnd, msg, wParam, lParam);
    // A nonzero result of the base handling, whatever the message was, makes the parent redraw its
    // list so that the row shows the edited condition.
    if (result && m_lpParentClass) m_lpParentClass->RedrawList();
    return result;
}

int EditConditionRow(cCtrlList<cEdCondition>& list, cConditionDlg*& lpSlot, bool bNew, bool bDistance)
{
    // The context holds the address of the list's own element, so the list must not move or remove
    // its rows while the chooser is open. Whether the row is new is taken from EditListRow's
    // argument; only bDistance is captured.
    return EditListRow(list, lpSlot, IDD_COND_CHOOSER, bNew, [bDistance](cEdCondition& cond, bool bNewCond) {
        CondEditContext context;
        context.m_lpCond = &cond;
        context.m_bNew = bNewCond;
        context.m_bDistance = bDistance;
        return context;
    });
}

// Base -------------------------------------------------------------------------------------------

cCondEditDlg::cCondEditDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context, cWindowList* lpWindows,
                           cCtrlListBase* lpOwnerList)
    : cRecordDlg(wTemplate, lpParent, 1, lpWindows, lpOwnerList, 1), m_cContext(context), m_cCond(*context.m_lpCond)
{
}

// The leading :: is needed because this member hides the free functions of the same name. With a
// typed combo the call picks the template overload, which refills the combo after a successful
// rename.
void cCondEditDlg::RenameVariable(int nScope, int nNumber, cCtrlCombo<int16_t>& combo, cVector<std::string>& names,
                                  bool bSaveCommon)
{
    ::RenameVariable(this, nScope, nNumber, combo, names, bSaveCommon);
}

bool RenameVariable(cDlg* lpOwner, int nScope, int nNumber, cCtrl& combo, cVector<std::string>& names,
                    bool bSaveCommon)
{
    cVector<cEdValInfo>& table = nScope == SCOPE_STAGE ? Stage.m_vValInfo : GValInfo;
    // Number 0 is not a variable that can be renamed, and callers pass it when the combo has no
    // selection. With a table of 100 entries, 1 to 99 are accepted.
    if (nNumber <= 0 || nNumber >= table.Count()) {
        MessageBeep(0);
        return false;
    }
    // The input works directly on the string in the table. If it is cancelled, the function leaves
    // before the names are rebuilt or anything is marked or saved.
    if (!InputString(lpOwner, &table[(size_t)nNumber].m_strName, 12, 1, "変数名の入力", &combo, 0)) return false;
    MakeVariableList(names, nScope);
    // The stage's names are saved with the stage: the rename asks for that save.
    if (nScope == SCOPE_STAGE) StageEdit.m_bStageChanged = 1;
    // A failed save is only reported. The name in memory has changed by then, so the result is
    // still true and the caller refills its combo.
    if (bSaveCommon && !SaveList(GValInfo, ProjectPaths[PATH_VAL_INFO]))
        ErrorBoxF("%s の保存に失敗！", ProjectPaths[PATH_VAL_INFO]);
    return true;
}

// The variable and distance conditions -------------------------------------------------------------

namespace {

// 196 "コモン変数条件" and 197 "ステージ変数条件": a variable compared with a value; "_" renames the
// chosen variable (the common names are saved at once).
class cVarCondDlg final : public cCondEditDlg {
public:
    // One class serves both scopes and tells them apart by the template id. The scope is set in
    // the initializer list because the body already needs it for the names and for VarId.
    cVarCondDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context, cWindowList* lpWindows,
                cCtrlListBase* lpOwnerList)
        : cCondEditDlg(wTemplate, lpParent, context, lpWindows, lpOwnerList),
          m_nScope(wTemplate == IDD_COND_STAGE_VAR ? SCOPE_STAGE : SCOPE_COMMON)
    {
        // Variable numbers start at 1, so a new condition begins with the first entry of the
        // combo.
        if (context.m_bNew) m_cCond.m_sVar = 1;
        MakeVariableList(m_vNames, m_nScope);
        Bind(m_vCombo16, VarId(), &m_cCond.m_sVar, &m_vNames, 1);
        Bind(m_vButton, IDC_COND_RENAME);
        Bind(m_vEdit, IDC_COND_VALUE, &m_cCond.m_nValue, -999999, 999999, IDC_COND_VALUE_SPIN);
        Bind(m_vCombo8, IDC_COND_COMPARE, &m_cCond.m_cCompare, &CompareNames, 0);
    }

protected:
    bool OnOwnCommand(WPARAM wParam) override
    {
        if (LOWORD(wParam) != IDC_COND_RENAME || HIWORD(wParam) != BN_CLICKED) return false;
        cCtrlCombo<int16_t>& combo = m_vCombo16.At(0).m_Ctrl;
        // Without a selection 0 is passed on, which RenameVariable answers with a beep. The last
        // argument is true for the common scope only; a stage name waits for the stage to be
        // saved.
        RenameVariable(m_nScope, combo.GetCurPos() < 0 ? 0 : combo.GetCurData(), combo, m_vNames, m_nScope == SCOPE_COMMON);
        return true;
    }

private:
    WORD VarId() const                  { return m_nScope == SCOPE_STAGE ? IDC_COND_STAGE_VAR : IDC_COND_COMMON_VAR; }

    int                  m_nScope;
    // The combo is given the address of this vector, so it has to live as long as the dialog and
    // is rebuilt in place after a rename.
    cVector<std::string> m_vNames;
};

// 218 "キャラ変数条件".
class cCharaValCondDlg final : public cCondEditDlg {
public:
    cCharaValCondDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context, cWindowList* lpWindows,
                     cCtrlListBase* lpOwnerList)
        : cCondEditDlg(wTemplate, lpParent, context, lpWindows, lpOwnerList)
    {
        if (context.m_bNew) m_cCond.m_sVar = 1;
        Bind(m_vCombo16, IDC_COND_CHARA_VAR, &m_cCond.m_sVar, &CharaVarNames, 1);
        Bind(m_vEdit, IDC_COND_VALUE, &m_cCond.m_nValue, -999999, 999999, IDC_COND_VALUE_SPIN);
        Bind(m_vCombo8, IDC_COND_COMPARE, &m_cCond.m_cCompare, &CompareNames, 0);
    }
};

// 219 "距離条件": the distance to the player on an axis, in half blocks.
class cDistanceCondDlg final : public cCondEditDlg {
public:
    cDistanceCondDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context, cWindowList* lpWindows,
                     cCtrlListBase* lpOwnerList)
        : cCondEditDlg(wTemplate, lpParent, context, lpWindows, lpOwnerList)
    {
        // A new condition starts at 10 half blocks, which is 5 blocks; the field's limit of 40 is
        // 20 blocks.
        if (context.m_bNew) m_cCond.m_nValue = 10;
        Bind(m_vCombo8, IDC_COND_AXIS, &m_cCond.m_cAxis, &DistanceAxisNames, 0);
        Bind(m_vEdit, IDC_COND_DISTANCE, &m_cCond.m_nValue, 0, 40, IDC_COND_DISTANCE_SPIN);
        // Here m_cCompare is an index into DistanceRangeNames, not CompareNames. FormatCondition
        // reads it the same way for this kind, so the two must change together.
        Bind(m_vCombo8, IDC_COND_COMPARE, &m_cCond.m_cCompare, &DistanceRangeNames, 0);
    }
};

using MakeFn = cCondEditDlg* (*)(WORD, cWindow*, const CondEditContext&, cWindowList*, cCtrlListBase*);

// The table is indexed by kind, so its rows must keep the order of the kind constants. Row 0 has
// no maker and is never called, because MakeConditionDlg turns that kind away first.
struct CondDialogRow {
    WORD   wTemplate;
    MakeFn lpMake;
};

// By condition kind.
const CondDialogRow CondDialogTable[COND_KIND_COUNT] = {
    { 0, nullptr },
    { IDD_COND_COMMON_VAR, NewCondDlg<cVarCondDlg> },
    { IDD_COND_STAGE_VAR, NewCondDlg<cVarCondDlg> },
    { IDD_COND_CHARA_VAR, NewCondDlg<cCharaValCondDlg> },
    { IDD_COND_STATUS, MakeStatusCondDlg },
    { IDD_COND_FLAG, MakeFlagCondDlg },
    { IDD_COND_STATE, MakeStateCondDlg },
    { IDD_COND_DISTANCE, NewCondDlg<cDistanceCondDlg> },
};

} // namespace

cCondEditDlg* MakeConditionDlg(int nKind, cWindow* lpParent, const CondEditContext& context, cWindowList* lpWindows,
                               cCtrlListBase* lpOwnerList)
{
    if (nKind <= COND_NONE || nKind >= COND_KIND_COUNT) return nullptr;
    const CondDialogRow& row = CondDialogTable[nKind];
    cCondEditDlg* lpDlg = row.lpMake(row.wTemplate, lpParent, context, lpWindows, lpOwnerList);
    // The makers built on NewCondDlg allocate with std::nothrow, so a failed allocation arrives
    // here as null and not as an exception. The caller owns the dialog and deletes it, as the
    // chooser does after DoModal.
    if (!lpDlg) OutOfMemory();
    return lpDlg;
}
