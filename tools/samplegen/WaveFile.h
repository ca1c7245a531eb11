// RIFF WAVE files of the sample's sound effects: uncompressed PCM (format tag 1), mono,
// 16 bits, 22050 samples per second, with the "fmt " and "data" chunks the game's reader
// descends into.
#pragma once
#include <cstdint>
#include <vector>

const int SAMPLE_RATE = 22050;

// Encodes samples (-1.0 .. 1.0, clipped) as a whole WAVE file image.
std::vector<uint8_t> EncodeWave(const std::vector<float>& samples);
