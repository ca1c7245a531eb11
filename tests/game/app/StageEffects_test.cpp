// The stage's screen-wide drawing on each renderer, in a display of its own: the screen effects
// that draw a copy of the screen and the screen colour over a screen effect.
#include "game/app/StageScene.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Effects.h"
#include "game/engine/PixelLoops.h"
#include "game/play/StageObjects.h"
#include "model/ProjectGlobals.h"
#include "tests/game/engine/EngineTestSupport.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace {

const int SCREEN_WORK_SLOT = 67;

class StageEffects : public ::testing::TestWithParam<Renderer> {
protected:
    void SetUp() override
    {
        m_lpDisplay.reset(new TestDisplay(GetParam()));
        ASSERT_TRUE(m_lpDisplay->Opened());
        ASSERT_TRUE(DDCreateSurface(&Work(), 640, 480, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
        ASSERT_TRUE(DDCreateSurface(&m_Sprite, 32, 32, 1, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, FALSE));
        PaintSurface(&m_Sprite, [](int, int) { return Opaque(RED_RGB); });
        m_vSavedEffects = g_Database.m_vScrEffect;
        m_lpScene.reset(new cStageScene);
    }
    void TearDown() override
    {
        m_lpScene.reset();
        g_Database.m_vScrEffect = m_vSavedEffects;
        PrepareEffectStates();
        DDReleaseSurface(&m_Sprite);
        DDReleaseSurface(&Work());
        m_lpDisplay.reset();
    }
    static DDSURFACEDATA& Work() { return g_SystemSurfaces[SCREEN_WORK_SLOT]; }

    // Starts a screen effect of the kind with the parameters p1 to p5 at the value given.
    void StartScreenEffect(int kind, std::initializer_list<int> params, double value)
    {
        cEdScrEffect record;
        record.m_nKind = kind;
        int i = 0;
        for (int p : params) record.m_nParam[i++] = p;
        g_Database.m_vScrEffect.Reset(2);
        g_Database.m_vScrEffect[1] = record;
        PrepareEffectStates();
        StartScrEffect(m_lpScene->m_cScreenEffect, 1, EFFECT_RUN_NORMAL, 0);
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

    std::unique_ptr<TestDisplay> m_lpDisplay;
    std::unique_ptr<cStageScene> m_lpScene;
    DDSURFACEDATA                m_Sprite = {};
    cVector<cEdScrEffect>        m_vSavedEffects;
};

} // namespace

TEST_P(StageEffects, KindsThatDrawACopyOfTheScreenShowAStillOneAsItWas)
{
    struct Case {
        const char*                name;
        int                        kind;
        std::initializer_list<int> params;
        double                     value;
    } cases[] = {
        { "move", 1, { 10, 0, 0, 0, 0 }, 0 },          { "shake across", 2, { 10, 8, 2 }, 0 },
        { "shake up and down", 3, { 10, 8, 2 }, 0 },   { "split across", 4, { 10, 0, 0, 4 }, 0 },
        { "split down", 5, { 10, 0, 0, 4 }, 0 },       { "wave across", 6, { 10, 0, 0, 3, 1 }, 0 },
        { "wave down", 7, { 10, 0, 0, 3, 1 }, 0 },     { "zoom", 11, { 10, 640, 640 }, 640 },
    };
    DDSetVirBackBuffer(TRUE);
    DrawStillFrame();
    std::vector<DWORD> still = Shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartScreenEffect(c.kind, c.params, c.value);
        DDSetVirBackBuffer(TRUE);
        DrawStillFrame();
        m_lpScene->ScreenEffect(1);
        EXPECT_EQ(Shown(), still);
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

INSTANTIATE_TEST_SUITE_P(Renderers, StageEffects, ::testing::Values(Renderer::Direct3D, Renderer::DirectDraw),
                         [](const auto& info) { return RendererName(info.param); });
