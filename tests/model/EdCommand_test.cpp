/*
 * Pins down how an editor command is stored, copied, upgraded and validated. Most tests build the
 * expected bytes with a CommandFixture, pass them through ReadRecord together with a file version,
 * and compare the resulting cEdCommand with known values. Others fill a command by hand and call
 * Validate or ValidatePaletteRefs directly. Those two depend on surrounding state, so a
 * TestDatabase or TestPalettes object is set up first in the same test. One test also switches the
 * global g_bRemoveTestPlayFlows and has to put it back.
 */
#include "model/EdCommand.h"
#include "model/CommandTable.h"
#include "model/EdFlow.h"
#include "tests/model/RecordTesting.h"
#include <gtest/gtest.h>

namespace {

// Set and kind are narrowed to a byte and nothing is validated, so a test can build a command
// whose parameter list is too short, too long or out of range.
cEdCommand MakeCommand(int set, int kind, std::vector<int32_t> params = {})
{
    cEdCommand c;
    c.m_nSet = (uint8_t)set;
    c.m_nKind = (uint8_t)kind;
    c.m_vParam.assign(params.begin(), params.end());
    return c;
}

// Copies the parameters into a plain vector so that a whole list, length included, can be compared
// with one EXPECT_EQ.
std::vector<int32_t> Params(const cEdCommand& c) { return std::vector<int32_t>(c.m_vParam.begin(), c.m_vParam.end()); }

} // namespace

// A new command owns neither record. NewMove and NewShot create them with their own defaults, and
// SetDefault has to drop both again. The ASSERT matters because the lines after it dereference the
// pointers.
TEST(EdCommand, DefaultsAndRecords)
{
    cEdCommand c;
    EXPECT_EQ(c.m_bMuteOffScreen, 1);
    EXPECT_FALSE(c.m_spMove);
    EXPECT_FALSE(c.m_spShot);
    EXPECT_TRUE(c.m_vParam.empty());
    c.NewMove();
    c.NewShot();
    ASSERT_TRUE(c.m_spMove && c.m_spShot);
    EXPECT_EQ(c.m_spMove->m_nSpeed, 10);
    EXPECT_EQ(c.m_spShot->m_nSize, 1);
    c.SetDefault();
    EXPECT_FALSE(c.m_spMove || c.m_spShot);
}

TEST(EdCommand, WritesItsLayoutAndReadsItBack)
{
    // The fixture further down gives set and kind as the plain numbers 1 and 1, so renumbering
    // either constant breaks this test instead of silently changing the file format. Two
    // parameters are given because that is the count this kind keeps after validation.
    cEdCommand c = MakeCommand(COMMAND_SET_ITEM, ITEM_CMD_CHANGE_FLOW, { 1, 3 });
    c.m_strText = "メッセージ";
    c.m_nTime = 9999;
    c.m_nTimeClone = -500;
    c.m_bParallel = 1;
    c.NewMove();
    c.m_spMove->m_nSpeed = -3;
    // The nested command carries its own shot record, so the comparison also covers records that
    // lie inside a flow of another command.
    c.m_vFlow.resize(1);
    c.m_vFlow[0].m_nId = 2;
    c.m_vFlow[0].m_vCommand.push_back(MakeCommand(COMMAND_SET_CHARA, CMD_SHOT));
    c.m_vFlow[0].m_vCommand[0].NewShot();

    // The move is copied from the command, speed -3 included, while the shot is a default one,
    // which is what NewShot gave the nested command.
    cEdMove move = *c.m_spMove;
    cEdShot shot;
    CommandFixture nested;
    nested.kind = CMD_SHOT;
    nested.shotFlag = 1;
    nested.shot = WriteRecord(shot);
    FlowFixture flow;
    flow.id = 2;
    flow.commands = { CommandBytes(nested) };
    CommandFixture f;
    f.set = 1;
    f.kind = 1;
    f.time = 9999;
    f.timeClone = -500;
    f.parallel = 1;
    f.text = "メッセージ";
    f.moveFlag = 1;
    f.move = WriteRecord(move);
    f.flows = { FlowBytes(flow) };
    f.params = { 1, 3 };

    // The written bytes are compared with a layout put together separately. A plain round trip
    // would miss a mistake that writing and reading share, such as two swapped fields.
    EXPECT_EQ(WriteRecord(c), CommandBytes(f));
    cEdCommand back;
    ASSERT_TRUE(ReadRecord(back, CommandBytes(f)));
    EXPECT_TRUE(back == c);
    ASSERT_TRUE(back.m_spMove);
    EXPECT_EQ(back.m_spMove->m_nSpeed, -3);
    EXPECT_FALSE(back.m_spShot);
    ASSERT_EQ(back.m_vFlow.size(), 1u);
    EXPECT_TRUE(back.m_vFlow[0].m_vCommand[0].m_spShot);
}

TEST(EdCommand, CopiesOwnTheirRecords)
{
    cEdCommand a = MakeCommand(COMMAND_SET_ITEM, ITEM_CMD_CHANGE_FLOW);
    a.NewMove();
    a.NewShot();
    a.m_vFlow.resize(1);
    a.m_vFlow[0].m_vCommand.push_back(MakeCommand(COMMAND_SET_CHARA, CMD_MOVE_STRAIGHT));
    a.m_vFlow[0].m_vCommand[0].NewMove();

    // Copying has to clone the records at both levels: those of the command itself and those of
    // commands inside its flows. If a pointer were shared, editing one command would change the
    // other.
    cEdCommand b = a;
    EXPECT_TRUE(a == b);
    EXPECT_NE(a.m_spMove.get(), b.m_spMove.get());
    EXPECT_NE(a.m_spShot.get(), b.m_spShot.get());
    // Both edits go through b. The originals in a must keep their defaults, speed 10 and distance
    // 0.
    b.m_spMove->m_nSpeed = 50;
    b.m_vFlow[0].m_vCommand[0].m_spMove->m_nDistance = 7;
    EXPECT_EQ(a.m_spMove->m_nSpeed, 10);
    EXPECT_EQ(a.m_vFlow[0].m_vCommand[0].m_spMove->m_nDistance, 0);
    EXPECT_TRUE(a != b);

    cEdCommand c;
    // Assignment is checked apart from copy construction because the target already exists and may
    // hold records that have to be replaced.
    c = b;
    EXPECT_TRUE(c == b);
    EXPECT_NE(c.m_spMove.get(), b.m_spMove.get());
    c = MakeCommand(0, CMD_WAIT);
    EXPECT_FALSE(c.m_spMove || c.m_spShot);     // a source without records leaves none

    // Equality looks at the records, the parameters and the flows.
    cEdCommand d = a;
    // d is set back to a before each further change, so every inequality below comes from one
    // altered member alone.
    d.m_spShot.reset();
    EXPECT_TRUE(d != a);
    d = a;
    d.m_vParam.push_back(0);
    EXPECT_TRUE(d != a);
    d = a;
    d.m_vFlow[0].m_nTrigger = 4;
    EXPECT_TRUE(d != a);
}

TEST(EdCommand, ParametersOfOlderVersionsAreUpgraded)
{
    // The version is the file version handed to the reader, stored is the parameter list in the
    // file, and read is the list expected once all upgrade steps from that version on have run.
    struct Case {
        const char* name;
        int version, set, kind;
        std::vector<int32_t> stored, read;
    };
    // Nine different values make the place of an inserted parameter visible: a 0 at index 2 turns
    // 1, 2, 3 into 1, 2, 0, 3.
    std::vector<int32_t> target = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    std::vector<int32_t> status(18, 0);
    status[4] = 12;                                     // left status of a character
    status[6] = 2;
    status[13] = 10;                                    // right status of a character
    // Two rows were inserted below these statuses, so each number rises by two: index 4 goes from
    // 12 to 14 and index 13 from 10 to 12.
    std::vector<int32_t> status2 = status;
    status2[4] = 14;
    status2[13] = 12;
    std::vector<int32_t> systemStatus(18, 0);
    // A 2 at index 3 selects the system statuses, which have a table of their own, so the 12 at
    // index 4 must not be shifted.
    systemStatus[3] = 2;
    systemStatus[4] = 12;
    // Builds the full list of 17 message parameters. Only the four that the upgrades touch can be
    // set; the rest stay 0.
    auto message = [](int p0, int p10, int p14, int p16) {
        std::vector<int32_t> p(17, 0);
        p[0] = p0;
        p[10] = p10;
        p[14] = p14;
        p[16] = p16;
        return p;
    };
    // Neighbouring versions show where a step stops. For messages, 545 still recomputes index 10
    // from index 0 (7 gives 1, 3 gives 0) while 546 keeps the stored value, and 555 still sets
    // index 16 to 1 while 556 leaves it at 0. The picture of version 193 grows from 13 to 14
    // values, with a 1 entering at index 6 and the last three ending as 0. A shot graphic of 5
    // becomes 6, but 119 is the last one and stays.
    const Case cases[] = {
        { "stage clear padded", 144, 0, CMD_STAGE_CLEAR, {}, { 0, 0, 0, 0, 0 } },
        { "item stage clear padded", 144, 1, 2, { 1 }, { 1, 0, 0, 0, 0 } },
        { "music loops", 165, 0, CMD_BGM, { 4 }, { 4, 1 } },
        { "status rows inserted twice", 167, 0, CMD_STATUS, status, status2 },
        { "system status kept", 167, 0, CMD_STATUS, systemStatus, systemStatus },
        { "target parameter inserted", 188, 0, CMD_TARGET, target, { 1, 2, 0, 3, 4, 5, 6, 7, 8, 9 } },
        { "item target parameter inserted", 188, 1, 6, target, { 1, 2, 0, 3, 4, 5, 6, 7, 8, 9 } },
        { "picture parameter inserted", 193, 0, CMD_PICTURE, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 },
          { 1, 2, 3, 4, 5, 6, 1, 7, 8, 9, 10, 0, 0, 0 } },
        { "character effect mode", 194, 0, CMD_CHARA_EFFECT, { 5, 7 }, { 5, 0, 7 } },
        { "item screen effect mode", 194, 1, 15, { 5, 7 }, { 5, 0, 7 } },
        { "summons lose parameters", 202, 0, CMD_SUMMON_CHARA, { 9, 9 }, {} },
        { "item summons lose parameters", 202, 0, CMD_SUMMON_ITEM, { 9, 9 }, {} },
        { "flow operation padded", 202, 0, CMD_FLOW, { 1 }, { 1, 0, 0 } },
        { "flag row inserted", 209, 0, CMD_STATUS2, { 0, 6, 3 }, { 0, 7, 3 } },
        { "system flag kept", 209, 0, CMD_STATUS2, { 2, 6, 3 }, { 2, 6, 3 } },
        { "shot graphic numbered from 1", 218, 0, CMD_GRAPHIC, { 3, 5, 1 }, { 3, 6, 1 } },
        { "last shot graphic kept", 218, 0, CMD_GRAPHIC, { 3, 119, 1 }, { 3, 119, 1 } },
        { "other sheets kept", 218, 1, 10, { 1, 5, 1 }, { 1, 5, 1 } },
        { "message before 545", 544, 0, CMD_MESSAGE, { 3 }, message(3, 0, 1, 1) },
        { "message 545 at the centre", 545, 0, CMD_MESSAGE, message(7, 0, 0, 0), message(7, 1, 1, 1) },
        { "message 545 above", 545, 0, CMD_MESSAGE, message(3, 1, 0, 0), message(3, 0, 1, 1) },
        { "item message 545", 545, 1, 4, message(0, 0, 0, 0), message(0, 1, 1, 1) },
        { "message 546 keeps p10", 546, 0, CMD_MESSAGE, message(3, 1, 0, 0), message(3, 1, 1, 1) },
        { "message 555", 555, 0, CMD_MESSAGE, message(3, 1, 5, 0), message(3, 1, 5, 1) },
        { "message 556", 556, 0, CMD_MESSAGE, message(3, 1, 5, 0), message(3, 1, 5, 0) },
        { "picture 546", 546, 0, CMD_PICTURE, { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 },
          { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandFixture f;
        f.set = (uint8_t)c.set;
        f.kind = (uint8_t)c.kind;
        f.params = c.stored;
        cEdCommand command;
        // The fixture bytes have the same layout for every case. Only the version argument
        // differs, so a changed result comes from the upgrade steps and not from the way the bytes
        // are parsed.
        ASSERT_TRUE(ReadRecord(command, CommandBytes(f), c.version));
        EXPECT_EQ(Params(command), c.read);
    }
}

TEST(EdCommand, RecordsOfOlderVersionsAreUpgraded)
{
    cEdShot shot;
    shot.m_nGraphicNo = 5;
    CommandFixture f;
    f.kind = CMD_SHOT;
    f.shotFlag = 1;
    f.shot = WriteRecord(shot);
    cEdCommand command;
    // 219 is the last version whose shot graphics are shifted, so 5 becomes 6 there and stays 5
    // from 220 on. The same command object is read into again, which also shows that a second read
    // replaces the first result.
    ASSERT_TRUE(ReadRecord(command, CommandBytes(f), 219));
    EXPECT_EQ(command.m_spShot->m_nGraphicNo, 6);
    ASSERT_TRUE(ReadRecord(command, CommandBytes(f), 220));
    EXPECT_EQ(command.m_spShot->m_nGraphicNo, 5);

    cEdMove move;
    move.m_nAngle = 90;
    move.m_nAngleClone = 3;
    move.m_bMirrorAngle = 0;
    // A fresh fixture is needed, since the old one would still carry the shot flag and the shot
    // bytes.
    f = CommandFixture();
    f.kind = CMD_MOVE_CHARGE;
    f.moveFlag = 1;
    f.move = WriteRecord(move);
    // Up to version 513 a charge move loses its stored angle: 90 and 3 both become 0 and mirroring
    // is switched on. From 514 on the stored angle counts.
    ASSERT_TRUE(ReadRecord(command, CommandBytes(f), 513));
    EXPECT_EQ(command.m_spMove->m_nAngle, 0);
    EXPECT_EQ(command.m_spMove->m_nAngleClone, 0);
    EXPECT_EQ(command.m_spMove->m_bMirrorAngle, 1);
    ASSERT_TRUE(ReadRecord(command, CommandBytes(f), 514));
    EXPECT_EQ(command.m_spMove->m_nAngle, 90);
}

TEST(EdCommand, KindsAndRecordsAreCheckedAfterReading)
{
    // shot and move tell whether the command must own that record after reading, although the file
    // holds neither.
    struct Case { const char* name; uint8_t set, kind; bool shot, move; uint8_t setRead, kindRead; };
    // An unknown set or kind turns the whole command into set 0, kind 0. A known kind that needs a
    // record gets one created, so later code can use the pointer for these kinds.
    const Case cases[] = {
        { "kind beyond the character set", 0, 37, false, false, 0, 0 },
        { "kind beyond the item set", 1, 22, false, false, 0, 0 },
        { "unknown set", 2, 1, false, false, 0, 0 },
        { "shot without its record", 0, CMD_SHOT, true, false, 0, CMD_SHOT },
        { "sword without its record", 0, CMD_SWORD, true, false, 0, CMD_SWORD },
        { "summon without its record", 0, CMD_SUMMON_ITEM, true, false, 0, CMD_SUMMON_ITEM },
        { "warp without its record", 0, CMD_WARP, false, true, 0, CMD_WARP },
        { "item warp without its record", 1, 5, false, true, 1, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandFixture f;
        f.set = c.set;
        f.kind = c.kind;
        f.params = { 1, 2, 3 };
        cEdCommand command;
        ASSERT_TRUE(ReadRecord(command, CommandBytes(f)));
        EXPECT_EQ(command.m_nSet, c.setRead);
        EXPECT_EQ(command.m_nKind, c.kindRead);
        EXPECT_EQ(bool(command.m_spShot), c.shot);
        EXPECT_EQ(bool(command.m_spMove), c.move);
        if (c.shot) {
            EXPECT_TRUE(*command.m_spShot == cEdShot());
        }
        // Three parameters are stored in every case, and the list is cut or padded to the count in
        // the command table. For a reset command that is the row of set 0, kind 0.
        EXPECT_EQ((int)command.m_vParam.size(), GetCommandRow(c.setRead, c.kindRead).nParams);
    }

    // Any flag word other than 0 means the record follows; its choices are checked for the kind.
    cEdMove move;
    move.m_nDirection = 12;
    CommandFixture f;
    f.kind = CMD_MOVE_CIRCLE;
    f.moveFlag = 7;
    f.move = WriteRecord(move);
    cEdCommand circle;
    ASSERT_TRUE(ReadRecord(circle, CommandBytes(f)));
    ASSERT_TRUE(circle.m_spMove);
    EXPECT_EQ(circle.m_spMove->m_nDirection, 0);
    // The move record follows its flag, so the flag cannot be found by counting back from the end
    // of these bytes. Its index is taken from an empty fixture instead, where it lies 16 bytes
    // before the end.
    std::vector<uint8_t> written = WriteRecord(circle);
    EXPECT_EQ(written[CommandBytes(CommandFixture()).size() - 16], 1);      // flag written as 1
}

TEST(EdCommand, ValidationAgainstTheDatabase)
{
    // Validate is not handed this object, yet it follows its contents, as the edits to the sword
    // types below show. It therefore has to exist before the first call.
    TestDatabase database;                              // three entries in every list

    // With three entries the valid indices are 0 to 2, so 3 and -1 both fall back to 0. The second
    // parameter is dropped because this kind keeps one.
    cEdCommand c = MakeCommand(0, CMD_ANIME_SET, { 3, 9 });
    c.m_nAnime = 3;
    c.m_nSound = -1;
    c.Validate();
    EXPECT_EQ(c.m_nAnime, 0);
    EXPECT_EQ(c.m_nSound, 0);
    EXPECT_EQ(Params(c), std::vector<int32_t>{ 0 });

    struct Case { int set, kind; int32_t p0, read; };
    // p0 is the first parameter before validation and read the value after it. Most references
    // fall back to 1, but kind 11 of the item set falls back to 0. A 2 is still in range, and the
    // 7 of CMD_TURN stays because it is no index into a list.
    const Case cases[] = {
        { 0, CMD_ANIME, 5, 1 }, { 0, CMD_EFFECT, -1, 1 }, { 0, CMD_CHARA_EFFECT, 3, 1 }, { 0, CMD_SCR_EFFECT, 2, 2 },
        { 0, CMD_PICTURE, 3, 1 }, { 0, CMD_SOUND, 4, 1 }, { 0, CMD_BGM, 3, 1 }, { 0, CMD_TURN, 7, 7 },
        { 1, 11, 3, 0 }, { 1, 12, 3, 1 }, { 1, 20, 3, 1 }, { 1, 19, 1, 1 },
    };
    for (const Case& k : cases) {
        cEdCommand command = MakeCommand(k.set, k.kind, { k.p0 });
        command.Validate();
        EXPECT_EQ(command.m_vParam.At(0), k.read) << k.set << " " << k.kind;
    }

    // A sword takes its time from its sword type.
    cEdCommand sword = MakeCommand(0, CMD_SWORD);
    // The 5 set by hand does not survive: reading validates too and takes 102 from sword type 2.
    // Type 3 does not exist, so it becomes type 0 with a time of 100.
    sword.NewShot();
    sword.m_spShot->m_nMoveType = 2;
    sword.m_nTime = 5;
    EXPECT_EQ(RoundTrip(sword).m_nTime, 102);
    sword.m_spShot->m_nMoveType = 3;
    sword.Validate();
    EXPECT_EQ(sword.m_spShot->m_nMoveType, 0);
    EXPECT_EQ(sword.m_nTime, 100);
    // The two positions already add up to 11000, which has to be held at the upper limit of 9999.
    database.m_Database.m_vSwordType[1].m_vPos[0].m_nTime = 9000;
    database.m_Database.m_vSwordType[1].m_vPos[1].m_nTime = 2000;
    sword.m_spShot->m_nMoveType = 1;
    sword.Validate();
    EXPECT_EQ(sword.m_nTime, 9999);

    // Nested flows are validated with the command.
    cEdCommand change = MakeCommand(1, ITEM_CMD_CHANGE_FLOW);
    change.m_vFlow.resize(1);
    change.m_vFlow[0].m_vCommand.push_back(MakeCommand(0, CMD_JUMP));
    change.Validate();
    EXPECT_EQ(change.m_vParam.size(), 2u);
    EXPECT_EQ(change.m_vFlow[0].m_vCommand[0].m_vParam.size(), 5u);
}

TEST(EdCommand, PaletteReferencesOutsideTheirPaletteAreReset)
{
    TestPalettes palettes(4);                           // four entries of each kind in both palettes

    // Valid indices are 0 to 3. The shot points to 4, so its palette and its number both go back
    // to 0, while the sword's 3 is the last valid entry and is kept.
    cEdCommand shot = MakeCommand(0, CMD_SHOT);
    shot.NewShot();
    shot.m_spShot->m_nItemPalette = 2;
    shot.m_spShot->m_nItemNo = 4;
    cEdCommand sword = MakeCommand(0, CMD_SWORD);
    sword.NewShot();
    sword.m_spShot->m_nItemPalette = 1;
    sword.m_spShot->m_nItemNo = 3;
    shot.ValidatePaletteRefs();
    sword.ValidatePaletteRefs();
    EXPECT_EQ(shot.m_spShot->m_nItemPalette, 0);
    EXPECT_EQ(shot.m_spShot->m_nItemNo, 0);
    EXPECT_EQ(sword.m_spShot->m_nItemPalette, 1);
    EXPECT_EQ(sword.m_spShot->m_nItemNo, 3);

    struct Case { int kind, palette, index, read; };
    // A bad summon number falls back to 1, not 0. Palette 5 names neither palette, so there is
    // nothing to check against and the 9 stays.
    const Case summons[] = {
        { CMD_SUMMON_BLOCK, 1, 9, 1 }, { CMD_SUMMON_CHARA, 0, -1, 1 }, { CMD_SUMMON_ITEM, 0, 3, 3 },
        { CMD_SUMMON_ITEM, 5, 9, 9 },
    };
    for (const Case& k : summons) {
        cEdCommand summon = MakeCommand(0, k.kind);
        summon.NewShot();
        summon.m_spShot->m_nSummonPalette = (uint8_t)k.palette;
        summon.m_spShot->m_nSummonNo = (int16_t)k.index;
        summon.ValidatePaletteRefs();
        EXPECT_EQ(summon.m_spShot->m_nSummonNo, k.read) << k.kind << " " << k.palette;
    }

    cEdCommand getItem = MakeCommand(0, CMD_GET_ITEM, { 1, 4 });
    cEdCommand itemGetItem = MakeCommand(1, 9, { 0, 4 });
    cEdCommand kept = MakeCommand(0, CMD_GET_ITEM, { 0, 3 });
    cEdCommand change = MakeCommand(1, ITEM_CMD_CHANGE_FLOW, { 0, 0 });
    change.m_vFlow.resize(1);
    // push_back stores a copy of getItem taken before it is corrected. The nested 4 can therefore
    // become 1 only if the outer command passes the call on to its flows.
    change.m_vFlow[0].m_vCommand.push_back(getItem);
    // Pointers are listed so that the originals are corrected; a list of commands would hold
    // copies.
    for (cEdCommand* lpCommand : { &getItem, &itemGetItem, &kept, &change }) lpCommand->ValidatePaletteRefs();
    EXPECT_EQ(getItem.m_vParam[1], 1);
    EXPECT_EQ(itemGetItem.m_vParam[1], 1);
    EXPECT_EQ(kept.m_vParam[1], 3);
    EXPECT_EQ(change.m_vFlow[0].m_vCommand[0].m_vParam[1], 1);
}

TEST(EdCommand, TheGameDropsTestPlayFlowsOfItsFlows)
{
    FlowFixture testOnly, normal;
    testOnly.testOnly = 1;
    testOnly.trigger = 1;
    normal.trigger = 2;
    CommandFixture f;
    f.set = 1;
    f.kind = ITEM_CMD_CHANGE_FLOW;
    f.flows = { FlowBytes(testOnly), FlowBytes(normal) };
    f.params = { 0, 0 };

    cEdCommand editor;
    ASSERT_TRUE(ReadRecord(editor, CommandBytes(f)));
    EXPECT_EQ(editor.m_vFlow.size(), 2u);

    g_bRemoveTestPlayFlows = true;
    cEdCommand game;
    bool ok = ReadRecord(game, CommandBytes(f));
    // The flag is cleared before the first ASSERT, because a failing ASSERT leaves the function at
    // once and the flag would stay set for the tests that follow.
    g_bRemoveTestPlayFlows = false;
    ASSERT_TRUE(ok);
    ASSERT_EQ(game.m_vFlow.size(), 1u);
    EXPECT_EQ(game.m_vFlow[0].m_nTrigger, 2);
}

TEST(EdCommand, DamagedRecordsAreRefused)
{
    CommandFixture f;
    f.kind = CMD_JUMP;
    f.params = { 1, 2, 3, 4, 5 };
    std::vector<uint8_t> bytes = CommandBytes(f);
    std::vector<uint8_t> huge = bytes;
    // Five parameters of four bytes fill the last 20 bytes, so their count occupies the four bytes
    // before them. Setting its lowest and highest byte turns 5 into 0x7F0000FF, still positive as
    // a signed number, which must be refused.
    huge[huge.size() - 24] = 0xFF;                      // a parameter count beyond the file
    huge[huge.size() - 21] = 0x7F;
    cEdCommand command;
    EXPECT_FALSE(ReadRecord(command, huge));
    // Two bytes less leave the last parameter half present.
    bytes.resize(bytes.size() - 2);
    EXPECT_FALSE(ReadRecord(command, bytes));

    f = CommandFixture();
    f.kind = CMD_SHOT;
    f.shotFlag = 1;                                     // the record is missing
    EXPECT_FALSE(ReadRecord(command, CommandBytes(f)));

    // Flows handed over by commands inside flows: a few levels read, a runaway nesting does not.
    auto nested = [](int depth) {
        CommandFixture inner;
        inner.set = 1;
        inner.kind = ITEM_CMD_CHANGE_FLOW;
        std::vector<uint8_t> bytes = CommandBytes(inner);
        for (int level = 1; level < depth; ++level) {
            FlowFixture flow;
            flow.commands = { bytes };
            inner.flows = { FlowBytes(flow) };
            bytes = CommandBytes(inner);
        }
        return bytes;
    };
    // The reader's nesting limit lies somewhere between these two depths. Without one, a file
    // could drive the recursion as deep as it likes.
    EXPECT_TRUE(ReadRecord(command, nested(4)));
    EXPECT_FALSE(ReadRecord(command, nested(40)));
}
