// The pictures of the sample project, one maker per file of the bmp\ folder. Sheet layouts are
// the ones the game cuts its cells from:
//   characters  640x480 per sheet: graphic n is sheet n/15, row n%15; 20 columns of 32x32
//               frames, drawn facing left (the game mirrors each cell for the right)
//   blocks      256x480: graphic n at column n/15, row n%15, 32x32
//   items       512x480: graphic n at 64-pixel column pair n/15, row n%15, two frames
//   item icons  256x240: the same at half size
//   shots       128x480: graphic n at 32-pixel column pair n/30, row n%30, two 16x16 frames
//   marks       256x480: mark m at column m/15, row m%15, 32x32
// Makers that write text return false (with the reason) when the font cannot draw it.
#pragma once
#include "tools/samplegen/IndexedImage.h"
#include "tools/samplegen/SamplePalette.h"
#include <string>

// Frame columns of every character row; columns 10 to 19 repeat them in the invincible glow.
enum CharaFrame {
    FR_STAND1, FR_STAND2, FR_WALK1, FR_WALK2, FR_WALK3, FR_WALK4, FR_JUMP, FR_FALL, FR_ATTACK, FR_HURT,
    CHARA_FRAME_COUNT
};
const int CHARA_GLOW_OFFSET = 10;

// Character graphic numbers of the first sheet (the later sheets repeat them recoloured).
enum CharaGraphic {
    CG_HERO = 1, CG_SLIME, CG_MUSHROOM, CG_BAT, CG_URCHIN, CG_CANNON, CG_GHOST, CG_FROG, CG_FISH,
    CG_KNIGHT, CG_CHICK, CG_ELDER, CG_FAIRY, CG_SHADOW,
    CHARA_GRAPHICS_PER_SHEET = 15
};

cIndexedImage MakePaletteBitmap();
cIndexedImage MakeCharacterSheet(int sheet);    // 1..8
// The giant boss (an exclusive character bitmap of size 2): 64x64 cells, eight to a row, the
// same frame columns as the sheets.
const int BOSS_CELL = 64;
cIndexedImage MakeBossSheet();
// The hero as the world map shows it: direction 0 down, 1 up, 2 left, 3 right; step 0 or 1.
void DrawMapWalker(cIndexedImage& image, int ox, int oy, int direction, int step);

// Block graphic numbers.
enum BlockGraphic {
    BG_GRASS = 1, BG_DIRT, BG_BRICK, BG_STONE, BG_QUESTION, BG_USED, BG_PLANK, BG_ICE, BG_SPIKES,
    BG_WATER_TOP, BG_WATER, BG_LAVA_TOP, BG_LAVA, BG_CLOUD, BG_GRASS_LEFT,
    BG_GRASS_RIGHT, BG_DIRT_LEFT, BG_DIRT_RIGHT, BG_PIPE_TOP_LEFT, BG_PIPE_TOP_RIGHT, BG_PIPE_LEFT,
    BG_PIPE_RIGHT, BG_LADDER, BG_FENCE, BG_BUSH, BG_FLOWER, BG_SIGN, BG_DOOR_TOP, BG_DOOR, BG_CASTLE,
    BG_METAL, BG_BELT_LEFT, BG_BELT_RIGHT, BG_SPRING, BG_CRATE, BG_TRUNK, BG_LEAVES, BG_GOAL_POLE,
    BG_GOAL_TOP, BG_HIDDEN, BG_SNOW, BG_SAND, BG_GLASS, BG_SWITCH,
    BLOCK_GRAPHIC_END
};
cIndexedImage MakeBlockSheet();

// Item graphic numbers.
enum ItemGraphic {
    IG_COIN = 1, IG_GEM, IG_HEART, IG_LIFE, IG_STAR, IG_KEY, IG_FLAG, IG_POTION, IG_APPLE, IG_CHERRY,
    IG_CLOCK, IG_SHIELD, IG_CRYSTAL, IG_SWORD, IG_CHEST, IG_BELL, IG_DIAMOND, IG_MUSHROOM, IG_FEATHER,
    IG_BOMB,
    ITEM_GRAPHIC_END
};
cIndexedImage MakeItemSheet();
cIndexedImage MakeItemMiniSheet(const cIndexedImage& items);

// Shot graphic numbers.
enum ShotGraphic {
    SG_FIREBALL = 1, SG_ENERGY, SG_BULLET, SG_STAR, SG_ARROW, SG_LEAF, SG_ICE, SG_BUBBLE, SG_ROCK,
    SG_SPARK, SG_LASER, SG_NOTE,
    SHOT_GRAPHIC_END
};
cIndexedImage MakeShotSheet();
bool MakeMarkSheet(cIndexedImage& image, std::string& error);

bool MakeWindowPicture(cIndexedImage& image, std::string& error);
cIndexedImage MakeStatusWindowPicture();
bool MakeTitlePicture(cIndexedImage& image, std::string& error);
bool MakeGameModePicture(cIndexedImage& image, std::string& error);
cIndexedImage MakeAccessorySheet();
cIndexedImage MakeSymbolSheet();
bool MakeWordSheet(cIndexedImage& image, std::string& error);
bool MakeDebugSheet(cIndexedImage& image, std::string& error);
// World map chips, five to a row, in the order of the editor's default chip list: the first row
// is terrain the walker cannot cross, the second ground it walks on, the third extra ground.
enum MapChipKind {
    CHIP_WATER, CHIP_DEEP_WATER, CHIP_MOUNTAIN, CHIP_FOREST, CHIP_ROCK,
    CHIP_GRASS, CHIP_ROAD, CHIP_SAND, CHIP_BRIDGE, CHIP_FLOWERS,
    CHIP_TREE, CHIP_SNOW, CHIP_LAVA, CHIP_WALL, CHIP_HILL,
    MAP_CHIP_COUNT
};
cIndexedImage MakeWorldMapChipSheet();
// The deep sea of the map's edge chips, also the map's background colour beyond its edges.
const uint8_t DEEP_SEA = Shade(RAMP_BLUE, 5);
// World map event graphics, one per row: x 0 before the world is cleared, x 32 after.
enum MapEventGraphic { EVG_STAGE, EVG_CASTLE, EVG_HOUSE, EVG_CAVE, EVG_TOWER, EVG_GATE, EVG_ROCK, EVG_STAR,
                       MAP_EVENT_GRAPHIC_COUNT };
cIndexedImage MakeWorldEventSheet();
cIndexedImage MakeWorldBackPicture();
// Stage backgrounds for bmp\back\: the sky is opaque, mountains and hills are parallax layers
// with transparent tops, the cave is opaque.
cIndexedImage MakeSkyBackground();
cIndexedImage MakeMountainBackground();
cIndexedImage MakeHillBackground();
cIndexedImage MakeCaveBackground();

// Pictures the sample database names: the sword's two facings (three 32x32 swing frames), the
// effects (one row of 32x32 cells) and the pictures of the picture command.
const int SWORD_FRAME_COUNT = 3;
cIndexedImage MakeSwordPicture(bool facingRight);
enum EffectPicture { EFFECT_EXPLOSION, EFFECT_SPARKLE, EFFECT_SMOKE, EFFECT_PICTURE_COUNT };
const int EFFECT_FRAME_COUNT = 6;
cIndexedImage MakeEffectPicture(EffectPicture which);
bool MakeElderPicture(cIndexedImage& image, std::string& error);
cIndexedImage MakeTreasureMapPicture();
// The tour project's picture of an area (1 to 3): 256x64, opaque, its name on a plate of its own
// colour.
bool MakeAreaPicture(int area, cIndexedImage& image, std::string& error);

// The editor's toolbar pictures: button images of 16x15 in a row, on the button face grey.
enum ToolIcon {
    TOOL_BLOCK_PALETTE, TOOL_CHARA_PALETTE, TOOL_ITEM_PALETTE,     // e_bmp\ToolBar_Palette.bmp
    TOOL_TEST_PLAY, TOOL_TEST_GAME,                                 // e_bmp\ToolBar_TestPlay.bmp
    TOOL_CHIP_PALETTE, TOOL_EVENT_PALETTE,                          // e_bmp\ToolBar_WorldPalette.bmp
    TOOL_PEN, TOOL_LINE, TOOL_RECT, TOOL_FILL, TOOL_PARAMS,         // e_bmp\ToolBar_Pen.bmp
    TOOL_RIGHT_EDIT, TOOL_RIGHT_MENU,                               // e_bmp\ToolBar_PltEdit.bmp
    TOOL_ICON_COUNT
};
cIndexedImage MakeToolbarPicture(int firstIcon, int count);
