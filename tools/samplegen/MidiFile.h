// Standard MIDI files (format 1) of the sample's music: a conductor track with the tempo and
// one track per part, events in time order with delta times.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

const int MIDI_DIVISION = 480;   // ticks per quarter note

class cMidiTrack {
public:
    void Name(const char* text);
    void Tempo(uint32_t tick, double bpm);
    void Program(uint32_t tick, int channel, int program);
    void Control(uint32_t tick, int channel, int controller, int value);
    void Note(uint32_t tick, uint32_t length, int channel, int note, int velocity);
    std::vector<uint8_t> Encode() const;   // the "MTrk" chunk

private:
    struct Event {
        uint32_t tick;
        int      order;     // at one tick: meta first, then note-offs, then the rest
        std::vector<uint8_t> bytes;
    };
    std::vector<Event> m_vEvents;
};

std::vector<uint8_t> EncodeMidi(const std::vector<cMidiTrack>& tracks);
