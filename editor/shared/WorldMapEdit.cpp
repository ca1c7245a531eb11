// The world map editing state and its three-step history.
#include "editor/shared/WorldMapEdit.h"
#include "editor/shared/StageEdit.h"
#include "model/ProjectGlobals.h"

// Holds the one editing state and moves it between palette kinds and history steps. A kind switch
// parks the pen and selection fields in a slot for the kind being left and loads the other's. Undo
// and redo share one routine that trades the caller's grid and events for the newest step of one
// side, recording the current ones on the other. Grids and events are pushed and popped in pairs,
// so one index fits both lists.
cWorldMapEdit WorldMapEdit;

namespace {

WorldMapKindHook s_lpKindHook;

} // namespace

void SetWorldMapKindHook(WorldMapKindHook lpHook) { s_lpKindHook = lpHook; }

void cWorldMapEdit::ResetState()
{
    // Also run by the constructor, so nothing here may read the world map.
    m_nKind = m_nPen = m_bDragPending = 0;
    m_nSelected = m_nEventRow = 0;
    m_nPenWidth = m_nPenHeight = 1;
    m_nDragStartX = m_nDragStartY = -1;
    m_bDragging = 0;
    m_vStamp.assign(1, 0);
    m_Clipboard = cEdWorldEvent();
    m_bClipboardFull = 0;
}

void cWorldMapEdit::Reset()
{
    ResetState();
    // The event pen comes from the template list (the placed events are no templates).
    if (!g_WorldMap.m_Templates.empty()) m_EventPen = g_WorldMap.m_Templates.At(m_nSelected);
    ClearHistory();
}

void cWorldMapEdit::SaveKindState(int kind)
{
    m_KindState[kind] = KindState{ m_nPen, m_bDragPending, m_nSelected, m_nEventRow, m_nPenWidth, m_nPenHeight };
}

void cWorldMapEdit::RestoreKindState(int kind)
{
    const KindState& state = m_KindState[kind];
    m_nPen = state.nPen;
    m_bDragPending = state.bDragPending;
    m_nSelected = state.nSelected;
    m_nEventRow = state.nEventRow;
    m_nPenWidth = state.nPenWidth;
    m_nPenHeight = state.nPenHeight;
}

void cWorldMapEdit::SetKind(int kind)
{
    // Kind indexes the two-entry m_KindState, so other values must stop here.
    if (kind != 0 && kind != 1) return;
    if (kind != m_nKind) {
        SaveKindState(m_nKind);
        RestoreKindState(kind);
    }
    m_nKind = kind;
    // Runs even when the kind is unchanged, so setting the same kind again still notifies the
    // window.
    if (s_lpKindHook) s_lpKindHook(kind);
}

void cWorldMapEdit::NextKind()
{
    SetKind(m_nKind + 1 > 1 ? 0 : m_nKind + 1);
}

void cWorldMapEdit::SetPen(int pen)
{
    m_nPen = pen;
    if (pen == 0) m_bDragPending = 0;
}

unsigned long long cWorldMapEdit::StepSize(const cVector<int32_t>& grid, const cVector<cEdWorldEvent>& events)
{
    // An estimate in bytes: 100 cells and one event with two pages give 400 + 76 + 32 = 508.
    unsigned long long size = 4ull * grid.size();
    for (const cEdWorldEvent& event : events) size += 76 + 16ull * event.m_Pages.size();
    return size;
}

void cWorldMapEdit::ClearHistory()
{
    m_Undo.lGrids.clear();
    m_Undo.lEvents.clear();
    m_Redo.lGrids.clear();
    m_Redo.lEvents.clear();
}

int cWorldMapEdit::PushUndo(History& side, const cVector<int32_t>& grid, const cVector<cEdWorldEvent>& events)
{
    if (FreeMemory() <= StepSize(grid, events)) {
        ClearHistory();
        return 0;
    }
    // With three steps held, the oldest goes first, so the count stays at three.
    if (side.Count() >= HISTORY_STEPS) {
        side.lGrids.pop_front();
        side.lEvents.pop_front();
    }
    side.lGrids.push_back(grid);
    side.lEvents.push_back(events);
    return 1;
}

void cWorldMapEdit::Restore(History& from, History& to, cVector<int32_t>& grid, cVector<cEdWorldEvent>& events)
{
    if (from.Count() == 0) return;
    // A failed push has emptied both sides, so there is no step left to take; the caller's map
    // stays unchanged.
    if (!PushUndo(to, grid, events)) return;
    int newest = from.Count() - 1;
    grid = from.lGrids.At(newest);
    from.lGrids.pop_back();
    events = from.lEvents.At(newest);
    from.lEvents.pop_back();
}

void cWorldMapEdit::Undo(cVector<int32_t>& grid, cVector<cEdWorldEvent>& events) { Restore(m_Undo, m_Redo, grid, events); }
void cWorldMapEdit::Redo(cVector<int32_t>& grid, cVector<cEdWorldEvent>& events) { Restore(m_Redo, m_Undo, grid, events); }
