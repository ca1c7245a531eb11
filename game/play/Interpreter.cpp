// The command interpreter: the handler table indexed by command kind, with the one-time set-up
// of the kinds that have one, and the creation of a command's run-time object.
#include "game/play/Interpreter.h"
#include "game/play/StagePlay.h"
#include "model/CommandTable.h"

// Handlers and set-ups of the movement kinds (MoveCommands.cpp).
void CmdStraightMove(cChara& chara, cCommand& command);
void CmdGroundTurnMove(cChara& chara, cCommand& command);
void CmdCircleMove(cChara& chara, cCommand& command);
void CmdChargeMove(cChara& chara, cCommand& command);
void CmdHomingMove(cChara& chara, cCommand& command);
void CmdAvoidOffscreenMove(cChara& chara, cCommand& command);
void CmdDisableMove(cChara& chara, cCommand& command);
void CmdTurn(cChara& chara, cCommand& command);
void CmdJump(cChara& chara, cCommand& command);
void SetupStraightMove(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight);
void SetupCircleMove(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight);
void SetupHomingMove(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight);
void SetupTimedMove(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight);
void SetupJump(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight);

namespace {
typedef void (*CommandHandler)(cChara& chara, cCommand& command);
typedef void (*CommandSetup)(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight);

// The wait command and the kinds without a handler of their own only spend their time.
void CmdNone(cChara&, cCommand&) {}

struct cCommandHandlerRow {
    CommandHandler lpHandler;
    CommandSetup   lpSetup;                 // null: no set-up beyond the common one
};

const cCommandHandlerRow CommandHandlerTable[] = {
    { CmdNone,               nullptr },            // (none)
    { CmdNone,               nullptr },            // ウエイト
    { CmdStraightMove,       SetupStraightMove },  // 直線移動
    { CmdGroundTurnMove,     nullptr },            // 地上折り返し移動
    { CmdCircleMove,         SetupCircleMove },    // 円移動
    { CmdChargeMove,         SetupStraightMove },  // 突撃移動
    { CmdHomingMove,         SetupHomingMove },    // 誘導移動
    { CmdAvoidOffscreenMove, SetupTimedMove },     // 画面外回避移動
    { CmdDisableMove,        nullptr },            // 移動の無効化
    { CmdTurn,               nullptr },            // 向き変更
    { CmdJump,               SetupJump },          // ジャンプ
    { CmdNone,               nullptr },            // ショット
    { CmdNone,               nullptr },            // ソード
    { CmdNone,               nullptr },            // ブロック召喚
    { CmdNone,               nullptr },            // キャラ召喚
    { CmdNone,               nullptr },            // アイテム召喚
    { CmdNone,               nullptr },            // フローの操作
    { CmdNone,               nullptr },            // ステージクリア
    { CmdNone,               nullptr },            // ゲームウエイト
    { CmdNone,               nullptr },            // メッセージ
    { CmdNone,               nullptr },            // ワープ
    { CmdNone,               nullptr },            // ターゲットの設定
    { CmdNone,               nullptr },            // ステータスの操作
    { CmdNone,               nullptr },            // ステータスの操作2
    { CmdNone,               nullptr },            // アイテムの取得
    { CmdNone,               nullptr },            // グラフィックの変更
    { CmdNone,               nullptr },            // 基本アニメセットの変更
    { CmdNone,               nullptr },            // アニメの実行
    { CmdNone,               nullptr },            // エフェクトの実行
    { CmdNone,               nullptr },            // キャラエフェクトの実行
    { CmdNone,               nullptr },            // 画面エフェクトの実行
    { CmdNone,               nullptr },            // ピクチャーの表示
    { CmdNone,               nullptr },            // 画面の色を変更
    { CmdNone,               nullptr },            // 背景の変更
    { CmdNone,               nullptr },            // 効果音の再生
    { CmdNone,               nullptr },            // BGMの再生
    { CmdNone,               nullptr },            // コードの実行
};
static_assert(sizeof(CommandHandlerTable) / sizeof(CommandHandlerTable[0]) == COMMAND_KIND_COUNT,
              "one handler row per command kind");

// The row of a stored kind; an unknown kind gets the row that does nothing.
const cCommandHandlerRow& GetHandlerRow(int kind)
{
    if (kind < 0 || kind >= COMMAND_KIND_COUNT) return CommandHandlerTable[CMD_NONE];
    return CommandHandlerTable[kind];
}

typedef void (*ItemCommandHandler)(cChara& taker, const cEdCommand& def);
void ItemNone(cChara&, const cEdCommand&) {}

// The item-effect commands: each runs once on the taker; the result ends the item's list.
struct cItemCommandRow {
    ItemCommandHandler lpHandler;
    TakeItemResult     nResult;
};

const cItemCommandRow ItemCommandHandlerTable[] = {
    { ItemNone, TAKE_NOTHING },             // (none)
    { ItemNone, TAKE_NOTHING },             // フローの変更
    { ItemNone, TAKE_CLEARED },             // ステージクリア
    { ItemNone, TAKE_NOTHING },             // ゲームウエイト
    { ItemNone, TAKE_NOTHING },             // メッセージ
    { ItemNone, TAKE_NOTHING },             // ワープ
    { ItemNone, TAKE_NOTHING },             // ターゲットの設定
    { ItemNone, TAKE_NOTHING },             // ステータスの操作
    { ItemNone, TAKE_NOTHING },             // ステータスの操作2
    { ItemNone, TAKE_NOTHING },             // アイテムの取得
    { ItemNone, TAKE_NOTHING },             // グラフィックの変更
    { ItemNone, TAKE_NOTHING },             // 基本アニメセットの変更
    { ItemNone, TAKE_NOTHING },             // アニメの実行
    { ItemNone, TAKE_NOTHING },             // エフェクトの実行
    { ItemNone, TAKE_NOTHING },             // キャラエフェクトの実行
    { ItemNone, TAKE_NOTHING },             // 画面エフェクトの実行
    { ItemNone, TAKE_NOTHING },             // ピクチャーの表示
    { ItemNone, TAKE_NOTHING },             // 画面の色を変更
    { ItemNone, TAKE_NOTHING },             // 背景の変更
    { ItemNone, TAKE_NOTHING },             // 効果音の再生
    { ItemNone, TAKE_NOTHING },             // BGMの再生
    { ItemNone, TAKE_NOTHING },             // コードの実行
};
static_assert(sizeof(ItemCommandHandlerTable) / sizeof(ItemCommandHandlerTable[0]) == ITEM_COMMAND_KIND_COUNT,
              "one handler row per item-effect kind");

const cItemCommandRow& GetItemHandlerRow(int kind)
{
    if (kind < 0 || kind >= ITEM_COMMAND_KIND_COUNT) return ItemCommandHandlerTable[ITEM_CMD_NONE];
    return ItemCommandHandlerTable[kind];
}
} // namespace

TakeItemResult ExecItemCommand(cChara& taker, const cEdCommand& def)
{
    const cItemCommandRow& row = GetItemHandlerRow(def.m_nKind);
    row.lpHandler(taker, def);
    return row.nResult;
}

void ExecCommand(cChara& chara, cCommand& command)
{
    GetHandlerRow(command.m_nKind).lpHandler(chara, command);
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
    const cCommandHandlerRow& row = GetHandlerRow(def.m_nKind);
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
