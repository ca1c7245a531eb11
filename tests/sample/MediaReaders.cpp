// Bitmap, WAVE and MIDI parsing for the sample tests.
#include "tests/sample/MediaReaders.h"
#include <cstring>
#include <map>

namespace {

// Turns the raw bytes of a bitmap, WAVE or MIDI file into plain structs that tests compare field
// by field. Each reader returns at the first fault with error filled in and sets ok only as its
// last step, so fields read before a failure stay filled while ok is false. The small helpers
// build numbers from single bytes, low byte first for bitmap and WAVE, high byte first for MIDI,
// so their results do not depend on the byte order of the machine.
uint32_t Le16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
uint32_t Be16(const uint8_t* p) { return p[0] << 8 | p[1]; }
uint32_t Be32(const uint8_t* p) { return (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

}  // namespace

BmpInfo ReadBmp(const std::vector<uint8_t>& b)
{
    BmpInfo info;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') { info.error = "no BM header"; return info; }
    if (Le32(&b[2]) != b.size()) { info.error = "file size field differs from the file"; return info; }
    uint32_t offset = Le32(&b[10]);
    if (Le32(&b[14]) != 40) { info.error = "not a BITMAPINFOHEADER"; return info; }
    info.width = (int32_t)Le32(&b[18]);
    int32_t height = (int32_t)Le32(&b[22]);
    info.bitCount = (int)Le16(&b[28]);
    if (Le16(&b[26]) != 1 || Le32(&b[30]) != 0) { info.error = "planes or compression"; return info; }
    if (height <= 0 || info.width <= 0) { info.error = "not a bottom-up picture"; return info; }
    info.height = height;
    info.colours = (int)Le32(&b[46]);
    if (info.bitCount != 8) { info.error = "not 8 bits per pixel"; return info; }
    // A count of 0 stands for the full 256 entries of an 8-bit picture; info.colours keeps the 0
    // as stored.
    int colours = info.colours ? info.colours : 256;
    if (54 + (size_t)colours * 4 > offset) { info.error = "colour table overlaps the pixels"; return info; }
    info.palette.assign(b.begin() + 54, b.begin() + 54 + colours * 4);
    // Rows are padded to a multiple of 4 bytes: a width of 33 gives (33 + 3) & ~3 = 36.
    size_t stride = ((size_t)info.width + 3) & ~(size_t)3;
    if (offset + stride * info.height != b.size()) { info.error = "pixel rows do not fill the file"; return info; }
    info.pixels.resize((size_t)info.width * info.height);
    // The file's last row becomes row 0: with 3 rows, y = 0 reads file row 2. Only width bytes are
    // copied, which leaves the padding out.
    for (int y = 0; y < info.height; ++y)
        std::memcpy(&info.pixels[(size_t)y * info.width], &b[offset + stride * (info.height - 1 - y)], info.width);
    info.ok = true;
    return info;
}

WaveInfo ReadWave(const std::vector<uint8_t>& b)
{
    WaveInfo info;
    if (b.size() < 12 || std::memcmp(&b[0], "RIFF", 4) || std::memcmp(&b[8], "WAVE", 4)) {
        info.error = "no RIFF WAVE header";
        return info;
    }
    if (Le32(&b[4]) + 8 != b.size()) { info.error = "RIFF size differs from the file"; return info; }
    bool format = false, data = false;
    for (size_t pos = 12; pos + 8 <= b.size();) {
        uint32_t size = Le32(&b[pos + 4]);
        if (pos + 8 + size > b.size()) { info.error = "chunk runs past the end"; return info; }
        const uint8_t* body = &b[pos + 8];
        // A fmt chunk shorter than 16 bytes is passed over like an unknown chunk and ends up
        // reported as missing.
        if (!std::memcmp(&b[pos], "fmt ", 4) && size >= 16) {
            info.formatTag = (int)Le16(body);
            info.channels = (int)Le16(body + 2);
            info.sampleRate = (int)Le32(body + 4);
            info.blockAlign = (int)Le16(body + 12);
            info.bitsPerSample = (int)Le16(body + 14);
            format = true;
        } else if (!std::memcmp(&b[pos], "data", 4)) {
            info.samples.resize(size / 2);
            std::memcpy(info.samples.data(), body, size / 2 * 2);
            data = true;
        }
        // Chunks start at even offsets, and the pad byte is not counted in the size: a size of 5
        // moves on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + size + (size & 1);
    }
    if (!format || !data) { info.error = "fmt or data chunk missing"; return info; }
    info.ok = true;
    return info;
}

MidiInfo ReadMidi(const std::vector<uint8_t>& b)
{
    MidiInfo info;
    if (b.size() < 14 || std::memcmp(&b[0], "MThd", 4) || Be32(&b[4]) != 6) { info.error = "no MThd"; return info; }
    info.format = (int)Be16(&b[8]);
    info.trackCount = (int)Be16(&b[10]);
    info.division = (int)Be16(&b[12]);
    size_t pos = 14;
    for (int track = 0; track < info.trackCount; ++track) {
        if (pos + 8 > b.size() || std::memcmp(&b[pos], "MTrk", 4)) { info.error = "missing MTrk"; return info; }
        size_t end = pos + 8 + Be32(&b[pos + 4]);
        if (end > b.size()) { info.error = "track runs past the end"; return info; }
        pos += 8;
        uint32_t tick = 0;
        uint8_t status = 0;
        bool ended = false;
        std::map<int, std::vector<std::pair<uint32_t, int>>> open;     // channel*128+note -> starts
        while (pos < end && !ended) {
            uint32_t delta = 0;
            // Seven bits per byte, the high bit set on all but the last, at most four bytes: 0x81
            // 0x94 0x60 gives (1 << 14) + (20 << 7) + 96 = 19040.
            for (int n = 0;; ++n) {
                if (pos >= end || n > 3) { info.error = "bad delta time"; return info; }
                uint8_t c = b[pos++];
                delta = delta << 7 | (c & 0x7F);
                if (!(c & 0x80)) break;
            }
            tick += delta;
            if (pos >= end) { info.error = "event missing"; return info; }
            // A byte below 0x80 here is already data, and the event reuses the previous status.
            // With no status yet it stays 0 and is refused as a bad channel event.
            if (b[pos] & 0x80) status = b[pos++];
            if (status == 0xFF) {
                if (pos + 2 > end) { info.error = "short meta event"; return info; }
                uint8_t type = b[pos];
                uint32_t len = b[pos + 1];
                if (pos + 2 + len > end) { info.error = "meta event runs past the track"; return info; }
                // The three bytes are microseconds per quarter note: 500000 gives 60000000 /
                // 500000 = 120. Later tempo events are ignored because bpm is no longer 0.
                if (type == 0x51 && len == 3 && info.bpm == 0) info.bpm = 60000000.0 / (b[pos + 2] << 16 | b[pos + 3] << 8 | b[pos + 4]);
                if (type == 0x2F) ended = true;
                pos += 2 + len;
                continue;
            }
            int kind = status & 0xF0, channel = status & 0x0F;
            int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (kind < 0x80 || pos + dataBytes > end) { info.error = "bad channel event"; return info; }
            int note = b[pos], velocity = dataBytes > 1 ? b[pos + 1] : 0;
            pos += dataBytes;
            if (kind == 0x90 && velocity > 0) {
                open[channel * 128 + note].push_back({ tick, velocity });
            } else if (kind == 0x80 || kind == 0x90) {
                auto& starts = open[channel * 128 + note];
                if (starts.empty()) { ++info.unmatched; continue; }
                // The oldest open start is closed first, so overlapping notes of one pitch pair in
                // the order they began.
                info.notes.push_back({ starts.front().first, tick - starts.front().first, channel, note, starts.front().second });
                starts.erase(starts.begin());
            }
        }
        // The loop stops at the end-of-track event, so a pos short of end means that bytes follow
        // it inside the track.
        if (!ended || pos != end) { info.error = "track does not end with its end-of-track event"; return info; }
        for (auto& o : open) info.unmatched += (int)o.second.size();
    }
    if (pos != b.size()) { info.error = "bytes after the last track"; return info; }
    info.ok = true;
    return info;
}
