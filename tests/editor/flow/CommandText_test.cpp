// The command summaries of every kind: the time column, the name and the parameters as a command
// list shows them.
#include "editor/flow/CommandText.h"
#include "model/CommandTable.h"
#include "model/EditorGlobals.h"
#include "model/ProjectGlobals.h"
#include "tests/editor/flow/FlowTest.h"

namespace {

// Fixture whose database lists carry one recognisable name each, at index 1, so a case that sets a
// record number of 1 can be checked for that name in its summary.
class CommandText : public FlowTest {
protected:
    void SetUp() override
    {
        FlowTest::SetUp();
        // The summaries print these as 「005 coins」 and 「002 door」, the number padded to three
        // digits, so the status cases below depend on both the numbers and the names.
        NameVariables(5, "coins", 2, "door");
        Named(g_Database.m_vAnimeSet, 2, "walker");
        Named(g_Database.m_vAnime, 2, "wave");
        // Three patterns of 4000 add up to 12000, but the anime case expects 9999: the sum is
        // there to go over the time column's limit.
        g_Database.m_vAnime[1].m_vPattern.resize(3);
        for (int i = 0; i < 3; ++i) g_Database.m_vAnime[1].m_vPattern[(size_t)i].m_nTime = 4000;
        Named(g_Database.m_vSwordType, 2, "long sword");
        Named(g_Database.m_vEffect, 2, "spark");
        // The effect's time is the sum of its frames, so 3 and 4 give the 7 expected below.
        g_Database.m_vEffect[1].m_vFrame.resize(2);
        g_Database.m_vEffect[1].m_vFrame[0].m_nTime = 3;
        g_Database.m_vEffect[1].m_vFrame[1].m_nTime = 4;
        Named(g_Database.m_vCharaEffect, 2, "blink");
        // A character effect's time starts from this value. The case that sets parameters 1 and 2
        // reads 往復実行 and expects 30, twice the 15.
        g_Database.m_vCharaEffect[1].m_nParam[1] = 15;
        Named(g_Database.m_vScrEffect, 2, "quake");
        // Shown unchanged as the time of the screen effect case, 8.
        g_Database.m_vScrEffect[1].m_nParam[1] = 8;
        Named(g_Database.m_vPicture, 2, "map");
        Named(g_Database.m_vSound, 2, "bell");
        Named(g_Database.m_vBgm, 2, "theme");
    }
    // Grows the list to the count and names record 1. A list that is already long enough keeps its
    // length and its other records. The count has to be at least 2, or a list that starts empty
    // would have no record 1 to name.
    template<class T>
    static void Named(cVector<T>& list, int count, const char* lpName)
    {
        while (list.Count() < count) list.emplace_back();
        list[1].m_strName = lpName;
    }
};

using Setup = std::function<void(cEdCommand&)>;

// One row of the table: the kind, what to change on a fresh command of that kind, and the exact
// line expected. The setup may be null for a kind checked with its default values.
struct SummaryCase {
    int         nKind;
    Setup       setup;
    const char* lpLine;
};

// Makes the movement record on the first call and returns the same one afterwards, so a setup can
// call this once per field without losing what it has already set.
cEdMove& Move(cEdCommand& c)
{
    if (!c.m_spMove) c.NewMove();
    return *c.m_spMove;
}
// Works as Move does, for the shot record that the shot, sword and summon kinds read.
cEdShot& Shot(cEdCommand& c)
{
    if (!c.m_spShot) c.NewShot();
    return *c.m_spShot;
}
// Writes index and value pairs into parameters that already exist. It does not resize, so the
// vector must have the kind's count before the setup runs, and each index must lie below it.
void Params(cEdCommand& c, std::initializer_list<std::pair<int, int32_t>> values)
{
    for (auto& v : values) c.m_vParam[(size_t)v.first] = v.second;
}

// The time column is not always m_nTime. The flow command set to 9 still reads 0, a game wait
// reads parameter 0, a message parameter 7, and a screen colour multiplies parameters 5 and 7, 4 ×
// 3 = 12. P- marks a parallel command, and erasing a message or picture reads P-0 even with the
// parallel flag at 0. A question mark follows a time worked out from speed and distance, or stands
// alone for a jump.
TEST_F(CommandText, EveryKindReadsItsTimeNameAndParameters)
{
    // In the status rows parameter 6 picks the operand: 0 the constant in parameter 7, 1 the range
    // from parameter 8 to 9, 2 a value of the character named by parameter 12, 3 a project
    // variable numbered by parameter 11. So { 6, 1 }, { 8, -2 }, { 9, 2 } ends in -2～2.
    const std::vector<SummaryCase> cases = {
        { CMD_WAIT, [](cEdCommand& c) { c.m_nTime = 10; }, "10 ◆ ウエイト ◆" },
        { CMD_WAIT, [](cEdCommand& c) { c.m_nTime = 5; c.m_bParallel = 1; }, "P-5 ◆ ウエイト ◆" },
        { CMD_MOVE_STRAIGHT, [](cEdCommand& c) { Move(c).m_nSetType = 2; Move(c).m_nSpeed = 10; Move(c).m_nDistance = 10; },
          "26.7? ◆ 直線移動 ◆ 前 速10 距10" },
        { CMD_MOVE_STRAIGHT, [](cEdCommand& c) { Move(c).m_nSetType = 2; Move(c).m_nSpeed = 10; Move(c).m_nDistance = 10;
                                                 // Distance unit 1 counts in dots. Speed 10 covers 6
                                                 // dots per unit of time, so 10 dots take 10 / 6,
                                                 // shown as 1.7. The row before has the default unit
                                                 // of 16 dots, and its 160 / 6 gives 26.7.
                                                 Move(c).m_nDistUnit = 1; c.m_bParallel = 1; },
          "P-1.7? ◆ 直線移動 ◆ 前 速10 距10dot" },
        { CMD_MOVE_STRAIGHT, [](cEdCommand& c) { Move(c).m_nSetType = 2; Move(c).m_nSpeed = 0; }, "0.0? ◆ 直線移動 ◆ 前 速0 距0" },
        { CMD_MOVE_STRAIGHT, [](cEdCommand& c) { c.m_nTime = 20; Move(c).m_nDirection = 3; Move(c).m_nAngle = -15;
                                                 // The set type is left at its default, which prints
                                                 // time and speed; type 1 prints time and distance,
                                                 // and type 2 speed and distance with the time worked
                                                 // out. The angle follows the direction word with its
                                                 // sign, 右-15.
                                                 Move(c).m_nSpeed = 30; },
          "20 ◆ 直線移動 ◆ 右-15 時20 速30" },
        { CMD_MOVE_STRAIGHT, [](cEdCommand& c) { c.m_nTime = 8; Move(c).m_nDirType = 1; Move(c).m_bTargetX = 0; Move(c).m_bTargetY = 1;
                                                 // An axis that is switched off shows as a dash in
                                                 // place of its coordinate, hence (-,-3).
                                                 Move(c).m_nTargetY = -3; Move(c).m_nSetType = 1; Move(c).m_nDistance = 6; },
          "8 ◆ 直線移動 ◆ 目標(-,-3) 時8 距6" },
        { CMD_MOVE_GROUND, [](cEdCommand& c) { c.m_nTime = 30; Move(c).m_nSpeed = 12; }, "30 ◆ 地上折り返し移動 ◆ 時30 速12" },
        { CMD_MOVE_CIRCLE, [](cEdCommand& c) { Move(c).m_nSetType = 1; Move(c).m_nAngle = 0; Move(c).m_nDistance = 360;
                                               // For a circle, set type 1 means speed and angle
                                               // range, not time and distance as on a straight
                                               // move. The time follows from them: speed 6 turns
                                               // 3.6 per unit of time, and 360 / 3.6 is 100.0. The
                                               // range is printed from m_nAngle to m_nDistance.
                                               Move(c).m_nSpeed = 6; },
          "100.0? ◆ 円移動 ◆ 速6 角0～360" },
        { CMD_MOVE_CIRCLE, [](cEdCommand& c) { c.m_nTime = 9; Move(c).m_nAngle = 90; Move(c).m_nDistance = 180; },
          "9 ◆ 円移動 ◆ 時9 角90～180" },
        { CMD_MOVE_CHARGE, [](cEdCommand& c) { c.m_nTime = 4; Move(c).m_nSpeed = 50; }, "4 ◆ 突撃移動 ◆ 時4 速50" },
        { CMD_MOVE_HOMING, [](cEdCommand& c) { c.m_nTime = 4; Move(c).m_nSpeed = 50; }, "4 ◆ 誘導移動 ◆ 時4 速50" },
        { CMD_MOVE_AVOID, [](cEdCommand& c) { c.m_nTime = 3; Move(c).m_nDirType = 1; Move(c).m_nTargetX = 2; Move(c).m_nTargetY = 5;
                                              // Neither axis switch is touched here and both
                                              // coordinates are expected, so this row also relies
                                              // on the switches being on in a new movement record.
                                              Move(c).m_nSpeed = 7; },
          "3 ◆ 画面外回避移動 ◆ 目標(2,5) 時3 速7" },
        { CMD_MOVE_STOP, [](cEdCommand& c) { c.m_nTime = 12; }, "12 ◆ 移動の無効化 ◆" },
        { CMD_TURN, [](cEdCommand& c) { c.m_nTime = 5; c.m_bParallel = 1; Params(c, { { 0, 1 } }); }, "P-5 ◆ 向き変更 ◆ 右を向く" },
        { CMD_JUMP, [](cEdCommand& c) { Params(c, { { 0, 1 }, { 2, 64 } }); }, "? ◆ ジャンプ ◆ 高さ64" },
        { CMD_JUMP, [](cEdCommand& c) { c.m_bParallel = 1; Params(c, { { 0, 2 }, { 2, 90 }, { 4, 30 } }); },
          "P-? ◆ ジャンプ ◆ 高さ30～90" },
        { CMD_SHOT, [](cEdCommand& c) { c.m_nTime = 2; Shot(c).m_nFormation = 2; Shot(c).m_nCount = 3; Shot(c).m_nCloneCount = 1;
                                        // The clone count goes in brackets after the shot count,
                                        // 数3(1), and the angle directly after the direction word,
                                        // 前10.
                                        Shot(c).m_nDirection = 0; Shot(c).m_nAngle = 10; Shot(c).m_nSpeed = 40;
                                        // The move type is read by kind: 1 on a shot gives 主人公を狙う,
                                        // while on the sword in the next row it picks sword type
                                        // 1, long sword.
                                        Shot(c).m_nPower = 25; Shot(c).m_nMoveType = 1; },
          "2 ◆ ショット ◆ 拡散 数3(1) 前10 速40 威25 主人公を狙う" },
        { CMD_SWORD, [](cEdCommand& c) { c.m_nTime = 3; Shot(c).m_nMoveType = 1; Shot(c).m_nPower = 12; },
          "3 ◆ ソード ◆ long sword 威12" },
        { CMD_SUMMON_BLOCK, [](cEdCommand& c) { Shot(c).m_nSummonType = 1; }, "0 ◆ ブロック召喚 ◆ ブロックを消す" },
        { CMD_SUMMON_BLOCK, [](cEdCommand& c) { Shot(c).m_nSummonPalette = 1; Shot(c).m_nSummonNo = 2; },
          "0 ◆ ブロック召喚 ◆ 「002 stage block 2」" },
        { CMD_SUMMON_CHARA, [](cEdCommand& c) { Shot(c).m_nSummonNo = 12; }, "0 ◆ キャラ召喚 ◆ 「012 」" },
        { CMD_SUMMON_ITEM, [](cEdCommand& c) { Shot(c).m_nSummonNo = 3; }, "0 ◆ アイテム召喚 ◆ 「003 common item 3」" },
        { CMD_FLOW, [](cEdCommand& c) { c.m_nTime = 9; Params(c, { { 0, 2 }, { 1, 2 }, { 2, 3 } }); },
          "0 ◆ フローの操作 ◆ 一時停止 IDで指定(C)" },
        { CMD_STAGE_CLEAR, nullptr, "0 ◆ ステージクリア ◆" },
        { CMD_GAME_WAIT, [](cEdCommand& c) { Params(c, { { 0, 15 } }); }, "15 ◆ ゲームウエイト ◆" },
        { CMD_MESSAGE, [](cEdCommand& c) { c.m_strText = "hello"; Params(c, { { 6, 2 }, { 7, 40 } }); },
          "40 ◆ メッセージ ◆ hello" },
        { CMD_MESSAGE, [](cEdCommand& c) { c.m_strText = "hi"; Params(c, { { 6, 1 } }); }, "P-∞ ◆ メッセージ ◆ hi" },
        { CMD_MESSAGE, [](cEdCommand& c) { c.m_bParallel = 0; Params(c, { { 15, 1 } }); }, "P-0 ◆ メッセージ ◆ メッセージの消去" },
        { CMD_WARP, [](cEdCommand& c) { Move(c).m_nDirType = 0; Move(c).m_nDirection = 6; Move(c).m_nDistance = 4; },
          "0 ◆ ワープ ◆ 方向と距離で指定 上 距4" },
        { CMD_WARP, [](cEdCommand& c) { Move(c).m_nDirType = 2; Move(c).m_nTargetType = 1; Move(c).m_nTargetX = 7;
                                        // Direction type 2 prints the target type and its
                                        // coordinates; the row before uses type 0 and prints
                                        // direction and distance instead.
                                        Move(c).m_nTargetY = 8; },
          "0 ◆ ワープ ◆ 目標座標で指定 絶対座標 (7,8)" },
        { CMD_TARGET, [](cEdCommand& c) { Params(c, { { 0, 2 } }); }, "0 ◆ ターゲットの設定 ◆ 最も近いキャラ" },
        { CMD_STATUS, [](cEdCommand& c) { Params(c, { { 3, 0 }, { 4, 1 }, { 5, 1 }, { 6, 0 }, { 7, 10 } }); },
          "0 ◆ ステータスの操作 ◆ 自分 の HP を ＋ 10" },
        { CMD_STATUS, [](cEdCommand& c) { Params(c, { { 0, 1 }, { 1, 0 }, { 2, 5 }, { 5, 0 }, { 6, 2 }, { 12, 1 }, { 13, 0 },
                                                      { 11, 2 } }); },
          "0 ◆ ステータスの操作 ◆ 「005 coins」を ＝ ターゲット の 「2 キャラ変数-2」" },
        { CMD_STATUS, [](cEdCommand& c) { Params(c, { { 3, 2 }, { 4, 3 }, { 5, 6 }, { 6, 3 }, { 10, 1 }, { 11, 2 }, { 14, 1 } }); },
          "0 ◆ ステータスの操作 ◆ スコア を X ％ 「002 door」%" },
        { CMD_STATUS, [](cEdCommand& c) { Params(c, { { 3, 1 }, { 4, 0 }, { 2, 1 }, { 5, 2 }, { 6, 1 }, { 8, -2 }, { 9, 2 } }); },
          "0 ◆ ステータスの操作 ◆ ターゲット の 「1 キャラ変数-1」を － -2～2" },
        { CMD_STATUS, [](cEdCommand& c) { Params(c, { { 3, 0 }, { 4, 0 }, { 2, 8 }, { 5, 0 }, { 6, 2 }, { 12, 0 }, { 13, 0 },
                                                      { 11, 8 } }); },
          "0 ◆ ステータスの操作 ◆ 自分 の 「8 キャラ変数-8」を ＝ 自分 の 「8 キャラ変数-8」" },
        // A subject beyond the system's (a damaged record) names no operand.
        { CMD_STATUS, [](cEdCommand& c) { Params(c, { { 3, 3 }, { 4, 1 }, { 5, 1 }, { 6, 2 }, { 12, 3 }, { 13, 1 } }); },
          "0 ◆ ステータスの操作 ◆ ＋" },
        { CMD_STATUS2, [](cEdCommand& c) { Params(c, { { 0, 0 }, { 1, 5 }, { 2, 3 } }); },
          "0 ◆ ステータスの操作2 ◆ 自分 の 巨大化 を ×9 にする" },
        { CMD_STATUS2, [](cEdCommand& c) { Params(c, { { 0, 2 }, { 1, 1 }, { 2, 1 } }); },
          "0 ◆ ステータスの操作2 ◆ 縦スクロール を オートスクロール にする" },
        { CMD_GET_ITEM, [](cEdCommand& c) { c.m_nTime = 1; Params(c, { { 0, 1 }, { 1, 1 } }); },
          "1 ◆ アイテムの取得 ◆ 「001 stage item 1」" },
        { CMD_GRAPHIC, nullptr, "0 ◆ グラフィックの変更 ◆" },
        { CMD_ANIME_SET, [](cEdCommand& c) { Params(c, { { 0, 1 } }); }, "0 ◆ 基本アニメセットの変更 ◆ walker" },
        { CMD_ANIME, [](cEdCommand& c) { Params(c, { { 0, 1 } }); }, "9999 ◆ アニメの実行 ◆ wave" },
        { CMD_EFFECT, [](cEdCommand& c) { Params(c, { { 0, 1 } }); }, "7 ◆ エフェクトの実行 ◆ spark" },
        { CMD_EFFECT, [](cEdCommand& c) { Params(c, { { 0, 0 } }); }, "P-0 ◆ エフェクトの実行 ◆ エフェクトの消去" },
        { CMD_CHARA_EFFECT, [](cEdCommand& c) { Params(c, { { 0, 1 }, { 1, 2 }, { 2, 1 } }); },
          "30 ◆ キャラエフェクトの実行 ◆ blink 往復実行 ループ実行" },
        { CMD_CHARA_EFFECT, nullptr, "0 ◆ キャラエフェクトの実行 ◆ なし" },
        { CMD_SCR_EFFECT, [](cEdCommand& c) { Params(c, { { 0, 1 } }); }, "8 ◆ 画面エフェクトの実行 ◆ quake" },
        { CMD_PICTURE, [](cEdCommand& c) { Params(c, { { 0, 1 }, { 8, 2 }, { 9, 25 } }); }, "25 ◆ ピクチャーの表示 ◆ map" },
        { CMD_PICTURE, [](cEdCommand& c) { Params(c, { { 0, 0 } }); }, "P-0 ◆ ピクチャーの表示 ◆ ピクチャーの消去" },
        { CMD_SCREEN_COLOR, [](cEdCommand& c) { Params(c, { { 0, 255 }, { 1, 10 }, { 2, 0 }, { 3, 50 }, { 5, 4 }, { 6, 1 },
                                                            { 7, 3 } }); },
          "12 ◆ 画面の色を変更 ◆ R255 G10 B0 50% 瞬間表示 × 3" },
        { CMD_SCREEN_COLOR, [](cEdCommand& c) { Params(c, { { 4, 1 }, { 5, 6 } }); }, "6 ◆ 画面の色を変更 ◆ 元に戻す" },
        { CMD_BACKGROUND, [](cEdCommand& c) { Params(c, { { 0, 2 }, { 1, 2 } }); }, "0 ◆ 背景の変更 ◆ 2番 を 反転(表示⇔非表示)" },
        { CMD_SOUND, [](cEdCommand& c) { Params(c, { { 0, 1 } }); }, "0 ◆ 効果音の再生 ◆ bell" },
        { CMD_BGM, [](cEdCommand& c) { Params(c, { { 0, 1 } }); }, "0 ◆ BGMの再生 ◆ theme" },
        { CMD_CODE, [](cEdCommand& c) { c.m_strText = "C5 = rand(0,5)"; }, "0 ◆ コードの実行 ◆ C5 = rand(0,5)" },
    };
    for (const SummaryCase& test : cases) {
        // A new command and a new string for every row, so no record, flag or text carries over
        // from the row before.
        cEdCommand command;
        command.m_nKind = (uint8_t)test.nKind;
        // Has to come before the setup, because Params writes by index into the size given here.
        command.m_vParam.resize(GetCommandRow(COMMAND_SET_CHARA, test.nKind).nParams);
        // Calling an empty std::function throws, so rows without a setup are skipped here.
        if (test.setup) test.setup(command);
        std::string line;
        FormatCommandLine(line, command);
        EXPECT_EQ(line, test.lpLine) << "kind " << test.nKind;
    }
}

TEST_F(CommandText, ItemEffectsShowTheirOwnNamesWithTheirCharacterKindsParameters)
{
    cEdCommand command;
    // Kinds are numbered separately in each set, so without this the numbers below would be looked
    // up among the character commands.
    command.m_nSet = COMMAND_SET_ITEM;
    command.m_nKind = ITEM_CMD_FIRST_SHARED;
    std::string line;
    FormatCommandLine(line, command);
    // The name is read from the table, so the check is on which row is used and on nothing
    // following the last ◆, not on the wording.
    EXPECT_EQ(line, std::string("0 ◆ ") + GetCommandRow(COMMAND_SET_ITEM, ITEM_CMD_FIRST_SHARED).lpName + " ◆");
    command.m_nKind = ITEM_CMD_CHANGE_FLOW;
    FormatCommandLine(line, command);
    EXPECT_EQ(line, "0 ◆ フローの変更 ◆");
    // A kind outside the table (a damaged file) shows nothing, and a movement read without its
    // record shows the record's defaults.
    command.m_nKind = 200;
    FormatCommandLine(line, command);
    // The string still held the flow change's summary before the call, so this also shows that old
    // text is cleared and not left in place.
    EXPECT_EQ(line, "");
    // A separate command, since the one above belongs to the item set. NewMove is not called, so
    // m_spMove is still unset when the line is formatted.
    cEdCommand move;
    move.m_nKind = CMD_MOVE_GROUND;
    FormatCommandLine(line, move);
    // Compares only the part before the time parameter, so the record's default speed is not fixed
    // by this test.
    EXPECT_EQ(line.substr(0, line.find(" 時")), "0 ◆ 地上折り返し移動 ◆");
}

} // namespace
