// The pieces and the arranger that turns a melody and a chord progression into MIDI tracks.
// Melody tokens are "<note><octave>:<sixteenths>" or "r:<sixteenths>"; chords are one per bar,
// or two per bar joined by ':' (each then lasts half the bar).
#include "tools/samplegen/Music.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

// 120 ticks, which makes a bar 1920 ticks, or four quarter notes.
const uint32_t SIXTEENTH = MIDI_DIVISION / 4;
const uint32_t BAR = SIXTEENTH * 16;
// Channels count from zero, so 9 is the General MIDI percussion channel, where note numbers select
// drum sounds instead of pitches.
const int CH_LEAD = 0, CH_CHORD = 1, CH_BASS = 2, CH_DRUMS = 9;

enum Style { STYLE_MARCH, STYLE_CALM, STYLE_MYSTERY };

// The chord and melody strings are each walked from tick 0 on their own, so they must cover the
// same number of bars for tune and harmony to end together.
struct Piece {
    double      bpm;
    Style       style;
    int         leadProgram, chordProgram, bassProgram;
    const char* chords;
    const char* melody;
};

// Semitones above C for a capital letter A to G. Anything else, lower case included, gives -1,
// which ParseNoteName turns into its own failure result.
int PitchClass(char letter)
{
    static const int classes[7] = { 9, 11, 0, 2, 4, 5, 7 };   // A B C D E F G
    return letter >= 'A' && letter <= 'G' ? classes[letter - 'A'] : -1;
}

struct Chord {
    int root;       // pitch class
    bool minor;
};

Chord ParseChord(const std::string& text)
{
    // Empty text counts as C major.
    Chord c = { PitchClass(text.empty() ? 'C' : text[0]), false };
    size_t i = 1;
    // A flat adds 11 instead of subtracting 1, so the remainder can't go negative: "Bb" gives (11
    // + 11) % 12 = 10.
    if (i < text.size() && text[i] == '#') { c.root = (c.root + 1) % 12; ++i; }
    else if (i < text.size() && text[i] == 'b') { c.root = (c.root + 11) % 12; ++i; }
    // Only an 'm' directly after the root and its accidental makes the chord minor; other suffixes
    // are ignored and leave it major.
    c.minor = i < text.size() && text[i] == 'm';
    return c;
}

// The chords of the progression with their start ticks and lengths.
struct TimedChord { Chord chord; uint32_t tick, length; };

// Each word fills one bar whether or not it is split. "F:G" as the seventh bar starts at tick
// 11520 and gives F there and G at 12480, 960 ticks each.
std::vector<TimedChord> Progression(const char* chords)
{
    std::vector<TimedChord> out;
    std::istringstream in(chords);
    std::string bar;
    uint32_t tick = 0;
    while (in >> bar) {
        size_t split = bar.find(':');
        if (split == std::string::npos) {
            out.push_back({ ParseChord(bar), tick, BAR });
        } else {
            out.push_back({ ParseChord(bar.substr(0, split)), tick, BAR / 2 });
            out.push_back({ ParseChord(bar.substr(split + 1)), tick + BAR / 2, BAR / 2 });
        }
        tick += BAR;
    }
    return out;
}

uint32_t AddMelody(cMidiTrack& track, const char* melody)
{
    std::istringstream in(melody);
    std::string token;
    uint32_t tick = 0;
    while (in >> token) {
        size_t split = token.find(':');
        uint32_t length = (uint32_t)std::atoi(token.c_str() + split + 1) * SIXTEENTH;
        int note = token[0] == 'r' ? -1 : ParseNoteName(token.substr(0, split).c_str());
        // The note sounds 30 ticks less than its slot, so E5:4 holds for 450 of 480 ticks and
        // repeated notes stay apart. The subtraction is unsigned, so lengths must be at least 1. A
        // rest or an unreadable name makes no sound but still moves the clock on.
        if (note >= 0) track.Note(tick, length - SIXTEENTH / 4, CH_LEAD, note, 100);
        tick += length;
    }
    return tick;
}

void AddAccompaniment(cMidiTrack& chords, cMidiTrack& bass, cMidiTrack& drums, const Piece& piece)
{
    for (const TimedChord& tc : Progression(piece.chords)) {
        int third = tc.chord.minor ? 3 : 4;
        // Chords build up from the octave of middle C (60) and the bass sits two octaves below. Am
        // has root 9, so its tones are 69, 72 and 76 over bass note 45.
        int root4 = 60 + tc.chord.root, root2 = 36 + tc.chord.root;
        int tones[3] = { root4, root4 + third, root4 + 7 };
        // Four beats for a whole-bar chord, two for a half-bar one; beat restarts at 0 with each
        // chord.
        uint32_t beats = tc.length / (SIXTEENTH * 4);
        for (uint32_t beat = 0; beat < beats; ++beat) {
            uint32_t t = tc.tick + beat * SIXTEENTH * 4;
            // Tested on the absolute tick, so the second chord of a split bar has a beat 0 but no
            // downbeat.
            bool downbeat = (t % BAR) == 0;
            switch (piece.style) {
            case STYLE_MARCH:
                // The bass plays eighths: the root on the beat, then the octave after even beats
                // and the fifth after odd ones. Chords fall on the odd beats with the snare (38),
                // while the bass drum (36) takes the even ones and the closed hi-hat (42) marks
                // every eighth.
                bass.Note(t, SIXTEENTH * 2 - 20, CH_BASS, root2, 100);
                bass.Note(t + SIXTEENTH * 2, SIXTEENTH * 2 - 20, CH_BASS, beat % 2 ? root2 + 7 : root2 + 12, 90);
                if (beat % 2) for (int n : tones) chords.Note(t, SIXTEENTH * 3, CH_CHORD, n, 70);
                drums.Note(t, SIXTEENTH, CH_DRUMS, beat % 2 ? 38 : 36, beat % 2 ? 90 : 105);
                drums.Note(t, SIXTEENTH, CH_DRUMS, 42, 60);
                drums.Note(t + SIXTEENTH * 2, SIXTEENTH, CH_DRUMS, 42, 50);
                break;
            case STYLE_CALM:
                // One bass note per two beats, first the root and then the fifth. A half-bar chord
                // gets only the root.
                if (beat % 2 == 0) bass.Note(t, SIXTEENTH * 8 - 30, CH_BASS, beat ? root2 + 7 : root2, 90);
                // A broken chord in eighths, with the second note of odd beats raised an octave.
                // Over a bar of C major it runs 60 64, 64 79, 67 60, 60 76.
                chords.Note(t, SIXTEENTH * 2, CH_CHORD, tones[beat % 3], 70);
                chords.Note(t + SIXTEENTH * 2, SIXTEENTH * 2, CH_CHORD, tones[(beat + 1) % 3] + (beat % 2 ? 12 : 0), 60);
                if (downbeat) drums.Note(t, SIXTEENTH, CH_DRUMS, 36, 70);
                drums.Note(t, SIXTEENTH, CH_DRUMS, beat % 2 ? 37 : 42, 45);
                break;
            case STYLE_MYSTERY:
                // Bass and chord are struck once and held until 30 ticks before the next chord,
                // with the chord an octave below its usual place.
                if (beat == 0) {
                    bass.Note(t, tc.length - 30, CH_BASS, root2, 85);
                    for (int n : tones) chords.Note(t, tc.length - 30, CH_CHORD, n - 12, 60);
                }
                // A half-bar chord never reaches beat 2, so split bars have no percussion here.
                if (beat == 2) drums.Note(t, SIXTEENTH, CH_DRUMS, 75, 40);
                break;
            }
        }
    }
}

std::vector<cMidiTrack> Arrange(const Piece& piece, const char* name)
{
    std::vector<cMidiTrack> tracks(5);
    tracks[0].Name(name);
    tracks[0].Tempo(0, piece.bpm);
    // The row order must match the track numbers used below: row i sets up track i + 1, and track
    // 0 carries only the title and tempo. The drum row's program is not sent.
    const struct { int channel, program, volume; const char* name; } parts[4] = {
        { CH_LEAD, piece.leadProgram, 100, "Lead" },
        { CH_CHORD, piece.chordProgram, 80, "Chords" },
        { CH_BASS, piece.bassProgram, 95, "Bass" },
        { CH_DRUMS, 0, 85, "Drums" },
    };
    for (int i = 0; i < 4; ++i) {
        cMidiTrack& t = tracks[i + 1];
        t.Name(parts[i].name);
        if (parts[i].channel != CH_DRUMS) t.Program(0, parts[i].channel, parts[i].program);
        // Controller 7 is the channel volume and 91 the reverb send.
        t.Control(0, parts[i].channel, 7, parts[i].volume);
        t.Control(0, parts[i].channel, 91, 40);
    }
    AddMelody(tracks[1], piece.melody);
    AddAccompaniment(tracks[2], tracks[3], tracks[4], piece);
    return tracks;
}

// Values follow the field order of Piece: tempo, style, then the lead, chord and bass programs,
// counted from zero. The double spaces in the melodies separate bars for the reader; parsing
// treats them like single ones.
const Piece s_Title = {
    128, STYLE_MARCH, 80, 48, 38,
    "C G Am F C G F:G C  F G Em Am Dm G C:Am Dm:G",
    "E5:4 G5:4 C6:6 B5:2  A5:4 G5:4 D5:8  E5:4 C5:4 A5:6 G5:2  F5:4 A5:4 C6:8 "
    "E6:4 D6:4 C6:4 G5:4  B5:4 A5:4 G5:8  A5:4 B5:4 C6:4 D6:4  C6:12 r:4 "
    "A5:2 A5:2 C6:4 A5:4 F5:4  G5:2 G5:2 B5:4 D6:8  E6:4 D6:2 C6:2 B5:4 G5:4  A5:12 r:4 "
    "F5:4 A5:4 D6:6 C6:2  B5:4 G5:4 D6:8  E6:4 C6:4 A5:4 C6:4  D6:6 C6:2 B5:4 G5:4",
};

const Piece s_Field = {
    148, STYLE_MARCH, 80, 0, 38,
    "G Em C D G Em C:D G  C D Bm Em C D Am:D G",
    "D5:2 G5:2 B5:2 D6:2 B5:4 G5:4  E5:2 G5:2 B5:4 A5:4 G5:4  E5:2 G5:2 C6:4 B5:2 A5:2 G5:4  F#5:4 A5:4 D6:8 "
    "D6:2 B5:2 G5:2 B5:2 D6:4 G6:4  E6:4 D6:2 B5:2 G5:8  C6:4 E6:4 D6:4 F#5:4  G5:12 r:4 "
    "E6:4 E6:2 D6:2 C6:4 G5:4  F#5:4 A5:4 D6:4 A5:4  B5:4 D6:2 B5:2 F#5:4 D5:4  E5:4 G5:4 B5:8 "
    "C6:2 B5:2 A5:2 G5:2 E5:4 G5:4  A5:2 B5:2 C6:2 D6:2 F#6:4 D6:4  E6:4 C6:4 A5:4 F#5:4  G5:4 D5:4 G5:8",
};

const Piece s_Map = {
    100, STYLE_CALM, 73, 24, 33,
    "F C Dm Bb F C Bb:C F",
    "A5:6 G5:2 F5:4 C5:4  E5:4 G5:4 C6:8  D6:6 C6:2 A5:4 F5:4  G5:4 A5:2 Bb5:2 D6:8 "
    "C6:6 A5:2 F5:4 A5:4  G5:4 E5:4 C5:8  D5:4 F5:4 E5:4 G5:4  F5:12 r:4",
};

const Piece s_Cave = {
    84, STYLE_MYSTERY, 11, 89, 33,
    "Am F Dm E Am F Dm:E Am",
    "A5:4 r:2 C6:2 E6:4 r:4  F5:4 r:2 A5:2 C6:8  D6:4 r:2 F6:2 E6:4 D6:4  B5:8 G#5:8 "
    "C6:4 B5:4 A5:4 E5:4  F5:4 A5:4 C6:8  D6:4 C6:4 B5:4 G#5:4  A5:16",
};

std::vector<cMidiTrack> Title() { return Arrange(s_Title, "Title"); }
std::vector<cMidiTrack> Field() { return Arrange(s_Field, "Field"); }
std::vector<cMidiTrack> Map()   { return Arrange(s_Map, "Map"); }
std::vector<cMidiTrack> Cave()  { return Arrange(s_Cave, "Cave"); }

}  // namespace

int ParseNoteName(const char* text)
{
    int pc = text ? PitchClass(text[0]) : -1;
    if (pc < 0) return -1;
    const char* p = text + 1;
    if (*p == '#') { ++pc; ++p; }
    else if (*p == 'b') { --pc; ++p; }
    // A digit must follow, so a missing or negative octave is rejected instead of being read as a
    // number. Text after the digits is ignored.
    if (!std::isdigit((unsigned char)*p)) return -1;
    int octave = std::atoi(p);
    // The accidental is not wrapped within the octave, so "Cb4" gives 60 - 1 = 59, the same as
    // "B3". The highest valid name is "G9" at 127; "G#9" fails the range check.
    int note = (octave + 1) * 12 + pc;
    return note >= 0 && note < 128 ? note : -1;
}

// Rows follow the order of MusicPiece, so a BGM_ value can index the table. The first row has a
// null make, which must be checked before calling.
const MusicFile MusicFiles[MUSIC_PIECE_COUNT] = {
    { "",               "なし",           nullptr },
    { "bgm\\Title.mid", "タイトル",       Title },
    { "bgm\\Field.mid", "草原",           Field },
    { "bgm\\Map.mid",   "ワールドマップ", Map },
    { "bgm\\Cave.mid",  "洞窟",           Cave },
};
