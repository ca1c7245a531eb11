// The flow runtime: sequential and parallel commands, their times in sub-steps, the flows that run
// before the stage starts, pause, resume, stop, kill, removal and the group flags.
#include "tests/game/play/PlayWorld.h"
#include "model/CommandTable.h"
#include <gtest/gtest.h>

namespace {
// A computer character with the given flows, its flow instances built.
cComChara& CharaWithFlows(PlayWorld& world, std::vector<cEdFlow> flows)
{
    // The flows go into the record before AddChara, which builds the instances from it, so
    // m_vFlows keeps the order of the argument list.
    cEdChara def = MakeChara(5, 5);
    for (cEdFlow& flow : flows) def.m_vFlow.push_back(flow);
    return world.AddChara(def);
}
} // namespace

TEST(FlowRuntimeTest, SequentialCommandsRunOneAfterAnotherForTheirTimes)
{
    PlayWorld world;
    cComChara& c = CharaWithFlows(world, { MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 1), MakeCommand(CMD_WAIT, 1),
                                                                   MakeCommand(CMD_WAIT, 1) }) });
    cFlow& flow = c.m_vFlows[0];
    // One time unit gives 6 steps in this default world, and the value is already worked out when
    // the flow is built, before any start.
    EXPECT_EQ(flow.m_vCommands[0].m_nTime, 6);
    c.StartFlows(TRIG_ALWAYS);
    ASSERT_TRUE(flow.m_bRunning);
    int finishedAt = 0;
    // The limit of 20 ends the loop even if the flow never finishes; finishedAt then stays 0 and
    // the last check fails.
    for (int step = 1; step <= 20 && !finishedAt; ++step) {
        if (c.StepFlow(flow)) finishedAt = step;
        // The sixth step uses up the first command and moves m_nCurrent on within the same step.
        if (step == 6) {
            EXPECT_EQ(flow.m_nCurrent, 1);
        }
        // Step 7 is the second command's first: its countdown is loaded with 6 and lowered to 5 at
        // once, so no step is lost between commands and the total is 3 * 6 = 18.
        if (step == 7) {
            EXPECT_EQ(flow.m_vCommands[1].m_nCountdown, 5);
        }
    }
    EXPECT_EQ(finishedAt, 18);
}

TEST(FlowRuntimeTest, TimesCountSubStepsAndCloneFactors)
{
    PlayWorld world(20, 15, 3);             // 3 sub-steps per frame
    cEdCommand clone = MakeCommand(CMD_WAIT, 2);
    // The clone number multiplies this value and the product is added to the base time: clone 2
    // gets 2 + 1 * 2 = 4 units, times 3 sub-steps, times 6, which is 72.
    clone.m_nTimeClone = 1;
    cEdChara def = MakeChara(5, 5);
    def.m_nClones = 2;
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { clone }));
    // AddChara hands back the clone with the highest number, so the largest clone share is the one
    // checked.
    cComChara& last = world.AddChara(def);
    EXPECT_EQ(last.m_nClone, 2);
    EXPECT_EQ(last.m_vFlows[0].m_vCommands[0].m_nTime, (2 + 2) * 3 * 6);
}

TEST(FlowRuntimeTest, ParallelCommandsStartWithTheNextSequentialOne)
{
    PlayWorld world;
    cComChara& c = CharaWithFlows(world, { MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 2, true),
                                                                   MakeCommand(CMD_WAIT, 2, true),
                                                                   MakeCommand(CMD_WAIT, 1) }) });
    cFlow& flow = c.m_vFlows[0];
    c.StartFlows(TRIG_ALWAYS);
    // A single step starts both parallel commands and the sequential one behind them, and counts
    // each down once: 12 to 11 twice, and 6 to 5.
    EXPECT_EQ(c.StepFlow(flow), 0);
    EXPECT_EQ(flow.m_vCommands[0].m_nCountdown, 11);
    EXPECT_EQ(flow.m_vCommands[1].m_nCountdown, 11);
    EXPECT_EQ(flow.m_vCommands[2].m_nCountdown, 5);
    // The flow ends with its last command although the parallel ones still had time.
    int steps = 1;
    while (!c.StepFlow(flow)) ++steps;
    // The loop does not count the call that ends the flow, hence the extra 1: steps reaches 5 and
    // the sixth call returns nonzero.
    EXPECT_EQ(steps + 1, 6);
    EXPECT_GT(flow.m_vCommands[0].m_nCountdown, 0);
}

TEST(FlowRuntimeTest, ZeroAndNegativeTimesFinishInTheirFirstStep)
{
    PlayWorld world;
    cEdCommand negative = MakeCommand(CMD_WAIT, 1);
    // For clone 1 the time is 1 - 3 = -2 units, so m_nTime is below zero and a countdown that
    // waited for exactly 0 would miss its end.
    negative.m_nTimeClone = -3;
    cEdChara def = MakeChara(5, 5);
    def.m_nClones = 1;
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { negative }));
    // This flow has no sequential command at all, so its end has to come from the parallel one.
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 0, true) }));
    cComChara& c = world.AddChara(def);
    c.StartFlows(TRIG_ALWAYS);
    EXPECT_LT(c.m_vFlows[0].m_vCommands[0].m_nTime, 0);
    EXPECT_EQ(c.StepFlow(c.m_vFlows[0]), 1);
    EXPECT_EQ(c.StepFlow(c.m_vFlows[1]), 1);
}

TEST(FlowRuntimeTest, BeforeStartFlowsRunOnlyTheirInstantParallelCommandsOnce)
{
    PlayWorld world;
    // The four commands mix the two conditions: only those that are parallel and also have time 0
    // may run here.
    cComChara& c = CharaWithFlows(world, { MakeFlow(TRIG_BEFORE_START, { MakeCommand(CMD_BACKGROUND, 0, true),
                                                                         MakeCommand(CMD_WAIT, 1, true),
                                                                         MakeCommand(CMD_STAGE_CLEAR, 0, false),
                                                                         MakeCommand(CMD_WARP, 0, true) }) });
    cFlow& flow = c.m_vFlows[0];
    c.StartFlows(TRIG_BEFORE_START);
    // StartFlows does the work within the call, with no StepFlow or Update, and does not leave the
    // flow running.
    EXPECT_FALSE(flow.m_bRunning);
    EXPECT_EQ(flow.m_vCommands[0].m_bDone, 1);
    EXPECT_EQ(flow.m_vCommands[1].m_bDone, 0);
    EXPECT_EQ(flow.m_vCommands[2].m_bDone, 0);
    // The sequential command before this one was skipped, yet this one ran, so a skipped command
    // does not end the pass through the list.
    EXPECT_EQ(flow.m_vCommands[3].m_bDone, 1);
}

TEST(FlowRuntimeTest, PauseKeepsTheCommandAndKillStopsForGood)
{
    PlayWorld world;
    cComChara& c = CharaWithFlows(world, { MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 1), MakeCommand(CMD_WAIT, 1) }) });
    cFlow& flow = c.m_vFlows[0];
    c.StartFlows(TRIG_ALWAYS);
    c.Update(0);
    c.Update(0);
    EXPECT_EQ(flow.m_vCommands[0].m_nCountdown, 4);
    c.PauseFlow(flow);
    for (int i = 0; i < 5; ++i) c.Update(0);
    EXPECT_EQ(flow.m_vCommands[0].m_nCountdown, 4);
    c.ResumeFlow(flow);
    c.Update(0);
    EXPECT_EQ(flow.m_vCommands[0].m_nCountdown, 3);

    // Killing zeroes the countdown but leaves m_bRunning set, so that flag alone does not tell
    // whether a flow still advances.
    c.KillFlow(flow);
    EXPECT_TRUE(flow.m_bRunning);
    EXPECT_EQ(flow.m_vCommands[0].m_nCountdown, 0);
    c.Update(0);
    EXPECT_EQ(flow.m_vCommands[0].m_nCountdown, 0);
    c.ResetFlowFrameFlags();
    c.StopFlow(flow);
    // The kill outlasts the reset of the frame flags and the stop: the trigger does not bring the
    // flow back.
    c.StartFlows(TRIG_ALWAYS);
    EXPECT_FALSE(flow.m_bRunning);
}

TEST(FlowRuntimeTest, StopReleasesTheGroupAtTheEndOfTheUpdate)
{
    PlayWorld world;
    cEdFlow first = MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 1) });
    cEdFlow second = MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 1) });
    first.m_nGroup = second.m_nGroup = 1;
    cComChara& c = CharaWithFlows(world, { first, second });
    c.StartFlows(TRIG_ALWAYS);
    EXPECT_TRUE(c.m_vFlows[0].m_bRunning);
    EXPECT_FALSE(c.m_vFlows[1].m_bRunning);     // its group runs already
    for (int i = 0; i < 6; ++i) c.Update(0);
    EXPECT_FALSE(c.m_vFlows[0].m_bRunning);
    // The group flag is already 0 before ResetFlowFrameFlags, so the release comes from Update
    // itself.
    EXPECT_EQ(c.m_bbGroupRunning[1], 0);
    c.ResetFlowFrameFlags();
    c.StartFlows(TRIG_ALWAYS);
    EXPECT_TRUE(c.m_vFlows[0].m_bRunning);      // the first of the group again
}

TEST(FlowRuntimeTest, RemovedFlowsLeaveTheOthersLinkedToTheirRecords)
{
    PlayWorld world;
    cEdFlow a = MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 1) });
    cEdFlow b = MakeFlow(TRIG_NONE, { MakeCommand(CMD_WAIT, 2), MakeCommand(CMD_WAIT, 3) });
    cEdFlow c2 = MakeFlow(TRIG_NONE, { MakeCommand(CMD_WAIT, 4) });
    // The two flows with id 1 stand on either side of the one that stays, so one call has to
    // remove several and close the gap in front of b.
    a.m_nId = 1;
    b.m_nId = 2;
    c2.m_nId = 1;
    cComChara& c = CharaWithFlows(world, { a, b, c2 });
    EXPECT_EQ(c.RemoveFlowsById(1), 0);
    ASSERT_EQ(c.m_vFlows.Count(), 1);
    // Instances point into the record's vector, and b moved from index 1 to 0 there, so the
    // pointers of the flow and its commands must be set again after a removal.
    EXPECT_EQ(c.m_vFlows[0].m_lpDef, &c.m_Def.m_vFlow[0]);
    EXPECT_EQ(c.m_vFlows[0].m_vCommands[1].m_lpDef, &c.m_Def.m_vFlow[0].m_vCommand[1]);
    // The result is -1 when no flow has the id, and 0 when something was removed, however many.
    EXPECT_EQ(c.RemoveFlowsById(9), -1);
    // Inserted flows get new serials and shift the ones after them.
    cVector<cEdFlow> added(1, MakeFlow(TRIG_NONE, { MakeCommand(CMD_WAIT, 5) }));
    EXPECT_EQ(c.BuildFlows(added, 1, 1, 0), 0);
    ASSERT_EQ(c.m_vFlows.Count(), 2);
    EXPECT_EQ(c.m_vFlows[1].m_nIndex, 1);
    EXPECT_EQ(c.m_vFlows[1].m_lpDef->m_nId, 2);
    // The first three flows used up the serials before 3; removing two of them does not free their
    // numbers for reuse.
    EXPECT_EQ(c.m_vFlows[0].m_nSerial, 3);
    // A copy of the character points at its own records.
    cComChara copy = c;
    // A plain memberwise copy would leave these pointers aimed at the records of c, which the next
    // call removes.
    EXPECT_EQ(copy.m_vFlows[1].m_lpDef, &copy.m_Def.m_vFlow[1]);
    // Flow b still has id 2 and goes too, so 0 stands for every flow here.
    EXPECT_EQ(c.RemoveFlowsById(0), 0);
    EXPECT_TRUE(c.m_vFlows.empty());
    EXPECT_TRUE(c.m_Def.m_vFlow.empty());
}

TEST(FlowRuntimeTest, TheHandlerTableDoesNothingForAnUnknownKind)
{
    PlayWorld world;
    cEdCommand bad = MakeCommand(CMD_WAIT, 1);
    bad.m_nKind = 200;
    cComChara& c = CharaWithFlows(world, { MakeFlow(TRIG_ALWAYS, { bad }) });
    double x = c.m_dX;
    c.StartFlows(TRIG_ALWAYS);
    // Six updates cover the one time unit, so the flow still ends normally although its command
    // has no effect.
    for (int i = 0; i < 6; ++i) c.Update(0);
    EXPECT_EQ(c.m_dX, x);
    EXPECT_FALSE(c.m_vFlows[0].m_bRunning);
}

TEST(FlowRuntimeTest, AFlowWithoutCommandsEndsAtTheUpdateAfterItsStart)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    cEdFlow empty = MakeFlow(TRIG_ALWAYS);
    empty.m_nGroup = 1;
    cComChara& c = CharaWithFlows(world, { empty });
    c.StartFlows(TRIG_ALWAYS);
    // Starting does not look at the number of commands: the empty flow is marked running and takes
    // its group like any other.
    ASSERT_TRUE(c.m_vFlows[0].m_bRunning);
    EXPECT_TRUE(c.m_bbGroupRunning[1]);
    // Update has to end the flow without a current command to read; otherwise group 1 would stay
    // taken and block its other flows.
    c.Update(0);
    EXPECT_FALSE(c.m_vFlows[0].m_bRunning);
    EXPECT_FALSE(c.m_bbGroupRunning[1]);
}
