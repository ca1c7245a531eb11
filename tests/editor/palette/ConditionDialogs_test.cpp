// The appearance conditions of the entry sheets: the chooser and the dialog of each kind driven by
// the messages a user's clicks and choices send, the rows they leave in the condition list and the
// records written when the sheet is applied.
#include "editor/controls/FlowLists.h"
#include "editor/controls/ListIds.h"
#include "editor/shared/DialogIds.h"
#include "model/EditorGlobals.h"
#include "model/FlowChoices.h"
#include "tests/editor/palette/PaletteTest.h"

namespace {

using Fill = std::function<void(HWND)>;

class ConditionDialogs : public PaletteTest {
protected:
    void SetUp() override
    {
        PaletteTest::SetUp();
        NameVariables(5, "flag", 12, "door");
    }

    // Presses a button of the page that opens the chooser ("挿入"); for a kind the chooser shows its
    // buttons and the kind's is clicked, the kind's dialog is filled and closed with OK (or Cancel).
    void Insert(HWND hPage, int nKind, const Fill& fill, bool bOK = true)
    {
        InsertBy([&] { Click(hPage, IDC_COND_INSERT); }, nKind, fill, bOK);
    }
    // The same opened by another press: a key or a menu's command.
    void InsertBy(const std::function<void()>& press, int nKind, const Fill& fill, bool bOK = true)
    {
        bool bChooser = false;
        RunWithModalAction([&](HWND hChooser) {
            bChooser = true;
            m_bDistanceOffered = Enabled(hChooser, IDC_COND_KIND_0 + COND_DISTANCE);
            RunWithModalAction(KindDialog(fill, bOK), [&] { Click(hChooser, IDC_COND_KIND_0 + nKind); },
                               CondKindNames.Text(nKind));
        }, press, "条件");
        EXPECT_TRUE(bChooser);
    }
    // A double click on a row opens the dialog of its kind at once.
    void EditRow(HWND hPage, int nRow, int nKind, const Fill& fill, bool bOK = true)
    {
        RunWithModalAction(KindDialog(fill, bOK), [&] { DoubleClick(hPage, IDC_COND_LIST, nRow); },
                           CondKindNames.Text(nKind));
    }
    Fill KindDialog(const Fill& fill, bool bOK)
    {
        return [fill, bOK](HWND hDlg) {
            fill(hDlg);
            Click(hDlg, bOK ? IDC_OK : IDC_CANCEL);
        };
    }

    bool m_bDistanceOffered = false;
};

struct KindCase {
    int         nKind;
    Fill        fill;
    const char* lpRow;
    std::function<void(cEdCondition&)> expect;
};

// Every kind chosen for a new condition of a character, edited and summarised.
TEST_F(ConditionDialogs, EveryKindIsChosenEditedAndSummarised)
{
    std::vector<KindCase> cases = {
        { COND_COMMON_VAR, [](HWND h) { Choose(h, IDC_COND_COMMON_VAR, 4); Type(h, IDC_COND_VALUE, "3"); Choose(h, IDC_COND_COMPARE, 2); },
          "コモン変数条件 ： 「005 flag」 が 3 以上",
          [](cEdCondition& c) { c.m_sVar = 5; c.m_nValue = 3; c.m_cCompare = 2; } },
        { COND_STAGE_VAR, [](HWND h) { Choose(h, IDC_COND_STAGE_VAR, 11); Type(h, IDC_COND_VALUE, "-1"); Choose(h, IDC_COND_COMPARE, 1); },
          "ステージ変数条件 ： 「012 door」 が -1 でない",
          [](cEdCondition& c) { c.m_sVar = 12; c.m_nValue = -1; c.m_cCompare = 1; } },
        { COND_CHARA_VAR, [](HWND h) { Choose(h, IDC_COND_CHARA_VAR, 1); Type(h, IDC_COND_VALUE, "7"); Choose(h, IDC_COND_COMPARE, 5); },
          "キャラ変数条件 ： キャラ変数 「2 キャラ変数-2」が 7 より下",
          [](cEdCondition& c) { c.m_sVar = 2; c.m_nValue = 7; c.m_cCompare = 5; } },
        { COND_STATUS, [](HWND h) {
              Choose(h, IDC_STATUS_STATUS, 1);
              Choose(h, IDC_STATUS_RIGHT_SOURCE, 1);
              Type(h, IDC_STATUS_RAND_MIN, "1");
              Type(h, IDC_STATUS_RAND_MAX, "10");
              Click(h, IDC_STATUS_PERCENT);
          },
          "ステータス条件 ： 自分 の HP が 1～10% である",
          [](cEdCondition& c) { c.m_cStatus = 1; c.m_cRightSrc = 1; c.m_nRandMin = 1; c.m_nRandMax = 10; c.m_bPercent = 1;
                                c.m_sVar = c.m_sRightVar = 1; } },
        // A random right value takes the range of the status chosen after it: Z座標 0..8, no percentage.
        { COND_STATUS, [](HWND h) {
              Choose(h, IDC_STATUS_RIGHT_SOURCE, 1);
              Choose(h, IDC_STATUS_STATUS, 6);
              EXPECT_FALSE(Enabled(h, IDC_STATUS_PERCENT));
              Type(h, IDC_STATUS_RAND_MIN, "50");
              Type(h, IDC_STATUS_RAND_MAX, "50");
              EXPECT_EQ(ItemText(h, IDC_STATUS_RAND_MIN), "8");
              EXPECT_EQ(ItemText(h, IDC_STATUS_RAND_MAX), "8");
          },
          "ステータス条件 ： 自分 の Z座標 が 8～8 である",
          [](cEdCondition& c) { c.m_cStatus = 6; c.m_cRightSrc = 1; c.m_nRandMin = 8; c.m_nRandMax = 8; c.m_sVar = c.m_sRightVar = 1; } },
        // A system status takes its own row: 横スクロール速度 -480..480, no percentage.
        { COND_STATUS, [](HWND h) {
              Choose(h, IDC_STATUS_SUBJECT, 2);
              Choose(h, IDC_STATUS_STATUS, 1);
              EXPECT_FALSE(Enabled(h, IDC_STATUS_PERCENT));
              Type(h, IDC_STATUS_VALUE, "5000");
              EXPECT_EQ(ItemText(h, IDC_STATUS_VALUE), "480");
          },
          "ステータス条件 ： 横スクロール速度 が 480 である",
          [](cEdCondition& c) { c.m_cSubject = 2; c.m_cStatus = 1; c.m_nValue = 480; c.m_sVar = c.m_sRightVar = 1; } },
        { COND_STATUS, [](HWND h) {
              Choose(h, IDC_STATUS_LEFT_SOURCE, 1);
              Choose(h, IDC_STATUS_LEFT_SCOPE, 1);
              Choose(h, IDC_STATUS_LEFT_VAR, 11);
              Choose(h, IDC_STATUS_RIGHT_SOURCE, 2);
              Choose(h, IDC_STATUS_RIGHT_SUBJECT, 2);
              Choose(h, IDC_STATUS_RIGHT_STATUS, 3);
              Choose(h, IDC_STATUS_COMPARE, 4);
          },
          "ステータス条件 ： 「012 door」が スコア より上",
          [](cEdCondition& c) { c.m_cLeftSrc = 1; c.m_cLeftScope = 1; c.m_sVar = 12; c.m_cRightSrc = 2; c.m_cRightSubject = 2;
                                c.m_cRightStatus = 3; c.m_cCompare = 4; c.m_sRightVar = 1; } },
        { COND_STATUS, [](HWND h) {
              Choose(h, IDC_STATUS_SUBJECT, 1);
              Choose(h, IDC_STATUS_STATUS, 0);
              Choose(h, IDC_STATUS_LEFT_VAR, 2);
              Choose(h, IDC_STATUS_RIGHT_SOURCE, 3);
              Choose(h, IDC_STATUS_RIGHT_VAR, 4);
          },
          "ステータス条件 ： ターゲット の 「3 キャラ変数-3」 が 「005 flag」 である",
          [](cEdCondition& c) { c.m_cSubject = 1; c.m_sVar = 3; c.m_cRightSrc = 3; c.m_sRightVar = 5; } },
        { COND_FLAG, [](HWND h) { Choose(h, IDC_FLAG_ROW, 4); Choose(h, IDC_FLAG_VALUE, 1); },
          "ステータス条件2 ： 自分 の 巨大化 が ×4 である",
          [](cEdCondition& c) { c.m_cStatus = 5; c.m_sVar = 2; } },
        { COND_FLAG, [](HWND h) { Choose(h, IDC_FLAG_SUBJECT, 2); Choose(h, IDC_FLAG_ROW, 1); Choose(h, IDC_FLAG_VALUE, 1);
                                  Choose(h, IDC_FLAG_COMPARE, 1); },
          "ステータス条件2 ： 縦スクロール が オートスクロール でない",
          [](cEdCondition& c) { c.m_cSubject = 2; c.m_cStatus = 1; c.m_sVar = 1; c.m_cCompare = 1; } },
        { COND_STATE, [](HWND h) { Choose(h, IDC_FLAG_SUBJECT, 1); Choose(h, IDC_FLAG_ROW, 3); Choose(h, IDC_FLAG_COMPARE, 1); },
          "ステータス条件3 ： ターゲット が 画面内にいる でないなら",
          [](cEdCondition& c) { c.m_cSubject = 1; c.m_cStatus = 3; c.m_cCompare = 1; } },
        { COND_DISTANCE, [](HWND h) { EXPECT_EQ(ItemText(h, IDC_COND_DISTANCE), "10"); Choose(h, IDC_COND_AXIS, 6);
                                      Type(h, IDC_COND_DISTANCE, "4"); },
          "距離条件 ： 円 4 以内",
          [](cEdCondition& c) { c.m_cAxis = 6; c.m_nValue = 4; } },
    };
    Open(KIND_CHARA, EDIT_STAGE_ENTRY, 1);
    HWND hPage = ShowPage(0);
    std::vector<cEdCondition> expected;
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.lpRow);
        SelectRow(hPage, IDC_COND_LIST, (int)expected.size());         // the trailing row: appended
        Insert(hPage, c.nKind, c.fill);
        EXPECT_TRUE(m_bDistanceOffered);
        cEdCondition cond;
        cond.m_cKind = (uint8_t)c.nKind;
        c.expect(cond);
        expected.push_back(cond);
        std::vector<std::string> rows = ListRows(hPage, IDC_COND_LIST);
        ASSERT_GT(rows.size(), expected.size() - 1);
        EXPECT_NE(rows[expected.size() - 1].find(c.lpRow), std::string::npos) << rows[expected.size() - 1];
    }
    PressOK();
    const cVector<cEdCondition>& stored = Stage.m_vPalChara[1].m_vCondition;
    ASSERT_EQ(stored.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(stored[i] == expected[i]) << cases[i].lpRow;
}

// Cancel: a new condition leaves the list again, an existing one keeps every field and its kind.
TEST_F(ConditionDialogs, CancelledDialogsLeaveTheConditionsAsTheyWere)
{
    cEdCondition cond;
    cond.m_cKind = COND_CHARA_VAR;
    cond.m_sVar = 4;
    cond.m_nValue = 9;
    Stage.m_vPalBlock[1].m_vCondition.push_back(cond);
    Stage.m_vPalBlock[1].m_vCondition.push_back(cEdCondition());    // of no kind, as a damaged file leaves it
    Open(KIND_BLOCK, EDIT_STAGE_ENTRY, 1);
    HWND hPage = ShowPage(0);
    SelectRow(hPage, IDC_COND_LIST, 0);
    Insert(hPage, COND_COMMON_VAR, [](HWND h) { Type(h, IDC_COND_VALUE, "5"); }, false);
    EXPECT_FALSE(m_bDistanceOffered);       // a block's conditions have no distance
    EXPECT_EQ(ListRows(hPage, IDC_COND_LIST).size(), 3u);     // the conditions and the trailing row
    EditRow(hPage, 0, COND_CHARA_VAR, [](HWND h) {
        EXPECT_EQ(ComboPos(h, IDC_COND_CHARA_VAR), 3);
        EXPECT_EQ(ItemText(h, IDC_COND_VALUE), "9");
        Type(h, IDC_COND_VALUE, "1");
    }, false);
    // The condition of no kind shows the chooser; a kind chosen there and cancelled is no kind.
    RunWithModalAction([&](HWND hChooser) {
        RunWithModalAction(KindDialog([](HWND) {}, false), [&] { Click(hChooser, IDC_COND_KIND_0 + COND_COMMON_VAR); },
                           CondKindNames.Text(COND_COMMON_VAR));
    }, [&] { DoubleClick(hPage, IDC_COND_LIST, 1); }, "条件");
    PressOK();
    ASSERT_EQ(Stage.m_vPalBlock[1].m_vCondition.size(), 2u);
    EXPECT_TRUE(Stage.m_vPalBlock[1].m_vCondition[0] == cond);
    EXPECT_EQ(Stage.m_vPalBlock[1].m_vCondition[1].m_cKind, COND_NONE);
}

// Ctrl+I and the popup's 新規挿入 on a page's condition list open the chooser as 挿入 does: the new
// condition goes before the current row and stays on OK, and leaves again on Cancel; 編集 opens the
// current condition's dialog.
TEST_F(ConditionDialogs, TheKeysAndTheMenuInsertAsTheInsertButtonDoes)
{
    Open(KIND_ITEM, EDIT_STAGE_ENTRY, 1);
    HWND hPage = ShowPage(0);
    SelectRow(hPage, IDC_COND_LIST, 0);
    const struct { WORD wCommand, wCode; const char* lpValue; bool bOK; } inserts[] = {
        { ID_LIST1_INSERT, 1, "3", true },          // Ctrl+I
        { IDM_LIST1_INSERT, 0, "4", true },         // 新規挿入
        { ID_LIST1_INSERT, 1, "5", false },
    };
    for (const auto& insert : inserts)
        InsertBy([&] { SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(insert.wCommand, insert.wCode), 0); }, COND_CHARA_VAR,
                 [&](HWND h) { Type(h, IDC_COND_VALUE, insert.lpValue); }, insert.bOK);
    SelectRow(hPage, IDC_COND_LIST, 1);
    RunWithModalAction(KindDialog([](HWND h) { Type(h, IDC_COND_VALUE, "6"); }, true), [&] { Click(hPage, IDC_COND_EDIT); },
                       CondKindNames.Text(COND_CHARA_VAR));
    PressOK();
    const cVector<cEdCondition>& stored = Stage.m_vPalItem[1].m_vCondition;
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].m_nValue, 3);
    EXPECT_EQ(stored[1].m_nValue, 6);
}

// A character's distance condition copied from its condition list pastes into another character's
// list; the block page and the item page refuse it with a message and keep their list, and take
// other conditions.
TEST_F(ConditionDialogs, ADistanceConditionPastesOnlyIntoACharactersConditions)
{
    cEdCondition distance, variable;
    distance.m_cKind = COND_DISTANCE;
    distance.m_nValue = 4;
    variable.m_cKind = COND_CHARA_VAR;
    variable.m_nValue = 8;
    struct PasteCase {
        int  nKind;
        bool bDistance;         // the distance condition is among the copied
        bool bRefused;
    } cases[] = {
        { KIND_BLOCK, true, true }, { KIND_ITEM, true, true }, { KIND_CHARA, true, false }, { KIND_BLOCK, false, false },
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.nKind << (c.bDistance ? " with" : " without") << " distance");
        Stage.m_vPalChara[1].m_vCondition.assign({ variable, distance });
        Open(KIND_CHARA, EDIT_STAGE_ENTRY, 1);
        HWND hPage = ShowPage(0);
        SelectRow(hPage, IDC_COND_LIST, 0);
        if (c.bDistance) {
            SendDlgItemMessageA(hPage, IDC_COND_LIST, LB_SETSEL, TRUE, 1);
            SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(IDC_COND_LIST, LBN_SELCHANGE), (LPARAM)GetDlgItem(hPage, IDC_COND_LIST));
        }
        SetFocus(GetDlgItem(hPage, IDC_COND_LIST));
        SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(ID_LIST1_COPY, 1), 0);
        PressCancel();

        // The entry pasted into (looked up anew: OK replaces the palette's list).
        auto target = [&]() -> cVector<cEdCondition>& {
            return c.nKind == KIND_BLOCK  ? Stage.m_vPalBlock[2].m_vCondition
                 : c.nKind == KIND_ITEM ? Stage.m_vPalItem[2].m_vCondition
                                        : Stage.m_vPalChara[2].m_vCondition;
        };
        target().clear();
        Open(c.nKind, EDIT_STAGE_ENTRY, 2);
        hPage = ShowPage(0);
        SelectRow(hPage, IDC_COND_LIST, 0);
        SetFocus(GetDlgItem(hPage, IDC_COND_LIST));
        auto paste = [&] { SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(ID_LIST1_PASTE, 1), 0); };
        if (c.bRefused) {
            std::string box;
            RunWithModalAction([&](HWND hBox) {
                box = ItemText(hBox, 0xFFFF);
                SendMessageA(hBox, WM_COMMAND, IDOK, 0);
            }, paste, "エラー");
            EXPECT_EQ(box, "「距離条件」の貼り付けはできません！");
        } else {
            paste();
        }
        EXPECT_EQ(ListRows(hPage, IDC_COND_LIST).size(), c.bRefused ? 1u : c.bDistance ? 3u : 2u);
        PressOK();
        EXPECT_EQ(target().size(), c.bRefused ? 0u : c.bDistance ? 2u : 1u);
    }
}

// An existing distance condition of a block opens its dialog although the chooser would not offer
// the kind.
TEST_F(ConditionDialogs, AnExistingConditionOpensItsKindsDialogAtOnce)
{
    cEdCondition cond;
    cond.m_cKind = COND_DISTANCE;
    cond.m_nValue = 3;
    Stage.m_vPalBlock[1].m_vCondition.push_back(cond);
    Open(KIND_BLOCK, EDIT_STAGE_ENTRY, 1);
    HWND hPage = ShowPage(0);
    EditRow(hPage, 0, COND_DISTANCE, [](HWND h) { Choose(h, IDC_COND_COMPARE, 1); });
    EXPECT_NE(ListRows(hPage, IDC_COND_LIST)[0].find("距離条件 ： 横 3 外"), std::string::npos);
    PressCancel();
    EXPECT_EQ(Stage.m_vPalBlock[1].m_vCondition[0].m_cCompare, 0);
}

// A stage variable renamed in its condition's dialog is a change of the stage, asked about before
// the stage closes, even when the condition itself is cancelled.
TEST_F(ConditionDialogs, ARenamedStageVariableMarksTheStageChanged)
{
    Open(KIND_BLOCK, EDIT_STAGE_ENTRY, 1);
    HWND hPage = ShowPage(0);
    SelectRow(hPage, IDC_COND_LIST, 0);
    ASSERT_EQ(StageEdit.m_bStageChanged, 0);
    Insert(hPage, COND_STAGE_VAR, [](HWND h) {
        Choose(h, IDC_COND_STAGE_VAR, 11);
        RunWithModalAction([](HWND hInput) {
            Type(hInput, IDC_INPUT_EDIT, "gate");
            Click(hInput, IDC_DLG_OK);
        }, [&] { Click(h, IDC_COND_RENAME); }, "変数名の入力");
        EXPECT_NE(ComboText(h, IDC_COND_STAGE_VAR).find("gate"), std::string::npos);
    }, false);
    PressCancel();
    EXPECT_EQ(Stage.m_vValInfo[12].m_strName, "gate");
    EXPECT_EQ(StageEdit.m_bStageChanged, 1);
}

// The status condition renames the variable chosen on either side while that side is a variable:
// a common variable's name stays in the editor's list, a stage variable's marks the stage changed;
// both stay when the condition is cancelled.
TEST_F(ConditionDialogs, TheStatusConditionRenamesTheVariableOfEitherSide)
{
    struct RenameCase {
        const char* lpSide;
        WORD        wSource, wScope, wVar, wRename;
        int         nVariableSource;        // the side's source that is a variable
        int         nScope, nPos;
        const char* lpShown;
    } cases[] = {
        { "left", IDC_STATUS_LEFT_SOURCE, IDC_STATUS_LEFT_SCOPE, IDC_STATUS_LEFT_VAR, IDC_STATUS_LEFT_RENAME, 1, 0, 4, "005 lamp" },
        { "left", IDC_STATUS_LEFT_SOURCE, IDC_STATUS_LEFT_SCOPE, IDC_STATUS_LEFT_VAR, IDC_STATUS_LEFT_RENAME, 1, 1, 11, "012 lamp" },
        { "right", IDC_STATUS_RIGHT_SOURCE, IDC_STATUS_RIGHT_SCOPE, IDC_STATUS_RIGHT_VAR, IDC_STATUS_RIGHT_RENAME, 3, 0, 4, "005 lamp" },
        { "right", IDC_STATUS_RIGHT_SOURCE, IDC_STATUS_RIGHT_SCOPE, IDC_STATUS_RIGHT_VAR, IDC_STATUS_RIGHT_RENAME, 3, 1, 11, "012 lamp" },
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lpSide << " scope " << c.nScope);
        NameVariables(5, "flag", 12, "door");
        StageEdit.m_bStageChanged = 0;
        Open(KIND_BLOCK, EDIT_STAGE_ENTRY, 1);
        HWND hPage = ShowPage(0);
        SelectRow(hPage, IDC_COND_LIST, 0);
        Insert(hPage, COND_STATUS, [&](HWND h) {
            EXPECT_FALSE(Enabled(h, c.wRename));            // a status: nothing to rename
            Choose(h, c.wSource, c.nVariableSource);
            Choose(h, c.wScope, c.nScope);
            Choose(h, c.wVar, c.nPos);
            EXPECT_TRUE(Enabled(h, c.wRename));
            RunWithModalAction([](HWND hInput) {
                Type(hInput, IDC_INPUT_EDIT, "lamp");
                Click(hInput, IDC_DLG_OK);
            }, [&] { Click(h, c.wRename); }, "変数名の入力");
            EXPECT_EQ(ComboText(h, c.wVar), c.lpShown);
        }, false);
        PressCancel();
        EXPECT_EQ(GValInfo[5].m_strName, c.nScope == 0 ? "lamp" : "flag");
        EXPECT_EQ(Stage.m_vValInfo[12].m_strName, c.nScope == 1 ? "lamp" : "door");
        EXPECT_EQ(StageEdit.m_bStageChanged, c.nScope == 1);
        EXPECT_TRUE(Stage.m_vPalBlock[1].m_vCondition.empty());
    }
}

// The condition list of a palette page is the list of the palette-conditions kind that the flow
// lists' own tests drive: what it copies is what a list of that kind pastes, and its keys are
// that kind's (the page inserts itself).
TEST_F(ConditionDialogs, APalettePagesConditionListIsOfThePaletteConditionsKind)
{
    cEdCondition cond;
    cond.m_cKind = COND_CHARA_VAR;
    cond.m_nValue = 42;
    Stage.m_vPalBlock[1].m_vCondition.push_back(cond);
    Open(KIND_BLOCK, EDIT_STAGE_ENTRY, 1);
    HWND hPage = ShowPage(0);
    SelectRow(hPage, IDC_COND_LIST, 0);
    SetFocus(GetDlgItem(hPage, IDC_COND_LIST));
    SendMessageA(hPage, WM_COMMAND, MAKEWPARAM(ID_LIST1_COPY, 1), 0);
    const cVector<cEdCondition>* lpCopied =
        cRecordClipboard::Find<cEdCondition>(GetFlowListKind(FLOWLIST_PALETTE_CONDITIONS).lpClipboard);
    ASSERT_NE(lpCopied, nullptr);
    ASSERT_EQ(lpCopied->Count(), 1);
    EXPECT_TRUE(lpCopied->At(0) == cond);
    PressCancel();
}

} // namespace
