// Independent readers of the sample's media files for the tests: they parse the bytes as the
// file formats define them, so a fault of the writers shows as a parse failure or a wrong value.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BmpInfo {
    bool ok = false;
    std::string error;
    int width = 0, height = 0, bitCount = 0, colours = 0;
    std::vector<uint8_t> palette;       // blue, green, red, reserved per entry
    std::vector<uint8_t> pixels;        // top-down, one byte per pixel (8-bit files only)
    uint8_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
    int PaletteRgb(int n) const
    {
        return palette[n * 4 + 2] << 16 | palette[n * 4 + 1] << 8 | palette[n * 4];
    }
};
BmpInfo ReadBmp(const std::vector<uint8_t>& bytes);

struct WaveInfo {
    bool ok = false;
    std::string error;
    int formatTag = 0, channels = 0, sampleRate = 0, bitsPerSample = 0, blockAlign = 0;
    std::vector<int16_t> samples;
};
WaveInfo ReadWave(const std::vector<uint8_t>& bytes);

struct MidiNote { uint32_t tick, length; int channel, note, velocity; };
struct MidiInfo {
    bool ok = false;
    std::string error;
    int format = 0, trackCount = 0, division = 0;
    double bpm = 0;                     // first tempo event
    std::vector<MidiNote> notes;        // every note-on paired with its note-off
    int unmatched = 0;                  // note-ons without a note-off, note-offs without a note-on
};
MidiInfo ReadMidi(const std::vector<uint8_t>& bytes);
