#include "tests/game/engine/EngineTestSupport.h"
#include "game/engine/Font.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

DWORD Picture(int x, int y) { return x == 0 && y == 0 ? KEY_RGB : (DWORD)(0x102030 + 0x10 * x + 0x100000 * y); }

int GlyphPixels(FastFont* lpCache, int col, int row, bool bDirect3D)
{
    int n = 0;
    for (int j = 0; j < lpCache->m_nCellHeight; ++j)
        for (int i = 0; i < lpCache->m_nCellWidth; ++i) {
            DWORD p = ReadPixel(&lpCache->m_Surface, col * lpCache->m_nCellWidth + i, row * lpCache->m_nCellHeight + j);
            n += bDirect3D ? (p >> 24) != 0 : p != KEY_RGB;
        }
    return n;
}

} // namespace

TEST(Recovery, Direct3DResetRebuildsEveryListedSurface)
{
    TestDisplay display(Renderer::Direct3D);
    ASSERT_TRUE(display.Opened());
    ASSERT_TRUE(WriteBitmap24("picture.bmp", 8, 4, Picture));
    DDSURFACEDATA file = {}, blank = {}, sys = {};
    ASSERT_EQ(DDCreateSurfaceFromFile(&file, "picture.bmp", 1, 32, 0, 0, nullptr, 0, 0, 0, FALSE), 0);
    ASSERT_TRUE(DDCreateSurface(&blank, 16, 16, 1, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
    DDClearRGB(&blank, 0xFF00FF00);
    ASSERT_EQ(DDCreateSurfaceFromFile(&sys, "picture.bmp", 1, 32, 1, DTMEMORYTYPE_SYSTEM, nullptr, 0, 0, 0, FALSE), 0);
    Font font, uncached;
    font.Create("ＭＳ ゴシック", 0, 16, 16, 16, 4, nullptr, 0, 0, nullptr, 1);
    font.DrawText(&BackBuffer, 0, 0, "漢");
    uncached.Create("ＭＳ ゴシック", 0, 16, 16, 16, 4, nullptr, 0, 0, nullptr, 0);
    uncached.DrawText(&BackBuffer, 0, 0, "A漢");
    PaintSurface(&file, [](int, int) { return 0xFF000000u; });
    int number = file.lpDT->nNumber;
    IDirect3DTexture9* lpSystemTexture = sys.lpDT->lpTexture;

    // A device that is not waiting for its reset keeps everything.
    EXPECT_EQ(DDRestoreSurface(), 0);
    EXPECT_EQ(ReadPixel(&file, 3, 2), 0xFF000000u);
    EXPECT_EQ(ReadPixel(&blank, 1, 1), 0xFF00FF00u);

    DDSimulateDisplayLossForTest();
    ASSERT_EQ(DDRestoreSurface(), 1);
    EXPECT_EQ(ReadPixel(&file, 3, 2), 0xFF000000 | Picture(3, 2));
    EXPECT_EQ(ReadPixel(&file, 0, 0), 0u);
    EXPECT_EQ(file.lpDT->nNumber, number);
    EXPECT_EQ(file.bLost, 0u);
    EXPECT_EQ(blank.bLost, 1u);
    EXPECT_EQ(ReadPixel(&blank, 1, 1), 0xFFFF00FFu);
    EXPECT_EQ(VirBackBuffer.bLost, 1u);
    EXPECT_EQ(sys.lpDT->lpTexture, lpSystemTexture);
    EXPECT_EQ(std::count(g_SurfaceList.begin(), g_SurfaceList.end(), &file), 1);

    // The caches come back with every character they held, the one added in play included.
    FastFont* lpFull = font.m_lpFastFont_FullAdd;
    ASSERT_NE(lpFull, nullptr);
    EXPECT_EQ(lpFull->m_Surface.bLost, 0u);
    EXPECT_EQ(lpFull->m_nCount, 257);
    EXPECT_GT(GlyphPixels(lpFull, 0, 8, true), 0);
    EXPECT_GT(GlyphPixels(font.m_lpFastFont_Half, 1, 4, true), 0);
    // So do the glyphs a font without caches has drawn so far.
    for (FastFont* lpStore : { uncached.m_lpGlyphStore_Half, uncached.m_lpGlyphStore_Full }) {
        ASSERT_NE(lpStore, nullptr);
        EXPECT_EQ(lpStore->m_Surface.bLost, 0u);
    }
    EXPECT_GT(GlyphPixels(uncached.m_lpGlyphStore_Half, 1, 4, true), 0);
    EXPECT_EQ(uncached.m_lpGlyphStore_Full->m_nCount, 1);
    EXPECT_GT(GlyphPixels(uncached.m_lpGlyphStore_Full, 0, 0, true), 0);

    // Drawing goes on as before.
    DDBltFast(&BackBuffer, 0, 0, 8, 4, &file, 0, 0, DDBLT_KEYED);
    EXPECT_EQ(ReadRGB(&BackBuffer, 3, 2), Picture(3, 2));
    EXPECT_EQ(DDPresent(60, 0, nullptr), 1);
    font.Release();
    uncached.Release();
    for (auto* sd : { &file, &blank, &sys }) DDReleaseSurface(sd);
}

TEST(Recovery, DirectDrawRestoresTheSystemSurfaces)
{
    DDSURFACEDATA surfaces[3] = {};
    DDBITMAPDATA table[3] = {};
    strcpy(table[0].szFileName, "picture.bmp");
    strcpy(table[1].szFileName, "E");
    table[1].nWidth = table[1].nHeight = 8;
    strcpy(table[2].szFileName, "picture.bmp");
    table[2].bSystemMemory = 1;
    TestDisplay display(Renderer::DirectDraw, surfaces, table, 3);
    ASSERT_TRUE(display.Opened());
    ASSERT_TRUE(WriteBitmap24("picture.bmp", 8, 4, Picture));
    const int all[] = { 0, 1, 2 };
    ASSERT_TRUE(DDCreateTableSurfaces(surfaces, all, 3));
    Font font;
    font.Create("ＭＳ ゴシック", 0, 16, 16, 16, 4, nullptr, 0, 0, nullptr, 1);
    for (int i : { 0, 2 }) PaintSurface(&surfaces[i], [](int, int) { return 0u; });

    EXPECT_TRUE(DDRestore());   // nothing was lost
    EXPECT_EQ(ReadRGB(&surfaces[0], 3, 2), 0u);

    DDSimulateDisplayLossForTest();
    EXPECT_TRUE(DDRestore());
    EXPECT_EQ(ReadRGB(&surfaces[0], 3, 2), Picture(3, 2));
    EXPECT_EQ(surfaces[0].bLost, 0u);
    EXPECT_EQ(surfaces[1].bLost, 1u);
    // A surface in system memory is not lost with the display: neither reloaded nor marked.
    EXPECT_EQ(ReadRGB(&surfaces[2], 3, 2), 0u);
    EXPECT_EQ(surfaces[2].bLost, 0u);
    EXPECT_GT(GlyphPixels(font.m_lpFastFont_Half, 1, 4, false), 0);
    EXPECT_EQ(DDRestoreSurface(), 1);   // the Direct3D recovery has nothing to do here
    font.Release();
}

// With vertical sync a frame rate above the display's refresh would be held back to the refresh
// by the present's wait: the device is reset to present without waiting, as after a lost device
// (every picture comes back), and back to waiting at a rate the display keeps up with.
TEST(Recovery, APresentWaitsForTheBlankOnlyAtARateTheDisplayKeeps)
{
    TestDisplay display(Renderer::Direct3D);
    ASSERT_TRUE(display.Opened());
    ASSERT_TRUE(WriteBitmap24("picture.bmp", 8, 4, Picture));
    DDSURFACEDATA file = {};
    ASSERT_EQ(DDCreateSurfaceFromFile(&file, "picture.bmp", 1, 32, 0, 0, nullptr, 0, 0, 0, FALSE), 0);
    auto interval = [] {
        IDirect3DSwapChain9* lpChain = nullptr;
        D3DPRESENT_PARAMETERS pp = {};
        if (SUCCEEDED(g_lpDevice->GetSwapChain(0, &lpChain))) {
            lpChain->GetPresentParameters(&pp);
            lpChain->Release();
        }
        return pp.PresentationInterval;
    };
    g_Display.bVSync = TRUE;
    const int fast = (int)lpDTCon->nRefreshHz + 1;
    struct Step {
        int  fps;
        UINT interval;
    } steps[] = { { 60, D3DPRESENT_INTERVAL_DEFAULT }, { fast, D3DPRESENT_INTERVAL_IMMEDIATE },
                  { fast, D3DPRESENT_INTERVAL_IMMEDIATE }, { 30, D3DPRESENT_INTERVAL_DEFAULT } };
    UINT shown = interval();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.fps);
        if (shown != step.interval) {
            // The present asks for the restore, which resets the device with the other wait.
            EXPECT_EQ(DDPresent(step.fps, 0, nullptr), 0);
            ASSERT_EQ(DDRestoreSurface(), 1);
        }
        EXPECT_EQ(interval(), step.interval);
        EXPECT_EQ(DDPresent(step.fps, 0, nullptr), 1);
        EXPECT_EQ(ReadPixel(&file, 3, 2), 0xFF000000 | Picture(3, 2));
        shown = step.interval;
    }
    DDReleaseSurface(&file);
}
