// cIndexedImage: an 8-bit picture whose pixels are numbers of the project palette, with the
// drawing operations the sample's pixel art is made of. Colour 0 is the transparent colour.
// Every operation clips to the picture (or to a clip rectangle), so callers draw freely.
#pragma once
#include <cstdint>
#include <vector>

struct PointF { double x, y; };

class cIndexedImage {
public:
    cIndexedImage() = default;
    cIndexedImage(int width, int height, uint8_t fill = 0);

    int  Width() const                          { return m_nWidth; }
    int  Height() const                         { return m_nHeight; }
    const std::vector<uint8_t>& Pixels() const  { return m_vPixels; }

    uint8_t Get(int x, int y) const;            // 0 outside the picture
    void Set(int x, int y, uint8_t colour);
    // Drawing stays inside this rectangle until it is reset (a sheet cell, for example).
    void SetClip(int x, int y, int width, int height);
    void ResetClip();

    void Fill(uint8_t colour);
    void FillRect(int x, int y, int width, int height, uint8_t colour);
    void FrameRect(int x, int y, int width, int height, uint8_t colour);
    void Line(int x0, int y0, int x1, int y1, uint8_t colour);
    void FillEllipse(double cx, double cy, double rx, double ry, uint8_t colour);
    void FillPolygon(const std::vector<PointF>& points, uint8_t colour);
    void FillCircle(double cx, double cy, double r, uint8_t colour) { FillEllipse(cx, cy, r, r, colour); }
    // Pixel art from rows of characters: each character is looked up in the legend
    // ("c=colour" pairs packed as a string of characters and a parallel colour list);
    // characters not in the legend (space, '.') leave the pixel as it is.
    void DrawArt(int x, int y, const char* const* rows, int rowCount, const char* legendChars,
                 const uint8_t* legendColours, bool mirror = false);

    // Copies a rectangle of another picture; with keyed, colour 0 of the source is skipped.
    void Blit(const cIndexedImage& source, int sx, int sy, int width, int height, int dx, int dy,
              bool keyed = true, bool mirror = false);
    // Copies a rectangle enlarged by a whole factor (nearest pixel).
    void BlitScaled(const cIndexedImage& source, int sx, int sy, int width, int height, int dx, int dy,
                    int scale, bool keyed = true, bool mirror = false);
    // Every transparent pixel next to (4-neighbour) a pixel of the rectangle that is not
    // transparent gets the colour: a clean one-pixel outline around sprites.
    void Outline(int x, int y, int width, int height, uint8_t colour);
    // Replaces colours inside a rectangle through a 256-entry table.
    void Remap(int x, int y, int width, int height, const uint8_t* table);
    // Half-size copy of a rectangle: every 2x2 block becomes its most frequent opaque colour,
    // or transparent when most of it is.
    cIndexedImage Downscale2(int x, int y, int width, int height) const;

private:
    bool InClip(int x, int y) const
    {
        return x >= m_nClipX0 && y >= m_nClipY0 && x < m_nClipX1 && y < m_nClipY1;
    }

    int m_nWidth = 0, m_nHeight = 0;
    int m_nClipX0 = 0, m_nClipY0 = 0, m_nClipX1 = 0, m_nClipY1 = 0;
    std::vector<uint8_t> m_vPixels;
};
