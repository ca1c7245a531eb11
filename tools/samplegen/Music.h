// The sample's music: short looping pieces written as a melody over a chord progression, with
// bass, accompaniment and drums generated from the chords in the piece's style.
#pragma once
#include "tools/samplegen/MidiFile.h"
#include <vector>

struct MusicFile {
    const char* strPath;            // relative to the project folder
    const char* strName;            // the music database entry's name (Shift-JIS)
    std::vector<cMidiTrack> (*make)();
};

enum MusicPiece { BGM_NONE, BGM_TITLE, BGM_FIELD, BGM_MAP, BGM_CAVE, MUSIC_PIECE_COUNT };
// Entry 0 is the database's empty entry (no file).
extern const MusicFile MusicFiles[MUSIC_PIECE_COUNT];

// MIDI note number of a note name such as "C5", "F#4" or "Bb3" (C4 = 60); -1 when malformed.
int ParseNoteName(const char* text);
