#include "game/data/PlayData.h"
#include "game/data/MenuText.h"
#include "model/ProjectGlobals.h"
#include "core/Path.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/RecordBytes.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

namespace {

// The project settings the play data reads, put back after each test.
class PlayDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_cSystem = g_System;
        m_cMap = g_WorldMap;
        g_System.m_nWorldCount = 3;
        g_WorldMap.SetSize(10, 8);
        g_WorldMap.m_nStartX = 2;
        g_WorldMap.m_nStartY = 3;
    }
    void TearDown() override
    {
        g_System = m_cSystem;
        g_WorldMap = m_cMap;
    }
    cEdSystem   m_cSystem;
    cEdWorldMap m_cMap;
};

// A play-data file of an older version: the registered ints of that version, the two strings,
// the save time, the carry-over flags from 501 on, and the lists (one default player).
ByteWriter OldPlayData(int version, int32_t returnToMap)
{
    std::vector<int32_t> ints = { 1, 4, 5, 0, 2, 3, 1, 5, 4, 100, 200, 300, 10, 20 };   // fields 1 .. 14
    if (version >= 182) ints.insert(ints.end(), { 7, 8 });
    ints.insert(ints.end(), { 1, 9 });                                             // first area, BGM
    if (version >= 166) ints.push_back(2);
    if (version >= 194) ints.push_back(6);
    if (version >= 190) ints.push_back(returnToMap);
    if (version >= 191) ints.insert(ints.end(), { 11, 12 });
    ints.insert(ints.end(), { 2, 4 });                                             // worlds open, save slot
    if (version >= 169) ints.push_back(1);
    ints.insert(ints.end(), { 0, 2 });                                             // ranking view, genre
    ByteWriter w;
    w.U32(version).U32((uint32_t)ints.size());
    for (int32_t v : ints) w.S32(v);
    w.U32(2).Str("castle.").Str("xyz");
    for (int i = 0; i < 8; ++i) w.S16((int16_t)(2000 + i));
    if (version >= 501) {
        w.U32(25);
        for (int i = 0; i < 25; ++i) w.S32(i % 2);
    }
    // A saved player is a whole character record of the file's version: the current one only.
    if (version == DATA_VERSION) {
        cPlayerSave player;
        cDataStream playerBytes;
        player.Write(playerBytes);
        w.U32(1).Append(playerBytes.Bytes());
    } else {
        w.U32(0);
    }
    w.U32(1).U32(1).S32(50).U32(1).Str("castle.");                                 // one stage result
    w.U32(0);                                                                      // no world records
    w.U32(1000);
    for (int i = 0; i < 1000; ++i) w.S32(i == 5);
    w.U32(256);
    for (int i = 0; i < 256; ++i) w.S32(i);
    return w;
}

} // namespace

TEST_F(PlayDataTest, ANewGameHasTheResetValues)
{
    cPlayData play;
    EXPECT_EQ(play.m_nSaveSlot, -1);
    EXPECT_EQ(play.m_nWorldsOpen, 1);
    EXPECT_EQ(play.m_strRegName, "aaa");
    EXPECT_EQ(play.m_vPlayers.Count(), 1);
    EXPECT_EQ(play.m_vClearFlags.Count(), 1000);
    EXPECT_EQ(play.m_vClearFlags[0], 1);
    EXPECT_EQ(play.m_vVariables.Count(), 256);
    EXPECT_EQ(play.m_vCarryOver.Count(), 25);
    EXPECT_TRUE(play.m_vResults.empty());
}

TEST_F(PlayDataTest, TheRecordRoundTripsAndFillsTheWorldRecords)
{
    cPlayData play;
    play.m_nScore = 1234;
    play.m_strStageName = "castle.";
    play.m_vVariables[255] = -7;
    play.m_vClearFlags[999] = 1;
    play.AddStageResult("castle.", 800);
    play.m_vPlayers[0].m_nHP = 33;
    play.m_vPlayers[0].m_cChara.m_nGraphic = 12;
    play.m_cSaveTime.wYear = 2031;
    cPlayData back;
    ASSERT_TRUE(ReadRecordBytes(back, WriteRecordBytes(play)));
    EXPECT_EQ(back.m_nScore, 1234);
    EXPECT_EQ(back.m_strStageName, "castle.");
    EXPECT_EQ(back.m_vVariables[255], -7);
    EXPECT_EQ(back.m_vClearFlags[999], 1);
    EXPECT_EQ(back.FindStageResult("castle."), 800);
    EXPECT_EQ(back.m_vPlayers[0].m_nHP, 33);
    EXPECT_EQ(back.m_vPlayers[0].m_cChara.m_nGraphic, 12);
    EXPECT_EQ(back.m_cSaveTime.wYear, 2031);
    EXPECT_EQ(back.m_vWorlds.Count(), 3);                       // the challenge's world count
}

TEST_F(PlayDataTest, OlderFilesUpgrade)
{
    struct Case { int version; int carried; int returnToMap; int cursor; int bgmPlay; } cases[] = {
        { 500, 1, 1, 11, 2 },
        { 501, 0, 1, 11, 2 },
        { 190, 1, 1, 0, 2 },
        { 189, 1, 0, 0, 2 },
        { 165, 1, 0, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        cPlayData play;
        play.m_nMapCursor1 = 99;
        ASSERT_TRUE(ReadRecordBytes(play, OldPlayData(c.version, 1).Bytes()));
        EXPECT_EQ(play.m_vCarryOver[0], c.carried);             // files before 501 carried every item
        EXPECT_EQ(play.m_vCarryOver[1], 1);
        EXPECT_EQ(play.m_bReturnToMap, c.returnToMap);
        EXPECT_EQ(play.m_nMapCursor1, c.cursor);
        EXPECT_EQ(play.m_nBgmPlay, c.bgmPlay);
        EXPECT_EQ(play.m_strRegName, "xyz");
        EXPECT_EQ(play.m_vVariables[200], 200);
        EXPECT_EQ(play.m_vClearFlags[5], 1);
    }
}

TEST_F(PlayDataTest, AMapPositionOutsideASmallerMapMovesToTheStart)
{
    cPlayData play;
    ASSERT_TRUE(ReadRecordBytes(play, OldPlayData(616, 0).Bytes()));
    EXPECT_EQ(play.m_nMapX, 4);
    g_WorldMap.SetSize(4, 8);
    ASSERT_TRUE(ReadRecordBytes(play, OldPlayData(616, 0).Bytes()));
    EXPECT_EQ(play.m_nMapX, 2);
    EXPECT_EQ(play.m_nMapY, 5);
    g_System.m_nWorldCount = 1;
    ASSERT_TRUE(ReadRecordBytes(play, OldPlayData(616, 0).Bytes()));
    EXPECT_EQ(play.m_nWorldsOpen, 1);
}

TEST_F(PlayDataTest, DamagedFilesAreRefusedAndShortListsGrowToTheirLength)
{
    std::vector<uint8_t> whole = OldPlayData(616, 0).Bytes();
    cPlayData play;
    std::vector<uint8_t> cut(whole.begin(), whole.end() - 6);
    EXPECT_FALSE(ReadRecordBytes(play, cut));
    ByteWriter huge;
    huge.Raw(whole.data(), whole.size() - 4 - 256 * 4).U32(0x40000000);
    EXPECT_FALSE(ReadRecordBytes(play, huge.Bytes()));
    ByteWriter few;
    few.Raw(whole.data(), whole.size() - 4 - 256 * 4).U32(2).S32(1).S32(2);
    ASSERT_TRUE(ReadRecordBytes(play, few.Bytes()));
    EXPECT_EQ(play.m_vVariables.Count(), 256);
    EXPECT_EQ(play.m_vVariables[1], 2);
}

TEST_F(PlayDataTest, StorySlotsAreNumberedFromOneAndAFailedSaveLeavesTheList)
{
    TestFolder folder;
    std::string path;
    ASSERT_TRUE(MakeStorySlotPath(path, 0));
    EXPECT_EQ(path, "user_data\\story\\Story01.dat");
    ASSERT_TRUE(MakeStorySlotPath(path, 98));
    EXPECT_EQ(path, "user_data\\story\\Story99.dat");
    EXPECT_FALSE(MakeStorySlotPath(path, 99));

    cVector<cStorySlot> slots(STORY_SLOT_COUNT);
    cPlayData play;
    EXPECT_FALSE(SaveStorySlot(play, slots, 3));               // no user_data\story\ folder
    EXPECT_EQ(slots[3].m_bUsed, 0);
    MakeFolders("user_data\\story");
    play.m_nScore = 77;
    ASSERT_TRUE(SaveStorySlot(play, slots, 3));
    EXPECT_EQ(slots[3].m_bUsed, 1);
    EXPECT_NE(slots[3].m_cTime.wYear, 0);

    cVector<cStorySlot> listed(STORY_SLOT_COUNT);
    listed[5].m_bUsed = 1;
    LoadAllStorySlots(listed);
    EXPECT_EQ(listed[3].m_bUsed, 1);
    EXPECT_EQ(listed[3].m_cTime.wMinute, slots[3].m_cTime.wMinute);
    EXPECT_EQ(listed[5].m_bUsed, 0);

    cPlayData loaded;
    ASSERT_TRUE(LoadStorySlot(loaded, 3));
    EXPECT_EQ(loaded.m_nScore, 77);
    WriteFileText("user_data\\story\\Story05.dat", "broken");
    loaded.m_nScore = 5;
    EXPECT_FALSE(LoadStorySlot(loaded, 4));
    EXPECT_EQ(loaded.m_nScore, 5);                              // nothing of a damaged slot is taken
}

// A slot whose file is there but does not read (damaged, or written by a newer program) is the
// player's game all the same: it is listed as used without a made-up save time (dashes for a
// damaged one, words for one of a newer program) and it is not loaded. A save into a damaged one keeps the file under a name of its own first (the next free
// one when a file or a folder holds it), so that the slot can be used again; one of a newer program is left as it
// was. An empty file holds nothing: the slot is free and a save simply fills it.
TEST_F(PlayDataTest, AStorySlotThatDoesNotReadIsListedAndADamagedOneIsKeptAsideWhenSavedOver)
{
    TestFolder folder;
    MakeFolders("user_data\\story");
    cPlayData play;
    play.m_nScore = 77;
    cVector<cStorySlot> slots(STORY_SLOT_COUNT);
    ASSERT_TRUE(SaveStorySlot(play, slots, 2));
    std::vector<uint8_t> whole = ReadFileBytes("user_data\\story\\Story03.dat");
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + 10);    // ends inside its first record
    std::vector<uint8_t> newer = whole;
    newer[0] = 0xFF;                                   // data version 0x2FF, above this program's
    WriteFileText("user_data\\story\\Story05.dat.damaged", "kept before");
    MakeFolders("user_data\\story\\Story05.dat.damaged2");     // a folder holds a name as a file does
    struct Case {
        int slot;
        std::vector<uint8_t> bytes;
        FileLoad status;
        bool saved;
        const char* keptAs;
    } cases[] = {
        { 4, cut, FileLoad::DAMAGED, true, "user_data\\story\\Story05.dat.damaged3" },
        { 6, newer, FileLoad::NEWER, false, "" },
        { 8, {}, FileLoad::MISSING, true, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        std::string path;
        ASSERT_TRUE(MakeStorySlotPath(path, c.slot));
        FILE* fp = fopen(path.c_str(), "wb");
        ASSERT_NE(fp, nullptr);
        fwrite(c.bytes.data(), 1, c.bytes.size(), fp);
        fclose(fp);

        cVector<cStorySlot> listed(STORY_SLOT_COUNT);
        LoadAllStorySlots(listed);
        EXPECT_EQ(listed[c.slot].m_bUsed, c.status != FileLoad::MISSING);
        EXPECT_EQ(listed[c.slot].m_eFile, c.status);
        if (c.status != FileLoad::MISSING) {
            EXPECT_EQ(StorySlotDateString(listed[c.slot]),
                      c.status == FileLoad::NEWER ? "新しいバージョンのデータ\n" : "----/--/-- --:--\n");
        }
        EXPECT_EQ(listed[2].m_eFile, FileLoad::OK);
        EXPECT_EQ(listed[c.slot + 1].m_bUsed, 0);
        EXPECT_EQ(CheckStorySlot(c.slot), c.status);

        cPlayData loaded;
        loaded.m_nScore = 5;
        FileLoad status = FileLoad::OK;
        EXPECT_FALSE(LoadStorySlot(loaded, c.slot, &status));
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(loaded.m_nScore, 5);

        PlayerFileSave save;
        EXPECT_EQ(SaveStorySlot(play, listed, c.slot, &save), c.saved);
        EXPECT_EQ(save.eRefused, c.saved ? FileLoad::OK : c.status);
        EXPECT_EQ(save.strKeptAs, c.keptAs);
        if (c.saved) {
            EXPECT_EQ(CheckStorySlot(c.slot), FileLoad::OK);
            EXPECT_EQ(listed[c.slot].m_eFile, FileLoad::OK);
        } else {
            EXPECT_EQ(ReadFileBytes(path.c_str()), c.bytes);
            EXPECT_EQ(listed[c.slot].m_eFile, c.status);
        }
        if (*c.keptAs) {
            EXPECT_EQ(ReadFileBytes(c.keptAs), c.bytes);
        }
    }
    EXPECT_EQ(ReadFileText("user_data\\story\\Story05.dat.damaged"), "kept before");
    EXPECT_FALSE(FileExists("user_data\\story\\Story07.dat.damaged"));
    EXPECT_FALSE(FileExists("user_data\\story\\Story09.dat.damaged"));
    PlayerFileSave save;
    EXPECT_TRUE(SaveStorySlot(play, slots, 2, &save));     // a slot that reads is saved over
    EXPECT_EQ(save.eRefused, FileLoad::OK);
    EXPECT_EQ(save.strKeptAs, "");
    EXPECT_EQ(CheckStorySlot(5), FileLoad::MISSING);
}

TEST_F(PlayDataTest, LivesFollowTheModeAfterLoading)
{
    g_System.m_bbInfiniteLives[MODE_STORY] = 0;
    g_System.m_nnLives[MODE_STORY] = 3;
    cPlayData play;
    play.m_nLives = UNLIMITED_LIVES;
    ApplyLivesRule(play, MODE_STORY);
    EXPECT_EQ(play.m_nLives, 3);
    play.m_nLives = 2;
    ApplyLivesRule(play, MODE_STORY);
    EXPECT_EQ(play.m_nLives, 2);
    g_System.m_bbInfiniteLives[MODE_CHALLENGE] = 1;
    ApplyLivesRule(play, MODE_CHALLENGE);
    EXPECT_EQ(play.m_nLives, UNLIMITED_LIVES);
    EXPECT_EQ(play.m_nInitialLives, UNLIMITED_LIVES);
}
