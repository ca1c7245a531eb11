// The stages that are not open, when the structure of the common palette changes (entries
// inserted, deleted, moved, their number changed) on a copy of the sample project: once the common
// palette is saved, every stage file's cells and palette entries mean what they meant, a stage that
// cannot be read or written is named and left as it was, erasing entries that other stages name
// is asked first, and nothing reaches the disk while the palette is not saved.
#include "tests/editor/app/EditorTest.h"
#include "core/Path.h"
#include "editor/app/DataMoveDlg.h"
#include "editor/shared/EditorIds.h"
#include "editor/app/MainWnd.h"
#include "model/CommonPaletteChanges.h"
#include "model/EditorGlobals.h"
#include "tests/support/RecordBytes.h"
#include <cstring>
#include <map>
#include <set>

namespace {

const char STAGE1[] = "data\\stg4\\Stage1.stg4_616";
const char STAGE2[] = "data\\stg4\\Stage2.stg4_616";
const char STAGE3[] = "data\\stg4\\Stage3.stg4_616";
const char STAGE4[] = "data\\stg4\\Stage4.stg4_616";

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
    void EntryCommand(int index, int id)
    {
        StageEdit.m_nSelPalette = 0;
        StageEdit.m_nSelIndex = index;
        SendMessageA(CommonCharas().GetHandle(), WM_COMMAND, id, 0);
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

TEST_F(CommonPaletteFiles, AStageThatCannotBeReadOrWrittenIsNamedAndLeftAsItWas)
{
    std::vector<uint8_t> whole = ReadFileBytes(STAGE4);
    ASSERT_TRUE(WriteFileText(STAGE4, std::string(whole.begin(), whole.begin() + whole.size() / 2)));
    ASSERT_TRUE(SetFileAttributesA(STAGE3, FILE_ATTRIBUTE_READONLY));
    Meanings before = MeaningsOfStages();
    auto bytes = FileBytes();
    EntryCommand(1, CMD_ENTRY_INSERT_NEW);
    Save();
    SetFileAttributesA(STAGE3, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadFileBytes(STAGE3), bytes[STAGE3]);
    EXPECT_EQ(ReadFileBytes(STAGE4), bytes[STAGE4]);
    EXPECT_NE(ReadFileBytes(STAGE2), bytes[STAGE2]);
    std::string report = ReadFileText("Report_Editor.txt");
    size_t box = report.find("MessageBox [エラー] 次のファイルをコモンパレットの変更に合わせて更新できませんでした！");
    ASSERT_NE(box, std::string::npos) << Boxes();
    std::string text = report.substr(box, report.find("残っています", box) - box);
    EXPECT_NE(text.find(STAGE3), std::string::npos) << text;
    EXPECT_NE(text.find(STAGE4), std::string::npos) << text;
    EXPECT_EQ(text.find(STAGE2), std::string::npos) << text;
    EXPECT_NE(report.find(std::string(STAGE3) + " : not renumbered"), std::string::npos);
    EXPECT_NE(report.find(std::string(STAGE4) + " : not renumbered"), std::string::npos);
    // The others follow the palette.
    Meanings after = MeaningsOfStages();
    for (const char* stage : { STAGE1, STAGE2 })
        for (const auto& record : before)
            if (record.first.compare(0, strlen(stage), stage) == 0) {
                EXPECT_EQ(after[record.first], record.second) << record.first;
            }
}

// Deleting entries other stages place, or cutting them off the end, asks first and names those
// stages; "no" leaves everything as it was, "yes" erases them and the stages lose their reference.
TEST_F(CommonPaletteFiles, ErasingEntriesOtherStagesNameAsksFirstNamingThem)
{
    int last = CharaCount() - 1;
    ASSERT_TRUE(CharasNamedByStages().count(last));
    std::vector<std::string> naming = FindFilesNaming(ENTRY_CHARA, last, 1, StageEdit.m_CommonChanges, "");
    ASSERT_FALSE(naming.empty());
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
        EXPECT_EQ(report.find(STAGE1), std::string::npos);          // the open stage is not asked about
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
