// The palette windows and the data move dialog: picking entries into the pen with their default
// inheritance, the entry operations with the clipboard and the right-click menu, the toolbar and
// the keys passed on to the stage editor, the number of entries, and the range operations, on the
// sample's palettes.
#include "tests/editor/app/EditorTest.h"
#include "editor/shared/AppState.h"
#include "editor/app/DataMoveDlg.h"
#include "editor/app/EditorApp.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/EditorWindows.h"
#include "editor/app/MainWnd.h"
#include "editor/app/PaletteWnd.h"
#include "model/EditorGlobals.h"
#include "tests/support/DialogActions.h"
#include <algorithm>
#include <commctrl.h>
#include <functional>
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

// Rows that a raised データ数 adds are shown at once: a window that showed every row grows with
// them, as far as the screen below it holds; the scroll bar reaches the rest, and in a window the
// author made shorter, every new row.
TEST_F(Palettes, ARaisedCountGrowsAWindowThatShowedEveryRowAndTheScrollBarReachesTheRest)
{
    cPaletteWnd& palette = Palette(1);
    HWND hWnd = palette.GetHandle(), hBar = GetDlgItem(hWnd, IDC_SCROLL_V);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    auto pageHeight = [&] {
        RECT page;
        GetClientRect(GetDlgItem(hWnd, IDC_VIEW), &page);
        return (int)page.bottom;
    };
    // Scrolled to its end as a user scrolls, the last entry is in the page and can be picked.
    auto reachLastEntry = [&](int count) {
        for (int step = 0; step < 60; ++step) SendMessageA(hWnd, WM_VSCROLL, SB_LINEDOWN, (LPARAM)hBar);
        int row = count / cPaletteWnd::COLUMNS - palette.GetTopRow();
        EXPECT_GE(row, 0);
        EXPECT_LE((row + 1) * 32, pageHeight()) << "top row " << palette.GetTopRow();
        PickEntry(1, KIND_BLOCK, count);
        EXPECT_EQ(StageEdit.m_nSelIndex, count);
        SendMessageA(hWnd, WM_VSCROLL, SB_TOP, (LPARAM)hBar);
    };
    palette.ChangeCount(1);
    ASSERT_EQ(pageHeight(), 32);                    // one row, and the window no taller
    for (int count : { 9, 40, 300 }) {              // データ数: the entries after entry 0
        SCOPED_TRACE(count);
        palette.ChangeCount(count);
        Pump();
        int rows = count / cPaletteWnd::COLUMNS + 1;
        RECT window;
        GetWindowRect(hWnd, &window);
        if (rows * 32 + window.bottom - window.top - pageHeight() <= work.bottom - window.top) {
            EXPECT_EQ(pageHeight(), rows * 32);
        } else {
            EXPECT_GE(window.bottom, work.bottom - 32);
        }
        SCROLLINFO info = { sizeof(info), SIF_ALL };
        GetScrollInfo(hBar, SB_CTL, &info);
        EXPECT_EQ(info.nMax, rows - 1);
        EXPECT_EQ((int)info.nPage, pageHeight() / 32);
        reachLastEntry(count);
    }
    // Made two rows tall by the author, the window keeps its height.
    RECT window;
    GetWindowRect(hWnd, &window);
    SetWindowPos(hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - pageHeight() + 64,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_EQ(pageHeight(), 64);
    palette.ChangeCount(400);
    Pump();
    EXPECT_EQ(pageHeight(), 64);
    reachLastEntry(400);
}

// Entries appended to the common palette grow its window down to the stage palette window below
// it and no further: that window's menu bar stays in sight.
TEST_F(Palettes, TheCommonPaletteWindowGrowsOnlyDownToTheStagePaletteWindowBelowIt)
{
    HWND common = Palette(0).GetHandle(), stage = Palette(1).GetHandle();
    CommonPalette.m_vBlock.resize(2);
    Palette(0).Relayout();                          // one row, and the window no taller
    Pump();
    RECT before, below;
    GetWindowRect(common, &before);
    SetWindowPos(stage, nullptr, before.left, before.bottom + 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int i = 0; i < 16; ++i) EntryCommand(0, 1, CMD_ENTRY_APPEND_NEW);     // two rows more
    Pump();
    RECT after;
    GetWindowRect(common, &after);
    GetWindowRect(stage, &below);
    EXPECT_EQ(after.bottom, below.top);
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

// Each kind has a clipboard of its own: a character or an item entry copied pastes into its own
// kind's palette, whatever was copied of another kind since.
TEST_F(Palettes, EachKindCopiesAndPastesThroughItsOwnClipboard)
{
    NameStageBlocks(3);
    Stage.m_vPalChara.resize(3);
    Stage.m_vPalItem.resize(3);
    Stage.m_vPalChara[1].m_strName = "c1";
    Stage.m_vPalItem[1].m_strName = "i1";
    auto command = [&](int kind, int index, int id) {
        StageEdit.m_nSelPalette = 1;
        StageEdit.m_nSelIndex = index;
        SendMessageA(Palette(1, kind).GetHandle(), WM_COMMAND, id, 0);
    };
    command(KIND_CHARA, 1, CMD_ENTRY_COPY);
    command(KIND_ITEM, 1, CMD_ENTRY_COPY);
    command(KIND_BLOCK, 1, CMD_ENTRY_COPY);
    command(KIND_CHARA, 2, CMD_ENTRY_PASTE);
    command(KIND_ITEM, 2, CMD_ENTRY_PASTE);
    EXPECT_EQ(Stage.m_vPalChara[2].m_strName, "c1");
    EXPECT_EQ(Stage.m_vPalItem[2].m_strName, "i1");
    EXPECT_EQ(Stage.m_vPalBlock[2].m_strName, "b2");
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

// The menu of a right click in the menu mode offers what applies to the entry under the cursor:
// entry 0 only the appends, paste only after a copy (a cut is moved by inserting it), the inserts
// of a copy only while the clipboard holds one. The item chosen acts on that entry.
TEST_F(Palettes, TheRightClickMenuOffersWhatAppliesToTheEntryUnderTheCursor)
{
    NameStageBlocks(6);
    cPaletteWnd& palette = Palette(1);
    SendMessageA(Palette(0).GetHandle(), WM_COMMAND, CMD_RIGHT_CLICK_MENU, 0);
    ASSERT_EQ(StageEdit.m_nRightClickMode, 1);
    // The other window of the kind shows the same mode.
    HWND toolbar = GetDlgItem(palette.GetHandle(), IDC_PALETTE_TOOLBAR);
    EXPECT_TRUE(SendMessageA(toolbar, TB_ISBUTTONCHECKED, CMD_RIGHT_CLICK_MENU, 0));
    EXPECT_FALSE(SendMessageA(toolbar, TB_ISBUTTONCHECKED, CMD_RIGHT_CLICK_EDIT, 0));

    // The items of the menu, in its order without the separators, and the keys that choose one.
    const int ITEMS[] = { CMD_ENTRY_EDIT, CMD_ENTRY_CUT, CMD_ENTRY_COPY, CMD_ENTRY_PASTE, CMD_ENTRY_INSERT_COPY,
                          CMD_ENTRY_INSERT_NEW, CMD_ENTRY_DELETE, CMD_ENTRY_APPEND_COPY, CMD_ENTRY_APPEND_NEW };
    auto rightClick = [&](int index, int chosen) {
        std::vector<int> enabled;
        int x = index % cPaletteWnd::COLUMNS * 32 + 16 + palette.GetPageX();
        int y = (index / cPaletteWnd::COLUMNS - palette.GetTopRow()) * 32 + 16 + palette.GetPageY();
        RunWithMenuAction([&](HWND hMenu) {
            HMENU menu = (HMENU)SendMessageA(hMenu, MN_GETHMENU, 0, 0);
            for (int item : ITEMS)
                if (!(GetMenuState(menu, item, MF_BYCOMMAND) & MF_GRAYED)) enabled.push_back(item);
            int position = (int)(std::find(std::begin(ITEMS), std::end(ITEMS), chosen) - std::begin(ITEMS));
            for (int i = 0; chosen && i <= position; ++i) PostMessageA(hMenu, WM_KEYDOWN, VK_DOWN, 0);
            PostMessageA(hMenu, WM_KEYDOWN, chosen ? VK_RETURN : VK_ESCAPE, 0);
        }, [&] {
            SendMessageA(palette.GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
            SendMessageA(palette.GetHandle(), WM_RBUTTONUP, 0, MAKELPARAM(x, y));
        });
        Pump();
        return enabled;
    };
    using Items = std::vector<int>;
    const Items always = { CMD_ENTRY_EDIT, CMD_ENTRY_CUT, CMD_ENTRY_COPY, CMD_ENTRY_INSERT_NEW, CMD_ENTRY_DELETE,
                           CMD_ENTRY_APPEND_NEW };
    EXPECT_EQ(rightClick(0, 0), Items{ CMD_ENTRY_APPEND_NEW });
    EXPECT_EQ(StageEdit.m_nSelIndex, 0);                // the click picked the entry
    EXPECT_EQ(rightClick(3, 0), always);
    EXPECT_EQ(StageEdit.m_nSelIndex, 3);
    EXPECT_EQ(EditorWindowHandle(EW_BLOCK_SHEET), nullptr);   // no sheet in the menu mode

    EXPECT_EQ(rightClick(4, CMD_ENTRY_CUT), always);
    EXPECT_EQ(StageEdit.m_bCutPending, 1);
    EXPECT_EQ(rightClick(2, 0), (Items{ CMD_ENTRY_EDIT, CMD_ENTRY_CUT, CMD_ENTRY_COPY, CMD_ENTRY_INSERT_COPY,
                                       CMD_ENTRY_INSERT_NEW, CMD_ENTRY_DELETE, CMD_ENTRY_APPEND_COPY, CMD_ENTRY_APPEND_NEW }));
    rightClick(1, CMD_ENTRY_COPY);
    EXPECT_EQ(StageEdit.m_bCutPending, 0);
    EXPECT_EQ(rightClick(0, 0), (Items{ CMD_ENTRY_APPEND_COPY, CMD_ENTRY_APPEND_NEW }));
    Items all(std::begin(ITEMS), std::end(ITEMS));
    EXPECT_EQ(rightClick(5, CMD_ENTRY_PASTE), all);
    EXPECT_EQ(StageBlockNames(), Names({ 0, 1, 2, 3, 4, 1 }));
    EXPECT_EQ(StageEdit.m_bStageChanged, 1);
}

// 編集 of the menu opens the entry's sheet over the entry itself and leaves nothing on the
// palette clipboard (a copy could otherwise be pasted over the entry while its sheet is open).
TEST_F(Palettes, TheMenusEditOpensTheEntrysSheetAndEmptiesTheClipboard)
{
    NameStageBlocks(4);
    static int s_nOpened;
    s_nOpened = 0;
    EditorWindowOps ops;
    ops.Open = [](const WindowOpenRequest&) { ++s_nOpened; return 1; };
    SetEditorWindow(EW_BLOCK_SHEET, ops);
    EntryCommand(1, 1, CMD_ENTRY_COPY);
    EntryCommand(1, 2, CMD_ENTRY_EDIT);
    EXPECT_EQ(s_nOpened, 1);
    EXPECT_EQ(g_nEditTarget, (unsigned)EDIT_STAGE_ENTRY);
    EXPECT_EQ(StageEdit.m_lpEditBlock, &Stage.m_vPalBlock[2]);
    EXPECT_EQ(StageEdit.m_bClipboard, 0);
    // Entry 0 has no sheet.
    EntryCommand(1, 0, CMD_ENTRY_EDIT);
    EXPECT_EQ(s_nOpened, 1);
    SetEditorWindow(EW_BLOCK_SHEET, EditorWindowOps());
    g_WindowList.EnableAll(1);
}

// Each idle pass repaints the sheet that a palette window opened, the stage palette's windows
// first; the sheet itself knows which window opened it.
TEST_F(Palettes, TheIdlePassRepaintsTheSheetOfEachPaletteWindow)
{
    static std::vector<std::pair<int, const cWindow*>> s_Refreshed;
    s_Refreshed.clear();
    EditorWindowOps block, chara, item;
    block.RefreshPageFor = [](const cWindow* lpOpener) { s_Refreshed.push_back({ KIND_BLOCK, lpOpener }); };
    chara.RefreshPageFor = [](const cWindow* lpOpener) { s_Refreshed.push_back({ KIND_CHARA, lpOpener }); };
    item.RefreshPageFor = [](const cWindow* lpOpener) { s_Refreshed.push_back({ KIND_ITEM, lpOpener }); };
    SetEditorWindow(EW_BLOCK_SHEET, block);
    SetEditorWindow(EW_CHARA_SHEET, chara);
    SetEditorWindow(EW_ITEM_SHEET, item);
    g_bAppActive = 1;
    PostMessageA(Handle(), WM_NULL, 0, 0);
    EditorIdle();
    const std::vector<std::pair<int, const cWindow*>> expected = {
        { KIND_BLOCK, &Palette(1, KIND_BLOCK) }, { KIND_CHARA, &Palette(1, KIND_CHARA) }, { KIND_ITEM, &Palette(1, KIND_ITEM) },
        { KIND_BLOCK, &Palette(0, KIND_BLOCK) }, { KIND_CHARA, &Palette(0, KIND_CHARA) }, { KIND_ITEM, &Palette(0, KIND_ITEM) },
    };
    EXPECT_EQ(s_Refreshed, expected);
    for (EditorWindow sheet : { EW_BLOCK_SHEET, EW_CHARA_SHEET, EW_ITEM_SHEET }) SetEditorWindow(sheet, EditorWindowOps());
}

// The palette windows' own toolbar chooses the pen and the right click for both windows of the
// kind, and the stage editor window's keys and shortcuts act from a palette window too.
TEST_F(Palettes, AToolChosenOrAKeyPressedInAPaletteWindowActsForTheStageEditor)
{
    HWND common = Palette(0).GetHandle(), stage = Palette(1).GetHandle();
    HWND bars[2] = { GetDlgItem(common, IDC_PALETTE_TOOLBAR), GetDlgItem(stage, IDC_PALETTE_TOOLBAR) };
    const struct { int command, tool; } pens[] = {
        { CMD_PEN_LINE, TOOL_LINE }, { CMD_PEN_RECT, TOOL_RECT }, { CMD_PEN_FILL, TOOL_FILL },
        { CMD_PEN_EDIT, TOOL_EDIT }, { CMD_PEN_NORMAL, TOOL_NORMAL },
    };
    for (const auto& pen : pens) {
        SendMessageA(common, WM_COMMAND, pen.command, 0);
        EXPECT_EQ(StageEdit.m_nTool, pen.tool);
        for (HWND bar : bars)
            for (const auto& other : pens)
                EXPECT_EQ(SendMessageA(bar, TB_ISBUTTONCHECKED, other.command, 0) != 0, other.command == pen.command);
    }
    SendMessageA(stage, WM_COMMAND, CMD_RIGHT_CLICK_MENU, 0);
    SendMessageA(stage, WM_COMMAND, CMD_RIGHT_CLICK_EDIT, 0);
    EXPECT_EQ(StageEdit.m_nRightClickMode, 0);
    EXPECT_TRUE(SendMessageA(bars[0], TB_ISBUTTONCHECKED, CMD_RIGHT_CLICK_EDIT, 0));

    // Ctrl+Z and Ctrl+Y of a palette window undo and redo the stage.
    NameStageBlocks(6);
    Stage.m_nUndoDepth = 5;
    StageEdit.InitUndo(Stage);
    PickEntry(1, KIND_BLOCK, 4);
    CellPos o = Window().GetViewOrigin();
    int cell = Stage.CellIndex(o.x + 3, o.y + 3);
    // NameStageBlocks gives entry i the graphic i; an empty cell has graphic 0.
    ASSERT_EQ(Stage.m_vBlock[cell].m_nGraphic, 0);
    Click(o.x + 3, o.y + 3);
    ASSERT_EQ(Stage.m_vBlock[cell].m_nGraphic, 4);
    SendMessageA(stage, WM_COMMAND, CMD_UNDO_KEY, 0);
    EXPECT_EQ(Stage.m_vBlock[cell].m_nGraphic, 0);
    SendMessageA(common, WM_COMMAND, CMD_REDO_KEY, 0);
    EXPECT_EQ(Stage.m_vBlock[cell].m_nGraphic, 4);
    // F5 asks for the stage's test play (a stage never saved is refused), F7 for the whole game's.
    ASSERT_TRUE(CopyFileA(g_strFakeGame.c_str(), "fakegame.exe", FALSE));
    PrjOption.m_bAutoGameProgram = 1;
    std::string before = Boxes();
    SendMessageA(stage, WM_KEYDOWN, VK_F5, 0);
    EXPECT_NE(Boxes().find("ステージファイルのパスが無効です！", before.size()), std::string::npos) << Boxes();
    PrjOption.m_bAutoGameProgram = 0;
    PrjOption.m_strGameProgram = "missing.exe";
    SendMessageA(common, WM_KEYDOWN, VK_F7, 0);
    EXPECT_NE(Boxes().find("ゲームプログラムが見つかりません！", before.size()), std::string::npos) << Boxes();
    EXPECT_EQ(g_bTestPlay, 0);
    // Space turns the palette kind; the next kind's windows show the right-click mode chosen.
    SendMessageA(stage, WM_COMMAND, CMD_RIGHT_CLICK_MENU, 0);
    SendMessageA(common, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(StageEdit.m_nPaletteKind, KIND_CHARA);
    EXPECT_TRUE(IsWindowVisible(Palette(1, KIND_CHARA).GetHandle()));
    EXPECT_FALSE(IsWindowVisible(stage));
    EXPECT_EQ(StageEdit.m_nRightClickMode, 1);
    for (int bStage = 0; bStage < 2; ++bStage) {
        HWND bar = GetDlgItem(Palette(bStage, KIND_CHARA).GetHandle(), IDC_PALETTE_TOOLBAR);
        EXPECT_TRUE(SendMessageA(bar, TB_ISBUTTONCHECKED, CMD_RIGHT_CLICK_MENU, 0)) << bStage;
        EXPECT_FALSE(SendMessageA(bar, TB_ISBUTTONCHECKED, CMD_RIGHT_CLICK_EDIT, 0)) << bStage;
    }
}

// データの移動 from the palette's menu: キャンセル changes nothing; 削除 takes no destination,
// deletes the range and keeps the selected entry within the shorter list.
TEST_F(Palettes, TheDataMoveDialogOfTheMenuDeletesARangeAndItsCancelChangesNothing)
{
    NameStageBlocks(8);
    HWND palette = Palette(1).GetHandle();
    PickEntry(1, KIND_BLOCK, 7);
    StageEdit.m_bStageChanged = 0;
    auto move = [&](const std::vector<std::function<void(HWND)>>& steps) {
        RunWithModalSteps(steps, [&] { SendMessageA(palette, WM_COMMAND, CMD_PALETTE_MOVE, 0); }, "データの移動");
        Pump();
    };
    move({ [](HWND hDlg) {
        Type(hDlg, IDC_MOVE_FROM, "2");
        Type(hDlg, IDC_MOVE_TO, "3");
        Choose(hDlg, IDC_MOVE_MODE, DATA_DELETE);
        ::Click(hDlg, IDC_CANCEL);
    } });
    EXPECT_EQ(StageBlockNames(), Names({ 0, 1, 2, 3, 4, 5, 6, 7 }));
    EXPECT_EQ(StageEdit.m_bStageChanged, 0);

    bool destination[2] = {};
    move({ [&](HWND hDlg) {
        EXPECT_EQ(ComboText(hDlg, IDC_MOVE_MODE), "移動");
        destination[0] = Enabled(hDlg, IDC_MOVE_DEST);
        Type(hDlg, IDC_MOVE_FROM, "2");
        Type(hDlg, IDC_MOVE_TO, "3");
        Choose(hDlg, IDC_MOVE_MODE, DATA_DELETE);
    }, [&](HWND hDlg) {
        destination[1] = Enabled(hDlg, IDC_MOVE_DEST);
        ::Click(hDlg, IDC_OK);
    } });
    EXPECT_TRUE(destination[0]);
    EXPECT_FALSE(destination[1]);
    EXPECT_EQ(StageBlockNames(), Names({ 0, 1, 4, 5, 6, 7 }));
    EXPECT_EQ(StageEdit.m_nSelIndex, 5);
    EXPECT_EQ(StageEdit.m_vPenBlock[0].m_strName, "b7");
    EXPECT_EQ(StageEdit.m_bStageChanged, 1);
}

