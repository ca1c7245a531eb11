// projcheck run on project folders built by the test: versions reported, damage named, and
// the rewrite that brings every readable file to the current version (one check is run in this
// process, where what it reads is counted).
#include "core/Path.h"
#include "core/Report.h"
#include "core/TempFiles.h"
#include "model/CommonPaletteFinish.h"
#include "model/CommonPaletteJournal.h"
#include "model/CommonPaletteSave.h"
#include "model/EditorGlobals.h"
#include "model/EntryChoices.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/GameProject.h"
#include "tests/support/TestFolder.h"
#include "tools/ProjectCheck.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <windows.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

namespace {

std::string s_strProjCheck;

ProgramRun RunProjCheck(const std::string& args)
{
    return RunProgram(s_strProjCheck, args);
}

// path -> "version<TAB>status" of each file's own line (the lines of what it names follow it).
std::map<std::string, std::string> ParseReport(const std::string& output)
{
    std::map<std::string, std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t tab = line.find('\t');
        if (tab != std::string::npos) lines.emplace(line.substr(0, tab), line.substr(tab + 1));
        start = end + 1;
    }
    return lines;
}

uint32_t VersionOf(const char* path)
{
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    return bytes.size() >= 4 ? bytes[0] | bytes[1] << 8 | bytes[2] << 16 | (uint32_t)bytes[3] << 24 : 0;
}

class ProjCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateReport("Report_Test.txt");
        MakeFolders("project\\data\\database");
        MakeFolders("project\\data\\stg4");
        MakeFolders("project\\data\\plt4");
        MakeFolders("project\\e_data");
        SetCurrentDirectoryA("project");
        // A whole project of the current version, then an older System.dat and a damaged world map.
        cEdDatabase db;
        EXPECT_TRUE(db.SaveAll());
        cVector<cEdValInfo> names(256);
        EXPECT_TRUE(SaveList(names, "data\\GValInfo.dat"));
        cEditConfig config;
        EXPECT_TRUE(config.SaveToFile("e_data\\EditConfig.dat"));
        ByteWriter old;
        old.U32(150).U32(7).S32(100).S32(1).S32(0).S32(0).S32(1).S32(40).S32(1).U32(1).Str("old");
        for (int list = 0; list < 10; ++list) old.U32(0);      // stock … ini entries, all empty
        EXPECT_TRUE(old.SaveTo("data\\System.dat"));
        m_Broken.U32(616).U32(8).S32(20);
        EXPECT_TRUE(m_Broken.SaveTo("data\\WorldMap.dat"));
        cPrjOption options;
        EXPECT_TRUE(options.SaveToFile("data\\PrjOption.dat"));
        cEdCommonPalette common;
        EXPECT_TRUE(common.SaveToFile("data\\CommonPalette.cplt4"));
        // Stages: one of the current version, one of version 300 (whose layout is the current one
        // for a stage without commands) and a stage palette.
        cEdStage stage;
        stage.m_strName = "一面";
        stage.m_vBlock[stage.CellIndex(2, 2)].m_nGraphic = 3;
        EXPECT_TRUE(stage.SaveToFile("data\\stg4\\a.stg4_616"));
        std::vector<uint8_t> bytes = ReadFileBytes("data\\stg4\\a.stg4_616");
        bytes[0] = 300 & 0xFF;
        bytes[1] = 300 >> 8;
        EXPECT_TRUE(ByteWriter().Append(bytes).SaveTo("data\\stg4\\b.stg4_300"));
        EXPECT_EQ(stage.SavePalette("data\\plt4\\p.plt4"), 1);
        SetCurrentDirectoryA("..");
    }
    // In the project: a common palette of three characters, a stage placing c2 (with inherits, taking
    // all it has from it, and a character beside it taking all from c3), then c1 erased and the
    // palette saved by the save's own code, stopped at the step given. The character narrow (0:
    // none) shows character bitmap 1 through animation set 0 (NarrowBitmapDatabase's narrow picture).
    static void CutPaletteSaveShort(int stop, bool inherits = false, int narrow = 0)
    {
        SetCurrentDirectoryA("project");
        CommonPalette.SetDefault();
        CommonPalette.m_vChara.resize(4);
        for (int i = 1; i < 4; ++i) {
            CommonPalette.m_vChara[i].m_strName = "c" + std::to_string(i);
            CommonPalette.m_vChara[i].m_nGraphic = 1;       // a cell that takes all from it keeps a character
        }
        if (narrow) {
            CommonPalette.m_vChara[narrow].m_nGraphicKind = GRAPHIC_KIND_BITMAP;
            CommonPalette.m_vChara[narrow].m_nAnimeSet = 0;
        }
        ASSERT_TRUE(CommonPalette.SaveToFile("data\\CommonPalette.cplt4"));
        cEdStage stage;
        auto place = [&stage, inherits](int x, int parent) {
            cEdChara& placed = stage.m_vChara[stage.CellIndex(x, 3)];
            placed.m_nGraphic = 1;
            placed.m_nParentPalette = PALETTE_COMMON;
            placed.m_nParentNo = (int16_t)parent;
            if (inherits) placed.m_bbInherit.assign(CHARA_INHERIT_COUNT, 1);
        };
        place(3, 2);
        if (inherits) place(4, 3);
        ASSERT_TRUE(stage.SaveToFile("data\\stg4\\a.stg4_616"));
        cCommonPaletteChanges changes;
        changes.Record(cPaletteRenumbering(ENTRY_CHARA, PALETTE_COMMON, ErasureMap(4, 1, 1)));
        CommonPalette.m_vChara.EraseAt(1);
        SetCommonPaletteSaveStop([stop](int step) { return step == stop; });
        SaveCommonPaletteWithFiles(changes);
        SetCommonPaletteSaveStop(nullptr);
        CommonPalette.SetDefault();
        SetCurrentDirectoryA("..");
    }
    // The prepared file the journal of the save cut short names for stage a.
    static std::string PreparedStage()
    {
        std::string journal = ReadFileText("project\\data\\work\\CommonPalette.journal");
        size_t at = journal.find("\tdata\\stg4\\a.stg4_616\t");
        if (at == std::string::npos) return "";
        size_t start = journal.rfind('\n', at) + 1;
        return journal.substr(start, at - start);
    }
    // The names of the common characters that stage a's characters placed by CutPaletteSaveShort
    // (with inherits) name, in the palette on disk: the same whatever the numbering.
    static std::vector<std::string> InheritedNames()
    {
        cCommonPaletteAside aside;
        cEdCommonPalette palette;
        cEdStage stage;
        std::vector<std::string> names;
        if (!palette.LoadFromFile("project\\data\\CommonPalette.cplt4") || !stage.LoadFromFile("project\\data\\stg4\\a.stg4_616"))
            return names;
        for (int x : { 3, 4 }) {
            const cEdChara& placed = stage.m_vChara[stage.CellIndex(x, 3)];
            bool common = placed.m_nParentPalette == PALETTE_COMMON && placed.m_nParentNo > 0;
            names.push_back(common ? palette.m_vChara.At(placed.m_nParentNo).m_strName : "none");
        }
        return names;
    }
    TestFolder m_Folder;
    ByteWriter m_Broken;
};

} // namespace

TEST_F(ProjCheck, ReportsEachFileItsVersionAndTheDamage)
{
    ProgramRun run = RunProjCheck("project");
    EXPECT_EQ(run.nExit, 1) << run.strOutput;
    std::map<std::string, std::string> report = ParseReport(run.strOutput);
    EXPECT_EQ(report["data\\database\\AnimeSet.dat"], "616\t正常");
    EXPECT_EQ(report["data\\database\\Bgm.dat"], "616\t正常");
    EXPECT_EQ(report["data\\System.dat"], "150\t正常");
    EXPECT_EQ(report["data\\WorldMap.dat"], "616\t破損");
    EXPECT_EQ(report["data\\GValInfo.dat"], "616\t正常");
    EXPECT_EQ(report["e_data\\EditConfig.dat"], "616\t正常");
    EXPECT_EQ(report["data\\PrjOption.dat"], "616\t正常");
    EXPECT_EQ(report["data\\CommonPalette.cplt4"], "616\t正常");
    EXPECT_EQ(report["data\\stg4\\a.stg4_616"], "616\t正常");
    EXPECT_EQ(report["data\\stg4\\b.stg4_300"], "300\t正常");
    EXPECT_EQ(report["data\\plt4\\p.plt4"], "616\t正常");
    EXPECT_EQ(VersionOf("project\\data\\System.dat"), 150u);          // nothing written without the option
}

TEST_F(ProjCheck, RewritesEveryReadableFileAtTheCurrentVersion)
{
    ProgramRun run = RunProjCheck("project --rewrite");
    EXPECT_EQ(run.nExit, 1) << run.strOutput;                       // the damaged file stays damaged
    std::map<std::string, std::string> report = ParseReport(run.strOutput);
    EXPECT_EQ(report["data\\System.dat"], "150\t正常 (書き直し)");
    EXPECT_EQ(report["data\\WorldMap.dat"], "616\t破損");
    EXPECT_EQ(VersionOf("project\\data\\System.dat"), 616u);
    EXPECT_EQ(ReadFileBytes("project\\data\\WorldMap.dat"), m_Broken.Bytes());
    EXPECT_EQ(report["data\\stg4\\b.stg4_300"], "300\t正常 (書き直し)\t→ data\\stg4\\b.stg4_616");
    EXPECT_EQ(VersionOf("project\\data\\stg4\\b.stg4_616"), 616u);
    EXPECT_TRUE(FileExists("project\\data\\stg4\\old_ver\\b.stg4_300"));
    EXPECT_FALSE(FileExists("project\\data\\stg4\\b.stg4_300"));
    EXPECT_FALSE(FileExists("project\\data\\work\\a.stg4_616"));           // the backup, gone once the file is in place

    SetCurrentDirectoryA("project");
    cEdSystem sys;
    EXPECT_TRUE(sys.LoadFromFile("data\\System.dat"));
    EXPECT_EQ(sys.m_strTitle, "old");
    EXPECT_EQ(sys.m_nFont, 60);
    cEdWorldMap map;
    ASSERT_TRUE(map.SaveToFile("data\\WorldMap.dat"));
    // The save's former backup is freed on the writer thread, which a loaded machine may not have
    // reached yet (beside a heavy load it took more than ten seconds): the check below is of a
    // project at rest.
    for (int i = 0; i < 12000 && !FindTempFilesIn("data\\work").empty(); ++i) Sleep(10);
    SetCurrentDirectoryA("..");
    ProgramRun again = RunProjCheck("project");
    EXPECT_EQ(again.nExit, 0) << again.strOutput;
    for (const auto& line : ParseReport(again.strOutput))
        EXPECT_EQ(line.second.substr(0, 3) == "616" || line.second.find("なし") != std::string::npos, true) << line.first;
}

TEST_F(ProjCheck, NamesFilesItCannotReadOrThatAreNewerAndStagesOnlyABackupIsLeftOf)
{
    SetCurrentDirectoryA("project");
    DeleteFileA("data\\PrjOption.dat");
    CreateDirectoryA("data\\PrjOption.dat", nullptr);                  // a folder in the file's place
    std::vector<uint8_t> newer = ReadFileBytes("data\\GValInfo.dat");
    newer[0] = 617 & 0xFF;
    ByteWriter().Append(newer).SaveTo("data\\GValInfo.dat");
    MakeFolders("data\\work");
    CopyFileA("data\\stg4\\a.stg4_616", "data\\work\\gone.stg4_616", FALSE);
    SetCurrentDirectoryA("..");

    ProgramRun run = RunProjCheck("project --rewrite");
    EXPECT_EQ(run.nExit, 1) << run.strOutput;
    std::map<std::string, std::string> report = ParseReport(run.strOutput);
    EXPECT_EQ(report["data\\PrjOption.dat"], "-\t読めない");
    EXPECT_EQ(report["data\\GValInfo.dat"], "617\t新しい版");
    EXPECT_EQ(ReadFileBytes("project\\data\\GValInfo.dat"), newer);
    EXPECT_EQ(report["data\\stg4\\gone.stg4_616"].find("-\tなし\t"), 0u);
    EXPECT_NE(report["data\\stg4\\gone.stg4_616"].find("data\\work\\gone.stg4_616"), std::string::npos);
}

// An 8-bit picture of the size given, as the project's bitmaps are stored.
std::vector<uint8_t> BitmapBytes(int width, int height)
{
    int row = (width + 3) / 4 * 4;
    ByteWriter w;
    w.U8('B').U8('M').U32(14 + 40 + 1024 + row * height).U32(0).U32(14 + 40 + 1024);
    w.U32(40).S32(width).S32(height).S16(1).S16(8).U32(0).U32(row * height).S32(0).S32(0).U32(256).U32(0);
    w.Append(std::vector<uint8_t>(1024 + row * height, 0));
    return w.Bytes();
}

// In the project: a database whose character bitmap 1 「細い」 is a picture four cells wide, and
// whose animation set 0 stands on five cells; the caller saves it.
cEdDatabase NarrowBitmapDatabase()
{
    MakeFolders("bmp\\chara_sp");
    EXPECT_TRUE(ByteWriter().Append(BitmapBytes(128, 32)).SaveTo("bmp\\chara_sp\\narrow.bmp"));
    cEdDatabase db;
    db.m_vBmpCharaExc[1].m_strName = "細い";
    db.m_vBmpCharaExc[1].m_strPath = "bmp\\chara_sp\\narrow.bmp";
    cVector<cEdAnimePattern>& stand = db.m_vAnimeSet[0].m_vAnime[ANIME_STAND].m_vPattern;
    stand.resize(5);
    for (int i = 0; i < 5; ++i) stand[i].m_nFrame = i;
    return db;
}

// The lines of a report that name cells of stage a outside their picture.
std::string CellsOutsideOfStageA(const std::string& output)
{
    std::string found, line = "\ndata\\stg4\\a.stg4_616\t616\t画像の外のコマ\t";
    for (size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1))
        found += output.substr(at + 1, output.find('\n', at + 1) - at);
    return found;
}

// What the files name: database entries past the end of their lists, pictures, sounds and music
// that are missing or empty, and cells of character bitmaps outside their picture (a sheet is
// read 16 cells to a row, so a 128-pixel one has four), each named with the record that names it.
// The programs read these files all the same: the exit code leaves them out.
TEST_F(ProjCheck, NamesReferencesPastTheEndMissingOrEmptyMediaAndCellsOutsideThePicture)
{
    SetCurrentDirectoryA("project");
    cEdWorldMap map;
    ASSERT_TRUE(map.SaveToFile("data\\WorldMap.dat"));
    MakeFolders("bmp\\picture");
    ASSERT_TRUE(ByteWriter().SaveTo("bmp\\picture\\empty.bmp"));
    cEdDatabase db = NarrowBitmapDatabase();            // two entries in most lists, one set
    db.m_vBmpCharaExc.resize(3);
    db.m_vBmpCharaExc[2].m_strName = "消えた";
    db.m_vBmpCharaExc[2].m_strPath = "bmp\\chara_sp\\gone.bmp";
    db.m_vPicture[1].m_strName = "空";
    db.m_vPicture[1].m_strPath = "bmp\\picture\\empty.bmp";
    ASSERT_TRUE(db.SaveAll());
    cEdCommonPalette common;
    common.m_vChara.resize(3);
    common.m_vChara[2].m_strName = "細いキャラ";
    common.m_vChara[2].m_nGraphicKind = GRAPHIC_KIND_BITMAP;
    common.m_vChara[2].m_nGraphic = 1;
    common.m_vChara[2].m_nAnimeSet = 0;
    ASSERT_TRUE(common.SaveToFile("data\\CommonPalette.cplt4"));
    cEdStage stage;
    stage.m_vPalItem.resize(2);
    stage.m_vPalItem[1].m_nGraphic = 1;
    stage.m_vPalItem[1].m_nSound = 7;
    for (int x : { 3, 4 }) stage.m_vItem[stage.CellIndex(x, 2)] = stage.m_vPalItem[1];     // placed copies
    ASSERT_TRUE(stage.SaveToFile("data\\stg4\\a.stg4_616"));
    cEdSystem sys;
    sys.m_nnBgm[1] = 9;
    ASSERT_TRUE(sys.SaveToFile("data\\System.dat"));
    SetCurrentDirectoryA("..");

    ProgramRun run = RunProjCheck("project");
    EXPECT_EQ(run.nExit, 0) << run.strOutput;
    const char* expected[] = {
        "data\\database\\Bmp_CharaExc.dat\t616\t素材なし\tキャラの専用bmp 2「消えた」：bmp\\chara_sp\\gone.bmp がありません",
        "data\\database\\Picture.dat\t616\t空の素材\tピクチャー 1「空」：bmp\\picture\\empty.bmp は空のファイルです",
        "data\\System.dat\t616\t範囲外の番号\tシステム設定のストーリーのBGM：BGM 9番 → なし",
        "data\\CommonPalette.cplt4\t616\t画像の外のコマ\tコモンパレットのキャラ 2「細いキャラ」：キャラの専用bmp 1「細い」の画像（128×32）に"
        "コマ 4 がありません（専用bmpは1行に16コマずつ、32×32ドットで読みます）",
        "data\\stg4\\a.stg4_616\t616\t範囲外の番号\tステージパレットのアイテム 1の効果音：効果音 7番 → なし（ほか 2 か所）",
    };
    std::string output = run.strOutput;
    output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
    for (const char* line : expected) EXPECT_NE(output.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << output;
}

// The challenge lists ワールド数 courses, course n starting at the stage file data\stg4\cNN-1 of any
// version; those missing are named on the system's line (the game names one only when it is
// chosen). A title without チャレンジ plays no course.
TEST_F(ProjCheck, NamesTheChallengeCoursesWhoseStageFileIsMissing)
{
    struct Case {
        const char* name;
        int         nWorlds;
        bool        bChallengeOnTitle;
        const char* expected;           // the system's finding, "" for none
    } cases[] = {
        { "two courses past the files and one between", 6, true,
          "data\\System.dat\t616\tコースなし\tシステム設定のチャレンジモードのワールド数 6：コース 3, 5〜6 のステージファイル"
          "（data\\stg4\\c03-1.stg4 ほか）がありません\n" },
        { "one course past the files", 3, true,
          "data\\System.dat\t616\tコースなし\tシステム設定のチャレンジモードのワールド数 3：コース 3 のステージファイル"
          "（data\\stg4\\c03-1.stg4）がありません\n" },
        { "as many courses as files", 2, true, "" },
        { "no challenge on the title", 6, false, "" },
    };
    SetCurrentDirectoryA("project");
    // Courses 1, 2 and 4; course 4 of an older version.
    CopyFileA("data\\stg4\\a.stg4_616", "data\\stg4\\c01-1.stg4_616", FALSE);
    CopyFileA("data\\stg4\\a.stg4_616", "data\\stg4\\c02-1.stg4_616", FALSE);
    CopyFileA("data\\stg4\\b.stg4_300", "data\\stg4\\c04-1.stg4_300", FALSE);
    SetCurrentDirectoryA("..");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cEdSystem sys;
        sys.m_nWorldCount = c.nWorlds;
        sys.m_TitleMenu[SYS_TITLE_CHALLENGE].m_bEnabled = c.bChallengeOnTitle;
        ASSERT_TRUE(sys.SaveToFile("project\\data\\System.dat"));
        ProgramRun run = RunProjCheck("project");
        EXPECT_EQ(run.nExit, 1) << run.strOutput;       // the fixture's damaged world map
        std::string output = run.strOutput;
        output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
        // The expected line, and no other of its kind.
        size_t line = c.expected[0] ? output.find(c.expected) : std::string::npos;
        EXPECT_EQ(line != std::string::npos, c.expected[0] != '\0') << output;
        EXPECT_EQ(output.find("コースなし"), output.rfind("コースなし")) << output;
        EXPECT_EQ(output.find("コースなし") != std::string::npos, c.expected[0] != '\0') << output;
    }
}

// A whole file that cannot be written, as another program holds it without letting it be
// written, is named without --rewrite too, and nothing is written.
TEST_F(ProjCheck, AFileThatCannotBeWrittenIsNamedWithoutARewrite)
{
    HANDLE hHeld = CreateFileA("project\\data\\System.dat", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hHeld, INVALID_HANDLE_VALUE);
    ProgramRun run = RunProjCheck("project");
    CloseHandle(hHeld);
    EXPECT_EQ(run.nExit, 1) << run.strOutput;
    std::map<std::string, std::string> report = ParseReport(run.strOutput);
    EXPECT_EQ(report["data\\System.dat"], "150\t書き込めない");
    EXPECT_EQ(report["data\\GValInfo.dat"], "616\t正常");
    EXPECT_EQ(VersionOf("project\\data\\System.dat"), 150u);
}

// Each damaged file of the fixtures in place of its file in a copy of the sample project: one
// verdict, the game's (tests/game/data), and nothing refused is written over.
TEST(ProjCheckFixtures, DamagedFilesOfTheSampleGetTheGamesVerdict)
{
    const char* sample = getenv("VORNELDA_SAMPLE_FOLDER");
    const char* fixtures = getenv("VORNELDA_FIXTURE_FOLDER");
    if (!sample || !fixtures) GTEST_SKIP() << "no sample project";
    struct Case { const char* fixture; const char* target; const char* verdict; } cases[] = {
        { "stage-refused-crashed-once.stg4_616", "data\\stg4\\Stage3.stg4_616", "616\t破損" },
        { "stage-ends-silently-1.stg4_616", "data\\stg4\\Stage4.stg4_616", "616\t正常 (書き直し)" },
        { "stage-ends-silently-2.stg4_616", "data\\stg4\\Stage3.stg4_616", "616\t正常 (書き直し)" },
        { "stage-bad-trailer.stg4_616", "data\\stg4\\Stage1.stg4_616", "616\t破損" },
        { "stage-16-bytes-appended.stg4_616", "data\\stg4\\Stage1.stg4_616", "616\t破損" },
        { "System-newer-617.dat", "data\\System.dat", "617\t新しい版" },
        { "Bgm-ends-at-title.dat", "data\\database\\Bgm.dat", "616\t破損" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        TestFolder folder;
        CreateDirectoryA("project", nullptr);
        ASSERT_TRUE(CopyTree(ToWindowsPath(sample) + "\\data", "project\\data"));
        std::string target = std::string("project\\") + c.target;
        ASSERT_TRUE(CopyFileA((ToWindowsPath(fixtures) + "\\damaged\\" + c.fixture).c_str(), target.c_str(), FALSE));
        std::vector<uint8_t> placed = ReadFileBytes(target.c_str());
        ProgramRun run = RunProjCheck("project --rewrite");
        bool refused = strstr(c.verdict, "正常") == nullptr;
        EXPECT_EQ(run.nExit, refused ? 1 : 0) << run.strOutput;
        EXPECT_EQ(ParseReport(run.strOutput)[c.target], c.verdict);
        if (refused) {
            EXPECT_EQ(ReadFileBytes(target.c_str()), placed);
        }
    }
}

// The exit code of a project that is whole but for one thing: a stage that only its backup is
// left of fails; the temporary files of interrupted saves are named and fail nothing.
TEST_F(ProjCheck, TheExitCodeSaysWhetherEveryStageIsThereAndTemporaryFilesAreNamed)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        int nExit;
        std::map<std::string, std::string> lines;       // path -> the line's start after the path
    } cases[] = {
        { "whole", [] {}, 0, {} },
        { "a stage only as its backup",
          [] {
              MakeFolders("data\\work");
              MoveFileA("data\\stg4\\a.stg4_616", "data\\work\\a.stg4_616");
          },
          1, { { "data\\stg4\\a.stg4_616", "-\tなし\tバックアップ data\\work\\a.stg4_616" } } },
        { "temporary files of interrupted saves",
          [] {
              MakeFolders("data\\work\\data\\plt4");
              WriteFileText("data\\stg4\\~vn1A2B.tmp", std::string(100000, 'x'));
              WriteFileText("data\\work\\data\\plt4\\~vn3C.tmp", "");
              WriteFileText("e_data\\~vn4D.tmp", "");
          },
          0, { { "data\\stg4\\~vn1A2B.tmp", "-\t一時ファイル\t" }, { "data\\work\\data\\plt4\\~vn3C.tmp", "-\t一時ファイル\t" },
               { "e_data\\~vn4D.tmp", "-\t一時ファイル\t" } } },
    };
    SetCurrentDirectoryA("project");
    cEdWorldMap map;
    ASSERT_TRUE(map.SaveToFile("data\\WorldMap.dat"));
    SetCurrentDirectoryA("..");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        CreateDirectoryA("project", nullptr);
        ASSERT_TRUE(CopyTree(m_Folder.Path() + "\\project", "project"));
        SetCurrentDirectoryA("project");
        c.prepare();
        SetCurrentDirectoryA("..");
        ProgramRun run = RunProjCheck("project");
        EXPECT_EQ(run.nExit, c.nExit) << run.strOutput;
        std::map<std::string, std::string> report = ParseReport(run.strOutput);
        for (const auto& line : c.lines) EXPECT_EQ(report[line.first].find(line.second), 0u) << line.first << ": " << report[line.first];
        for (const auto& line : c.lines) {
            if (line.second.find("一時ファイル") != std::string::npos) {
                EXPECT_TRUE(FileExists(("project\\" + line.first).c_str()));      // a check deletes nothing
            }
        }
    }
}

// A rewrite deletes the temporary files it names.
TEST_F(ProjCheck, ARewriteDeletesTheTemporaryFilesOfInterruptedSaves)
{
    WriteFileText("project\\data\\stg4\\~vn1A2B.tmp", std::string(100000, 'x'));
    ProgramRun run = RunProjCheck("project --rewrite");
    EXPECT_NE(ParseReport(run.strOutput)["data\\stg4\\~vn1A2B.tmp"].find("削除しました"), std::string::npos) << run.strOutput;
    EXPECT_FALSE(FileExists("project\\data\\stg4\\~vn1A2B.tmp"));
}

TEST_F(ProjCheck, AWrongCommandLineOrAFolderWithoutAProjectIsRefused)
{
    EXPECT_EQ(RunProjCheck("").nExit, 2);
    EXPECT_EQ(RunProjCheck("no_such_folder").nExit, 2);
    MakeFolders("empty\\e_data");
    ProgramRun run = RunProjCheck("empty");
    EXPECT_EQ(run.nExit, 2) << run.strOutput;
    EXPECT_NE(run.strOutput.find("プロジェクトがありません"), std::string::npos) << run.strOutput;
}

// A common palette save cut short after its palette was in place leaves a stage numbered as the
// palette before: the project is not whole until the rewrite finishes the save.
TEST_F(ProjCheck, ACommonPaletteSaveCutShortIsNotWholeUntilTheRewriteFinishesIt)
{
    CutPaletteSaveShort(3);                         // the palette and the options in place
    ASSERT_TRUE(FileExists("project\\data\\work\\CommonPalette.journal"));

    ProgramRun check = RunProjCheck("project");
    EXPECT_EQ(check.nExit, 1) << check.strOutput;
    EXPECT_NE(check.strOutput.find("data\\work\\CommonPalette.journal\t-\t保存途中"), std::string::npos) << check.strOutput;
    EXPECT_NE(check.strOutput.find("data\\stg4\\a.stg4_616\t-\t保存途中"), std::string::npos) << check.strOutput;
    EXPECT_TRUE(FileExists("project\\data\\work\\CommonPalette.journal"));         // a check changes nothing

    ProgramRun rewrite = RunProjCheck("project --rewrite");
    EXPECT_EQ(rewrite.nExit, 1) << rewrite.strOutput;                                   // the damaged world map
    EXPECT_NE(rewrite.strOutput.find("data\\stg4\\a.stg4_616\t-\t正常 (書き直し)\t中断されたコモンパレットの保存を完了しました"),
              std::string::npos) << rewrite.strOutput;
    EXPECT_FALSE(FileExists("project\\data\\work\\CommonPalette.journal"));
    EXPECT_EQ(RunProjCheck("project").strOutput.find("保存途中"), std::string::npos);
    cEdStage after;
    ASSERT_TRUE(after.LoadFromFile("project\\data\\stg4\\a.stg4_616"));
    EXPECT_EQ(after.m_vChara[after.CellIndex(3, 3)].m_nParentNo, 1);                     // c2, now entry 1
}

// A save that cannot be finished is named with the reason, the rewrite moves nothing of it, and
// --set-aside keeps it under names of its own, after which the project is checked as it is.
TEST_F(ProjCheck, ACommonPaletteSaveThatCannotBeFinishedIsNamedAndCanBeSetAside)
{
    CutPaletteSaveShort(1);                         // the journal written, nothing in place
    std::string prepared = PreparedStage();
    ASSERT_FALSE(prepared.empty());
    ASSERT_TRUE(WriteFileText(("project\\" + prepared).c_str(), ""));
    std::vector<uint8_t> stage = ReadFileBytes("project\\data\\stg4\\a.stg4_616");

    for (const char* args : { "project", "project --rewrite" }) {
        SCOPED_TRACE(args);
        ProgramRun run = RunProjCheck(args);
        EXPECT_EQ(run.nExit, 1) << run.strOutput;
        std::map<std::string, std::string> report = ParseReport(run.strOutput);
        EXPECT_EQ(report["data\\work\\CommonPalette.journal"],
                  "-\t保存途中\t中断されたコモンパレットの保存を続けられません（--set-aside で、この保存を別の名前で残せます）");
        EXPECT_EQ(report[prepared + "（data\\stg4\\a.stg4_616 の新しいデータ）"],
                  "-\t保存途中\t記録と中身が違います（途中で切れたか、書き換えられています）") << run.strOutput;
        EXPECT_TRUE(ReadFileBytes("project\\data\\stg4\\a.stg4_616") == stage);
    }
    ProgramRun aside = RunProjCheck("project --set-aside");
    EXPECT_NE(aside.strOutput.find("data\\work\\CommonPalette-"), std::string::npos) << aside.strOutput;
    EXPECT_NE(aside.strOutput.find("\t中断されたコモンパレットの保存を、別の名前で残しました"), std::string::npos) << aside.strOutput;
    EXPECT_NE(aside.strOutput.find("data\\stg4\\a.stg4_616\t-\t正常\t保存する前のデータの並びのままです"), std::string::npos)
        << aside.strOutput;
    EXPECT_FALSE(FileExists("project\\data\\work\\CommonPalette.journal"));
    EXPECT_EQ(RunProjCheck("project").strOutput.find("保存途中"), std::string::npos);
    EXPECT_TRUE(ReadFileBytes("project\\data\\stg4\\a.stg4_616") == stage);
}

// A save cut short that still waits holds its files from projcheck as it holds them from the
// editor: each it has still to put in place is named, --rewrite keeps its bytes, and what it names is
// not looked at (read against a palette of another numbering than its own, a stage would take what
// it inherits from other entries, or lose a parent that palette does not have, and a finding would
// name the cells of another parent). Once the save is set aside or finished, every character of the
// stage inherits from the entry it did before the save, as the complete save (or, its palette not in
// place, no save) leaves it, and the cells it shows are named of it.
TEST_F(ProjCheck, AFileASaveCutShortStillHoldsIsNeitherRewrittenNorLookedInto)
{
    struct Road {
        const char* lpWhat;
        int         nStop;              // where the save was cut short
        bool        bDamaged;           // its prepared stage damaged: it can only be set aside
        bool        bPaletteHeld;       // another program holds the palette: nothing can be put in place
    } roads[] = {
        { "a prepared stage damaged, nothing in place", 1, true, false },
        { "a prepared stage damaged, the palette in place", 2, true, false },
        { "the palette held by another program", 1, false, true },
    };
    const char* held = "data\\stg4\\a.stg4_616\t616\t保存途中\t途中で終わったコモンパレットの保存がまだ書き換えていないファイルなので、"
                       "その保存が済むか別の名前で残すまで、書き直さず、指しているデータや素材も確かめません";
    SetCurrentDirectoryA("project");
    ASSERT_TRUE(NarrowBitmapDatabase().SaveAll());
    SetCurrentDirectoryA("..");
    for (const Road& road : roads) {
        SCOPED_TRACE(road.lpWhat);
        RemoveTree("project\\data\\work");
        CutPaletteSaveShort(road.nStop, true, 3);
        if (road.bDamaged) {
            ASSERT_TRUE(WriteFileText(("project\\" + PreparedStage()).c_str(), ""));
        }
        HANDLE h = road.bPaletteHeld ? HoldOpen("project\\data\\CommonPalette.cplt4") : INVALID_HANDLE_VALUE;
        std::map<std::string, std::vector<uint8_t>> before;
        for (const char* file : { "project\\data\\stg4\\a.stg4_616", "project\\data\\PrjOption.dat" }) before[file] = ReadFileBytes(file);
        for (const char* args : { "project", "project --rewrite" }) {
            SCOPED_TRACE(args);
            ProgramRun run = RunProjCheck(args);
            EXPECT_NE(run.strOutput.find(held), std::string::npos) << run.strOutput;
            EXPECT_EQ(CellsOutsideOfStageA(run.strOutput), "") << run.strOutput;
        }
        for (const auto& file : before) EXPECT_TRUE(ReadFileBytes(file.first.c_str()) == file.second) << file.first;
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);

        RunProjCheck(road.bDamaged ? "project --set-aside" : "project --rewrite");
        ProgramRun check = RunProjCheck("project");
        for (const char* named : { "保存途中", "パレットと不一致" }) {
            EXPECT_EQ(check.strOutput.find(named), std::string::npos) << check.strOutput;
        }
        EXPECT_EQ(InheritedNames(), (std::vector<std::string>{ "c2", "c3" }));
        // c3, the narrow one, is placed at (4, 3) before the save and after it.
        EXPECT_EQ(CellsOutsideOfStageA(check.strOutput).find("data\\stg4\\a.stg4_616\t616\t画像の外のコマ\t配置したキャラ (4, 3)："), 0u)
            << check.strOutput;
    }
}

// A save set aside while another program holds a stage leaves that stage in the numbering before
// it: projcheck names it as not following the palette until --rewrite renumbers it from its own
// content, after which it names what the complete save made it name.
TEST_F(ProjCheck, AStageASaveSetAsideLeftBehindIsNamedUntilTheRewriteBringsItIn)
{
    CutPaletteSaveShort(3);                         // the palette and the options in place
    HANDLE h = HoldOpen("project\\data\\stg4\\a.stg4_616");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    const char* left = "data\\stg4\\a.stg4_616\t-\tパレットと不一致\t別の名前で残したコモンパレットの保存の前のデータの並びのままです"
                       "（--rewrite で今の並びに書き換えます）";
    ProgramRun aside = RunProjCheck("project --set-aside");
    EXPECT_NE(aside.strOutput.find(left), std::string::npos) << aside.strOutput;
    CloseHandle(h);
    // The author's copy of it, made outside the editor, is in the same numbering and named with it.
    ASSERT_TRUE(CopyFileA("project\\data\\stg4\\a.stg4_616", "project\\data\\stg4\\b.stg4_616", FALSE));
    ProgramRun check = RunProjCheck("project");
    EXPECT_EQ(check.nExit, 1);
    EXPECT_NE(check.strOutput.find(left), std::string::npos) << check.strOutput;
    EXPECT_NE(check.strOutput.find("data\\stg4\\b.stg4_616\t-\tパレットと不一致"), std::string::npos) << check.strOutput;
    cEdStage before;
    ASSERT_TRUE(before.LoadFromFile("project\\data\\stg4\\a.stg4_616"));
    EXPECT_EQ(before.m_vChara[before.CellIndex(3, 3)].m_nParentNo, 2);                    // c3 in the palette on disk

    ProgramRun rewrite = RunProjCheck("project --rewrite");
    EXPECT_NE(rewrite.strOutput.find("data\\stg4\\a.stg4_616\t-\t正常 (書き直し)\t別の名前で残したコモンパレットの保存の前のデータの並びから、"
                                     "今の並びに書き換えました"), std::string::npos) << rewrite.strOutput;
    for (const char* file : { "project\\data\\stg4\\a.stg4_616", "project\\data\\stg4\\b.stg4_616" }) {
        cEdStage after;
        ASSERT_TRUE(after.LoadFromFile(file));
        EXPECT_EQ(after.m_vChara[after.CellIndex(3, 3)].m_nParentNo, 1) << file;         // c2, now entry 1
    }
    EXPECT_EQ(RunProjCheck("project").strOutput.find("パレットと不一致"), std::string::npos);
}

// A stage a save set aside left in the numbering before it is checked as it will be once brought in:
// the cells it shows through its parent are those of the entry its parent will be, before and after
// the rewrite brings it in; a rewrite that cannot bring it in yet (another save cut short waits)
// leaves it as it is.
TEST_F(ProjCheck, AStageLeftInTheOldNumberingIsCheckedAsItWillBe)
{
    CutPaletteSaveShort(3, true);                   // the palette and the options in place
    const char* stage = "project\\data\\stg4\\a.stg4_616";
    HANDLE h = HoldOpen(stage);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    RunProjCheck("project --set-aside");
    CloseHandle(h);
    // c2, the stage's parent (2 before the save, 1 now), shows cells outside its picture; c3 (2 now) none.
    SetCurrentDirectoryA("project");
    ASSERT_TRUE(NarrowBitmapDatabase().SaveAll());
    cEdCommonPalette palette;
    ASSERT_TRUE(palette.LoadFromFile("data\\CommonPalette.cplt4"));
    cEdChara& parent = palette.m_vChara[1];
    ASSERT_EQ(parent.m_strName, "c2");
    parent.m_nGraphicKind = GRAPHIC_KIND_BITMAP;
    parent.m_nGraphic = 1;
    parent.m_nAnimeSet = 0;
    ASSERT_TRUE(palette.SaveToFile("data\\CommonPalette.cplt4"));
    SetCurrentDirectoryA("..");
    std::string whileOld = CellsOutsideOfStageA(RunProjCheck("project").strOutput);
    EXPECT_NE(whileOld.find("コマ 4 がありません"), std::string::npos) << whileOld;

    std::vector<uint8_t> bytes = ReadFileBytes(stage);
    ASSERT_TRUE(WriteFileText("project\\data\\work\\CommonPalette.journal", "not a journal"));
    ProgramRun waiting = RunProjCheck("project --rewrite");
    EXPECT_NE(waiting.strOutput.find("data\\stg4\\a.stg4_616\t616\t正常\t別の名前で残したコモンパレットの保存の前のデータの並びのままなので、"
                                     "書き直していません"), std::string::npos) << waiting.strOutput;
    EXPECT_TRUE(ReadFileBytes(stage) == bytes);

    ASSERT_TRUE(DeleteFileA("project\\data\\work\\CommonPalette.journal"));
    RunProjCheck("project --rewrite");
    ASSERT_FALSE(FileExists("project\\data\\work\\CommonPalette.numbering"));
    EXPECT_EQ(CellsOutsideOfStageA(RunProjCheck("project").strOutput), whileOld);
}

// A lowered データ数 set aside while another program held the system settings and the project options
// leaves them in the numbering before it: projcheck names each as not following, and says of what it
// names only what it says once --rewrite has brought it in (the dropped entries are no longer named).
TEST_F(ProjCheck, FilesADropSetAsideLeftBehindAreCheckedAsTheyWillBe)
{
    const char* files[] = { "data\\System.dat", "data\\PrjOption.dat" };
    SetCurrentDirectoryA("project");
    ASSERT_TRUE(g_Database.LoadAll());
    cDatabaseDrop drop;
    for (DatabaseList list : { DB_BGM, DB_SOUND }) drop.SetEnd(list, g_Database.GetListCount(list) - 1);      // the last entry
    cEdSystem system;
    system.m_nnBgm[1] = drop.End(DB_BGM);
    ASSERT_TRUE(system.SaveToFile(files[0]));
    cPrjOption options;
    options.m_DefaultItem.m_nSound = (int16_t)drop.End(DB_SOUND);
    ASSERT_TRUE(options.SaveToFile(files[1]));
    g_Database.m_vBgm.resize(drop.End(DB_BGM));
    g_Database.m_vSound.resize(drop.End(DB_SOUND));
    std::vector<HANDLE> held;
    for (const char* file : files) held.push_back(HoldOpen(file));
    EXPECT_TRUE(SaveDatabaseWithFiles(drop).bSaved);
    EXPECT_TRUE(SetAsideCommonPaletteSave().bDone);
    for (HANDLE h : held) CloseHandle(h);
    g_Database.SetDefault();
    SetCurrentDirectoryA("..");

    // Every line of a file but the one that names it as not following.
    auto linesOf = [](const std::string& output, const std::string& file) {
        std::string lines;
        for (size_t at = output.find(file + "\t"); at != std::string::npos; at = output.find(file + "\t", at + 1)) {
            std::string line = output.substr(at, output.find('\n', at) - at);
            if ((at == 0 || output[at - 1] == '\n') && line.find("\tパレットと不一致\t") == std::string::npos) lines += line + "\n";
        }
        return lines;
    };
    std::string whileOld = RunProjCheck("project").strOutput;
    RunProjCheck("project --rewrite");
    std::string broughtIn = RunProjCheck("project").strOutput;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        std::string notFollowing = std::string(file) + "\t-\tパレットと不一致\t";
        EXPECT_NE(whileOld.find(notFollowing), std::string::npos) << whileOld;
        EXPECT_EQ(broughtIn.find(notFollowing), std::string::npos) << broughtIn;
        EXPECT_EQ(linesOf(whileOld, file), linesOf(broughtIn, file));
    }
}

// The record of the files in another numbering is read once per check, not once per file: a check
// grows with the project's files alone. Each reading of a record that cannot be read is reported,
// as often with twenty more stages as without them.
TEST_F(ProjCheck, TheRecordOfFilesInAnotherNumberingIsReadOncePerCheck)
{
    SetCurrentDirectoryA("project");
    MakeFolders("data\\work");
    ASSERT_TRUE(WriteFileText("data\\work\\CommonPalette.numbering", "not a record"));
    auto readings = [] {
        CreateReport("Report_Check.txt");
        cProjectCheck(true).Run();
        std::string report = ReadFileText("Report_Check.txt");
        size_t count = 0;
        for (size_t at = report.find("CommonPalette.numbering : cannot be read"); at != std::string::npos;
             at = report.find("CommonPalette.numbering : cannot be read", at + 1))
            ++count;
        return count;
    };
    size_t few = readings();
    EXPECT_GT(few, 0u);
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(CopyFileA("data\\stg4\\a.stg4_616", FormatText("data\\stg4\\more%d.stg4_616", i).c_str(), FALSE));
    EXPECT_EQ(readings(), few);
    // The check used the editor's documents: this process's other tests read with none registered.
    SetCheckDatabase(nullptr);
    SetCheckPalettes(cPaletteLists(), cPaletteLists());
    g_lpPrjOption = nullptr;
    SetCurrentDirectoryA("..");
    CreateReport("Report_Test.txt");
}

// A journal whose target holds a NUL byte is a damaged journal: every line of the report is printed,
// and once it is set aside every stage file is named as one that may name other entries, at each
// check, until the author has looked at them.
TEST_F(ProjCheck, ADamagedJournalSetAsideKeepsTheStagesNamed)
{
    CutPaletteSaveShort(1);
    std::string journal = ReadFileText("project\\data\\work\\CommonPalette.journal");
    journal.insert(journal.find("a.stg4_616") + 1, std::string(1, '\0'));
    ASSERT_TRUE(WriteFileText("project\\data\\work\\CommonPalette.journal", journal));
    ProgramRun check = RunProjCheck("project");
    EXPECT_EQ(check.nExit, 1);
    std::map<std::string, std::string> report = ParseReport(check.strOutput);
    EXPECT_NE(report["data\\work\\CommonPalette.journal"].find("中断されたコモンパレットの保存の記録が読めません"), std::string::npos)
        << check.strOutput;
    EXPECT_NE(report["data\\stg4\\a.stg4_616"], "") << check.strOutput;
    const char* named = "data\\work\\CommonPalette.numbering\t-\tパレットと不一致\t読めなかったコモンパレットの保存の記録を別の名前で残したので、"
                        "どのステージファイルも、今のコモンパレットと違うデータを指している可能性があります";
    for (const char* args : { "project --set-aside", "project", "project --rewrite" }) {
        SCOPED_TRACE(args);
        ProgramRun run = RunProjCheck(args);
        EXPECT_EQ(run.nExit, 1);
        EXPECT_NE(run.strOutput.find(named), std::string::npos) << run.strOutput;
    }
}

// What a save cut short before its journal prepared is named as left by a save that did not take
// place, and the rewrite removes it.
TEST_F(ProjCheck, FilesOfAPaletteSaveThatNeverReachedItsJournalAreNamedAndRemoved)
{
    CutPaletteSaveShort(0);
    ASSERT_FALSE(FileExists("project\\data\\work\\CommonPalette.journal"));
    ProgramRun check = RunProjCheck("project");
    EXPECT_NE(check.strOutput.find("data\\work\\palette\\0.new\t-\t一時ファイル\t行われなかった保存が残したファイル（削除してかまいません）"),
              std::string::npos) << check.strOutput;
    ProgramRun rewrite = RunProjCheck("project --rewrite");
    EXPECT_NE(rewrite.strOutput.find("data\\work\\palette\\0.new\t-\t一時ファイル\t行われなかった保存が残したファイル（削除しました）"),
              std::string::npos) << rewrite.strOutput;
    EXPECT_FALSE(FolderExists("project\\data\\work\\palette"));
}

// A save whose palette is neither prepared nor on disk is named with the reason, and --rewrite puts
// nothing in place: it sets the save aside whole, and the stage keeps the palette's numbering.
TEST_F(ProjCheck, ASaveWhosePaletteIsLostIsSetAsideWholeByTheRewrite)
{
    CutPaletteSaveShort(1);                         // the journal written, nothing in place
    ASSERT_TRUE(DeleteFileA("project\\data\\work\\palette\\0.new"));
    std::vector<uint8_t> stage = ReadFileBytes("project\\data\\stg4\\a.stg4_616");
    const char* lost = "data\\work\\CommonPalette.journal\t-\t保存途中\t中断されたコモンパレットの保存：保存したコモンパレットのデータがなくなっていて、"
                       "data\\CommonPalette.cplt4 は保存する前のままなので、続きを行えません";
    ProgramRun check = RunProjCheck("project");
    EXPECT_EQ(check.nExit, 1);
    EXPECT_NE(check.strOutput.find(lost), std::string::npos) << check.strOutput;
    ProgramRun rewrite = RunProjCheck("project --rewrite");
    EXPECT_NE(rewrite.strOutput.find("\t中断されたコモンパレットの保存を、別の名前で残しました"), std::string::npos) << rewrite.strOutput;
    EXPECT_NE(rewrite.strOutput.find("data\\stg4\\a.stg4_616\t-\t正常\t保存する前のデータの並びのままです"), std::string::npos)
        << rewrite.strOutput;
    EXPECT_FALSE(FileExists("project\\data\\work\\CommonPalette.journal"));
    cEdStage after;
    ASSERT_TRUE(after.LoadFromFile("project\\data\\stg4\\a.stg4_616"));
    EXPECT_EQ(after.m_vChara[after.CellIndex(3, 3)].m_nParentNo, 2);                     // c2 in the palette on disk
}

// --set-aside that cannot write the record of the files it leaves behind says so, and sets nothing
// aside; the saves set aside earlier are named as the author's to keep or remove.
TEST_F(ProjCheck, SettingASaveAsideSaysWhatItCouldNotWriteAndNamesTheSavesKept)
{
    CutPaletteSaveShort(3);                         // the palette and the options in place
    ASSERT_TRUE(CreateDirectoryA("project\\data\\work\\CommonPalette.numbering", nullptr));
    ProgramRun refused = RunProjCheck("project --set-aside");
    EXPECT_NE(refused.strOutput.find("data\\work\\CommonPalette.numbering\t-\t保存途中\t中断されたコモンパレットの保存を、"
                                     "別の名前で残せませんでした（書き込めません。"), std::string::npos) << refused.strOutput;
    EXPECT_TRUE(FileExists("project\\data\\work\\CommonPalette.journal"));
    ASSERT_TRUE(RemoveDirectoryA("project\\data\\work\\CommonPalette.numbering"));
    ProgramRun aside = RunProjCheck("project --set-aside");
    EXPECT_FALSE(FileExists("project\\data\\work\\CommonPalette.journal"));
    ProgramRun check = RunProjCheck("project");
    const char* kept = "\t-\t正常\t別の名前で残した保存です。エディタも projcheck も、もう使いません（中身が要らなければ削除してかまいません）";
    for (const char* name : { "data\\work\\CommonPalette-", "data\\work\\palette-" }) {
        size_t at = check.strOutput.find(name);
        ASSERT_NE(at, std::string::npos) << name << "\n" << check.strOutput;
        size_t end = check.strOutput.find('\n', at);
        EXPECT_NE(check.strOutput.substr(at, end - at).find(kept), std::string::npos) << check.strOutput.substr(at, end - at);
    }
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        fprintf(stderr, "usage: tools_tests <projcheck.exe>\n");
        return 2;
    }
    s_strProjCheck = ToWindowsPath(argv[1]);
    return RUN_ALL_TESTS();
}
