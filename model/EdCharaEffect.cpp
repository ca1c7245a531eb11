// Character and screen effect records and the two kind tables, in kind order.
#include "model/EdCharaEffect.h"

namespace {

// Fills the slots a kind has no use for. GetParam also returns a reference to it for a slot number
// out of range, so it must stay a static object and keep its empty label.
const EffectParam NO_PARAM = { "", 0, 0, 0 };
// The unit is a tenth of a second, so the default of 5 is half a second and the limit of 9999 is
// just under 1000 seconds.
const EffectParam TIME_5   = { "実行時間(1/10s)", 1, 9999, 5 };
const EffectParam TIME_10  = { "実行時間(1/10s)", 1, 9999, 10 };

// The row index is the number stored in m_nKind, so inserting or reordering rows changes the
// meaning of saved records. A slot's position is likewise its index in m_nParam: row 4, the
// horizontal wave, has its roughness in slot 4, with range 1 to 4 and default 2. Row 0 must stay
// the one without parameters, because GetKind falls back to it.
const EffectKind CharaEffectRows[] = {
    { "", "", { NO_PARAM, NO_PARAM, NO_PARAM, NO_PARAM, NO_PARAM } },                                   // none
    { "破裂", "Direct3D有効時：\nDirect3D無効時：",
      { TIME_5, { "開始位置(dot)", 0, 999, 0 }, { "終了位置(dot)", 0, 999, 32 }, NO_PARAM, NO_PARAM } },     // burst
    { "分割（横）", "Direct3D有効時：\nDirect3D無効時：",
      { TIME_5, { "開始位置(dot)", 0, 999, 0 }, { "終了位置(dot)", 0, 999, 32 }, { "分割数", 2, 16, 4 },
        NO_PARAM } },                                                                                   // split h
    { "分割（縦）", "Direct3D有効時：\nDirect3D無効時：",
      { TIME_5, { "開始位置(dot)", 0, 999, 0 }, { "終了位置(dot)", 0, 999, 32 }, { "分割数", 2, 16, 4 },
        NO_PARAM } },                                                                                   // split v
    { "波（横）", "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
      { TIME_5, { "開始幅(dot)", 0, 999, 0 }, { "終了幅(dot)", 0, 999, 32 }, { "波の数", 2, 16, 2 },
        { "波の粗さ(dot)", 1, 4, 2 } } },                                                               // wave h
    { "波（縦）", "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
      { TIME_5, { "開始幅(dot)", 0, 999, 0 }, { "終了幅(dot)", 0, 999, 32 }, { "波の数", 2, 16, 2 },
        { "波の粗さ(dot)", 1, 4, 2 } } },                                                               // wave v
    { "点滅", "Direct3D有効時：速い\nDirect3D無効時：速い",
      { TIME_10, { "点滅間隔(1/60s)", 1, 9999, 2 }, NO_PARAM, NO_PARAM, NO_PARAM } },                     // blink
    { "回転A", "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：巨大キャラには実行速度重視",
      { TIME_10, { "開始角度", 0, 9999, 0 }, { "終了角度", 0, 9999, 1440 }, NO_PARAM, NO_PARAM } },       // rotate A
    { "回転B", "Direct3D有効時：回転Aと回転Bは同じ\nDirect3D無効時：やや遅い。巨大キャラには描画精度重視",
      { TIME_10, { "開始角度", 0, 9999, 0 }, { "終了角度", 0, 9999, 1440 }, NO_PARAM, NO_PARAM } },       // rotate B
    { "回転（奥）", "Direct3D有効時：\nDirect3D無効時：",
      { TIME_10, { "開始位置(dot)", 0, 9999, 0 }, { "終了位置(dot)", 0, 9999, 256 }, NO_PARAM, NO_PARAM } }, // rotate depth
    { "円", "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
      { TIME_5, { "開始半径(dot)", 0, 32, 32 }, { "終了半径(dot)", 0, 32, 0 }, { "円の粗さ(dot)", 1, 4, 2 },
        NO_PARAM } },                                                                                   // circle
    { "拡大", "Direct3D有効時：\nDirect3D無効時：",
      { TIME_10, { "開始幅(dot)", 0, 320, 32 }, { "終了幅(dot)", 0, 320, 64 }, NO_PARAM, NO_PARAM } },     // zoom
    { "レンズ", "Direct3D有効時：遅い\nDirect3D無効時：遅い",
      { TIME_10, { "開始距離", 0, 100, 100 }, { "終了距離", 0, 100, 5 }, { "ズレX(dot)", -16, 16, 0 },
        { "ズレY(dot)", -16, 16, 0 } } },                                                               // lens
    { "色変化", "Direct3D有効時：\nDirect3D無効時：画面が8bit色→精度悪い、16bit色以上→やや遅い",
      { TIME_10, { "開始合成度", 1, 4, 1 }, { "終了合成度", 1, 4, 1 }, { "色", 16, 207, 16 }, NO_PARAM } }, // colour
    { "半透明", "Direct3D有効時：\nDirect3D無効時：画面が8bit色→精度悪い、16bit色以上→遅過ぎ",
      { TIME_10, { "点滅間隔(1/60s)", 1, 9999, 9999 }, NO_PARAM, NO_PARAM, NO_PARAM } },                  // translucent
    { "モザイク", "Direct3D有効時：遅い\nDirect3D無効時：画面が16bit色以上だと遅い",
      { TIME_10, { "開始強度", 1, 16, 1 }, { "終了強度", 1, 16, 8 }, NO_PARAM, NO_PARAM } },               // mosaic
    { "ぼかし", "Direct3D有効時：遅い\nDirect3D無効時：画面が16bit色以上でのみ有効。遅い",
      { TIME_10, { "開始強度", 1, 1, 1 }, { "終了強度", 1, 4, 4 }, NO_PARAM, NO_PARAM } },                 // blur
};
// Catches a missing or extra row, but not two swapped ones: the order still has to be compared
// with the enum by hand.
static_assert(sizeof(CharaEffectRows) / sizeof(CharaEffectRows[0]) == CHARA_EFFECT_COUNT, "one row per kind");

// The numbering is separate from the character table: the horizontal wave is kind 6 here and 4
// there. A kind number therefore means nothing without its table. Ranges are wider too, with wave
// roughness reaching 48 or 64 instead of 4.
const EffectKind ScrEffectRows[] = {
    { "", "", { NO_PARAM, NO_PARAM, NO_PARAM, NO_PARAM, NO_PARAM } },                                   // none
    { "移動", "Direct3D有効時：\nDirect3D無効時：",
      { TIME_10, { "開始座標X(dot)", -640, 640, 0 }, { "開始座標Y(dot)", -480, 480, 0 },
        { "終了座標X(dot)", -640, 640, 640 }, { "終了座標Y(dot)", -480, 480, 0 } } },                   // move
    { "振動（横）", "Direct3D有効時：\nDirect3D無効時：",
      { TIME_10, { "振動幅(dot)", 1, 640, 4 }, { "振動回数", 1, 9999, 4 }, NO_PARAM, NO_PARAM } },         // shake h
    { "振動（縦）", "Direct3D有効時：\nDirect3D無効時：",
      { TIME_10, { "振動幅(dot)", 1, 480, 4 }, { "振動回数", 1, 9999, 4 }, NO_PARAM, NO_PARAM } },         // shake v
    { "分割（横）", "Direct3D有効時：\nDirect3D無効時：",
      { TIME_10, { "開始位置(dot)", 0, 640, 0 }, { "終了位置(dot)", 0, 640, 640 }, { "分割数", 2, 240, 15 },
        NO_PARAM } },                                                                                   // split h
    { "分割（縦）", "Direct3D有効時：\nDirect3D無効時：",
      { TIME_10, { "開始位置(dot)", 0, 480, 0 }, { "終了位置(dot)", 0, 480, 480 }, { "分割数", 2, 320, 20 },
        NO_PARAM } },                                                                                   // split v
    { "波（横）", "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
      { TIME_10, { "開始幅(dot)", 0, 640, 0 }, { "終了幅(dot)", 0, 640, 640 }, { "波の数", 2, 240, 4 },
        { "波の粗さ(dot)", 1, 48, 8 } } },                                                              // wave h
    { "波（縦）", "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
      { TIME_10, { "開始幅(dot)", 0, 480, 0 }, { "終了幅(dot)", 0, 480, 480 }, { "波の数", 2, 320, 4 },
        { "波の粗さ(dot)", 1, 64, 10 } } },                                                             // wave v
    { "点滅", "Direct3D有効時：速い\nDirect3D無効時：速い",
      { TIME_10, { "点滅間隔(1/60s)", 1, 9999, 10 }, NO_PARAM, NO_PARAM, NO_PARAM } },                    // blink
    { "回転", "Direct3D有効時：\nDirect3D無効時：遅い",
      { TIME_10, { "開始角度", 0, 9999, 0 }, { "終了角度", 0, 9999, 1440 }, NO_PARAM, NO_PARAM } },       // rotate
    { "円", "Direct3D有効時：やや遅い\nDirect3D無効時：やや遅い",
      { TIME_10, { "開始半径(dot)", 0, 640, 640 }, { "終了半径(dot)", 0, 640, 0 }, { "円の粗さ(dot)", 1, 48, 8 },
        NO_PARAM } },                                                                                   // circle
    { "拡大", "Direct3D有効時：\nDirect3D無効時：やや遅い",
      { TIME_10, { "開始幅(dot)", 0, 6400, 640 }, { "終了幅(dot)", 0, 6400, 1280 }, NO_PARAM, NO_PARAM } }, // zoom
    { "レンズ", "Direct3D有効時：遅過ぎ\nDirect3D無効時：遅過ぎ",
      { TIME_10, { "開始距離", 0, 1500, 1500 }, { "終了距離", 0, 1500, 5 }, { "ズレX(dot)", -320, 320, 0 },
        { "ズレY(dot)", -240, 240, 0 } } },                                                             // lens
    { "モザイク", "Direct3D有効時：遅過ぎ\nDirect3D無効時：画面が16bit色以上だと遅過ぎ",
      { TIME_10, { "開始強度", 1, 240, 1 }, { "終了強度", 1, 240, 60 }, NO_PARAM, NO_PARAM } },            // mosaic
};
static_assert(sizeof(ScrEffectRows) / sizeof(ScrEffectRows[0]) == SCR_EFFECT_COUNT, "one row per kind");

} // namespace

// The table keeps a pointer to the rows, not a copy. The constexpr constructor with constant
// arguments lets it be set up before any dynamic initialisation, so static objects in other files
// can use it.
const cEffectKindTable CharaEffectTable(CharaEffectRows, CHARA_EFFECT_COUNT);
const cEffectKindTable ScrEffectTable(ScrEffectRows, SCR_EFFECT_COUNT);

// Gives a usable reference for any pair of numbers. A bad slot is caught here and a bad kind ends
// in row 0, whose slots are all NO_PARAM; in both cases the caller sees an empty label and a
// default of 0.
const EffectParam& cEffectKindTable::GetParam(int kind, int param) const
{
    if (param < 0 || param >= EFFECT_PARAM_COUNT) return NO_PARAM;
    return GetKind(kind).Params[param];
}

// List position i stands for kind i + 1, so a caller has to add 1 to a selection before storing
// it. The character table has 17 kinds and yields 16 names.
std::vector<std::string> cEffectKindTable::MakeNameList() const
{
    std::vector<std::string> names;
    for (int k = 1; k < m_nCount; ++k) names.push_back(m_lpRows[k].lpName);
    return names;
}

// The version is ignored: every file version has the same fields, and differences in meaning are
// handled in ReadEntry. The order here is not that of the declarations, where the name comes
// first.
void cEdEffectEntry::RegisterFields(int)
{
    ClearFields();
    RegisterInt(&m_nKind);
    RegisterInt(m_nParam, EFFECT_PARAM_COUNT);
    RegisterString(&m_strName);
}

void cEdEffectEntry::SetDefault()
{
    Clear();
    // Has to follow Clear, which resets the record. Kind 0 is kept for list entry 0, so a new
    // entry starts as the first real effect. The table defaults of that kind are not filled in
    // here.
    m_nKind = 1;
}

// Common path of both Read methods: load the fields, patch the old parameters, then check the
// kind. The caller supplies the table and the upgrade list that belong together.
bool cEdEffectEntry::ReadEntry(cDataStream& stream, const cEffectKindTable& table, const ParamUpgrade* lpUpgrades,
                               int nUpgrades)
{
    if (!Load(stream)) return false;
    // The comparison is strict, so a file of exactly this version keeps its stored values.
    if (stream.GetVersion() < VER_EFFECT_PARAM_DEFAULTS) {
        // An old character circle, kind 10, matches the row with slot 3 and gets 2 there; an old
        // screen circle gets 8. Other slots keep what was read. An unknown kind matches no row, so
        // the check can wait until after the loop.
        for (int i = 0; i < nUpgrades; ++i)
            if (m_nKind == lpUpgrades[i].nKind)
                m_nParam[lpUpgrades[i].nParam] = table.GetParam(m_nKind, lpUpgrades[i].nParam).nDefault;
    }
    ValidateKind(table);
    return stream.Good();
}

// The limit depends on the table: kind 14 is valid for a character effect but becomes 0 for a
// screen effect, whose last kind is 13. Parameters and name are left alone.
void cEdEffectEntry::ValidateKind(const cEffectKindTable& table)
{
    if (!table.IsValid(m_nKind)) m_nKind = 0;
}

// The roughness parameters (0-based) that files before they meant anything left at 0.
bool cEdCharaEffect::Read(cDataStream& stream)
{
    // The second number is a slot index, so 4 is the fifth parameter of a wave and 3 the fourth of
    // a circle. The count passed below must follow the number of rows.
    static const ParamUpgrade upgrades[] = {
        { CHARA_EFFECT_WAVE_H, 4 }, { CHARA_EFFECT_WAVE_V, 4 }, { CHARA_EFFECT_CIRCLE, 3 } };
    return ReadEntry(stream, CharaEffectTable, upgrades, 3);
}

bool cEdCharaEffect::Write(cDataStream& stream)
{
    // Corrects the record in memory as well as in the file, so an out-of-range kind set while
    // editing is gone after a save.
    ValidateKind(CharaEffectTable);
    return Save(stream);
}

bool cEdScrEffect::Read(cDataStream& stream)
{
    // The slots match those of the character effects, but the defaults come from the screen table:
    // 8 for the horizontal wave, 10 for the vertical one.
    static const ParamUpgrade upgrades[] = {
        { SCR_EFFECT_WAVE_H, 4 }, { SCR_EFFECT_WAVE_V, 4 }, { SCR_EFFECT_CIRCLE, 3 } };
    return ReadEntry(stream, ScrEffectTable, upgrades, 3);
}

bool cEdScrEffect::Write(cDataStream& stream)
{
    // Must use the same table as Read; the character table would let kinds 14 to 16 through.
    ValidateKind(ScrEffectTable);
    return Save(stream);
}
