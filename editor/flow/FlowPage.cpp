// The flow page of the character sheet.
#include "editor/flow/FlowPage.h"
#include "editor/controls/FlowLists.h"
#include "editor/flow/CommandText.h"
#include "editor/flow/FlowIds.h"
#include "editor/palette/ConditionText.h"
#include "model/EdChara.h"
#include "model/FlowChoices.h"

namespace {

// The page's one inherit box: the flows.
const cInheritRow FLOW_ROWS[] = { { IDC_FLOW_INHERIT, { 0 } } };

// The controls an inherited flow list disables.
const WORD FLOW_INHERIT_IDS[] = {
    IDC_FLOW_INSERT, IDC_FLOW_DELETE, IDC_FLOW_LIST, IDC_FLOW_TRIGGER, IDC_FLOW_GROUP, IDC_FLOW_ID, IDC_FLOW_TEST_ONLY,
    IDC_FLOW_COND_INSERT, IDC_FLOW_COND_EDIT, IDC_FLOW_COND_DELETE, IDC_FLOW_COND_LIST, IDC_FLOW_COND_MODE,
    IDC_FLOW_COND_LATCH, IDC_FLOW_KEY_INSERT, IDC_FLOW_KEY_EDIT, IDC_FLOW_KEY_DELETE, IDC_FLOW_KEY_LIST,
    IDC_FLOW_KEY_EASE, IDC_FLOW_HOLD_REPEAT, IDC_FLOW_CMD_INSERT, IDC_FLOW_CMD_EDIT, IDC_FLOW_CMD_DELETE, IDC_FLOW_CMD_LIST,
};

// OnTrigger compares these with the trigger combo's data, so they must stay equal to the values
// that FlowTriggerNames gives these triggers.
const int TRIGGER_ALWAYS = 0, TRIGGER_DEATH = 3, TRIGGER_BEFORE_START = 18;

// A button can send other notices, such as focus changes, under the same ID; the code in the high
// word tells a click from them.
bool IsClick(WPARAM wParam) { return HIWORD(wParam) == BN_CLICKED; }

} // namespace

// A flow with 3 commands starts with "×3"; the group and the ID appear as their choice texts, not
// as numbers.
void FormatFlowRow(std::string& text, int, cEdFlow* lpFlow)
{
    FormatString(text, "×%d %s %s", lpFlow->m_vCommand.Count(), FlowGroupNames.Text(lpFlow->m_nGroup),
                 FlowIdNames.Text(lpFlow->m_nId));
}

// m_lpItemFlows stays null here, which is what makes IsItemMode() false for a page of the sheet.
cFlowPage::cFlowPage(cEntrySheetBase* lpSheet, int nIndex, cVector<cEdChara>* lpList)
    : cEntryLaterPage<cEdChara>(IDD_FLOW_PAGE, lpSheet, nIndex, lpList)
{
    BindControls();
}

// Item mode has no sheet and no character list, so a blank character in m_cWork carries a copy of
// the flows and the same bindings serve both modes. The caller's vector must outlive the dialog,
// since OK writes to it; until then it stays unchanged.
cFlowPage::cFlowPage(cWindow* lpOwner, cVector<cEdFlow>* lpItemFlows, int nFixedId)
    : cEntryLaterPage<cEdChara>(IDD_ITEM_FLOWS, nullptr, 0, nullptr), m_lpItemFlows(lpItemFlows), m_nFixedId(nFixedId)
{
    Setup(IDD_ITEM_FLOWS, lpOwner, 1, &g_WindowList);
    m_cWork = cEdChara();
    m_cWork.m_vFlow.Assign(*lpItemFlows);
    // The flows have to be in m_cWork by now: CompleteWork adds a default flow when it finds none.
    // FixIds follows so that this default flow gets the fixed ID too.
    BindControls();
    FixIds();
}

// The flows that a flow change hands over under a fixed ID all carry it, the ones inserted here too.
void cFlowPage::FixIds()
{
    // 0 means that no ID is fixed, and the flows then keep their own.
    if (m_nFixedId)
        for (cEdFlow& flow : m_cWork.m_vFlow) flow.m_nId = (uint8_t)m_nFixedId;
}

void cFlowPage::CompleteWork()
{
    // Only an empty list changes, so repeated calls add nothing more. The one flow gives
    // SelectFirstRows a row 0 to choose.
    if (m_cWork.m_vFlow.empty()) m_cWork.m_vFlow.push_back(cEdFlow());
}

// The controls are bound to addresses inside m_cWork and m_cFlow. Choosing another flow therefore
// changes the contents of m_cFlow and needs no new binding.
void cFlowPage::BindControls()
{
    CompleteWork();
    // The flow list first: its buffer is what the other controls show.
    BindFlowList(*this, m_cgFlows, FLOWLIST_FLOWS, IDC_FLOW_LIST, &m_cWork.m_vFlow, &m_vFlows, &m_cFlow, FormatFlowRow);
    // The inner lists get no source vector and no working copy, unlike the flow list: they edit
    // the vectors of m_cFlow directly. That is why their changes need Flows().Apply() afterwards.
    BindFlowList(*this, m_cgConds, FLOWLIST_FLOW_CONDITIONS, IDC_FLOW_COND_LIST, nullptr, &m_cFlow.m_vCondition, nullptr,
                 FormatConditionRow);
    BindFlowList(*this, m_cgKeyConds, FLOWLIST_KEY_CONDITIONS, IDC_FLOW_KEY_LIST, nullptr, &m_cFlow.m_vKeyCond, nullptr,
                 FormatKeyCondRow);
    BindFlowList(*this, m_cgCommands, FLOWLIST_FLOW_COMMANDS, IDC_FLOW_CMD_LIST, nullptr, &m_cFlow.m_vCommand, nullptr,
                 FormatCommandRow);
    BindInherit(FLOW_ROWS, 1, &m_cWork.m_bbInherit[CHARA_INHERIT_FLOWS]);
    Bind(m_vCombo8, IDC_FLOW_ID, &m_cFlow.m_nId, &FlowIdNames, 0);
    Bind(m_vCombo8, IDC_FLOW_TRIGGER, &m_cFlow.m_nTrigger, &FlowTriggerNames, 0);
    Bind(m_vCombo8, IDC_FLOW_GROUP, &m_cFlow.m_nGroup, &FlowGroupNames, 0);
    Bind(m_vCheck, IDC_FLOW_TEST_ONLY, &m_cFlow.m_bTestPlayOnly);
    Bind(m_vCombo8, IDC_FLOW_COND_MODE, &m_cFlow.m_nCondMode, &CondCombineNames, 0);
    Bind(m_vCheck, IDC_FLOW_COND_LATCH, &m_cFlow.m_bCondLatch);
    Bind(m_vEditU8, IDC_FLOW_KEY_EASE, &m_cFlow.m_nKeyEase, (uint8_t)0, (uint8_t)10, IDC_FLOW_KEY_EASE_SPIN);
    Bind(m_vCheck, IDC_FLOW_HOLD_REPEAT, &m_cFlow.m_bHoldRepeat);
    for (WORD wId : { IDC_FLOW_INSERT, IDC_FLOW_DELETE, IDC_FLOW_COND_INSERT, IDC_FLOW_COND_EDIT, IDC_FLOW_COND_DELETE,
                      IDC_FLOW_KEY_INSERT, IDC_FLOW_KEY_EDIT, IDC_FLOW_KEY_DELETE, IDC_FLOW_CMD_INSERT, IDC_FLOW_CMD_EDIT,
                      IDC_FLOW_CMD_DELETE })
        Bind(m_vButton, wId);
    Bind(m_vStatic, IDC_FLOW_NOTE);
    BindList(m_cgPreview, IDC_PREVIEW, 32, 32);
    AddHandler(CTRL_COMBO, IDC_FLOW_TRIGGER, &cFlowPage::OnTrigger);
}

// Both modes share this setup and differ in the controls hidden. Item mode has no neighbouring
// character to browse to, none to preview and nothing to inherit; on the sheet, the page's OK and
// Cancel have no function.
void cFlowPage::InitPage()
{
    SetFlowListKeys(Flows(), FLOWLIST_FLOWS);
    SetFlowListKeys(Conds(), FLOWLIST_FLOW_CONDITIONS);
    SetFlowListKeys(KeyConds(), FLOWLIST_KEY_CONDITIONS);
    SetFlowListKeys(Commands(), FLOWLIST_FLOW_COMMANDS);
    if (IsItemMode()) {
        for (WORD wId : { IDC_PREV, IDC_NEXT, IDC_NO_LABEL, IDC_PREVIEW, IDC_FLOW_INHERIT }) ShowId(wId, 0);
    } else {
        for (WORD wId : { IDC_OK, IDC_CANCEL }) ShowId(wId, 0);
    }
    SelectFirstRows();
}

// The flow is chosen first because the inner lists show the vectors of m_cFlow; filled earlier,
// they would show the previous flow's rows.
void cFlowPage::SelectFirstRows()
{
    Flows().SelectOnly(0, 1);
    for (cCtrlListBase* lpList : std::initializer_list<cCtrlListBase*>{ &Conds(), &KeyConds(), &Commands() }) {
        lpList->Fill();
        lpList->SelectOnly(0, 1);
    }
}

// Another character brings other flows, so the selection returns to the first rows before the
// controls are filled from m_cFlow.
void cFlowPage::AfterBrowse()
{
    SelectFirstRows();
    ShowFlow();
    cEntryLaterPage<cEdChara>::AfterBrowse();
}

// The order matters: the loop enables or disables the whole set, then a fixed ID takes its combo
// out again, and OnTrigger comes last because it may disable the group that the loop has just
// enabled.
void cFlowPage::UpdateRows()
{
    cEntryLaterPage<cEdChara>::UpdateRows();
    int bOwn = !IsBoxChecked(0);
    for (WORD wId : FLOW_INHERIT_IDS) EnableId(wId, bOwn);
    if (m_nFixedId) EnableId(IDC_FLOW_ID, 0);
    OnTrigger();
}

void cFlowPage::OnTrigger()
{
    // Without a window there are no controls to read or set.
    if (!m_hWnd) return;
    cCtrlCombo<uint8_t>& trigger = FindCtrl(m_vCombo8, IDC_FLOW_TRIGGER)->m_Ctrl;
    // The combo's own choice comes first, so the note follows what is shown; with nothing chosen
    // the position is negative and the buffer's trigger is used.
    int value = trigger.GetCurPos() < 0 ? m_cFlow.m_nTrigger : trigger.GetCurData();
    // A blank instead of a note wipes the text of the trigger chosen before.
    const char* lpNote = " ";
    if (value == TRIGGER_DEATH) lpNote = "※実行時間0の並列実行コマンド（P-0）のみ実行可";
    else if (value == TRIGGER_BEFORE_START) lpNote = "※移動・アクション系以外の並列実行コマンド（P-）のみ実行可";
    FindCtrl(m_vStatic, IDC_FLOW_NOTE)->m_Ctrl.SetText(lpNote);
    // With inherited flows UpdateRows has disabled the group already; going on could enable it
    // again or change its value.
    if (IsBoxChecked(0)) return;
    // Only a flow that always runs has a group.
    if (value != TRIGGER_ALWAYS) FindCtrl(m_vCombo8, IDC_FLOW_GROUP)->m_Ctrl.SetCurData(0);
    // Changing the trigger from 0 to 3 sets the group to 0 and disables it. Changing back to 0
    // enables it, but the earlier group does not return.
    EnableId(IDC_FLOW_GROUP, value == TRIGGER_ALWAYS);
}

void cFlowPage::ShowFlow()
{
    // The flow list is left out because it is the source of the flow being shown. The handlers run
    // once after the fill, so the note and the group's state match the new flow.
    Quietly([this] { DataToCtrlsExcept(&Flows()); });
    RunChangeHandlers();
}

void cFlowPage::EditCondition(bool bNew)
{
    // The edit reaches only m_cFlow, and Apply carries it into the flow list's working copy. After
    // an insert Apply runs whatever the dialog returns; a cancelled edit of an existing row skips
    // it.
    if (EditConditionRow(Conds(), m_lpChooser, bNew, true) || bNew) Flows().Apply();
}

void cFlowPage::EditKeyCond(bool bNew)
{
    // The lambda gives the dialog the address of the record to edit and whether it is new.
    int result = EditListRow(KeyConds(), m_lpKeyCondDlg, IDD_KEY_COND, bNew, [](cEdKeyCond& keyCond, bool bNewKey) {
        KeyCondEditContext context;
        context.m_lpKeyCond = &keyCond;
        context.m_bNew = bNewKey;
        return context;
    });
    if (result || bNew) Flows().Apply();
}

void cFlowPage::EditCommand(bool bNew)
{
    if (EditCommandRow(Commands(), m_lpPicker, bNew) || bNew) Flows().Apply();
}

// Returns true only where OK or Cancel has ended the dialog. The other cases return false even
// after acting, and the paste cases depend on it: they only note the count before the list itself
// pastes.
bool cFlowPage::OnPageCommand(WPARAM wParam)
{
    WORD wId = LOWORD(wParam), code = HIWORD(wParam);
    switch (wId) {
    case ID_LIST1_PASTE:
    case IDM_LIST1_PASTE:
        m_nCountBeforePaste = m_vFlows.Count();
        break;
    case ID_LIST4_PASTE:
    case IDM_LIST4_PASTE:
        m_nCountBeforePaste = m_cFlow.m_vCommand.Count();
        break;
    case IDC_OK:
        if (!IsItemMode() || !IsClick(wParam)) break;
        // Values still in the controls are collected first, then the fixed ID is stamped on all
        // flows, and only then is the caller's vector replaced. Another order would lose the last
        // entries or hand over flows with other IDs.
        CtrlsToData();
        FixIds();
        m_lpItemFlows->Assign(m_cWork.m_vFlow);
        End(1);
        return true;
    case IDC_CANCEL:
        if (!IsItemMode() || !IsClick(wParam)) break;
        // The caller's flows were never touched, so ending with 0 is all that cancelling takes.
        End(0);
        return true;
    case IDC_FLOW_INSERT:
        // Inserting or deleting can change which flow is chosen, so the other controls are filled
        // again, but only if the list reports success.
        if (IsClick(wParam) && Flows().Insert()) ShowFlow();
        break;
    case IDC_FLOW_DELETE:
        if (IsClick(wParam) && Flows().Delete(-1, 0)) ShowFlow();
        break;
    case IDC_FLOW_COND_LIST:
        if (code == LBN_DBLCLK) EditCondition(false);
        break;
    case IDC_FLOW_COND_EDIT:
        if (IsClick(wParam)) EditCondition(false);
        break;
    case IDC_FLOW_COND_INSERT:
        if (IsClick(wParam)) EditCondition(true);
        break;
    case ID_LIST2_INSERT:
    case IDM_LIST2_INSERT:
        // No IsClick test here: a command from an accelerator has 1 in its high word and would
        // fail it.
        EditCondition(true);
        break;
    case IDC_FLOW_COND_DELETE:
        if (IsClick(wParam) && Conds().Delete(-1, 0)) Flows().Apply();
        break;
    case IDC_FLOW_KEY_LIST:
        if (code == LBN_DBLCLK) EditKeyCond(false);
        break;
    case IDC_FLOW_KEY_EDIT:
        if (IsClick(wParam)) EditKeyCond(false);
        break;
    case IDC_FLOW_KEY_INSERT:
        if (IsClick(wParam)) EditKeyCond(true);
        break;
    case ID_LIST3_INSERT:
    case IDM_LIST3_INSERT:
        EditKeyCond(true);
        break;
    case IDC_FLOW_KEY_DELETE:
        if (IsClick(wParam) && KeyConds().Delete(-1, 0)) Flows().Apply();
        break;
    case IDC_FLOW_CMD_LIST:
        if (code == LBN_DBLCLK) EditCommand(false);
        break;
    case IDC_FLOW_CMD_EDIT:
        if (IsClick(wParam)) EditCommand(false);
        break;
    case IDC_FLOW_CMD_INSERT:
        // A command goes in only while a row is selected; conditions and key conditions have no
        // such test.
        if (IsClick(wParam) && Commands().GetCurSel() >= 0) EditCommand(true);
        break;
    case ID_LIST4_INSERT:
    case IDM_LIST4_INSERT:
        if (Commands().GetCurSel() >= 0) EditCommand(true);
        break;
    case IDC_FLOW_CMD_DELETE:
        // Deleting asks for a valid index as well, not just for a click.
        if (IsClick(wParam) && Commands().GetCurIndex() >= 0 && Commands().Delete(-1, 0)) Flows().Apply();
        break;
    }
    return false;
}

// A list acted on its records: a flow chosen or pasted shows in the other controls, a change of an
// inner list goes into the chosen flow. Pasted records name only palette entries that exist.
void cFlowPage::AfterListCommand(WPARAM wParam)
{
    WORD wId = LOWORD(wParam);
    // These commands act on the flow list itself, so the buffer is shown again and nothing is
    // applied back.
    if (wId == IDC_FLOW_LIST || wId == ID_LIST1_PASTE || wId == IDM_LIST1_PASTE || wId == ID_LIST1_CUT ||
        wId == IDM_LIST1_CUT || wId == ID_LIST1_DELETE || wId == IDM_LIST1_DELETE) {
        int index = Flows().GetCurIndex();
        if ((wId == ID_LIST1_PASTE || wId == IDM_LIST1_PASTE) && index >= 0) {
            // With 4 flows before the paste and 6 after it, 2 records from the current index on
            // are checked. The buffer holds its own copy of the chosen flow and is checked too, or
            // a later Apply would put the unchecked values back.
            CheckPasted(m_vFlows, index, m_vFlows.Count() - m_nCountBeforePaste);
            CheckRecord(m_cFlow, true);
        }
        ShowFlow();
        return;
    }
    int index = Commands().GetCurIndex();
    if ((wId == ID_LIST4_PASTE || wId == IDM_LIST4_PASTE) && index >= 0) {
        // Pasted commands lie in the buffer itself, so one check is enough. The list is filled
        // again to show corrected rows, and the Apply below stores them in the flow.
        CheckPasted(m_cFlow.m_vCommand, index, m_cFlow.m_vCommand.Count() - m_nCountBeforePaste);
        m_cFlow.Validate();
        Commands().Fill();
    }
    Flows().Apply();
}

void cFlowPage::DrawPreview(WORD)
{
    // In item mode m_cWork is only a holder for the flows and has no character worth drawing.
    if (!IsItemMode()) DrawChara(m_cgPreview, m_cWork);
}

// A failed allocation returns 0, the same as Cancel, so the caller can take any 0 as flows left
// unchanged. The page is deleted only after DoModal has returned.
int EditItemFlows(cWindow* lpOwner, cVector<cEdFlow>& flows, int nFixedId)
{
    cFlowPage* lpPage = new (std::nothrow) cFlowPage(lpOwner, &flows, nFixedId);
    if (!lpPage) {
        OutOfMemory();
        return 0;
    }
    int result = (int)lpPage->DoModal(0);
    SafeDelete(lpPage);
    return result;
}
