// The code command run from a character's flow on a running stage: variables of both scopes, the
// statuses of the character, its target and the player with their side effects, system values,
// the gauges, and an error shown in the error box.
#include "tests/game/play/PlayWorld.h"
#include "game/play/CommandKinds.h"
#include "game/data/PlayData.h"
#include "model/CommandTable.h"
#include <gtest/gtest.h>
#include <cstdlib>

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
    void SetUp() override { _putenv("VORNELDA_BOX_ANSWER=yes"); }
    void TearDown() override { _putenv("VORNELDA_BOX_ANSWER="); }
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
    ASSERT_FALSE(RunCode(*s.lpChara, "S1 = 7 S2 = 1 / 0"));
    EXPECT_EQ(s.world.play.m_vStageVariables.At(1), 0);      // the division fails before the stores
    ASSERT_FALSE(RunCode(*s.lpChara, "S1 = (7) S2 = rand(1)"));
    EXPECT_EQ(s.world.play.m_vStageVariables.At(1), 0);
    ASSERT_TRUE(RunCode(*s.lpChara, "S1 = rand(4, 4)"));
    EXPECT_EQ(s.world.play.m_vStageVariables.At(1), 4);
}
