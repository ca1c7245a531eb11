// One table of code command texts for the editor's check and for the game: what the check says
// of each, and how the game reads it. The model's test holds the check to the messages; the
// game's test runs every text on a stage and holds the game to the reading named here.
#pragma once
#include <string>
#include <vector>

enum class GameReading {
    RUNS,                   // the check takes it and the game runs it
    FAILS,                  // the game fails with the check's message
    AGAINST_THE_AUTHOR,     // the game runs it, in a way no author means: the check refuses it
};

struct CodeCheckCase {
    std::string text;
    GameReading game;
    std::string error;      // the check's message; empty when it takes the text
    // AGAINST_THE_AUTHOR: what the author means, as lines the game runs one after another (its
    // outcome differs from the text's); empty when no line says it.
    std::vector<std::string> meant;
    // RUNS: the value the check works out, when it knows it.
    bool known = false;
    int  value = 0;
};

inline std::vector<CodeCheckCase> CodeCheckCases()
{
    const GameReading RUNS = GameReading::RUNS, FAILS = GameReading::FAILS,
                      AGAINST = GameReading::AGAINST_THE_AUTHOR;
    const std::string NOT_CUT = " が認識できません！（語と語の間は空白で区切ります）";
    const std::string NO_VARIABLE = " はありません！（C1～255、S1～254）";
    const std::string UNUSED = " の値は使われません！（値と値の間には演算子が要ります）";
    const std::string ONE_EXPRESSION = " の前に演算子がありません！（( )の中は一つの式です）";
    const std::string READ_FIRST = "への代入より先に読まれます！（代入を ( ) で囲むと先に行われます）";
    std::string deep = std::string(257, '(') + "1" + std::string(257, ')');
    return {
        // Taken: what variables and statuses hold is not known here.
        { "v1 = 100 * hp / mhp", RUNS, "", {} },
        { "C3 = C1 % C2", RUNS, "", {} },
        { "S1 = 10 / (hp = 5)", RUNS, "", {} },                 // HP's maximum is the character's
        { "C1 = C255 + S1 + S254", RUNS, "", {} },
        { "my.tg.hp", RUNS, "", {} },
        { "tg.hp = tg.hp - 5 hp = hp + 1", RUNS, "", {} },      // the target may be another character
        { "(S1 = 1) S2 = S1 + 1", RUNS, "", {} },               // the group stores first
        { "S1 = S1 + 1", RUNS, "", {} },
        // Taken, and the check knows the value.
        { "", RUNS, "", {}, true, 0 },
        { "+5", RUNS, "", {}, true, 5 },
        { "S1 = 7 / (C1 * 0 + 2)", RUNS, "", {}, true, 3 },    // a product with 0 is 0 whatever C1 holds
        { "S1 = (2 + 3) * 4", RUNS, "", {}, true, 20 },
        { "S1 = rand(4, 4) * 2", RUNS, "", {}, true, 8 },
        { "S1 = 5000000", RUNS, "", {}, true, 999999 },
        { "hp = -3", RUNS, "", {}, true, 0 },
        { "S1 = 1 / (C1 - C1 + 1)", RUNS, "", {}, true, 1 },
        { "S1 = C1 / C1", RUNS, "", {}, true, 1 },
        { "S1 = 100 / (C1 * C2 - C2 * C1 + 4)", RUNS, "", {}, true, 25 },
        { "S2 = S1 + 1 S1 = 1", RUNS, "", {}, true, 1 },        // read before the store, as written
        { "C1 = 1 C2 = 2", RUNS, "", {}, true, 2 },
        { "(C1 = 1) (C2 = 2)", RUNS, "", {}, true, 2 },
        { "hp = 20 mhp = 100", RUNS, "", {}, true, 100 },
        // Fails in the game as in the check.
        { "S1 = 1 / 0", FAILS, "0除算が行われました！(S1 = 1 / 0)", {} },
        { "S1 = C1 / (C2 * 0)", FAILS, "0除算が行われました！(S1 = C1 / 0)", {} },
        { "S1 = 1 % rand(0, 0)", FAILS, "0除算が行われました！(S1 = 1 % 0)", {} },
        { "hp = 10 / (hp = -1)", FAILS, "0除算が行われました！(hp = 10 / 0)", {} },
        { "S1 = 1 / (0 / C1)", FAILS, "0除算が行われました！(S1 = 1 / 0)", {} },
        { "S1 = 1 / (C1 - C1)", FAILS, "0除算が行われました！(S1 = 1 / 0)", {} },
        { "S1 = 5 % (C2 * 3 - C2 - C2 - C2)", FAILS, "0除算が行われました！(S1 = 5 % 0)", {} },
        { "S1 = 7 / (C1 / C1 - 1)", FAILS, "0除算が行われました！(S1 = 7 / 0)", {} },
        { "S1 = 1 / (C1 * C2 - C2 * C1)", FAILS, "0除算が行われました！(S1 = 1 / 0)", {} },
        { "hp = = 10", FAILS, "4文字目の演算子 \"=\" の右に値がありません！", {} },
        { "S1 = rand(1)", FAILS, "関数 rand の引数が不正です！", {} },
        { "S1 = (1 + 2", FAILS, "6文字目の\"(\" に対応する\")\"が見つかりません！", {} },
        { "sys.hp = 1", FAILS, "1文字目のオブジェクト \"sys.\" が認識できません！", {} },
        { "foo.hp = 1", FAILS, "1文字目のオブジェクト \"foo.\" が認識できません！", {} },
        // A word that runs into a "." names no object: it is no rule of words but of blanks.
        { "score=sys.time", FAILS, "1文字目のオブジェクト \"score=sys.\" が認識できません！（語と語の間は空白で区切ります）", {} },
        { deep, FAILS, "257文字目の\"(\" の入れ子が深すぎます！（256重まで）", {} },
        { "S1 = rand(" + deep + ", 2)", FAILS, "266文字目の\"(\" の入れ子が深すぎます！（256重まで）", {} },
        // Read against the author: words not cut by spaces, variables the game does not have.
        { "hp=1", AGAINST, "1文字目の\"hp=1\"" + NOT_CUT, { "hp = 1" } },
        { "C5=rand(0,5)", AGAINST, "1文字目の\"C5=rand(0,5)\"" + NOT_CUT, { "C5 = rand(0,5)" } },
        { "S1 = 12abc", AGAINST, "6文字目の\"12abc\"" + NOT_CUT, {} },
        { "S1 = (1)5", AGAINST, "6文字目の\"15\"" + NOT_CUT, {} },
        { "S1 = v9", AGAINST, "6文字目の\"v9\"" + NOT_CUT, {} },
        { "C999 = 1", AGAINST, "1文字目の変数 \"C999\"" + NO_VARIABLE, {} },
        { "S255 = 1", AGAINST, "1文字目の変数 \"S255\"" + NO_VARIABLE, {} },
        { "C0 = 1", AGAINST, "1文字目の変数 \"C0\"" + NO_VARIABLE, {} },
        { "S1 = S0", AGAINST, "6文字目の変数 \"S0\"" + NO_VARIABLE, {} },
        { "S1 = S-1", AGAINST, "6文字目の変数 \"S-1\"" + NO_VARIABLE, {} },
        { "S1 = 99999999999", AGAINST, "6文字目の数値 \"99999999999\" が大きすぎます！", {} },
        { "S1 = 1 pk.hp = 2", AGAINST, "8文字目のオブジェクト \"pk.\" が認識できません！", {} },
        { "1 + 2 = 5", AGAINST, "7文字目の演算子 \"=\" の左に代入できる変数やステータスがありません！", {} },
        // A value after a value: the game keeps none of the second.
        { "v1 = 5 6", AGAINST, "8文字目の\"6\"" + UNUSED, { "v1 = 56" } },
        { "v1 = hp -1", AGAINST, "9文字目の\"-1\"" + UNUSED, { "v1 = hp - 1" } },
        { "5 S1 = 3", AGAINST, "1文字目の\"5\"" + UNUSED, {} },
        { "S1 = (3) (4)", AGAINST, "10文字目の\"(4)\"" + UNUSED, {} },
        { "C1 = 1 C2", AGAINST, "8文字目の\"C2\"" + UNUSED, {} },
        { "S1 = rand(1 2, 3)", AGAINST, "13文字目の\"2\"" + ONE_EXPRESSION, {} },
        { "S1 = (C1 = 5 6)", AGAINST, "14文字目の\"6\"" + ONE_EXPRESSION, { "S1 = (C1 = 56)" } },
        // A place read after the text stored it: the game reads every token before it stores.
        { "S1 = 1 S2 = S1 + 1", AGAINST, "13文字目の\"S1\" は前の \"S1\" " + READ_FIRST, { "S1 = 1", "S2 = S1 + 1" } },
        { "C1 = C1 + 1 C1 = C1 * 2", AGAINST, "18文字目の\"C1\" は前の \"C1\" " + READ_FIRST,
          { "C1 = C1 + 1", "C1 = C1 * 2" } },
        { "S1 = 1 S2 = (S1 + 1)", AGAINST, "14文字目の\"S1\" は前の \"S1\" " + READ_FIRST, { "S1 = 1", "S2 = (S1 + 1)" } },
        { "mhp = 10 v1 = hp", AGAINST, "15文字目の\"hp\" は前の \"mhp\" " + READ_FIRST, { "mhp = 10", "v1 = hp" } },
        { "mhp = 100 hp = 100", AGAINST, "11文字目の\"hp\" の最大値は前の \"mhp\" " + READ_FIRST,
          { "mhp = 100", "hp = 100" } },
        { "pl.v3 = 9 S1 = pl.v3", AGAINST, "19文字目の\"v3\" は前の \"v3\" " + READ_FIRST, { "pl.v3 = 9", "S1 = pl.v3" } },
        // A group is worked out before the text around it.
        { "S2 = S1 (S1 = 5)", AGAINST, "6文字目の\"S1\" は後の ( ) の中の \"S1\" への代入の後で読まれます！",
          { "S2 = S1", "S1 = 5" } },
        { "C1 = 1 (C1 = 2)", AGAINST, "1文字目の\"C1\" への代入は後の ( ) の中の \"C1\" への代入より後に行われます！",
          { "C1 = 1", "C1 = 2" } },
    };
}
