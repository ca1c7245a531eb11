// WAVE encoding.
#include "tools/samplegen/WaveFile.h"
#include <cmath>

namespace {

// Builds the WAVE image in memory by appending to one vector, so fields must be put in file order;
// numbers go out low byte first, as RIFF requires: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& out, uint32_t v) { out.push_back(v & 0xFF); out.push_back((v >> 8) & 0xFF); }
void Put32(std::vector<uint8_t>& out, uint32_t v) { Put16(out, v & 0xFFFF); Put16(out, v >> 16); }
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<uint8_t> EncodeWave(const std::vector<float>& samples)
{
    const uint32_t dataSize = (uint32_t)samples.size() * 2;
    std::vector<uint8_t> out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // Counts what follows this field, the 44 header bytes less 8: 100 samples give 236 in a
    // 244-byte file.
    Put32(out, 36 + dataSize);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);                          // PCM
    Put16(out, 1);                          // mono
    Put32(out, SAMPLE_RATE);
    Put32(out, SAMPLE_RATE * 2);            // bytes per second
    Put16(out, 2);                          // block align
    Put16(out, 16);                         // bits per sample
    PutTag(out, "data");
    Put32(out, dataSize);
    for (float s : samples) {
        float clipped = s > 1.0f ? 1.0f : s < -1.0f ? -1.0f : s;
        // Scaling by 32767 keeps 1.0 within int16_t; negatives keep their two's complement bits,
        // so -1.0 becomes -32767, bytes 01 80.
        Put16(out, (uint16_t)(int16_t)std::lround(clipped * 32767.0f));
    }
    return out;
}
