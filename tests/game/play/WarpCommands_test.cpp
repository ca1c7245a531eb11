// The choice of a target: the player, the character itself, the nearest character of a faction
// or of every faction, a character by its ID, the filters, and the targeted-by lists.
#include "tests/game/play/PlayWorld.h"
#include "game/play/CommandKinds.h"
#include "model/CommandTable.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {
// Parameters: target, faction, all factions, range, exclude itself, exclude invincible (shots
// hit), exclude invincible (shots pass), exclude block characters, by ID, the ID.
cEdCommand Target(std::vector<int> params)
{
    cEdCommand command = MakeCommand(CMD_TARGET);
    for (size_t i = 0; i < params.size(); ++i) command.m_vParam.At((int)i) = params[i];
    return command;
}

cEdChara At(int x, int side, int id)
{
    cEdChara def = MakeChara(x, 3);
    def.m_nSide = (uint8_t)side;
    def.m_nId = (uint8_t)id;
    return def;
}
} // namespace

TEST(WarpCommandsTest, TargetsAreChosenAndListed)
{
    PlayWorld world(40, 15);
    cPlayer& player = world.AddPlayer(MakeChara(1, 3, 0));
    cComChara& seeker = world.AddChara(At(8, 1, 5));
    cComChara& near1 = world.AddChara(At(10, 1, 6));      // the seeker's own faction, near
    cComChara& far2 = world.AddChara(At(16, 2, 7));       // another faction, farther
    cComChara& near2 = world.AddChara(At(7, 2, 9));       // another faction, nearest
    world.Finish();
    struct Case {
        std::vector<int> params;
        cChara* expected;
    } cases[] = {
        { { 0 }, &player },
        { { 1 }, &seeker },
        { { 2, 1, 0, 1, 1, 0, 1 }, &near1 },                   // nearest of faction 1, itself excluded
        { { 2, 1, 0, 1, 0, 0, 1 }, &seeker },                  // itself included: distance 0
        { { 2, 2, 0, 1, 1, 0, 1 }, &near2 },
        { { 2, 0, 1, 1, 1, 0, 1 }, &near2 },                   // every faction
        { { 3, 0, 1, 1, 1, 0, 1, 0, 1, 7 }, &far2 },           // by ID, factions in order
        { { 3, 1, 0, 1, 1, 0, 1, 0, 1, 7 }, nullptr },         // not in faction 1
        { { 2, 5, 0, 1, 1, 0, 1 }, nullptr },                  // an empty faction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "target " << c.params[0] << " faction " << c.params.size());
        seeker.m_lpTarget = nullptr;
        CmdSetTarget(seeker, Target(c.params), 0);
        EXPECT_EQ(seeker.m_lpTarget, c.expected);
        if (c.expected) {
            const cVector<cChara*>& list = c.expected->m_vTargetedBy;
            EXPECT_EQ(std::count(list.begin(), list.end(), &seeker), 1);
        }
    }
    // A new target takes the character off the old one's list.
    CmdSetTarget(seeker, Target({ 0 }), 0);
    CmdSetTarget(seeker, Target({ 1 }), 0);
    EXPECT_EQ(std::count(player.m_vTargetedBy.begin(), player.m_vTargetedBy.end(), &seeker), 0);
    // The invincible are left out when the command says so.
    near2.m_Def.m_nInvincible = 2;
    CmdSetTarget(seeker, Target({ 2, 2, 0, 1, 1, 0, 1 }), 0);
    EXPECT_EQ(seeker.m_lpTarget, &far2);
}

TEST(WarpCommandsTest, ATargetChosenFromAFlow)
{
    PlayWorld world(40, 15);
    cPlayer& player = world.AddPlayer(MakeChara(1, 3, 0));
    cEdChara def = MakeChara(8, 3);
    def.m_vFlow.push_back(MakeFlow(TRIG_ALWAYS, { Target({ 0 }), MakeCommand(CMD_WAIT, 9999) }));
    cComChara& chara = world.AddChara(def);
    world.Finish();
    chara.m_lpTarget = nullptr;
    world.Frames(2);
    EXPECT_EQ(chara.m_lpTarget, &player);
}
