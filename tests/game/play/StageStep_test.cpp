// The frame and the sub-step of play in the rules' order: what takes part is decided before any
// life runs out, the items' lives count down before the characters act, and the block item under
// the player is given after the shots moved and the vanish areas were tested; the frame counts the
// time limit and ends in a miss when it runs out.
#include "tests/game/play/PlayWorld.h"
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
    cVector<cEdItem> paletteItems(1);
    paletteItems[0].m_nGraphic = 1;
    paletteItems[0].m_nSound = 9;
    cPaletteLists common;
    common.lpItems = &paletteItems;
    SetCheckPalettes(common, cPaletteLists());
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
    ClearCheckPalettes();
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
