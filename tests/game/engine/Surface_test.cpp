/*
 * Checks how surfaces are created, sized, listed and released under the Direct3D and DirectDraw
 * renderers. The display tests open a TestDisplay first and only then touch lpDTCon, g_SurfaceList
 * or a surface. The two renderers leave different traces: a Direct3D surface carries lpDT and
 * enters g_SurfaceList, while a DirectDraw one carries lpDD and leaves that list empty. Every
 * surface a test creates is released before its display goes out of scope.
 */
#include "tests/game/engine/EngineTestSupport.h"
#include "game/engine/Surface.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Compares addresses, so it finds this very object and not another surface with the same contents.
bool IsListed(DDSURFACEDATA* lpSD)
{
    return std::find(g_SurfaceList.begin(), g_SurfaceList.end(), lpSD) != g_SurfaceList.end();
}

// Holds no state; it only carries the renderer that each run of a TEST_P opens.
class SurfaceTest : public ::testing::TestWithParam<Renderer> {};

} // namespace

TEST(Surface, TextureSizesFollowTheDevice)
{
    TestDisplay display(Renderer::Direct3D);
    ASSERT_TRUE(display.Opened());
    // With pow2 each side rises to the next power of two, so 640x480 gives 1024x512, while 256 and
    // 1 are powers already and stay. With square the shorter side then grows to the longer:
    // 1024x512 becomes 1024x1024, and 30x20 without pow2 becomes 30x30.
    const struct {
        BOOL pow2, square;
        int w, h, texW, texH;
    } cases[] = {
        { TRUE, FALSE, 640, 480, 1024, 512 }, { TRUE, TRUE, 640, 480, 1024, 1024 }, { TRUE, TRUE, 256, 256, 256, 256 },
        { FALSE, FALSE, 640, 480, 640, 480 }, { TRUE, FALSE, 1, 3, 1, 4 },         { FALSE, TRUE, 30, 20, 30, 30 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " pow2 " << c.pow2 << " square " << c.square);
        lpDTCon->bPow2 = c.pow2;
        lpDTCon->bSquareOnly = c.square;
        int w = c.w, h = c.h;
        DDAdjustTextureSize(&w, &h);
        EXPECT_EQ(w, c.texW);
        EXPECT_EQ(h, c.texH);
    }
    lpDTCon->bPow2 = lpDTCon->bSquareOnly = FALSE;
    EXPECT_TRUE(DDCheckTextureSize(1024, 1024));
    // One pixel over the device's own maximum is used, so the refusal holds whatever that maximum
    // is; the report must then contain the message about the width.
    EXPECT_FALSE(DDCheckTextureSize(lpDTCon->Caps.MaxTextureWidth + 1, 16));
    EXPECT_NE(display.Report().find("このビデオカードでは横幅"), std::string::npos);
}

TEST(Surface, Direct3DSurfacesAreNumberedListedAndReleased)
{
    TestDisplay display(Renderer::Direct3D);
    ASSERT_TRUE(display.Opened());
    // Opening the display may already have used up numbers, so the expected ones are counted from
    // here.
    int next = lpDTCon->nSurfaceCounter;
    size_t listed = g_SurfaceList.size();   // the virtual back buffer and the work surface

    DDSURFACEDATA sd = {};
    ASSERT_TRUE(DDCreateSurface(&sd, 100, 50, 1, 0, DTMEMORYTYPE_VIDEO_NORT, nullptr, FALSE));
    EXPECT_EQ(sd.lpDT->nNumber, next);
    // The request was for DTMEMORYTYPE_VIDEO_NORT, yet the surface is recorded as VIDEO_RT and is
    // a render target.
    EXPECT_EQ(sd.lpDT->dwMemoryType, (DWORD)DTMEMORYTYPE_VIDEO_RT);
    EXPECT_EQ(sd.lpDT->bRenderTarget, 1u);
    EXPECT_NE(sd.lpDT->lpSystemSurface, nullptr);
    EXPECT_EQ(strcmp(sd.szSurfaceType, "OffScreen"), 0);
    EXPECT_EQ(strcmp(sd.szFileName, "E"), 0);
    EXPECT_TRUE(IsListed(&sd));
    // A new render target starts in the opaque key colour.
    EXPECT_EQ(ReadPixel(&sd, 99, 49), 0xFFFF00FFu);

    DDSURFACEDATA sys = {};
    ASSERT_TRUE(DDCreateSurface(&sys, 10, 10, 0, 1, DTMEMORYTYPE_SYSTEM, nullptr, FALSE));
    EXPECT_EQ(sys.lpDT->bRenderTarget, 0u);
    EXPECT_EQ(sys.lpDT->lpSystemSurface, nullptr);
    // A system memory surface draws from the same counter as a video one, though it has no
    // separate system surface.
    EXPECT_EQ(sys.lpDT->nNumber, next + 1);
    EXPECT_TRUE(IsListed(&sys));

    // A description has no texture and no number, and is not listed.
    DDSURFACEDATA desc = {};
    ASSERT_TRUE(DDCreateSurface(&desc, 100, 50, 1, 0, 0, &sd, FALSE));
    EXPECT_EQ(desc.lpDT->lpTexture, nullptr);
    EXPECT_EQ(desc.lpDT->nNumber, 0);
    EXPECT_FALSE(IsListed(&desc));
    // With the alias pointing at a live surface, releasing the description must drop only its own
    // lpDT and leave sd listed.
    desc.lpAlias = &sd;
    DDReleaseSurface(&desc);
    EXPECT_EQ(desc.lpDT, nullptr);
    EXPECT_TRUE(IsListed(&sd));

    DDReleaseSurface(&sd);
    EXPECT_FALSE(IsListed(&sd));
    EXPECT_EQ(sd.lpDT, nullptr);
    // Release clears lpDT but keeps the size fields.
    EXPECT_EQ(sd.nWidth, 100);
    DDReleaseSurface(&sd);   // a second release does nothing
    DDReleaseSurface(nullptr);
    DDReleaseSurface(&sys);
    EXPECT_EQ(g_SurfaceList.size(), listed);
}

TEST(Surface, DirectDrawBlankSurfaceStartsInPaletteColourZero)
{
    TestDisplay display(Renderer::DirectDraw);
    ASSERT_TRUE(display.Opened());
    DDSURFACEDATA sd = {};
    ASSERT_TRUE(DDCreateSurface(&sd, 20, 10, 1, 0, 0, nullptr, FALSE));
    EXPECT_EQ(sd.nTexWidth, 20);
    EXPECT_EQ(sd.lpDT, nullptr);
    EXPECT_NE(sd.lpDD, nullptr);
    EXPECT_TRUE(g_SurfaceList.empty());
    // The first and the last pixel of the 20x10 surface are read, so a fill that stops short would
    // show.
    EXPECT_EQ(ReadRGB(&sd, 0, 0), KEY_RGB);
    EXPECT_EQ(ReadRGB(&sd, 19, 9), KEY_RGB);
    DDSURFACEDATA sys = {};
    ASSERT_TRUE(DDCreateSurface(&sys, 8, 8, 0, 1, 0, nullptr, FALSE));
    EXPECT_EQ(sys.bSystemMemory, 1u);
    DDReleaseSurface(&sd);
    DDReleaseSurface(&sys);
}

TEST_P(SurfaceTest, ScenesKeepSurfacesInVectorsAndLists)
{
    TestDisplay display(GetParam());
    ASSERT_TRUE(display.Opened());
    cSurfaceVector vSurfaces;
    cVector<DDBITMAPDATA> vRecords;
    ASSERT_TRUE(DDCreateSurfaceInVector(vSurfaces, vRecords, 64, 32, 1, 0, 0, nullptr));
    // Held across the next append to show that pointers into the vector stay valid.
    DDSURFACEDATA* lpFirst = &vSurfaces.At(0);
    ASSERT_TRUE(DDCreateSurfaceInVector(vSurfaces, vRecords, 16, 16, 0, 1, 1, nullptr));
    EXPECT_EQ(&vSurfaces.At(0), lpFirst);   // appending never moves a surface
    ASSERT_EQ(vRecords.size(), 2u);
    EXPECT_EQ(vRecords[1].bSystemMemory, 1u);
    EXPECT_EQ(vRecords[1].dwMemoryType, 1u);
    // A null file name is recorded as an empty string.
    EXPECT_EQ(vRecords[0].szFileName[0], '\0');
    EXPECT_EQ(vSurfaces[1].nWidth, 16);
    DDReleaseSurfaceVector(vSurfaces);

    cSurfaceList lSurfaces;
    cList<DDBITMAPDATA> lRecords;
    // The widths 8, 9 and 10 tell the surfaces apart: once the middle one is removed, index 1 must
    // hold width 10.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(DDCreateSurfaceInList(lSurfaces, lRecords, 8 + i, 8, 1, 0, 0, nullptr));
    DDSURFACEDATA* lpMiddle = &lSurfaces.At(1);
    DDSURFACEDATA stranger = {};
    // A surface that is not in the list gives 0 and removes nothing; a found one gives 1 and takes
    // its record with it, keeping both lists the same length.
    EXPECT_EQ(DDRemoveSurfaceFromList(lSurfaces, lRecords, &stranger), 0);
    EXPECT_EQ(lSurfaces.size(), 3u);
    EXPECT_EQ(DDRemoveSurfaceFromList(lSurfaces, lRecords, lpMiddle), 1);
    ASSERT_EQ(lSurfaces.size(), 2u);
    EXPECT_EQ(lRecords.size(), 2u);
    EXPECT_EQ(lSurfaces.At(1).nWidth, 10);
    DDReleaseSurfaceList(lSurfaces);
}

// The renderer's name becomes the suffix of the test name, which googletest requires to be unique.
INSTANTIATE_TEST_SUITE_P(Renderers, SurfaceTest, ::testing::Values(Renderer::Direct3D, Renderer::DirectDraw),
                         [](const auto& info) { return RendererName(info.param); });

TEST(Surface, CreationCodesAreNamedInTheDebugLog)
{
    TestFolder folder;
    SetECLog(1, "EC_Test.txt");
    EXPECT_FALSE(DDSurfaceResult(4));
    EXPECT_FALSE(DDSurfaceResult(8));
    EXPECT_FALSE(DDSurfaceResult(9));
    EXPECT_TRUE(DDSurfaceResult(0));
    EXPECT_TRUE(DDSurfaceResult(-5));
    // The whole file is compared, so the successful codes 0 and -5 must have written nothing, and
    // the three failures appear in call order.
    EXPECT_EQ(ReadFileText("EC_Test.txt"), "CREATESURFACE_ERR\r\nLOADIMAGE_ERR\r\nSETCOLORKEY_ERR\r\n");
    SetECLog(0, "EC_Test.txt");
}
