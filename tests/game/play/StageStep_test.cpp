// The frame and the sub-step of play in the rules' order: what takes part is decided before any
// life runs out, the items' lives count down before the characters act, and the block item under
// the player is given after the shots moved and the vanish areas were tested; the frame counts the
// time limit and ends in a miss when it runs out. A character killed before the start dies as any
// other; a block's item is the one under the player's feet.
#include "tests/game/play/PlayWorld.h"
#include "game/data/PlayData.h"
#include "game/play/Shot.h"
#include "model/CommandTable.h"
#include "model/ProjectRefs.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {
// The player standing on a floor, ready for what a test puts under its feet.
struct StandingPlayer {
    StandingPlayer()
    {
        world.AddFloor(10, 0, 19);
        floor = &world.blocks[5];
        player = &world.AddPlayer(MakeChara(5, 9, 0));
        world.Finish();
        world.Frames(10);
    }
    // An item at the field's left edge, which is outside every vanish area.
    cItem& ItemAtTheEdge()
    {
        cItem item;
        item.SetupTemporary(cEdItem());
        item.m_dX = 0;
        item.ClampX(2);
        world.play.m_lItems.push_back(item);
        return world.play.m_lItems.back();
    }
    PlayWorld world;
    cEdBlock* floor;
    cPlayer*  player;
};

// The common palette of the play's lookups holds one item, whose giving plays database sound 9.
struct SoundingItemPalette {
    SoundingItemPalette()
    {
        items[0].m_nGraphic = 1;
        items[0].m_nSound = 9;
        cPaletteLists common;
        common.lpItems = &items;
        SetCheckPalettes(common, cPaletteLists());
    }
    ~SoundingItemPalette() { ClearCheckPalettes(); }
    cVector<cEdItem> items = cVector<cEdItem>(1);
};
} // namespace

TEST(StageStepTest, AGroupActsInTheSubStepInWhichTheLifeOfItsMemberInRangeRunsOut)
{
    PlayWorld world(60, 40);
    world.AddPlayer(MakeChara(2, 2, 0));
    auto groupMember = [&](int x, int y) -> cComChara& {
        cEdChara def = MakeChara(x, y);
        def.m_nActRange = ACT_ON_SCREEN;
        def.m_nFly = 1;
        def.m_bGroup = 1;
        def.m_nGroup = 1;
        return world.AddChara(def);
    };
    cComChara& inRange = groupMember(5, 5);
    cComChara& away = groupMember(40, 30);
    world.Finish();
    ASSERT_TRUE(away.m_bActing);
    inRange.m_nLife = 0;
    world.play.BeginFrame();
    world.play.RunSubStep(0);
    EXPECT_EQ(world.play.m_lCharas.size(), 1u);     // its life ran out in this sub-step
    EXPECT_TRUE(away.m_bActing);                    // but it took part first, and its group acts
    world.play.RunSubStep(1);
    EXPECT_FALSE(away.m_bActing);
}

// A character whose life runs out still stands for the appearance tests of that sub-step: one
// that appears while its target faces right sees it then, and finds no target in the next.
TEST(StageStepTest, ACharacterWhoseLifeRunsOutCountsForTheAppearanceTestsOfItsLastSubStep)
{
    PlayWorld world(60, 40);
    world.AddPlayer(MakeChara(2, 2, 0));
    cEdChara leavingDef = MakeChara(5, 5);
    leavingDef.m_nFly = 1;
    cComChara& leaving = world.AddChara(leavingDef);
    cEdChara watcherDef = MakeChara(8, 5);
    watcherDef.m_nFly = 1;
    cEdCondition targetFacesRight = {};
    targetFacesRight.m_cKind = COND_STATE;
    targetFacesRight.m_cSubject = 1;
    targetFacesRight.m_cStatus = 1;
    watcherDef.m_vCondition.push_back(targetFacesRight);
    cComChara& watcher = world.AddChara(watcherDef);
    world.Finish();
    leaving.m_nFacing = 1;
    watcher.m_lpTarget = &leaving;
    leaving.m_vTargetedBy.push_back(&watcher);
    leaving.m_nLife = 0;
    world.play.BeginFrame();
    world.play.RunSubStep(0);
    EXPECT_EQ(world.play.m_lCharas.size(), 1u);
    EXPECT_TRUE(watcher.m_bActive);
    EXPECT_EQ(watcher.m_lpTarget, nullptr);
    world.play.RunSubStep(1);
    EXPECT_FALSE(watcher.m_bActive);
}

TEST(StageStepTest, ItemLivesCountDownBeforeTheCharactersAct)
{
    StandingPlayer s;
    cEdChara def = MakeChara(8, 10);                // inside the floor, dying on blocks
    def.m_nFly = 3;
    s.world.AddChara(def);
    s.world.play.BuildFactionLists();
    cItem& item = s.ItemAtTheEdge();
    item.m_dX = 200;                                // not at the edge: only its life ends it
    item.ClampX(2);
    item.m_nLife = 0;
    int itemsAtTheDeath = -1;
    s.world.play.fnOnSound = [&](int n) {
        if (n == SE_CHARA_DEATH && itemsAtTheDeath < 0) itemsAtTheDeath = (int)s.world.play.m_lItems.size();
    };
    s.world.Frame();
    EXPECT_EQ(itemsAtTheDeath, 0);
}

TEST(StageStepTest, TheBlockItemIsGivenAfterTheShotsAndTheVanishAreas)
{
    StandingPlayer s;
    SoundingItemPalette palette;
    s.floor->m_nItemPalette = PALETTE_COMMON;
    s.floor->m_nItemIndex = 0;
    s.world.play.m_bAutoVanish[VANISH_ITEM] = 1;
    s.ItemAtTheEdge();
    s.world.play.m_lShots.emplace_back();
    cShot& shot = s.world.play.m_lShots.back();
    shot.m_dX = 0;                                  // at the field's edge
    shot.m_dY = 400;
    s.world.play.m_vShotFactions[0].push_back(&shot);
    int shots = -1, items = -1;
    s.world.play.fnOnSound = [&](int n) {
        if (n != cTestStagePlay::SYSTEM_SOUND_SLOTS + 9 || shots >= 0) return;
        shots = (int)s.world.play.m_lShots.size();
        items = (int)s.world.play.m_lItems.size();
    };
    s.world.Frame();
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(items, 0);
    EXPECT_TRUE(s.world.play.m_vShotFactions[0].empty());
}

TEST(StageStepTest, TheTimeLimitCountsSecondsAndItsEndIsAMiss)
{
    StandingPlayer s;
    s.world.play.m_bNoTimeLimit = 0;
    s.world.play.m_nRemainingTime = 2;
    s.world.play.m_nTimeTick = 0;
    int frames = 0;
    FrameResult result = FRAME_GOES_ON;
    while (result == FRAME_GOES_ON && frames < 200) {
        result = s.world.Frame();
        ++frames;
        if (frames == 60) {
            EXPECT_EQ(s.world.play.m_nRemainingTime, 1);
        }
    }
    EXPECT_EQ(result, FRAME_MISSED);
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(s.world.play.m_nRemainingTime, 0);
    EXPECT_EQ(std::count(s.world.play.vSystemSounds.begin(), s.world.play.vSystemSounds.end(), SE_MISS), 1);
    EXPECT_EQ(s.world.play.m_nPlayFrames, 130);
    EXPECT_EQ(s.world.play.m_nPlayTime, 130 * 100 / 60);
}

// The hero's death sound plays once however the hero dies in a sub-step: by a shot, by an item it
// touches, by the item of the block it stands on.
TEST(StageStepTest, TheHerosDeathSoundsOnceHoweverItComes)
{
    cEdCommand takeHP;                                      // an item effect: the taker's HP := 0
    takeHP.m_nSet = COMMAND_SET_ITEM;
    takeHP.m_nKind = CMD_STATUS - ITEM_CMD_KIND_OFFSET;
    takeHP.m_vParam.Reset(GetCommandRow(COMMAND_SET_ITEM, takeHP.m_nKind).nParams);
    takeHP.m_vParam.At(4) = 1;
    SoundingItemPalette palette;
    palette.items[0].m_vCommand.push_back(takeHP);
    enum Cause { SHOT, TOUCHED_ITEM, BLOCK_ITEM };
    const char* const names[] = { "a shot", "an item touched", "the item of the block stood on" };
    for (Cause cause : { SHOT, TOUCHED_ITEM, BLOCK_ITEM }) {
        SCOPED_TRACE(names[cause]);
        StandingPlayer s;
        cTestStagePlay& play = s.world.play;
        if (cause == SHOT) {
            cEdShot def;
            def.m_bSameFaction = 0;
            def.m_nFaction = (uint8_t)((s.player->m_nSide + 1) % FACTION_COUNT);
            def.m_nPower = 999;
            def.m_nGraphicNo = 1;
            cFireSpec spec;
            spec.nX = (int)s.player->m_dX;
            spec.nY = (int)s.player->m_dY;
            play.m_lShots.emplace_back();
            cShot& shot = play.m_lShots.back();
            shot.Setup(play.m_nShotIdCounter++, *s.player, 0, def, spec);
            play.m_vShotFactions.At(def.m_nFaction).push_back(&shot);
        } else if (cause == TOUCHED_ITEM) {
            cItem item;
            item.SetupTemporary(palette.items[0]);
            item.SetMapPosition(5, 9);
            play.m_lItems.push_back(item);
        } else {
            s.floor->m_nItemPalette = PALETTE_COMMON;
            s.floor->m_nItemIndex = 0;
        }
        play.vSystemSounds.clear();
        EXPECT_EQ(s.world.Frame(), FRAME_MISSED);
        EXPECT_EQ(std::count(play.vSystemSounds.begin(), play.vSystemSounds.end(), SE_MISS), 1);
    }
}

TEST(StageStepTest, ACharacterKilledByAFlowBeforeTheStartDiesAsAnyOther)
{
    // Flows before the start make one character vanish and take the HP of another: both are gone
    // before the first frame, and only the one killed counts: its score, its death flows, the item
    // it held given to the player. A death that clears the stage ends the first frame as cleared.
    cEdCommand takeHP = MakeCommand(CMD_STATUS, 0, true);  // ステータスの操作: own HP := 0
    takeHP.m_vParam.At(4) = 1;
    takeHP.m_vParam.At(7) = 0;
    cEdCommand vanish = MakeCommand(CMD_STATUS2, 0, true); // own flag 0 (消滅) := 1
    vanish.m_vParam.At(2) = 1;
    cEdCommand clearing;                                    // an item effect: ステージクリア
    clearing.m_nSet = COMMAND_SET_ITEM;
    clearing.m_nKind = CMD_STAGE_CLEAR - ITEM_CMD_KIND_OFFSET;
    clearing.m_vParam.Reset(GetCommandRow(COMMAND_SET_ITEM, clearing.m_nKind).nParams);
    cEdItem goal;
    goal.m_nGraphic = 1;
    goal.m_vCommand.push_back(clearing);
    struct Case {
        const char* name;
        bool        deathFlowClears, holdsGoal;
        FrameResult first;
    } cases[] = {
        { "no more", false, false, FRAME_GOES_ON },
        { "its death flow clears the stage", true, false, FRAME_CLEARED },
        { "the item it held clears the stage", false, true, FRAME_CLEARED },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld world(40, 15);
        world.AddFloor(10, 0, 39);
        cPlayer& player = world.AddPlayer(MakeChara(2, 9, 0));
        cEdChara vanishing = MakeChara(6, 9);
        vanishing.m_nScore = 10;
        vanishing.m_vFlow.push_back(MakeFlow(TRIG_BEFORE_START, { vanish }));
        world.AddChara(vanishing);
        cEdChara killed = MakeChara(8, 9);
        killed.m_nScore = 100;
        killed.m_vFlow.push_back(MakeFlow(TRIG_BEFORE_START, { takeHP }));
        if (c.deathFlowClears) killed.m_vFlow.push_back(MakeFlow(TRIG_DEATH, { MakeCommand(CMD_STAGE_CLEAR) }));
        cItem held;                         // an item is made in a stage in play
        held.Setup(0, goal, 1);
        world.AddChara(killed, c.holdsGoal ? &held : nullptr);
        cComChara& kept = world.AddChara(MakeChara(10, 9));
        g_PlayData.m_nScore = 0;
        world.Finish();
        ASSERT_EQ(world.play.m_lCharas.size(), 1u);
        EXPECT_EQ(&world.play.m_lCharas.front(), &kept);
        // Nothing is left of the two to be hit: their faction holds the player and the one kept.
        EXPECT_EQ(world.play.m_vFactionCharas[kept.m_nSide], (cVector<cChara*>{ &player, &kept }));
        EXPECT_EQ(g_PlayData.m_nScore, 100);
        EXPECT_EQ(world.Frame(), c.first);
    }
}

TEST(StageStepTest, ABlockItemIsGivenAsThePlayerStandsOnItsCellNotAsItLeaves)
{
    // The item of a block is the one of the cell under the player's feet: given as the player
    // steps onto the cell, and again once a second has passed while it stands there (with the
    // first sub-step after that in which its feet touch the floor: standing, they reach it in
    // some sub-steps only). Leaving the cell gives nothing; it only ends the wait, so that the
    // next cell's item comes at once.
    SoundingItemPalette palette;
    const int itemColumns[] = { 6, 7, 12 };
    struct Case {
        const char*      name;
        bool             walks;
        int              frames;
        std::vector<int> columns;   // of the cell under the feet at each item given
    } cases[] = {
        { "walking right from column 2 to beyond column 12", true, 240, { 6, 7, 12 } },
        { "standing on column 6", false, 130, { 6, 6, 6 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayWorld world(40, 15);
        world.AddFloor(10, 0, 39);
        for (int column : itemColumns) {
            world.blocks[column].m_nItemPalette = PALETTE_COMMON;
            world.blocks[column].m_nItemIndex = 0;
        }
        cEdChara hero = MakeChara(c.walks ? 2 : 6, 9, 0);
        if (c.walks) hero.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { MakeMove(CMD_MOVE_STRAIGHT, 3, 20, 1) }));
        cPlayer& player = world.AddPlayer(hero);
        world.Finish();
        std::vector<int> columns, times;
        int frame = 0;
        world.play.fnOnSound = [&](int n) {
            if (n != cTestStagePlay::SYSTEM_SOUND_SLOTS + 9) return;
            ASSERT_NE(player.m_lpGroundCell, nullptr);
            int index = (int)(player.m_lpGroundCell - &world.play.CellAt(0));
            columns.push_back((index & ((1 << world.play.m_ScrollX.m_nShift) - 1)) - FIELD_MARGIN_CELLS);
            times.push_back(frame);
        };
        for (frame = 1; frame <= c.frames; ++frame) ASSERT_EQ(world.Frame(), FRAME_GOES_ON);
        EXPECT_EQ(columns, c.columns);
        if (c.walks) {
            EXPECT_GT((int)player.m_dX >> CELL_SHIFT, 12 + FIELD_MARGIN_CELLS) << "walked past the last item";
            continue;
        }
        ASSERT_EQ(times.size(), 3u);
        EXPECT_LE(times[0], 2) << "given on landing";
        for (size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], 60);
            EXPECT_LE(times[i] - times[i - 1], 61);
        }
    }
}
