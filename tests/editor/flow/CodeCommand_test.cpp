// The code command's dialog: the check run on OK with the game's own evaluator, so it refuses
// what the game cannot evaluate or reads in a way no author means (the dialog stays open, tells
// why and stores nothing), and the variable names for reference and renaming.
#include "editor/shared/DialogIds.h"
#include "editor/flow/CodeCmdDlg.h"
#include "editor/flow/FlowIds.h"
#include "editor/palette/PaletteIds.h"
#include "model/CommandTable.h"
#include "model/EditorGlobals.h"
#include "tests/editor/flow/FlowTest.h"

namespace {

class CodeCommand : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        NameVariables(5, "coins", 2, "door");
    }

    // Types the text and presses OK; the message boxes shown, and whether the dialog took it.
    std::string Submit(cEdCommand& command, const std::string& text, bool& bTaken)
    {
        std::string boxes;
        int result = EditCommand(command, false, [&](HWND hDlg) {
            Type(hDlg, IDC_CODE_TEXT, text);
            RunWithModalAction([&](HWND hBox) { boxes += CloseMessageBox(hBox); }, [&] { Click(hDlg, IDC_OK); },
                               "エラー");
            if (IsWindow(hDlg) && IsWindowVisible(hDlg)) Click(hDlg, IDC_CANCEL);
        });
        bTaken = result == 1;
        return boxes;
    }
};

struct CodeCase {
    const char* lpText;
    const char* lpError;        // null: taken
};

TEST_F(CodeCommand, TakesWhatTheGameEvaluatesAndTellsWhyItRefusesTheRest)
{
    const CodeCase cases[] = {
        { "hp = hp + 10", nullptr },
        { "sys.time = tg.v3", nullptr },
        { "C5 = rand(0,5)", nullptr },
        { "", nullptr },
        { "5", nullptr },
        { "C1 = 1 / (2 * 3 - 3)", nullptr },
        { "C1 = 10 / (C2 = -1)", nullptr },
        { "my.tg.hp", nullptr },
        { "v1 = 100 * hp / mhp", nullptr },                 // what variables and statuses hold is not known here
        { "C3 = C1 % C2", nullptr },
        { "C255 = S254", nullptr },
        { "rand(1)", "関数 rand の引数が不正です！" },
        { "rand(1,2,3)", "関数 rand の引数が不正です！" },
        { "hp = 5 / (3 - 3)", "0除算が行われました！(hp = 5 / 0)" },
        { "C1 = 10 / (2 * 5 - 10)", "0除算が行われました！(C1 = 10 / 0)" },
        { "hp = 10 / (hp = -1)", "0除算が行われました！(hp = 10 / 0)" },
        { "C1 = C2 / (C3 * 0)", "0除算が行われました！(C1 = C2 / 0)" },
        { "((1)", "1文字目の\"(\" に対応する\")\"が見つかりません！" },
        { "ab.hp", "1文字目のオブジェクト \"ab.\" が認識できません！" },
        { "1.5", "1文字目のオブジェクト \"1.\" が認識できません！" },
        { "score=sys.score + 1", "1文字目のオブジェクト \"score=sys.\" が認識できません！（語と語の間は空白で区切ります）" },
        { "hp = = 10", "4文字目の演算子 \"=\" の右に値がありません！" },
        { "hp = 10 +", "9文字目の演算子 \"+\" の右に値がありません！" },
        // One word each, which the game reads as the number 0 or as C5 alone.
        { "hp=hp+10", "1文字目の\"hp=hp+10\" が認識できません！（語と語の間は空白で区切ります）" },
        { "C5=rand(0,5)", "1文字目の\"C5=rand(0,5)\" が認識できません！（語と語の間は空白で区切ります）" },
        { "C999", "1文字目の変数 \"C999\" はありません！（C1～255、S1～254）" },
        { "C0 = 1", "1文字目の変数 \"C0\" はありません！（C1～255、S1～254）" },
        { "S255 = 1", "1文字目の変数 \"S255\" はありません！（C1～255、S1～254）" },
        { "hp = S-3", "6文字目の変数 \"S-3\" はありません！（C1～255、S1～254）" },
        // The game stores 5 and drops the 6; it reads every word before it stores, so S1 is the old one.
        { "v1 = 5 6", "8文字目の\"6\" の値は使われません！（値と値の間には演算子が要ります）" },
        { "S1 = 1 S2 = S1 + 1",
          "13文字目の\"S1\" は前の \"S1\" への代入より先に読まれます！（代入を ( ) で囲むと先に行われます）" },
        { "(S1 = 1) S2 = S1 + 1", nullptr },
        // 0 by algebra, whatever C2 holds.
        { "C1 = 1 / (C2 - C2)", "0除算が行われました！(C1 = 1 / 0)" },
        { "C1 = 1 / (0 / C2)", "0除算が行われました！(C1 = 1 / 0)" },
    };
    for (const CodeCase& c : cases) {
        cEdCommand command;
        command.m_nKind = CMD_CODE;
        command.m_strText = "score";
        bool bTaken = false;
        std::string boxes = Submit(command, c.lpText, bTaken);
        EXPECT_EQ(bTaken, c.lpError == nullptr) << c.lpText;
        EXPECT_EQ(boxes, c.lpError ? c.lpError : "") << c.lpText;
        EXPECT_EQ(command.m_strText, bTaken ? c.lpText : "score") << c.lpText;
    }
}

TEST_F(CodeCommand, ShowsTheVariablesAndRenamesTheChosenOne)
{
    cEdCommand command;
    command.m_nKind = CMD_CODE;
    EditCommand(command, false, [&](HWND hDlg) {
        EXPECT_EQ(ComboCount(hDlg, IDC_CODE_COMMON_VAR), 255);
        EXPECT_EQ(ComboCount(hDlg, IDC_CODE_STAGE_VAR), 254);
        EXPECT_EQ(ComboText(hDlg, IDC_CODE_COMMON_VAR), "001 ");
        Choose(hDlg, IDC_CODE_STAGE_VAR, 1);
        EXPECT_EQ(ComboText(hDlg, IDC_CODE_STAGE_VAR), "002 door");
        RunWithModalAction([](HWND hInput) {
            Type(hInput, IDC_INPUT_EDIT, "gate");
            Click(hInput, IDC_DLG_OK);
        }, [&] { Click(hDlg, IDC_CODE_STAGE_RENAME); }, "変数名の入力");
        EXPECT_EQ(ComboText(hDlg, IDC_CODE_STAGE_VAR), "002 gate");
        Click(hDlg, IDC_CANCEL);
    });
    EXPECT_EQ(Stage.m_vValInfo[2].m_strName, "gate");
}

// The help of the code and of the message name the variables the game has: the stage has 254
// named ones.
TEST_F(CodeCommand, TheHintsNameTheVariablesTheGameHas)
{
    auto texts = [](HWND hDlg) {
        std::string all;
        EnumChildWindows(hDlg, [](HWND hChild, LPARAM lParam) {
            char text[512];
            GetWindowTextA(hChild, text, sizeof(text));
            *(std::string*)lParam += std::string(text) + "\n";
            return TRUE;
        }, (LPARAM)&all);
        return all;
    };
    cEdCommand code;
    code.m_nKind = CMD_CODE;
    EditCommand(code, false, [&](HWND hDlg) {
        EXPECT_NE(texts(hDlg).find("C1～255 S1～254 v1～8"), std::string::npos) << texts(hDlg);
        Click(hDlg, IDC_CANCEL);
    });
    cEdCommand message;
    NewCommand(message, CMD_MESSAGE, [&](HWND hDlg) {
        EXPECT_NE(texts(hDlg).find("#C1～255. でコモン変数、 #S1～254. でステージ変数を表示"), std::string::npos)
            << texts(hDlg);
        Click(hDlg, IDC_CANCEL);
    });
}

} // namespace
