// Effect states: how a character effect's and a screen effect's value runs from its start to its
// end, reversed, there and back and in a loop, and where it ends.
#include "game/play/StageObjects.h"
#include "model/EdCharaEffect.h"
#include "model/ProjectGlobals.h"
#include "tests/support/EffectRecords.h"
#include <gtest/gtest.h>
#include <vector>

namespace {
// Record 1 of the character or the screen effects holds the kind and parameters; the prepared
// states are rebuilt from it, and from the saved records afterwards.
class EffectStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_vCharaSaved = g_Database.m_vCharaEffect;
        m_vScrSaved = g_Database.m_vScrEffect;
    }
    void TearDown() override
    {
        g_Database.m_vCharaEffect = m_vCharaSaved;
        g_Database.m_vScrEffect = m_vScrSaved;
        PrepareEffectStates();
    }

    cVector<cEdCharaEffect> m_vCharaSaved;
    cVector<cEdScrEffect>   m_vScrSaved;
};

const int NEVER = 0;
} // namespace

TEST_F(EffectStates, ACharacterEffectRunsFromItsStartAndEndsPastItsEnd)
{
    struct Case {
        const char*      name;
        int              kind;
        std::vector<int> params;
        int              runType, loop;
        double           first;             // the value it starts at
        int              endsOnStep;        // NEVER within 400 steps
        double           valueAtEnd;        // the value of the step before the end
    } cases[] = {
        { "one tenth from 0 to 32 steps by 32/6", CHARA_EFFECT_BURST, { 1, 0, 32 }, EFFECT_RUN_NORMAL, 0, 0, 7, 32 },
        { "reversed rotation runs from 1440 to 0", CHARA_EFFECT_ROTATE_A, { 10, 0, 1440 }, EFFECT_RUN_REVERSED, 0,
          1440, 61, 0 },
        { "there and back ends only after the way back", CHARA_EFFECT_BURST, { 1, 0, 32 },
          EFFECT_RUN_THERE_AND_BACK, 0, 0, 14, 0 },
        { "there and back in a loop never ends", CHARA_EFFECT_BURST, { 1, 0, 32 }, EFFECT_RUN_THERE_AND_BACK, 1, 0,
          NEVER, 0 },
        { "a loop never ends", CHARA_EFFECT_ZOOM, { 1, 32, 64 }, EFFECT_RUN_NORMAL, 1, 32, NEVER, 0 },
        { "a blink runs for its time, whatever its interval", CHARA_EFFECT_BLINK, { 1, 2 }, EFFECT_RUN_NORMAL, 0, 0, 7,
          1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEffectRecord(g_Database.m_vCharaEffect, c.kind, c.params);
        cEffectState state;
        StartCharaEffect(state, 1, c.runType, c.loop);
        EXPECT_EQ(state.nNumber, 1);
        EXPECT_EQ(state.Kind(), c.kind);
        EXPECT_DOUBLE_EQ(state.dValue, c.first);
        int step = 1;
        double before = state.dValue;
        for (; step <= 400; ++step) {
            before = state.dValue;
            if (state.Step()) break;
        }
        if (c.endsOnStep == NEVER) {
            EXPECT_GT(step, 400);
            continue;
        }
        EXPECT_EQ(step, c.endsOnStep);
        EXPECT_NEAR(before, c.valueAtEnd, 1e-9);
        EXPECT_EQ(g_Database.m_vCharaEffect[1].m_nParam[1], c.params[1]) << "the database keeps its own order";
    }
}

TEST_F(EffectStates, AScreenEffectEndsWhenItsTruncatedValuePassesItsEnd)
{
    struct Case {
        const char*      name;
        int              kind;
        std::vector<int> params;
        int              runType;
        double           from, to;          // what the handler passes
        int              endsOnStep;
    } cases[] = {
        { "640 to 1280 in ten tenths", SCR_EFFECT_ZOOM, { 10, 640, 1280 }, EFFECT_RUN_NORMAL, 640, 1280, 61 },
        // Downward the value truncates to 639 on the 60th step.
        { "the same reversed", SCR_EFFECT_ZOOM, { 10, 640, 1280 }, EFFECT_RUN_REVERSED, 1280, 640, 60 },
        { "a shake counts its time until it truncates past it", SCR_EFFECT_SHAKE_H, { 2, 8, 3 }, EFFECT_RUN_NORMAL, 0,
          2, 19 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetEffectRecord(g_Database.m_vScrEffect, c.kind, c.params);
        cEffectState state;
        StartScrEffect(state, 1, c.runType, 0);
        int step = 1;
        while (step < 1000 && !state.Progress(c.from, c.to)) ++step;
        EXPECT_EQ(step, c.endsOnStep);
    }
}

// 往復 runs a screen effect's way back from its end once the way there is over, then ends; in a
// loop it never ends. The handler passes the current pass's start and end.
TEST_F(EffectStates, AScreenEffectThereAndBackReturnsFromItsEndAndALoopGoesOn)
{
    SetEffectRecord(g_Database.m_vScrEffect, SCR_EFFECT_ZOOM, { 10, 640, 1280 });
    const struct {
        const char* name;
        int runType, loop;
        int endsOnStep;                         // NEVER within 1000 steps
    } cases[] = {
        { "there and back", EFFECT_RUN_THERE_AND_BACK, 0, 61 + 60 },
        { "there and back in a loop", EFFECT_RUN_THERE_AND_BACK, 1, NEVER },
        { "a loop", EFFECT_RUN_NORMAL, 1, NEVER },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cEffectState state;
        StartScrEffect(state, 1, c.runType, c.loop);
        std::vector<double> turns;              // the value each pass starts from
        int step = 1;
        for (; step <= 1000; ++step) {
            bool reversed = state.bReversed;
            if (state.Progress(state.Param(1), state.Param(2))) break;
            if (state.bReversed != reversed || (step > 1 && state.dValue == state.Param(1))) turns.push_back(state.dValue);
        }
        if (c.endsOnStep == NEVER) {
            EXPECT_GT(step, 1000);
            ASSERT_FALSE(turns.empty());
        } else {
            EXPECT_EQ(step, c.endsOnStep);
        }
        if (c.runType == EFFECT_RUN_THERE_AND_BACK) {
            ASSERT_FALSE(turns.empty());
            EXPECT_EQ(turns.front(), 1280) << "the way back starts at the end";
        } else {
            EXPECT_EQ(turns.front(), 640) << "each pass starts at the start";
        }
    }
}

TEST_F(EffectStates, AMoveRunReversedStartsAtTheEndPoint)
{
    SetEffectRecord(g_Database.m_vScrEffect, SCR_EFFECT_MOVE, { 10, -40, 8, 60, -20 });
    for (int runType : { EFFECT_RUN_NORMAL, EFFECT_RUN_REVERSED }) {
        cEffectState state;
        StartScrEffect(state, 1, runType, 0);
        bool reversed = runType == EFFECT_RUN_REVERSED;
        EXPECT_EQ(state.nInt1, reversed ? 60 : -40);
        EXPECT_EQ(state.nInt2, reversed ? -20 : 8);
        EXPECT_EQ(state.Param(3), reversed ? -40 : 60) << "the handler moves toward the start point";
    }
}

TEST_F(EffectStates, EffectZeroIsNoEffect)
{
    SetEffectRecord(g_Database.m_vCharaEffect, CHARA_EFFECT_BURST, { 1, 0, 32 });
    cEffectState state;
    StartCharaEffect(state, 1, EFFECT_RUN_NORMAL, 0);
    StartCharaEffect(state, 0, EFFECT_RUN_NORMAL, 0);
    EXPECT_EQ(state.nNumber, 0);
    EXPECT_EQ(state.Kind(), CHARA_EFFECT_NONE);
}
