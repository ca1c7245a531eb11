// MIDI encoding.
#include "tools/samplegen/MidiFile.h"
#include <algorithm>
#include <cstring>

namespace {

// The low seven bits are collected first and written last, so the most significant group leads and
// all bytes but the final one have the top bit set. 480 splits into 0x60 and 3 and is written as
// 0x83 0x60. Zero still yields one byte, and five bytes hold any 32-bit value.
void PutVarLen(std::vector<uint8_t>& out, uint32_t value)
{
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = value & 0x7F;
    while (value >>= 7) bytes[n++] = (uint8_t)((value & 0x7F) | 0x80);
    while (n) out.push_back(bytes[--n]);
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((uint8_t)(v >> shift));
}

}  // namespace

void cMidiTrack::Name(const char* text)
{
    std::vector<uint8_t> e = { 0xFF, 0x03 };
    PutVarLen(e, (uint32_t)std::strlen(text));
    e.insert(e.end(), text, text + std::strlen(text));
    m_vEvents.push_back({ 0, 0, e });
}

void cMidiTrack::Tempo(uint32_t tick, double bpm)
{
    // Microseconds per quarter note, stored in three bytes: 128 bpm gives 468750, or 07 27 0E. The
    // tempo must stay above about 3.58 bpm for the value to fit 24 bits.
    uint32_t usPerQuarter = (uint32_t)(60000000.0 / bpm);
    m_vEvents.push_back({ tick, 0, { 0xFF, 0x51, 0x03, (uint8_t)(usPerQuarter >> 16), (uint8_t)(usPerQuarter >> 8),
                                     (uint8_t)usPerQuarter } });
}

void cMidiTrack::Program(uint32_t tick, int channel, int program)
{
    m_vEvents.push_back({ tick, 2, { (uint8_t)(0xC0 | channel), (uint8_t)program } });
}

void cMidiTrack::Control(uint32_t tick, int channel, int controller, int value)
{
    m_vEvents.push_back({ tick, 2, { (uint8_t)(0xB0 | channel), (uint8_t)controller, (uint8_t)value } });
}

void cMidiTrack::Note(uint32_t tick, uint32_t length, int channel, int note, int velocity)
{
    m_vEvents.push_back({ tick, 3, { (uint8_t)(0x90 | channel), (uint8_t)note, (uint8_t)velocity } });
    // Order 1 sorts this release ahead of a note-on at the same tick, so a repeated pitch is let
    // go before it is struck again.
    m_vEvents.push_back({ tick + length, 1, { (uint8_t)(0x80 | channel), (uint8_t)note, 0 } });
}

std::vector<uint8_t> cMidiTrack::Encode() const
{
    std::vector<Event> events = m_vEvents;
    // Callers may add events in any order. Stability keeps the call order between events that
    // share both tick and order.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    uint32_t last = 0;
    for (const Event& e : events) {
        PutVarLen(body, e.tick - last);
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        last = e.tick;
    }
    // The end-of-track event is part of the counted body. Its zero delta ends the track at the
    // last event, so a closing rest adds no time.
    body.insert(body.end(), { 0x00, 0xFF, 0x2F, 0x00 });
    std::vector<uint8_t> chunk = { 'M', 'T', 'r', 'k' };
    Put32(chunk, (uint32_t)body.size());
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

std::vector<uint8_t> EncodeMidi(const std::vector<cMidiTrack>& tracks)
{
    // Chunk length 6 and format 1; the track count and division follow, high byte first. Five
    // tracks at 480 ticks give 00 05 01 E0.
    std::vector<uint8_t> out = { 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1 };
    out.push_back((uint8_t)(tracks.size() >> 8));
    out.push_back((uint8_t)tracks.size());
    out.push_back((uint8_t)(MIDI_DIVISION >> 8));
    out.push_back((uint8_t)MIDI_DIVISION);
    for (const cMidiTrack& t : tracks) {
        std::vector<uint8_t> chunk = t.Encode();
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}
