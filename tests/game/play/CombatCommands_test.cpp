// The commands of combat: a shot fired by a flow, a sword swung through its sword type's frames, the
// summons of items and blocks, and an item's flow change.
#include "tests/game/play/PlayWorld.h"
#include "game/data/GameDatabase.h"
#include "game/play/FirePatterns.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {
// NewShot has to come first, since the lines after it write through m_spShot. Tests change further
// shot fields on the returned command.
cEdCommand ShotCommand(int kind, int time = 1)
{
    cEdCommand command = MakeCommand(kind, time);
    command.NewShot();
    command.m_spShot->m_nCount = 1;
    command.m_spShot->m_nGraphicNo = 1;
    return command;
}

// Builds a command of the item set, whose kinds have their own numbering. The parameters are
// brought to the number the command table gives for the kind, so a caller may list fewer, or none.
cEdCommand ItemEffect(int kind, std::vector<int32_t> params)
{
    cEdCommand command;
    command.m_nSet = COMMAND_SET_ITEM;
    command.m_nKind = (uint8_t)kind;
    command.m_vParam.assign(params.begin(), params.end());
    command.m_vParam.resize(GetCommandRow(COMMAND_SET_ITEM, kind).nParams);
    return command;
}

cVector<cEdFlow> OneFlow(const cEdFlow& flow)
{
    cVector<cEdFlow> list;
    list.push_back(flow);
    return list;
}

// A sword type of three frames in front of its user, each a tenth of a second.
struct SwordTypes {
    // The database is global, so the constructor keeps the old sword types and the destructor puts
    // them back. Tests declare this before their Field, which is then destroyed first, while the
    // test's sword type still exists.
    cVector<cEdSwordType> saved;
    SwordTypes()
    {
        saved = g_Database.m_vSwordType;
        cEdSwordType type;
        // Drops the frames a new type comes with, so that it has exactly the three added here.
        type.m_vPos.clear();
        // Each frame differs: x is 0, 4, 8, y is -8, -4, 0 and the height 16, 24, 32. A test can
        // tell from the height alone which frame is showing.
        for (int f = 0; f < 3; ++f) {
            cEdSwordPos pos;
            pos.m_nX = 4 * f;
            pos.m_nY = -8 + 4 * f;
            pos.m_bFlipX = 1;
            pos.m_nDirection = 0;
            pos.m_nWidth = 24;
            pos.m_nHeight = 16 + 8 * f;
            pos.m_nTime = 1;
            type.m_vPos.push_back(pos);
        }
        // The type becomes the only one, at index 0. The sword commands here name no type of their
        // own and get this one.
        g_Database.m_vSwordType.clear();
        g_Database.m_vSwordType.push_back(type);
    }
    ~SwordTypes() { g_Database.m_vSwordType = saved; }
};

// A stage whose palette's first item and first block (a solid wall) the summons name.
cPlayStage SummonedEntries()
{
    cPlayStage stage;
    stage.SetDefaultSettings();
    stage.m_nWidth = 30;
    cEdItem coin;
    coin.m_nGraphic = 1;
    stage.m_vItems.push_back(coin);
    cEdBlock wall;
    // A graphic other than 0 tells the wall from an emptied cell, whose block has graphic 0.
    wall.m_nGraphic = 1;
    wall.m_nBlockType = 1;
    stage.m_vBlocks.push_back(wall);
    return stage;
}

// A world with a floor, the player at cell 3 and a computer character at cell 10 facing left.
struct Field {
    PlayWorld world{ 30, 15 };
    cPlayer* lpPlayer = nullptr;
    cComChara* lpChara = nullptr;

    // The flows go into the definition before the character is added, and Finish comes after both
    // characters. The two pointers refer to objects owned by world and are valid as long as this
    // Field is.
    explicit Field(std::vector<cEdFlow> flows, int playerSide = 0)
    {
        world.AddFloor(10, 0, 29);
        cEdChara hero = MakeChara(3, 9, 0);
        hero.m_nSide = (uint8_t)playerSide;
        lpPlayer = &world.AddPlayer(hero);
        cEdChara def = MakeChara(10, 9);
        // With the direction fixed, a facing that a test writes into the character still holds
        // when its flow runs.
        def.m_bFixDir = 1;
        for (const cEdFlow& flow : flows) def.m_vFlow.push_back(flow);
        lpChara = &world.AddChara(def);
        world.Finish();
    }
};
} // namespace

TEST(CombatCommandsTest, AShotCommandFiresOnItsFirstStepWithItsSound)
{
    cEdCommand shot = ShotCommand(CMD_SHOT, 5);
    shot.m_nSound = 3;
    shot.m_spShot->m_nSpeed = 10;
    // The long wait keeps the flow, which always triggers, from starting over and firing a second
    // shot during the test.
    Field field({ MakeFlow(TRIG_ALWAYS, { shot, MakeCommand(CMD_WAIT, 100) }) });
    field.world.Frames(20);
    // One shot after 20 frames: the command fires on one step and not on each step of its time.
    ASSERT_EQ(field.world.play.m_lShots.size(), 1u);
    const cShot& fired = field.world.play.m_lShots.front();
    // The shot takes over both the ID and the faction of the character that fired it.
    EXPECT_EQ(fired.m_nOwnerId, field.lpChara->m_nId);
    EXPECT_EQ(fired.m_nSide, field.lpChara->m_nSide);
    EXPECT_LT(fired.m_dX, field.lpChara->m_dX) << "it flies to the front of a character facing left";
    // The whole list is compared, so the sound must have played exactly once and no other with it.
    EXPECT_EQ(field.world.play.vDatabaseSounds, std::vector<int>{ 3 });
}

TEST(CombatCommandsTest, ASwordFollowsItsUserThroughItsFramesAndEnds)
{
    SwordTypes types;
    cEdCommand sword = ShotCommand(CMD_SWORD, 3);
    sword.m_spShot->m_nPower = 1;
    Field field({ MakeFlow(TRIG_ALWAYS, { sword, MakeCommand(CMD_WAIT, 100) }) });
    cComChara& user = *field.lpChara;
    // The flow runs in this frame, so the sword exists before the loop takes its first look.
    field.world.Frame();
    ASSERT_EQ(field.world.play.m_lShots.size(), 1u);
    std::vector<int> heights;
    // Three frames of a tenth of a second last 18 updates. The limit of 30 ends the loop even if
    // the sword never goes, and the check after it then fails.
    for (int frame = 0; frame < 30 && !field.world.play.m_lShots.empty(); ++frame) {
        // Fetched anew on each pass, because the update at the end of the loop may remove the
        // sword from the list.
        const cShot& blade = field.world.play.m_lShots.front();
        EXPECT_TRUE(blade.IsSword());
        // In front of a user facing left, its right edge against the user's left side moved by the
        // frame's offset (the frame shows in its height).
        double userLeft = field.world.play.m_ScrollX.m_dPos + user.m_nScrLeft;
        // Heights 16, 24 and 32 give frame 0, 1 and 2. In frame 2 the blade's right edge is
        // expected 8 pixels right of the user's left side.
        int shown = (blade.m_nSpriteH - 16) / 8;
        EXPECT_NEAR(blade.m_dX + blade.m_nSpriteW, userLeft + 4 * shown, 1);
        // A height is noted only when it changes, so the list gives the order of the frames
        // however many updates each one lasts.
        if (heights.empty() || heights.back() != blade.m_nSpriteH) heights.push_back(blade.m_nSpriteH);
        field.world.Frame();
    }
    EXPECT_TRUE(field.world.play.m_lShots.empty()) << "gone after its last frame";
    EXPECT_EQ(heights, (std::vector<int>{ 16, 24, 32 }));
}

TEST(CombatCommandsTest, ASwordGoesWithItsUser)
{
    SwordTypes types;
    // The sword would last for three frames of a tenth of a second, so it cannot have ended by
    // itself by the second update.
    Field field({ MakeFlow(TRIG_ALWAYS, { ShotCommand(CMD_SWORD, 3), MakeCommand(CMD_WAIT, 100) }) });
    field.world.Frame();
    ASSERT_EQ(field.world.play.m_lShots.size(), 1u);
    field.world.play.DeleteChara(*field.lpChara);
    // The sword is looked for only after another update, which is when it finds its user gone.
    field.world.Frame();
    EXPECT_TRUE(field.world.play.m_lShots.empty());
}

// A sword frame stands in front of its user, behind it (the blade turned away), above or below it,
// moved by the frame's offset; a user facing right mirrors the offset along each axis the frame
// turns over.
TEST(CombatCommandsTest, ASwordFrameStandsOnTheSideItsDirectionNames)
{
    // The values are written straight into m_nDirection, so their order must stay that of the
    // sword type's direction numbers.
    enum { FRONT, BACK, ABOVE, BELOW };
    const struct {
        const char* name;
        int direction, facing, flip;
        // The blade is 24 wide and 16 high. In front of a user facing left it starts at -24,
        // behind it at 32. Beside the user it is centred on the height, (32 - 16) / 2 = 8, and
        // above or below on the width, 16 - 12 = 4.
        int x, y;                               // the blade's top left from the user's sprite (32 x 32), unmoved
        // The frame's offset is 4, 2. It turns into -4, -2 only for a user facing right and a
        // frame that turns over on both axes; in the case without turning over it stays 4, 2.
        int dx, dy;                             // the offset as it moves the blade
        // The same as the user's facing except behind it, where the blade looks the other way.
        int bladeFacing;
    } cases[] = {
        { "in front, facing left", FRONT, 0, 1, -24, 8, 4, 2, 0 },
        { "in front, facing right", FRONT, 1, 1, 32, 8, -4, -2, 1 },
        { "in front, facing right, not turned over", FRONT, 1, 0, 32, 8, 4, 2, 1 },
        { "behind, facing left", BACK, 0, 1, 32, 8, 4, 2, 1 },
        { "behind, facing right", BACK, 1, 1, -24, 8, -4, -2, 0 },
        { "above, facing left", ABOVE, 0, 1, 16 - 12, -16, 4, 2, 0 },
        { "above, facing right", ABOVE, 1, 1, 16 - 12, -16, -4, -2, 1 },
        { "below, facing left", BELOW, 0, 1, 16 - 12, 32, 4, 2, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the changes to the first frame below are undone before the
        // next one.
        SwordTypes types;
        cEdSwordPos& frame = g_Database.m_vSwordType[0].m_vPos[0];
        frame.m_nDirection = c.direction;
        frame.m_nX = 4;
        frame.m_nY = 2;
        frame.m_bFlipX = frame.m_bFlipY = c.flip;
        frame.m_nHeight = 16;
        // Keeps the first frame showing during the single update of this test, so the other two
        // never come into it.
        frame.m_nTime = 5;
        cEdCommand sword = ShotCommand(CMD_SWORD, 3);
        sword.m_spShot->m_bPierceBlock = 1;     // below its user it lies in the floor
        Field field({ MakeFlow(TRIG_ALWAYS, { sword, MakeCommand(CMD_WAIT, 100) }) });
        cComChara& user = *field.lpChara;
        // Set between building the field and the first update, because the sword is placed when
        // the flow runs in that update.
        user.m_nFacing = c.facing;
        field.world.Frame();
        ASSERT_EQ(field.world.play.m_lShots.size(), 1u);
        const cShot& blade = field.world.play.m_lShots.front();
        double left = field.world.play.m_ScrollX.m_dPos + user.m_nScrLeft;
        double top = field.world.play.m_ScrollY.m_dPos + user.m_nScrTop;
        // Compared exactly, with the blade's place and its moved offset added to the user's
        // sprite: facing left with the sword in front, 24 pixels to the left and 4 back to the
        // right.
        EXPECT_EQ(blade.m_dX, left + c.x + c.dx);
        EXPECT_EQ(blade.m_dY, top + c.y + c.dy);
        EXPECT_EQ(blade.m_nFacing, c.bladeFacing);
    }
}

TEST(CombatCommandsTest, SummonsPlaceItemsAndBlocks)
{
    // The play keeps only a pointer to this stage, so it is declared outside the loop and outlives
    // every Field.
    cPlayStage stage = SummonedEntries();

    struct Case {
        const char* name;
        int kind;
        int formation;
        int direction;
    } cases[] = {
        { "an item in front of the user", CMD_SUMMON_ITEM, 0, 0 },
        { "a block above the user", CMD_SUMMON_BLOCK, 0, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEdCommand summon = ShotCommand(c.kind);
        summon.m_spShot->m_nFormation = (uint8_t)c.formation;
        summon.m_spShot->m_nDirection = (uint8_t)c.direction;
        // Palette 1 is the stage's own, which is looked up through m_lpPlaced.
        summon.m_spShot->m_nSummonPalette = 1;
        summon.m_spShot->m_nSummonNo = 0;
        Field field({ MakeFlow(TRIG_ALWAYS, { summon, MakeCommand(CMD_WAIT, 100) }) });
        // Has to be set before the first update, in which the flow already runs the summon.
        field.world.play.m_lpPlaced = &stage;
        cComChara& user = *field.lpChara;
        // The user's centre is taken before the update, so the expected place does not depend on
        // what the update does to the user.
        double cx = user.m_dX + user.m_nBoxW / 2.0, cy = user.m_dY + user.m_nBoxH / 2.0;
        field.world.Frame();
        switch (c.kind) {
        case CMD_SUMMON_ITEM: {
            ASSERT_EQ(field.world.play.m_lItems.size(), 1u);
            const cItem& item = field.world.play.m_lItems.front();
            // The item's right edge may pass the user's left side by less than one pixel and must
            // be less than 40 pixels away from it, so it stands directly in front.
            EXPECT_LT(item.m_dRight, user.m_dX + 1);
            EXPECT_GT(item.m_dRight, user.m_dX - 40);
            break;
        }
        default: {
            // Shifting a whole pixel by CELL_SHIFT gives its cell, and one row less is the cell
            // above the user.
            int column = (int)cx >> CELL_SHIFT, row = ((int)cy >> CELL_SHIFT) - 1;
            EXPECT_NE(field.world.play.CellAt(field.world.play.CellIndex(column, row)).HitKind(0), 0);
            break;
        }
        }
    }
}

TEST(CombatCommandsTest, ABlockSummonThatRemovesEmptiesTheCellSoThatItsUserFallsThrough)
{
    // A character standing on the floor summons below itself with ブロックを消す, or with the
    // toggle on the floor's block: the cell is empty, as a cell without a block is at the start
    // (nothing drawn, nothing hit), and the character falls through the hole.
    cPlayStage stage = SummonedEntries();
    // Type 1 removes the block. Type 2 toggles, which on a cell that has a block empties it too,
    // so both must end the same way.
    for (int type : { 1, 2 }) {
        SCOPED_TRACE(type == 1 ? "remove" : "toggle");
        cEdCommand summon = ShotCommand(CMD_SUMMON_BLOCK);
        summon.m_spShot->m_nDirection = 7;      // below the user
        summon.m_spShot->m_nSummonPalette = 1;
        summon.m_spShot->m_nSummonNo = 0;
        summon.m_spShot->m_nSummonType = (uint8_t)type;
        // The wait lasts longer than the 31 updates here, so the summon runs once. A second toggle
        // would act on the cell it has just emptied.
        Field field({ MakeFlow(TRIG_ALWAYS, { summon, MakeCommand(CMD_WAIT, 1000) }) });
        field.world.play.m_lpPlaced = &stage;
        cComChara& user = *field.lpChara;
        double top = user.m_dY;
        // m_dBottom still lies in the user's own cell, so the floor is one row further down.
        int column = (int)(user.m_dX + user.m_nBoxW / 2.0) >> CELL_SHIFT, row = ((int)user.m_dBottom >> CELL_SHIFT) + 1;
        // A reference to the cell itself, taken before the summon, so the checks after the update
        // read its changed state.
        cMapCell& floor = field.world.play.CellAt(field.world.play.CellIndex(column, row));
        // Makes sure that the user stands on something solid first; otherwise the empty cell
        // afterwards would prove nothing.
        ASSERT_NE(floor.HitKind(user.m_nSide), 0);
        field.world.Frame();
        EXPECT_EQ(field.world.play.BlockOf(floor).m_nGraphic, 0);
        // What a cell hits is asked per side, so it has to be empty for both.
        for (int side : { 0, 1 }) EXPECT_EQ(floor.HitKind(side), 0) << "side " << side;
        field.world.Frames(30);
        // A drop of more than 32 pixels is more than a whole cell, so the user has really passed
        // through the floor's row.
        EXPECT_GT(user.m_dY, top + 32) << "fell through the hole";
    }
}

TEST(CombatCommandsTest, AnItemsFlowChangeAddsReplacesAndRemovesFlows)
{
    // Gives each flow an ID to be named by and a trigger of its own, by which the result is read.
    auto flowWithId = [](int id, int trigger) {
        cEdFlow flow = MakeFlow(trigger, { MakeCommand(CMD_WAIT, 1) });
        flow.m_nId = (uint8_t)id;
        return flow;
    };
    struct Case {
        const char* name;
        // Operation 0 appends, 1 replaces and 2 removes. An ID of 0 names all flows when removing.
        int operation, id;
        // The order counts: replacing ID 2 puts the new flow second, where the old one was, while
        // an ID that is not found puts it last.
        std::vector<int> triggers;          // of the flows after the change, in order
    } cases[] = {
        { "追加 appends", 0, 0, { TRIG_DAMAGE, TRIG_IMPACT, TRIG_DEATH, TRIG_ITEM_HIT } },
        { "変更 takes the place of the ID's flows", 1, 2, { TRIG_DAMAGE, TRIG_ITEM_HIT, TRIG_DEATH } },
        { "変更 of an ID that no flow has appends", 1, 9, { TRIG_DAMAGE, TRIG_IMPACT, TRIG_DEATH, TRIG_ITEM_HIT } },
        { "削除 removes the ID's flows", 2, 2, { TRIG_DAMAGE, TRIG_DEATH } },
        { "削除 of - removes every flow", 2, 0, {} },
        { "a change no choice names leaves the flows", 3, 2, { TRIG_DAMAGE, TRIG_IMPACT, TRIG_DEATH } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field field({ flowWithId(1, TRIG_DAMAGE), flowWithId(2, TRIG_IMPACT), flowWithId(3, TRIG_DEATH) });
        cEdCommand change = ItemEffect(ITEM_CMD_CHANGE_FLOW, { c.operation, c.id });
        // The new flow is the only one with TRIG_ITEM_HIT, so that trigger in the result marks
        // where it went. The removing cases carry it as well and must not add it.
        change.m_vFlow.push_back(flowWithId(4, TRIG_ITEM_HIT));
        cVector<cEdCommand> effects;
        effects.push_back(change);
        // Taken outside the character's own flows, so the change is done when the call returns and
        // no update is needed.
        field.world.play.TakeItem(*field.lpChara, effects);
        std::vector<int> triggers;
        for (const cFlow& flow : field.lpChara->m_vFlows) triggers.push_back(flow.Trigger());
        EXPECT_EQ(triggers, c.triggers);
    }
}

TEST(CombatCommandsTest, AFlowChangeTakenDuringThePlayersOwnFlowsWaitsForTheirEnd)
{
    Field field({});
    cPlayer& player = *field.lpPlayer;
    cEdCommand change = ItemEffect(ITEM_CMD_CHANGE_FLOW, { 0, 0 });
    change.m_vFlow.push_back(MakeFlow(TRIG_DEATH));
    cVector<cEdCommand> effects;
    effects.push_back(change);
    // Counted instead of taken as zero, so the test does not depend on flows the player may have
    // already.
    int before = player.m_vFlows.Count();
    field.world.play.m_lpCurChara = &player;                // as while its own flows run
    field.world.play.TakeItem(player, effects);
    EXPECT_EQ(player.m_vFlows.Count(), before);
    // The change waits in a list of its own, so the flows being run are not altered under the loop
    // that goes through them.
    EXPECT_EQ(player.m_vPendingFlowChanges.Count(), 1);
    field.world.Frame();
    EXPECT_EQ(player.m_vFlows.Count(), before + 1);
    // The waiting list must be empty afterwards, or the same change would be made again in the
    // next update.
    EXPECT_EQ(player.m_vPendingFlowChanges.Count(), 0);
}

TEST(CombatCommandsTest, ASummonedCharacterAppearsAndActs)
{
    cPlayStage stage;
    stage.SetDefaultSettings();
    stage.m_nWidth = 30;
    cEdChara summoned = MakeChara(0, 0);
    // A faction unlike the default of the summoner, so the checks show that the child keeps the
    // one from its palette entry.
    summoned.m_nSide = 2;
    summoned.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeMove(CMD_MOVE_STRAIGHT, 2, 20, 100) }));
    stage.m_vCharas.push_back(summoned);

    cEdCommand summon = ShotCommand(CMD_SUMMON_CHARA);
    summon.m_spShot->m_nSummonPalette = 1;
    summon.m_spShot->m_nSummonNo = 1;     // after the palette's empty entry
    Field field({ MakeFlow(TRIG_ALWAYS, { summon, MakeCommand(CMD_WAIT, 100) }) });
    field.world.play.m_lpPlaced = &stage;
    field.world.Frame();
    // The summoner and its child; the new character is the last in the list.
    ASSERT_EQ(field.world.play.m_lCharas.size(), 2u);
    cComChara& child = field.world.play.m_lCharas.back();
    EXPECT_EQ(child.m_nSide, 2);
    EXPECT_LT(child.m_dX, field.lpChara->m_dX) << "in front of a summoner facing left";
    // Characters are also listed by faction, apart from m_lCharas. A summoned one has to be
    // entered there too.
    const cVector<cChara*>& faction = field.world.play.m_vFactionCharas.At(2);
    EXPECT_NE(std::find(faction.begin(), faction.end(), &child), faction.end());
    double x = child.m_dX;
    // The child has a position right after the summon, but it takes further updates for its own
    // flow to move it.
    field.world.Frames(5);
    EXPECT_TRUE(child.m_bActive);
    EXPECT_LT(child.m_dX, x) << "its own flows move it";
}

// A character summoned to a place beyond the field does not appear: it is not pulled back onto the
// field's edge.
TEST(CombatCommandsTest, ACharacterSummonedBeyondTheFieldDoesNotAppear)
{
    Field field({});
    cStagePlay& play = field.world.play;
    // Sizes in pixels over the whole field with its margin, so a place just past either one is
    // outside.
    int width = play.m_ScrollX.FieldSize(), height = play.m_ScrollY.FieldSize();
    struct Case {
        const char* name;
        int x, y;
        bool appears;
    } cases[] = {
        { "in the field's margin", 100, 100, true },
        { "left of the field", -100, 100, false },
        { "right of the field", width + 50, 100, false },
        { "above the field", 100, -200, false },
        { "below the field", 100, height + 10, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each case, since a character that did appear stays in the list for the
        // next ones.
        size_t before = play.m_lCharas.size();
        play.SummonCharaAt(c.x, c.y, 1, 0, cEdShot(), MakeChara(0, 0));
        EXPECT_EQ(play.m_lCharas.size(), before + (c.appears ? 1 : 0));
    }
}

TEST(CombatCommandsTest, AnItemGotByACommandClearsTheStage)
{
    cPlayStage stage;
    stage.SetDefaultSettings();
    cEdItem goal;
    goal.m_nGraphic = 1;
    // Inside an item, commands count from ITEM_CMD_KIND_OFFSET, so the offset comes off the
    // general number to name the same command.
    goal.m_vCommand.push_back(ItemEffect(CMD_STAGE_CLEAR - ITEM_CMD_KIND_OFFSET, {}));
    stage.m_vItems.push_back(goal);
    cEdCommand get = MakeCommand(CMD_GET_ITEM);
    get.m_vParam.At(0) = 1;         // the stage's palette
    get.m_vParam.At(1) = 1;         // after the palette's empty entry
    struct Case {
        const char* name;
        bool byPlayer;
    } cases[] = { { "run by a computer character", false }, { "run by the player", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field field({});
        field.world.play.m_lpPlaced = &stage;
        // The player and the computer character are of different classes. The cast gives both
        // branches the common base, so one reference can stand for either.
        cChara& runner = c.byPlayer ? static_cast<cChara&>(*field.lpPlayer) : *field.lpChara;
        cVector<cEdFlow> flows = OneFlow(MakeFlow(TRIG_ALWAYS, { get, MakeCommand(CMD_WAIT, 100) }));
        // The flow is given to the runner after the world is finished, because Field takes flows
        // only for its computer character.
        runner.BuildFlows(flows, runner.m_Def.m_bFaceRight, 1, -1);
        // The clearing travels from the item's command through the flow to the result of the
        // update, whoever ran it.
        EXPECT_EQ(field.world.Frames(3), FRAME_CLEARED);
    }
}

// A block summoned onto a character: with the summon's fail option for its kind the cell keeps what
// it had; otherwise the block is placed and the character is spared the crush for two updates.
TEST(CombatCommandsTest, ABlockSummonedOntoACharacterFailsOrSparesIt)
{
    cEdBlock wall;
    wall.m_nGraphic = 2;
    wall.m_nBlockType = 1;
    struct Case {
        const char* name;
        bool onPlayer, failOnPlayer, failOnEnemy;
        bool placed;
    } cases[] = {
        { "onto the player", true, false, false, true },
        { "onto the player, failing on the player", true, true, false, false },
        { "onto the player, failing on enemies", true, false, true, true },
        { "onto an enemy", false, false, false, true },
        { "onto an enemy, failing on enemies", false, false, true, false },
        { "onto an enemy, failing on the player", false, true, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field field({});
        cStagePlay& play = field.world.play;
        // No whole frame runs in this test, so the activity of the characters is brought up to
        // date by hand before the summon looks for them.
        play.UpdateActiveObjects();
        cChara& victim = c.onPlayer ? static_cast<cChara&>(*field.lpPlayer) : *field.lpChara;
        // Starts from 0, so the 2 found at the end can only come from the summon.
        victim.m_nFlightChange = 0;
        // Four pixels in from the top left is safely inside the cell where the character's box
        // begins.
        int column = (int)(victim.m_dX + 4) >> CELL_SHIFT, row = (int)(victim.m_dY + 4) >> CELL_SHIFT;
        // A passable block there before.
        cEdBlock& before = field.world.AddBlock(column - FIELD_MARGIN_CELLS, row - FIELD_MARGIN_CELLS, 0);
        before.m_nGraphic = 5;
        // Placed again after its graphic was changed, so the cell shows graphic 5, which tells the
        // old block from the new wall with graphic 2.
        play.PlaceBlock(before);
        cEdShot params;
        params.m_bFailOnPlayer = c.failOnPlayer;
        params.m_bFailOnEnemy = c.failOnEnemy;
        // Half a cell left of and above the cell's corner: column 10 gives x 304 although the cell
        // begins at 320, and the block must still land in column 10.
        play.SummonBlockAt(column * 32 - 16, row * 32 - 16, params, wall);
        cMapCell& cell = play.CellAt(play.CellIndex(column, row));
        EXPECT_EQ(cell.HitKind(victim.m_nSide) != 0, c.placed);
        EXPECT_EQ(play.BlockOf(cell).m_nGraphic, c.placed ? 2 : 5);
        // Expected in every case of the table, including those where the summon fails and the cell
        // keeps its block.
        EXPECT_EQ(victim.m_nFlightChange, 2);
    }
}

// キャラ召喚 takes the faction its summon names, faces with its user or against it, may give no
// score, and lives for its 存在時間; an entry beyond the palette, or one not in use, summons nothing.
TEST(CombatCommandsTest, SummonedCharactersTakeTheirSummonsSettings)
{
    cPlayStage stage;
    stage.SetDefaultSettings();
    stage.m_nWidth = 30;
    cEdChara summoned = MakeChara(0, 0);
    summoned.m_nSide = 2;
    summoned.m_nScore = 50;
    stage.m_vCharas.push_back(summoned);
    cEdChara unused = summoned;
    // Graphic 0 marks a palette entry that is not in use.
    unused.m_nGraphic = 0;
    stage.m_vCharas.push_back(unused);
    struct Case {
        const char* name;
        // Entry 0 is the palette's empty one, so 1 is the character, 2 the unused entry and 3 lies
        // past the end. Faction mode 0 keeps the palette's faction, 1 takes the user's and 2 the
        // number given next to it.
        int no, factionMode, faction;
        bool reverse, noScore;
        int life;               // tenths of a second, 0: for ever
        int count, side, facing, score;
    } cases[] = {
        { "the palette's faction", 1, 0, 0, false, false, 0, 1, 2, 0, 50 },
        { "the user's faction", 1, 1, 0, false, false, 0, 1, 1, 0, 50 },
        { "faction 5", 1, 2, 5, false, false, 0, 1, 5, 0, 50 },
        { "facing against its user", 1, 0, 0, true, false, 0, 1, 2, 1, 50 },
        { "no score", 1, 0, 0, false, true, 0, 1, 2, 0, 0 },
        { "for half a second", 1, 0, 0, false, false, 5, 1, 2, 0, 50 },
        { "an entry not in use", 2, 0, 0, false, false, 0, 0, 0, 0, 0 },
        { "an entry beyond the palette", 3, 0, 0, false, false, 0, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field field({});
        field.world.play.m_lpPlaced = &stage;
        cComChara& user = *field.lpChara;
        // The user's faction is written into its definition, which is where the summon with
        // faction mode 1 takes it from.
        user.m_Def.m_nSide = 1;
        cEdShot def;
        def.m_nCount = 1;
        def.m_nSummonPalette = 1;
        def.m_nSummonNo = (int16_t)c.no;
        def.m_nFactionMode = (uint8_t)c.factionMode;
        def.m_nFaction = (uint8_t)c.faction;
        def.m_bReverseDir = c.reverse;
        def.m_bNoScore = c.noScore;
        // The lifetime counts only with this flag set; a life of 0 leaves it off and the character
        // stays.
        def.m_bRange = c.life > 0;
        def.m_nRange = (int16_t)c.life;
        // Called directly instead of through a flow, so exactly one summon happens and the later
        // updates add no more.
        FireSummons(user, CMD_SUMMON_CHARA, def);
        ASSERT_EQ(field.world.play.m_lCharas.size(), 1u + c.count);
        // Without a child the last character in the list is the user itself, and the checks below
        // would read the wrong one.
        if (!c.count) continue;
        cComChara& child = field.world.play.m_lCharas.back();
        EXPECT_EQ(child.m_nSide, c.side);
        // The user faces left, 0, and so does the child; only the reversed case gives 1.
        EXPECT_EQ(child.m_nFacing, c.facing);
        EXPECT_EQ(child.m_Def.m_nScore, c.score);
        field.world.Frames(40);
        // Five tenths of a second are 30 updates, so after 40 the child with a lifetime has gone
        // and only the user is left. Without one, both remain.
        EXPECT_EQ(field.world.play.m_lCharas.size(), c.life ? 1u : 2u);
    }
    // The stage's palette of a world without a placed stage is empty.
    Field field({});
    // The entry number 1 would be valid in the stage above, but this Field is given no placed
    // stage, so each kind of summon has to cope with having no entry.
    cEdShot def;
    def.m_nCount = 1;
    def.m_nSummonPalette = 1;
    def.m_nSummonNo = 1;
    FireSummons(*field.lpChara, CMD_SUMMON_CHARA, def);
    FireSummons(*field.lpChara, CMD_SUMMON_ITEM, def);
    FireSummons(*field.lpChara, CMD_SUMMON_BLOCK, def);
    EXPECT_EQ(field.world.play.m_lCharas.size(), 1u);
    EXPECT_TRUE(field.world.play.m_lItems.empty());
}

// アイテム召喚: an item summoned beyond the field does not appear; one with a 存在時間 goes when it
// is over.
TEST(CombatCommandsTest, SummonedItemsStayInTheFieldAndLiveTheirTime)
{
    Field field({});
    cStagePlay& play = field.world.play;
    cEdItem coin;
    coin.m_nGraphic = 1;
    cEdShot params;
    play.SummonItemAt(-200, 100, params, coin);
    // Ten pixels below the field's lower edge, with x inside, so the height alone rules the item
    // out.
    play.SummonItemAt(100, play.m_ScrollY.FieldSize() + 10, params, coin);
    EXPECT_TRUE(play.m_lItems.empty());
    // Set only now: the two items above fail because of their place and not because of a lifetime.
    params.m_bRange = 1;
    params.m_nRange = 5;                        // half a second
    play.SummonItemAt(400, 400, params, coin);
    ASSERT_EQ(play.m_lItems.size(), 1u);
    // Half a second is 30 updates, so the item is still there after 25 and gone after 35.
    field.world.Frames(25);
    EXPECT_EQ(play.m_lItems.size(), 1u);
    field.world.Frames(10);
    EXPECT_TRUE(play.m_lItems.empty());
}
