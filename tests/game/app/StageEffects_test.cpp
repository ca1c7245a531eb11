// The stage's screen-wide drawing on each renderer, in a display of its own: the screen effects
// that draw a copy of the screen, every kind run to its end, screen effects started by command
// frame by frame to their end, the screen colour over a screen effect, and the texts of the status
// window and the footer in the game's fonts.
#include "game/app/StageScene.h"
#include "game/app/GameApp.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Effects.h"
#include "game/engine/Font.h"
#include "game/engine/PixelLoops.h"
#include "game/play/CommandKinds.h"
#include "game/play/StageObjects.h"
#include "model/CommandTable.h"
#include "model/ProjectGlobals.h"
#include "tests/game/engine/EngineTestSupport.h"
#include "tests/support/EffectRecords.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

const int SCREEN_WORK_SLOT = 67;

// A screen-effect record's kind and parameters p1 to p5, and the value it is drawn at.
struct EffectAt {
    const char*                name;
    int                        kind;
    std::initializer_list<int> params;
    double                     value;
};

class StageEffects : public ::testing::TestWithParam<Renderer> {
protected:
    void SetUp() override
    {
        m_lpDisplay.reset(new TestDisplay(GetParam(), g_SystemSurfaces, g_SystemBitmapTable, SYSTEM_BITMAP_COUNT));
        ASSERT_TRUE(m_lpDisplay->Opened());
        // The work surface as the game makes it, from its entry of the system table (keyed).
        const int slots[] = { SCREEN_WORK_SLOT };
        ASSERT_TRUE(DDCreateTableSurfaces(g_SystemSurfaces, slots, 1));
        ASSERT_TRUE(DDCreateSurface(&m_Sprite, 32, 32, 1, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
        PaintSurface(&m_Sprite, [](int, int) { return Opaque(RED_RGB); });
        m_vSavedEffects = g_Database.m_vScrEffect;
        // No background layers: an earlier test's stage may have left its own behind.
        m_vSavedLayers = g_PlayingStage.m_vBgLayer;
        g_PlayingStage.m_vBgLayer.clear();
        m_lpScene.reset(new cStageScene);
    }
    void TearDown() override
    {
        m_lpScene.reset();
        g_Database.m_vScrEffect = m_vSavedEffects;
        g_PlayingStage.m_vBgLayer = m_vSavedLayers;
        PrepareEffectStates();
        DDReleaseSurface(&m_Sprite);
        DDReleaseSurface(&Work());
        m_lpDisplay.reset();
    }
    static DDSURFACEDATA& Work() { return g_SystemSurfaces[SCREEN_WORK_SLOT]; }

    // Starts a screen effect of the kind with the parameters p1 to p5, as its command starts it.
    void StartScreenEffect(int kind, std::initializer_list<int> params)
    {
        SetEffectRecord(g_Database.m_vScrEffect, kind, params);
        StartScrEffect(m_lpScene->m_cScreenEffect, 1, EFFECT_RUN_NORMAL, 0);
    }
    // The same at the value given.
    void StartScreenEffect(int kind, std::initializer_list<int> params, double value)
    {
        StartScreenEffect(kind, params);
        m_lpScene->m_cScreenEffect.dValue = value;
    }
    // A frame with a translucent sprite (it leaves the screen texture's alpha uneven) over a grey
    // and blue screen, while the work surface holds green from an earlier use.
    void DrawStillFrame()
    {
        DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
        DDFillRectRGB(&BackBuffer, 100, 100, 200, 100, Opaque(BLUE_RGB));
        DDHalfTranslucent(&BackBuffer, 120, 120, 32, 32, &m_Sprite, 0, 0, 0, g_BlendTable);
        DDClearRGB(&Work(), Opaque(GREEN_RGB));
    }
    // The screen as it will be shown, read through one lock.
    std::vector<DWORD> Shown()
    {
        DDSetVirBackBuffer(FALSE);
        std::vector<DWORD> pixels;
        cSurfaceLock lock;
        if (!lock.Lock(&BackBuffer)) return pixels;
        PixelSurface screen = PixelSurfaceOf(lock);
        for (int y = 0; y < 480; y += 4)
            for (int x = 0; x < 640; x += 4) pixels.push_back(*screen.P32(x, y) & 0xFFFFFF);
        return pixels;
    }

    // The screen effect command: record 1 of the kind with the parameters p1 to p5, run as given.
    void CommandScreenEffect(int kind, std::initializer_list<int> params, int runType)
    {
        StartScreenEffect(kind, params, 0);
        m_lpScene->m_cScreenEffect.Reset();
        cEdCommand command;
        command.m_nKind = CMD_SCR_EFFECT;
        command.m_vParam.Reset(GetCommandRow(COMMAND_SET_CHARA, CMD_SCR_EFFECT).nParams);
        command.m_vParam.At(0) = 1;
        command.m_vParam.At(1) = runType;
        cComChara chara;
        GetCommandKindRow(CMD_SCR_EFFECT).lpBody(chara, command, 0);
    }
    // The frames of the running screen effect over the still frame (with a white line at x = 201
    // from y = 20 to 60) until it ends, each read by the function; the number of frames.
    int RunScreenEffect(const std::function<void(int frame)>& read)
    {
        int frames = 0;
        while (m_lpScene->m_cScreenEffect.nNumber && frames < 100) {
            DDSetVirBackBuffer(TRUE);
            DrawStillFrame();
            DDFillRectRGB(&BackBuffer, 201, 20, 1, 41, Opaque(WHITE_RGB));
            m_lpScene->ScreenEffect(0);
            DDSetVirBackBuffer(FALSE);
            read(frames++);
        }
        return frames;
    }
    // The first pixel of the colour on a row from x0 to the right, or on a column from y0 down.
    static int FirstInRow(int y, int x0, DWORD rgb)
    {
        for (int x = x0; x < 640; ++x)
            if (ReadRGB(&BackBuffer, x, y) == rgb) return x;
        return -1;
    }
    static int FirstInColumn(int x, int y0, DWORD rgb)
    {
        for (int y = y0; y < 480; ++y)
            if (ReadRGB(&BackBuffer, x, y) == rgb) return y;
        return -1;
    }
    static DWORD Colour16() { return ((DWORD)g_Palette[16].peRed << 16) | (g_Palette[16].peGreen << 8) | g_Palette[16].peBlue; }

    std::unique_ptr<TestDisplay> m_lpDisplay;
    std::unique_ptr<cStageScene> m_lpScene;
    DDSURFACEDATA                m_Sprite = {};
    cVector<cEdScrEffect>        m_vSavedEffects;
    cVector<cEdBgLayer>          m_vSavedLayers;
};

} // namespace

TEST_P(StageEffects, KindsThatDrawACopyOfTheScreenShowAStillOneAsItWas)
{
    const EffectAt cases[] = {
        { "move", 1, { 10, 0, 0, 0, 0 }, 0 },          { "shake across", 2, { 10, 8, 2 }, 0 },
        { "shake up and down", 3, { 10, 8, 2 }, 0 },   { "split across", 4, { 10, 0, 0, 4 }, 0 },
        { "split down", 5, { 10, 0, 0, 4 }, 0 },       { "wave across", 6, { 10, 0, 0, 3, 1 }, 0 },
        { "wave down", 7, { 10, 0, 0, 3, 1 }, 0 },     { "zoom", 11, { 10, 640, 640 }, 640 },
    };
    DDSetVirBackBuffer(TRUE);
    DrawStillFrame();
    std::vector<DWORD> still = Shown();
    for (const EffectAt& c : cases) {
        SCOPED_TRACE(c.name);
        StartScreenEffect(c.kind, c.params, c.value);
        DDSetVirBackBuffer(TRUE);
        DrawStillFrame();
        m_lpScene->ScreenEffect(1);
        EXPECT_EQ(Shown(), still);
    }
}

// A record of kind なし (also what a damaged or newer database's unknown kind is read as) shows the
// screen as it was drawn, frame after frame.
TEST_P(StageEffects, AnEffectOfKindNoneShowsTheScreenAsDrawn)
{
    DDSetVirBackBuffer(TRUE);
    DrawStillFrame();
    std::vector<DWORD> still = Shown();
    StartScreenEffect(0, { 10 });
    for (int frame = 0; frame < 3; ++frame) {
        DDSetVirBackBuffer(TRUE);
        DrawStillFrame();
        m_lpScene->ScreenEffect(0);
        EXPECT_EQ(Shown(), still) << "frame " << frame;
    }
}

TEST_P(StageEffects, AShakeStartedByCommandMovesTheScreenToAndFroUntilItsTimeIsOver)
{
    // 振動（横） of 2 tenths, width 12, once: 4 pixels a frame between -12 and 12 (its value counts
    // the time in sixths of a tenth and ends once it passes 2).
    CommandScreenEffect(SCR_EFFECT_SHAKE_H, { 2, 12, 1 }, EFFECT_RUN_NORMAL);
    ASSERT_EQ(m_lpScene->m_cScreenEffect.nNumber, 1);
    std::vector<int> offsets;
    int frames = RunScreenEffect([&](int) {
        int o = FirstInRow(180, 60, BLUE_RGB) - 100;
        offsets.push_back(o);
        // Only the uncovered strip takes colour 16.
        EXPECT_EQ(ReadRGB(&BackBuffer, o > 0 ? 0 : 639, 180), o ? Colour16() : GREY_RGB);
        EXPECT_EQ(ReadRGB(&BackBuffer, o > 0 ? 639 : 0, 180), GREY_RGB);
    });
    // The value's eighteenth step of 1/6 makes 2 only up to the rounding of its sum: the effect
    // ends on the step that passes it, the eighteenth or the next.
    EXPECT_GE(frames, 18);
    EXPECT_LE(frames, 19);
    offsets.resize(18);
    EXPECT_EQ(offsets, (std::vector<int>{ 0, 4, 8, 12, 8, 4, 0, -4, -8, -12, -8, -4, 0, 4, 8, 12, 8, 4 }));
    EXPECT_EQ(m_lpScene->m_cScreenEffect.nNumber, 0);
}

TEST_P(StageEffects, AMoveStartedByCommandRunsFromItsStartPointOrReversedFromItsEndPoint)
{
    // 移動 of a tenth from (0, 0) to (30, 12): each frame shows the offset of the frame before,
    // which grows by (5, 2) a frame; reversed it starts at (30, 12) and goes back by as much.
    for (int runType : { EFFECT_RUN_NORMAL, EFFECT_RUN_REVERSED }) {
        SCOPED_TRACE(runType);
        CommandScreenEffect(SCR_EFFECT_MOVE, { 1, 0, 0, 30, 12 }, runType);
        int frames = RunScreenEffect([&](int frame) {
            int k = frame < 1 ? 0 : frame - 1;
            int mx = runType == EFFECT_RUN_NORMAL ? 5 * k : 30 - 5 * k;
            int my = runType == EFFECT_RUN_NORMAL ? 2 * k : 12 - 2 * k;
            SCOPED_TRACE(frame);
            EXPECT_NEAR(FirstInRow(160, 60, BLUE_RGB) - 100, mx, 1);
            EXPECT_NEAR(FirstInColumn(250, 60, BLUE_RGB) - 100, my, 1);
            if (mx > 1) {
                EXPECT_EQ(ReadRGB(&BackBuffer, 0, 240), Colour16());
            }
        });
        EXPECT_EQ(frames, 12);
    }
}

TEST_P(StageEffects, AMosaicStartedByCommandAveragesItsCellsAndTheScreenIsWholeAfterIt)
{
    // モザイク from strength 4 to 5 in a tenth: six frames of 4 x 4 cells, six of 5 x 5; the
    // white line at x = 201 is spread over its cell.
    CommandScreenEffect(SCR_EFFECT_MOSAIC, { 1, 4, 5 }, EFFECT_RUN_NORMAL);
    int frames = RunScreenEffect([&](int frame) {
        SCOPED_TRACE(frame);
        int size = frame < 6 ? 4 : 5;
        int first = 200 / size * size;
        int mean = (0xFF + (size - 1) * 0x80) / size;
        for (int x = first; x < first + size; ++x) {
            DWORD pixel = ReadRGB(&BackBuffer, x, 40);
            for (int shift : { 0, 8, 16 }) EXPECT_NEAR((int)((pixel >> shift) & 0xFF), mean, 2);
        }
        EXPECT_EQ(ReadRGB(&BackBuffer, first + size, 40), GREY_RGB);
    });
    EXPECT_EQ(frames, 12);
    DrawStillFrame();
    DDFillRectRGB(&BackBuffer, 201, 20, 1, 41, Opaque(WHITE_RGB));
    m_lpScene->ScreenEffect(0);
    EXPECT_EQ(ReadRGB(&BackBuffer, 201, 40), WHITE_RGB);
    EXPECT_EQ(ReadRGB(&BackBuffer, 200, 40), GREY_RGB);
}

// Every kind, started as the screen-effect command starts it, runs its frames on this renderer
// (its time, a tenth, makes at least 6) and ends, the screen changed on the way.
TEST_P(StageEffects, EveryKindRunsItsFramesAndEnds)
{
    struct Case {
        const char*                name;
        int                        kind;
        std::initializer_list<int> params;
    } cases[] = {
        { "move", 1, { 1, 0, 0, 40, 20 } },   { "shake across", 2, { 1, 8, 2 } },    { "shake up and down", 3, { 1, 8, 2 } },
        { "split across", 4, { 1, 0, 64, 4 } }, { "split down", 5, { 1, 0, 64, 4 } }, { "wave across", 6, { 1, 0, 10, 3, 1 } },
        { "wave down", 7, { 1, 0, 10, 3, 1 } }, { "blink", 8, { 1, 1 } },            { "rotation", 9, { 1, 0, 90 } },
        { "circle", 10, { 1, 800, 0, 1 } },   { "zoom", 11, { 1, 640, 1280 } },      { "lens", 12, { 1, 0, 100 } },
        { "mosaic", 13, { 1, 1, 16 } },
    };
    DrawStillFrame();
    std::vector<DWORD> still = Shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartScreenEffect(c.kind, c.params);
        int frames = 0;
        bool changed = false;
        while (m_lpScene->m_cScreenEffect.nNumber && frames < 100) {
            DDSetVirBackBuffer(TRUE);
            DrawStillFrame();
            m_lpScene->ScreenEffect(0);
            if (!changed) changed = Shown() != still;
            ++frames;
        }
        EXPECT_EQ(m_lpScene->m_cScreenEffect.nNumber, 0) << "still running after " << frames << " frames";
        EXPECT_GE(frames, 6);
        EXPECT_LE(frames, 13);
        EXPECT_TRUE(changed);
    }
}

namespace {
const int SCREEN_W = 640, SCREEN_H = 480;
const double PI = 3.14159265358979323846;

// The whole screen, 0xRRGGBB, read through one lock.
std::vector<DWORD> WholeScreen()
{
    DDSetVirBackBuffer(FALSE);
    std::vector<DWORD> pixels;
    cSurfaceLock lock;
    if (!lock.Lock(&BackBuffer)) return pixels;
    PixelSurface screen = PixelSurfaceOf(lock);
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) pixels.push_back(*screen.P32(x, y) & 0xFFFFFF);
    return pixels;
}

// Where a pixel of the effect's picture comes from in the screen: false where the screen is
// uncovered (colour 16 shows).
typedef std::function<bool(int x, int y, double& sx, double& sy)> SourceOf;

const DWORD UNSURE = 0xFFFFFFFF;

// The reference picture at a point: the screen's pixel its source falls on, or colour 16; UNSURE
// where the screen changes within a pixel of the source (a pixel of rounding is no fault).
DWORD Reference(const std::vector<DWORD>& still, const SourceOf& source, DWORD uncovered, int x, int y)
{
    double sx, sy;
    if (!source(x, y, sx, sy)) return uncovered;
    int ix = (int)std::floor(sx + 0.5), iy = (int)std::floor(sy + 0.5);
    auto at = [&](int u, int v) {
        return u < 0 || u >= SCREEN_W || v < 0 || v >= SCREEN_H ? uncovered : still[(size_t)v * SCREEN_W + u];
    };
    DWORD p = at(ix, iy);
    if (at(ix - 1, iy) != p || at(ix + 1, iy) != p || at(ix, iy - 1) != p || at(ix, iy + 1) != p) return UNSURE;
    return p;
}

bool Close(DWORD a, DWORD b)
{
    for (int shift : { 0, 8, 16 })
        if (std::abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF)) > 3) return false;
    return true;
}
} // namespace

// Each kind draws its own picture of the screen: at a value of its run, the picture shown is the
// screen moved, shaken, split, bent, rotated, cut to a circle, enlarged, seen through the lens or
// made into blocks as a reference drawn pixel by pixel from the plain screen says. Points where
// the reference changes within 2 pixels, or its source within one, are not compared.
TEST_P(StageEffects, EveryKindDrawsItsOwnPictureOfTheScreen)
{
    // The still frame with white bars down and black bars across, for the bending kinds to bend.
    auto drawFrame = [&] {
        DrawStillFrame();
        for (int x = 24; x < SCREEN_W; x += 48) DDFillRectRGB(&BackBuffer, x, 0, 4, SCREEN_H, Opaque(WHITE_RGB));
        for (int y = 40; y < SCREEN_H; y += 48) DDFillRectRGB(&BackBuffer, 0, y, SCREEN_W, 4, Opaque(BLACK_RGB));
    };
    DDSetVirBackBuffer(TRUE);
    drawFrame();
    DDSetVirBackBuffer(FALSE);
    const std::vector<DWORD> still = WholeScreen();
    ASSERT_EQ(still.size(), (size_t)SCREEN_W * SCREEN_H);
    auto shifted = [](int ox, int oy) -> SourceOf {
        return [=](int x, int y, double& sx, double& sy) { sx = x - ox; sy = y - oy; return true; };
    };
    // Strips of the size, alternately shifted by +shift and -shift across them.
    auto split = [](bool columns, int strip, int shift) -> SourceOf {
        return [=](int x, int y, double& sx, double& sy) {
            int along = columns ? x : y;
            int o = (along / strip) % 2 ? -shift : shift;
            sx = columns ? x : x - o;
            sy = columns ? y - o : y;
            return true;
        };
    };
    // Rows (or columns) displaced by a sine of 3 waves over the screen, amplitude 10, phase 0.
    auto wave = [](bool columns) -> SourceOf {
        return [=](int x, int y, double& sx, double& sy) {
            int i = columns ? x : y, size = columns ? SCREEN_W : SCREEN_H;
            int d = (int)(10 * std::sin(3 * ((i + 1) * 360.0 / size) * PI / 180));
            sx = columns ? x : x - d;
            sy = columns ? y - d : y;
            return true;
        };
    };
    struct Case {
        const char*                          name;
        int                                  kind;
        std::initializer_list<int>           params;
        double                               value;
        std::function<void(cEffectState&)>   state;
        SourceOf                             source;     // null: the mosaic's cells of 10
    } cases[] = {
        { "move", 1, { 10, 0, 0, 40, 20 }, 0, [](cEffectState& s) { s.nInt1 = 30; s.nInt2 = 12; }, shifted(30, 12) },
        { "shake across", 2, { 10, 8, 2 }, 0, [](cEffectState& s) { s.dValue2 = 6; }, shifted(6, 0) },
        { "shake up and down", 3, { 10, 8, 2 }, 0, [](cEffectState& s) { s.dValue2 = 6; }, shifted(0, 6) },
        { "split across", 4, { 10, 0, 64, 4 }, 20, nullptr, split(false, 120, 20) },
        { "split down", 5, { 10, 0, 64, 4 }, 20, nullptr, split(true, 160, 20) },
        { "wave across", 6, { 10, 0, 10, 3, 1 }, 10, [](cEffectState& s) { s.nInt1 = 0; }, wave(false) },
        { "wave down", 7, { 10, 0, 10, 3, 1 }, 10, [](cEffectState& s) { s.nInt1 = 0; }, wave(true) },
        { "blink, hidden", 8, { 10, 1 }, 0, [](cEffectState& s) { s.nInt1 = 0; s.nInt2 = 0; },
          [](int, int, double&, double&) { return false; } },
        { "rotation by 30 degrees", 9, { 10, 0, 90 }, 30, nullptr,
          [](int x, int y, double& sx, double& sy) {
              double a = 30 * PI / 180, dx = x - 320, dy = y - 240;
              sx = 320 + dx * std::cos(a) + dy * std::sin(a);
              sy = 240 - dx * std::sin(a) + dy * std::cos(a);
              return true;
          } },
        { "circle of 150", 10, { 10, 800, 0, 1 }, 150, nullptr,
          [](int x, int y, double& sx, double& sy) {
              sx = x;
              sy = y;
              return (x - 320) * (x - 320) + (y - 240) * (y - 240) < 150 * 150;
          } },
        { "zoom to twice", 11, { 10, 640, 1280 }, 1280, nullptr,
          [](int x, int y, double& sx, double& sy) { sx = 160 + (x + 0.5) / 2 - 0.5; sy = 120 + (y + 0.5) / 2 - 0.5; return true; } },
        { "lens of depth 100", 12, { 10, 0, 100 }, 100, nullptr,
          [](int x, int y, double& sx, double& sy) {
              // A sphere over the whole screen round its centre: the middle magnified most.
              int r = (int)(std::sqrt(2.0) * 320), depth = 100;
              double R = (int)std::sqrt((double)depth * depth + (double)r * r);
              double dx = x - 320, dy = y - 240, z = std::sqrt(R * R - dx * dx - dy * dy);
              sx = 320 + dx * depth / z;
              sy = 240 + dy * depth / z;
              return true;
          } },
        { "mosaic of 10", 13, { 10, 1, 16 }, 10, nullptr, nullptr },
    };
    const DWORD uncovered = Colour16();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartScreenEffect(c.kind, c.params, c.value);
        if (c.state) c.state(m_lpScene->m_cScreenEffect);
        DDSetVirBackBuffer(TRUE);
        drawFrame();
        m_lpScene->ScreenEffect(1);
        std::vector<DWORD> shown = WholeScreen();
        ASSERT_EQ(shown.size(), still.size());
        auto expected = [&](int x, int y) {
            if (c.source) return Reference(still, c.source, uncovered, x, y);
            // The mean of the cell of 10 x 10 it lies in.
            int x0 = x / 10 * 10, y0 = y / 10 * 10, n = 0;
            int sum[3] = {};
            for (int v = y0; v < std::min(y0 + 10, SCREEN_H); ++v)
                for (int u = x0; u < std::min(x0 + 10, SCREEN_W); ++u, ++n)
                    for (int k = 0; k < 3; ++k) sum[k] += (still[(size_t)v * SCREEN_W + u] >> (8 * k)) & 0xFF;
            return (DWORD)(sum[0] / n | (sum[1] / n) << 8 | (sum[2] / n) << 16);
        };
        int compared = 0, wrong = 0, changed = 0;
        for (int y = 3; y < SCREEN_H - 3; y += 7) {
            for (int x = 3; x < SCREEN_W - 3; x += 7) {
                DWORD e = expected(x, y);
                if (e == UNSURE || e != expected(x - 2, y) || e != expected(x + 2, y) || e != expected(x, y - 2) ||
                    e != expected(x, y + 2))
                    continue;
                ++compared;
                changed += e != still[(size_t)y * SCREEN_W + x];
                if (!Close(shown[(size_t)y * SCREEN_W + x], e)) {
                    if (wrong < 5)
                        ADD_FAILURE() << "at (" << x << ", " << y << ") shown " << std::hex << shown[(size_t)y * SCREEN_W + x]
                                      << ", expected " << e;
                    ++wrong;
                }
            }
        }
        EXPECT_GT(compared, 1500);
        EXPECT_GT(changed, 20);                  // the reference is a picture of its own
        EXPECT_EQ(wrong, 0) << "of " << compared;
        m_lpScene->m_cScreenEffect.Reset();
        DDSetVirBackBuffer(FALSE);
    }
}

// What the stage draws after its screen effect (the status window, the time) lies over the
// effect's picture, which stays as it was around it.
TEST_P(StageEffects, WhatIsDrawnAfterAScreenEffectLiesOverItsPicture)
{
    const EffectAt cases[] = {
        { "move", 1, { 10, 0, 0, 40, 20 }, 0 },       { "shake up and down", 3, { 10, 8, 2 }, 0 },
        { "wave across", 6, { 10, 0, 10, 3, 1 }, 10 }, { "blink", 8, { 10, 1 }, 0 },
        { "rotation", 9, { 10, 0, 90 }, 30 },          { "circle", 10, { 10, 800, 0, 1 }, 150 },
        { "zoom", 11, { 10, 640, 1280 }, 1280 },       { "lens", 12, { 10, 0, 100 }, 100 },
        { "mosaic", 13, { 10, 1, 16 }, 10 },
    };
    const int left = 560, top = 420, size = 40;
    for (const EffectAt& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DWORD> shown[2];
        for (int over = 0; over < 2; ++over) {
            StartScreenEffect(c.kind, c.params, c.value);
            DDSetVirBackBuffer(TRUE);
            DrawStillFrame();
            m_lpScene->ScreenEffect(1);
            if (over) DDFillRectRGB(&BackBuffer, left, top, size, size, Opaque(WHITE_RGB));
            shown[over] = WholeScreen();
            m_lpScene->m_cScreenEffect.Reset();
        }
        ASSERT_EQ(shown[0].size(), (size_t)SCREEN_W * SCREEN_H);
        ASSERT_EQ(shown[1].size(), shown[0].size());
        int wrong = 0;
        for (int y = 0; y < SCREEN_H; ++y) {
            for (int x = 0; x < SCREEN_W; ++x) {
                bool inside = x >= left && x < left + size && y >= top && y < top + size;
                size_t i = (size_t)y * SCREEN_W + x;
                wrong += shown[1][i] != (inside ? WHITE_RGB : shown[0][i]);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_P(StageEffects, TheScreenColourLiesOverAScreenEffectAsOverThePlainScreen)
{
    const int colour[8] = { 255, 0, 0, 50, 0, 0, 0, 0 };     // red at half strength, at once
    DrawStillFrame();
    m_lpScene->SetScreenColor(colour);
    m_lpScene->DrawScreenColor(1);
    std::vector<DWORD> tinted = Shown();
    if (GetParam() == Renderer::DirectDraw) {
        // Without a palette to blend, the change ends at once and the picture stays.
        EXPECT_EQ(m_lpScene->m_cScreenColor.bActive, 0);
        EXPECT_EQ(ReadRGB(&BackBuffer, 8, 8), GREY_RGB);
        return;
    }
    // Grey under red at alpha 128: 255 x 128 / 255 + 128 x 127 / 255 in red, 128 x 127 / 255 in the others.
    DWORD pixel = ReadRGB(&BackBuffer, 8, 8);
    EXPECT_NEAR((int)(pixel >> 16), 191, 2);
    EXPECT_NEAR((int)((pixel >> 8) & 0xFF), 64, 2);
    EXPECT_NEAR((int)(pixel & 0xFF), 64, 2);
    StartScreenEffect(1, { 10, 0, 0, 0, 0 }, 0);
    DDSetVirBackBuffer(TRUE);
    DrawStillFrame();
    m_lpScene->ScreenEffect(1);
    m_lpScene->DrawScreenColor(1);
    EXPECT_EQ(Shown(), tinted);
}

// The status window's number over its gauge (the small font) and the footer's hint (the system
// font) in the game's own fonts, each renderer with the glyph caches it starts with: every pixel
// they change takes the font's colour. Direct3D drew the digits as grey marks and the hint half
// translucent.
TEST_P(StageEffects, TheStatusWindowsNumberAndTheFootersHintAreSolidInTheFontsColour)
{
    FONTPARAM params[GAME_FONT_COUNT];
    std::copy(g_FontParams, g_FontParams + GAME_FONT_COUNT, params);
    for (FONTPARAM& p : params)
        if (p.bCache == 2) p.bCache = GetParam() == Renderer::Direct3D ? 0 : 1;     // System.ini's defaults
    ASSERT_EQ(CreateFonts(g_Fonts, params, GAME_FONT_COUNT), 1);
    const cVector<cEdSysStatusItem> savedItems = g_System.m_StatusItems;
    const std::string savedHint = g_System.m_strTerms.At(25);
    const int savedWindow = g_PlayingStage.m_bStatusWindow, savedTestPlay = g_bTestPlay, savedSingle = g_bSingleStageTest;
    for (cEdSysStatusItem& item : g_System.m_StatusItems) item.m_bShow = 0;
    cEdSysStatusItem& hp = g_System.m_StatusItems[2];
    hp.m_bShow = 1;
    hp.m_bSymbol = 0;
    hp.m_strLabel = "HP";
    hp.m_bNumber = 1;
    g_PlayingStage.m_bStatusWindow = 1;
    g_System.m_strTerms.At(25) = "Spaceキーでポーズ";
    g_bTestPlay = 1;
    g_bSingleStageTest = 0;
    m_lpScene->Draw(1, 0, 0, cStageScene::FOOTER_SHOWN);
    const std::vector<DWORD> screen = WholeScreen();
    ASSERT_EQ(screen.size(), (size_t)SCREEN_W * SCREEN_H);
    const PALETTEENTRY& pe = g_Palette[params[FONT_SMALL].nColor];
    const DWORD ink = ((DWORD)pe.peRed << 16) | (pe.peGreen << 8) | pe.peBlue;
    const DWORD background = screen[(size_t)200 * SCREEN_W + 5];
    struct Text {
        const char* name;
        int         x, y, w, h;
        int         nFewest;            // pixels of ink a readable text has at least
    } texts[] = {
        { "the HP number 0 over its gauge", 310, 6, 50, 10, 8 },     // the only item: gauge at (638 - 82) / 2 + 32
        { "the footer's hint", 0, 456, SCREEN_W, 16, 100 },
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        int inked = 0, other = 0;
        for (int y = t.y; y < t.y + t.h; ++y)
            for (int x = t.x; x < t.x + t.w; ++x) {
                DWORD p = screen[(size_t)y * SCREEN_W + x];
                inked += p == ink;
                other += p != ink && p != background;
            }
        EXPECT_GE(inked, t.nFewest);
        EXPECT_EQ(other, 0) << "pixels neither the font's colour nor the background";
    }
    g_System.m_StatusItems = savedItems;
    g_System.m_strTerms.At(25) = savedHint;
    g_PlayingStage.m_bStatusWindow = savedWindow;
    g_bTestPlay = savedTestPlay;
    g_bSingleStageTest = savedSingle;
    for (Font& font : g_Fonts) ReleaseFont(&font);
}

// 画面の色 with 元に戻す: the colour lying over the screen fades away over the time given, and
// then the change is over; while no colour lies over the screen, a return changes nothing.
TEST_P(StageEffects, AReturningScreenColourFadesBackToThePlainScreen)
{
    cScreenColor& state = m_lpScene->m_cScreenColor;
    const int back[8] = { 0, 0, 0, 0, 1, 2, 0, 0 };        // back over 2 tenths: 12 frames
    m_lpScene->SetScreenColor(back);
    EXPECT_EQ(state.bActive, 0) << "nothing to return from";
    if (GetParam() == Renderer::DirectDraw) return;         // no palette to blend: no colour lies over it
    const int red[8] = { 255, 0, 0, 50, 0, 0, 0, 0 };       // red at half strength, at once
    DrawStillFrame();
    m_lpScene->SetScreenColor(red);
    m_lpScene->DrawScreenColor(0);
    EXPECT_NEAR((int)(ReadRGB(&BackBuffer, 8, 8) >> 16), 191, 2);
    m_lpScene->SetScreenColor(back);
    std::vector<int> reds;
    for (int frame = 0; frame <= 12; ++frame) {
        ASSERT_TRUE(state.bActive) << frame;
        DrawStillFrame();
        m_lpScene->DrawScreenColor(0);
        reds.push_back((int)(ReadRGB(&BackBuffer, 8, 8) >> 16));
    }
    EXPECT_NEAR(reds.front(), 191, 2) << "it starts from the colour shown";
    EXPECT_NEAR(reds[6], 160, 3) << "halfway";
    EXPECT_EQ(reds.back(), 0x80) << "the plain grey";
    EXPECT_TRUE(std::is_sorted(reds.rbegin(), reds.rend()));
    EXPECT_EQ(state.bActive, 0);
}

// A stage's background pictures name the background slots; one larger than the screen is kept in
// system memory under DirectDraw (Direct3D makes its own textures), a smaller one in video memory.
TEST_P(StageEffects, ABackgroundPictureLargerThanTheScreenLiesInSystemMemoryUnderDirectDraw)
{
    ASSERT_TRUE(WriteBitmap24("wide.bmp", 700, 100, [](int, int) { return BLUE_RGB; }));
    ASSERT_TRUE(WriteBitmap24("tall.bmp", 100, 481, [](int, int) { return BLUE_RGB; }));
    ASSERT_TRUE(WriteBitmap24("screen.bmp", 640, 480, [](int, int) { return BLUE_RGB; }));
    std::vector<DDBITMAPDATA> saved(g_SystemBitmapTable + SYSBMP_BACKGROUND1,
                                    g_SystemBitmapTable + SYSBMP_BACKGROUND1 + BACKGROUND_SLOTS);
    struct Case {
        const char* picture;
        int         bColour;
        const char* name;           // the slot's file name
        int         bLarge;         // larger than the screen
    } cases[] = {
        { "wide.bmp", 0, "wide.bmp", 1 },    { "tall.bmp", 0, "tall.bmp", 1 },  { "screen.bmp", 0, "screen.bmp", 0 },
        { "wide.bmp", 1, "", 0 },            { "", 0, "", 0 },
    };
    cVector<cEdBgLayer> layers;
    for (const Case& c : cases) {
        cEdBgLayer layer;
        layer.m_strPicture = c.picture;
        layer.m_bUseColor = c.bColour;
        layers.push_back(layer);
    }
    // A slot left in system memory by an earlier stage's picture.
    for (int i = 0; i < BACKGROUND_SLOTS; ++i) g_SystemBitmapTable[SYSBMP_BACKGROUND1 + i].bSystemMemory = 1;
    NameBackgroundSlots(layers);
    bool directDraw = GetParam() == Renderer::DirectDraw;
    for (int i = 0; i < BACKGROUND_SLOTS; ++i) {
        SCOPED_TRACE(i);
        const DDBITMAPDATA& entry = g_SystemBitmapTable[SYSBMP_BACKGROUND1 + i];
        size_t n = sizeof(cases) / sizeof(cases[0]);
        EXPECT_STREQ(entry.szFileName, i < (int)n ? cases[i].name : "");
        EXPECT_EQ((int)entry.bSystemMemory, i < (int)n && directDraw ? cases[i].bLarge : 0);
    }
    std::copy(saved.begin(), saved.end(), g_SystemBitmapTable + SYSBMP_BACKGROUND1);
}

// Background layers that scroll by themselves, tiled over the screen: each point shows the pixel
// of the frontmost layer that is not transparent there, also where a layer in front covers whole
// rows of the screen (what it covers need not be drawn) and where its rows wrap.
TEST_P(StageEffects, EachPointOfTheBackgroundShowsItsFrontmostLayerThatIsNotTransparentThere)
{
    struct Picture {
        const char* name;
        int         w, h, offX, offY;
        std::function<bool(int x, int y)> opaque;
        DWORD       red;
    } pictures[] = {
        { "sky.bmp", 96, 80, 13, 33, [](int, int) { return true; }, 0x10 },
        { "hills.bmp", 160, 200, 70, 123, [](int x, int y) { return y >= 90 && !(y >= 150 && y < 160 && x % 2); }, 0x80 },
        { "band.bmp", 50, 150, 5, 7, [](int, int y) { return y >= 40 && y < 100; }, 0xC0 },
    };
    auto colour = [](const Picture& p, int x, int y) {
        return p.opaque(x, y) ? p.red << 16 | (DWORD)(x % 256) << 8 | (DWORD)y : KEY_RGB;
    };
    std::vector<DDBITMAPDATA> saved(g_SystemBitmapTable + SYSBMP_BACKGROUND1,
                                    g_SystemBitmapTable + SYSBMP_BACKGROUND1 + BACKGROUND_SLOTS);
    cVector<cEdBgLayer> layers;
    m_lpScene->m_vBgOffsetX.Reset(3);
    m_lpScene->m_vBgOffsetY.Reset(3);
    for (int i = 0; i < 3; ++i) {
        const Picture& p = pictures[i];
        ASSERT_TRUE(WriteBitmap24(p.name, p.w, p.h, [&](int x, int y) { return colour(p, x, y); }));
        cEdBgLayer layer;
        layer.m_strPicture = p.name;
        layer.m_bAutoX = layer.m_bAutoY = 1;
        layers.push_back(layer);
        m_lpScene->m_vBgOffsetX.At(i) = p.offX;
        m_lpScene->m_vBgOffsetY.At(i) = p.offY;
    }
    g_PlayingStage.m_vBgLayer = layers;
    NameBackgroundSlots(layers);
    const int slots[] = { SYSBMP_BACKGROUND1, SYSBMP_BACKGROUND1 + 1, SYSBMP_BACKGROUND1 + 2 };
    ASSERT_TRUE(DDCreateTableSurfaces(g_SystemSurfaces, slots, 3));
    m_lpScene->m_ScrollX.m_dPos = m_lpScene->m_ScrollY.m_dPos = 320;     // a layer then starts at its offset
    DDSetVirBackBuffer(TRUE);
    DDClearRGB(&BackBuffer, Opaque(GREEN_RGB));
    m_lpScene->DrawBackgrounds(&BackBuffer, 0);
    DDSetVirBackBuffer(FALSE);
    int wrong = 0;
    {
        cSurfaceLock lock;
        ASSERT_TRUE(lock.Lock(&BackBuffer));
        PixelSurface screen = PixelSurfaceOf(lock);
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                DWORD expected = KEY_RGB;
                for (int i = 2; i >= 0 && expected == KEY_RGB; --i) {
                    const Picture& p = pictures[i];
                    expected = colour(p, (x + p.offX) % p.w, (y + p.offY) % p.h);
                }
                DWORD shown = *screen.P32(x, y) & 0xFFFFFF;
                if (shown != expected && wrong++ == 0)
                    ADD_FAILURE() << "first at (" << x << ", " << y << "): " << std::hex << shown << " where " << expected;
            }
    }
    EXPECT_EQ(wrong, 0);
    for (int slot : slots) DDReleaseSurface(&g_SystemSurfaces[slot]);
    std::copy(saved.begin(), saved.end(), g_SystemBitmapTable + SYSBMP_BACKGROUND1);
}

INSTANTIATE_TEST_SUITE_P(Renderers, StageEffects, ::testing::Values(Renderer::Direct3D, Renderer::DirectDraw),
                         [](const auto& info) { return RendererName(info.param); });
