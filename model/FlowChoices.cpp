// The choice lists of conditions, flows and commands, in their stored order, and the slot
// tables of the shot formations and trajectories.
#include "model/FlowChoices.h"

// Holds the texts behind the numeric choices of conditions, flows, commands, movement and shots,
// and describes which extra values each shot formation and trajectory takes. The shot name lists
// and the slot tables run in parallel: the index of a name is also the row of its table, and each
// row has three slots with caption, minimum, maximum and default. The two getters at the end check
// the indexes and turn a bad one into an unused slot, so callers need no range test of their own.
const ChoiceList CondKindNames = { "", "コモン変数条件", "ステージ変数条件", "キャラ変数条件", "ステータス条件",
                                   "ステータス条件2", "ステータス条件3", "距離条件" };
const ChoiceList CondCombineNames = { "全ての条件が真なら成立", "1つ以上の条件が真なら成立" };
// WORLD_COMPARE_COUNT in EdWorldMap.h states the same six comparisons, so a change in length has
// to be made in both places.
const ChoiceList CompareNames = { "である", "でない", "以上", "以下", "より上", "より下" };
const ChoiceList IfNames = { "なら", "でないなら" };
const ChoiceList DistanceRangeNames = { "以内", "外" };
const ChoiceList DistanceAxisNames = { "横", "前", "後", "縦", "前Y", "後Y", "円" };
const ChoiceList CharaStateNames = { "左向き", "右向き", "ブロックに乗っている(ブロックキャラも含む)", "画面内にいる" };
const ChoiceList CharaVarNames = { "1 キャラ変数-1", "2 キャラ変数-2", "3 キャラ変数-3", "4 キャラ変数-4",
                                   "5 キャラ変数-5", "6 キャラ変数-6", "7 キャラ変数-7", "8 キャラ変数-8" };

// Index 0 means no ID, so the letters start at 1: A is 1 and Z is 26.
const ChoiceList FlowIdNames = { "-", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                 "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z" };
const ChoiceList FlowGroupNames = { "-", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z" };
// The last text, index 19, is the choice for a flow that no event starts; it runs through the flow
// operation command.
const ChoiceList FlowTriggerNames = {
    "常時", "ダメージを受けた時", "衝撃を受けた時", "死亡した時", "キャラに当たった時",
    "ブロックキャラに当たった時", "ブロックキャラに乗っている時", "ショットに当たった時", "アイテムに当たった時",
    "ブロックに当たった時", "自分の左右にブロックが当たった時", "自分の左にブロックが当たった時",
    "自分の右にブロックが当たった時", "自分の上下にブロックが当たった時", "自分の上にブロックが当たった時",
    "自分の下にブロックが当たった時", "主人公に乗られている時", "キャラに乗られている時", "ステージ開始前",
    "なし（フローの操作コマンドで実行）" };
const ChoiceList FlowOperationNames = { "開始", "終了", "一時停止", "再開", "削除", "永久停止" };
const ChoiceList FlowTargetNames = { "このフロー", "このフロー以外全て", "IDで指定" };
const ChoiceList FlowChangeNames = { "追加", "変更", "削除" };
// Index 0 deletes all flows instead of meaning no ID, but the letters keep the numbers they have
// in FlowIdNames: C is 3 in both lists.
const ChoiceList FlowChangeIdNames = { "全て削除", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                       "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z" };
const ChoiceList KeyCombineNames = { "全てのキーが真なら成立", "1つ以上のキーが真なら成立", "1つだけキーが真なら成立" };
const ChoiceList KeyStateNames = { "--", "押", "離" };

const ChoiceList SubjectSelfTargetNames = { "自分", "ターゲット" };
// システム is appended at the end, so 0 and 1 mean the same as in the list without it.
const ChoiceList SubjectSelfTargetSystemNames = { "自分", "ターゲット", "システム" };
const ChoiceList SubjectPlayerTargetNames = { "主人公", "ターゲット" };
const ChoiceList SubjectPlayerTargetSystemNames = { "主人公", "ターゲット", "システム" };
const ChoiceList OperandKindNames = { "ステータス", "変数" };
const ChoiceList ValueSourceNames = { "定数", "乱数", "ステータス", "変数" };
const ChoiceList VariableScopeNames = { "コモン変数", "ステージ変数" };
const ChoiceList CalculationNames = { "通常の計算", "最大値に対する％で指定", "現在値に対する％で指定" };
const ChoiceList OnOnlyNames = { "ON" };
const ChoiceList OperationNames = { "＝", "＋", "－", "×", "÷", "÷ X の余り", "X ％" };

const ChoiceList StageClearNames = { "次のステージへ", "番号で指定", "ワールドクリア" };
const ChoiceList MessagePositionNames = {
    "画面中央に表示", "自分の上に表示", "自分の下に表示", "自分の中心に表示", "主人公の上に表示",
    "主人公の下に表示", "主人公の中心に表示", "画面座標で指定", "ステージ座標で指定" };
const ChoiceList MessageDurationNames = { "進行キーが押されるまで表示", "ステージ終了まで表示", "時間で指定" };
const ChoiceList TargetChoiceNames = { "主人公", "自分", "最も近いキャラ", "キャラ(キャラIDで指定)" };
const ChoiceList TargetRangeNames = { "全範囲（画面内のキャラ優先）", "全範囲", "画面内のみ" };
const ChoiceList PaletteBothNames = { "コモンパレット", "ステージパレット" };
// The one text matches index 0 of PaletteBothNames, so a value of 0 means the common palette under
// either list.
const ChoiceList PaletteCommonNames = { "コモンパレット" };
const ChoiceList DisplayPositionNames = {
    "画面中央に表示", "キャラの中心に表示", "主人公の中心に表示", "画面座標で指定", "ステージ座標で指定" };
const ChoiceList PictureDurationNames = { "進行キーが押されるまで表示", "ステージ終了まで表示", "時間で指定" };
const ChoiceList PlayModeNames = { "通常実行", "反転実行", "往復実行" };
const ChoiceList VisibilityNames = { "表示", "非表示", "反転(表示⇔非表示)" };
const ChoiceList ScrollModeNames = { "主人公の位置に合わせてスクロール", "オートスクロール" };

const ChoiceList StraightSettingNames = { "方向で指定", "目標座標で指定" };
const ChoiceList WarpSettingNames = { "方向と距離で指定", "ターゲットからの方向と距離で指定", "目標座標で指定" };
const ChoiceList DirectionNames = { "前", "後", "左", "右", "前Y", "後Y", "上", "下", "左上", "左下", "右上", "右下",
                                    "入力方向" };
const ChoiceList TargetTypeNames = { "配置位置からの相対座標", "相対座標", "絶対座標", "画面座標" };
// Lacks the first text of TargetTypeNames, so the numbers are shifted by one: 絶対座標 is 2 there but
// 1 here. A value cannot be carried from one list to the other unchanged.
const ChoiceList WarpTargetTypeNames = { "相対座標", "絶対座標", "画面座標" };
const ChoiceList RotationNames = { "右回り", "左回り", "左向きなら右回り、右向きなら左回り",
                                   "左向きなら左回り、右向きなら右回り" };
const ChoiceList FacingChangeNames = {
    "左を向く", "右を向く", "ターゲットがいる方を向く", "ターゲットがいる方の逆を向く",
    "最後にブロックが当たった方を向く", "最後にブロックが当たった方の逆を向く" };
const ChoiceList TimeSettingNames = { "時間と速度を指定", "時間と距離を指定", "速度と距離を指定" };
const ChoiceList CircleTimeSettingNames = { "時間を指定", "速度を指定" };
const ChoiceList JumpHeightNames = {
    "高さがキーで調節できない", "高さがキーで調節できる(主人公のみ有効)",
    "慣性移動速度に応じて高さを決定(主人公のみ有効)" };
const ChoiceList DistanceUnitNames = { "(hbl)で指定", "(dot)で指定" };

// Each index selects a row of ShotPatternTable, so a new formation needs a text here, a row there
// and a higher SHOT_PATTERN_COUNT.
const ChoiceList ShotPatternNames = { "直進A", "直進B", "拡散", "落雷", "爆発", "包囲" };
// Indexes 4 to 7 must stay the homing trajectories, because SHOT_ORBIT_HOMING_FIRST and
// SHOT_ORBIT_HOMING_LAST name that range by number.
const ChoiceList ShotOrbitNames = {
    "直進", "主人公を狙う", "近いキャラを狙う", "ターゲットを狙う", "主人公へ誘導",
    "近いキャラへ誘導（対象死亡時、誘導を無効化）", "ターゲットへ誘導", "近いキャラへ誘導（対象死亡時、対象を変更）",
    "ウェーブ", "落下" };
const ChoiceList BlockSummonTypeNames = { "ブロックを召喚", "ブロックを消す",
                                          "ブロックがなければ召喚、ブロックがあれば消す" };
const ChoiceList SummonPaletteBothNames = { "コモンパレット", "ステージパレット" };
const ChoiceList SummonPaletteCommonNames = { "コモンパレット" };
const ChoiceList SummonForceNames = { "パレットの設定に準ずる", "使用者と同じ", "番号で指定" };

namespace {
// The getters return a reference to this object. It has static storage, so the reference stays
// valid for the whole run.
constexpr cShotSlot NO_SLOT     = { "", 0, 0, 0 };
constexpr cShotSlot INTERVAL    = { "間隔(hbl)", 0, 40, 0 };
constexpr cShotSlot TURN        = { "軌道変更(hbl)", 0, 40, 0 };
// The range 0 to 7 matches FORCE_COUNT in EntryChoices.h.
constexpr cShotSlot FORCE       = { "対象勢力", 0, 7, 0 };
constexpr cShotSlot HOMING_FROM = { "誘導開始(hbl)", 0, 40, 0 };
// The default equals the maximum, so the homing end starts at 999 until a lower distance is
// chosen.
constexpr cShotSlot HOMING_TO   = { "誘導終了(hbl)", 0, 999, 999 };
} // namespace

// A missing row would still compile and be filled with zeros, leaving null captions instead of the
// empty text that marks an unused slot.
const cShotSlot ShotPatternTable[SHOT_PATTERN_COUNT][SHOT_SLOT_COUNT] = {
    { INTERVAL, NO_SLOT, NO_SLOT },                                             // 直進A
    { INTERVAL, NO_SLOT, NO_SLOT },                                             // 直進B
    { { "角度", 0, 180, 30 }, NO_SLOT, NO_SLOT },                               // 拡散
    { INTERVAL, { "列の数", 1, 50, 1 }, { "列の間隔(hbl)", 0, 40, 0 } },        // 落雷
    { NO_SLOT, NO_SLOT, NO_SLOT },                                              // 爆発
    { { "距離(hbl)", 0, 40, 6 }, NO_SLOT, NO_SLOT },                            // 包囲
};

// The homing rows 4 to 7 share their first two slots. The force is in slot 1 for row 2 but in slot
// 2 for rows 5 and 7, so its position depends on the trajectory.
const cShotSlot ShotOrbitTable[SHOT_ORBIT_COUNT][SHOT_SLOT_COUNT] = {
    { NO_SLOT, NO_SLOT, NO_SLOT },                                              // 直進
    { TURN, NO_SLOT, NO_SLOT },                                                 // 主人公を狙う
    { TURN, FORCE, NO_SLOT },                                                   // 近いキャラを狙う
    { TURN, NO_SLOT, NO_SLOT },                                                 // ターゲットを狙う
    { HOMING_FROM, HOMING_TO, NO_SLOT },                                        // 主人公へ誘導
    { HOMING_FROM, HOMING_TO, FORCE },                                          // 近いキャラへ誘導（誘導を無効化）
    { HOMING_FROM, HOMING_TO, NO_SLOT },                                        // ターゲットへ誘導
    { HOMING_FROM, HOMING_TO, FORCE },                                          // 近いキャラへ誘導（対象を変更）
    { { "波の最大(hbl)", 0, 100, 4 }, { "波の速度", 0, 100, 4 }, { "開始角度", 0, 359, 0 } },  // ウェーブ
    { TURN, NO_SLOT, NO_SLOT },                                                 // 落下
};

// Pattern 3 with slot 1 gives 列の数, 1 to 50 with default 1; pattern 6 or slot -1 gives NO_SLOT.
const cShotSlot& GetShotPatternSlot(int nPattern, int nSlot)
{
    if (nPattern < 0 || nPattern >= SHOT_PATTERN_COUNT || nSlot < 0 || nSlot >= SHOT_SLOT_COUNT) return NO_SLOT;
    return ShotPatternTable[nPattern][nSlot];
}

const cShotSlot& GetShotOrbitSlot(int nOrbit, int nSlot)
{
    // The test must come before the table access, since the last valid row is 9. Trajectory 8 with
    // slot 2 gives 開始角度, 0 to 359; trajectory 10 gives NO_SLOT.
    if (nOrbit < 0 || nOrbit >= SHOT_ORBIT_COUNT || nSlot < 0 || nSlot >= SHOT_SLOT_COUNT) return NO_SLOT;
    return ShotOrbitTable[nOrbit][nSlot];
}
