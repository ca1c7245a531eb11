// Characters drawn on each renderer and read back from the screen: the cell of the animation's
// frame, mirrored when facing right, enlarged, in the invincible colour, with its mark, and through
// each character-effect renderer, whose drawing must be the drawing operation of its kind with the
// arguments the kind gives it; the blinking kinds show and hide in their rhythm.
#include "tests/game/play/PlayWorld.h"
#include "tests/game/engine/EngineTestSupport.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameGlobals.h"
#include "game/engine/Effects.h"
#include "game/engine/PixelLoops.h"
#include "game/engine/SurfaceLock.h"
#include "game/play/CharaDrawing.h"
#include "game/play/SpriteSource.h"
#include "model/ProjectGlobals.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {
const int GRAPHIC = 1;                  // row 1 of character sheet 1
const int GRAPHIC_OFFSET = 1;           // the definition's frame offset
const int FIRST_FRAME = 2, SECOND_FRAME = 3;    // of the standing animation
const int INVINCIBLE_SHIFT = 5;         // frames added while invincible

// In row 1 of the sheet every 32 x 32 cell has three flat quarters whose colours tell the column
// and the quarter, and a transparent bottom-right quarter; the other rows are green.
DWORD QuarterColour(int column, int quarter)
{
    return (DWORD)((0x20 + 8 * column) << 16 | (0x40 + 0x40 * quarter) << 8 | 0x60);
}
DWORD SheetPixel(int x, int y)
{
    if (y / 32 != GRAPHIC) return GREEN_RGB;
    int quarter = (y % 32) / 16 * 2 + (x % 32) / 16;
    return quarter == 3 ? KEY_RGB : QuarterColour(x / 32, quarter);
}

// The mark picture: cells of 32 x 32, fifteen to a column, each of one colour that tells its number
// but for a transparent bottom-right quarter.
DWORD MarkColour(int mark) { return (DWORD)((0x80 + mark) << 16 | 0x10 << 8 | 0xF0); }
DWORD MarkPixel(int x, int y)
{
    if ((x % 32) / 16 == 1 && (y % 32) / 16 == 1) return KEY_RGB;
    return MarkColour(x / 32 * 15 + y / 32);
}

// Pixels of the screen, 0xRRGGBB, read through one lock.
struct Region {
    int x, y, w, h;
    std::vector<DWORD> pixels;
    DWORD At(int u, int v) const { return pixels[(size_t)v * w + u]; }
};
Region ReadScreen(int x, int y, int w, int h)
{
    Region region = { x, y, w, h, {} };
    cSurfaceLock lock;
    if (!lock.Lock(&BackBuffer)) return region;
    PixelSurface screen = PixelSurfaceOf(lock);
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u)
            region.pixels.push_back(screen.Inside(x + u, y + v) ? *screen.P32(x + u, y + v) & 0xFFFFFF : 0xDEADBEEF);
    return region;
}
int CountDifferences(const Region& a, const Region& b)
{
    int n = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n + (int)(a.pixels.size() != b.pixels.size());
}

// Where a character stands on the screen and where its frame lies in the sheets.
struct Placement {
    int x, y, w, h;
    int sx, sy;
};

// Character sheet 1 (slots 4 and 5, their transform forms 22 and 23), the mark picture (43, 44)
// and the work surfaces in a display of each renderer; one computer character in a small stage.
class CharaDrawing : public ::testing::TestWithParam<Renderer> {
protected:
    void SetUp() override
    {
        m_lpSaved.reset(new cEdDatabase(g_Database));
        m_bSavedInvincibleEffect = g_System.m_bInvincibleEffect;
        m_SavedFlash = g_FlashColors[3];
        m_SavedWork = g_WorkSurfaces;
        m_lpDisplay.reset(new TestDisplay(GetParam(), g_SystemSurfaces, g_SystemBitmapTable, SYSTEM_BITMAP_COUNT));
        ASSERT_TRUE(m_lpDisplay->Opened());
        MakeFolders("bmp");
        ASSERT_TRUE(WriteBitmap24("bmp\\Character1.bmp", 640, 480, SheetPixel));
        ASSERT_TRUE(WriteBitmap24("bmp\\Mark.bmp", 256, 480, MarkPixel));
        ASSERT_TRUE(DDCreateTableSurfaces(g_SystemSurfaces, SLOTS, SLOT_COUNT));
        ChooseWorkSurfaces(0);
        cEdAnimeSet& set = g_Database.m_vAnimeSet[0];
        cEdAnime& stand = set.m_vAnime[ANIME_STAND];
        stand.m_vPattern.resize(2);
        stand.m_vPattern[0].m_nFrame = FIRST_FRAME;
        stand.m_vPattern[0].m_nTime = 1;
        stand.m_vPattern[1].m_nFrame = SECOND_FRAME;
        stand.m_vPattern[1].m_nTime = 1;
        set.m_nInvincibleShift = INVINCIBLE_SHIFT;
    }
    void TearDown() override
    {
        m_lpWorld.reset();
        if (m_lpSaved) g_Database = *m_lpSaved;
        BuildAnimeFrameTables(g_vAnimeFrames, g_Database);
        PrepareEffectStates();
        g_System.m_bInvincibleEffect = m_bSavedInvincibleEffect;
        g_FlashColors[3] = m_SavedFlash;
        g_WorkSurfaces = m_SavedWork;
        for (int slot : SLOTS) DDReleaseSurface(&g_SystemSurfaces[slot]);
        m_lpDisplay.reset();
    }
    bool IsDirect3D() const { return GetParam() == Renderer::Direct3D; }

    // Character effect record 1 of the kind with the parameters p1 to p5.
    static void SetCharaEffect(int kind, const std::vector<int>& params)
    {
        g_Database.m_vCharaEffect.Reset(2);
        g_Database.m_vCharaEffect[1].m_nKind = kind;
        for (size_t i = 0; i < params.size(); ++i) g_Database.m_vCharaEffect[1].m_nParam[i] = params[i];
        PrepareEffectStates();
    }
    // A computer character of graphic 1 in a fresh stage; def may change its definition.
    cComChara& Place(int giant = 1, const std::function<void(cEdChara&)>& def = nullptr)
    {
        m_lpWorld.reset();
        m_lpWorld.reset(new PlayWorld(20, 15));
        cEdChara chara = MakeChara(8, 7);
        chara.m_nGraphic = GRAPHIC;
        chara.m_nGraphicOffset = GRAPHIC_OFFSET;
        chara.m_nGiant = (uint8_t)giant;
        chara.m_bFixDir = 1;
        if (def) def(chara);
        cComChara& c = m_lpWorld->AddChara(chara);
        m_lpWorld->Finish();
        // The screen shows the stage from its top-left corner: the character stands at (256, 224).
        m_lpWorld->play.m_ScrollX.m_dPos = 320;
        m_lpWorld->play.m_ScrollY.m_dPos = 320;
        return c;
    }
    // The character drawn on a grey screen (a dead one with its death effect); the screen around
    // it, a margin on every side.
    Region Draw(cChara& c, int margin = 24, void (*lpDraw)(cChara&, DDSURFACEDATA*) = DrawChara)
    {
        DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
        c.UpdateScreenRect();               // as the stage's drawing does, drawn or not
        lpDraw(c, &BackBuffer);
        return ReadScreen(c.m_nScrLeft - margin, c.m_nScrTop - margin, c.m_nSpriteW + 2 * margin,
                          c.m_nSpriteH + 2 * margin);
    }
    static Placement PlacementOf(const cChara& c, int column)
    {
        return { c.m_nScrLeft, c.m_nScrTop, c.m_nSpriteW, c.m_nSpriteH, column * 32, GRAPHIC * 32 };
    }
    // What the screen must show at (u, v) of the sprite: the quarter of the cell it falls in,
    // mirrored when facing right; 0 where the cell is transparent.
    static DWORD Expected(int u, int v, int w, int h, int column, bool mirrored)
    {
        int cx = u * 32 / w, cy = v * 32 / h;
        if (mirrored) cx = 31 - cx;
        int quarter = cy / 16 * 2 + cx / 16;
        return quarter == 3 ? 0 : QuarterColour(column, quarter);
    }
    // The pixels of the drawn sprite against the cell, tinted by the function; an enlarged one only
    // away from the quarters' edges, where a smoothing stretch may blend them. The count of wrong
    // pixels.
    // overlay: what lies over the cell at a point of it (0: nothing).
    static int CompareWithCell(const Region& screen, int margin, int w, int h, int column, bool mirrored,
                               const std::function<DWORD(DWORD)>& tint = nullptr,
                               const std::function<DWORD(int cx, int cy)>& overlay = nullptr)
    {
        int wrong = 0;
        for (int v = 0; v < h; ++v) {
            for (int u = 0; u < w; ++u) {
                int cx = u * 32 / w, cy = v * 32 / h;
                if (w > 32 && (cx % 16 < 2 || cx % 16 > 13 || cy % 16 < 2 || cy % 16 > 13)) continue;
                DWORD expected = Expected(u, v, w, h, column, mirrored);
                if (!expected) expected = GREY_RGB;
                else if (tint) expected = tint(expected);
                if (overlay && overlay(cx, cy)) expected = overlay(cx, cy);
                DWORD shown = screen.At(margin + u, margin + v);
                bool close = true;
                for (int shift : { 0, 8, 16 })
                    close = close && std::abs((int)((shown >> shift) & 0xFF) - (int)((expected >> shift) & 0xFF)) <= 2;
                wrong += !close;
            }
        }
        // Nothing around the sprite changed.
        for (int u = 0; u < screen.w; ++u) wrong += screen.At(u, 0) != GREY_RGB;
        for (int v = 0; v < screen.h; ++v) wrong += screen.At(screen.w - 1, v) != GREY_RGB;
        return wrong;
    }

    static const int SLOT_COUNT = 10;
    static constexpr int SLOTS[SLOT_COUNT] = { 4, 5, 22, 23, 43, 44, 67, 68, 69, 70 };
    std::unique_ptr<TestDisplay> m_lpDisplay;
    std::unique_ptr<PlayWorld>   m_lpWorld;
    std::unique_ptr<cEdDatabase> m_lpSaved;
    int32_t                      m_bSavedInvincibleEffect = 0;
    FlashColor                   m_SavedFlash = {};
    cWorkSurfaces                m_SavedWork = {};
};
constexpr int CharaDrawing::SLOTS[];

const int MARGIN = 24;

} // namespace

TEST_P(CharaDrawing, TheFrameFacingAndSizeAreThoseOfTheSheetCell)
{
    struct Case {
        const char* name;
        int facing, giant, advances, frame;
    } cases[] = {
        { "facing left, the animation's first frame", 0, 1, 0, FIRST_FRAME },
        { "facing right: the cell mirrored", 1, 1, 0, FIRST_FRAME },
        { "the animation's second frame", 0, 1, 7, SECOND_FRAME },
        { "twice the size", 0, 2, 0, FIRST_FRAME },
        { "twice the size facing right", 1, 2, 7, SECOND_FRAME },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cComChara& chara = Place(c.giant);
        chara.m_nFacing = c.facing;
        for (int i = 0; i < c.advances; ++i) chara.AdvanceAnimation();
        Region screen = Draw(chara);
        ASSERT_EQ(chara.m_nSpriteW, 32 * c.giant);
        ASSERT_EQ(chara.m_nSpriteH, 32 * c.giant);
        EXPECT_EQ(CompareWithCell(screen, MARGIN, chara.m_nSpriteW, chara.m_nSpriteH, GRAPHIC_OFFSET + c.frame,
                                  c.facing == 1),
                  0);
    }
}

TEST_P(CharaDrawing, AnInvincibleCharacterShowsItsFrameAndUnderDirect3DItsFlashingColour)
{
    // Flashing colour 3 adds red to the picture; DirectDraw shows no colour.
    g_System.m_bInvincibleEffect = 1;
    g_FlashColors[3] = { 0xFF300000, 7 };
    for (int giant : { 1, 2 }) {
        SCOPED_TRACE(giant);
        cComChara& chara = Place(giant, [](cEdChara& def) {
            def.m_nInvincible = 1;
            def.m_nInvincibleEffect = 3;
        });
        Region screen = Draw(chara);
        auto tint = [&](DWORD rgb) { return IsDirect3D() ? rgb + 0x300000 : rgb; };
        EXPECT_EQ(CompareWithCell(screen, MARGIN, chara.m_nSpriteW, chara.m_nSpriteH,
                                  GRAPHIC_OFFSET + FIRST_FRAME + INVINCIBLE_SHIFT, false, tint),
                  0);
    }
    // Without the system's switch the colour stays off.
    g_System.m_bInvincibleEffect = 0;
    cComChara& chara = Place(1, [](cEdChara& def) {
        def.m_nInvincible = 1;
        def.m_nInvincibleEffect = 3;
    });
    EXPECT_EQ(CompareWithCell(Draw(chara), MARGIN, 32, 32, GRAPHIC_OFFSET + FIRST_FRAME + INVINCIBLE_SHIFT, false), 0);
}

// The flashing colour of an invincible character shows through a colour change, translucence and
// a mosaic too (the tinted frame goes through a work surface first); DirectDraw shows no colour.
TEST_P(CharaDrawing, AnInvincibleCharactersFlashingColourShowsThroughColourEffects)
{
    g_FlashColors[3] = { 0xFF300000, 7 };
    const struct { const char* name; int kind; std::vector<int> params; double value; } cases[] = {
        { "色変化", CHARA_EFFECT_COLOR, { 10, 0, 4, 0x102 }, 2 },
        { "半透明", CHARA_EFFECT_TRANSLUCENT, { 10, 9999 }, 0 },
        { "モザイク", CHARA_EFFECT_MOSAIC, { 10, 0, 8 }, 5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetCharaEffect(c.kind, c.params);
        auto drawn = [&](int bColour) {
            g_System.m_bInvincibleEffect = bColour;
            cComChara& chara = Place(1, [](cEdChara& def) {
                def.m_nInvincible = 1;
                def.m_nInvincibleEffect = 3;
            });
            StartCharaEffect(chara.m_Effect, 1, EFFECT_RUN_NORMAL, 0);
            chara.m_Effect.dValue = c.value;
            return Draw(chara);
        };
        Region plain = drawn(0), flashing = drawn(1);
        EXPECT_EQ(CountDifferences(flashing, plain) > 0, IsDirect3D());
    }
}

TEST_P(CharaDrawing, AMarkLiesOverTheCharacterFromItsCellOfTheMarkPicture)
{
    struct Case {
        int mark, giant;
    } cases[] = { { 3, 1 }, { 17, 1 }, { 17, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mark " << c.mark << " at size " << c.giant);
        cComChara& chara = Place(c.giant, [&](cEdChara& def) {
            def.m_nSymbol = 1;
            def.m_nSymbolCell = (int16_t)c.mark;
        });
        auto mark = [&](int cx, int cy) { return cx / 16 == 1 && cy / 16 == 1 ? 0 : MarkColour(c.mark); };
        EXPECT_EQ(CompareWithCell(Draw(chara), MARGIN, 32 * c.giant, 32 * c.giant, GRAPHIC_OFFSET + FIRST_FRAME, false,
                                  nullptr, mark),
                  0);
    }
}

TEST_P(CharaDrawing, EachEffectDrawsItsOperationWithTheArgumentsOfItsKind)
{
    // The character faces left: its image is slot 4, the transform form slot 22, the other
    // facing's transform form slot 23.
    DDSURFACEDATA* image = &g_SystemSurfaces[4];
    DDSURFACEDATA* transform = &g_SystemSurfaces[22];
    DDSURFACEDATA* backTransform = &g_SystemSurfaces[23];
    const int K = DDBLT_KEYED;
    struct Case {
        const char*                            name;
        int                                    kind;
        std::vector<int>                       params;     // p1 to p5
        double                                 value;
        std::function<void(const Placement&)> expected;
    } cases[] = {
        { "破裂", CHARA_EFFECT_BURST, { 10, 0, 32 }, 6.7,
          [&](const Placement& p) { DDBurst(&BackBuffer, p.x, p.y, p.w, p.h, image, p.sx, p.sy, 6, K); } },
        { "分割（横）", CHARA_EFFECT_SPLIT_H, { 10, 0, 32, 3 }, 5.5,
          [&](const Placement& p) { DDSplit(&BackBuffer, p.x, p.y, p.w, p.h, 11, 5, image, p.sx, p.sy, K, FALSE); } },
        { "分割（縦）", CHARA_EFFECT_SPLIT_V, { 10, 0, 32, 3 }, 5.5,
          [&](const Placement& p) { DDSplit(&BackBuffer, p.x, p.y, p.w, p.h, 11, 5, image, p.sx, p.sy, K, TRUE); } },
        { "波（横）", CHARA_EFFECT_WAVE_H, { 10, 0, 8, 2, 2 }, 4,
          [&](const Placement& p) {
              DDWave(&BackBuffer, p.x, p.y, p.w, p.h, 2, 4, 0, 2, image, p.sx, p.sy, K, FALSE);
          } },
        { "波（縦）", CHARA_EFFECT_WAVE_V, { 10, 0, 8, 2, 2 }, 4,
          [&](const Placement& p) { DDWave(&BackBuffer, p.x, p.y, p.w, p.h, 2, 4, 0, 2, image, p.sx, p.sy, K, TRUE); } },
        { "回転A", CHARA_EFFECT_ROTATE_A, { 10, 0, 360 }, 30.9,
          [&](const Placement& p) {
              DDRotate(&BackBuffer, p.x + p.w / 2, p.y + p.h / 2, p.w, p.h, p.w / 2, p.h / 2, 30, transform, p.sx, p.sy, K);
          } },
        { "回転B", CHARA_EFFECT_ROTATE_B, { 10, 0, 360 }, 45,
          [&](const Placement& p) {
              DDRotate(&BackBuffer, p.x + p.w / 2, p.y + p.h / 2, p.w, p.h, p.w / 2, p.h / 2, 45, transform, p.sx, p.sy, K);
          } },
        { "回転（奥）", CHARA_EFFECT_ROTATE_DEPTH, { 10, 0, 64 }, 20,
          [&](const Placement& p) {
              DDRotateDepth(&BackBuffer, p.x, p.y, p.w, p.h, transform, p.sx, p.sy, backTransform, p.sx, p.sy, 32, 32, K,
                            20, 0);
          } },
        { "円", CHARA_EFFECT_CIRCLE, { 10, 0, 32, 2 }, 10,
          [&](const Placement& p) {
              DDCircle(&BackBuffer, p.x + p.w / 2, p.y + p.h / 2, p.w / 2, p.h / 2, 10, 2, image, p.sx + p.w / 2,
                       p.sy + p.h / 2, K);
          } },
        { "拡大", CHARA_EFFECT_ZOOM, { 10, 32, 64 }, 48,
          [&](const Placement& p) {
              DDBlt(&BackBuffer, p.x - 8, p.y - 8, p.w + 16, p.h + 16, transform, p.sx, p.sy, p.w, p.h, K);
          } },
        { "レンズ", CHARA_EFFECT_LENS, { 10, 0, 8, 4, -2 }, 4,
          [&](const Placement& p) {
              // The frame goes into work B, cleared over 4g (2g with DirectDraw at 32 bits).
              int g = (int)(std::sqrt(2.0) * (4 + p.w / 2));
              DDSURFACEDATA* lpB = &g_SystemSurfaces[IsDirect3D() ? 70 : 68];
              DDFillRect(lpB, 0, 0, IsDirect3D() ? 4 * g : 2 * g, IsDirect3D() ? 4 * g : 2 * g, 0);
              DDBltFast(lpB, 0, 0, p.w, p.h, image, p.sx, p.sy, DDBLT_OPAQUE);
              DDLens(&BackBuffer, p.x + p.w / 2 + 4, p.y + p.h / 2 - 2, g, 4, lpB, p.w / 2 + 4, p.h / 2 - 2, K, 0);
          } },
        { "色変化", CHARA_EFFECT_COLOR, { 10, 0, 4, 0x102 }, 2,
          [&](const Placement& p) {
              DDColorChange(&BackBuffer, p.x, p.y, p.w, p.h, transform, p.sx, p.sy, K, g_Palette, g_BlendTable, 2, 2);
          } },
        { "半透明", CHARA_EFFECT_TRANSLUCENT, { 10, 9999 }, 0,
          [&](const Placement& p) {
              DDHalfTranslucent(&BackBuffer, p.x, p.y, p.w, p.h, transform, p.sx, p.sy, K, g_BlendTable);
          } },
        { "モザイク", CHARA_EFFECT_MOSAIC, { 10, 0, 8 }, 5,
          [&](const Placement& p) { DDMosaic(&BackBuffer, p.x, p.y, p.w, p.h, 5, transform, p.sx, p.sy, K); } },
        { "ぼかし", CHARA_EFFECT_BLUR, { 10, 0, 4 }, 2,
          [&](const Placement& p) { DDBlur(&BackBuffer, p.x, p.y, p.w, p.h, 2, 2, transform, p.sx, p.sy, K); } },
    };
    cComChara& plainChara = Place();
    Region plain = Draw(plainChara);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.name);
        SetCharaEffect(c.kind, c.params);
        cComChara& chara = Place();
        StartCharaEffect(chara.m_Effect, 1, EFFECT_RUN_NORMAL, 0);
        chara.m_Effect.dValue = c.value;
        Region drawn = Draw(chara);
        EXPECT_GT(CountDifferences(drawn, plain), 0) << "the effect shows";
        DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
        c.expected(PlacementOf(chara, GRAPHIC_OFFSET + FIRST_FRAME));
        Region expected = ReadScreen(drawn.x, drawn.y, drawn.w, drawn.h);
        EXPECT_EQ(CountDifferences(drawn, expected), 0);
        EXPECT_EQ(chara.m_Effect.dValue, c.value) << "drawing never moves the effect on";
    }
}

TEST_P(CharaDrawing, AnEnlargedCharacterShowsItsWholeFrameThroughTheEffectsAtTheirNeutralValues)
{
    // Pre-rendered at the screen size, the frame keeps its place and size under every effect that
    // leaves the picture as it is.
    struct Case {
        const char*      name;
        int              kind;
        std::vector<int> params;
        double           value;
    } cases[] = {
        { "破裂", CHARA_EFFECT_BURST, { 10, 0, 32 }, 0 },
        { "分割（横）", CHARA_EFFECT_SPLIT_H, { 10, 0, 32, 4 }, 0 },
        { "波（縦）", CHARA_EFFECT_WAVE_V, { 10, 0, 8, 2, 2 }, 0 },
        { "回転A", CHARA_EFFECT_ROTATE_A, { 10, 0, 360 }, 0 },
        { "回転B", CHARA_EFFECT_ROTATE_B, { 10, 0, 360 }, 0 },
        { "拡大", CHARA_EFFECT_ZOOM, { 10, 32, 64 }, 32 },
        { "モザイク", CHARA_EFFECT_MOSAIC, { 10, 1, 8 }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.name);
        SetCharaEffect(c.kind, c.params);
        cComChara& chara = Place(2);
        StartCharaEffect(chara.m_Effect, 1, EFFECT_RUN_NORMAL, 0);
        chara.m_Effect.dValue = c.value;
        Region screen = Draw(chara);
        EXPECT_EQ(CompareWithCell(screen, MARGIN, 64, 64, GRAPHIC_OFFSET + FIRST_FRAME, false), 0);
    }
}

TEST_P(CharaDrawing, TheEnlargingEffectGrowsTheSpriteAroundItsPlace)
{
    // 拡大 at 64 draws 32 pixels wider and taller, 16 further out on each side.
    SetCharaEffect(CHARA_EFFECT_ZOOM, { 10, 32, 64 });
    cComChara& chara = Place();
    StartCharaEffect(chara.m_Effect, 1, EFFECT_RUN_NORMAL, 0);
    chara.m_Effect.dValue = 64;
    Region screen = Draw(chara);
    int column = GRAPHIC_OFFSET + FIRST_FRAME;
    const int m = MARGIN - 16;
    EXPECT_EQ(CompareWithCell(screen, m, 64, 64, column, false), 0);
}

TEST_P(CharaDrawing, BlinkingKindsShowAndHideInTheirRhythm)
{
    // 点滅 starts hidden, 半透明 translucent; with an interval of 2: three frames, then two of the
    // other state, two of the first, and so on. Drawing twice in a frame changes nothing.
    enum { HIDDEN = 'h', SHOWN = 's', TRANSLUCENT = 't' };
    struct Case {
        const char* name;
        int         kind;
        std::string rhythm;
    } cases[] = {
        { "点滅", CHARA_EFFECT_BLINK, "hhhsshhssh" },
        { "半透明", CHARA_EFFECT_TRANSLUCENT, "ttthhtthht" },
    };
    int column = GRAPHIC_OFFSET + FIRST_FRAME;
    DWORD colour = QuarterColour(column, 0);
    DWORD translucent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " " << c.name);
        SetCharaEffect(c.kind, { 100, 2 });
        cComChara& chara = Place();
        StartCharaEffect(chara.m_Effect, 1, EFFECT_RUN_NORMAL, 0);
        std::string rhythm;
        for (size_t frame = 0; frame < c.rhythm.size(); ++frame) {
            AdvanceCharaEffect(chara);
            Draw(chara);
            DWORD shown = ReadScreen(chara.m_nScrLeft + 8, chara.m_nScrTop + 8, 1, 1).pixels[0];
            if (Draw(chara).pixels != Draw(chara).pixels) rhythm += '?';
            if (shown == GREY_RGB) rhythm += HIDDEN;
            else if (shown == colour) rhythm += SHOWN;
            else {
                rhythm += TRANSLUCENT;
                translucent = shown;
            }
        }
        EXPECT_EQ(rhythm, c.rhythm);
    }
    // Half the character's colour over half the grey.
    for (int shift : { 0, 8, 16 })
        EXPECT_NEAR((int)((translucent >> shift) & 0xFF), (int)(((colour >> shift) & 0xFF) + 0x80) / 2, 2);
}

TEST_P(CharaDrawing, ATransparentCharacterIsNeverDrawnButItsEffectRunsToItsEnd)
{
    SetCharaEffect(CHARA_EFFECT_BURST, { 1, 0, 32 });
    int frames[2] = {};
    for (int transparent : { 0, 1 }) {
        SCOPED_TRACE(transparent);
        cComChara& chara = Place(1, [&](cEdChara& def) { def.m_bTransparent = (uint8_t)transparent; });
        StartCharaEffect(chara.m_Effect, 1, EFFECT_RUN_NORMAL, 0);
        while (frames[transparent] < 100 && chara.m_Effect.nNumber) {
            AdvanceCharaEffect(chara);
            Region screen = Draw(chara);
            bool drawn = false;
            for (DWORD pixel : screen.pixels) drawn = drawn || pixel != GREY_RGB;
            if (transparent) {
                EXPECT_FALSE(drawn);
            }
            ++frames[transparent];
        }
    }
    EXPECT_LT(frames[0], 100);
    EXPECT_EQ(frames[1], frames[0]);
}

TEST_P(CharaDrawing, ADyingCharacterShowsItsFirstFrameThroughItsDeathEffectAndGoesWithItsEnd)
{
    // Whatever its animation shows, a dying character is drawn from frame 0 of its row.
    SetCharaEffect(CHARA_EFFECT_BURST, { 1, 0, 32 });
    cComChara& chara = Place();
    for (int i = 0; i < 7; ++i) chara.AdvanceAnimation();
    chara.m_bDead = 1;
    StartCharaEffect(chara.m_Effect, 1, EFFECT_RUN_NORMAL, 0);
    EXPECT_EQ(CompareWithCell(Draw(chara, MARGIN, DrawCharaWithEffect), MARGIN, 32, 32, GRAPHIC_OFFSET, false), 0);
    int frames = 1;
    while (frames < 100 && !AdvanceCharaEffect(chara)) ++frames;
    EXPECT_LT(frames, 100);
    Region gone = Draw(chara, MARGIN, DrawCharaWithEffect);
    EXPECT_EQ(std::count(gone.pixels.begin(), gone.pixels.end(), GREY_RGB), (long)gone.pixels.size());

    // Without a death effect a computer character goes at once; the player after the stage's frame
    // rate and one frame more.
    cComChara& plain = Place();
    plain.m_bDead = 1;
    EXPECT_TRUE(AdvanceCharaEffect(plain));
    for (int frameRate : { 60, 30 }) {
        SCOPED_TRACE(frameRate);
        Place();
        m_lpWorld->settings.m_nFrameRate = frameRate;
        cPlayer& player = m_lpWorld->AddPlayer(MakeChara(3, 7, 0));
        player.m_bDead = 1;
        int waited = 1;
        while (waited < 100 && !AdvanceCharaEffect(player)) ++waited;
        EXPECT_EQ(waited, frameRate + 1);
    }
}

TEST_P(CharaDrawing, AHeldItemShowsItsIconOverItsCarrierForAThirdOfTheTime)
{
    // The icon of the item a character carries, from the small item sheet, shows for 33 of every
    // 96 frames, from the 64th, centred 16 pixels above the sprite; never over a transparent
    // carrier or off the screen.
    const int ITEM_NO = 17;                 // column 1, row 2 of the small item sheet
    const DWORD ITEM_ICON_RGB = 0x30C050;
    const int SMALL_ITEM_SHEET = 42;
    ASSERT_TRUE(WriteBitmap24("bmp\\Item_Mini.bmp", 128, 240, [&](int x, int y) {
        return x / 32 == ITEM_NO / 15 && y / 16 == ITEM_NO % 15 && x % 32 < 16 ? ITEM_ICON_RGB : GREEN_RGB;
    }));
    ASSERT_TRUE(DDCreateTableSurfaces(g_SystemSurfaces, &SMALL_ITEM_SHEET, 1));
    cEdItem record;
    record.m_nGraphicKind = GRAPHIC_KIND_ITEM;
    record.m_nGraphic = ITEM_NO;
    struct Case {
        const char* name;
        bool        transparent, offScreen;
    } cases[] = { { "on the screen", false, false }, { "transparent", true, false }, { "off the screen", false, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_lpWorld.reset();
        m_lpWorld.reset(new PlayWorld(40, 15));
        m_lpWorld->AddPlayer(MakeChara(1, 1, 0));
        cItem item;                         // an item is made in a stage in play
        item.Setup(0, record, 1);
        cEdChara def = MakeChara(8, 7);
        def.m_bTransparent = c.transparent ? 1 : 0;
        cComChara& chara = m_lpWorld->AddChara(def, &item);
        m_lpWorld->Finish();
        m_lpWorld->play.m_ScrollX.m_dPos = c.offScreen ? 320 + 640 : 320;
        m_lpWorld->play.m_ScrollY.m_dPos = 320;
        m_lpWorld->play.UpdateActiveObjects();
        chara.UpdateScreenRect();
        std::vector<int> frames;
        for (int frame = 0; frame < 192; ++frame) {
            DDClearRGB(&BackBuffer, Opaque(GREY_RGB));
            DrawHeldItemIcon(chara, &BackBuffer);
            if (c.offScreen) continue;
            Region icon = ReadScreen(chara.m_nScrLeft + 8, chara.m_nScrTop - 16, 16, 16);
            Region around = ReadScreen(chara.m_nScrLeft + 7, chara.m_nScrTop - 17, 18, 18);
            long inside = std::count(icon.pixels.begin(), icon.pixels.end(), ITEM_ICON_RGB);
            long all = std::count(around.pixels.begin(), around.pixels.end(), ITEM_ICON_RGB);
            if (inside == 256 && all == 256) frames.push_back(frame);
            else EXPECT_EQ(all, 0) << "frame " << frame;
        }
        if (c.transparent || c.offScreen) {
            EXPECT_TRUE(frames.empty());
            continue;
        }
        ASSERT_EQ(frames.size(), 66u);
        EXPECT_EQ(frames.front(), 63);
        EXPECT_EQ(frames[32], 95);
        EXPECT_EQ(frames[33], 159);
    }
    DDReleaseSurface(&g_SystemSurfaces[SMALL_ITEM_SHEET]);
}

INSTANTIATE_TEST_SUITE_P(Renderers, CharaDrawing, ::testing::Values(Renderer::Direct3D, Renderer::DirectDraw),
                         [](const auto& info) { return RendererName(info.param); });
