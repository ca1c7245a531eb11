// Text drawn into the sample's pictures: the platform's font engine renders the glyphs of a
// text as a coverage mask (through a memory DIB, no window), and the styles below paint it into
// an indexed picture with palette colours, an outline and a drop shadow.
#pragma once
#include "tools/samplegen/IndexedImage.h"
#include <cstdint>
#include <string>
#include <vector>

// Coverage of rendered text: 0 (background) to 255 (fully inside a glyph).
struct TextMask {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
    // The tight box of the covered pixels (empty when nothing is covered).
    int left = 0, top = 0, right = -1, bottom = -1;

    bool Inside(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && coverage[(size_t)y * width + x] >= 128;
    }
    int InkWidth() const  { return right - left + 1; }
    int InkHeight() const { return bottom - top + 1; }
};

enum TextFace { FACE_GOTHIC, FACE_PGOTHIC };

// Renders a Shift-JIS text at a pixel height (the font's cell height). False when the font is
// not installed or lacks a glyph of the text, with the reason in error.
bool RenderText(TextMask& mask, const char* text, TextFace face, int pixelHeight, bool bold,
                std::string& error);

struct TextStyle {
    std::vector<uint8_t> vFill;       // top-to-bottom gradient over the ink height
    uint8_t cOutline     = 0;         // 0 = no outline
    int     nOutline     = 1;         // outline thickness in pixels
    uint8_t cShadow      = 0;         // 0 = no shadow
    int     nShadowX     = 1, nShadowY = 1;
};

// Paints the mask's ink with its top-left ink pixel at (x, y).
void PaintText(cIndexedImage& image, int x, int y, const TextMask& mask, const TextStyle& style);
