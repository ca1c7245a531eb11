/*
 * Checks the character record: its layout, the upgrade of older versions, the correction of values
 * out of range, and the flows it owns. CharaBytes and WaitFlowBytes build the input, in which a
 * test changes single fields by their position. Reading upgrades and corrects in one go, so most
 * tests read once and look at the members. Some also send the record through RoundTrip, to show
 * that what was corrected stays as it is when written and read again. One test switches a global
 * setting that decides which flows are kept.
 */
#include "model/EdChara.h"
#include "model/CommandTable.h"
#include "model/EntryChoices.h"
#include "tests/model/RecordTesting.h"
#include <gtest/gtest.h>

namespace {

// A named constant because EntryBytes takes its address; a block passes null there.
const int32_t HELD_ITEM = 5;

std::vector<uint8_t> CharaBytes(const std::vector<FieldValue>& fields, int version = 616,
                                std::vector<uint8_t> flags = std::vector<uint8_t>(37, 0),
                                std::vector<std::vector<uint8_t>> flows = {})
{
    // A character passes two lists where a block passes one; the first is left empty here and the
    // second holds the flows.
    return EntryBytes(fields, version, "勇者", 7, 8, &HELD_ITEM, flags, { {}, flows });
}

// A flow that does something: one wait command.
std::vector<uint8_t> WaitFlowBytes(uint8_t id, uint8_t testOnly = 0)
{
    CommandFixture wait;
    wait.kind = CMD_WAIT;
    FlowFixture flow;
    flow.id = id;
    flow.testOnly = testOnly;
    // Without a command or a condition the flow would be dropped on reading, and the tests that
    // count flows would be wrong.
    flow.commands = { CommandBytes(wait) };
    return FlowBytes(flow);
}

} // namespace

TEST(EdChara, DefaultsLayoutAndRoundTrip)
{
    cEdChara chara;
    EXPECT_EQ(chara.m_nControl, 1);
    EXPECT_EQ(chara.m_nSide, 1);
    EXPECT_EQ(chara.m_nZ, 3);
    EXPECT_EQ(chara.m_bStartEffectLoop, 1);
    EXPECT_EQ(chara.m_nHP, 10);
    EXPECT_EQ(chara.m_nGraphicKind, 1);
    EXPECT_EQ(chara.m_nGiant, 1);
    EXPECT_EQ(chara.m_nBrake, 10);
    EXPECT_EQ(chara.m_bFixDir, 1);
    EXPECT_EQ(chara.m_bTakeItem, 1);
    EXPECT_EQ(chara.m_nHoldItem, 0);
    EXPECT_EQ(chara.m_bbInherit, cVector<uint8_t>(37, 0));

    std::vector<uint8_t> flags(37, 0);
    // Only the last of the 37 flags is set, so a list cut short or shifted would show.
    flags[36] = 1;
    std::vector<uint8_t> bytes = CharaBytes(CharaFields(), 616, flags, { WaitFlowBytes(1), WaitFlowBytes(2) });
    cEdChara read;
    ASSERT_TRUE(ReadRecord(read, bytes));
    EXPECT_EQ(read.GetNumericFieldCount(), 53u);
    EXPECT_EQ(read.m_nHoldItem, HELD_ITEM);
    // 999999 does not fit in 16 bits and -20 needs a sign, so a field read with the wrong width or
    // sign would show.
    EXPECT_EQ(read.m_nDefence, 999999);
    EXPECT_EQ(read.m_nBodyImpact, -20);
    EXPECT_EQ(read.m_nActMode, 2);
    ASSERT_EQ(read.m_vFlow.size(), 2u);
    EXPECT_EQ(read.m_vFlow[1].m_nId, 2);
    EXPECT_EQ(WriteRecord(read), bytes);
    // 53 fields of 82 bytes with their count and the name.
    EXPECT_EQ(BasePart(CharaFields(), 616, { "勇者" }).size(), 4u + 82u + 4u + 4u + 5u);

    cEdChara copy = read;
    EXPECT_TRUE(copy == read);
    // The change is made deep in the copy: it has to count in the comparison, and the original
    // must not see it, so copies do not share their flows.
    copy.m_vFlow[0].m_vCommand[0].m_nTime = 3;
    EXPECT_TRUE(copy != read);
    EXPECT_EQ(read.m_vFlow[0].m_vCommand[0].m_nTime, 0);
    copy.Clear();
    EXPECT_EQ(copy.m_nGraphic, 0);
    // Clearing resets the graphic but keeps the flows.
    EXPECT_EQ(copy.m_vFlow.size(), 2u);
}

TEST(EdChara, InheritFlagsOfOlderVersionsAreInsertedWhereGroupsWereAdded)
{
    struct Case { int version; size_t stored; std::vector<int> newGroups; };
    // The new groups are given by their present numbers. Stored flags and new groups always add up
    // to 37, such as 34 and 3 for version 167.
    const Case cases[] = {
        { 167, 34, { 21, 25, 29 } },
        { 195, 35, { 21, 25 } },
        { 200, 35, { 21, 25 } },
        { 205, 36, { 21 } },
        { 209, 36, { 21 } },
        { 210, 37, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<uint8_t> stored;
        // Each stored flag carries its old position, and none of them is 1, the value an inserted
        // group gets. For version 205, groups 0 to 20 read 10 to 30, group 21 reads 1, and group
        // 22 goes on with 31.
        for (size_t i = 0; i < c.stored; ++i) stored.push_back((uint8_t)(10 + i));    // old group i
        cEdChara chara;
        ASSERT_TRUE(ReadRecord(chara, CharaBytes(CharaFields(), c.version, stored), c.version));
        ASSERT_EQ(chara.m_bbInherit.size(), 37u);
        size_t old = 0;
        for (int group = 0; group < 37; ++group) {
            bool added = std::find(c.newGroups.begin(), c.newGroups.end(), group) != c.newGroups.end();
            // The old position moves on only for groups that were stored, as just the chosen
            // branch is evaluated.
            EXPECT_EQ(chara.m_bbInherit[group], added ? 1 : 10 + old++) << group;
        }
    }
}

TEST(EdChara, MembersOfOlderVersionsAreUpgraded)
{
    using Get = int (*)(const cEdChara&);
    // The members differ in type, so each getter turns its own into an int; having no captures,
    // they convert to plain function pointers.
    Get defence = [](const cEdChara& c) { return (int)c.m_nDefence; };
    Get startMode = [](const cEdChara& c) { return (int)c.m_nStartEffectMode; };
    Get deathMode = [](const cEdChara& c) { return (int)c.m_nDeathEffectMode; };
    Get bodyHitArea = [](const cEdChara& c) { return (int)c.m_nBodyHitArea; };
    Get scrollSync = [](const cEdChara& c) { return (int)c.m_bAutoScrollSync; };
    Get invincibleEffect = [](const cEdChara& c) { return (int)c.m_nInvincibleEffect; };
    struct Case { const char* name; int version; int field; double stored; int read; Get get; };
    // The versions lie on both sides of each change. For the body hit area a choice was put in at
    // 2: a stored 2 reads as 3 up to version 205 and as 2 from 206, while 1 lies below it and
    // stays 1. The invincible effect reads as 1 before 285, whatever was stored.
    const Case cases[] = {
        { "defence not stored", 167, CF_DEFENCE, 5, 0, defence },
        { "defence stored", 168, CF_DEFENCE, 5, 5, defence },
        { "effect mode not stored", 195, CF_START_MODE, 2, 0, startMode },
        { "death effect mode not stored", 195, CF_DEATH_MODE, 1, 0, deathMode },
        { "effect mode stored", 196, CF_DEATH_MODE, 1, 1, deathMode },
        { "body hit area not stored", 200, CF_BODY_HIT_AREA, 1, 0, bodyHitArea },
        { "body hit area 32x32", 205, CF_BODY_HIT_AREA, 2, 3, bodyHitArea },
        { "body hit area below the insert", 205, CF_BODY_HIT_AREA, 1, 1, bodyHitArea },
        { "body hit area current", 206, CF_BODY_HIT_AREA, 2, 2, bodyHitArea },
        { "scroll sync not stored", 209, CF_SCROLL_SYNC, 1, 0, scrollSync },
        { "scroll sync stored", 210, CF_SCROLL_SYNC, 1, 1, scrollSync },
        { "invincible effect white", 284, CF_INVINCIBLE_EFFECT, 5, 1, invincibleEffect },
        { "invincible effect stored", 285, CF_INVINCIBLE_EFFECT, 5, 5, invincibleEffect },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FieldValue> fields = CharaFields();
        fields[c.field].dValue = c.stored;
        cEdChara chara;
        // A member the file does not hold has to be reset by reading, so the 77 must not come
        // through.
        chara.m_nDefence = 77;                      // whatever the record held before
        ASSERT_TRUE(ReadRecord(chara, CharaBytes(fields, c.version), c.version));
        EXPECT_EQ(c.get(chara), c.read);
        // The upgrade must not be applied a second time: a body hit area raised from 2 to 3 is
        // still 3 after being written and read again.
        EXPECT_EQ(c.get(RoundTrip(chara)), c.read);
    }

    std::vector<FieldValue> fields = CharaFields();
    // Kind 3 graphics move up by one before version 219, as they do for blocks: 7 becomes 8.
    fields[CF_GRAPHIC_KIND].dValue = 3;
    fields[CF_GRAPHIC].dValue = 7;
    cEdChara chara;
    ASSERT_TRUE(ReadRecord(chara, CharaBytes(fields, 218), 218));
    EXPECT_EQ(chara.m_nGraphic, 8);
}

TEST(EdChara, Validation)
{
    // Gives every list three entries, numbered 0 to 2, which the checks below measure against.
    TestDatabase database;
    struct Case { int giant, read; };
    // 10 is the largest size kept; 0 and anything above 10 go to 1, so 11 does not become 10.
    for (Case c : { Case{ 0, 1 }, Case{ 200, 1 }, Case{ 11, 1 }, Case{ 10, 10 } }) {
        std::vector<FieldValue> fields = CharaFields();
        fields[CF_GIANT].dValue = c.giant;
        cEdChara chara;
        ASSERT_TRUE(ReadRecord(chara, CharaBytes(fields)));
        EXPECT_EQ(chara.m_nGiant, c.read) << c.giant;
    }

    cEdChara chara;
    chara.m_nGraphic = 3;                   // beyond the three character bitmaps
    chara.m_nGraphicKind = GRAPHIC_KIND_BITMAP;
    chara.m_nAnimeSet = 3;
    chara.m_nStartEffect = -1;
    chara.m_nDeathEffect = 3;
    chara.m_nBodyEffect = 4;
    cEdChara ordinary = chara;
    // The same number 3 under another graphic kind is not held against the bitmap list, so it
    // stays.
    ordinary.m_nGraphicKind = GRAPHIC_KIND_CHARA;
    chara.Validate();
    ordinary.Validate();
    EXPECT_EQ(chara.m_nGraphic, 1);
    EXPECT_EQ(ordinary.m_nGraphic, 3);
    // The cases cover a number below zero, the first one past the end and one further on; all of
    // them go to 0.
    EXPECT_EQ(chara.m_nAnimeSet + chara.m_nStartEffect + chara.m_nDeathEffect + chara.m_nBodyEffect, 0);

    // Flows with nothing in them go when the character is read or written.
    cEdChara withFlows;
    withFlows.m_vFlow.resize(3);
    // A condition alone is enough to keep a flow, so the second of the three stays and the two
    // others go.
    withFlows.m_vFlow[1].m_vCondition.resize(1);
    EXPECT_EQ(RoundTrip(withFlows).m_vFlow.size(), 1u);
    // Writing drops the empty flows from the record itself, not just from the bytes.
    EXPECT_EQ(withFlows.m_vFlow.size(), 1u);
    FlowFixture empty;
    ASSERT_TRUE(ReadRecord(chara, CharaBytes(CharaFields(), 616, std::vector<uint8_t>(37, 0),
                                             { FlowBytes(empty), WaitFlowBytes(4) })));
    ASSERT_EQ(chara.m_vFlow.size(), 1u);
    EXPECT_EQ(chara.m_vFlow[0].m_nId, 4);

    // Two entries per palette, so parent 2 is the first one outside; the palette is reset together
    // with the number.
    TestPalettes palettes(2);
    chara.m_nParentPalette = PALETTE_COMMON;
    chara.m_nParentNo = 2;
    chara.Validate();
    EXPECT_EQ(chara.m_nParentPalette, 0);
    EXPECT_EQ(chara.m_nParentNo, 0);
}

TEST(EdChara, ChoicesOutsideTheirListsAreReset)
{
    std::vector<FieldValue> fields = CharaFields();
    // Positions in the list from CharaFields(); they have to follow the order of the record.
    const int controlField = 25, sideField = 27, flyField = 29, sightField = 36;
    fields[CF_GRAPHIC_KIND].dValue = 7;
    fields[controlField].dValue = 2;
    fields[sideField].dValue = 8;
    fields[flyField].dValue = 4;
    fields[sightField].dValue = 5;
    fields[CF_INVINCIBLE_EFFECT].dValue = 10;
    fields[CF_BODY_HIT_AREA].dValue = 4;
    cEdChara chara;
    ASSERT_TRUE(ReadRecord(chara, CharaBytes(fields)));
    EXPECT_EQ(chara.m_nGraphicKind, GRAPHIC_KIND_CHARA);
    // These go to 0 and not to the value of a new character, whose control and side are both 1.
    EXPECT_EQ(chara.m_nControl + chara.m_nSide + chara.m_nFly + chara.m_nSight + chara.m_nInvincibleEffect +
              chara.m_nBodyHitArea, 0);
    EXPECT_EQ(chara.m_nGiant, 10);
}

TEST(EdChara, TheGameDropsTestPlayFlows)
{
    // The 1 after the first id marks that flow as test-only; the two others are ordinary.
    std::vector<uint8_t> bytes = CharaBytes(CharaFields(), 616, std::vector<uint8_t>(37, 0),
                                            { WaitFlowBytes(1, 1), WaitFlowBytes(2), WaitFlowBytes(3) });
    cEdChara editor;
    ASSERT_TRUE(ReadRecord(editor, bytes));
    // With the setting off, as in the editor, the marked flow is kept.
    EXPECT_EQ(editor.m_vFlow.size(), 3u);

    g_bRemoveTestPlayFlows = true;
    cEdChara game;
    bool ok = ReadRecord(game, bytes);
    // The setting is global, so it is put back before any assertion: a failing ASSERT leaves the
    // function at once, and the tests that follow would lose their test-only flows. That is why
    // the result of reading is held in a variable first.
    g_bRemoveTestPlayFlows = false;
    ASSERT_TRUE(ok);
    ASSERT_EQ(game.m_vFlow.size(), 2u);
    EXPECT_EQ(game.m_vFlow[0].m_nId, 2);
    EXPECT_EQ(game.m_vFlow[1].m_nId, 3);
}
