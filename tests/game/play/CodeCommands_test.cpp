// The code command run from a character's flow on a running stage: variables of both scopes, the
// statuses of the character, its target and the player with their side effects, system values,
// the gauges, and an error shown in the error box.
#include "tests/game/play/PlayWorld.h"
#include "game/play/CommandKinds.h"
#include "game/data/PlayData.h"
#include "model/CommandTable.h"
#include "tests/support/TestFolder.h"
#include "core/Report.h"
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

// One table for the editor's check and the game: what the game refuses, or reads from a variable it
// does not have, the check refuses; where both run and the check knows the value, they agree; a
// division the check refuses fails in the game whatever the variables hold.
TEST_F(CodeCommandsTest, TheCheckRefusesWhatTheGameRefusesAndAgreesOnValues)
{
    std::vector<std::string> texts = {
        "S1 = 3 + 4 * 2", "S1 = -7 / 2", "S1 = -7 % 2", "S1 = (2 + 3) * 4", "my.hp = 99999", "hp = -3",
        "S1 = rand(3, 3)", "S1 = rand(1)", "S1 = 1 / 0", "S1 = C1 / (C2 * 0)", "hp = = 10", "S1 = 1 +", "= 5",
        "hp=1", "C5=rand(0,5)", "C999 = 1", "S255 = 1", "S1 = S-1", "v1 = 100 * hp / mhp", "C3 = C1 % C2",
        "sys.hp = 1", "foo.hp = 1", "S1 = (1 + 2", "S1 = 5000000", "S1 = 2147483647 + 1", "life = 120",
        "tg.v2 = pl.z * 2", "1 + 2 = 5", "S1 = 1 pk.hp = 2", "S1 = 99999999999",
    };
    const char* words[] = { "S1", "C2", "S254", "S255", "C256", "C-5", "my.hp", "tg.sp", "pl.v3", "sys.time",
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
    NewReport();
    for (const std::string& text : texts) {
        // Variables that are not 0, so that a division by one of them runs.
        for (int k = 0; k < 255; ++k) s.world.play.m_vStageVariables.At(k) = k + 1;
        for (int k = 0; k < 256; ++k) g_PlayData.m_vVariables.At(k) = k + 2;
        cCodeResult check = CheckCodeText(text);
        cCodeResult game = RunCode(*s.lpChara, text);
        bool outside = NewReport().find("はありません") != std::string::npos;
        bool division = game.strError.find("0除算") == 0;
        if (outside || (!game.bOk && !division)) {
            EXPECT_FALSE(check.bOk) << text;
        }
        if (check.strError.find("0除算") == 0) {
            EXPECT_FALSE(game.bOk) << text;
        }
        if (check.bOk && game.bOk && check.bKnown) {
            EXPECT_EQ(check.nValue, game.nValue) << text;
        }
    }
    for (int k = 0; k < 256; ++k) g_PlayData.m_vVariables.At(k) = 0;
}
