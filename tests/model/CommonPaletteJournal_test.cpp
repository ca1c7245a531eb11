// Finishing a common palette save cut short after its journal, from journals and work folders made
// by hand: finishing never puts a file in place that it has not read whole as its target's kind,
// never follows the journal out of the project, knows a prepared file already put in place from one
// lost, stops at a common palette it cannot put in place; what it cannot finish can be set aside.
// After each case: which project files changed, what the finish says, and that nothing outside the
// project was touched.
#include "model/CommonPaletteChanges.h"
#include "model/CommonPaletteFinish.h"
#include "model/CommonPaletteJournal.h"
#include "model/CommonPaletteSave.h"
#include "model/OtherNumbering.h"
#include "model/PaletteSaveHolds.h"
#include "model/CommandTable.h"
#include "model/EditorGlobals.h"
#include "model/PaletteRange.h"
#include "core/Path.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <map>

namespace {

const char PALETTE[] = "data\\CommonPalette.cplt4";
const char OPTIONS[] = "data\\PrjOption.dat";
const char STAGE_A[] = "data\\stg4\\A.stg4_616";
const char STAGE_P[] = "data\\plt4\\P.plt4";
const char JOURNAL[] = "data\\work\\CommonPalette.journal";
const char OUTSIDE_FILE[] = "..\\outside\\plt4\\P.plt4";

std::string Sum(const std::vector<uint8_t>& bytes)
{
    uint64_t sum = 14695981039346656037ull;
    for (uint8_t b : bytes) sum = (sum ^ b) * 1099511628211ull;
    char text[40];
    snprintf(text, sizeof(text), "%zu\t%016llx", bytes.size(), (unsigned long long)sum);
    return text;
}

template<class T>
void Link(T& record, int index)
{
    record.m_nGraphic = 1;
    record.m_nParentPalette = PALETTE_COMMON;
    record.m_nParentNo = (int16_t)index;
    record.m_bbInherit.Fill(0);
    record.m_bbInherit[0] = 1;      // the name
}

cEdCommand SummonOf(int index)
{
    cEdCommand command;
    command.m_nSet = COMMAND_SET_CHARA;
    command.m_nKind = CMD_SUMMON_CHARA;
    command.m_vParam.resize(GetCommandRow(COMMAND_SET_CHARA, CMD_SUMMON_CHARA).nParams);
    command.NewShot();
    command.m_spShot->m_nSummonNo = (int16_t)index;
    return command;
}

// Records the changes of the common palette, as the stage editing state does.
struct ChangesHolder final : cPaletteRefHolder {
    explicit ChangesHolder(cCommonPaletteChanges& changes) : m_Changes(changes) {}
    void Renumber(const cPaletteRenumbering& change) override { m_Changes.Record(change); }
    void StageRenumbered() override {}
    cCommonPaletteChanges& m_Changes;
};

// A project of the common palette (characters c1 .. c5, c3 summoning c5), its options, whose
// default character summons c4, a stage and a stage palette file naming c3 and c4 and taking their
// names from them (the stage's character c3's flows too);
// the save renames c3 and c4 and erases c2, and is stopped once its journal is written, so that
// every file is still as it was and data\work\ holds what the save prepared (what the complete save
// makes of each file). An outside folder beside the project holds a copy of the stage palette file.
class CommonPaletteJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        MakeFolders("outside\\plt4\\x");
        MakeFolders("project\\data\\stg4\\x");
        MakeFolders("project\\data\\plt4\\x");
        MakeFolders("project\\data\\work\\x");
        SetCurrentDirectoryA("project");
        CreateReport("Report_Test.txt");
        UseEditorDocuments();
        Stage.SetDefault();
        CommonPalette.SetDefault();
        CommonPalette.m_vChara.resize(6);
        for (int i = 1; i < 6; ++i) {
            CommonPalette.m_vChara[i].m_strName = "c" + std::to_string(i);
            CommonPalette.m_vChara[i].m_nGraphic = (int16_t)i;
        }
        cEdFlow summon;
        summon.m_vCommand = { SummonOf(5) };
        CommonPalette.m_vChara[3].m_vFlow = { summon };
        PrjOption.SetDefault();
        cEdFlow flow;
        flow.m_vCommand = { SummonOf(4) };
        PrjOption.m_DefaultChara.m_vFlow = { flow };
        ASSERT_TRUE(CommonPalette.SaveToFile(PALETTE));
        ASSERT_TRUE(PrjOption.SaveToFile(OPTIONS));
        cEdStage a;
        a.SetDefault();
        a.Normalize();
        Link(a.m_vChara[a.CellIndex(2, 2)], 3);
        a.m_vChara[a.CellIndex(2, 2)].m_bbInherit[CHARA_INHERIT_FLOWS] = 1;
        ASSERT_TRUE(a.SaveToFile(STAGE_A));
        cEdStage p;
        p.SetDefault();
        p.Normalize();
        p.m_vPalChara.resize(3);
        Link(p.m_vPalChara[1], 4);
        ASSERT_TRUE(p.SavePalette(STAGE_P));
        ASSERT_TRUE(CopyFileA(STAGE_P, OUTSIDE_FILE, FALSE));
        for (const char* file : { PALETTE, OPTIONS, STAGE_A, STAGE_P }) m_Before[file] = ReadFileBytes(file);
        m_Outside = ReadFileBytes(OUTSIDE_FILE);

        CommonPalette.m_vChara[3].m_strName = "c3 renamed";
        CommonPalette.m_vChara[4].m_strName = "c4 renamed";
        ChangesHolder holder(m_Changes);
        SetPaletteRefHolder(&holder);
        ASSERT_TRUE(ErasePaletteEntries<cEdChara>(Stage, PALETTE_COMMON, 2, 1));
        SetPaletteRefHolder(nullptr);
        SetCommonPaletteSaveStop([](int step) { return step == 1; });
        SaveCommonPaletteWithFiles(m_Changes);
        SetCommonPaletteSaveStop(nullptr);
        ASSERT_TRUE(FileExists(JOURNAL));
        std::string journal = m_Journal = ReadFileText(JOURNAL);
        for (size_t start = journal.find('\n') + 1, end; (end = journal.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string line = journal.substr(start, end - start);
            size_t tab = line.find('\t');
            if (tab == std::string::npos || line.compare(0, tab, "renumber") == 0) continue;
            std::string target = line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1);
            m_Prepared[target] = line.substr(0, tab);
        }
        ASSERT_EQ(m_Prepared.size(), 4u) << journal;
        for (const auto& entry : m_Prepared) m_New[entry.first] = ReadFileBytes(entry.second.c_str());
    }
    void TearDown() override
    {
        SetBringInStop(nullptr);
        ClearCheckPalettes();
        SetCheckDatabase(nullptr);
        Stage.SetDefault();
        CommonPalette.SetDefault();
        PrjOption.SetDefault();
        SetCurrentDirectoryA("..");
    }
    // A journal of the second form naming the files given, each with the prepared file's size and sum.
    static void WriteJournal(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        std::string text = "Vornelda common palette save 2\n";
        for (const auto& entry : entries)
            text += entry.first + "\t" + entry.second + "\t" + Sum(ReadFileBytes(entry.first.c_str())) + "\n";
        ASSERT_TRUE(WriteFileText(JOURNAL, text + "end\n"));
    }
    // The journal as the save wrote it, with the prepared file of a target given other bytes.
    void Replace(const char* target, const std::vector<uint8_t>& bytes, bool recorded)
    {
        ASSERT_TRUE(WriteFileText(m_Prepared[target].c_str(), std::string(bytes.begin(), bytes.end())));
        if (recorded) WriteJournal(Entries());
    }
    std::vector<std::pair<std::string, std::string>> Entries()
    {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const char* target : { PALETTE, OPTIONS, STAGE_A, STAGE_P }) entries.push_back({ m_Prepared[target], target });
        return entries;
    }
    // Each project file as it was, or as the save made it; the stage palette file only when its
    // folder is there.
    void ExpectFiles(std::initializer_list<const char*> saved, bool withStagePalette = true)
    {
        for (const auto& file : m_Before) {
            if (!withStagePalette && file.first == STAGE_P) continue;
            bool isSaved = std::find_if(saved.begin(), saved.end(), [&](const char* s) { return file.first == s; }) != saved.end();
            EXPECT_TRUE(ReadFileBytes(file.first.c_str()) == (isSaved ? m_New[file.first] : file.second))
                << file.first << (isSaved ? " not saved" : " changed");
        }
        EXPECT_TRUE(ReadFileBytes(OUTSIDE_FILE) == m_Outside) << "a file outside the project changed";
    }
    // The common character the placed character of stage A, or the entry of the stage palette file,
    // names as the programs read the file: c3 is entry 2 and c4 entry 3 once the save is made.
    static int NamedEntry(const char* path)
    {
        cEdStage stage;
        if (path == std::string(STAGE_P)) return stage.LoadPalette(path, false) ? stage.m_vPalChara[1].m_nParentNo : -1;
        return stage.LoadFromFile(path) ? stage.m_vChara[stage.CellIndex(2, 2)].m_nParentNo : -1;
    }
    // The project as SetUp left it: every file as it was, the journal and what it prepared.
    void Reset()
    {
        RemoveTree("data\\work");
        MakeFolders("data\\work\\palette\\x");
        for (const auto& file : m_Before) ASSERT_TRUE(WriteBytes(file.first.c_str(), file.second));
        for (const auto& entry : m_Prepared) ASSERT_TRUE(WriteBytes(entry.second.c_str(), m_New[entry.first]));
        ASSERT_TRUE(WriteFileText(JOURNAL, m_Journal));
    }
    static bool WriteBytes(const char* path, const std::vector<uint8_t>& bytes)
    {
        return WriteFileText(path, std::string(bytes.begin(), bytes.end()));
    }
    static std::string Joined(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    TestFolder                                   m_Folder;
    cCommonPaletteChanges                        m_Changes;
    std::map<std::string, std::vector<uint8_t>> m_Before, m_New;
    std::map<std::string, std::string>          m_Prepared;     // by target
    std::string                                  m_Journal;
    std::vector<uint8_t>                         m_Outside;
};

} // namespace

// Every hand-made journal that names what a palette save does not write, or a prepared file that is
// not what it says, is refused whole: nothing is moved, the journal stays for the author, and the
// refusal names the file and why.
TEST_F(CommonPaletteJournal, AJournalThatCannotBeTrustedIsRefusedWithNothingMoved)
{
    struct Case {
        const char*           lpWhat;
        std::function<void()> make;
        const char*           lpNamed;      // what the refusal names; null: the journal's text is damaged
    };
    auto shortened = [this](const char* target) {
        std::vector<uint8_t> bytes = m_New[target];
        bytes.resize(bytes.size() / 2);
        return bytes;
    };
    auto withTarget = [this](const std::string& target) {
        MakeFolders("data\\work\\palette\\x");
        CopyFileA(m_Prepared[STAGE_A].c_str(), "data\\work\\palette\\9.new", FALSE);
        auto entries = Entries();
        entries.push_back({ "data\\work\\palette\\9.new", target });
        WriteJournal(entries);
    };
    std::vector<uint8_t> bitmap = { 'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0 };
    bitmap.resize(0x3A);
    const Case cases[] = {
        { "the journal's last line cut off", [] { WriteFileText(JOURNAL, ReadFileText(JOURNAL).substr(0, 40)); }, nullptr },
        { "the prepared palette cut short", [&] { Replace(PALETTE, shortened(PALETTE), false); }, "記録と中身が違います" },
        { "the prepared palette cut short, recorded so", [&] { Replace(PALETTE, shortened(PALETTE), true); },
          "data\\work\\palette\\0.new（data\\CommonPalette.cplt4 の新しいデータ） : 読み込めません（破損しています）" },
        { "a 0-byte prepared stage", [&] { Replace(STAGE_A, {}, true); }, "A.stg4_616 の新しいデータ） : 読み込めません" },
        { "a palette prepared for a stage", [&] { Replace(STAGE_A, m_New[PALETTE], true); }, "A.stg4_616 の新しいデータ） : 読み込めません" },
        { "a picture prepared for a stage palette", [&] { Replace(STAGE_P, bitmap, true); }, "P.plt4 の新しいデータ） : 読み込めません" },
        { "a stage prepared for the options", [&] { Replace(OPTIONS, m_New[STAGE_A], true); }, "PrjOption.dat の新しいデータ） : 読み込めません" },
        { "a target twice", [&] { withTarget(STAGE_A); }, "data\\stg4\\A.stg4_616 : 2度指定されています" },
        { "the world map", [&] { withTarget("data\\WorldMap.dat"); }, "data\\WorldMap.dat : コモンパレットの保存が書き換えるファイルではありません" },
        { "a stage prepared for the system settings", [&] { withTarget("data\\System.dat"); }, "System.dat の新しいデータ） : 読み込めません" },
        { "a picture", [&] { withTarget("bmp\\chara.bmp"); }, "bmp\\chara.bmp : コモンパレットの保存が書き換えるファイルではありません" },
        { "a stage of another folder", [&] { withTarget("data\\stg4\\old_ver\\B.stg4_616"); }, "B.stg4_616 : コモンパレットの保存が書き換える" },
        { "a path out of the project", [&] { withTarget("data\\..\\..\\outside\\plt4\\P.plt4"); }, "P.plt4 : コモンパレットの保存が書き換える" },
        { "a device name", [&] { withTarget("data\\stg4\\CON.stg4_616"); }, "CON.stg4_616 : コモンパレットの保存が書き換える" },
        { "a prepared file outside its folder", [&] {
              auto entries = Entries();
              entries[2].first = "data\\stg4\\A.stg4_616";
              WriteJournal(entries);
          }, "A.stg4_616 の新しいデータ） : 保存途中のデータの置き場所ではありません" },
        { "a folder that is not there", [&] { RemoveTree("data\\plt4"); }, "data\\plt4\\P.plt4 : フォルダーがありません" },
        { "a renumbering and a lowered list at once", [&] {
              withTarget("data\\database\\Sound.dat");
              std::string text = ReadFileText(JOURNAL);
              WriteFileText(JOURNAL, text.insert(text.rfind("end\n"), "database\t8\t1\n"));
          }, nullptr },
        { "a renumbering shorter than the palette it maps", [&] {
              std::string text = ReadFileText(JOURNAL);
              size_t line = text.find("renumber\t"), end = text.find('\n', line);
              ASSERT_NE(line, std::string::npos) << text;
              WriteFileText(JOURNAL, text.erase(text.rfind(',', end), end - text.rfind(',', end)));
          }, nullptr },
        { "a link out of the project", [&] {
              RemoveTree("data\\plt4");
              ASSERT_TRUE(MakeFolderLink("data\\plt4", "..\\outside\\plt4"));
          }, "data\\plt4\\P.plt4 : リンクを通ってプロジェクトのフォルダーの外を指しています" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpWhat);
        std::string journal = ReadFileText(JOURNAL);
        std::map<std::string, std::vector<uint8_t>> prepared;
        for (const auto& entry : m_Prepared) prepared[entry.first] = ReadFileBytes(entry.second.c_str());
        c.make();
        DWORD folder = GetFileAttributesA("data\\plt4");
        bool folderGone = folder == INVALID_FILE_ATTRIBUTES || (folder & FILE_ATTRIBUTE_REPARSE_POINT);
        std::string madeJournal = ReadFileText(JOURNAL);
        CommonPaletteFinish finish = FinishCommonPaletteSave();
        EXPECT_TRUE(finish.Unfinished());
        EXPECT_TRUE(finish.vDone.empty());
        if (c.lpNamed) EXPECT_NE(Joined(finish.vRefused).find(c.lpNamed), std::string::npos) << Joined(finish.vRefused);
        else EXPECT_TRUE(finish.bDamaged);
        EXPECT_EQ(CommonPaletteFinishText(finish), "");        // the author is asked, not told it is done
        EXPECT_EQ(ReadFileText(JOURNAL), madeJournal);
        ExpectFiles({}, !folderGone);
        // The case undone for the next.
        if (folderGone) {
            if (!RemoveFolderLink("data\\plt4")) RemoveTree("data\\plt4");
            MakeFolders("data\\plt4\\x");
            ASSERT_TRUE(WriteFileText(STAGE_P, std::string(m_Before[STAGE_P].begin(), m_Before[STAGE_P].end())));
        }
        DeleteFileA("data\\work\\palette\\9.new");
        for (const auto& entry : prepared)
            ASSERT_TRUE(WriteFileText(m_Prepared[entry.first].c_str(), std::string(entry.second.begin(), entry.second.end())));
        ASSERT_TRUE(WriteFileText(JOURNAL, journal));
    }
    CommonPaletteFinish finish = FinishCommonPaletteSave();
    EXPECT_FALSE(finish.Unfinished()) << Joined(finish.vRefused);
    ExpectFiles({ PALETTE, OPTIONS, STAGE_A, STAGE_P });
}

// A prepared file that is gone was put in place when its target holds what the journal recorded;
// otherwise it is named as not following the palette, and the rest is finished.
TEST_F(CommonPaletteJournal, AMissingPreparedFileIsKnownAsMovedOrNamedAsLost)
{
    // Stage A put in place before the save was cut short.
    ASSERT_TRUE(MoveFileExA(m_Prepared[STAGE_A].c_str(), STAGE_A, MOVEFILE_REPLACE_EXISTING));
    // The stage palette file's prepared copy removed by something else.
    ASSERT_TRUE(DeleteFileA(m_Prepared[STAGE_P].c_str()));
    EXPECT_EQ(NamedEntry(STAGE_P), 4);
    CommonPaletteFinish finish = FinishCommonPaletteSave();
    EXPECT_FALSE(finish.Unfinished());
    EXPECT_EQ(finish.vInPlace, std::vector<std::string>{ STAGE_A });
    EXPECT_EQ(finish.vLost, std::vector<std::string>{ STAGE_P });
    EXPECT_EQ(finish.vRenumbered, std::vector<std::string>{ STAGE_P });
    EXPECT_EQ(NamedEntry(STAGE_P), 3);              // c4, renumbered from the file's own content
    EXPECT_EQ(NumberingOf(STAGE_P), FileNumbering::FOLLOWS);
    std::string text = CommonPaletteFinishText(finish);
    EXPECT_NE(text.find("次のファイルは、保存途中のデータがなくなっていたので、ファイルの中身から新しいデータの並びに書き換えました：\n"
                        "data\\plt4\\P.plt4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("どのステージもコモンパレットと同じデータを指しています"), std::string::npos) << text;
    EXPECT_FALSE(FileExists(JOURNAL));
}

// A journal of the first form recorded nothing by which a file already put in place is known: a
// file whose prepared file is gone (or a folder) is named as one whose numbering the journal cannot
// tell, never as done, and stays named; with every prepared file gone the box says nothing is known.
TEST_F(CommonPaletteJournal, AJournalOfTheFirstFormCannotTellAFileWhosePreparedFileIsGone)
{
    std::string text = "Vornelda common palette save 1\n";
    for (const auto& entry : Entries()) text += entry.first + "\t" + entry.second + "\n";
    ASSERT_TRUE(WriteFileText(JOURNAL, text + "end\n"));
    ASSERT_TRUE(DeleteFileA(m_Prepared[STAGE_A].c_str()));
    ASSERT_TRUE(CreateDirectoryA(m_Prepared[STAGE_A].c_str(), nullptr));
    ASSERT_TRUE(DeleteFileA(m_Prepared[STAGE_P].c_str()));
    EXPECT_EQ(CheckCommonPaletteSave().vInPlace, std::vector<std::string>{});
    CommonPaletteFinish finish = FinishCommonPaletteSave();
    EXPECT_EQ(finish.vUnknown, (std::vector<std::string>{ STAGE_A, STAGE_P }));
    std::string told = CommonPaletteFinishText(finish);
    EXPECT_NE(told.find("その記録からは、新しいデータの並びになったかどうか分かりません！\ndata\\stg4\\A.stg4_616\ndata\\plt4\\P.plt4\n"),
              std::string::npos) << told;
    EXPECT_EQ(told.find("どのステージもコモンパレットと同じデータを指しています"), std::string::npos) << told;
    EXPECT_EQ(NumberingOf(STAGE_A), FileNumbering::UNKNOWN);
    EXPECT_EQ(NumberingOf(".\\" + std::string(STAGE_P)), FileNumbering::UNKNOWN);
    EXPECT_EQ(NumberingOf("data\\stg4\\Other.stg4_616"), FileNumbering::FOLLOWS);
    ForgetOtherNumbering(STAGE_A);                  // the author looked at it
    EXPECT_EQ(NumberingOf(STAGE_A), FileNumbering::FOLLOWS);
    EXPECT_EQ(NumberingOf(STAGE_P), FileNumbering::UNKNOWN);

    // Every prepared file gone: nothing is known to be done.
    ASSERT_TRUE(WriteFileText(JOURNAL, text + "end\n"));
    FinishCommonPaletteSave();
    EXPECT_EQ(CommonPaletteFinishText(FinishCommonPaletteSave()), "");
    ASSERT_TRUE(WriteFileText(JOURNAL, text + "end\n"));
    finish = FinishCommonPaletteSave();
    EXPECT_EQ(CommonPaletteFinishText(finish).find("前回のコモンパレットの保存が途中で終わっていましたが、その記録からは、何が済んだか分かりません。"), 0u)
        << CommonPaletteFinishText(finish);
}

// A journal passed around is read in time that grows with its length: one naming more files than a
// save of this project writes, or a path with a NUL byte, is a damaged journal and moves nothing.
TEST_F(CommonPaletteJournal, AJournalLongerThanASaveOfTheProjectWritesOrWithANulIsDamaged)
{
    std::string journal = ReadFileText(JOURNAL);
    std::string entry = journal.substr(journal.find('\n') + 1);
    entry = entry.substr(0, entry.find('\n') + 1);
    std::string longer = journal, withNul = journal;
    for (int i = 0; i < 100; ++i) longer.insert(journal.find('\n') + 1, entry);
    withNul.insert(withNul.find("A.stg4_616") + 1, std::string(1, '\0'));
    for (const std::string& made : { longer, withNul }) {
        ASSERT_TRUE(WriteFileText(JOURNAL, made));
        CommonPaletteFinish finish = FinishCommonPaletteSave();
        EXPECT_TRUE(finish.bDamaged);
        ExpectFiles({});
    }
}

// A journal of the first form, which recorded no sizes, is finished as it was.
TEST_F(CommonPaletteJournal, AJournalOfTheFirstFormIsFinished)
{
    std::string text = "Vornelda common palette save 1\n";
    for (const auto& entry : Entries()) text += entry.first + "\t" + entry.second + "\n";
    ASSERT_TRUE(WriteFileText(JOURNAL, text + "end\n"));
    CommonPaletteFinish finish = FinishCommonPaletteSave();
    EXPECT_FALSE(finish.Unfinished());
    EXPECT_EQ(finish.vDone.size(), 4u);
    ExpectFiles({ PALETTE, OPTIONS, STAGE_A, STAGE_P });
}

// A file another program holds open without letting it be replaced (as backup and virus scanners
// do) stays pending: it is held from the editor, the other files are put in place, and once it is
// let go the next try finishes.
TEST_F(CommonPaletteJournal, AStageThatCannotBeReplacedStaysPendingAndHeld)
{
    HANDLE h = HoldOpen(STAGE_A);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CommonPaletteFinish finish = FinishCommonPaletteSave();
    EXPECT_TRUE(finish.Unfinished());
    EXPECT_EQ(finish.vLeft, std::vector<std::string>{ STAGE_A });
    ExpectFiles({ PALETTE, OPTIONS, STAGE_P });
    EXPECT_EQ(CommonPaletteFinishText(finish), "");
    EXPECT_TRUE(FileExists(JOURNAL));
    EXPECT_EQ(PaletteSaveHoldOn(STAGE_A), PaletteSaveHold::PENDING);
    EXPECT_EQ(PaletteSaveHoldOn(".\\" + std::string(STAGE_P)), PaletteSaveHold::IN_SAVE);
    EXPECT_EQ(PaletteSaveHoldOn("data\\stg4\\Other.stg4_616"), PaletteSaveHold::NONE);
    CloseHandle(h);
    finish = FinishCommonPaletteSave();
    EXPECT_FALSE(finish.Unfinished());
    ExpectFiles({ PALETTE, OPTIONS, STAGE_A, STAGE_P });
    EXPECT_EQ(PaletteSaveHoldOn(STAGE_A), PaletteSaveHold::NONE);
}

// When the common palette itself cannot be put in place, no file that follows its numbering is, and
// every stage file is held until it is.
TEST_F(CommonPaletteJournal, APaletteThatCannotBeReplacedMovesNothing)
{
    HANDLE h = HoldOpen(PALETTE);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CommonPaletteFinish finish = FinishCommonPaletteSave();
    EXPECT_EQ(finish.vLeft.size(), 4u);
    EXPECT_TRUE(finish.vDone.empty());
    ExpectFiles({});
    EXPECT_EQ(PaletteSaveHoldOn("data\\stg4\\Other.stg4_616"), PaletteSaveHold::FOLLOWS_PALETTE);
    EXPECT_EQ(PaletteSaveHoldOn("data\\System.dat"), PaletteSaveHold::NONE);
    CloseHandle(h);
    EXPECT_FALSE(FinishCommonPaletteSave().Unfinished());
    ExpectFiles({ PALETTE, OPTIONS, STAGE_A, STAGE_P });
}

// An unfinished save set aside is kept under names of its own, named, and no longer finished or
// held; the author learns which files are in which numbering.
TEST_F(CommonPaletteJournal, AnUnfinishedSaveSetAsideIsKeptAndSaysWhichFilesFollow)
{
    HANDLE h = HoldOpen(STAGE_A);
    ASSERT_TRUE(FinishCommonPaletteSave().Unfinished());
    std::vector<uint8_t> preparedA = ReadFileBytes(m_Prepared[STAGE_A].c_str());
    std::string journal = ReadFileText(JOURNAL);
    CommonPaletteSetAside aside = SetAsideCommonPaletteSave();
    ASSERT_TRUE(aside.bDone);
    EXPECT_TRUE(aside.bKnown && aside.bPaletteNew);
    EXPECT_TRUE(aside.LeavesOthers());              // a warning: a stage does not follow the palette yet
    EXPECT_EQ(aside.vOld, std::vector<std::string>{ STAGE_A });
    EXPECT_EQ(aside.vNew.size(), 3u);
    EXPECT_EQ(ReadFileText(aside.strJournal.c_str()), journal);
    std::string name = m_Prepared[STAGE_A].substr(m_Prepared[STAGE_A].rfind('\\'));
    EXPECT_TRUE(ReadFileBytes((aside.strFolder + name).c_str()) == preparedA);
    std::string text = CommonPaletteSetAsideText(aside);
    for (const std::string& named : { aside.strJournal, aside.strFolder,
                                       std::string("次のファイルは、保存する前のデータの並びのままで、まだ書き換えられません！\ndata\\stg4\\A.stg4_616\n"),
                                       std::string("開くときやプロジェクトのチェック（projcheck --rewrite）で、新しいデータの並びに書き換えます。") })
        EXPECT_NE(text.find(named), std::string::npos) << named << "\n" << text;
    EXPECT_FALSE(FileExists(JOURNAL));
    EXPECT_FALSE(FinishCommonPaletteSave().bFound);
    EXPECT_EQ(PaletteSaveHoldOn(STAGE_A), PaletteSaveHold::NONE);
    ExpectFiles({ PALETTE, OPTIONS, STAGE_P });

    // The stage is remembered in its numbering: no palette save is made over it while it cannot be
    // renumbered, and it is renumbered from its own content once it can be.
    EXPECT_EQ(NumberingOf(STAGE_A), FileNumbering::OLD);
    EXPECT_EQ(NamedEntry(STAGE_A), 3);
    CommonPaletteSave refused = SaveCommonPaletteWithFiles(cCommonPaletteChanges());
    EXPECT_FALSE(refused.bSaved);
    EXPECT_EQ(refused.stillOld.vLeft.size(), 1u);
    CloseHandle(h);
    NumberingBroughtIn brought = BringInOldNumbering(STAGE_A);
    EXPECT_EQ(brought.vDone, std::vector<std::string>{ STAGE_A });
    EXPECT_EQ(NamedEntry(STAGE_A), 2);              // c3, as the complete save made it
    EXPECT_EQ(NumberingOf(STAGE_A), FileNumbering::FOLLOWS);
    EXPECT_FALSE(FileExists(OtherNumberingPath()));
    EXPECT_TRUE(ReadFileBytes((aside.strFolder + name).c_str()) == preparedA);

    // A damaged journal: which file is in which numbering is not known, and every stage file is
    // named as one that may name other entries until the author has looked at them.
    ASSERT_TRUE(WriteFileText(JOURNAL, "not a journal"));
    CommonPaletteSetAside damaged = SetAsideCommonPaletteSave();
    ASSERT_TRUE(damaged.bDone);
    EXPECT_NE(damaged.strJournal, aside.strJournal);
    EXPECT_NE(CommonPaletteSetAsideText(damaged).find("どのファイルが新しいデータの並びで保存されたかは分かりません"), std::string::npos);
    FinishCommonPaletteSave();
    EXPECT_EQ(NumberingOf(STAGE_A), FileNumbering::UNKNOWN);
    EXPECT_EQ(NumberingOf(STAGE_P), FileNumbering::UNKNOWN);
    EXPECT_TRUE(ReadOtherNumbering().bAnyStage);
    ForgetOtherNumbering("", true);
    EXPECT_EQ(NumberingOf(STAGE_A), FileNumbering::FOLLOWS);
}

// A stage the author copies or renames outside the editor while a save set aside has left it in the
// numbering before holds the recorded bytes under another name: it is named as old too, read as its
// bring-in will write it, and brought in with the others.
TEST_F(CommonPaletteJournal, AnOldStageCopiedOrRenamedOutsideTheEditorIsNamedAsOld)
{
    HANDLE h = HoldOpen(STAGE_A);
    ASSERT_TRUE(FinishCommonPaletteSave().Unfinished());
    ASSERT_TRUE(SetAsideCommonPaletteSave().bDone);
    CloseHandle(h);
    const char* copy = "data\\stg4\\Copy.stg4_616";
    const char* renamed = "data\\stg4\\Renamed.stg4_616";
    ASSERT_TRUE(CopyFileA(STAGE_A, copy, FALSE));
    ASSERT_TRUE(MoveFileA(STAGE_A, renamed));
    for (const char* file : { copy, renamed }) {
        EXPECT_EQ(NumberingOf(file), FileNumbering::OLD) << file;
        cEdStage stage;
        FileLoad status = FileLoad::MISSING;
        ASSERT_TRUE(cOtherNumberingReader().ReadStageFile(stage, file, status)) << file;
        EXPECT_EQ(stage.m_vChara[stage.CellIndex(2, 2)].m_nParentNo, 2) << file;    // c3, as it will be
    }
    EXPECT_EQ(ReadOtherNumbering().vOld.size(), 2u);
    EXPECT_EQ(BringInOldNumbering().vDone.size(), 2u);
    for (const char* file : { copy, renamed }) EXPECT_EQ(NamedEntry(file), 2) << file;
    EXPECT_TRUE(ReadFileBytes(copy) == ReadFileBytes(renamed));
    EXPECT_FALSE(FileExists(OtherNumberingPath()));
}

// The record of a stage a save set aside left behind checks itself: one changed digit of the size or
// checksum it knows the stage by (which would pass the stage for one written since, and drop it) is
// named as damage, and the stage is neither renumbered nor forgotten; a record of the second form is
// still read.
TEST_F(CommonPaletteJournal, ADamagedNumberOfTheRecordIsNamedAndEarlierFormsAreRead)
{
    HANDLE h = HoldOpen(STAGE_A);
    ASSERT_TRUE(FinishCommonPaletteSave().Unfinished());
    ASSERT_TRUE(SetAsideCommonPaletteSave().bDone);
    CloseHandle(h);
    const std::string record = ReadFileText(OtherNumberingPath());
    std::vector<uint8_t> stage = ReadFileBytes(STAGE_A);
    size_t old = record.find(std::string("old\t") + STAGE_A + "\t");
    ASSERT_NE(old, std::string::npos) << record;
    size_t size = record.find('\t', old + 4) + 1, sum = record.find('\t', size) + 1, end = record.find('\n', sum);
    const std::string sizeText = record.substr(size, sum - 1 - size), sumText = record.substr(sum, end - sum);
    char flipped = sumText[5] == '0' ? '1' : '0';
    const struct { const char* what; std::string size, sum; } damages[] = {
        { "a size one larger", std::to_string(std::stoull(sizeText) + 1), sumText },
        { "a checksum with one bit changed", sizeText, sumText.substr(0, 5) + flipped + sumText.substr(6) },
        { "a checksum cut short", sizeText, sumText.substr(0, 15) },
        { "a size past 64 bits", "18446744073709551616", sumText },
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string damaged = record.substr(0, size) + damage.size + "\t" + damage.sum + record.substr(end);
        ASSERT_TRUE(WriteFileText(OtherNumberingPath(), damaged));
        EXPECT_TRUE(ReadOtherNumbering().bDamaged);
        EXPECT_EQ(NumberingOf(STAGE_A), FileNumbering::UNKNOWN);
        EXPECT_TRUE(BringInOldNumbering().vDone.empty());
        EXPECT_TRUE(ReadFileBytes(STAGE_A) == stage);
    }
    // The second form: the same lines, ended by the end word alone.
    std::string second = "Vornelda files in another numbering 2" + record.substr(record.find('\n'), record.rfind("end\t") - record.find('\n')) +
                         "end\n";
    ASSERT_TRUE(WriteFileText(OtherNumberingPath(), second));
    EXPECT_FALSE(ReadOtherNumbering().bDamaged);
    EXPECT_EQ(NumberingOf(STAGE_A), FileNumbering::OLD);
    EXPECT_EQ(BringInOldNumbering(STAGE_A).vDone, std::vector<std::string>{ STAGE_A });
    EXPECT_EQ(NamedEntry(STAGE_A), 2);              // c3, as the complete save made it
}

// A save set aside once the stage is let go renumbers it at once.
TEST_F(CommonPaletteJournal, AFileASaveSetAsideCanWriteIsRenumberedAsItIsSetAside)
{
    HANDLE h = HoldOpen(STAGE_A);
    ASSERT_TRUE(FinishCommonPaletteSave().Unfinished());
    CloseHandle(h);
    CommonPaletteSetAside aside = SetAsideCommonPaletteSave();
    ASSERT_TRUE(aside.bDone);
    EXPECT_FALSE(aside.LeavesOthers());             // a notice: every file follows the palette
    EXPECT_EQ(aside.vRenumbered, std::vector<std::string>{ STAGE_A });
    EXPECT_EQ(NamedEntry(STAGE_A), 2);
    EXPECT_FALSE(FileExists(OtherNumberingPath()));
    EXPECT_NE(CommonPaletteSetAsideText(aside).find("ファイルの中身から新しいデータの並びに書き換えました：\ndata\\stg4\\A.stg4_616\n"),
              std::string::npos) << CommonPaletteSetAsideText(aside);
}

// A save cut short before its journal did not take place: its files are removed and the author is
// told that the project is as it was.
TEST_F(CommonPaletteJournal, ASaveCutShortBeforeItsJournalIsToldAsNotMade)
{
    ASSERT_TRUE(DeleteFileA(JOURNAL));
    CommonPaletteFinish check = CheckCommonPaletteSave();
    EXPECT_EQ(check.vOrphans.size(), 4u);
    CommonPaletteFinish finish = FinishCommonPaletteSave();
    EXPECT_TRUE(finish.bUndone);
    EXPECT_EQ(CommonPaletteFinishText(finish),
              "前回の保存は、ファイルを書き換える前に中断されたので、行われませんでした。\n"
              "プロジェクトは、その保存をする前のままです。");
    EXPECT_FALSE(FolderExists("data\\work\\palette"));
    ExpectFiles({});
    EXPECT_FALSE(FinishCommonPaletteSave().bUndone);
}

// Declined changes of the common palette never reach PrjOption.dat: a default record that named an
// erased entry is written as the file holds it while the palette on disk still has the entry; one
// the author edited since is written in the palette's numbering.
TEST_F(CommonPaletteJournal, TheDefaultsKeepAnEntryThePaletteOnDiskStillHas)
{
    ASSERT_TRUE(DeleteFileA(JOURNAL));
    FinishCommonPaletteSave();
    m_Changes.Clear();
    ASSERT_TRUE(CommonPalette.LoadFromFile(PALETTE));
    cEdFlow flow;
    flow.m_vCommand = { SummonOf(4) };
    PrjOption.m_DefaultChara.m_vFlow = { flow };
    ASSERT_TRUE(SaveProjectOptions(m_Changes));
    ChangesHolder holder(m_Changes);
    SetPaletteRefHolder(&holder);
    ASSERT_TRUE(ErasePaletteEntries<cEdChara>(Stage, PALETTE_COMMON, 4, 1));
    SetPaletteRefHolder(nullptr);
    ASSERT_EQ(PrjOption.m_DefaultChara.m_vFlow[0].m_vCommand[0].m_spShot->m_nSummonNo, 1);   // in memory, as the question said
    auto storedSummon = [] {
        cPrjOption stored;
        EXPECT_TRUE(stored.LoadFromFile(OPTIONS));
        return stored.m_DefaultChara.m_vFlow.At(0).m_vCommand.At(0).m_spShot->m_nSummonNo;
    };
    ASSERT_TRUE(SaveProjectOptions(m_Changes));
    EXPECT_EQ(storedSummon(), 4);
    PrjOption.m_DefaultChara.m_strName = "edited";
    ASSERT_TRUE(SaveProjectOptions(m_Changes));
    EXPECT_EQ(storedSummon(), 1);
}

// The roads by which a file a save left behind could be mapped twice, or not at all: a bring-in
// killed after any file (at the editor's start or in projcheck --rewrite), the project options
// written by the editor before the next start, a setting aside whose move fails (a later finish
// then puts in place a file the record calls old), a record of the first form, a bring-in at the
// editor's start before it has read the palette. Each ends, after the next start (run twice), with
// every file as the complete save made it: as A and P take names the save changed from their
// parents (and A the flows of c3, which summon c5), a file brought in from its own content takes
// them again from the saved palette too, whatever palette the editor holds.
TEST_F(CommonPaletteJournal, EveryRoadEndsWithEveryFileAsTheCompleteSaveMadeIt)
{
    // Set aside while the options and both stage files are held: all three are left old.
    auto leaveOld = [this](std::vector<const char*> files) {
        std::vector<HANDLE> held;
        for (const char* file : files) held.push_back(HoldOpen(file));
        ASSERT_TRUE(FinishCommonPaletteSave().Unfinished());
        ASSERT_TRUE(SetAsideCommonPaletteSave().bDone);
        for (HANDLE h : held) CloseHandle(h);
        ASSERT_EQ(ReadOtherNumbering().vOld.size(), files.size());
    };
    struct Road {
        std::string           what;
        std::function<void()> go;
    };
    std::vector<Road> roads;
    for (int k = 1; k <= 3; ++k)
        roads.push_back({ "a bring-in killed after " + std::to_string(k) + " of 3 files", [=] {
            leaveOld({ OPTIONS, STAGE_A, STAGE_P });
            SetBringInStop([k](int file) { return file + 1 == k; });
            EXPECT_EQ((int)BringInOldNumbering().vDone.size(), k);
            SetBringInStop(nullptr);
        } });
    roads.push_back({ "the options written by the editor before the next start", [=] {
        leaveOld({ OPTIONS, STAGE_A, STAGE_P });
        ASSERT_TRUE(WriteBytes(OPTIONS, m_New[OPTIONS]));         // from memory, in the new numbering
    } });
    roads.push_back({ "a setting aside whose move fails", [=] {
        HANDLE stage = HoldOpen(STAGE_A);
        ASSERT_TRUE(FinishCommonPaletteSave().Unfinished());
        HANDLE inFolder = HoldOpen(m_Prepared[STAGE_A]), journal = HoldOpen(JOURNAL);
        CommonPaletteSetAside aside = SetAsideCommonPaletteSave();
        for (HANDLE h : { stage, inFolder, journal }) CloseHandle(h);
        EXPECT_FALSE(aside.bDone);
        EXPECT_NE(CommonPaletteSetAsideText(aside).find("を移せません"), std::string::npos) << CommonPaletteSetAsideText(aside);
        EXPECT_EQ(NumberingOf(STAGE_A), FileNumbering::OLD);
        EXPECT_TRUE(BringInOldNumbering().vDone.empty());        // not while the save may still put it in place
    } });
    roads.push_back({ "a record of the first form", [=] {
        leaveOld({ STAGE_A });
        std::string record = ReadFileText(OtherNumberingPath());
        size_t at = record.find("old\tdata\\stg4\\A.stg4_616\t");
        ASSERT_NE(at, std::string::npos) << record;
        record.erase(at + strlen("old\tdata\\stg4\\A.stg4_616"), record.find('\n', at) - at - strlen("old\tdata\\stg4\\A.stg4_616"));
        record.replace(record.find(" 3\n"), 3, " 1\n");
        record.replace(record.rfind("end\t"), std::string::npos, "end\n");
        ASSERT_TRUE(WriteFileText(OtherNumberingPath(), record));
        EXPECT_EQ(NumberingOf(STAGE_A), FileNumbering::OLD);
    } });
    roads.push_back({ "a bring-in at the editor's start, before it has read the palette", [=] {
        leaveOld({ STAGE_A });
        CommonPalette.SetDefault();
    } });
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        Reset();
        road.go();
        for (int start = 0; start < 2; ++start) {
            CommonPaletteFinish finish = FinishCommonPaletteSave();
            EXPECT_FALSE(finish.Unfinished() || finish.LeavesOthers()) << Joined(finish.vLeft);
            EXPECT_TRUE(BringInOldNumbering().vLeft.empty());
        }
        ExpectFiles({ PALETTE, OPTIONS, STAGE_A, STAGE_P });
        for (const char* file : { OPTIONS, STAGE_A, STAGE_P }) EXPECT_EQ(NumberingOf(file), FileNumbering::FOLLOWS) << file;
        EXPECT_FALSE(FileExists(OtherNumberingPath()));
        EXPECT_FALSE(FileExists(JOURNAL));
    }
}

// A journal that cannot put its files in place without making the mix it exists to prevent puts
// none: one whose palette is neither prepared nor on disk is set aside whole, and says so; one
// whose renumbering or lowered lists cannot be those of a save of this project (made by hand) is
// damaged, and once set aside every stage is named. Either way every file is as before the save.
TEST_F(CommonPaletteJournal, AJournalThatCannotBeFinishedTrulyPutsNothingInPlace)
{
    auto journalWith = [this](const std::string& from, const std::string& to) {
        std::string journal = m_Journal;
        size_t at = journal.find(from);
        ASSERT_NE(at, std::string::npos) << journal;
        ASSERT_TRUE(WriteFileText(JOURNAL, journal.replace(at, from.size(), to)));
    };
    struct Case {
        const char*           lpWhat;
        std::function<void()> make;
        bool                  bDamaged;
    };
    const Case cases[] = {
        { "the prepared palette lost", [&] { ASSERT_TRUE(DeleteFileA(m_Prepared[PALETTE].c_str())); }, false },
        { "a folder in place of the prepared palette", [&] {
              ASSERT_TRUE(DeleteFileA(m_Prepared[PALETTE].c_str()));
              ASSERT_TRUE(CreateDirectoryA(m_Prepared[PALETTE].c_str(), nullptr));
          }, false },
        { "a renumbering onto entries 40 and 32767 of 5", [&] { journalWith("renumber\t1\t0,1,-1,2,3,4\n", "renumber\t1\t0,40,-1,32767,3,4\n"); }, true },
        { "two entries onto one", [&] { journalWith("renumber\t1\t0,1,-1,2,3,4\n", "renumber\t1\t0,1,-1,1,3,4\n"); }, true },
        { "a list lowered that no database file of the save holds", [&] { journalWith("end\n", "database\t9\t1\nend\n"); }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpWhat);
        Reset();
        c.make();
        CommonPaletteFinish finish = FinishCommonPaletteSave();
        ExpectFiles({});
        EXPECT_EQ(finish.bDamaged, c.bDamaged);
        EXPECT_TRUE(finish.vDone.empty());
        if (c.bDamaged) {
            EXPECT_TRUE(FileExists(JOURNAL));
            EXPECT_TRUE(SetAsideCommonPaletteSave().bDone);
            EXPECT_EQ(NumberingOf(STAGE_A), FileNumbering::UNKNOWN);
            EXPECT_EQ(NumberingOf(STAGE_P), FileNumbering::UNKNOWN);
            continue;
        }
        EXPECT_TRUE(finish.bPaletteLost && finish.aside.bDone && !finish.Unfinished());
        EXPECT_TRUE(finish.LeavesOthers());             // a warning: the save was not made
        std::string text = CommonPaletteFinishText(finish);
        EXPECT_EQ(text.find("前回のコモンパレットの保存が途中で終わっていましたが、保存したコモンパレットのデータがなくなっていて、"
                            "data\\CommonPalette.cplt4 は保存する前のままなので、続きを行えません！"), 0u) << text;
        EXPECT_NE(text.find(finish.aside.strJournal), std::string::npos) << text;
        EXPECT_FALSE(FileExists(JOURNAL));
        for (const char* file : { OPTIONS, STAGE_A, STAGE_P }) EXPECT_EQ(NumberingOf(file), FileNumbering::FOLLOWS) << file;
    }
}
