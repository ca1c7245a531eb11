/*
 * Checks frame animation playback: tables of steps go into a player, which is ticked one Step at a
 * time and compared with the expected frames. A step holds a frame, its ticks and a hold flag; a
 * negative frame is a command to the player. The tests share no state, since each builds its own
 * player, and cover playback, requested changes, empty input and loading from fixed tables.
 */
#include "core/AnimePlayer.h"
#include <gtest/gtest.h>

namespace {

cAnime Anime(std::initializer_list<cAnimeStep> steps) { return cAnime(steps); }

// Step advances before it returns, so the frame shown by SetAnimes uses up the first tick: a
// 3-tick opening step appears only twice here, but three times after a loop.
std::vector<int> StepFrames(cAnimePlayer& player, int ticks)
{
    std::vector<int> frames;
    for (int i = 0; i < ticks; ++i) frames.push_back(player.Step());
    return frames;
}

} // namespace

TEST(AnimePlayer, CommandFramesHoldLoopChangeAndEnd)
{
    // In "loop", -2 returns to the first step. In "change", -3 takes its second value, 2, as the
    // animation to start, so 9 follows 5; with 7, which doesn't exist, frame 5 stays.
    struct Case {
        const char* name;
        cVector<cAnime> animes;
        std::vector<int> frames;
    } cases[] = {
        { "hold", { Anime({ { 5, 3, 0 }, { -1, 0, 0 } }) }, { 5, 5, 5, 5, 5, 5, 5 } },
        { "loop", { Anime({ { 5, 3, 0 }, { 7, 2, 0 }, { -2, 0, 0 } }) }, { 5, 5, 7, 7, 5, 5, 5, 7 } },
        { "change", { Anime({ { 5, 3, 0 }, { -3, 2, 0 } }), Anime({ { 1, 1, 0 } }), Anime({ { 9, 2, 0 }, { 8, 9, 0 } }) },
          { 5, 5, 9, 9, 8, 8 } },
        { "bad change", { Anime({ { 5, 3, 0 }, { -3, 7, 0 } }) }, { 5, 5, 5, 5, 5, 5, 5 } },
        { "no command", { Anime({ { 5, 1, 0 }, { 6, 1, 0 } }) }, { 6, 6, 6, 6 } },
        { "end step", { Anime({ { 3, 2, 0 }, { ANIME_END, 0, 0 } }) }, { 3, -4, -4, -4 } },
        { "no time", { Anime({ { 4, 0, 1 }, { 6, 0, 1 }, { -2, 0, 1 } }) }, { 4, 4, 4 } },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        cAnimePlayer player;
        player.SetAnimes(c.animes);
        EXPECT_EQ(player.GetFrame(), c.animes[0][0].m_nFrame);
        EXPECT_EQ(StepFrames(player, (int)c.frames.size()), c.frames);
    }
}

TEST(AnimePlayer, AnUninterruptibleStepRefusesAChangeUnlessForced)
{
    cAnimePlayer player;
    player.SetAnimes({ Anime({ { 1, 2, 1 }, { 2, 2, 0 }, { -2, 0, 0 } }), Anime({ { 7, 5, 0 } }) });
    EXPECT_EQ(player.Change(1, 0), 0);
    EXPECT_EQ(player.GetAnime(), 0);
    // The second tick reaches the step whose hold flag is 0, so the same unforced change now
    // succeeds.
    EXPECT_EQ(StepFrames(player, 2), (std::vector<int>{ 1, 2 }));
    EXPECT_EQ(player.Change(1, 0), 1);                       // the step now is interruptible
    EXPECT_EQ(player.GetFrame(), 7);
    EXPECT_EQ(player.Change(0, 1), 1);
    EXPECT_EQ(player.Change(5, 1), 0);                       // no such animation: nothing changes
    EXPECT_EQ(player.GetAnime(), 0);
    EXPECT_EQ(player.Change(-1, 1), 0);
}

TEST(AnimePlayer, ChangeIfNewKeepsTheRunningAnimation)
{
    cAnimePlayer player;
    player.SetAnimes({ Anime({ { 1, 1, 0 }, { 2, 1, 0 }, { 3, 1, 0 } }), Anime({ { 7, 5, 0 } }) });
    // One tick ends the 1-tick first step, so a rewind would show as step 0.
    StepFrames(player, 1);
    EXPECT_EQ(player.GetStep(), 1);
    EXPECT_EQ(player.ChangeIfNew(0, 0), 1);
    EXPECT_EQ(player.GetStep(), 1);
    EXPECT_EQ(player.Change(0, 0), 1);                       // Change rewinds
    EXPECT_EQ(player.GetStep(), 0);
    EXPECT_EQ(player.ChangeIfNew(1, 0), 1);
    EXPECT_EQ(player.GetFrame(), 7);
}

TEST(AnimePlayer, AnEmptyPlayerShowsFrame0)
{
    cAnimePlayer player;
    EXPECT_EQ(player.Step(), 0);
    EXPECT_EQ(player.GetFrame(), 0);
    EXPECT_EQ(player.Change(0, 1), 0);
    // An animation without steps must behave like having no animations.
    player.SetAnimes({ cAnime() });
    EXPECT_EQ(player.Step(), 0);
}

TEST(AnimePlayer, FixedTablesKeepTheirEndingStep)
{
    static const cAnimeStep walk[] = { { 1, 4, 0 }, { 2, 4, 0x101 }, { -2, 0, 0 } };
    static const cAnimeStep blink[] = { { 9, 1, 0 }, { -1, 0, 0 } };
    static const cAnimeStep* const table[] = { walk, blink, nullptr };
    cAnimePlayer player;
    // The null pointer ends the table, and a negative frame ends each row but is still counted,
    // giving walk 3 steps.
    player.SetAnimesFromTable(table);
    ASSERT_EQ(player.GetAnimes().Count(), 2);
    EXPECT_EQ(player.GetAnimes()[0].Count(), 3);
    EXPECT_EQ(player.GetAnimes()[0][1].m_nHold, 1);          // the low byte
    EXPECT_EQ(player.GetAnimes()[1].Count(), 2);
    player.Change(1, 1);
    // A null table leaves the current animation alone, while a real one starts again at 0.
    player.SetAnimesFromTable(nullptr);
    EXPECT_EQ(player.GetAnime(), 1);
    player.SetAnimesFromTable(table);
    EXPECT_EQ(player.GetAnime(), 0);
}
