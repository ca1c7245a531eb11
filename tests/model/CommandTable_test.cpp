/*
 * Compares the constant tables of commands, statuses, flags, choice lists and shot slots with
 * literal expected values. Rows are reached by position, so one that is inserted or moved shows up
 * as a wrong name, count or record kind. The item commands are also checked against the character
 * rows they share, and the lookup functions are given indexes beyond the tables, where they must
 * answer with an empty row. The tests only read the tables, so they can run in any order.
 */
#include "model/CommandTable.h"
#include "model/EntryChoices.h"
#include "model/FlowChoices.h"
#include <gtest/gtest.h>
#include <cstring>

TEST(CommandTable, CharacterCommandsInStoredOrder)
{
    // The total covers the whole table, so a changed parameter count in a row not named below
    // still shows, unless another row offsets it.
    int sum = 0;
    for (const cCommandRow& row : CommandTable) sum += row.nParams;
    EXPECT_EQ(sum, 111);
    EXPECT_STREQ(CommandTable[0].lpName, "");
    EXPECT_STREQ(CommandTable[CMD_WAIT].lpName, "ウエイト");
    EXPECT_STREQ(CommandTable[CMD_MESSAGE].lpName, "メッセージ");
    EXPECT_EQ(CommandTable[CMD_MESSAGE].nParams, 17);
    EXPECT_EQ(CommandTable[CMD_STATUS].nParams, 18);
    EXPECT_STREQ(CommandTable[CMD_CODE].lpName, "コードの実行");
    EXPECT_EQ(CommandTable[CMD_CODE].nParams, 0);
    EXPECT_EQ(COMMAND_KIND_COUNT, 37);
    // Movement kinds and the warp own a movement record, shots, swords and summons a shot record.
    for (int kind = 0; kind < COMMAND_KIND_COUNT; ++kind) {
        // Both ranges rest on the order of the kinds: one inserted between their ends is expected
        // to own that range's record.
        bool move = (kind >= CMD_MOVE_STRAIGHT && kind <= CMD_MOVE_STOP) || kind == CMD_WARP;
        bool shot = kind >= CMD_SHOT && kind <= CMD_SUMMON_ITEM;
        EXPECT_EQ(CommandTable[kind].nRecord, move ? CMD_RECORD_MOVE : shot ? CMD_RECORD_SHOT : CMD_RECORD_NONE) << kind;
    }
}

TEST(CommandTable, ItemEffectsShareTheCharacterRows)
{
    EXPECT_EQ(ITEM_COMMAND_KIND_COUNT, 22);
    EXPECT_STREQ(ItemCommandTable[ITEM_CMD_CHANGE_FLOW].lpName, "フローの変更");
    EXPECT_EQ(ItemCommandTable[ITEM_CMD_CHANGE_FLOW].nParams, 2);
    for (int k = ITEM_CMD_FIRST_SHARED; k < ITEM_COMMAND_KIND_COUNT; ++k) {
        // The shared rows sit 15 places later in the character table. The last item kind, 21,
        // gives 36, which is also the last character kind, so both tables must end on the same
        // command.
        EXPECT_EQ(ItemKindToCharaKind(k), k + 15);
        EXPECT_STREQ(ItemCommandTable[k].lpName, CommandTable[k + 15].lpName);
        EXPECT_EQ(ItemCommandTable[k].nParams, CommandTable[k + 15].nParams);
    }
    EXPECT_EQ(ItemKindToCharaKind(ITEM_CMD_CHANGE_FLOW), CMD_NONE);
    EXPECT_EQ(GetCommandRow(COMMAND_SET_ITEM, 5).nRecord, CMD_RECORD_MOVE);     // ワープ
}

TEST(CommandTable, UnknownKindsGiveTheEmptyRow)
{
    // 37 and 22 are the first kinds past the ends of the two tables; set 2 gives the empty row
    // even for kind 1. The braces after the first pair take their type from it.
    for (auto [set, kind] : { std::pair<int, int>{ 0, 37 }, { 0, -1 }, { 1, 22 }, { 2, 1 }, { 0, 255 } }) {
        const cCommandRow& row = GetCommandRow(set, kind);
        EXPECT_STREQ(row.lpName, "") << set << " " << kind;
        EXPECT_EQ(row.nParams, 0);
        EXPECT_EQ(row.nRecord, CMD_RECORD_NONE);
    }
    EXPECT_STREQ(GetStatusRow(false, 15).lpName, "");
    EXPECT_STREQ(GetFlagRow(true, 2).lpName, "");
    // The list is reached through a pointer, so even the empty flag row must point to a list, one
    // with no entries.
    EXPECT_EQ(GetFlagRow(false, -1).lpChoices->Count(), 0);
}

TEST(StatusTables, RowsAndBounds)
{
    EXPECT_STREQ(CharaStatusTable[0].lpName, "キャラ変数");
    EXPECT_EQ(CharaStatusTable[1].bPercentInCond, 1);                   // HP
    EXPECT_EQ(CharaStatusTable[7].nEditMin, -121);                      // マーク番号
    EXPECT_STREQ(CharaStatusTable[14].lpName, "獲得スコア");
    EXPECT_STREQ(SystemStatusTable[4].lpName, "残り人数");
    EXPECT_EQ(SystemStatusTable[1].nMin, -480);

    const cFlagRow& giant = CharaFlagTable[5];
    EXPECT_STREQ(giant.lpName, "巨大化");
    EXPECT_EQ(giant.lpChoices->Count(), 10);
    // A value's text stands at index value - nMin, so the range must span as many values as the
    // list has texts.
    EXPECT_EQ(giant.nMax - giant.nMin + 1, 10);
    EXPECT_STREQ(giant.lpChoices->Text(1 - giant.nMin), "しない");
    EXPECT_STREQ(CharaFlagTable[3].lpChoices->Text(3), "ON (ブロックに当たると即死)");
    EXPECT_EQ(CharaFlagTable[0].lpChoices->Count(), 1);
    EXPECT_STREQ(SystemFlagTable[1].lpName, "縦スクロール");
    EXPECT_STREQ(SystemFlagTable[0].lpChoices->Text(1), "オートスクロール");
}

TEST(ChoiceLists, CountsAndEnds)
{
    struct { const ChoiceList* lpList; int nCount; const char* lpLast; } cases[] = {
        { &FlowIdNames, 27, "Z" },
        { &FlowGroupNames, 27, "z" },
        { &FlowTriggerNames, 20, "なし（フローの操作コマンドで実行）" },
        { &DirectionNames, 13, "入力方向" },
        { &CompareNames, 6, "より下" },
        { &DistanceAxisNames, 7, "円" },
        { &MessagePositionNames, 9, "ステージ座標で指定" },
        { &ShotPatternNames, 6, "包囲" },
        { &ShotOrbitNames, 10, "落下" },
        { &KeyStateNames, 3, "離" },
        { &GiantNames, 10, "×100" },
        { &GraphicKindNames, 5, "専用bmp" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lpLast);
        EXPECT_EQ(c.lpList->Count(), c.nCount);
        EXPECT_STREQ(c.lpList->Text(c.nCount - 1), c.lpLast);
    }
    // With "-" at 0 and "Z" at 26, the list counts 27.
    EXPECT_STREQ(FlowIdNames.Text(0), "-");
}

TEST(ShotTables, SlotsOfFormationsAndTrajectories)
{
    // Taking the row by reference to an array keeps its length in the type. A slot counts as used
    // when its caption is not empty.
    auto usedSlots = [](const cShotSlot (&row)[SHOT_SLOT_COUNT]) {
        int n = 0;
        for (const cShotSlot& slot : row) n += slot.lpCaption[0] != 0;
        return n;
    };
    EXPECT_EQ(usedSlots(ShotPatternTable[3]), 3);                      // 落雷
    EXPECT_EQ(usedSlots(ShotPatternTable[4]), 0);                      // 爆発
    EXPECT_EQ(ShotPatternTable[2][0].nDefault, 30);
    EXPECT_STREQ(ShotPatternTable[3][1].lpCaption, "列の数");
    EXPECT_EQ(ShotPatternTable[3][1].nMin, 1);
    EXPECT_EQ(ShotOrbitTable[5][1].nDefault, 999);
    EXPECT_STREQ(ShotOrbitTable[8][2].lpCaption, "開始角度");
    EXPECT_EQ(ShotOrbitTable[8][2].nMax, 359);
    // ShotOrbitNames has 10 entries, 0 to 9, so 10 is the first orbit past its end.
    EXPECT_STREQ(GetShotOrbitSlot(10, 0).lpCaption, "");
    EXPECT_STREQ(GetShotPatternSlot(0, 3).lpCaption, "");
}
