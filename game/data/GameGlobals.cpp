// The game's data objects and fixed tables, in their construction order: data before what
// reads it. The tables are constant data; the description-only rows of the system bitmap table
// are made from another row's surface and their system surfaces stand for it (their alias).
#include "game/data/GameGlobals.h"

// Holds the shared objects and tables that the scenes, the loaders and the drawing code work on.
// Row n of the system bitmap table describes system surface n, and a static object copies the
// links between rows into the surfaces before WinMain. Objects in one source file are constructed
// from top to bottom, so the surfaces must stay above that object. The fonts, their parameters and
// the digit tables run in parallel, one entry per font. The play data, stages, rankings and story
// slots at the end outlive the scene objects and carry the game's state from one scene to the
// next.
cThread             thGame;
cThread             thPause;
cThread             g_thRanking;
cThread             g_thStageLoad;
// Indexed by the same SYSBMP_ numbers as g_SystemBitmapTable. It stands before the table because
// rows there take the address of its elements; inserting a row in the middle would shift both the
// numbers and those addresses.
DDSURFACEDATA       g_SystemSurfaces[SYSTEM_BITMAP_COUNT];
Font                g_Fonts[GAME_FONT_COUNT];
// One per font, in the order of g_Fonts, g_FontParams and g_DigitBitmapTable; a new font needs an
// entry in each of them.
DDSURFACEDATA       g_DigitSurfaces[GAME_FONT_COUNT];

// file, colour key, system memory, memory type, description of, palette copy, optional, mirror
// cell width and height, width and height (blank "E" surfaces).
DDBITMAPDATA g_SystemBitmapTable[SYSTEM_BITMAP_COUNT] = {
    { "bmp\\plt\\Palette.bmp", 0, 1, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 0
    { "bmp\\Debug.bmp", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 1
    { "bmp\\Block.bmp", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 2
    { "bmp\\Block.bmp", 1, 1, 0, &g_SystemSurfaces[2], 0, 0, 0, 0, 0, 0 },   // 3
    { "bmp\\Character1.bmp", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 4
    { "bmp\\Character1.bmp", 1, 0, 0, nullptr, 0, 0, 32, 0, 0, 0 },   // 5
    { "bmp\\Character2.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 6
    { "bmp\\Character2.bmp", 1, 0, 0, nullptr, 1, 0, 32, 0, 0, 0 },   // 7
    { "bmp\\Character3.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 8
    { "bmp\\Character3.bmp", 1, 0, 0, nullptr, 1, 0, 32, 0, 0, 0 },   // 9
    { "bmp\\Character4.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 10
    { "bmp\\Character4.bmp", 1, 0, 0, nullptr, 1, 0, 32, 0, 0, 0 },   // 11
    { "bmp\\Character5.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 12
    { "bmp\\Character5.bmp", 1, 0, 0, nullptr, 1, 0, 32, 0, 0, 0 },   // 13
    { "bmp\\Character6.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 14
    { "bmp\\Character6.bmp", 1, 0, 0, nullptr, 1, 0, 32, 0, 0, 0 },   // 15
    { "bmp\\Character7.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 16
    { "bmp\\Character7.bmp", 1, 0, 0, nullptr, 1, 0, 32, 0, 0, 0 },   // 17
    { "bmp\\Character8.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 18
    { "bmp\\Character8.bmp", 1, 0, 0, nullptr, 1, 0, 32, 0, 0, 0 },   // 19
    { "bmp\\Shot.bmp", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 20
    { "bmp\\Shot.bmp", 1, 0, 0, nullptr, 0, 0, 16, 0, 0, 0 },   // 21
    { "bmp\\Character1.bmp", 1, 1, 0, &g_SystemSurfaces[4], 0, 0, 0, 0, 0, 0 },   // 22
    { "bmp\\Character1.bmp", 1, 1, 0, &g_SystemSurfaces[5], 0, 0, 32, 0, 0, 0 },   // 23
    { "bmp\\Character2.bmp", 1, 1, 0, &g_SystemSurfaces[6], 1, 0, 0, 0, 0, 0 },   // 24
    { "bmp\\Character2.bmp", 1, 1, 0, &g_SystemSurfaces[7], 1, 0, 32, 0, 0, 0 },   // 25
    { "bmp\\Character3.bmp", 1, 1, 0, &g_SystemSurfaces[8], 1, 0, 0, 0, 0, 0 },   // 26
    { "bmp\\Character3.bmp", 1, 1, 0, &g_SystemSurfaces[9], 1, 0, 32, 0, 0, 0 },   // 27
    { "bmp\\Character4.bmp", 1, 1, 0, &g_SystemSurfaces[10], 1, 0, 0, 0, 0, 0 },   // 28
    { "bmp\\Character4.bmp", 1, 1, 0, &g_SystemSurfaces[11], 1, 0, 32, 0, 0, 0 },   // 29
    { "bmp\\Character5.bmp", 1, 1, 0, &g_SystemSurfaces[12], 1, 0, 0, 0, 0, 0 },   // 30
    { "bmp\\Character5.bmp", 1, 1, 0, &g_SystemSurfaces[13], 1, 0, 32, 0, 0, 0 },   // 31
    { "bmp\\Character6.bmp", 1, 1, 0, &g_SystemSurfaces[14], 1, 0, 0, 0, 0, 0 },   // 32
    { "bmp\\Character6.bmp", 1, 1, 0, &g_SystemSurfaces[15], 1, 0, 32, 0, 0, 0 },   // 33
    { "bmp\\Character7.bmp", 1, 1, 0, &g_SystemSurfaces[16], 1, 0, 0, 0, 0, 0 },   // 34
    { "bmp\\Character7.bmp", 1, 1, 0, &g_SystemSurfaces[17], 1, 0, 32, 0, 0, 0 },   // 35
    { "bmp\\Character8.bmp", 1, 1, 0, &g_SystemSurfaces[18], 1, 0, 0, 0, 0, 0 },   // 36
    { "bmp\\Character8.bmp", 1, 1, 0, &g_SystemSurfaces[19], 1, 0, 32, 0, 0, 0 },   // 37
    { "bmp\\Shot.bmp", 1, 1, 0, &g_SystemSurfaces[20], 0, 0, 0, 0, 0, 0 },   // 38
    { "bmp\\Shot.bmp", 1, 1, 0, &g_SystemSurfaces[21], 0, 0, 16, 0, 0, 0 },   // 39
    { "bmp\\Item.bmp", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 40
    { "bmp\\Item.bmp", 1, 1, 0, &g_SystemSurfaces[40], 0, 0, 0, 0, 0, 0 },   // 41
    { "bmp\\Item_Mini.bmp", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 42
    { "bmp\\Mark.bmp", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 43
    { "bmp\\Mark.bmp", 1, 1, 0, &g_SystemSurfaces[43], 0, 0, 0, 0, 0, 0 },   // 44
    { "bmp\\Window.bmp", 0, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 45
    { "bmp\\StatusWindow.bmp", 0, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 46
    { "bmp\\Title.bmp", 0, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 47
    { "bmp\\GameMode.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 48
    { "bmp\\Accessory.bmp", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 49
    { "bmp\\Symbol.bmp", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 50
    { "bmp\\Word.bmp", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 51
    { "bmp\\WorldMapChip.bmp", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 52
    { "bmp\\WorldEvent.bmp", 1, 1, 0, nullptr, 0, 0, 0, 0, 0, 0 },   // 53
    { "bmp\\WorldBack.bmp", 0, 1, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 54
    { "背景その1.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 55
    { "背景その2.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 56
    { "背景その3.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 57
    { "背景その4.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 58
    { "背景その5.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 59
    { "背景その6.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 60
    { "背景その7.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 61
    { "背景その8.bmp", 1, 0, 0, nullptr, 1, 0, 0, 0, 0, 0 },   // 62
    { "E", 1, 1, 0, nullptr, 0, 0, 0, 0, 256, 960 },   // 63
    { "E", 1, 1, 0, nullptr, 0, 0, 0, 0, 256, 960 },   // 64
    { "E", 1, 1, 0, nullptr, 0, 0, 0, 0, 640, 480 },   // 65
    { "E", 0, 1, 0, nullptr, 0, 0, 0, 0, 640, 480 },   // 66
    { "E", 1, 0, 0, nullptr, 0, 0, 0, 0, 640, 480 },   // 67
    { "E", 1, 1, 0, &g_SystemSurfaces[67], 0, 0, 0, 0, 640, 480 },   // 68
    { "E", 1, 0, 2, nullptr, 0, 0, 0, 0, 1024, 1024 },   // 69
    { "E", 1, 1, 1, nullptr, 0, 0, 0, 0, 1024, 1024 },   // 70
};
static_assert(sizeof(g_SystemBitmapTable) / sizeof(g_SystemBitmapTable[0]) == SYSTEM_BITMAP_COUNT, "71 system bitmaps");

namespace {

// The description-only system surfaces stand for the surface their row is made from, from before
// WinMain on.
struct SystemSurfaceLinks {
    // Runs during static initialisation. It must stay below g_SystemSurfaces: if the surfaces were
    // constructed afterwards, their own initialisation could wipe the links set here.
    SystemSurfaceLinks()
    {
        // An ordinary row has a null source, so its surface gets no alias. Row 3 points to surface
        // 2, rows 22 to 39 to surfaces 4 to 21 in the same order (22 to 4, 39 to 21), and rows 41,
        // 44 and 68 each to the surface just before. A source is never itself an alias, so
        // following one link is enough.
        for (int row = 0; row < SYSTEM_BITMAP_COUNT; ++row)
            g_SystemSurfaces[row].lpAlias = g_SystemBitmapTable[row].lpDescSource;
    }
} s_SystemSurfaceLinks;

} // namespace

// face, width, height, character pitch, line pitch, colour, window image, frame thickness, frame
// colour, symbol sheet, cache (2: the renderer's setting of System.ini).
FONTPARAM g_FontParams[GAME_FONT_COUNT] = {
    { "ＭＳ ゴシック", 0, 9, 10, 10, 241, SYSBMP_WINDOW, 1, 240, SYSBMP_SYMBOL, 2 },
    { "ＭＳ ゴシック", 0, 16, 16, 16, 241, SYSBMP_WINDOW, 1, 240, SYSBMP_SYMBOL, 2 },
    { "ＭＳ ゴシック", 0, 30, 32, 32, 241, SYSBMP_WINDOW, 1, 240, SYSBMP_SYMBOL, 0 },
};
// The columns are those of g_SystemBitmapTable. The rows set the colour key and have no source
// surface, so the digit surfaces are not descriptions of others.
DDBITMAPDATA g_DigitBitmapTable[GAME_FONT_COUNT] = {
    { "", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },
    { "", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },
    { "", 1, 0, 0, nullptr, 0, 0, 0, 0, 0, 0 },
};

cBgmManager         g_BgmManager;
// Empty at the start; a list of this type is what BuildAnimeFrameTables fills from the database,
// with one entry per record, so it can only be built once the database is loaded.
cVector<cAnime>     g_vAnimeFrames;
// The matching type for BuildEffectFrameTables, with the same need for a loaded database.
cVector<cAnime>     g_vEffectFrames;
cReplayData         g_Replay1;
cReplayData         g_Replay2;
cPlayStage          g_LoadedStage;
// The world map loads into this stage as soon as a confirmation opens, before the player has
// agreed, so a new load into it does not mean that a stage has started.
cPlayStage          g_PlayingStage;
// The map scene keeps its cell, facing, clear flags and lives here and not in itself, since its
// object is gone while a stage or the menu runs. Saving a story also starts from this object, so
// changes must be written here before a save.
cPlayData           g_PlayData;
cPlayData           g_ReplaySnapshot1;
cPlayData           g_ReplaySnapshot2;
cOptionData         g_Option;
// Built with its full number of slots, so an index from 0 to STORY_SLOT_COUNT - 1 is valid before
// any save is read; the negative slot number that stands for no slot must be caught before
// indexing.
cVector<cStorySlot> g_vStorySlots(STORY_SLOT_COUNT);
// A single set serves whichever stage is being looked at: the world map loads the rankings of the
// world under the walker and then draws from here, so a drawing made earlier does not follow a
// later load by itself.
cRankingSet         g_Rankings;
