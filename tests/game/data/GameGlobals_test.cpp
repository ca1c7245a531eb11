#include "game/data/GameGlobals.h"
#include <gtest/gtest.h>
#include <cstring>

TEST(GameGlobals, TheSystemBitmapTableHas71RowsWithTheirLinks)
{
    EXPECT_STREQ(g_SystemBitmapTable[0].szFileName, "bmp\\plt\\Palette.bmp");
    EXPECT_EQ(g_SystemBitmapTable[0].bSystemMemory, 1u);
    EXPECT_STREQ(g_SystemBitmapTable[SYSBMP_WINDOW].szFileName, "bmp\\Window.bmp");
    EXPECT_STREQ(g_SystemBitmapTable[SYSBMP_SYMBOL].szFileName, "bmp\\Symbol.bmp");
    EXPECT_STREQ(g_SystemBitmapTable[19].szFileName, "bmp\\Character8.bmp");
    EXPECT_EQ(g_SystemBitmapTable[19].nMirrorWidth, 32);
    EXPECT_EQ(g_SystemBitmapTable[18].nMirrorWidth, 0);
    EXPECT_EQ(g_SystemBitmapTable[21].nMirrorWidth, 16);
    EXPECT_STREQ(g_SystemBitmapTable[62].szFileName, "背景その8.bmp");
    EXPECT_EQ(g_SystemBitmapTable[69].dwMemoryType, 2u);
    EXPECT_EQ(g_SystemBitmapTable[70].nWidth, 1024);
    EXPECT_EQ(g_SystemBitmapTable[63].nHeight, 960);

    // Description-only rows stand for another row's surface: 3 -> 2, 22..39 -> 4..21, 41 -> 40,
    // 44 -> 43, 68 -> 67; no other row has a source.
    int links = 0;
    for (int row = 0; row < SYSTEM_BITMAP_COUNT; ++row) {
        SCOPED_TRACE(row);
        int source = row == 3 ? 2 : row >= 22 && row <= 39 ? row - 18 : row == 41 ? 40 : row == 44 ? 43 : row == 68 ? 67 : -1;
        DDSURFACEDATA* expected = source < 0 ? nullptr : &g_SystemSurfaces[source];
        EXPECT_EQ(g_SystemBitmapTable[row].lpDescSource, expected);
        EXPECT_EQ(g_SystemSurfaces[row].lpAlias, expected);
        if (expected) {
            ++links;
            EXPECT_STREQ(g_SystemBitmapTable[row].szFileName, g_SystemBitmapTable[source].szFileName);
            EXPECT_EQ(g_SystemBitmapTable[row].nMirrorWidth, g_SystemBitmapTable[source].nMirrorWidth);
        }
    }
    EXPECT_EQ(links, 22);
}

// The colour key, system memory and palette copy of every row: the unkeyed rows are the palette,
// the window pictures, the title, the world map's back and one blank screen; the system-memory
// rows the palette, the description-only rows, the world map's event sheet and back and the
// blanks 63 to 66, 68 and 70; the palette copies the character sheets 2 to 8 (both forms), the
// mode sheet, the world map's back and the eight backgrounds.
TEST(GameGlobals, TheSystemBitmapRowsKeyKeepAndCopyThePaletteAsGiven)
{
    auto in = [](int row, std::initializer_list<std::pair<int, int>> ranges) {
        for (const auto& range : ranges)
            if (row >= range.first && row <= range.second) return 1u;
        return 0u;
    };
    for (int row = 0; row < SYSTEM_BITMAP_COUNT; ++row) {
        SCOPED_TRACE(row);
        const DDBITMAPDATA& entry = g_SystemBitmapTable[row];
        EXPECT_EQ(entry.bColorKey, 1u - in(row, { { 0, 0 }, { 45, 47 }, { 54, 54 }, { 66, 66 } }));
        EXPECT_EQ(entry.bSystemMemory,
                  in(row, { { 0, 0 }, { 3, 3 }, { 22, 39 }, { 41, 41 }, { 44, 44 }, { 53, 54 }, { 63, 66 }, { 68, 68 },
                            { 70, 70 } }));
        EXPECT_EQ(entry.bPaletteCopy, in(row, { { 6, 19 }, { 24, 37 }, { 48, 48 }, { 54, 62 } }));
    }
}

TEST(GameGlobals, TheFontRowsAndTheDataObjectsStartAsGiven)
{
    const int heights[] = { 9, 16, 30 }, pitches[] = { 10, 16, 32 }, caches[] = { 2, 2, 0 };
    for (int i = 0; i < GAME_FONT_COUNT; ++i) {
        EXPECT_STREQ(g_FontParams[i].szFaceName, "ＭＳ ゴシック");
        EXPECT_EQ(g_FontParams[i].nHeight, heights[i]);
        EXPECT_EQ(g_FontParams[i].nCharPitch, pitches[i]);
        EXPECT_EQ(g_FontParams[i].nLinePitch, pitches[i]);
        EXPECT_EQ(g_FontParams[i].nColor, 241);
        EXPECT_EQ(g_FontParams[i].nWindowImage, SYSBMP_WINDOW);
        EXPECT_EQ(g_FontParams[i].nSymbolSheet, SYSBMP_SYMBOL);
        EXPECT_EQ(g_FontParams[i].bCache, caches[i]);
        EXPECT_STREQ(g_DigitBitmapTable[i].szFileName, "");
        EXPECT_EQ(g_DigitBitmapTable[i].bColorKey, 1u);
    }
    EXPECT_EQ(g_vStorySlots.Count(), STORY_SLOT_COUNT);
    EXPECT_EQ(g_Rankings.m_vRankings.Count(), RANKING_GENRE_COUNT);
    EXPECT_EQ(g_Option.m_nSeVolume, 7);
    EXPECT_EQ(g_PlayData.m_nSaveSlot, -1);
    EXPECT_FALSE(g_BgmManager.IsInitialised());
    EXPECT_FALSE(thGame.IsRunning());
}
