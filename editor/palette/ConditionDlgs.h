// Editing one condition of a condition list: the chooser "条件" (one button per kind), which opens
// the dialog of the condition's kind at once for an existing condition, and the seven condition
// dialogs. A dialog edits a copy of the condition and writes it back on OK; cancelled, the
// condition keeps every field and its kind.
#pragma once
#include "core/ui/RecordDlg.h"
#include "editor/controls/Combo.h"
#include "editor/controls/EditVal.h"
#include "editor/controls/List.h"
#include "model/EdCondition.h"
#include <new>
#include <type_traits>

// What a condition list hands the chooser: the condition (edited in place in the list), whether
// the list has just inserted it, and whether the distance condition is offered whatever the
// palette kind (the flow page).
struct CondEditContext {
    cEdCondition* m_lpCond = nullptr;
    int           m_bNew = 0;
    int           m_bDistance = 0;
};

class cConditionDlg final : public cDlg {
public:
    cConditionDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, CondEditContext* lpContext,
                  cWindowList* lpWindows, cCtrlListBase* lpOwnerList, int nItemMode);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    CondEditContext   m_cContext;
    cCtrlListBase*    m_lpOwnerList;
    cVector<cgButton> m_vKind;
};

// Opens the chooser on the current condition of a list (new: the list has just inserted it);
// nonzero after OK. A new condition that is cancelled is taken out of the list again.
int EditConditionRow(cCtrlList<cEdCondition>& list, cConditionDlg*& lpSlot, bool bNew, bool bDistance);

// The base of the seven dialogs: a copy of the condition bound to the controls, OK writes it back.
class cCondEditDlg : public cRecordDlg {
public:
    cCondEditDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context, cWindowList* lpWindows,
                 cCtrlListBase* lpOwnerList);

protected:
    void StoreRecord() override         { *m_cContext.m_lpCond = m_cCond; }
    // Renames the variable of a scope chosen in a combo: the new name goes into the name table
    // and the combo's choices; the common names are saved at once when asked.
    void RenameVariable(int nScope, int nNumber, cCtrlCombo<int16_t>& combo, cVector<std::string>& names,
                        bool bSaveCommon);

    CondEditContext              m_cContext;
    cEdCondition                 m_cCond;
    cVector<cgButton>            m_vButton;
    cVector<cgCombo<uint8_t>>    m_vCombo8;
    cVector<cgCombo<int16_t>>    m_vCombo16;
    cVector<cgEditVal<int32_t>>  m_vEdit;
    cVector<cgCheck<uint8_t>>    m_vCheck;
};

// Renames variable nNumber of a scope chosen in a combo (none chosen: a beep): the new name goes
// into the name table and the combo's choices; the common names are saved at once when asked,
// a stage's rename marks the stage changed.
// True when renamed; the combo's choices are then to be refilled.
bool RenameVariable(cDlg* lpOwner, int nScope, int nNumber, cCtrl& combo, cVector<std::string>& names,
                    bool bSaveCommon);
// The same with the combo refilled (any value type).
template<class T>
void RenameVariable(cDlg* lpOwner, int nScope, int nNumber, cCtrlCombo<T>& combo, cVector<std::string>& names,
                    bool bSaveCommon)
{
    if (RenameVariable(lpOwner, nScope, nNumber, (cCtrl&)combo, names, bSaveCommon)) combo.Refill();
}

// Gives a combo box other choices and shows its field among them.
template<class T, class Choices>
void SetChoices(cCtrlCombo<T>& combo, Choices* lpChoices)
{
    if constexpr (std::is_same<Choices, const ChoiceList>::value) combo.SetChoiceArray(lpChoices);
    else combo.SetChoiceList(lpChoices);
    combo.DataToCtrl();
}

template<class D>
cCondEditDlg* NewCondDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context, cWindowList* lpWindows,
                         cCtrlListBase* lpOwnerList)
{
    return new (std::nothrow) D(wTemplate, lpParent, context, lpWindows, lpOwnerList);
}

// The dialog of a condition kind (1 .. 7) as the chooser opens it; null for any other kind.
cCondEditDlg* MakeConditionDlg(int nKind, cWindow* lpParent, const CondEditContext& context, cWindowList* lpWindows,
                               cCtrlListBase* lpOwnerList);
// The three status condition dialogs (StatusCondDlgs.cpp).
cCondEditDlg* MakeStatusCondDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context,
                                cWindowList* lpWindows, cCtrlListBase* lpOwnerList);
cCondEditDlg* MakeFlagCondDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context,
                              cWindowList* lpWindows, cCtrlListBase* lpOwnerList);
cCondEditDlg* MakeStateCondDlg(WORD wTemplate, cWindow* lpParent, const CondEditContext& context,
                               cWindowList* lpWindows, cCtrlListBase* lpOwnerList);
