// Pictures of the game's interface: the text-window background, the status bar, the accessory
// sheet (cursors, symbols, map walker, gauges), the symbol sheet, the word sheet (banners and
// big digits), the title menu pictures and the debug character sheet.
#include "tools/samplegen/Sheets.h"
#include "tools/samplegen/Icons.h"
#include "tools/samplegen/PixelArt.h"
#include "tools/samplegen/TextRenderer.h"

namespace {

// Renders a text at the largest size (up to maxSize) whose ink fits the box.
bool FitText(TextMask& mask, const char* text, TextFace face, bool bold, int maxSize, int width, int height,
             std::string& error)
{
    for (int size = maxSize; size >= 8; --size) {
        if (!RenderText(mask, text, face, size, bold, error)) return false;
        if (mask.InkWidth() <= width && mask.InkHeight() <= height) return true;
    }
    return true;
}

// The style of the big banner words: a golden gradient in a thick dark outline.
TextStyle BannerStyle(Ramp ramp)
{
    TextStyle style;
    style.vFill = { Shade(ramp, 15), Shade(ramp, 14), Shade(ramp, 13), Shade(ramp, 12), Shade(ramp, 11), Shade(ramp, 10),
                    Shade(ramp, 9), Shade(ramp, 10) };
    style.cOutline = COL_INK;
    style.nOutline = 2;
    style.cShadow = COL_OUTLINE;
    style.nShadowX = 2;
    style.nShadowY = 2;
    return style;
}

bool Banner(cIndexedImage& im, const char* text, int x, int y, int width, int height, Ramp ramp, std::string& error)
{
    TextMask mask;
    // Room for the outline (2) and the shadow (2) around the ink.
    if (!FitText(mask, text, FACE_GOTHIC, true, height + 8, width - 6, height - 6, error)) return false;
    im.SetClip(x, y, width, height);
    PaintText(im, x + (width - 2 - mask.InkWidth()) / 2, y + (height - 2 - mask.InkHeight()) / 2, mask, BannerStyle(ramp));
    im.ResetClip();
    return true;
}

void GaugeFrame(cIndexedImage& im, int x, int y)
{
    im.FillRect(x, y + 3, 50, 10, COL_OUTLINE);
    im.FillRect(x + 1, y + 4, 48, 8, Shade(RAMP_GRAY, 3));
    im.FillRect(x + 1, y + 4, 48, 1, Shade(RAMP_GRAY, 1));
}

void GaugeFill(cIndexedImage& im, int x, int y, Ramp ramp)
{
    im.FillRect(x + 1, y + 4, 48, 2, Shade(ramp, 13));
    im.FillRect(x + 1, y + 6, 48, 4, Shade(ramp, 10));
    im.FillRect(x + 1, y + 10, 48, 2, Shade(ramp, 7));
}

}  // namespace

bool MakeWindowPicture(cIndexedImage& im, std::string& error)
{
    // Windows are cut from the top-left corner at every size: a deep blue that brightens a
    // little towards the top-left edge, with a faint weave, reads well under white text.
    im = cIndexedImage(640, 480);
    Gradient(im, 0, 0, 640, 64, RAMP_BLUE, 4.6, 3.0);
    Gradient(im, 0, 64, 640, 416, RAMP_BLUE, 3.0, 2.4);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if ((x + y) % 8 == 0 && y > 2) im.Set(x, y, Shade(RAMP_BLUE, y < 64 ? 4 : 3));
    im.FillRect(0, 0, 640, 1, Shade(RAMP_BLUE, 8));
    im.FillRect(0, 0, 1, 480, Shade(RAMP_BLUE, 7));
    return true;
}

cIndexedImage MakeStatusWindowPicture()
{
    cIndexedImage im(640, 20);
    Gradient(im, 0, 0, 640, 20, RAMP_BLUE, 4.5, 1.5);
    im.FillRect(0, 0, 640, 1, Shade(RAMP_BLUE, 8));
    im.FillRect(0, 19, 640, 1, COL_OUTLINE);
    return im;
}

cIndexedImage MakeAccessorySheet()
{
    cIndexedImage im(128, 224);
    // Menu cursors: a 32x32 pointer (0,0) and its lighter twin (32,0), 16x16 pointers at (64,0)
    // and (80,0), the cleared-course symbol at (96,0).
    for (int k = 0; k < 2; ++k) {
        int ox = k * 32;
        im.SetClip(ox, 0, 32, 32);
        double cx = ox + 15;
        im.FillPolygon({ { cx - 9, 6 }, { cx + 11, 16 }, { cx - 9, 26 }, { cx - 5, 16 } }, Shade(RAMP_GOLD, 10 + k * 2));
        im.FillPolygon({ { cx - 9, 6 }, { cx + 11, 16 }, { cx - 5, 16 } }, Shade(RAMP_GOLD, 13 + k));
        im.Outline(ox, 0, 32, 32, COL_OUTLINE);
        im.ResetClip();
    }
    DrawIcon(im, ICON_CURSOR, 64, 0);
    DrawIcon(im, ICON_CURSOR, 80, 0);
    {
        cIndexedImage star(16, 16);
        DrawIcon(star, ICON_CROWN, 0, 0);
        im.BlitScaled(star, 0, 0, 16, 16, 96, 0, 2);
    }
    // Status window symbols: total score, score, HP, SP, lives; then the life and rank icons.
    DrawIcon(im, ICON_TROPHY, 0, 32);
    DrawIcon(im, ICON_COIN, 16, 32);
    DrawIcon(im, ICON_HEART, 32, 32);
    DrawIcon(im, ICON_MAGIC, 48, 32);
    DrawIcon(im, ICON_HERO, 64, 32);
    DrawIcon(im, ICON_HERO, 0, 48);
    DrawIcon(im, ICON_CROWN, 16, 48);
    // The world map walker: down (0,64), up (64,64), right (0,96), left (64,96), two steps each.
    const int walker[4][2] = { { 0, 64 }, { 64, 64 }, { 64, 96 }, { 0, 96 } };
    for (int direction = 0; direction < 4; ++direction)
        for (int step = 0; step < 2; ++step)
            DrawMapWalker(im, walker[direction][0] + step * 32, walker[direction][1], direction, step);
    // Status window gauges: frames at row 128, fills at 144 (normal) and 160 (low).
    GaugeFrame(im, 0, 128);
    GaugeFrame(im, 64, 128);
    GaugeFill(im, 0, 144, RAMP_GREEN);
    GaugeFill(im, 64, 144, RAMP_SKY);
    GaugeFill(im, 0, 160, RAMP_RED);
    GaugeFill(im, 64, 160, RAMP_PURPLE);
    // Gauges over characters, 50x2 strips from row 208: background, fill, low fill, gain, loss.
    for (int column : { 0, 64 }) {
        im.FillRect(column, 208, 50, 2, COL_OUTLINE);
        im.FillRect(column, 210, 50, 2, Shade(column ? RAMP_SKY : RAMP_GREEN, 11));
        im.FillRect(column, 212, 50, 2, Shade(RAMP_RED, 10));
        im.FillRect(column, 214, 50, 2, Shade(RAMP_GRAY, 15));
        im.FillRect(column, 216, 50, 2, Shade(RAMP_GOLD, 12));
    }
    return im;
}

cIndexedImage MakeSymbolSheet()
{
    // The letters a to z of a text stand for these symbols, one 16x16 cell each.
    cIndexedImage im(26 * 16, 16);
    for (int letter = 0; letter < 26; ++letter) DrawIcon(im, (IconKind)(ICON_HEART + letter), letter * 16, 0);
    return im;
}

bool MakeWordSheet(cIndexedImage& im, std::string& error)
{
    im = cIndexedImage(320, 192);
    if (!Banner(im, "STAGE", 0, 0, 128, 32, RAMP_GOLD, error)) return false;
    if (!Banner(im, "READY", 160, 0, 80, 32, RAMP_SKY, error)) return false;
    if (!Banner(im, "REPLAY", 0, 32, 128, 32, RAMP_GREEN, error)) return false;
    if (!Banner(im, "CLEAR！", 0, 64, 128, 32, RAMP_GOLD, error)) return false;
    if (!Banner(im, "GAME OVER", 0, 96, 144, 32, RAMP_RED, error)) return false;
    // Big digits: the stage number (row 128) in gold, the remaining time (row 160) in white.
    for (int digit = 0; digit < 10; ++digit) {
        char text[2] = { (char)('0' + digit), 0 };
        if (!Banner(im, text, digit * 32, 128, 32, 32, RAMP_GOLD, error)) return false;
        if (!Banner(im, text, digit * 32, 160, 32, 32, RAMP_GRAY, error)) return false;
    }
    return true;
}

bool MakeGameModePicture(cIndexedImage& im, std::string& error)
{
    // One 32-pixel row per title menu entry, in the order of the title menu list.
    static const char* const entries[] = { "はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション",
                                           "しゅうりょう" };
    im = cIndexedImage(192, 7 * 32);
    TextStyle style;
    style.vFill = { Shade(RAMP_GRAY, 15), Shade(RAMP_GRAY, 15), Shade(RAMP_SKY, 14), Shade(RAMP_SKY, 13), Shade(RAMP_SKY, 12) };
    style.cOutline = COL_INK;
    style.nOutline = 2;
    style.cShadow = COL_OUTLINE;
    style.nShadowX = 2;
    style.nShadowY = 2;
    for (int i = 0; i < 7; ++i) {
        TextMask mask;
        if (!RenderText(mask, entries[i], FACE_PGOTHIC, 22, true, error)) return false;
        PaintText(im, 4, i * 32 + (28 - mask.InkHeight()) / 2, mask, style);
    }
    return true;
}

bool MakeDebugSheet(cIndexedImage& im, std::string& error)
{
    // 8x16 cells, 16 per row: a byte's column is its low four bits and its row the high four,
    // except the half-width katakana 0xA6-0xBF (rows 0 and 1) and 0xC0-0xDD (rows 8 and 9).
    im = cIndexedImage(128, 256);
    TextStyle style;
    style.vFill = { COL_TEXT };
    style.cShadow = COL_INK;
    for (int code = 0x21; code <= 0xDF; ++code) {
        if (code >= 0x7F && code <= 0xA0) continue;
        int column = code & 15, row = code >> 4;
        if (code >= 0xA6 && code <= 0xBF) row -= 10;
        else if (code >= 0xC0 && code <= 0xDD) row -= 4;
        char text[2] = { (char)code, 0 };
        TextMask mask;
        if (!RenderText(mask, text, FACE_GOTHIC, 14, false, error)) return false;
        im.SetClip(column * 8, row * 16, 8, 16);
        // The glyph keeps its place in the font's cell, so letters share one baseline.
        PaintText(im, column * 8 + mask.left - 2, row * 16 + mask.top - 1, mask, style);
        im.ResetClip();
    }
    return true;
}
