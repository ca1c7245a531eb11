// cWorldMapEdit: the editing state of the world map editor, one global object (WorldMapEdit):
// the palette kind (map chips or events), the pen, the selection, the chips the chip pen stamps,
// the event the event pen places, the event cut or copied on the map, and a history of at most
// three steps of the map's cells and placed events. Opening the map starts it afresh (Reset).
#pragma once
#include "model/EdWorldMap.h"

// The world map window's reactions to a change of the palette kind (menu ticks, toolbar buttons,
// the chip or event palette window); none until that window exists.
typedef void (*WorldMapKindHook)(int kind);
void SetWorldMapKindHook(WorldMapKindHook lpHook);

class cWorldMapEdit {
public:
    static const int HISTORY_STEPS = 3;

    struct KindState {
        int nPen = 0;
        int bDragPending = 0;
        int nSelected = 0;
        int nEventRow = 0;
        int nPenWidth = 1;
        int nPenHeight = 1;
    };
    // One side of the history, oldest step first; its two lists always have the same length.
    struct History {
        cList<cVector<int32_t>>       lGrids;
        cList<cVector<cEdWorldEvent>> lEvents;
        int Count() const              { return (int)lGrids.size(); }
    };

    // Constructed before the world map it refers to: the event pen is filled by Reset.
    cWorldMapEdit()                     { ResetState(); }

    // Kind, pen, selection and stamp to their start (chip 0, 1 x 1), the event pen from the first
    // template, the map's event clipboard empty, an empty history. What each kind kept when it was
    // left stays, so the map opened again comes back to it with its kind.
    void Reset();
    void SetKind(int kind);
    void NextKind();
    void SetPen(int pen);
    static unsigned long long StepSize(const cVector<int32_t>& grid, const cVector<cEdWorldEvent>& events);
    // Records the grid and the events as the newest step of a side; 0 when memory is short (the
    // whole history is then emptied).
    int  PushUndo(History& side, const cVector<int32_t>& grid, const cVector<cEdWorldEvent>& events);
    void Undo(cVector<int32_t>& grid, cVector<cEdWorldEvent>& events);
    void Redo(cVector<int32_t>& grid, cVector<cEdWorldEvent>& events);
    void ClearHistory();
    History& UndoSide()                 { return m_Undo; }
    History& RedoSide()                 { return m_Redo; }

    int           m_nKind;              // 0 map chips, 1 events
    int           m_nPen;
    int           m_bDragPending;
    cEdWorldEvent m_EventPen;
    int           m_nSelected;
    int           m_nEventRow;
    int           m_nDragStartX, m_nDragStartY;
    int           m_nPenWidth, m_nPenHeight;
    int           m_bDragging;
    KindState     m_KindState[2];
    // The chips the chip pen stamps: a block of chip numbers, rows of m_nPenWidth; picked with
    // the right button or chosen in the chip palette.
    cVector<int32_t> m_vStamp;
    // The placed event cut or copied on the map, pasted with its popup menu; full once something
    // was cut or copied.
    cEdWorldEvent m_Clipboard;
    int           m_bClipboardFull;

private:
    void ResetState();
    void SaveKindState(int kind);
    void RestoreKindState(int kind);
    void Restore(History& from, History& to, cVector<int32_t>& grid, cVector<cEdWorldEvent>& events);

    History m_Undo;
    History m_Redo;
};

extern cWorldMapEdit WorldMapEdit;
