// The check Vox.dll makes of an OGG Vorbis file before the decoder reads it: the comment header
// (the stream's second packet) must hold the vendor text and every comment its counts announce.
// The decoder trusts those counts to size its tables and, when one cannot be allocated, frees
// entries of a table it never filled; a file whose counts exceed its packet is refused here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// The first packets of an OGG stream, reassembled from its pages (at most count packets);
// false when the pages end or break before that.
inline bool ReadOggPackets(const uint8_t* data, size_t size, size_t count, std::vector<std::vector<uint8_t>>& packets)
{
    packets.assign(1, {});
    size_t at = 0;
    while (at + 27 <= size) {
        if (memcmp(data + at, "OggS", 4) != 0) return false;
        size_t segments = data[at + 26];
        size_t body = at + 27 + segments;
        if (body > size) return false;
        for (size_t s = 0; s < segments; ++s) {
            size_t lacing = data[at + 27 + s];
            if (body + lacing > size) return false;
            packets.back().insert(packets.back().end(), data + body, data + body + lacing);
            body += lacing;
            if (lacing < 255) {
                if (packets.size() == count) return true;
                packets.emplace_back();
            }
        }
        at = body;
    }
    return false;
}

inline bool OggCommentHeaderFits(const uint8_t* data, size_t size)
{
    std::vector<std::vector<uint8_t>> packets;
    if (!ReadOggPackets(data, size, 2, packets)) return false;
    const std::vector<uint8_t>& comment = packets[1];
    size_t at = 7;
    if (comment.size() < at || comment[0] != 3 || memcmp(comment.data() + 1, "vorbis", 6) != 0) return false;
    auto read32 = [&](uint32_t& value) {
        if (comment.size() - at < 4) return false;
        value = (uint32_t)comment[at] | (uint32_t)comment[at + 1] << 8 | (uint32_t)comment[at + 2] << 16 |
                (uint32_t)comment[at + 3] << 24;
        at += 4;
        return true;
    };
    uint32_t vendor = 0, count = 0;
    if (!read32(vendor) || vendor > comment.size() - at) return false;
    at += vendor;
    if (!read32(count) || count > (comment.size() - at) / 4) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        if (!read32(length) || length > comment.size() - at) return false;
        at += length;
    }
    return true;
}
