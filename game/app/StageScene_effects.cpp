// Screen-wide drawing of the stage: the screen colour change, the thirteen screen effects and the
// player's sight mask.
#include "game/app/StageScene.h"
#include "game/app/GameApp.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Draw.h"
#include "game/engine/Effects.h"
#include "game/engine/SurfaceLock.h"
#include "model/ProjectGlobals.h"
#include "core/Report.h"
#include <algorithm>
#include <cmath>

namespace {

const int SCREEN_WORK_SLOT = 67;        // a 640 x 480 work surface of the system table

DDSURFACEDATA& Work() { return g_SystemSurfaces[SCREEN_WORK_SLOT]; }

// What a screen-effect handler works with this frame.
struct EffectFrame {
    cStageScene&        scene;
    cEffectState&       state;
    const cEdEffectEntry& record;
    int                 bDrawOnly;

    int    P(int i) const               { return record.m_nParam[i]; }
    int    Time() const                 { return P(0) > 0 ? P(0) : 1; }      // a time of 0 from a file counts as 1
    double V() const                    { return state.dValue; }
    // Advances the value unless the frame is only drawn; 1 when the effect has ended.
    int Progress(double from, double to) const { return bDrawOnly ? 0 : state.Progress(from, to); }
};

// The player's centre on the screen.
POINT PlayerCentre()
{
    if (!g_lpCurrentStage || !g_lpCurrentStage->PlayerOrNull()) return POINT{ 320, 240 };
    const cPlayer& p = g_lpCurrentStage->Player();
    return POINT{ p.ScreenCentreX(), p.ScreenCentreY() };
}

// The screen as the stage drew it, for a kind that draws a changed copy of it, with the screen
// filled, ready for that copy. Under Direct3D the stage drew into VirBackBuffer: the copy is drawn
// from there straight into the device's back buffer, where the drawing after the effect then goes,
// so the screen is neither copied into the work surface nor copied again at the present.
// Otherwise the screen is copied into the work surface. Under DirectDraw the work surface's pixels
// are kept in system memory, where the copies of a frame are done by the processor (see
// DDMovePixelsToSystemMemory): a wave's strips from a work surface on the device were each a draw
// of their own.
DDSURFACEDATA* TakeScreen(bool fill = true)
{
    DDSURFACEDATA* lpScreen = DDTakeVirBackBuffer();
    if (!lpScreen) {
        lpScreen = &Work();
        DDMovePixelsToSystemMemory(lpScreen);
        DDBltFast(lpScreen, 0, 0, 640, 480, &BackBuffer, 0, 0, DDBLT_OPAQUE);
    }
    if (fill) DDFillRect(&BackBuffer, 0, 0, 640, 480, 16);
    return lpScreen;
}

int EffectNone(EffectFrame&)
{
    if ((lpDTCon != nullptr) && lpDTCon->bVirBackBuffer) DDSetVirBackBuffer(FALSE);
    return 0;
}

int EffectMove(EffectFrame& f)
{
    DDSURFACEDATA* lpScreen = TakeScreen();
    DDBltFast(&BackBuffer, f.state.nInt1, f.state.nInt2, 640, 480, lpScreen, 0, 0, DDBLT_OPAQUE);
    f.state.nInt1 = (int)((f.P(3) - f.P(1)) / (double)f.Time() * f.V() + f.P(1));
    f.state.nInt2 = (int)((f.P(4) - f.P(2)) / (double)f.Time() * f.V() + f.P(2));
    return f.Progress(0, f.Time());
}

int EffectShake(EffectFrame& f, bool vertical)
{
    DDSURFACEDATA* lpScreen = TakeScreen(false);
    int w = f.P(1), n = f.P(2);
    int o = (int)f.state.dValue2;
    // Only the strip the shaken screen leaves takes the fill.
    if (vertical) {
        DDFillRect(&BackBuffer, 0, o < 0 ? 480 + o : 0, 640, std::abs(o), 16);
        DDBltFast(&BackBuffer, 0, o, 640, 480, lpScreen, 0, 0, DDBLT_OPAQUE);
    } else {
        DDFillRect(&BackBuffer, o < 0 ? 640 + o : 0, 0, std::abs(o), 480, 16);
        DDBltFast(&BackBuffer, o, 0, 640, 480, lpScreen, 0, 0, DDBLT_OPAQUE);
    }
    if (!f.bDrawOnly) {
        double step = 4.0 * n * w / (f.Time() * 6.0);
        f.state.dValue2 += f.state.nInt1 ? -step : step;
        if (f.state.dValue2 >= w) f.state.nInt1 = 1;
        else if (f.state.dValue2 <= -w) f.state.nInt1 = 0;
    }
    return f.Progress(0, f.Time());
}
int EffectShakeX(EffectFrame& f) { return EffectShake(f, false); }
int EffectShakeY(EffectFrame& f) { return EffectShake(f, true); }

int EffectSplit(EffectFrame& f, bool vertical)
{
    DDSURFACEDATA* lpScreen = TakeScreen();
    int k = f.P(3) > 0 ? f.P(3) : 1;
    int strip = vertical ? (640 + k - 1) / k : (480 + k - 1) / k;
    DDSplit(&BackBuffer, 0, 0, 640, 480, strip, (int)f.V(), lpScreen, 0, 0, DDBLT_OPAQUE, vertical);
    return f.Progress(f.P(1), f.P(2));
}
int EffectSplitX(EffectFrame& f) { return EffectSplit(f, false); }
int EffectSplitY(EffectFrame& f) { return EffectSplit(f, true); }

int EffectWave(EffectFrame& f, bool vertical)
{
    DDSURFACEDATA* lpScreen = TakeScreen();
    DDWave(&BackBuffer, 0, 0, 640, 480, f.P(3), f.V(), f.state.nInt1, std::max(1, f.P(4)), lpScreen, 0, 0,
           DDBLT_OPAQUE, vertical);
    if (!f.bDrawOnly) f.state.nInt1 = (f.state.nInt1 + 1) % 360;
    return f.Progress(f.P(1), f.P(2));
}
int EffectWaveX(EffectFrame& f) { return EffectWave(f, false); }
int EffectWaveY(EffectFrame& f) { return EffectWave(f, true); }

int EffectBlink(EffectFrame& f)
{
    if (!f.state.nInt2) {
        f.scene.DrawBackgrounds(&BackBuffer, 0);
        f.scene.DrawBackgrounds(&BackBuffer, 1);
    }
    if (!f.bDrawOnly && ++f.state.nInt1 >= std::max(1, f.P(1))) {
        f.state.nInt1 = 0;
        f.state.nInt2 = !f.state.nInt2;
    }
    return f.Progress(0, f.Time());
}

int EffectRotate(EffectFrame& f)
{
    // Direct3D turns the copy as a quad; DirectDraw turns the screen's pixels from a copy in memory.
    if (lpDTCon) {
        DDSURFACEDATA* lpScreen = TakeScreen();
        DDRotate(&BackBuffer, 320, 240, 640, 480, 320, 240, (int)f.V(), lpScreen, 0, 0, 0);
    } else {
        DDScreenRotate((int)f.V(), 16);
    }
    return f.Progress(f.P(1), f.P(2));
}

int EffectCircle(EffectFrame& f)
{
    DDSURFACEDATA* lpScreen = TakeScreen();
    POINT c = PlayerCentre();
    DDCircle(&BackBuffer, c.x, c.y, std::max((int)c.x, 640 - (int)c.x), std::max((int)c.y, 480 - (int)c.y), (int)f.V(),
             std::max(1, f.P(3)), lpScreen, c.x, c.y, 0);
    return f.Progress(f.P(1), f.P(2));
}

int EffectZoom(EffectFrame& f)
{
    DDSURFACEDATA* lpScreen = TakeScreen();
    double a = f.V() / 640.0;
    if (a > 0) {
        if (a >= 1) {
            POINT c = PlayerCentre();
            int w = (int)(640 / a), h = (int)(480 / a);
            int x = std::min(std::max((int)c.x - w / 2, 0), 640 - w);
            int y = std::min(std::max((int)c.y - h / 2, 0), 480 - h);
            DDBlt(&BackBuffer, 0, 0, 640, 480, lpScreen, x, y, w, h, DDBLT_OPAQUE);
        } else {
            int w = (int)(640 * a), h = (int)(480 * a);
            DDBlt(&BackBuffer, (640 - w) / 2, (480 - h) / 2, w, h, lpScreen, 0, 0, 640, 480, DDBLT_OPAQUE);
        }
    }
    return f.Progress(f.P(1), f.P(2));
}

int EffectLens(EffectFrame& f)
{
    POINT c = PlayerCentre();
    c.x += f.P(3);
    c.y += f.P(4);
    int d = std::max(std::max((int)c.x, 640 - (int)c.x), std::max((int)c.y, 480 - (int)c.y));
    int r = (int)(std::sqrt(2.0) * d);
    // The lens reads the copy of the screen as it is: where it looks past the copy's edges the
    // screen keeps its fill.
    DDScreenLens(c.x, c.y, r, (int)f.V(), 16);
    return f.Progress(f.P(1), f.P(2));
}

int EffectMosaic(EffectFrame& f)
{
    DDScreenMosaic((int)f.V(), 16);
    return f.Progress(f.P(1), f.P(2));
}

typedef int (*ScreenEffectHandler)(EffectFrame& frame);
// The screen-effect kinds. A kind that draws the screen's copy draws it with the alpha operation
// off: the alpha the stage's drawing left in the screen texture is no transparency.
const struct ScreenEffectKind {
    ScreenEffectHandler lpHandler;
    bool                bDrawsCopy;
} ScreenEffectKinds[] = {
    { EffectNone, false },      // none
    { EffectMove, true },       // 移動
    { EffectShakeX, true },     // 振動（横）
    { EffectShakeY, true },     // 振動（縦）
    { EffectSplitX, true },     // 分割（横）
    { EffectSplitY, true },     // 分割（縦）
    { EffectWaveX, true },      // 波（横）
    { EffectWaveY, true },      // 波（縦）
    { EffectBlink, false },     // 点滅
    { EffectRotate, true },     // 回転
    { EffectCircle, true },     // 円
    { EffectZoom, true },       // 拡大
    { EffectLens, true },       // レンズ
    { EffectMosaic, true },     // モザイク
};
const int SCREEN_EFFECT_KIND_COUNT = 14;
static_assert(sizeof(ScreenEffectKinds) / sizeof(ScreenEffectKinds[0]) == SCREEN_EFFECT_KIND_COUNT,
              "one row per screen-effect kind");

const ScreenEffectKind& KindOf(int kind)
{
    return ScreenEffectKinds[kind >= 0 && kind < SCREEN_EFFECT_KIND_COUNT ? kind : 0];
}

} // namespace

void cStageScene::ScreenEffect(int bDrawOnly)
{
    if (!m_cScreenEffect.nNumber || !m_cScreenEffect.lpRecord) return;
    const cEdEffectEntry& record = *m_cScreenEffect.lpRecord;
    EffectFrame frame = { *this, m_cScreenEffect, record, bDrawOnly };
    const ScreenEffectKind& kind = KindOf(record.m_nKind);
    if (kind.bDrawsCopy) DDSetAlphaOp(D3DTOP_DISABLE);
    int bEnded = kind.lpHandler(frame);
    if (kind.bDrawsCopy) DDResetAlphaOp();
    if (!bEnded) return;
    m_cScreenEffect.nNumber = 0;
    DDSetVirBackBuffer(FALSE);
}

void cStageScene::DrawScreenColor(int bDrawOnly)
{
    cScreenColor& c = m_cScreenColor;
    if (!c.bActive) return;
    if (lpDDCon && g_Display.nBpp != 8) {
        c.bActive = 0;                  // a DirectDraw display of 16 or 32 bits has no palette to blend
        return;
    }
    double t = c.nFrame, d = c.nDuration, s = c.nStrength * 2.55;
    double share = d > 0 ? std::min(t / d, 1.0) : 1.0;
    bool done = t >= d;
    int opacity;
    BYTE r = c.cRed, g = c.cGreen, b = c.cBlue;
    bool end = false;
    if (c.bFlash) {
        opacity = done ? 255 : (int)(255 - (d > 0 ? share * s : s));
        if (done && !bDrawOnly) {
            c.nFrame = -1;
            if (++c.nRepeat >= c.nRepeats) end = true;
        }
    } else if (c.bReturn) {
        opacity = d > 0 ? (int)(share * (255 - c.nPrevOpacity) + c.nPrevOpacity) : 255;
        r = c.cPrevRed;
        g = c.cPrevGreen;
        b = c.cPrevBlue;
        end = done;
    } else {
        opacity = (int)(255 - (d > 0 ? share * s : s));
        end = done && c.nStrength == 0;
    }
    c.nOpacity = opacity;
    if (lpDTCon) {
        if (opacity < 255) DDTintScreen(&Work(), opacity, r, g, b);
    } else if (!bDrawOnly) {
        DDBlendPalette(g_Palette, 0, 255, opacity, r, g, b, g_BasePalette);
        if (end && c.bFlash) memcpy(g_Palette, g_BasePalette, sizeof(g_Palette));
        if (g_lpDDPalette) g_lpDDPalette->SetEntries(0, 0, 256, g_Palette);
    }
    if (end) c.bActive = 0;
    if (!bDrawOnly) ++c.nFrame;
}

void cStageScene::MakeSightMask(DDSURFACEDATA* lpMask, DDSURFACEDATA* lpCircle)
{
    DDReleaseSurface(lpMask);
    DDReleaseSurface(lpCircle);
    cPlayer* lpPlayer = PlayerOrNull();
    if (!lpPlayer) return;
    const cPlayer& player = *lpPlayer;
    // Beyond this radius the opening covers the whole view: the mask stays at a size every
    // renderer can make.
    int r = std::min(player.m_nSightRange, 800);
    if (!DDCreateSurface(lpMask, 1280 + 2 * r, 960 + 2 * r, 1, 0, 0, nullptr, FALSE)) {
        OutOfMemory();
        return;
    }
    DDFillRect(lpMask, 0, 0, lpMask->nWidth, lpMask->nHeight, 16);
    if (r == 0) return;
    int shape = player.m_Def.m_nSight;
    if (shape == 1 || shape == 2) {
        if (!DDCreateSurface(lpCircle, 2 * r, 2 * r, 1, 0, 0, nullptr, FALSE)) {
            OutOfMemory();
            return;
        }
        if (lpDTCon) DDClearRGB(lpCircle, lpDTCon->dwTransmit);
        else DDClear(lpCircle, 0);
        DDCircle(lpMask, lpMask->nWidth / 2, lpMask->nHeight / 2, lpMask->nWidth, lpMask->nHeight, r, 1, lpCircle, r, r, 0);
    } else {
        DDFillRect(lpMask, lpMask->nWidth / 2 - r, lpMask->nHeight / 2 - r, 2 * r, 2 * r, 0);
    }
}
