// Random play with fixed seeds on every route of the sample project: the title, a new story on
// the world map, each course and each stage; and the sequences the long runs found, shrunk.
#include "tests/game/sequences/GameSequence.h"
#include "tests/game/app/GameRun.h"
#include <gtest/gtest.h>

namespace {

// Each route's sequence: about eight seconds of play at the game's 60 frames a second, which its
// drawing makes several times as long here.
const int ROUTE_FRAMES = 500;
const int SHRINK_RUNS = 40;
const DWORD SHRINK_MS = 120000;

class GameSequences : public GameRun {
protected:
    void SetUp() override
    {
        GameRun::SetUp();
        PrepareSequences();
    }
    void TearDown() override { EndSequences(); }
};

// The failure with its sequence, shrunk to what a regression test can hold.
std::string Explain(const cSequence& sequence, const cSequenceOutcome& outcome)
{
    cSequence shrunk = ShrinkSequence(sequence, outcome.strFailure, SHRINK_RUNS, SHRINK_MS);
    return sequence.Describe() + ": " + outcome.strFailure + " (after frame " + std::to_string(outcome.nFrame) +
           ")\nshrunk: " + shrunk.Describe() + "\nframes: " + FormatFrames(shrunk.vFrames);
}

} // namespace

TEST_F(GameSequences, EveryRouteHoldsUnderAPlayersRandomKeys)
{
    std::vector<cSequence> sequences = { MakeSequence(11, ROUTE_FRAMES, ROUTE_TITLE),
                                         MakeSequence(12, ROUTE_FRAMES, ROUTE_STORY) };
    for (int course = 1; course <= CourseCount(); ++course)
        sequences.push_back(MakeSequence(20 + course, ROUTE_FRAMES, ROUTE_COURSE, course));
    for (int stage = 0; stage < SampleStageCount(); ++stage)
        sequences.push_back(MakeSequence(40 + stage, ROUTE_FRAMES, ROUTE_STAGE, stage));
    int replays = 0;
    for (const cSequence& sequence : sequences) {
        SCOPED_TRACE(sequence.Describe());
        cSequenceOutcome outcome = RunSequence(sequence);
        EXPECT_TRUE(outcome.strFailure.empty()) << Explain(sequence, outcome);
        replays += outcome.nReplaysChecked;
    }
    EXPECT_GT(replays, 0) << "no sequence ended in a stage whose attempt could be viewed again";
    EXPECT_EQ(s_nCloseRequests, 0);
}
