// The cave's entrance hall of the sample, run by the play engine from the generated files: its
// signpost talks through a message window, its switch's code changes a variable that opens the
// gate through the gate's flow, and its door warps the hero into the cave. An attempt through it,
// recorded as a replay is, plays back to the same end.
#include "tests/sample/SampleTestMain.h"
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/Sheets.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameRandom.h"
#include "game/data/PlayStage.h"
#include "game/data/ReplayData.h"
#include "game/data/StageLoad.h"
#include "game/play/StagePlay.h"
#include "model/EntryChoices.h"
#include "model/ProjectRefs.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

const uint16_t KEY_BITS_RIGHT = 2;     // direction bits of an input device
const uint16_t BUTTON_JUMP    = 1;     // button 1, the Z key
const int      MARGIN         = 10;    // cells around the stage that the play engine adds
const int      CAVE           = 1;     // the sample's second stage
const int      SWITCH_VARIABLE = 1, TALKED_VARIABLE = 3;

// The stage world, with the texts of the message windows that held the game kept.
class cWatchedPlay : public cStagePlay {
public:
    void HoldGame() override
    {
        if (!m_lMessages.empty()) m_vHeldTexts.push_back(m_lMessages.back().m_strText);
    }
    std::vector<std::string> m_vHeldTexts;
};

int CellX(const cChara& c) { return (int)(c.m_dX / CELL_SIZE) - MARGIN; }

int Count(cStagePlay& play, int blockGraphic)
{
    int n = 0;
    for (const cComChara& c : play.m_lCharas)
        n += c.m_Def.m_nGraphicKind == GRAPHIC_KIND_BLOCK && c.m_Def.m_nGraphic == blockGraphic && !c.m_bDead;
    return n;
}

// Where an attempt ended: the player, every character, the variables, the score and the clocks.
std::vector<double> EndState(cStagePlay& play)
{
    std::vector<double> state;
    auto add = [&](const cChara& c) {
        for (double v : { c.m_dX, c.m_dY, c.m_dVX, c.m_dVY, (double)c.m_nHP, (double)c.m_bDead }) state.push_back(v);
    };
    add(play.Player());
    for (const cComChara& c : play.m_lCharas) add(c);
    for (const cItem& item : play.m_lItems) state.push_back(item.m_dX);
    for (int v : g_PlayData.m_vVariables) state.push_back(v);
    for (int v : play.m_vStageVariables) state.push_back(v);
    for (double v : { (double)g_PlayData.m_nScore, (double)play.m_nRemainingTime, (double)play.m_nPlayTime,
                      (double)play.m_nFrameCount })
        state.push_back(v);
    return state;
}

class SampleShowcase : public testing::Test {
protected:
    void SetUp() override
    {
        LoadSampleStage(CAVE, m_Common, m_Stage);
        ASSERT_FALSE(HasFatalFailure());
        BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
        m_Play.m_vKeyHistories.push_back(&m_Keys);
    }
    void TearDown() override { ReleaseSampleStage(); }

    // A run of the cave from its start with the game's random numbers seeded: the keys of each
    // frame come from keys, and each frame's end goes to watch, which may end the run. The result
    // of the last frame.
    FrameResult Run(uint32_t seed, int frames, const std::function<void(int, uint16_t&, uint16_t&)>& keys,
                    const std::function<bool(int)>& watch = nullptr)
    {
        SeedGameRandom(seed);
        g_PlayData.SetDefault();
        EXPECT_TRUE(m_Play.SetupRun(m_Stage));
        m_Play.FinishSetup();
        m_Play.m_vHeldTexts.clear();
        FrameResult result = FRAME_GOES_ON;
        for (int f = 0; f < frames && result == FRAME_GOES_ON; ++f) {
            uint16_t directions = 0, buttons = 0;
            keys(f, directions, buttons);
            result = m_Play.PlayFrame(directions, buttons);
            if (watch && watch(f)) break;
        }
        return result;
    }

    cEdCommonPalette m_Common;
    cPlayStage       m_Stage;
    cWatchedPlay     m_Play;
    cKeyHistories    m_Keys;
};

void HoldRight(int, uint16_t& directions, uint16_t& buttons)
{
    directions = KEY_BITS_RIGHT;
    buttons = 0;
}

}  // namespace

// Walking right through the hall: the signpost's message, with the coins put in, holds the game
// once; the switch's code counts a press into the stage variable; the gate's parts then vanish,
// and the door puts the hero into the cave at once, never through the hall's end wall.
TEST_F(SampleShowcase, TheHallTalksOpensItsGateAndWarpsTheHeroIntoTheCave)
{
    const int GATE_X = 16, DOOR_X = 32, WALL_X = 33;
    int talkedAt = -1, pressedAt = -1, openedAt = -1, warpedAt = -1, blockedAt = -1;
    int lastCell = -1, gates = -1;
    FrameResult result = Run(1, 60 * 20, HoldRight, [&](int f) {
        cPlayer& hero = m_Play.Player();
        if (gates < 0) gates = Count(m_Play, BG_METAL);
        if (talkedAt < 0 && !m_Play.m_vHeldTexts.empty()) talkedAt = f;
        if (pressedAt < 0 && m_Play.m_vStageVariables.At(SWITCH_VARIABLE) != 0) pressedAt = f;
        if (openedAt < 0 && Count(m_Play, BG_METAL) == 0) openedAt = f;
        int cell = CellX(hero);
        if (blockedAt < 0 && openedAt < 0 && cell == GATE_X - 1) blockedAt = f;
        if (warpedAt < 0 && lastCell >= 0 && cell >= WALL_X + 3) {
            warpedAt = f;
            EXPECT_LE(lastCell, DOOR_X) << "the hero came out of the door";
        }
        lastCell = cell;
        return warpedAt >= 0 && f > warpedAt + 30;
    });
    ASSERT_EQ(result, FRAME_GOES_ON);
    EXPECT_EQ(gates, 3) << "the gate stands in three parts";
    ASSERT_GE(talkedAt, 0) << "the signpost never talked";
    ASSERT_EQ(m_Play.m_vHeldTexts.size(), 1u) << "it talks once";
    const std::string& text = m_Play.m_vHeldTexts[0];
    EXPECT_NE(text.find("長老より"), std::string::npos) << text;
    EXPECT_NE(text.find("コイン：0枚"), std::string::npos) << "the coin count is put in: " << text;
    EXPECT_EQ(g_PlayData.m_vVariables.At(TALKED_VARIABLE), 1);
    ASSERT_GE(pressedAt, talkedAt) << "the switch's code never ran";
    EXPECT_EQ(m_Play.m_vStageVariables.At(SWITCH_VARIABLE), 1) << "pressed once, however long it is touched";
    ASSERT_GE(openedAt, pressedAt) << "the gate never opened";
    EXPECT_GE(openedAt - pressedAt, 60) << "its parts blink for a second first";
    EXPECT_GE(blockedAt, 0) << "the closed gate stopped the hero";
    ASSERT_GT(warpedAt, openedAt) << "the door never warped the hero";
    cPlayer& hero = m_Play.Player();
    EXPECT_GE(CellX(hero), CAVE_DOOR_TARGET_X);
    EXPECT_FALSE(hero.m_bDead);
}

// A player who keeps jumping while running right gets through the hall at any rhythm: the switch
// is pressed, the gate opens and the door takes the hero into the cave, whether the jumps are
// short or long, seldom or constant, and wherever the hero happens to land.
TEST_F(SampleShowcase, EveryJumpingRhythmGetsThroughTheHall)
{
    const int RHYTHMS = 20, FRAMES = 60 * 40;
    for (int r = 0; r < RHYTHMS; ++r) {
        const int period = 8 + r * 5 % 47, hold = 1 + r * 7 % (period - 1), phase = r * 13 % period;
        SCOPED_TRACE("every " + std::to_string(period) + " frames, held " + std::to_string(hold) + " from frame " +
                     std::to_string(phase));
        int warpedAt = -1;
        Run(1, FRAMES,
            [&](int f, uint16_t& directions, uint16_t& buttons) {
                directions = KEY_BITS_RIGHT;
                buttons = f >= phase && (f - phase) % period < hold ? BUTTON_JUMP : 0;
            },
            [&](int f) {
                if (CellX(m_Play.Player()) >= CAVE_DOOR_TARGET_X - 2) warpedAt = f;
                return warpedAt >= 0;
            });
        cPlayer& hero = m_Play.Player();
        EXPECT_EQ(m_Play.m_vStageVariables.At(SWITCH_VARIABLE), 1) << "the switch was pressed";
        EXPECT_EQ(Count(m_Play, BG_METAL), 0) << "the gate opened";
        EXPECT_GE(warpedAt, 0) << "the hero ended at cell " << CellX(hero) << ", row "
                               << (int)(hero.m_dY / CELL_SIZE) - MARGIN;
        EXPECT_FALSE(hero.m_bDead);
    }
}

// An attempt through the hall and on into the cave, with jumps at uneven times, recorded as a
// replay is: its playback from the stored form ends where the attempt ended, with the same
// positions, variables, score and clocks.
TEST_F(SampleShowcase, ARecordedAttemptThroughTheHallPlaysBackToTheSameEnd)
{
    const int FRAMES = 60 * 15;
    cReplayData replay;
    replay.m_nSeed = 7;
    uint32_t state = 7;
    int release = 0, press = 360;           // the jumps begin once the door is behind
    Run(7, FRAMES, [&](int f, uint16_t& directions, uint16_t& buttons) {
        if (f == press) {
            state = state * 1103515245u + 12345u;
            release = f + 10 + (int)((state >> 16) % 15);
            press = f + 30 + (int)((state >> 20) % 30);
        }
        directions = KEY_BITS_RIGHT;
        buttons = f < release ? BUTTON_JUMP : 0;
        RecordReplayFrame(replay, directions, buttons);
    });
    std::vector<double> recorded = EndState(m_Play);
    std::vector<std::string> texts = m_Play.m_vHeldTexts;
    ASSERT_EQ(texts.size(), 1u) << "the attempt read the signpost";
    ASSERT_EQ(m_Play.m_vStageVariables.At(SWITCH_VARIABLE), 1) << "and pressed the switch";
    ASSERT_GE(CellX(m_Play.Player()), CAVE_DOOR_TARGET_X) << "and went through the door";

    cReplayData stored;
    StoreAndReadBack(replay, stored);
    ASSERT_FALSE(HasFatalFailure());
    Run((uint32_t)stored.m_nSeed, FRAMES, [&stored](int, uint16_t& directions, uint16_t& buttons) {
        PlayReplayFrame(stored, directions, buttons);
    });
    EXPECT_EQ(m_Play.m_vHeldTexts, texts);
    EXPECT_EQ(EndState(m_Play), recorded);
}
