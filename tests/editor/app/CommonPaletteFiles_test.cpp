// The stages that are not open, when the structure of the common palette changes (entries
// inserted, deleted, moved, their number changed) on a copy of the sample project: once the common
// palette is saved, every stage file's cells and palette entries mean what they meant, and so do
// the project's default records; a stage that cannot be read or written stops the save before
// anything is written; no stage is written in a numbering the palette on disk does not have,
// whatever the author answers and in whatever order files are saved between changes; erasing
// entries that other stages name is asked first; a save killed at any point is finished by the
// next start.
#include "tests/editor/app/EditorTest.h"
#include "core/Path.h"
#include "core/Report.h"
#include "editor/app/DataMoveDlg.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/EditorWindows.h"
#include "editor/app/MainWnd.h"
#include "model/CommandTable.h"
#include "model/CommonPaletteChanges.h"
#include "model/CommonPaletteJournal.h"
#include "model/CommonPaletteSave.h"
#include "model/OtherNumbering.h"
#include "model/EditorGlobals.h"
#include "model/ProjectGlobals.h"
#include "tests/support/RecordBytes.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace {

const char STAGE1[] = "data\\stg4\\Stage1.stg4_616";
const char STAGE2[] = "data\\stg4\\Stage2.stg4_616";
const char STAGE3[] = "data\\stg4\\Stage3.stg4_616";
const char STAGE4[] = "data\\stg4\\Stage4.stg4_616";
const char PALETTE_FILE[] = "data\\CommonPalette.cplt4";
const char OPTIONS_FILE[] = "data\\PrjOption.dat";

uint64_t Hash(const std::vector<uint8_t>& bytes, uint64_t hash = 1469598103934665603ull)
{
    for (uint8_t b : bytes) hash = (hash ^ b) * 1099511628211ull;
    return hash;
}

template<class T> const cVector<T>& ListOf(const cPaletteLists& lists);
template<> const cVector<cEdBlock>& ListOf<cEdBlock>(const cPaletteLists& lists) { return *lists.lpBlocks; }
template<> const cVector<cEdChara>& ListOf<cEdChara>(const cPaletteLists& lists) { return *lists.lpCharas; }
template<> const cVector<cEdItem>& ListOf<cEdItem>(const cPaletteLists& lists)   { return *lists.lpItems; }

// What a record means, compared as the editor's sequences compare stages: its own values with
// every palette reference (a parent, an item given, a summon) replaced by what the entry it names
// means, two references deep, so that a renumbering changes nothing. A record that leads to a
// common character about to be erased is noted: it loses that reference, and is not compared.
class cMeaning final : public cPaletteRefMap {
public:
    cMeaning(const cPaletteLists& stage, int depth, const std::set<int>& erased, bool& touched)
        : m_Stage(stage), m_nDepth(depth), m_Erased(erased), m_bTouched(touched) {}

    template<class T>
    static uint64_t Of(const T& record, const cPaletteLists& stage, const std::set<int>& erased, bool& touched,
                       int depth = 0)
    {
        cMeaning named(stage, depth, erased, touched);
        T copy = record;
        copy.MapPaletteRefs(named);
        uint64_t hash = Hash(WriteRecordBytes(copy));
        for (uint64_t entry : named.m_vNamed) hash = (hash ^ entry) * 1099511628211ull;
        return hash;
    }
    int MapRef(int nKind, int nPalette, int nIndex) const override
    {
        if (nKind == ENTRY_CHARA && nPalette == PALETTE_COMMON && m_Erased.count(nIndex)) m_bTouched = true;
        if (m_nDepth < 2) m_vNamed.push_back(EntryMeaning(nKind, nPalette, nIndex));
        return 0;
    }

private:
    uint64_t EntryMeaning(int nKind, int nPalette, int nIndex) const
    {
        const cPaletteLists common = CommonPalette.Lists();
        const cPaletteLists& lists = nPalette == PALETTE_COMMON ? common : m_Stage;
        switch (nKind) {
        case ENTRY_BLOCK: return Entry(ListOf<cEdBlock>(lists), nIndex);
        case ENTRY_CHARA: return Entry(ListOf<cEdChara>(lists), nIndex);
        default:          return Entry(ListOf<cEdItem>(lists), nIndex);
        }
    }
    template<class T>
    uint64_t Entry(const cVector<T>& list, int index) const
    {
        if (index < 0 || index >= list.Count()) return 1;
        return Of(list[index], m_Stage, m_Erased, m_bTouched, m_nDepth + 1);
    }

    const cPaletteLists&          m_Stage;
    int                           m_nDepth;
    const std::set<int>&          m_Erased;
    bool&                         m_bTouched;
    mutable std::vector<uint64_t> m_vNamed;
};

// Every record of every stage file of the project, by file, list and index: what it means
// against the common palette in memory (which is the one on disk whenever this is called); 0
// for a record that leads to one of the common characters given, and for a file that cannot be
// read.
using Meanings = std::map<std::string, uint64_t>;

template<class T>
void AddMeanings(Meanings& meanings, const std::string& where, const cVector<T>& records, bool placed,
                 const cPaletteLists& stage, const std::set<int>& erased)
{
    for (int i = 0; i < records.Count(); ++i) {
        if (placed && records[i].m_nGraphic == 0) continue;
        bool touched = false;
        uint64_t meaning = cMeaning::Of(records[i], stage, erased, touched);
        meanings[where + std::to_string(i)] = touched ? 0 : meaning;
    }
}

Meanings MeaningsOfStages(const std::set<int>& erased = {})
{
    Meanings meanings;
    for (const std::string& path : ProjectStageFiles()) {
        cEdStage stage;
        bool palette = HasExtension(path.c_str(), "plt4") != 0;
        if (!(palette ? stage.LoadPalette(path.c_str(), false) != 0 : stage.LoadFromFile(path.c_str()))) {
            meanings[path] = 0;
            continue;
        }
        cPaletteLists lists = stage.PaletteLists();
        AddMeanings(meanings, path + " palette block ", stage.m_vPalBlock, false, lists, erased);
        AddMeanings(meanings, path + " palette chara ", stage.m_vPalChara, false, lists, erased);
        AddMeanings(meanings, path + " palette item ", stage.m_vPalItem, false, lists, erased);
        AddMeanings(meanings, path + " block ", stage.m_vBlock, true, lists, erased);
        AddMeanings(meanings, path + " chara ", stage.m_vChara, true, lists, erased);
        AddMeanings(meanings, path + " item ", stage.m_vItem, true, lists, erased);
    }
    return meanings;
}

// The first record whose meaning differs, "" when none; those meaning 0 before are not compared.
std::string FirstDifference(const Meanings& before, const Meanings& after)
{
    for (const auto& record : before) {
        auto found = after.find(record.first);
        if (found == after.end()) return record.first + ": gone";
        if (record.second != 0 && found->second != record.second) return record.first + ": means another entry";
    }
    for (const auto& record : after)
        if (!before.count(record.first)) return record.first + ": new";
    return "";
}

// Collects the common entries of a kind that a record names.
class cNamedCommon final : public cPaletteRefMap {
public:
    explicit cNamedCommon(int nKind) : m_nKind(nKind) {}
    int MapRef(int nKind, int nPalette, int nIndex) const override
    {
        if (nKind == m_nKind && nPalette == PALETTE_COMMON) m_Named.insert(nIndex);
        return nIndex;
    }
    const std::set<int>& Named() const { return m_Named; }

private:
    int                   m_nKind;
    mutable std::set<int> m_Named;
};

std::map<std::string, std::vector<uint8_t>> FileBytes(std::initializer_list<const char*> extra = {})
{
    std::map<std::string, std::vector<uint8_t>> bytes;
    for (const std::string& path : ProjectStageFiles()) bytes[path] = ReadFileBytes(path.c_str());
    for (const char* path : extra) bytes[path] = ReadFileBytes(path);
    return bytes;
}

class CommonPaletteFiles : public EditorSession {
protected:
    void SetUp() override
    {
        EditorSession::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(OpenStage(STAGE1));
    }
    cPaletteWnd& CommonCharas() { return *Window().PaletteWindow(0, KIND_CHARA); }
    void EntryCommand(int index, int id, int kind = KIND_CHARA)
    {
        StageEdit.m_nSelPalette = 0;
        StageEdit.m_nSelIndex = index;
        SendMessageA(Window().PaletteWindow(0, kind)->GetHandle(), WM_COMMAND, id, 0);
    }
    // The sample project again, as it ships, with Stage1 open.
    void Restart()
    {
        Quit();
        RemoveTree("data");
        ASSERT_TRUE(CopyTree(g_strSampleFolder, m_cFolder.Path()));
        DeleteFileA("e_data\\EditConfig.dat");
        ASSERT_TRUE(Start());
        ASSERT_TRUE(OpenStage(STAGE1));
    }
    // What the author finds at the next start: every file read against the common palette on disk.
    Meanings MeaningsAtNextStart(const std::set<int>& erased = {})
    {
        Quit();
        EXPECT_TRUE(CommonPalette.LoadFromFile(PALETTE_FILE));
        return MeaningsOfStages(erased);
    }
    // The stage palette file saved as the author saves it (a question answered as given).
    void SaveStagePaletteFile(const char* path)
    {
        RunWithModalAction(ChoosingFile(FullPath(path)), [this] { Command(CMD_SAVE_STAGE_PALETTE); }, "保存先のファイルの選択");
        Pump();
    }
    void MoveCharas(int from, int to, int dest, int mode)
    {
        cDataMoveDlg dialog(&CommonCharas(), 0, KIND_CHARA, cScreenPos{ 0, 0 });
        dialog.m_nFrom = from;
        dialog.m_nTo = to;
        dialog.m_nDest = dest;
        dialog.m_nMode = mode;
        dialog.Apply();
    }
    int CharaCount() { return CommonPalette.m_vChara.Count(); }
    // The common characters the common palette's own entries name.
    static std::set<int> CharasNamedByCommonEntries()
    {
        cNamedCommon named(ENTRY_CHARA);
        MapListRefs(CommonPalette.m_vBlock, named);
        MapListRefs(CommonPalette.m_vChara, named);
        MapListRefs(CommonPalette.m_vItem, named);
        return named.Named();
    }
    // The common characters some stage file names.
    static std::set<int> CharasNamedByStages()
    {
        cNamedCommon named(ENTRY_CHARA);
        for (const std::string& path : ProjectStageFiles()) {
            cEdStage stage;
            if (stage.LoadFromFile(path.c_str())) MapStageRefs(stage, named);
        }
        return named.Named();
    }
    // The lowest common character that nothing names and that a named one follows, then the
    // lowest one after it that stages place but no common entry names: what the author of the
    // sample deletes, so that the stages that place the second lose their reference to it and
    // every other record of every stage keeps its meaning.
    static std::set<int> TwoCharasToDelete()
    {
        std::set<int> byStages = CharasNamedByStages(), byCommon = CharasNamedByCommonEntries();
        int unnamed = 0, placed = 0;
        for (int i = 1; i < CommonPalette.m_vChara.Count() && !placed; ++i) {
            bool named = byStages.count(i) || byCommon.count(i);
            if (!unnamed && !named && *byStages.rbegin() > i) unnamed = i;
            else if (unnamed && byStages.count(i) && !byCommon.count(i)) placed = i;
        }
        return { unnamed, placed };
    }
    void Save()
    {
        Command(CMD_SAVE_STAGE);
        Pump();
    }
    // The sample as it ships, read as the editor reads it, then changed as an editor that is killed
    // during its save changed it: its documents, changed as the palette windows change them, are
    // saved by the save's own code, stopped at the step given by its test hook (-1: not stopped).
    void SaveChangedSample(int unnamed, int stop)
    {
        RemoveTree("data");
        ASSERT_TRUE(CopyTree(g_strSampleFolder, m_cFolder.Path()));
        ASSERT_TRUE(CommonPalette.LoadFromFile(PALETTE_FILE));
        ASSERT_TRUE(PrjOption.LoadFromFile(OPTIONS_FILE));
        ASSERT_TRUE(Stage.LoadFromFile(STAGE1));
        StageEdit.m_CommonChanges.Clear();
        ASSERT_TRUE(ErasePaletteEntries<cEdChara>(Stage, PALETTE_COMMON, unnamed, 1));
        ASSERT_TRUE(InsertPaletteEntry(Stage, PALETTE_COMMON, 1, PrjOption.m_DefaultChara));
        int count = CharaCount();
        ASSERT_TRUE(EditPaletteRange<cEdChara>(Stage, PALETTE_COMMON, count - 2, count - 1, 2, DATA_MOVE));
        ASSERT_TRUE(InsertPaletteEntry(Stage, PALETTE_COMMON, 1, PrjOption.m_DefaultItem));
        bool stopped = false;
        SetCommonPaletteSaveStop([&](int step) { return stopped = step == stop; });
        m_LastSave = SaveCommonPaletteWithFiles(StageEdit.m_CommonChanges);
        SetCommonPaletteSaveStop(nullptr);
        m_bStopped = stopped;
    }
    std::string ReportText() { return ReadFileText("Report_Editor.txt"); }
    CommonPaletteSave m_LastSave;
    bool              m_bStopped = false;
};

} // namespace

TEST_F(CommonPaletteFiles, EveryStageMeansWhatItDidAfterTheCommonPaletteIsSaved)
{
    struct Case {
        const char*           lpWhat;
        std::function<void()> edit;
        bool                  bRenumbers;
        std::set<int>         erased;       // common characters whose placed records lose them
    };
    std::set<int> deleted = TwoCharasToDelete();
    ASSERT_FALSE(deleted.count(0));
    const Case cases[] = {
        { "two entries deleted, one of them placed", [&] {
              for (auto it = deleted.rbegin(); it != deleted.rend(); ++it) EntryCommand(*it, CMD_ENTRY_DELETE);
          }, true, deleted },
        { "a new entry inserted at 1", [&] { EntryCommand(1, CMD_ENTRY_INSERT_NEW); }, true },
        { "the last two entries moved to 2", [&] { MoveCharas(CharaCount() - 2, CharaCount() - 1, 2, DATA_MOVE); }, true },
        { "two entries added at the end", [&] { CommonCharas().ChangeCount(CharaCount() + 1); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpWhat);
        Meanings before = MeaningsOfStages(c.erased);
        auto bytes = FileBytes();
        c.edit();
        ASSERT_EQ(FileBytes(), bytes) << "written before the save";
        Save();
        EXPECT_EQ(StageEdit.m_bCommonChanged, 0);
        EXPECT_EQ(FirstDifference(before, MeaningsOfStages()), "");
        for (const char* stage : { STAGE2, STAGE3, STAGE4 })
            EXPECT_EQ(ReadFileBytes(stage) != bytes[stage], c.bRenumbers) << stage;
    }
}

// A stage opened while the changes are not saved follows them at once, and its file with the
// others once the palette is saved.
TEST_F(CommonPaletteFiles, AStageOpenedBeforeThePaletteIsSavedFollowsItsChanges)
{
    Meanings before = MeaningsOfStages();
    EntryCommand(1, CMD_ENTRY_INSERT_NEW);
    _putenv_s("VORNELDA_BOX_ANSWER", "no");         // neither Stage1 nor the palette saved
    ASSERT_TRUE(OpenStage(STAGE3));
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    EXPECT_EQ(StageEdit.m_bCommonChanged, 1);
    cEdStage stored;
    ASSERT_TRUE(stored.LoadFromFile(STAGE3));
    int renumbered = 0;
    for (int i = 0; i < Stage.m_vChara.Count(); ++i) {
        const cEdChara& cell = Stage.m_vChara[i];
        if (cell.m_nGraphic == 0 || cell.m_nParentPalette != PALETTE_COMMON || stored.m_vChara[i].m_nParentNo <= 0) continue;
        EXPECT_EQ(cell.m_nParentNo, stored.m_vChara[i].m_nParentNo + 1) << i;
        EXPECT_EQ(cell.m_strName, CommonPalette.m_vChara[cell.m_nParentNo].m_strName) << i;
        ++renumbered;
    }
    EXPECT_GT(renumbered, 0);
    StageEdit.m_bStageChanged = 1;                      // Stage3 saved from memory too
    Save();
    EXPECT_EQ(FirstDifference(before, MeaningsOfStages()), "");
}

// A stage that cannot be read whole or written stops the save before anything is written, and is
// named; once the author mends it, the save renumbers every stage.
TEST_F(CommonPaletteFiles, AStageThatCannotBeRewrittenStopsThePaletteSaveAndIsNamed)
{
    Meanings before = MeaningsOfStages();
    std::vector<uint8_t> whole = ReadFileBytes(STAGE4);
    ASSERT_TRUE(WriteFileText(STAGE4, std::string(whole.begin(), whole.begin() + whole.size() / 2)));
    ASSERT_TRUE(SetFileAttributesA(STAGE3, FILE_ATTRIBUTE_READONLY));
    auto bytes = FileBytes({ PALETTE_FILE, OPTIONS_FILE });
    EntryCommand(1, CMD_ENTRY_INSERT_NEW);
    Save();
    SetFileAttributesA(STAGE3, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(FileBytes({ PALETTE_FILE, OPTIONS_FILE }), bytes);      // neither the palette nor Stage1 nor any other
    EXPECT_EQ(StageEdit.m_bCommonChanged, 1);
    EXPECT_FALSE(StageEdit.m_CommonChanges.IsEmpty());
    std::string report = ReadFileText("Report_Editor.txt");
    size_t box = report.find("MessageBox [エラー] 次のファイルを読み込めないか書き込めないので、コモンパレットを保存しませんでした！");
    ASSERT_NE(box, std::string::npos) << Boxes();
    std::string text = report.substr(box, report.find("もう一度保存してください。", box) - box);
    EXPECT_NE(text.find(STAGE3), std::string::npos) << text;
    EXPECT_NE(text.find(STAGE4), std::string::npos) << text;
    EXPECT_EQ(text.find(STAGE2), std::string::npos) << text;
    EXPECT_NE(text.find("どのファイルも変更していません。"), std::string::npos) << text;

    ASSERT_TRUE(WriteFileText(STAGE4, std::string(whole.begin(), whole.end())));
    Save();
    EXPECT_EQ(StageEdit.m_bCommonChanged, 0);
    EXPECT_EQ(FirstDifference(before, MeaningsAtNextStart()), "");
}

// Deleting entries that stages place, or cutting them off the end, asks first and names those
// stages, the open one too; "no" leaves everything as it was, "yes" erases them and the stages lose
// their reference.
TEST_F(CommonPaletteFiles, ErasingEntriesOtherStagesNameAsksFirstNamingThem)
{
    int last = CharaCount() - 1;
    ASSERT_TRUE(CharasNamedByStages().count(last));
    std::vector<std::string> naming = FindFilesNaming(ENTRY_CHARA, last, 1, StageEdit.m_CommonChanges, "").vNaming;
    ASSERT_FALSE(naming.empty());
    ASSERT_EQ(std::count(naming.begin(), naming.end(), STAGE1), 0);
    // The open stage places the entry too, so far only in memory.
    cEdChara placed = CommonPalette.m_vChara[last];
    placed.m_nParentPalette = PALETTE_COMMON;
    placed.m_nParentNo = (int16_t)last;
    Stage.m_vChara[Stage.CellIndex(1, 1)] = placed;
    std::vector<uint8_t> palette = WriteRecordBytes(CommonPalette);
    auto bytes = FileBytes({ "data\\CommonPalette.cplt4" });
    struct Case {
        const char*           lpWhat;
        std::function<void()> erase;
    };
    const Case cases[] = {
        { "deleted", [&] { EntryCommand(last, CMD_ENTRY_DELETE); } },
        { "deleted with the data move dialog", [&] { MoveCharas(last - 1, last, 1, DATA_DELETE); } },
        { "cut off by the count", [&] { CommonCharas().ChangeCount(last - 2); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpWhat);
        size_t logged = ReadFileText("Report_Editor.txt").size();
        _putenv_s("VORNELDA_BOX_ANSWER", "no");
        c.erase();
        std::string report = ReadFileText("Report_Editor.txt").substr(logged);
        ASSERT_NE(report.find("MessageBox [データ削除の確認] 削除するデータは次のステージで使われています！"), std::string::npos)
            << report;
        for (const std::string& file : naming) EXPECT_NE(report.find(file), std::string::npos) << file;
        EXPECT_NE(report.find(std::string(STAGE1) + "（開いているステージ）"), std::string::npos);
        EXPECT_EQ(WriteRecordBytes(CommonPalette), palette);
        EXPECT_TRUE(StageEdit.m_CommonChanges.IsEmpty());
        EXPECT_EQ(StageEdit.m_bCommonChanged, 0);
    }
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    EXPECT_EQ(FileBytes({ "data\\CommonPalette.cplt4" }), bytes);

    std::string lastName = CommonPalette.m_vChara[last].m_strName;
    EntryCommand(last, CMD_ENTRY_DELETE);
    EXPECT_EQ(CharaCount(), last);
    Save();
    for (const std::string& file : naming) {
        cEdStage stage;
        ASSERT_TRUE(stage.LoadFromFile(file.c_str())) << file;
        int kept = 0;
        for (const cEdChara& cell : stage.m_vChara) {
            if (cell.m_nGraphic == 0 || cell.m_strName != lastName) continue;
            EXPECT_EQ(cell.m_nParentPalette, PALETTE_NONE) << file;    // keeps what it took, no parent
            ++kept;
        }
        EXPECT_GT(kept, 0) << file;
    }
}

// Closing without saving the palette leaves every file as it was.
TEST_F(CommonPaletteFiles, NothingChangesOnDiskWhileThePaletteIsNotSaved)
{
    auto bytes = FileBytes({ "data\\CommonPalette.cplt4" });
    std::set<int> deleted = TwoCharasToDelete();
    EntryCommand(1, CMD_ENTRY_INSERT_NEW);
    EntryCommand(*deleted.begin() + 1, CMD_ENTRY_DELETE);
    MoveCharas(CharaCount() - 2, CharaCount() - 1, 2, DATA_MOVE);
    EXPECT_FALSE(StageEdit.m_CommonChanges.IsEmpty());
    _putenv_s("VORNELDA_BOX_ANSWER", "no");
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(g_lpStageWnd && IsWindow(Handle()));
    EXPECT_EQ(FileBytes({ "data\\CommonPalette.cplt4" }), bytes);
}

// While the common palette's entries stand elsewhere than on disk, the open stage is numbered as
// in memory: whatever the author answers, and when the palette cannot be written, no stage file is
// written in a numbering the palette on disk does not have.
TEST_F(CommonPaletteFiles, NoStageIsWrittenInANumberingThePaletteOnDiskDoesNotHave)
{
    struct Case {
        const char*           lpWhat;
        std::function<void()> save;
        const char*           lpBox;        // words of a box the author sees
    };
    const Case cases[] = {
        { "yes to the stage, no to the palette as the editor closes", [&] {
              _putenv_s("VORNELDA_BOX_ANSWER", "yes,no");
              SendMessageA(Handle(), WM_CLOSE, 0, 0);
              Pump();
          }, "コモンパレットのデータの並びも変更されているので、ステージと一緒にコモンパレットも保存されます。" },
        { "Ctrl+S while the palette file cannot be written", [&] {
              ASSERT_TRUE(SetFileAttributesA(PALETTE_FILE, FILE_ATTRIBUTE_READONLY));
              Save();
          }, "MessageBox [エラー] data\\CommonPalette.cplt4 の保存に失敗しました！" },
        { "F5 while the palette file cannot be written", [&] {
              ASSERT_TRUE(CopyFileA(g_strFakeGame.c_str(), "fakegame.exe", FALSE));
              _putenv_s("FAKE_GAME_MODE", "notice");
              PrjOption.m_bAutoGameProgram = 1;
              ASSERT_TRUE(SetFileAttributesA(PALETTE_FILE, FILE_ATTRIBUTE_READONLY));
              Command(CMD_TEST_PLAY_F5);
              EXPECT_FALSE(FileExists("fakegame.txt"));
              Pump();
              EXPECT_EQ(g_bTestPlay, 0);
          }, "MessageBox [エラー] data\\CommonPalette.cplt4 の保存に失敗しました！" },
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpWhat);
        if (!first) Restart();
        first = false;
        Meanings before = MeaningsOfStages();
        EntryCommand(1, CMD_ENTRY_INSERT_NEW);              // Stage1 is renumbered in memory
        ASSERT_EQ(StageEdit.m_bStageChanged, 1);
        c.save();
        SetFileAttributesA(PALETTE_FILE, FILE_ATTRIBUTE_NORMAL);
        _putenv_s("VORNELDA_BOX_ANSWER", "yes");
        EXPECT_NE(ReadFileText("Report_Editor.txt").find(c.lpBox), std::string::npos) << Boxes();
        EXPECT_EQ(FirstDifference(before, MeaningsAtNextStart()), "");
    }
}

// A stage palette file or a stage saved between two changes of the common palette, also between
// two that cancel out, ends in the numbering of the palette saved after them.
TEST_F(CommonPaletteFiles, AFileWrittenBetweenTwoChangesFollowsBoth)
{
    const char BETWEEN[] = "data\\plt4\\Between.plt4";
    struct Case {
        const char*           lpWhat;
        std::function<void()> write;        // after an entry inserted at 1
        bool                  bDeleteInserted;
    };
    const Case cases[] = {
        { "a stage palette file saved, then another entry deleted", [&] { SaveStagePaletteFile(BETWEEN); }, false },
        { "a stage palette file saved, then the inserted entry deleted", [&] { SaveStagePaletteFile(BETWEEN); }, true },
        { "the stage saved through the question as another opens, then another entry deleted", [&] {
              _putenv_s("VORNELDA_BOX_ANSWER", "yes,no");
              ASSERT_TRUE(OpenStage(STAGE2));
              _putenv_s("VORNELDA_BOX_ANSWER", "yes");
          }, false },
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpWhat);
        if (!first) Restart();
        first = false;
        // Stage1's palette names a common character, as its entry sheet links one.
        ASSERT_GE(Stage.m_vPalChara.Count(), 2);
        cEdChara& entry = Stage.m_vPalChara[1];
        entry.m_nParentPalette = PALETTE_COMMON;
        entry.m_nParentNo = 2;
        entry.m_bbInherit.Fill(0);
        entry.m_bbInherit[0] = 1;
        Stage.ApplyInheritCharas();
        StageEdit.m_bStageChanged = 1;
        Save();
        Meanings before = MeaningsOfStages();
        int unnamed = *TwoCharasToDelete().begin();
        EntryCommand(1, CMD_ENTRY_INSERT_NEW);
        c.write();
        // The stage palette file means what the stage's palette meant as it was written.
        Meanings written;
        for (const auto& record : MeaningsOfStages())
            if (record.first.compare(0, strlen(BETWEEN), BETWEEN) == 0) written.insert(record);
        EntryCommand(c.bDeleteInserted ? 1 : unnamed + 1, CMD_ENTRY_DELETE);
        Save();
        Meanings after = MeaningsAtNextStart();
        for (const auto& record : written) {
            EXPECT_EQ(after[record.first], record.second) << record.first;
            after.erase(record.first);
        }
        EXPECT_EQ(FirstDifference(before, after), "");
        DeleteFileA(BETWEEN);
    }
}

namespace {

cEdCommand SummonOf(int index)
{
    cEdCommand command;
    command.m_nSet = COMMAND_SET_CHARA;
    command.m_nKind = CMD_SUMMON_CHARA;
    command.m_vParam.resize(GetCommandRow(COMMAND_SET_CHARA, CMD_SUMMON_CHARA).nParams);
    command.NewShot();
    command.m_spShot->m_nSummonPalette = 0;            // the common palette
    command.m_spShot->m_nSummonNo = (int16_t)index;
    return command;
}

// The common item a default block gives and the common character the default character summons,
// by name.
std::pair<std::string, std::string> DefaultsName(const cPrjOption& options)
{
    const cEdCommand& summon = options.m_DefaultChara.m_vFlow.At(0).m_vCommand.At(0);
    return { CommonPalette.m_vItem.At(options.m_DefaultBlock.m_nItemIndex).m_strName,
             CommonPalette.m_vChara.At(summon.m_spShot->m_nSummonNo).m_strName };
}

} // namespace

// The project's default records (which new palette entries copy) follow the common palette like
// the stages: in memory at once, in data\PrjOption.dat with the palette, and in the palette's
// numbering on disk while it is not saved.
TEST_F(CommonPaletteFiles, TheProjectsDefaultRecordsFollowTheCommonPalette)
{
    auto setDefaults = [] {
        PrjOption.m_DefaultBlock.m_nItemPalette = PALETTE_COMMON;
        PrjOption.m_DefaultBlock.m_nItemIndex = 2;
        cEdFlow flow;
        flow.m_vCommand = { SummonOf(3) };
        PrjOption.m_DefaultChara.m_vFlow = { flow };
    };
    for (bool savePalette : { false, true }) {
        SCOPED_TRACE(savePalette ? "the palette saved" : "the palette not saved");
        if (savePalette) Restart();
        setDefaults();
        auto named = DefaultsName(PrjOption);
        EntryCommand(1, CMD_ENTRY_INSERT_NEW, KIND_ITEM);
        EntryCommand(1, CMD_ENTRY_INSERT_NEW);
        EXPECT_EQ(DefaultsName(PrjOption), named);
        EXPECT_EQ(PrjOption.m_DefaultBlock.m_nItemIndex, 3);
        if (savePalette) Save();
        _putenv_s("VORNELDA_BOX_ANSWER", "no");
        SendMessageA(Handle(), WM_CLOSE, 0, 0);
        Pump();
        _putenv_s("VORNELDA_BOX_ANSWER", "yes");
        MeaningsAtNextStart();
        cPrjOption stored;
        ASSERT_TRUE(stored.LoadFromFile(OPTIONS_FILE));
        EXPECT_EQ(DefaultsName(stored), named);
    }
}

// The project options a palette save set aside leaves in the numbering before it (another program
// held them) are used in the current numbering at the next start, and once the editor writes them
// they follow it and are never renumbered again: they keep naming what the complete save made them
// name.
TEST_F(CommonPaletteFiles, ProjectOptionsASaveSetAsideLeftBehindAreRenumberedOnce)
{
    PrjOption.m_DefaultBlock.m_nItemPalette = PALETTE_COMMON;
    PrjOption.m_DefaultBlock.m_nItemIndex = 2;
    cEdFlow flow;
    flow.m_vCommand = { SummonOf(3) };
    PrjOption.m_DefaultChara.m_vFlow = { flow };
    ASSERT_TRUE(SaveProjectOptions(StageEdit.m_CommonChanges));
    auto named = DefaultsName(PrjOption);
    EntryCommand(1, CMD_ENTRY_INSERT_NEW, KIND_ITEM);
    EntryCommand(1, CMD_ENTRY_INSERT_NEW);
    HANDLE h = CreateFileA(OPTIONS_FILE, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    _putenv_s("VORNELDA_BOX_ANSWER", "no");         // the save that cannot put them in place: set it aside
    Save();
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    ASSERT_EQ(NumberingOf(OPTIONS_FILE), FileNumbering::OLD);
    Quit();                                         // the close cannot write them yet
    ASSERT_TRUE(Start());
    EXPECT_EQ(DefaultsName(PrjOption), named);
    EXPECT_NE(Boxes().find("[コモンパレットの保存] 次のファイルは、別の名前で残したコモンパレットの保存の前のデータの並びのままで、"
                           "まだ書き換えられません！"), std::string::npos) << Boxes();
    for (const char* said : { "\ndata\\PrjOption.dat : 書き込めません", "エディタは今のデータの並びに直して読み込み" })
        EXPECT_NE(ReadFileText("Report_Editor.txt").find(said), std::string::npos) << said;
    CloseHandle(h);
    Quit();                                         // written from memory, in the current numbering
    ASSERT_TRUE(Start());
    EXPECT_EQ(Boxes().find("[コモンパレットの保存]"), std::string::npos) << Boxes();
    EXPECT_FALSE(FileExists(OtherNumberingPath()));
    cPrjOption stored;
    ASSERT_TRUE(stored.LoadFromFile(OPTIONS_FILE));
    EXPECT_EQ(DefaultsName(stored), named);
}

// The system settings a lowered データ数 set aside leaves in the numbering before it (another program
// held them) are used in the current numbering at every start while they stay so, also once the
// list is raised again: the title music they named among the dropped entries is none, never the new
// entry of its number, and the system settings write it so.
TEST_F(CommonPaletteFiles, SystemSettingsADropSetAsideLeftBehindKeepNoDroppedEntryOnceTheListIsRaisedAgain)
{
    const char SYSTEM_FILE[] = "data\\System.dat";
    Quit();
    ASSERT_TRUE(g_Database.LoadAll());
    ASSERT_TRUE(CommonPalette.LoadFromFile(PALETTE_FILE));
    ASSERT_TRUE(PrjOption.LoadFromFile(OPTIONS_FILE));
    ASSERT_TRUE(g_System.LoadFromFile(SYSTEM_FILE));
    int end = g_Database.GetListCount(DB_BGM) - 1;      // the last music dropped
    g_System.m_nnBgm[0] = (int16_t)end;
    ASSERT_TRUE(g_System.SaveToFile(SYSTEM_FILE));
    g_Database.m_vBgm.resize(end);
    cDatabaseDrop drop;
    drop.SetEnd(DB_BGM, end);
    HANDLE h = HoldOpen(SYSTEM_FILE);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(SaveDatabaseWithFiles(drop).bSaved);
    ASSERT_TRUE(Start("no"));                       // the save that cannot put them in place: set aside
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    ASSERT_EQ(NumberingOf(SYSTEM_FILE), FileNumbering::OLD);
    g_Database.m_vBgm.resize(end + 1);              // raised again: the number names a new entry
    g_Database.m_vBgm[end].m_strName = "新しい曲";
    ASSERT_TRUE(g_Database.SaveListFile(DB_BGM, ProjectPaths[cEdDatabase::PathOf(DB_BGM)]));
    Quit();
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_System.m_nnBgm[0], 0);
    std::string report = ReadFileText("Report_Editor.txt");
    for (const char* said : { "[データベースの保存] 次のファイルは、別の名前で残したデータベースの保存の前のデータの並びのままで、"
                              "まだ書き換えられません！", "\ndata\\System.dat : 書き込めません", "エディタは今のデータの並びに直して読み込み" })
        EXPECT_NE(report.find(said), std::string::npos) << said;
    EXPECT_EQ(report.find("data\\PrjOption.dat はエディタを閉じるときに書き込みます"), std::string::npos);
    CloseHandle(h);
    // What the system settings' OK writes: the settings in memory (the sheet is the project windows' tests').
    ASSERT_TRUE(g_System.SaveToFile(SYSTEM_FILE));
    Quit();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Boxes().find("[データベースの保存]"), std::string::npos) << Boxes();
    EXPECT_FALSE(FileExists(OtherNumberingPath()));
    EXPECT_EQ(g_System.m_nnBgm[0], 0);
}

// Erasing a common entry that the project's defaults name asks first, names them, and says what
// becomes of what names the entry.
TEST_F(CommonPaletteFiles, TheEraseQuestionSaysWhatBecomesOfSummonsAndNamesTheDefaults)
{
    int last = CharaCount() - 1;
    cEdFlow flow;
    flow.m_vCommand = { SummonOf(last) };
    PrjOption.m_DefaultChara.m_vFlow = { flow };
    _putenv_s("VORNELDA_BOX_ANSWER", "no");
    EntryCommand(last, CMD_ENTRY_DELETE);
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    std::string boxes = ReadFileText("Report_Editor.txt");
    size_t box = boxes.find("MessageBox [データ削除の確認]");
    ASSERT_NE(box, std::string::npos) << Boxes();
    std::string text = boxes.substr(box, boxes.find("削除しますか？", box) - box);
    EXPECT_NE(text.find("data\\PrjOption.dat（データのデフォルト設定）"), std::string::npos) << text;
    EXPECT_NE(text.find("そのデータを召喚するコマンドと「アイテムの取得」は、1番のデータを指すようになります。"), std::string::npos) << text;
    EXPECT_EQ(CharaCount(), last + 1);
    EntryCommand(last, CMD_ENTRY_DELETE);
    EXPECT_EQ(PrjOption.m_DefaultChara.m_vFlow[0].m_vCommand[0].m_spShot->m_nSummonNo, 1);
}

// A kill at any point of the save: before its journal the project is as it was; after it, the
// next start finishes the save, says so in one box, and every stage is as the complete save left
// it. The editor that is killed is stood for by its documents, changed as the palette windows
// change them and saved by the save's own code, stopped by its test hook.
TEST_F(CommonPaletteFiles, ASaveKilledAtAnyPointIsFinishedAtTheNextStart)
{
    Meanings before = MeaningsOfStages();
    auto original = FileBytes({ PALETTE_FILE, OPTIONS_FILE });
    int unnamed = *TwoCharasToDelete().begin();
    Quit();
    SaveChangedSample(unnamed, -1);
    ASSERT_TRUE(m_LastSave.bSaved);
    ASSERT_GE(m_LastSave.vRenumbered.size(), 3u);
    auto saved = FileBytes({ PALETTE_FILE, OPTIONS_FILE });
    for (int stop = 0;; ++stop) {
        SCOPED_TRACE("stopped at " + std::to_string(stop));
        SaveChangedSample(unnamed, stop);
        if (!m_bStopped) break;
        ASSERT_TRUE(Start());
        std::string boxes = Boxes();
        auto now = FileBytes({ PALETTE_FILE, OPTIONS_FILE });
        if (stop == 0) {
            // The author believes the change saved: one box says it was not.
            EXPECT_NE(boxes.find("[途中で終わった保存] 前回の保存は、ファイルを書き換える前に中断されたので、行われませんでした。"),
                      std::string::npos) << boxes;
            EXPECT_NE(ReportText().find("プロジェクトは、その保存をする前のままです。"), std::string::npos);
            EXPECT_TRUE(now == original);
        } else {
            EXPECT_NE(boxes.find("[コモンパレットの保存] 前回のコモンパレットの保存が途中で終わっていたので、続きを行いました。"),
                      std::string::npos) << boxes;
            EXPECT_NE(ReadFileText("Report_Editor.txt").find("どのステージもコモンパレットと同じデータを指しています。"), std::string::npos);
            for (const auto& file : saved) EXPECT_TRUE(now[file.first] == file.second) << file.first;
            EXPECT_EQ(now.size(), saved.size());
        }
        EXPECT_EQ(FirstDifference(before, MeaningsAtNextStart()), "");
        EXPECT_FALSE(FileExists(CommonPaletteJournalPath()));
        EXPECT_FALSE(FolderExists("data\\work\\palette"));
        ASSERT_LT(stop, 30);
    }
}

namespace {

// The prepared file the journal names for a target.
std::string PreparedFileOf(const char* target)
{
    std::string journal = ReadFileText(CommonPaletteJournalPath());
    size_t at = journal.find(std::string("\t") + target + "\t");
    if (at == std::string::npos) return "";
    size_t start = journal.rfind('\n', at) + 1;
    return journal.substr(start, at - start);
}

} // namespace

// A save whose journal cannot be trusted is asked about at the start. Going on keeps it and the
// project as it is, with the files it names held; setting it aside, offered again when such a file
// is opened, lets the author work on.
TEST_F(CommonPaletteFiles, ASaveThatCannotBeFinishedIsAskedAboutAndCanBeSetAside)
{
    auto original = FileBytes({ PALETTE_FILE, OPTIONS_FILE });
    int unnamed = *TwoCharasToDelete().begin();
    Quit();
    SaveChangedSample(unnamed, 1);                  // the journal written, nothing in place yet
    ASSERT_TRUE(m_bStopped);
    std::string prepared = PreparedFileOf(STAGE2);
    ASSERT_FALSE(prepared.empty());
    ASSERT_TRUE(WriteFileText(prepared.c_str(), ""));

    ASSERT_TRUE(Start("no"));
    EXPECT_NE(Boxes().find("[コモンパレットの保存] コモンパレットの保存が、途中で終わっています。"), std::string::npos) << Boxes();
    std::string report = ReportText();
    for (const std::string& said : { prepared + "（data\\stg4\\Stage2.stg4_616 の新しいデータ） : 記録と中身が違います",
                                     std::string("「はい」：途中の保存を別の名前で残して、プロジェクトを今のまま使います。"),
                                     std::string("data\\stg4\\Stage1.stg4_616 : the last stage is held by an unfinished common palette save") })
        EXPECT_NE(report.find(said), std::string::npos) << said;
    EXPECT_EQ(report.find("ファイルを書き込めるようにしてから"), std::string::npos);
    EXPECT_TRUE(FileBytes({ PALETTE_FILE, OPTIONS_FILE }) == original);
    ASSERT_TRUE(FileExists(CommonPaletteJournalPath()));

    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    EXPECT_TRUE(OpenStage(STAGE1));
    std::string boxes = Boxes();
    for (const char* said : { "[コモンパレットの保存] data\\stg4\\Stage1.stg4_616 は、途中で終わったコモンパレットの保存がまだ書き換えていないファイルなので、開けません！",
                              "[コモンパレットの保存] 途中で終わったコモンパレットの保存を、次の名前で残しました。" })
        EXPECT_NE(boxes.find(said), std::string::npos) << said << "\n" << boxes;
    EXPECT_FALSE(FileExists(CommonPaletteJournalPath()));
    EXPECT_EQ(CountFiles("data\\work\\CommonPalette-*.journal"), 1);
    EXPECT_EQ(CountFiles("data\\work\\palette-*"), 1);
    EntryCommand(1, CMD_ENTRY_INSERT_NEW);
    Save();
    EXPECT_EQ(StageEdit.m_bCommonChanged, 0);
    Quit();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Boxes().find("[コモンパレットの保存]"), std::string::npos) << Boxes();
}

// A file that could not be put in place (another program holds it open, as backup and virus
// scanners do) is neither opened nor written while the save waits for it, and each box says why and
// offers a way out; once the file is let go the next start finishes the save.
TEST_F(CommonPaletteFiles, AFileThatCouldNotBePutInPlaceIsHeldUntilItIs)
{
    int unnamed = *TwoCharasToDelete().begin();
    Quit();
    SaveChangedSample(unnamed, -1);
    auto saved = FileBytes({ PALETTE_FILE, OPTIONS_FILE });
    SaveChangedSample(unnamed, 1);
    ASSERT_TRUE(m_bStopped);
    HANDLE h = CreateFileA(STAGE2, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<uint8_t> stage2Before = ReadFileBytes(STAGE2);

    ASSERT_TRUE(Start("cancel"));                   // go on with the save as it is
    std::string report = ReportText();
    for (const char* said : { "次のファイルは、まだ書き換えられません：", "「はい」：もう一度書き換えてみます。" })
        EXPECT_NE(report.find(said), std::string::npos) << said;
    EXPECT_TRUE(ReadFileBytes(PALETTE_FILE) == saved[PALETTE_FILE]);
    EXPECT_TRUE(ReadFileBytes(STAGE1) == saved[STAGE1]);
    EXPECT_TRUE(ReadFileBytes(STAGE2) == stage2Before);
    ASSERT_NE(StageEdit.m_strStagePath.find(STAGE1), std::string::npos);

    _putenv_s("VORNELDA_BOX_ANSWER", "no");
    EXPECT_FALSE(OpenStage(STAGE2));
    EXPECT_NE(Boxes().find("[コモンパレットの保存] data\\stg4\\Stage2.stg4_616 は、途中で終わったコモンパレットの保存がまだ書き換えていないファイルなので、開けません！"),
              std::string::npos) << Boxes();
    // Ctrl+S of a stage whose file the waiting save has put in place, holding what the editor
    // shows, writes nothing new and says nothing; edited since, it is refused with one box that
    // names why; a stage the save does not hold is saved (名前を付けて保存 to a new file), with no box.
    _putenv_s("VORNELDA_BOX_ANSWER", "cancel");
    StageEdit.m_bStageChanged = 1;
    size_t before = Boxes().size();
    Save();
    EXPECT_EQ(Boxes().substr(before), "");
    EXPECT_EQ(StageEdit.m_bStageChanged, 0);
    EXPECT_TRUE(ReadFileBytes(STAGE1) == saved[STAGE1]);
    Stage.m_strName += "!";
    StageEdit.m_bStageChanged = 1;
    before = Boxes().size();
    Save();
    std::string told = Boxes().substr(before);
    EXPECT_EQ(told.find("MessageBox [コモンパレットの保存] data\\stg4\\Stage1.stg4_616 は、途中で終わったコモンパレットの保存が書き換えるファイルなので、保存できません！"), 0u)
        << told;
    EXPECT_EQ(told.find("MessageBox [", 1), std::string::npos) << told;
    EXPECT_EQ(StageEdit.m_bStageChanged, 1);
    EXPECT_TRUE(ReadFileBytes(STAGE1) == saved[STAGE1]);
    StageEdit.m_bStageChanged = 0;                  // unchanged as the editor counts, yet not what the file holds
    before = Boxes().size();
    Save();
    EXPECT_EQ(Boxes().substr(before), told);
    before = Boxes().size();
    RunWithModalAction(ChoosingFile(FullPath("data\\stg4\\Copy.stg4_616")), [this] { Command(CMD_SAVE_STAGE_AS); },
                       "保存先のファイルの選択");
    Pump();
    EXPECT_EQ(Boxes().substr(before), "");
    EXPECT_EQ(StageEdit.m_bStageChanged, 0);
    cEdStage copy;
    EXPECT_TRUE(copy.LoadFromFile("data\\stg4\\Copy.stg4_616"));
    // A stage the save has put in place opens, and the author is told it cannot be saved meanwhile.
    before = Boxes().size();
    ASSERT_TRUE(OpenStage(STAGE1));
    EXPECT_EQ(Boxes().substr(before).find("MessageBox [コモンパレットの保存] data\\stg4\\Stage1.stg4_616 は、途中で終わったコモンパレットの保存が"
                                          "書き換えたファイルなので、その保存が済むまで保存できません！"), 0u) << Boxes().substr(before);
    // With the palette's order changed the stage is saved with the palette or not at all: one box
    // says so and offers to set the waiting save aside.
    EntryCommand(1, CMD_ENTRY_INSERT_NEW);
    _putenv_s("VORNELDA_BOX_ANSWER", "no");
    StageEdit.m_bStageChanged = 1;
    before = Boxes().size();
    Save();
    told = Boxes().substr(before);
    EXPECT_EQ(told.find("MessageBox [コモンパレットの保存] コモンパレットのデータの並びが変更されているので、ステージはコモンパレットと一緒に保存します。"), 0u)
        << told;
    EXPECT_EQ(told.find("MessageBox [", 1), std::string::npos) << told;
    EXPECT_TRUE(ReadFileBytes(STAGE1) == saved[STAGE1]);
    EXPECT_TRUE(ReadFileBytes(PALETTE_FILE) == saved[PALETTE_FILE]);
    // The close writes the project options, which the save has put in place already.
    _putenv_s("VORNELDA_BOX_ANSWER", "no");
    StageEdit.m_bStageChanged = 0;
    PrjOption.m_nOldVerStage = PrjOption.m_nOldVerStage == 0 ? 1 : 0;
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_NE(Boxes().find("[コモンパレットの保存] data\\PrjOption.dat は、途中で終わったコモンパレットの保存が書き換えるファイルなので、保存できません！"),
              std::string::npos) << Boxes();
    EXPECT_TRUE(ReadFileBytes(OPTIONS_FILE) == saved[OPTIONS_FILE]);
    Quit();

    // Once the stage is let go, the close's try of the save finishes it, says so, and writes the
    // options; the next start has nothing left to finish.
    ASSERT_TRUE(Start("cancel"));
    PrjOption.m_nOldVerStage = PrjOption.m_nOldVerStage == 0 ? 1 : 0;
    int oldVersionChoice = PrjOption.m_nOldVerStage;
    CloseHandle(h);
    before = Boxes().size();
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
    Pump();
    told = Boxes().substr(before);
    EXPECT_EQ(told.find("MessageBox [コモンパレットの保存] 前回のコモンパレットの保存が途中で終わっていたので、続きを行いました。"), 0u) << told;
    EXPECT_EQ(told.find("MessageBox [", 1), std::string::npos) << told;
    Quit();
    cPrjOption options;
    ASSERT_TRUE(options.LoadFromFile(OPTIONS_FILE));
    EXPECT_EQ(options.m_nOldVerStage, oldVersionChoice);
    ASSERT_TRUE(Start());
    EXPECT_EQ(Boxes().find("[コモンパレットの保存]"), std::string::npos) << Boxes();
    EXPECT_FALSE(FileExists(CommonPaletteJournalPath()));
    EXPECT_TRUE(ReadFileBytes(STAGE2) == saved[STAGE2]);
    EXPECT_TRUE(OpenStage(STAGE2));
}

// A save whose palette another program held at the start, gone on with, is finished by the
// author's next try once the file is let go: whichever command tries it, what the editor holds
// follows the files it put in place before anything is written from it, so that the palette, the
// options and every stage end as the complete save made them.
TEST_F(CommonPaletteFiles, ASaveFinishedWhileTheEditorRunsIsFollowedByWhatItHolds)
{
    Meanings before = MeaningsOfStages();
    int unnamed = *TwoCharasToDelete().begin();
    Quit();
    SaveChangedSample(unnamed, -1);
    auto saved = FileBytes({ PALETTE_FILE, OPTIONS_FILE });
    const std::pair<const char*, std::function<void()>> tries[] = {
        { "the palette save", [this] { Command(CMD_SAVE_COMMON_PALETTE); Pump(); } },
        { "opening a stage, then the palette save", [this] {
              EXPECT_TRUE(OpenStage(STAGE2));
              Command(CMD_SAVE_COMMON_PALETTE);
              Pump();
          } },
        { "the options sheet", [this] {
              Command(CMD_PROJECT_OPTIONS);
              Pump();
              HWND sheet = EditorWindowHandle(EW_PROJECT_OPTIONS);
              ASSERT_TRUE(sheet);
              SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
              PostMessageA(Handle(), WM_NULL, 0, 0);
              Pump();
              Command(CMD_SAVE_COMMON_PALETTE);
              Pump();
          } },
        { "the close", [this] {
              PrjOption.m_nOldVerStage = PrjOption.m_nOldVerStage == 0 ? 1 : 0;
              SendMessageA(Handle(), WM_CLOSE, 0, 0);
              Pump();
              PrjOption.m_nOldVerStage = PrjOption.m_nOldVerStage == 0 ? 1 : 0;
          } },
    };
    for (const auto& retry : tries) {
        SCOPED_TRACE(retry.first);
        SaveChangedSample(unnamed, 1);              // the journal written, nothing in place yet
        ASSERT_TRUE(m_bStopped);
        HANDLE h = CreateFileA(PALETTE_FILE, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        ASSERT_TRUE(Start("cancel"));               // go on with the save waiting
        CloseHandle(h);
        _putenv_s("VORNELDA_BOX_ANSWER", "no");
        retry.second();
        EXPECT_TRUE(ReadFileBytes(PALETTE_FILE) == saved[PALETTE_FILE]);
        EXPECT_TRUE(CommonPalette.m_vChara.Count() == CharaCount());
        Quit();
        ASSERT_TRUE(Start());                       // finishes whatever the try left
        EXPECT_FALSE(FileExists(CommonPaletteJournalPath()));
        for (const auto& file : saved) {
            if (file.first == OPTIONS_FILE) continue;
            EXPECT_TRUE(ReadFileBytes(file.first.c_str()) == file.second) << file.first;
        }
        // The options' default records as the complete save wrote them (the close wrote its own choice).
        cPrjOption options, complete;
        ASSERT_TRUE(options.LoadFromFile(OPTIONS_FILE));
        const std::vector<uint8_t>& completeBytes = saved[OPTIONS_FILE];
        ASSERT_TRUE(WriteFileText("complete.dat", std::string(completeBytes.begin(), completeBytes.end())));
        ASSERT_TRUE(complete.LoadFromFile("complete.dat"));
        EXPECT_TRUE(WriteRecordBytes(options.m_DefaultChara) == WriteRecordBytes(complete.m_DefaultChara));
        EXPECT_TRUE(WriteRecordBytes(options.m_DefaultItem) == WriteRecordBytes(complete.m_DefaultItem));
        EXPECT_EQ(FirstDifference(before, MeaningsAtNextStart()), "");
    }
}

// A save set aside while another program holds a stage leaves the stage in the numbering before it:
// the start names it, a palette save is not made over it, and once the stage is let go, opening it
// renumbers it from its own content, after which every stage means what the complete save made it
// mean.
TEST_F(CommonPaletteFiles, AStageASaveSetAsideLeftBehindIsRenumberedWhenItIsOpened)
{
    int unnamed = *TwoCharasToDelete().begin();
    Quit();
    SaveChangedSample(unnamed, -1);
    Meanings complete = MeaningsOfStages();
    SaveChangedSample(unnamed, 1);
    ASSERT_TRUE(m_bStopped);
    HANDLE h = CreateFileA(STAGE2, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);

    ASSERT_TRUE(Start("no"));                       // set the save aside
    std::string report = ReportText();
    for (const char* said : { "MessageBox [コモンパレットの保存] 途中で終わったコモンパレットの保存を、次の名前で残しました。",
                              "次のファイルは、保存する前のデータの並びのままで、まだ書き換えられません！",
                              "data\\stg4\\Stage2.stg4_616 : still in the numbering before a save that was set aside",
                              "開くときやプロジェクトのチェック（projcheck --rewrite）で、新しいデータの並びに書き換えます。" })
        EXPECT_NE(report.find(said), std::string::npos) << said << "\n" << report;
    EXPECT_EQ(NumberingOf(STAGE2), FileNumbering::OLD);
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    EXPECT_FALSE(OpenStage(STAGE2));
    EXPECT_NE(Boxes().find("[コモンパレットの保存] data\\stg4\\Stage2.stg4_616 は、別の名前で残したコモンパレットの保存の前のデータの並びのままで、"
                           "今のコモンパレットと違うデータを指しているので、開けません！"), std::string::npos) << Boxes();

    CloseHandle(h);
    EXPECT_TRUE(OpenStage(STAGE2));
    EXPECT_NE(Boxes().find("[コモンパレットの保存] data\\stg4\\Stage2.stg4_616 は、別の名前で残したコモンパレットの保存の前のデータの並びのままだったので、"
                           "今のデータの並びに書き換えました。"), std::string::npos) << Boxes();
    EXPECT_EQ(NumberingOf(STAGE2), FileNumbering::FOLLOWS);
    EXPECT_EQ(FirstDifference(complete, MeaningsAtNextStart()), "");
}

// A stage the set-aside left behind is brought in by the next start as the complete save wrote it:
// the values its placed objects inherit are taken again from the saved palette, references into the
// database included, and those of their own are kept.
TEST_F(CommonPaletteFiles, AStageLeftBehindIsBroughtInByTheStartAsTheCompleteSaveWroteIt)
{
    int unnamed = *TwoCharasToDelete().begin();
    Quit();
    SaveChangedSample(unnamed, -1);
    std::vector<uint8_t> complete = ReadFileBytes(STAGE3);
    SaveChangedSample(unnamed, 1);
    ASSERT_TRUE(m_bStopped);
    HANDLE h = CreateFileA(STAGE3, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(Start("no"));                       // set the save aside
    ASSERT_EQ(NumberingOf(STAGE3), FileNumbering::OLD);
    Quit();
    CloseHandle(h);
    g_Database.SetDefault();                        // as a program starts
    ASSERT_TRUE(Start());
    EXPECT_NE(ReportText().find("data\\stg4\\Stage3.stg4_616 : renumbered from the numbering before a save that was set aside"),
              std::string::npos) << ReportText();
    EXPECT_TRUE(ReadFileBytes(STAGE3) == complete);
}

namespace {

// The common characters a project file names, as it stores them.
std::set<int> CharasStoredIn(const char* path)
{
    cEdStage stage;
    FileLoad status = FileLoad::MISSING;
    EXPECT_TRUE(ReadStoredStageFile(stage, path, status)) << path;
    cNamedCommon named(ENTRY_CHARA);
    MapStageRefs(stage, named);
    return named.Named();
}

} // namespace

// The erase question takes a stage a save set aside left in the numbering before it as it will be
// once brought in: it names the stage exactly when what the complete save made of it uses the entry,
// also after an unsaved change of the palette; a stage whose numbering nothing can tell is named as
// one that may use it.
TEST_F(CommonPaletteFiles, TheEraseQuestionTakesAStageLeftInTheOldNumberingAsItWillBe)
{
    int unnamed = *TwoCharasToDelete().begin();
    Quit();
    SaveChangedSample(unnamed, -1);
    std::set<int> complete = CharasStoredIn(STAGE2);
    SaveChangedSample(unnamed, 1);
    ASSERT_TRUE(m_bStopped);
    std::set<int> stored = CharasStoredIn(STAGE2);
    ASSERT_TRUE(stored != complete);                // its old numbers name other entries
    HANDLE h = CreateFileA(STAGE2, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(Start("no"));                       // set the save aside: Stage2 cannot be brought in yet
    ASSERT_EQ(NumberingOf(STAGE2), FileNumbering::OLD);
    ASSERT_TRUE(OpenStage(STAGE1));
    int count = CharaCount();
    // The question's list of files, answered no; the open stage places the entry, so it is always asked.
    auto asked = [&](int entry) {
        cEdChara placed = CommonPalette.m_vChara[entry];
        placed.m_nGraphic = 1;
        placed.m_nParentPalette = PALETTE_COMMON;
        placed.m_nParentNo = (int16_t)entry;
        Stage.m_vChara[Stage.CellIndex(1, 1)] = placed;
        size_t logged = ReportText().size();
        _putenv_s("VORNELDA_BOX_ANSWER", "no");
        EntryCommand(entry, CMD_ENTRY_DELETE);
        _putenv_s("VORNELDA_BOX_ANSWER", "yes");
        std::string report = ReportText().substr(logged);
        report.erase(std::remove(report.begin(), report.end(), '\r'), report.end());
        size_t box = report.find("MessageBox [データ削除の確認]");
        EXPECT_NE(box, std::string::npos) << entry;
        return box == std::string::npos ? std::string() : report.substr(box, report.find("削除すると", box) - box);
    };
    std::set<int> entries = stored;
    entries.insert(complete.begin(), complete.end());
    std::string named = std::string("\n") + STAGE2 + "\n";
    for (int inserted : { 0, 1 }) {
        if (inserted) EntryCommand(1, CMD_ENTRY_INSERT_NEW);     // not saved: entries from 1 on stand one later
        for (int entry : entries) {
            SCOPED_TRACE(FormatText("entry %d of the saved palette, %d inserted before it", entry, inserted));
            EXPECT_EQ(asked(entry + inserted).find(named) != std::string::npos, complete.count(entry) != 0);
            EXPECT_EQ(CharaCount(), count + inserted);
        }
    }

    ASSERT_TRUE(WriteFileText(OtherNumberingPath(), std::string("Vornelda files in another numbering 2\nunknown\t") + STAGE2 + "\nend\n"));
    int unused = 1;
    while (entries.count(unused)) ++unused;
    std::string text = asked(unused + 1);
    EXPECT_NE(text.find("次のファイルは、どのデータの並びか分からないので、削除するデータを使っている可能性があります！\n" + named), std::string::npos)
        << text;
    CloseHandle(h);
}

// A damaged journal set aside tells nothing of which stage follows the palette: every stage is named
// as one that may name other entries, at the start and at each open, until the author answers that
// they were looked at.
TEST_F(CommonPaletteFiles, AfterADamagedJournalIsSetAsideEveryStageIsNamedUntilTheAuthorSettlesIt)
{
    Quit();
    ASSERT_TRUE(WriteFileText(CommonPaletteJournalPath(), "not a journal"));
    ASSERT_TRUE(Start("yes"));                      // set it aside
    std::string boxes = Boxes();
    for (const char* said : { "[コモンパレットの保存] 途中で終わったコモンパレットの保存を、次の名前で残しました。",
                              "[コモンパレットの保存] 読めなかったコモンパレットの保存の記録を別の名前で残したので、"
                              "どのステージファイルも、今のコモンパレットと違うデータを指している可能性があります" })
        EXPECT_NE(boxes.find(said), std::string::npos) << said << "\n" << boxes;
    const char* named = "[コモンパレットの保存] 読めなかったコモンパレットの保存の記録を別の名前で残したので、"
                        "どのステージファイルも、今のコモンパレットと違うデータを指している可能性があります！";
    _putenv_s("VORNELDA_BOX_ANSWER", "no");         // opened, and named again next time
    size_t before = Boxes().size();
    EXPECT_TRUE(OpenStage(STAGE2));
    EXPECT_NE(Boxes().substr(before).find(named), std::string::npos) << Boxes().substr(before);
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");        // looked at
    before = Boxes().size();
    EXPECT_TRUE(OpenStage(STAGE3));
    EXPECT_NE(Boxes().substr(before).find(named), std::string::npos) << Boxes().substr(before);
    before = Boxes().size();
    EXPECT_TRUE(OpenStage(STAGE2));
    EXPECT_EQ(Boxes().substr(before), "");
}

// A record of the files in another numbering that cannot be read is named as such, at the start and
// at each open, never as a journal set aside.
TEST_F(CommonPaletteFiles, ADamagedNumberingRecordIsNamedAsItIs)
{
    Quit();
    ASSERT_TRUE(WriteFileText(OtherNumberingPath(), "not a record"));
    ASSERT_TRUE(Start());
    _putenv_s("VORNELDA_BOX_ANSWER", "no");
    EXPECT_TRUE(OpenStage(STAGE2));
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    std::string boxes = Boxes();
    std::string reason = "MessageBox [コモンパレットの保存] 別のデータの並びのファイルの記録 data\\work\\CommonPalette.numbering が"
                         "読めないので、どのステージファイルも、今のコモンパレットと違うデータを指している可能性があります";
    EXPECT_NE(boxes.find(reason + "。"), std::string::npos) << boxes;
    EXPECT_NE(boxes.find(reason + "！"), std::string::npos) << boxes;
    EXPECT_EQ(boxes.find("別の名前で残した"), std::string::npos) << boxes;
}

// A lowered データ数 cut short is told at the next start as the database's save it is.
TEST_F(CommonPaletteFiles, ADatabaseSaveCutShortIsToldAsOne)
{
    Quit();
    ASSERT_TRUE(g_Database.LoadAll());
    ASSERT_TRUE(CommonPalette.LoadFromFile(PALETTE_FILE));
    ASSERT_TRUE(PrjOption.LoadFromFile(OPTIONS_FILE));
    int end = g_Database.GetListCount(DB_BGM) - 1;
    g_Database.m_vBgm.resize(end);
    cDatabaseDrop drop;
    drop.SetEnd(DB_BGM, end);
    SetCommonPaletteSaveStop([](int step) { return step == 1; });
    SaveDatabaseWithFiles(drop);
    SetCommonPaletteSaveStop(nullptr);
    ASSERT_TRUE(FileExists(CommonPaletteJournalPath()));
    ASSERT_TRUE(Start());
    EXPECT_NE(Boxes().find("MessageBox [データベースの保存] 前回のデータベースの保存が途中で終わっていたので、続きを行いました。"),
              std::string::npos) << Boxes();
    EXPECT_EQ(Boxes().find("コモンパレットの保存"), std::string::npos) << Boxes();
    EXPECT_EQ(g_Database.GetListCount(DB_BGM), end);
}

// An erase of a common entry that the project's defaults name, declined with the palette at the
// close, never reaches data\PrjOption.dat: the palette on disk still has the entry.
TEST_F(CommonPaletteFiles, AnEraseTheAuthorDeclinesNeverReachesTheDefaultsOnDisk)
{
    int last = CharaCount() - 1;
    cEdFlow flow;
    flow.m_vCommand = { SummonOf(last) };
    PrjOption.m_DefaultChara.m_vFlow = { flow };
    ASSERT_TRUE(SaveProjectOptions(StageEdit.m_CommonChanges));
    std::vector<uint8_t> stored = ReadFileBytes(OPTIONS_FILE);
    EntryCommand(last, CMD_ENTRY_DELETE);           // asked, and answered yes
    ASSERT_EQ(PrjOption.m_DefaultChara.m_vFlow[0].m_vCommand[0].m_spShot->m_nSummonNo, 1);
    _putenv_s("VORNELDA_BOX_ANSWER", "no");         // neither the stage nor the palette saved
    SendMessageA(Handle(), WM_CLOSE, 0, 0);
    Pump();
    _putenv_s("VORNELDA_BOX_ANSWER", "yes");
    EXPECT_TRUE(ReadFileBytes(OPTIONS_FILE) == stored);
}
