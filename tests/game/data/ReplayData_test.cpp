/*
 * Checks that input recorded frame by frame plays back unchanged after being written and read,
 * that damaged streams are refused, and that the random generator and the proposed file names
 * behave predictably. A replay keeps directions and buttons as two separate lists of values with
 * run lengths. RecordReplayFrame extends them, and PlayReplayFrame returns 0 for each frame and 1
 * once none is left.
 */
#include "game/data/GameRandom.h"
#include "game/data/ReplayData.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <thread>

namespace {

// A new stream over the same bytes starts reading at the beginning. The version is set by hand,
// since the replay bytes do not carry it.
std::unique_ptr<cDataStream> ReadBack(cDataStream& written)
{
    std::unique_ptr<cDataStream> s(new cDataStream(written.Bytes()));
    s->SetVersion(616);
    return s;
}

} // namespace

TEST(ReplayData, EachStreamIsRunLengthCodedOnItsOwn)
{
    cReplayData replay;
    // The direction changes after ten frames while the button stays 5, so the directions get runs
    // of 10 and 3 and the buttons a single run of 13.
    for (int i = 0; i < 10; ++i) RecordReplayFrame(replay, 0, 5);
    for (int i = 0; i < 3; ++i) RecordReplayFrame(replay, 8, 5);
    EXPECT_EQ(replay.m_vDirections, (cVector<uint16_t>{ 0, 8 }));
    EXPECT_EQ(replay.m_vDirectionRuns, (cVector<uint32_t>{ 10, 3 }));
    EXPECT_EQ(replay.m_vButtons, (cVector<uint16_t>{ 5 }));
    EXPECT_EQ(replay.m_vButtonRuns, (cVector<uint32_t>{ 13 }));

    cReplayData empty;
    uint16_t d = 77, b = 77;
    EXPECT_EQ(PlayReplayFrame(empty, d, b), 1);
    EXPECT_EQ(d, 77);
}

TEST(ReplayData, AWrittenReplayPlaysBackTheSameInputFrameByFrame)
{
    SeedGameRandom(12345);
    std::vector<std::pair<uint16_t, uint16_t>> input;
    cReplayData recorded;
    recorded.m_nSeed = 12345;
    for (int frame = 0; frame < 5000; ++frame) {
        // A new direction is drawn about once in 7 frames and new buttons about once in 11;
        // otherwise the last value repeats. This gives runs of mixed lengths that end at different
        // frames in the two lists.
        uint16_t d = (uint16_t)(GameRandom() % 7 == 0 ? GameRandom() & 15 : (input.empty() ? 0 : input.back().first));
        uint16_t b = (uint16_t)(GameRandom() % 11 == 0 ? GameRandom() & 0xFF : (input.empty() ? 0 : input.back().second));
        input.push_back({ d, b });
        RecordReplayFrame(recorded, d, b);
    }
    cDataStream out;
    ASSERT_TRUE(recorded.Write(out));
    cReplayData played;
    auto in = ReadBack(out);
    ASSERT_TRUE(played.Read(*in));
    EXPECT_EQ(in->Remaining(), 0u);
    EXPECT_EQ(played.m_nSeed, 12345);
    for (size_t frame = 0; frame < input.size(); ++frame) {
        uint16_t d, b;
        ASSERT_EQ(PlayReplayFrame(played, d, b), 0) << frame;
        ASSERT_EQ(d, input[frame].first) << frame;
        ASSERT_EQ(b, input[frame].second) << frame;
    }
    uint16_t d, b;
    EXPECT_EQ(PlayReplayFrame(played, d, b), 1);

    cReplayData copy;
    copy = played;                                          // the copy starts from the first frame
    ASSERT_EQ(PlayReplayFrame(copy, d, b), 0);
    EXPECT_EQ(d, input[0].first);
}

TEST(ReplayData, DamagedStreamsAreRefused)
{
    struct Case { const char* name; ByteWriter bytes; };
    auto head = [] { ByteWriter w; w.U32(1).S32(9).U32(0); return w; };
    // In order, the cases have a run length of 0, two values with only one run, a count of 1000
    // with one value behind it, and an end before the last list of runs.
    std::vector<Case> cases;
    { ByteWriter w = head(); w.U32(1).S16(3).U32(1).S16(0).U32(1).U32(0).U32(1).U32(4); cases.push_back({ "zero run", w }); }
    { ByteWriter w = head(); w.U32(2).S16(3).S16(4).U32(1).S16(0).U32(1).U32(1).U32(1).U32(1); cases.push_back({ "runs missing", w }); }
    { ByteWriter w = head(); w.U32(1000).S16(3); cases.push_back({ "count past the end", w }); }
    { ByteWriter w = head(); w.U32(1).S16(3).U32(1).S16(0).U32(1).U32(2); cases.push_back({ "cut short", w }); }
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        cDataStream s(c.bytes.Bytes());
        s.SetVersion(616);
        cReplayData replay;
        EXPECT_FALSE(replay.Read(s));
    }
}

TEST(GameRandom, TheGeneratorIsSeededPerThreadAndRepeats)
{
    SeedGameRandom(1);
    // These are the numbers rand of the Microsoft C runtime gives after srand(1).
    EXPECT_EQ(GameRandom(), 41);
    EXPECT_EQ(GameRandom(), 18467);
    EXPECT_EQ(GameRandom(), 6334);
    SeedGameRandom(777);
    int first = GameRandom();
    // With shared state, the seeding and draws of this thread would change the second number; the
    // join makes sure they come before it.
    std::thread other([] { SeedGameRandom(5); GameRandom(); GameRandom(); });
    other.join();
    int second = GameRandom();
    SeedGameRandom(777);
    EXPECT_EQ(GameRandom(), first);
    EXPECT_EQ(GameRandom(), second);
}

TEST(ReplayData, TheSaveNameProposalTakesTheFirstFreeNumber)
{
    TestFolder folder;
    MakeFolders("user_data\\rpl4");
    EXPECT_EQ(ProposeReplayName("castle."), "castle_00.rpl4_616");
    WriteFileText("user_data\\rpl4\\castle_00.rpl4_616", "x");
    WriteFileText("user_data\\rpl4\\castle_01.rpl4_616", "x");
    EXPECT_EQ(ProposeReplayName("data\\stg4\\castle."), "castle_02.rpl4_616");
    EXPECT_EQ(ProposeReplayName(""), "");
    // Both digits run from 0 to 8, which makes 81 files; with these taken the proposal is full_88.
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j)
            WriteFileText(("user_data\\rpl4\\full_" + std::to_string(i) + std::to_string(j) + ".rpl4_616").c_str(), "x");
    EXPECT_EQ(ProposeReplayName("full."), "full_88.rpl4_616");
}
