/*
 * Decides whether a sprite is visible on a screenshot by comparing pixels exactly. Load unpacks a
 * binary PPM into packed colours, for the sheet and the screenshot alike. The cSpriteFrames
 * constructor cuts the sheet into cells and keeps just their opaque pixels as offset and colour
 * lists. Find then slides each kept frame over the picture and lets Stands judge every position.
 */
#include "tests/e2e/SpriteSearch.h"
#include <cstdio>

namespace {

const uint32_t COLOUR_KEY = 0xFF00FF;
// A frame with fewer opaque pixels (an empty cell, a stray dot) says nothing about the picture.
const int MIN_OPAQUE = 24;
// The share of a frame's opaque pixels that must match: a sprite in front of it or a part of a
// number of the HUD may hide the rest.
const double MATCHED_SHARE = 0.8;

// The next number of a PPM header, past white space and comments.
bool ReadHeaderNumber(FILE* file, int& value)
{
    int c = fgetc(file);
    while (c == '#' || c == ' ' || c == '\n' || c == '\r' || c == '\t') {
        if (c == '#')
            while (c != '\n' && c != EOF) c = fgetc(file);
        // After a comment c holds its newline, so this reads the first character of the next line;
        // at end of file it stays EOF and the number is refused.
        c = fgetc(file);
    }
    if (c < '0' || c > '9') return false;
    value = 0;
    for (; c >= '0' && c <= '9'; c = fgetc(file)) value = value * 10 + (c - '0');
    return true;                        // the one white-space character after the number is read
}

} // namespace

bool cRgbPicture::Load(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) return false;
    int maximum = 0;
    // The && chain reads the fields in file order and stops at the first bad one. The size limits
    // bound the buffer below to 4096 * 4096 * 3 bytes.
    bool ok = fgetc(file) == 'P' && fgetc(file) == '6' && ReadHeaderNumber(file, nWidth) &&
              ReadHeaderNumber(file, nHeight) && ReadHeaderNumber(file, maximum) && maximum == 255 &&
              nWidth > 0 && nHeight > 0 && nWidth <= 4096 && nHeight <= 4096;
    if (ok) {
        std::vector<unsigned char> bytes((size_t)nWidth * nHeight * 3);
        ok = fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        vPixels.resize((size_t)nWidth * nHeight);
        for (size_t i = 0; ok && i < vPixels.size(); ++i)
            vPixels[i] = (uint32_t)bytes[i * 3] << 16 | (uint32_t)bytes[i * 3 + 1] << 8 | bytes[i * 3 + 2];
    }
    fclose(file);
    return ok;
}

cSpriteFrames::cSpriteFrames(const cRgbPicture& sheet, int cellWidth, int cellHeight)
{
    for (int top = 0; top + cellHeight <= sheet.nHeight; top += cellHeight)
        for (int left = 0; left + cellWidth <= sheet.nWidth; left += cellWidth)
            for (int mirrored = 0; mirrored < 2; ++mirrored) {
                Frame frame{ cellWidth, cellHeight, {}, {}, 0 };
                int nearest = cellWidth * cellWidth + cellHeight * cellHeight;
                for (int y = 0; y < cellHeight; ++y)
                    for (int x = 0; x < cellWidth; ++x) {
                        uint32_t colour = sheet.At(left + (mirrored ? cellWidth - 1 - x : x), top + y);
                        if (colour == COLOUR_KEY) continue;
                        // Doubled distances from the cell's centre avoid halves: in a 16 wide cell
                        // x = 8 gives dx = 0 and x = 0 gives -16.
                        int dx = 2 * x - cellWidth, dy = 2 * y - cellHeight;
                        if (dx * dx + dy * dy < nearest) {
                            nearest = dx * dx + dy * dy;
                            frame.nAnchor = (int)frame.vOffsets.size();
                        }
                        frame.vOffsets.push_back(x + y * cellWidth);
                        frame.vColours.push_back(colour);
                    }
                // This minimum also guarantees that Stands finds an anchor to index.
                if ((int)frame.vOffsets.size() >= MIN_OPAQUE) m_vFrames.push_back(frame);
            }
}

bool cSpriteFrames::Stands(const Frame& frame, const cRgbPicture& picture, int x, int y) const
{
    int offset = frame.vOffsets[frame.nAnchor];
    // The anchor must match by itself, so most positions cost one comparison. With width 16,
    // offset 35 is x 3, y 2.
    if (picture.At(x + offset % frame.nWidth, y + offset / frame.nWidth) != frame.vColours[frame.nAnchor])
        return false;
    // Rounded down: 24 opaque pixels allow 4 misses, and the fifth rejects the position.
    int allowed = (int)(frame.vOffsets.size() * (1 - MATCHED_SHARE)), missed = 0;
    for (size_t i = 0; i < frame.vOffsets.size(); ++i) {
        offset = frame.vOffsets[i];
        if (picture.At(x + offset % frame.nWidth, y + offset / frame.nWidth) != frame.vColours[i] &&
            ++missed > allowed)
            return false;
    }
    return true;
}

bool cSpriteFrames::Find(const cRgbPicture& picture, int& x, int& y) const
{
    // x and y are the loop counters themselves, so they mean a place only when true is returned.
    for (const Frame& frame : m_vFrames)
        for (y = 0; y + frame.nHeight <= picture.nHeight; ++y)
            for (x = 0; x + frame.nWidth <= picture.nWidth; ++x)
                if (Stands(frame, picture, x, y)) return true;
    return false;
}
