// Random play with fixed seeds on every route of the sample project: the title, a new story on
// the world map, each course and each stage; and the sequences the long runs found, shrunk. The
// same on the tour project (tools/samplegen/TourProject.h), a run of its own (the program plays
// the project its last argument names).
#include "tests/game/sequences/GameSequence.h"
#include "tests/game/app/GameRun.h"
#include "game/data/OptionData.h"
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

// A sequence a long run found a fault with, shrunk: its seed, its route and its frames as
// FormatFrames gives them.
struct cRegression {
    const char* lpName;
    uint32_t    nSeed;
    int         nRoute, nIndex, nRankingReg;
    const char* lpFrames;
};

const cRegression REGRESSIONS[] = {
    { "seed 1020: an attempt at a stage, then the title, a new story and the world map's confirmation, which loads "
      "another stage",
      1020, ROUTE_STAGE, 2, RANKING_REG_AUTO_FIXED,
      "Z2 uZ1 u7 uZ6 luZXV2 lrZXV1 rZXV7 V1 rXV1 V2 CV2 VS5 uVS1 udVS2 dV6 dCV2 ldCV1 ldZV2 ldV1 ldXV3 "
      "ldXVA1 ldXV7 ldXCV4 ludXCV3 lZXCV5 ldZXCV1 ludZXCV1 luZXCV2 lZXCV10 lrZXCV2 lZXCV7 lZXCVD1 lZCVD2 "
      "luZCVDF1 lruZCVDF1 lruZXCVD1 lZXCVD1 lZXCV1 lZCV1 lZCVF1 ldZCVF1 ldZCV3 ldZC2 ludZC3 ldZC6 ldZCV6 "
      "lCV1 lXCV5 luXCV4 luCV2 luV2 lrudXV1 lrudV9 ludZV2 ludV2 luV4 luXV1 luZV1 ludZXV12 ludZXCV3 ludZXV2 "
      "ludXV1 lrudXV4 lrudXVR2 lrudXV1 ludXV1 ludZXV6 ludZXVP3 ludZXVSP5 udZXVSP2 ludZXVSP1 udZXVSP1 "
      "udXVSP3 luZR1 uZX3 ruZX2 luZX1 udZXC2 uZX3 udZXV1 udZXVS1 udZXS1 udZX8 dX4 dXCP3 dXP2 udZXVP13 "
      "udZXV4 dZX3 rdZX1 rudZX6 udZX13 dZX1 rdZX1 dZX1 dZXD2 dZX4 rdZX2 rudZX1 udZX8 udZXV3 udZX3 dZX2 ZX5 "
      "Z7 rZC5 rZXC2 rdZXC21 uXCAD1 uXCVAD1 udXCVAD2 udXCD1 udXC10 udXCP1 rudXCP2 udXCP1 udZCP2 udZC1 udC1 "
      "dCV8 dXCV2 udXCV2 ludXCV1 udCV1 udXCV4 dZXCV1 dZCV1 dZXCV2 udZCV3 udZCVD2 udZXCV2 udZCV3 rudZCV12 "
      "udZCV1 udZCVS2 udZCV9 udZXCV4 udZXCVS7 udZCVS2 udZXCVS1 uZXCVS2 uZXCVSP2 uZXCVP3 uZXVP7 uZVP3 uZV4 "
      "uZXV4 uZXCV1 uZXV7 uZV7 udZXV7 udZXS3 uZS3 uZXVS2 uZS2 uZ5 luZ1 uZ7 -1 uC1 uXCV9 udZXCV3 uXCV2 uXC2 "
      "uC10 luXC1 uC14 udC1 uC5 uZC3 ZVA2 ZA6 ZVA6 ZCVA5 rZCV6 rZXCV6 rZXV2 rX6 rXS3 rX8 rXS2 rX13" },
    { "seed 1048 (course 3): an attempt at the course's stage viewed as a replay after another stage was "
      "loaded; the runner's, as seed 1020's: it passes with the runner's fix and fails without it",
      1048, ROUTE_COURSE, 3, RANKING_REG_HAND_FIXED,
      "r2 rd1 dC3 d6 ud4 lrdXC6 lrudXC2 lrdXC2 lrdZXC1 lrZXC2 lrZC2 lrC1 lrdXC2 lrXC5 lrdXC2 rdXC2 "
      "rdZXC1 lrdZXCV1 lrdZCV1 rudC2 rudXC2 rdC1 rdZC2 rdZCV6 rdZXCV1 rdZCV1 rdZXCV1 rudZXCV1 rdZXCV1 "
      "rudZXCV5 rudXCV2 rdXCV5 rudXCV2 udZC3 ludZC3 udZC4 udZXC3 udZC1 udZXCV5 ludZXCV1 rudZXC4 ruZXC3 "
      "rZXC1 ruZXC1 ruZC4 ruZXC6 rudZXC1 rudZXCD10 rudXD1 rudZXD1 rudXD1 rudXCD2 rudZXCD1 ruZXCD3 "
      "ruZXC2 ruZXCV1 rudZXCVD1 ruZXCVD9 rudZXCVD1 ruZXCD1 ruXCD2 ruZXCD3 ruZXCVD2 lruXCV2 ruXCV2 "
      "rudXC2 ruXC5 ruZXC7 ruZXCVA1 ruZXCA1 ruZXA1 rudZXCP5 rudZXCAP1 rudZXCP1 rudZXP4 ruZXP1 ruZXDP1 "
      "ruZXP4 uZP1 uP4 dXP1 rdZXCVSD3 dZXCVF11 dZXF15 dXF5 dXCF3 dXF7 dZXF3 dXF4 dZXCF6 dZXCVF3 dZXCV7 "
      "S2 ZXS2 lZCVS1 luCS1 luXCVS3 lXCVS1 ludZXC2 ldZXC2 ldZC10 ldZXC2 lrudZC1 ruZXC13 ruZXCV1 "
      "ruZXCVD1 ruZCVD1 ruZCV1 ruZXCVA2 rudZXCVA1 rudZCVA1 ruZCVA2 rudZCVF1 rudZCV1 ruZCV2 ZXVAF2 ZXVA1 "
      "ZXV5 XV1 V2 XV1 rZV6 rZ1 Z3 ZF1 rZF1 ZSF1 rZSF2 rZS1 ruZS4 rdZCVF11 rZCVF2 lZXV1" },
    { "seed 6206 (story): an attempt ended by a miss that the story's miss menu follows, viewed as a replay, "
      "which starts again at that miss where the attempt's world stands still; the runner's",
      6206, ROUTE_STORY, 0, RANKING_REG_HAND_FIXED,
      "lrZXC1 rZXC4 ZXC4 lZXC2 lZXCP1 ZXCP2 ZXC1 lrZXC1 lrZXCVS1 rZXCVS1 rdZXCV2 rZXCS2 rZXC2 rXC11 ruZXC2 "
      "rXC4 rXCS6 rCS2 rCAS1 rZCASD1 rZXCASD1 rXCAS1 rCS2 lrCS4 lrCSD2 lrZCSD2 lZSD1 ldZXSD3 ldXSD2 ldXS1 "
      "ludXS2 ldXS3 ludXCS3 luCS1 ludCS3 ludCSF5 ludCS5 ludCSF1 lrudCSF2 lrudXSF1 ludXSF2 lSF9 lS1 lrXS1 "
      "lruXS4 lrXS6 lrXCVS2 lrXCV15 lrZXV23 lrZXVA1 lruZXV5 lruZX3 lrudZX8 lrudZXVD1 uZR1 uZVR3 uZXVR1 "
      "ruZVR1 ruZXVR1 ruZXCVR5 rudZXCV2 ruXV3 ruCV1 ruV2 ruZV1 uZV11 luZV1 ruZV6 ruV8 ruVS3 ruZVS3 ruVS6 "
      "luXVS4 lruXVS1 lruXCVS1 lruXVS2 lruXCVS1 lruXVS1 lrudXVS1 lrudXV1 ludXV3 ldXV2 rdZV1 rdZVS3 rZV1 "
      "rZVF2 rdZV1 rZV2 ruZXCV4 ruXCVA2 ruZXCVA7 ruZXCV1 rZXCV1 rdZXCV2 rZXV1 rZXCV1 rZXV5 ruZXV6 ruZXCV2 "
      "rudZXCV3 ruZXCVS1 ruZXCV1 rZXC2 rdZXC1 rdZXCS3 rdZXC8 rZXC19 rXC1 rdXC6 rdC1 rudZC2 rdC3 lrdCS3 "
      "lrdC3 lrXC1 lrZXC4 rZC9 rdZXCV1 rdXCV9 rdC4 lrdXC2 rdC3 lrdC2 lrdZXC1 lrdC7 rdC1 d2 dCVA2 dCV13 d5 "
      "dZX2 d5 udC12 udZC3 ludCV4 ldV13 ludV1 ldV19 ldXCV7 lXCV1 lZXCV10 lXCV4 ldXCV4 lXCV10 luZXCV7 lXCV1 "
      "lZXCV1 ZXC11 XC1 ZXC2 XC6 ZXC1 ZXCV4 ZX4 ZXC2 ZX4 -1 Z3 dZC4 dC3 dXC2 dC11 ldCV2 ldXCV9 dXCV5 dC6 -1 "
      "uX1 -8 P14 -6 rV3 -5 Z2 -4 rZ2 rZCV6 rZXCV1 rZCV4 rZXCV1 rZCV13 ruZCV6 uZCV8 CV20 dXCV2 CV5 F2 -6 "
      "ZX2 dZXC5 rdZXC5 dZXC4 ZX36 ZXC5 ZX5 Z1 -3 Z3 -3 rC2 -7 u2 -7 uV2 -17 XC1 ZV2 -2 ZC1 ZXC1 ZX2 -14 "
      "ZV8 lZCV1 ZCV4 dZCV3 dZC1 dZXC3 lZXC5 lZXCA2 lZXC5 lZC2 lZCV2 lZXCV1 dZCV3 udZCV1 lrudZCV1 udZCV8 "
      "udZXCV2 udZXC20 ludZXC3 udZXC4 udZXCF2 udZXCVF1 udZXCF5 rudZXCF2 lrudZXCF2 rudZXCF5 rudZF2 rdZF7 "
      "rdZDF2 lrdZCDF3 lrdZCVDF2 lrdZXCVSDF1 lrdZXCVSF2 lrudZXCSF1 rudZXVSF1 lrudZXCVSF2 rudZXVSF2 rudZXVF1 "
      "rudZXF2 lrudZXF1 rudZXF7 rudZXVF2 lrudZXF2 lrudZXVF5 lrudZXCVF6 lrudZXVF1 lruZXVF4 lruZXVDF10 "
      "lruZXCVDF6 lruZXCVSDF1 lruZXCVDF1 lruZXCV11 lruZXCVF2 lruZXCV1 lruZXV1 lruZXVA2 lruZXVAF2 luZXVAF1 "
      "lZXVA2 lZXVAR1 lZXVA12 lrZXVA5 lrZXCVA1 lrdZXCVA2 lrZXCVA9 lZXCVA3 lXVA1 lZXVA3 lXVA6 XVA6 dXVA2 "
      "dXCVA1 dXCVAD1 dZXCVAD2 dZXCVA3 dXCVA3 udXCVA1 dXCVA3 ldXCVA1 rdZXCVA1 dXCVA4 XCVAS1 ZXCVAS1 ZXCVA2 "
      "XCVA1 lXCVA2 lXCV7 lXCVD1 XCVD2 dXCVD2 dXCD1 ldXCD7 dXCD5 udXCD2 rdZXCVD2 rdXCVD1 dXCD3 dXC1 dZXC3 "
      "dXC4 ldXCV1 ldXC1 ldZX5 d3 dC1 dCV2 dCVF2 dCVAF1 dCA2 dC1 dZC2 rdZXC2 rdZC2 rdZCA1 lrdZC6 lrdZCS2 "
      "lrdCVS1 rdCV1 lrdCV1 dCV1 dXC1 ldXC2 ldC6 ldCV3 ldC1 lrudC2 ludC5 lrudXC4 lrudZXC3 lrudXC1 lrudXCV1 "
      "lrudXC2 lrdXC3 lrX1 lruXV3 lrX2 lrdX2 lrX1 lrZX8 lrdZXC3 lrZX15 lrZXC8 rZXC7 rZX5 rX4 rdXV4 rudXV2 "
      "rdXV3 rXV11 XV8 XVF2 dXVF3 XVF3 lXCVF3 XVF1 XV1 XCV11 rXV9 XV12 ZXV3 XV29 XCV3 XV4 -15 uZ1 uZX3 uZ7 "
      "uZS2 udZCS2 uZS6 uZXCS4 udZXCS2 uZXCS13 ruZXCS1 ruZXCAS2 ruZXCS11 uZXCS24 ruZXCS3 uZXCS13 udZXCS1 "
      "luZXCS1 luZXC2 uZXC19 uZ1 -4 ZX2 CV5 ZCV3 CV6 -5 dV9 udCV2 dV8 -4 F15 -17 ZV6 dZCV1 ZV16 dZV1 ZV6 "
      "-12 ZX4 ZXV10 uZX4 udZXCF1 udZXC1 uZXC3 uZX2 ZX5 uZX1 ZX3 lZX10 lZXV5 lZX1 ZX2 dZX7 dZXV1 lZXV1 lZX2 "
      "ZX8 -1 C3 -4 XC1 -3 ZV1 lZV1 rX4 -4 CV3 -2 lX2 -11 ruZXV1 rZXV2" },
};

// The failure with its sequence, shrunk to what a regression test can hold.
std::string Explain(const cSequence& sequence, const cSequenceOutcome& outcome)
{
    cSequence shrunk = ShrinkSequence(sequence, outcome.strFailure, SHRINK_RUNS, SHRINK_MS);
    return sequence.Describe() + ": " + outcome.strFailure + " (after frame " + std::to_string(outcome.nFrame) +
           ")\nshrunk: " + shrunk.Describe() + "\nframes: " + FormatFrames(shrunk.vFrames);
}

// Every route of the project with seeds from the base given: the title (base + 1), a new story
// (base + 2), each course (base + 10 + its number) and each stage (base + 30 + its place).
std::vector<cSequence> EveryRoute(uint32_t base)
{
    std::vector<cSequence> sequences = { MakeSequence(base + 1, ROUTE_FRAMES, ROUTE_TITLE),
                                         MakeSequence(base + 2, ROUTE_FRAMES, ROUTE_STORY) };
    for (int course = 1; course <= CourseCount(); ++course)
        sequences.push_back(MakeSequence(base + 10 + course, ROUTE_FRAMES, ROUTE_COURSE, course));
    for (int stage = 0; stage < SequenceStageCount(); ++stage)
        sequences.push_back(MakeSequence(base + 30 + stage, ROUTE_FRAMES, ROUTE_STAGE, stage));
    return sequences;
}

// Plays the sequences: each must hold, and at least one must end in a stage whose attempt could
// be viewed again.
void PlayEverySequence(const std::vector<cSequence>& sequences)
{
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

} // namespace

TEST_F(GameSequences, EveryRouteHoldsUnderAPlayersRandomKeys)
{
    if (PlaysTour()) GTEST_SKIP() << "the program plays the tour project";
    PlayEverySequence(EveryRoute(10));
}

// Each sequence that found a fault, shrunk: everything must hold.
TEST_F(GameSequences, Regressions)
{
    if (PlaysTour()) GTEST_SKIP() << "the program plays the tour project";
    for (const cRegression& c : REGRESSIONS) {
        SCOPED_TRACE(c.lpName);
        cSequence sequence = MakeSequence(c.nSeed, 0, c.nRoute, c.nIndex);
        sequence.nRankingReg = c.nRankingReg;
        sequence.vFrames = ParseFrames(c.lpFrames);
        cSequenceOutcome outcome = RunSequence(sequence);
        EXPECT_TRUE(outcome.strFailure.empty())
            << sequence.Describe() << ": " << outcome.strFailure << " (after frame " << outcome.nFrame << ")";
    }
    EXPECT_EQ(s_nCloseRequests, 0);
}

// The tour's roads: each stage ends by itself within seconds, so random keys reach the ends (the
// areas that follow, a miss and the miss menu, the halls' holds and clears). The program plays
// one project: the tests of the other skip (the suite is one, as the game starts once in a
// process).
TEST_F(GameSequences, EveryRouteOfTheTourHoldsUnderAPlayersRandomKeys)
{
    if (!PlaysTour()) GTEST_SKIP() << "the program plays the sample project";
    PlayEverySequence(EveryRoute(110));
}
