// The sample cave's entrance hall as the running game shows it (GameRun.h): once the hero has
// pressed the switch, the iron gate's flow shakes the picture on the back buffer sideways and
// makes the gate blink there before it goes.
#include "tests/game/app/GameRun.h"
#include "game/engine/Draw.h"
#include <cstdlib>
#include <vector>

namespace {

const char* const HALL_STAGE = "data\\stg4\\Stage2.stg4_616";
const int   SWITCH_VARIABLE = 1;        // stage variable S1, counted up by the switch
const DWORD GATE_BLUE = 0x2840A8;       // the iron gate's plates
const int   CEILING_ROW = 60;           // a row of the ceiling's stone below the time, in every view

std::vector<cComChara*> GateParts(cStageScene& stage)
{
    std::vector<cComChara*> parts;
    for (cComChara& c : stage.m_lCharas)
        if (c.m_Def.m_strName == "鉄の門" && !c.m_bDead) parts.push_back(&c);
    return parts;
}

// The frame as it is shown, its screen effect applied.
void DrawShown(cStageScene& stage)
{
    stage.Draw(0, 1, 0, 0);
    DDSetVirBackBuffer(FALSE);
}

// The same frame without its screen effect.
void DrawStill(cStageScene& stage)
{
    int effect = stage.m_cScreenEffect.nNumber;
    stage.m_cScreenEffect.nNumber = 0;
    stage.Draw(0, 1, 0, 0);
    stage.m_cScreenEffect.nNumber = effect;
}

// How far the shown row lies to the right of the still one (0: where it was, or not shifted).
int Shift(const std::vector<DWORD>& shown, const std::vector<DWORD>& still)
{
    for (int k = -16; k <= 16; ++k) {
        if (k == 0) continue;
        bool same = true;
        for (int x = 16; x < 624 && same; ++x) same = shown[x] == still[x - k];
        if (same) return k;
    }
    return 0;
}

int CountColour(const std::vector<DWORD>& pixels, DWORD colour)
{
    int n = 0;
    for (DWORD p : pixels) n += p == colour;
    return n;
}

} // namespace

TEST_F(GameRun, TheHallsGateShakesTheScreenAndBlinksBeforeItGoes)
{
    ASSERT_TRUE(PlayStage(HALL_STAGE));
    cStageScene& stage = *Stage();
    ASSERT_EQ(GateParts(stage).size(), 3u);
    stage.Player().PlaceAtCell(12, 11);             // past the signpost, before the switch
    s_Keys.insert(VK_RIGHT);
    bool pressed = FramesUntil([&] { return stage.m_vStageVariables.At(SWITCH_VARIABLE) != 0; }, 300);
    s_Keys.clear();
    ASSERT_TRUE(pressed);
    int shaken = 0, gateShown = 0, gateHidden = 0, frames = 0;
    for (; frames < 300 && !GateParts(stage).empty(); ++frames) {
        Frames(1);
        DrawShown(stage);
        std::vector<DWORD> shown = Region(&BackBuffer, 0, CEILING_ROW, 640, 1);
        DrawStill(stage);
        std::vector<DWORD> still = Region(&BackBuffer, 0, CEILING_ROW, 640, 1);
        int k = Shift(shown, still);
        shaken += k != 0;
        EXPECT_LE(std::abs(k), 6) << "the shake's width";
        for (cComChara* part : GateParts(stage)) {
            std::vector<DWORD> cell = Region(&BackBuffer, part->m_nScrLeft, part->m_nScrTop, 32, 32);
            int blue = CountColour(cell, GATE_BLUE);
            gateShown += blue > 256;
            gateHidden += blue == 0;
        }
    }
    EXPECT_TRUE(GateParts(stage).empty()) << "the gate is still there after " << frames << " frames";
    EXPECT_GE(frames, 60) << "it blinks for a second first";
    EXPECT_GT(shaken, 0) << "the screen never shook";
    EXPECT_GT(gateShown, 0);
    EXPECT_GT(gateHidden, 0) << "the gate never blinked";
    EXPECT_EQ(s_nCloseRequests, 0);
}
