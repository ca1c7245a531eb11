// The first stage of the sample, run by the play engine from the generated files: the hero
// stands on the ground, walks with the arrow keys and jumps with Z.
#include "tests/sample/SampleTestMain.h"
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/Sheets.h"
#include "game/data/GameDatabase.h"
#include "game/data/PlayStage.h"
#include "game/data/StageLoad.h"
#include "game/play/StagePlay.h"
#include "model/ProjectRefs.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

const uint16_t KEY_BITS_RIGHT = 2;     // direction bits of an input device
const uint16_t BUTTON_JUMP    = 1;     // button 1, the Z key

class SamplePlay : public testing::Test {
protected:
    void SetUp() override
    {
        FillSampleDatabase(g_Database);
        SetCheckDatabase(&g_Database);
        std::string folder = g_strSampleFolder + "\\data\\";
        FileLoad status = FileLoad::MISSING;
        m_Common.LoadFromFile((folder + "CommonPalette.cplt4").c_str(), &status);
        ASSERT_EQ(status, FileLoad::OK);
        RegisterGamePalettes(m_Common.Lists());
        m_Stage.LoadFromFile((g_strSampleFolder + "\\" + SampleStagePaths[0]).c_str(), &status);
        ASSERT_EQ(status, FileLoad::OK);
        ASSERT_TRUE(m_Stage.HasPlayer());
        g_PlayData.SetDefault();
        BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
        ASSERT_TRUE(m_Play.LayoutStage(m_Stage));
        m_Play.m_vKeyHistories.push_back(&m_Keys);
        for (const cEdBlock& block : m_Stage.m_vPlacedBlocks) m_Play.PlaceBlock(block);
        m_Play.CreatePlayer(m_Stage.m_vPlacedCharas[m_Stage.FindPlayer()]);
        m_Play.FinishSetup();
    }
    void TearDown() override
    {
        ClearCheckPalettes();
        SetCheckDatabase(nullptr);
        g_Database.SetDefault();
    }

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
