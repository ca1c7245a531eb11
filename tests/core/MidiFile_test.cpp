/*
 * Checks how Standard MIDI Files of format 0 and 1 become one in-memory image: a file header, a
 * single track header and the merged events. SmfBuilder makes the input, Parse or the loading
 * constructor builds the image, and Events cuts off the header so that the event bytes can be
 * compared exactly. Delta times are variable-length numbers, which are tested first on their own.
 * Damaged input must leave no image and one exact line in the report.
 */
#include "core/MidiFile.h"
#include "core/Report.h"
#include "tests/core/SmfBuilder.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

// The events of an image after its 22-byte header.
std::vector<uint8_t> Events(const cMidiFile& midi)
{
    const std::vector<uint8_t>& image = midi.GetImage();
    // The image must hold at least its header, or the start would lie past the end; the tests call
    // this only after a successful parse or load.
    return std::vector<uint8_t>(image.begin() + MIDI_IMAGE_HEADER_SIZE, image.end());
}

bool ParseBytes(cMidiFile& midi, const std::vector<uint8_t>& bytes) { return midi.Parse(bytes.data(), bytes.size()); }

// The report log without the carriage returns of its text mode.
std::string ReportText()
{
    std::string text = ReadFileText("Report.txt"), out;
    for (char c : text)
        if (c != '\r') out.push_back(c);
    return out;
}

} // namespace

TEST(MidiFile, VariableLengthNumbersRoundTrip)
{
    // Each byte carries 7 bits, and its high bit says that another follows. The values sit on both
    // sides of each change in length: 0x7F takes one byte, while 0x80 is 1 × 128 + 0 and takes
    // two, 0x81 0x00.
    struct Case { uint32_t value; std::vector<uint8_t> bytes; } cases[] = {
        { 0, { 0x00 } },           { 0x7F, { 0x7F } },             { 0x80, { 0x81, 0x00 } },
        { 0x3FFF, { 0xFF, 0x7F } }, { 0x4000, { 0x81, 0x80, 0x00 } }, { 0x1FFFFF, { 0xFF, 0xFF, 0x7F } },
        { 0x200000, { 0x81, 0x80, 0x80, 0x00 } }, { 0x0FFFFFFF, { 0xFF, 0xFF, 0xFF, 0x7F } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        uint8_t out[4] = {};
        ASSERT_EQ(cMidiFile::WriteVarLen(out, c.value), (int)c.bytes.size());
        EXPECT_EQ(std::vector<uint8_t>(out, out + c.bytes.size()), c.bytes);
        // 1 is not among the expected values, so a result that was never written would be noticed.
        uint32_t back = 1;
        EXPECT_EQ(cMidiFile::ReadVarLen(c.bytes.data(), c.bytes.size(), back), (int)c.bytes.size());
        EXPECT_EQ(back, c.value);
    }
    uint8_t out[4];
    // This value needs 29 bits, one more than four bytes can carry, and 0 reports the failure.
    // Reading also gives 0, for a number still going on after its fourth byte and for data that
    // ends too soon.
    EXPECT_EQ(cMidiFile::WriteVarLen(out, 0x10000000), 0);
    uint32_t value;
    const uint8_t tooLong[] = { 0x81, 0x81, 0x81, 0x81, 0x01 };
    EXPECT_EQ(cMidiFile::ReadVarLen(tooLong, sizeof(tooLong), value), 0);
    const uint8_t cutShort[] = { 0x81, 0x81 };
    EXPECT_EQ(cMidiFile::ReadVarLen(cutShort, sizeof(cutShort), value), 0);
}

TEST(MidiFile, AFormat0FileBecomesAnImageWithRunningStatusExpanded)
{
    SmfBuilder smf(0, 480);
    // The second note has no status byte of its own, so the image must repeat 0x90. Its delta of
    // 240 is 1 × 128 + 112, written 0x81 0x70, and 480 is 3 × 128 + 96, written 0x83 0x60.
    smf.Track()
        .Ev(0, { 0x90, 60, 100 }).Ev(240, { 62, 100 })          // running status
        .Ev(0, { 0xC0, 5 }).Ev(480, { 0xFF, 0x01, 0x02, 'h', 'i' })
        .End(10);
    // The test writes no file of this name; the image comes from the Parse call.
    cMidiFile midi("test.mid");
    ASSERT_TRUE(ParseBytes(midi, smf.Bytes()));
    const std::vector<uint8_t>& image = midi.GetImage();
    std::vector<uint8_t> header(image.begin(), image.begin() + 14);
    EXPECT_EQ(header, (std::vector<uint8_t>{ 'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0 }));
    EXPECT_EQ(std::string(image.begin() + 14, image.begin() + 18), "MTrk");
    std::vector<uint8_t> expected = { 0, 0x90, 60, 100, 0x81, 0x70, 0x90, 62, 100, 0, 0xC0, 5,
                                      0x83, 0x60, 0xFF, 0x01, 0x02, 'h', 'i', 10, 0xFF, 0x2F, 0 };
    EXPECT_EQ(Events(midi), expected);
    uint32_t length = image[18] << 24 | image[19] << 16 | image[20] << 8 | image[21];
    EXPECT_EQ(length, expected.size());
    EXPECT_EQ(midi.GetTimeDivision(), 480);
}

TEST(MidiFile, Format1TracksMergeInTimeOrderWithTheFirstTrackFirstOnATie)
{
    SmfBuilder smf(1, 96);
    smf.Track().Ev(0, { 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20 }).Ev(100, { 0x90, 1, 1 }).End(900);   // ends at 1000
    smf.Track().Ev(100, { 0x91, 2, 2 }).Ev(50, { 0xF0, 0x02, 0x7E, 0xF7 }).End(1350);          // ends at 1500
    cMidiFile midi("two.mid");
    ASSERT_TRUE(ParseBytes(midi, smf.Bytes()));
    // Deltas are counted anew from the previous event of either track: the tie at tick 100 gives 0
    // and tick 150 gives 50. The first track's end at 1000 is dropped, and one end mark stands at
    // the later 1500.
    std::vector<uint8_t> expected = { 0, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,
                                      100, 0x90, 1, 1,
                                      0, 0x91, 2, 2,
                                      50, 0xF0, 0x02, 0x7E, 0xF7,
                                      0x8A, 0x46, 0xFF, 0x2F, 0 };         // 1350 ticks later: tick 1500
    EXPECT_EQ(Events(midi), expected);
}

TEST(MidiFile, ChunksAreWalkedByTheirLength)
{
    SmfBuilder smf(1, 96);
    // The track ends before its chunk does, so the next chunk is found only by the stated length,
    // not by the end mark.
    smf.Track().Ev(0, { 0x90, 1, 1 }).End(0).Trailing({ 0x12, 0x34, 0x56 });   // bytes after the end
    smf.Chunk("XFIH", { 1, 2, 3, 4, 5 });                                       // an unknown chunk
    smf.Track().Ev(5, { 0x80, 1, 0 }).End(0);
    cMidiFile midi("chunks.mid");
    ASSERT_TRUE(ParseBytes(midi, smf.Bytes()));
    EXPECT_EQ(Events(midi), (std::vector<uint8_t>{ 0, 0x90, 1, 1, 5, 0x80, 1, 0, 0, 0xFF, 0x2F, 0 }));
}

TEST(MidiFile, DamagedOrUnsupportedFilesAreRefused)
{
    auto valid = [] { SmfBuilder s(1, 96); s.Track().Ev(0, { 0x90, 1, 1 }).End(0); return s; };
    struct Case { const char* name; std::vector<uint8_t> bytes; const char* log; };
    // The patched offsets are byte 0 for the file type, 7 for the header length, 9 for the format,
    // 11 for the track count and 14 for the first track's type. A count of 2 promises a track that
    // the file does not hold.
    std::vector<Case> cases;
    { auto b = valid().Bytes(); b[0] = 'X'; cases.push_back({ "not MThd", b, "標準MIDIでない(4)" }); }
    { auto b = valid().Bytes(); b[7] = 7; cases.push_back({ "header length", b, "標準MIDIでない(6)" }); }
    { auto b = valid().Bytes(); b[9] = 2; cases.push_back({ "format 2", b, "対応フォーマットが2でない" }); }
    { auto b = valid().Bytes(); b[9] = 3; cases.push_back({ "format 3", b, "対応フォーマットが0または1でない" }); }
    { auto b = valid().Bytes(); b[14] = 'X'; cases.push_back({ "first chunk", b, "標準MIDIでない(4)" }); }
    { auto b = valid().Bytes(); b.resize(b.size() - 2); cases.push_back({ "ends early", b, "ファイルが壊れています" }); }
    { auto b = valid().Bytes(); b[11] = 2; cases.push_back({ "missing track", b, "ファイルが壊れています" }); }
    { auto b = valid().Bytes(); b[11] = 0; cases.push_back({ "no track", b, "ファイルが壊れています" }); }
    { SmfBuilder s(0, 96); s.Track().Ev(0, { 0x90, 1, 1 }); cases.push_back({ "no end", s.Bytes(), "ファイルが壊れています" }); }
    { SmfBuilder s(0, 96); s.Track().Ev(0, { 60, 1 }).End(0); cases.push_back({ "no status", s.Bytes(), "ファイルが壊れています" }); }
    { SmfBuilder s(0, 96); s.Track().Ev(0, { 0xF0, 0x7F }).End(0); cases.push_back({ "long past end", s.Bytes(), "ファイルが壊れています" }); }
    { SmfBuilder s(0, 96); s.Track().Ev(0, { 0xF2, 1, 1 }).End(0); cases.push_back({ "system byte", s.Bytes(), "ファイルが壊れています" }); }

    TestFolder folder;
    ASSERT_TRUE(CreateReport("Report.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the report before each case lets the whole text be compared, so a second
        // message would fail the test too.
        WriteFileText("Report.txt", "");
        ByteWriter().Append(c.bytes).SaveTo("bad.mid");
        cMidiFile midi("bad.mid");
        EXPECT_FALSE(midi.HasImage());
        EXPECT_EQ(ReportText(), std::string("Midi bad.mid Init ") + c.log + "\n");
    }
    WriteFileText("Report.txt", "");
    // A file that cannot be opened is reported under Create, while bad contents are reported under
    // Init.
    cMidiFile missing("nothing.mid");
    EXPECT_FALSE(missing.HasImage());
    EXPECT_EQ(ReportText(), "Midi nothing.mid Create ファイルが開けません\n");
}

TEST(MidiFile, LoadsFromAFile)
{
    TestFolder folder;
    SmfBuilder smf(0, 96);
    smf.Track().Ev(0, { 0x90, 1, 1 }).End(96);
    ASSERT_TRUE(smf.SaveTo("song.mid"));
    // The constructor reads and parses the file itself, so no call to Parse is needed.
    cMidiFile midi("song.mid");
    ASSERT_TRUE(midi.HasImage());
    EXPECT_EQ(Events(midi), (std::vector<uint8_t>{ 0, 0x90, 1, 1, 96, 0xFF, 0x2F, 0 }));
}
