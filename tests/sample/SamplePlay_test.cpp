// The first stage of the sample, run by the play engine from the generated files: the hero
// stands on the ground, walks with the arrow keys and jumps with Z.
#include "tests/sample/SampleTestMain.h"
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/Sheets.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameRandom.h"
#include "game/data/PlayStage.h"
#include "game/data/ReplayData.h"
#include "game/data/StageLoad.h"
#include "game/play/StagePlay.h"
#include "model/ProjectRefs.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>

namespace {

const uint16_t KEY_BITS_RIGHT = 2;     // direction bits of an input device
const uint16_t BUTTON_JUMP    = 1;     // button 1, the Z key

class SamplePlay : public testing::Test {
protected:
    void SetUp() override
    {
        LoadSampleStage(0, m_Common, m_Stage);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(m_Stage.HasPlayer());
        g_PlayData.SetDefault();
        BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
        ASSERT_TRUE(m_Play.LayoutStage(m_Stage));
        m_Play.m_vKeyHistories.push_back(&m_Keys);
        for (const cEdBlock& block : m_Stage.m_vPlacedBlocks) m_Play.PlaceBlock(block);
        m_Play.CreatePlayer(m_Stage.m_vPlacedCharas[m_Stage.FindPlayer()]);
        m_Play.FinishSetup();
    }
    void TearDown() override { ReleaseSampleStage(); }

    int Frames(int n, uint16_t directions, uint16_t buttons)
    {
        for (int i = 0; i < n; ++i) {
            FrameResult result = m_Play.PlayFrame(directions, buttons);
            if (result == FRAME_MISSED) return PLAY_MISS;
            if (result != FRAME_GOES_ON) return PLAY_CLEAR;
        }
        return PLAY_CONTINUE;
    }

    cEdCommonPalette m_Common;
    cPlayStage       m_Stage;
    cStagePlay       m_Play;
    cKeyHistories    m_Keys;
};

}  // namespace

TEST_F(SamplePlay, HeroStandsWalksAndJumps)
{
    cPlayer& hero = m_Play.Player();
    ASSERT_EQ(Frames(30, 0, 0), PLAY_CONTINUE);
    // Standing, the box rests within a pixel of the ground (gravity pulls a fraction each step).
    double groundY = hero.m_dY, startX = hero.m_dX;
    ASSERT_EQ(Frames(30, 0, 0), PLAY_CONTINUE);
    EXPECT_NEAR(hero.m_dY, groundY, 1.0) << "the hero rests on the ground";

    ASSERT_EQ(Frames(40, KEY_BITS_RIGHT, 0), PLAY_CONTINUE);
    EXPECT_GT(hero.m_dX, startX + 64) << "the right arrow walks right";
    EXPECT_NEAR(hero.m_dY, groundY, 1.0) << "on flat ground";

    double top = groundY;
    for (int i = 0; i < 30; ++i) {
        ASSERT_EQ(Frames(1, 0, BUTTON_JUMP), PLAY_CONTINUE);
        top = std::min(top, hero.m_dY);
    }
    EXPECT_LT(top, groundY - 64) << "Z jumps higher than two blocks while held";
    ASSERT_EQ(Frames(90, 0, 0), PLAY_CONTINUE);
    EXPECT_NEAR(hero.m_dY, groundY, 1.0) << "and lands again";
}

TEST_F(SamplePlay, EnemiesRunTheirFlowsAlongTheHero)
{
    for (const cEdChara& chara : m_Stage.m_vPlacedCharas)
        if (chara.m_nControl != 0) m_Play.PlaceChara(chara.m_nX, chara.m_nY, chara, nullptr);
    m_Play.UpdateActiveObjects();
    double slimeX = 0;
    for (cComChara& c : m_Play.m_lCharas)
        if (c.m_nGraphic == CG_SLIME) { slimeX = c.m_dX; break; }
    // Ten seconds of walking right: the hero meets the first slime and is hurt or beaten.
    int result = Frames(600, KEY_BITS_RIGHT, 0);
    EXPECT_TRUE(result == PLAY_CONTINUE || result == PLAY_MISS) << result;
    bool moved = false;
    for (cComChara& c : m_Play.m_lCharas)
        if (c.m_nGraphic == CG_SLIME && c.m_dX != slimeX) moved = true;
    EXPECT_TRUE(moved) << "the slimes patrol";
}

namespace {

const uint16_t BUTTON_FIRE = 2;         // button 2, the X key

// What an attempt went through and where it ended.
struct Attempt {
    int  result = PLAY_CONTINUE;
    int  frames = 0;
    bool fired = false, hit = false, took = false;
    double x = 0, y = 0;
    int  hp = 0, score = 0, playTime = 0, remaining = 0, charas = 0, items = 0;

    bool operator==(const Attempt& o) const
    {
        return result == o.result && frames == o.frames && x == o.x && y == o.y && hp == o.hp && score == o.score &&
               playTime == o.playTime && remaining == o.remaining && charas == o.charas && items == o.items;
    }
};

int LivingCharas(const cStagePlay& play)
{
    int n = 0;
    for (const cComChara& chara : play.m_lCharas) n += !chara.m_bDead;
    return n;
}

} // namespace

// The run of the whole first stage with the game's random numbers seeded: its placed characters
// and items, then the frames of the keys given until the stage ends or the frames run out.
class SampleStageRun : public SamplePlay {
protected:
    Attempt Run(uint32_t seed, const std::function<void(int, uint16_t&, uint16_t&)>& keys, int frames)
    {
        SeedGameRandom(seed);
        g_PlayData.SetDefault();
        EXPECT_TRUE(m_Play.SetupRun(m_Stage));
        m_Play.FinishSetup();
        Attempt a;
        int charas = LivingCharas(m_Play), items = (int)m_Play.m_lItems.size(), hp = m_Play.Player().m_nHP;
        for (; a.frames < frames && a.result == PLAY_CONTINUE; ++a.frames) {
            uint16_t directions = 0, buttons = 0;
            keys(a.frames, directions, buttons);
            a.result = Frames(1, directions, buttons);
            a.fired |= !m_Play.m_lShots.empty();
            a.hit |= LivingCharas(m_Play) < charas || m_Play.Player().m_nHP < hp;
            a.took |= (int)m_Play.m_lItems.size() < items;
        }
        const cPlayer& player = m_Play.Player();
        a.x = player.m_dX;
        a.y = player.m_dY;
        a.hp = player.m_nHP;
        a.score = g_PlayData.m_nScore;
        a.playTime = m_Play.m_nPlayTime;
        a.remaining = m_Play.m_nRemainingTime;
        a.charas = LivingCharas(m_Play);
        a.items = (int)m_Play.m_lItems.size();
        return a;
    }
};

// A player's rhythm: jumps held for a time and let go for a time, fireballs thrown now and then,
// each length drawn from its range by a seeded generator.
class Rhythm {
public:
    Rhythm(uint32_t seed, int holdLo, int holdHi, int gapLo, int gapHi, int fireLo, int fireHi)
        : m_nState(seed), m_nHoldLo(holdLo), m_nHoldHi(holdHi), m_nGapLo(gapLo), m_nGapHi(gapHi), m_nFireLo(fireLo),
          m_nFireHi(fireHi)
    {
        m_nToggle = Next(0, gapHi);
        m_nFire = Next(0, fireHi);
    }
    // The keys of a frame; frames come in order from 0.
    void Keys(int frame, uint16_t& directions, uint16_t& buttons)
    {
        if (frame >= m_nToggle) {
            m_bJumping = !m_bJumping;
            m_nToggle = frame + (m_bJumping ? Next(m_nHoldLo, m_nHoldHi) : Next(m_nGapLo, m_nGapHi));
        }
        if (frame >= m_nFire + 2) m_nFire = frame + Next(m_nFireLo, m_nFireHi);
        directions = KEY_BITS_RIGHT;
        buttons = (m_bJumping ? BUTTON_JUMP : 0) | (frame >= m_nFire ? BUTTON_FIRE : 0);
    }
    int Next(int lo, int hi)
    {
        m_nState = m_nState * 1103515245u + 12345u;
        return lo + (int)((m_nState >> 16) % (uint32_t)(hi - lo + 1));
    }

private:
    uint32_t m_nState;
    int      m_nHoldLo, m_nHoldHi, m_nGapLo, m_nGapHi, m_nFireLo, m_nFireHi;
    int      m_nToggle = 0, m_nFire = 0;
    bool     m_bJumping = false;
};

// The winning keys: running right, a long jump held for 20 frames of every 40 and a fireball thrown
// every 16 frames. A person keeps that rhythm only roughly, and keys sent to a busy machine reach
// the game's frames stretched or squeezed: the stage is cleared with every press moved by up to
// five frames and the whole rhythm at half to one and a half times its pace. The stage holds no
// trap that one frame more or less springs: its gaps have a floor, no enemy waits at the foot of a
// step, where fireballs thrown from above fly over it, and the goal stands at the stage's end,
// where a jump cannot carry the hero past it.
TEST_F(SampleStageRun, TheFirstStageIsClearedInAnyRhythmNearTheWinningOne)
{
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        Rhythm pace(seed, 0, 0, 0, 0, 0, 0);
        int percent = pace.Next(50, 150);
        auto scaled = [percent](int frames) { return frames * percent / 100; };
        Rhythm rhythm(seed, scaled(20) - 5, scaled(20) + 5, scaled(20) - 5, scaled(20) + 5, scaled(16) - 5,
                      scaled(16) + 5);
        Attempt a = Run(seed, [&rhythm](int f, uint16_t& directions, uint16_t& buttons) {
            rhythm.Keys(f, directions, buttons);
        }, 60 * 60);
        EXPECT_EQ(a.result, PLAY_CLEAR) << "seed " << seed << " at " << percent << "% of the pace: the hero ended at x "
                                        << a.x << " with " << a.hp << " HP";
        EXPECT_TRUE(a.fired && a.hit && a.took) << "seed " << seed;
    }
}

// An attempt with shots, hits, items taken and a death is recorded as a replay is, and its
// playback from the same seed ends in the same state, frame for frame.
TEST_F(SampleStageRun, ARecordedAttemptPlaysBackToTheSameEnd)
{
    // A player's rhythm for a while; then the hero stands where it is until the stage's time runs
    // out, which kills it (an enemy that comes by may be quicker).
    const int stopAt = 15 * 60;
    Attempt recorded;
    cReplayData replay;
    bool found = false;
    for (uint32_t seed = 1; seed <= 10 && !found; ++seed) {
        Rhythm rhythm(seed, 12, 24, 10, 40, 10, 30);
        replay.Reset();
        replay.m_nSeed = (int32_t)seed;
        recorded = Run(seed, [&](int f, uint16_t& directions, uint16_t& buttons) {
            rhythm.Keys(f, directions, buttons);
            if (f >= stopAt) directions = buttons = 0;
            RecordReplayFrame(replay, directions, buttons);
        }, 310 * 60);
        found = recorded.result == PLAY_MISS && recorded.fired && recorded.hit && recorded.took;
    }
    ASSERT_TRUE(found) << "no attempt with shots, hits, items and a death";

    // Through the replay's own stored form.
    cReplayData stored;
    StoreAndReadBack(replay, stored);
    ASSERT_FALSE(HasFatalFailure());
    Attempt played = Run((uint32_t)stored.m_nSeed, [&stored](int, uint16_t& directions, uint16_t& buttons) {
        PlayReplayFrame(stored, directions, buttons);
    }, recorded.frames + 10);
    EXPECT_TRUE(played == recorded) << "recorded: frame " << recorded.frames << " x " << recorded.x << " y " << recorded.y
                                    << " HP " << recorded.hp << " score " << recorded.score << "; played: frame "
                                    << played.frames << " x " << played.x << " y " << played.y << " HP " << played.hp
                                    << " score " << played.score;
}
