// A small synthesizer for the sample's sound effects: voices of a simple waveform with a pitch
// sweep, vibrato and an attack-decay-release envelope are mixed into one buffer, softened and
// scaled to a comfortable level.
#pragma once
#include <vector>

enum Waveform { WAVE_SQUARE, WAVE_TRIANGLE, WAVE_SINE, WAVE_SAW, WAVE_NOISE };

struct Voice {
    Waveform wave        = WAVE_SQUARE;
    double   duty        = 0.5;      // square waves: high part of the period
    double   freq        = 440;      // Hz at the start; for noise, the rate of new random values
    double   freqEnd     = 0;        // Hz at the end of the note (0: no sweep)
    double   start       = 0;        // seconds
    double   length      = 0.1;      // seconds until the release begins
    double   attack      = 0.002;    // seconds
    double   decay       = 1e9;      // seconds for the level to fall by e towards the sustain
    double   sustain     = 1.0;      // level the decay approaches
    double   release     = 0.02;     // seconds
    double   volume      = 0.5;
    double   vibratoRate = 0;        // Hz
    double   vibratoDepth = 0;       // semitones
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double NoteFrequency(int note);

class cSynth {
public:
    void Add(const Voice& voice);
    // The mix, low-passed and scaled so that its peak is at the level (0..1).
    std::vector<float> Finish(double level = 0.7);

private:
    std::vector<double> m_vMix;
};
