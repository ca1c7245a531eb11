/*
 * Checks that a recorded attempt survives being saved and loaded: the seed, the input of each
 * frame, the stage settings and the play data must come back as they were. Attempt makes
 * repeatable input from a seed and records it, SaveReplay writes it with two stages and a
 * snapshot, and LoadReplay or RestartReplayView brings it back for PlayReplayFrame to hand out
 * frame by frame. The random generator and the g_Replay globals are shared state, so a test
 * reseeds the generator before comparing draws, and the last test resets the replays when it ends.
 */
#include "game/data/GameGlobals.h"
#include "game/data/GameRandom.h"
#include "game/data/ReplayFile.h"
#include "model/ProjectGlobals.h"
#include "model/StageFile.h"
#include "core/Report.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

// A placed chara with m_nControl 0 counts as the player. Passing false sets it to 1, which gives a
// stage that still holds one chara but that LoadReplay refuses.
cPlayStage StageWithPlayer(bool player = true)
{
    cPlayStage stage;
    cEdChara hero;
    hero.m_nGraphic = 1;
    hero.m_nControl = player ? 0 : 1;
    hero.m_nX = 4;
    stage.m_vPlacedCharas.push_back(hero);
    return stage;
}

// One attempt: 600 frames of input from the seeded generator, recorded into the buffer.
std::vector<std::pair<uint16_t, uint16_t>> Attempt(cReplayData& replay, uint32_t seed)
{
    replay.Reset();
    replay.m_nSeed = (int32_t)seed;
    SeedGameRandom(seed);
    std::vector<std::pair<uint16_t, uint16_t>> input;
    uint16_t d = 0, b = 0;
    for (int frame = 0; frame < 600; ++frame) {
        // A direction is held until a draw divisible by 20 comes up, so the same value repeats
        // over many frames and the recorder gets runs longer than one frame. The buttons below
        // change on their own, rarer draw, so the two kinds of run end on different frames.
        if (GameRandom() % 20 == 0) d = (uint16_t)(GameRandom() & 15);
        if (GameRandom() % 30 == 0) b = (uint16_t)(GameRandom() & 0x3F);
        input.push_back({ d, b });
        RecordReplayFrame(replay, d, b);
    }
    return input;
}

class ReplayFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SaveReplay fails when the folder of its path does not exist.
        MakeFolders("user_data\\rpl4");
        ASSERT_TRUE(CreateReport("Report.txt"));
        _putenv("VORNELDA_BOX_ANSWER=yes");
    }
    // With _putenv an empty value removes the variable, so the answer does not reach later tests
    // in the same process.
    void TearDown() override { _putenv("VORNELDA_BOX_ANSWER="); }
    TestFolder m_cFolder;
};

} // namespace

TEST_F(ReplayFiles, AnAttemptSavedAndViewedGivesTheSameInputAndSeed)
{
    cPlayStage loaded = StageWithPlayer(), playing;
    playing.m_nTimeLimit = 77;                               // the settings come from the playing stage
    cReplayData recorded;
    auto input = Attempt(recorded, 4242);
    cPlayData snapshot;
    snapshot.m_nScore = 300;
    ASSERT_TRUE(SaveReplay(recorded, "user_data\\rpl4\\castle_00.rpl4_616", loaded, playing, snapshot));

    // The destination starts with one chara, so finding its list empty after the load proves that
    // the load changed it.
    cPlayStage readStage, destination = StageWithPlayer();
    cReplayData viewed;
    cPlayData play;
    ASSERT_TRUE(LoadReplay(viewed, "user_data\\rpl4\\castle_00.rpl4_616", readStage, destination, play));
    EXPECT_EQ(readStage.m_nTimeLimit, 77);
    EXPECT_EQ(readStage.m_vPlacedCharas.Count(), 1);
    EXPECT_EQ(destination.m_nTimeLimit, 77);
    EXPECT_TRUE(destination.m_vPlacedCharas.empty());
    EXPECT_EQ(play.m_nScore, 300);
    EXPECT_EQ(viewed.m_nSeed, 4242);

    // The view seeds the generator with the stored seed and feeds the stored input.
    SeedGameRandom((uint32_t)viewed.m_nSeed);
    std::vector<std::pair<uint16_t, uint16_t>> again;
    uint16_t d, b;
    while (!PlayReplayFrame(viewed, d, b)) again.push_back({ d, b });
    // Comparing the vectors also compares their lengths, so a replay that ends before or after
    // frame 600 fails too.
    EXPECT_EQ(again, input);
}

// A replay that cannot be written (its folder is gone) is told by its name.
TEST_F(ReplayFiles, AReplayThatCannotBeWrittenIsToldByItsName)
{
    cPlayStage loaded = StageWithPlayer(), playing;
    cReplayData recorded;
    Attempt(recorded, 3);
    cPlayData snapshot;
    EXPECT_FALSE(SaveReplay(recorded, "user_data\\gone\\castle_00.rpl4_616", loaded, playing, snapshot));
    EXPECT_NE(ReadFileText("Report.txt").find("user_data\\gone\\castle_00.rpl4_616 の保存に失敗しました！"), std::string::npos);
}

TEST_F(ReplayFiles, DamagedReplaysAndStagesWithoutAPlayerAreRefused)
{
    cPlayStage loaded = StageWithPlayer(), playing;
    cReplayData recorded;
    Attempt(recorded, 1);
    cPlayData snapshot;
    ASSERT_TRUE(SaveReplay(recorded, "user_data\\rpl4\\good.rpl4_616", loaded, playing, snapshot));
    std::vector<uint8_t> good = ReadFileBytes("user_data\\rpl4\\good.rpl4_616");

    cReplayData zero;
    Attempt(zero, 2);
    // A run of no frames. SaveReplay writes it without complaint; it is LoadReplay that must
    // refuse it.
    zero.m_vDirectionRuns[0] = 0;
    ASSERT_TRUE(SaveReplay(zero, "user_data\\rpl4\\zero.rpl4_616", loaded, playing, snapshot));
    ByteWriter().Raw(good.data(), good.size() / 2).SaveTo("user_data\\rpl4\\cut.rpl4_616");
    cPlayStage alone = StageWithPlayer(false);
    ASSERT_TRUE(SaveReplay(recorded, "user_data\\rpl4\\alone.rpl4_616", alone, playing, snapshot));

    for (const char* path : { "user_data\\rpl4\\zero.rpl4_616", "user_data\\rpl4\\cut.rpl4_616",
                              "user_data\\rpl4\\alone.rpl4_616", "user_data\\rpl4\\missing.rpl4_616" }) {
        SCOPED_TRACE(path);
        cPlayStage readStage, destination = StageWithPlayer();
        cReplayData viewed;
        // Gives the buffer a known seed of 99 and input of its own, so that anything taken from a
        // refused file would show.
        Attempt(viewed, 99);
        cPlayData play;
        play.m_nScore = 5;
        EXPECT_FALSE(LoadReplay(viewed, path, readStage, destination, play));
        EXPECT_EQ(viewed.m_nSeed, 99);                       // nothing of a refused file is taken
        EXPECT_EQ(play.m_nScore, 5);
        EXPECT_EQ(destination.m_vPlacedCharas.Count(), 1);
    }
    std::string report = ReadFileText("Report.txt");
    EXPECT_NE(report.find("主人公が配置されていないのでプレイできません！"), std::string::npos);
    // A replay is named as one, also where its stage part is damaged.
    for (const char* name : { "zero", "cut", "missing" }) {
        EXPECT_NE(report.find(FormatText("リプレイファイル user_data\\rpl4\\%s.rpl4_616 ", name)), std::string::npos)
            << report;
    }
    // The stage loader's own word for its files must not appear.
    EXPECT_EQ(report.find("ステージファイル"), std::string::npos) << report;
}

TEST_F(ReplayFiles, EachStageStartKeepsThePreviousAttemptAndAViewRestartsTheSame)
{
    cPlayData current;
    current.m_nScore = 1;
    // The globals outlive a test, so recording starts from an empty buffer.
    g_Replay1.Reset();
    uint32_t first = BeginRecordedAttempt(current);
    EXPECT_EQ(g_Replay1.m_nSeed, (int32_t)first);
    int drawn = GameRandom();
    SeedGameRandom(first);
    EXPECT_EQ(GameRandom(), drawn);                          // the generator was seeded with it
    RecordReplayFrame(g_Replay1, 4, 1);
    current.m_nScore = 2;
    Sleep(2);
    // The second start moves the first attempt and its snapshot to slot 2 and empties slot 1:
    // score 1 goes to g_ReplaySnapshot2, and the current score 2 to g_ReplaySnapshot1.
    BeginRecordedAttempt(current);
    EXPECT_EQ(g_Replay2.m_nSeed, (int32_t)first);
    EXPECT_EQ(g_Replay2.m_vDirections, (cVector<uint16_t>{ 4 }));
    EXPECT_TRUE(g_Replay1.IsEmpty());
    EXPECT_EQ(g_ReplaySnapshot1.m_nScore, 2);
    EXPECT_EQ(g_ReplaySnapshot2.m_nScore, 1);

    // A saved attempt viewed twice: the same seed and the same input both times.
    cPlayStage loaded = StageWithPlayer(), playing;
    auto input = Attempt(g_Replay1, 31337);
    ASSERT_TRUE(SaveReplay(g_Replay1, "user_data\\rpl4\\view.rpl4_616", loaded, playing, g_ReplaySnapshot1));
    for (int view = 0; view < 2; ++view) {
        SCOPED_TRACE(view);
        ASSERT_TRUE(RestartReplayView("user_data\\rpl4\\view.rpl4_616", current));
        // Drawn before the reseeding below, so it is the first number after the view's own
        // seeding; it matches only if that seed was 31337.
        int value = GameRandom();
        SeedGameRandom(31337);
        EXPECT_EQ(GameRandom(), value);
        uint16_t d, b;
        // Stops after 100 of the 600 frames, so the second view begins with the first one
        // unfinished and must still start again from frame 0.
        for (size_t frame = 0; frame < 100; ++frame) {
            ASSERT_EQ(PlayReplayFrame(g_Replay1, d, b), 0);
            ASSERT_EQ(d, input[frame].first);
        }
    }
    g_Replay1.Reset();
    g_Replay2.Reset();
}
