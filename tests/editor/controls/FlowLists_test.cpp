// The flow page's four record lists (flows, and the conditions, key conditions and commands of
// the current flow) and a palette page's condition list, on the model's own records, driven by
// the commands a user's keys and menu choices send.
#include "editor/controls/EditVal.h"
#include "editor/controls/FlowLists.h"
#include "editor/controls/NameList.h"
#include "model/EdFlow.h"
#include "tests/editor/controls/ControlsTest.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

void FlowRow(std::string& text, int, cEdFlow* lpFlow)
{
    FormatString(text, "×%d %c", lpFlow->m_vCommand.Count(), 'A' + lpFlow->m_nId - 1);
}
void ConditionRow(std::string& text, int, cEdCondition* lpCondition) { FormatString(text, "if %d", lpCondition->m_nValue); }
void KeyRow(std::string& text, int, cEdKeyCond*) { text = "key"; }
void CommandRow(std::string& text, int, cEdCommand* lpCommand) { text = lpCommand->m_strText; }

cEdFlow Flow(int nId, std::initializer_list<const char*> commands, int nConditions = 0)
{
    cEdFlow flow;
    flow.m_nId = (uint8_t)nId;
    for (const char* text : commands) {
        flow.m_vCommand.emplace_back();
        flow.m_vCommand.back().m_strText = text;
    }
    for (int i = 0; i < nConditions; ++i) {
        flow.m_vCondition.emplace_back();
        flow.m_vCondition.back().m_nValue = i;
    }
    return flow;
}

Rows RowsOf(HWND hList)
{
    Rows rows;
    int count = (int)SendMessageA(hList, LB_GETCOUNT, 0, 0);
    for (int i = 0; i + 1 < count; ++i) {      // the trailing row left out
        char text[256] = {};
        SendMessageA(hList, LB_GETTEXT, i, (LPARAM)text);
        rows.push_back(text);
    }
    return rows;
}

// The flow page as its editor holds it: the flow list edits a working copy of the flows with the
// current flow as its buffer, the inner lists the buffer's vectors; after an inner list changed,
// the flow list takes the buffer back. OK stores the flows.
class cFlowPageDlg final : public cDlg {
public:
    explicit cFlowPageDlg(cVector<cEdFlow>* lpFlows) : cDlg(IDD_FLOW_PAGE, nullptr, 1, &g_WindowList)
    {
        BindFlowList(*this, m_cgFlows, FLOWLIST_FLOWS, IDC_FLOW_LIST, lpFlows, &m_vFlows, &m_cFlow, FlowRow);
        BindFlowList(*this, m_cgConditions, FLOWLIST_FLOW_CONDITIONS, IDC_FLOW_CONDS, nullptr, &m_cFlow.m_vCondition,
                     nullptr, ConditionRow);
        BindFlowList(*this, m_cgKeys, FLOWLIST_KEY_CONDITIONS, IDC_FLOW_KEYCONDS, nullptr, &m_cFlow.m_vKeyCond, nullptr,
                     KeyRow);
        BindFlowList(*this, m_cgCommands, FLOWLIST_FLOW_COMMANDS, IDC_FLOW_COMMANDS, nullptr, &m_cFlow.m_vCommand,
                     nullptr, CommandRow);
        Bind(m_vInherit, IDC_FLOW_INHERIT, &m_bInherit);
        Bind(m_vLabel, IDC_FLOW_LABEL);
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        InitBound(wParam, lParam);
        SetFlowListKeys(m_cgFlows.m_Ctrl, FLOWLIST_FLOWS);
        SetFlowListKeys(m_cgConditions.m_Ctrl, FLOWLIST_FLOW_CONDITIONS);
        SetFlowListKeys(m_cgKeys.m_Ctrl, FLOWLIST_KEY_CONDITIONS);
        SetFlowListKeys(m_cgCommands.m_Ctrl, FLOWLIST_FLOW_COMMANDS);
        FinishInit();
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        CommandToCtrls(wParam, lParam);
        cCtrl* lpActed = ListCommand(wParam);
        if (lpActed && lpActed != &m_cgFlows.m_Ctrl) m_cgFlows.m_Ctrl.Apply();
        if (LOWORD(wParam) == IDC_OK) {
            CtrlsToData();
            End(1);
            return;
        }
        FinishCommand(wParam);
    }

    cCtrlList<cEdFlow>& Flows()         { return m_cgFlows.m_Ctrl; }
    cCtrlList<cEdCondition>& Conditions() { return m_cgConditions.m_Ctrl; }
    cVector<cgStatic>& Labels()         { return m_vLabel; }
    cVector<cgCheck<uint8_t>>& Inherit() { return m_vInherit; }
    cVector<cEdFlow> m_vFlows;
    cEdFlow          m_cFlow;
    uint8_t          m_bInherit = 1;

private:
    cgList<cEdFlow>           m_cgFlows;
    cgList<cEdCondition>      m_cgConditions;
    cgList<cEdKeyCond>        m_cgKeys;
    cgList<cEdCommand>        m_cgCommands;
    cVector<cgCheck<uint8_t>> m_vInherit;
    cVector<cgStatic>         m_vLabel;
};

// A palette entry page's condition list.
class cPalettePageDlg final : public cDlg {
public:
    explicit cPalettePageDlg(cVector<cEdCondition>* lpConditions) : cDlg(IDD_PALETTE_PAGE, nullptr, 1, &g_WindowList)
    {
        BindFlowList(*this, m_cgConditions, FLOWLIST_PALETTE_CONDITIONS, IDC_PALETTE_CONDS, nullptr, lpConditions,
                     nullptr, ConditionRow);
    }
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override
    {
        InitBound(wParam, lParam);
        SetFlowListKeys(m_cgConditions.m_Ctrl, FLOWLIST_PALETTE_CONDITIONS);
        FinishInit();
    }

private:
    cgList<cEdCondition> m_cgConditions;
};

template<class D>
struct Opened {
    D*   lpDialog;
    HWND hDlg;
    template<class... A>
    explicit Opened(A&&... args) : lpDialog(new D(std::forward<A>(args)...))
    {
        lpDialog->Create(0, SW_HIDE);
        hDlg = lpDialog->GetHandle();
    }
    ~Opened()                           { SafeDelete(lpDialog); }
    HWND Item(int id) const             { return GetDlgItem(hDlg, id); }
    // A click on one row of a list with extended selection.
    void Click(int id, int row) const
    {
        SetFocus(Item(id));
        SendMessageA(Item(id), LB_SETSEL, FALSE, -1);
        SendMessageA(Item(id), LB_SETSEL, TRUE, row);
        SendMessageA(Item(id), LB_SETCARETINDEX, row, 0);
        SendMessageA(Item(id), LB_SETANCHORINDEX, row, 0);
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), (LPARAM)Item(id));
    }
    // An accelerator key or a menu choice while the list has the focus.
    void Command(int id, WORD command) const
    {
        SetFocus(Item(id));
        SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(command, 1), 0);
    }
};

TEST(FlowLists, AnInnerListEditsTheCurrentFlowAndTheFlowRowShowsItAtOnce)
{
    cVector<cEdFlow> stored = { Flow(1, { "a", "b", "c" }), Flow(2, { "x" }) };
    Opened<cFlowPageDlg> page(&stored);
    EXPECT_EQ(RowsOf(page.Item(IDC_FLOW_LIST)), (Rows{ "1 ×3 A", "2 ×1 B" }));
    EXPECT_EQ(RowsOf(page.Item(IDC_FLOW_COMMANDS)), (Rows{ "a", "b", "c" }));

    page.Click(IDC_FLOW_COMMANDS, 1);
    page.Command(IDC_FLOW_COMMANDS, ID_LIST4_DELETE);
    EXPECT_EQ(RowsOf(page.Item(IDC_FLOW_COMMANDS)), (Rows{ "a", "c" }));
    EXPECT_EQ(RowsOf(page.Item(IDC_FLOW_LIST)), (Rows{ "1 ×2 A", "2 ×1 B" }));

    // Another flow and back: the inner lists follow the current flow, the change is kept.
    page.Click(IDC_FLOW_LIST, 1);
    EXPECT_EQ(RowsOf(page.Item(IDC_FLOW_COMMANDS)), (Rows{ "x" }));
    page.Click(IDC_FLOW_LIST, 0);
    EXPECT_EQ(RowsOf(page.Item(IDC_FLOW_COMMANDS)), (Rows{ "a", "c" }));
    EXPECT_EQ(stored[0].m_vCommand.Count(), 3);                 // only OK stores

    SendMessageA(page.hDlg, WM_COMMAND, IDC_OK, 0);
    EXPECT_EQ(stored[0].m_vCommand.Count(), 2);
    EXPECT_EQ(stored[0].m_vCommand[1].m_strText, "c");
}

TEST(FlowLists, EachListKeepsItsCountRangeAndItsOwnKeys)
{
    cVector<cEdFlow> stored = { Flow(1, {}, 99) };
    Opened<cFlowPageDlg> page(&stored);
    // One flow always stays.
    page.Command(IDC_FLOW_LIST, ID_LIST1_DELETE);
    EXPECT_EQ(page.lpDialog->m_vFlows.Count(), 1);
    // The flow list inserts itself (Ctrl+I); the inner lists leave "新規挿入" to the page.
    page.Command(IDC_FLOW_LIST, ID_LIST1_INSERT);
    EXPECT_EQ(page.lpDialog->m_vFlows.Count(), 2);
    EXPECT_EQ(FlowListInsertCommand(FLOWLIST_FLOWS), 0);
    EXPECT_EQ(FlowListInsertCommand(FLOWLIST_FLOW_CONDITIONS), IDM_LIST2_INSERT);
    EXPECT_EQ(FlowListInsertCommand(FLOWLIST_KEY_CONDITIONS), IDM_LIST3_INSERT);
    EXPECT_EQ(FlowListInsertCommand(FLOWLIST_FLOW_COMMANDS), IDM_LIST4_INSERT);

    page.Click(IDC_FLOW_LIST, 1);                               // the first flow, one row down now
    EXPECT_EQ(page.lpDialog->m_cFlow.m_vCondition.Count(), 99);
    page.Command(IDC_FLOW_CONDS, IDM_LIST2_INSERT);
    page.Command(IDC_FLOW_CONDS, ID_LIST2_INSERT);
    EXPECT_EQ(page.lpDialog->m_cFlow.m_vCondition.Count(), 99);
    // At 99 conditions a paste is refused; a condition list's own delete key acts.
    page.Click(IDC_FLOW_CONDS, 5);
    page.Command(IDC_FLOW_CONDS, ID_LIST2_COPY);
    page.Command(IDC_FLOW_CONDS, ID_LIST2_PASTE);
    EXPECT_EQ(page.lpDialog->m_cFlow.m_vCondition.Count(), 99);
    page.Command(IDC_FLOW_CONDS, ID_LIST2_DELETE);
    EXPECT_EQ(page.lpDialog->m_cFlow.m_vCondition.Count(), 98);
    EXPECT_EQ(RowsOf(page.Item(IDC_FLOW_LIST))[1], "2 ×0 A");
    // A key of another list type does nothing here.
    page.Command(IDC_FLOW_CONDS, ID_LIST1_DELETE);
    EXPECT_EQ(page.lpDialog->m_cFlow.m_vCondition.Count(), 98);
}

TEST(FlowLists, ConditionsPassBetweenPalettePagesButNotToTheFlowPage)
{
    // The flow page's condition list keeps its own copy while a palette page copies.
    cVector<cEdFlow> flows = { Flow(1, {}, 2) };
    {
        Opened<cFlowPageDlg> page(&flows);
        page.Click(IDC_FLOW_CONDS, 1);
        page.Command(IDC_FLOW_CONDS, ID_LIST2_COPY);
    }
    cVector<cEdCondition> block = { cEdCondition(), cEdCondition() };
    block[1].m_nValue = 42;
    {
        Opened<cPalettePageDlg> page(&block);
        page.Click(IDC_PALETTE_CONDS, 1);
        page.Command(IDC_PALETTE_CONDS, ID_LIST1_COPY);
    }
    {
        Opened<cFlowPageDlg> page(&flows);
        page.Click(IDC_FLOW_CONDS, 0);
        page.Command(IDC_FLOW_CONDS, ID_LIST2_PASTE);
        const cVector<cEdCondition>& conditions = page.lpDialog->m_cFlow.m_vCondition;
        ASSERT_EQ(conditions.Count(), 3);
        EXPECT_EQ(conditions[0].m_nValue, 1);
        EXPECT_EQ(conditions[1].m_nValue, 0);
    }
    cVector<cEdCondition> chara;
    {
        Opened<cPalettePageDlg> page(&chara);
        page.Command(IDC_PALETTE_CONDS, ID_LIST1_PASTE);
    }
    ASSERT_EQ(chara.Count(), 1);
    EXPECT_EQ(chara[0].m_nValue, 42);
}

TEST(FlowLists, PlainItemsAndInheritBoxesAreReachedByTheirIds)
{
    cVector<cEdFlow> stored = { Flow(1, {}) };
    Opened<cFlowPageDlg> page(&stored);
    EXPECT_EQ(SendMessageA(page.Item(IDC_FLOW_INHERIT), BM_GETCHECK, 0, 0), BST_CHECKED);
    ShowCtrl(page.lpDialog->Labels(), IDC_FLOW_LABEL, 0);
    EXPECT_FALSE(GetWindowLongA(page.Item(IDC_FLOW_LABEL), GWL_STYLE) & WS_VISIBLE);
    ShowCtrl(page.lpDialog->Labels(), IDC_FLOW_LABEL, 1);
    EXPECT_TRUE(GetWindowLongA(page.Item(IDC_FLOW_LABEL), GWL_STYLE) & WS_VISIBLE);
    EnableCtrl(page.lpDialog->Inherit(), IDC_FLOW_INHERIT, 0);
    EXPECT_FALSE(IsWindowEnabled(page.Item(IDC_FLOW_INHERIT)));
    // Unchecking "継承" stores 0 into its flag byte only.
    EnableCtrl(page.lpDialog->Inherit(), IDC_FLOW_INHERIT, 1);
    SendMessageA(page.Item(IDC_FLOW_INHERIT), BM_CLICK, 0, 0);
    EXPECT_EQ(page.lpDialog->m_bInherit, 0);
    EXPECT_EQ(page.lpDialog->m_vFlows.Count(), 1);
}

TEST(FlowLists, APalettesNumberedChoicesLeaveOutEntryZero)
{
    struct Entry { std::string m_strName; };
    cVector<Entry> palette = { { "none" } };
    cVector<std::string> choices = { "old" };
    MakeNumberedList(choices, palette);
    EXPECT_TRUE(choices.empty());
}

} // namespace
