// Standard MIDI file reading and the merge of its tracks into one single-track image.
#include "core/MidiFile.h"
#include "core/DataStream.h"
#include "core/Report.h"
#include <cstring>
#include <queue>

namespace {

// One stored event of a track: its absolute tick, its status byte and where its data bytes
// (everything after the status byte) lie in the file.
struct TrackEvent {
    uint32_t nTime;
    uint32_t nOffset;
    uint32_t nLength;
    uint8_t  cStatus;
};

uint32_t ReadBigEndian32(const uint8_t* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3]; }
uint16_t ReadBigEndian16(const uint8_t* p) { return (uint16_t)(p[0] << 8 | p[1]); }

void WriteBigEndian32(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

// Reads the events of one track chunk [pos, end). False when the chunk is damaged or ends
// before its end-of-track event; endTime is the tick of that event.
bool ReadTrack(const uint8_t* bytes, size_t pos, size_t end, std::vector<TrackEvent>& events, uint32_t& endTime)
{
    // Kept in 64 bits so that adding a delta cannot wrap before the limit check below sees the
    // sum.
    uint64_t time = 0;
    uint8_t running = 0;
    while (pos < end) {
        uint32_t delta;
        int n = cMidiFile::ReadVarLen(bytes + pos, end - pos, delta);
        if (!n) return false;
        pos += n;
        time += delta;
        // The tick limit guarantees that the difference between two stored ticks fits
        // WriteVarLen's four bytes when the tracks are merged. A delta must also be followed by at
        // least one more byte.
        if (time > MIDI_MAX_VARLEN || pos >= end) return false;

        uint8_t status;
        if (bytes[pos] & 0x80) {
            status = bytes[pos++];
        } else {
            if (!running) return false;         // data byte with no status before it
            // The byte at pos is already the first data byte here, so pos stays where it is.
            status = running;
        }
        size_t dataLength;
        if (status < 0xF0) {
            // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other
            // channel messages two: 0xC5 & 0xE0 gives 0xC0, so 1, while 0x95 & 0xE0 gives 0x80, so
            // 2.
            dataLength = (status & 0xE0) == 0xC0 ? 1 : 2;
            running = status;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t count;
            n = cMidiFile::ReadVarLen(bytes + pos, end - pos, count);
            if (!n) return false;
            // The length bytes count as data because the merge copies them unchanged: F0 05 and
            // five more bytes give 1 + 5 = 6.
            dataLength = (size_t)n + count;
        } else if (status == 0xFF) {
            // Without this check, end - pos - 1 would wrap to a huge size when the chunk stops
            // right after the FF.
            if (pos >= end) return false;
            uint32_t count;
            n = cMidiFile::ReadVarLen(bytes + pos + 1, end - pos - 1, count);
            if (!n) return false;
            dataLength = 1 + (size_t)n + count;
        } else {
            return false;                       // system common and real-time bytes have no place in a file
        }
        // Compares with the bytes left, since pos does not exceed end here and the subtraction
        // cannot wrap. It also covers the read of the meta type on the next line.
        if (dataLength > end - pos) return false;
        if (status == 0xFF && bytes[pos] == 0x2F) {
            // The end event is not stored; ToSingleTrack writes one of its own at the latest
            // endTime.
            endTime = (uint32_t)time;
            return true;
        }
        events.push_back(TrackEvent{ (uint32_t)time, (uint32_t)pos, (uint32_t)dataLength, status });
        pos += dataLength;
    }
    return false;
}

} // namespace

// A refused file still leaves a constructed object, with an empty image, so users of the class
// test HasImage().
cMidiFile::cMidiFile(const char* fileName) : m_strFileName(fileName ? fileName : "")
{
    LoadFile(m_strFileName.c_str());
}

bool cMidiFile::LoadFile(const char* fileName)
{
    m_vImage.clear();
    std::vector<uint8_t> bytes;
    if (!fileName || !fileName[0] || !ReadWholeFile(fileName, bytes)) {
        WriteReportAndEC("Midi %s Create ファイルが開けません", m_strFileName.c_str());
        return false;
    }
    return Parse(bytes.data(), bytes.size());
}

void cMidiFile::LogRefusal(const char* reason) const
{
    WriteReportAndEC("Midi %s Init %s", m_strFileName.c_str(), reason);
}

bool cMidiFile::Parse(const uint8_t* lpBytes, size_t size)
{
    m_vImage.clear();
    if (size < 4 || memcmp(lpBytes, "MThd", 4) != 0) {
        LogRefusal("標準MIDIでない(4)");
        return false;
    }
    // 14 bytes are the chunk's 8-byte head and its 6 data bytes: format at 8, track count at 10,
    // division at 12.
    if (size < 14 || ReadBigEndian32(lpBytes + 4) != 6) {
        LogRefusal("標準MIDIでない(6)");
        return false;
    }
    uint16_t format = ReadBigEndian16(lpBytes + 8);
    if (format == 2) {
        LogRefusal("対応フォーマットが2でない");
        return false;
    }
    if (format > 2) {
        LogRefusal("対応フォーマットが0または1でない");
        return false;
    }
    // The chunk right after the header must be a track; other kinds of chunk are skipped only
    // further on.
    if (size < 18 || memcmp(lpBytes + 14, "MTrk", 4) != 0) {
        LogRefusal("標準MIDIでない(4)");
        return false;
    }
    if (!ToSingleTrack(lpBytes, size, ReadBigEndian16(lpBytes + 10), ReadBigEndian16(lpBytes + 12))) {
        LogRefusal("ファイルが壊れています");
        m_vImage.clear();
        return false;
    }
    return true;
}

bool cMidiFile::ToSingleTrack(const uint8_t* lpBytes, size_t size, int nTracks, uint16_t division)
{
    if (nTracks <= 0) return false;
    std::vector<std::vector<TrackEvent>> tracks;
    uint32_t lastTime = 0;
    size_t pos = 14;
    // Chunks are walked by their length: unknown chunks and bytes after a track's end are skipped.
    while ((int)tracks.size() < nTracks) {
        // pos does not pass size: it starts at 14 in at least 18 bytes, and each chunk's length is
        // checked against what is left, so these subtractions cannot wrap.
        if (size - pos < 8) return false;
        uint32_t length = ReadBigEndian32(lpBytes + pos + 4);
        if (length > size - pos - 8) return false;
        size_t start = pos + 8;
        if (memcmp(lpBytes + pos, "MTrk", 4) == 0) {
            tracks.emplace_back();
            uint32_t endTime = 0;
            if (!ReadTrack(lpBytes, start, start + length, tracks.back(), endTime)) return false;
            if (endTime > lastTime) lastTime = endTime;
        }
        pos = start + length;
    }

    // Merge by time; on equal times the lower track goes first.
    typedef std::pair<uint32_t, size_t> Head;          // time, track
    struct Later {
        // A priority_queue keeps its greatest element on top, so the order is reversed here to
        // bring up the earliest time and, among equals, the lowest track.
        bool operator()(const Head& a, const Head& b) const { return a.first != b.first ? a.first > b.first : a.second > b.second; }
    };
    std::priority_queue<Head, std::vector<Head>, Later> heads;
    std::vector<size_t> next(tracks.size(), 0);
    // An upper bound for the reserve: each delta is counted at its longest, four bytes, and the
    // closing event at three.
    size_t imageSize = MIDI_IMAGE_HEADER_SIZE + 4 + 3;
    for (size_t t = 0; t < tracks.size(); ++t) {
        if (!tracks[t].empty()) heads.push(Head(tracks[t][0].nTime, t));
        for (const TrackEvent& e : tracks[t]) imageSize += 4 + 1 + e.nLength;
    }

    // The track length at offset 18 stays zero until the events are written and their size is
    // known.
    m_vImage.assign(MIDI_IMAGE_HEADER_SIZE, 0);
    m_vImage.reserve(imageSize);
    memcpy(&m_vImage[0], "MThd\0\0\0\x06\0\0\0\x01", 12);
    m_vImage[12] = (uint8_t)(division >> 8);
    m_vImage[13] = (uint8_t)division;
    memcpy(&m_vImage[14], "MTrk", 4);

    uint32_t previous = 0;
    uint8_t varlen[4];
    while (!heads.empty()) {
        Head h = heads.top();
        heads.pop();
        const TrackEvent& e = tracks[h.second][next[h.second]++];
        // Heads leave the queue in rising time, so the difference cannot go below zero: ticks 0,
        // 96, 96 give deltas 0, 96, 0.
        int n = WriteVarLen(varlen, e.nTime - previous);
        m_vImage.insert(m_vImage.end(), varlen, varlen + n);
        m_vImage.push_back(e.cStatus);
        m_vImage.insert(m_vImage.end(), lpBytes + e.nOffset, lpBytes + e.nOffset + e.nLength);
        previous = e.nTime;
        // A track has at most one entry in the queue, its next unwritten event. That is enough
        // because ticks do not fall within a track.
        if (next[h.second] < tracks[h.second].size()) heads.push(Head(tracks[h.second][next[h.second]].nTime, h.second));
    }
    // The one end-of-track, at the latest end of any track.
    int n = WriteVarLen(varlen, lastTime - previous);
    m_vImage.insert(m_vImage.end(), varlen, varlen + n);
    const uint8_t endOfTrack[3] = { 0xFF, 0x2F, 0x00 };
    m_vImage.insert(m_vImage.end(), endOfTrack, endOfTrack + 3);
    WriteBigEndian32(&m_vImage[18], (uint32_t)(m_vImage.size() - MIDI_IMAGE_HEADER_SIZE));
    return true;
}

uint16_t cMidiFile::GetTimeDivision() const
{
    return HasImage() ? ReadBigEndian16(&m_vImage[12]) : 0;
}

int cMidiFile::ReadVarLen(const uint8_t* lpBytes, size_t available, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if ((size_t)i >= available) break;
        // Each byte adds seven bits below those already read: 81 48 gives 1, then 1 << 7 | 0x48 =
        // 200.
        value = value << 7 | (lpBytes[i] & 0x7F);
        if (!(lpBytes[i] & 0x80)) return i + 1;
    }
    value = 0;
    return 0;
}

int cMidiFile::WriteVarLen(uint8_t* lpTarget, uint32_t value)
{
    if (value > MIDI_MAX_VARLEN) return 0;
    // One byte holds 7 bits, two hold 14, three 21 and four 28. 200 needs two: 200 >> 7 = 1,
    // written as 81 with the continuation bit, then 48.
    int n = value < 0x80 ? 1 : value < 0x4000 ? 2 : value < 0x200000 ? 3 : 4;
    for (int i = 0; i < n; ++i) {
        uint8_t group = (uint8_t)(value >> (7 * (n - 1 - i)) & 0x7F);
        lpTarget[i] = i < n - 1 ? (uint8_t)(group | 0x80) : group;
    }
    return n;
}
