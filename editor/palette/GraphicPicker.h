// The graphic picker "グラフィック" (dialog 276): one of the editor's five graphic sheets at its own
// size; a left click picks the 32 x 32 cell under the mouse, numbered down each column (column x 15
// + row).
#pragma once
#include "core/ui/Dlg.h"
#include <cstdint>

// The sheets the picker shows.
enum PickSheet { PICK_BLOCK, PICK_CHARA, PICK_ITEM, PICK_SHOT, PICK_MARK, PICK_SHEET_COUNT };

// The cell of a point of the sheet (pixels from its top-left corner).
int PickCellAt(int x, int y);

// Opens the picker on the sheet of a record's graphic kind (0 .. 3; the character bitmaps have no
// sheet and open nothing). IDOK with the cell stored into the result, else 0 and the result
// untouched.
int PickGraphic(int16_t* lpResult, int nGraphicKind, cWindow* lpOwner, cCtrl* lpButton);
// The same on a sheet by number (PICK_MARK for the marks).
int PickGraphicSheet(int16_t* lpResult, int nSheet, cWindow* lpOwner, cCtrl* lpButton);
