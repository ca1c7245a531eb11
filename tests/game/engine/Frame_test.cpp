/*
 * Draws frames, numbers and sheet text, then reads single pixels back to check where each shape
 * starts and ends. The fixture opens a display for the renderer under test and gives it a small
 * grey target, so a pixel that still reads grey was not drawn on. Sheets are generated as bitmaps
 * whose colour encodes the cell, which lets one pixel tell which cell was copied. The wrapping
 * test draws to the back buffer instead, because it needs the full display width.
 */
#include "tests/game/engine/EngineTestSupport.h"
#include <gtest/gtest.h>

namespace {

class FrameTest : public ::testing::TestWithParam<Renderer> {
protected:
    void SetUp() override
    {
        m_lpDisplay.reset(new TestDisplay(GetParam()));
        ASSERT_TRUE(m_lpDisplay->Opened());
        ASSERT_TRUE(DDCreateSurface(&m_Target, 64, 32, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
        DDClearRGB(&m_Target, Opaque(GREY_RGB));
    }
    void TearDown() override
    {
        // Both surfaces go before the display that they were created on.
        DDReleaseSurface(&m_Sheet);
        DDReleaseSurface(&m_Target);
        m_lpDisplay.reset();
    }
    // The assertions need a void function, and a failed one leaves only this helper, not the test
    // that called it.
    void LoadSheet(const char* lpFile, int nWidth, int nHeight, const std::function<DWORD(int, int)>& colour)
    {
        ASSERT_TRUE(WriteBitmap24(lpFile, nWidth, nHeight, colour));
        ASSERT_EQ(DDCreateSurfaceFromFile(&m_Sheet, lpFile, 1, 32, 0, 0, nullptr, 0, 0, 0, FALSE), 0);
    }

    std::unique_ptr<TestDisplay> m_lpDisplay;
    DDSURFACEDATA                m_Target = {};
    DDSURFACEDATA                m_Sheet = {};
};

// Adding 1 keeps column and row 0 from being black, and 16 * 15 = 240 still fits a byte. Column 1,
// row 4 gives 0x1E4B40.
DWORD CellColour(int col, int row) { return (DWORD)(((col + 1) * 15) << 16 | ((row + 1) * 15) << 8 | 0x40); }
DWORD DigitColour(int d) { return (DWORD)(((d + 1) * 20) << 16 | 0x0808); }

} // namespace

TEST_P(FrameTest, FramesLieInsideTheirRectangle)
{
    // Ten pixels from 1 end at 10. With a border of 2, pixels 1 to 2 and 9 to 10 are red, and 3 to
    // 8 keep the grey.
    DDDrawFrame(&m_Target, 1, 1, 10, 10, 2, 1);
    const struct {
        int x, y;
        DWORD rgb;
    } pixels[] = { { 1, 1, RED_RGB }, { 2, 2, RED_RGB }, { 3, 3, GREY_RGB }, { 8, 8, GREY_RGB }, { 9, 9, RED_RGB },
                   { 10, 10, RED_RGB }, { 1, 10, RED_RGB }, { 11, 11, GREY_RGB }, { 0, 0, GREY_RGB } };
    for (const auto& p : pixels) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(ReadRGB(&m_Target, p.x, p.y), p.rgb);
    }
    LoadSheet("image.bmp", 8, 8, [](int, int) { return GREEN_RGB; });
    // Here the border lies outside the rectangle: the image fills 20 to 23, and the blue line runs
    // at 19 and 24.
    DDDrawFramedImage(&m_Target, 20, 20, 4, 4, &m_Sheet, 1, 3);
    EXPECT_EQ(ReadRGB(&m_Target, 20, 20), GREEN_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 23, 23), GREEN_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 19, 19), BLUE_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 24, 22), BLUE_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 25, 22), GREY_RGB);
}

TEST_P(FrameTest, NumbersComeFromTheDigitRow)
{
    LoadSheet("digits.bmp", 40, 4, [](int x, int) { return DigitColour(x / 4); });
    // Three cells start at x = 0, 4 and 8. FALSE puts a single digit in the last one, TRUE in the
    // middle one.
    DDDrawNumber(&m_Target, 0, 0, 4, 4, &m_Sheet, 0, 0, 0, 7, 3, FALSE);
    EXPECT_EQ(ReadRGB(&m_Target, 7, 0), GREY_RGB);
    EXPECT_EQ(ReadRGB(&m_Target, 8, 0), DigitColour(7));
    DDDrawNumber(&m_Target, 0, 4, 4, 4, &m_Sheet, 0, 0, 0, 7, 3, TRUE);
    EXPECT_EQ(ReadRGB(&m_Target, 4, 4), DigitColour(7));
    DDDrawNumber(&m_Target, 0, 8, 4, 4, &m_Sheet, 0, 0, 0, 1234567890, 0, FALSE);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ReadRGB(&m_Target, i * 4 + 1, 9), DigitColour((i + 1) % 10));
    }
    // Zero still draws one digit.
    DDDrawNumber(&m_Target, 0, 12, 4, 4, &m_Sheet, 0, 0, 0, 0, 1, FALSE);
    EXPECT_EQ(ReadRGB(&m_Target, 0, 12), DigitColour(0));
    EXPECT_EQ(ReadRGB(&m_Target, 4, 12), GREY_RGB);
}

TEST_P(FrameTest, SheetTextTakesEachByteFromItsCell)
{
    LoadSheet("sheet.bmp", 32, 32, [](int x, int y) { return CellColour(x / 2, y / 2); });
    // The low four bits choose the column. The high four give the row for 0x41 and 0xDE, but 0xB1
    // and 0xC1 are expected from rows 1 and 8.
    DDDrawFontSheetText(&m_Target, 0, 0, 2, 2, &m_Sheet, "\x41\xB1\xC1\xDE\n\x41");
    EXPECT_EQ(ReadRGB(&m_Target, 0, 0), CellColour(1, 4));
    EXPECT_EQ(ReadRGB(&m_Target, 2, 0), CellColour(1, 1));
    EXPECT_EQ(ReadRGB(&m_Target, 4, 0), CellColour(1, 8));
    EXPECT_EQ(ReadRGB(&m_Target, 6, 0), CellColour(14, 13));
    EXPECT_EQ(ReadRGB(&m_Target, 1, 3), CellColour(1, 4));
    EXPECT_EQ(ReadRGB(&m_Target, 8, 0), GREY_RGB);
    // The formatted form (the frame rate readout) draws the formatted bytes.
    DDDrawFontSheetTextF(&m_Target, 0, 8, 2, 2, &m_Sheet, "%d%s", 1, "A");
    EXPECT_EQ(ReadRGB(&m_Target, 0, 8), CellColour(1, 3));
    EXPECT_EQ(ReadRGB(&m_Target, 2, 8), CellColour(1, 4));
    EXPECT_EQ(ReadRGB(&m_Target, 4, 8), GREY_RGB);
}

TEST_P(FrameTest, SheetTextWiderThanTheDisplayWraps)
{
    // Cells of 40 pixels: sixteen fill the 640-pixel display, the seventeenth starts a new line.
    LoadSheet("wide.bmp", 640, 32, [](int x, int y) { return CellColour(x / 40, y / 2); });
    // The fixture does not fill the back buffer, so the old pixel is kept for comparison.
    DWORD before = ReadRGB(&BackBuffer, 40, 2);
    DDDrawFontSheetText(&BackBuffer, 0, 0, 40, 2, &m_Sheet, "AAAAAAAAAAAAAAAAB");
    EXPECT_EQ(ReadRGB(&BackBuffer, 600, 0), CellColour(1, 4));
    EXPECT_EQ(ReadRGB(&BackBuffer, 0, 2), CellColour(2, 4));
    EXPECT_EQ(ReadRGB(&BackBuffer, 40, 2), before);
}

INSTANTIATE_TEST_SUITE_P(Renderers, FrameTest, ::testing::Values(Renderer::Direct3D, Renderer::DirectDraw),
                         [](const auto& info) { return RendererName(info.param); });
