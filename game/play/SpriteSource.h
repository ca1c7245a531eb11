// From which sheet surfaces and source position one frame of a graphic is drawn: blocks,
// character sheets, items, shots and exclusive bitmaps by graphic kind and number.
#pragma once
#include "game/play/Chara.h"
#include "model/EntryChoices.h"

// What is drawn: 0 a map block or a drawing without an object, 1 a character, 2 an item.
enum SpriteType { SPRITE_PLAIN, SPRITE_CHARA, SPRITE_ITEM };

// Fills the source of graphic number n of a kind; b is the cell (the frame offset of a
// character), o the object whose facing a character type uses, c the animation frame (or an
// item's cell).
void FillSpriteSource(SpriteSource& out, int type, int kind, int n, int b, const cGameObject* o, int c);
