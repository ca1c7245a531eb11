// Command kinds: the facts of a kind's row at work (a stage clear ends the frame as cleared, the
// item effects run the bodies of the character kinds they share, an item's messages chain, an
// unknown kind is an empty row), and the bodies built so far: the screen colour, the sound with
// its off-screen rule and the music.
#include "tests/game/play/PlayWorld.h"
#include "model/CommandTable.h"
#include <gtest/gtest.h>

namespace {
cEdCommand WithParams(int set, int kind, std::vector<int> params)
{
    cEdCommand command;
    command.m_nSet = (uint8_t)set;
    command.m_nKind = (uint8_t)kind;
    command.m_vParam.Reset(GetCommandRow(set, kind).nParams);
    for (size_t i = 0; i < params.size(); ++i) command.m_vParam.At((int)i) = params[i];
    return command;
}
} // namespace

TEST(CommandKindsTest, AStageClearOfThePlayerEndsTheFrameAsCleared)
{
    PlayWorld world;
    cEdChara def = MakeChara(3, 3, 0);
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeCommand(CMD_WAIT, 1), MakeCommand(CMD_STAGE_CLEAR) }));
    world.AddPlayer(def);
    world.Finish();
    int frames = 1;
    FrameResult result;
    while ((result = world.Frame()) == FRAME_GOES_ON && frames < 100) ++frames;
    EXPECT_EQ(result, FRAME_CLEARED);
    EXPECT_EQ(frames, 7);           // the wait spends 6 frames, the clear acts in the next
}

TEST(CommandKindsTest, ItemEffectsRunTheBodiesOfTheCharacterKindsTheyShare)
{
    PlayWorld world;
    cPlayer& player = world.AddPlayer(MakeChara(3, 3, 0));
    world.Finish();                                 // the player is on screen
    cVector<cEdCommand> effects;
    effects.push_back(WithParams(COMMAND_SET_ITEM, CMD_SCREEN_COLOR - ITEM_CMD_KIND_OFFSET, { 10, 20, 30, 40, 0, 5, 0, 0 }));
    effects.push_back(WithParams(COMMAND_SET_ITEM, CMD_SOUND - ITEM_CMD_KIND_OFFSET, { 7 }));
    effects.push_back(WithParams(COMMAND_SET_ITEM, CMD_BGM - ITEM_CMD_KIND_OFFSET, { 3, 1 }));
    EXPECT_EQ(world.play.TakeItem(player, effects), TAKE_NOTHING);
    const cScreenColor& colour = world.play.m_cScreenColor;
    EXPECT_TRUE(colour.bActive);
    EXPECT_EQ(colour.cRed, 10);
    EXPECT_EQ(colour.cBlue, 30);
    EXPECT_EQ(colour.nStrength, 40);
    EXPECT_EQ(colour.nDuration, 30);                // tenths of a second as frames
    EXPECT_EQ(world.play.vDatabaseSounds, std::vector<int>{ 7 });
    ASSERT_EQ(world.play.vMusic.size(), 1u);
    EXPECT_EQ(world.play.vMusic[0], std::make_pair(3, 1));
}

TEST(CommandKindsTest, OnlyAnItemsFirstMessageOpensTheChain)
{
    PlayWorld world;
    cPlayer& player = world.AddPlayer(MakeChara(3, 3, 0));
    const struct { int messages; int chain; } cases[] = { { 0, 0 }, { 1, 1 }, { 2, 1 } };
    for (const auto& c : cases) {
        cVector<cEdCommand> effects;
        for (int i = 0; i < c.messages; ++i) effects.push_back(WithParams(COMMAND_SET_ITEM, CMD_MESSAGE - ITEM_CMD_KIND_OFFSET, {}));
        world.play.m_nItemMessageChain = 1;         // left over from an earlier item
        world.play.TakeItem(player, effects);
        EXPECT_EQ(world.play.m_nItemMessageChain, c.chain) << c.messages << " messages";
    }
}

TEST(CommandKindsTest, ASoundCommandIsSilentOffScreenOnlyWhenItSaysSo)
{
    const struct { int mute; bool onScreen; bool heard; } cases[] = {
        { 0, true, true }, { 0, false, true }, { 1, true, true }, { 1, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mute " << c.mute << ", on screen " << c.onScreen);
        PlayWorld world(60, 15);
        world.AddPlayer(MakeChara(2, 3, 0));
        cEdCommand sound = WithParams(COMMAND_SET_CHARA, CMD_SOUND, { 5 });
        sound.m_bMuteOffScreen = (uint8_t)c.mute;
        cEdChara def = MakeChara(c.onScreen ? 8 : 50, 3);
        def.m_nFly = 1;
        def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { sound }));
        world.AddChara(def);
        world.Finish();
        world.Frame();
        EXPECT_EQ(!world.play.vDatabaseSounds.empty(), c.heard);
    }
}

TEST(CommandKindsTest, AnUnknownKindIsAnEmptyRowThatOnlySpendsItsTime)
{
    for (int kind : { (int)COMMAND_KIND_COUNT, 200, 255 }) {
        SCOPED_TRACE(kind);
        PlayWorld world;
        world.AddPlayer(MakeChara(2, 3, 0));
        cEdCommand unknown = MakeCommand(CMD_WAIT, 1);
        unknown.m_nKind = (uint8_t)kind;
        cEdChara def = MakeChara(8, 3);
        def.m_nFly = 1;
        def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { unknown, MakeCommand(CMD_WAIT, 1) }));
        cComChara& c = world.AddChara(def);
        world.Finish();
        double x = c.m_dX, y = c.m_dY;
        world.Frames(6);
        EXPECT_EQ(c.m_vFlows[0].m_nCurrent, 1);     // its time spent, the next command runs
        EXPECT_EQ(c.m_dX, x);
        EXPECT_EQ(c.m_dY, y);
        EXPECT_TRUE(world.play.vSystemSounds.empty());
    }
}
