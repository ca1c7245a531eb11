// 16x16 icons shared by the symbol sheet (letters a to z in texts) and the accessory sheet
// (status window symbols, life and rank icons).
#pragma once
#include "tools/samplegen/IndexedImage.h"

enum IconKind {
    ICON_HEART, ICON_STAR, ICON_COIN, ICON_NOTE, ICON_UP, ICON_DOWN, ICON_LEFT, ICON_RIGHT, ICON_BUTTON_Z,
    ICON_BUTTON_X, ICON_KEY, ICON_SKULL, ICON_SWORD, ICON_SHIELD, ICON_CIRCLE, ICON_CROSS, ICON_TRIANGLE,
    ICON_SQUARE, ICON_DROP, ICON_FIRE, ICON_LEAF, ICON_MOON, ICON_SUN, ICON_CLOCK, ICON_FLAG, ICON_EXCLAMATION,
    ICON_TROPHY, ICON_HERO, ICON_CROWN, ICON_CURSOR, ICON_MAGIC,
    ICON_COUNT
};

// Draws the icon into the 16x16 square at (x, y), outlined.
void DrawIcon(cIndexedImage& image, IconKind kind, int x, int y);
