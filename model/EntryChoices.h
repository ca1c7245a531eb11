// Choice lists of the block, character and item palette entries, in their stored order.
#pragma once
#include "model/ChoiceList.h"
#include <cstdint>

enum GraphicKind { GRAPHIC_KIND_BLOCK, GRAPHIC_KIND_CHARA, GRAPHIC_KIND_ITEM, GRAPHIC_KIND_SHOT, GRAPHIC_KIND_BITMAP };
const int GRAPHIC_MAX = 119;        // pictures of one sheet, numbered from 1

// Files before the shot pictures were numbered from 1 stored them one lower: one up, within
// the pictures of a sheet.
inline int32_t NextShotGraphic(int32_t nGraphic) { return nGraphic < GRAPHIC_MAX ? nGraphic + 1 : GRAPHIC_MAX; }

extern const ChoiceList ParentPaletteNames;         // 継承しない, コモンパレット, ステージパレット
extern const ChoiceList GraphicKindNames;
extern const ChoiceList OffOnNames;                 // "OFF", "ON"
extern const ChoiceList SymbolNames;                // マーク
extern const ChoiceList BlockTypeNames;
extern const ChoiceList BlockActionNames;
extern const ChoiceList ItemPaletteNames;           // 取得アイテム: なし, コモンパレット, ステージパレット
extern const ChoiceList ControlNames;
extern const ChoiceList PlayerNoNames;
extern const ChoiceList FlyNames;
extern const ChoiceList InvincibleNames;
extern const ChoiceList GiantNames;                 // value 1 .. 10 is index 0 .. 9
extern const ChoiceList SightNames;
extern const ChoiceList BodyHitAreaNames;
extern const ChoiceList ActRangeNames;
extern const ChoiceList ActModeNames;
extern const ChoiceList GetTypeNames;

const int FORCE_COUNT   = 8;        // forces 0 .. 7
const int FORCE_NONE    = 255;      // a block's immune force when it has none
const int GIANT_MIN     = 1;
const int GIANT_MAX     = 10;
