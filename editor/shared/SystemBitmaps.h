// The editor's drawing surfaces: the 32 system bitmaps (the picture sheets of blocks, characters,
// items, shots and marks, the world map's pictures and five composite sheets built from them),
// the character-specific bitmaps of the database with their mirrored copies, and the drawing of
// one palette object from them, which the stage view, the palette windows and every dialog that
// previews a block, character or item share.
#pragma once
#include "core/DibSurface.h"
#include "core/Vector.h"
#include <memory>
#include <string>

class cEdBlock;
class cEdChara;
class cEdItem;

enum SystemBitmapIndex {
    SYSBMP_BACK = 0,                // the stage's first background layer
    SYSBMP_BLOCK = 1,
    SYSBMP_CHARA_FIRST = 2,         // Character1 .. 8, each followed by its mirrored copy
    SYSBMP_CHARA_LAST = 17,
    SYSBMP_ITEM = 18,
    SYSBMP_ITEM_MINI = 19,
    SYSBMP_SHOT = 20,
    SYSBMP_MARK = 21,
    SYSBMP_WORLD_BACK = 22,         // the world map's background picture
    SYSBMP_WORLD_CHIP = 23,
    SYSBMP_WORLD_EVENT = 24,
    SYSBMP_SYMBOL = 25,
    SYSBMP_ACCESSORY = 26,
    SYSBMP_COMPOSE_BLOCK = 27,      // composites: first frames in fixed 32-pixel cells
    SYSBMP_COMPOSE_CHARA = 28,
    SYSBMP_COMPOSE_ITEM = 29,
    SYSBMP_COMPOSE_SHOT = 30,
    SYSBMP_COMPOSE_MARK = 31,
    SYSTEM_BITMAP_COUNT = 32
};

struct SystemBitmap {
    DibLoadRequest cRequest;        // the table's description; the path used is copied in
    cDibSurface    cSurface;
};

extern SystemBitmap SystemBitmaps[SYSTEM_BITMAP_COUNT];
// Two surfaces per entry of the database's character bitmaps: 2n the bitmap, 2n + 1 its mirror.
extern cVector<std::unique_ptr<cDibSurface>> CharaBitmaps;

// Loads the 32 bitmaps (rows 0 and 22 from the stage's and the world map's pictures, skipped when
// those are empty or missing) and builds the composites; false after the message of the row that
// failed.
bool LoadSystemBitmaps();
// Loads the character-specific bitmaps of the database; false after "%s の読み込みに失敗！".
bool LoadCharaBitmaps();

// Record kinds of DrawPaletteObject: a character record brings its facing and animation set.
enum RecordKind { RECORD_BLOCK, RECORD_CHARA, RECORD_ITEM };
// Graphic kinds of the records.
enum GraphicKindIndex { GKIND_BLOCK, GKIND_CHARA, GKIND_ITEM, GKIND_SHOT, GKIND_CHARA_EXC };

// What a preview of a character-specific bitmap (graphic kind GKIND_CHARA_EXC) cannot show: the
// cell it draws when the picture does not hold it whole (cells are numbered a row of 512 pixels
// at a time, so a narrower picture has numbers that draw nothing), or that the entry has no
// picture. A character's cell is its column moved on by its animation set. Empty when the cell is
// in the picture, and for every other graphic kind.
std::string ExclusiveCellNote(int graphicKind, int graphic, int column, const cEdChara* lpChara);

// One palette object at (x, y): full size in a 32 x 32 cell, or at half size in the cell's upper
// right quarter. Graphic index 0 draws nothing; indexes outside their sheet draw nothing either.
void DrawPaletteObject(cDibSurface& surface, int x, int y, int recordKind, int graphicKind, int graphic, int column,
                       const cEdChara* lpChara, int bMark, int markIndex, int bHalf);
void DrawBlockData(cDibSurface& surface, int x, int y, const cEdBlock& record, int bHalf);
void DrawCharaData(cDibSurface& surface, int x, int y, const cEdChara& record, int bHalf);
void DrawItemData(cDibSurface& surface, int x, int y, const cEdItem& record, int bHalf);
