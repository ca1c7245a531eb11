/*
 * Checks that the system settings survive a write and a read, that older versions are upgraded to
 * the current shape, and that bad input is reset or refused. BasePart builds the numbers and title
 * of a record for a given version from the Fields table, and the small writers after it append the
 * lists in file order. BuiltInBytes lays out the defaults by hand, which keeps the layout test
 * independent of that table. Lists start with a count, so one missing or extra call misaligns what
 * follows.
 */
#include "model/EdSystem.h"
#include "model/ProjectRefs.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

// The fields of the base part as the file table lists them: first and last version that
// stores each, its width, and the value these fixtures store.
struct Field { int since; int until; int size; int32_t value; };
// Rows must stay in file order, because BasePart writes them from top to bottom. 9999 lies above
// the versions used here and marks a field that is still stored. Several values differ from the
// built-in ones, such as 250 against 100 for the score, 12 worlds against 40 and font 59 against
// 60, so a default left in place shows up as a mismatch.
const Field Fields[] = {
    { 185, 9999, 4, 0 },    // extra life at stage clear
    { 0, 9999, 4, 250 },    // score per extra life
    { 0, 9999, 4, 0 },      // hide placed objects while paused
    { 0, 9999, 4, 1 },      // symbol images
    { 205, 9999, 4, 59 },   // font
    { 170, 9999, 4, 1 },    // even spacing
    { 113, 9999, 4, 1 },    // test-play flows
    { 184, 9999, 4, 0 },    // F1/F2
    { 157, 9999, 4, 1 },    // title image
    { 0, 9999, 4, 0 },      // share lives
    { 191, 9999, 4, 1 },    // map on death
    { 191, 9999, 4, 1 },    // lives on map
    { 0, 9999, 4, 12 },     // world count
    { 0, 9999, 4, 0 },      // all worlds
    { 167, 9999, 4, 0 },    // story high score
    { 167, 9999, 4, 0 },    // story total score
    { 188, 9999, 4, 0 },    // story reset variables
    { 224, 9999, 4, 1 },    // story retry
    { 167, 9999, 4, 0 },    // challenge high score
    { 167, 9999, 4, 0 },    // challenge total score
    { 188, 9999, 4, 0 },    // challenge reset variables
    { 224, 9999, 4, 1 },    // challenge retry
    { 188, 9999, 4, 0 },    // free reset variables
    { 192, 9999, 4, 0 },    // test reset variables
    { 187, 9999, 4, 1 },    // bitmap depth
    { 187, 9999, 1, 10 },   // key red
    { 187, 9999, 1, 20 },   // key green
    { 187, 9999, 1, 30 },   // key blue
    { 214, 9999, 4, 0 },    // compatibility 2.12
    { 221, 259, 4, 777 },   // dropped
    { 261, 9999, 4, 0 },    // compatibility 2.60
    { 272, 9999, 4, 1 },    // death effect
    { 287, 9999, 4, 1 },    // invincibility effect
    { 515, 9999, 4, 20 },   // effect speed
    { 289, 9999, 4, 0 },    // 256-colour animation
    { 525, 9999, 4, 0 },    // compatibility 5.23
    { 555, 9999, 4, 0 },    // compatibility 5.54
};

void BasePart(ByteWriter& w, int version, const char* title)
{
    // The count goes ahead of the fields, so the table is walked twice with the same version test.
    // Version 167 gives 12 fields; 616 gives 36 of the 37 rows, as the dropped one ends at 259.
    int n = 0;
    for (const Field& f : Fields) n += version >= f.since && version <= f.until;
    w.U32(version).U32(n);
    for (const Field& f : Fields) {
        if (version < f.since || version > f.until) continue;
        if (f.size == 1) w.U8((uint8_t)f.value);
        else w.S32(f.value);
    }
    w.U32(1).Str(title);
}

void Bytes(ByteWriter& w, std::initializer_list<int> values)
{
    w.U32((uint32_t)values.size());
    for (int v : values) w.U8((uint8_t)v);
}

void Ints(ByteWriter& w, std::initializer_list<int> values)
{
    w.U32((uint32_t)values.size());
    for (int v : values) w.S32(v);
}

void Strings(ByteWriter& w, const std::vector<std::string>& values)
{
    w.U32((uint32_t)values.size());
    for (const std::string& s : values) w.Str(s);
}

void Menu(ByteWriter& w, std::initializer_list<const char*> texts)
{
    w.U32((uint32_t)texts.size());
    // A menu item is a record of its own: one number, set to 1, and one string.
    for (const char* t : texts) w.U32(1).S32(1).U32(1).Str(t);
}

// The parameters run type, key, value, but the bytes hold both numbers first and then both
// strings.
void Ini(ByteWriter& w, int type, const char* key, int value, const char* text = "")
{
    w.U32(2).S32(type).S32(value).U32(2).Str(key).Str(text);
}

const char* const BuiltInTerms[SYS_TERM_COUNT] = {
    "ワールド", "ステージ", "スコア", "ハイスコア", "トータルスコア", "スコア", "残り時間", "クリア時間",
    "残りHP", "残りSP", "ステージに挑む", "やっぱりやめる", "セーブする", "やっぱりやめる", "オートセーブＯＮ",
    "オートセーブＯＦＦ", "保存先が不明です！一度は「セーブ」して下さい！", "タイトルへ戻る", "やっぱりやめる",
    "しゅうりょう", "つづける", "リトライ", "リトライ", "マップへ戻る", "Vキーでジャンルの切り替え",
    "スペースキーでタイトルへ戻る", "スペースキーで終了", "F3キーでランキングへ登録",
};

// The built-in settings as a version-616 writer lays them out, from the tables of values.
ByteWriter BuiltInBytes()
{
    ByteWriter w;
    w.U32(616).U32(36);
    // These 25 numbers, the 3 colour bytes and the 8 numbers after them make up the 36 fields
    // announced above.
    int32_t scalars[] = { 0, 100, 1, 0, 60, 0, 0, 1, 1, 1, 1, 1, 40, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0 };
    for (int32_t v : scalars) w.S32(v);
    w.U8(0).U8(0).U8(0);
    for (int32_t v : { 0, 0, 0, 0, 16, 0, 0, 0 }) w.S32(v);       // compat 2.12 … compat 5.54
    w.U32(1).Str("");
    // The stock targets come first and their reset flags second, 25 bytes each.
    Bytes(w, { 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0 });
    Bytes(w, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 });
    w.U32(5);
    const char* labels[] = { "スコア", "スコア", "HP", "SP", "人" };
    int digits[] = { 4, 3, 0, 0, 2 };
    for (int i = 0; i < 5; ++i) w.U32(6).S32(1).S32(1).S32(digits[i]).S32(0).S32(0).S32(0).U32(1).Str(labels[i]);
    Ints(w, { 5, 5, 5, 99 });
    Ints(w, { 1, 1, 1, 1 });
    w.U32(4);
    // The comparison gives 1 for the first three rankings and 0 for the last, in the number and in
    // all five item bytes.
    for (int i = 0; i < 4; ++i) {
        w.U32(1).S32(i < 3).U32(0);
        Bytes(w, { i < 3, i < 3, i < 3, i < 3, i < 3 });
    }
    Strings(w, std::vector<std::string>(BuiltInTerms, BuiltInTerms + SYS_TERM_COUNT));
    Strings(w, std::vector<std::string>(17));
    Ints(w, { 0, 0, 0, 0 });
    Bytes(w, { 1, 1, 1, 1 });
    Menu(w, { "はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション", "しゅうりょう" });
    Menu(w, { "セーブ", "オートセーブ", "もどる", "タイトルへ" });
    Menu(w, { "カラー", "BGM", "SE", "ランキング登録", "ランキング登録名", "もどる" });
    w.U32(9);
    Ini(w, 0, "Direct3D", 2);
    Ini(w, 0, "WindowMode", 0);
    Ini(w, 0, "Bpp", 0);
    Ini(w, 0, "VSync", 2);
    Ini(w, 0, "D3D_FontCache", 0);
    Ini(w, 0, "DD_FontCache", 1);
    Ini(w, 0, "DD_VideoStretch", 0);
    Ini(w, 0, "ShowFps", 1);
    Ini(w, 1, "FreeStage", 0);
    return w;
}

// The terms of a version-167 file: the built-in ones without those added later.
std::vector<std::string> TermsOf167()
{
    std::vector<std::string> terms;
    // Leaves out indices 8, 9, 14 to 16, 22 and 23, so 21 of the 28 terms remain; the upgrade has
    // to put the seven back at these places.
    for (int i = 0; i < SYS_TERM_COUNT; ++i)
        if (i != 8 && i != 9 && (i < 14 || i > 16) && i != 22 && i != 23) terms.push_back(BuiltInTerms[i]);
    return terms;
}

} // namespace

TEST(EdSystem, TheBuiltInSettingsAreWrittenInTheirExactLayout)
{
    cEdSystem sys;
    std::vector<uint8_t> bytes = WriteRecordBytes(sys);
    EXPECT_EQ(bytes, BuiltInBytes().Bytes());
    cEdSystem back;
    // Values unlike the defaults prove that reading overwrites the object instead of leaving what
    // it already held.
    back.m_nWorldCount = 3;
    back.m_strTerms.clear();
    ASSERT_TRUE(ReadRecordBytes(back, bytes));
    EXPECT_TRUE(cEdData::IsEqual(sys, back));
    EXPECT_EQ(WriteRecordBytes(back), bytes);
    ASSERT_EQ(back.m_IniEntries.size(), 9u);
    EXPECT_EQ(back.m_IniEntries[8].m_nType, SYS_INI_TEXT);
    EXPECT_EQ(back.m_IniEntries[8].m_strKey, "FreeStage");
}

// Unlike a version-616 record, this one has no stock reset flags, no infinite-lives list, no
// rankings and no music loop flags, so reading must not expect them and has to fill them in
// itself.
TEST(EdSystem, AVersion167FileIsUpgradedStepByStep)
{
    ByteWriter w;
    BasePart(w, 167, "old game");
    // 22 stock targets; the one step 4 inserts at 16 ends at 18 after the inserts at 14 and 9.
    Bytes(w, { 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 });
    w.U32(5);
    for (const char* label : { "W", "S", "H", "P", "L" }) w.U32(3).S32(1).S32(0).S32(2).U32(1).Str(label);
    Ints(w, { 3, 4, 5, 6 });
    Strings(w, TermsOf167());
    Strings(w, std::vector<std::string>(17, "wave\\a.wav"));
    Ints(w, { 1, 0, 1, 0 });
    Menu(w, { "1", "2", "3", "4", "5", "6", "7" });
    Menu(w, { "セーブ", "もどる", "タイトルへ" });
    Menu(w, { "a", "b", "c", "d", "e", "f" });
    w.U32(5);
    Ini(w, 0, "WindowMode", 1);
    Ini(w, 0, "Bpp", 16);
    Ini(w, 0, "VSync", 3);
    Ini(w, 0, "ShowFps", 0);
    Ini(w, 1, "FreeStage", 0, "stg");

    cEdSystem sys;
    ASSERT_TRUE(ReadRecordBytes(sys, w.Bytes()));
    EXPECT_EQ(sys.m_strTitle, "old game");
    EXPECT_EQ(sys.m_nScorePer1UP, 250);
    EXPECT_EQ(sys.m_nWorldCount, 12);
    EXPECT_EQ(sys.m_bStoryHighScore, 0);                // stored in 167
    EXPECT_EQ(sys.m_bTestFlowsAlways, 1);               // stored since 113
    // From here to the effect speed, none of the checked fields is stored in version 167. Many
    // results also differ from the built-in settings, for example m_bClear1UP is 1 instead of 0
    // and m_bStoryRetry 0 instead of 1, so the upgrade cannot simply keep the defaults of a new
    // object.
    EXPECT_EQ(sys.m_bClear1UP, 1);
    EXPECT_EQ(sys.m_bReplayKeys, 1);
    EXPECT_EQ(sys.m_bEvenSpacing, 0);
    EXPECT_EQ(sys.m_nFont, 60);
    EXPECT_EQ(sys.m_bStoryResetVars, 1);
    EXPECT_EQ(sys.m_bTestResetVars, 1);
    EXPECT_EQ(sys.m_bStoryRetry, 0);
    EXPECT_EQ(sys.m_bMapOnDeath, 0);
    EXPECT_EQ(sys.m_cKeyG, 177);
    EXPECT_EQ(sys.m_bColorAnimation, 1);
    EXPECT_EQ(sys.m_bCompat212 + sys.m_bCompat260 + sys.m_bCompat523 + sys.m_bCompat554, 4);
    EXPECT_EQ(sys.m_nEffectSpeed, 16);

    ASSERT_EQ(sys.m_bbStock.size(), 25u);
    EXPECT_EQ(sys.m_bbStock[0], 1);
    EXPECT_EQ(sys.m_bbStock[18], 1);                    // inserted at 16, moved by two later inserts
    // Index 21 in the file; the inserts at 16, 14 and 9 all lie before it and move it to 22, 23
    // and 24.
    EXPECT_EQ(sys.m_bbStock[24], 1);                    // the last stored one
    EXPECT_EQ(std::count(sys.m_bbStock.begin(), sys.m_bbStock.end(), 1), 3);
    EXPECT_EQ(sys.m_bbStockReset, cVector<uint8_t>(25));
    EXPECT_EQ(std::vector<std::string>(sys.m_strTerms.begin(), sys.m_strTerms.end()),
              std::vector<std::string>(BuiltInTerms, BuiltInTerms + SYS_TERM_COUNT));
    ASSERT_EQ(sys.m_MapMenu.size(), 4u);
    EXPECT_EQ(sys.m_MapMenu[1].m_strText, "オートセーブ");
    EXPECT_EQ(sys.m_MapMenu[3].m_strText, "タイトルへ");
    EXPECT_EQ(sys.m_bbInfiniteLives, cVector<int32_t>({ 0, 0, 0, 1 }));
    EXPECT_EQ(sys.m_bbBgmLoop, cVector<uint8_t>({ 1, 1, 1, 1 }));
    EXPECT_EQ(sys.m_nnBgm, cVector<int32_t>({ 1, 0, 1, 0 }));
    // The first built-in ranking has all five items on, but the upgraded one has the last two off.
    EXPECT_EQ(sys.m_Rankings[0].m_bbItems, cVector<uint8_t>({ 1, 1, 1, 0, 0 }));
    EXPECT_EQ(sys.m_StatusItems[0].m_bNumber, 1);
    EXPECT_EQ(sys.m_StatusItems[2].m_nBarThreshold, 33);
    EXPECT_EQ(sys.m_StatusItems[3].m_nBarUnit, 1);
    EXPECT_EQ(sys.m_StatusItems[4].m_nBarThreshold, 0);

    const char* keys[] = { "Direct3D", "WindowMode", "Bpp", "VSync", "D3D_FontCache", "DD_FontCache",
                           "DD_VideoStretch", "ShowFps", "FreeStage" };
    // Four entries are missing from the file and go in by position: Direct3D at 0 and three before
    // ShowFps. Direct3D gets 1 here, not the built-in 2, and the stored VSync 3 comes back as 2.
    int values[] = { 1, 1, 16, 2, 0, 1, 0, 0, 0 };
    ASSERT_EQ(sys.m_IniEntries.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(sys.m_IniEntries[i].m_strKey, keys[i]) << i;
        EXPECT_EQ(sys.m_IniEntries[i].m_nValue, values[i]) << i;
    }
    EXPECT_EQ(sys.m_IniEntries[8].m_strValue, "stg");
}

TEST(EdSystem, TheDroppedFieldAndTheIniEntriesOfMiddleVersions)
{
    // 230 lies inside the range of the dropped field, 260 falls between its end at 259 and the
    // start of the 2.60 flag at 261, and 300 stores the flag. In version 230 the dropped field is
    // the last number before the title, so leaving it unread would shift everything after it.
    for (int version : { 230, 260, 300 }) {
        SCOPED_TRACE(version);
        ByteWriter w;
        BasePart(w, version, "");
        // Three stock targets with no reset list after them, and several empty lists below, so the
        // fixed lengths have to come from the reader.
        Bytes(w, { 1, 1, 1 });
        w.U32(0);
        Ints(w, { 1, 2, 3, 4 });
        Ints(w, { 1, 0, 1, 0 });
        w.U32(0);
        Strings(w, { "t" });
        Strings(w, {});
        Ints(w, {});
        Bytes(w, { 0, 1, 0, 1 });
        Menu(w, {});
        Menu(w, {});
        Menu(w, {});
        // Ini entries as version 300 had them: Direct3D first, nine entries with two spare ones.
        w.U32(9);
        const char* keys[] = { "Direct3D", "WindowMode", "Bpp", "VSync", "ShowFps", "FreeStage", "x", "y", "z" };
        const char* texts[] = { "t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8" };
        for (int i = 0; i < 9; ++i) Ini(w, 0, keys[i], 7, texts[i]);

        cEdSystem sys;
        ASSERT_TRUE(ReadRecordBytes(sys, w.Bytes()));
        EXPECT_EQ(sys.m_bCompat260, version >= 261 ? 0 : 1);
        EXPECT_EQ(sys.m_bDeathEffectByStatus, version >= 272 ? 1 : 0);
        EXPECT_EQ(sys.m_nFont, 59);                     // read right after the dropped field too
        EXPECT_EQ(sys.m_cKeyB, 30);
        EXPECT_EQ(sys.m_bbStockReset, cVector<uint8_t>(25));
        // Fixed lengths whatever the file held.
        EXPECT_EQ(sys.m_bbStock.size(), 25u);
        EXPECT_EQ(sys.m_StatusItems.size(), 5u);
        EXPECT_EQ(sys.m_Rankings.size(), 4u);
        EXPECT_EQ(sys.m_strTerms.size(), 28u);
        EXPECT_EQ(sys.m_strSoundFiles.size(), 17u);
        EXPECT_EQ(sys.m_nnBgm.size(), 4u);
        EXPECT_EQ(sys.m_TitleMenu.size(), 7u);
        EXPECT_EQ(sys.m_OptionMenu.size(), 6u);
        ASSERT_EQ(sys.m_IniEntries.size(), 9u);
        // For 230 and 260 just the number of entries is checked. In version 300 three entries go
        // in at index 4, which pushes x, y and z past the ninth place.
        if (version == 300) {
            const char* expected[] = { "Direct3D", "WindowMode", "Bpp", "VSync", "D3D_FontCache", "DD_FontCache",
                                       "DD_VideoStretch", "ShowFps", "FreeStage" };
            for (int i = 0; i < 9; ++i) EXPECT_EQ(sys.m_IniEntries[i].m_strKey, expected[i]) << i;
            // An inserted entry keeps the text default of the element whose place it takes.
            const char* kept[] = { "t0", "t1", "t2", "t3", "t4", "t4", "t4", "t4", "t5" };
            for (int i = 0; i < 9; ++i) EXPECT_EQ(sys.m_IniEntries[i].m_strValue, kept[i]) << i;
        }
    }
}

TEST(EdSystem, MusicAndFontChoicesOutsideTheirListsAreReset)
{
    cEdDatabase db;
    SetCheckDatabase(&db);
    // Two music entries make 0 and 1 the valid indices, so -1 and 2 are reset to 0 while 1 and 0
    // stay.
    ASSERT_EQ(db.m_vBgm.size(), 2u);
    cEdSystem sys;
    sys.m_nnBgm = cVector<int32_t>({ -1, 2, 1, 0 });
    // Beyond the 122 font names; it falls back to 60, the built-in font, rather than to 0.
    sys.m_nFont = 500;
    sys.m_strTerms.resize(3);
    cEdSystem back;
    ASSERT_TRUE(ReadRecordBytes(back, WriteRecordBytes(sys)));
    EXPECT_EQ(back.m_nnBgm, cVector<int32_t>({ 0, 0, 1, 0 }));
    EXPECT_EQ(back.m_nFont, 60);
    EXPECT_EQ(back.m_strTerms.size(), 28u);
    SetCheckDatabase(nullptr);
}

TEST(EdSystem, FontNamesHoldEveryNameAtItsStoredIndex)
{
    // The settings store the font as an index into this list, so a name added or removed in the
    // middle would change the font of existing files. The cases include both ends, 0 and 121.
    EXPECT_EQ(FontNames.Count(), 122);
    struct Case { int index; const char* name; } cases[] = {
        { 0, "System" }, { 16, "MS Sans Serif" }, { 59, "ＭＳ ゴシック" }, { 60, "ＭＳ Ｐゴシック" },
        { 61, "MS UI Gothic" }, { 86, "HGｺﾞｼｯｸE" }, { 100, "メイリオ" }, { 121, "Sydnie" },
    };
    for (const Case& c : cases) EXPECT_STREQ(FontNames.Text(c.index), c.name) << c.index;
    EXPECT_STREQ(ColorDepthNames.Text(1), "1677万色(24bit) カラーパレットなし");
}

TEST(EdSystem, DamagedCountsAreRefused)
{
    ByteWriter w;
    BasePart(w, 616, "");
    w.U32(0x10000000);                                  // stock targets beyond the file
    cEdSystem sys;
    EXPECT_FALSE(ReadRecordBytes(sys, w.Bytes()));
    ByteWriter tooManyFields;
    // 40 exceeds the 36 fields of version 616, and no field data follows. sys can be reused after
    // the failed read because just the result is checked.
    tooManyFields.U32(616).U32(40);
    EXPECT_FALSE(ReadRecordBytes(sys, tooManyFields.Bytes()));
}
