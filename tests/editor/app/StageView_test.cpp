// The stage editor window on a blank stage: the five pens, the right-button selection with its
// keys, placed-object editing, the undo and redo commands, the clear commands, scrolling and the
// state of the commands with and without a stage.
#include "tests/editor/app/EditorTest.h"
#include "editor/shared/AppState.h"
#include "editor/shared/EditorIds.h"
#include "editor/app/EditorApp.h"
#include "editor/app/MainWnd.h"
#include "editor/app/PaletteWnd.h"
#include "editor/shared/EditorWindows.h"
#include "editor/palette/GroupInfoWnd.h"
#include "model/EditorGlobals.h"
#include <functional>
#include <map>
#include <vector>

namespace {

// The stage editor on a blank stage of the size given, opened without a file.
class StageView : public EditorSession {
protected:
    void Open(int width, int height, int depth = 10)
    {
        ASSERT_TRUE(Start());
        Stage.SetDefault();
        Stage.SetSize(width, height, 0, 0);
        Stage.m_nUndoDepth = depth;
        StageEdit.m_bStageOpen = 1;
        StageEdit.InitUndo(Stage);
        SendMessageA(g_hMainWnd, WM_USER, 1, 0);
        ASSERT_TRUE(g_lpStageWnd);
    }
    // A pen of width x height blocks with the graphics 1, 2, 3, ... in row-major order.
    void BlockPen(int width, int height)
    {
        StageEdit.SetPaletteKind(KIND_BLOCK);
        StageEdit.m_vPenBlock.Reset((size_t)width * height);
        for (int i = 0; i < width * height; ++i) StageEdit.m_vPenBlock[i].m_nGraphic = (int16_t)(i + 1);
        StageEdit.m_nPenWidth = width;
        StageEdit.m_nPenHeight = height;
    }
    void Tool(int tool) { StageEdit.SetTool(tool); }
    int Block(int x, int y) { return Stage.m_vBlock[Stage.CellIndex(x, y)].m_nGraphic; }
    int Chara(int x, int y) { return Stage.m_vChara[Stage.CellIndex(x, y)].m_nGraphic; }
    int Item(int x, int y) { return Stage.m_vItem[Stage.CellIndex(x, y)].m_nGraphic; }
    cEdChara& CharaAt(int x, int y) { return Stage.m_vChara[Stage.CellIndex(x, y)]; }
    void SetBlock(int x, int y, int graphic) { Stage.m_vBlock[Stage.CellIndex(x, y)].m_nGraphic = (int16_t)graphic; }
    // Every block of the stage that is not empty, by cell.
    std::map<std::pair<int, int>, int> Blocks()
    {
        std::map<std::pair<int, int>, int> cells;
        for (int y = 0; y < Stage.m_nHeight; ++y)
            for (int x = 0; x < Stage.m_nWidth; ++x)
                if (Block(x, y)) cells[{ x, y }] = Block(x, y);
        return cells;
    }
    bool MenuEnabled(int id)
    {
        MENUITEMINFOA info = { sizeof(info), MIIM_STATE };
        GetMenuItemInfoA(GetMenu(Handle()), id, FALSE, &info);
        return !(info.fState & MFS_DISABLED);
    }
};

} // namespace

TEST_F(StageView, TheNormalPenStampsItsPatternAndStopsAtTheStageEdge)
{
    Open(20, 15);
    BlockPen(3, 2);
    Tool(TOOL_NORMAL);
    Click(18, 13);
    std::map<std::pair<int, int>, int> expected = { { { 18, 13 }, 1 }, { { 19, 13 }, 2 }, { { 18, 14 }, 4 }, { { 19, 14 }, 5 } };
    EXPECT_EQ(Blocks(), expected);
    EXPECT_EQ(StageEdit.m_bStageChanged, 1);
    // Dragging with the button held stamps on every cell passed; without it nothing.
    Mouse(WM_MOUSEMOVE, 0, 0, MK_LBUTTON);
    EXPECT_EQ(Block(0, 0), 1);
    Mouse(WM_MOUSEMOVE, 5, 0, 0);
    EXPECT_EQ(Block(5, 0), 0);
}

TEST_F(StageView, TheLinePenWalksFromStartToEndWithThePensColumnsInTurn)
{
    Open(20, 15);
    BlockPen(2, 1);
    Tool(TOOL_LINE);
    Drag(0, 0, 5, 2);
    std::map<std::pair<int, int>, int> cells = Blocks();
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_EQ(cells.begin()->first, std::make_pair(0, 0));
    EXPECT_EQ(cells.rbegin()->first, std::make_pair(5, 2));
    for (const auto& cell : cells) EXPECT_EQ(cell.second, cell.first.first % 2 + 1) << cell.first.first;
    // One step undoes the whole line.
    Command(CMD_UNDO);
    EXPECT_TRUE(Blocks().empty());
}

TEST_F(StageView, TheRectanglePenTilesThePatternFromTheTopLeftCorner)
{
    Open(20, 15);
    BlockPen(2, 2);
    Tool(TOOL_RECT);
    Drag(8, 6, 5, 4);
    std::map<std::pair<int, int>, int> cells = Blocks();
    EXPECT_EQ(cells.size(), 12u);
    for (int y = 4; y <= 6; ++y)
        for (int x = 5; x <= 8; ++x) EXPECT_EQ(Block(x, y), (y - 4) % 2 * 2 + (x - 5) % 2 + 1) << x << "," << y;
}

TEST_F(StageView, TheFillPenTilesAClosedAreaFromTheClickedCell)
{
    Open(20, 15);
    for (int i = 2; i <= 8; ++i) {          // a wall around x 3..7, y 3..7
        SetBlock(i, 2, 9);
        SetBlock(i, 8, 9);
        SetBlock(2, i, 9);
        SetBlock(8, i, 9);
    }
    BlockPen(2, 2);
    Tool(TOOL_FILL);
    Click(5, 4);
    for (int y = 3; y <= 7; ++y)
        for (int x = 3; x <= 7; ++x) {
            int expected = ((y - 4) % 2 + 2) % 2 * 2 + ((x - 5) % 2 + 2) % 2 + 1;
            EXPECT_EQ(Block(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(Block(2, 2), 9);
    EXPECT_EQ(Block(0, 0), 0);              // outside the wall
}

TEST_F(StageView, TheFillReachesEveryCellOfALargeArea)
{
    Open(120, 60, 1);                       // 7,200 cells: beyond any fixed depth of recursion
    BlockPen(1, 1);
    Tool(TOOL_FILL);
    Click(60, 30);
    EXPECT_EQ(Blocks().size(), 120u * 60);
}

TEST_F(StageView, ARightDragPicksTheAreaIntoThePenOneLayerOrAllWithShift)
{
    Open(20, 15);
    SetBlock(1, 1, 4);
    SetBlock(2, 1, 5);
    Stage.m_vItem[Stage.CellIndex(1, 1)].m_nGraphic = 7;
    Tool(TOOL_NORMAL);
    StageEdit.SetPaletteKind(KIND_BLOCK);
    RightDrag(1, 1, 2, 1);
    EXPECT_EQ(StageEdit.m_nPenWidth, 2);
    EXPECT_EQ(StageEdit.m_nPenHeight, 1);
    EXPECT_EQ(StageEdit.m_nSelIndex, -1);
    EXPECT_EQ(StageEdit.m_nToolMode, MODE_NORMAL);
    ASSERT_EQ(StageEdit.m_vPenBlock.Count(), 2);
    EXPECT_EQ(StageEdit.m_vPenItem.Count(), 1);         // the other kinds' pens stay

    RightDrag(1, 1, 2, 1, MK_SHIFT);
    ASSERT_EQ(StageEdit.m_vPenItem.Count(), 2);
    Click(10, 10);                                      // without Shift: blocks only
    EXPECT_EQ(Block(10, 10), 4);
    EXPECT_EQ(Block(11, 10), 5);
    EXPECT_EQ(Item(10, 10), 0);
    Click(10, 12, MK_SHIFT);                            // with Shift: all three layers
    EXPECT_EQ(Block(10, 12), 4);
    EXPECT_EQ(Item(10, 12), 7);
}

TEST_F(StageView, SelectionKeysTakeClearOrTurnTheSelectedCells)
{
    Open(20, 15);
    StageEdit.SetPaletteKind(KIND_CHARA);
    Tool(TOOL_LINE);
    auto select = [this](int x0, int y0, int x1, int y1) {
        Mouse(WM_RBUTTONDOWN, x0, y0, MK_RBUTTON);
        Mouse(WM_MOUSEMOVE, x1, y1, MK_RBUTTON);
    };
    // R turns the characters whose facing is their own, twice back again.
    CharaAt(3, 3).m_nGraphic = 2;
    CharaAt(3, 3).m_bFaceRight = 0;
    CharaAt(4, 3).m_nGraphic = 2;
    CharaAt(4, 3).m_bFaceRight = 0;
    CharaAt(4, 3).m_bbInherit[5] = 1;
    select(3, 3, 4, 3);
    Key('R');
    EXPECT_EQ(CharaAt(3, 3).m_bFaceRight, 1);
    EXPECT_EQ(CharaAt(4, 3).m_bFaceRight, 0);
    Key('R');
    EXPECT_EQ(CharaAt(3, 3).m_bFaceRight, 0);
    Mouse(WM_RBUTTONUP, 4, 3);

    // Q clears the current kind's layer, all three with Shift.
    SetBlock(6, 6, 3);
    CharaAt(6, 6).m_nGraphic = 2;
    select(6, 6, 6, 6);
    Key('Q');
    EXPECT_EQ(Chara(6, 6), 0);
    EXPECT_EQ(Block(6, 6), 3);
    Mouse(WM_RBUTTONUP, 6, 6);

    // D takes the cells into the pen, clears them and ends the selection.
    CharaAt(8, 8).m_nGraphic = 5;
    select(8, 8, 8, 8);
    Key('D');
    EXPECT_EQ(Chara(8, 8), 0);
    EXPECT_EQ(StageEdit.m_vPenChara[0].m_nGraphic, 5);
    EXPECT_EQ(StageEdit.m_nToolMode, MODE_LINE);
    // Keys outside a selection do nothing.
    CharaAt(9, 9).m_nGraphic = 5;
    Key('Q');
    EXPECT_EQ(Chara(9, 9), 5);
    // Every key recorded its step.
    EXPECT_EQ(StageEdit.UndoCount(), 4);
}

TEST_F(StageView, ARightDoubleClickOpensThePlacedObjectOfAnotherLayer)
{
    Open(20, 15);
    Stage.m_vItem[Stage.CellIndex(4, 4)].m_nGraphic = 3;
    StageEdit.SetPaletteKind(KIND_BLOCK);
    Mouse(WM_RBUTTONDBLCLK, 4, 4);
    EXPECT_EQ(StageEdit.m_nPaletteKind, KIND_ITEM);
    EXPECT_EQ(StageEdit.m_nSavedPaletteKind, KIND_BLOCK);
    EXPECT_EQ(g_nEditTarget, (unsigned)EDIT_PLACED);
    EXPECT_EQ(StageEdit.m_lpEditItem, &Stage.m_vItem[Stage.CellIndex(4, 4)]);
    // An empty cell opens nothing and changes no kind.
    Mouse(WM_RBUTTONDBLCLK, 10, 10);
    EXPECT_EQ(StageEdit.m_nPaletteKind, KIND_ITEM);
}

// Opening a placed object's sheet, with the edit pen or a right double click, changes nothing:
// only the sheet's apply marks the stage changed, so a sheet left with Escape leaves the stage
// unchanged and closing asks nothing. (The sheets are the palette editors'; a stand-in counts
// what it was asked to open.)
TEST_F(StageView, OpeningAPlacedObjectsSheetLeavesTheStageUnchanged)
{
    Open(20, 15);
    Stage.m_vItem[Stage.CellIndex(4, 4)].m_nGraphic = 3;
    StageEdit.SetPaletteKind(KIND_ITEM);
    static int s_nOpened;
    s_nOpened = 0;
    EditorWindowOps ops;
    ops.Open = [](const WindowOpenRequest&) { ++s_nOpened; return 1; };
    SetEditorWindow(EW_ITEM_SHEET, ops);
    const struct { const char* name; std::function<void()> open; } cases[] = {
        { "edit pen", [this] { Tool(TOOL_EDIT); Click(4, 4); } },
        { "right double click", [this] { Mouse(WM_RBUTTONDBLCLK, 4, 4); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StageEdit.m_bStageChanged = 0;
        int opened = s_nOpened;
        c.open();
        EXPECT_EQ(s_nOpened, opened + 1);
        EXPECT_EQ(StageEdit.m_bStageChanged, 0);
    }
    SetEditorWindow(EW_ITEM_SHEET, EditorWindowOps());
}

TEST_F(StageView, UndoAndRedoCommandsAndTheirMenuItems)
{
    Open(20, 15, 3);
    EXPECT_FALSE(MenuEnabled(CMD_UNDO));
    BlockPen(1, 1);
    Tool(TOOL_NORMAL);
    Click(1, 1);
    Click(2, 1);
    EXPECT_TRUE(MenuEnabled(CMD_UNDO));
    EXPECT_FALSE(MenuEnabled(CMD_REDO));
    StageEdit.m_bStageChanged = 0;
    Command(CMD_UNDO_KEY);
    EXPECT_EQ(Block(2, 1), 0);
    EXPECT_EQ(Block(1, 1), 1);
    EXPECT_EQ(StageEdit.m_bStageChanged, 1);
    EXPECT_TRUE(MenuEnabled(CMD_REDO));
    Command(CMD_REDO);
    EXPECT_EQ(Block(2, 1), 1);
    EXPECT_FALSE(MenuEnabled(CMD_REDO));
}

TEST_F(StageView, ClearCommandsAskAndClearTheirLayers)
{
    Open(20, 15);
    SetBlock(1, 1, 2);
    CharaAt(1, 1).m_nGraphic = 2;
    _putenv("VORNELDA_BOX_ANSWER=no");
    Command(CMD_CLEAR_BLOCKS);
    EXPECT_EQ(Block(1, 1), 2);
    _putenv("VORNELDA_BOX_ANSWER=yes");
    Command(CMD_CLEAR_BLOCKS);
    EXPECT_EQ(Block(1, 1), 0);
    EXPECT_EQ(Chara(1, 1), 2);
    Command(CMD_CLEAR_ALL);
    EXPECT_EQ(Chara(1, 1), 0);
    EXPECT_NE(Boxes().find("[データクリアの確認] 全てのブロックをクリアしますか？"), std::string::npos);
    Command(CMD_UNDO);
    EXPECT_EQ(Chara(1, 1), 2);
}

TEST_F(StageView, TheWheelScrollsOneCellPerNotchOnTheChosenBar)
{
    Open(100, 60);
    for (int wheel : { 0, 1 }) {
        Stage.m_nWheel = wheel;
        CellPos before = Window().GetViewOrigin();
        SendMessageA(Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);      // towards the user
        CellPos after = Window().GetViewOrigin();
        EXPECT_EQ(wheel ? after.y - before.y : after.x - before.x, 1);
        SendMessageA(Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
        after = Window().GetViewOrigin();
        EXPECT_EQ(after.x, before.x);
        EXPECT_EQ(after.y, before.y);
    }
}

// The page bars never keep the focus: wherever the dialog manager puts it, the window's next
// message hands it to the view, and an arrow key then scrolls one cell (a bar with the focus
// would scroll a second one for its own key).
TEST_F(StageView, APageBarGivesTheFocusToTheViewAndAnArrowKeyScrollsOneCell)
{
    Open(100, 60);
    SetForegroundWindow(Handle());
    HWND hView = GetDlgItem(Handle(), IDC_VIEW);
    const struct { WORD wBar; WORD wKey; } cases[] = { { IDC_SCROLL_V, VK_DOWN }, { IDC_SCROLL_H, VK_RIGHT } };
    for (const auto& c : cases) {
        SetFocus(GetDlgItem(Handle(), c.wBar));
        SendMessageA(Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(Window().GetPageX() + 16, Window().GetPageY() + 16));
        EXPECT_EQ(GetFocus(), hView) << c.wBar;
        CellPos before = Window().GetViewOrigin();
        PressKey(c.wKey, true);
        PressKey(c.wKey, false);
        ASSERT_TRUE(PumpUntil([&] { return Window().GetViewOrigin().x != before.x || Window().GetViewOrigin().y != before.y; }));
        Pump();
        CellPos after = Window().GetViewOrigin();
        EXPECT_EQ(after.x - before.x + after.y - before.y, 1) << c.wBar;
    }
}

TEST_F(StageView, TheViewOpensWithThePlayerInSight)
{
    const struct { int width, height, x, y, originX, originY; } cases[] = {
        { 200, 100, 100, 50, 90, 43 },
        { 40, 30, 3, 2, 0, 0 },
        { 40, 30, 39, 29, 20, 15 },
    };
    for (const auto& c : cases) {
        Open(c.width, c.height);
        cEdChara player;
        player.m_nGraphic = 1;
        player.m_nControl = 0;
        Stage.m_vChara[Stage.CellIndex(c.x, c.y)] = player;
        SendMessageA(g_hMainWnd, WM_USER, 1, 0);
        CellPos origin = Window().GetViewOrigin();
        EXPECT_EQ(origin.x, c.originX) << c.x;
        EXPECT_EQ(origin.y, c.originY) << c.y;
        Quit();
    }
}

// A stage has one player: the player placed again, by any pen, takes the place of the one placed
// before at once; undo brings the earlier one back.
TEST_F(StageView, APlayerPlacedAgainReplacesTheOneBefore)
{
    const struct {
        int tool;
        int x0, y0, x1, y1;     // clicked, or dragged from the first cell to the second
        int x, y;               // where the one player is afterwards
    } cases[] = {
        { TOOL_NORMAL, 5, 4, 5, 4, 5, 4 },
        { TOOL_LINE, 1, 6, 4, 6, 4, 6 },
        { TOOL_RECT, 2, 7, 3, 8, 3, 8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool);
        Open(20, 15);
        StageEdit.SetPaletteKind(KIND_CHARA);
        StageEdit.m_vPenChara.Reset(1);
        StageEdit.m_vPenChara[0].m_nGraphic = 3;
        StageEdit.m_vPenChara[0].m_nControl = 0;
        StageEdit.m_nPenWidth = StageEdit.m_nPenHeight = 1;
        Tool(TOOL_NORMAL);
        Click(2, 2);
        Tool(c.tool);
        if (c.tool == TOOL_NORMAL) Click(c.x0, c.y0);
        else Drag(c.x0, c.y0, c.x1, c.y1);
        std::vector<std::pair<int, int>> players;
        for (int y = 0; y < Stage.m_nHeight; ++y)
            for (int x = 0; x < Stage.m_nWidth; ++x)
                if (Chara(x, y) && CharaAt(x, y).m_nControl == 0) players.push_back({ x, y });
        EXPECT_EQ(players, (std::vector<std::pair<int, int>>{ { c.x, c.y } }));
        Command(CMD_UNDO);
        EXPECT_EQ(Chara(2, 2), 3);
        EXPECT_EQ(Chara(c.x, c.y), 0);
        Quit();
    }
}

TEST_F(StageView, WithoutAStageThePensAndStageCommandsRest)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(StageEdit.m_bStageOpen, 0);
    for (int id : { CMD_UNDO, CMD_REDO, CMD_SAVE_STAGE, CMD_KIND_BLOCK, CMD_TEST_PLAY, CMD_CLOSE_STAGE })
        EXPECT_FALSE(MenuEnabled(id)) << id;
    for (int id : { CMD_NEW_STAGE, CMD_OPEN_STAGE, CMD_DATABASE, CMD_TEST_PLAY_GAME }) EXPECT_TRUE(MenuEnabled(id)) << id;
    std::string before = Boxes();
    Command(CMD_TEST_PLAY_KEY);                         // Ctrl+T
    Click(1, 1);
    EXPECT_EQ(Boxes(), before);
    EXPECT_EQ(g_bTestPlay, 0);
    // The clear commands still ask and clear the empty default stage.
    Command(CMD_CLEAR_ITEMS);
    EXPECT_NE(Boxes().find("全てのアイテムをクリアしますか？"), std::string::npos);
}

TEST_F(StageView, SpaceTurnsThePaletteKindAndShowsItsPalettes)
{
    Open(20, 15);
    StageEdit.SetPaletteKind(KIND_BLOCK);
    const int order[] = { KIND_CHARA, KIND_ITEM, KIND_BLOCK };
    for (int kind : order) {
        Key(VK_SPACE);
        EXPECT_EQ(StageEdit.m_nPaletteKind, kind);
        for (int k = 0; k < PALETTE_KIND_COUNT; ++k)
            for (int bStage = 0; bStage < 2; ++bStage)
                EXPECT_EQ(IsWindowVisible(Window().PaletteWindow(bStage, k)->GetHandle()) != 0, k == kind) << k;
        MENUITEMINFOA info = { sizeof(info), MIIM_STATE };
        GetMenuItemInfoA(GetMenu(Handle()), CMD_KIND_BLOCK + kind, FALSE, &info);
        EXPECT_TRUE(info.fState & MFS_CHECKED);
    }
}

TEST_F(StageView, HidingTheCommonPalettesIsStoredForEveryKind)
{
    Open(20, 15);
    StageEdit.SetPaletteKind(KIND_CHARA);
    Command(CMD_SHOW_COMMON_PALETTE);
    EXPECT_FALSE(IsWindowVisible(Window().PaletteWindow(0, KIND_CHARA)->GetHandle()));
    EXPECT_TRUE(IsWindowVisible(Window().PaletteWindow(1, KIND_CHARA)->GetHandle()));
    for (int i : { WINPOS_COMMON_BLOCK, WINPOS_COMMON_CHARA, WINPOS_COMMON_ITEM }) EXPECT_EQ(EditConfig.m_WindowPos[i].m_bVisible, 0);
    cEditConfig stored;
    ASSERT_TRUE(stored.LoadFromFile("e_data\\EditConfig.dat"));
    EXPECT_EQ(stored.m_WindowPos[WINPOS_COMMON_ITEM].m_bVisible, 0);
}

TEST_F(StageView, TheFrameAsksBeforeQuittingAndARebuildWithoutOneLeavesNoWindow)
{
    Open(20, 15);
    _putenv("VORNELDA_BOX_ANSWER=no");
    SendMessageA(g_hMainWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_TRUE(IsWindow(g_hMainWnd));
    EXPECT_TRUE(IsWindow(Handle()));
    EXPECT_NE(Boxes().find("[終了確認] 終了しますか？"), std::string::npos);
    HWND palette = Window().PaletteWindow(1, KIND_BLOCK)->GetHandle();
    SendMessageA(g_hMainWnd, WM_USER, 0, 0);
    EXPECT_EQ(g_lpStageWnd, nullptr);
    EXPECT_FALSE(IsWindow(palette));                    // the palette windows went with it
}

// A fill of characters or items fills their layer only; a character fill with the player leaves
// one player, the last in the stage's row order, as a stage has one.
TEST_F(StageView, AFillOfCharactersOrItemsFillsTheirLayerAndLeavesOnePlayer)
{
    Open(20, 15);
    SetBlock(0, 0, 9);
    Tool(TOOL_FILL);
    StageEdit.SetPaletteKind(KIND_ITEM);
    StageEdit.m_vPenItem.Reset(1);
    StageEdit.m_vPenItem[0].m_nGraphic = 4;
    StageEdit.m_nPenWidth = StageEdit.m_nPenHeight = 1;
    Click(5, 5);
    StageEdit.SetPaletteKind(KIND_CHARA);
    StageEdit.m_vPenChara.Reset(1);
    StageEdit.m_vPenChara[0].m_nGraphic = 3;
    StageEdit.m_vPenChara[0].m_nControl = 0;
    StageEdit.m_nPenWidth = StageEdit.m_nPenHeight = 1;
    Click(5, 5);
    int items = 0;
    std::vector<std::pair<int, int>> players;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) {
            items += Item(x, y) == 4;
            if (Chara(x, y) && CharaAt(x, y).m_nControl == 0) players.push_back({ x, y });
        }
    EXPECT_EQ(items, 20 * 15);
    EXPECT_EQ(players, (std::vector<std::pair<int, int>>{ { 19, 14 } }));
    EXPECT_EQ(Blocks().size(), 1u);
    // Each fill is one step of its own layer.
    Command(CMD_UNDO);
    EXPECT_EQ(Chara(19, 14), 0);
    EXPECT_EQ(Item(19, 14), 4);
}

// The view shows the screen's centre guides and, where the stage limits its scrolling, a line
// just outside the first and the last cell the game shows.
TEST_F(StageView, TheViewDrawsTheScrollLimitsOfTheStage)
{
    Open(40, 30);
    const COLORREF LIMIT = RGB(32, 255, 64), GUIDE = RGB(255, 64, 32);
    auto pixel = [this](int x, int y) { return GetPixel(Window().ViewSurface().GetDC(), x, y); };
    // The limits as pixels of the view: left of cell 2, right of cell 10, above row 3, below row 8.
    const struct { int x, y; } lines[] = { { 63, 100 }, { 353, 100 }, { 100, 95 }, { 100, 289 } };
    Window().OnPaint();
    for (const auto& at : lines) EXPECT_NE(pixel(at.x, at.y), LIMIT) << at.x << "," << at.y;
    EXPECT_EQ(pixel(304, 100), GUIDE);
    EXPECT_EQ(pixel(100, 224), GUIDE);
    Stage.m_bUseLeftLimit = Stage.m_bUseRightLimit = Stage.m_bUseTopLimit = Stage.m_bUseBottomLimit = 1;
    Stage.m_nLeftLimit = 2;
    Stage.m_nRightLimit = 10;
    Stage.m_nTopLimit = 3;
    Stage.m_nBottomLimit = 8;
    Window().OnPaint();
    for (const auto& at : lines) EXPECT_EQ(pixel(at.x, at.y), LIMIT) << at.x << "," << at.y;
    // Scrolled, the lines move with the stage.
    Window().ScrollTo(1, 1);
    Window().OnPaint();
    EXPECT_EQ(pixel(31, 100), LIMIT);
    EXPECT_EQ(pixel(100, 63), LIMIT);
}

// グループ情報 of the 表示 menu shows or hides the group window, which goes with the character
// palettes, and the choice is stored.
TEST_F(StageView, TheGroupWindowShowsWithTheCharacterPalettesAsTheAuthorChose)
{
    RegisterGroupInfoWindow();
    Open(20, 15);
    StageEdit.SetPaletteKind(KIND_CHARA);
    HWND group = EditorWindowHandle(EW_GROUP_INFO);
    ASSERT_TRUE(group);
    bool shown = EditConfig.m_WindowPos[WINPOS_GROUP_INFO].m_bVisible != 0;
    EXPECT_EQ(IsWindowVisible(group) != 0, shown);
    for (int i = 0; i < 2; ++i) {
        Command(CMD_SHOW_GROUP_INFO);
        shown = !shown;
        EXPECT_EQ(IsWindowVisible(group) != 0, shown);
        MENUITEMINFOA info = { sizeof(info), MIIM_STATE };
        GetMenuItemInfoA(GetMenu(Handle()), CMD_SHOW_GROUP_INFO, FALSE, &info);
        EXPECT_EQ((info.fState & MFS_CHECKED) != 0, shown);
        cEditConfig stored;
        ASSERT_TRUE(stored.LoadFromFile("e_data\\EditConfig.dat"));
        EXPECT_EQ(stored.m_WindowPos[WINPOS_GROUP_INFO].m_bVisible != 0, shown);
    }
    // With another kind's palettes it stays hidden, whatever the choice.
    StageEdit.SetPaletteKind(KIND_ITEM);
    EXPECT_FALSE(IsWindowVisible(group));
    Command(CMD_SHOW_GROUP_INFO);
    EXPECT_FALSE(IsWindowVisible(group));
    StageEdit.SetPaletteKind(KIND_CHARA);
    EXPECT_EQ(IsWindowVisible(group) != 0, !shown);
    Quit();
    SetEditorWindow(EW_GROUP_INFO, EditorWindowOps());
}

// The stage editor window minimised hides its palettes with it and stays hidden while another
// program is active; the editor activated again, or restored, shows the palettes the author keeps
// shown for the current kind, and the next idle pass gives the keyboard focus back.
TEST_F(StageView, AMinimisedEditorComesBackWithThePalettesItShowed)
{
    Open(20, 15);
    StageEdit.SetPaletteKind(KIND_ITEM);
    Command(CMD_SHOW_STAGE_PALETTE);                    // the author keeps the stage palettes hidden
    auto palettesShown = [this] {
        std::vector<int> shown;
        for (int bStage = 0; bStage < 2; ++bStage)
            for (int kind = 0; kind < PALETTE_KIND_COUNT; ++kind)
                if (IsWindowVisible(Window().PaletteWindow(bStage, kind)->GetHandle())) shown.push_back(bStage * 3 + kind);
        return shown;
    };
    const std::vector<int> commonItems = { KIND_ITEM };
    ASSERT_EQ(palettesShown(), commonItems);
    DWORD thread = GetCurrentThreadId();
    const struct { const char* name; std::function<void()> restore; } cases[] = {
        { "activated", [&] { SendMessageA(g_hMainWnd, WM_ACTIVATEAPP, TRUE, thread); } },
        { "restored", [] { SendMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_RESTORE, 0); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageA(Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_FALSE(IsWindowVisible(Handle()));
        EXPECT_TRUE(palettesShown().empty());
        EXPECT_TRUE(IsIconic(g_hMainWnd));
        SendMessageA(g_hMainWnd, WM_ACTIVATEAPP, FALSE, thread);
        EXPECT_FALSE(IsWindowVisible(Handle()));
        EXPECT_TRUE(palettesShown().empty());
        c.restore();
        EXPECT_TRUE(IsWindowVisible(Handle()));
        EXPECT_EQ(palettesShown(), commonItems);
        EXPECT_FALSE(IsIconic(g_hMainWnd));
        EXPECT_EQ(Window().m_bMinimized, 0);
        SetFocus(Window().PaletteWindow(0, KIND_ITEM)->GetHandle());
        g_bAppActive = 1;
        PostMessageA(Handle(), WM_NULL, 0, 0);
        EditorIdle();
        EXPECT_TRUE(GetFocus() == Handle() || IsChild(Handle(), GetFocus()));
        EXPECT_EQ(g_bRestoreFocus, 0);
    }
    // An editor that was not minimised stays as it was while another program is active.
    SendMessageA(g_hMainWnd, WM_ACTIVATEAPP, FALSE, thread);
    EXPECT_TRUE(IsWindowVisible(Handle()));
    EXPECT_EQ(palettesShown(), commonItems);
    // The hidden frame takes no other system command: a minimise sent to it changes nothing.
    SendMessageA(g_hMainWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_FALSE(IsIconic(g_hMainWnd));
    EXPECT_TRUE(IsWindowVisible(Handle()));
}

// When an entry's sheet closes the editor goes back to where the author was: after a placed
// object's sheet to the palette kind shown before it, after a palette entry's sheet with the pen
// taking the entry as it is now; the windows are usable again.
TEST_F(StageView, ClosingAnEntrysSheetGoesBackToThePaletteKindAndThePen)
{
    Open(20, 15);
    EditorWindowOps ops;
    ops.Open = [](const WindowOpenRequest&) { return 1; };
    SetEditorWindow(EW_ITEM_SHEET, ops);
    SetEditorWindow(EW_BLOCK_SHEET, ops);
    Stage.m_vItem[Stage.CellIndex(4, 4)].m_nGraphic = 3;
    StageEdit.SetPaletteKind(KIND_BLOCK);
    Mouse(WM_RBUTTONDBLCLK, 4, 4);
    ASSERT_EQ(StageEdit.m_nPaletteKind, KIND_ITEM);
    EXPECT_FALSE(IsWindowEnabled(Handle()));
    Window().OnItemSheetClosed();
    EXPECT_EQ(StageEdit.m_nPaletteKind, KIND_BLOCK);
    EXPECT_TRUE(IsWindowEnabled(Handle()));
    EXPECT_TRUE(IsWindowVisible(Window().PaletteWindow(0, KIND_BLOCK)->GetHandle()));
    EXPECT_FALSE(IsWindowVisible(Window().PaletteWindow(0, KIND_ITEM)->GetHandle()));

    cPaletteWnd& common = *Window().PaletteWindow(0, KIND_BLOCK);
    StageEdit.m_nRightClickMode = 0;
    SendMessageA(common.GetHandle(), WM_RBUTTONDOWN, MK_RBUTTON,
                 MAKELPARAM(2 * 32 + 16 + common.GetPageX(), 16 + common.GetPageY()));
    ASSERT_EQ(g_nEditTarget, (unsigned)EDIT_COMMON_ENTRY);
    ASSERT_EQ(StageEdit.m_lpEditBlock, &CommonPalette.m_vBlock[2]);
    CommonPalette.m_vBlock[2].m_nGraphic = 77;           // as the sheet's OK stores it
    Window().OnBlockSheetClosed();
    EXPECT_TRUE(IsWindowEnabled(Handle()));
    ASSERT_EQ(StageEdit.m_vPenBlock.Count(), 1);
    EXPECT_EQ(StageEdit.m_vPenBlock[0].m_nGraphic, 77);
    EXPECT_EQ(StageEdit.m_vPenBlock[0].m_nParentPalette, PrjOption.m_nCommonPlaceParent[ENTRY_BLOCK]);
    EXPECT_EQ(StageEdit.m_vPenBlock[0].m_nParentNo, 2);
    SetEditorWindow(EW_ITEM_SHEET, EditorWindowOps());
    SetEditorWindow(EW_BLOCK_SHEET, EditorWindowOps());
}

// A sheet or window that cannot be made leaves the editor as it was: the stage editor window and
// its palettes shown and usable.
TEST_F(StageView, AWindowThatCannotBeMadeLeavesTheEditorUsable)
{
    Open(20, 15);
    EditorWindowOps failing;
    failing.Open = [](const WindowOpenRequest&) { return 0; };
    const struct { int command; EditorWindow window; } cases[] = {
        { CMD_STAGE_SETTINGS, EW_STAGE_SETTINGS }, { CMD_PROJECT_OPTIONS, EW_PROJECT_OPTIONS },
        { CMD_DATABASE, EW_DATABASE }, { CMD_WORLD_MAP, EW_WORLD_MAP },
    };
    for (const auto& c : cases) {
        SetEditorWindow(c.window, failing);
        Command(c.command);
        EXPECT_TRUE(IsWindowVisible(Handle())) << c.command;
        EXPECT_TRUE(IsWindowEnabled(Handle())) << c.command;
        HWND palette = Window().PaletteWindow(0, KIND_BLOCK)->GetHandle();
        EXPECT_TRUE(IsWindowVisible(palette)) << c.command;
        EXPECT_TRUE(IsWindowEnabled(palette)) << c.command;
        SetEditorWindow(c.window, EditorWindowOps());     // the next start registers its own again
    }
}
