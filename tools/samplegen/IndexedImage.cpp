// Drawing operations of the sample's 8-bit pictures.
#include "tools/samplegen/IndexedImage.h"
#include <algorithm>
#include <cmath>
#include <cstring>

// Pixels are stored row by row, so (x, y) is at y * width + x. The clip fields start at zero,
// which is an empty clip, and ResetClip has to open them once the size is known; otherwise Set
// would write nothing.
cIndexedImage::cIndexedImage(int width, int height, uint8_t fill)
    : m_nWidth(width), m_nHeight(height), m_vPixels((size_t)width * height, fill)
{
    ResetClip();
}

// Reads ignore the clip and check just the picture's bounds. Because outside counts as
// transparent, Outline, Blit and Downscale2 can look past the edge without tests of their own.
uint8_t cIndexedImage::Get(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
    return m_vPixels[(size_t)y * m_nWidth + x];
}

// The drawing operations write through here, apart from Remap. The clip test is enough to protect
// the array, because SetClip keeps the clip within the picture.
void cIndexedImage::Set(int x, int y, uint8_t colour)
{
    if (InClip(x, y)) m_vPixels[(size_t)y * m_nWidth + x] = colour;
}

// Replaces the former clip instead of intersecting with it, so clips do not nest. On a picture 16
// wide, x = -4 with width 16 gives columns 0 to 11. A rectangle fully outside leaves an empty
// range, and nothing is drawn.
void cIndexedImage::SetClip(int x, int y, int width, int height)
{
    m_nClipX0 = std::max(0, x);
    m_nClipY0 = std::max(0, y);
    m_nClipX1 = std::min(m_nWidth, x + width);
    m_nClipY1 = std::min(m_nHeight, y + height);
}

void cIndexedImage::ResetClip()
{
    SetClip(0, 0, m_nWidth, m_nHeight);
}

// Goes through FillRect and Set, so an active clip limits this as well.
void cIndexedImage::Fill(uint8_t colour)
{
    FillRect(0, 0, m_nWidth, m_nHeight, colour);
}

void cIndexedImage::FillRect(int x, int y, int width, int height, uint8_t colour)
{
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i) Set(i, j, colour);
}

void cIndexedImage::FrameRect(int x, int y, int width, int height, uint8_t colour)
{
    FillRect(x, y, width, 1, colour);
    FillRect(x, y + height - 1, width, 1, colour);
    FillRect(x, y, 1, height, colour);
    FillRect(x + width - 1, y, 1, height, colour);
}

void cIndexedImage::Line(int x0, int y0, int x1, int y1, uint8_t colour)
{
    // Bresenham's algorithm: dy is kept negative and err says which axis is due to step; both may
    // step at once, giving a diagonal move. From (0, 0) to (3, 1) it sets (0, 0), (1, 0), (2, 1)
    // and (3, 1). Both end points are drawn, and equal ends give one pixel.
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void cIndexedImage::FillEllipse(double cx, double cy, double rx, double ry, uint8_t colour)
{
    if (rx <= 0 || ry <= 0) return;
    // A pixel belongs to the ellipse when its centre lies inside.
    for (int y = (int)std::floor(cy - ry); y <= (int)std::ceil(cy + ry); ++y) {
        double ny = (y + 0.5 - cy) / ry;
        // Rows whose centre is outside are skipped, which also keeps the square root below from
        // getting a negative number.
        if (ny * ny > 1.0) continue;
        double half = rx * std::sqrt(1.0 - ny * ny);
        // The half pixel turns centre positions into column numbers. With cx = 8 and half = 2 the
        // columns are 6 to 9, evenly placed around 8.
        int xa = (int)std::ceil(cx - half - 0.5);
        int xb = (int)std::floor(cx + half - 0.5);
        for (int x = xa; x <= xb; ++x) Set(x, y, colour);
    }
}

// Fills by scanline with the even-odd rule, so areas that an outline covers twice stay empty. The
// last point is joined to the first, and fewer than three points draw nothing.
void cIndexedImage::FillPolygon(const std::vector<PointF>& points, uint8_t colour)
{
    if (points.size() < 3) return;
    double top = points[0].y, bottom = points[0].y;
    for (const PointF& p : points) { top = std::min(top, p.y); bottom = std::max(bottom, p.y); }
    std::vector<double> crossings;
    for (int y = (int)std::floor(top); y <= (int)std::ceil(bottom); ++y) {
        double sy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const PointF& a = points[i];
            const PointF& b = points[(i + 1) % points.size()];
            // One end of the edge counts and the other does not, so a corner exactly on the
            // scanline is not counted twice and the crossings pair up. Horizontal edges never pass
            // the test, which rules out a division by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            int xa = (int)std::ceil(crossings[i] - 0.5);
            int xb = (int)std::floor(crossings[i + 1] - 0.5);
            for (int x = xa; x <= xb; ++x) Set(x, y, colour);
        }
    }
}

void cIndexedImage::DrawArt(int x, int y, const char* const* rows, int rowCount, const char* legendChars,
                            const uint8_t* legendColours, bool mirror)
{
    int width = 0;
    // The longest row sets the mirror axis, so rows of unequal length stay lined up when mirrored.
    for (int r = 0; r < rowCount; ++r) width = std::max(width, (int)std::strlen(rows[r]));
    for (int r = 0; r < rowCount; ++r) {
        int len = (int)std::strlen(rows[r]);
        for (int c = 0; c < len; ++c) {
            const char* found = std::strchr(legendChars, rows[r][c]);
            if (!found) continue;
            int px = mirror ? x + width - 1 - c : x + c;
            Set(px, y + r, legendColours[found - legendChars]);
        }
    }
}

void cIndexedImage::Blit(const cIndexedImage& source, int sx, int sy, int width, int height, int dx, int dy,
                         bool keyed, bool mirror)
{
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            // Mirroring reverses the source column while the target stays put. Source pixels
            // outside their picture read as 0: they are skipped when keyed, but erase the target
            // otherwise.
            uint8_t c = source.Get(sx + (mirror ? width - 1 - i : i), sy + j);
            if (keyed && c == 0) continue;
            Set(dx + i, dy + j, c);
        }
    }
}

void cIndexedImage::BlitScaled(const cIndexedImage& source, int sx, int sy, int width, int height, int dx, int dy,
                               int scale, bool keyed, bool mirror)
{
    for (int j = 0; j < height * scale; ++j) {
        for (int i = 0; i < width * scale; ++i) {
            // The size is given in source pixels and the loops run over target pixels. At scale 2,
            // target column 5 reads source column 2, or column 1 when a width of 4 is mirrored.
            int u = i / scale;
            uint8_t c = source.Get(sx + (mirror ? width - 1 - u : u), sy + j / scale);
            if (keyed && c == 0) continue;
            Set(dx + i, dy + j, c);
        }
    }
}

void cIndexedImage::Outline(int x, int y, int width, int height, uint8_t colour)
{
    // Pixels already in the outline colour do not count as solid, so eyes and other details drawn
    // in it grow no ring of their own. Neighbours outside the rectangle do not count either, which
    // keeps the cells of a sheet apart.
    auto solid = [&](int i, int j) {
        return i >= x && j >= y && i < x + width && j < y + height && Get(i, j) != 0 && Get(i, j) != colour;
    };
    std::vector<std::pair<int, int>> marks;
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i)
            if (Get(i, j) == 0 && (solid(i - 1, j) || solid(i + 1, j) || solid(i, j - 1) || solid(i, j + 1)))
                marks.emplace_back(i, j);
    for (auto& m : marks) Set(m.first, m.second, colour);
}

void cIndexedImage::Remap(int x, int y, int width, int height, const uint8_t* table)
{
    for (int j = y; j < y + height; ++j)
        for (int i = x; i < x + width; ++i) {
            // This writes to the array directly, so it needs its own bounds test, and the clip has
            // no effect. Colour 0 goes through the table too: table[0] must be 0 if transparent
            // pixels are to stay so.
            if (i < 0 || j < 0 || i >= m_nWidth || j >= m_nHeight) continue;
            uint8_t& p = m_vPixels[(size_t)j * m_nWidth + i];
            p = table[p];
        }
}

cIndexedImage cIndexedImage::Downscale2(int x, int y, int width, int height) const
{
    // The copy starts out transparent, so skipped blocks need no write. An odd last column or row
    // is dropped: a width of 15 gives 7.
    cIndexedImage half(width / 2, height / 2);
    for (int j = 0; j < height / 2; ++j) {
        for (int i = 0; i < width / 2; ++i) {
            uint8_t c[4] = { Get(x + 2 * i, y + 2 * j), Get(x + 2 * i + 1, y + 2 * j),
                             Get(x + 2 * i, y + 2 * j + 1), Get(x + 2 * i + 1, y + 2 * j + 1) };
            int transparent = 0;
            for (uint8_t v : c) transparent += v == 0;
            // Two opaque pixels out of four are enough to keep the block, so thin lines survive.
            if (transparent >= 3) continue;
            // Most frequent opaque colour; ties go to the darker-numbered shade, which keeps
            // outlines (the darkest colours) visible at the smaller size.
            uint8_t best = 0;
            int bestCount = 0;
            for (uint8_t v : c) {
                if (v == 0) continue;
                int n = 0;
                for (uint8_t w : c) n += w == v;
                if (n > bestCount || (n == bestCount && v < best)) { best = v; bestCount = n; }
            }
            half.Set(i, j, best);
        }
    }
    return half;
}
