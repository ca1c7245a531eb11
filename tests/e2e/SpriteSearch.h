// Finds a sprite of the project's sheets on a screenshot of the game, so that an end-to-end run can
// tell from its pictures that the hero, an enemy, a shot or an item was on the screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A picture of 24-bit pixels, read from a binary PPM file (ImageMagick writes one with "ppm:").
struct cRgbPicture {
    int nWidth = 0, nHeight = 0;
    std::vector<uint32_t> vPixels;      // 0xRRGGBB, row by row

    bool Load(const std::string& path);
    uint32_t At(int x, int y) const { return vPixels[(size_t)y * nWidth + x]; }
};

// The frames of a sprite: the cells of a sheet's part, each as drawn facing the sheet's way and
// mirrored; the colour key (magenta) marks the pixels a frame leaves transparent.
class cSpriteFrames {
public:
    cSpriteFrames(const cRgbPicture& sheet, int cellWidth, int cellHeight);
    // The first place (top-left corner) where a frame stands whole on the picture, or false. A
    // frame stands there when most of its opaque pixels have their colours on the picture: other
    // sprites and the HUD may cover a few of them.
    bool Find(const cRgbPicture& picture, int& x, int& y) const;
    int Count() const { return (int)m_vFrames.size(); }

private:
    struct Frame {
        int nWidth, nHeight;
        std::vector<int> vOffsets;      // the opaque pixels: x + y * width
        std::vector<uint32_t> vColours;
        int nAnchor;                    // the opaque pixel looked at first, one near the middle
    };
    bool Stands(const Frame& frame, const cRgbPicture& picture, int x, int y) const;
    std::vector<Frame> m_vFrames;
};
