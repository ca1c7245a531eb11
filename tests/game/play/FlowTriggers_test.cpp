// Flow triggers and key conditions: which flows a trigger starts, the conditions and key
// conditions that gate them, press times, the tolerance for late input, the first-match latch and
// the front/back swap.
#include "tests/game/play/PlayWorld.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>

namespace {
void HoldFor(cKeyHistories& keys, uint16_t directions, int frames, uint16_t buttons = 0)
{
    for (int i = 0; i < frames; ++i) keys.Record(directions, buttons);
}
} // namespace

TEST(FlowTriggersTest, EachTriggerStartsOnlyItsOwnFlows)
{
    PlayWorld world;
    cEdChara def = MakeChara(5, 5);
    for (int t = 0; t < FLOW_TRIGGER_COUNT; ++t) def.m_vFlow.push_back(MakeFlow(t, { MakeCommand(CMD_WAIT, 1) }));
    cComChara& c = world.AddChara(def);
    for (int t = 0; t < FLOW_TRIGGER_COUNT; ++t) {
        SCOPED_TRACE(t);
        c.StartFlows(t);
        for (int f = 0; f < FLOW_TRIGGER_COUNT; ++f) {
            bool started = f <= t && f != TRIG_NONE && f != TRIG_BEFORE_START;
            EXPECT_EQ(c.m_vFlows[f].m_bRunning != 0, started) << "flow of trigger " << f;
        }
    }
    EXPECT_EQ(world.play.m_lpCurChara, nullptr);
}

TEST(FlowTriggersTest, ConditionsGateTheStartAndLatchOnceTrue)
{
    PlayWorld world;
    cEdCondition cond;
    cond.m_cKind = COND_STAGE_VAR;
    cond.m_sVar = 3;
    cond.m_nValue = 7;
    cEdFlow plain = MakeFlow(TRIG_BLOCK, { MakeCommand(CMD_WAIT, 1) });
    plain.m_vCondition.push_back(cond);
    cEdFlow latched = plain;
    latched.m_bCondLatch = 1;
    cEdChara def = MakeChara(5, 5);
    def.m_vFlow.push_back(plain);
    def.m_vFlow.push_back(latched);
    cComChara& c = world.AddChara(def);
    c.StartFlows(TRIG_BLOCK);
    EXPECT_FALSE(c.m_vFlows[0].m_bRunning);
    world.play.m_vStageVariables[3] = 7;
    c.ResetFlowFrameFlags();
    c.StartFlows(TRIG_BLOCK);
    EXPECT_TRUE(c.m_vFlows[0].m_bRunning);
    EXPECT_TRUE(c.m_vFlows[1].m_bRunning);
    for (cFlow& flow : c.m_vFlows) c.StopFlow(flow);
    world.play.m_vStageVariables[3] = 0;
    c.ResetFlowFrameFlags();
    c.StartFlows(TRIG_BLOCK);
    EXPECT_FALSE(c.m_vFlows[0].m_bRunning);
    EXPECT_TRUE(c.m_vFlows[1].m_bRunning);
}

TEST(FlowTriggersTest, AFlowIsEvaluatedOnlyOncePerFrameUnlessTheOldBehaviourIsChosen)
{
    PlayWorld world;
    cComChara& c = world.AddChara([] {
        cEdChara def = MakeChara(5, 5);
        def.m_vFlow.push_back(MakeFlow(TRIG_BLOCK, { MakeCommand(CMD_WAIT, 0) }));
        return def;
    }());
    cFlow& flow = c.m_vFlows[0];
    c.StartFlows(TRIG_BLOCK);                   // a landing
    c.StopFlow(flow);
    c.StartFlows(TRIG_BLOCK);                   // and a wall, in the same frame
    EXPECT_FALSE(flow.m_bRunning);
    g_System.m_bCompat523 = 1;
    flow.m_bStartedNow = 0;
    c.StartFlows(TRIG_BLOCK);
    EXPECT_TRUE(flow.m_bRunning);
    g_System.m_bCompat523 = 0;
}

TEST(FlowTriggersTest, PressTimesBoundTheCurrentPress)
{
    cKeyHistories keys;
    cVector<cEdKeyCond> list(1, MakeKeyCond(KEY_RIGHT, KEY_STATE_PRESSED, 2, 5, false));
    for (int frame = 1; frame <= 7; ++frame) {
        keys.Record(DIR_BIT_RIGHT, 0);
        EXPECT_EQ(KeyConditionsMatch(keys, list, 3, 0), frame >= 2 && frame <= 5) << "frame " << frame;
    }
    cVector<cEdKeyCond> released(1, MakeKeyCond(KEY_RIGHT, KEY_STATE_RELEASED));
    EXPECT_FALSE(KeyConditionsMatch(keys, released, 3, 0));
    keys.Record(0, 0);
    EXPECT_TRUE(KeyConditionsMatch(keys, released, 3, 0));
}

TEST(FlowTriggersTest, AnEarlierKeyMayHaveEndedUpToEaseFramesBefore)
{
    cVector<cEdKeyCond> list;
    list.push_back(MakeKeyCond(KEY_DOWN));
    list.push_back(MakeKeyCond(KEY_RIGHT));
    for (int gap = 0; gap <= 5; ++gap) {
        SCOPED_TRACE(gap);
        cKeyHistories keys;
        HoldFor(keys, 0, 10);
        HoldFor(keys, DIR_BIT_DOWN, 4);
        HoldFor(keys, 0, gap);
        HoldFor(keys, DIR_BIT_RIGHT, 2);
        EXPECT_EQ(KeyConditionsMatch(keys, list, 3, 0), gap <= 3);
        EXPECT_EQ(KeyConditionsMatch(keys, list, 0, 0), gap == 0);
    }
}

TEST(FlowTriggersTest, FrontAndBackReadTheHistoryOfTheFacing)
{
    cKeyHistories keys;
    HoldFor(keys, DIR_BIT_LEFT, 3);
    cEdKeyCond forward = MakeKeyCond(KEY_RIGHT);
    forward.m_bRelDir = 1;
    cVector<cEdKeyCond> list(1, forward);
    EXPECT_FALSE(KeyConditionsMatch(keys, list, 3, 0));
    EXPECT_TRUE(KeyConditionsMatch(keys, list, 3, 1));
    list[0].m_bRelDir = 0;
    EXPECT_FALSE(KeyConditionsMatch(keys, list, 3, 1));
}

TEST(FlowTriggersTest, ModesCombineTheWantedKeys)
{
    cKeyHistories keys;
    HoldFor(keys, DIR_BIT_RIGHT, 2, 1);        // → with Z
    cEdKeyCond cond = MakeKeyCond(KEY_RIGHT);
    cond.m_vKeyState[KEY_X] = KEY_STATE_PRESSED;
    cVector<cEdKeyCond> list(1, cond);
    const struct { int mode; bool expected; } cases[] = { { 0, false }, { 1, true }, { 2, true } };
    for (const auto& c : cases) {
        list[0].m_nMode = (uint8_t)c.mode;
        EXPECT_EQ(KeyConditionsMatch(keys, list, 3, 0), c.expected) << "mode " << c.mode;
        EXPECT_EQ(KeyConditionHoldsNow(keys, list[0]), c.expected) << "mode " << c.mode;
    }
    list[0].m_vKeyState[KEY_Z] = KEY_STATE_PRESSED;
    list[0].m_nMode = 2;                        // two of three hold: not exactly one
    EXPECT_FALSE(KeyConditionsMatch(keys, list, 3, 0));
    EXPECT_EQ(FirstPressedDirection(keys), KEY_RIGHT);
    keys.Record(0, 0);
    EXPECT_EQ(FirstPressedDirection(keys), KEY_DIR_NEUTRAL);
}

TEST(FlowTriggersTest, HeldKeysStartAFlowOnceUnlessItRepeats)
{
    PlayWorld world;
    cEdFlow once = MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 0) });
    once.m_vKeyCond.push_back(MakeKeyCond(KEY_Z + 0));
    cEdFlow repeat = once;
    repeat.m_bHoldRepeat = 1;
    cEdChara def = MakeChara(5, 5, 0);
    def.m_vFlow.push_back(once);
    def.m_vFlow.push_back(repeat);
    world.AddFloor(8, 0, 19);
    world.AddPlayer(def);
    world.Finish();
    auto starts = [&](int flow) { return world.play.Player().m_vFlows[flow].m_bStartedNow != 0; };
    world.Hold(0, 1);
    int counts[2] = { 0, 0 };
    for (int frame = 0; frame < 5; ++frame) {
        world.Frame();
        for (int f = 0; f < 2; ++f) counts[f] += starts(f);
    }
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 5);
    world.Hold(0, 0);
    world.Frame();
    world.Hold(0, 1);
    world.Frame();
    EXPECT_TRUE(starts(0));                     // released and pressed again
}
