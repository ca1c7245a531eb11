#include "model/CodeExpression.h"
#include "tests/model/CodeCheckCases.h"
#include <gtest/gtest.h>
#include <climits>
#include <map>
#include <random>

namespace {

// A host of plain numbers: variables, two characters (the running one and the player; a target
// when set), the system values, and a generator that counts.
struct cTestHost final : cCodeHost {
    std::map<int, int> common, stage;
    int statuses[3][CODE_STATUS_ROWS] = {};
    int vars[3][9] = {};
    bool hasTarget = false;
    int system[CODE_SYSTEM_ROWS] = {};
    int nextRandom = 0;
    std::vector<std::string> stores;

    cTestHost()
    {
        for (auto& s : statuses) {
            s[CODE_MAX_HP] = 50;
            s[CODE_HP] = 20;
            s[CODE_MAX_SP] = 10;
            s[CODE_SP] = 5;
        }
        system[CODE_TIME] = 300;
        system[CODE_LIVES] = 3;
    }
    int Variable(char scope, int index) override { return (scope == 'C' ? common : stage)[index]; }
    void SetVariable(char scope, int index, int value) override
    {
        (scope == 'C' ? common : stage)[index] = value;
        stores.push_back(std::string(1, scope) + std::to_string(index));
    }
    int* Find(int object, int status, int variable)
    {
        if (object == CODE_TARGET && !hasTarget) return nullptr;
        return status == CODE_VARIABLE ? &vars[object][variable] : &statuses[object][status];
    }
    bool Status(int object, int status, int variable, int& value) override
    {
        int* p = Find(object, status, variable);
        if (!p) return false;
        value = *p;
        return true;
    }
    void SetStatus(int object, int status, int variable, int value) override
    {
        *Find(object, status, variable) = value;
        stores.push_back("status");
    }
    int System(int value) override { return system[value]; }
    void SetSystem(int value, int newValue) override { system[value] = newValue; }
    int Random(int low, int high) override { return low + (int)(nextRandom++ % ((long long)high - low + 1)); }
};

TEST(CodeExpression, ValuesAndStores)
{
    struct Case {
        const char* text;
        int value;                          // the last value computed
        const char* variable;               // a stage or common variable checked afterwards
        int stored;
    } cases[] = {
        { "", 0, nullptr, 0 },
        { "   ", 0, nullptr, 0 },
        { "42", 42, nullptr, 0 },
        { "-17", -17, nullptr, 0 },
        { "12abc", 12, nullptr, 0 },
        { "abc", 0, nullptr, 0 },
        { "hp=1", 0, "S0", 0 },                             // one token, a number without digits
        { "S1 = 3 + 4 * 2", 11, "S1", 11 },                 // * before +
        { "S1 = 2 * 3 - 4 * 5", -14, "S1", -14 },
        { "S1 = 10 - 3 - 2", 5, "S1", 5 },                  // from the left
        { "S1 = 100 / 10 / 5", 2, "S1", 2 },
        { "S1 = 10 / 3", 3, "S1", 3 },
        { "S1 = -7 / 2", -3, "S1", -3 },                    // truncated toward zero
        { "S1 = -7 % 2", -1, "S1", -1 },
        { "S1 = (2 + 3) * 4", 20, "S1", 20 },
        { "S1 = ((1 + 1) * (2 + 1)) % 4", 2, "S1", 2 },
        { "S1 = 5000000", 999999, "S1", 999999 },           // clamped to the variable's range
        { "S1 = -5000000", -999999, "S1", -999999 },
        { "C5 = C5 + 1", 1, "C5", 1 },
        { "S2 = 5 S3 = S2 + 1", 1, "S3", 1 },               // a token is read where it is cut, before any store
        { "S1 = 2147483647 + 1", -999999, "S1", -999999 },  // wraps; the store clamps
        { "S3 = -2147483648 / -1", -999999, "S3", -999999 }, // INT_MIN / -1 is INT_MIN
        { "S4 = -2147483648 % -1", 0, "S4", 0 },
        { "S1 = 99999999999999", 999999, "S1", 999999 },    // a number beyond 32 bits holds at the limit
        { "1 + 2 = 5", 5, nullptr, 0 },                     // nowhere to store
        { "S1 = rand(3, 1)", 1, "S1", 1 },                  // the generator's first number: the low end
        { "S1 = rand((1 + 1), 2 * 3)", 2, "S1", 2 },
        { "S1 = 1(2)", 1, "S1", 1 },                        // a name that is no function keeps its parentheses
        { "S1 = abs(5)", 0, "S1", 0 },
        { "S1 = (3) (4)", 3, "S1", 3 },                     // the last value computed, not the last token
    };
    for (const Case& c : cases) {
        cTestHost host;
        cCodeResult result = EvalCode(c.text, host);
        ASSERT_TRUE(result.bOk) << c.text << ": " << result.strError;
        if (c.variable) {
            auto& vars = c.variable[0] == 'C' ? host.common : host.stage;
            EXPECT_EQ(vars[atoi(c.variable + 1)], c.stored) << c.text;
        }
        EXPECT_EQ(result.nValue, c.value) << c.text;
    }
}

TEST(CodeExpression, ObjectsStatusesAndSystemValues)
{
    cTestHost host;
    host.statuses[CODE_MY][CODE_MAX_HP] = 50;
    host.statuses[CODE_PLAYER][CODE_Z] = 3;
    EXPECT_TRUE(EvalCode("my.hp = 99999", host).bOk);
    EXPECT_EQ(host.statuses[CODE_MY][CODE_HP], 50);                 // up to the owner's maximum
    EXPECT_TRUE(EvalCode("hp = -5", host).bOk);                      // "my." is the default
    EXPECT_EQ(host.statuses[CODE_MY][CODE_HP], 0);
    EXPECT_TRUE(EvalCode("my.v1 = 3 + 4 * 2 my.v8 = pl.z", host).bOk);
    EXPECT_EQ(host.vars[CODE_MY][1], 11);
    EXPECT_EQ(host.vars[CODE_MY][8], 3);
    EXPECT_TRUE(EvalCode("pl.imp = 100 my.cid = -3 my.mark = 500", host).bOk);
    EXPECT_EQ(host.statuses[CODE_PLAYER][CODE_BODY_IMPACT], 20);
    EXPECT_EQ(host.statuses[CODE_MY][CODE_ID], 0);
    EXPECT_EQ(host.statuses[CODE_MY][CODE_MARK], 119);
    // After a completed token the object is "my" again.
    EXPECT_TRUE(EvalCode("pl.z = 1 z = 6", host).bOk);
    EXPECT_EQ(host.statuses[CODE_PLAYER][CODE_Z], 1);
    EXPECT_EQ(host.statuses[CODE_MY][CODE_Z], 6);
    // System values after any object or none.
    EXPECT_TRUE(EvalCode("sys.time = 5000 S1 = my.time scrlx = -999 life = 7", host).bOk);
    EXPECT_EQ(host.system[CODE_TIME], 999);
    EXPECT_EQ(host.stage[1], 300);
    EXPECT_EQ(host.system[CODE_SCROLL_X], -480);
    EXPECT_EQ(host.system[CODE_LIVES], 7);
    // Without a target the evaluation stops silently; what came before stays.
    cCodeResult result = EvalCode("S9 = 4 tg.hp = 0 S9 = 5", host);
    EXPECT_FALSE(result.bOk);
    EXPECT_EQ(result.strError, "");
    EXPECT_EQ(host.stage[9], 0);                                      // tokens are all cut before any store
    host.hasTarget = true;
    EXPECT_TRUE(EvalCode("tg.hp = 0", host).bOk);
    EXPECT_EQ(host.statuses[CODE_TARGET][CODE_HP], 0);
    // An unknown object after a completed token is ignored.
    EXPECT_TRUE(EvalCode("S5 = 1 xx.hp = 7", host).bOk);
    EXPECT_EQ(host.statuses[CODE_MY][CODE_HP], 7);
}

TEST(CodeExpression, Errors)
{
    struct Case {
        const char* text;
        std::string error;
    } cases[] = {
        { "S1 = (1 + 2", "6文字目の\"(\" に対応する\")\"が見つかりません！" },
        { "S1 = rand(1 + 2", "10文字目の\"(\" に対応する\")\"が見つかりません！" },
        { "S1 = rand(1)", "関数 rand の引数が不正です！" },
        { "S1 = rand(1, 2, 3)", "関数 rand の引数が不正です！" },
        { "S1 = rand()", "関数 rand の引数が不正です！" },
        { "S1 = 1 / 0", "0除算が行われました！(S1 = 1 / 0)" },
        { "S1 = 5 % (3 - 3)", "0除算が行われました！(S1 = 5 % 0)" },   // the flat text is echoed
        { "foo.hp = 1", "1文字目のオブジェクト \"foo.\" が認識できません！" },
        { "my.bar.hp = 1", "4文字目のオブジェクト \"bar.\" が認識できません！" },
        { "1.5", "1文字目のオブジェクト \"1.\" が認識できません！" },
        { "sys.hp = 1", "1文字目のオブジェクト \"sys.\" が認識できません！" },
        { "S1 = my.sys.hp", "9文字目のオブジェクト \"sys.\" が認識できません！" },
        { "hp=sys.time", "1文字目のオブジェクト \"hp=sys.\" が認識できません！（語と語の間は空白で区切ります）" },
        { "S1 = 2 S2 = 3 / 0", "0除算が行われました！(S1 = 2 S2 = 3 / 0)" },
        // An operator stands between two values.
        { "hp = = 10", "4文字目の演算子 \"=\" の右に値がありません！" },
        { "S1 = 1 +", "8文字目の演算子 \"+\" の右に値がありません！" },
        { "= 5", "1文字目の演算子 \"=\" の左に値がありません！" },
        { "S1 = * 2", "4文字目の演算子 \"=\" の右に値がありません！" },  // the first operator tells
        { "S1 = (2 -) * 3", "9文字目の演算子 \"-\" の右に値がありません！" },
        { "\x82\xa0 S1 = rand(1, 2 /)", "18文字目の演算子 \"/\" の右に値がありません！" },
        { "-", "1文字目の演算子 \"-\" の左に値がありません！" },
    };
    for (const Case& c : cases) {
        cTestHost host;
        cCodeResult result = EvalCode(c.text, host);
        EXPECT_FALSE(result.bOk) << c.text;
        EXPECT_EQ(result.strError, c.error) << c.text;
    }
    // Operators of a level combine before the error is found: the store at level 2 never runs.
    cTestHost host;
    EXPECT_FALSE(EvalCode("S1 = 2 S2 = 3 / 0", host).bOk);
    EXPECT_EQ(host.stores.size(), 0u);
    // An operator without its values stores nothing, not a 0 read from the other operator.
    EXPECT_FALSE(EvalCode("S1 = 2 hp = = 10", host).bOk);
    EXPECT_EQ(host.stores.size(), 0u);
    EXPECT_EQ(host.statuses[CODE_MY][CODE_HP], 20);
    // A long text is echoed cut.
    std::string longText = "S1 = 1 / 0 " + std::string(5000, '1');
    EXPECT_LT(EvalCode(longText, host).strError.size(), 300u);
}

// The editor's check: values of variables and statuses are not known, so only a divisor that is 0
// whatever they hold fails; what the game would read in a way no author means fails too, with
// where it stands. The same table runs in the game (tests/game/play/CodeCommands_test.cpp).
TEST(CodeExpression, TheCheckRefusesWhatTheGameCannotRunOrReadsAgainstTheAuthor)
{
    std::vector<CodeCheckCase> cases = CodeCheckCases();
    // A divisor that may be 0 is taken: the game fails only when it is.
    cases.push_back({ "S1 = 10 / rand(-1, 1)", GameReading::RUNS, "", {} });
    cases.push_back({ "S1 = 10 / (C1 - C2)", GameReading::RUNS, "", {} });
    cases.push_back({ "S1 = 10 / (C1 * C1 - C1)", GameReading::RUNS, "", {} });
    for (const CodeCheckCase& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        cCodeResult result = CheckCodeText(c.text);
        EXPECT_EQ(result.bOk, c.error.empty());
        EXPECT_EQ(result.strError, c.error);
        if (c.game == GameReading::RUNS) {
            EXPECT_EQ(result.bKnown, c.known);
            if (c.known) {
                EXPECT_EQ(result.nValue, c.value);
            }
        }
    }
}

// Generated and mutated texts, long and deeply nested ones among them: every one gives a value or
// a stated error (or the silent stop of a missing target), and the stores stay within range.
TEST(CodeExpression, AnyTextGivesAValueOrAnError)
{
    const char* words[] = { "S1", "C2", "S300", "C-5", "my.hp", "tg.sp", "pl.v3", "sys.time", "life", "scrly", "=",
                            "+", "-", "*", "/", "%", "0", "1", "-1", "2147483647", "-2147483648", "rand(", "(",
                            ")", ",", "my.", "x.", "hp=1", "\x82\xa0", "v9", "mark", "stop" };
    std::mt19937 random(20261214);
    auto pick = [&](int n) { return (int)(random() % (unsigned)n); };
    int ok = 0, failed = 0;
    for (int i = 0; i < 6000; ++i) {
        std::string text;
        int count = 1 + pick(24);
        for (int k = 0; k < count; ++k) {
            text += words[pick(sizeof(words) / sizeof(words[0]))];
            if (pick(4)) text += ' ';
        }
        for (int m = pick(4); m > 0 && !text.empty(); --m) {        // mutations
            size_t at = pick((int)text.size());
            switch (pick(3)) {
            case 0: text[at] = (char)pick(256); break;
            case 1: text.erase(at, 1); break;
            default: text.insert(at, 1, "() ,.=-"[pick(7)]); break;
            }
        }
        cTestHost host;
        host.hasTarget = pick(2) != 0;
        cCodeResult result = EvalCode(text, host);
        if (result.bOk) ++ok;
        else {
            ++failed;
            EXPECT_TRUE(!result.strError.empty() || text.find("tg.") != std::string::npos) << text;
        }
        for (auto& v : host.stage) EXPECT_LE(std::abs(v.second), 999999) << text;
        EXPECT_GE(host.statuses[CODE_MY][CODE_HP], 0);
        EXPECT_LE(host.statuses[CODE_MY][CODE_HP], 50);
    }
    EXPECT_GT(ok, 100);
    EXPECT_GT(failed, 100);

    cTestHost host;
    std::string deep(100000, '(');
    EXPECT_EQ(EvalCode(deep + "1" + std::string(100000, ')'), host).strError, "257文字目の\"(\" の入れ子が深すぎます！（256重まで）");
    std::string nested;
    for (int i = 0; i < CODE_MAX_NESTING - 1; ++i) nested += "(";
    nested += "S1 = 7";
    nested += std::string(CODE_MAX_NESTING - 1, ')');
    EXPECT_TRUE(EvalCode(nested, host).bOk);
    EXPECT_EQ(host.stage[1], 7);
    std::string calls;
    for (int i = 0; i < 100000; ++i) calls += "f(";
    EXPECT_FALSE(EvalCode(calls, host).bOk);                           // unmatched, at once
    calls += std::string(100000, ')');
    EXPECT_TRUE(EvalCode(calls, host).bOk);                            // names that are no function
    std::string sums = "S2 = 0";
    for (int i = 0; i < 50000; ++i) sums += " + 1";
    EXPECT_TRUE(EvalCode(sums, host).bOk);
    EXPECT_EQ(host.stage[2], 50000);
    EXPECT_TRUE(EvalCode(std::string("S3 = 4\0S3 = 5", 13), host).bOk);  // the text ends at a NUL
    EXPECT_EQ(host.stage[3], 4);
}
} // namespace
