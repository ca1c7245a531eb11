// Flow triggers and key conditions: which flows a trigger starts, the conditions and key
// conditions that gate them, press times, the tolerance for late input, the first-match latch and
// the front/back swap.
#include "tests/game/play/PlayWorld.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>

namespace {
// Appends the same key state once per frame, so a test spells out a key history as a run of calls,
// oldest first. A count of 0 appends nothing, which the gap loop below relies on for its case
// without a gap.
void HoldFor(cKeyHistories& keys, uint16_t directions, int frames, uint16_t buttons = 0)
{
    for (int i = 0; i < frames; ++i) keys.Record(directions, buttons);
}
} // namespace

TEST(FlowTriggersTest, EachTriggerStartsOnlyItsOwnFlows)
{
    PlayWorld world;
    cEdChara def = MakeChara(5, 5);
    // One flow for each trigger, pushed in trigger order, so the index in m_vFlows is also the
    // trigger number. The one-frame wait keeps a started flow running, as no frame is played here.
    for (int t = 0; t < FLOW_TRIGGER_COUNT; ++t) def.m_vFlow.push_back(MakeFlow(t, { MakeCommand(CMD_WAIT, 1) }));
    cComChara& c = world.AddChara(def);
    for (int t = 0; t < FLOW_TRIGGER_COUNT; ++t) {
        SCOPED_TRACE(t);
        c.StartFlows(t);
        for (int f = 0; f < FLOW_TRIGGER_COUNT; ++f) {
            // Started flows pile up over the outer loop: after trigger t, those of the earlier
            // triggers still run and those of the later ones must not. The two excluded triggers
            // start nothing even when StartFlows is called with their own number.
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
    // Makes the next StartFlows count as one in a new frame; flows are evaluated once per frame,
    // so the changed variable could otherwise go unnoticed.
    c.ResetFlowFrameFlags();
    c.StartFlows(TRIG_BLOCK);
    EXPECT_TRUE(c.m_vFlows[0].m_bRunning);
    EXPECT_TRUE(c.m_vFlows[1].m_bRunning);
    // Both flows are stopped first, so that a running flow at the end can only come from the last
    // StartFlows.
    for (cFlow& flow : c.m_vFlows) c.StopFlow(flow);
    // The condition is false again: the plain flow is refused, while the latched one still starts
    // because its condition was true once before.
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
    // Without this stop the flow could still be running from the first start, and the check below
    // could not tell a refused second start.
    c.StopFlow(flow);
    c.StartFlows(TRIG_BLOCK);                   // and a wall, in the same frame
    EXPECT_FALSE(flow.m_bRunning);
    g_System.m_bCompat523 = 1;
    flow.m_bStartedNow = 0;
    c.StartFlows(TRIG_BLOCK);
    EXPECT_TRUE(flow.m_bRunning);
    // g_System is shared by all tests in the program, so the option must not stay on.
    g_System.m_bCompat523 = 0;
}

TEST(FlowTriggersTest, PressTimesBoundTheCurrentPress)
{
    cKeyHistories keys;
    // The press must be 2 to 5 frames old. The loop lengthens one single press: frame 1 is too
    // short, 2 to 5 match, and 6 and 7 fail although the key is still down.
    cVector<cEdKeyCond> list(1, MakeKeyCond(KEY_RIGHT, KEY_STATE_PRESSED, 2, 5, false));
    for (int frame = 1; frame <= 7; ++frame) {
        keys.Record(DIR_BIT_RIGHT, 0);
        EXPECT_EQ(KeyConditionsMatch(keys, list, 3, 0), frame >= 2 && frame <= 5) << "frame " << frame;
    }
    cVector<cEdKeyCond> released(1, MakeKeyCond(KEY_RIGHT, KEY_STATE_RELEASED));
    EXPECT_FALSE(KeyConditionsMatch(keys, released, 3, 0));
    // One frame without the key is enough for the released condition, which failed just before
    // with the key down for 7 frames.
    keys.Record(0, 0);
    EXPECT_TRUE(KeyConditionsMatch(keys, released, 3, 0));
}

TEST(FlowTriggersTest, AnEarlierKeyMayHaveEndedUpToEaseFramesBefore)
{
    cVector<cEdKeyCond> list;
    list.push_back(MakeKeyCond(KEY_DOWN));
    list.push_back(MakeKeyCond(KEY_RIGHT));
    // The gap is the number of empty frames between the end of down and the start of right. With a
    // tolerance of 3, gaps 0 to 3 match and 4 and 5 fail; with a tolerance of 0 right must follow
    // in the very next frame.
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
    // Makes the wanted key relative to the facing: with the last argument of KeyConditionsMatch at
    // 1, right is looked up as left, the key held here.
    forward.m_bRelDir = 1;
    cVector<cEdKeyCond> list(1, forward);
    EXPECT_FALSE(KeyConditionsMatch(keys, list, 3, 0));
    EXPECT_TRUE(KeyConditionsMatch(keys, list, 3, 1));
    // As an absolute direction, right stays right whatever the facing, so the held left no longer
    // matches.
    list[0].m_bRelDir = 0;
    EXPECT_FALSE(KeyConditionsMatch(keys, list, 3, 1));

    // Every key that names a side trades places with its mirror; the others stay.
    struct Case {
        int      wanted;
        uint16_t held;
    } cases[] = {
        { KEY_LEFT, DIR_BIT_RIGHT },
        { KEY_LEFT_UP, DIR_BIT_RIGHT | DIR_BIT_UP },
        { KEY_RIGHT_UP, DIR_BIT_LEFT | DIR_BIT_UP },
        { KEY_LEFT_DOWN, DIR_BIT_RIGHT | DIR_BIT_DOWN },
        { KEY_RIGHT_DOWN, DIR_BIT_LEFT | DIR_BIT_DOWN },
        { KEY_UP, DIR_BIT_UP },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        cKeyHistories held;
        HoldFor(held, c.held, 3);
        cEdKeyCond cond = MakeKeyCond(c.wanted);
        cond.m_bRelDir = 1;
        cVector<cEdKeyCond> one(1, cond);
        EXPECT_TRUE(KeyConditionsMatch(held, one, 3, 1));
        // Without the swap the mirrored key is the wrong one, so only up, which has no mirror,
        // still matches.
        EXPECT_EQ(KeyConditionsMatch(held, one, 3, 0), c.wanted == KEY_UP);
    }
}

TEST(FlowTriggersTest, AnEarlierButtonStillHeldWhenTheNextIsPressedCounts)
{
    // Z held for 10 frames, X pressed on its 9th and held on: Z then X matches, the press of Z
    // reaching back beyond the frames since X went down.
    cVector<cEdKeyCond> list;
    list.push_back(MakeKeyCond(KEY_Z));
    list.push_back(MakeKeyCond(KEY_X));
    cKeyHistories keys;
    HoldFor(keys, 0, 5);
    HoldFor(keys, 0, 8, 1);
    // The two frames with both buttons down are what lets the pair match at a tolerance of 0: Z
    // has not ended when X begins. At the time of the check Z has been up for 3 frames and X down
    // for 5.
    HoldFor(keys, 0, 2, 1 | 2);
    HoldFor(keys, 0, 3, 2);
    EXPECT_TRUE(KeyConditionsMatch(keys, list, 0, 0));
    // The same history in the other order fails: Z went down before X and is no longer held.
    cVector<cEdKeyCond> reversed;
    reversed.push_back(MakeKeyCond(KEY_X));
    reversed.push_back(MakeKeyCond(KEY_Z));
    EXPECT_FALSE(KeyConditionsMatch(keys, reversed, 0, 0));
}

TEST(FlowTriggersTest, ModesCombineTheWantedKeys)
{
    cKeyHistories keys;
    HoldFor(keys, DIR_BIT_RIGHT, 2, 1);        // → with Z
    cEdKeyCond cond = MakeKeyCond(KEY_RIGHT);
    cond.m_vKeyState[KEY_X] = KEY_STATE_PRESSED;
    cVector<cEdKeyCond> list(1, cond);
    // Right and X are wanted, but right and Z are held, so one of the two wanted keys holds. Mode
    // 0 needs both and fails, mode 1 needs at least one, and mode 2 exactly one.
    const struct { int mode; bool expected; } cases[] = { { 0, false }, { 1, true }, { 2, true } };
    for (const auto& c : cases) {
        list[0].m_nMode = (uint8_t)c.mode;
        EXPECT_EQ(KeyConditionsMatch(keys, list, 3, 0), c.expected) << "mode " << c.mode;
        EXPECT_EQ(KeyConditionHoldsNow(keys, list[0]), c.expected) << "mode " << c.mode;
    }
    list[0].m_vKeyState[KEY_Z] = KEY_STATE_PRESSED;
    list[0].m_nMode = 2;                        // two of three hold: not exactly one
    EXPECT_FALSE(KeyConditionsMatch(keys, list, 3, 0));
    list[0].m_nMode = 3;                        // no such mode: never
    EXPECT_FALSE(KeyConditionsMatch(keys, list, 3, 0));
    EXPECT_FALSE(KeyConditionHoldsNow(keys, list[0]));
    // Z is down as well, but only directions are looked at.
    EXPECT_EQ(FirstPressedDirection(keys), KEY_RIGHT);
    keys.Record(0, 0);
    EXPECT_EQ(FirstPressedDirection(keys), KEY_DIR_NEUTRAL);
}

TEST(FlowTriggersTest, HeldKeysStartAFlowOnceUnlessItRepeats)
{
    PlayWorld world;
    // The wait of 0 lets the flow end within its frame, so it is free to start again in the next
    // one.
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
    // Z stays down for all 5 frames: the plain flow starts on the press alone, the repeating one
    // in each frame.
    for (int frame = 0; frame < 5; ++frame) {
        world.Frame();
        for (int f = 0; f < 2; ++f) counts[f] += starts(f);
    }
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 5);
    world.Hold(0, 0);
    // The frame with Z up has to be played, or the history would hold one unbroken press and the
    // plain flow would not start again.
    world.Frame();
    world.Hold(0, 1);
    world.Frame();
    EXPECT_TRUE(starts(0));                     // released and pressed again
}

TEST(FlowTriggersTest, AHeldKeyOfAGroupsFlowKeepsTheGroupsOtherFlowsWaiting)
{
    // Two always-running flows of group a: the first starts on Z (once for each press), the
    // second has no keys. While Z stays held after the first has run, the group stays taken and
    // the second waits; released, the second starts.
    PlayWorld world;
    cEdFlow keyed = MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 0) });
    keyed.m_nGroup = 1;
    keyed.m_vKeyCond.push_back(MakeKeyCond(KEY_Z));
    cEdFlow other = MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 0) });
    other.m_nGroup = 1;
    cEdChara def = MakeChara(5, 5, 0);
    def.m_vFlow.push_back(keyed);
    def.m_vFlow.push_back(other);
    world.AddFloor(8, 0, 19);
    cPlayer& player = world.AddPlayer(def);
    world.Finish();
    std::string starts;
    for (int frame = 0; frame < 8; ++frame) {
        world.Hold(0, frame < 5 ? 1 : 0);
        world.Frame();
        // One letter per frame: k for the keyed flow, o for the other, a dash for neither. If both
        // started in one frame, k would hide the other.
        starts += player.m_vFlows[0].m_bStartedNow ? 'k' : player.m_vFlows[1].m_bStartedNow ? 'o' : '-';
    }
    // Z is down in frames 0 to 4: the keyed flow starts in frame 0, nothing starts in 1 to 4, and
    // the keyless flow starts in 5 to 7, beginning with the first frame after the release.
    EXPECT_EQ(starts, "k----ooo");
}

TEST(FlowTriggersTest, APlayerWithoutAnInputDeviceReadsNoKeys)
{
    // The player of number 2 where the game has one input device: its key flows never start.
    PlayWorld world;
    cEdFlow flow = MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 0) });
    flow.m_vKeyCond.push_back(MakeKeyCond(KEY_Z));
    // With repeat on, a player who did read the held Z would start this flow in every frame, so a
    // count of 0 shows that no key arrives at all.
    flow.m_bHoldRepeat = 1;
    cEdChara def = MakeChara(5, 5, 0);
    // Player numbers count from 0 here, so 1 is the second player.
    def.m_nPlayerNo = 1;
    def.m_vFlow.push_back(flow);
    world.AddFloor(8, 0, 19);
    cPlayer& player = world.AddPlayer(def);
    world.Finish();
    world.Hold(0, 1);
    int starts = 0;
    for (int frame = 0; frame < 5; ++frame) {
        world.Frame();
        starts += player.m_vFlows[0].m_bStartedNow;
    }
    EXPECT_EQ(starts, 0);
}
