#include "model/PaletteEdit.h"
#include "model/CommandTable.h"
#include "model/EditorGlobals.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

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
    static void Link(cEdBlock& block, int palette, int index)
    {
        block.m_nGraphic = 1;
        block.m_nParentPalette = (uint8_t)palette;
        block.m_nParentNo = (int16_t)index;
        block.m_bbInherit.Fill(0);
        block.m_bbInherit[0] = 1;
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
    cEdCommand summon;
    summon.m_nSet = COMMAND_SET_CHARA;
    summon.m_nKind = CMD_SUMMON_CHARA;
    summon.m_vParam.resize(GetCommandRow(COMMAND_SET_CHARA, CMD_SUMMON_CHARA).nParams);
    summon.NewShot();
    summon.m_spShot->m_nSummonPalette = 0;      // the common palette
    summon.m_spShot->m_nSummonNo = 4;
    cEdFlow flow;
    flow.m_vCommand = { summon };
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
