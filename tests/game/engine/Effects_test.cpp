// Effects drawn into off-screen surfaces on each renderer, checked pixel by pixel.
#include "tests/game/engine/EngineTestSupport.h"
#include "game/engine/Effects.h"
#include "game/engine/PixelLoops.h"
#include "game/engine/SurfaceLock.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <vector>

namespace {

class EffectsTest : public ::testing::TestWithParam<Renderer> {
protected:
    void SetUp() override
    {
        m_lpDisplay.reset(new TestDisplay(GetParam()));
        ASSERT_TRUE(m_lpDisplay->Opened());
        ASSERT_TRUE(DDCreateSurface(&m_Source, 16, 16, 1, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
        ASSERT_TRUE(DDCreateSurface(&m_Target, 48, 48, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
        DDClearRGB(&m_Target, Opaque(BLUE_RGB));
    }
    void TearDown() override
    {
        DDReleaseSurface(&m_Source);
        DDReleaseSurface(&m_Target);
        DDReleaseSurface(&m_System);
        m_lpDisplay.reset();
    }
    bool IsDirect3D() const { return GetParam() == Renderer::Direct3D; }
    void PaintSource(const std::function<DWORD(int, int)>& rgb)
    {
        PaintSurface(&m_Source, [&](int x, int y) { return Opaque(rgb(x, y)); });
    }
    // A Direct3D target that is no render target, for the locked-pixel paths.
    DDSURFACEDATA* SystemTarget()
    {
        DDCreateSurface(&m_System, 48, 48, 0, 1, DTMEMORYTYPE_SYSTEM, nullptr, FALSE);
        DDClearRGB(&m_System, Opaque(BLUE_RGB));
        return &m_System;
    }
    static bool Near(DWORD a, DWORD b)
    {
        for (int shift : { 0, 8, 16 })
            if (abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF)) > 1) return false;
        return true;
    }

    std::unique_ptr<TestDisplay> m_lpDisplay;
    DDSURFACEDATA                m_Source = {};
    DDSURFACEDATA                m_Target = {};
    DDSURFACEDATA                m_System = {};
};

#define EXPECT_NEAR_RGB(a, b) EXPECT_PRED2(Near, a, b)

} // namespace

TEST_P(EffectsTest, TranslucencyShowsTheDestinationThrough)
{
    PaintSource([](int, int) { return RED_RGB; });
    EXPECT_TRUE(DDHalfTranslucent(&m_Target, 0, 0, 8, 8, &m_Source, 0, 0, 1, g_BlendTable));
    EXPECT_NEAR_RGB(ReadRGB(&m_Target, 4, 4), 0x7F0080u);
    EXPECT_EQ(ReadRGB(&m_Target, 8, 8), BLUE_RGB);
    // Level 255 on the Direct3D quad is invisible; the pixel paths always mix half and half.
    DDTranslucent(&m_Target, 20, 0, 8, 8, &m_Source, 0, 0, 1, g_BlendTable, 255);
    EXPECT_EQ(ReadRGB(&m_Target, 24, 4), IsDirect3D() ? BLUE_RGB : 0x7F007F);
    if (!IsDirect3D()) return;
    DDSURFACEDATA* lpSys = SystemTarget();
    EXPECT_TRUE(DDHalfTranslucent(lpSys, 0, 0, 8, 8, &m_Source, 0, 0, 1, g_BlendTable));
    EXPECT_EQ(ReadPixel(lpSys, 4, 4), 0xFF7F007Fu);
}

TEST_P(EffectsTest, ColourChangePullsTowardThePaletteColour)
{
    PaintSource([](int x, int) { return x < 8 ? GREY_RGB : KEY_RGB; });
    if (IsDirect3D()) PaintSurface(&m_Source, [](int x, int) { return x < 8 ? 0xFF808080 : 0; });
    EXPECT_TRUE(DDColorChange(&m_Target, 0, 0, 16, 8, &m_Source, 0, 0, 1, g_Palette, g_BlendTable, 1, 1));
    // Half way from grey to red; the holes of the source are left alone.
    EXPECT_NEAR_RGB(ReadRGB(&m_Target, 2, 2), 0xBF4040u);
    EXPECT_EQ(ReadRGB(&m_Target, 12, 2), BLUE_RGB);
    EXPECT_TRUE(DDColorChange(&m_Target, 0, 10, 8, 8, &m_Source, 0, 0, 1, g_Palette, g_BlendTable, 1, 0));
    EXPECT_EQ(ReadRGB(&m_Target, 2, 12), BLUE_RGB);
    if (!IsDirect3D()) return;
    DDColorChange(&m_Target, 0, 20, 8, 8, &m_Source, 0, 0, 1, g_Palette, g_BlendTable, 1, 5);
    EXPECT_EQ(ReadRGB(&m_Target, 2, 22), RED_RGB);
    DDSURFACEDATA* lpSys = SystemTarget();
    DDColorChange(lpSys, 0, 0, 8, 8, &m_Source, 0, 0, 1, g_Palette, g_BlendTable, 1, 1);
    EXPECT_EQ(ReadPixel(lpSys, 2, 2), 0xFFBF4040u);
}

TEST_P(EffectsTest, BlurAndMosaicWorkOnLockedPixels)
{
    PaintSource([](int x, int y) { return (DWORD)(0x10 * (x % 4) + 0x1000 * (y % 4)); });
    EXPECT_TRUE(DDBlur(&m_Target, 0, 0, 4, 4, 1, 1, &m_Source, 0, 0, 0));
    EXPECT_EQ(ReadRGB(&m_Target, 0, 0), 0x000000u);
    EXPECT_EQ(ReadRGB(&m_Target, 1, 0), 0x000008u);
    EXPECT_EQ(ReadRGB(&m_Target, 2, 2), 0x001818u);
    EXPECT_TRUE(DDMosaic(&m_Target, 10, 0, 4, 4, 2, &m_Source, 0, 0, 0));
    EXPECT_EQ(ReadRGB(&m_Target, 10, 0), 0x000808u);
    EXPECT_EQ(ReadRGB(&m_Target, 13, 3), 0x002828u);
    EXPECT_TRUE(DDMosaic(&m_Target, 20, 0, 4, 4, 0, &m_Source, 0, 0, 0));
    EXPECT_EQ(ReadRGB(&m_Target, 20, 0), BLUE_RGB);
    if (IsDirect3D()) {
        EXPECT_EQ(ReadPixel(&m_Target, 13, 3) >> 24, 0xFFu);
    }
}

// Blur, mosaic and lens from a picture loaded from a file onto the screen, near its edges too, give
// the screen their pixel loops give it (on Direct3D they are drawn over the screen without reading
// it); a picture written after it was read is read anew.
TEST_P(EffectsTest, PixelEffectsOnTheScreenGiveThePictureOfTheirLoops)
{
    auto sheetPixel = [](int x, int y) { return (x + y) % 7 ? (DWORD)(0x20000 * x + 0x400 * y + 0x35) : KEY_RGB; };
    ASSERT_TRUE(WriteBitmap24("sheet.bmp", 64, 64, sheetPixel));
    DDSURFACEDATA sheet = {};
    ASSERT_EQ(DDCreateSurfaceFromFile(&sheet, "sheet.bmp", 1, 32, 0, 0, nullptr, 0, 0, 0, FALSE), 0);
    typedef const PixelSurface& Pixels;
    struct Case {
        const char*                                           name;
        std::function<void(const PixelRules&, Pixels, Pixels)> loop;
        std::function<bool()>                                 call;
    } cases[] = {
        { "mosaic", [](const PixelRules& r, Pixels d, Pixels s) { MosaicPixels(r, d, 5, 5, 24, 24, 3, s, 8, 4, 1); },
          [&] { return DDMosaic(&BackBuffer, 5, 5, 24, 24, 3, &sheet, 8, 4, 1); } },
        { "mosaic past the top right corner",
          [](const PixelRules& r, Pixels d, Pixels s) { MosaicPixels(r, d, 620, -5, 32, 32, 5, s, 0, 0, 1); },
          [&] { return DDMosaic(&BackBuffer, 620, -5, 32, 32, 5, &sheet, 0, 0, 1); } },
        { "blur past the bottom left corner",
          [](const PixelRules& r, Pixels d, Pixels s) { BlurPixels(r, d, -6, 466, 24, 24, 2, 2, s, 16, 16, 1); },
          [&] { return DDBlur(&BackBuffer, -6, 466, 24, 24, 2, 2, &sheet, 16, 16, 1); } },
        { "lens past the right edge",
          [](const PixelRules& r, Pixels d, Pixels s) { LensPixels(r, d, 630, 30, 20, 8, s, 32, 32, 1, 0); },
          [&] { return DDLens(&BackBuffer, 630, 30, 20, 8, &sheet, 32, 32, 1, 0); } },
    };
    auto read = [](DDSURFACEDATA* lpSD, std::vector<DWORD>& pixels) {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(lpSD));
        PixelSurface ps = PixelSurfaceOf(lock);
        pixels.resize((size_t)ps.nWidth * ps.nHeight);
        for (int y = 0; y < ps.nHeight; ++y) memcpy(&pixels[(size_t)y * ps.nWidth], ps.P32(0, y), ps.nWidth * 4);
    };
    for (int round = 0; round < 2; ++round) {
        if (round == 1)   // written after it was read: every effect takes the new pixels
            PaintSurface(&sheet, [&](int x, int y) { return sheetPixel(x, y) == KEY_RGB ? 0u : Opaque(0x808000 + x); });
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << (round ? ", the picture written" : ""));
            PaintSurface(&BackBuffer, [](int x, int y) { return Opaque((DWORD)(x * 0x101 + y * 0x10000)); });
            std::vector<DWORD> expected, source, shown;
            read(&BackBuffer, expected);
            read(&sheet, source);
            const PixelRules rules = CurrentPixelRules();
            c.loop(rules, PixelSurface{ (BYTE*)expected.data(), 640, 640, 480, false },
                   PixelSurface{ (BYTE*)source.data(), sheet.nWidth, sheet.nWidth, sheet.nHeight, false });
            ASSERT_TRUE(c.call());
            read(&BackBuffer, shown);
            ASSERT_EQ(shown.size(), expected.size());
            int wrong = 0;
            for (size_t i = 0; i < shown.size(); ++i) wrong += (shown[i] & 0xFFFFFF) != (expected[i] & 0xFFFFFF);
            EXPECT_EQ(wrong, 0);
        }
    }
    DDReleaseSurface(&sheet);
}

TEST_P(EffectsTest, LensAndCircleDrawDiscs)
{
    PaintSource([](int x, int y) { return (DWORD)(0x100000 * x + 0x10 * y + 0x0800); });
    // Depth 0 fills the lens with the source's centre pixel.
    EXPECT_TRUE(DDLens(&m_Target, 10, 10, 3, 0, &m_Source, 8, 8, 0, 0));
    EXPECT_EQ(ReadRGB(&m_Target, 11, 11), 0x800880u);
    EXPECT_EQ(ReadRGB(&m_Target, 13, 10), 0xB00880u);
    EXPECT_EQ(ReadRGB(&m_Target, 14, 10), BLUE_RGB);
    EXPECT_FALSE(DDLens(&m_Target, 10, 10, 1, 10, &m_Source, 8, 8, 0, 0));

    // Strips one row high: the widest is 2r - 2 wide, the last row above the centre is empty.
    EXPECT_TRUE(DDCircle(&m_Target, 30, 30, 8, 8, 4, 1, &m_Source, 8, 8, 0));
    EXPECT_EQ(ReadRGB(&m_Target, 27, 30), 0x500880u);
    EXPECT_EQ(ReadRGB(&m_Target, 32, 30), 0xA00880u);
    EXPECT_EQ(ReadRGB(&m_Target, 33, 30), BLUE_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 26, 30), BLUE_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 30, 26), BLUE_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 30, 27), 0x800850u);
    EXPECT_FALSE(DDCircle(&m_Target, 30, 30, 8, 8, 0, 1, &m_Source, 8, 8, 0));
}

TEST_P(EffectsTest, RotationTurnsAboutThePivot)
{
    PaintSource([](int x, int y) { return (DWORD)(0x100000 * x + 0x10 * y + 0x0800); });
    EXPECT_TRUE(DDRotate(&m_Target, 20, 20, 4, 2, 2, 1, 0, &m_Source, 0, 0, 0));
    EXPECT_EQ(ReadRGB(&m_Target, 18, 19), 0x000800u);
    EXPECT_EQ(ReadRGB(&m_Target, 21, 20), 0x300810u);
    EXPECT_EQ(ReadRGB(&m_Target, 22, 20), BLUE_RGB);
    // 90 degrees clockwise: the top-left pixel goes to the top right.
    EXPECT_TRUE(DDRotate(&m_Target, 30, 30, 4, 2, 2, 1, 90, &m_Source, 0, 0, 0));
    // The Direct3D quad turns the pixel edges about (x - 0.5, y - 0.5); the pixel path maps
    // pixel corners through 10-bit factors and lands one column further right.
    EXPECT_EQ(ReadRGB(&m_Target, IsDirect3D() ? 30 : 31, 28), 0x000800u);
    if (!IsDirect3D()) return;
    DDSURFACEDATA* lpSys = SystemTarget();
    EXPECT_TRUE(DDRotate(lpSys, 30, 30, 4, 2, 2, 1, 90, &m_Source, 0, 0, 0));
    EXPECT_EQ(ReadPixel(lpSys, 31, 28), 0xFF000800u);
}

TEST_P(EffectsTest, PiecesOfAnImageMoveApart)
{
    PaintSource([](int x, int) { return (DWORD)(0x0F0000 * (x + 1)); });
    // Split: strips of 4 columns, the first moved down, the second up; the rest is not drawn.
    DDSplit(&m_Target, 0, 10, 10, 4, 4, 2, &m_Source, 0, 0, DDBLT_OPAQUE, TRUE);
    EXPECT_EQ(ReadRGB(&m_Target, 1, 12), 0x1E0000u);
    EXPECT_EQ(ReadRGB(&m_Target, 5, 8), 0x5A0000u);
    EXPECT_EQ(ReadRGB(&m_Target, 9, 10), BLUE_RGB);
    // Wave: strips of 4, 4 and 2 columns, each moved by its sine.
    DDClearRGB(&m_Target, Opaque(BLUE_RGB));
    DDWave(&m_Target, 0, 20, 10, 4, 1, 10.0, 0, 4, &m_Source, 0, 0, DDBLT_OPAQUE, TRUE);
    EXPECT_EQ(ReadRGB(&m_Target, 0, 25), 0x0F0000u);   // sin 144 degrees: 5 down
    EXPECT_EQ(ReadRGB(&m_Target, 4, 11), 0x4B0000u);   // sin 288 degrees: 9 up
    EXPECT_EQ(ReadRGB(&m_Target, 9, 29), 0x960000u);   // sin 432 degrees: 9 down
    // Burst: the four quarters pushed out diagonally.
    DDClearRGB(&m_Target, Opaque(BLUE_RGB));
    DDBurst(&m_Target, 20, 20, 8, 8, &m_Source, 0, 0, 3, DDBLT_OPAQUE);
    EXPECT_EQ(ReadRGB(&m_Target, 17, 17), 0x0F0000u);
    EXPECT_EQ(ReadRGB(&m_Target, 27, 17), 0x4B0000u);
    EXPECT_EQ(ReadRGB(&m_Target, 30, 30), 0x780000u);
    EXPECT_EQ(ReadRGB(&m_Target, 24, 24), BLUE_RGB);
}

TEST_P(EffectsTest, RotationInDepthNarrowsAndWidens)
{
    // Plain front and back pictures: DirectDraw may smooth a stretch at a picture's edge.
    PaintSource([](int, int) { return RED_RGB; });
    DDSURFACEDATA back = {};
    ASSERT_TRUE(DDCreateSurface(&back, 8, 4, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
    DDClearRGB(&back, Opaque(GREEN_RGB));
    const struct {
        int step, left, width;
        DWORD rgb;
    } cases[] = { { 0, 0, 16, RED_RGB }, { 7, 7, 2, RED_RGB }, { 8, 7, 2, GREEN_RGB }, { 15, 0, 16, GREEN_RGB },
                  { 24, 7, 2, RED_RGB } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        DDClearRGB(&m_Target, Opaque(BLUE_RGB));
        DDRotateDepth(&m_Target, 0, 0, 16, 4, &m_Source, 0, 0, &back, 0, 0, 8, 4, DDBLT_OPAQUE, c.step, 0);
        EXPECT_EQ(ReadRGB(&m_Target, c.left, 1), c.rgb);
        EXPECT_EQ(ReadRGB(&m_Target, c.left + c.width - 1, 1), c.rgb);
        if (c.left) {
            EXPECT_EQ(ReadRGB(&m_Target, c.left - 1, 1), BLUE_RGB);
        }
    }
    DDReleaseSurface(&back);
}

TEST_P(EffectsTest, FadesGoToBlackAndBack)
{
    DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
    PALETTEENTRY target[256];
    const BOOL expected[] = { FALSE, FALSE, FALSE, TRUE };
    for (BOOL result : expected) EXPECT_EQ(DDFadeOut(target, 0, 255, 0, 0, 0, 30.0, g_Palette, FALSE), result);
    EXPECT_EQ(ReadRGB(&BackBuffer, 100, 100), 0u);
    // The next fade starts over: its first frame leaves the picture as it is.
    DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
    EXPECT_FALSE(DDFadeOut(target, 0, 255, 0, 0, 0, 30.0, g_Palette, FALSE));
    EXPECT_EQ(ReadRGB(&BackBuffer, 100, 100), GREY_RGB);
    EXPECT_TRUE(DDFadeOut(target, 0, 255, 0, 0, 0, 30.0, g_Palette, TRUE));
    EXPECT_EQ(ReadRGB(&BackBuffer, 100, 100), 0u);
    // A fade-in asked to finish draws the whole picture at once.
    DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
    EXPECT_TRUE(DDFadeIn(target, 0, 255, 0, 0, 0, 10.0, g_Palette, TRUE));
    EXPECT_EQ(ReadRGB(&BackBuffer, 100, 100), GREY_RGB);
}

TEST_P(EffectsTest, ScreenTintLaysAColourOverTheScreen)
{
    DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
    EXPECT_EQ(DDChangeColor(&BackBuffer, 0, 0, 640, 480, 255, 255, 0, 0), 1);
    EXPECT_EQ(ReadRGB(&BackBuffer, 10, 10), GREY_RGB);
    EXPECT_EQ(DDChangeColor(&BackBuffer, 0, 0, 640, 480, 0, 255, 0, 0), 1);
    EXPECT_EQ(ReadRGB(&BackBuffer, 10, 10), IsDirect3D() ? RED_RGB : GREY_RGB);
}

TEST_P(EffectsTest, TheStageTintGivesOnePictureWhetherTheScreenIsATextureOrNot)
{
    // A texture cannot be read by the draw that writes it: the tint of the virtual back buffer
    // comes from a surface filled with the colour, and shows as the tint of the plain screen.
    DDSURFACEDATA colour = {};
    ASSERT_TRUE(DDCreateSurface(&colour, 640, 480, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
    auto tinted = [&](BOOL bVirtual, int nAlpha) {
        DDSetVirBackBuffer(bVirtual);
        DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
        DDFillRectRGB(&BackBuffer, 0, 0, 20, 20, Opaque(BLUE_RGB));
        EXPECT_EQ(DDTintScreen(&colour, nAlpha, 255, 0, 0), 1);
        DDSetVirBackBuffer(FALSE);
        return std::make_pair(ReadRGB(&BackBuffer, 30, 30), ReadRGB(&BackBuffer, 10, 10));
    };
    for (int nAlpha : { 255, 127, 0 }) {
        SCOPED_TRACE(nAlpha);
        auto plain = tinted(FALSE, nAlpha);
        EXPECT_EQ(tinted(TRUE, nAlpha), plain);
        if (!IsDirect3D() || nAlpha == 255) {
            EXPECT_EQ(plain, std::make_pair(GREY_RGB, BLUE_RGB));      // DirectDraw tints through the palette
        } else if (nAlpha == 0) {
            EXPECT_EQ(plain, std::make_pair(RED_RGB, RED_RGB));
        } else {
            EXPECT_NEAR_RGB(plain.first, 0xC04040u);                 // alpha 128 of red over grey
            EXPECT_NEAR_RGB(plain.second, 0x80007Fu);                // and over blue
        }
    }
    DDReleaseSurface(&colour);
}

TEST_P(EffectsTest, CopiesDrawnTogetherGiveThePictureOfCopiesDrawnOneByOne)
{
    // Direct3D holds like copies back and draws them in one call; reading a pixel draws what waits.
    // The same copies, overlapping in their order, with a clear, a state change and a change of
    // the source between them, drawn once as they come and once each on its own.
    PaintSource([](int x, int y) { return (DWORD)(0x0F0000 * x + 0x0F00 * y + 0x40); });
    auto draw = [&](DDSURFACEDATA* lpTarget, bool bOneByOne) {
        auto next = [&] {
            if (bOneByOne) ReadPixel(lpTarget, 0, 0);
        };
        DDClearRGB(lpTarget, Opaque(GREY_RGB));
        DDHalfTranslucent(lpTarget, 2, 2, 12, 12, &m_Source, 0, 0, 1, g_BlendTable);
        next();
        DDRotate(lpTarget, 10, 10, 12, 12, 6, 6, 30, &m_Source, 2, 2, 1);
        next();
        DDTranslucent(lpTarget, 6, 6, 12, 12, &m_Source, 4, 4, 1, g_BlendTable, 64);
        next();
        DDBltBlend(lpTarget, 8, 4, 10, 10, &m_Source, 0, 0, 10, 10, DDBLT_KEYED, { 0xFF8040C0, D3DTOP_ADD });
        next();
        DDBltFast(lpTarget, 12, 12, 8, 8, &m_Source, 8, 8, DDBLT_OPAQUE);
        next();
        DDHalfTranslucent(lpTarget, 14, 10, 12, 12, &m_Source, 1, 1, 1, g_BlendTable);
        next();
        DDFillRect(lpTarget, 20, 0, 6, 30, 1);
        next();
        DDRotate(lpTarget, 22, 16, 12, 12, 6, 6, 300, &m_Source, 0, 0, 1);
        next();
        DDClearRGB(&m_Source, Opaque(GREEN_RGB));
        next();
        DDFillRect(&m_Source, 0, 0, 16, 4, 0);
        DDHalfTranslucent(lpTarget, 0, 20, 16, 16, &m_Source, 0, 0, 1, g_BlendTable);
        next();
        PaintSource([](int x, int y) { return (DWORD)(0x0F0000 * x + 0x0F00 * y + 0x40); });
    };
    DDSURFACEDATA single = {};
    ASSERT_TRUE(DDCreateSurface(&single, 48, 48, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
    draw(&m_Target, false);
    draw(&single, true);
    int nDiffering = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) nDiffering += ReadRGB(&m_Target, x, y) != ReadRGB(&single, x, y);
    EXPECT_EQ(nDiffering, 0);
    // The last copies show over the earlier ones: the fill over the translucent and turned ones,
    // the green half over the grey (not where the source was cleared to holes after it turned
    // green), the opaque copy's own pixels where nothing came later.
    EXPECT_EQ(ReadRGB(&m_Target, 24, 1), RED_RGB);
    EXPECT_NEAR_RGB(ReadRGB(&m_Target, 2, 34), 0x40BF40u);
    EXPECT_EQ(ReadRGB(&m_Target, 2, 21), GREY_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 13, 19), (DWORD)(0x0F0000 * 9 + 0x0F00 * 15 + 0x40));
    DDReleaseSurface(&single);
}

INSTANTIATE_TEST_SUITE_P(Renderers, EffectsTest, ::testing::Values(Renderer::Direct3D, Renderer::DirectDraw),
                         [](const auto& info) { return RendererName(info.param); });

