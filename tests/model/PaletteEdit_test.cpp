#include "model/PaletteEdit.h"
#include "model/EditorGlobals.h"
#include "tests/support/TestFolder.h"
#include <gtest/gtest.h>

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
