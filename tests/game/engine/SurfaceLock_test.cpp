#include "tests/game/engine/EngineTestSupport.h"
#include "game/engine/Effects.h"
#include "game/engine/SurfaceLock.h"
#include <gtest/gtest.h>

namespace {

int s_nLimiterCalls;
BOOL CountingLimiter(int nFps, int, DDSURFACEDATA*)
{
    EXPECT_EQ(nFps, 60);
    return ++s_nLimiterCalls >= 3;
}

} // namespace

TEST(SurfaceLock, LocksFollowTheVirtualBackBufferAndRefuseEmptySurfaces)
{
    TestDisplay display(Renderer::Direct3D);
    ASSERT_TRUE(display.Opened());
    EXPECT_FALSE(DDIsScreenBackBuffer(&BackBuffer));   // a window has no screen back buffer of its own
    EXPECT_FALSE(DDIsScreenBackBuffer(&VirBackBuffer));
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&BackBuffer));
        EXPECT_EQ(lock.m_lpSD, &BackBuffer);
        EXPECT_EQ(lock.m_nBitCount, 32);
        EXPECT_GE(lock.m_nPitch, 640);
    }
    DDSetVirBackBuffer(1);
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&BackBuffer));
        EXPECT_EQ(lock.m_lpSD, &VirBackBuffer);
    }
    DDSetVirBackBuffer(0);

    // A description has nothing to lock: the pixel routines report the failed lock.
    DDSURFACEDATA desc = {};
    ASSERT_TRUE(DDCreateSurface(&desc, 8, 8, 1, 0, 0, &WorkSD, FALSE));
    cSurfaceLock lock;
    EXPECT_FALSE(lock.Lock(&desc));
    EXPECT_EQ(lock.m_pBits, nullptr);
    EXPECT_FALSE(DDBlur(&WorkSD, 0, 0, 8, 8, 1, 1, &desc, 0, 0, 0));
    EXPECT_FALSE(DDLens(&WorkSD, 4, 4, 3, 1, &desc, 4, 4, 0, 0));
    DDReleaseSurface(&desc);
}

// The window's presents are queued: each frame's picture reaches the window, and the screen keeps
// it after the present; keyed copies drawn afterwards still leave the key's holes.
TEST(SurfaceLock, PresentsShowEachFrameAndTheScreenKeepsItsPicture)
{
    TestDisplay display(Renderer::DirectDraw);
    ASSERT_TRUE(display.Opened());
    auto pattern = [](int x, int y) { return (x * 0x010203 + y * 0x030201) & 0xFFFFFF; };
    // More frames than the presents let run ahead.
    for (DWORD colour : { RED_RGB, KEY_RGB, RED_RGB, KEY_RGB }) {
        PaintSurface(&BackBuffer, [colour](int, int) { return colour; });
        DDPresentToWindow(60);
        DDMovePixelsToSystemMemory(&BackBuffer);
        EXPECT_EQ(ReadRGB(&g_PrimarySD, g_rcClient.left + 320, g_rcClient.top + 240), colour);
    }
    PaintSurface(&BackBuffer, pattern);
    DDPresentToWindow(60);
    DDMovePixelsToSystemMemory(&BackBuffer);
    for (int y : { 0, 17, 479 })
        for (int x : { 0, 301, 639 }) {
            EXPECT_EQ(ReadRGB(&BackBuffer, x, y), (DWORD)pattern(x, y)) << x << "," << y;
            EXPECT_EQ(ReadRGB(&g_PrimarySD, g_rcClient.left + x, g_rcClient.top + y), (DWORD)pattern(x, y)) << x << "," << y;
        }

    DDSURFACEDATA sheet = {};
    ASSERT_TRUE(DDCreateSurface(&sheet, 8, 8, 1, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
    EXPECT_EQ(ReadRGB(&sheet, 7, 7), KEY_RGB);   // a blank surface starts in colour 0
    PaintSurface(&sheet, [](int x, int) { return x < 4 ? KEY_RGB : RED_RGB; });
    DDBltFast(&BackBuffer, 100, 100, 8, 8, &sheet, 0, 0, DDBLT_KEYED);
    EXPECT_EQ(ReadRGB(&BackBuffer, 100, 100), (DWORD)pattern(100, 100));
    EXPECT_EQ(ReadRGB(&BackBuffer, 104, 100), RED_RGB);
    DDReleaseSurface(&sheet);
}

TEST(SurfaceLock, BlendTableComesFromItsFileOnDirectDrawOnly)
{
    TestDisplay display(Renderer::DirectDraw);
    ASSERT_TRUE(display.Opened());
    std::vector<BYTE> table(BLEND_TABLE_SIZE, 0xAB);
    EXPECT_FALSE(LoadBlendTable(table.data(), "hbt99.dat"));
    EXPECT_EQ(table[0], 0xAB);
    ASSERT_TRUE(SaveBytes("hbt00.dat", std::vector<uint8_t>(100, 7)));
    EXPECT_TRUE(LoadBlendTable(table.data(), "hbt00.dat"));
    EXPECT_EQ(table[99], 7);
    EXPECT_EQ(table[100], 0xAB);   // a short file fills what it holds
    DWORD dwFree = 0, dwTotal = 0;
    DDGetVideoMemory(&dwFree, &dwTotal);
    EXPECT_GT(dwTotal, 0u);
    EXPECT_LE(dwFree, dwTotal);
}

TEST(SurfaceLock, Direct3DReadsNoBlendTableAndPacesItsPresent)
{
    TestDisplay display(Renderer::Direct3D);
    ASSERT_TRUE(display.Opened());
    std::vector<BYTE> table(BLEND_TABLE_SIZE, 0xAB);
    EXPECT_TRUE(LoadBlendTable(table.data(), "absent.dat"));
    EXPECT_EQ(table[0], 0xAB);
    DWORD dwFree = 1, dwTotal = 1;
    DDGetVideoMemory(&dwFree, &dwTotal);
    EXPECT_EQ(dwTotal, 0u);

    // Without VSync the present spins on the game's frame limiter until it lets the frame go.
    s_nLimiterCalls = 0;
    DDSetFrameLimiter(CountingLimiter);
    EXPECT_EQ(DDPresent(60, 0, nullptr), 1);
    EXPECT_EQ(s_nLimiterCalls, 3);
    DDSetFrameLimiter(nullptr);

    // The virtual back buffer is shown by the present.
    DDSetVirBackBuffer(1);
    DDClearRGB(&BackBuffer, 0xFF00FF00);
    EXPECT_EQ(DDPresent(60, 0, nullptr), 1);
    EXPECT_EQ(ReadRGB(&VirBackBuffer, 0, 0), GREEN_RGB);
    DDSetVirBackBuffer(0);
    EXPECT_EQ(ReadRGB(&BackBuffer, 0, 0), GREEN_RGB);
}
