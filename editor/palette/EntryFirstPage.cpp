// The first page of the entry sheets: palette link, name, appearance conditions, palette list copy
// and Apply.
#include "editor/palette/EntryFirstPage.h"
#include "editor/controls/FlowLists.h"
#include "editor/controls/NameList.h"
#include "editor/palette/ConditionText.h"
#include "model/EntryChoices.h"
#include "model/FlowChoices.h"

namespace {

const ChoiceList PARENT_PALETTE_OF_STAGE_ENTRY = { "継承しない", "コモンパレット" };
const ChoiceList PARENT_PALETTE_NONE = { "継承しない" };

} // namespace

const ChoiceList& ParentPaletteChoices()
{
    // The choices narrow with the target: a placed entry gets the full list, a stage entry may
    // inherit from the common palette only, and any other target from nothing.
    switch (g_nEditTarget) {
    case EDIT_PLACED:      return ParentPaletteNames;
    case EDIT_STAGE_ENTRY: return PARENT_PALETTE_OF_STAGE_ENTRY;
    }
    return PARENT_PALETTE_NONE;
}

template<class T>
cEntryFirstPage<T>::cEntryFirstPage(WORD wTemplate, cEntrySheetBase* lpSheet)
    : cEntryPage<T>(wTemplate, lpSheet, 0, nullptr)
{
    if (this->IsPaletteTarget()) {
        // The page works on its own copy of the palette list, and m_lpList points at that copy.
        // The real list stays as it was until OnApply assigns the copy back.
        m_vList.Assign(g_nEditTarget == EDIT_STAGE_ENTRY ? EntryTraits<T>::StageList() : EntryTraits<T>::CommonList());
        this->m_lpList = &m_vList;
    }
    BindFlowList(*this, m_cgCondList, FLOWLIST_PALETTE_CONDITIONS, IDC_COND_LIST, nullptr, &m_cWork.m_vCondition, nullptr,
                 FormatConditionRow);
    FillParentNames();
    this->Bind(this->m_vCombo8, IDC_PARENT_PALETTE, &m_cWork.m_nParentPalette, &ParentPaletteChoices(), 0);
    this->Bind(this->m_vCombo16, IDC_PARENT_ENTRY, &m_cWork.m_nParentNo, &m_vParentNames, 1);
    this->Bind(this->m_vText, IDC_NAME, &m_cWork.m_strName, 20, 1);
    this->Bind(this->m_vCombo8, IDC_COND_MODE, &m_cWork.m_nCondMode, &CondCombineNames, 0);
    this->Bind(this->m_vCheck, IDC_COND_LATCH, &m_cWork.m_bCondLatch);
    for (WORD wId : { IDC_COND_INSERT, IDC_COND_EDIT, IDC_COND_DELETE }) this->Bind(this->m_vButton, wId);
    this->AddHandler(CTRL_COMBO, IDC_PARENT_PALETTE, &cEntryFirstPage::OnParentPalette);
    this->AddHandler(CTRL_COMBO, IDC_PARENT_ENTRY, &cEntryFirstPage::OnParentEntry);
}

template<class T>
void cEntryFirstPage<T>::FillParentNames()
{
    // Without a parent palette there is no list, and the names are cleared so that those of the
    // previous palette do not linger in the combo.
    if (cVector<T>* lpList = PaletteListOf<T>(m_cWork.m_nParentPalette)) MakeNumberedList(m_vParentNames, *lpList);
    else m_vParentNames.clear();
}

template<class T>
void cEntryFirstPage<T>::BuildChoices()
{
    FillParentNames();
    // The names are rebuilt even while the page is hidden, but the combo is touched only when the
    // page is shown.
    if (this->IsShown()) SetChoices(FindCtrl(this->m_vCombo16, IDC_PARENT_ENTRY)->m_Ctrl, &m_vParentNames);
}

template<class T>
void cEntryFirstPage<T>::InitPage()
{
    SetFlowListKeys(CondList(), FLOWLIST_PALETTE_CONDITIONS);     // the page inserts itself
    CondList().SelectOnly(0, 1);
    // These two targets have no parent to inherit from, which matches the single choice
    // ParentPaletteChoices gives them.
    if (g_nEditTarget == EDIT_COMMON_ENTRY || g_nEditTarget == EDIT_PROJECT_DEFAULT)
        for (WORD wId : { IDC_PARENT_PALETTE, IDC_PARENT_ENTRY }) this->EnableId(wId, 0);
}

template<class T>
void cEntryFirstPage<T>::AfterBrowse()
{
    // The selection returns to the first condition, as in InitPage, before the base does its own
    // work after browsing.
    CondList().SelectOnly(0, 1);
    cEntryPage<T>::AfterBrowse();
}

// A parent palette enables the parent entry and the inherit boxes; "継承しない" clears every flag
// of the record (those of the other pages too) and gives the groups back to the entry.
template<class T>
void cEntryFirstPage<T>::OnParentPalette()
{
    cCtrlCombo<uint8_t>& palette = FindCtrl(this->m_vCombo8, IDC_PARENT_PALETTE)->m_Ctrl;
    // With nothing selected in the combo, the palette stored in the record decides which branch is
    // taken.
    int value = palette.GetCurPos() < 0 ? m_cWork.m_nParentPalette : palette.GetCurData();
    if (value == PALETTE_COMMON || value == PALETTE_STAGE) {
        this->EnableId(IDC_PARENT_ENTRY, 1);
        this->EnableInheritBoxes(1);
        // The palette must be stored before FillParentNames, which reads it from the record to
        // find the list of names.
        m_cWork.m_nParentPalette = (uint8_t)value;
        FillParentNames();
        cCtrlCombo<int16_t>& entry = FindCtrl(this->m_vCombo16, IDC_PARENT_ENTRY)->m_Ctrl;
        SetChoices(entry, &m_vParentNames);
        // If the stored entry number is not among the new names, nothing is selected and entry 1
        // is taken. With 12 names, a stored 40 becomes 1; an empty list stays without a selection.
        if (entry.GetCurPos() < 0 && m_vParentNames.Count()) entry.SetCurData(1);
    } else {
        this->EnableId(IDC_PARENT_ENTRY, 0);
        for (cgCheck<uint8_t>& box : this->m_vInherit) {
            box.m_Ctrl.SetCheck(0);
            box.m_Ctrl.Enable(0);
        }
        // The loop above reaches only the boxes on this page, so the record's flags are cleared as
        // a whole. Both are clear before the groups are enabled and the change handlers run.
        m_cWork.m_bbInherit.Fill(0);
        this->EnableInheritGroups();
        this->RunChangeHandlers(IDC_PARENT_PALETTE);
    }
    this->RefreshInherit();
    this->UpdateRows();
}

// True means the paste has been refused and the command is used up. False lets it take its normal
// way, which is also the answer for other commands, for another focused control and where distance
// conditions are accepted.
template<class T>
bool cEntryFirstPage<T>::RefusesPaste(WPARAM wParam)
{
    WORD wId = LOWORD(wParam);
    if ((wId != ID_LIST1_PASTE && wId != IDM_LIST1_PASTE) || AcceptsDistancePaste() || GetFocus() != CondList().GetHandle())
        return false;
    if (!CondList().TakeFromClipboard()) return false;
    // One distance condition refuses the whole paste: of three copied rows with one of that kind,
    // none is inserted.
    for (const cEdCondition& cond : CondList().Clipboard()) {
        if (cond.m_cKind != COND_DISTANCE) continue;
        ErrorBoxF("「距離条件」の貼り付けはできません！");
        return true;
    }
    return false;
}

template<class T>
bool cEntryFirstPage<T>::OnPageCommand(WPARAM wParam)
{
    // The paste test has to come before the normal handling, since returning true here is what
    // stops the rows from being inserted.
    if (RefusesPaste(wParam)) return true;
    WORD wId = LOWORD(wParam), code = HIWORD(wParam);
    switch (wId) {
    case IDC_COND_LIST:
        if (code == LBN_DBLCLK) EditConditionRow(CondList(), m_lpChooser, false, false);
        break;
    case IDC_COND_EDIT:
        if (code == BN_CLICKED) EditConditionRow(CondList(), m_lpChooser, false, false);
        break;
    case IDC_COND_INSERT:
        if (code == BN_CLICKED) EditConditionRow(CondList(), m_lpChooser, true, false);
        break;
    // These ids are taken without a look at the notification code, unlike the buttons, because
    // menu and shortcut commands do not carry BN_CLICKED as a click notification.
    case ID_LIST1_INSERT:
    case IDM_LIST1_INSERT:
        EditConditionRow(CondList(), m_lpChooser, true, false);
        break;
    case IDC_COND_DELETE:
        if (code == BN_CLICKED) CondList().Delete(-1, 0);
        break;
    }
    // False is returned even for the commands handled above, so only a refused paste is reported
    // as used up.
    return false;
}

// The sheet's page shown now hands its copy to the others; then this page's copy goes where the
// edit target says.
template<class T>
void cEntryFirstPage<T>::OnApply()
{
    this->m_lpSheet->RememberPage();
    // LeavePage must run before m_cWork is read below, or the last edits on the shown page would
    // be missing from the applied record.
    if (cEntryPageBase* lpCurrent = this->m_lpSheet->CurrentPage()) lpCurrent->LeavePage();
    T*& lpEdited = EntryTraits<T>::Edited();
    switch (g_nEditTarget) {
    case EDIT_PLACED:
        // The undo step is recorded before the write, while the stage still holds the old entry.
        if (g_lpStageWnd) g_lpStageWnd->RecordUndo(EntryTraits<T>::nLayer);
        if (lpEdited) *lpEdited = m_cWork;
        StageEdit.m_bStageChanged = 1;
        break;
    case EDIT_STAGE_ENTRY:
    case EDIT_COMMON_ENTRY: {
        int palette = g_nEditTarget == EDIT_STAGE_ENTRY ? PALETTE_STAGE : PALETTE_COMMON;
        // The edited entry goes into the page's copy first, then the whole copy replaces the
        // palette list. Other changes made in that copy are applied along with it.
        m_vList.At(StageEdit.m_nSelIndex) = m_cWork;
        PaletteListOf<T>(palette)->Assign(m_vList);
        // Resolving follows the assignment so that it works on the new palette contents. Only the
        // changed flag of the palette written is set, and that flag asks for the matching save.
        ResolveKind(EntryTraits<T>::nKind, palette);
        (palette == PALETTE_STAGE ? StageEdit.m_bStageChanged : StageEdit.m_bCommonChanged) = 1;
        break;
    }
    case EDIT_PROJECT_DEFAULT:
        // The project default is written straight to the edited record; no stage or common flag is
        // set for it here.
        if (lpEdited) *lpEdited = m_cWork;
        break;
    }
}

// The member bodies stand in this source file, so other sources can link only against the types
// instantiated here. A further entry type needs its own line.
template class cEntryFirstPage<cEdBlock>;
template class cEntryFirstPage<cEdChara>;
template class cEntryFirstPage<cEdItem>;
