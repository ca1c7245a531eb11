/*
 * Runs LoadAll and SaveAll of the database against small project trees and compares the files left
 * behind. A list comes from data\database if its file is there, otherwise from the factory copy
 * under default\database, otherwise from the built-in entries; a list found outside data is then
 * written into it. A damaged file in data is refused and left as it is, while the other lists
 * still load. GetLoadResult tells for each list which source was used, and both loading and saving
 * restore the fixed entry 0.
 */
#include "model/EdDatabase.h"
#include "core/Path.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

class Database : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateReport("Report_Test.txt");
        MakeFolders("data\\database");
    }
    TestFolder m_Folder;
};

// Reads the leading version word, low byte first. The top byte is cast to unsigned because
// shifting it as an int could reach the sign bit. Fewer than four bytes give 0, which matches no
// version expected here.
uint32_t VersionOf(const char* path)
{
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    return bytes.size() >= 4 ? bytes[0] | bytes[1] << 8 | bytes[2] << 16 | (uint32_t)bytes[3] << 24 : 0;
}

// Appends one effect record as its file bytes. The count word is 2 although six ints follow,
// because an array counts as a single field. The writer is returned so that calls can be chained.
ByteWriter& Effect(ByteWriter& w, int kind)
{
    return w.U32(2).S32(kind).S32(0).S32(0).S32(0).S32(0).S32(0).U32(1).Str("");
}

} // namespace

TEST_F(Database, ABareProjectGetsTheBuiltInDatabaseWrittenToData)
{
    cEdDatabase db;
    ASSERT_TRUE(db.LoadAll());
    for (int i = 0; i < DATABASE_LIST_COUNT; ++i) {
        const char* path = ProjectPaths[cEdDatabase::PathOf((DatabaseList)i)];
        SCOPED_TRACE(path);
        EXPECT_EQ(db.GetLoadResult((DatabaseList)i).source, FileSource::BUILT_IN);
        EXPECT_EQ(VersionOf(path), 616u);
    }
    // Each of the two entries is three numeric fields (short, byte, short), its name, and a list
    // of one record with the ints 0, 1, 0 and no strings.
    ByteWriter anime;
    anime.U32(616).U32(2);
    for (const char* name : { "なし", "アクションA" })
        anime.U32(3).S16(0).U8(1).S16(0).U32(1).Str(name).U32(1).U32(3).S32(0).S32(1).S32(0).U32(0);
    EXPECT_EQ(ReadFileBytes("data\\database\\Anime.dat"), anime.Bytes());

    ByteWriter effects;
    effects.U32(616).U32(2);
    Effect(effects, 0);
    Effect(effects, 1);
    EXPECT_EQ(ReadFileBytes("data\\database\\CharaEffect.dat"), effects.Bytes());
    EXPECT_EQ(ReadFileBytes("data\\database\\ScrEffect.dat"), effects.Bytes());

    // The other lists hold their built-in counts of default records, in the sizes their layouts give.
    struct Size { const char* file; size_t bytes; } sizes[] = {
        { "AnimeSet.dat", 8 + (4 + 12 + 4 + 4 + 4) + 4 * (4 + 5 + 4 + 4 + 4 + 20) + (5 + 9 + 5 + 9) },
        { "Bmp_CharaExc.dat", 8 + 2 * (4 + 12 + 4 + 4 + 4) },
        { "SwordType.dat", 8 + 4 + 4 + 4 + 12 + 4 + (4 + 40 + 4) },
        { "Effect.dat", 8 + 2 * (4 + 16 + 4 + 8 + 4) },
        { "Picture.dat", 8 + 2 * (4 + 4 + 4 + 8) },
        { "Sound.dat", 8 + 2 * (4 + 4 + 4 + 8) },
        { "Bgm.dat", 8 + 2 * (4 + 4 + 4 + 8) },
    };
    // Each size starts with 8 for the version word and list count. Picture.dat adds two records of
    // 4 + 4 + 4 + 8: numeric count, one int, string count and two empty strings of one length word
    // each, 48 bytes in all. The last sum for AnimeSet.dat is its four names with their NULs, at
    // two bytes per character: 飛行移動 takes 4 * 2 + 1 = 9.
    for (const Size& s : sizes) {
        std::string path = std::string("data\\database\\") + s.file;
        EXPECT_EQ(ReadFileBytes(path.c_str()).size(), s.bytes) << s.file;
    }
    EXPECT_EQ(db.m_vAnimeSet[0].m_vAnime[3].m_strName, "飛行移動");
    EXPECT_EQ(db.m_vCharaEffect[1].m_nKind, 1);
}

TEST_F(Database, AMissingListComesFromTheFactoryCopyAndOnlyItIsWritten)
{
    MakeFolders("default\\database");
    cVector<cEdSound> sounds(3);
    sounds[2].m_strName = "ding";
    ASSERT_TRUE(SaveList(sounds, "default\\database\\Sound.dat"));
    cVector<cEdPicture> pictures(4);
    ASSERT_TRUE(SaveList(pictures, "data\\database\\Picture.dat"));
    // One music entry in the version-150 layout: no numeric fields and two strings, the name and
    // the file.
    ByteWriter old;
    old.U32(150).U32(1).U32(0).U32(2).Str("old").Str("p.bmp");
    ASSERT_TRUE(old.SaveTo("data\\database\\Bgm.dat"));

    cEdDatabase db;
    ASSERT_TRUE(db.LoadAll());
    EXPECT_EQ(db.GetLoadResult(DB_SOUND).source, FileSource::FACTORY);
    ASSERT_EQ(db.m_vSound.size(), 3u);
    EXPECT_EQ(db.m_vSound[2].m_strName, "ding");
    cVector<cEdSound> copied;
    ASSERT_TRUE(LoadList(copied, "data\\database\\Sound.dat"));
    EXPECT_EQ(copied.size(), 3u);

    EXPECT_EQ(db.GetLoadResult(DB_PICTURE).source, FileSource::DATA);
    EXPECT_EQ(db.m_vPicture.size(), 4u);
    // A list read from data\ in an older version is rewritten only by the next SaveAll.
    EXPECT_EQ(db.m_vBgm[0].m_strName, "old");
    EXPECT_EQ(VersionOf("data\\database\\Bgm.dat"), 150u);
    // SaveAll writes the current version for every list, including the music list that loading had
    // left at 150.
    ASSERT_TRUE(db.SaveAll());
    for (int i = 0; i < DATABASE_LIST_COUNT; ++i)
        EXPECT_EQ(VersionOf(ProjectPaths[cEdDatabase::PathOf((DatabaseList)i)]), 616u) << i;
}

TEST_F(Database, EveryListKeepsItsNoneEntryAndTheEffectListsTheirKind)
{
    ByteWriter chara;
    chara.U32(616).U32(2);
    // The wrong kind 5 sits in entry 0 and is forced to 0 on loading. The 7 in entry 1 is kept, so
    // only the first entry is fixed.
    Effect(chara, 5);
    Effect(chara, 7);
    ASSERT_TRUE(chara.SaveTo("data\\database\\CharaEffect.dat"));
    ASSERT_TRUE(ByteWriter().U32(616).U32(0).SaveTo("data\\database\\ScrEffect.dat"));
    ASSERT_TRUE(ByteWriter().U32(616).U32(0).SaveTo("data\\database\\Bgm.dat"));

    cEdDatabase db;
    ASSERT_TRUE(db.LoadAll());
    EXPECT_EQ(db.m_vBgm.size(), 1u);                       // music 0, "none", is always there
    ASSERT_EQ(db.m_vCharaEffect.size(), 2u);
    EXPECT_EQ(db.m_vCharaEffect[0].m_nKind, 0);
    EXPECT_EQ(db.m_vCharaEffect[1].m_nKind, 7);
    ASSERT_EQ(db.m_vScrEffect.size(), 1u);                 // an empty list gets its entry 0
    EXPECT_EQ(db.m_vScrEffect[0].m_nKind, 0);

    // Entry 0 is spoilt in memory this time, and the other effect list is emptied. SaveAll has to
    // repair both before writing, which the lists loaded back from disk confirm.
    db.m_vCharaEffect[0].m_nKind = 3;
    db.m_vScrEffect.clear();
    ASSERT_TRUE(db.SaveAll());
    cVector<cEdCharaEffect> saved;
    ASSERT_TRUE(LoadList(saved, "data\\database\\CharaEffect.dat"));
    EXPECT_EQ(saved[0].m_nKind, 0);
    cVector<cEdScrEffect> savedScr;
    ASSERT_TRUE(LoadList(savedScr, "data\\database\\ScrEffect.dat"));
    ASSERT_EQ(savedScr.size(), 1u);
}

TEST_F(Database, ADamagedListIsReportedAndNeverOverwritten)
{
    ByteWriter broken;
    // The count promises five records, but the data ends after one more word, so the list cannot
    // be read whole.
    broken.U32(616).U32(5).U32(1);
    ASSERT_TRUE(broken.SaveTo("data\\database\\Bgm.dat"));
    MakeFolders("default\\database");
    cVector<cEdBgm> factory(6);
    ASSERT_TRUE(SaveList(factory, "default\\database\\Bgm.dat"));

    cEdDatabase db;
    // One refused list makes the whole call return false, yet the remaining lists are still
    // handled. The factory copy with six entries is not used as a substitute: the two built-in
    // entries stay in memory.
    EXPECT_FALSE(db.LoadAll());
    EXPECT_EQ(db.GetLoadResult(DB_BGM).source, FileSource::REFUSED);
    EXPECT_EQ(db.GetLoadResult(DB_BGM).strPath, "data\\database\\Bgm.dat");
    EXPECT_EQ(db.m_vBgm.size(), 2u);                        // the built-in list stays
    EXPECT_EQ(ReadFileBytes("data\\database\\Bgm.dat"), broken.Bytes());
    EXPECT_EQ(db.GetLoadResult(DB_SOUND).source, FileSource::BUILT_IN);
    EXPECT_TRUE(FileExists("data\\database\\Sound.dat"));
}

TEST_F(Database, SaveAllNamesEveryFileThatFailed)
{
    cEdDatabase db;
    // The folders are created in the opposite order to the names expected below, so the result
    // follows the order of the lists. Saving goes on after a failure, and the failed path is also
    // written to the report.
    CreateDirectoryA("data\\database\\Effect.dat", nullptr);     // a file cannot replace a folder
    CreateDirectoryA("data\\database\\AnimeSet.dat", nullptr);
    std::vector<std::string> failed;
    EXPECT_FALSE(db.SaveAll(&failed));
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0], "data\\database\\AnimeSet.dat");
    EXPECT_EQ(failed[1], "data\\database\\Effect.dat");
    EXPECT_EQ(VersionOf("data\\database\\Bgm.dat"), 616u);     // the last list was written
    EXPECT_NE(ReadFileText("Report_Test.txt").find("data\\database\\Effect.dat"), std::string::npos);
}
