// An item's effect commands: the item-effect command palette with its 21 kinds, the character
// dialogs it opens for kinds 2 to 21, the item's own flow change with the flows it hands over, and
// the effect list of the item sheet's second page that opens the palette.
#include "editor/controls/ListIds.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/ItemCommandPalette.h"
#include "model/EditorGlobals.h"
#include "model/ProjectGlobals.h"
#include "tests/editor/flow/KindDialog.h"

namespace {

// The effects are edited into the sheet of a stage item, hidden where the test's first dialog is
// the palette's or a kind's (the sheet is a dialog of the thread too); a sound chosen plays at
// once, and its boxes ("読み込み失敗！" with no sound device) are answered.
class ItemCommands : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        _putenv_s("VORNELDA_BOX_ANSWER", "ok");
        Open(KIND_ITEM, EDIT_STAGE_ENTRY, 1);
        ShowWindow(SheetHandle(), SW_HIDE);
    }
    void TearDown() override
    {
        _putenv("VORNELDA_BOX_ANSWER=");
        FlowTest::TearDown();
    }
    int NewEffect(cEdCommand& command, int nKind, const DialogAction& action)
    {
        return NewCommand(command, nKind, action, COMMAND_SET_ITEM);
    }
    int EditEffect(cEdCommand& command, const DialogAction& action)
    {
        return EditCommand(command, false, action, COMMAND_SET_ITEM);
    }
};

cEdCommand FlowChange(int nChange, int nId)
{
    cEdCommand command;
    command.m_nSet = COMMAND_SET_ITEM;
    command.m_nKind = ITEM_CMD_CHANGE_FLOW;
    command.m_vParam = { nChange, nId };
    return command;
}

TEST_F(ItemCommands, ThePaletteOffersTheTwentyOneItemKindsAndEndsWithNothingWhenClosed)
{
    cEdCommand command;
    int result = EditCommand(command, true, [](HWND hPalette) {
        int shown = 0;
        for (int kind = 1; kind < COMMAND_PICK_ROWS; ++kind) {
            WORD id = CommandPickTable[kind].wButton;
            SCOPED_TRACE(kind);
            if (kind >= ITEM_COMMAND_KIND_COUNT) {
                EXPECT_FALSE(Visible(hPalette, id));
                continue;
            }
            ++shown;
            EXPECT_EQ(id, 1266 + kind);
            EXPECT_TRUE(Visible(hPalette, id));
            EXPECT_TRUE(Enabled(hPalette, id));
            EXPECT_EQ(ItemText(hPalette, id), GetCommandRow(COMMAND_SET_ITEM, kind).lpName);
        }
        EXPECT_EQ(shown, 21);
        EXPECT_EQ(ItemText(hPalette, 1267), "フローの変更");
        EXPECT_EQ(ItemText(hPalette, 1287), "コードの実行");
        EXPECT_EQ(GetDlgItem(hPalette, IDC_OK), nullptr);
        EXPECT_EQ(GetDlgItem(hPalette, IDC_CANCEL), nullptr);
        SendMessageA(hPalette, WM_CLOSE, 0, 0);
    }, COMMAND_SET_ITEM);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(command.m_nKind, ITEM_CMD_NONE);
}

// Kinds 2 to 21 are the character kinds 17 to 36 under new numbers: the same dialog (found by its
// caption), the same new-command values, stored as an item effect with its own kind.
TEST_F(ItemCommands, KindsTwoToTwentyOneOpenTheCharacterDialogsAndStoreAnItemEffect)
{
    for (int kind = ITEM_CMD_FIRST_SHARED; kind < ITEM_COMMAND_KIND_COUNT; ++kind) {
        int charaKind = ItemKindToCharaKind(kind);
        SCOPED_TRACE(GetCommandRow(COMMAND_SET_ITEM, kind).lpName);
        // The code command takes no empty text.
        auto ok = [charaKind](HWND hDlg) {
            if (charaKind == CMD_CODE) Type(hDlg, IDC_CODE_TEXT, "C1 = 1");
            Click(hDlg, IDC_OK);
        };
        cEdCommand effect;
        EXPECT_EQ(NewEffect(effect, kind, ok), 1);
        cEdCommand chara;
        chara.m_nKind = (uint8_t)charaKind;
        EXPECT_EQ(RunKindDialog(chara, true, ok), 1);

        EXPECT_EQ(effect.m_nSet, COMMAND_SET_ITEM);
        EXPECT_EQ(effect.m_nKind, kind);
        EXPECT_EQ(effect.m_vParam.Count(), GetCommandRow(COMMAND_SET_ITEM, kind).nParams);
        EXPECT_EQ(std::vector<int32_t>(effect.m_vParam.begin(), effect.m_vParam.end()),
                  std::vector<int32_t>(chara.m_vParam.begin(), chara.m_vParam.end()));
        EXPECT_EQ(effect.m_nTime, chara.m_nTime);
        EXPECT_EQ(effect.m_bParallel, chara.m_bParallel);
        EXPECT_EQ(effect.m_strText, chara.m_strText);
        EXPECT_EQ(!!effect.m_spMove, !!chara.m_spMove);
        EXPECT_EQ(!!effect.m_spShot, !!chara.m_spShot);
    }
}

TEST_F(ItemCommands, AnExistingEffectOpensItsKindsDialogAtOnceAndKeepsItsSet)
{
    cEdCommand command;
    command.m_nSet = COMMAND_SET_ITEM;
    command.m_nKind = 7;                            // ステータスの操作, character kind 22
    command.m_vParam.assign(18, 0);
    command.m_vParam[6] = 1;                        // the right side a random number
    cEdCommand before = command;
    bool bPaletteSeen = false;
    int result = EditEffect(command, [&](HWND hDlg) {
        char title[256] = {};
        GetWindowTextA(hDlg, title, sizeof(title));
        bPaletteSeen = std::string(title) == "コマンド";
        Click(hDlg, IDC_CANCEL);
    });
    EXPECT_FALSE(bPaletteSeen);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(command == before);

    result = EditEffect(command, [](HWND hDlg) { Click(hDlg, IDC_OK); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(command.m_nSet, COMMAND_SET_ITEM);
    EXPECT_EQ(command.m_nKind, 7);
    EXPECT_EQ(command.m_vParam[6], 1);
}

// The effects belong to the item sheet's list: with no item sheet open a kind's button opens
// nothing and the palette ends as cancelled, so that the command just inserted goes again.
TEST_F(ItemCommands, WithoutAnItemSheetAKindOpensNothingAndThePaletteEndsCancelled)
{
    CloseEntrySheet(KIND_ITEM);
    Pump();
    ASSERT_EQ(OpenItemSheet, nullptr);
    cEdCommand command;
    int result = EditCommand(command, true, [](HWND hPalette) {
        Click(hPalette, CommandPickTable[ITEM_CMD_FIRST_SHARED].wButton);
    }, COMMAND_SET_ITEM);
    EXPECT_EQ(result, 0);
}

// The operation decides what the command names: adding names no ID, deleting hands over no flows.
TEST_F(ItemCommands, TheFlowChangeOffersItsIdAndFlowsByTheOperationAndOkStoresThem)
{
    cEdCommand command;
    int result = NewEffect(command, ITEM_CMD_CHANGE_FLOW, [](HWND hDlg) {
        char title[64] = {};
        GetWindowTextA(hDlg, title, sizeof(title));
        EXPECT_EQ(std::string(title), "フローの変更");
        EXPECT_EQ(ComboText(hDlg, IDC_FLOWOP_OPERATION), "追加");
        EXPECT_EQ(ComboCount(hDlg, IDC_FLOWOP_OPERATION), 3);
        EXPECT_EQ(ComboText(hDlg, IDC_FLOWOP_ID), "全て削除");
        EXPECT_EQ(ComboCount(hDlg, IDC_FLOWOP_ID), 27);
        EXPECT_EQ(ItemText(hDlg, IDC_CHANGE_FLOW_EDIT), "フローの設定");
        struct Case {
            int  nChange;
            bool bId, bFlows;
        };
        const Case cases[] = { { 0, false, true }, { 2, true, false }, { 1, true, true }, { 0, false, true } };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.nChange);
            Choose(hDlg, IDC_FLOWOP_OPERATION, c.nChange);
            EXPECT_EQ(Enabled(hDlg, IDC_FLOWOP_ID), c.bId);
            EXPECT_EQ(Enabled(hDlg, IDC_CHANGE_FLOW_EDIT), c.bFlows);
        }
        Choose(hDlg, IDC_FLOWOP_OPERATION, 2);
        Choose(hDlg, IDC_FLOWOP_ID, 26);
        EXPECT_EQ(ComboText(hDlg, IDC_FLOWOP_ID), "Z");
        Click(hDlg, IDC_OK);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(command.m_nSet, COMMAND_SET_ITEM);
    EXPECT_EQ(command.m_nKind, ITEM_CMD_CHANGE_FLOW);
    ASSERT_EQ(command.m_vParam.Count(), 2);
    EXPECT_EQ(command.m_vParam[0], 2);
    EXPECT_EQ(command.m_vParam[1], 26);

    cEdCommand before = command;
    result = EditEffect(command, [](HWND hDlg) {
        EXPECT_EQ(ComboText(hDlg, IDC_FLOWOP_OPERATION), "削除");
        EXPECT_FALSE(Enabled(hDlg, IDC_CHANGE_FLOW_EDIT));
        Choose(hDlg, IDC_FLOWOP_OPERATION, 1);
        Choose(hDlg, IDC_FLOWOP_ID, 3);
        Click(hDlg, IDC_CANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(command == before);
}

// フローの設定 opens the flow dialog on the command's own flows: one default flow when it has none,
// the ID chosen for 変更 fixed there before this dialog's OK. What the flow dialog's OK wrote
// stays in the command when this dialog is cancelled; the flow dialog's Cancel writes nothing.
TEST_F(ItemCommands, TheFlowChangesFlowsAreEditedInTheFlowDialogAndStayTheCommandsOwn)
{
    cEdCommand command = FlowChange(0, 0);
    int result = EditEffect(command, [](HWND hDlg) {
        Choose(hDlg, IDC_FLOWOP_OPERATION, 1);          // 変更
        Choose(hDlg, IDC_FLOWOP_ID, 3);                 // C, not yet stored
        RunWithModalAction([](HWND hFlows) {
            EXPECT_EQ(ListRows(hFlows, IDC_FLOW_LIST).size(), 2u);     // one default flow, the trailing row
            EXPECT_FALSE(Enabled(hFlows, IDC_FLOW_ID));
            EXPECT_EQ(ComboText(hFlows, IDC_FLOW_ID), "C");
            Click(hFlows, IDC_CANCEL);
        }, [&] { Click(hDlg, IDC_CHANGE_FLOW_EDIT); }, "フローデータ");
        Click(hDlg, IDC_CANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(command.m_vParam[0], 0);
    ASSERT_EQ(command.m_vFlow.Count(), 1);
    EXPECT_EQ(command.m_vFlow[0].m_nId, 0);

    result = EditEffect(command, [](HWND hDlg) {
        Choose(hDlg, IDC_FLOWOP_OPERATION, 1);
        Choose(hDlg, IDC_FLOWOP_ID, 3);
        RunWithModalAction([](HWND hFlows) {
            Click(hFlows, IDC_FLOW_INSERT);
            Choose(hFlows, IDC_FLOW_TRIGGER, 1);
            Click(hFlows, IDC_OK);
        }, [&] { Click(hDlg, IDC_CHANGE_FLOW_EDIT); }, "フローデータ");
        Click(hDlg, IDC_CANCEL);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(command.m_vParam[0], 0);
    ASSERT_EQ(command.m_vFlow.Count(), 2);
    for (const cEdFlow& flow : command.m_vFlow) EXPECT_EQ(flow.m_nId, 3);
    EXPECT_EQ(command.m_vFlow[0].m_nTrigger, 1);
}

// The item get dialog warns of items that add flows where flows are edited: in the flows of an
// item's flow change (the character's command set), not in the item's own effects.
TEST_F(ItemCommands, TheItemGetNoteShowsInTheFlowsOfAFlowChangeOnly)
{
    const struct { const char* name; int nSet; int nKind; bool bNote; } cases[] = {
        { "a command of a flow change's flows", COMMAND_SET_CHARA, CMD_GET_ITEM, true },
        { "the item's own effect", COMMAND_SET_ITEM, CMD_GET_ITEM - ITEM_CMD_KIND_OFFSET, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cEdCommand command;
        bool shown = !c.bNote;
        NewCommand(command, c.nKind, [&](HWND hDlg) {
            shown = Visible(hDlg, IDC_GETITEM_NOTE);
            Click(hDlg, IDC_CANCEL);
        }, c.nSet);
        EXPECT_EQ(shown, c.bNote);
    }
}

// Item page 2's effect list opens the palette: 挿入 adds the command chosen (the conditions then
// belong to the character that takes the item), a cancelled insert leaves the list as it was, a
// double click opens the command's dialog at once, and the sheet's apply stores the effects.
TEST_F(ItemCommands, TheItemSheetsEffectListInsertsAndEditsThroughThePalette)
{
    ASSERT_TRUE(Stage.m_vPalItem[1].m_vCommand.empty());
    ShowWindow(SheetHandle(), SW_SHOW);
    HWND hPage = ShowPage(1);
    EXPECT_FALSE(ItemEffectsEdited());
    SelectRow(hPage, IDC_ITEM_EFFECTS, 0);
    RunWithModalAction([](HWND hPalette) {
        EXPECT_TRUE(ItemEffectsEdited());
        RunWithModalAction([](HWND hDlg) { Click(hDlg, IDC_OK); },
                           [&] { Click(hPalette, CommandPickTable[3].wButton); }, "ゲームウエイト");
    }, [&] { Click(hPage, IDC_ITEM_EFFECT_INSERT); }, "コマンド");
    EXPECT_FALSE(ItemEffectsEdited());
    std::vector<std::string> rows = ListRows(hPage, IDC_ITEM_EFFECTS);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NE(rows[0].find("ゲームウエイト"), std::string::npos) << rows[0];

    InsertCommand([&] { Click(hPage, IDC_ITEM_EFFECT_INSERT); }, ITEM_CMD_CHANGE_FLOW,
                  [](HWND hDlg) { Click(hDlg, IDC_CANCEL); }, COMMAND_SET_ITEM);
    EXPECT_EQ(ListRows(hPage, IDC_ITEM_EFFECTS), rows);

    RunWithModalAction([](HWND hDlg) {
        Type(hDlg, IDC_CMD_TIME, "35");
        Click(hDlg, IDC_OK);
    }, [&] { DoubleClick(hPage, IDC_ITEM_EFFECTS, 0); }, "ゲームウエイト");
    Apply();
    const cVector<cEdCommand>& effects = Stage.m_vPalItem[1].m_vCommand;
    ASSERT_EQ(effects.Count(), 1);
    EXPECT_EQ(effects[0].m_nSet, COMMAND_SET_ITEM);
    EXPECT_EQ(effects[0].m_nKind, 3);
    ASSERT_EQ(effects[0].m_vParam.Count(), 1);
    EXPECT_EQ(effects[0].m_vParam[0], 35);

    // Ctrl+I and the popup's 新規挿入 insert before the current row as 挿入 does; 編集 edits the
    // current effect, 削除 removes it.
    const struct { WORD wCommand, wCode; const char* lpTime; } inserts[] = {
        { ID_LIST1_INSERT, 1, "10" }, { IDM_LIST1_INSERT, 0, "20" },
    };
    SelectRow(hPage, IDC_ITEM_EFFECTS, 0);
    for (const auto& insert : inserts)
        InsertCommand([&] { SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(insert.wCommand, insert.wCode), 0); }, 3,
                      [&](HWND hDlg) {
                          Type(hDlg, IDC_CMD_TIME, insert.lpTime);
                          Click(hDlg, IDC_OK);
                      }, COMMAND_SET_ITEM);
    EXPECT_EQ(ListRows(hPage, IDC_ITEM_EFFECTS).size(), 4u);
    SelectRow(hPage, IDC_ITEM_EFFECTS, 2);
    RunWithModalAction([](HWND hDlg) {
        Type(hDlg, IDC_CMD_TIME, "40");
        Click(hDlg, IDC_OK);
    }, [&] { Click(hPage, IDC_ITEM_EFFECT_EDIT); }, "ゲームウエイト");
    SelectRow(hPage, IDC_ITEM_EFFECTS, 0);
    Click(hPage, IDC_ITEM_EFFECT_DELETE);
    Apply();
    ASSERT_EQ(effects.Count(), 2);
    EXPECT_EQ(effects[0].m_vParam[0], 20);
    EXPECT_EQ(effects[1].m_vParam[0], 40);
}

// The sound chosen for taking the item plays at once (no sound device here: its box is answered)
// and is stored.
TEST_F(ItemCommands, TheItemSheetsSoundIsStored)
{
    HWND hPage = ShowPage(1);
    Choose(hPage, IDC_ITEM_SOUND, 2);
    EXPECT_NE(ComboText(hPage, IDC_ITEM_SOUND).find(g_Database.m_vSound[2].m_strName), std::string::npos);
    Apply();
    EXPECT_EQ(Stage.m_vPalItem[1].m_nSound, 2);
}

} // namespace
