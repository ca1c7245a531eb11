// Shots and items drawn on each renderer and read back from the screen: a shot's cell of its
// graphic and animation frame, stretched to its size when enlarged; an item's cell of its graphic
// and animation frame, stretched when enlarged, with its mark over it; transparent ones not at all.
#include "tests/game/play/PlayWorld.h"
#include "tests/game/engine/EngineTestSupport.h"
#include "game/data/GameGlobals.h"
#include "game/play/SpriteSource.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {
// The shot and item sheets: cells of 16 (shots) or 32 (items) pixels, each in three flat quarters
// whose colour tells the cell's column and row and the quarter, its bottom-right quarter
// transparent. The mark picture: cells of 32 pixels of one colour that tells the mark, transparent
// in the top-left quarter.
DWORD CellColour(int column, int row, int quarter)
{
    return (DWORD)((0x20 + 6 * column) << 16 | (0x20 + 6 * row) << 8 | (0x40 + 0x40 * quarter));
}
int Quarter(int x, int y, int cell) { return (y % cell) / (cell / 2) * 2 + (x % cell) / (cell / 2); }
DWORD SheetPixel(int x, int y, int cell)
{
    int quarter = Quarter(x, y, cell);
    return quarter == 3 ? KEY_RGB : CellColour(x / cell, y / cell, quarter);
}
DWORD MarkColour(int mark) { return (DWORD)((0x80 + mark) << 16 | 0x10 << 8 | 0x10); }
DWORD MarkPixel(int x, int y)
{
    return Quarter(x, y, 32) == 0 ? KEY_RGB : MarkColour(x / 32 * 15 + y / 32);
}

bool Close(DWORD shown, DWORD expected)
{
    for (int shift : { 0, 8, 16 })
        if (std::abs((int)((shown >> shift) & 0xFF) - (int)((expected >> shift) & 0xFF)) > 2) return false;
    return true;
}

// Shot sheets (slots 20, 21 and their transform forms 38, 39), the item sheet (40, 41), the mark
// picture (43, 44) and the work surfaces in a display of each renderer; a small stage whose screen
// shows it from its top-left corner.
class ShotItemDrawing : public ::testing::TestWithParam<Renderer> {
protected:
    void SetUp() override
    {
        m_SavedWork = g_WorkSurfaces;
        m_lpDisplay.reset(new TestDisplay(GetParam(), g_SystemSurfaces, g_SystemBitmapTable, SYSTEM_BITMAP_COUNT));
        ASSERT_TRUE(m_lpDisplay->Opened());
        MakeFolders("bmp");
        ASSERT_TRUE(WriteBitmap24("bmp\\Shot.bmp", 256, 480, [](int x, int y) { return SheetPixel(x, y, 16); }));
        ASSERT_TRUE(WriteBitmap24("bmp\\Item.bmp", 256, 480, [](int x, int y) { return SheetPixel(x, y, 32); }));
        ASSERT_TRUE(WriteBitmap24("bmp\\Mark.bmp", 256, 480, MarkPixel));
        ASSERT_TRUE(DDCreateTableSurfaces(g_SystemSurfaces, SLOTS, SLOT_COUNT));
        ChooseWorkSurfaces(0);
        m_lpWorld.reset(new PlayWorld(20, 15));
        m_lpOwner = &m_lpWorld->AddChara(MakeChara(2, 2));
        m_lpWorld->Finish();
        m_lpWorld->play.m_ScrollX.m_dPos = 320;
        m_lpWorld->play.m_ScrollY.m_dPos = 320;
    }
    void TearDown() override
    {
        m_lpWorld.reset();
        g_WorkSurfaces = m_SavedWork;
        for (int slot : SLOTS) DDReleaseSurface(&g_SystemSurfaces[slot]);
        m_lpDisplay.reset();
    }

    // A shot of the graphic and size standing at screen (200, 150), flying left.
    cShot& Shot(int graphic, int size, bool transparent = false)
    {
        cEdShot def;
        def.m_nGraphicNo = (int16_t)graphic;
        def.m_nSize = (uint8_t)size;
        def.m_bTransparent = transparent;
        cFireSpec spec;
        spec.nX = 320 + 200;
        spec.nY = 320 + 150;
        spec.dVX = -1;
        cStagePlay& play = m_lpWorld->play;
        play.m_lShots.emplace_back();
        cShot& shot = play.m_lShots.back();
        shot.Setup(1, *m_lpOwner, 0, def, spec);
        shot.m_dX = spec.nX;
        shot.m_dY = spec.nY;
        shot.ClampShotX();
        shot.ClampY(2);
        return shot;
    }

    // Draws on a grey screen; the pixels at the centres of the four quarters of the drawn sprite
    // (left, top, size), against the cell's colours of those quarters (0: the screen shows
    // through), and the screen just around the sprite. The count of wrong pixels.
    template<class Object>
    int DrawAndCompare(Object& object, int size, const std::function<DWORD(int quarter)>& expected)
    {
        DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
        object.UpdateScreenRect();
        object.Draw(&BackBuffer);
        int x = object.m_nScrLeft, y = object.m_nScrTop, wrong = 0;
        for (int quarter = 0; quarter < 4; ++quarter) {
            int u = x + size / 4 + quarter % 2 * size / 2, v = y + size / 4 + quarter / 2 * size / 2;
            DWORD want = expected(quarter);
            wrong += !Close(ReadRGB(&BackBuffer, u, v), want ? want : GREY_RGB);
        }
        for (int d : { 0, size / 2, size - 1 }) {
            wrong += ReadRGB(&BackBuffer, x - 2, y + d) != GREY_RGB;
            wrong += ReadRGB(&BackBuffer, x + size + 1, y + d) != GREY_RGB;
            wrong += ReadRGB(&BackBuffer, x + d, y - 2) != GREY_RGB;
            wrong += ReadRGB(&BackBuffer, x + d, y + size + 1) != GREY_RGB;
        }
        return wrong;
    }

    static const int SLOT_COUNT = 12;
    static constexpr int SLOTS[SLOT_COUNT] = { 20, 21, 38, 39, 40, 41, 43, 44, 67, 68, 69, 70 };
    std::unique_ptr<TestDisplay> m_lpDisplay;
    std::unique_ptr<PlayWorld>   m_lpWorld;
    cComChara*                   m_lpOwner = nullptr;
    cWorkSurfaces                m_SavedWork = {};
};
constexpr int ShotItemDrawing::SLOTS[];
} // namespace

// Graphic g of the shot sheet: 30 graphics to a column pair, its two animation cells side by side,
// every 8 frames the other; enlarged, the 16-pixel cell stretched over the shot.
TEST_P(ShotItemDrawing, AShotShowsItsGraphicsCellOfTheFrameAtItsSize)
{
    const int graphic = 34;                 // column pair 1, row 4
    for (int size : { 1, 2 }) {
        SCOPED_TRACE(size);
        cShot& shot = Shot(graphic, size);
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(frame);
            int column = (graphic / 30) * 2 + frame, row = graphic % 30;
            EXPECT_EQ(DrawAndCompare(shot, 16 * size,
                                     [&](int q) { return q == 3 ? 0 : CellColour(column, row, q); }), 0);
            for (int i = 0; i < 8; ++i) shot.AdvanceFrame();
        }
    }
    EXPECT_EQ(DrawAndCompare(Shot(graphic, 1, true), 16, [](int) { return 0; }), 0) << "transparent";
}

// Item graphic n: 15 graphics to a column pair of the item sheet, its two cells side by side every
// 15 frames; enlarged, the cell stretched over the item; the mark drawn over it at its size.
TEST_P(ShotItemDrawing, AnItemShowsItsCellAndItsMarkAtItsSize)
{
    const int graphic = 17;                 // column pair 1, row 2
    const int mark = 16;                    // the second column of the mark picture, its second row
    for (int size : { 1, 2 }) {
        for (bool marked : { false, true }) {
            SCOPED_TRACE(std::to_string(size) + (marked ? ", marked" : ""));
            cEdItem def;
            def.m_nGraphic = graphic;
            def.m_nSize = (uint8_t)size;
            def.m_nSymbol = marked ? 1 : 0;
            def.m_nSymbolCell = mark;
            cItem item;
            item.Setup(1, def, 0);
            item.SetMapPosition(6, 4);
            for (int frame = 0; frame < 2; ++frame) {
                SCOPED_TRACE(frame);
                int column = (graphic / 15) * 2 + frame, row = graphic % 15;
                EXPECT_EQ(DrawAndCompare(item, 32 * size,
                                         [&](int q) {
                                             if (marked && q != 0) return MarkColour(mark);
                                             return q == 3 ? 0 : CellColour(column, row, q);
                                         }),
                          0);
                for (int i = 0; i < 15; ++i) item.AdvanceFrame();
            }
        }
    }
    cEdItem hidden;
    hidden.m_nGraphic = graphic;
    hidden.m_bTransparent = 1;
    hidden.m_nSymbol = 1;
    cItem item;
    item.Setup(1, hidden, 0);
    item.SetMapPosition(6, 4);
    EXPECT_EQ(DrawAndCompare(item, 32, [](int) { return 0; }), 0) << "transparent";
}

INSTANTIATE_TEST_SUITE_P(Renderers, ShotItemDrawing, ::testing::Values(Renderer::Direct3D, Renderer::DirectDraw),
                         [](const auto& info) { return RendererName(info.param); });
