// The palette windows and the data move dialog: picking entries into the pen with their default
// inheritance, the entry operations with the clipboard, the number of entries, and the range
// operations, on the sample's palettes.
#include "tests/editor/app/EditorTest.h"
#include "editor/shared/AppState.h"
#include "editor/app/DataMoveDlg.h"
#include "editor/shared/EditorIds.h"
#include "editor/app/MainWnd.h"
#include "editor/app/PaletteWnd.h"
#include "model/EditorGlobals.h"
#include <vector>

namespace {

class Palettes : public EditorSession {
protected:
    void SetUp() override
    {
        EditorSession::SetUp();
        ASSERT_TRUE(Start());
        Stage.SetDefault();
        Stage.Normalize();
        StageEdit.m_bStageOpen = 1;
        SendMessageA(g_hMainWnd, WM_USER, 1, 0);
        ASSERT_TRUE(g_lpStageWnd);
    }
    cPaletteWnd& Palette(int bStage, int kind = KIND_BLOCK) { return *Window().PaletteWindow(bStage, kind); }
    // The stage palette's blocks named by their index, "b0" .. "b<n-1>".
    void NameStageBlocks(int count)
    {
        Stage.m_vPalBlock.resize(count);
        for (int i = 0; i < count; ++i) {
            Stage.m_vPalBlock[i].m_strName = "b" + std::to_string(i);
            Stage.m_vPalBlock[i].m_nGraphic = (int16_t)(i ? i : 0);
        }
    }
    std::vector<std::string> StageBlockNames()
    {
        std::vector<std::string> names;
        for (const cEdBlock& block : Stage.m_vPalBlock) names.push_back(block.m_strName);
        return names;
    }
    static std::vector<std::string> Names(std::initializer_list<int> order)
    {
        std::vector<std::string> names;
        for (int i : order) names.push_back("b" + std::to_string(i));
        return names;
    }
    void EntryCommand(int bStage, int index, int id)
    {
        StageEdit.m_nSelPalette = bStage;
        StageEdit.m_nSelIndex = index;
        SendMessageA(Palette(bStage).GetHandle(), WM_COMMAND, id, 0);
    }
};

} // namespace

TEST_F(Palettes, APickLoadsThePenWithTheDefaultInheritanceOfItsPalette)
{
    ASSERT_GE(CommonPalette.m_vBlock.Count(), 2);
    PickEntry(0, KIND_BLOCK, 1);
    EXPECT_EQ(StageEdit.m_nSelPalette, 0);
    EXPECT_EQ(StageEdit.m_nSelIndex, 1);
    ASSERT_EQ(StageEdit.m_vPenBlock.Count(), 1);
    const cEdBlock& pen = StageEdit.m_vPenBlock[0];
    EXPECT_EQ(pen.m_nGraphic, CommonPalette.m_vBlock[1].m_nGraphic);
    EXPECT_EQ(pen.m_nParentPalette, PrjOption.m_nCommonPlaceParent[ENTRY_BLOCK]);
    EXPECT_EQ(pen.m_nParentNo, 1);
    EXPECT_EQ(pen.m_bbInherit, PrjOption.m_bbCommonPlaceInherit[ENTRY_BLOCK]);
    EXPECT_EQ(StageEdit.m_nPenWidth, 1);
    // Below the last entry nothing changes.
    int count = Palette(0).Count();
    PickEntry(0, KIND_BLOCK, (count / 8 + 1) * 8 + 7);
    EXPECT_EQ(StageEdit.m_nSelIndex, 1);
}

TEST_F(Palettes, NineEntriesTakeTwoRowsAndAShorterListReloadsThePenFromEntryZero)
{
    cPaletteWnd& palette = Palette(1);
    palette.ChangeCount(8);
    EXPECT_EQ(palette.Count(), 9);
    SCROLLINFO info = { sizeof(info), SIF_RANGE };
    GetScrollInfo(GetDlgItem(palette.GetHandle(), IDC_SCROLL_V), SB_CTL, &info);
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 1);
    PickEntry(1, KIND_BLOCK, 7);
    palette.ChangeCount(5);
    EXPECT_EQ(palette.Count(), 6);
    EXPECT_EQ(StageEdit.m_nSelIndex, 0);
    EXPECT_EQ(StageEdit.m_vPenBlock[0].m_nGraphic, Stage.m_vPalBlock[0].m_nGraphic);
    // New stage entries inherit from the entry of their own number as the project says.
    palette.ChangeCount(7);
    int parent = PrjOption.m_nNewParent[ENTRY_BLOCK];
    bool outside = parent == PALETTE_COMMON && CommonPalette.m_vBlock.Count() <= 7;
    EXPECT_EQ(Stage.m_vPalBlock[7].m_nParentPalette, outside ? PALETTE_NONE : parent);
    EXPECT_EQ(Stage.m_vPalBlock[7].m_nParentNo, outside ? 0 : 7);
    EXPECT_EQ(StageEdit.m_bStageChanged, 1);
}

TEST_F(Palettes, ACutEntryInsertedEarlierMovesThere)
{
    NameStageBlocks(8);
    EntryCommand(1, 5, CMD_ENTRY_CUT);
    EXPECT_EQ(StageEdit.m_bCutPending, 1);
    EntryCommand(1, 2, CMD_ENTRY_INSERT_COPY);
    EXPECT_EQ(StageBlockNames(), Names({ 0, 1, 5, 2, 3, 4, 6, 7 }));
    EXPECT_EQ(StageEdit.m_bClipboard, 0);
    EXPECT_EQ(StageEdit.m_bCutPending, 0);
}

TEST_F(Palettes, ACutEntryInsertedIntoTheCommonPaletteLeavesTheStagePalette)
{
    NameStageBlocks(6);
    int common = CommonPalette.m_vBlock.Count();
    EntryCommand(1, 3, CMD_ENTRY_CUT);
    EntryCommand(0, 1, CMD_ENTRY_INSERT_COPY);
    EXPECT_EQ(CommonPalette.m_vBlock.Count(), common + 1);
    EXPECT_EQ(CommonPalette.m_vBlock[1].m_strName, "b3");
    EXPECT_EQ(StageBlockNames(), Names({ 0, 1, 2, 4, 5 }));
}

TEST_F(Palettes, DeletingTheCutEntryEmptiesTheClipboard)
{
    NameStageBlocks(6);
    EntryCommand(1, 4, CMD_ENTRY_CUT);
    EntryCommand(1, 2, CMD_ENTRY_DELETE);
    EXPECT_EQ(StageEdit.m_nClipIndex, 3);               // it moved down with the list
    EntryCommand(1, 3, CMD_ENTRY_DELETE);
    EXPECT_EQ(StageEdit.m_bClipboard, 0);
    EXPECT_EQ(StageBlockNames(), Names({ 0, 1, 3, 5 }));
}

TEST_F(Palettes, PastedEntriesKeepOnlyParentsTheyMayHave)
{
    NameStageBlocks(4);
    const struct { int bTarget; uint8_t parent; uint8_t expected; } cases[] = {
        { 0, PALETTE_COMMON, PALETTE_NONE },            // a common entry inherits nothing
        { 1, PALETTE_COMMON, PALETTE_COMMON },          // a stage entry keeps its common parent
        { 1, PALETTE_STAGE, PALETTE_NONE },
    };
    for (const auto& c : cases) {
        Stage.m_vPalBlock[1].m_nParentPalette = c.parent;
        Stage.m_vPalBlock[1].m_nParentNo = 1;
        EntryCommand(1, 1, CMD_ENTRY_COPY);
        EntryCommand(c.bTarget, 2, CMD_ENTRY_PASTE);
        const cEdBlock& pasted = c.bTarget ? Stage.m_vPalBlock[2] : CommonPalette.m_vBlock[2];
        EXPECT_EQ(pasted.m_strName, "b1");
        EXPECT_EQ(pasted.m_nParentPalette, c.expected) << (int)c.parent;
    }
}

TEST_F(Palettes, AppendingGoesToTheEndAndEntryZeroIsFixed)
{
    NameStageBlocks(3);
    EntryCommand(1, 1, CMD_ENTRY_COPY);
    EntryCommand(1, 1, CMD_ENTRY_APPEND_COPY);
    EntryCommand(1, 1, CMD_ENTRY_APPEND_NEW);
    ASSERT_EQ(Stage.m_vPalBlock.Count(), 5);
    EXPECT_EQ(Stage.m_vPalBlock[3].m_strName, "b1");
    EXPECT_EQ(Stage.m_vPalBlock[4].m_strName, PrjOption.m_DefaultBlock.m_strName);
    for (int id : { CMD_ENTRY_DELETE, CMD_ENTRY_INSERT_NEW, CMD_ENTRY_CUT }) EntryCommand(1, 0, id);
    EXPECT_EQ(Stage.m_vPalBlock.Count(), 5);
    EXPECT_EQ(Stage.m_vPalBlock[0].m_strName, "b0");
    EXPECT_EQ(StageEdit.m_bCutPending, 0);
    // A right click on entry 0 opens no sheet.
    StageEdit.m_nRightClickMode = 0;
    g_nEditTarget = EDIT_PROJECT_DEFAULT;
    cPaletteWnd& palette = Palette(1);
    SendMessageA(palette.GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(16 + palette.GetPageX(), 16 + palette.GetPageY()));
    EXPECT_EQ(g_nEditTarget, (unsigned)EDIT_PROJECT_DEFAULT);
}

TEST_F(Palettes, TheDataMoveDialogMovesCopiesAndDeletesRanges)
{
    const struct { int count, from, to, dest, mode; std::vector<int> order; } cases[] = {
        { 10, 3, 5, 1, DATA_MOVE, { 0, 3, 4, 5, 1, 2, 6, 7, 8, 9 } },
        { 10, 3, 5, 8, DATA_MOVE, { 0, 1, 2, 6, 7, 3, 4, 5, 8, 9 } },
        { 10, 4, 4, 4, DATA_MOVE, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { 10, 4, 4, 5, DATA_MOVE, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },
        { 5, 2, 3, 5, DATA_COPY_INSERT, { 0, 1, 2, 3, 4, 2, 3 } },
        { 10, 7, 20, 1, DATA_DELETE, { 0, 1, 2, 3, 4, 5, 6 } },
        { 10, 6, 3, 1, DATA_MOVE, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } },       // to below from
        // A destination that would carry the range before entry 0 changes nothing.
        { 5, 1, 3, 3, DATA_MOVE, { 0, 1, 2, 3, 4 } },
    };
    for (const auto& c : cases) {
        NameStageBlocks(c.count);
        StageEdit.m_nSelIndex = c.count - 1;
        cDataMoveDlg dialog(&Palette(1), 1, KIND_BLOCK, cScreenPos{ 0, 0 });
        dialog.m_nFrom = c.from;
        dialog.m_nTo = c.to;
        dialog.m_nDest = c.dest;
        dialog.m_nMode = c.mode;
        StageEdit.m_bClipboard = 1;
        dialog.Apply();
        std::vector<std::string> expected;
        for (int i : c.order) expected.push_back("b" + std::to_string(i));
        EXPECT_EQ(StageBlockNames(), expected) << c.from << ".." << c.to << " -> " << c.dest;
        EXPECT_EQ(StageEdit.m_bClipboard, 0);
        EXPECT_LT(StageEdit.m_nSelIndex, Stage.m_vPalBlock.Count());
    }
}

TEST_F(Palettes, PlacedObjectsFollowTheirParentWhenEntriesMove)
{
    NameStageBlocks(6);
    cEdBlock placed = Stage.m_vPalBlock[4];
    placed.m_nParentPalette = PALETTE_STAGE;
    placed.m_nParentNo = 4;
    placed.m_bbInherit.Fill(1);
    Stage.m_vBlock[Stage.CellIndex(2, 2)] = placed;
    EntryCommand(1, 2, CMD_ENTRY_DELETE);
    const cEdBlock& cell = Stage.m_vBlock[Stage.CellIndex(2, 2)];
    EXPECT_EQ(cell.m_nParentNo, 3);
    EXPECT_EQ(Stage.m_vPalBlock[cell.m_nParentNo].m_strName, "b4");
}

// The steps of the history and the pens follow the entries as the stage does: an undo or redo
// after a delete brings back each cell with the entry it was placed from.
TEST_F(Palettes, UndoAndRedoAcrossADeletedEntryKeepEveryCellOnItsParent)
{
    NameStageBlocks(7);
    PrjOption.m_nStagePlaceParent[ENTRY_BLOCK] = PALETTE_STAGE;
    PrjOption.m_bbStagePlaceInherit[ENTRY_BLOCK].Fill(1);
    Stage.m_nUndoDepth = 5;
    StageEdit.InitUndo(Stage);
    StageEdit.SetPaletteKind(KIND_BLOCK);
    StageEdit.SetTool(TOOL_NORMAL);
    PickEntry(1, KIND_BLOCK, 4);
    Click(2, 2);
    PickEntry(1, KIND_BLOCK, 5);
    Click(2, 2);
    PickEntry(1, KIND_BLOCK, 6);
    Click(3, 2);
    EntryCommand(1, 2, CMD_ENTRY_DELETE);
    ASSERT_EQ(StageBlockNames(), Names({ 0, 1, 3, 4, 5, 6 }));

    // Each cell of row 2 after the step: the name it takes from its parent entry, "" for none.
    struct Step {
        int         nCommand;
        const char* lpCells[2];     // (2, 2) and (3, 2)
    } steps[] = {
        { CMD_UNDO, { "b5", "" } }, { CMD_UNDO, { "b4", "" } }, { CMD_REDO, { "b5", "" } }, { CMD_UNDO, { "b4", "" } },
        { CMD_UNDO, { "", "" } },   { CMD_REDO, { "b4", "" } }, { CMD_REDO, { "b5", "" } }, { CMD_REDO, { "b5", "b6" } },
    };
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << ++n);
        Command(step.nCommand);
        for (int x = 2; x <= 3; ++x) {
            const cEdBlock& cell = Stage.m_vBlock[Stage.CellIndex(x, 2)];
            if (!*step.lpCells[x - 2]) {
                EXPECT_EQ(cell.m_nGraphic, 0) << x;
                continue;
            }
            EXPECT_EQ(cell.m_strName, step.lpCells[x - 2]) << x;
            EXPECT_EQ(cell.m_nParentPalette, PALETTE_STAGE) << x;
            EXPECT_EQ(Stage.m_vPalBlock[cell.m_nParentNo].m_strName, step.lpCells[x - 2]) << x;
        }
    }

    // A pen picked from the stage keeps the entries of its cells through a range deleted.
    RightDrag(2, 2, 3, 2);
    cDataMoveDlg dialog(&Palette(1), 1, KIND_BLOCK, cScreenPos{ 0, 0 });
    dialog.m_nFrom = dialog.m_nTo = 1;
    dialog.m_nMode = DATA_DELETE;
    dialog.Apply();
    ASSERT_EQ(StageBlockNames(), Names({ 0, 3, 4, 5, 6 }));
    const cVector<cEdBlock>& pen = StageEdit.m_vPenBlock;
    ASSERT_EQ(pen.Count(), 2);
    EXPECT_EQ(Stage.m_vPalBlock[pen[0].m_nParentNo].m_strName, "b5");
    EXPECT_EQ(Stage.m_vPalBlock[pen[1].m_nParentNo].m_strName, "b6");
}
