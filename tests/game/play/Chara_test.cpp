// The character object: the target's list of who targets it, riding along with the automatic
// scroll under the old rule of version 2.12, and a homing move that stops on its target.
#include "tests/game/play/PlayWorld.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <string>

namespace {
// A computer character on a floor, settled.
struct CharaStage {
    CharaStage(int hp = 10, int sp = 4) : world(40, 15)
    {
        world.AddFloor(10, 0, 39);
        world.AddPlayer(MakeChara(2, 9, 0));
        cEdChara def = MakeChara(10, 9);
        def.m_nHP = hp;
        def.m_nSP = sp;
        chara = &world.AddChara(def);
        world.Finish();
        world.Frames(10);
    }
    PlayWorld  world;
    cComChara* chara;
};
} // namespace

TEST(CharaTest, ACharacterResetTwiceIsListedOnceByItsTarget)
{
    CharaStage s;
    cComChara& c = *s.chara;
    const cVector<cChara*>& list = s.world.play.Player().m_vTargetedBy;
    ASSERT_EQ(c.m_lpTarget, &s.world.play.Player());
    c.ResetChara(&c.m_Def, c.m_dInitX, c.m_dInitY, 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), &c), 1);
}

TEST(CharaTest, UnderTheOldScrollRuleOnlyAFlyingPlayerRidesTheScroll)
{
    // A flying player without scroll sync and a flying character with it, in a stage scrolling
    // right by itself: the rule of version 2.12 carries the player and not the character; the
    // rule of today the other way round.
    int32_t saved = g_System.m_bCompat212;
    for (int compat : { 1, 0 }) {
        SCOPED_TRACE(compat);
        g_System.m_bCompat212 = compat;
        PlayWorld world(80, 15);
        cEdChara player = MakeChara(20, 5, 0);
        player.m_nFly = 1;
        world.AddPlayer(player);
        cEdChara def = MakeChara(24, 5);
        def.m_nFly = 1;
        def.m_bAutoScrollSync = 1;
        cComChara& c = world.AddChara(def);
        world.Finish();
        world.play.m_ScrollX.SetSpeed(1, 20, world.settings.m_dSubSteps);
        cPlayer& p = world.play.Player();
        double px = p.m_dX, cx = c.m_dX, scroll = world.play.m_ScrollX.m_dPos;
        world.Frames(5);
        double moved = world.play.m_ScrollX.m_dPos - scroll;
        ASSERT_NEAR(moved, 10, 1e-9);
        EXPECT_NEAR(p.m_dX - px, compat ? moved : 0, 1e-9);
        EXPECT_NEAR(c.m_dX - cx, compat ? 0 : moved, 1e-9);
    }
    g_System.m_bCompat212 = saved;
}

TEST(CharaTest, AHomingMoveThatPreventsJitterStopsOnItsTarget)
{
    // A homing move with its jitter prevention whose step is longer than the way left ends with
    // the character's centre on the target's, on the axes it moves along; without it the step
    // carries the character past.
    struct Case {
        const char* name;
        int         fly, noMoveX, x, y;
        bool        onX, onY;
    } cases[] = {
        { "flying, on both axes", 2, 0, 9, 4, true, true },
        { "flying, vertically only", 2, 1, 10, 3, false, true },
        { "walking", 0, 0, 8, 5, true, false },
    };
    for (const Case& c : cases) {
        for (int noShake : { 1, 0 }) {
            SCOPED_TRACE(std::string(c.name) + (noShake ? "" : ", without the prevention"));
            PlayWorld world;
            cPlayer& player = world.AddPlayer(MakeChara(10, 5, 0));
            player.UpdatePlayerScreenRect();
            cEdCommand command = MakeMove(CMD_MOVE_HOMING, 0, 900, 100);
            command.m_spMove->m_bNoShake = (uint8_t)noShake;
            command.m_spMove->m_bNoMoveX = (uint8_t)c.noMoveX;
            cEdChara def = MakeChara(c.x, c.y);
            def.m_nFly = (uint8_t)c.fly;
            def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { command }));
            cComChara& homer = world.AddChara(def);
            homer.UpdateScreenRect();
            double startX = homer.ScreenCentreX();
            homer.StartFlows(TRIG_ALWAYS);
            homer.Update(0);
            homer.StepX();
            homer.StepY();
            homer.UpdateScreenRect();
            if (c.onX) {
                if (noShake) EXPECT_EQ(homer.ScreenCentreX(), player.ScreenCentreX());
                else EXPECT_NE(homer.ScreenCentreX(), player.ScreenCentreX());
            } else {
                EXPECT_EQ(homer.ScreenCentreX(), startX);
            }
            if (c.onY) {
                if (noShake) EXPECT_EQ(homer.ScreenCentreY(), player.ScreenCentreY());
                else EXPECT_NE(homer.ScreenCentreY(), player.ScreenCentreY());
            }
        }
    }
}
