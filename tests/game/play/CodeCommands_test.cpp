// The code command run from a character's flow on a running stage: variables of both scopes, the
// statuses of the character, its target and the player with their side effects, system values,
// the gauges, and an error shown in the error box.
#include "tests/game/play/PlayWorld.h"
#include "game/play/CommandKinds.h"
#include "game/data/PlayData.h"
#include "model/CommandTable.h"
#include "tests/support/TestFolder.h"
#include "core/Report.h"
#include "game/data/GameRandom.h"
#include "game/play/ValueSource.h"
#include "tests/model/CodeCheckCases.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <random>

namespace {
cEdCommand Code(const char* text)
{
    cEdCommand command = MakeCommand(CMD_CODE);
    command.m_strText = text;
    return command;
}

struct CodeStage {
    PlayWorld world;
    cPlayer*  lpPlayer = nullptr;
    cComChara* lpChara = nullptr;
    cComChara* lpOther = nullptr;

    // The computer character runs the lines once, at its first update.
    explicit CodeStage(std::vector<const char*> lines)
    {
        cEdChara player = MakeChara(2, 3, 0);
        player.m_nHP = 40;
        player.m_nSight = 1;
        lpPlayer = &world.AddPlayer(player);
        cEdChara def = MakeChara(6, 3);
        def.m_nHP = 30;
        def.m_nSP = 10;
        std::vector<cEdCommand> commands;
        for (const char* line : lines) commands.push_back(Code(line));
        commands.push_back(MakeCommand(CMD_WAIT, 9999));
        def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, commands));
        lpChara = &world.AddChara(def);
        cEdChara other = MakeChara(9, 3);
        other.m_nHP = 8;
        lpOther = &world.AddChara(other);
        world.Finish();
    }
};

class CodeCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        _putenv("VORNELDA_BOX_ANSWER=yes");
        CreateReport((m_Folder.Path() + "\\Report.txt").c_str());
    }
    void TearDown() override { _putenv("VORNELDA_BOX_ANSWER="); }

    // What the report log got since the last call.
    std::string NewReport()
    {
        std::ifstream file(GetReportPath(), std::ios::binary);
        file.seekg(0, std::ios::end);
        size_t size = (size_t)file.tellg();
        std::string text(size > m_nReportRead ? size - m_nReportRead : 0, '\0');
        file.seekg((std::streamoff)m_nReportRead);
        file.read(&text[0], (std::streamsize)text.size());
        m_nReportRead = size;
        return text;
    }

    TestFolder m_Folder;
    size_t     m_nReportRead = 0;
};
} // namespace

TEST_F(CodeCommandsTest, VariablesStatusesAndSystemValues)
{
    CodeStage s({ "S3 = 4 * 5 C10 = C10 + 2", "my.v2 = my.hp + 1 pl.hp = 7", "my.mhp = 12 my.msp = 99 sp = 3",
                  "pl.sight = 5 time = 50 score = 123 my.stop = 150" });
    g_PlayData.m_vVariables.At(10) = 100;
    s.world.Frames(6);
    cTestStagePlay& play = s.world.play;
    EXPECT_EQ(play.m_vStageVariables.At(3), 20);
    EXPECT_EQ(g_PlayData.m_vVariables.At(10), 102);
    EXPECT_EQ(s.lpChara->m_vVars.At(2), 31);
    EXPECT_EQ(s.lpPlayer->m_nHP, 7);
    EXPECT_EQ(s.lpChara->m_Def.m_nHP, 12);
    EXPECT_EQ(s.lpChara->m_nHP, 12);                  // clamped into [1, the new maximum]
    EXPECT_EQ(s.lpChara->m_Def.m_nSP, 99);
    EXPECT_EQ(s.lpChara->m_nSP, 3);
    EXPECT_EQ(s.lpChara->m_HPGauge.nFramesLeft > 0, true);   // the gauges show the changes
    EXPECT_EQ(s.lpPlayer->m_Def.m_nSightRange, 5);
    EXPECT_EQ(s.lpPlayer->m_nSightRange, 80);
    EXPECT_TRUE(play.m_bSightChanged);
    EXPECT_NEAR(play.m_nRemainingTime, 50, 1);
    EXPECT_EQ(g_PlayData.m_nScore, 123);
    EXPECT_EQ(s.lpChara->m_Def.m_nBrake, 150);
    EXPECT_DOUBLE_EQ(s.lpChara->m_dFriction, 1.5 / play.m_lpStage->m_dSubSteps2);
    EXPECT_EQ(play.vSystemSounds.size(), 0u);        // nobody died
}

TEST_F(CodeCommandsTest, TheTargetAndTheDeathCheck)
{
    CodeStage noTarget({ "S1 = 1 tg.hp = 0 S1 = 2", "S2 = 5" });
    noTarget.lpChara->m_lpTarget = nullptr;
    noTarget.world.Frames(3);
    EXPECT_EQ(noTarget.world.play.m_vStageVariables.At(1), 0);   // stopped before any store
    EXPECT_EQ(noTarget.world.play.m_vStageVariables.At(2), 5);   // the next line runs

    CodeStage s({ "tg.hp = 0" });
    s.lpChara->m_lpTarget = s.lpOther;
    s.world.play.m_bCommandDeath = 0;
    cCommand& command = s.lpChara->m_vFlows.At(0).m_vCommands.At(0);
    RunCode(*s.lpChara, command.m_lpDef->m_strText);
    EXPECT_EQ(s.lpOther->m_nHP, 0);
    EXPECT_TRUE(s.world.play.m_bCommandDeath);
}

TEST_F(CodeCommandsTest, AnErrorStoresNothingOfItsLine)
{
    CodeStage s({ "S1 = 7 S2 = S1 / 0" });
    ASSERT_FALSE(RunCode(*s.lpChara, "S1 = 7 S2 = 1 / 0").bOk);
    EXPECT_EQ(s.world.play.m_vStageVariables.At(1), 0);      // the division fails before the stores
    ASSERT_FALSE(RunCode(*s.lpChara, "S1 = (7) S2 = rand(1)").bOk);
    EXPECT_EQ(s.world.play.m_vStageVariables.At(1), 0);
    ASSERT_TRUE(RunCode(*s.lpChara, "S1 = rand(4, 4)").bOk);
    EXPECT_EQ(s.world.play.m_vStageVariables.At(1), 4);
}

// An operator beside another one or at an end has no value there: the line fails and tells why,
// instead of storing a 0 read from the other operator.
TEST_F(CodeCommandsTest, AnOperatorWithoutItsValuesFailsAndStoresNothing)
{
    CodeStage s({ "hp = = 10", "S1 = 4 S2 = S1 -", "= 3 S3 = 1" });
    s.world.Frames(4);
    EXPECT_EQ(s.lpChara->m_nHP, 30);
    EXPECT_EQ(s.world.play.m_vStageVariables.At(1), 0);
    EXPECT_EQ(s.world.play.m_vStageVariables.At(3), 0);
    std::string report = NewReport();
    EXPECT_NE(report.find("4文字目の演算子 \"=\" の右に値がありません！"), std::string::npos) << report;
    EXPECT_NE(report.find("16文字目の演算子 \"-\" の右に値がありません！"), std::string::npos) << report;
    EXPECT_NE(report.find("1文字目の演算子 \"=\" の左に値がありません！"), std::string::npos) << report;
}

// A variable the game does not have, in a line stored before the editor checked for it, is variable
// 0 of its scope and a line in the report log; the game goes on.
TEST_F(CodeCommandsTest, AVariableOutsideIsVariableZeroAndReported)
{
    struct Case {
        const char* text;
        char scope;
        int stored;                         // in variable 0 of the scope
        const char* reported;
    } cases[] = {
        { "C999 = 1", 'C', 1, "変数 C999 はありません" },
        { "C256 = C256 + 2", 'C', 3, "変数 C256 はありません" },
        { "S255 = 6", 'S', 6, "変数 S255 はありません" },
        { "S-1 = S-1 + 1", 'S', 7, "変数 S-1 はありません" },
        // Variable 0 is no author's: no condition, message or name reaches it.
        { "C0 = 4", 'C', 4, "変数 C0 はありません" },
        { "S0 = S0 + 2", 'S', 9, "変数 S0 はありません" },
    };
    CodeStage s({});
    for (const Case& c : cases) {
        EXPECT_TRUE(RunCode(*s.lpChara, c.text).bOk) << c.text;
        EXPECT_EQ(c.scope == 'C' ? g_PlayData.m_vVariables.At(0) : s.world.play.m_vStageVariables.At(0), c.stored)
            << c.text;
        std::string report = NewReport();
        EXPECT_NE(report.find(c.reported), std::string::npos) << c.text << report;
        EXPECT_EQ(report.find("err V"), std::string::npos) << c.text << report;   // no guarded close
    }
    g_PlayData.m_vVariables.At(0) = 0;
}

namespace {
// Every place a code text reaches (the variables, the statuses of the running character, its
// target and the player, the system values) set to values apart from each other, and read back.
struct Places {
    CodeStage& s;
    std::vector<cChara*> Charas() { return { s.lpChara, s.lpOther, s.lpPlayer }; }

    void Reset()
    {
        for (int k = 0; k < 255; ++k) s.world.play.m_vStageVariables.At(k) = k + 1;   // not 0: divisions run
        for (int k = 0; k < 256; ++k) g_PlayData.m_vVariables.At(k) = k + 2;
        int c = 0;
        for (cChara* lpChara : Charas()) {
            const int values[CHARA_STATUS_ROWS] = { 0, 20 + c, 5 + c, 40 + c, 10 + c, 3 + c, 1 + c, 7 + c, 4 + c,
                                                    11 + c, 2 + c, 13 + c, 3 + c, 50 + c, 100 + c };
            for (int status = STATUS_HP; status < CHARA_STATUS_ROWS; ++status)
                StoreCharaStatus(*lpChara, status, 0, values[status]);
            for (int v = 1; v <= 8; ++v) StoreCharaStatus(*lpChara, STATUS_VARIABLE, v, 10 * c + v);
            ++c;
        }
        const int system[] = { 300, 2, 3, 1000, 3 };
        for (int i = 0; i < 5; ++i) StoreSystemStatus(i, system[i]);
        SeedGameRandom(7);
    }
    std::vector<int> Read()
    {
        std::vector<int> values(s.world.play.m_vStageVariables.begin(), s.world.play.m_vStageVariables.end());
        values.insert(values.end(), g_PlayData.m_vVariables.begin(), g_PlayData.m_vVariables.end());
        for (cChara* lpChara : Charas()) {
            for (int status = STATUS_HP; status < CHARA_STATUS_ROWS; ++status)
                values.push_back(ReadCharaStatus(*lpChara, status, 0));
            for (int v = 1; v <= 8; ++v) values.push_back(lpChara->m_vVars.At(v));
        }
        for (int i = 0; i < 5; ++i) values.push_back(ReadSystemStatus(i));
        return values;
    }
    // The outcome of the text run as one line, and of the lines run one after another (empty
    // when one of them fails).
    std::vector<int> Run(const std::string& text, cCodeResult* lpResult = nullptr)
    {
        Reset();
        cCodeResult result = RunCode(*s.lpChara, text);
        if (lpResult) *lpResult = result;
        return Read();
    }
    std::vector<int> RunApart(const std::vector<std::string>& lines)
    {
        Reset();
        for (const std::string& line : lines)
            if (!RunCode(*s.lpChara, line).bOk) return {};
        return Read();
    }
};

// The messages of a check that refuses what the game runs: it reads it in a way no author means.
bool ReadsAgainstTheAuthor(const std::string& error)
{
    const char* kinds[] = { "（語と語の間は空白で区切ります）", "はありません！（C1", "が大きすぎます！",
                            "オブジェクト \"", "代入できる変数やステータスがありません！", "の値は使われません！",
                            "の前に演算子がありません！", "への代入より先に読まれます！", "への代入の後で読まれます！",
                            "への代入より後に行われます！" };
    for (const char* kind : kinds)
        if (error.find(kind) != std::string::npos) return true;
    return false;
}
} // namespace

// The table the editor's check is held to (tests/model/CodeCheckCases.h), run in the game: a text
// the check takes runs, with the value the check works out when it knows it; one it refuses fails
// with the same message, or runs in a way no author means: then the lines the author means, run
// one after another, come out otherwise.
TEST_F(CodeCommandsTest, TheCheckTableAsTheGameReadsIt)
{
    CodeStage s({});
    s.lpChara->m_lpTarget = s.lpOther;
    Places places{ s };
    for (const CodeCheckCase& c : CodeCheckCases()) {
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(CheckCodeText(c.text).strError, c.error);
        cCodeResult game;
        std::vector<int> outcome = places.Run(c.text, &game);
        switch (c.game) {
        case GameReading::RUNS: {
            EXPECT_TRUE(game.bOk) << game.strError;
            if (c.known) {
                EXPECT_EQ(game.nValue, c.value);
            }
            break;
        }
        case GameReading::FAILS:
            EXPECT_FALSE(game.bOk);
            EXPECT_EQ(game.strError, c.error);
            break;
        default:
            EXPECT_TRUE(game.bOk) << game.strError;
            EXPECT_TRUE(ReadsAgainstTheAuthor(c.error)) << c.error;
            if (!c.meant.empty()) {
                std::vector<int> meant = places.RunApart(c.meant);
                ASSERT_FALSE(meant.empty());
                EXPECT_NE(outcome, meant);
            }
            break;
        }
    }
    for (int k = 0; k < 256; ++k) g_PlayData.m_vVariables.At(k) = 0;
}

// Generated texts, both ways: what the game refuses, or reads from a variable it does not have,
// the check refuses; what the check refuses the game fails on, or reads in a way no author means;
// where both run and the check knows the value, they agree; a division the check refuses fails in
// the game whatever the variables hold. Texts made of lines that each run: the check takes the
// line only when the game's reading of it is the lines' run one after another.
TEST_F(CodeCommandsTest, TheCheckRefusesWhatTheGameRefusesOrReadsAgainstTheAuthor)
{
    std::vector<std::string> texts;
    const char* words[] = { "S1", "C2", "S254", "S255", "C256", "C-5", "C0", "S0", "my.hp", "tg.sp", "pl.v3", "sys.time",
                            "life", "scrly", "mhp", "=", "+", "-", "*", "/", "%", "0", "1", "-1", "7",
                            "2147483647", "rand(", "(", ")", ",", "my.", "x.", "hp=1", "v9", "mark" };
    std::mt19937 random(20261215);
    auto pick = [&](int n) { return (int)(random() % (unsigned)n); };
    for (int i = 0; i < 1500; ++i) {
        std::string text;
        for (int k = 1 + pick(10); k > 0; --k) {
            text += words[pick(sizeof(words) / sizeof(words[0]))];
            if (pick(5)) text += ' ';
        }
        for (int m = pick(3); m > 0 && !text.empty(); --m) {       // mutations
            size_t at = pick((int)text.size());
            if (pick(2)) text.erase(at, 1);
            else text.insert(at, 1, "() ,.=-"[pick(7)]);
        }
        texts.push_back(text);
    }
    CodeStage s({});
    s.lpChara->m_lpTarget = s.lpOther;
    Places places{ s };
    NewReport();
    for (const std::string& text : texts) {
        cCodeResult check = CheckCodeText(text);
        cCodeResult game;
        places.Run(text, &game);
        bool outside = NewReport().find("はありません") != std::string::npos;
        bool division = game.strError.find("0除算") == 0;
        if (outside || (!game.bOk && !division)) {
            EXPECT_FALSE(check.bOk) << text;
        }
        if (!check.bOk && game.bOk) {
            EXPECT_TRUE(ReadsAgainstTheAuthor(check.strError)) << text << ": " << check.strError;
        }
        if (check.strError.find("0除算") == 0) {
            EXPECT_FALSE(game.bOk) << text;
        }
        if (check.bOk && game.bOk && check.bKnown) {
            EXPECT_EQ(check.nValue, game.nValue) << text;
        }
    }

    // Lines of assignments and values, groups among them, joined into one text.
    const char* targets[] = { "S1", "S2", "C2", "hp", "my.mhp", "sp", "msp", "v1", "tg.v1", "tg.hp", "pl.v3",
                              "sys.time", "score", "z" };
    const char* operands[] = { "S1", "S2", "C2", "hp", "mhp", "tg.hp", "pl.v3", "v1", "time", "0", "1", "-1", "7",
                               "(S1 = 2)", "(mhp = 5)", "(C2 = C2 + 1)", "(hp = 3)", "rand(1, 9)", "(S2 - 1)",
                               "(S1 * 2)", "(", ")" };
    const char* operators[] = { "+", "-", "*", "/", "%" };
    int taken = 0, misread = 0;
    for (int i = 0; i < 3000; ++i) {
        std::vector<std::string> lines;
        for (int k = 1 + pick(3); k > 0; --k) {
            std::string line = pick(5) ? std::string(targets[pick(sizeof(targets) / sizeof(targets[0]))]) + " = " : "";
            line += operands[pick(sizeof(operands) / sizeof(operands[0]))];
            for (int w = pick(3); w > 0; --w) {
                line += std::string(" ") + operators[pick(sizeof(operators) / sizeof(operators[0]))] + " ";
                line += operands[pick(sizeof(operands) / sizeof(operands[0]))];
            }
            lines.push_back(line);
        }
        std::string text;
        for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
        cCodeResult check = CheckCodeText(text), game;
        std::vector<int> whole = places.Run(text, &game);
        std::vector<int> apart = places.RunApart(lines);
        if (!game.bOk || apart.empty()) continue;
        if (check.bOk) {
            ++taken;
            EXPECT_EQ(whole, apart) << text;
        } else if (whole != apart) {
            ++misread;
            EXPECT_TRUE(ReadsAgainstTheAuthor(check.strError)) << text << ": " << check.strError;
        }
    }
    EXPECT_GT(taken, 100);
    EXPECT_GT(misread, 100);
    for (int k = 0; k < 256; ++k) g_PlayData.m_vVariables.At(k) = 0;
}
