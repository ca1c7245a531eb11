// Conditions of cells, characters and flows: the seven kinds, the two combination modes, the
// once-true latch, and the value sources, comparisons and percentages of the status condition.
#include "tests/game/play/PlayWorld.h"
#include "game/play/ValueSource.h"
#include "game/data/GameRandom.h"
#include <gtest/gtest.h>

namespace {
// The meaning of var depends on the kind: for a variable condition it is the index, while for
// COND_FLAG it is the value the setting is compared with.
cEdCondition Cond(int kind, int var, int value, int compare)
{
    cEdCondition cond;
    cond.m_cKind = (uint8_t)kind;
    cond.m_sVar = (int16_t)var;
    cond.m_nValue = value;
    cond.m_cCompare = (uint8_t)compare;
    return cond;
}

// A status condition of the subject's status against a constant.
cEdCondition StatusCond(int status, int value, int compare, bool percent = false)
{
    // Left source, subject and right source keep their defaults, so the condition reads the
    // checked character itself and takes value as a constant.
    cEdCondition cond = Cond(COND_STATUS, 0, value, compare);
    cond.m_cStatus = (uint8_t)status;
    cond.m_bPercent = percent ? 1 : 0;
    return cond;
}

// Subject and player stand on one floor, the player four cells to the right, so tests can place
// either relative to the other. Both pointers refer to objects reached through world and must not
// outlive it.
struct ConditionStage {
    ConditionStage() : world(40, 15)
    {
        world.AddFloor(10, 0, 39);
        player = &world.AddPlayer(MakeChara(10, 9, 0));
        subject = &world.AddChara(MakeChara(6, 9));
        world.Finish();
        // Later tests count on play having started: the subject already stands on a block and
        // already has the player as its target, though they set up neither.
        world.Frames(5);
    }
    bool Check(const cEdCondition& cond)    { return world.play.CheckCondition(cond, *subject); }

    PlayWorld  world;
    cPlayer*   player;
    cComChara* subject;
};
} // namespace

// The variable holds 10 and is the left side of each comparison. Operator 3 with 9 fails because
// 10 is not at most 9, and operator 5 with 11 holds because 10 is below 11. Operator 6 does not
// exist, so it fails even for 10 against 10.
TEST(ConditionsTest, VariablesCompareByEveryOperator)
{
    ConditionStage s;
    g_PlayData.m_vVariables[4] = 10;
    s.world.play.m_vStageVariables[4] = 10;
    s.subject->m_vVars[8] = 10;
    const struct { int compare; int value; bool expected; } cases[] = {
        { 0, 10, true }, { 1, 10, false }, { 2, 10, true }, { 3, 9, false }, { 4, 9, true }, { 5, 11, true }, { 6, 10, false } };
    for (int kind : { COND_COMMON_VAR, COND_STAGE_VAR, COND_CHARA_VAR }) {
        for (const auto& c : cases) {
            // The last digit of the trace is the operator and the digits before it are the kind;
            // this works because the operators stay below 10.
            SCOPED_TRACE(kind * 10 + c.compare);
            EXPECT_EQ(s.Check(Cond(kind, kind == COND_CHARA_VAR ? 8 : 4, c.value, c.compare)), c.expected);
        }
    }
    // A kind that names no test fails instead of passing by default.
    EXPECT_FALSE(s.Check(Cond(0, 0, 0, 0)));
    EXPECT_FALSE(s.Check(Cond(9, 0, 0, 0)));
}

// Mode 0 needs all conditions, so an empty list holds; mode 1 needs at least one, so an empty list
// fails.
TEST(ConditionsTest, ListsCombineAndLatch)
{
    ConditionStage s;
    cVector<cEdCondition> empty;
    EXPECT_TRUE(s.world.play.CheckConditions(empty, 0, *s.subject));
    EXPECT_FALSE(s.world.play.CheckConditions(empty, 1, *s.subject));
    cVector<cEdCondition> list;
    list.push_back(Cond(COND_STAGE_VAR, 1, 1, 0));
    list.push_back(Cond(COND_STAGE_VAR, 2, 1, 0));
    // Only the second condition becomes true, which is what separates the two modes: all fails,
    // any holds.
    s.world.play.m_vStageVariables[2] = 1;
    EXPECT_FALSE(s.world.play.CheckConditions(list, 0, *s.subject));
    EXPECT_TRUE(s.world.play.CheckConditions(list, 1, *s.subject));
    // Mode 2 is no combination mode and gives false, even though one condition in the list holds.
    EXPECT_FALSE(s.world.play.CheckConditions(list, 2, *s.subject));

    // A character that appeared once stays when its condition is latched.
    s.subject->m_Def.m_vCondition = list;
    // With mode 1, stage variable 2 alone decides whether the character appears, because variable
    // 1 is not set here.
    s.subject->m_Def.m_nCondMode = 1;
    s.subject->m_Def.m_bCondLatch = 1;
    s.world.Frame();
    EXPECT_TRUE(s.subject->m_bActive);
    // Now neither condition holds, so only the latch can keep the character active.
    s.world.play.m_vStageVariables[2] = 0;
    s.world.Frame();
    EXPECT_TRUE(s.subject->m_bActive);
    // The latch has to be looked at again in later frames: once it is off, the next frame goes by
    // the list, which is still false, and the character disappears.
    s.subject->m_Def.m_bCondLatch = 0;
    s.world.Frame();
    EXPECT_FALSE(s.subject->m_bActive);
}

TEST(ConditionsTest, CellsTestThePlayersVariables)
{
    ConditionStage s;
    cEdBlock& block = s.world.AddBlock(3, 3);
    block.m_vCondition.push_back(Cond(COND_CHARA_VAR, 1, 5, 0));
    // The constructor has already finished the stage, so a block added afterwards must be placed
    // explicitly before its cell can answer.
    s.world.play.PlaceBlock(block);
    // Cell coordinates are shifted by 10 against block coordinates: the block at 3,3 is found at
    // 13,13.
    cMapCell& cell = s.world.play.CellAt(s.world.play.CellIndex(13, 13));
    EXPECT_EQ(cell.HitKind(1), 0);
    // No frame runs and the block is not placed again between the two calls, so the cell has to
    // evaluate its condition when asked and not keep an earlier answer.
    s.player->m_vVars[1] = 5;
    EXPECT_EQ(cell.HitKind(1), 1);
}

TEST(ConditionsTest, FlagAndStateConditionsOfTheSubjectAndItsTarget)
{
    ConditionStage s;
    cEdCondition flag = Cond(COND_FLAG, 1, 0, 0);
    flag.m_cStatus = 3;                         // 飛行 of the subject = 1
    EXPECT_FALSE(s.Check(flag));
    s.subject->m_Def.m_nFly = 1;
    EXPECT_TRUE(s.Check(flag));
    flag.m_cStatus = 0;                         // 消滅 never holds
    EXPECT_FALSE(s.Check(flag));
    cEdCondition scroll = Cond(COND_FLAG, 1, 0, 0);
    // Subject 2 is the system. Status 0, which never holds for a character, means the horizontal
    // automatic scroll here.
    scroll.m_cSubject = 2;
    EXPECT_FALSE(s.Check(scroll));
    s.world.settings.m_nScrollX = 1;
    EXPECT_TRUE(s.Check(scroll));

    cEdCondition state = Cond(COND_STATE, 0, 0, 0);
    state.m_cStatus = 2;                        // on a block, when not flying
    // The subject still has the flying value 1 from the checks above, so this fails although the
    // floor is under it.
    EXPECT_FALSE(s.Check(state));
    s.subject->m_Def.m_nFly = 0;
    EXPECT_TRUE(s.Check(state));
    // For state conditions, comparison 1 asks for the opposite of comparison 0.
    state.m_cCompare = 1;
    EXPECT_FALSE(s.Check(state));
    state.m_cSubject = 1;                       // its target, the player: on screen
    state.m_cStatus = 3;
    state.m_cCompare = 0;
    EXPECT_TRUE(s.Check(state));
    // Without a target both the state and its opposite fail, so comparison 1 cannot be coded as a
    // plain negation of the final result.
    s.subject->m_lpTarget = nullptr;
    for (int compare : { 0, 1 }) {
        state.m_cCompare = (uint8_t)compare;
        EXPECT_FALSE(s.Check(state));
    }
}

// Distances are given in units of 16 pixels. Axis 1 looks ahead and axis 2 behind, and which side
// that is depends on the subject's facing.
TEST(ConditionsTest, DistanceAheadAndBehindFollowTheFacing)
{
    ConditionStage s;
    cComChara& c = *s.subject;
    cPlayer& player = *s.player;
    c.m_nFacing = 1;
    c.UpdateScreenRect();
    // The player 40 pixels beyond the subject's far edge, measured from its collision box.
    double edge = c.m_nScrRight + 1 + s.world.play.m_ScrollX.m_dPos;
    // A gap of 40 pixels lies within the 3 units, or 48 pixels, asked for below.
    player.m_dX = edge + 40;
    player.ClampX(2);
    // The position was written by hand, so the player's screen rectangle has to be brought up to
    // date before the checks.
    player.UpdatePlayerScreenRect();
    cEdCondition ahead = Cond(COND_DISTANCE, 0, 3, 0);
    ahead.m_cAxis = 1;
    EXPECT_TRUE(s.Check(ahead));
    ahead.m_cAxis = 2;
    EXPECT_FALSE(s.Check(ahead));
    // Nobody moves: turning the subject left is enough to put the player behind it, so axis 2 now
    // holds.
    c.m_nFacing = 0;
    EXPECT_TRUE(s.Check(ahead));
    ahead.m_cCompare = 1;
    EXPECT_FALSE(s.Check(ahead));
    // Comparison 2 is neither within nor beyond, and fails where comparison 0 held.
    ahead.m_cCompare = 2;
    EXPECT_FALSE(s.Check(ahead));

    cEdCondition below = Cond(COND_DISTANCE, 0, 2, 0);
    below.m_cAxis = 4;                          // 前Y: down when facing right
    // Sharing the subject's x leaves only the vertical offset between the two.
    player.m_dX = c.m_dX;
    player.m_dY = c.m_dY + 40;
    player.ClampX(2);
    player.ClampY(2);
    player.UpdatePlayerScreenRect();
    c.m_nFacing = 1;
    EXPECT_TRUE(s.Check(below));
    // Facing left reverses the vertical axis as well, so a player below no longer counts as ahead.
    c.m_nFacing = 0;
    EXPECT_FALSE(s.Check(below));

    cEdCondition circle = Cond(COND_DISTANCE, 0, 3, 0);
    circle.m_cAxis = 6;
    EXPECT_TRUE(s.Check(circle));               // 40 pixels apart, within 48
    // Two units are 32 pixels, less than the 40 between them.
    circle.m_nValue = 2;
    EXPECT_FALSE(s.Check(circle));
}

// A percentage is taken of the definition's value, while the left side is the current one: 50 % of
// 30 is 15, which equals the current HP.
TEST(ConditionsTest, StatusConditionsTakeTheirSourceWidthAndPercent)
{
    ConditionStage s;
    cComChara& c = *s.subject;
    c.m_Def.m_nHP = 30;
    c.m_nHP = 15;
    EXPECT_TRUE(s.Check(StatusCond(STATUS_HP, 50, 0, true)));      // 50 % of 30
    EXPECT_TRUE(s.Check(StatusCond(STATUS_HP, 15, 0)));
    c.m_Def.m_nZ = 4;
    // Z is compared as a byte: 260 is 256 + 4, so it equals 4.
    EXPECT_TRUE(s.Check(StatusCond(STATUS_Z, 260, 0)));            // the low byte of 260
    c.m_Def.m_nDefence = 7;
    // Against the constant itself this would fail, as 7 is not above 99; it holds because the
    // percentage of a status without a maximum counts as 0.
    EXPECT_TRUE(s.Check(StatusCond(STATUS_DEFENCE, 99, 4, true)));  // with percent: against 0
    EXPECT_TRUE(s.Check(StatusCond(20, 0, 0)));                     // an unknown status holds

    cEdCondition target = StatusCond(STATUS_HP, 0, 2);
    target.m_cSubject = 1;
    // HP of at least 0 would be met by nearly anything, so the failure comes from the missing
    // target.
    c.m_lpTarget = nullptr;
    EXPECT_FALSE(s.Check(target));

    cEdCondition lives = StatusCond(SYS_STATUS_LIVES, 0, 2);
    lives.m_cSubject = COND_SUBJECT_SYSTEM;
    // Unlimited lives on the left side fail the condition outright, even for a comparison with 0.
    g_PlayData.m_nLives = UNLIMITED_LIVES;
    EXPECT_FALSE(s.Check(lives));
    g_PlayData.m_nLives = 3;
    EXPECT_TRUE(s.Check(lives));

    cEdCondition random = StatusCond(STATUS_VARIABLE, 0, 0);
    random.m_sVar = 2;
    random.m_cRightSrc = SOURCE_RANDOM;
    // The bounds are reversed on purpose: the draw must still lie between 5 and 10.
    random.m_nRandMin = 10;
    random.m_nRandMax = 5;
    SeedGameRandom(7);
    int held = 0;
    for (int v = 0; v <= 12; ++v) {
        c.m_vVars[2] = v;
        // Check stands first so that it draws a number on each pass, 650 in all; a hit counts only
        // when v lies outside 5 to 10, where equality would mean a draw out of range.
        for (int i = 0; i < 50; ++i) held += s.Check(random) && (v < 5 || v > 10);
    }
    EXPECT_EQ(held, 0);
}

TEST(ConditionsTest, TheSightRangeComparesForAnyoneButIsASourceOfThePlayerOnly)
{
    ConditionStage s;
    s.player->m_Def.m_nSightRange = 5;
    s.subject->m_Def.m_nSightRange = 5;
    s.subject->m_lpTarget = s.player;
    // On the left a computer character's sight range is compared as stored, as the player's is.
    const struct { int subject; int compare; bool holds; } cases[] = {
        { 0, 0, true }, { 0, 1, false }, { 0, 2, true }, { 0, 5, false },     // its own
        { 1, 0, true }, { 1, 1, false },                                       // its target, the player
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "subject " << c.subject << ", comparison " << c.compare);
        cEdCondition cond = StatusCond(STATUS_SIGHT, 5, c.compare);
        cond.m_cSubject = (uint8_t)c.subject;
        EXPECT_EQ(s.Check(cond), c.holds);
        EXPECT_EQ(s.Check(cond), c.holds);          // and the same every time it is asked
    }
    // As the right-hand source a computer character's makes the whole test fail; the player's is 5.
    cEdCondition right = StatusCond(STATUS_HP, 0, 2);
    right.m_cRightSrc = SOURCE_STATUS;
    right.m_cRightStatus = STATUS_SIGHT;
    // HP 9 would pass against 5 and against 0 alike, so the false result shows that the source
    // fails the test and is not read as 0.
    s.subject->m_nHP = 9;
    EXPECT_FALSE(s.Check(right));
    right.m_cRightSubject = 1;
    EXPECT_TRUE(s.Check(right));
    // With HP 4 the test fails against the player's 5 but would pass against 0, which shows that
    // the range is really read.
    s.subject->m_nHP = 4;
    EXPECT_FALSE(s.Check(right));
}

// 50 % of 3 is 1.5 and gives 2, the negative case gives -2, and 0.49 gives 0. The large product is
// about 10 thousand million, so it is held at the largest int.
TEST(ConditionsTest, PercentagesRoundHalfAwayFromZero)
{
    EXPECT_EQ(PercentOf(3, 50), 2);
    EXPECT_EQ(PercentOf(-3, 50), -2);
    EXPECT_EQ(PercentOf(1, 49), 0);
    EXPECT_EQ(PercentOf(999999, 999999), 2147483647);
    // Any int meets this, so the point is the call itself: the range has 4294967296 values, more
    // than 32 bits can count.
    EXPECT_EQ(RandomBetween(-2147483647 - 1, 2147483647) >= -2147483647 - 1, true);
    EXPECT_TRUE(CompareBytes(260, 4, 0));
    // Only the low 16 bits count: 65543 is compared as 7.
    EXPECT_TRUE(CompareShorts(65536 + 7, 7, 0));
    EXPECT_FALSE(CompareValues(1, 1, 7));
}

TEST(ConditionsTest, EachFlagAndStateConditionReadsItsOwnSetting)
{
    // ステータス条件2 of the subject: each state compared with its own setting only; of the system
    // the two automatic scrolls, no other. ステータス条件3: the facings and no other state. 距離条件
    // of a kind beyond 円 never holds.
    ConditionStage s;
    cEdChara& def = s.subject->m_Def;
    def.m_bTransparent = 1;
    def.m_bFixDir = 0;
    def.m_nFly = 3;
    def.m_nInvincible = 2;
    def.m_nGiant = 4;
    def.m_bAutoScrollSync = 1;
    // The entry at index 0 is filler, since the states start at 1. Neighbouring states have
    // different values, so reading the wrong setting shows up.
    const int values[] = { -1, 1, 0, 3, 2, 4, 1 };      // by state, 1 .. 6
    for (int state = 1; state <= 6; ++state) {
        SCOPED_TRACE(state);
        cEdCondition flag = Cond(COND_FLAG, values[state], 0, 0);
        flag.m_cStatus = (uint8_t)state;
        EXPECT_TRUE(s.Check(flag));
        // One above the setting breaks equality, and "below" must then hold. For state 3 this
        // means 3 = 4 fails and 3 < 4 holds, which also proves that the setting is the left side.
        flag.m_sVar = (int16_t)(values[state] + 1);
        EXPECT_FALSE(s.Check(flag));
        flag.m_cCompare = 5;                     // より下
        EXPECT_TRUE(s.Check(flag));
    }
    cEdCondition scroll = Cond(COND_FLAG, 1, 0, 0);
    scroll.m_cSubject = 2;
    scroll.m_cStatus = 1;                       // 縦スクロール
    EXPECT_FALSE(s.Check(scroll));
    s.world.settings.m_nScrollY = 1;
    EXPECT_TRUE(s.Check(scroll));
    scroll.m_cStatus = 2;
    // Zero is what an unknown scroll would match if it were read as 0; the condition has to fail
    // instead.
    scroll.m_sVar = 0;
    EXPECT_FALSE(s.Check(scroll));

    cEdCondition facing = Cond(COND_STATE, 0, 0, 0);
    s.subject->m_nFacing = 0;
    EXPECT_TRUE(s.Check(facing));               // 左向き
    facing.m_cStatus = 1;
    EXPECT_FALSE(s.Check(facing));
    // A state beyond the known ones fails both when asked for and when its opposite is asked for.
    facing.m_cStatus = 4;
    for (int compare : { 0, 1 }) {
        facing.m_cCompare = (uint8_t)compare;
        EXPECT_FALSE(s.Check(facing));
    }

    // Forty units are 640 pixels, the full width of this stage, so the player would be in range if
    // axis 7 were measured at all.
    cEdCondition distance = Cond(COND_DISTANCE, 0, 40, 0);
    distance.m_cAxis = 7;
    for (int compare : { 0, 1 }) {
        distance.m_cCompare = (uint8_t)compare;
        EXPECT_FALSE(s.Check(distance));
    }
}

// The status condition's other left sides and sources: a common or stage variable (compared with 0
// under the percent flag), the system's time (read even without a time limit), scroll speed and
// score, a system value of the right side (the time and the lives read 0 when they have no limit),
// the 16-bit statuses by their low 16 bits; what the condition does not know never holds.
TEST(ConditionsTest, StatusConditionsOfVariablesAndTheSystem)
{
    ConditionStage s;
    cStagePlay& play = s.world.play;
    g_PlayData.m_vVariables.At(3) = 5;
    play.m_vStageVariables.At(3) = 7;
    // The remaining time stays 50 although no limit applies. The left side reads that 50, but the
    // right side reads 0, so HP 15 is above it.
    play.m_bNoTimeLimit = 1;
    play.m_nRemainingTime = 50;
    play.m_lpStage->m_nAutoSpeedX = 30;
    g_PlayData.m_nScore = 1234;
    g_PlayData.m_nLives = UNLIMITED_LIVES;
    s.subject->m_nHP = 15;
    s.subject->m_Def.m_nSymbolCell = 50;
    // Left source 1 selects a variable, with scope 0 for common and 1 for stage. The percent case
    // compares 5 > 0; 5 > 9 would fail.
    auto variable = [](int scope, int value, int compare, bool percent = false) {
        cEdCondition cond = StatusCond(0, value, compare, percent);
        cond.m_cLeftSrc = 1;
        cond.m_cLeftScope = (uint8_t)scope;
        cond.m_sVar = 3;
        return cond;
    };
    auto system = [](int status, int value, int compare) {
        cEdCondition cond = StatusCond(status, value, compare);
        cond.m_cSubject = COND_SUBJECT_SYSTEM;
        return cond;
    };
    auto hpAgainstSystem = [](int status, int compare) {
        cEdCondition cond = StatusCond(STATUS_HP, 0, compare);
        cond.m_cRightSrc = SOURCE_STATUS;
        cond.m_cRightSubject = COND_SUBJECT_SYSTEM;
        cond.m_cRightStatus = (uint8_t)status;
        return cond;
    };
    // HP of at least 0 would hold if source 2 were treated as a status, so a false result proves
    // that it is refused.
    cEdCondition unknownLeft = StatusCond(STATUS_HP, 0, 2);
    unknownLeft.m_cLeftSrc = 2;
    cEdCondition unknownSource = StatusCond(STATUS_HP, 15, 0);
    // The constant 15 would equal the HP; an unknown source gives 0 in its place, and 15 = 0
    // fails.
    unknownSource.m_cRightSrc = 9;
    const struct { const char* name; cEdCondition cond; bool holds; } cases[] = {
        { "common variable 3 = 5", variable(0, 5, 0), true },
        { "stage variable 3 = 7", variable(1, 7, 0), true },
        { "common variable 3 > 0 under the percent flag", variable(0, 9, 4, true), true },
        { "a variable of no kind", variable(2, 0, 2), false },
        { "the time, without a limit, is 50", system(SYS_STATUS_TIME, 50, 0), true },
        { "the horizontal scroll speed is 30", system(SYS_STATUS_SCROLL_X, 30, 0), true },
        { "the score is 1234 or more", system(SYS_STATUS_SCORE, 1234, 2), true },
        { "an unknown system value", system(9, 0, 2), false },
        { "HP 15 > the time without a limit", hpAgainstSystem(SYS_STATUS_TIME, 4), true },
        { "HP 15 > unlimited lives", hpAgainstSystem(SYS_STATUS_LIVES, 4), true },
        { "HP 15 = the score", hpAgainstSystem(SYS_STATUS_SCORE, 0), false },
        { "HP 15 > an unknown system value", hpAgainstSystem(9, 4), true },
        { "a left side of no kind", unknownLeft, false },
        { "a source of no kind gives 0", unknownSource, false },
        { "the mark by its low 16 bits", StatusCond(STATUS_MARK, 65536 + 50, 0), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.Check(c.cond), c.holds);
    }
}
