/*
 * Checks the file layout of flows and their key conditions, the upgrade of older trigger and group
 * numbers, and the resetting of values outside their ranges. Expected bytes come from FlowFixture
 * and KeyCondBytes, and ReadRecord takes the version the bytes are to be read as. Reading first
 * applies the steps for that version and then checks the result, so an upgraded number can still
 * end up rejected. The last test covers the removal of flows meant for test play.
 */
#include "model/EdFlow.h"
#include "model/CommandTable.h"
#include "tests/model/RecordTesting.h"
#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> KeyCondBytes(uint8_t relDir, int16_t tMin, int16_t tMax, uint8_t any, uint8_t mode,
                                  const std::vector<uint8_t>& states)
{
    ByteWriter w;
    // Each triple gives the version a field was added in, its size in bytes and its value. The key
    // states are not registered fields: they follow as a count and one byte per key.
    w.Append(BasePart({ { 0, 1, (double)relDir }, { 0, 2, (double)tMin }, { 0, 2, (double)tMax },
                        { 0, 1, (double)any }, { 0, 1, (double)mode } },
                      616));
    w.U32((uint32_t)states.size());
    for (uint8_t s : states) w.U8(s);
    return w.Bytes();
}

} // namespace

TEST(EdFlow, DefaultsOfFlowsAndKeyConditions)
{
    cEdFlow flow;
    EXPECT_EQ(flow.m_nKeyEase, 3);
    EXPECT_TRUE(flow.IsEmpty());
    EXPECT_EQ(flow.m_nTrigger, 0);
    cEdKeyCond key;
    EXPECT_EQ(key.m_vKeyState.size(), (size_t)KEY_STATE_COUNT);
    EXPECT_EQ(std::count(key.m_vKeyState.begin(), key.m_vKeyState.end(), 0), KEY_STATE_COUNT);
}

TEST(EdFlow, WritesItsLayoutAndReadsItBack)
{
    cEdFlow flow;
    flow.m_nId = 26;
    flow.m_nGroup = 1;
    flow.m_bTestPlayOnly = 1;
    flow.m_nCondMode = 1;
    flow.m_bCondLatch = 1;
    flow.m_nTrigger = 19;
    flow.m_nKeyEase = 10;
    flow.m_bHoldRepeat = 1;
    flow.m_vCondition.resize(1);
    flow.m_vCondition[0].m_cKind = 1;
    flow.m_vCondition[0].m_nValue = 8;
    flow.m_vKeyCond.resize(1);
    flow.m_vKeyCond[0].m_vKeyState[KEY_Z] = KEY_STATE_PRESSED;
    flow.m_vKeyCond[0].m_nTimeMin = 1;
    flow.m_vKeyCond[0].m_nTimeMax = 999;
    flow.m_vKeyCond[0].m_nMode = 2;
    cEdCommand wait;
    wait.m_nKind = CMD_WAIT;
    wait.m_nTime = 10;
    flow.m_vCommand.push_back(wait);

    cEdCondition condition = flow.m_vCondition[0];
    std::vector<uint8_t> states(KEY_STATE_COUNT, 0);
    states[KEY_Z] = 1;
    FlowFixture f;
    f.id = 26;
    f.group = 1;
    f.testOnly = 1;
    f.condMode = 1;
    f.latch = 1;
    f.trigger = 19;
    f.keyEase = 10;
    f.hold = 1;
    // The condition and command bytes come from the records' own writer, so this test pins down
    // the flow and key condition layout and leaves the other two to their own.
    f.conditions = { WriteRecord(condition) };
    f.keyConds = { KeyCondBytes(0, 1, 999, 0, 2, states) };
    f.commands = { WriteRecord(wait) };
    EXPECT_EQ(WriteRecord(flow), FlowBytes(f));

    cEdFlow back;
    ASSERT_TRUE(ReadRecord(back, FlowBytes(f)));
    EXPECT_TRUE(back == flow);
    cEdFlow copy = back;
    copy.m_vKeyCond[0].m_vKeyState[KEY_X] = KEY_STATE_RELEASED;
    EXPECT_TRUE(copy != back);
    // Starting again from back leaves the command time as the only difference. Equality therefore
    // has to look into the nested lists, here at one key state and one command.
    copy = back;
    copy.m_vCommand[0].m_nTime = 11;
    EXPECT_TRUE(copy != back);
}

TEST(EdFlow, TriggersOfOlderVersionsAreUpgraded)
{
    // The + 2 starts at trigger 5: 4 stays and 5 becomes 7. The + 1 is applied first and leaves 5
    // alone but moves 11, so version 131 turns 11 into 12 and then 14. An 18 becomes 19 and then
    // 21, past the last valid trigger 19, and is set to FLOW_TRIGGER_NONE.
    struct Case { int version; uint8_t trigger, group, triggerRead, groupRead; };
    const Case cases[] = {
        { 131, 11, 0, 14, 0 },      // + 1 before 132, + 2 before 164
        { 131, 4, 0, 4, 0 },
        { 131, 5, 0, 7, 0 },
        { 132, 11, 0, 13, 0 },
        { 162, 0, 3, 0, 3 },        // groups only for flows that always run
        { 162, 1, 3, 1, 0 },
        { 163, 1, 3, 1, 3 },
        { 163, 5, 0, 7, 0 },
        { 164, 5, 0, 5, 0 },
        { 131, 18, 0, FLOW_TRIGGER_NONE, 0 },  // pushed beyond the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.version << " trigger " << (int)c.trigger);
        FlowFixture f;
        f.trigger = c.trigger;
        f.group = c.group;
        cEdFlow flow;
        ASSERT_TRUE(ReadRecord(flow, FlowBytes(f), c.version));
        EXPECT_EQ(flow.m_nTrigger, c.triggerRead);
        EXPECT_EQ(flow.m_nGroup, c.groupRead);
    }
}

TEST(EdFlow, ChoicesOutsideTheirListsAreReset)
{
    FlowFixture f;
    f.id = 27;
    f.group = 40;
    f.condMode = 2;
    // 20 is the first trigger past the list. It becomes FLOW_TRIGGER_NONE and not 0 like the other
    // fields, because 0 is a real trigger, the one of flows that always run.
    f.trigger = 20;
    cEdFlow flow;
    ASSERT_TRUE(ReadRecord(flow, FlowBytes(f)));
    EXPECT_EQ(flow.m_nId, 0);
    EXPECT_EQ(flow.m_nGroup, 0);
    EXPECT_EQ(flow.m_nCondMode, 0);
    EXPECT_EQ(flow.m_nTrigger, FLOW_TRIGGER_NONE);
}

TEST(EdKeyCond, StatesAreAlwaysOnePerKey)
{
    struct Case { std::vector<uint8_t> stored; };
    const Case cases[] = { { { 1, 2, 1 } }, { std::vector<uint8_t>(25, 2) }, { {} } };
    // Whatever length was stored, the record ends up with KEY_STATE_COUNT states. Keys without a
    // stored state get 0, so code indexing by key needs no size check.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.size());
        cEdKeyCond key;
        ASSERT_TRUE(ReadRecord(key, KeyCondBytes(1, 2, 3, 1, 1, c.stored)));
        ASSERT_EQ(key.m_vKeyState.size(), (size_t)KEY_STATE_COUNT);
        for (size_t i = 0; i < KEY_STATE_COUNT; ++i)
            EXPECT_EQ(key.m_vKeyState[i], i < c.stored.size() ? c.stored[i] : 0) << i;
        EXPECT_EQ(key.m_nTimeMax, 3);
    }
    cEdKeyCond key;
    // States 3 and 255 are unknown and fall back to KEY_STATE_ANY, while the valid 1 between them
    // is kept. Mode 3 is out of range and becomes 0.
    ASSERT_TRUE(ReadRecord(key, KeyCondBytes(0, 0, 0, 0, 3, { 3, 1, 255 })));
    EXPECT_EQ(key.m_vKeyState[0], KEY_STATE_ANY);
    EXPECT_EQ(key.m_vKeyState[1], KEY_STATE_PRESSED);
    EXPECT_EQ(key.m_vKeyState[2], KEY_STATE_ANY);
    EXPECT_EQ(key.m_nMode, 0);
}

TEST(EdFlow, RemoveTestPlayFlowsKeepsTheOthersInOrder)
{
    cVector<cEdFlow> flows(4);
    for (int i = 0; i < 4; ++i) flows[i].m_nId = (uint8_t)(i + 1);
    flows[0].m_bTestPlayOnly = 1;
    flows[2].m_bTestPlayOnly = 1;
    // The list is changed in place: of the ids 1 to 4, the marked 1 and 3 go and 2 moves to the
    // front.
    RemoveTestPlayFlows(flows);
    ASSERT_EQ(flows.size(), 2u);
    EXPECT_EQ(flows[0].m_nId, 2);
    EXPECT_EQ(flows[1].m_nId, 4);
}
