// Character drawing: a living character through the renderer of its character effect (the plain
// copy without one), a dead one through its death effect, the mark and the HP and SP gauges. An
// enlarged character is first rendered at its screen size into a work surface for most effects.
// Drawing reads the effect's state as it is; the frame's end advances it (AdvanceCharaEffect).
#include "game/play/CharaDrawing.h"
#include "game/play/SpriteSource.h"
#include "game/play/StagePlay.h"
#include "game/data/GameGlobals.h"
#include "game/data/MenuText.h"
#include "game/engine/Draw.h"
#include "game/engine/Effects.h"
#include "game/engine/SurfaceLock.h"
#include "model/ProjectGlobals.h"
#include <algorithm>
#include <cmath>

namespace {
const double SQRT2 = 1.41421356237309505;

// Effect kinds of the character effects.
enum CharaEffectKind {
    CE_NONE, CE_BURST, CE_SPLIT_H, CE_SPLIT_V, CE_WAVE_H, CE_WAVE_V, CE_BLINK, CE_ROTATE_A, CE_ROTATE_B, CE_ROTATE_DEPTH,
    CE_CIRCLE, CE_ENLARGE, CE_LENS, CE_COLOR_CHANGE, CE_TRANSLUCENT, CE_MOSAIC, CE_BLUR, CHARA_EFFECT_KIND_COUNT
};

DDSURFACEDATA* Sys(int slot) { return &g_SystemSurfaces[slot >= 0 && slot < SYSTEM_BITMAP_COUNT ? slot : 0]; }
bool Direct3D() { return lpDTCon != nullptr; }

// What a renderer draws with: the character's place and size on the screen, its sprite source,
// the effect's record and state.
struct cCharaFrame {
    cChara&               c;
    DDSURFACEDATA*        dst;
    SpriteSource          src;
    int                   x, y, w, h, bw, bh, n, s;
    bool                  enlarged;
    const cEdEffectEntry& rec;
    cEffectState&         st;

    int    P(int i) const               { return rec.m_nParam[i]; }
    double V() const                    { return st.dValue; }
    int    TV() const                   { return (int)V(); }
    DDBLEND Pair() const                { return DDBLEND{ src.dwDrawColor, src.dwColorOp }; }
};

// The draw colour (Direct3D's invincible flash) around a drawing straight from the sheets.
struct cColourScope {
    bool on;
    explicit cColourScope(const cCharaFrame& f) : on(f.src.bDrawColor != 0 && !f.enlarged)
    {
        if (!on) return;
        DDSetDrawColor(f.src.dwDrawColor);
        DDSetColorOp(f.src.dwColorOp);
    }
    ~cColourScope()
    {
        if (!on) return;
        DDResetDrawColor();
        DDResetColorOp();
    }
};

void CopyCharaToWork(const cCharaFrame& f, DDSURFACEDATA* lpWork)
{
    if (Direct3D())
        DDBltBlend(lpWork, 0, 0, f.w, f.h, f.src.lpImage, f.src.nSourceX, f.src.nSourceY, f.w, f.h, DDBLT_OPAQUE, f.Pair());
    else DDBltFast(lpWork, 0, 0, f.w, f.h, f.src.lpImage, f.src.nSourceX, f.src.nSourceY, DDBLT_OPAQUE);
}

// The frame of an enlarged character stretched to its screen size at (0, 0) of a work surface
// (every effect that works on a copy takes the sheet itself when the character is not enlarged).
void PrerenderChara(const cCharaFrame& f, DDSURFACEDATA* lpWork)
{
    int sw = f.s * f.bw, sh = f.s * f.bh;
    if (f.src.bDrawColor)
        DDBltBlend(lpWork, 0, 0, f.w, f.h, f.src.lpStretch, f.src.nSourceX, f.src.nSourceY, sw, sh, DDBLT_OPAQUE, f.Pair());
    else DDBlt(lpWork, 0, 0, f.w, f.h, f.src.lpStretch, f.src.nSourceX, f.src.nSourceY, sw, sh, DDBLT_OPAQUE);
}

// The source of an effect: the pre-rendered copy in a work surface for an enlarged character,
// else the given sheet at the frame's position.
struct cSource {
    DDSURFACEDATA* lpSurface;
    int x, y;
};
cSource SourceFor(const cCharaFrame& f, DDSURFACEDATA* lpSheet, int workSlot)
{
    if (!f.enlarged) return { lpSheet, f.src.nSourceX, f.src.nSourceY };
    PrerenderChara(f, Sys(workSlot));
    return { Sys(workSlot), 0, 0 };
}

void DrawPlain(cCharaFrame& f)
{
    const SpriteSource& s = f.src;
    if (f.enlarged) {
        int sw = f.s * f.bw, sh = f.s * f.bh;
        if (s.bDrawColor) DDBltBlend(f.dst, f.x, f.y, f.w, f.h, s.lpStretch, s.nSourceX, s.nSourceY, sw, sh, DDBLT_KEYED, f.Pair());
        else DDBlt(f.dst, f.x, f.y, f.w, f.h, s.lpStretch, s.nSourceX, s.nSourceY, sw, sh, DDBLT_KEYED);
    } else if (s.bDrawColor) {
        DDBltFastBlend(f.dst, f.x, f.y, f.w, f.h, s.lpImage, s.nSourceX, s.nSourceY, DDBLT_KEYED, f.Pair());
    } else {
        DDBltFast(f.dst, f.x, f.y, f.w, f.h, s.lpImage, s.nSourceX, s.nSourceY, DDBLT_KEYED);
    }
}

void DrawBurst(cCharaFrame& f)
{
    cColourScope colour(f);
    cSource src = SourceFor(f, f.src.lpImage, g_WorkSurfaces.nWorkA);
    DDBurst(f.dst, f.x, f.y, f.w, f.h, src.lpSurface, src.x, src.y, f.enlarged ? (int)(f.n * f.V()) : f.TV(), DDBLT_KEYED);
}

void DrawSplit(cCharaFrame& f)
{
    cColourScope colour(f);
    int parts = f.P(3) > 0 ? f.P(3) : 1;
    int strip = (f.h + parts - 1) / parts;
    cSource src = SourceFor(f, f.src.lpImage, g_WorkSurfaces.nWorkA);
    int shift = f.enlarged ? (int)(f.n * f.V()) : f.TV();
    DDSplit(f.dst, f.x, f.y, f.w, f.h, strip, shift, src.lpSurface, src.x, src.y, DDBLT_KEYED,
            f.st.Kind() == CE_SPLIT_V);
}

void DrawWave(cCharaFrame& f)
{
    cColourScope colour(f);
    cSource src = SourceFor(f, f.src.lpImage, g_WorkSurfaces.nWorkA);
    double amplitude = f.enlarged ? f.n * f.V() : f.V();
    int roughness = f.enlarged ? f.n * f.P(4) : f.P(4);
    // Waves always draw onto the back buffer.
    DDWave(&BackBuffer, f.x, f.y, f.w, f.h, f.P(3), amplitude, f.st.nInt1, roughness, src.lpSurface, src.x, src.y,
           DDBLT_KEYED, f.st.Kind() == CE_WAVE_V);
}

void DrawBlink(cCharaFrame& f)
{
    if (f.st.nInt2 == 1) DrawPlain(f);
}

void DrawRotateB(cCharaFrame& f)
{
    cColourScope colour(f);
    cSource src = SourceFor(f, f.src.lpTransform, Direct3D() ? 67 : 68);
    DDRotate(f.dst, f.x + f.w / 2, f.y + f.h / 2, f.w, f.h, f.w / 2, f.h / 2, f.TV(), src.lpSurface, src.x, src.y,
             DDBLT_KEYED);
}

// 回転A under DirectDraw rotates a giant character at its native size and stretches it after.
void DrawRotateA(cCharaFrame& f)
{
    if (Direct3D() || !f.enlarged) {
        DrawRotateB(f);
        return;
    }
    int sw = f.s * f.bw, sh = f.s * f.bh;
    int d = (int)(SQRT2 * sw), D = (int)(SQRT2 * f.w);
    DDSURFACEDATA* lpWork = Sys(g_WorkSurfaces.nWorkA);
    DDFillRect(lpWork, 0, 0, d, d, 0);
    DDRotate(lpWork, d / 2, d / 2, sw, sh, sw / 2, sh / 2, f.TV(), f.src.lpTransform, f.src.nSourceX, f.src.nSourceY,
             DDBLT_OPAQUE);
    DDBlt(f.dst, f.x + f.w / 2 - D / 2, f.y + f.h / 2 - D / 2, D, D, lpWork, 0, 0, d, d, DDBLT_KEYED);
}

void DrawRotateDepth(cCharaFrame& f)
{
    cColourScope colour(f);
    DDRotateDepth(f.dst, f.x, f.y, f.w, f.h, f.src.lpStretch, f.src.nSourceX, f.src.nSourceY, f.src.lpBackStretch,
                  f.src.nSourceX, f.src.nSourceY, f.s * f.bw, f.s * f.bh, DDBLT_KEYED, f.TV(), 0);
}

void DrawCircle(cCharaFrame& f)
{
    cColourScope colour(f);
    if (f.enlarged) {
        cSource src = SourceFor(f, f.src.lpImage, g_WorkSurfaces.nWorkA);
        DDCircle(f.dst, f.x + f.w / 2, f.y + f.h / 2, f.w / 2, f.h / 2, (int)(f.n * f.V()), f.n * f.P(3), src.lpSurface,
                 f.w / 2, f.h / 2, DDBLT_KEYED);
    } else {
        DDCircle(f.dst, f.x + f.w / 2, f.y + f.h / 2, f.w / 2, f.h / 2, f.TV(), f.P(3), f.src.lpImage,
                 f.src.nSourceX + f.w / 2, f.src.nSourceY + f.h / 2, DDBLT_KEYED);
    }
}

void DrawEnlarge(cCharaFrame& f)
{
    cColourScope colour(f);
    int e = f.enlarged ? (int)((f.V() - 32) * f.n) / 2 : (int)(f.V() - 32);
    cSource src = SourceFor(f, f.src.lpTransform, g_WorkSurfaces.nWorkA);
    DDBlt(f.dst, f.x - e / 2, f.y - e / 2, f.w + e, f.h + e, src.lpSurface, src.x, src.y, f.w, f.h, DDBLT_KEYED);
}

// The Direct3D path of the pixel effects under a draw colour or a redirected back buffer: the
// effect goes into work E, which is then copied with the colour pair (or plainly).
bool ThroughWorkE(const cCharaFrame& f)
{
    return Direct3D() && (f.src.bDrawColor || lpDTCon->bVirBackBuffer);
}

void DrawLens(cCharaFrame& f)
{
    int dx = f.P(3) * f.n, dy = f.P(4) * f.n;
    int g = (int)(SQRT2 * (std::max(std::abs(dx), std::abs(dy)) + f.w / 2));
    if (!f.enlarged && !ThroughWorkE(f)) {
        // The frame read from its sheet with nothing around it: the picture of its copy into the
        // cleared work B, without writing work B every frame (on Direct3D each lock of it waited
        // for the device).
        DDLensOfFrame(f.dst, f.x + f.w / 2 + dx, f.y + f.h / 2 + dy, g, f.TV(), f.src.lpImage, f.src.nSourceX,
                      f.src.nSourceY, f.w, f.h, f.w / 2 + dx, f.h / 2 + dy, DDBLT_KEYED);
        return;
    }
    int c = !Direct3D() && g_Display.nBpp != 16 ? 2 * g : 4 * g;
    DDSURFACEDATA* lpB = Sys(g_WorkSurfaces.nWorkB);
    DDFillRect(lpB, 0, 0, c, c, 0);
    int o;
    if (f.enlarged) {
        PrerenderChara(f, lpB);
        o = f.TV() * f.n;
    } else {
        cColourScope colour(f);
        DDBltFast(lpB, 0, 0, f.w, f.h, f.src.lpImage, f.src.nSourceX, f.src.nSourceY, DDBLT_OPAQUE);
        o = f.TV();
    }
    if (ThroughWorkE(f)) {
        DDSURFACEDATA* lpE = Sys(69);
        DDFillRect(lpE, 0, 0, 4 * g, 4 * g, 0);
        DDLens(lpE, g, g, g, o, lpB, f.w / 2 + dx, f.h / 2 + dy, DDBLT_KEYED, 1);
        int x = f.x + f.w / 2 + dx - g, y = f.y + f.h / 2 + dy - g;
        if (f.src.bDrawColor) DDBltBlend(f.dst, x, y, 2 * g, 2 * g, lpE, 0, 0, 2 * g, 2 * g, DDBLT_KEYED, f.Pair());
        else DDBltFast(f.dst, x, y, 2 * g, 2 * g, lpE, 0, 0, DDBLT_KEYED);
        return;
    }
    DDLens(f.dst, f.x + f.w / 2 + dx, f.y + f.h / 2 + dy, g, o, lpB, f.w / 2 + dx, f.h / 2 + dy, DDBLT_KEYED, 0);
}

void DrawColorChange(cCharaFrame& f)
{
    cSource src = { f.src.lpTransform, f.src.nSourceX, f.src.nSourceY };
    if (f.enlarged) {
        src = SourceFor(f, f.src.lpTransform, 68);
    } else if (f.src.bDrawColor) {
        CopyCharaToWork(f, Sys(68));
        src = { Sys(68), 0, 0 };
    }
    DDColorChange(f.dst, f.x, f.y, f.w, f.h, src.lpSurface, src.x, src.y, DDBLT_KEYED, g_Palette, g_BlendTable,
                  f.P(3) & 0xFF, f.TV());
}

void DrawTranslucent(cCharaFrame& f)
{
    if (f.st.nInt2 != 0) return;
    cSource src = { f.src.lpTransform, f.src.nSourceX, f.src.nSourceY };
    if (f.enlarged) {
        src = SourceFor(f, f.src.lpTransform, 68);
    } else if (Direct3D() && f.src.bDrawColor) {
        CopyCharaToWork(f, Sys(68));
        src = { Sys(68), 0, 0 };
    }
    DDHalfTranslucent(f.dst, f.x, f.y, f.w, f.h, src.lpSurface, src.x, src.y, DDBLT_KEYED, g_BlendTable);
}

// モザイク and ぼかし (a colour change to colour 31 on an 8-bit display).
void DrawPixelEffect(cCharaFrame& f)
{
    DDSURFACEDATA* lpB = Sys(g_WorkSurfaces.nWorkB);
    cSource src = { f.src.lpTransform, f.src.nSourceX, f.src.nSourceY };
    if (f.enlarged) {
        PrerenderChara(f, lpB);
        src = { lpB, 0, 0 };
    }
    auto apply = [&](DDSURFACEDATA* lpDst, int x, int y) {
        if (f.st.Kind() == CE_MOSAIC)
            DDMosaic(lpDst, x, y, f.w, f.h, f.TV(), src.lpSurface, src.x, src.y, DDBLT_KEYED);
        else if (g_Display.nBpp == 8)
            DDColorChange(lpDst, x, y, f.w, f.h, src.lpSurface, src.x, src.y, DDBLT_KEYED, g_Palette, g_BlendTable, 31,
                          f.TV());
        else DDBlur(lpDst, x, y, f.w, f.h, f.TV(), f.TV(), src.lpSurface, src.x, src.y, DDBLT_KEYED);
    };
    if (!ThroughWorkE(f)) {
        apply(f.dst, f.x, f.y);
        return;
    }
    if (f.src.bDrawColor && !f.enlarged) {
        CopyCharaToWork(f, lpB);
        src = { lpB, 0, 0 };
    }
    DDSURFACEDATA* lpE = Sys(69);
    DDFillRect(lpE, 0, 0, 2 * f.w, 2 * f.h, 0);
    apply(lpE, 0, 0);
    if (f.src.bDrawColor) DDBltBlend(f.dst, f.x, f.y, f.w, f.h, lpE, 0, 0, f.w, f.h, DDBLT_KEYED, f.Pair());
    else DDBltFast(f.dst, f.x, f.y, f.w, f.h, lpE, 0, 0, DDBLT_KEYED);
}

typedef void (*CharaRenderer)(cCharaFrame& f);
const CharaRenderer CharaEffectRendererTable[CHARA_EFFECT_KIND_COUNT] = {
    DrawPlain,       DrawBurst,      DrawSplit,   DrawSplit,       DrawWave,        DrawWave,
    DrawBlink,       DrawRotateA,    DrawRotateB, DrawRotateDepth, DrawCircle,      DrawEnlarge,
    DrawLens,        DrawColorChange, DrawTranslucent, DrawPixelEffect, DrawPixelEffect,
};

const cEdEffectEntry& EffectRecord(const cEffectState& state)
{
    static const cEdCharaEffect s_None;
    return state.nNumber && state.lpRecord ? *state.lpRecord : s_None;
}

int EffectKind(const cEffectState& state)
{
    int kind = state.nNumber ? state.Kind() : CE_NONE;
    return kind >= 0 && kind < CHARA_EFFECT_KIND_COUNT ? kind : CE_NONE;
}

void Render(cChara& c, DDSURFACEDATA* lpTarget, int entry)
{
    SpriteSource src = {};
    int offset = c.GetFrameOffset(src);
    FillSpriteSource(src, SPRITE_CHARA, c.m_Def.m_nGraphicKind, c.m_nGraphic, offset, &c, entry);
    int n = std::max(1, c.SizeFactor());
    int s = src.bOwnScale ? src.nOwnScale : 1;
    bool enlarged = src.bOwnScale ? n != src.nOwnScale : n > 1;
    cCharaFrame f = { c, lpTarget, src, c.m_nScrLeft, c.m_nScrTop, c.m_nSpriteW, c.m_nSpriteH, c.m_nBaseSpriteW,
                      c.m_nBaseSpriteH, n, s, enlarged, EffectRecord(c.m_Effect), c.m_Effect };
    CharaEffectRendererTable[EffectKind(c.m_Effect)](f);
}

// One frame of the effect's value, counters and phases; true when it has ended. The frame an
// effect starts in shows its start: it moves on from the next.
bool StepEffect(cChara& c)
{
    cEffectState& st = c.m_Effect;
    int kind = EffectKind(st);
    if (kind == CE_NONE) return false;
    if (st.bFresh) {
        st.bFresh = 0;
        return false;
    }
    switch (kind) {
    case CE_WAVE_H:
    case CE_WAVE_V:
        if (++st.nInt1 >= 360) st.nInt1 = 0;
        break;
    case CE_BLINK:
    case CE_TRANSLUCENT:
        // The counter runs up to the blink interval, then the flag turns: hidden or translucent first.
        if (st.nInt1 >= st.Param(1)) {
            st.nInt1 = 0;
            st.nInt2 = !st.nInt2;
        }
        ++st.nInt1;
        break;
    default:
        break;
    }
    return st.Step() != 0;
}

void DrawGauge(cChara& c, DDSURFACEDATA* lpTarget, const cGauge& gauge, int bSP)
{
    if (gauge.nFramesLeft <= 0 || c.m_bDead) return;
    DDSURFACEDATA* lpAccessory = Sys(SYSBMP_ACCESSORY);
    int gx = c.m_nScrLeft + c.m_nSpriteW / 2 - 25, gy = c.m_nScrTop - (bSP ? 7 : 3);
    int column = bSP ? 64 : 0;
    int base = lpAccessory->nHeight > 208 ? 208 : 128, step = lpAccessory->nHeight > 208 ? 2 : 16;
    DDBltFast(lpTarget, gx, gy, 50, 2, lpAccessory, column, base, DDBLT_KEYED);
    int value = bSP ? c.m_nSP : c.m_nHP, maximum = bSP ? c.m_Def.m_nSP : c.m_Def.m_nHP;
    const cEdSysStatusItem& item = g_System.m_StatusItems.At(bSP ? 3 : 2);
    int row = IsGaugeAtOrBelowThreshold(item, value, maximum) ? base + 2 * step : base + step;
    if (gauge.nFilled > 0) DDBltFast(lpTarget, gx, gy, gauge.nFilled, 2, lpAccessory, column, row, DDBLT_KEYED);
    int change = (int)gauge.dChange;
    if (change > 0)
        DDBltFast(lpTarget, gx + gauge.nFilled - change, gy, change, 2, lpAccessory, column, base + 4 * step, DDBLT_KEYED);
    else if (change < 0)
        DDBltFast(lpTarget, gx + gauge.nFilled, gy, -change, 2, lpAccessory, column, base + 3 * step, DDBLT_KEYED);
}

void AdvanceGauge(cGauge& gauge)
{
    if (gauge.nFramesLeft <= 0) return;
    if (--gauge.nFramesLeft < 60) gauge.dChange = 0;
    else gauge.dChange -= gauge.dChangePerFrame;
}
} // namespace

void DrawChara(cChara& chara, DDSURFACEDATA* lpTarget)
{
    if (chara.m_Def.m_bTransparent == 1) return;
    if (!chara.IsPlayer()) chara.UpdateScreenRect();
    if (chara.m_bScreenLockX) {
        chara.m_nScrLeft = chara.m_nScreenLockX;
        chara.m_nScrRight = chara.m_nScrLeft + chara.m_nSpriteW - 1;
    }
    if (chara.m_bScreenLockY) {
        chara.m_nScrTop = chara.m_nScreenLockY;
        chara.m_nScrBottom = chara.m_nScrTop + chara.m_nSpriteH - 1;
    }
    Render(chara, lpTarget, chara.CurrentAnimationFrame());
    if (chara.m_Def.m_nSymbol != 1) return;
    int m = chara.m_Def.m_nSymbolCell, mx = (m / 15) * 32, my = (m % 15) * 32;
    if (chara.SizeFactor() > 1)
        DDBlt(lpTarget, chara.m_nScrLeft, chara.m_nScrTop, chara.m_nSpriteW, chara.m_nSpriteH,
              Sys(g_WorkSurfaces.nMarkStretch), mx, my, chara.m_nBaseSpriteW, chara.m_nBaseSpriteH, DDBLT_KEYED);
    else DDBltFast(lpTarget, chara.m_nScrLeft, chara.m_nScrTop, 32, 32, Sys(SYSBMP_MARK), mx, my, DDBLT_KEYED);
}

void DrawCharaWithEffect(cChara& chara, DDSURFACEDATA* lpTarget)
{
    if (chara.m_Effect.nNumber) Render(chara, lpTarget, 0);
}

bool AdvanceCharaEffect(cChara& chara)
{
    cEffectState& st = chara.m_Effect;
    if (!chara.m_bDead) {
        AdvanceGauge(chara.m_HPGauge);
        AdvanceGauge(chara.m_SPGauge);
        if (!st.nNumber || !StepEffect(chara)) return false;
        st.Reset();
        return true;
    }
    // A dead computer character goes with the end of its death effect; the dead player waits a
    // second of the stage's frames more before its miss is handled.
    if (st.nNumber) {
        if (!StepEffect(chara)) return false;
        st.Reset();
        return !chara.IsPlayer();
    }
    if (!chara.IsPlayer()) return true;
    int frameRate = CurrentStage().m_lpStage->m_nFrameRate;
    return ++chara.m_nDeathWait > (frameRate > 0 ? frameRate : 60);
}

void DrawHPGauge(cChara& chara, DDSURFACEDATA* lpTarget) { DrawGauge(chara, lpTarget, chara.m_HPGauge, 0); }
void DrawSPGauge(cChara& chara, DDSURFACEDATA* lpTarget) { DrawGauge(chara, lpTarget, chara.m_SPGauge, 1); }
