// The MIDI writer and the note names of the music: delta times, event order at one tick, the
// end of each track.
#include "tools/samplegen/MidiFile.h"
#include "tools/samplegen/Music.h"
#include "tests/sample/MediaReaders.h"
#include <gtest/gtest.h>

TEST(MidiFile, RepeatedNoteEndsBeforeItStartsAgain)
{
    std::vector<cMidiTrack> tracks(2);
    tracks[0].Tempo(0, 120);
    tracks[1].Note(0, 480, 0, 60, 100);
    tracks[1].Note(480, 480, 0, 60, 90);        // same note at the tick the first one ends
    tracks[1].Note(20000, 100, 9, 36, 80);      // a delta time of three bytes
    MidiInfo info = ReadMidi(EncodeMidi(tracks));
    ASSERT_TRUE(info.ok) << info.error;
    EXPECT_EQ(info.format, 1);
    EXPECT_EQ(info.trackCount, 2);
    EXPECT_EQ(info.division, MIDI_DIVISION);
    EXPECT_DOUBLE_EQ(info.bpm, 120.0);
    EXPECT_EQ(info.unmatched, 0);
    ASSERT_EQ(info.notes.size(), 3u);
    EXPECT_EQ(info.notes[0].tick, 0u);
    EXPECT_EQ(info.notes[0].length, 480u);
    EXPECT_EQ(info.notes[1].tick, 480u);
    EXPECT_EQ(info.notes[1].velocity, 90);
    EXPECT_EQ(info.notes[2].tick, 20000u);
    EXPECT_EQ(info.notes[2].channel, 9);
}

TEST(MidiFile, NoteNames)
{
    const struct { const char* name; int note; } cases[] = {
        { "C4", 60 }, { "A4", 69 }, { "F#5", 78 }, { "Bb3", 58 }, { "C-1", -1 }, { "H4", -1 }, { "C", -1 }, { "", -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseNoteName(c.name), c.note);
    }
}
