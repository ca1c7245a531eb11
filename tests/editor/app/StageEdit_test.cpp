// The stage editing state: palette kinds and tools, and the undo history of the three layers with
// its depth, masks, memory check and inheritance; the world map's three-step history.
#include "editor/shared/AppState.h"
#include "editor/shared/StageEdit.h"
#include "editor/shared/WorldMapEdit.h"
#include "model/EditorGlobals.h"
#include <gtest/gtest.h>

namespace {

// FakeFreeMemory stands in for the real memory query once SetFreeMemoryProbe installs it, so a
// test sets this value before the call that sizes or records a history. The tests work on the
// global Stage, StageEdit and WorldMapEdit, which outlive each test. The History fixture therefore
// resets its state on both sides of a test, while the plain tests clear up for themselves.
unsigned long long s_nFreeMemory;
unsigned long long FakeFreeMemory() { return s_nFreeMemory; }

// A 20 x 15 stage with the given undo depth and an empty, sized history.
class History : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseEditorDocuments();
        Stage.SetDefault();
        g_bTestPlay = 0;
        SetFreeMemoryProbe(nullptr);
    }
    // Tests may leave the fake probe installed or the test play flag at 1 and rely on this to undo
    // it, even when an expectation failed.
    void TearDown() override
    {
        SetFreeMemoryProbe(nullptr);
        g_bTestPlay = 0;
        StageEdit.ClearUndo();
        Stage.SetDefault();
    }
    void Size(int depth)
    {
        // The requested depth goes into the stage first because InitUndo takes it from there, and
        // it may write a lower one back when memory is short.
        Stage.m_nUndoDepth = depth;
        StageEdit.InitUndo(Stage);
    }
    // One edit as the stage editor makes it: a step recorded, then the cell changed.
    void Edit(int mask, int x, int graphic)
    {
        // The step has to be taken before the cells change, since an undo puts back what the
        // layers held at this moment.
        StageEdit.PushUndo(mask, StageEdit.UndoSide(), Stage);
        // Recording and dropping redo are separate calls. Without this one, a redo after the edit
        // could bring back cells from the branch that was left.
        StageEdit.ForgetRedo();
        int i = Stage.CellIndex(x, 0);
        if (mask & LAYER_BLOCK) Stage.m_vBlock[i].m_nGraphic = (int16_t)graphic;
        if (mask & LAYER_CHARA) Stage.m_vChara[i].m_nGraphic = (int16_t)graphic;
        if (mask & LAYER_ITEM) Stage.m_vItem[i].m_nGraphic = (int16_t)graphic;
    }
    int Block(int x) { return Stage.m_vBlock[Stage.CellIndex(x, 0)].m_nGraphic; }
    int Chara(int x) { return Stage.m_vChara[Stage.CellIndex(x, 0)].m_nGraphic; }
};

} // namespace

TEST_F(History, DepthZeroRecordsNothingAndUndoesNothing)
{
    Size(0);
    EXPECT_EQ(StageEdit.UndoDepth(), 0);
    Edit(LAYER_BLOCK, 0, 5);
    EXPECT_EQ(StageEdit.UndoCount(), 0);
    StageEdit.Undo(Stage);
    EXPECT_EQ(Block(0), 5);
}

TEST_F(History, TheOldestEditBeyondTheDepthCanNoLongerBeUndone)
{
    Size(3);
    for (int i = 1; i <= 4; ++i) Edit(LAYER_BLOCK, 0, i);      // the cell goes 0 -> 1 -> 2 -> 3 -> 4
    // The four steps hold 0, 1, 2 and 3. Depth 3 drops the one holding 0, so the undos end at 1.
    EXPECT_EQ(StageEdit.UndoCount(), 3);
    for (int expected : { 3, 2, 1 }) {
        StageEdit.Undo(Stage);
        EXPECT_EQ(Block(0), expected);
    }
    EXPECT_EQ(StageEdit.UndoCount(), 0);
    StageEdit.Undo(Stage);                                      // nothing left: 1 stays
    EXPECT_EQ(Block(0), 1);
    EXPECT_EQ(StageEdit.RedoCount(), 3);
    for (int expected : { 2, 3, 4 }) {
        StageEdit.Redo(Stage);
        EXPECT_EQ(Block(0), expected);
    }
    EXPECT_EQ(StageEdit.RedoCount(), 0);
    EXPECT_EQ(StageEdit.UndoCount(), 3);
}

TEST_F(History, UndoAndRedoRestoreOnlyTheLayersOfTheirStep)
{
    Size(5);
    Edit(LAYER_CHARA, 2, 7);
    Stage.m_vBlock[Stage.CellIndex(2, 0)].m_nGraphic = 9;       // a change no step recorded
    StageEdit.Undo(Stage);
    EXPECT_EQ(Chara(2), 0);
    // The block was 0 when the step was recorded, so a 9 here shows that the undo touched the
    // character layer alone.
    EXPECT_EQ(Block(2), 9);
    StageEdit.Redo(Stage);
    EXPECT_EQ(Chara(2), 7);
    EXPECT_EQ(Block(2), 9);
}

TEST_F(History, AnEditAfterAnUndoEndsRedo)
{
    Size(5);
    Edit(LAYER_BLOCK, 0, 1);
    Edit(LAYER_BLOCK, 0, 2);
    StageEdit.Undo(Stage);
    EXPECT_EQ(StageEdit.RedoCount(), 1);
    // This edit goes to another column so that cell 0 can tell the outcome: had the redo step
    // survived, the Redo below would turn its 1 back into 2.
    Edit(LAYER_BLOCK, 1, 3);
    EXPECT_EQ(StageEdit.RedoCount(), 0);
    StageEdit.Redo(Stage);
    EXPECT_EQ(Block(0), 1);
    EXPECT_EQ(Block(1), 3);
}

TEST_F(History, AnUndoWithNothingToUndoLeavesRedoAlone)
{
    Size(2);
    // An undo that finds no step must not store the current state for redo either, or the count
    // would become 1.
    StageEdit.Undo(Stage);
    EXPECT_EQ(StageEdit.RedoCount(), 0);
}

TEST_F(History, ACellEmptyAtTheStepIsEmptiedAgainByTheUndo)
{
    Size(2);
    Edit(LAYER_ITEM, 4, 3);
    int i = Stage.CellIndex(4, 0);
    Stage.m_vItem[i].m_strName = "placed later";
    StageEdit.Undo(Stage);
    EXPECT_EQ(Stage.m_vItem[i].m_nGraphic, 0);
}

TEST_F(History, RestoredObjectsTakeTheirInheritedGroupsFromTheEntryAsItIsNow)
{
    Size(2);
    while (Stage.m_vPalBlock.Count() < 2) Stage.m_vPalBlock.push_back(cEdBlock());
    // The reference is taken after the palette has grown, because adding entries could move them.
    cEdBlock& entry = Stage.m_vPalBlock[1];
    entry.m_nGraphic = 4;
    entry.m_strName = "壁";
    cEdBlock placed = entry;
    // These two fields tie the placed block to entry 1 of the stage palette, and the filled
    // inherit flags make it take its groups from there.
    placed.m_nParentPalette = PALETTE_STAGE;
    placed.m_nParentNo = 1;
    placed.m_bbInherit.Fill(1);
    int i = Stage.CellIndex(3, 0);
    Stage.m_vBlock[i] = placed;
    StageEdit.PushUndo(LAYER_BLOCK, StageEdit.UndoSide(), Stage);
    Stage.m_vBlock[i].Clear();
    entry.m_strName = "新しい壁";                               // the entry edited meanwhile
    StageEdit.Undo(Stage);
    EXPECT_EQ(Stage.m_vBlock[i].m_nGraphic, 4);
    // The recorded block still carried the old name, so the new one can only come from looking up
    // the entry during the undo.
    EXPECT_EQ(Stage.m_vBlock[i].m_strName, "新しい壁");
}

TEST_F(History, DuringATestPlayNothingIsRecorded)
{
    Size(3);
    // The flag is raised after sizing, so the history has room for three steps and only the test
    // play explains the count of 0.
    g_bTestPlay = 1;
    Edit(LAYER_BLOCK, 0, 1);
    EXPECT_EQ(StageEdit.UndoCount(), 0);
}

TEST_F(History, TheDepthIsLoweredToWhatTheFreeMemoryHolds)
{
    unsigned long long step = cStageEdit::UndoStepSize(Stage.m_nPitch, Stage.m_nHeight);
    EXPECT_EQ(step, 32ull * 15 * cStageEdit::CELL_ESTIMATE);        // the pitch of 20 cells is 32
    EXPECT_EQ(cStageEdit::UndoStepSize(512, 512), 512ull * 512 * 2273);     // beyond 32 bits
    SetFreeMemoryProbe(FakeFreeMemory);
    // With 7 steps of memory, depth 3 just fits, as 1 + 2 x 3 = 7. One byte less gives (6 x step -
    // 1) / (2 x step) = 2. The last case needs its own answer: free - step would wrap around in
    // unsigned arithmetic and yield a huge depth.
    const struct { unsigned long long free; int depth; int expected; } cases[] = {
        { step * 7, 3, 3 },                 // enough: step x (1 + 2 x depth)
        { step * 7 - 1, 3, 2 },             // just below: (free - step) / (2 x step)
        { step * 2, 5, 0 },                 // room for no step on both sides
        { step - 1, 5, 0 },                 // below one step
    };
    for (const auto& c : cases) {
        s_nFreeMemory = c.free;
        // Size writes the requested depth again for each case, because the case before may have
        // lowered the stage's own value.
        Size(c.depth);
        EXPECT_EQ(Stage.m_nUndoDepth, c.expected) << c.free;
        EXPECT_EQ(StageEdit.UndoDepth(), c.expected) << c.free;
    }
}

TEST(StageEditState, KindsKeepTheirSelectionAndPenSizeAndEmptyTheClipboard)
{
    StageEdit.Reset();
    StageEdit.SetPaletteKind(KIND_BLOCK);
    StageEdit.m_nSelIndex = 4;
    StageEdit.m_nPenWidth = 3;
    StageEdit.m_bClipboard = 1;
    StageEdit.SetPaletteKind(KIND_ITEM);
    EXPECT_EQ(StageEdit.m_bClipboard, 0);
    EXPECT_EQ(StageEdit.m_nPenWidth, 1);
    StageEdit.SetPaletteKind(KIND_BLOCK);
    EXPECT_EQ(StageEdit.m_nSelIndex, 4);
    EXPECT_EQ(StageEdit.m_nPenWidth, 3);
    for (int from : { KIND_BLOCK, KIND_CHARA, KIND_ITEM }) {
        StageEdit.SetPaletteKind(from);
        StageEdit.NextPaletteKind();
        // The kinds form a ring: 0 goes to 1, 1 to 2, and 2 back to 0.
        EXPECT_EQ(StageEdit.m_nPaletteKind, (from + 1) % 3);
    }
    StageEdit.SetPaletteKind(KIND_ITEM);
    StageEdit.VisitPaletteKind(KIND_CHARA);
    // A visit remembers the kind it came from, here the items.
    EXPECT_EQ(StageEdit.m_nSavedPaletteKind, KIND_ITEM);
    StageEdit.Reset();
}

TEST(StageEditState, EachToolHasItsMode)
{
    // Indexed by tool number, so a new tool needs its mode added here or the loop reads past the
    // end.
    const int modes[] = { MODE_NORMAL, MODE_LINE, MODE_RECT, MODE_FILL_EDIT, MODE_FILL_EDIT };
    for (int tool = 0; tool < PEN_TOOL_COUNT; ++tool) {
        StageEdit.SetTool(tool);
        EXPECT_EQ(StageEdit.m_nToolMode, modes[tool]);
    }
    StageEdit.SetTool(9);
    EXPECT_EQ(StageEdit.m_nToolMode, MODE_FILL_EDIT);
    StageEdit.Reset();
}

// The world map's history -------------------------------------------------------------------

namespace {

// All 600 cells share one value, so looking at the first cell is enough to tell which step a grid
// came from.
cVector<int32_t> Grid(int value) { return cVector<int32_t>(600, value); }

} // namespace

TEST(WorldMapHistory, KeepsTheLastThreeStepsAndRedoesWhatWasUndone)
{
    SetFreeMemoryProbe(nullptr);
    WorldMapEdit.ClearHistory();
    cVector<int32_t> grid = Grid(0);
    cVector<cEdWorldEvent> events;
    for (int i = 1; i <= 4; ++i) {
        WorldMapEdit.PushUndo(WorldMapEdit.UndoSide(), grid, events);
        grid = Grid(i);
    }
    EXPECT_EQ(WorldMapEdit.UndoSide().Count(), 3);
    // The fourth undo finds no step: the grid stays at 1 and the redo side stays at three.
    for (int expected : { 3, 2, 1, 1 }) {
        WorldMapEdit.Undo(grid, events);
        EXPECT_EQ(grid[0], expected);
    }
    EXPECT_EQ(WorldMapEdit.RedoSide().Count(), 3);
    WorldMapEdit.Redo(grid, events);
    EXPECT_EQ(grid[0], 2);
    WorldMapEdit.ClearHistory();
}

TEST(WorldMapHistory, StepEstimateAndMemoryRefusal)
{
    cVector<cEdWorldEvent> events(1);
    events[0].m_Pages.resize(3);
    // 600 cells of 4 bytes make 2400, the event adds 76 and its three pages 48, 2524 in all.
    EXPECT_EQ(cWorldMapEdit::StepSize(Grid(0), events), 2400u + 76 + 48);
    SetFreeMemoryProbe(FakeFreeMemory);
    // Far below the estimate of 2524, so PushUndo has to return 0 and leave the history empty.
    s_nFreeMemory = 100;
    WorldMapEdit.ClearHistory();
    EXPECT_EQ(WorldMapEdit.PushUndo(WorldMapEdit.UndoSide(), Grid(0), events), 0);
    EXPECT_EQ(WorldMapEdit.UndoSide().Count(), 0);
    // No fixture does this here; a probe left behind would starve the histories of later tests.
    SetFreeMemoryProbe(nullptr);
}

TEST(WorldMapHistory, PenAndKinds)
{
    WorldMapEdit.m_bDragPending = 1;
    WorldMapEdit.SetPen(2);
    EXPECT_EQ(WorldMapEdit.m_bDragPending, 1);
    WorldMapEdit.SetPen(0);
    EXPECT_EQ(WorldMapEdit.m_bDragPending, 0);
    WorldMapEdit.SetKind(1);
    WorldMapEdit.m_nSelected = 5;
    WorldMapEdit.NextKind();
    EXPECT_EQ(WorldMapEdit.m_nKind, 0);
    WorldMapEdit.NextKind();
    // Two NextKind calls lead from kind 1 to 0 and back, and the pick of 5 returns because each
    // kind keeps its own.
    EXPECT_EQ(WorldMapEdit.m_nSelected, 5);
    // Opening the map again starts on the chips; the events' pick comes back with their kind.
    WorldMapEdit.m_nEventRow = 4;
    WorldMapEdit.NextKind();
    // The switch to kind 0 just before has put the events' pick aside, so Reset clears the current
    // selection without losing the 5.
    WorldMapEdit.Reset();
    EXPECT_EQ(WorldMapEdit.m_nKind, 0);
    EXPECT_EQ(WorldMapEdit.m_nSelected, 0);
    WorldMapEdit.SetKind(1);
    EXPECT_EQ(WorldMapEdit.m_nSelected, 5);
    EXPECT_EQ(WorldMapEdit.m_nEventRow, 4);
    WorldMapEdit.SetKind(0);
}
