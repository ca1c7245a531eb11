// Glyph rendering through GDI into a 32-bit DIB section, and the palette styles of text.
#include "tools/samplegen/TextRenderer.h"
#include "tools/samplegen/SamplePalette.h"
#include <windows.h>
#include <algorithm>

namespace {

// Turns Shift-JIS text into a coverage mask with GDI and paints such a mask into a palette image.
// RenderText decodes the text, checks the font and its glyphs, draws white on black into a memory
// bitmap and keeps the coverage with the box of its ink. PaintText works from that mask alone,
// laying down shadow, outline and fill in this order so that later layers cover earlier ones. Both
// count a pixel as ink from a coverage of 128.
const char* FaceName(TextFace face)
{
    // The Japanese gothic faces the setup installs; the game's own fonts map onto them too.
    return face == FACE_PGOTHIC ? "IPAPGothic" : "IPAGothic";
}

}  // namespace

bool RenderText(TextMask& mask, const char* text, TextFace face, int pixelHeight, bool bold,
                std::string& error)
{
    // After a failure right is still -1, which PaintText takes as nothing to draw.
    mask = TextMask();
    // This call only measures. The length includes the terminating zero, which the resize below
    // drops: "AB" gives 3, then 2.
    int wideLength = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    if (wideLength <= 0) { error = "the text is not Shift-JIS"; return false; }
    std::wstring wide((size_t)wideLength, L'\0');
    MultiByteToWideChar(932, 0, text, -1, &wide[0], wideLength);
    wide.resize((size_t)wideLength - 1);

    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                             SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                             DEFAULT_PITCH, FaceName(face));
    HGDIOBJ oldFont = SelectObject(dc, font);
    char faceFound[LF_FACESIZE] = "";
    GetTextFaceA(dc, sizeof(faceFound), faceFound);
    // GDI silently substitutes another font for a missing one, so the face really selected is
    // compared with the one requested.
    bool ok = lstrcmpiA(faceFound, FaceName(face)) == 0;
    if (!ok) error = std::string("the font ") + FaceName(face) + " is not installed (fonts-ipafont-gothic)";
    std::vector<WORD> glyphs(wide.size() + 1);
    if (ok && !wide.empty()) {
        GetGlyphIndicesW(dc, wide.c_str(), (int)wide.size(), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
        for (size_t i = 0; i < wide.size(); ++i) {
            if (glyphs[i] == 0xFFFF && wide[i] != L'\n') {
                ok = false;
                error = std::string("the font ") + FaceName(face) + " has no glyph for a character of the text";
            }
        }
    }
    SIZE extent = { 0, 0 };
    if (ok) GetTextExtentPoint32W(dc, wide.c_str(), (int)wide.size(), &extent);
    if (ok) {
        // Room around the text for overhangs of bold and italic forms.
        mask.width = extent.cx + pixelHeight / 2 + 4;
        mask.height = extent.cy + 4;
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = mask.width;
        // A negative height makes the bitmap top-down, so row 0 is the top one and y * width + x
        // finds a pixel; 32-bit rows need no padding.
        bi.bmiHeader.biHeight = -mask.height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap) {
            ok = false;
            error = "no memory for the text bitmap";
        } else {
            HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
            std::fill((uint32_t*)bits, (uint32_t*)bits + (size_t)mask.width * mask.height, 0u);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(255, 255, 255));
            TextOutW(dc, 2, 2, wide.c_str(), (int)wide.size());
            // GDI may batch its drawing; without the flush the loop below could read pixels before
            // the text has reached them.
            GdiFlush();
            mask.coverage.resize((size_t)mask.width * mask.height);
            // Left and top start beyond the far edge while right and bottom are still -1, so the
            // first ink pixel sets all four.
            mask.left = mask.width;
            mask.top = mask.height;
            for (int y = 0; y < mask.height; ++y) {
                for (int x = 0; x < mask.width; ++x) {
                    uint32_t p = ((uint32_t*)bits)[(size_t)y * mask.width + x];
                    uint8_t c = (uint8_t)std::max({ p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF });
                    mask.coverage[(size_t)y * mask.width + x] = c;
                    if (c >= 128) {
                        mask.left = std::min(mask.left, x);
                        mask.right = std::max(mask.right, x);
                        mask.top = std::min(mask.top, y);
                        mask.bottom = std::max(mask.bottom, y);
                    }
                }
            }
            if (mask.right < 0) mask.left = mask.top = 0;
            // The bitmap has to leave the device context before it can be deleted, and so does the
            // font below.
            SelectObject(dc, oldBitmap);
            DeleteObject(bitmap);
        }
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    DeleteDC(dc);
    return ok;
}

void PaintText(cIndexedImage& image, int x, int y, const TextMask& mask, const TextStyle& style)
{
    if (mask.right < 0) return;
    // Offsets from mask to image coordinates: with left = 3 and x = 10, ox is 7 and mask column 3
    // lands on column 10.
    int ox = x - mask.left, oy = y - mask.top;
    auto covered = [&](int mx, int my, int radius) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (std::abs(dx) + std::abs(dy) <= radius + (radius > 1) && mask.Inside(mx + dx, my + dy)) return true;
        return false;
    };
    // With an outline the shadow is cast by the outlined shape, otherwise by the bare glyphs. The
    // loops run this far past the mask because the outline can lie outside it.
    int grow = style.cOutline ? style.nOutline : 0;
    if (style.cShadow) {
        for (int my = -grow; my < mask.height + grow; ++my)
            for (int mx = -grow; mx < mask.width + grow; ++mx)
                if (covered(mx, my, grow)) image.Set(ox + mx + style.nShadowX, oy + my + style.nShadowY, style.cShadow);
    }
    if (style.cOutline) {
        for (int my = -grow; my < mask.height + grow; ++my)
            for (int mx = -grow; mx < mask.width + grow; ++mx)
                if (!mask.Inside(mx, my) && covered(mx, my, grow)) image.Set(ox + mx, oy + my, style.cOutline);
    }
    int inkHeight = mask.InkHeight();
    for (int my = mask.top; my <= mask.bottom; ++my) {
        // Splits the ink rows evenly among the colours: with 12 rows and 3 colours, rows 0 to 3
        // take band 0 and row 11 takes 11 * 3 / 12 = 2, so the index stays below the size.
        size_t band = style.vFill.empty() ? 0 : (size_t)(my - mask.top) * style.vFill.size() / inkHeight;
        uint8_t colour = style.vFill.empty() ? COL_TEXT : style.vFill[band];
        for (int mx = mask.left; mx <= mask.right; ++mx)
            if (mask.Inside(mx, my)) image.Set(ox + mx, oy + my, colour);
    }
}
