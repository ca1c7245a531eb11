// The command interpreter: every step of a command goes through ExecCommand, every item effect
// through ExecItemCommand, each picking its kind's row of one table. The handlers live by family:
//
//   kinds 0, 1          (none), wait: no handler, the command only spends its time
//   kinds 2 .. 10       movement, turn, jump ............................ MoveCommands.cpp
//   kinds 11 .. 15      shots, swords, summons .......................... ShotCommands.cpp
//   kind 16, item 1     flow operations, the item's flow change ......... FlowCommands.cpp
//   kinds 17, 18, 24    stage clear, game wait, get item ................ StageCommands.cpp
//   kinds 19, 28 .. 33  messages, effects, pictures, screen, background . DisplayCommands.cpp
//   kinds 20, 21        warp, set target ................................ WarpCommands.cpp
//   kinds 22, 23, 25-27 statuses and flags, graphic and animations ...... StatusCommands.cpp
//   kinds 34, 35        sound, music .................................... SoundCommands.cpp
//   kind 36             code ............................................ CodeCommands.cpp
//
// Kinds 17 to 36 have a body that the item effects share (item row k >= 2 runs the body of kind
// k + 15); the movement value operations are Interpreter.h's.
#include "game/play/CommandKinds.h"
#include "game/play/Interpreter.h"
#include "model/CommandTable.h"

namespace {
// A kind that acts at once (every kind from the flow operation on) and one that spends a time.
const uint8_t INSTANT = 1, TIMED = 0;

const cCommandKindRow CommandKindTable[] = {
    //  handler               set-up             body               instant  first  clear  msg  pattern
    { nullptr,               nullptr,           nullptr,           TIMED,   0,     0,     0,   1 },  // (none)
    { nullptr,               nullptr,           nullptr,           TIMED,   0,     0,     0,   1 },  // ウエイト
    { CmdStraightMove,       SetupStraightMove, nullptr,           TIMED,   0,     0,     0,   1 },  // 直線移動
    { CmdGroundTurnMove,     SetupTimedMove,    nullptr,           TIMED,   0,     0,     0,   1 },  // 地上折り返し移動
    { CmdCircleMove,         SetupCircleMove,   nullptr,           TIMED,   0,     0,     0,   1 },  // 円移動
    { CmdChargeMove,         SetupStraightMove, nullptr,           TIMED,   0,     0,     0,   1 },  // 突撃移動
    { CmdHomingMove,         SetupHomingMove,   nullptr,           TIMED,   0,     0,     0,   1 },  // 誘導移動
    { CmdAvoidOffscreenMove, SetupTimedMove,    nullptr,           TIMED,   0,     0,     0,   1 },  // 画面外回避移動
    { CmdDisableMove,        nullptr,           nullptr,           TIMED,   0,     0,     0,   1 },  // 移動の無効化
    { CmdTurn,               nullptr,           nullptr,           TIMED,   0,     0,     0,   1 },  // 向き変更
    { CmdJump,               SetupJump,         nullptr,           TIMED,   0,     0,     0,   0 },  // ジャンプ
    { CmdShot,               nullptr,           nullptr,           TIMED,   1,     0,     0,   1 },  // ショット
    { CmdSword,              nullptr,           nullptr,           TIMED,   1,     0,     0,   0 },  // ソード
    { CmdSummonBlock,        nullptr,           nullptr,           TIMED,   1,     0,     0,   1 },  // ブロック召喚
    { CmdSummonChara,        nullptr,           nullptr,           TIMED,   1,     0,     0,   1 },  // キャラ召喚
    { CmdSummonItem,         nullptr,           nullptr,           TIMED,   1,     0,     0,   1 },  // アイテム召喚
    { CmdFlowOperation,      nullptr,           nullptr,           INSTANT, 0,     0,     0,   1 },  // フローの操作
    { nullptr,               nullptr,           CmdStageClear,     INSTANT, 0,     1,     0,   1 },  // ステージクリア
    { nullptr,               nullptr,           CmdGameWait,       INSTANT, 0,     0,     0,   1 },  // ゲームウエイト
    { nullptr,               nullptr,           CmdMessage,        INSTANT, 0,     0,     1,   1 },  // メッセージ
    { nullptr,               nullptr,           CmdWarp,           INSTANT, 0,     0,     0,   1 },  // ワープ
    { nullptr,               nullptr,           CmdSetTarget,      INSTANT, 0,     0,     0,   1 },  // ターゲットの設定
    { nullptr,               nullptr,           CmdStatus,         INSTANT, 0,     0,     0,   1 },  // ステータスの操作
    { nullptr,               nullptr,           CmdStatus2,        INSTANT, 0,     0,     0,   1 },  // ステータスの操作2
    { nullptr,               nullptr,           CmdGetItem,        INSTANT, 0,     0,     0,   1 },  // アイテムの取得
    { nullptr,               nullptr,           CmdChangeGraphic,  INSTANT, 0,     0,     0,   1 },  // グラフィックの変更
    { nullptr,               nullptr,           CmdChangeAnimeSet, INSTANT, 0,     0,     0,   1 },  // 基本アニメセットの変更
    { nullptr,               nullptr,           CmdAnime,          INSTANT, 0,     0,     0,   1 },  // アニメの実行
    { nullptr,               nullptr,           CmdEffect,         INSTANT, 0,     0,     0,   1 },  // エフェクトの実行
    { nullptr,               nullptr,           CmdCharaEffect,    INSTANT, 0,     0,     0,   1 },  // キャラエフェクトの実行
    { nullptr,               nullptr,           CmdScrEffect,      INSTANT, 0,     0,     0,   1 },  // 画面エフェクトの実行
    { nullptr,               nullptr,           CmdPicture,        INSTANT, 0,     0,     0,   1 },  // ピクチャーの表示
    { nullptr,               nullptr,           CmdScreenColor,    INSTANT, 0,     0,     0,   1 },  // 画面の色を変更
    { nullptr,               nullptr,           CmdBackground,     INSTANT, 0,     0,     0,   1 },  // 背景の変更
    { nullptr,               nullptr,           CmdSound,          INSTANT, 0,     0,     0,   1 },  // 効果音の再生
    { nullptr,               nullptr,           CmdBgm,            INSTANT, 0,     0,     0,   1 },  // BGMの再生
    { nullptr,               nullptr,           CmdCode,           INSTANT, 0,     0,     0,   1 },  // コードの実行
};
static_assert(sizeof(CommandKindTable) / sizeof(CommandKindTable[0]) == COMMAND_KIND_COUNT,
              "one row per command kind");

// The item effects: row 1 is the item's own; row k >= 2 runs the body of character kind k + 15.
constexpr cItemCommandRow ShareKind(int itemKind) { return { nullptr, itemKind + ITEM_CMD_KIND_OFFSET }; }
const cItemCommandRow ItemEffectTable[] = {
    { nullptr, CMD_NONE },              // (none)
    { ItemChangeFlow, CMD_NONE },       // フローの変更
    ShareKind(2),  ShareKind(3),  ShareKind(4),  ShareKind(5),  ShareKind(6),  ShareKind(7),  ShareKind(8),
    ShareKind(9),  ShareKind(10), ShareKind(11), ShareKind(12), ShareKind(13), ShareKind(14), ShareKind(15),
    ShareKind(16), ShareKind(17), ShareKind(18), ShareKind(19), ShareKind(20), ShareKind(21),
};
static_assert(sizeof(ItemEffectTable) / sizeof(ItemEffectTable[0]) == ITEM_COMMAND_KIND_COUNT,
              "one row per item-effect kind");
} // namespace

const cCommandKindRow& GetCommandKindRow(int kind)
{
    if (kind < 0 || kind >= COMMAND_KIND_COUNT) return CommandKindTable[CMD_NONE];
    return CommandKindTable[kind];
}

const cItemCommandRow& GetItemCommandRow(int kind)
{
    if (kind < 0 || kind >= ITEM_COMMAND_KIND_COUNT) return ItemEffectTable[ITEM_CMD_NONE];
    return ItemEffectTable[kind];
}

void ExecCommand(cChara& chara, cCommand& command)
{
    const cCommandKindRow& row = GetCommandKindRow(command.m_nKind);
    if (row.bFirstStepOnly && command.m_nStep++ != 0) return;
    if (row.lpHandler) {
        row.lpHandler(chara, command);
    } else if (row.lpBody) {
        const cFlow* lpFlow = CurrentStage().m_lpCurFlow;
        row.lpBody(chara, *command.m_lpDef, lpFlow ? lpFlow->m_bMessageChain : 0);
    }
    if (row.bClearsStage) CurrentStage().m_nPendingEnd = PLAY_CLEAR;
}

TakeItemResult ExecItemCommand(cChara& taker, const cEdCommand& def)
{
    const cItemCommandRow& item = GetItemCommandRow(def.m_nKind);
    if (item.lpHandler) {
        item.lpHandler(taker, def);
        return TAKE_NOTHING;
    }
    const cCommandKindRow& row = GetCommandKindRow(item.nCharaKind);
    cStagePlay& stage = CurrentStage();
    if (row.lpBody) row.lpBody(taker, def, stage.m_nItemMessageChain);
    // Only an item's first message opens with the key-wait sound.
    if (row.bMessage) stage.m_nItemMessageChain = 1;
    return row.bClearsStage ? TAKE_CLEARED : TAKE_NOTHING;
}

void SetupCommand(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight)
{
    cStagePlay& stage = CurrentStage();
    command.Link(def);
    command.m_nTime = (def.m_nTimeClone * chara.m_nClone + def.m_nTime) * stage.SubSteps() * 6;
    if (def.m_spMove) {
        const cEdMove& move = *def.m_spMove;
        command.m_dSpeed = (move.m_nSpeed + move.m_nSpeedClone * chara.m_nClone) * 0.1 / stage.TimeBase();
        if (move.m_bInertia) command.m_dMaxSpeed = move.m_nMaxSpeed * 0.1 / stage.TimeBase();
        command.m_nDirection = move.m_nDirection;
    }
    const cCommandKindRow& row = GetCommandKindRow(def.m_nKind);
    if (row.lpSetup) row.lpSetup(chara, command, def, bPlacedRight);
}

const cEdMove& MoveOf(const cEdCommand& def)
{
    static const cEdMove s_Default;
    return def.m_spMove ? *def.m_spMove : s_Default;
}

void PlayCommandSound(const cChara& chara, const cEdCommand& def)
{
    if (def.m_nSound == 0) return;
    if (def.m_bMuteOffScreen && !chara.m_bOnScreen) return;
    CurrentStage().PlayDatabaseSE(def.m_nSound);
}
