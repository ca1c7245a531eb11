// The status operation from a flow and as a body: the seven operations with their clamps and
// saturation, the value sources, percentages, HP and SP through their changes, the 8- and 16-bit
// statuses, the system values and the variables, and a missing target.
#include "tests/game/play/PlayWorld.h"
#include "game/data/PlayData.h"
#include "game/play/CommandKinds.h"
#include "game/play/ValueSource.h"
#include "model/CommandTable.h"
#include <gtest/gtest.h>

namespace {
// Parameters: left kind, scope, index, owner, status, operation, source, constant, random
// minimum and maximum, source scope, index, owner, status, percent, HP mode, bar, not invincible.
cEdCommand Status(std::vector<int> params)
{
    cEdCommand command = MakeCommand(CMD_STATUS);
    for (size_t i = 0; i < params.size(); ++i) command.m_vParam.At((int)i) = params[i];
    return command;
}
// An operation with a constant on a status of the character itself.
cEdCommand OnStatus(int status, int operation, int constant, int percent = 0, int hpMode = 0)
{
    return Status({ 0, 0, 0, 0, status, operation, 0, constant, 0, 0, 0, 0, 0, 0, percent, hpMode });
}

struct StatusWorld {
    PlayWorld world;
    cComChara* lpChara;
    StatusWorld()
    {
        cEdChara player = MakeChara(2, 3, 0);
        player.m_nHP = 40;
        world.AddPlayer(player);
        cEdChara def = MakeChara(6, 3);
        def.m_nHP = 30;
        def.m_nSP = 10;
        def.m_nDefence = 999999;
        def.m_nZ = 3;
        lpChara = &world.AddChara(def);
        world.Finish();
    }
    void Run(const cEdCommand& command) { CmdStatus(*lpChara, command, 0); }
};
} // namespace

TEST(StatusCommandsTest, OperationsClampAndSaturate)
{
    struct Case {
        int status, operation, constant, percent, hpMode;
        int expected;
    } cases[] = {
        { STATUS_DEFENCE, 3, 1000, 0, 0, 999999 },              // x: the clamp
        { STATUS_DEFENCE, 3, 3000, 0, 0, 999999 },              // a product beyond 32 bits still saturates
        { STATUS_DEFENCE, 3, -1000, 0, 0, 0 },                  // the range's minimum
        { STATUS_DEFENCE, 4, 0, 0, 0, 999999 },                 // / 0 leaves the value
        { STATUS_DEFENCE, 4, 7, 0, 0, 142857 },
        { STATUS_DEFENCE, 5, 10, 0, 0, 9 },
        { STATUS_DEFENCE, 5, 0, 0, 0, 999999 },
        { STATUS_DEFENCE, 1, 2147483647, 0, 0, 999999 },         // + beyond 32 bits clamps, never wraps
        { STATUS_DEFENCE, 2, 1, 0, 0, 999998 },
        { STATUS_DEFENCE, 0, 50, 1, 0, 500000 },                // the operand as a percentage of the value
        { STATUS_BODY_POWER, 0, -5, 0, 0, -5 },
        { STATUS_Z, 0, 260, 0, 0, 4 },                          // 8 bits: the operand's low byte
        { STATUS_Z, 1, 100, 0, 0, 7 },
        { STATUS_MARK, 0, 65536 + 50, 0, 0, 50 },               // 16 bits
        { STATUS_BRAKE, 0, 999, 0, 0, 200 },
        { STATUS_HP, 0, 50, 0, 1, 15 },                         // a percentage of the maximum HP
        { STATUS_HP, 2, 50, 0, 2, 15 },                         // of the current HP
        { STATUS_HP, 1, 100, 0, 0, 30 },                        // never above the maximum
        { STATUS_HP, 0, 5, 0, 3, 30 },                          // an unknown mode changes nothing
        { STATUS_SP, 2, 4, 0, 0, 6 },
        { STATUS_MAX_HP, 0, 12, 0, 0, 12 },
        { STATUS_SIGHT, 0, 5, 0, 0, 0 },                        // a computer character has no sight range
        { STATUS_ID, 0, 256 + 44, 0, 0, 44 },                   // 8 bits: 0 .. 99
        { STATUS_ID, 0, 120, 0, 0, 99 },
        { STATUS_BODY_IMPACT, 0, 30, 0, 0, 20 },                // -20 .. 20
        { STATUS_BODY_IMPACT, 0, -30, 0, 0, -20 },
        { STATUS_IMPACT_RESIST, 0, 25, 0, 0, 20 },              // 0 .. 20
        { STATUS_SCORE, 0, -2000000, 0, 0, -999999 },
        { STATUS_SCORE, 1, 70, 0, 0, 70 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "status " << c.status << " operation " << c.operation << " by " << c.constant);
        StatusWorld w;
        w.Run(OnStatus(c.status, c.operation, c.constant, c.percent, c.hpMode));
        EXPECT_EQ(ReadCharaStatus(*w.lpChara, c.status, 0), c.expected);
    }
    StatusWorld w;
    w.Run(OnStatus(STATUS_MAX_HP, 0, 12));
    EXPECT_EQ(w.lpChara->m_nHP, 12);                            // HP follows a lower maximum
}

TEST(StatusCommandsTest, SourcesVariablesSystemAndTargets)
{
    StatusWorld w;
    cStagePlay& play = w.world.play;
    play.m_vStageVariables.At(4) = 9;
    // Stage variable 2 := stage variable 4 x 3; common variable 1 := a random 5..10.
    w.Run(Status({ 1, 1, 2, 0, 0, 0, 3, 0, 0, 0, 1, 4 }));
    w.Run(Status({ 1, 1, 2, 0, 0, 3, 0, 3 }));
    EXPECT_EQ(play.m_vStageVariables.At(2), 27);
    for (int i = 0; i < 50; ++i) {
        w.Run(Status({ 1, 0, 1, 0, 0, 0, 1, 0, 10, 5 }));
        EXPECT_GE(g_PlayData.m_vVariables.At(1), 5);
        EXPECT_LE(g_PlayData.m_vVariables.At(1), 10);
    }
    // The character's variable 3 := its HP.
    w.Run(Status({ 0, 0, 3, 0, STATUS_VARIABLE, 0, 2, 0, 0, 0, 0, 0, 0, STATUS_HP }));
    EXPECT_EQ(w.lpChara->m_vVars.At(3), 30);
    // System: the score, lives (unchanged when unlimited), the scroll speed.
    w.Run(Status({ 0, 0, 0, 2, SYS_STATUS_SCORE, 1, 0, 1234 }));
    EXPECT_EQ(g_PlayData.m_nScore, 1234);
    g_PlayData.m_nLives = UNLIMITED_LIVES;
    w.Run(Status({ 0, 0, 0, 2, SYS_STATUS_LIVES, 0, 0, 5 }));
    EXPECT_EQ(g_PlayData.m_nLives, UNLIMITED_LIVES);
    g_PlayData.m_nLives = 3;
    w.Run(Status({ 0, 0, 0, 2, SYS_STATUS_LIVES, 1, 0, 500 }));
    EXPECT_EQ(g_PlayData.m_nLives, 99);
    play.m_lpStage->m_nScrollX = 1;
    w.Run(Status({ 0, 0, 0, 2, SYS_STATUS_SCROLL_X, 0, 0, 900 }));
    EXPECT_EQ(play.m_lpStage->m_nAutoSpeedX, 480);
    EXPECT_TRUE(play.m_ScrollX.m_bAuto);
    EXPECT_DOUBLE_EQ(play.m_ScrollX.m_dSpeed, 48.0 / play.m_lpStage->m_dSubSteps);
    // The target: none does nothing; an invincible one is spared when the command says so; one
    // brought to 0 HP asks for the death check.
    w.lpChara->m_lpTarget = nullptr;
    w.Run(Status({ 0, 0, 0, 1, STATUS_HP, 0, 0, 0 }));
    cPlayer& player = play.Player();
    int hp = player.m_nHP;
    ASSERT_EQ(hp, 40);
    w.lpChara->m_lpTarget = &player;
    player.m_Def.m_nInvincible = 1;
    w.Run(Status({ 0, 0, 0, 1, STATUS_HP, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 }));
    EXPECT_EQ(player.m_nHP, hp);
    play.m_bCommandDeath = 0;
    w.Run(Status({ 0, 0, 0, 1, STATUS_HP, 0, 0, 0 }));
    EXPECT_EQ(player.m_nHP, 0);
    EXPECT_TRUE(play.m_bCommandDeath);
}

TEST(StatusCommandsTest, RunsFromAFlow)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(2, 3, 0));
    cEdChara def = MakeChara(6, 3);
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { Status({ 1, 1, 7, 0, 0, 1, 0, 2 }), MakeCommand(CMD_WAIT, 1) }));
    world.AddChara(def);
    world.Finish();
    world.Frames(20);
    EXPECT_GE(world.play.m_vStageVariables.At(7), 4);               // + 2 on every run of the flow
    EXPECT_EQ(world.play.m_vStageVariables.At(7) % 2, 0);
}

TEST(StatusCommandsTest, TheGraphicChanges)
{
    StatusWorld w;
    cEdCommand command = MakeCommand(CMD_GRAPHIC);
    command.m_vParam.At(0) = 4;
    command.m_vParam.At(1) = 17;
    command.m_vParam.At(2) = -3;
    CmdChangeGraphic(*w.lpChara, command, 0);
    EXPECT_EQ(w.lpChara->m_Def.m_nGraphicKind, 4);
    EXPECT_EQ(w.lpChara->m_Def.m_nGraphic, 17);
    EXPECT_EQ(w.lpChara->m_nGraphic, 17);
    EXPECT_EQ(w.lpChara->m_Def.m_nGraphicOffset, -3);
}

TEST(StatusCommandsTest, FlagStatuses)
{
    auto flag = [](int who, int flag, int value) {
        cEdCommand command = MakeCommand(CMD_STATUS2);
        command.m_vParam.At(0) = who;
        command.m_vParam.At(1) = flag;
        command.m_vParam.At(2) = value;
        return command;
    };
    StatusWorld w;
    cComChara& c = *w.lpChara;
    cPlayer& player = w.world.play.Player();
    CmdStatus2(c, flag(0, 1, 1), 0);
    EXPECT_EQ(c.m_Def.m_bTransparent, 1);
    CmdStatus2(c, flag(0, 2, 1), 0);
    EXPECT_EQ(c.m_Def.m_bFixDir, 1);
    CmdStatus2(c, flag(0, 4, 2), 0);
    EXPECT_EQ(c.m_Def.m_nInvincible, 2);
    CmdStatus2(c, flag(0, 6, 1), 0);
    EXPECT_EQ(c.m_bScrollSync, 1);
    CmdStatus2(c, flag(0, 3, 1), 0);                   // flying changes for the player only
    EXPECT_FALSE(c.IsFlying());
    int width = c.m_nBoxW;
    CmdStatus2(c, flag(0, 5, 2), 0);
    EXPECT_EQ(c.m_nBoxW, 2 * width);
    EXPECT_EQ(c.SizeFactor(), 2);
    // The target: the player flies, and vanishing brings its HP to 0 with the death check.
    c.m_lpTarget = &player;
    CmdStatus2(c, flag(1, 3, 1), 0);
    EXPECT_TRUE(player.IsFlying());
    w.world.play.m_bCommandDeath = 0;
    CmdStatus2(c, flag(1, 0, 1), 0);
    EXPECT_EQ(player.m_nHP, 0);
    EXPECT_TRUE(w.world.play.m_bCommandDeath);
    CmdStatus2(c, flag(0, 0, 1), 0);
    EXPECT_TRUE(c.m_bVanish);
    // The system's automatic scroll.
    w.world.play.m_lpStage->m_nAutoSpeedY = 30;
    CmdStatus2(c, flag(2, 1, 1), 0);
    EXPECT_TRUE(w.world.play.m_ScrollY.m_bAuto);
    EXPECT_DOUBLE_EQ(w.world.play.m_ScrollY.m_dSpeed, 3.0 / w.world.play.m_lpStage->m_dSubSteps);
    CmdStatus2(c, flag(2, 1, 0), 0);
    EXPECT_FALSE(w.world.play.m_ScrollY.m_bAuto);
    w.world.play.m_lpStage->m_nAutoSpeedX = 20;
    CmdStatus2(c, flag(2, 0, 1), 0);
    EXPECT_TRUE(w.world.play.m_ScrollX.m_bAuto);
    EXPECT_EQ(w.world.settings.m_nScrollX, 1);
    EXPECT_DOUBLE_EQ(w.world.play.m_ScrollX.m_dSpeed, 2.0 / w.world.play.m_lpStage->m_dSubSteps);
    CmdStatus2(c, flag(2, 0, 0), 0);
    EXPECT_FALSE(w.world.play.m_ScrollX.m_bAuto);
    // The target's flag of a character without a target changes nothing, not its own.
    c.m_lpTarget = nullptr;
    CmdStatus2(c, flag(1, 1, 0), 0);
    EXPECT_EQ(c.m_Def.m_bTransparent, 1);
}
