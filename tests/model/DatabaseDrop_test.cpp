// A lowered データ数 saved with the files that name the dropped entries: the common palette, the
// project options, a stage and a stage palette file and the database's own animations each hold
// what the question said once the save is made; a save killed at any step leaves all of it or none
// of it once the next start has finished it.
#include "model/CommonPaletteFinish.h"
#include "model/CommonPaletteJournal.h"
#include "model/CommonPaletteSave.h"
#include "model/OtherNumbering.h"
#include "model/DatabaseRefs.h"
#include "model/EdSystem.h"
#include "model/EditorGlobals.h"
#include "model/PaletteRange.h"
#include "model/ProjectGlobals.h"
#include "core/Path.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

const char DROP_PALETTE[] = "data\\CommonPalette.cplt4";
const char DROP_OPTIONS[] = "data\\PrjOption.dat";
const char DROP_STAGE_A[] = "data\\stg4\\A.stg4_616";
const char DROP_STAGE_P[] = "data\\plt4\\P.plt4";
const char DROP_ANIME[] = "data\\database\\Anime.dat";
const char DROP_BITMAPS[] = "data\\database\\Bmp_CharaExc.dat";

template<class T>
void ShowBitmap(T& record, int index)
{
    record.m_nGraphicKind = GRAPHIC_KIND_BITMAP;
    record.m_nGraphic = (int16_t)index;
}

// What each file names of the character bitmaps, as stored: the common palette's character 1, the
// default character, stage A's placed character, P's character 1, animation 1's sample, and the
// number of bitmaps.
std::vector<int> StoredNames()
{
    cCommonPaletteAside paletteAside;
    cDatabaseAside databaseAside;
    cEdCommonPalette palette;
    cPrjOption options;
    cEdStage a, p;
    cEdDatabase database;
    bool read = palette.LoadFromFile(DROP_PALETTE) && options.LoadFromFile(DROP_OPTIONS) && a.LoadFromFile(DROP_STAGE_A) &&
                p.LoadPalette(DROP_STAGE_P, false) && database.LoadListFile(DB_ANIME, DROP_ANIME) && database.LoadListFile(DB_BMP_CHARA_EXC, DROP_BITMAPS);
    if (!read) return {};
    return { palette.m_vChara[1].m_nGraphic, options.m_DefaultChara.m_nGraphic, a.m_vChara[a.CellIndex(2, 2)].m_nGraphic,
             p.m_vPalChara[1].m_nGraphic, database.m_vAnime[1].m_nSampleNo, database.GetListCount(DB_BMP_CHARA_EXC) };
}

class DatabaseDrop : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : { "data\\stg4\\x", "data\\plt4\\x", "data\\work\\x", "data\\database\\x" }) MakeFolders(folder);
        CreateReport("Report_Test.txt");
        UseEditorDocuments();
    }
    void TearDown() override
    {
        ClearCheckPalettes();
        SetCheckDatabase(nullptr);
        SetCommonPaletteSaveStop(nullptr);
        g_Database.SetDefault();
        CommonPalette.SetDefault();
        PrjOption.SetDefault();
    }
    // The project with each file naming the last character bitmap (of as many as given; the built-in
    // ones when none is); returns its number.
    int MakeProject(int bitmaps = 0)
    {
        g_Database.SetDefault();
        if (bitmaps) g_Database.m_vBmpCharaExc.resize(bitmaps);
        int last = g_Database.GetListCount(DB_BMP_CHARA_EXC) - 1;
        g_Database.m_vAnime[1].m_nSampleKind = GRAPHIC_KIND_BITMAP;
        g_Database.m_vAnime[1].m_nSampleNo = (int16_t)last;
        EXPECT_TRUE(g_Database.SaveAll());
        cEdSystem system;
        EXPECT_TRUE(system.SaveToFile(ProjectPaths[PATH_SYSTEM]));
        CommonPalette.SetDefault();
        CommonPalette.m_vChara.resize(2);
        ShowBitmap(CommonPalette.m_vChara[1], last);
        EXPECT_TRUE(CommonPalette.SaveToFile(DROP_PALETTE));
        PrjOption.SetDefault();
        ShowBitmap(PrjOption.m_DefaultChara, last);
        EXPECT_TRUE(PrjOption.SaveToFile(DROP_OPTIONS));
        cEdStage a;
        a.SetDefault();
        a.Normalize();
        ShowBitmap(a.m_vChara[a.CellIndex(2, 2)], last);
        EXPECT_TRUE(a.SaveToFile(DROP_STAGE_A));
        cEdStage p;
        p.SetDefault();
        p.m_vPalChara.resize(2);
        ShowBitmap(p.m_vPalChara[1], last);
        EXPECT_TRUE(p.SavePalette(DROP_STAGE_P));
        return last;
    }

    // What the question asked before entries end and after of the character bitmaps are dropped
    // names, each use as the box tells it, with the editor's documents as read from their files.
    static std::vector<std::string> Named(int end)
    {
        EXPECT_TRUE(CommonPalette.LoadFromFile(DROP_PALETTE) && PrjOption.LoadFromFile(DROP_OPTIONS));
        cDatabaseRefFinder finder;
        finder.SetEnd(DB_BMP_CHARA_EXC, end);
        FindInEditorDocuments(nullptr, "", finder);
        std::vector<std::string> named;
        for (const cDatabaseRefUse& use : finder.Found()) named.push_back(use.strFile + " : " + finder.Describe(use));
        return named;
    }

    TestFolder m_Folder;
};

} // namespace

TEST_F(DatabaseDrop, EveryFileHoldsWhatTheQuestionSaidAndAKillLeavesAllOrNothing)
{
    for (int stop = -1;; ++stop) {
        SCOPED_TRACE(stop);
        int last = MakeProject();
        const std::vector<int> before = { last, last, last, last, last, last + 1 };
        ASSERT_EQ(StoredNames(), before);
        g_Database.m_vBmpCharaExc.resize(last);
        cDatabaseDrop drop;
        drop.SetEnd(DB_BMP_CHARA_EXC, last);
        bool stopped = false;
        SetCommonPaletteSaveStop([&](int step) { return stopped = stopped || step == stop; });
        CommonPaletteSave save = SaveDatabaseWithFiles(drop);
        SetCommonPaletteSaveStop(nullptr);
        EXPECT_TRUE(save.vRefused.empty());
        if (stop >= 0 && !stopped) break;
        // A graphic past the end shows bitmap 1, an animation's sample the last one left.
        const std::vector<int> after = { 1, 1, 1, 1, last - 1, last };
        if (!stopped) {
            EXPECT_EQ(StoredNames(), after);
        }
        FinishCommonPaletteSave();                  // the next start
        EXPECT_EQ(StoredNames(), stop == 0 ? before : after);
        EXPECT_FALSE(FileExists(CommonPaletteJournalPath()));
        EXPECT_FALSE(FolderExists("data\\work\\palette"));
    }
}

// A drop that a file stops leaves the database in memory as it was, its own references too, so
// that the window can put it back as it was before 適用.
TEST_F(DatabaseDrop, ARefusedDropLeavesTheDatabaseInMemoryAsItWas)
{
    int last = MakeProject();
    ASSERT_TRUE(SetFileAttributesA(DROP_ANIME, FILE_ATTRIBUTE_READONLY));
    g_Database.m_vBmpCharaExc.resize(last);
    cDatabaseDrop drop;
    drop.SetEnd(DB_BMP_CHARA_EXC, last);
    CommonPaletteSave save = SaveDatabaseWithFiles(drop);
    SetFileAttributesA(DROP_ANIME, FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(save.bSaved);
    EXPECT_EQ(save.vRefused, std::vector<std::string>{ DROP_ANIME });
    EXPECT_EQ(g_Database.m_vAnime[1].m_nSampleNo, last);
    EXPECT_EQ(StoredNames(), (std::vector<int>{ last, last, last, last, last, last + 1 }));
}

// The question before a drop takes a stage a save set aside left in the numbering before it as it
// will be once brought in (as the complete save made it): it names what it names then, neither a
// reference that save dropped already (the list raised again since, a dropped number names another
// entry), nor leaving out one that the stage takes from a parent the save gave a picture.
TEST_F(DatabaseDrop, TheQuestionTakesAStageLeftInTheOldNumberingAsItWillBe)
{
    struct Road {
        const char*           lpWhat;
        std::function<void()> prepare;
        std::function<void()> leaveOld;     // stage A is held by another program meanwhile
    };
    int last = 0;
    const Road roads[] = {
        { "a drop set aside, the list raised again", [] {}, [&] {
              g_Database.m_vBmpCharaExc.resize(last);
              cDatabaseDrop drop;
              drop.SetEnd(DB_BMP_CHARA_EXC, last);
              ASSERT_TRUE(SaveDatabaseWithFiles(drop).bSaved);
              ASSERT_TRUE(SetAsideCommonPaletteSave().bDone);
              g_Database.m_vBmpCharaExc.resize(last + 1);
          } },
        { "a palette save set aside that gave the parent another picture", [&] {
              // A's character takes its picture from common character 1, showing bitmap 1; the save
              // inserts a character before it and shows the last bitmap on it.
              CommonPalette.m_vChara[1].m_nGraphic = 1;
              ASSERT_TRUE(CommonPalette.SaveToFile(DROP_PALETTE));
              cEdStage a;
              a.SetDefault();
              a.Normalize();
              cEdChara& placed = a.m_vChara[a.CellIndex(2, 2)];
              ShowBitmap(placed, 1);
              placed.m_nParentPalette = PALETTE_COMMON;
              placed.m_nParentNo = 1;
              placed.m_bbInherit.Fill(0);
              placed.m_bbInherit[9] = 1;      // the picture
              ASSERT_TRUE(a.SaveToFile(DROP_STAGE_A));
          }, [&] {
              cCommonPaletteChanges changes;
              changes.Record(cPaletteRenumbering(ENTRY_CHARA, PALETTE_COMMON, InsertionMap(2, 1)));
              CommonPalette.m_vChara.InsertAt(1, cEdChara());
              CommonPalette.m_vChara[2].m_nGraphic = (int16_t)last;
              ASSERT_TRUE(SaveCommonPaletteWithFiles(changes).bSaved);
              ASSERT_TRUE(SetAsideCommonPaletteSave().bDone);
          } },
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.lpWhat);
        RemoveTree("data\\work");
        MakeFolders("data\\work\\x");
        last = MakeProject(4);
        road.prepare();
        HANDLE h = HoldOpen(DROP_STAGE_A);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        road.leaveOld();
        CloseHandle(h);
        ASSERT_EQ(NumberingOf(DROP_STAGE_A), FileNumbering::OLD);
        std::vector<std::string> whileOld = Named(last);
        ASSERT_EQ(BringInOldNumbering().vDone, std::vector<std::string>{ DROP_STAGE_A });
        EXPECT_EQ(whileOld, Named(last));
    }
}
