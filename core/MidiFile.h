// cMidiFile: reads a standard MIDI file (format 0 or 1) and converts it into one single-track
// image with every track merged in time order and running status expanded, which the stream
// player feeds to the MIDI output. Files are trusted in nothing: chunks are walked by their
// length, every read is checked against the chunk's end, and a file that ends early or whose
// track lacks its end-of-track event is refused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The single-track image: "MThd", 6, format 0, one track, the division, "MTrk", the length L,
// then L bytes of events (delta time, full event), ending with exactly one FF 2F 00.
const size_t MIDI_IMAGE_HEADER_SIZE = 22;
const uint32_t MIDI_MAX_VARLEN      = 0x0FFFFFFF;

class cMidiFile {
public:
    explicit cMidiFile(const char* fileName);
    virtual ~cMidiFile() = default;
    cMidiFile(const cMidiFile&) = delete;
    cMidiFile& operator=(const cMidiFile&) = delete;

    bool LoadFile(const char* fileName);
    // Checks the header and converts; the image is left empty when the bytes are refused.
    bool Parse(const uint8_t* lpBytes, size_t size);

    bool HasImage() const                          { return !m_vImage.empty(); }
    const std::vector<uint8_t>& GetImage() const   { return m_vImage; }
    const std::string& GetFileName() const         { return m_strFileName; }
    uint16_t GetTimeDivision() const;
    size_t GetImageEnd() const                     { return m_vImage.size(); }

    // Variable-length numbers: at most 4 bytes, 7 bits each, high group first. Reading returns
    // the bytes taken (0 on error: a fourth byte with bit 7 set, or the data ends first);
    // writing returns the bytes written (0 for a value above 0x0FFFFFFF).
    static int ReadVarLen(const uint8_t* lpBytes, size_t available, uint32_t& value);
    static int WriteVarLen(uint8_t* lpTarget, uint32_t value);

protected:
    std::string          m_strFileName;
    std::vector<uint8_t> m_vImage;              // empty: no song

private:
    bool ToSingleTrack(const uint8_t* lpBytes, size_t size, int nTracks, uint16_t division);
    void LogRefusal(const char* reason) const;
};
