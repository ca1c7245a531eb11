// Edits of the palette lists and the references that follow their entries: the stage's, the
// common palette's own, the holder's; the unsaved changes of the common palette composed in order,
// and the project's stage and stage palette files renumbered once the common palette is saved,
// those that cannot be read or written named and left byte for byte.
#include "model/CommonPaletteChanges.h"
#include "model/CommonPaletteJournal.h"
#include "model/CommonPaletteSave.h"
#include "model/CommandTable.h"
#include "model/EditorGlobals.h"
#include "core/Path.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace {

cEdCommand CharaCommand(int kind)
{
    cEdCommand command;
    command.m_nSet = COMMAND_SET_CHARA;
    command.m_nKind = (uint8_t)kind;
    command.m_vParam.resize(GetCommandRow(COMMAND_SET_CHARA, kind).nParams);
    if (command.NeedsShot()) command.NewShot();
    return command;
}

// A summon of entry index of the common (summon palette 0) or the stage palette (1).
cEdCommand Summon(int kind, int summonPalette, int index)
{
    cEdCommand command = CharaCommand(kind);
    command.m_spShot->m_nSummonPalette = (uint8_t)summonPalette;
    command.m_spShot->m_nSummonNo = (int16_t)index;
    return command;
}

cEdFlow FlowOf(std::initializer_list<cEdCommand> commands)
{
    cEdFlow flow;
    flow.m_vCommand.assign(commands.begin(), commands.end());
    return flow;
}

template<class T>
void Link(T& record, int palette, int index)
{
    record.m_nGraphic = 1;
    record.m_nParentPalette = (uint8_t)palette;
    record.m_nParentNo = (int16_t)index;
    record.m_bbInherit.Fill(0);
    record.m_bbInherit[0] = 1;      // the name
}

// Stage palette entries 1..6 named after their number; a placed block in cell k inherits its
// name from stage palette entry k, and stage entry 1 from common entry 2.
class PaletteEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        CreateReport("Report_Test.txt");
        UseEditorDocuments();
        g_lpPrjOption = nullptr;
        Stage.SetDefault();
        CommonPalette.SetDefault();
        CommonPalette.m_vBlock.resize(4);
        for (int i = 1; i < 4; ++i) CommonPalette.m_vBlock[i].m_strName = "c" + std::to_string(i);
        Stage.m_vPalBlock.resize(7);
        for (int i = 1; i < 7; ++i) {
            Stage.m_vPalBlock[i].m_strName = "s" + std::to_string(i);
            Stage.m_vPalBlock[i].m_nGraphic = 1;
            Link(Stage.m_vBlock[i], PALETTE_STAGE, i);
        }
        Link(Stage.m_vPalBlock[1], PALETTE_COMMON, 2);
        Link(Stage.m_vBlock[10], PALETTE_COMMON, 3);
        Stage.ApplyInheritBlocks();
    }
    void TearDown() override
    {
        ClearCheckPalettes();
        SetCheckDatabase(nullptr);
        Stage.SetDefault();
        CommonPalette.SetDefault();
    }
    // The name each placed cell 1..6 shows: it must still be the name of the entry it chose.
    void ExpectNamesKept(const char* what)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(Stage.m_vBlock[1].m_strName, "c2");          // through stage entry 1
        for (int i = 2; i < 7; ++i) EXPECT_EQ(Stage.m_vBlock[i].m_strName, "s" + std::to_string(i)) << i;
        EXPECT_EQ(Stage.m_vBlock[10].m_strName, "c3");
    }
    TestFolder m_Folder;
};

} // namespace

TEST_F(PaletteEdit, RangeOperationsOnTheStagePaletteKeepEveryReference)
{
    ExpectNamesKept("before");
    ASSERT_TRUE(EditPaletteRange<cEdBlock>(Stage, PALETTE_STAGE, 4, 6, 2, DATA_MOVE));
    ExpectNamesKept("moved forward");
    EXPECT_EQ(Stage.m_vBlock[4].m_nParentNo, 2);
    ASSERT_TRUE(EditPaletteRange<cEdBlock>(Stage, PALETTE_STAGE, 1, 2, 6, DATA_MOVE));
    ExpectNamesKept("moved back");
    ASSERT_TRUE(EditPaletteRange<cEdBlock>(Stage, PALETTE_STAGE, 2, 4, 3, DATA_MOVE));
    ExpectNamesKept("moved into its own range");
    ASSERT_TRUE(EditPaletteRange<cEdBlock>(Stage, PALETTE_STAGE, 1, 3, 1, DATA_COPY_INSERT));
    ExpectNamesKept("copied");
    EXPECT_EQ(Stage.m_vPalBlock.size(), 10u);
    EXPECT_FALSE(EditPaletteRange<cEdBlock>(Stage, PALETTE_STAGE, 0, 3, 5, DATA_MOVE));
    ExpectNamesKept("refused");
}

TEST_F(PaletteEdit, InsertAndEraseKeepReferencesAndDropThoseOfErasedEntries)
{
    cEdBlock fresh;
    fresh.m_strName = "new";
    ASSERT_TRUE(InsertPaletteEntry(Stage, PALETTE_STAGE, 3, fresh));
    ExpectNamesKept("inserted");
    ASSERT_TRUE(InsertPaletteEntry(Stage, PALETTE_COMMON, 1, fresh));
    ExpectNamesKept("inserted into the common palette");
    EXPECT_EQ(Stage.m_vPalBlock[1].m_nParentNo, 3);

    int parentOfCell5 = Stage.m_vBlock[5].m_nParentNo;
    ASSERT_TRUE(ErasePaletteEntries<cEdBlock>(Stage, PALETTE_STAGE, parentOfCell5, 1));
    EXPECT_EQ(Stage.m_vBlock[5].m_nParentPalette, PALETTE_NONE);
    EXPECT_EQ(Stage.m_vBlock[5].m_strName, "s5");               // keeps what it had taken
    EXPECT_EQ(Stage.m_vBlock[6].m_strName, "s6");
    ASSERT_TRUE(EditPaletteRange<cEdBlock>(Stage, PALETTE_COMMON, 3, 3, 1, DATA_DELETE));
    EXPECT_EQ(Stage.m_vPalBlock[1].m_nParentPalette, PALETTE_NONE);
    EXPECT_EQ(Stage.m_vBlock[1].m_strName, "c2");
    EXPECT_FALSE(ErasePaletteEntries<cEdBlock>(Stage, PALETTE_STAGE, 50, 1));
}

// The holder learns when the stage's own records were renumbered, so that the editor marks the
// stage changed after an edit of the common palette (its file would keep the old numbers).
TEST_F(PaletteEdit, TheHolderLearnsWhenTheStagesReferencesWereRenumbered)
{
    struct Holder final : cPaletteRefHolder {
        void Renumber(const cPaletteRenumbering&) override {}
        void StageRenumbered() override { ++nRenumbered; }
        int nRenumbered = 0;
    } holder;
    SetPaletteRefHolder(&holder);
    struct Case {
        const char*           lpWhat;
        std::function<bool()> edit;
        int                   nRenumbered;
    };
    cEdBlock fresh;
    const Case cases[] = {
        { "common entry appended", [&] { return InsertPaletteEntry(Stage, PALETTE_COMMON, 99, fresh); }, 0 },
        { "common entry inserted before the one cell 10 takes", [&] { return InsertPaletteEntry(Stage, PALETTE_COMMON, 3, fresh); }, 1 },
        { "common entries moved past the ones the stage takes", [&] { return EditPaletteRange<cEdBlock>(Stage, PALETTE_COMMON, 1, 1, 4, DATA_MOVE); }, 1 },
        { "the common entry after every one the stage takes erased", [&] { return ErasePaletteEntries<cEdBlock>(Stage, PALETTE_COMMON, 5, 1); }, 0 },
        { "a stage entry erased", [&] { return ErasePaletteEntries<cEdBlock>(Stage, PALETTE_STAGE, 6, 1); }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpWhat);
        holder.nRenumbered = 0;
        ASSERT_TRUE(c.edit());
        EXPECT_EQ(holder.nRenumbered, c.nRenumbered);
    }
    ExpectNamesKept("after every edit");
    SetPaletteRefHolder(nullptr);
}

// What commands summon follows its entry as parents do: in the stage's placed records and in the
// common palette's own entries; a summon of an erased entry falls back to entry 1, as the checks
// make one of an entry that does not exist.
TEST_F(PaletteEdit, SummonsFollowTheEntriesTheyName)
{
    CommonPalette.m_vChara.resize(5);
    for (int i = 1; i < 5; ++i) CommonPalette.m_vChara[i].m_strName = "k" + std::to_string(i);
    cEdFlow flow = FlowOf({ Summon(CMD_SUMMON_CHARA, 0, 4) });
    CommonPalette.m_vChara[3].m_vFlow = { flow };
    cEdChara& placed = Stage.m_vChara[Stage.CellIndex(2, 2)];
    placed.m_nGraphic = 1;
    placed.m_vFlow = { flow };
    auto summoned = [](const cEdChara& chara) { return chara.m_vFlow[0].m_vCommand[0].m_spShot->m_nSummonNo; };

    cEdChara fresh;
    ASSERT_TRUE(InsertPaletteEntry(Stage, PALETTE_COMMON, 1, fresh));
    EXPECT_EQ(summoned(CommonPalette.m_vChara[4]), 5);
    EXPECT_EQ(summoned(placed), 5);
    EXPECT_EQ(CommonPalette.m_vChara[5].m_strName, "k4");
    ASSERT_TRUE(ErasePaletteEntries<cEdChara>(Stage, PALETTE_COMMON, 5, 1));
    EXPECT_EQ(summoned(CommonPalette.m_vChara[4]), 1);
    EXPECT_EQ(summoned(placed), 1);
}

namespace {

// The editor's holder of the common palette's unsaved changes.
struct ChangeHolder final : cPaletteRefHolder {
    void Renumber(const cPaletteRenumbering& change) override { changes.Record(change); }
    void StageRenumbered() override {}
    cCommonPaletteChanges changes;
};

// The common palette's characters c1 .. c7 and items i1 .. i5, its changes recorded as the
// editor records them.
class PaletteChanges : public PaletteEdit {
protected:
    void SetUp() override
    {
        PaletteEdit::SetUp();
        NameList(CommonPalette.m_vChara, 8, "c");
        NameList(CommonPalette.m_vItem, 6, "i");
        SetPaletteRefHolder(&m_Holder);
    }
    void TearDown() override
    {
        SetPaletteRefHolder(nullptr);
        PaletteEdit::TearDown();
    }
    template<class T>
    static void NameList(cVector<T>& list, int count, const char* prefix)
    {
        list.resize(count);
        for (int i = 1; i < count; ++i) {
            list[i].m_strName = prefix + std::to_string(i);
            list[i].m_nGraphic = (int16_t)i;
        }
    }
    ChangeHolder m_Holder;
};

} // namespace

// After any sequence of changes, the entry a saved number named is found at its mapped number,
// and an erased one maps to -1; a move undone by the opposite move leaves nothing to do.
TEST_F(PaletteChanges, ChangesOfTheCommonPaletteComposeInOrder)
{
    struct Case {
        const char*               lpWhat;
        std::function<void()>     edit;
    };
    cEdChara fresh;
    fresh.m_strName = "new";
    const Case cases[] = {
        { "erase 2..3, insert at 1", [&] {
              ErasePaletteEntries<cEdChara>(Stage, PALETTE_COMMON, 2, 2);
              InsertPaletteEntry(Stage, PALETTE_COMMON, 1, fresh);
          } },
        { "move 5..6 to 1, copy 1..2 to the end, erase 7", [&] {
              EditPaletteRange<cEdChara>(Stage, PALETTE_COMMON, 5, 6, 1, DATA_MOVE);
              EditPaletteRange<cEdChara>(Stage, PALETTE_COMMON, 1, 2, 8, DATA_COPY_INSERT);
              ErasePaletteEntries<cEdChara>(Stage, PALETTE_COMMON, 7, 1);
          } },
        { "cut the last three off, insert at 4", [&] {
              ErasePaletteEntries<cEdChara>(Stage, PALETTE_COMMON, 5, 3);
              InsertPaletteEntry(Stage, PALETTE_COMMON, 4, fresh);
          } },
        { "a stage palette change only", [&] { ErasePaletteEntries<cEdChara>(Stage, PALETTE_STAGE, 1, 1); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpWhat);
        NameList(CommonPalette.m_vChara, 8, "c");
        NameList(Stage.m_vPalChara, 3, "s");
        m_Holder.changes.Clear();
        c.edit();
        for (int saved = 1; saved < 8; ++saved) {
            int now = m_Holder.changes.MapRef(ENTRY_CHARA, PALETTE_COMMON, saved);
            int found = -1;
            for (int i = 0; i < CommonPalette.m_vChara.Count() && found < 0; ++i)     // copies come later
                if (CommonPalette.m_vChara[i].m_strName == "c" + std::to_string(saved)) found = i;
            EXPECT_EQ(now, found) << "saved entry " << saved;
            EXPECT_EQ(m_Holder.changes.MapRef(ENTRY_ITEM, PALETTE_COMMON, saved), saved);
            EXPECT_EQ(m_Holder.changes.MapRef(ENTRY_CHARA, PALETTE_STAGE, saved), saved);
        }
    }
    m_Holder.changes.Clear();
    EditPaletteRange<cEdChara>(Stage, PALETTE_COMMON, 2, 3, 6, DATA_MOVE);
    EXPECT_FALSE(m_Holder.changes.IsEmpty());
    EditPaletteRange<cEdChara>(Stage, PALETTE_COMMON, 4, 5, 2, DATA_MOVE);
    EXPECT_TRUE(m_Holder.changes.IsEmpty());
}

// Each reference to a palette entry follows it, those to other lists stay, and one whose entry
// was erased is reset as the checks reset one that names no entry.
TEST_F(PaletteChanges, EveryKindOfReferenceFollowsTheEntryItNames)
{
    cEdBlock block;
    Link(block, PALETTE_COMMON, 3);
    block.m_nItemPalette = PALETTE_COMMON;
    block.m_nItemIndex = 4;
    cEdChara chara;
    Link(chara, PALETTE_STAGE, 3);
    cEdCommand shot = CharaCommand(CMD_SHOT);
    shot.m_spShot->m_nItemPalette = PALETTE_COMMON;
    shot.m_spShot->m_nItemNo = 4;
    cEdCommand getItem = CharaCommand(CMD_GET_ITEM);
    getItem.m_vParam[0] = 0;        // the common palette
    getItem.m_vParam[1] = 4;
    chara.m_vFlow = { FlowOf({ Summon(CMD_SUMMON_CHARA, 0, 3), Summon(CMD_SUMMON_BLOCK, 0, 3),
                               Summon(CMD_SUMMON_ITEM, 1, 4), shot, getItem }) };
    cEdItem item;
    Link(item, PALETTE_COMMON, 4);
    cEdCommand flowChange;
    flowChange.m_nSet = COMMAND_SET_ITEM;
    flowChange.m_nKind = ITEM_CMD_CHANGE_FLOW;
    flowChange.m_vFlow = { FlowOf({ Summon(CMD_SUMMON_CHARA, 0, 3) }) };
    item.m_vCommand = { flowChange };

    // Common characters: entry 2 erased (3 becomes 2).
    cPaletteRenumbering charas(ENTRY_CHARA, PALETTE_COMMON, ErasureMap(6, 2, 1));
    EXPECT_FALSE(block.MapPaletteRefs(charas));
    EXPECT_TRUE(chara.MapPaletteRefs(charas));
    EXPECT_TRUE(item.MapPaletteRefs(charas));
    const cVector<cEdCommand>& commands = chara.m_vFlow[0].m_vCommand;
    EXPECT_EQ(chara.m_nParentNo, 3);                            // a stage entry
    EXPECT_EQ(commands[0].m_spShot->m_nSummonNo, 2);
    EXPECT_EQ(commands[1].m_spShot->m_nSummonNo, 3);            // a block
    EXPECT_EQ(item.m_vCommand[0].m_vFlow[0].m_vCommand[0].m_spShot->m_nSummonNo, 2);

    // Stage items: one inserted at 1.
    cPaletteRenumbering stageItems(ENTRY_ITEM, PALETTE_STAGE, InsertionMap(6, 1));
    EXPECT_FALSE(block.MapPaletteRefs(stageItems));
    EXPECT_TRUE(chara.MapPaletteRefs(stageItems));
    EXPECT_EQ(commands[2].m_spShot->m_nSummonNo, 5);
    EXPECT_EQ(commands[3].m_spShot->m_nItemNo, 4);

    // Common items: entry 4 erased.
    cPaletteRenumbering commonItems(ENTRY_ITEM, PALETTE_COMMON, ErasureMap(6, 4, 1));
    EXPECT_TRUE(block.MapPaletteRefs(commonItems));
    EXPECT_TRUE(chara.MapPaletteRefs(commonItems));
    EXPECT_TRUE(item.MapPaletteRefs(commonItems));
    EXPECT_EQ(block.m_nParentNo, 3);
    EXPECT_EQ(block.m_nItemPalette, PALETTE_NONE);
    EXPECT_EQ(block.m_nItemIndex, 0);
    EXPECT_EQ(commands[3].m_spShot->m_nItemPalette, 0);
    EXPECT_EQ(commands[3].m_spShot->m_nItemNo, 0);
    EXPECT_EQ(commands[4].m_vParam[1], 1);
    EXPECT_EQ(item.m_nParentPalette, PALETTE_NONE);
    EXPECT_EQ(item.m_nParentNo, 0);
    EXPECT_FALSE(chara.MapPaletteRefs(commonItems));            // nothing left to move
}

namespace {

const char STAGE_A[] = "data\\stg4\\A.stg4_616";
const char STAGE_B[] = "data\\stg4\\B.stg4_616";
const char BROKEN[] = "data\\stg4\\Broken.stg4_616";
const char LOCKED[] = "data\\stg4\\Locked.stg4_616";
const char PALETTE_P[] = "data\\plt4\\P.plt4";

// A project of two stages and a stage palette file naming the common characters c1 .. c7, a
// stage that cannot be read whole and a read-only one.
class ProjectFilesFollow : public PaletteChanges {
protected:
    void SetUp() override
    {
        PaletteChanges::SetUp();
        MakeFolders("data\\stg4\\x");
        MakeFolders("data\\plt4\\x");
        cEdStage a;
        a.SetDefault();
        a.Normalize();
        NameList(a.m_vPalChara, 3, "s");
        Link(a.m_vPalChara[1], PALETTE_COMMON, 5);
        Link(a.m_vChara[a.CellIndex(1, 1)], PALETTE_COMMON, 3);
        Link(a.m_vChara[a.CellIndex(2, 1)], PALETTE_COMMON, 6);
        Link(a.m_vChara[a.CellIndex(3, 1)], PALETTE_STAGE, 1);
        cEdChara& summoner = a.m_vChara[a.CellIndex(4, 1)];
        summoner.m_nGraphic = 1;
        summoner.m_strName = "summoner";
        summoner.m_vFlow = { FlowOf({ Summon(CMD_SUMMON_CHARA, 0, 6) }) };
        ASSERT_TRUE(WriteStage(a, STAGE_A));
        ASSERT_TRUE(WriteStage(a, LOCKED));
        ASSERT_TRUE(SetFileAttributesA(LOCKED, FILE_ATTRIBUTE_READONLY));
        std::vector<uint8_t> bytes = ReadFileBytes(STAGE_A);
        ASSERT_TRUE(WriteFileText(BROKEN, std::string(bytes.begin(), bytes.begin() + bytes.size() / 2)));
        cEdStage b;
        b.SetDefault();
        b.Normalize();
        Link(b.m_vChara[b.CellIndex(5, 5)], PALETTE_COMMON, 1);
        ASSERT_TRUE(WriteStage(b, STAGE_B));
        cEdStage p;
        p.SetDefault();
        p.Normalize();
        Link(p.m_vPalChara[1], PALETTE_COMMON, 6);
        ASSERT_TRUE(p.SavePalette(PALETTE_P));
        for (const char* file : { STAGE_A, STAGE_B, BROKEN, LOCKED, PALETTE_P }) m_Bytes[file] = ReadFileBytes(file);
    }
    void TearDown() override
    {
        SetFileAttributesA(LOCKED, FILE_ATTRIBUTE_NORMAL);
        PaletteChanges::TearDown();
    }
    static bool WriteStage(cEdStage& stage, const char* path) { return stage.SaveToFile(path); }
    // Common entries 2 and 3 erased, then one inserted at 4: saved 1 stays, saved 5 is 3 now,
    // saved 6 is 5.
    void ChangeCommonPalette()
    {
        cEdChara fresh;
        fresh.m_strName = "new";
        ASSERT_TRUE(ErasePaletteEntries<cEdChara>(Stage, PALETTE_COMMON, 2, 2));
        ASSERT_TRUE(InsertPaletteEntry(Stage, PALETTE_COMMON, 4, fresh));
    }
    void ExpectUnchanged(const char* file) { EXPECT_EQ(ReadFileBytes(file), m_Bytes[file]) << file; }
    // The name of the common character a record of a file inherits from, "" for none.
    static std::string CommonParentName(const cEdChara& record)
    {
        if (record.m_nParentPalette != PALETTE_COMMON) return "";
        return CommonPalette.m_vChara.At(record.m_nParentNo).m_strName;
    }
    static const cEdChara& Cell(const cEdStage& stage, int x, int y) { return stage.m_vChara[stage.CellIndex(x, y)]; }
    // Stage A as it reads against the common palette in memory: each record names the entry it did.
    static void ExpectStageAFollows(const cEdStage& a)
    {
        EXPECT_EQ(CommonParentName(a.m_vPalChara[1]), "c5");
        EXPECT_EQ(Cell(a, 1, 1).m_nParentPalette, PALETTE_NONE);    // its entry was erased
        EXPECT_EQ(Cell(a, 1, 1).m_strName, "c3");                   // and it keeps what it took
        EXPECT_EQ(CommonParentName(Cell(a, 2, 1)), "c6");
        EXPECT_EQ(Cell(a, 2, 1).m_strName, "c6");
        EXPECT_EQ(Cell(a, 3, 1).m_strName, "c5");
        const cEdShot& summon = *Cell(a, 4, 1).m_vFlow[0].m_vCommand[0].m_spShot;
        EXPECT_EQ(CommonPalette.m_vChara.At(summon.m_nSummonNo).m_strName, "c6");
    }
    std::map<std::string, std::vector<uint8_t>> m_Bytes;
};

} // namespace

TEST_F(ProjectFilesFollow, NothingIsWrittenUntilThePaletteIsSavedAndAFileReadMeanwhileFollows)
{
    ChangeCommonPalette();
    for (const auto& file : m_Bytes) ExpectUnchanged(file.first.c_str());
    cEdStage a;
    ASSERT_TRUE(LoadProjectStage(a, STAGE_A, m_Holder.changes));
    ExpectStageAFollows(a);
    cEdStage p;
    ASSERT_TRUE(LoadProjectStagePalette(p, PALETTE_P, m_Holder.changes));
    EXPECT_EQ(CommonParentName(p.m_vPalChara[1]), "c6");
}

// A file that cannot be read whole or written over stops the save before anything is written,
// and is named; once it is mended the save renumbers every file that names a moved entry.
TEST_F(ProjectFilesFollow, AFileThatCannotBeRewrittenStopsTheSaveBeforeAnythingIsWritten)
{
    ChangeCommonPalette();
    CommonPaletteSave refused = SaveCommonPaletteWithFiles(m_Holder.changes);
    EXPECT_FALSE(refused.bSaved);
    EXPECT_TRUE(refused.vRefused == std::vector<std::string>({ BROKEN, LOCKED }));
    for (const auto& file : m_Bytes) ExpectUnchanged(file.first.c_str());
    EXPECT_FALSE(FileExists("data\\CommonPalette.cplt4"));
    EXPECT_FALSE(FileExists(CommonPaletteJournalPath()));
    EXPECT_FALSE(FolderExists("data\\work\\palette"));
    std::string report = ReadFileText("Report_Test.txt");
    EXPECT_NE(report.find(std::string(BROKEN) + " : cannot be read whole"), std::string::npos);
    EXPECT_NE(report.find(std::string(LOCKED) + " : cannot be written over"), std::string::npos);

    ASSERT_TRUE(DeleteFileA(BROKEN));
    ASSERT_TRUE(SetFileAttributesA(LOCKED, FILE_ATTRIBUTE_NORMAL));
    CommonPaletteSave saved = SaveCommonPaletteWithFiles(m_Holder.changes);
    EXPECT_TRUE(saved.bSaved);
    EXPECT_TRUE(saved.vRefused.empty());
    EXPECT_TRUE(saved.vLeft.empty());
    EXPECT_TRUE(saved.vRenumbered == std::vector<std::string>({ PALETTE_P, STAGE_A, LOCKED }));
    ExpectUnchanged(STAGE_B);                       // names no entry that moved
    for (const char* file : { STAGE_A, LOCKED }) {
        cEdStage a;
        ASSERT_TRUE(a.LoadFromFile(file));
        ExpectStageAFollows(a);
    }
    cEdStage p;
    ASSERT_TRUE(p.LoadPalette(PALETTE_P, false));
    EXPECT_EQ(CommonParentName(p.m_vPalChara[1]), "c6");
    EXPECT_TRUE(FileExists("data\\CommonPalette.cplt4"));
    EXPECT_FALSE(FileExists(CommonPaletteJournalPath()));
    EXPECT_FALSE(FolderExists("data\\work\\palette"));
}

TEST_F(ProjectFilesFollow, TheFilesNamingEntriesAboutToBeErasedAreFound)
{
    using Files = std::vector<std::string>;
    EXPECT_TRUE(FindFilesNaming(ENTRY_CHARA, 3, 1, m_Holder.changes, "").vNaming == Files({ STAGE_A, LOCKED }));
    EXPECT_TRUE(FindFilesNaming(ENTRY_CHARA, 1, 2, m_Holder.changes, "").vNaming == Files({ STAGE_B }));
    EXPECT_TRUE(FindFilesNaming(ENTRY_CHARA, 6, 2, m_Holder.changes, ".\\data\\stg4\\a.stg4_616").vNaming == Files({ PALETTE_P, LOCKED }));
    EXPECT_TRUE(FindFilesNaming(ENTRY_ITEM, 1, 5, m_Holder.changes, "").vNaming.empty());
    // After unsaved changes, by the numbers in memory: saved 6 is 5 now.
    ChangeCommonPalette();
    EXPECT_TRUE(FindFilesNaming(ENTRY_CHARA, 5, 1, m_Holder.changes, STAGE_A).vNaming == Files({ PALETTE_P, LOCKED }));
}
