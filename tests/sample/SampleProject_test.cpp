// The generated sample project: every picture the game's system bitmaps name, in the sizes
// and cell layouts the game cuts from them, every sound and piece of music, the blend tables
// and System.ini, all well-formed.
#include "tests/sample/MediaReaders.h"
#include "tests/sample/SampleTestMain.h"
#include "tests/support/TestFolder.h"
#include "tools/samplegen/BlendTables.h"
#include "tools/samplegen/Music.h"
#include "tools/samplegen/SamplePalette.h"
#include "tools/samplegen/Sounds.h"
#include "tools/samplegen/SystemIni.h"
#include <gtest/gtest.h>
#include <cstdio>

namespace {

// Reads generated files back from under g_strSampleFolder, decodes them with the picture, wave and
// MIDI readers and compares the results with fixed sizes, cell layouts and limits. The folder must
// be set before the tests run and is the one thing they share; each test loads what it needs, so
// their order does not matter. Pictures come through LoadPicture, whose result is checked for ok
// before its pixels are used, and HasInk then looks for a drawn pixel in a cell. Sounds and music
// are found by walking the generator's own tables, so an entry added there is tested too.
std::string SamplePath(const std::string& relative)
{
    return g_strSampleFolder + "\\" + relative;
}

// A file that yields no bytes, whether absent or empty, gives a result whose error names the path,
// and the decoder is not run. Nothing is asserted here, so the caller has to check ok before it
// relies on the size or the pixels.
BmpInfo LoadPicture(const char* relative)
{
    std::vector<uint8_t> bytes = ReadFileBytes(SamplePath(relative).c_str());
    BmpInfo info;
    if (bytes.empty()) info.error = std::string("missing ") + relative;
    else info = ReadBmp(bytes);
    return info;
}

// True when the rectangle holds at least one pixel that is not transparent.
bool HasInk(const BmpInfo& bmp, int x, int y, int w, int h)
{
    // Compares palette indexes, not colours. One differing pixel is enough, so a cell passes
    // however little is drawn in it.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (bmp.At(i, j) != COL_KEY) return true;
    return false;
}

struct ExpectedPicture {
    const char* path;
    int width, height;
    bool opaque;            // drawn without the colour key: may not use the transparent colour
};

// Drives the size and palette test. The products spell out a grid: 7 * 32 is seven rows of 32
// pixels, 26 * 16 is one 16-pixel cell per letter. The editor toolbars are not listed, since they
// have sizes and a background colour of their own to check.
const ExpectedPicture s_Pictures[] = {
    { "bmp\\plt\\Palette.bmp", 16, 24, false },
    { "bmp\\Debug.bmp", 128, 256, false },
    { "bmp\\Block.bmp", 256, 480, false },
    { "bmp\\Character1.bmp", 640, 480, false },
    { "bmp\\Character2.bmp", 640, 480, false },
    { "bmp\\Character3.bmp", 640, 480, false },
    { "bmp\\Character4.bmp", 640, 480, false },
    { "bmp\\Character5.bmp", 640, 480, false },
    { "bmp\\Character6.bmp", 640, 480, false },
    { "bmp\\Character7.bmp", 640, 480, false },
    { "bmp\\Character8.bmp", 640, 480, false },
    { "bmp\\Shot.bmp", 128, 480, false },
    { "bmp\\Item.bmp", 512, 480, false },
    { "bmp\\Item_Mini.bmp", 256, 240, false },
    { "bmp\\Mark.bmp", 256, 480, false },
    { "bmp\\Window.bmp", 640, 480, true },
    { "bmp\\StatusWindow.bmp", 640, 20, true },
    { "bmp\\Title.bmp", 640, 480, true },
    { "bmp\\GameMode.bmp", 192, 7 * 32, false },
    { "bmp\\Accessory.bmp", 128, 224, false },
    { "bmp\\Symbol.bmp", 26 * 16, 16, false },
    { "bmp\\Word.bmp", 320, 192, false },
    { "bmp\\WorldMapChip.bmp", 160, 96, true },
    { "bmp\\WorldEvent.bmp", 64, 256, false },
    { "bmp\\WorldBack.bmp", 640, 480, true },
    { "bmp\\back\\Sky.bmp", 640, 480, true },
    { "bmp\\back\\Mountains.bmp", 640, 480, false },
    { "bmp\\back\\Hills.bmp", 640, 480, false },
    { "bmp\\back\\Cave.bmp", 640, 480, true },
    { "bmp\\chara_sp\\KingSlime.bmp", 512, 192, false },
    { "bmp\\sword\\Sword_L.bmp", 96, 32, false },
    { "bmp\\sword\\Sword_R.bmp", 96, 32, false },
    { "bmp\\effect\\Explosion.bmp", 192, 32, false },
    { "bmp\\effect\\Sparkle.bmp", 192, 32, false },
    { "bmp\\effect\\Smoke.bmp", 192, 32, false },
    { "bmp\\picture\\Elder.bmp", 160, 184, true },
    { "bmp\\picture\\TreasureMap.bmp", 240, 160, true },
};

// Colours no picture may use: the entries an 8-bit display may take for its own fixed colours
// and the unused ones.
bool Reserved(int index)
{
    // Rejects 1 to 9, 13 to 15 and 242 upwards. Index 0 passes because transparent pixels are
    // counted separately, which leaves 0, 10 to 12 and 16 to 241 for pictures.
    return (index >= 1 && index <= 9) || (index >= 13 && index <= 15) || index >= 242;
}

}  // namespace

TEST(SampleProject, PaletteNamesAUniqueTransparentColourAndLaysOutAllEntries)
{
    BmpInfo bmp = LoadPicture("bmp\\plt\\Palette.bmp");
    ASSERT_TRUE(bmp.ok) << bmp.error;
    EXPECT_EQ(bmp.At(0, 0), 0) << "the top-left pixel names the transparent colour";
    // Below the first eight rows, entry n is the pixel at column n % 16, row 8 + n / 16: entry 37
    // is at (5, 10) and entry 255 at (15, 23), the last pixel of the 16 x 24 picture.
    for (int n = 0; n < 256; ++n) ASSERT_EQ(bmp.At(n % 16, 8 + n / 16), n);
    // Entries may repeat one another's colour, but none may repeat that of entry 0.
    for (int n = 1; n < 256; ++n)
        EXPECT_NE(bmp.PaletteRgb(n), bmp.PaletteRgb(0)) << "entry " << n << " would turn transparent in true colour";
}

TEST(SampleProject, EveryPictureHasItsSizeAndTheSharedPalette)
{
    // This palette is the reference for every picture in the table; the palette picture's own row
    // compares it with itself.
    BmpInfo palette = LoadPicture("bmp\\plt\\Palette.bmp");
    ASSERT_TRUE(palette.ok) << palette.error;
    for (const ExpectedPicture& expected : s_Pictures) {
        SCOPED_TRACE(expected.path);
        BmpInfo bmp = LoadPicture(expected.path);
        ASSERT_TRUE(bmp.ok) << bmp.error;
        EXPECT_EQ(bmp.width, expected.width);
        EXPECT_EQ(bmp.height, expected.height);
        EXPECT_EQ(bmp.colours, 256);
        EXPECT_EQ(bmp.palette, palette.palette);
        int transparent = 0, reserved = 0;
        for (uint8_t p : bmp.pixels) {
            transparent += p == COL_KEY;
            reserved += Reserved(p);
        }
        if (expected.opaque) {
            EXPECT_EQ(transparent, 0) << "an opaque picture would show the transparent colour";
        }
        // The palette picture lays out all 256 entries, reserved ones included, so it is excused.
        // The path is made a std::string because comparing two char pointers would compare
        // addresses.
        if (std::string(expected.path) != "bmp\\plt\\Palette.bmp") {
            EXPECT_EQ(reserved, 0);
        }
    }
}

TEST(SampleProject, SheetsHoldEveryGraphicInItsCell)
{
    BmpInfo block = LoadPicture("bmp\\Block.bmp"), item = LoadPicture("bmp\\Item.bmp"),
            mini = LoadPicture("bmp\\Item_Mini.bmp"), shot = LoadPicture("bmp\\Shot.bmp"),
            mark = LoadPicture("bmp\\Mark.bmp");
    ASSERT_TRUE(block.ok && item.ok && mini.ok && shot.ok && mark.ok);
    EXPECT_FALSE(HasInk(block, 0, 0, 32, 32)) << "block graphic 0 is the empty cell";
    // Graphics run down a column before moving right, so the integer division picks the column and
    // must happen before the multiplication. Graphic 37 of the block sheet is column 2, row 7, at
    // (64, 224). Items have two frames side by side, so there it starts at x 128 and 160. Shots
    // are 16 pixels wide in columns of 30, which puts its frames at (32, 112) and (48, 112).
    for (int n = 1; n < 120; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(HasInk(block, n / 15 * 32, n % 15 * 32, 32, 32));
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_TRUE(HasInk(item, n / 15 * 64 + frame * 32, n % 15 * 32, 32, 32));
            EXPECT_TRUE(HasInk(shot, (n / 30 * 2 + frame) * 16, n % 30 * 16, 16, 16));
        }
        // Mini items keep the 32-pixel column step though the cell is 16 pixels wide; the right
        // half of the step is not looked at.
        EXPECT_TRUE(HasInk(mini, n / 15 * 32, n % 15 * 16, 16, 16));
    }
    // Marks have no empty cell, so this loop starts at 0, unlike the one above.
    for (int m = 0; m < 120; ++m) EXPECT_TRUE(HasInk(mark, m / 15 * 32, m % 15 * 32, 32, 32)) << "mark " << m;
}

TEST(SampleProject, CharacterSheetsHoldTwentyFramesPerGraphic)
{
    // Twenty frames of 32 pixels fill the width of 640 and fifteen rows fill the height of 480, so
    // the loops cover the whole sheet; the eight sheets hold 120 graphics.
    for (int sheet = 1; sheet <= 8; ++sheet) {
        std::string path = "bmp\\Character" + std::to_string(sheet) + ".bmp";
        SCOPED_TRACE(path);
        BmpInfo bmp = LoadPicture(path.c_str());
        ASSERT_TRUE(bmp.ok) << bmp.error;
        // Graphic 0 (the first row of the first sheet) is what the game shows for a graphic
        // outside the sheets, so it has a picture too.
        for (int row = 0; row < 15; ++row)
            for (int frame = 0; frame < 20; ++frame)
                ASSERT_TRUE(HasInk(bmp, frame * 32, row * 32, 32, 32)) << "row " << row << " frame " << frame;
    }
}

TEST(SampleProject, InterfaceSheetsHoldTheirCells)
{
    BmpInfo acc = LoadPicture("bmp\\Accessory.bmp");
    ASSERT_TRUE(acc.ok) << acc.error;
    // Gauges are 50 pixels wide but start 64 apart, so the 14 pixels between them belong to no
    // cell.
    const struct { int x, y, w, h; } cells[] = {
        { 0, 0, 32, 32 }, { 64, 0, 16, 16 }, { 80, 0, 16, 16 }, { 96, 0, 32, 32 },                          // cursors, clear
        { 0, 32, 16, 16 }, { 16, 32, 16, 16 }, { 32, 32, 16, 16 }, { 48, 32, 16, 16 }, { 64, 32, 16, 16 },  // symbols
        { 0, 48, 16, 16 }, { 16, 48, 16, 16 },                                                             // life, rank
        { 0, 64, 32, 32 }, { 32, 64, 32, 32 }, { 64, 64, 32, 32 }, { 96, 64, 32, 32 },                      // walker
        { 0, 96, 32, 32 }, { 32, 96, 32, 32 }, { 64, 96, 32, 32 }, { 96, 96, 32, 32 },
        { 0, 128, 50, 16 }, { 64, 128, 50, 16 }, { 0, 144, 50, 16 }, { 64, 144, 50, 16 },                  // gauges
        { 0, 160, 50, 16 }, { 64, 160, 50, 16 },
    };
    for (const auto& c : cells) EXPECT_TRUE(HasInk(acc, c.x, c.y, c.w, c.h)) << c.x << "," << c.y;
    // Gauge fills are copied from column 0 at any width over the frame: their first column is
    // transparent so the frame's edge stays. The strips over characters are solid 50x2.
    for (int y = 144; y < 176; ++y) EXPECT_EQ(acc.At(0, y), COL_KEY);
    // Ten rows are five strips of two pixels stacked without a gap, once at x 0 and once at x 64.
    // Every pixel is checked, because HasInk would accept a strip with holes.
    for (int y = 208; y < 218; ++y)
        for (int x = 0; x < 50; ++x) {
            ASSERT_NE(acc.At(x, y), COL_KEY) << x << "," << y;
            ASSERT_NE(acc.At(64 + x, y), COL_KEY) << x << "," << y;
        }

    BmpInfo word = LoadPicture("bmp\\Word.bmp");
    ASSERT_TRUE(word.ok) << word.error;
    EXPECT_TRUE(HasInk(word, 0, 0, 128, 32));      // STAGE
    EXPECT_TRUE(HasInk(word, 160, 0, 80, 32));     // READY
    EXPECT_TRUE(HasInk(word, 0, 32, 128, 32));     // replay
    EXPECT_TRUE(HasInk(word, 0, 64, 128, 32));     // CLEAR
    EXPECT_TRUE(HasInk(word, 0, 96, 144, 32));     // GAME OVER
    // Two sets of digits, one in the row at y 128 and one at y 160; digit 9 ends at x 320, the
    // sheet's right edge.
    for (int d = 0; d < 10; ++d) {
        EXPECT_TRUE(HasInk(word, d * 32, 128, 32, 32)) << d;
        EXPECT_TRUE(HasInk(word, d * 32, 160, 32, 32)) << d;
    }

    BmpInfo mode = LoadPicture("bmp\\GameMode.bmp"), symbol = LoadPicture("bmp\\Symbol.bmp");
    ASSERT_TRUE(mode.ok && symbol.ok);
    for (int row = 0; row < 7; ++row) EXPECT_TRUE(HasInk(mode, 0, row * 32, mode.width, 32)) << row;
    for (int c = 0; c < 26; ++c) EXPECT_TRUE(HasInk(symbol, c * 16, 0, 16, 16)) << (char)('a' + c);

    // The debug character sheet: ASCII in its rows, half-width katakana moved to rows 0-1 and 8-9.
    BmpInfo debug = LoadPicture("bmp\\Debug.bmp");
    ASSERT_TRUE(debug.ok) << debug.error;
    // A code normally sits at column code % 16, row code / 16: 'A' (0x41) is at column 1, row 4.
    // Katakana keep their column but change rows: 0xB1 moves from row 11 to 1 and 0xC1 from row 12
    // to 8. 0xDE stays in row 13, although 0xDD before it moves to row 9.
    const struct { int code, column, row; } glyphs[] = {
        { 'A', 1, 4 }, { '0', 0, 3 }, { 'z', 10, 7 }, { 0xB1, 1, 1 }, { 0xA6, 6, 0 }, { 0xC1, 1, 8 }, { 0xDD, 13, 9 },
        { 0xDE, 14, 13 },
    };
    for (const auto& g : glyphs) EXPECT_TRUE(HasInk(debug, g.column * 8, g.row * 16, 8, 16)) << g.code;

    BmpInfo events = LoadPicture("bmp\\WorldEvent.bmp");
    ASSERT_TRUE(events.ok) << events.error;
    // Each event has a row, with its two pictures side by side at x 0 and 32.
    for (int row = 0; row < 8; ++row)
        for (int cleared = 0; cleared < 2; ++cleared) EXPECT_TRUE(HasInk(events, cleared * 32, row * 32, 32, 32));
}

TEST(SampleProject, EditorToolbarsHoldOneImagePerButton)
{
    const struct { const char* path; int buttons; } toolbars[] = {
        { "e_bmp\\ToolBar_Palette.bmp", 3 }, { "e_bmp\\ToolBar_TestPlay.bmp", 2 }, { "e_bmp\\ToolBar_WorldPalette.bmp", 2 },
        { "e_bmp\\ToolBar_Pen.bmp", 5 }, { "e_bmp\\ToolBar_PltEdit.bmp", 2 },
    };
    for (const auto& t : toolbars) {
        SCOPED_TRACE(t.path);
        BmpInfo bmp = LoadPicture(t.path);
        ASSERT_TRUE(bmp.ok) << bmp.error;
        EXPECT_EQ(bmp.width, 16 * t.buttons);
        EXPECT_EQ(bmp.height, 15);
        EXPECT_EQ(bmp.PaletteRgb(0), 0xC0C0C0) << "the background is the button face grey";
        for (int b = 0; b < t.buttons; ++b) EXPECT_TRUE(HasInk(bmp, b * 16, 0, 16, 15)) << b;
    }
}

TEST(SampleProject, SoundsArePcmWaves)
{
    // Holds pointers into the generator's tables, which the reference loops below make possible;
    // looping by value would leave them dangling.
    std::vector<const SoundFile*> sounds;
    for (const SoundFile& s : SystemSounds) sounds.push_back(&s);
    for (const SoundFile& s : DatabaseSounds) if (s.make) sounds.push_back(&s);
    // The total is one short because exactly one database entry is expected to have no make
    // function, and so no file.
    EXPECT_EQ(sounds.size(), (size_t)SYSTEM_SOUND_COUNT + DATABASE_SOUND_COUNT - 1);
    for (const SoundFile* s : sounds) {
        SCOPED_TRACE(s->strPath);
        WaveInfo wave = ReadWave(ReadFileBytes(SamplePath(s->strPath).c_str()));
        ASSERT_TRUE(wave.ok) << wave.error;
        EXPECT_EQ(wave.formatTag, 1);
        EXPECT_EQ(wave.channels, 1);
        EXPECT_EQ(wave.bitsPerSample, 16);
        EXPECT_EQ(wave.sampleRate, 22050);
        // Samples divided by rate is the length only because the wave is mono; two channels would
        // double it.
        double seconds = (double)wave.samples.size() / wave.sampleRate;
        EXPECT_GT(seconds, 0.01);
        EXPECT_LT(seconds, 3.0);
        int peak = 0;
        // Widened to int, the lowest 16-bit sample, -32768, has a magnitude that fits, and both
        // arguments of std::max have the same type.
        for (int16_t v : wave.samples) peak = std::max(peak, std::abs((int)v));
        EXPECT_GT(peak, 8000) << "audible";
        EXPECT_LT(peak, 32000) << "not clipped";
    }
}

TEST(SampleProject, MusicIsStandardMidi)
{
    for (const MusicFile& m : MusicFiles) {
        if (!m.make) continue;
        SCOPED_TRACE(m.strPath);
        MidiInfo midi = ReadMidi(ReadFileBytes(SamplePath(m.strPath).c_str()));
        ASSERT_TRUE(midi.ok) << midi.error;
        EXPECT_EQ(midi.format, 1);
        EXPECT_EQ(midi.division, MIDI_DIVISION);
        EXPECT_GT(midi.bpm, 60.0);
        EXPECT_EQ(midi.unmatched, 0);
        EXPECT_GT(midi.notes.size(), 50u);
        // The piece loops from its end to its start, so melody (channel 0) and bass (channel 2)
        // end in the same bar.
        uint32_t melodyEnd = 0, bassEnd = 0, bar = MIDI_DIVISION * 4;
        // A note's end is its start tick plus its length, and the latest end counts, since the
        // last note to start need not be the last to stop. A channel without notes stays at 0.
        for (const MidiNote& n : midi.notes) {
            if (n.channel == 0) melodyEnd = std::max(melodyEnd, n.tick + n.length);
            if (n.channel == 2) bassEnd = std::max(bassEnd, n.tick + n.length);
        }
        // Rounds both ends up to whole bars of four quarter notes: ends at 7.5 and 8 bars both
        // give 8 and match, while one tick past bar 8 gives 9 and fails.
        EXPECT_EQ((melodyEnd + bar - 1) / bar, (bassEnd + bar - 1) / bar);
    }
}

TEST(SampleProject, BlendTablesAndSystemIni)
{
    for (int n = 0; n < COLOUR_OPTION_COUNT; ++n) {
        char path[40];
        std::snprintf(path, sizeof(path), "bmp\\hbt\\hbt%02d.dat", n);
        // Checks the length alone, not the table's values; a missing file fails too, as it reads
        // as no bytes.
        EXPECT_EQ(ReadFileBytes(SamplePath(path).c_str()).size(), BLEND_TABLE_SIZE) << path;
    }
    // Shows that the file holds what the generator makes; the SystemIni test checks what that text
    // says.
    EXPECT_EQ(ReadFileText(SamplePath("System.ini").c_str()), MakeSystemIni());
}
