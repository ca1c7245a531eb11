#include "tests/game/engine/EngineTestSupport.h"
#include "game/engine/PixelLoops.h"
#include "game/engine/SurfaceLock.h"
#include "core/Report.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace {

class BlitTest : public ::testing::TestWithParam<Renderer> {
protected:
    void SetUp() override
    {
        m_lpDisplay.reset(new TestDisplay(GetParam()));
        ASSERT_TRUE(m_lpDisplay->Opened());
    }
    void TearDown() override
    {
        DDReleaseSurface(&m_Sprite);
        DDReleaseSurface(&m_Target);
        m_lpDisplay.reset();
    }
    bool IsDirect3D() const { return GetParam() == Renderer::Direct3D; }
    // A keyed 8 x 4 sprite: the key at (0, 0), every other pixel a colour of its own.
    void LoadSprite()
    {
        ASSERT_TRUE(WriteBitmap24("sprite.bmp", 8, 4, SpriteColour));
        ASSERT_EQ(DDCreateSurfaceFromFile(&m_Sprite, "sprite.bmp", 1, 32, 0, 0, nullptr, 0, 0, 0, FALSE), 0);
    }
    // A 32 x 32 drawing target (a render target on Direct3D) filled with grey.
    void MakeTarget(DWORD bColorKey = 0)
    {
        ASSERT_TRUE(DDCreateSurface(&m_Target, 32, 32, bColorKey, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
        DDClearRGB(&m_Target, Opaque(GREY_RGB));
    }
    static DWORD SpriteColour(int x, int y) { return x == 0 && y == 0 ? KEY_RGB : (DWORD)(0x1C0000 * (x + 1) + 0x30 * (y + 1)); }

    std::unique_ptr<TestDisplay> m_lpDisplay;
    DDSURFACEDATA                m_Sprite = {};
    DDSURFACEDATA                m_Target = {};
};

} // namespace

TEST_P(BlitTest, ClippingKeepsWhatLiesInsideBothSurfaces)
{
    DDSURFACEDATA dst = {}, src = {};
    dst.nWidth = dst.nHeight = 100;
    src.nWidth = src.nHeight = 64;
    const struct {
        const char* what;
        int dx, dw, sx, sw;
        int ok, cdx, cdw, csx, csw;
    } cases[] = {
        { "nothing to copy", 0, 0, 0, 0, 0, 0, 0, 0, 0 },
        { "left edge", -10, 20, 0, 20, 1, 0, 10, 10, 10 },
        { "right edge", 90, 20, 0, 20, 1, 90, 10, 0, 10 },
        { "source left of its surface", 5, 20, -5, 20, 1, 5, 15, 0, 15 },
        { "outside", 200, 20, 0, 20, 0, 0, 0, 0, 0 },
        { "scaled past the right edge", 90, 20, 0, 40, 1, 90, 10, 0, 20 },
        { "mirrored past the left edge", -10, 20, 30, -20, 1, 0, 10, 20, -10 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int dx = c.dx, dy = 0, dw = c.dw, dh = 8, sx = c.sx, sy = 0, sw = c.sw, sh = c.sw == c.dw ? 8 : 8;
        int ok = DDClipRect(&dst, &dx, &dy, &dw, &dh, &src, &sx, &sy, &sw, &sh);
        EXPECT_EQ(ok, c.ok);
        if (!ok) continue;
        EXPECT_EQ(dx, c.cdx);
        EXPECT_EQ(dw, c.cdw);
        EXPECT_EQ(sx, c.csx);
        EXPECT_EQ(sw, c.csw);
    }
}

TEST_P(BlitTest, CopiesWithAndWithoutTheColourKey)
{
    LoadSprite();
    MakeTarget();
    DDBltFast(&m_Target, 4, 4, 8, 4, &m_Sprite, 0, 0, DDBLT_KEYED);
    EXPECT_EQ(ReadRGB(&m_Target, 4, 4), GREY_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 5, 4), SpriteColour(1, 0));
    EXPECT_EQ(ReadRGB(&m_Target, 11, 7), SpriteColour(7, 3));
    EXPECT_EQ(ReadRGB(&m_Target, 12, 7), GREY_RGB);

    // An opaque copy leaves the sprite's hole as a plain pixel copy would: transparent in a
    // texture, the key colour in a DirectDraw surface and on the screen.
    DDBltFast(&m_Target, 4, 12, 8, 4, &m_Sprite, 0, 0, DDBLT_OPAQUE);
    EXPECT_EQ(ReadPixel(&m_Target, 4, 12), IsDirect3D() ? 0u : KEY_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 5, 12), SpriteColour(1, 0));
    DDBltFast(&BackBuffer, 100, 100, 8, 4, &m_Sprite, 0, 0, DDBLT_OPAQUE);
    EXPECT_EQ(ReadRGB(&BackBuffer, 100, 100), KEY_RGB);
    EXPECT_EQ(ReadRGB(&BackBuffer, 107, 103), SpriteColour(7, 3));
}

TEST_P(BlitTest, ScaledAndMirroredCopies)
{
    MakeTarget();
    LoadSprite();
    if (!IsDirect3D()) {
        // DirectDraw's blitter steps through the source in 16.16 fixed point from the corner of
        // the rectangles as clipped, and leaves the key out: enlarged, shrunk, cut at the edges.
        struct Case {
            int dx, dy, dw, dh, sx, sy, sw, sh;
        } cases[] = {
            { 2, 2, 12, 6, 0, 0, 8, 4 }, { 1, 10, 5, 7, 1, 0, 7, 4 }, { -5, 20, 19, 9, 0, 0, 8, 4 },
            { 20, -3, 17, 10, 2, 1, 6, 3 }, { 4, 27, 16, 16, 0, 0, 8, 4 },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.dw << " x " << c.dh << " at " << c.dx << ", " << c.dy);
            DDClearRGB(&m_Target, Opaque(GREY_RGB));
            DDBlt(&m_Target, c.dx, c.dy, c.dw, c.dh, &m_Sprite, c.sx, c.sy, c.sw, c.sh, DDBLT_KEYED);
            Case clip = c;
            ASSERT_TRUE(DDClipRect(&m_Target, &clip.dx, &clip.dy, &clip.dw, &clip.dh, &m_Sprite, &clip.sx, &clip.sy,
                                   &clip.sw, &clip.sh));
            int wrong = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    int k = x - clip.dx, j = y - clip.dy;
                    DWORD expected = GREY_RGB;
                    if (k >= 0 && j >= 0 && k < clip.dw && j < clip.dh) {
                        DWORD p = SpriteColour(clip.sx + (int)((k * (((long long)clip.sw << 16) / clip.dw)) >> 16),
                                               clip.sy + (int)((j * (((long long)clip.sh << 16) / clip.dh)) >> 16));
                        if (p != KEY_RGB) expected = p;
                    }
                    wrong += ReadRGB(&m_Target, x, y) != expected;
                }
            EXPECT_EQ(wrong, 0);
        }
        return;
    }
    DDBlt(&m_Target, 0, 0, 16, 8, &m_Sprite, 0, 0, 8, 4, DDBLT_KEYED);
    EXPECT_EQ(ReadRGB(&m_Target, 1, 1), GREY_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 2, 0), SpriteColour(1, 0));
    EXPECT_EQ(ReadRGB(&m_Target, 3, 1), SpriteColour(1, 0));
    EXPECT_EQ(ReadRGB(&m_Target, 15, 7), SpriteColour(7, 3));
    // A negative source width reads the columns left of sx from right to left.
    DDBlt(&m_Target, 0, 20, 8, 4, &m_Sprite, 8, 0, -8, 4, DDBLT_KEYED);
    EXPECT_EQ(ReadRGB(&m_Target, 0, 20), SpriteColour(7, 0));
    EXPECT_EQ(ReadRGB(&m_Target, 5, 20), SpriteColour(2, 0));
    EXPECT_EQ(ReadRGB(&m_Target, 7, 20), GREY_RGB);
}

TEST_P(BlitTest, CopiesAreClippedAtEveryEdge)
{
    LoadSprite();
    MakeTarget();
    // Direct3D answers non-zero for a drawn copy, DirectDraw with its own DD_OK.
    long drawn = DDBltFast(&m_Target, -3, -2, 8, 4, &m_Sprite, 0, 0, DDBLT_OPAQUE);
    EXPECT_EQ(drawn, IsDirect3D() ? 1 : DD_OK);
    EXPECT_EQ(ReadRGB(&m_Target, 0, 0), SpriteColour(3, 2));
    EXPECT_EQ(ReadRGB(&m_Target, 4, 1), SpriteColour(7, 3));
    EXPECT_EQ(ReadRGB(&m_Target, 5, 1), GREY_RGB);
    DDBltFast(&m_Target, 28, 30, 8, 4, &m_Sprite, 0, 0, DDBLT_OPAQUE);
    EXPECT_EQ(ReadRGB(&m_Target, 31, 31), SpriteColour(3, 1));
    EXPECT_EQ(ReadRGB(&m_Target, 27, 31), GREY_RGB);
    EXPECT_EQ(DDBltFast(&m_Target, 40, 0, 8, 4, &m_Sprite, 0, 0, DDBLT_OPAQUE), 0);
    EXPECT_EQ(DDBlt(&m_Target, 0, 0, 0, 4, &m_Sprite, 0, 0, 8, 4, DDBLT_OPAQUE), 0);
}

TEST_P(BlitTest, FillsCoverThePartInsideTheSurface)
{
    MakeTarget();
    DDFillRect(&m_Target, -4, -4, 8, 8, 1);
    EXPECT_EQ(ReadPixel(&m_Target, 0, 0), Opaque(RED_RGB));
    EXPECT_EQ(ReadPixel(&m_Target, 3, 3), Opaque(RED_RGB));
    EXPECT_EQ(ReadRGB(&m_Target, 4, 4), GREY_RGB);
    DDFillRect(&m_Target, 30, 30, 8, 8, 3);
    EXPECT_EQ(ReadRGB(&m_Target, 31, 31), BLUE_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 29, 29), GREY_RGB);
    DDClear(&m_Target, 5);
    EXPECT_EQ(ReadRGB(&m_Target, 16, 16), GREY_RGB);

    TestFolder folder;
    SetECLog(1, "EC_Test.txt");
    EXPECT_EQ(PalNumToRGB(256), 0u);
    EXPECT_NE(ReadFileText("EC_Test.txt").find("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = 256"), std::string::npos);
    SetECLog(0, "EC_Test.txt");
}

// A fill of an opaque colour replaces what was drawn before it, alpha included; a translucent
// one lies over it.
TEST_P(BlitTest, AnOpaqueFillReplacesWhatLiesUnderItAndATranslucentOneBlends)
{
    MakeTarget();
    LoadSprite();
    DDBltFast(&m_Target, 0, 0, 8, 4, &m_Sprite, 0, 0, DDBLT_KEYED);
    if (IsDirect3D()) DDFillRectRGB(&m_Target, 16, 16, 8, 8, 0x80FF0000);
    DDFillRect(&m_Target, 2, 0, 4, 4, 3);
    EXPECT_EQ(ReadRGB(&m_Target, 1, 1), SpriteColour(1, 1));
    EXPECT_EQ(ReadRGB(&m_Target, 7, 1), SpriteColour(7, 1));
    EXPECT_EQ(ReadRGB(&m_Target, 3, 1), BLUE_RGB);
    if (!IsDirect3D()) return;
    EXPECT_EQ(ReadPixel(&m_Target, 3, 1), Opaque(BLUE_RGB));
    // Red at alpha 128 over grey: 255 x 128 / 255 + 128 x 127 / 255 in red, 128 x 127 / 255 in the others.
    DWORD blended = ReadRGB(&m_Target, 18, 18);
    EXPECT_NEAR((int)(blended >> 16), 191, 2);
    EXPECT_NEAR((int)(blended & 0xFF), 64, 2);
    DDFillRectRGB(&m_Target, 16, 16, 4, 4, Opaque(GREEN_RGB));
    EXPECT_EQ(ReadPixel(&m_Target, 17, 17), Opaque(GREEN_RGB));
    EXPECT_EQ(ReadRGB(&m_Target, 21, 21), blended);
}

// With the alpha operation off a copy writes the source's colours whole, whatever alpha the
// source holds; in a translucent draw colour it still lies over the target.
TEST_P(BlitTest, ACopyWithTheAlphaOperationOffIsOpaqueUnlessTheDrawColourIsTranslucent)
{
    if (!IsDirect3D()) return;
    MakeTarget();
    DDSURFACEDATA source = {};
    ASSERT_TRUE(DDCreateSurface(&source, 32, 32, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
    DDClearRGB(&source, Opaque(BLUE_RGB));
    DDFillRectRGB(&source, 0, 0, 16, 32, 0x80FF0000);          // red over blue, alpha left uneven
    DWORD mixed = ReadRGB(&source, 4, 4);
    DDSetAlphaOp(D3DTOP_DISABLE);
    DDBltFast(&m_Target, 0, 0, 32, 16, &source, 0, 0, DDBLT_OPAQUE);
    EXPECT_EQ(ReadRGB(&m_Target, 4, 4), mixed);
    EXPECT_EQ(ReadRGB(&m_Target, 20, 4), BLUE_RGB);
    DDSetDrawColor(0x80FFFFFF);
    DDBltFast(&m_Target, 0, 16, 32, 16, &source, 0, 0, DDBLT_OPAQUE);
    DDResetDrawColor();
    DDResetAlphaOp();
    // Blue at alpha 128 over grey: 255 x 128 / 255 + 128 x 127 / 255 in blue, 128 x 127 / 255 in red.
    DWORD over = ReadRGB(&m_Target, 20, 20);
    EXPECT_NEAR((int)(over & 0xFF), 191, 2);
    EXPECT_NEAR((int)(over >> 16), 64, 2);
    DDReleaseSurface(&source);
}

TEST_P(BlitTest, OnDirect3DPaletteColourZeroIsTransparent)
{
    if (!IsDirect3D()) return;
    MakeTarget(1);
    DDFillRect(&m_Target, 0, 0, 4, 4, 0);
    EXPECT_EQ(ReadPixel(&m_Target, 2, 2), 0u);
    DDSURFACEDATA plain = {};
    ASSERT_TRUE(DDCreateSurface(&plain, 8, 8, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
    DDClearRGB(&plain, 0xFF0000FF);
    DDFillRect(&plain, 0, 0, 4, 4, 0);   // a quad with alpha 0 changes nothing
    EXPECT_EQ(ReadPixel(&plain, 2, 2), 0xFF0000FFu);
    // A colour with alpha 128 on the screen blends half over the picture.
    DDClearRGB(&BackBuffer, 0xFF808080);
    DDFillRectRGB(&BackBuffer, 0, 0, 8, 8, 0x80FF0000);
    DWORD p = ReadRGB(&BackBuffer, 4, 4);
    EXPECT_NEAR((int)(p >> 16), 192, 1);
    EXPECT_NEAR((int)((p >> 8) & 0xFF), 64, 1);
    // Surfaces that are no render target are filled pixel by pixel.
    DDSURFACEDATA sys = {};
    ASSERT_TRUE(DDCreateSurface(&sys, 8, 8, 0, 1, DTMEMORYTYPE_SYSTEM, nullptr, FALSE));
    DDFillRect(&sys, -2, 6, 4, 4, 2);
    EXPECT_EQ(ReadPixel(&sys, 1, 7), 0xFF00FF00u);
    EXPECT_EQ(ReadPixel(&sys, 2, 7), 0u);
    DDReleaseSurface(&plain);
    DDReleaseSurface(&sys);
}

TEST_P(BlitTest, SoftwareCopiesIntoSurfacesThatAreNoRenderTarget)
{
    if (!IsDirect3D()) return;
    LoadSprite();
    DDSURFACEDATA sys = {};
    ASSERT_TRUE(DDCreateSurface(&sys, 16, 16, 0, 1, DTMEMORYTYPE_SYSTEM, nullptr, FALSE));
    DDClearRGB(&sys, 0xFF808080);
    EXPECT_EQ(DDBltFast(&sys, 1, 1, 8, 4, &m_Sprite, 0, 0, DDBLT_KEYED), 1);
    EXPECT_EQ(ReadPixel(&sys, 1, 1), 0xFF808080u);
    EXPECT_EQ(ReadPixel(&sys, 2, 1), 0xFF000000 | SpriteColour(1, 0));
    DDBlt(&sys, 0, 8, 8, 4, &m_Sprite, 8, 0, -8, 4, DDBLT_OPAQUE);
    EXPECT_EQ(ReadPixel(&sys, 0, 8), 0xFF000000 | SpriteColour(7, 0));
    EXPECT_EQ(ReadPixel(&sys, 7, 8), 0u);
    // A source in system memory is copied onto a render target pixel by pixel too.
    MakeTarget();
    EXPECT_EQ(DDBltFast(&m_Target, 0, 0, 8, 8, &sys, 0, 8, DDBLT_OPAQUE), 1);
    EXPECT_EQ(ReadPixel(&m_Target, 0, 0), 0xFF000000 | SpriteColour(7, 0));
    DDReleaseSurface(&sys);
}

TEST_P(BlitTest, SortedBatchesDrawEachSurfacesCopiesTogether)
{
    MakeTarget();
    DDSURFACEDATA a = {}, b = {}, c = {};
    for (auto* sd : { &a, &b, &c }) ASSERT_TRUE(DDCreateSurface(sd, 2, 2, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
    DDClearRGB(&a, Opaque(RED_RGB));
    DDClearRGB(&b, Opaque(GREEN_RGB));
    DDClearRGB(&c, Opaque(BLUE_RGB));
    // Collected B1, A1, C1, A2, B2; A1 and C1 share one pixel, B1 and A2 another.
    auto collect = [&](BOOL bSort) {
        DDBeginBatch(bSort);
        DDSetBatchKey(&a);
        DDSetBatchKey(&b);
        DDSetBatchKey(&a);
        DDBltFast(&m_Target, 2, 0, 1, 1, &b, 0, 0, DDBLT_OPAQUE);
        DDBltFast(&m_Target, 0, 0, 1, 1, &a, 0, 0, DDBLT_OPAQUE);
        DDBltFast(&m_Target, 0, 0, 1, 1, &c, 0, 0, DDBLT_OPAQUE);
        DDBltFast(&m_Target, 2, 0, 1, 1, &a, 0, 0, DDBLT_OPAQUE);
        DDBltFast(&m_Target, 4, 0, 1, 1, &b, 0, 0, DDBLT_OPAQUE);
    };
    collect(TRUE);
    if (IsDirect3D()) {
        EXPECT_EQ(ReadRGB(&m_Target, 0, 0), GREY_RGB);   // nothing is drawn before the flush
        DDFlushBatch();
        // Drawing order C1, A1, A2, B1, B2.
        EXPECT_EQ(ReadRGB(&m_Target, 0, 0), RED_RGB);
        EXPECT_EQ(ReadRGB(&m_Target, 2, 0), GREEN_RGB);
    } else {
        EXPECT_EQ(ReadRGB(&m_Target, 0, 0), BLUE_RGB);   // DirectDraw draws every copy at once
        DDFlushBatch();
    }
    EXPECT_EQ(ReadRGB(&m_Target, 4, 0), GREEN_RGB);
    DDClearRGB(&m_Target, Opaque(GREY_RGB));
    collect(FALSE);
    DDFlushBatch();
    EXPECT_EQ(ReadRGB(&m_Target, 0, 0), BLUE_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 2, 0), RED_RGB);
    DDFlushBatch();   // an empty flush draws nothing
    EXPECT_EQ(ReadRGB(&m_Target, 2, 0), RED_RGB);
    for (auto* sd : { &a, &b, &c }) DDReleaseSurface(sd);
}

TEST_P(BlitTest, RectangleBatchDrawsAtTheFlush)
{
    if (!IsDirect3D()) return;
    MakeTarget(1);
    DDBeginRectBatch();
    DDFillRect(&m_Target, 0, 0, 4, 4, 1);
    DDFillRect(&m_Target, 8, 8, 4, 4, 0);   // the transparent clear of a keyed texture is done at once
    EXPECT_EQ(ReadRGB(&m_Target, 1, 1), GREY_RGB);
    EXPECT_EQ(ReadPixel(&m_Target, 9, 9), 0u);
    DDFlushRectBatch();
    EXPECT_EQ(ReadPixel(&m_Target, 1, 1), 0xFFFF0000u);
}

// A group that cannot be drawn (here its render target refused once) loses only its first entry:
// the rest of the group is drawn from the next entry on, in both batches.
TEST_P(BlitTest, ABatchGroupThatFailsToDrawLosesOnlyItsFirstEntry)
{
    if (!IsDirect3D()) return;
    MakeTarget();
    DDSURFACEDATA red = {};
    ASSERT_TRUE(DDCreateSurface(&red, 2, 2, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
    DDClearRGB(&red, Opaque(RED_RGB));
    DDBeginBatch(FALSE);
    for (int x = 0; x < 6; x += 2) DDBltFast(&m_Target, x, 0, 1, 1, &red, 0, 0, DDBLT_OPAQUE);
    DDRefuseNextRenderTargetForTest();
    DDFlushBatch();
    DDBeginRectBatch();
    for (int x = 0; x < 6; x += 2) DDFillRect(&m_Target, x, 2, 1, 1, 3);
    DDRefuseNextRenderTargetForTest();
    DDFlushRectBatch();
    for (int x = 0; x < 6; x += 2) {
        SCOPED_TRACE(x);
        EXPECT_EQ(ReadRGB(&m_Target, x, 0), x == 0 ? GREY_RGB : RED_RGB);
        EXPECT_EQ(ReadRGB(&m_Target, x, 2), x == 0 ? GREY_RGB : BLUE_RGB);
    }
    EXPECT_NE(m_lpDisplay->Report().find("SetRenderTarget Err"), std::string::npos);
    DDReleaseSurface(&red);
}

namespace {

// A keyed 200 x 128 picture of bands: rows 0-23 wholly transparent, 24-27 opaque, 28-31
// transparent, 32-79 opaque, 80-103 transparent left of column 40 only, 104-127 with a hole in
// every third pixel. Every other pixel a colour of its own.
const int BANDS_W = 200, BANDS_H = 128;
DWORD BandsColour(int x, int y)
{
    bool hole = y < 24 || (y >= 28 && y < 32) || (y >= 80 && y < 104 && x < 40) || (y >= 104 && (x + y) % 3 == 0);
    return hole ? KEY_RGB : (DWORD)(x << 16 | (2 * y) << 8 | 0x40);
}

std::vector<DWORD> AllPixels(DDSURFACEDATA* lpSD)
{
    std::vector<DWORD> pixels;
    cSurfaceLock lock;
    if (!lock.Lock(lpSD)) return pixels;
    PixelSurface ps = PixelSurfaceOf(lock);
    for (int y = 0; y < lpSD->nHeight; ++y)
        for (int x = 0; x < lpSD->nWidth; ++x) pixels.push_back(*ps.P32(x, y));
    return pixels;
}

} // namespace

// A copy of a large picture, drawn in one, gives the pixels that the same copy gives drawn a row
// at a time: wholly transparent rows leave the target as it was, opaque rows cover it, and the
// rest blend, in every mode, draw colour and column range. In a batch, where a later opaque copy
// has a hole, the earlier copy under it shows, as with its rows.
TEST_P(BlitTest, ALargeCopyGivesThePixelsOfTheSameCopyDrawnRowByRow)
{
    ASSERT_TRUE(WriteBitmap24("bands.bmp", BANDS_W, BANDS_H, BandsColour));
    DDSURFACEDATA bands = {}, whole = {}, rows = {};
    ASSERT_EQ(DDCreateSurfaceFromFile(&bands, "bands.bmp", 1, 32, 0, 0, nullptr, 0, 0, 0, FALSE), 0);
    for (auto* sd : { &whole, &rows })
        ASSERT_TRUE(DDCreateSurface(sd, BANDS_W, BANDS_H, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
    const struct {
        const char* what;
        int         nMode, sx;
        DWORD       dwAlphaOp;
        D3DCOLOR    dwDrawColor;
        bool        bBatched;
        int         nSecondDy = 0;   // a second copy drawn this far below the first
    } cases[] = {
        { "keyed", DDBLT_KEYED, 0, D3DTOP_SELECTARG1, 0xFFFFFFFF, false },
        { "keyed, in a batch", DDBLT_KEYED, 0, D3DTOP_SELECTARG1, 0xFFFFFFFF, true },
        { "keyed, from column 40", DDBLT_KEYED, 40, D3DTOP_SELECTARG1, 0xFFFFFFFF, false },
        { "opaque: the holes cleared", DDBLT_OPAQUE, 0, D3DTOP_SELECTARG1, 0xFFFFFFFF, false },
        { "opaque, in a batch", DDBLT_OPAQUE, 0, D3DTOP_SELECTARG1, 0xFFFFFFFF, true },
        { "two overlapping opaque copies, in a batch", DDBLT_OPAQUE, 0, D3DTOP_SELECTARG1, 0xFFFFFFFF, true, 16 },
        { "in a translucent draw colour", DDBLT_KEYED, 0, D3DTOP_MODULATE, 0x80FFFFFF, false },
        { "in a tinted draw colour", DDBLT_KEYED, 0, D3DTOP_MODULATE, 0xFF80C0FF, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int w = BANDS_W - c.sx;
        for (auto* sd : { &whole, &rows }) DDClearRGB(sd, Opaque(GREY_RGB));
        DDSetAlphaOp(c.dwAlphaOp);
        DDSetDrawColor(c.dwDrawColor);
        // The copies drawn into the target nRows rows at a time.
        auto drawCopies = [&](DDSURFACEDATA* lpTarget, int nRows) {
            if (c.bBatched) DDBeginBatch(FALSE);
            for (int k = 0; k < (c.nSecondDy ? 2 : 1); ++k)
                for (int y = 0; y < BANDS_H; y += nRows)
                    DDBltFast(lpTarget, 0, k * c.nSecondDy + y, w, nRows, &bands, c.sx, y, c.nMode);
            if (c.bBatched) DDFlushBatch();
        };
        drawCopies(&whole, BANDS_H);
        drawCopies(&rows, 1);
        DDResetDrawColor();
        DDResetAlphaOp();
        if (c.nMode == DDBLT_KEYED && c.dwDrawColor == 0xFFFFFFFF) {
            EXPECT_EQ(ReadRGB(&whole, 10, 10), GREY_RGB);
            EXPECT_EQ(ReadRGB(&whole, 10, 40), BandsColour(10 + c.sx, 40));
        }
        // The second copy's transparent rows 28-31 lie over the first copy's opaque ones.
        if (c.nSecondDy && IsDirect3D()) {
            EXPECT_EQ(ReadRGB(&whole, 10, c.nSecondDy + 28), BandsColour(10, c.nSecondDy + 28));
        }
        std::vector<DWORD> expected = AllPixels(&rows), shown = AllPixels(&whole);
        ASSERT_EQ(shown.size(), (size_t)BANDS_W * BANDS_H);
        ASSERT_EQ(expected.size(), shown.size());
        int wrong = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] != expected[i] && wrong++ == 0)
                ADD_FAILURE() << "first at (" << i % BANDS_W << ", " << i / BANDS_W << "): " << std::hex << shown[i]
                              << " where " << expected[i];
        EXPECT_EQ(wrong, 0);
    }
    for (auto* sd : { &bands, &whole, &rows }) DDReleaseSurface(sd);
}

// What a large copy knows of its picture's rows is forgotten when the picture is written: rows
// once transparent and now opaque are drawn, rows once opaque and now holes are keyed.
TEST_P(BlitTest, ALargeCopyOfAPictureWrittenSinceItsLastCopyShowsItAsItNowIs)
{
    ASSERT_TRUE(WriteBitmap24("bands.bmp", BANDS_W, BANDS_H, BandsColour));
    DDSURFACEDATA bands = {}, target = {};
    ASSERT_EQ(DDCreateSurfaceFromFile(&bands, "bands.bmp", 1, 32, 0, 0, nullptr, 0, 0, 0, FALSE), 0);
    ASSERT_TRUE(DDCreateSurface(&target, BANDS_W, BANDS_H, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
    DDClearRGB(&target, Opaque(GREY_RGB));
    DDBltFast(&target, 0, 0, BANDS_W, BANDS_H, &bands, 0, 0, DDBLT_KEYED);
    ASSERT_EQ(ReadRGB(&target, 10, 10), GREY_RGB);
    PaintSurface(&bands, [](int, int y) { return y < 64 ? Opaque(0x204060) : (lpDTCon ? 0 : KEY_RGB); });
    DDClearRGB(&target, Opaque(GREY_RGB));
    DDBltFast(&target, 0, 0, BANDS_W, BANDS_H, &bands, 0, 0, DDBLT_KEYED);
    EXPECT_EQ(ReadRGB(&target, 10, 10), 0x204060u);
    EXPECT_EQ(ReadRGB(&target, 10, 70), GREY_RGB);
    for (auto* sd : { &bands, &target }) DDReleaseSurface(sd);
}

// Whether a copy of a picture's row covers what lies under it: every pixel of the row wholly
// opaque, in a draw colour that keeps it so; DirectDraw does not say.
TEST_P(BlitTest, ARowOfAPictureIsOpaqueWhereACopyOfItCoversTheTargetWhole)
{
    ASSERT_TRUE(WriteBitmap24("bands.bmp", BANDS_W, BANDS_H, BandsColour));
    DDSURFACEDATA bands = {};
    ASSERT_EQ(DDCreateSurfaceFromFile(&bands, "bands.bmp", 1, 32, 0, 0, nullptr, 0, 0, 0, FALSE), 0);
    const struct {
        const char* what;
        int         nRow;
        DWORD       dwAlphaOp;
        D3DCOLOR    dwDrawColor;
        bool        bOpaque;
    } cases[] = {
        { "transparent", 10, D3DTOP_SELECTARG1, 0xFFFFFFFF, false },
        { "opaque", 24, D3DTOP_SELECTARG1, 0xFFFFFFFF, true },
        { "opaque, in a tint", 40, D3DTOP_MODULATE, 0xFF80C0FF, true },
        { "opaque, in a translucent draw colour", 40, D3DTOP_MODULATE, 0x80FFFFFF, false },
        { "transparent on the left", 90, D3DTOP_SELECTARG1, 0xFFFFFFFF, false },
        { "holes", 110, D3DTOP_SELECTARG1, 0xFFFFFFFF, false },
        { "past the last row", BANDS_H, D3DTOP_SELECTARG1, 0xFFFFFFFF, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DDSetAlphaOp(c.dwAlphaOp);
        DDSetDrawColor(c.dwDrawColor);
        EXPECT_EQ(DDIsOpaqueRow(&bands, c.nRow), IsDirect3D() && c.bOpaque);
        DDResetDrawColor();
        DDResetAlphaOp();
    }
    DDReleaseSurface(&bands);
}

INSTANTIATE_TEST_SUITE_P(Renderers, BlitTest, ::testing::Values(Renderer::Direct3D, Renderer::DirectDraw),
                         [](const auto& info) { return RendererName(info.param); });

TEST(Blit, SixteenBitSoftwareCopyKeysAndConverts)
{
    PixelRules r = {};
    r.bDirect3D = true;
    r.nBpp = 16;
    r.s = { 10, 5, 0, 15, 31, 31, 31, 1 };
    r.t = { 11, 5, 0, 16, 31, 63, 31, 0 };
    WORD src[4] = { 0x0000, 0x2000, 0x8000 | (31 << 10), 0x8000 | (1 << 5) };
    WORD dst[4] = { 0x1111, 0x1111, 0x1111, 0x1111 };
    PixelSurface s = { (BYTE*)src, 4, 4, 1, false };
    PixelSurface d = { (BYTE*)dst, 4, 4, 1, false };
    CopyPixels(r, d, s, 0, 0, 4, 1, 0, 0, 4, 1, DDBLT_KEYED);
    EXPECT_EQ(dst[0], 0x1111);   // neither bit 15 nor bit 13: a hole
    EXPECT_EQ(dst[1], 0x2000);
    EXPECT_EQ(dst[2], src[2]);
    // Into the full-screen back buffer: red stays, green doubles into six bits, alpha goes.
    d.bScreenBack = true;
    CopyPixels(r, d, s, 0, 0, 4, 1, 0, 0, 4, 1, DDBLT_OPAQUE);
    EXPECT_EQ(dst[2], 31 << 11);
    EXPECT_EQ(dst[3], 2 << 5);
}
