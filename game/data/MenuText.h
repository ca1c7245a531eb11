// Small operations the game's menus and the stage's status display share: the story slot list
// of the save and continue menus, vertical menus whose item texts are the term texts of the
// system settings, and the warning test of the HP and SP gauges. One text line is 16 pixels
// high and every character (a double-byte one counts once) 16 pixels wide.
#pragma once
#include "game/data/PlayData.h"
#include "model/EdSystem.h"
#include <string>

const int MENU_CHAR_PIXELS = 16;

// Rows of the story slot list from the slot first on, in a 320-pixel text window at (x, y) of the
// back buffer: each slot's number and, for a used slot, its save time.
void DrawStorySlot(int x, int y, const cVector<cStorySlot>& slots, int first, int rows);
void StorySlotDateText(const cStorySlot& slot, int x, int y);
// The save time of a used slot as "YYYY/MM/DD hh:mm\n"; empty for a free slot. A slot whose file
// does not read shows dashes, or that it holds a newer program's data.
std::string StorySlotDateString(const cStorySlot& slot);
// The widest of the terms first .. first + count - 1, in characters (line feeds not counted).
int  MenuTextWidth(int first, int count);
// The left x of a menu of those terms centred on x, one character wider with cursor space.
int  MenuTextLeft(int x, int first, int count, int bCursorSpace);
// The menu's text: each term on its own line, after a blank with cursor space.
std::string MenuItemsText(int first, int count, int bCursorSpace);
// The menu as a text window at (x, y); the caller draws the cursor.
void DrawMenuItems(int x, int y, int first, int count, int bCursorSpace);
// 1 when the gauge shows its warning colour: the value is at or below the item's threshold,
// or with the percent flag its share of the maximum is.
int  IsGaugeAtOrBelowThreshold(const cEdSysStatusItem& item, int value, int maximum);
