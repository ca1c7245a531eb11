// The flow page of the character sheet: flows, their conditions, key conditions and commands added,
// edited and removed through the page's buttons, keys and menus and the editors they open, the
// flow's fields, the trigger's note and group, and the flows taken from the parent entry while
// inherited.
#include "editor/controls/ListIds.h"
#include "editor/flow/FlowIds.h"
#include "editor/flow/FlowPage.h"
#include "editor/palette/PaletteIds.h"
#include "model/CommandTable.h"
#include "model/EditorGlobals.h"
#include "model/FlowChoices.h"
#include "model/ProjectGlobals.h"
#include "tests/editor/flow/FlowTest.h"
#include <iterator>

namespace {

class FlowPage : public FlowTest {
protected:
    HWND OpenFlows(int nEntry)
    {
        Open(KIND_CHARA, EDIT_STAGE_ENTRY, nEntry);
        return ShowPage(3);
    }
    // 挿入 on the command list's current row: the code command chosen on the picker and its text
    // typed, then OK (or Cancel).
    void InsertCode(HWND hPage, const std::string& code, bool bOK)
    {
        InsertCommand([&] { Click(hPage, IDC_FLOW_CMD_INSERT); }, CMD_CODE, [&](HWND hDlg) {
            Type(hDlg, IDC_CODE_TEXT, code);
            Click(hDlg, bOK ? IDC_OK : IDC_CANCEL);
        });
    }
};

TEST_F(FlowPage, CommandsAreInsertedInOrderEditedAndDeletedThroughTheChosenFlow)
{
    Stage.m_vPalChara[2].m_vFlow.clear();
    HWND hPage = OpenFlows(2);
    // A character without flows gets one default flow.
    std::vector<std::string> flows = ListRows(hPage, IDC_FLOW_LIST);
    ASSERT_EQ(flows.size(), 2u);
    EXPECT_NE(flows[0].find("×0 - -"), std::string::npos) << flows[0];

    SelectRow(hPage, IDC_FLOW_CMD_LIST, 0);     // the trailing row: 挿入 appends
    InsertCode(hPage, "hp = 1", true);
    InsertCode(hPage, "hp = 2", true);
    InsertCode(hPage, "hp = 3", false);         // cancelled: taken out again
    std::vector<std::string> commands = ListRows(hPage, IDC_FLOW_CMD_LIST);
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0], "P-0 ◆ コードの実行 ◆ hp = 1");
    EXPECT_EQ(commands[1], "P-0 ◆ コードの実行 ◆ hp = 2");
    EXPECT_NE(ListRows(hPage, IDC_FLOW_LIST)[0].find("×2 - -"), std::string::npos);

    // A double click opens the command's dialog at once.
    RunWithModalAction([](HWND hDlg) {
        Type(hDlg, IDC_CODE_TEXT, "sp = 9");
        Click(hDlg, IDC_OK);
    }, [&] { DoubleClick(hPage, IDC_FLOW_CMD_LIST, 0); }, "コードの実行");
    EXPECT_EQ(ListRows(hPage, IDC_FLOW_CMD_LIST)[0], "P-0 ◆ コードの実行 ◆ sp = 9");

    SelectRow(hPage, IDC_FLOW_CMD_LIST, 1);
    Click(hPage, IDC_FLOW_CMD_DELETE);
    EXPECT_EQ(ListRows(hPage, IDC_FLOW_CMD_LIST).size(), 2u);

    // The flow's own fields, and a second flow inserted before it.
    Choose(hPage, IDC_FLOW_ID, 2);
    Click(hPage, IDC_FLOW_TEST_ONLY);
    Type(hPage, IDC_FLOW_KEY_EASE, "7");
    SelectRow(hPage, IDC_FLOW_LIST, 0);
    Click(hPage, IDC_FLOW_INSERT);
    EXPECT_EQ(ListRows(hPage, IDC_FLOW_CMD_LIST).size(), 1u);      // the new flow has no commands
    PressOK();

    const cVector<cEdFlow>& saved = Stage.m_vPalChara[2].m_vFlow;
    ASSERT_EQ(saved.Count(), 2);
    EXPECT_EQ(saved[1].m_nId, 2);
    EXPECT_EQ(saved[1].m_bTestPlayOnly, 1);
    EXPECT_EQ(saved[1].m_nKeyEase, 7);
    ASSERT_EQ(saved[1].m_vCommand.Count(), 1);
    EXPECT_EQ(saved[1].m_vCommand[0].m_nKind, CMD_CODE);
    EXPECT_EQ(saved[1].m_vCommand[0].m_strText, "sp = 9");
    EXPECT_EQ(saved[0].m_vCommand.Count(), 0);
}

// The flow's conditions and key conditions: 挿入, Ctrl+I and the popup's 新規挿入 each open the
// editor on a new record before the current row (an OK keeps the order of entry, a Cancel takes the
// record out again), 編集 and a double click edit the current record, 削除 removes the selected
// ones; the flow list's row follows, and OK stores the flow. 削除 of the flow list never leaves
// the character without a flow.
TEST_F(FlowPage, ConditionsAndKeyConditionsAreInsertedEditedAndDeletedThroughTheirButtonsAndKeys)
{
    NameVariables(5, "flag", 12, "door");
    // A condition: the chooser's character variable kind with the value typed; a key condition:
    // its press time from 1 to the value.
    struct InnerListCase {
        const char* lpName;
        WORD        wList, wInsert, wEdit, wDelete, wAccelInsert, wMenuInsert;
        std::function<void(HWND, int)>  fill;        // the editor of an existing record, the value typed
        bool        bChooser;                        // a new record opens the condition chooser first
        std::function<std::vector<int>(const cEdFlow&)> values;
    };
    const InnerListCase cases[] = {
        { "conditions", IDC_FLOW_COND_LIST, IDC_FLOW_COND_INSERT, IDC_FLOW_COND_EDIT, IDC_FLOW_COND_DELETE,
          ID_LIST2_INSERT, IDM_LIST2_INSERT,
          [](HWND h, int value) { Type(h, IDC_COND_VALUE, std::to_string(value)); }, true,
          [](const cEdFlow& flow) {
              std::vector<int> values;
              for (const cEdCondition& cond : flow.m_vCondition) {
                  EXPECT_EQ(cond.m_cKind, COND_CHARA_VAR);
                  values.push_back(cond.m_nValue);
              }
              return values;
          } },
        { "key conditions", IDC_FLOW_KEY_LIST, IDC_FLOW_KEY_INSERT, IDC_FLOW_KEY_EDIT, IDC_FLOW_KEY_DELETE,
          ID_LIST3_INSERT, IDM_LIST3_INSERT,
          [](HWND h, int value) { Type(h, IDC_KEY_TIME_MAX, std::to_string(value)); }, false,
          [](const cEdFlow& flow) {
              std::vector<int> values;
              for (const cEdKeyCond& key : flow.m_vKeyCond) values.push_back(key.m_nTimeMax);
              return values;
          } },
    };
    for (const InnerListCase& c : cases) {
        SCOPED_TRACE(c.lpName);
        Stage.m_vPalChara[2].m_vFlow.assign(1, cEdFlow());
        HWND hPage = OpenFlows(2);
        const char* lpEditor = c.bChooser ? CondKindNames.Text(COND_CHARA_VAR) : "キー条件";
        auto editor = [&](int value, bool bOK) {
            return [&c, value, bOK](HWND h) {
                c.fill(h, value);
                Click(h, bOK ? IDC_OK : IDC_CANCEL);
            };
        };
        auto insert = [&](const std::function<void()>& press, int value, bool bOK) {
            if (!c.bChooser) {
                RunWithModalAction(editor(value, bOK), press, lpEditor);
                return;
            }
            RunWithModalAction([&](HWND hChooser) {
                EXPECT_TRUE(Enabled(hChooser, IDC_COND_KIND_0 + COND_DISTANCE));     // the flow page offers it
                RunWithModalAction(editor(value, bOK), [&] { Click(hChooser, IDC_COND_KIND_0 + COND_CHARA_VAR); },
                                   lpEditor);
            }, press, "条件");
        };
        SelectRow(hPage, c.wList, 0);
        insert([&] { Click(hPage, c.wInsert); }, 11, true);
        insert([&] { SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(c.wAccelInsert, 1), 0); }, 12, true);
        insert([&] { SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(c.wMenuInsert, 0), 0); }, 13, false);
        EXPECT_EQ(ListRows(hPage, c.wList).size(), 3u);        // two records and the trailing row

        SelectRow(hPage, c.wList, 0);
        RunWithModalAction(editor(21, true), [&] { Click(hPage, c.wEdit); }, lpEditor);
        RunWithModalAction(editor(22, true), [&] { DoubleClick(hPage, c.wList, 1); }, lpEditor);
        RunWithModalAction(editor(99, false), [&] { DoubleClick(hPage, c.wList, 0); }, lpEditor);
        Apply();
        EXPECT_EQ(c.values(Stage.m_vPalChara[2].m_vFlow[0]), (std::vector<int>{ 21, 22 }));

        SelectRow(hPage, c.wList, 0);
        Click(hPage, c.wDelete);
        EXPECT_EQ(ListRows(hPage, c.wList).size(), 2u);
        SelectRow(hPage, IDC_FLOW_LIST, 0);
        Click(hPage, IDC_FLOW_DELETE);                          // the only flow stays
        EXPECT_EQ(ListRows(hPage, IDC_FLOW_LIST).size(), 2u);
        PressOK();
        ASSERT_EQ(Stage.m_vPalChara[2].m_vFlow.Count(), 1);
        EXPECT_EQ(c.values(Stage.m_vPalChara[2].m_vFlow[0]), (std::vector<int>{ 22 }));
    }
}

// 編集 on the command list edits the current command; Ctrl+I and the popup's 新規挿入 insert one
// before the current row as 挿入 does. 削除 of a flow takes its commands with it.
TEST_F(FlowPage, CommandsAreEditedAndInsertedThroughTheKeysAndDeletedWithTheirFlow)
{
    cEdCommand code;
    code.m_nKind = CMD_CODE;
    code.m_strText = "hp = 1";
    code.m_bParallel = 1;
    cVector<cEdFlow>& flows = Stage.m_vPalChara[2].m_vFlow;
    flows.assign(2, cEdFlow());
    flows[0].m_nId = 1;
    flows[1].m_nId = 2;
    flows[1].m_vCommand.assign(1, code);
    HWND hPage = OpenFlows(2);
    SelectRow(hPage, IDC_FLOW_LIST, 1);
    SelectRow(hPage, IDC_FLOW_CMD_LIST, 0);
    RunWithModalAction([](HWND hDlg) {
        Type(hDlg, IDC_CODE_TEXT, "hp = 2");
        Click(hDlg, IDC_OK);
    }, [&] { Click(hPage, IDC_FLOW_CMD_EDIT); }, "コードの実行");
    EXPECT_EQ(ListRows(hPage, IDC_FLOW_CMD_LIST)[0], "P-0 ◆ コードの実行 ◆ hp = 2");

    const struct { WORD wInsert; WPARAM code; const char* lpText; } inserts[] = {
        { ID_LIST4_INSERT, 1, "sp = 3" },       // Ctrl+I, on the first row: before it
        { IDM_LIST4_INSERT, 0, "sp = 4" },      // 新規挿入 on the row after it
    };
    SelectRow(hPage, IDC_FLOW_CMD_LIST, 0);
    for (const auto& insert : inserts)
        InsertCommand([&] { SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(insert.wInsert, insert.code), 0); }, CMD_CODE,
                      [&](HWND hDlg) {
                          Type(hDlg, IDC_CODE_TEXT, insert.lpText);
                          Click(hDlg, IDC_OK);
                      });
    std::vector<std::string> rows = ListRows(hPage, IDC_FLOW_CMD_LIST);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "P-0 ◆ コードの実行 ◆ sp = 3");
    EXPECT_EQ(rows[1], "P-0 ◆ コードの実行 ◆ sp = 4");
    EXPECT_EQ(rows[2], "P-0 ◆ コードの実行 ◆ hp = 2");
    EXPECT_NE(ListRows(hPage, IDC_FLOW_LIST)[1].find("×3"), std::string::npos);
    Apply();
    ASSERT_EQ(flows[1].m_vCommand.Count(), 3);
    EXPECT_EQ(flows[1].m_vCommand[2].m_strText, "hp = 2");

    SelectRow(hPage, IDC_FLOW_LIST, 0);
    Click(hPage, IDC_FLOW_DELETE);
    EXPECT_EQ(ListRows(hPage, IDC_FLOW_CMD_LIST).size(), 4u);      // the flow after it is shown
    PressOK();
    ASSERT_EQ(flows.Count(), 1);
    EXPECT_EQ(flows[0].m_nId, 2);
    EXPECT_EQ(flows[0].m_vCommand.Count(), 3);
}

TEST_F(FlowPage, ACommandNamingARecordDeletedFromTheDatabaseShowsItMissing)
{
    while (g_Database.m_vAnime.Count() < 3) g_Database.m_vAnime.emplace_back();
    g_Database.m_vAnime[2].m_strName = "anime 2";
    const struct { int nKind; const char* lpShown; const char* lpMissing; } cases[] = {
        { CMD_ANIME, "アニメの実行 ◆ anime 2", "0 ◆ アニメの実行 ◆ 2番(未登録)" },
        { CMD_EFFECT, "エフェクトの実行 ◆ effect 2", "0 ◆ エフェクトの実行 ◆ 2番(未登録)" },
        { CMD_CHARA_EFFECT, "キャラエフェクトの実行 ◆ chara effect 2", "0 ◆ キャラエフェクトの実行 ◆ 2番(未登録)" },
        { CMD_SOUND, "効果音の再生 ◆ sound 2", "0 ◆ 効果音の再生 ◆ 2番(未登録)" },
    };
    cVector<cEdFlow>& flows = Stage.m_vPalChara[2].m_vFlow;
    flows.assign(1, cEdFlow());
    for (const auto& c : cases) {
        cEdCommand command;
        command.m_nKind = (uint8_t)c.nKind;
        command.m_vParam.resize(GetCommandRow(COMMAND_SET_CHARA, c.nKind).nParams);
        command.m_vParam[0] = 2;
        flows[0].m_vCommand.push_back(command);
    }
    HWND hPage = OpenFlows(2);
    std::vector<std::string> rows = ListRows(hPage, IDC_FLOW_CMD_LIST);
    ASSERT_EQ(rows.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_NE(rows[i].find(cases[i].lpShown), std::string::npos) << rows[i];

    // The author deletes the records in the database window while the page is open; the page
    // shows the flow's commands again when its flow is chosen.
    g_Database.m_vAnime.resize(2);
    g_Database.m_vEffect.resize(2);
    g_Database.m_vCharaEffect.resize(2);
    g_Database.m_vSound.resize(2);
    SelectRow(hPage, IDC_FLOW_LIST, 0);
    rows = ListRows(hPage, IDC_FLOW_CMD_LIST);
    ASSERT_EQ(rows.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(rows[i], cases[i].lpMissing);
    EXPECT_NE(SheetHandle(), nullptr);
}

TEST_F(FlowPage, TheTriggerTellsItsNoteAndOnlyAFlowThatAlwaysRunsHasAGroup)
{
    HWND hPage = OpenFlows(2);
    Choose(hPage, IDC_FLOW_GROUP, 4);
    struct TriggerCase {
        int         nTrigger;
        const char* lpNote;
        bool        bGroup;
    };
    const TriggerCase cases[] = {
        { 3, "※実行時間0の並列実行コマンド（P-0）のみ実行可", false },
        { 18, "※移動・アクション系以外の並列実行コマンド（P-）のみ実行可", false },
        { 1, " ", false },
        { 0, " ", true },
    };
    for (const TriggerCase& c : cases) {
        Choose(hPage, IDC_FLOW_TRIGGER, c.nTrigger);
        EXPECT_EQ(ItemText(hPage, IDC_FLOW_NOTE), c.lpNote) << c.nTrigger;
        EXPECT_EQ(Enabled(hPage, IDC_FLOW_GROUP), c.bGroup) << c.nTrigger;
    }
    EXPECT_EQ(ComboPos(hPage, IDC_FLOW_GROUP), 0);      // a trigger took the group away
    PressOK();
    EXPECT_EQ(Stage.m_vPalChara[2].m_vFlow[0].m_nTrigger, 0);
    EXPECT_EQ(Stage.m_vPalChara[2].m_vFlow[0].m_nGroup, 0);
}

TEST_F(FlowPage, InheritedFlowsAreTheParentsAndCannotBeEdited)
{
    cEdChara& parent = CommonPalette.m_vChara[1];
    parent.m_vFlow.assign(2, cEdFlow());
    parent.m_vFlow[1].m_nId = 3;
    cEdChara& child = Stage.m_vPalChara[1];
    child.m_nParentPalette = PALETTE_COMMON;
    child.m_nParentNo = 1;
    child.m_vFlow.assign(1, cEdFlow());
    HWND hPage = OpenFlows(1);
    EXPECT_TRUE(Enabled(hPage, IDC_FLOW_INHERIT));
    Click(hPage, IDC_FLOW_INHERIT);
    EXPECT_EQ(ListRows(hPage, IDC_FLOW_LIST).size(), 3u);
    for (int id : { IDC_FLOW_LIST, IDC_FLOW_INSERT, IDC_FLOW_CMD_INSERT, IDC_FLOW_COND_LIST, IDC_FLOW_KEY_EASE, IDC_FLOW_TRIGGER })
        EXPECT_FALSE(Enabled(hPage, id)) << id;
    PressOK();
    EXPECT_EQ(child.m_vFlow.Count(), 2);
    EXPECT_EQ(child.m_vFlow[1].m_nId, 3);

    // Without a parent entry the box cannot be checked.
    HWND hOther = OpenFlows(2);
    EXPECT_FALSE(Enabled(hOther, IDC_FLOW_INHERIT));
    PressCancel();
}

// A character without flows reached by browsing, on the flow page or on another page before the
// flow page is shown, gets its own default flow there: nothing of the character browsed from shows,
// and what is edited in it is kept.
TEST_F(FlowPage, ACharacterWithoutFlowsBrowsedToGetsItsOwnFlow)
{
    for (int browsePage : { 3, 0 }) {
        SCOPED_TRACE(testing::Message() << "browsed on page " << browsePage);
        cEdChara& from = Stage.m_vPalChara[1];
        from.m_vFlow.assign(1, cEdFlow());
        from.m_vFlow[0].m_nId = 3;
        from.m_vFlow[0].m_vCommand.resize(2);
        Stage.m_vPalChara[2].m_vFlow.clear();
        OpenFlows(1);
        Click(ShowPage(browsePage), IDC_NEXT);
        HWND hPage = ShowPage(3);
        std::vector<std::string> flows = ListRows(hPage, IDC_FLOW_LIST);
        ASSERT_EQ(flows.size(), 2u);
        EXPECT_NE(flows[0].find("×0 - -"), std::string::npos) << flows[0];
        EXPECT_EQ(ComboPos(hPage, IDC_FLOW_ID), 0);
        EXPECT_EQ(ListRows(hPage, IDC_FLOW_CMD_LIST).size(), 1u);     // the trailing row only
        Choose(hPage, IDC_FLOW_ID, 5);
        PressOK();
        const cVector<cEdFlow>& saved = Stage.m_vPalChara[2].m_vFlow;
        ASSERT_EQ(saved.Count(), 1);
        EXPECT_EQ(saved[0].m_nId, 5);
        EXPECT_EQ(saved[0].m_vCommand.Count(), 0);
        EXPECT_EQ(from.m_vFlow[0].m_nId, 3);
    }
}

// Commands copied in one opening of the page and pasted in a later one, alone or in their flow,
// name only palette entries that exist then: an item entry gone since is reset as a load resets it.
TEST_F(FlowPage, PastedCommandsAndFlowsNameOnlyEntriesThatExist)
{
    struct PasteCase {
        const char* lpName;
        int         nList;
        WORD        wCopy, wPaste;
        std::vector<int> rows;      // copied
    } cases[] = {
        { "commands", IDC_FLOW_CMD_LIST, ID_LIST4_COPY, ID_LIST4_PASTE, { 0, 1 } },
        { "flow", IDC_FLOW_LIST, ID_LIST1_COPY, ID_LIST1_PASTE, { 0 } },
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.lpName);
        Stage.m_vPalItem.resize(STAGE_COUNT);
        cEdCommand getItem;
        getItem.m_nKind = CMD_GET_ITEM;
        getItem.Validate();
        getItem.m_vParam[0] = 1;            // the stage palette
        getItem.m_vParam[1] = 2;
        cEdChara& source = Stage.m_vPalChara[1];
        source.m_vFlow.assign(1, cEdFlow());
        source.m_vFlow[0].m_vCommand.assign(2, getItem);
        HWND hPage = OpenFlows(1);
        SelectRow(hPage, c.nList, c.rows[0]);
        for (int row : c.rows) SendDlgItemMessageA(hPage, c.nList, LB_SETSEL, TRUE, row);
        SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(c.nList, LBN_SELCHANGE), (LPARAM)GetDlgItem(hPage, c.nList));
        SendMessageA(hPage, WM_COMMAND, c.wCopy, 0);
        PressCancel();

        Stage.m_vPalItem.resize(2);         // item entry 2 is gone
        Stage.m_vPalChara[2].m_vFlow.clear();
        hPage = OpenFlows(2);
        SelectRow(hPage, c.nList, 0);
        SendMessageA(hPage, WM_COMMAND, c.wPaste, 0);
        PressOK();
        int pasted = 0;
        for (const cEdFlow& flow : Stage.m_vPalChara[2].m_vFlow)
            for (const cEdCommand& command : flow.m_vCommand) {
                ++pasted;
                EXPECT_EQ(command.m_vParam[1], 1);
            }
        EXPECT_EQ(pasted, 2);
    }
}

} // namespace

namespace {

// The flows of an item effect's flow change, edited in the modal flow dialog: OK writes them back
// (under the fixed ID when one is given), Cancel leaves them.
TEST_F(FlowPage, AnItemEffectsFlowsAreEditedInTheirOwnDialog)
{
    cVector<cEdFlow> flows;
    int result = 0;
    RunWithModalAction([&](HWND hDlg) {
        EXPECT_EQ(ListRows(hDlg, IDC_FLOW_LIST).size(), 2u);       // one default flow and the trailing row
        EXPECT_FALSE(Visible(hDlg, IDC_FLOW_INHERIT));
        EXPECT_FALSE(Enabled(hDlg, IDC_FLOW_ID));
        EXPECT_EQ(ComboPos(hDlg, IDC_FLOW_ID), 4);
        SelectRow(hDlg, IDC_FLOW_CMD_LIST, 0);
        InsertCommand([&] { Click(hDlg, IDC_FLOW_CMD_INSERT); }, CMD_CODE, [](HWND hCode) {
            Type(hCode, IDC_CODE_TEXT, "C1 = 1");
            Click(hCode, IDC_OK);
        });
        Click(hDlg, IDC_OK);
    }, [&] { result = EditItemFlows(nullptr, flows, 4); }, "フローデータ");
    EXPECT_EQ(result, 1);
    ASSERT_EQ(flows.Count(), 1);
    EXPECT_EQ(flows[0].m_nId, 4);
    ASSERT_EQ(flows[0].m_vCommand.Count(), 1);
    EXPECT_EQ(flows[0].m_vCommand[0].m_strText, "C1 = 1");

    cVector<cEdFlow> before = flows;
    RunWithModalAction([&](HWND hDlg) {
        Click(hDlg, IDC_FLOW_INSERT);
        Click(hDlg, IDC_CANCEL);
    }, [&] { result = EditItemFlows(nullptr, flows, 0); }, "フローデータ");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(flows.Count(), 1);
}

} // namespace
