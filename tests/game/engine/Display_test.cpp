#include "tests/game/engine/EngineTestSupport.h"
#include "game/engine/Draw.h"
#include "core/Report.h"
#include <gtest/gtest.h>

namespace {

class DisplayTest : public ::testing::TestWithParam<Renderer> {};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

} // namespace

TEST_P(DisplayTest, OpensInAWindowReportsAndCloses)
{
    TestDisplay display(GetParam());
    ASSERT_TRUE(display.Opened());
    bool bDirect3D = GetParam() == Renderer::Direct3D;
    EXPECT_EQ(lpDTCon != nullptr, bDirect3D);
    EXPECT_EQ(lpDDCon != nullptr, !bDirect3D);
    EXPECT_EQ(BackBuffer.nWidth, 640);
    EXPECT_EQ(BackBuffer.nHeight, 480);
    EXPECT_EQ(g_Display.nBpp, 32);

    ASSERT_EQ(WriteDisplayReport(1), 1);
    std::string report = display.Report();
    EXPECT_TRUE(Contains(report, "Mode : Window\n")) << report;
    EXPECT_TRUE(Contains(report, "Bpp : 32\n")) << report;
    if (bDirect3D) {
        EXPECT_TRUE(Contains(report, "Device HAL-")) << report;
        EXPECT_TRUE(Contains(report, "X8R8G8B8\n")) << report;
        EXPECT_TRUE(Contains(report, "---デバイス0\n")) << report;
        EXPECT_TRUE(Contains(report, "TextureMaxSize : (")) << report;
        EXPECT_TRUE(Contains(report, "RE-SU○ RE-TE○ \n")) << report;
        EXPECT_FALSE(Contains(report, "VRAM Total")) << report;
        EXPECT_EQ(strcmp(VirBackBuffer.szSurfaceType, "VirBackBuffer"), 0);
        EXPECT_EQ(strcmp(WorkSD.szSurfaceType, "WorkSD"), 0);
    } else {
        EXPECT_TRUE(Contains(report, "VRAM Total : ")) << report;
        EXPECT_TRUE(Contains(report, "VRAM Free : ")) << report;
        EXPECT_TRUE(Contains(report, "RR : ")) << report;
        EXPECT_FALSE(Contains(report, "---デバイス")) << report;
        // In a window the masks come from the 32-bit desktop.
        EXPECT_EQ(g_SurfaceMasks.dwShiftR, 16u);
        EXPECT_EQ(g_SurfaceMasks.dwMaxG, 255u);
        EXPECT_EQ(g_SurfaceMasks.dwMaxA, 0u);
    }
    EXPECT_EQ(DDPresent(60, 0, nullptr), 1);
    DDUnInit();
    EXPECT_EQ(lpDTCon, nullptr);
    EXPECT_EQ(lpDDCon, nullptr);
    EXPECT_EQ(BackBuffer.lpDT, nullptr);
    EXPECT_EQ(BackBuffer.lpDD, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Renderers, DisplayTest, ::testing::Values(Renderer::Direct3D, Renderer::DirectDraw),
                         [](const auto& info) { return RendererName(info.param); });

TEST(Display, FailedDirect3DFallsBackToDirectDraw)
{
    TestFolder folder;
    CreateReport("Report_Game.txt");
    HWND hWnd = CreateTestWindow();
    // Direct3D refuses 8 bits per pixel after reading the device capabilities, without a device.
    EXPECT_FALSE(DDInit(TRUE, hWnd, 640, 480, 8, FALSE, 1, 1, 60, FALSE, nullptr, nullptr, 0, 0));
    EXPECT_EQ(g_lpDevice, nullptr);
    DDUnInit();
    EXPECT_EQ(lpDTCon, nullptr);
    ASSERT_TRUE(DDInit(FALSE, hWnd, 640, 480, 8, FALSE, 1, 1, 60, FALSE, nullptr, nullptr, 0, 0));
    EXPECT_NE(lpDDCon, nullptr);
    DDCOLORMASKS fallback = g_SurfaceMasks;
    DDUnInit();
    ASSERT_TRUE(DDInit(FALSE, hWnd, 640, 480, 32, FALSE, 1, 1, 60, FALSE, nullptr, nullptr, 0, 0));
    EXPECT_EQ(memcmp(&fallback, &g_SurfaceMasks, sizeof(fallback)), 0);
    DDUnInit();
}

TEST(Display, DirectXLevelIsTheLeadingNumberOfTheDdiText)
{
    const struct {
        const char* ddi;
        int level;
    } cases[] = { { "9", 9 }, { "8.1", 8 }, { "11", 11 }, { "", 99999 }, { "Unknown", 99999 }, { "0", 99999 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ddi);
        EXPECT_EQ(ParseDirectXLevel(c.ddi), c.level);
    }
    // This machine's driver reports a level at least 9, so Direct3D may start.
    EXPECT_GE(GetDirectXVersion(), 9);
}

// The DirectX diagnostics were seen waiting on Direct3D's lock for good while the game waited for
// them: a reading that never ends holds no start. The display starts as the game starts it (the
// diagnostics read only once it has started); the level check and the report wait a bounded time,
// the level counts as unknown and the report says the diagnostics were not gathered, with what the
// program's own Direct3D object tells. A watchdog lets a start that waits for good go on, so that
// the test fails instead of hanging.
TEST(Display, ADiagnosticsReadingThatNeverEndsHoldsNoStart)
{
    TestFolder folder;
    CreateReport("Report_Game.txt");
    HANDLE hStall = CreateEventA(nullptr, TRUE, FALSE, nullptr);   // never set: the reading stays stuck
    ASSERT_NE(hStall, nullptr);
    DDStallDiagnosticsForTest(hStall, 300);
    static HANDLE s_hStarted;
    static bool s_bWatchdogReleased;
    s_hStarted = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    s_bWatchdogReleased = false;
    HANDLE hWatchdog = CreateThread(nullptr, 0, [](void* lpStall) -> DWORD {
        if (WaitForSingleObject(s_hStarted, 60000) == WAIT_TIMEOUT) {
            s_bWatchdogReleased = true;
            SetEvent((HANDLE)lpStall);
        }
        return 0;
    }, hStall, 0, nullptr);
    ASSERT_NE(hWatchdog, nullptr);

    HWND hWnd = CreateTestWindow(Renderer::Direct3D);
    DDDeferDiagnostics();
    bool opened = DDInit(TRUE, hWnd, 640, 480, 32, FALSE, 1, 1, 60, FALSE, nullptr, nullptr, 0, 0) != FALSE;
    DDBeginDiagnostics();
    BOOL level = DDConfirmDirectXLevel();
    int written = opened ? WriteDisplayReport(1) : 0;
    DDUnInit();
    SetEvent(s_hStarted);
    WaitForSingleObject(hWatchdog, INFINITE);
    CloseHandle(hWatchdog);
    DDStallDiagnosticsForTest(nullptr, 0);

    EXPECT_FALSE(s_bWatchdogReleased) << "the start waited for the diagnostics until the watchdog let them go";
    ASSERT_TRUE(opened);
    EXPECT_TRUE(level);                                 // unknown: Direct3D may start
    EXPECT_EQ(written, 1);
    std::string report = ReadFileText("Report_Game.txt");
    EXPECT_TRUE(Contains(report, "DirectX diagnostics : not gathered")) << report;
    EXPECT_TRUE(Contains(report, "---デバイス0")) << report;
    EXPECT_TRUE(Contains(report, "TextureMaxSize : (")) << report;
}

TEST(Display, VirtualBackBufferTakesTheScreensDrawingAndComesBack)
{
    TestDisplay display(Renderer::Direct3D);
    ASSERT_TRUE(display.Opened());
    DDSURFACEDATA* lpSD = &BackBuffer;
    EXPECT_EQ(DDRedirectBackBuffer(&lpSD), 0);
    EXPECT_EQ(lpSD, &BackBuffer);

    DDClearRGB(&BackBuffer, 0xFF0000FF);
    DDSetVirBackBuffer(1);
    DDSURFACEDATA* lpOther = &WorkSD;
    EXPECT_EQ(DDRedirectBackBuffer(&lpOther), 0);
    EXPECT_EQ(lpOther, &WorkSD);
    lpSD = &BackBuffer;
    EXPECT_EQ(DDRedirectBackBuffer(&lpSD), 1);
    EXPECT_EQ(lpSD, &VirBackBuffer);

    // Drawing meant for the screen lands in the virtual back buffer until it is switched off.
    DDFillRectRGB(&BackBuffer, 0, 0, 10, 10, 0xFFFF0000);
    EXPECT_EQ(ReadPixel(&VirBackBuffer, 5, 5), 0xFFFF0000u);
    DDSetVirBackBuffer(0);
    EXPECT_EQ(ReadRGB(&BackBuffer, 5, 5), RED_RGB);
    EXPECT_EQ(ReadRGB(&BackBuffer, 20, 20), ReadRGB(&VirBackBuffer, 20, 20));

    // Switching off while it is off copies nothing.
    DDClearRGB(&VirBackBuffer, 0xFF00FF00);
    DDSetVirBackBuffer(0);
    EXPECT_EQ(ReadRGB(&BackBuffer, 5, 5), RED_RGB);
    EXPECT_EQ(DDRGBToPixel(g_Palette[1]), 0);
}

// The screen's copy from the virtual back buffer is the picture as drawn, its uneven alpha no
// transparency; in a draw colour other than white it is tinted, as every copy is.
TEST(Display, TheVirtualBackBufferIsCopiedAsDrawnOrInTheDrawColour)
{
    TestDisplay display(Renderer::Direct3D);
    ASSERT_TRUE(display.Opened());
    DDSetVirBackBuffer(1);
    DDClearRGB(&BackBuffer, 0xFF204060);
    DDFillRectRGB(&BackBuffer, 0, 0, 10, 10, 0x80FF0000);
    DWORD blended = ReadRGB(&VirBackBuffer, 5, 5);
    DDSetVirBackBuffer(0);
    EXPECT_EQ(ReadRGB(&BackBuffer, 5, 5), blended);
    EXPECT_EQ(ReadRGB(&BackBuffer, 20, 20), 0x204060u);

    DDSetVirBackBuffer(1);
    DDClearRGB(&BackBuffer, 0xFF80C040);
    DDSetDrawColor(0xFF808080);
    DDSetVirBackBuffer(0);
    DDResetDrawColor();
    DWORD tinted = ReadRGB(&BackBuffer, 20, 20);
    EXPECT_NEAR((int)(tinted >> 16), 0x40, 2);
    EXPECT_NEAR((int)((tinted >> 8) & 0xFF), 0x60, 2);
    EXPECT_NEAR((int)(tinted & 0xFF), 0x20, 2);
}

// Taking the virtual back buffer ends the redirection without copying it: the screen keeps its
// own picture and the drawing goes there again.
TEST(Display, TakingTheVirtualBackBufferLeavesTheScreenAsItWas)
{
    TestDisplay display(Renderer::Direct3D);
    ASSERT_TRUE(display.Opened());
    EXPECT_EQ(DDTakeVirBackBuffer(), nullptr) << "nothing redirected";
    DDClearRGB(&BackBuffer, 0xFF0000FF);
    DDSetVirBackBuffer(1);
    DDClearRGB(&BackBuffer, 0xFF00FF00);
    EXPECT_EQ(DDTakeVirBackBuffer(), &VirBackBuffer);
    EXPECT_EQ(ReadRGB(&BackBuffer, 5, 5), BLUE_RGB);
    DDFillRectRGB(&BackBuffer, 0, 0, 10, 10, 0xFFFF0000);
    EXPECT_EQ(ReadRGB(&BackBuffer, 5, 5), RED_RGB);
    EXPECT_EQ(ReadRGB(&VirBackBuffer, 5, 5), GREEN_RGB);
    EXPECT_EQ(DDTakeVirBackBuffer(), nullptr);
    DDSetVirBackBuffer(0);
    EXPECT_EQ(ReadRGB(&BackBuffer, 5, 5), RED_RGB) << "switching off after taking copies nothing";
}

TEST(Display, DirectDrawColourOfAPaletteEntryIsMaskedNotScaled)
{
    TestDisplay display(Renderer::DirectDraw);
    ASSERT_TRUE(display.Opened());
    g_SurfaceMasks = { 11, 5, 0, 0, 31, 63, 31, 0 };
    PALETTEENTRY pe = { 31, 63, 1, 0 };
    EXPECT_EQ(DDRGBToPixel(pe), 0xFFE1);
    EXPECT_EQ(DDMesBoxMode(1), 1);
    EXPECT_EQ(DDMesBoxMode(0), 1);
}
