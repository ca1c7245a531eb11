// The command sets, the status tables and the flag tables in their stored row order.
#include "model/CommandTable.h"
#include "model/EntryChoices.h"
#include "model/FlowChoices.h"

constexpr cCommandRow CommandTable[COMMAND_KIND_COUNT] = {
    { "", 0, CMD_RECORD_NONE },
    { "ウエイト", 0, CMD_RECORD_NONE },
    { "直線移動", 0, CMD_RECORD_MOVE },
    { "地上折り返し移動", 0, CMD_RECORD_MOVE },
    { "円移動", 0, CMD_RECORD_MOVE },
    { "突撃移動", 0, CMD_RECORD_MOVE },
    { "誘導移動", 0, CMD_RECORD_MOVE },
    { "画面外回避移動", 0, CMD_RECORD_MOVE },
    { "移動の無効化", 0, CMD_RECORD_MOVE },
    { "向き変更", 1, CMD_RECORD_NONE },
    { "ジャンプ", 5, CMD_RECORD_NONE },
    { "ショット", 0, CMD_RECORD_SHOT },
    { "ソード", 0, CMD_RECORD_SHOT },
    { "ブロック召喚", 0, CMD_RECORD_SHOT },
    { "キャラ召喚", 0, CMD_RECORD_SHOT },
    { "アイテム召喚", 0, CMD_RECORD_SHOT },
    { "フローの操作", 3, CMD_RECORD_NONE },
    { "ステージクリア", 5, CMD_RECORD_NONE },
    { "ゲームウエイト", 1, CMD_RECORD_NONE },
    { "メッセージ", 17, CMD_RECORD_NONE },
    { "ワープ", 0, CMD_RECORD_MOVE },
    { "ターゲットの設定", 10, CMD_RECORD_NONE },
    { "ステータスの操作", 18, CMD_RECORD_NONE },
    { "ステータスの操作2", 3, CMD_RECORD_NONE },
    { "アイテムの取得", 2, CMD_RECORD_NONE },
    { "グラフィックの変更", 3, CMD_RECORD_NONE },
    { "基本アニメセットの変更", 1, CMD_RECORD_NONE },
    { "アニメの実行", 1, CMD_RECORD_NONE },
    { "エフェクトの実行", 8, CMD_RECORD_NONE },
    { "キャラエフェクトの実行", 3, CMD_RECORD_NONE },
    { "画面エフェクトの実行", 3, CMD_RECORD_NONE },
    { "ピクチャーの表示", 14, CMD_RECORD_NONE },
    { "画面の色を変更", 8, CMD_RECORD_NONE },
    { "背景の変更", 2, CMD_RECORD_NONE },
    { "効果音の再生", 1, CMD_RECORD_NONE },
    { "BGMの再生", 2, CMD_RECORD_NONE },
    { "コードの実行", 0, CMD_RECORD_NONE },
};

// Rows 2 .. 21 repeat character rows 17 .. 36 (ステージクリア .. コードの実行).
constexpr cCommandRow ItemCommandTable[ITEM_COMMAND_KIND_COUNT] = {
    { "", 0, CMD_RECORD_NONE },
    { "フローの変更", 2, CMD_RECORD_NONE },
    CommandTable[CMD_STAGE_CLEAR], CommandTable[CMD_GAME_WAIT], CommandTable[CMD_MESSAGE],
    CommandTable[CMD_WARP], CommandTable[CMD_TARGET], CommandTable[CMD_STATUS], CommandTable[CMD_STATUS2],
    CommandTable[CMD_GET_ITEM], CommandTable[CMD_GRAPHIC], CommandTable[CMD_ANIME_SET], CommandTable[CMD_ANIME],
    CommandTable[CMD_EFFECT], CommandTable[CMD_CHARA_EFFECT], CommandTable[CMD_SCR_EFFECT],
    CommandTable[CMD_PICTURE], CommandTable[CMD_SCREEN_COLOR], CommandTable[CMD_BACKGROUND],
    CommandTable[CMD_SOUND], CommandTable[CMD_BGM], CommandTable[CMD_CODE],
};
static_assert(ITEM_COMMAND_KIND_COUNT - ITEM_CMD_FIRST_SHARED == COMMAND_KIND_COUNT - CMD_STAGE_CLEAR,
              "item rows 2 .. 21 are the character rows from ステージクリア on");
// A row left out would be zero-filled: every table's last row must have its name.
static_assert(CommandTable[COMMAND_KIND_COUNT - 1].lpName && ItemCommandTable[ITEM_COMMAND_KIND_COUNT - 1].lpName,
              "one row per command kind");

// Row 0 of the character statuses is a character variable, whose number is given apart.
constexpr cStatusRow CharaStatusTable[CHARA_STATUS_COUNT] = {
    { "キャラ変数",       -999999, 999999, -999999, 999999, 0, 0, 1 },
    { "HP",               0, 999999, -999999, 999999, 0, 1, 1 },
    { "SP",               0, 999999, -999999, 999999, 0, 1, 1 },
    { "最大HP",           0, 999999, -999999, 999999, 0, 0, 1 },
    { "最大SP",           0, 999999, -999999, 999999, 0, 0, 1 },
    { "キャラID",         0, 99, -99, 99, 0, 0, 0 },
    { "Z座標",            0, 8, -8, 8, 0, 0, 0 },
    { "マーク番号",       0, 119, -121, 119, 0, 0, 0 },
    { "視界範囲(hbl)",    0, 40, -40, 40, 0, 0, 1 },
    { "体当たりの威力",   -999999, 999999, -999999, 999999, 0, 0, 1 },
    { "体当たりの衝撃",   -20, 20, -20, 20, 0, 0, 1 },
    { "防御力",           0, 999999, -999999, 999999, 0, 0, 1 },
    { "衝撃耐性",         0, 20, -20, 20, 0, 0, 1 },
    { "止まりやすさ",     0, 200, -200, 200, 0, 0, 1 },
    { "獲得スコア",       -999999, 999999, -999999, 999999, 0, 0, 1 },
};

constexpr cStatusRow SystemStatusTable[SYSTEM_STATUS_COUNT] = {
    { "時間",             0, 999, -999, 999, 0, 0, 1 },
    { "横スクロール速度", -480, 480, -480, 480, 0, 0, 1 },
    { "縦スクロール速度", -480, 480, -480, 480, 0, 0, 1 },
    { "スコア",           0, 999999, -999999, 999999, 0, 0, 1 },
    { "残り人数",         0, 99, -99, 99, 0, 0, 1 },
};

// The rows name their choice lists; the lists are built before anything reads a row.
constexpr cFlagRow CharaFlagTable[CHARA_FLAG_COUNT] = {
    { "消滅",                       0, 0,  &OnOnlyNames,     0 },
    { "透明",                       0, 1,  &OffOnNames,      0 },
    { "向き固定",                   0, 1,  &OffOnNames,      0 },
    { "飛行",                       0, 3,  &FlyNames,        0 },
    { "無敵",                       0, 2,  &InvincibleNames, 0 },
    { "巨大化",                     1, 10, &GiantNames,      1 },
    { "オートスクロールとシンクロ", 0, 1,  &OffOnNames,      0 },
};

constexpr cFlagRow SystemFlagTable[SYSTEM_FLAG_COUNT] = {
    { "横スクロール", 0, 1, &ScrollModeNames, 0 },
    { "縦スクロール", 0, 1, &ScrollModeNames, 0 },
};

static_assert(CharaStatusTable[CHARA_STATUS_COUNT - 1].lpName && SystemStatusTable[SYSTEM_STATUS_COUNT - 1].lpName &&
              CharaFlagTable[CHARA_FLAG_COUNT - 1].lpName && SystemFlagTable[SYSTEM_FLAG_COUNT - 1].lpName,
              "one row per status and flag");

namespace {
const cCommandRow EMPTY_COMMAND = { "", 0, CMD_RECORD_NONE };
const cStatusRow  EMPTY_STATUS  = { "", 0, 0, 0, 0, 0, 0, 0 };
const ChoiceList  NO_CHOICES    = {};
const cFlagRow    EMPTY_FLAG    = { "", 0, 0, &NO_CHOICES, 0 };
} // namespace

int GetCommandKindCount(int nSet)
{
    return nSet == COMMAND_SET_ITEM ? ITEM_COMMAND_KIND_COUNT : nSet == COMMAND_SET_CHARA ? COMMAND_KIND_COUNT : 0;
}

const cCommandRow& GetCommandRow(int nSet, int nKind)
{
    if (nKind < 0 || nKind >= GetCommandKindCount(nSet)) return EMPTY_COMMAND;
    return nSet == COMMAND_SET_ITEM ? ItemCommandTable[nKind] : CommandTable[nKind];
}

int GetStatusRowCount(bool bSystem) { return bSystem ? SYSTEM_STATUS_COUNT : CHARA_STATUS_COUNT; }
int GetFlagRowCount(bool bSystem)   { return bSystem ? SYSTEM_FLAG_COUNT : CHARA_FLAG_COUNT; }

const cStatusRow& GetStatusRow(bool bSystem, int nRow)
{
    if (nRow < 0 || nRow >= GetStatusRowCount(bSystem)) return EMPTY_STATUS;
    return bSystem ? SystemStatusTable[nRow] : CharaStatusTable[nRow];
}

const cFlagRow& GetFlagRow(bool bSystem, int nRow)
{
    if (nRow < 0 || nRow >= GetFlagRowCount(bSystem)) return EMPTY_FLAG;
    return bSystem ? SystemFlagTable[nRow] : CharaFlagTable[nRow];
}

int ItemKindToCharaKind(int nItemKind)
{
    if (nItemKind < ITEM_CMD_FIRST_SHARED || nItemKind >= ITEM_COMMAND_KIND_COUNT) return CMD_NONE;
    return nItemKind + ITEM_CMD_KIND_OFFSET;
}
