// Computer characters: when they act (行動条件: range, group, once active), their collision
// rectangles, and block characters' rectangles at every size.
#include "tests/game/play/PlayWorld.h"
#include "model/CommandTable.h"
#include <gtest/gtest.h>

namespace {
// A stage 60 x 40 with the player at the top left, so the view shows cells 0 .. 19 x 0 .. 14.
struct ActStage {
    ActStage() : world(60, 40) { world.AddPlayer(MakeChara(2, 2, 0)); }
    // Tests hold several of the returned references while adding more characters, so a character
    // must stay at its address as the list grows. The default fly of 1 keeps the walker rules out;
    // the jump test passes 0 to get them.
    cComChara& Add(int x, int y, int range, int mode = 0, int group = -1, int fly = 1)
    {
        cEdChara def = MakeChara(x, y);
        def.m_nActRange = (uint8_t)range;
        def.m_nActMode = (uint8_t)mode;
        def.m_nFly = (uint8_t)fly;
        // Group 0 is a usable group. The default of -1 leaves both group fields as MakeChara set
        // them.
        if (group >= 0) {
            def.m_bGroup = 1;
            def.m_nGroup = (int16_t)group;
        }
        return world.AddChara(def);
    }
    PlayWorld world;
};
} // namespace

TEST(ComCharaTest, ActionRangesTestTheAxesTheyName)
{
    ActStage s;
    // Cell x 40 lies past the view's last column 19 and cell y 30 past its last row 14, so { 5, 30
    // } is out of view on y alone and { 40, 5 } on x alone.
    const struct { int x, y, range; bool acts; } cases[] = {
        { 5, 5, ACT_ON_SCREEN, true },    { 5, 30, ACT_ON_SCREEN, false },  { 40, 5, ACT_ON_SCREEN, false },
        { 5, 30, ACT_X_ON_SCREEN, true }, { 40, 5, ACT_X_ON_SCREEN, false },
        { 40, 5, ACT_Y_ON_SCREEN, true }, { 5, 30, ACT_Y_ON_SCREEN, false },
        { 40, 30, ACT_ANYWHERE, true },
    };
    std::vector<cComChara*> charas;
    // The pointers are gathered in the order of the cases, so index i names the same entry in
    // both.
    for (const auto& c : cases) charas.push_back(&s.Add(c.x, c.y, c.range));
    s.world.Finish();
    for (size_t i = 0; i < charas.size(); ++i) EXPECT_EQ(charas[i]->m_bActing != 0, cases[i].acts) << "case " << i;
}

TEST(ComCharaTest, OnceActiveKeepsActingAndGroupsActTogether)
{
    ActStage s;
    cComChara& once = s.Add(5, 5, ACT_ON_SCREEN, 1);
    cComChara& plain = s.Add(6, 5, ACT_ON_SCREEN, 0);
    cComChara& grouped = s.Add(7, 6, ACT_ON_SCREEN, 0, 4);
    cComChara& distant = s.Add(45, 30, ACT_ON_SCREEN, 0, 4);
    // Out of view like distant, but nobody else is in group 5, so it shows that only the own group
    // wakes a member.
    cComChara& other = s.Add(46, 30, ACT_ON_SCREEN, 0, 5);
    s.world.Finish();
    // At cell 45, 30 it is out of view itself and acts because grouped, of the same group 4, is in
    // view.
    EXPECT_TRUE(distant.m_bActing);
    EXPECT_FALSE(other.m_bActing);
    for (cComChara* lpChara : { &once, &plain, &grouped }) {
        // 2000 pixels are 62.5 cells of 32, so the character ends far to the right of the view.
        lpChara->m_dX += 2000;                  // distant off screen
        lpChara->ClampX(2);
    }
    // Only the activity update runs, not a whole frame, so no movement can bring the characters
    // back.
    s.world.play.UpdateActiveObjects();
    EXPECT_TRUE(once.m_bActing);
    EXPECT_FALSE(plain.m_bActing);
    // Its partner has left the view, and belonging to a group does not keep a mode 0 character
    // acting by itself.
    EXPECT_FALSE(distant.m_bActing);
}

TEST(ComCharaTest, AWalkerFinishesItsJumpOutOfRange)
{
    ActStage s;
    cComChara& walker = s.Add(5, 5, ACT_ON_SCREEN, 0, -1, 0);
    s.world.Finish();
    EXPECT_TRUE(walker.m_bActing);
    walker.m_dX += 2000;
    walker.ClampX(2);
    // The flag is set by hand, so no jump has to be run and only its effect on the activity is
    // tested.
    walker.m_bJumped = 1;
    s.world.play.UpdateActiveObjects();
    EXPECT_TRUE(walker.m_bActing);
    // The jump flag is cleared before the air flag is set, so each of the two has to hold the
    // walker active alone.
    walker.m_bJumped = 0;
    walker.m_bInAir = 1;                        // still falling after having acted
    s.world.play.UpdateActiveObjects();
    EXPECT_TRUE(walker.m_bActing);
    walker.m_bInAir = 0;
    // With both flags clear, the range decides again.
    s.world.play.UpdateActiveObjects();
    EXPECT_FALSE(walker.m_bActing);
}

TEST(ComCharaTest, AppearanceConditionsDecideActivity)
{
    ActStage s;
    // The condition has to be in the definition before the character is added, so this test does
    // not go through ActStage::Add.
    cEdChara def = MakeChara(5, 5);
    cEdCondition cond;
    cond.m_cKind = COND_STAGE_VAR;
    cond.m_sVar = 9;
    cond.m_nValue = 1;
    def.m_vCondition.push_back(cond);
    cComChara& c = s.world.AddChara(def);
    s.world.Finish();
    // The unmet condition is the cause, not the range: the same character at the same place acts
    // once the variable is 1.
    EXPECT_FALSE(c.m_bActive);
    EXPECT_FALSE(c.m_bActing);
    s.world.play.m_vStageVariables[9] = 1;
    s.world.play.UpdateActiveObjects();
    EXPECT_TRUE(c.m_bActive);
    EXPECT_TRUE(c.m_bActing);
}

TEST(ComCharaTest, CollisionRectanglesOfEnemiesAndBlockCharacters)
{
    ActStage s;
    const cEdStageSettings& st = s.world.settings;
    cEdChara def = MakeChara(5, 5);
    def.m_nFly = 0;
    cComChara& walker = s.world.AddChara(def);
    EXPECT_EQ(walker.m_nBoxW, st.m_nEnemyWalkBlockW);
    EXPECT_EQ(walker.m_nBoxH, st.m_nEnemyWalkBlockH);
    EXPECT_EQ(walker.m_Body.nW, st.m_nEnemyWalkCharaW);
    // The rectangle starts from the whole pixel of the position: at 100.7 with an offset of 3 its
    // left would be 103.
    EXPECT_DOUBLE_EQ(walker.m_Body.rc.dLeft, (int)walker.m_dX + walker.m_Body.nOffX);

    cEdChara blockDef = MakeChara(8, 5);
    blockDef.m_nBlock = 1;
    cComChara& block = s.world.AddChara(blockDef);
    EXPECT_EQ(block.m_nBoxW, 32);
    // At its normal size a block character has no body rectangle, only its box and the range
    // against shots.
    EXPECT_EQ(block.m_Body.nW, 0);
    EXPECT_EQ(block.m_ShotRect.nW, 32);
    // Changing the scale must recompute the rectangles: at factor 2 the 32 pixels become 64, and a
    // body rectangle appears.
    block.SetScale(2, 1);
    EXPECT_EQ(block.m_Body.nW, 64);
    EXPECT_EQ(block.m_Body.nH, 64);
    EXPECT_EQ(block.m_ShotRect.nW, 64);

    cEdChara bigDef = MakeChara(12, 5);
    bigDef.m_nGiant = 0;                        // read as 1
    EXPECT_EQ(s.world.AddChara(bigDef).SizeFactor(), 1);
}

TEST(ComCharaTest, ClonesArePlacedByTheirOffsetsAndThoseOutsideAreDropped)
{
    ActStage s;
    cEdChara def = MakeChara(5, 5);
    def.m_nClones = 2;
    def.m_nOffsetXPerClone = 40;
    def.m_bFaceRight = 1;
    def.m_bFlipOffsetX = 1;
    size_t before = s.world.play.m_lCharas.size();
    int id = s.world.play.m_nCharaIdCounter;
    s.world.AddChara(def);
    // Two clones come on top of the character itself, which makes three entries.
    ASSERT_EQ(s.world.play.m_lCharas.size(), before + 3);
    // New entries go to the end of the list, the character first and then its clones, so this is
    // the character itself.
    auto it = std::prev(s.world.play.m_lCharas.end(), 3);
    double x0 = it->m_dX;
    EXPECT_EQ(it->m_nId, id);
    // The iterator steps inside the check, so these lines depend on their order; the ID check
    // below reads the second clone.
    EXPECT_EQ((++it)->m_dX, x0 - 40);           // mirrored: placed facing right
    EXPECT_EQ((++it)->m_dX, x0 - 80);
    EXPECT_EQ(it->m_nId, id + 2);

    // From cell 0 the clones would stand 40 and 80 pixels to the left. Only the character itself
    // is added, and the counter moves by one, so a dropped clone uses up no ID.
    def.m_nX = 0;                               // the mirrored clones leave the stage
    s.world.AddChara(def);
    EXPECT_EQ(s.world.play.m_lCharas.size(), before + 4);
    EXPECT_EQ(s.world.play.m_nCharaIdCounter, id + 4);
}

TEST(ComCharaTest, ACharacterStandingOnAnItemCarriesIt)
{
    cPlayStage stage;
    stage.SetDefaultSettings();
    stage.m_vPlacedCharas.push_back(MakeChara(2, 2, 0));
    cEdChara carrier = MakeChara(5, 5);
    // Names entry 1 of the placed items, counted from 0, which is the one given graphic 9 below.
    carrier.m_nHoldItem = 1;
    stage.m_vPlacedCharas.push_back(carrier);
    stage.m_vPlacedCharas.push_back(MakeChara(7, 5));
    stage.m_vPlacedItems.resize(2);
    stage.m_vPlacedItems[1].m_nGraphic = 9;
    cTestStagePlay play;
    ASSERT_TRUE(play.SetupRun(stage));
    // Three characters are placed, but the first becomes the player and is not in this list.
    ASSERT_EQ(play.m_lCharas.size(), 2u);
    cComChara& first = play.m_lCharas.front();
    ASSERT_TRUE(first.HoldsItem());
    EXPECT_EQ(first.GetHeldItem()->m_Def.m_nGraphic, 9);
    EXPECT_EQ(play.m_nItemIdCounter, 1);
    EXPECT_FALSE(play.m_lCharas.back().HoldsItem());
    EXPECT_EQ(play.m_lCharas.back().GetHeldItem(), nullptr);
    cVector<int> taken;
    play.PlaceStageCharas(stage, 0, taken);
    // One flag per placed item: entry 1 is marked as carried, entry 0 is not.
    EXPECT_EQ(taken[1], 1);
    EXPECT_EQ(taken[0], 0);
}

TEST(ComCharaTest, SearchesFilterAndPreferTheFirstOfEqualDistance)
{
    ActStage s;
    cComChara& a = s.Add(8, 5, ACT_ANYWHERE);
    cComChara& b = s.Add(12, 5, ACT_ANYWHERE);
    cComChara& hidden = s.Add(60 - 1, 39, ACT_ANYWHERE);
    // The definition's ID, which both share. The object ID m_nId stays different and is what
    // bExcludeId compares.
    a.m_Def.m_nId = 3;
    b.m_Def.m_nId = 3;
    b.m_Def.m_nInvincible = 2;
    s.world.Finish();
    std::vector<cChara*> list = { &a, &b, &hidden };
    cCharaFilter byId = {};
    byId.bById = 1;
    byId.nId = 3;
    EXPECT_EQ(FindChara(list, byId), &a);
    byId.bExcludeId = 1;
    byId.nExcludeObjectId = a.m_nId;
    EXPECT_EQ(FindChara(list, byId), &b);
    a.m_bDead = 1;
    byId.bExcludeId = 0;
    // The exclusion is off again, so it is the death of a alone that makes the search pass it
    // over.
    EXPECT_EQ(FindChara(list, byId), &b);
    a.m_bDead = 0;
    // From the middle between a and b (same distance): the first in the list.
    int x = (a.ScreenCentreX() + b.ScreenCentreX()) / 2, y = a.ScreenCentreY();
    cCharaFilter none = {};
    EXPECT_EQ(FindNearestChara(x, y, list, 2, none), &a);
    // The centres are four cells, 128 pixels, apart. Ten pixels to the right of the middle, a is
    // 74 away and b 54.
    EXPECT_EQ(FindNearestChara(x + 10, y, list, 2, none), &b);
    cCharaFilter through = {};
    through.bExcludeInvincibleThrough = 1;
    // b is still nearer, but its m_nInvincible of 2 makes this filter skip it.
    EXPECT_EQ(FindNearestChara(x + 10, y, list, 2, through), &a);
    // Off screen counts in mode 0 only when nothing is on screen.
    std::vector<cChara*> offScreen = { &hidden };
    EXPECT_EQ(FindNearestChara(x, y, offScreen, 2, none), nullptr);
    EXPECT_EQ(FindNearestChara(x, y, offScreen, 0, none), &hidden);
}

TEST(ComCharaTest, TheBodyRectangleIsTheRangeItsChoiceNames)
{
    // 体当たりの当たり判定範囲: 0 the enemies' range against characters (here standing on the
    // sprite's bottom), 1 their range against shots, 2 their shots' range against characters, 3
    // the whole sprite; every choice but 0 centred in the sprite. Shots hit the range against shots.
    ActStage s;
    cEdStageSettings& st = s.world.settings;
    // The ranges all differ in size, so a rectangle taken from the wrong one fails on its width.
    // They are set before the characters are added, whose rectangles are read at once.
    st.m_nEnemyWalkCharaW = 20;
    st.m_nEnemyWalkCharaH = 24;
    st.m_nEnemyWalkCharaPos = 1;
    st.m_nEnemyShotW = 10;
    st.m_nEnemyShotH = 12;
    st.m_nEnemyShotCharaW = 6;
    st.m_nEnemyShotCharaH = 8;
    struct Case {
        int  area, w, h;
        bool bottom;
    } cases[] = { { 0, 20, 24, true }, { 1, 10, 12, false }, { 2, 6, 8, false }, { 3, 32, 32, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        cEdChara def = MakeChara(5, 5);
        def.m_nFly = 0;
        def.m_nBodyHitArea = (uint8_t)c.area;
        cComChara& chara = s.world.AddChara(def);
        // The position is that of the box, so taking off the box offsets gives the sprite's top
        // left.
        int spriteLeft = (int)chara.m_dX - chara.m_nBoxOffX, spriteTop = (int)chara.m_dY - chara.m_nBoxOffY;
        EXPECT_EQ(chara.m_Body.nW, c.w);
        EXPECT_EQ(chara.m_Body.nH, c.h);
        // Centred in a 32 pixel sprite: a width of 20 starts at 16 - 10 = 6, the full 32 at 0.
        EXPECT_EQ(chara.m_Body.rc.dLeft, spriteLeft + 16 - c.w / 2);
        // For choice 0 the height 24 stands on the bottom and starts at 32 - 24 = 8; for choice 1
        // the height 12 starts at 16 - 6 = 10.
        EXPECT_EQ(chara.m_Body.rc.dTop, c.bottom ? spriteTop + 32 - c.h : spriteTop + 16 - c.h / 2);
        EXPECT_EQ(chara.m_ShotRect.nW, 10);
        EXPECT_EQ(chara.m_ShotRect.nH, 12);
    }
}

TEST(ComCharaTest, ACharacterSlidesOnItsInertiaUntilItsFrictionStopsIt)
{
    PlayWorld world(60, 15);
    world.AddFloor(10, 0, 59);
    world.AddPlayer(MakeChara(2, 9, 0));
    cEdChara def = MakeChara(8, 9);
    def.m_nBrake = 10;
    cEdCommand run = MakeMove(CMD_MOVE_STRAIGHT, 3, 30, 1);
    run.m_spMove->m_bInertia = 1;
    run.m_spMove->m_nMaxSpeed = 20;
    // The wait outlasts the 40 frames of this test, so the flow does not come round to the run
    // again and renew the inertia.
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { run, MakeCommand(CMD_WAIT, 99) }));
    cComChara& c = world.AddChara(def);
    world.Finish();
    world.Frames(8);                            // the run (6 frames) is over, the wait goes on
    ASSERT_GT(c.m_dInertiaX, 0);
    // Friction of 10 hundredths: 0.1 per sub-step off the inertia, which moves the character.
    double x = c.m_dX, inertia = c.m_dInertiaX;
    world.Frame();
    EXPECT_NEAR(c.m_dInertiaX, inertia - 0.1, 1e-12);
    // The friction comes off before the move, so the step equals the reduced inertia: 1.0 would
    // move the character by 0.9.
    EXPECT_NEAR(c.m_dX - x, inertia - 0.1, 1e-9);
    world.Frames(30);
    // Exactly 0: the last step of friction must stop at zero and not push the character backwards.
    EXPECT_EQ(c.m_dInertiaX, 0);
    x = c.m_dX;
    world.Frame();
    EXPECT_EQ(c.m_dX, x);
}
