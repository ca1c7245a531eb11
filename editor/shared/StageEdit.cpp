// The stage editing state: palette kinds, tools, the palette clipboard and the undo history.
#include "editor/shared/StageEdit.h"
#include "core/Report.h"
#include "editor/shared/AppState.h"
#include "editor/shared/StageWndLink.h"
#include "editor/controls/List.h"
#include "model/CellGrid.h"
#include "model/DatabaseRefs.h"
#include <algorithm>
#include <new>

// Holds the editor's working state and runs its undo and redo history. InitUndo allocates the
// steps up front; PushUndo then turns a free step, or the oldest one, to the front of a stack and
// copies the masked layers into it. Undo and Redo share one routine, Restore, with the two stacks
// swapped: it records the current layers on the other side before overwriting them. A palette kind
// change goes through SwitchPaletteKind, which swaps the selection and pen size. ForEachHeld walks
// steps, pens and clipboards so that their references can follow a renumbering.
cStageEdit StageEdit;
unsigned   g_nEditTarget;

namespace {

FreeMemoryFn s_lpFreeMemory;

// Emptied before the resize, so that the one record left is a default one and not the old first
// pen.
template<class T>
void ResetPen(cVector<T>& pen)
{
    pen.clear();
    pen.resize(1);
}

// One layer of a step from or to the stage's grid: a used cell is copied whole, an unused one
// only marked unused, the padding columns between width and pitch are left alone.
template<class T>
void CopyLayer(cVector<T>& to, const cVector<T>& from, const cEdStage& stage)
{
    // Both sides are addressed by the stage's own cell indexes, so a step or grid smaller than the
    // stage is skipped whole.
    if (to.size() < (size_t)stage.CellCount() || from.size() < (size_t)stage.CellCount()) return;
    for (int y = 0; y < stage.m_nHeight; ++y)
        for (int x = 0; x < stage.m_nWidth; ++x) {
            int i = stage.CellIndex(x, y);
            // The other fields of an unused target cell keep their old values: test m_nGraphic
            // before using them, as ReapplyInherit does.
            if (from[i].m_nGraphic != 0) to[i] = from[i];
            else to[i].m_nGraphic = 0;
        }
}

// Runs after a step is copied back: its records date from when it was recorded, and what they
// inherit may have changed since.
template<class T>
void ReapplyInherit(cVector<T>& grid, const cEdStage& stage)
{
    for (int y = 0; y < stage.m_nHeight; ++y)
        for (int x = 0; x < stage.m_nWidth; ++x) {
            T& record = grid[stage.CellIndex(x, y)];
            if (record.m_nGraphic != 0) record.ApplyInherit();
        }
}

// The last step of the first count + 1 (at most all) moves to the front, the others one up.
template<class T>
void RotateIn(cVector<T>& steps, int count)
{
    // With 2 of 5 steps recorded, used is 3 and the free step 2 comes to the front; with 5 of 5,
    // the oldest, step 4, does and is overwritten.
    int used = std::min(count + 1, steps.Count());
    if (used > 1) std::rotate(steps.begin(), steps.begin() + (used - 1), steps.begin() + used);
}

// The first step moves behind the other recorded ones.
template<class T>
void RotateOut(cVector<T>& steps, int count)
{
    // With 3 recorded, A B C D becomes B C A D; once the count drops to 2, A sits at index 2,
    // where RotateIn looks for the next free step.
    if (count > 1) std::rotate(steps.begin(), steps.begin() + 1, steps.begin() + count);
}

} // namespace

void SetFreeMemoryProbe(FreeMemoryFn lpProbe) { s_lpFreeMemory = lpProbe; }

unsigned long long FreeMemory()
{
    return s_lpFreeMemory ? s_lpFreeMemory() : GetFreePhysicalMemory();
}

cStageEdit::cStageEdit()
{
    Reset();
    SetPaletteRefHolder(this);
}

cStageEdit::~cStageEdit()
{
    // Another cStageEdit may have registered itself since, and its registration must survive this
    // destructor.
    if (GetPaletteRefHolder() == this) SetPaletteRefHolder(nullptr);
}

void cStageEdit::Reset()
{
    m_strStagePath.clear();
    m_bStageOpen = m_bStageChanged = m_bCommonChanged = m_bWorldMapChanged = 0;
    // Set directly and not through SwitchPaletteKind, so no kind state is saved and the stage
    // window is not called.
    m_nPaletteKind = m_nSavedPaletteKind = 0;
    m_nTool = m_nToolMode = m_nRightClickMode = 0;
    m_lpEditBlock = nullptr;
    m_lpEditChara = nullptr;
    m_lpEditItem = nullptr;
    std::fill(std::begin(m_nSheetContext), std::end(m_nSheetContext), 0);
    ClearPaletteClipboard();
    m_nClipIndex = 0;
    m_nClipPalette = 0;
    // Each pen list goes back to one record, which matches the pen size of 1 by 1 set below.
    ResetPen(m_vPenBlock);
    ResetPen(m_vPenChara);
    ResetPen(m_vPenItem);
    m_nSelPalette = 0;
    m_nSelIndex = 0;
    m_nPenWidth = m_nPenHeight = 1;
    m_nDragStartX = m_nDragStartY = -1;
    m_bDragging = 0;
    m_nLineStartX = m_nLineStartY = 0;
    m_nRectWidth = m_nRectHeight = 1;
    m_nSelectX = m_nSelectY = 0;
}

void cStageEdit::SetPaletteKind(int kind)
{
    m_nSavedPaletteKind = kind;
    SwitchPaletteKind(kind);
}

void cStageEdit::VisitPaletteKind(int kind)
{
    // Taken before the switch, which overwrites m_nPaletteKind. A second visit in a row remembers
    // the first visited kind, not the one before it.
    m_nSavedPaletteKind = m_nPaletteKind;
    SwitchPaletteKind(kind);
}

void cStageEdit::NextPaletteKind()
{
    int next = m_nPaletteKind + 1;
    SetPaletteKind(next >= PALETTE_KIND_COUNT ? 0 : next);
}

// Each kind has its own selection index and pen size, swapped in here. A kind out of range changes
// nothing but still drops the clipboard, as does choosing the current kind again.
void cStageEdit::SwitchPaletteKind(int kind)
{
    if (kind >= 0 && kind < PALETTE_KIND_COUNT) {
        if (m_nPaletteKind != kind) {
            // Saving comes first because both calls work on the same live fields; the other way
            // round, the old kind would be stored with the new kind's values.
            SaveKindState(m_nPaletteKind);
            RestoreKindState(kind);
        }
        m_nPaletteKind = kind;
        // Derives the mode from the tool again, which also ends a MODE_SELECT left over from the
        // previous kind.
        SetTool(m_nTool);
        // Called once kind, selection and tool mode are in place, so the window can read them; the
        // clipboard is still filled at this point.
        if (g_lpStageWnd) g_lpStageWnd->OnPaletteKindChanged();
    }
    ClearPaletteClipboard();
}

void cStageEdit::SaveKindState(int kind)
{
    if (kind < 0 || kind >= PALETTE_KIND_COUNT) return;
    // The pen records need no saving, as each kind has its own list; m_nSelPalette is not kept per
    // kind and carries over.
    m_KindState[kind] = KindState{ m_nSelIndex, m_nPenWidth, m_nPenHeight };
}

void cStageEdit::RestoreKindState(int kind)
{
    if (kind < 0 || kind >= PALETTE_KIND_COUNT) return;
    m_nSelIndex = m_KindState[kind].nSelIndex;
    m_nPenWidth = m_KindState[kind].nPenWidth;
    m_nPenHeight = m_KindState[kind].nPenHeight;
}

void cStageEdit::SetTool(int tool)
{
    static const int MODES[PEN_TOOL_COUNT] = { MODE_NORMAL, MODE_LINE, MODE_RECT, MODE_FILL_EDIT, MODE_FILL_EDIT };
    m_nTool = tool;
    // A tool outside the table is stored, but the mode stays as it was.
    if (tool >= 0 && tool < PEN_TOOL_COUNT) m_nToolMode = MODES[tool];
}

void cStageEdit::SetRightClickMode(int mode)
{
    m_nRightClickMode = mode;
    ClearPaletteClipboard();
}

void cStageEdit::ClearPaletteClipboard()
{
    // m_nClipIndex and m_nClipPalette are left alone here; Reset clears them itself.
    m_bClipboard = 0;
    m_bCutPending = 0;
    m_spClipBlock.reset();
    m_spClipChara.reset();
    m_spClipItem.reset();
}

template<class PlacedFn, class RecordFn>
void cStageEdit::ForEachHeld(PlacedFn placed, RecordFn record)
{
    // Steps from nCount on are free and are skipped. Layers outside a step's mask are visited too,
    // which does no harm, as they are not copied back.
    for (UndoStack* lpSide : { &m_Undo, &m_Redo })
        for (int i = 0; i < lpSide->nCount; ++i) {
            if (i < lpSide->vBlock.Count()) placed(lpSide->vBlock[i]);
            if (i < lpSide->vChara.Count()) placed(lpSide->vChara[i]);
            if (i < lpSide->vItem.Count()) placed(lpSide->vItem[i]);
        }
    for (cEdBlock& pen : m_vPenBlock) record(pen);
    for (cEdChara& pen : m_vPenChara) record(pen);
    for (cEdItem& pen : m_vPenItem) record(pen);
    if (m_spClipBlock) record(*m_spClipBlock);
    if (m_spClipChara) record(*m_spClipChara);
    if (m_spClipItem) record(*m_spClipItem);
    // The program-wide clipboards of the flow and command lists, pasted into any entry later.
    cRecordClipboard::ForEachRecord<cEdFlow>(record);
    cRecordClipboard::ForEachRecord<cEdCommand>(record);
}

// An undo brings back the records of a step as they were, references and all: a step that kept
// the numbers from before the change would take its groups from the wrong entries.
void cStageEdit::Renumber(const cPaletteRenumbering& change)
{
    MapPaletteRefs(change);
    if (change.m_nPalette == PALETTE_COMMON) m_CommonChanges.Record(change);
}

void cStageEdit::MapPaletteRefs(const cPaletteRefMap& map)
{
    ForEachHeld([&](auto& cells) { MapPlacedRefs(cells, map); }, [&](auto& record) { record.MapPaletteRefs(map); });
}

// An empty cell of a step is never brought back with what it held, as MapPlacedRefs leaves it.
void cStageEdit::MapDatabaseRefs(const cDatabaseRefMap& map)
{
    ForEachHeld(
        [&](auto& cells) {
            for (auto& cell : cells)
                if (cell.m_nGraphic != 0) cell.MapDatabaseRefs(map);
        },
        [&](auto& record) { record.MapDatabaseRefs(map); });
}

unsigned long long cStageEdit::UndoStepSize(int width, int height)
{
    int32_t pitch = 0, shift = 0;
    CalcPitch(width, &pitch, &shift);
    // Widened before multiplying, so that large stages do not overflow 32 bits. A pitch of 128 and
    // a height of 15 give 1920 cells of 2273 bytes, 4,364,160 in all.
    return (unsigned long long)pitch * (unsigned long long)std::max(height, 0) * CELL_ESTIMATE;
}

void cStageEdit::ReleaseStack(UndoStack& stack)
{
    // Swapping with an empty list gives the memory back, where clear() could keep it. Steps() is
    // then 0, so PushUndo records nothing until InitUndo runs again.
    cVector<cVector<cEdBlock>>().swap(stack.vBlock);
    cVector<cVector<cEdChara>>().swap(stack.vChara);
    cVector<cVector<cEdItem>>().swap(stack.vItem);
}

void cStageEdit::ClearUndo()
{
    ReleaseStack(m_Undo);
    ReleaseStack(m_Redo);
    m_Undo.nCount = m_Redo.nCount = 0;
}

void cStageEdit::InitUndo(cEdStage& stage)
{
    // The old history goes first, so that its memory counts as free in the check below.
    ClearUndo();
    long long depth = stage.m_nUndoDepth;
    if (depth <= 0) return;
    unsigned long long step = UndoStepSize(stage.m_nPitch, stage.m_nHeight);
    unsigned long long free = FreeMemory();
    // Both sides need depth steps each, with one more step kept in reserve: for a step of 4 MB and
    // a depth of 100, 804 MB. With 404 MB free, the depth becomes (404 - 4) / 8 = 50.
    if (free < step + step * (unsigned long long)depth * 2) {
        // The test against step keeps the unsigned subtraction from wrapping round to a huge
        // depth.
        depth = free < step || step == 0 ? 0 : (long long)((free - step) / (2 * step));
        stage.m_nUndoDepth = (int32_t)depth;
        ErrorBoxECF("元に戻せる回数を %d回 に強制変更！", (int)depth);
        if (depth <= 0) return;
    }
    size_t cells = (size_t)stage.CellCount();
    UndoStack* sides[2] = { &m_Undo, &m_Redo };
    for (UndoStack* side : sides) {
        side->vMask.assign((size_t)depth, 0);
        side->vBlock.reserve((size_t)depth);
        side->vChara.reserve((size_t)depth);
        side->vItem.reserve((size_t)depth);
    }
    // The estimate is no guarantee: a step that cannot be allocated ends the history there.
    try {
        // The two sides grow in turn, so a failed allocation leaves them at most one step apart.
        for (long long i = 0; i < depth; ++i)
            for (UndoStack* side : sides) {
                side->vBlock.emplace_back(cells, cEdBlock());
                side->vChara.emplace_back(cells, cEdChara());
                side->vItem.emplace_back(cells, cEdItem());
            }
    } catch (const std::bad_alloc&) {
        // Cuts each list to the shortest, so that a step has all three layers on both sides. If
        // redo's character layer fails at i = 7, its vChara holds 7 while undo holds 8, and 7
        // steps stay.
        int steps = std::min({ m_Undo.vBlock.Count(), m_Undo.vChara.Count(), m_Undo.vItem.Count(),
                               m_Redo.vBlock.Count(), m_Redo.vChara.Count(), m_Redo.vItem.Count() });
        for (UndoStack* side : sides) {
            side->vBlock.resize(steps);
            side->vChara.resize(steps);
            side->vItem.resize(steps);
            side->vMask.resize(steps);
        }
        stage.m_nUndoDepth = steps;
        WriteReport("元に戻せる回数を %d回 に強制変更！", steps);
    }
}

// The layers outside the mask are not touched on either side.
void cStageEdit::CopyLayers(cEdStage& stage, UndoStack& stack, int step, int mask, bool bToStep)
{
    if (mask & LAYER_BLOCK) {
        cVector<cEdBlock>& saved = stack.vBlock.At(step);
        bToStep ? CopyLayer(saved, stage.m_vBlock, stage) : CopyLayer(stage.m_vBlock, saved, stage);
    }
    if (mask & LAYER_CHARA) {
        cVector<cEdChara>& saved = stack.vChara.At(step);
        bToStep ? CopyLayer(saved, stage.m_vChara, stage) : CopyLayer(stage.m_vChara, saved, stage);
    }
    if (mask & LAYER_ITEM) {
        cVector<cEdItem>& saved = stack.vItem.At(step);
        bToStep ? CopyLayer(saved, stage.m_vItem, stage) : CopyLayer(stage.m_vItem, saved, stage);
    }
}

// Returns 1 even when nothing is recorded, without a history or during test play. The opposite
// stack is left as it is, since Restore records through here too; ForgetRedo drops the redo steps.
int cStageEdit::PushUndo(int mask, UndoStack& stack, cEdStage& stage)
{
    int depth = stack.Steps();
    if (depth <= 0 || g_bTestPlay) return 1;
    // The free (or the oldest, dropped) step comes to the front and takes the new one.
    RotateIn(stack.vBlock, stack.nCount);
    RotateIn(stack.vChara, stack.nCount);
    RotateIn(stack.vItem, stack.nCount);
    RotateIn(stack.vMask, stack.nCount);
    stack.vMask.At(0) = mask;
    CopyLayers(stage, stack, 0, mask, true);
    if (stack.nCount < depth) ++stack.nCount;
    return 1;
}

// Needs at least one recorded step, which Restore checks. The used step keeps its memory and
// becomes the first free one.
void cStageEdit::ShiftDown(UndoStack& stack)
{
    RotateOut(stack.vBlock, stack.nCount);
    RotateOut(stack.vChara, stack.nCount);
    RotateOut(stack.vItem, stack.nCount);
    RotateOut(stack.vMask, stack.nCount);
    --stack.nCount;
}

bool cStageEdit::Restore(UndoStack& from, UndoStack& to, cEdStage& stage)
{
    if (from.Steps() <= 0 || from.nCount <= 0) return false;
    int mask = from.vMask.At(0);
    // Must come before the copy below, which overwrites the grid. The same mask saves exactly the
    // layers about to change, so the opposite command can bring them back.
    PushUndo(mask, to, stage);
    CopyLayers(stage, from, 0, mask, false);
    if (mask & LAYER_BLOCK) ReapplyInherit(stage.m_vBlock, stage);
    if (mask & LAYER_CHARA) ReapplyInherit(stage.m_vChara, stage);
    if (mask & LAYER_ITEM) ReapplyInherit(stage.m_vItem, stage);
    // Last, because step 0 is read up to here and moves away now.
    ShiftDown(from);
    return true;
}

void cStageEdit::Undo(cEdStage& stage)  { Restore(m_Undo, m_Redo, stage); }
void cStageEdit::Redo(cEdStage& stage)  { Restore(m_Redo, m_Undo, stage); }
