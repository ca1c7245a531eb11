// The choice lists of the palette entries.
#include "model/EntryChoices.h"

// Supplies the fixed texts for the choice fields of block, character and item entries; a text's
// position ties it to its value, so inserting or reordering texts changes what existing data
// means.
const ChoiceList ParentPaletteNames = { "継承しない", "コモンパレット", "ステージパレット" };
// Runs parallel to the GraphicKind enum: index 4, 専用bmp, is GRAPHIC_KIND_BITMAP.
const ChoiceList GraphicKindNames = { "ブロック", "キャラ", "アイテム", "ショット", "専用bmp" };
const ChoiceList OffOnNames = { "OFF", "ON" };
const ChoiceList SymbolNames = { "表示しない", "表示する", "エディターでのみ表示" };
const ChoiceList BlockTypeNames = { "当たらない", "当たる", "主人公が当たると即死" };
const ChoiceList BlockActionNames = { "なし", "ジャンプ X=高さ(hbl)", "ジャンプ禁止", "移動速度変更 X=％",
                                      "左移動 X=移動速度", "右移動 X=移動速度" };
const ChoiceList ItemPaletteNames = { "なし", "コモンパレット", "ステージパレット" };
const ChoiceList ControlNames = { "プレイヤー", "コンピューター" };
const ChoiceList PlayerNoNames = { "1" };
const ChoiceList FlyNames = { "OFF", "ON (ブロックをすり抜ける)", "ON (ブロックに当たる)", "ON (ブロックに当たると即死)" };
const ChoiceList InvincibleNames = { "OFF", "ON (ショットが当たる)", "ON (ショットがすり抜ける)" };
// The value is the index plus 1 and the text shows its square: index 2 is value 3, shown as ×9.
const ChoiceList GiantNames = { "しない", "×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100" };
const ChoiceList SightNames = { "画面内全て", "キャラを中心とした円形", "キャラの前方に円形", "キャラを中心とした正方形",
                                "キャラの前方に正方形" };
const ChoiceList BodyHitAreaNames = { "キャラ対キャラの当たり判定範囲（推奨）", "キャラ対ショットの当たり判定範囲",
                                      "ショット対キャラの当たり判定範囲", "32×32" };
const ChoiceList ActRangeNames = { "画面内", "X座標のみ画面内", "Y座標のみ画面内", "全範囲" };
const ChoiceList ActModeNames = { "範囲かグループが真なら成立", "一度範囲かグループが真になると、以後無条件で成立",
                                  "範囲とグループが偽なら成立" };
const ChoiceList GetTypeNames = { "1回だけ取れる", "何回でも取れる", "取れない" };
