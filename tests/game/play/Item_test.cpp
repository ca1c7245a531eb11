// Items at run time: placed items appear on their cells (an enlarged one grows upward from its
// cell), carried ones are in play at once, and the player takes them by their taking type; the
// effect commands of an item end its list with a clear or with the taker's loss.
#include "tests/game/play/PlayWorld.h"
#include "model/CommandTable.h"
#include <gtest/gtest.h>

namespace {
double Px(int cell) { return (cell + FIELD_MARGIN_CELLS) * 32.0; }

cEdItem MakeItem(int x, int y, int size = 1, int sound = 0)
{
    cEdItem item;
    item.m_nX = (int16_t)x;
    item.m_nY = (int16_t)y;
    item.m_nGraphic = 3;
    item.m_nSize = (uint8_t)size;
    item.m_nSound = (int16_t)sound;
    return item;
}

cEdCommand ItemCommand(int kind)
{
    cEdCommand command;
    command.m_nSet = COMMAND_SET_ITEM;
    command.m_nKind = (uint8_t)kind;
    return command;
}
} // namespace

TEST(ItemTest, PlacedItemsAppearOnTheirCells)
{
    cPlayStage stage;
    stage.SetDefaultSettings();
    stage.m_vPlacedCharas.push_back(MakeChara(2, 2, 0));
    stage.m_vPlacedItems.push_back(MakeItem(5, 5));
    stage.m_vPlacedItems.push_back(MakeItem(8, 5, 2));
    stage.m_vPlacedItems.push_back(MakeItem(11, 5, 0));         // 巨大化 stored as 0
    cEdItem moved = MakeItem(14, 5);
    moved.m_nOffsetX = 7;
    moved.m_nOffsetY = -3;
    stage.m_vPlacedItems.push_back(moved);
    stage.m_vPlacedItems.push_back(MakeItem(-12, 5));           // outside the field: dropped
    cTestStagePlay play;
    ASSERT_TRUE(play.SetupRun(stage));
    ASSERT_EQ(play.m_lItems.size(), 4u);
    EXPECT_EQ(play.m_nItemIdCounter, 4);
    const int w = stage.m_nItemCharaW, h = stage.m_nItemCharaH;
    auto it = play.m_lItems.begin();
    // The collision box of the stage's item size is centred in the cell.
    const cItem& plain = *it++;
    EXPECT_EQ(plain.m_dX, Px(5) + 16 - w / 2 + 0.5);
    EXPECT_EQ(plain.m_dY, Px(5) + 16 - h / 2);
    EXPECT_EQ(plain.m_dRight, plain.m_dX + w - 1);
    EXPECT_EQ(plain.m_nGraphic, 3);
    // Size 2: a 64 x 64 sprite centred on the cell, its bottom on the cell's bottom edge.
    const cItem& big = *it++;
    EXPECT_EQ(big.m_nSpriteW, 64);
    EXPECT_EQ(big.m_nBoxW, 2 * w);
    EXPECT_EQ(big.m_dX - big.m_nBoxOffX + big.m_nSpriteW / 2.0, Px(8) + 16 + 0.5);
    EXPECT_EQ(big.m_dY - big.m_nBoxOffY + big.m_nSpriteH, Px(6));
    const cItem& zero = *it++;
    EXPECT_EQ(zero.SizeFactor(), 1);
    EXPECT_EQ(zero.m_nSpriteW, 32);
    const cItem& offset = *it++;
    EXPECT_EQ(offset.m_dX, Px(14) + 16 - w / 2 + 0.5 + 7);
    EXPECT_EQ(offset.m_dY, Px(5) + 16 - h / 2 - 3);
    // Ids in placement order; the first sub-step finds them in play and on screen.
    play.UpdateActiveObjects();
    int id = 0;
    for (const cItem& item : play.m_lItems) {
        EXPECT_EQ(item.m_nId, id++);
        EXPECT_TRUE(item.m_bActive);
        EXPECT_TRUE(item.m_bOnScreen);
    }
}

TEST(ItemTest, ACarriedItemIsInPlayAtOnceAndKeepsItsSize)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    cItem item;
    item.Setup(0, MakeItem(0, 0, 3), 1);
    EXPECT_TRUE(item.m_bActive);
    EXPECT_EQ(item.m_nSpriteW, 32);
    EXPECT_EQ(item.SizeFactor(), 3);
}

TEST(ItemTest, ItemsAnimateTheirTwoCellsInThePlayStepOnly)
{
    PlayWorld world;
    world.AddPlayer(MakeChara(1, 1, 0));
    world.play.PlaceItem(5, 5, MakeItem(5, 5));
    world.Finish();
    cItem& item = world.play.m_lItems.front();
    std::vector<int> cells;
    for (int frame = 0; frame < 31; ++frame) {
        cells.push_back(item.m_Anime.GetFrame());
        world.Frame();
    }
    EXPECT_EQ(cells[0], 0);
    EXPECT_EQ(cells[14], 0);
    EXPECT_EQ(cells[15], 1);
    EXPECT_EQ(cells[29], 1);
    EXPECT_EQ(cells[30], 0);
}

TEST(ItemTest, ThePlayerTakesItemsByTheirTakingType)
{
    const struct { int type; int sounds; size_t left; } cases[] = {
        { ITEM_TAKE_ONCE, 1, 0 },       // taken and gone
        { ITEM_TAKE_ALWAYS, 2, 1 },     // once per touch: standing on it, then again after leaving
        { ITEM_TAKE_NEVER, 0, 1 },      // never taken
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        PlayWorld world;
        world.AddFloor(10, 0, 19);
        cPlayer& player = world.AddPlayer(MakeChara(5, 9, 0));
        cEdItem def = MakeItem(5, 9, 1, 4);
        def.m_nGetType = (uint8_t)c.type;
        world.play.PlaceItem(5, 9, def);
        world.Finish();
        world.Frames(5);                            // touching it for five frames
        double x = player.m_dX;
        player.m_dX = x + 5 * 32;                   // away from it
        player.ClampX(2);
        world.Frames(2);
        player.m_dX = x;                            // and back
        player.ClampX(2);
        world.Frames(2);
        EXPECT_EQ((int)world.play.vDatabaseSounds.size(), c.sounds);
        for (int sound : world.play.vDatabaseSounds) EXPECT_EQ(sound, 4);
        EXPECT_EQ(world.play.m_lItems.size(), c.left);
    }
}

TEST(ItemTest, AnItemsEffectEndsWithAClearOrTheTakersLoss)
{
    PlayWorld world;
    cPlayer& player = world.AddPlayer(MakeChara(1, 1, 0));
    player.m_nHP = 10;
    cItem item;
    cEdItem def = MakeItem(1, 1);
    def.m_vCommand.push_back(ItemCommand(ITEM_CMD_CHANGE_FLOW));
    def.m_vCommand.push_back(ItemCommand(ITEM_CMD_FIRST_SHARED));      // ステージクリア
    item.SetupTemporary(def);
    EXPECT_EQ(world.play.GiveItem(item, player), PLAY_CLEAR);
    EXPECT_EQ(world.play.TakeItem(player, def.m_vCommand), TAKE_CLEARED);
    // A taker whose HP has run out ends the list at once, even before a clear.
    player.m_nHP = 0;
    EXPECT_EQ(world.play.TakeItem(player, def.m_vCommand), TAKE_TAKER_DOWN);
    EXPECT_EQ(world.play.GiveItem(item, player), PLAY_MISS);
    EXPECT_EQ(world.play.TakeItem(player, cVector<cEdCommand>()), TAKE_TAKER_DOWN);
    player.m_nHP = 1;
    EXPECT_EQ(world.play.TakeItem(player, cVector<cEdCommand>()), TAKE_NOTHING);
    // An unknown kind is an empty row; an item that cannot be taken gives nothing.
    cVector<cEdCommand> unknown;
    unknown.push_back(ItemCommand(ITEM_COMMAND_KIND_COUNT + 3));
    EXPECT_EQ(world.play.TakeItem(player, unknown), TAKE_NOTHING);
    def.m_nGetType = ITEM_TAKE_NEVER;
    item.SetupTemporary(def);
    EXPECT_EQ(world.play.GiveItem(item, player), PLAY_CONTINUE);
}
