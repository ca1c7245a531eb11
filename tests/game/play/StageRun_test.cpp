// A whole stage run: a stage written by the editor's stage document, read as the game reads it,
// set up and played for a fixed number of frames from a fixed key sequence. The characters end
// exactly where they ended before, and a second run ends in the same place.
#include "tests/game/play/PlayWorld.h"
#include "game/data/GameDatabase.h"
#include "model/CommandTable.h"
#include "model/EdStage.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {
const uint16_t BUTTON_Z = 1;

cEdFlow KeyFlow(int key, const cEdCommand& command, bool repeat)
{
    cEdFlow flow = MakeFlow(TRIG_ALWAYS, { command });
    flow.m_vKeyCond.push_back(MakeKeyCond(key));
    flow.m_bHoldRepeat = repeat ? 1 : 0;
    return flow;
}

cEdBlock Block(int type = BLOCK_SOLID)
{
    cEdBlock block;
    block.m_nGraphic = 1;
    block.m_nBlockType = (uint8_t)type;
    return block;
}

// The stage: a floor, a low wall, a ledge; the player, a walker that turns at walls and ledges, a
// circling flyer, a platform going back and forth and a charger that acts only on screen. Written
// through the stage document and read back as the game's stage.
void BuildStage(cPlayStage& stage)
{
    cEdStage doc;
    doc.SetSize(48, 15, 0, 0);
    doc.m_nHitLevel = 2;
    for (int x = 0; x < 48; ++x) doc.m_vBlock[doc.CellIndex(x, 12)] = Block();
    doc.m_vBlock[doc.CellIndex(14, 11)] = Block();
    for (int x = 36; x < 40; ++x) doc.m_vBlock[doc.CellIndex(x, 9)] = Block();

    cEdChara player = MakeChara(3, 11, 0);
    player.m_vFlow.push_back(KeyFlow(KEY_RIGHT, MakeMove(CMD_MOVE_STRAIGHT, 3, 25, 1), true));
    player.m_vFlow.push_back(KeyFlow(KEY_LEFT, MakeMove(CMD_MOVE_STRAIGHT, 2, 25, 1), true));
    cEdCommand jump = MakeCommand(CMD_JUMP, 0);
    jump.m_vParam[0] = 1;
    jump.m_vParam[2] = 3;
    player.m_vFlow.push_back(KeyFlow(KEY_Z, jump, false));
    doc.SetCharaAt(3, 11, player);

    cEdChara walker = MakeChara(8, 11);
    walker.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeMove(CMD_MOVE_GROUND, 0, 15, 50) }));
    doc.SetCharaAt(8, 11, walker);

    cEdChara flyer = MakeChara(18, 6);
    flyer.m_nFly = 1;
    cEdCommand circle = MakeMove(CMD_MOVE_CIRCLE, 1, 30, 20);
    circle.m_spMove->m_nExtra = 2;
    circle.m_spMove->m_nDistance = 360;
    flyer.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { circle }));
    doc.SetCharaAt(18, 6, flyer);

    cEdChara platform = MakeChara(22, 10);
    platform.m_nBlock = 1;
    platform.m_nFly = 1;
    cEdCommand right = MakeMove(CMD_MOVE_STRAIGHT, 3, 10, 20);
    cEdCommand left = MakeMove(CMD_MOVE_STRAIGHT, 2, 10, 20);
    platform.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { right, left }));
    doc.SetCharaAt(22, 10, platform);

    cEdChara charger = MakeChara(32, 11);
    charger.m_nFly = 2;
    charger.m_nActRange = 0;
    charger.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeMove(CMD_MOVE_CHARGE, 0, 20, 30), MakeCommand(CMD_WAIT, 5) }));
    doc.SetCharaAt(32, 11, charger);

    doc.Normalize();
    cDataStream out;
    out.SetVersion(DATA_VERSION);
    ASSERT_TRUE(doc.Write(out));
    cDataStream in(out.Bytes());
    in.SetVersion(DATA_VERSION);
    ASSERT_TRUE(stage.Read(in));
}

// The keys of a frame: right with a short hop and a jump over the wall, a pause, then left.
void KeysOfFrame(int frame, uint16_t& directions, uint16_t& buttons)
{
    directions = frame < 250 ? DIR_BIT_RIGHT : frame < 280 ? 0 : DIR_BIT_LEFT;
    bool jump = (frame >= 20 && frame < 22) || (frame >= 130 && frame < 150) || (frame >= 330 && frame < 340);
    buttons = jump ? BUTTON_Z : 0;
}

// Plays the stage and lists where every character ends: x, y, then vx, vy of each.
std::vector<double> PlayStage(int frames, std::vector<int>* lpResults = nullptr)
{
    cPlayStage stage;
    BuildStage(stage);
    g_PlayData.SetDefault();
    BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
    cTestStagePlay play;
    cKeyHistories keys;
    play.m_vKeyHistories.push_back(&keys);
    EXPECT_TRUE(play.SetupRun(stage));
    play.FinishSetup();
    for (int frame = 0; frame < frames; ++frame) {
        uint16_t directions, buttons;
        KeysOfFrame(frame, directions, buttons);
        FrameResult result = play.PlayFrame(directions, buttons);
        if (lpResults) lpResults->push_back(result);
        if (result != FRAME_GOES_ON) break;
    }
    std::vector<double> where;
    auto add = [&](const cChara& c) {
        for (double v : { c.m_dX, c.m_dY, c.m_dVX, c.m_dVY }) where.push_back(v);
    };
    add(play.Player());
    for (const cComChara& c : play.m_lCharas) add(c);
    return where;
}
} // namespace

TEST(StageRunTest, AFixedKeySequenceEndsAtTheSamePlaces)
{
    std::vector<int> results;
    std::vector<double> where = PlayStage(360, &results);
    EXPECT_EQ(results.size(), 360u);
    EXPECT_EQ(std::count(results.begin(), results.end(), FRAME_GOES_ON), 360);
    // x, y, vx, vy of the player, the flyer, the platform, the walker and the charger.
    const std::vector<double> expected = {
        839.5, 680.49405005797894, -1.25, 0.20000000000000001,
        904.5, 520, -0.83747096220011608, -0.021929948932644133,
        1144.5, 640, 0.5, 0,
        593.5, 680, 0.75, 0,
        1125.5, 680, -1, 0,
    };
    ASSERT_EQ(where.size(), expected.size());
    for (size_t i = 0; i < where.size(); ++i) EXPECT_EQ(where[i], expected[i]) << "value " << i;
    // The player went over the wall (x 768 .. 799) and stands on the floor, walking left.
    EXPECT_GT(where[0], 800);
    EXPECT_EQ((int)where[1] + 23, (12 + 10) * 32 - 1);
    // A second run with the same keys gives the same result to the last bit.
    EXPECT_EQ(where, PlayStage(360));
}
