/*
 * Covers the project options: their defaults, writing and reading them back, files of older
 * versions, and giving new records their default parent. The options hold nine inheritance flag
 * sets, one for each of three record kinds in three uses: new records, placing from the common
 * palette and placing from the stage palette. Older files are built by hand, because their layout
 * and the number of flags depend on the version. Reading has to bring each set to the present
 * number of groups, and bytes that end early or run on are refused.
 */
#include "model/PrjOption.h"
#include "model/EditConfig.h"
#include "tests/model/RecordTesting.h"
#include "tests/support/RecordBytes.h"
#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Flags(int count, uint8_t value)
{
    return std::vector<uint8_t>(count, value);
}

// Writes a flag set as a file stores it: a 32-bit count, then one byte for each flag.
void FlagList(ByteWriter& w, const std::vector<uint8_t>& flags)
{
    w.U32((uint32_t)flags.size());
    for (uint8_t f : flags) w.U8(f);
}

} // namespace

TEST(PrjOption, DefaultsAndTheCurrentFile)
{
    cPrjOption options;
    EXPECT_EQ(options.m_bAutoGameProgram, 1);
    EXPECT_EQ(options.m_strGameProgram, "");
    EXPECT_EQ(options.m_DefaultChara.m_nGraphic, 1);
    EXPECT_EQ(options.m_nCommonPlaceParent[ENTRY_ITEM], PALETTE_COMMON);
    EXPECT_EQ(options.m_nStagePlaceParent[ENTRY_BLOCK], PALETTE_STAGE);
    EXPECT_EQ(options.m_bbNewInherit[ENTRY_CHARA], cVector<uint8_t>(37, 0));
    cVector<uint8_t> chara(37, 1);
    // Placing a character inherits 33 of the 37 groups by default; these four stay the object's
    // own.
    for (int g : { 4, 5, 33, 35 }) chara[g] = 0;
    EXPECT_EQ(options.m_bbCommonPlaceInherit[ENTRY_CHARA], chara);
    EXPECT_EQ(options.m_bbStagePlaceInherit[ENTRY_CHARA], chara);
    EXPECT_EQ(options.m_bbStagePlaceInherit[ENTRY_BLOCK][1], 0);
    EXPECT_EQ(options.m_bbStagePlaceInherit[ENTRY_ITEM][2], 1);

    // Set only to show that the default records' own flags do not survive: they come back as 0
    // below.
    options.m_DefaultBlock.m_bbInherit.Fill(1);
    options.m_strGameProgram = "game.exe";
    options.m_nOldVerStage = OLD_VER_DELETE;
    std::vector<uint8_t> bytes = WriteRecordBytes(options);
    // Byte 4 is the low byte of the value count that follows the 4-byte version.
    EXPECT_EQ(bytes[4], 11);                            // nine parent kinds, the search flag, old versions
    cPrjOption back;
    ASSERT_TRUE(ReadRecordBytes(back, bytes));
    EXPECT_EQ(back.m_strGameProgram, "game.exe");
    EXPECT_EQ(back.m_nOldVerStage, OLD_VER_DELETE);
    EXPECT_EQ(back.m_DefaultBlock.m_bbInherit, cVector<uint8_t>(11, 0));
    EXPECT_EQ(back.m_bbCommonPlaceInherit[ENTRY_CHARA], chara);
}

TEST(PrjOption, OlderFilesAndTheirFlagSets)
{
    // The versions lie between the layout changes: 50 has no parent kinds, 60 has them but no sets
    // for placing from the common palette, 87 and 100 differ in their group counts, 119 still
    // lacks the default records, and 141 has them but not yet the setting for old versions.
    struct Case { int version; } cases[] = { { 50 }, { 60 }, { 87 }, { 100 }, { 119 }, { 141 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        int v = c.version;
        ByteWriter w;
        w.U32(v);
        // Base part: legacy values before 130, the parent kinds from 51 (コモン→配置 from 70).
        std::vector<FieldValue> fields;
        // This value and the three strings below must be skipped by the reader. If they were not,
        // the later values would land in the wrong members.
        if (v < 130) fields.push_back({ 0, 4, 77 });
        if (v >= 51) {
            // The three groups of parent kinds hold 1, 0 and 1, so the checks can tell the middle
            // group from its neighbours.
            for (int i = 0; i < 3; ++i) fields.push_back({ 0, 4, 1 });
            if (v >= 70)
                for (int i = 0; i < 3; ++i) fields.push_back({ 0, 4, 0 });
            for (int i = 0; i < 3; ++i) fields.push_back({ 0, 4, 1 });
        }
        // The last value is the automatic game program setting. It is 0, the opposite of the
        // default, so the check shows that it was read.
        fields.push_back({ 0, 4, 0 });
        std::vector<std::string> strings;
        if (v < 130) strings = { "a", "b", "c" };
        strings.push_back("old.exe");
        w.Append(BasePart(fields, v, strings));
        // The number of character groups grew with the versions. Version 87 stores 32 flags and
        // version 119 stores 34, against 37 now.
        int charas = v < 81 ? 30 : v < 88 ? 32 : v < 105 ? 33 : v < 168 ? 34 : 35;
        if (v >= 120) {
            // The flags in these default records are all 1, yet the record read from them must
            // have only zeros.
            w.Append(EntryBytes(BlockFields(), v, "B", 0, 0, nullptr, Flags(11, 1), { {} }));
            int32_t held = -1;
            w.Append(EntryBytes(CharaFields(), v, "C", 0, 0, &held, Flags(charas, 1), { {}, {} }));
            w.Append(EntryBytes(ItemFields(), v, "I", 0, 0, nullptr, Flags(13, 1), { {}, {} }));
        }
        // Versions 71 to 129 carry eleven further entries of seven 32-bit values, 28 bytes each.
        // The flag sets follow directly, so the reader has to pass over exactly these bytes.
        if (v >= 71 && v < 130)
            for (int i = 0; i < 11; ++i) w.U32(5).S32(1).S32(-50).S32(2).S32(3).S32(4).U32(0);
        int blocks = v < 88 ? 9 : v < 92 ? 10 : 11, items = v < 88 ? 12 : 13;
        // ステージ all 0 and ステージ→配置 all 1; コモン→配置 (from 70) all 0.
        FlagList(w, Flags(blocks, 0));
        FlagList(w, Flags(charas, 0));
        FlagList(w, Flags(items, 0));
        if (v >= 70) {
            FlagList(w, Flags(blocks, 0));
            FlagList(w, Flags(charas, 0));
            FlagList(w, Flags(items, 0));
        }
        FlagList(w, Flags(blocks, 1));
        FlagList(w, Flags(charas, 1));
        FlagList(w, Flags(items, 1));

        cPrjOption options;
        // Starts from a value other than the expected one, so that reading visibly resets it.
        options.m_nOldVerStage = OLD_VER_KEEP;
        ASSERT_TRUE(ReadRecordBytes(options, w.Bytes()));
        EXPECT_EQ(options.m_strGameProgram, "old.exe");
        EXPECT_EQ(options.m_bAutoGameProgram, 0);
        EXPECT_EQ(options.m_nOldVerStage, OLD_VER_MOVE);            // not stored before 142
        EXPECT_EQ(options.m_nNewParent[ENTRY_CHARA], v >= 51 ? 1 : 0);
        EXPECT_EQ(options.m_nCommonPlaceParent[ENTRY_CHARA], v >= 70 ? 0 : 1);
        // 17 is the graphic in the character record written above; 1 is the default.
        EXPECT_EQ(options.m_DefaultChara.m_nGraphic, v < 120 ? 1 : 17);   // no default records before 120
        EXPECT_EQ(options.m_DefaultChara.m_bbInherit, cVector<uint8_t>(37, 0));
        for (int k = 0; k < ENTRY_KIND_COUNT; ++k) {
            EXPECT_EQ((int)options.m_bbNewInherit[k].size(), InheritGroupCount((EntryKind)k));
            EXPECT_EQ((int)options.m_bbStagePlaceInherit[k].size(), InheritGroupCount((EntryKind)k));
        }
        // Groups added after the file: 0 in ステージ, 1 in the placing sets.
        const cVector<uint8_t>& fresh = options.m_bbNewInherit[ENTRY_CHARA];
        const cVector<uint8_t>& place = options.m_bbStagePlaceInherit[ENTRY_CHARA];
        EXPECT_EQ(std::count(fresh.begin(), fresh.end(), 0), 37);
        // For version 60, 30 stored ones and 5 of the 7 added groups give 35. From version 81 on,
        // the added groups all become 1.
        EXPECT_EQ(std::count(place.begin(), place.end(), 1), v < 81 ? 30 + 5 : 37);
        if (v >= 70) {
            // The file's flags for placing from the common palette are all 0, so this 1 comes from
            // reading and not from the file.
            EXPECT_EQ(options.m_bbCommonPlaceInherit[ENTRY_CHARA][21], 1);
        }
    }
}

TEST(PrjOption, DefaultInheritanceOfNewRecords)
{
    TestPalettes palettes(4);
    palettes.m_vCommonCharas[2].m_strName = "親";
    palettes.m_vCommonCharas[2].m_nHP = 55;
    cVector<uint8_t> nameOnly(37, 0);
    nameOnly[0] = 1;

    // With four entries, indices 0 to 3 can be linked. Index 4 or -1 drops the whole link, flags
    // included, while no palette at all still stores the index and the flags.
    struct Case { const char* what; int palette; int index; bool linked; const char* name; } cases[] = {
        { "parent in the common palette", PALETTE_COMMON, 2, true, "親" },
        { "index equal to the count", PALETTE_COMMON, 4, false, "" },
        { "negative index", PALETTE_STAGE, -1, false, "" },
        { "index 0: flags kept, nothing inherited", PALETTE_COMMON, 0, true, "" },
        { "no palette", PALETTE_NONE, 3, true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cEdChara chara;
        SetDefInherit(chara, c.palette, c.index, nameOnly);
        EXPECT_EQ(chara.m_strName, c.name);
        // The parent has 55, but only the name is flagged, so the default 10 remains.
        EXPECT_EQ(chara.m_nHP, 10);
        if (c.linked) {
            EXPECT_EQ(chara.m_nParentPalette, c.palette);
            EXPECT_EQ(chara.m_nParentNo, c.index);
            EXPECT_EQ(chara.m_bbInherit, nameOnly);
        } else {
            EXPECT_EQ(chara.m_nParentPalette, PALETTE_NONE);
            EXPECT_EQ(chara.m_nParentNo, 0);
            EXPECT_EQ(chara.m_bbInherit, cVector<uint8_t>(37, 0));
        }
    }
    cEdBlock block;
    SetDefInherit(block, PALETTE_STAGE, 1, cVector<uint8_t>(5, 1));   // a set of another length replaces the flags
    EXPECT_EQ(block.m_bbInherit.size(), 5u);
}

TEST(PrjOption, DamagedFilesAreRefused)
{
    cPrjOption written;
    written.m_strGameProgram = "game.exe";
    const std::vector<uint8_t> whole = WriteRecordBytes(written);
    // The first flag set's count: after the nine flag sets' bytes and counts from the end.
    size_t flagsAt = whole.size() - 3 * (4 * 3 + 11 + 37 + 13);

    struct Case { const char* what; std::vector<uint8_t> bytes; } cases[] = {
        { "cut in the base part", { whole.begin(), whole.begin() + 30 } },
        { "cut in the default records", { whole.begin(), whole.begin() + whole.size() / 2 } },
        { "cut in the last flag set", { whole.begin(), whole.end() - 1 } },
        { "a byte after the end", whole },
        { "a flag set of four thousand million flags", whole },
    };
    cases[3].bytes.push_back(0);
    // Confirms that the computed position really is the count of the first set, a block's 11
    // flags.
    ASSERT_EQ(cases[4].bytes[flagsAt], 11);
    // Four bytes of 0xFF make the count 4294967295, far more than the bytes left. Reading must
    // fail on it.
    for (int i = 0; i < 4; ++i) cases[4].bytes[flagsAt + i] = 0xFF;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cPrjOption options;
        EXPECT_FALSE(ReadRecordBytes(options, c.bytes));
    }

    // A flag set of another length is brought to its kind's length: the group accesses that
    // follow stay inside it.
    ByteWriter w;
    w.Append(std::vector<uint8_t>(whole.begin(), whole.begin() + (long)flagsAt));
    FlagList(w, Flags(5, 1));
    // Skips the old set's 4-byte count and 11 flags, which the shorter set of five replaces.
    w.Append(std::vector<uint8_t>(whole.begin() + (long)flagsAt + 4 + 11, whole.end()));
    cPrjOption fitted;
    ASSERT_TRUE(ReadRecordBytes(fitted, w.Bytes()));
    // The five stored flags keep their places and the six missing ones become 0.
    cVector<uint8_t> expected(11, 0);
    for (int i = 0; i < 5; ++i) expected[i] = 1;
    EXPECT_EQ(fitted.m_bbNewInherit[ENTRY_BLOCK], expected);
    EXPECT_EQ(fitted.m_strGameProgram, "game.exe");
}
