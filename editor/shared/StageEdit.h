// cStageEdit: the stage editing state, one global object (StageEdit) that the stage editor
// window, its view and pens, the palette windows and the entry sheets share: the stage file's
// path and flags, the current palette kind, the pen tool and the pens, the palette clipboard, the
// palette selection, and the undo and redo history of the stage's three layers of placed objects.
//
// The history copies whole layers. All its steps are allocated when it is sized (InitUndo), after
// a check of the free memory against a fixed estimate per cell, so recording never allocates.
// Its steps, the pens and the clipboard hold parent references: they follow every structure
// change of a palette as the stage does (PaletteEdit.h).
#pragma once
#include "model/EdStage.h"
#include "model/CommonPaletteChanges.h"
#include "model/PaletteEdit.h"
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

// The palette kinds and layer masks of placed objects.
class cDatabaseRefMap;

enum PaletteKind { KIND_BLOCK, KIND_CHARA, KIND_ITEM, PALETTE_KIND_COUNT };
enum LayerMask { LAYER_BLOCK = 1, LAYER_CHARA = 2, LAYER_ITEM = 4, LAYER_ALL = 7 };
// Pen tools and the tool modes derived from them; mode 5 while a rectangle is picked on the stage.
enum PenTool { TOOL_NORMAL, TOOL_LINE, TOOL_RECT, TOOL_FILL, TOOL_EDIT, PEN_TOOL_COUNT };
enum ToolMode { MODE_NORMAL = 0, MODE_LINE = 1, MODE_RECT = 2, MODE_FILL_EDIT = 3, MODE_SELECT = 5 };
// What the open entry sheet edits (g_nEditTarget).
enum EditTarget { EDIT_PLACED, EDIT_STAGE_ENTRY, EDIT_COMMON_ENTRY, EDIT_PROJECT_DEFAULT };

// The free physical memory the history checks against; tests replace it.
typedef unsigned long long (*FreeMemoryFn)();
void SetFreeMemoryProbe(FreeMemoryFn lpProbe);    // null: the system's figure
unsigned long long FreeMemory();

class cStageEdit final : public cPaletteRefHolder {
public:
    // Estimated bytes of one block, character and item record with their lists.
    static const unsigned CELL_ESTIMATE = 459 + (224 + 1137) + 453;

    struct KindState {
        int nSelIndex = 0;
        int nPenWidth = 1;
        int nPenHeight = 1;
    };
    // One side of the history: its allocated steps (each three whole layers), their masks and how
    // many of them hold a recorded step.
    struct UndoStack {
        cVector<cVector<cEdBlock>> vBlock;
        cVector<cVector<cEdChara>> vChara;
        cVector<cVector<cEdItem>>  vItem;
        cVector<int>               vMask;
        int                        nCount = 0;
        int Steps() const          { return vBlock.Count(); }
    };

    cStageEdit();
    ~cStageEdit();

    // Path, flags, kinds, tool, pens, edited records, clipboard and selection back to their
    // start; the history and the kind states stay.
    void Reset();

    void SetPaletteKind(int kind);      // also the kind to return to
    void VisitPaletteKind(int kind);    // remembers the current kind to return to
    void NextPaletteKind();
    void SwitchPaletteKind(int kind);
    void SaveKindState(int kind);
    void RestoreKindState(int kind);
    void SetTool(int tool);
    void SetRightClickMode(int mode);
    void ClearPaletteClipboard();

    // The history. InitUndo sizes it for the stage's depth, pitch and height (lowering the
    // stage's depth when memory is short); PushUndo records the layers of the mask.
    static unsigned long long UndoStepSize(int width, int height);
    void InitUndo(cEdStage& stage);
    void ClearUndo();
    int  PushUndo(int mask, UndoStack& stack, cEdStage& stage);
    void Undo(cEdStage& stage);
    void Redo(cEdStage& stage);
    int  UndoCount() const              { return m_Undo.nCount; }
    int  RedoCount() const              { return m_Redo.nCount; }
    void ForgetRedo()                   { m_Redo.nCount = 0; }
    UndoStack& UndoSide()               { return m_Undo; }
    int  UndoDepth() const              { return m_Undo.Steps(); }

    // The pen list of a kind.
    template<class T> cVector<T>& Pen();

    // The references of the recorded steps, the pens and the clipboard renumbered after a palette
    // list changed; a change of the common palette is also kept for its files (m_CommonChanges).
    void Renumber(const cPaletteRenumbering& change) override;
    void StageRenumbered() override { m_bStageChanged = 1; }
    // The same for their database references once a lowered データ数 is saved (the stage's own are
    // its owner's).
    void MapDatabaseRefs(const cDatabaseRefMap& map);
    // Their palette references into the numbering another run's save put in place on disk; nothing
    // is recorded, as the files are in it already.
    void MapPaletteRefs(const cPaletteRefMap& map);

    std::string      m_strStagePath;
    int              m_bStageOpen;
    int              m_bStageChanged;
    int              m_bCommonChanged;
    int              m_bWorldMapChanged;
    int              m_nPaletteKind;
    int              m_nSavedPaletteKind;
    int              m_nTool;
    int              m_nToolMode;
    int              m_nRightClickMode;     // 0 right click opens the entry's sheet, 1 the menu
    cVector<cEdBlock> m_vPenBlock;
    cVector<cEdChara> m_vPenChara;
    cVector<cEdItem>  m_vPenItem;
    cEdBlock*        m_lpEditBlock;         // the records the open sheets edit
    cEdChara*        m_lpEditChara;
    cEdItem*         m_lpEditItem;
    int              m_nSheetContext[3];    // shared with the sheets; cleared by Reset
    boost::shared_ptr<cEdBlock> m_spClipBlock;
    boost::shared_ptr<cEdChara> m_spClipChara;
    boost::shared_ptr<cEdItem>  m_spClipItem;
    int              m_bClipboard;
    int              m_nClipIndex;
    int              m_nClipPalette;        // 1 from a stage palette window, 0 from a common one
    int              m_bCutPending;
    int              m_nSelPalette;         // 1 the selection is in the stage palette
    int              m_nSelIndex;           // -1 when the pen was picked from the stage
    int              m_nDragStartX, m_nDragStartY;
    int              m_nPenWidth, m_nPenHeight;
    int              m_bDragging;
    int              m_nLineStartX, m_nLineStartY;
    int              m_nRectWidth, m_nRectHeight;
    int              m_nSelectX, m_nSelectY;   // the anchor of a selection drag
    KindState        m_KindState[PALETTE_KIND_COUNT];

    // The structure changes of the common palette not saved yet (the project's files follow them
    // when it is saved). Reset leaves them: they outlive the stage.
    cCommonPaletteChanges m_CommonChanges;

private:
    // Calls placed(cells) for each layer of each recorded step, then record(r) for each pen and
    // clipboard record (the palette's, and the flows and commands of the lists' clipboards): what
    // holds references outside the stage.
    template<class PlacedFn, class RecordFn> void ForEachHeld(PlacedFn placed, RecordFn record);
    void CopyLayers(cEdStage& stage, UndoStack& stack, int step, int mask, bool bToStep);
    void ShiftDown(UndoStack& stack);
    bool Restore(UndoStack& from, UndoStack& to, cEdStage& stage);
    static void ReleaseStack(UndoStack& stack);

    UndoStack m_Undo;
    UndoStack m_Redo;
};

template<> inline cVector<cEdBlock>& cStageEdit::Pen<cEdBlock>() { return m_vPenBlock; }
template<> inline cVector<cEdChara>& cStageEdit::Pen<cEdChara>() { return m_vPenChara; }
template<> inline cVector<cEdItem>&  cStageEdit::Pen<cEdItem>()  { return m_vPenItem; }

extern cStageEdit StageEdit;
// What the open entry sheet edits: EditTarget.
extern unsigned   g_nEditTarget;
