// The stage view: the cursor, the five pens, the right-button selection, the placed-object sheets
// and the drawing of the layers, grid, guides and cursor frame.
#include "editor/app/StageWnd.h"
#include "core/Cursor.h"
#include "core/FrameClock.h"
#include "editor/shared/EditorIds.h"
#include "editor/shared/EditorWindows.h"
#include "editor/app/PaletteWnd.h"
#include "editor/shared/SystemBitmaps.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Side of a cell in pixels: view pixel 70 lies in view column 70 / 32 = 2, which starts at pixel
// 64.
const int CELL = 32;
// Bounds WalkLine, so the walk ends even if StepLine does not report the end; a longer line is cut
// at 200 cells.
const int LINE_MAX_STEPS = 200;
const COLORREF GRID_COLOUR = RGB(255, 255, 255);
const COLORREF GUIDE_COLOUR = RGB(255, 64, 32);
const COLORREF LIMIT_COLOUR = RGB(32, 255, 64);
const COLORREF SELECT_COLOUR = RGB(255, 0, 128);
const COLORREF CURSOR_COLOUR = RGB(128, 0, 255);
// Undo mask of the one layer a palette kind edits. It is indexed by kind, so its order must follow
// the KIND_ values.
const int KIND_MASK[PALETTE_KIND_COUNT] = { LAYER_BLOCK, LAYER_CHARA, LAYER_ITEM };

bool StageOpen() { return StageEdit.m_bStageOpen != 0; }
bool InStage(int x, int y) { return x >= 0 && y >= 0 && x < Stage.m_nWidth && y < Stage.m_nHeight; }
// In C++ the remainder keeps the sign of the dividend, so the size is added and the remainder
// taken again: Wrap(-1, 3) is (-1 + 3) % 3 = 2. A size of zero or less gives 0 instead of a
// division by zero.
int  Wrap(int value, int size) { return size > 0 ? ((value % size) + size) % size : 0; }

// A pattern position for which the pen has no record leaves the cell as it was. The cell index is
// not checked here, so callers must pass one inside the stage.
template<class T>
void PlaceRecord(cVector<T>& grid, const cVector<T>& pen, int pattern, int index)
{
    if (pattern >= 0 && pattern < pen.Count()) grid[index] = pen[pattern];
}

// A player placed takes the place of the one placed before: a stage has one player.
void PlaceCharaRecord(int pattern, int index)
{
    const cVector<cEdChara>& pen = StageEdit.m_vPenChara;
    if (pattern < 0 || pattern >= pen.Count()) return;
    const cEdChara& record = pen[pattern];
    if (IsPlayerRecord(record)) Stage.PlaceChara(index, record);
    else Stage.m_vChara[index] = record;
}

// The fill of one layer: every cell joined to the seed cell by cells equal to the seed takes the
// pen record of its position in the pattern, which is tiled from the seed cell.
template<class T>
void FillLayer(cVector<T>& grid, const cVector<T>& pen, int x0, int y0)
{
    // A copy, not a reference: the first placement overwrites the seed cell, and the later
    // comparisons need its old value.
    const T seed = grid[Stage.CellIndex(x0, y0)];
    int width = StageEdit.m_nPenWidth, height = StageEdit.m_nPenHeight;
    // Without these marks, a pen record equal to the seed would leave its cell matching and the
    // fill would never end.
    std::vector<uint8_t> visited((size_t)Stage.CellCount(), 0);
    std::vector<POINT> pending{ POINT{ x0, y0 } };
    while (!pending.empty()) {
        POINT p = pending.back();
        pending.pop_back();
        int i = Stage.CellIndex(p.x, p.y);
        // Several neighbours can push the same cell before it is taken, so the mark is tested
        // again here.
        if (visited[i] || grid[i] != seed) continue;
        visited[i] = 1;
        // The offset from the seed is wrapped into the pen. With a pen 3 wide and 2 high, the cell
        // one left of and one above the seed takes row Wrap(-1, 2) = 1 and column Wrap(-1, 3) = 2,
        // so record 1 * 3 + 2 = 5.
        PlaceRecord(grid, pen, Wrap(p.y - y0, height) * width + Wrap(p.x - x0, width), i);
        // Pushed in reverse so that left, right, up, down are taken in that order.
        const POINT next[4] = { { p.x, p.y + 1 }, { p.x, p.y - 1 }, { p.x + 1, p.y }, { p.x - 1, p.y } };
        for (const POINT& n : next)
            if (InStage(n.x, n.y) && !visited[Stage.CellIndex(n.x, n.y)]) pending.push_back(n);
    }
}

// Resizes the pen to the area and copies it row by row, the order in which the pens number their
// patterns. Both edges belong to the area, hence the + 1: left 2 and right 4 make 3 columns. The
// area must lie within the stage.
template<class T>
void CopyAreaToPen(cVector<T>& pen, const cVector<T>& grid, const CellRect& area)
{
    int width = area.right - area.left + 1, height = area.bottom - area.top + 1;
    pen.Reset((size_t)width * height);
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j) pen[i * width + j] = grid[Stage.CellIndex(area.left + j, area.top + i)];
}

// Graphic 0 marks an empty cell; DrawLayers skips records by the same test.
template<class T>
bool HoldsObject(const cVector<T>& grid, int index) { return grid[index].m_nGraphic != 0; }

bool LayerHolds(int kind, int index)
{
    switch (kind) {
    case KIND_BLOCK: return HoldsObject(Stage.m_vBlock, index);
    case KIND_CHARA: return HoldsObject(Stage.m_vChara, index);
    case KIND_ITEM:  return HoldsObject(Stage.m_vItem, index);
    }
    return false;
}

// The pen record of a pattern position as it would be placed, at (x, y) of the view.
void DrawPenRecord(cDibSurface& surface, int x, int y, int pattern, bool bShift)
{
    // Layers are chosen as in PlaceAt: all three with Shift, else the current kind's. Only the
    // upper bound of pattern is tested, so it must not be negative.
    int kind = StageEdit.m_nPaletteKind;
    if ((bShift || kind == KIND_BLOCK) && pattern < StageEdit.m_vPenBlock.Count())
        DrawBlockData(surface, x, y, StageEdit.m_vPenBlock[pattern], 0);
    if ((bShift || kind == KIND_CHARA) && pattern < StageEdit.m_vPenChara.Count())
        DrawCharaData(surface, x, y, StageEdit.m_vPenChara[pattern], 0);
    if ((bShift || kind == KIND_ITEM) && pattern < StageEdit.m_vPenItem.Count())
        DrawItemData(surface, x, y, StageEdit.m_vPenItem[pattern], 1);
}

// The two-pixel line is moved in by one pixel on each side so that it stays within the rectangle:
// a 32-pixel cell is framed as a 30-pixel square that starts at offset 1.
void Frame(cDibSurface& surface, int x, int y, int width, int height, COLORREF colour)
{
    if (!surface.SetPen(PS_SOLID, 2, colour)) return;
    surface.FrameRect(x + 1, y + 1, width - 2, height - 2);
    surface.DeletePen();
}

} // namespace

// Indexed by StageEdit.m_nTool, so the order must match the TOOL_ values; OnMouse checks the tool
// against PEN_TOOL_COUNT before it looks here.
const cStageWnd::PenHandler cStageWnd::PenTable[PEN_TOOL_COUNT] = {
    &cStageWnd::PenNormal, &cStageWnd::PenLine, &cStageWnd::PenRect, &cStageWnd::PenFill, &cStageWnd::PenEdit,
};

// Sets m_ptCursor, the cell in the stage, and m_ptCursorPixel, that cell's top-left pixel in the
// view. A point in the view but beyond the stage leaves both unchanged; a point outside the view,
// as in a drag, is pulled to the nearest cell shown.
void cStageWnd::CellFromPoint(int px, int py)
{
    int width = ViewSurface().GetWidth(), height = ViewSurface().GetHeight();
    if (px >= 0 && px < width && py >= 0 && py < height) {
        // With the origin at column 5, pixel 70 gives column 5 + 70 / 32 = 7, and the cell's left
        // pixel below is 70 / 32 * 32 = 64.
        int x = m_ptOrigin.x + px / CELL, y = m_ptOrigin.y + py / CELL;
        if (!InStage(x, y)) return;
        m_ptCursor = { x, y };
        m_ptCursorPixel = { px / CELL * CELL, py / CELL * CELL };
        return;
    }
    // In a view 640 wide, px = -40 becomes 0 and px = 700 becomes 639, view column 19. The minimum
    // taken below then keeps the cell inside a stage that ends before the view does.
    px = std::max(0, std::min(px, width - 1));
    py = std::max(0, std::min(py, height - 1));
    int x = std::min(m_ptOrigin.x + px / CELL, Stage.m_nWidth - 1);
    int y = std::min(m_ptOrigin.y + py / CELL, Stage.m_nHeight - 1);
    m_ptCursor = { x, y };
    m_ptCursorPixel = { (x - m_ptOrigin.x) * CELL, (y - m_ptOrigin.y) * CELL };
}

void cStageWnd::OnMouse(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!StageOpen()) return;
    // The cursor moves first, because the pens and the selection read m_ptCursor rather than the
    // message. The casts to short keep coordinates left of or above the window negative.
    CellFromPoint((short)LOWORD(lParam) - m_nPageX, (short)HIWORD(lParam) - m_nPageY);
    bool pen = StageEdit.m_nToolMode != MODE_SELECT && StageEdit.m_nTool >= 0 && StageEdit.m_nTool < PEN_TOOL_COUNT;
    // A press marks the stage changed, but for the edit pen's, which only opens the placed
    // object's sheet: the sheet's apply marks the stage, its cancel leaves it unchanged.
    if (msg == WM_LBUTTONDOWN && !(pen && StageEdit.m_nTool == TOOL_EDIT)) StageEdit.m_bStageChanged = 1;
    if (pen) (this->*PenTable[StageEdit.m_nTool])(msg, wParam);
    // The double-click message replaces the second press, so it starts no new selection, and the
    // release after it finds m_bSelecting already cleared.
    if (msg == WM_RBUTTONDBLCLK) EditPlacedObject();
    else SelectDrag(msg, wParam);
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) SetFocus(m_cgPage.m_Ctrl.GetHandle());
}

// Cells outside the stage are ignored, so pens may run over its edge. No undo is recorded here:
// the caller must do that before its first cell.
void cStageWnd::PlaceAt(int pattern, int x, int y, bool bShift)
{
    if (!InStage(x, y)) return;
    int i = Stage.CellIndex(x, y);
    int kind = StageEdit.m_nPaletteKind;
    if (bShift || kind == KIND_BLOCK) PlaceRecord(Stage.m_vBlock, StageEdit.m_vPenBlock, pattern, i);
    if (bShift || kind == KIND_CHARA) PlaceCharaRecord(pattern, i);
    if (bShift || kind == KIND_ITEM) PlaceRecord(Stage.m_vItem, StageEdit.m_vPenItem, pattern, i);
}

void cStageWnd::PenNormal(UINT msg, WPARAM wParam)
{
    bool shift = (wParam & MK_SHIFT) != 0;
    // One record at the press makes the whole stroke a single undo step. It covers all layers
    // because Shift is read anew from each message, so a stroke begun on one layer can go on to
    // write all three.
    if (msg == WM_LBUTTONDOWN) RecordUndo(LAYER_ALL);
    else if (msg != WM_MOUSEMOVE || !(wParam & MK_LBUTTON)) return;
    int width = StageEdit.m_nPenWidth, height = StageEdit.m_nPenHeight;
    // A stamp that reaches past the right or bottom edge is cut off there, while the pattern still
    // counts full pen rows, so the part that fits keeps its right records.
    for (int i = 0; i < height && m_ptCursor.y + i < Stage.m_nHeight; ++i)
        for (int j = 0; j < width && m_ptCursor.x + j < Stage.m_nWidth; ++j)
            PlaceAt(i * width + j, m_ptCursor.x + j, m_ptCursor.y + i, shift);
    RepaintPalettes();
}

// Visits the cells of the line from the drag's start to the cursor with the pen's columns in turn.
void cStageWnd::WalkLine(const std::function<void(int x, int y, int column)>& visit)
{
    // The walk starts at the middle of the start cell, and floor turns a position back into its
    // cell: 4.5 into 4.
    double x = StageEdit.m_nLineStartX + 0.5, y = StageEdit.m_nLineStartY + 0.5;
    int column = 0, width = std::max(1, StageEdit.m_nPenWidth);
    bool reached = false;
    for (int i = 0; i < LINE_MAX_STEPS; ++i) {
        int cx = (int)std::floor(x), cy = (int)std::floor(y);
        if (InStage(cx, cy)) visit(cx, cy, column);
        // Tested after the visit, so that the last cell is visited too before the loop stops.
        if (reached) break;
        reached = StepLine(x, y, m_ptCursor.x, m_ptCursor.y, 1.0) != 0;
        // The columns index the pen's first row only: a pen 3 wide gives 0, 1, 2, 0 and so on.
        // Cells outside the stage use up a column as well.
        column = column + 1 >= width ? 0 : column + 1;
    }
}

// The press only stores the start cell; the line is placed on release. Until then DrawCursor shows
// it through the same WalkLine.
void cStageWnd::PenLine(UINT msg, WPARAM wParam)
{
    bool shift = (wParam & MK_SHIFT) != 0;
    if (msg == WM_LBUTTONDOWN) {
        StageEdit.m_nLineStartX = m_ptCursor.x;
        StageEdit.m_nLineStartY = m_ptCursor.y;
        StageEdit.m_bDragging = 1;
    } else if (msg == WM_LBUTTONUP && StageEdit.m_bDragging) {
        WaitCursor wait;
        // Shift as it is held at the release decides which layers are written, so the undo step
        // saves just those.
        RecordUndo(shift ? LAYER_ALL : KIND_MASK[StageEdit.m_nPaletteKind]);
        WalkLine([this, shift](int x, int y, int column) { PlaceAt(column, x, y, shift); });
        RepaintPalettes();
        StageEdit.m_bDragging = 0;
    }
}

// Tiles the pen over the rectangle between the press and the release. Moves only update the size
// that DrawCursor uses for its preview.
void cStageWnd::PenRect(UINT msg, WPARAM wParam)
{
    bool shift = (wParam & MK_SHIFT) != 0;
    if (msg == WM_LBUTTONDOWN) {
        StageEdit.m_nLineStartX = m_ptCursor.x;
        StageEdit.m_nLineStartY = m_ptCursor.y;
        StageEdit.m_nRectWidth = StageEdit.m_nRectHeight = 1;
        StageEdit.m_bDragging = 1;
    } else if (msg == WM_MOUSEMOVE && StageEdit.m_bDragging && (wParam & MK_LBUTTON)) {
        // Both end cells count: from column 7 back to column 4 is 3 + 1 = 4 columns.
        StageEdit.m_nRectWidth = std::abs(m_ptCursor.x - StageEdit.m_nLineStartX) + 1;
        StageEdit.m_nRectHeight = std::abs(m_ptCursor.y - StageEdit.m_nLineStartY) + 1;
    } else if (msg == WM_LBUTTONUP && StageEdit.m_bDragging) {
        WaitCursor wait;
        RecordUndo(shift ? LAYER_ALL : KIND_MASK[StageEdit.m_nPaletteKind]);
        // The drag may go in any direction, so the smaller coordinates give the corner from which
        // the pen is tiled.
        int left = std::min(m_ptCursor.x, StageEdit.m_nLineStartX), top = std::min(m_ptCursor.y, StageEdit.m_nLineStartY);
        int columns = std::abs(m_ptCursor.x - StageEdit.m_nLineStartX) + 1;
        int rows = std::abs(m_ptCursor.y - StageEdit.m_nLineStartY) + 1;
        int width = std::max(1, StageEdit.m_nPenWidth), height = std::max(1, StageEdit.m_nPenHeight);
        // With a pen 2 wide and 2 high, row 3, column 4 of the rectangle takes record (3 % 2) * 2
        // + 4 % 2 = 2.
        for (int r = 0; r < rows && top + r < Stage.m_nHeight; ++r)
            for (int c = 0; c < columns && left + c < Stage.m_nWidth; ++c)
                PlaceAt((r % height) * width + c % width, left + c, top + r, shift);
        RepaintPalettes();
        StageEdit.m_bDragging = 0;
    }
}

void cStageWnd::PenFill(UINT msg, WPARAM)
{
    if (msg != WM_LBUTTONDOWN) return;
    WaitCursor wait;
    int kind = StageEdit.m_nPaletteKind;
    RecordUndo(KIND_MASK[kind]);
    switch (kind) {
    case KIND_BLOCK: FillLayer(Stage.m_vBlock, StageEdit.m_vPenBlock, m_ptCursor.x, m_ptCursor.y); break;
    case KIND_CHARA:
        FillLayer(Stage.m_vChara, StageEdit.m_vPenChara, m_ptCursor.x, m_ptCursor.y);
        // FillLayer writes the records directly, without PlaceCharaRecord, so a pen that holds a
        // player could leave several behind.
        Stage.KeepOnePlayer();
        break;
    case KIND_ITEM:  FillLayer(Stage.m_vItem, StageEdit.m_vPenItem, m_ptCursor.x, m_ptCursor.y); break;
    }
    RepaintPalettes();
}

void cStageWnd::PenEdit(UINT msg, WPARAM)
{
    if (msg == WM_LBUTTONDOWN) EditPlacedObject();
}

// The cells between the start of the selection and the cursor, both included, cut to the stage.
// The copy, the selection keys and the drawn frame share it, so they act on the same cells.
CellRect cStageWnd::SelectionRect() const
{
    CellRect area = { std::min(m_ptCursor.x, StageEdit.m_nSelectX), std::min(m_ptCursor.y, StageEdit.m_nSelectY),
                  std::max(m_ptCursor.x, StageEdit.m_nSelectX), std::max(m_ptCursor.y, StageEdit.m_nSelectY) };
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, Stage.m_nWidth - 1);
    area.bottom = std::min(area.bottom, Stage.m_nHeight - 1);
    return area;
}

// All three layers share the pen's width and height, but without Shift only the current kind's
// records are replaced.
void cStageWnd::CopySelectionToPen(bool bShift)
{
    CellRect area = SelectionRect();
    StageEdit.m_nPenWidth = area.right - area.left + 1;
    StageEdit.m_nPenHeight = area.bottom - area.top + 1;
    int kind = StageEdit.m_nPaletteKind;
    if (bShift || kind == KIND_BLOCK) CopyAreaToPen(StageEdit.m_vPenBlock, Stage.m_vBlock, area);
    if (bShift || kind == KIND_CHARA) CopyAreaToPen(StageEdit.m_vPenChara, Stage.m_vChara, area);
    if (bShift || kind == KIND_ITEM) CopyAreaToPen(StageEdit.m_vPenItem, Stage.m_vItem, area);
}

void cStageWnd::SelectDrag(UINT msg, WPARAM wParam)
{
    switch (msg) {
    case WM_RBUTTONDOWN:
        StageEdit.m_nSelectX = m_ptCursor.x;
        StageEdit.m_nSelectY = m_ptCursor.y;
        // The mode changes but m_nTool does not, so the release can select the same tool again.
        StageEdit.m_nToolMode = MODE_SELECT;
        StageEdit.m_nSelIndex = -1;
        m_bSelecting = 1;
        break;
    case WM_MOUSEMOVE:
        if (!m_bSelecting || StageEdit.m_nToolMode != MODE_SELECT) break;
        // Only the size follows the drag; the records are copied on release.
        StageEdit.m_nPenWidth = std::abs(m_ptCursor.x - StageEdit.m_nSelectX) + 1;
        StageEdit.m_nPenHeight = std::abs(m_ptCursor.y - StageEdit.m_nSelectY) + 1;
        break;
    case WM_RBUTTONUP:
        // The D key can end the selection while the button is still down; the release must then
        // leave the pen alone.
        if (!m_bSelecting || StageEdit.m_nToolMode != MODE_SELECT) break;
        CopySelectionToPen((wParam & MK_SHIFT) != 0);
        StageEdit.SetTool(StageEdit.m_nTool);
        RepaintPalettes();
        m_bSelecting = 0;
        break;
    }
}

// Carries a drag on while the mouse is outside the view: it passes the selection or the pen the
// message a move or release would bring, then scrolls and repaints.
void cStageWnd::AutoScroll()
{
    if (!m_bCreated || !StageOpen()) return;
    UpdateMouse(1, 7);
    const cMouseState& mouse = GetMouse();
    bool inside = mouse.nX >= 0 && mouse.nY >= 0 && mouse.nX < ViewSurface().GetWidth() && mouse.nY < ViewSurface().GetHeight();
    bool selecting = m_bSelecting && StageEdit.m_nToolMode == MODE_SELECT;
    bool drawing = StageEdit.m_bDragging && (StageEdit.m_nToolMode == MODE_LINE || StageEdit.m_nToolMode == MODE_RECT);
    if (inside || (!selecting && !drawing)) return;
    CellFromPoint(mouse.nX, mouse.nY);
    // The handlers read Shift and the buttons from wParam, so the flags of a real mouse message
    // are rebuilt here.
    WPARAM keys = IsShiftDown() ? MK_SHIFT : 0;
    if (selecting) {
        // A button found up was released outside the view, so the drag is ended as its own message
        // would end it.
        if (mouse.bRight) SelectDrag(WM_MOUSEMOVE, keys | MK_RBUTTON);
        else SelectDrag(WM_RBUTTONUP, keys);
    } else {
        PenHandler pen = PenTable[StageEdit.m_nTool];
        if (mouse.bLeft) (this->*pen)(WM_MOUSEMOVE, keys | MK_LBUTTON);
        else (this->*pen)(WM_LBUTTONUP, keys);
    }
    // Scrolling comes last, so the cell above was worked out from the origin still on the screen.
    if (mouse.bLeft || mouse.bRight) {
        int x = m_ptOrigin.x, y = m_ptOrigin.y;
        cDlg::AutoScroll(x, y);
        m_ptOrigin = { x, y };
    }
    OnPaint();
}

void cStageWnd::EditPlacedObject()
{
    if (!InStage(m_ptCursor.x, m_ptCursor.y)) return;
    int i = Stage.CellIndex(m_ptCursor.x, m_ptCursor.y);
    // The order in which the other two layers are searched, by current kind: from blocks, a
    // character is found before an item.
    static const int OTHERS[PALETTE_KIND_COUNT][2] = { { KIND_CHARA, KIND_ITEM }, { KIND_ITEM, KIND_BLOCK }, { KIND_CHARA, KIND_BLOCK } };
    int kind = StageEdit.m_nPaletteKind;
    if (!LayerHolds(kind, i)) {
        int found = -1;
        for (int other : OTHERS[kind])
            if (found < 0 && LayerHolds(other, i)) found = other;
        if (found < 0) return;
        // The palette follows the object found; OnEntrySheetClosed goes back to the saved kind.
        StageEdit.VisitPaletteKind(found);
        kind = found;
    }
    g_nEditTarget = EDIT_PLACED;
    static const EditorWindow SHEETS[PALETTE_KIND_COUNT] = { EW_BLOCK_SHEET, EW_CHARA_SHEET, EW_ITEM_SHEET };
    switch (kind) {
    // The sheet is given a pointer into the layer itself, so the layer's storage must not move
    // while the sheet is open.
    case KIND_BLOCK: StageEdit.m_lpEditBlock = &Stage.m_vBlock[i]; break;
    case KIND_CHARA: StageEdit.m_lpEditChara = &Stage.m_vChara[i]; break;
    case KIND_ITEM:  StageEdit.m_lpEditItem = &Stage.m_vItem[i]; break;
    }
    if (!HasEditorWindow(SHEETS[kind])) return;
    g_WindowList.EnableAll(0);
    CloseEditorWindow(SHEETS[kind]);
    WindowOpenRequest request;
    request.lpStageWnd = this;
    request.lpOwner = m_lpPalette[1][kind];
    request.nKind = kind;
    // A sheet that did not open will not call back, so the windows are enabled again here.
    if (!OpenEditorWindow(SHEETS[kind], request)) g_WindowList.EnableAll(1);
}

// Drawing ----------------------------------------------------------------------------------------

void cStageWnd::DrawLayers(cDibSurface& surface)
{
    // One column and one row more than fit are tried, to cover a part cell at the edge: a view 400
    // wide gives 400 / 32 = 12, and column 12 starts at pixel 384.
    int columns = surface.GetWidth() / CELL, rows = surface.GetHeight() / CELL;
    auto eachCell = [&](auto draw) {
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                int x = m_ptOrigin.x + c, y = m_ptOrigin.y + r;
                if (InStage(x, y)) draw(Stage.CellIndex(x, y), c * CELL, r * CELL);
            }
    };
    // Each layer is finished before the next begins, so characters lie over blocks and items over
    // both.
    eachCell([&](int i, int x, int y) { if (Stage.m_vBlock[i].m_nGraphic) DrawBlockData(surface, x, y, Stage.m_vBlock[i], 0); });
    eachCell([&](int i, int x, int y) { if (Stage.m_vChara[i].m_nGraphic) DrawCharaData(surface, x, y, Stage.m_vChara[i], 0); });
    eachCell([&](int i, int x, int y) { if (Stage.m_vItem[i].m_nGraphic) DrawItemData(surface, x, y, Stage.m_vItem[i], 1); });
}

void cStageWnd::DrawGuides(cDibSurface& surface)
{
    surface.Grid(0, 0, surface.GetWidth(), surface.GetHeight(), CELL, CELL, GRID_COLOUR);
    if (surface.SetPen(PS_SOLID, 1, GUIDE_COLOUR)) {
        // These lines stay put when the stage scrolls: they bound a 32-pixel square around 320,
        // 240, the centre of a 640 x 480 view.
        surface.Line(304, 0, 304, 480);
        surface.Line(336, 0, 336, 480);
        surface.Line(0, 224, 640, 224);
        surface.Line(0, 256, 640, 256);
    }
    if (surface.SetPen(PS_SOLID, 1, LIMIT_COLOUR)) {
        if (Stage.m_bUseLeftLimit) {
            // Limits are cells, and the lines run just outside them. With the origin at 1 and a
            // limit of 3, the left line is at (3 - 1) * 32 - 1 = 63 and the right one at (3 * 32)
            // | 1 = 97.
            int x = (Stage.m_nLeftLimit - m_ptOrigin.x) * CELL - 1;
            surface.Line(x, 0, x, 480);
        }
        if (Stage.m_bUseRightLimit) {
            int x = ((Stage.m_nRightLimit - m_ptOrigin.x + 1) * CELL) | 1;
            surface.Line(x, 0, x, 480);
        }
        if (Stage.m_bUseTopLimit) {
            int y = (Stage.m_nTopLimit - m_ptOrigin.y) * CELL - 1;
            surface.Line(0, y, 640, y);
        }
        if (Stage.m_bUseBottomLimit) {
            int y = ((Stage.m_nBottomLimit - m_ptOrigin.y + 1) * CELL) | 1;
            surface.Line(0, y, 640, y);
        }
    }
    surface.DeletePen();
}

void cStageWnd::DrawCursor(cDibSurface& surface)
{
    int px = m_ptCursorPixel.x, py = m_ptCursorPixel.y;
    // Painting has no mouse message to read Shift from, so the keyboard is asked.
    bool shift = IsShiftDown();
    switch (StageEdit.m_nToolMode) {
    case MODE_NORMAL:
        Frame(surface, px, py, StageEdit.m_nPenWidth * CELL, StageEdit.m_nPenHeight * CELL, CURSOR_COLOUR);
        break;
    case MODE_LINE:
        if (!StageEdit.m_bDragging) {
            Frame(surface, px, py, CELL, CELL, CURSOR_COLOUR);
            break;
        }
        WalkLine([&](int x, int y, int column) {
            int vx = (x - m_ptOrigin.x) * CELL, vy = (y - m_ptOrigin.y) * CELL;
            DrawPenRecord(surface, vx, vy, column, shift);
            Frame(surface, vx, vy, CELL, CELL, CURSOR_COLOUR);
        });
        break;
    case MODE_RECT: {
        if (!StageEdit.m_bDragging) {
            Frame(surface, px, py, CELL, CELL, CURSOR_COLOUR);
            break;
        }
        int left = std::min(m_ptCursor.x, StageEdit.m_nLineStartX), top = std::min(m_ptCursor.y, StageEdit.m_nLineStartY);
        int width = std::max(1, StageEdit.m_nPenWidth), height = std::max(1, StageEdit.m_nPenHeight);
        // The corner may be scrolled out of view; its pixels are then negative and the visible
        // cells still fall in place.
        for (int r = 0; r < StageEdit.m_nRectHeight && top + r < Stage.m_nHeight; ++r)
            for (int c = 0; c < StageEdit.m_nRectWidth && left + c < Stage.m_nWidth; ++c)
                DrawPenRecord(surface, (left + c - m_ptOrigin.x) * CELL, (top + r - m_ptOrigin.y) * CELL,
                              (r % height) * width + c % width, shift);
        Frame(surface, (left - m_ptOrigin.x) * CELL, (top - m_ptOrigin.y) * CELL, StageEdit.m_nRectWidth * CELL,
              StageEdit.m_nRectHeight * CELL, CURSOR_COLOUR);
        break;
    }
    case MODE_FILL_EDIT:
        Frame(surface, px, py, CELL, CELL, CURSOR_COLOUR);
        break;
    case MODE_SELECT:
        if (m_bSelecting) {
            CellRect area = SelectionRect();
            Frame(surface, (area.left - m_ptOrigin.x) * CELL, (area.top - m_ptOrigin.y) * CELL,
                  (area.right - area.left + 1) * CELL, (area.bottom - area.top + 1) * CELL, SELECT_COLOUR);
        }
        break;
    }
}

// Copies the finished surface to the window. WM_DRAWITEM calls it alone, which restores the view
// without drawing the layers again.
void cStageWnd::PresentView()
{
    HWND hView = m_cgPage.m_Ctrl.GetHandle();
    cDibSurface& surface = ViewSurface();
    if (!hView || !surface.GetDC()) return;
    HDC hDC = GetDC(hView);
    BitBlt(hDC, 0, 0, surface.GetWidth(), surface.GetHeight(), surface.GetDC(), 0, 0, SRCCOPY);
    ReleaseDC(hView, hDC);
}

void cStageWnd::OnPaint()
{
    // Messages can arrive while OnInitDialog is still building the window.
    if (!m_bCreated) return;
    cDibSurface& surface = ViewSurface();
    surface.Clear(RGB(0, 0, 0));
    if (StageOpen()) {
        DrawLayers(surface);
        DrawGuides(surface);
        DrawCursor(surface);
    }
    PresentView();
    if (StageOpen() && m_hStatus) {
        std::string text = FormatText("座標 (%d,%d)", (int)m_ptCursor.x, (int)m_ptCursor.y);
        SendMessageA(m_hStatus, SB_SETTEXTA, SB_SIMPLEID, (LPARAM)text.c_str());
    }
}
