// The effect commands run from flows in a small stage: sprite effects at each kind of place, erased,
// holding the game while they animate and ending with their animation; character effects started
// by command and at the character's reset, running their frames; the screen effect started; and
// the hit effect where two rectangles meet.
#include "tests/game/play/PlayWorld.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameGlobals.h"
#include "game/play/CommandKinds.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>
#include <functional>

namespace {
// A command that runs beside the next ones, as the editor makes those that do not pause.
cEdCommand Command(int kind, std::vector<int32_t> params, bool parallel = true)
{
    // Parameters fill the list from index 0 in the order given; those not listed stay as
    // MakeCommand left them.
    cEdCommand command = MakeCommand(kind, 0, parallel);
    for (size_t i = 0; i < params.size(); ++i) command.m_vParam.At((int)i) = params[i];
    return command;
}

// Effect record 1: 32 x 16 cells shown 1 and 2 tenths (18 frames in all), which may be enlarged;
// character effect 1: 破裂 from 0 to 32 in a tenth; screen effect 1: 振動.
class EffectCommands : public ::testing::Test {
protected:
    // The order matters: the records are saved before they are overwritten, and Rebuild comes last
    // because the frame tables and prepared states are made from g_Database.
    void SetUp() override
    {
        m_Saved = { g_Database.m_vEffect, g_Database.m_vCharaEffect, g_Database.m_vScrEffect };
        // Two records, so that number 1 exists. Number 0 is not filled in, since the commands take
        // it to mean no effect.
        g_Database.m_vEffect.Reset(2);
        cEdEffect& effect = g_Database.m_vEffect[1];
        effect.m_nWidth = 32;
        effect.m_nHeight = 16;
        effect.m_bAllowHuge = 1;
        effect.m_vFrame.Reset(2);
        effect.m_vFrame[0].m_nFrame = 0;
        // A tenth of a second is 6 frames, so the first cell lasts 6 frames and the second, with
        // time 2, lasts 12: the 18 that the wait below expects.
        effect.m_vFrame[0].m_nTime = 1;
        effect.m_vFrame[1].m_nFrame = 1;
        effect.m_vFrame[1].m_nTime = 2;
        g_Database.m_vCharaEffect.Reset(2);
        g_Database.m_vCharaEffect[1].m_nKind = CHARA_EFFECT_BURST;
        int burst[] = { 1, 0, 32, 0, 0 };
        std::copy(burst, burst + 5, g_Database.m_vCharaEffect[1].m_nParam);
        g_Database.m_vScrEffect.Reset(2);
        g_Database.m_vScrEffect[1].m_nKind = SCR_EFFECT_SHAKE_H;
        int shake[] = { 10, 8, 2, 0, 0 };
        std::copy(shake, shake + 5, g_Database.m_vScrEffect[1].m_nParam);
        Rebuild();
    }
    void TearDown() override
    {
        // The database is global, so the saved records go back, and Rebuild must follow or later
        // tests would run on tables made from the records above.
        g_Database.m_vEffect = m_Saved.effects;
        g_Database.m_vCharaEffect = m_Saved.charaEffects;
        g_Database.m_vScrEffect = m_Saved.scrEffects;
        Rebuild();
    }
    static void Rebuild()
    {
        BuildEffectFrameTables(g_vEffectFrames, g_Database);
        PrepareEffectStates();
    }

    // SetUp fills this from a braced list by position, so the members must keep the order effects,
    // character effects, screen effects.
    struct {
        cVector<cEdEffect>      effects;
        cVector<cEdCharaEffect> charaEffects;
        cVector<cEdScrEffect>   scrEffects;
    } m_Saved;
};

// A floor, the player at cell 3 and a computer character at cell 10 running the commands once.
struct Stage {
    PlayWorld world{ 30, 15 };
    cPlayer* lpPlayer = nullptr;
    cComChara* lpChara = nullptr;

    // The definition is taken by value because the constructor adds its own flow and settings to
    // it.
    explicit Stage(std::vector<cEdCommand> commands, cEdChara def = MakeChara(10, 9))
    {
        // The floor lies in row 10, so characters placed in row 9 stand on it and do not fall
        // while a test measures them.
        world.AddFloor(10, 0, 29);
        lpPlayer = &world.AddPlayer(MakeChara(3, 9, 0));
        def.m_bFixDir = 1;
        // The flow's trigger always holds, so it would start over after its last command. This
        // long wait keeps it from getting there within the hundred or so frames a test runs;
        // otherwise an effect that had ended would be started again.
        commands.push_back(MakeCommand(CMD_WAIT, 9999));
        def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, commands));
        lpChara = &world.AddChara(def);
        world.Finish();
    }
    // Effects are placed in field pixels while characters report their centre on the screen;
    // adding the scroll position turns the one into the other.
    double ScrollX() const { return world.play.m_ScrollX.m_dPos; }
    double ScrollY() const { return world.play.m_ScrollY.m_dPos; }
};
} // namespace

TEST_F(EffectCommands, ASpriteEffectAppearsAtItsPlaceAndScale)
{
    // These values are passed as the command's position parameter, so their order is part of the
    // command's format. The tests below write the same places as plain 0 and 4.
    enum { SCREEN_CENTRE, CHARA, PLAYER, SCREEN_CELLS, STAGE_CELLS };
    // Where the top-left corner belongs, from the stage as it stands.
    typedef std::function<void(Stage&, double&, double&)> Place;
    struct Case {
        const char* name;
        int position, cellX, cellY, offsetX, offsetY, scale;
        int width, height;
        Place place;
    } cases[] = {
        { "the screen's centre, moved", SCREEN_CENTRE, 0, 0, 5, -3, 100, 32, 16,
          [](Stage& s, double& x, double& y) { x = s.ScrollX() + 320 - 16 + 5, y = s.ScrollY() + 240 - 8 - 3; } },
        { "the character's centre at half size", CHARA, 0, 0, 0, 0, 50, 16, 8,
          [](Stage& s, double& x, double& y) {
              // The corner is the centre less half of the scaled size: 32 x 16 at 50 percent is 16
              // x 8, hence 8 and 4.
              x = s.ScrollX() + s.lpChara->ScreenCentreX() - 8, y = s.ScrollY() + s.lpChara->ScreenCentreY() - 4;
          } },
        { "the player's centre, doubled", PLAYER, 0, 0, 0, 0, 200, 64, 32,
          [](Stage& s, double& x, double& y) {
              x = s.ScrollX() + s.lpPlayer->ScreenCentreX() - 32, y = s.ScrollY() + s.lpPlayer->ScreenCentreY() - 16;
          } },
        { "screen cells", SCREEN_CELLS, 2, 3, 1, 1, 100, 32, 16,
          [](Stage& s, double& x, double& y) { x = s.ScrollX() + 64 + 1, y = s.ScrollY() + 96 + 1; } },
        { "stage cells", STAGE_CELLS, 2, 3, -4, 0, 150, 48, 24,
          [](Stage&, double& x, double& y) { x = (2 + 10) * 32 - 4, y = (3 + 10) * 32; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last parameter 0 lets the flow go on; the pausing test sets it to 1.
        Stage stage({ Command(CMD_EFFECT, { 1, c.position, c.cellX, c.cellY, c.offsetX, c.offsetY, c.scale, 0 }) });
        stage.world.Frame();
        ASSERT_EQ(stage.world.play.m_lEffects.size(), 1u);
        const cEffect& effect = stage.world.play.m_lEffects.front();
        double x, y;
        // Worked out after the frame, from the scroll and characters as they then stand. With the
        // scroll at 0, the moved screen centre gives 320 - 16 + 5 = 309 and 240 - 8 - 3 = 229.
        c.place(stage, x, y);
        EXPECT_EQ(effect.m_dX, x);
        EXPECT_EQ(effect.m_dY, y);
        EXPECT_EQ(effect.m_nWidth, c.width);
        EXPECT_EQ(effect.m_nHeight, c.height);
        EXPECT_EQ(effect.m_bStretch, c.scale != 100);
        EXPECT_EQ(effect.m_nFrame, 0) << "its first cell shows";
    }
}

TEST_F(EffectCommands, ASpriteEffectEndsWithItsAnimationAndEffectZeroErasesThemAll)
{
    Stage stage({ Command(CMD_EFFECT, { 1, 0, 0, 0, 0, 0, 100, 0 }) });
    std::list<cEffect>& effects = stage.world.play.m_lEffects;
    std::vector<int> cells;
    // The list is still empty before the first frame, so that pass is let through. The limit of
    // 30, well above 18, stops the loop if the effect never ends.
    for (int frame = 0; frame < 30 && (frame == 0 || !effects.empty()); ++frame) {
        stage.world.Frame();
        if (!effects.empty()) cells.push_back(effects.front().m_nFrame);
    }
    EXPECT_TRUE(effects.empty());
    // Fatal, because front() and back() below need a list that is not empty.
    ASSERT_GE(cells.size(), 17u);
    EXPECT_LE(cells.size(), 18u) << "it lives as long as its frames are shown";
    EXPECT_EQ(cells.front(), 0);
    EXPECT_EQ(cells.back(), 1);

    // All three commands run in parallel and so within one frame: two effects are made, then
    // number 0 removes both.
    Stage erased({ Command(CMD_EFFECT, { 1, 0, 0, 0, 0, 0, 100, 0 }), Command(CMD_EFFECT, { 1, 4, 1, 1, 0, 0, 100, 0 }),
                   Command(CMD_EFFECT, { 0 }) });
    erased.world.Frame();
    EXPECT_TRUE(erased.world.play.m_lEffects.empty());
}

TEST_F(EffectCommands, APausingEffectHoldsTheGameAndOnlyItAnimatesMeanwhile)
{
    Stage stage({ Command(CMD_EFFECT, { 1, 0, 0, 0, 0, 0, 100, 0 }), Command(CMD_EFFECT, { 1, 4, 1, 1, 0, 0, 100, 1 }, false) });
    int holds = 0;
    // Called while the game is held, from inside Frame, so it has to be set before the frame runs.
    // A failing ASSERT in it leaves just this function, not the test.
    stage.world.play.fnOnHold = [&](cTestStagePlay& play) {
        ++holds;
        EXPECT_EQ(play.m_cWait.nKind, WAIT_EFFECT);
        EXPECT_EQ(play.m_cWait.bKeyWait, 0);
        EXPECT_EQ(play.m_cWait.nFrames, 18);
        ASSERT_EQ(play.m_lEffects.size(), 2u);
        const cEffect& free = play.m_lEffects.front();
        const cEffect& waiting = play.m_lEffects.back();
        std::vector<int> freeCells, waitingCells;
        // Ten steps take in the change to the second cell, on the sixth, and stop short of the 18
        // frames of the wait.
        for (int frame = 0; frame < 10; ++frame) {
            play.AdvanceHeld();
            freeCells.push_back(free.m_nFrame);
            waitingCells.push_back(waiting.m_nFrame);
        }
        // The cell is -1 until an effect is first advanced. This one was made in the same frame as
        // the hold, so it stays there.
        EXPECT_EQ(freeCells, std::vector<int>(10, -1)) << "the other effect stands still";
        EXPECT_EQ(waitingCells, (std::vector<int>{ 0, 0, 0, 0, 0, 1, 1, 1, 1, 1 }));
    };
    stage.world.Frame();
    // Without this count the test would pass even if the game were never held, as the checks above
    // would not run.
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(stage.world.play.m_lEffects.size(), 2u) << "the effect stays after the wait";
}

TEST_F(EffectCommands, CharacterEffectsStartByCommandAndAtTheResetAndRunTheirFrames)
{
    struct Case {
        const char* name;
        int runType, loop;
        double first;
        // From 0 to 32 in 6 steps of 32/6 makes 7 values with both ends, so 7 frames; there and
        // back is two such passes, 14.
        int framesShown;        // frames the effect is on before it ends; 0: it never ends
    } cases[] = {
        { "normal", EFFECT_RUN_NORMAL, 0, 0, 7 },
        { "reversed", EFFECT_RUN_REVERSED, 0, 32, 7 },
        { "there and back", EFFECT_RUN_THERE_AND_BACK, 0, 0, 14 },
        { "in a loop", EFFECT_RUN_NORMAL, 1, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage({ Command(CMD_CHARA_EFFECT, { 1, c.runType, c.loop }) });
        cEffectState& effect = stage.lpChara->m_Effect;
        stage.world.Frame();
        EXPECT_EQ(effect.nNumber, 1);
        EXPECT_EQ(effect.dValue, c.first) << "the first frame shows the start";
        // The frame run above already showed the start, so counting begins at 1. An effect that
        // never ends stops the loop at 100.
        int shown = 1;
        while (shown < 100 && (stage.world.Frame(), effect.nNumber != 0)) ++shown;
        EXPECT_EQ(shown, c.framesShown ? c.framesShown : 100);
    }
    // The starting effect of the definition, and an effect ended by command.
    cEdChara def = MakeChara(10, 9);
    def.m_nStartEffect = 1;
    def.m_nStartEffectMode = EFFECT_RUN_THERE_AND_BACK;
    def.m_bStartEffectLoop = 1;
    // The effect is checked before a frame has run, so it can come only from the reset. As it
    // loops, its number can drop to 0 later only through the command after the wait.
    Stage stage({ MakeCommand(CMD_WAIT, 3), Command(CMD_CHARA_EFFECT, { 0, 0, 0 }) }, def);
    EXPECT_EQ(stage.lpChara->m_Effect.nNumber, 1);
    EXPECT_EQ(stage.lpChara->m_Effect.nRunType, EFFECT_RUN_THERE_AND_BACK);
    EXPECT_EQ(stage.lpChara->m_Effect.bLoop, 1);
    stage.world.Frames(30);
    EXPECT_EQ(stage.lpChara->m_Effect.nNumber, 0);
}

TEST_F(EffectCommands, TheScreenEffectStartsByCommand)
{
    for (int runType : { EFFECT_RUN_NORMAL, EFFECT_RUN_REVERSED }) {
        Stage stage({ Command(CMD_SCR_EFFECT, { 1, runType, 1 }) });
        stage.world.Frame();
        const cEffectState& effect = stage.world.play.m_cScreenEffect;
        EXPECT_EQ(effect.nNumber, 1);
        EXPECT_EQ(effect.Kind(), SCR_EFFECT_SHAKE_H);
        EXPECT_EQ(effect.bReversed, runType == EFFECT_RUN_REVERSED);
        EXPECT_EQ(effect.bLoop, 1);
    }
    // Both commands run in the same frame, and number 0 clears the effect that the first one
    // started.
    Stage stopped({ Command(CMD_SCR_EFFECT, { 1, 0, 0 }), Command(CMD_SCR_EFFECT, { 0, 0, 0 }) });
    stopped.world.Frame();
    EXPECT_EQ(stopped.world.play.m_cScreenEffect.nNumber, 0);
}

TEST_F(EffectCommands, AHitEffectLandsNearTheCentreOfTheOverlap)
{
    struct Case {
        const char* name;
        cRectD a, b;
        int scale, allowHuge;
        // Edges are inclusive: the first overlap runs from 120 to 131, 12 pixels, so its centre is
        // 120 + 6 = 126; down it is 110 to 131, 22 pixels, giving 121.
        double centreX, centreY;    // of the overlap
        int width, height, spread;
    } cases[] = {
        { "overlapping", { 100, 100, 131, 131 }, { 120, 110, 160, 140 }, 1, 1, 126, 121, 32, 16, 4 },
        { "apart: the stage's corner", { 0, 0, 10, 10 }, { 50, 50, 60, 60 }, 1, 1, 0, 0, 32, 16, 4 },
        { "enlarged where the record allows", { 100, 100, 131, 131 }, { 100, 100, 131, 131 }, 2, 1, 116, 116, 64, 32, 8 },
        { "not where it does not", { 100, 100, 131, 131 }, { 100, 100, 131, 131 }, 2, 0, 116, 116, 32, 16, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed for each case and not put back here, since TearDown restores all the records.
        g_Database.m_vEffect[1].m_bAllowHuge = c.allowHuge;
        // The effect may land anywhere within the spread, so several are made; a single one could
        // hide an offset that is too large.
        for (int i = 0; i < 20; ++i) {
            cEffect effect(1, c.a, c.b, c.scale);
            EXPECT_EQ(effect.m_nWidth, c.width);
            EXPECT_EQ(effect.m_nHeight, c.height);
            EXPECT_EQ(effect.m_bStretch, c.width != 32);
            // The effect stores its corner, so half its size is added to compare centres.
            double dx = effect.m_dX + effect.m_nWidth / 2 - c.centreX, dy = effect.m_dY + effect.m_nHeight / 2 - c.centreY;
            EXPECT_LE(std::abs(dx), c.spread);
            EXPECT_LE(std::abs(dy), c.spread);
        }
    }
}
