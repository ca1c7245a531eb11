// Builds standard MIDI files byte by byte for the MIDI tests (big-endian chunks, events given as
// delta time plus raw bytes, so running status and damage are written exactly as meant).
#pragma once
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

// Collects chunks in order and works out their lengths and the track count only in Bytes, so a
// test cannot get these out of step. Calls chain because each adding method returns the builder.
// Events and trailing bytes go to the last chunk, so Track or Chunk must come first: with no chunk
// there is no last one to write to.
class SmfBuilder {
public:
    SmfBuilder(int format, int division) : m_nFormat(format), m_nDivision(division) {}

    SmfBuilder& Track()
    {
        m_vChunks.push_back({ "MTrk", {} });
        return *this;
    }
    // A chunk with another id than MTrk is written in its place but left out of the header's track
    // count.
    SmfBuilder& Chunk(const char* id, std::initializer_list<uint8_t> bytes)
    {
        m_vChunks.push_back({ id, std::vector<uint8_t>(bytes) });
        return *this;
    }
    // One event of the last track: delta time, then the bytes as stored.
    SmfBuilder& Ev(uint32_t delta, std::initializer_list<uint8_t> bytes) { return Ev(delta, std::vector<uint8_t>(bytes)); }
    SmfBuilder& Ev(uint32_t delta, const std::vector<uint8_t>& bytes)
    {
        VarLen(delta);
        Data().insert(Data().end(), bytes.begin(), bytes.end());
        return *this;
    }
    SmfBuilder& End(uint32_t delta) { return Ev(delta, { 0xFF, 0x2F, 0x00 }); }
    // Adds bytes without a delta time; after End they lie behind the end event but still count in
    // the chunk's length.
    SmfBuilder& Trailing(std::initializer_list<uint8_t> bytes)
    {
        Data().insert(Data().end(), bytes.begin(), bytes.end());
        return *this;
    }

    // The header's length of 6 covers three 16-bit fields. Format 0, one track and division 96
    // give 00 00 00 01 00 60.
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> out = { 'M', 'T', 'h', 'd', 0, 0, 0, 6 };
        Be16(out, m_nFormat);
        Be16(out, (int)CountTracks());
        Be16(out, m_nDivision);
        for (const auto& chunk : m_vChunks) {
            out.insert(out.end(), chunk.first.begin(), chunk.first.end());
            Be32(out, (uint32_t)chunk.second.size());
            out.insert(out.end(), chunk.second.begin(), chunk.second.end());
        }
        return out;
    }
    bool SaveTo(const char* path) const
    {
        std::vector<uint8_t> bytes = Bytes();
        FILE* fp = fopen(path, "wb");
        if (!fp) return false;
        bool ok = fwrite(bytes.data(), 1, bytes.size(), fp) == bytes.size();
        // The file is closed even after a short write, and a failing close counts as a failure
        // too, since buffered bytes may be written only then.
        return fclose(fp) == 0 && ok;
    }

private:
    std::vector<uint8_t>& Data() { return m_vChunks.back().second; }
    size_t CountTracks() const
    {
        size_t n = 0;
        for (const auto& chunk : m_vChunks) n += chunk.first == "MTrk";
        return n;
    }
    void VarLen(uint32_t v)
    {
        uint8_t groups[4];
        int n = 0;
        // Takes seven bits at a time, lowest first, and writes them back highest first with the
        // top bit set on all but the last. 480 splits into 60 and 03 and is stored as 83 60. The
        // loop runs once even for 0, which needs its one byte, and stops at four groups, or 28
        // bits.
        do {
            groups[n++] = v & 0x7F;
            v >>= 7;
        } while (v && n < 4);
        for (int i = n - 1; i >= 0; --i) Data().push_back(i ? groups[i] | 0x80 : groups[i]);
    }
    static void Be16(std::vector<uint8_t>& out, int v)
    {
        out.push_back((uint8_t)(v >> 8));
        out.push_back((uint8_t)v);
    }
    static void Be32(std::vector<uint8_t>& out, uint32_t v)
    {
        for (int s = 24; s >= 0; s -= 8) out.push_back((uint8_t)(v >> s));
    }

    int m_nFormat;
    int m_nDivision;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_vChunks;
};
