// The tour project's stages, run by the play engine from the generated files without a key
// pressed: each road ends by itself in seconds where the tour says it does (the clear on to the
// next area; the door; the aimed shot; every trigger's flow; every command's outcome; the
// poison). The engine alone has no display to load pictures on: what they show is the
// end-to-end run's to check (tests/e2e/tour_test.sh).
#include "tests/sample/SampleTestMain.h"
#include "tools/samplegen/ProjectData.h"
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/TourPalette.h"
#include "tools/samplegen/TourProject.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameRandom.h"
#include "game/data/PlayStage.h"
#include "game/play/StagePlay.h"
#include "model/EntryChoices.h"
#include "model/ProjectGlobals.h"
#include "model/ProjectRefs.h"
#include "core/Report.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

const int MARGIN = 10;          // cells around the stage that the play engine adds
const int SECONDS = 60;         // frames

// The stage world, noting what held the game: a message (its text), a picture or an effect
// (their database entries; no picture loads without a display), a game wait.
class cTourWorld : public cStagePlay {
public:
    void HoldGame() override
    {
        switch (m_cWait.nKind) {
        case WAIT_MESSAGE: m_vHeld.push_back("message " + m_lMessages.back().m_strText); break;
        case WAIT_PICTURE: m_vHeld.push_back("picture " + std::to_string(m_lPictures.back().m_Spec.nId)); break;
        case WAIT_EFFECT: m_vHeld.push_back("effect " + std::to_string(m_lEffects.back().m_nId)); break;
        default: m_vHeld.push_back("wait"); break;
        }
    }
    std::vector<std::string> m_vHeld;
};

class TourPlay : public testing::Test {
protected:
    void TearDown() override
    {
        ReleaseSampleStage();
        CommonPalette.SetDefault();
    }

    // Loads the tour's stage (its commands take items and summons from the common palette) and
    // runs it from its start with no key pressed until its frame ends the stage or the frames run
    // out; watch sees each frame's end and may end the run.
    FrameResult Run(const char* path, int frames, const std::function<bool(int)>& watch = nullptr)
    {
        LoadProjectStage(g_strTourFolder, FillTourDatabase, path, CommonPalette, m_Stage);
        if (HasFatalFailure()) return FRAME_ENDED;
        BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
        m_Play.m_vKeyHistories.push_back(&m_Keys);
        SeedGameRandom(1);
        g_PlayData.SetDefault();
        EXPECT_TRUE(m_Play.SetupRun(m_Stage));
        m_Play.FinishSetup();
        FrameResult result = FRAME_GOES_ON;
        for (m_nFrames = 0; m_nFrames < frames && result == FRAME_GOES_ON; ++m_nFrames) {
            result = m_Play.PlayFrame(0, 0);
            if (watch && watch(m_nFrames)) break;
        }
        return result;
    }
    int StageVariable(int n) { return m_Play.m_vStageVariables.At(n); }

    cPlayStage       m_Stage;
    cTourWorld       m_Play;
    cKeyHistories    m_Keys;
    int              m_nFrames = 0;
};

std::string Held(const std::vector<std::string>& list)
{
    std::string text;
    for (const std::string& s : list) text += s + "; ";
    return text;
}

}  // namespace

// Each area of the chain (in the story's world and in the challenge's first course) adds its
// number's hundreds to the score and clears the stage on to the next area.
TEST_F(TourPlay, EachAreaShowsItsPictureAndClearsOnToTheNext)
{
    const char* const course[] = { "data\\stg4\\c01-1.stg4_616", "data\\stg4\\c01-2.stg4_616",
                                   "data\\stg4\\c01-3.stg4_616" };
    for (int area = 1; area <= 3; ++area) {
        for (const char* path : { TourChainPaths[area - 1], course[area - 1] }) {
            SCOPED_TRACE(path);
            ASSERT_EQ(Run(path, 5 * SECONDS), FRAME_CLEARED);
            EXPECT_EQ(g_PlayData.m_nScore, area * TOUR_AREA_SCORE);
            EXPECT_EQ(m_Play.m_nNextArea, g_PlayData.m_nArea + 1) << "次のステージへ";
            TearDown();
        }
    }
}

// The door world: the hero falls onto the door, which leads on to area 3 at once; area 3 clears
// the world and sets the walker's place on the map.
TEST_F(TourPlay, TheDoorLeadsOnToTheThirdAreaWhichMovesTheWalker)
{
    ASSERT_EQ(Run(TourDoorPaths[0], 2 * SECONDS), FRAME_CLEARED);
    EXPECT_LT(m_nFrames, SECONDS);
    EXPECT_EQ(m_Play.m_nNextArea, 3);
    EXPECT_TRUE(m_Play.m_vHeld.empty()) << Held(m_Play.m_vHeld);
    TearDown();
    g_WorldMap.SetSize(20, 15);             // the tour's map, which bounds the warp
    ASSERT_EQ(Run(TourDoorPaths[2], 5 * SECONDS), FRAME_CLEARED);
    EXPECT_EQ(m_Play.m_nNextArea, 0) << "ワールドクリア";
    EXPECT_EQ(g_PlayData.m_nMapX, TOUR_DOOR_WARP.x);
    EXPECT_EQ(g_PlayData.m_nMapY, TOUR_DOOR_WARP.y);
}

// The cannon up at the left aims at the hero on the floor: a shot flies down and to the right and
// takes the hero's three HP within seconds.
TEST_F(TourPlay, TheCannonsAimedShotTakesTheHero)
{
    bool falling = false;
    FrameResult result = Run(TOUR_AIM_PATH, 10 * SECONDS, [&](int) {
        for (const cShot& shot : m_Play.m_lShots) falling |= shot.m_dVX > 0 && shot.m_dVY > 0;
        return false;
    });
    EXPECT_EQ(result, FRAME_MISSED);
    EXPECT_LT(m_nFrames, 5 * SECONDS);
    EXPECT_TRUE(falling) << "no shot flew down towards the hero";
}

// Every trigger starts its flow in the hall within seconds, each flow notes itself once, and the
// judge then clears the stage.
TEST_F(TourPlay, EveryTriggerStartsItsFlowAndTheHallIsCleared)
{
    FrameResult result = Run(TOUR_TRIGGERS_PATH, 10 * SECONDS);
    std::string missing;
    for (int t = 0; t < 20; ++t)
        if (g_PlayData.m_vVariables.At(TRIGGER_MARK_FIRST + t) != 1) missing += " " + std::to_string(t);
    EXPECT_EQ(missing, "") << "the triggers whose flows did not run";
    EXPECT_EQ(StageVariable(TRIGGER_COUNT_VARIABLE), 20) << "each flow runs once";
    EXPECT_EQ(result, FRAME_CLEARED);
    EXPECT_LT(m_nFrames, 5 * SECONDS);
}

// The command hall holds the game with (a picture,) a message, a slow explosion and a game wait;
// then its outcomes: the score set, the code's product, the summoned character's flow, the flow that the
// scroll at the hero's feet added; the judge hands the hero the seal, which clears the stage.
TEST_F(TourPlay, TheCommandHallShowsEveryOutcomeAndEndsThroughTheSeal)
{
    bool summoned = false, itemPlaced = false;
    FrameResult result = Run(TOUR_COMMANDS_PATH, 20 * SECONDS, [&](int) {
        for (const cComChara& c : m_Play.m_lCharas) summoned |= c.m_Def.m_strName == "使い魔";
        for (const cItem& item : m_Play.m_lItems) itemPlaced |= item.m_Def.m_nGraphic == IG_GEM;
        return false;
    });
    EXPECT_EQ(Held(m_Play.m_vHeld), Held({ "message コマンドの間へ ようこそ！",
                                           "effect " + std::to_string(EFFECT_ENTRY_SLOW_EXPLOSION),
                                           "wait" }));
    EXPECT_EQ(StageVariable(HALL_CODE), HALL_CODE_VALUE);
    EXPECT_EQ(StageVariable(HALL_SUMMONED), 1);
    EXPECT_TRUE(summoned);
    EXPECT_TRUE(itemPlaced) << "アイテム召喚";
    EXPECT_EQ(StageVariable(HALL_NEW_FLOW), 1) << "the scroll's flow";
    EXPECT_EQ(g_PlayData.m_nScore, HALL_SCORE);
    EXPECT_EQ(result, FRAME_CLEARED);
    EXPECT_EQ(m_Play.m_nNextArea, 0);
}

// The poison handed over by command takes the hero's last HP: a miss, not a clear.
TEST_F(TourPlay, ThePoisonHandedByCommandIsAMiss)
{
    EXPECT_EQ(Run(TOUR_POISON_PATH, 5 * SECONDS), FRAME_MISSED);
    EXPECT_LT(m_nFrames, 2 * SECONDS);
}
