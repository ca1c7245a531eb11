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
// Draws graphic n of a kind (cell d) as a 16 x 16 icon at (x, y).
void DrawIcon16(DDSURFACEDATA* lpTarget, int x, int y, int kind, int n, int d);
// The sheet slot a shot draws from: under DirectDraw the plain or the transform form of slot a,
// whichever exists (second: the transform form first); under Direct3D slot a.
int  SelectSheetSlot(int a, int bSecond);

// The surfaces the character renderers copy through: the stretched mark sheet and the two work
// surfaces, chosen by the renderer once when the stage scene is entered.
struct cWorkSurfaces {
    int nMarkStretch;                       // system slots
    int nWorkA;
    int nWorkB;
    int bVideoStretch;                      // DirectDraw stretches on the video surfaces
};
extern cWorkSurfaces g_WorkSurfaces;
// bVideoStretch: the DD_VideoStretch setting, which DirectDraw's stretched draws follow.
void ChooseWorkSurfaces(int bVideoStretch);

// Colours of the flashing colour choices 1 to 9 of the character drawing (Direct3D), pulsed by the
// palette animation of every frame.
struct FlashColor {
    uint32_t dwColor;   // ARGB
    int      nBlend;    // 10 for black, 7 for the others
};
extern FlashColor g_FlashColors[10];
