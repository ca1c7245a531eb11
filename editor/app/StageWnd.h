// cStageWnd: the stage editor window, a modeless dialog with menu, toolbar, status bar, two
// scroll bars and the stage view. It owns the six palette windows, dispatches the commands of its
// menu, toolbar and accelerators, turns mouse messages over the view into pen actions, saves and
// opens stages, starts test plays, and is called back when the windows it opened close.
//
// Sections: StageWnd.cpp (window, commands, keys, callbacks), StageView.cpp (cursor, pens,
// selection, drawing), StageFiles.cpp (stage and palette files, test play).
#pragma once
#include "core/Thread.h"
#include "core/ui/Dlg.h"
#include "editor/shared/AppState.h"
#include "editor/shared/StageEdit.h"
#include "editor/shared/StageWndLink.h"
#include <functional>
#include <vector>

class cPaletteWnd;

// A stage cell, or a point of the view in pixels.
struct CellPos {
    int x, y;
};
// A rectangle of stage cells, both corners included.
struct CellRect {
    int left, top, right, bottom;
};

class cStageWnd final : public cStageWndLink {
public:
    explicit cStageWnd(cWindow* lpParent);
    ~cStageWnd() override;

    void OnIdle() override              { AutoScroll(); }
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    void CreatePaletteWindows();
    // The windows opened from this one close; the stage open now (or none) is shown.
    void CloseOpenedWindows();
    void ShowNewStage();
    void ShowPaletteWindows();
    void HideToolWindows();
    // The window's part of a palette kind change: menu ticks, toolbar, palette windows, pen buttons.
    void OnPaletteKindChanged() override;
    void RecordUndo(int mask) override;
    void ResetUndo();
    void UpdateUndoButtons();
    void RepaintPalettes();
    void UpdateTitle();
    cPaletteWnd* PaletteWindow(int bStage, int kind) const { return m_lpPalette[bStage ? 1 : 0][kind]; }

    // Called by the windows this window opened when they close.
    void OnBlockSheetClosed() override  { OnEntrySheetClosed(KIND_BLOCK); }
    void OnCharaSheetClosed() override  { OnEntrySheetClosed(KIND_CHARA); }
    void OnItemSheetClosed() override   { OnEntrySheetClosed(KIND_ITEM); }
    void OnStageSettingsClosed() override;
    void OnWorldMapClosed() override;
    void OnDatabaseClosed() override;
    void OnSystemSettingsClosed() override { OnDatabaseClosed(); }
    void OnProjectOptionsClosed() override;

    // Stage files and test play (StageFiles.cpp).
    bool OpenStage();
    bool SaveStage(int bOverwrite);
    bool LoadStagePalette();
    bool SaveStagePalette();
    bool ConfirmSave();
    // Before the editor ends: ConfirmSave, then the project options (written as the window goes),
    // asked about while the close can still be cancelled when they cannot be written.
    bool ConfirmClose();
    void CheckStagePath();
    void TestPlay(int bWholeGame);
    // Writes the common palette; once it is written, the project's stage and stage palette files
    // follow its unsaved structure changes, and those that cannot are named. False when the
    // palette could not be written (told; it stays changed and nothing else is written).
    bool SaveCommonPalette();

    // The view (StageView.cpp).
    void OnMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    CellPos GetCursorCell() const       { return m_ptCursor; }
    CellPos GetViewOrigin() const       { return m_ptOrigin; }
    void ScrollTo(int x, int y);
    cDibSurface& ViewSurface()          { return m_cgPage.m_Ctrl.Surface(); }

    int m_bMinimized = 0;

    // One row of the command table: the ids that send the command (menu, accelerator, toolbar),
    // whether it needs an open stage (else it does nothing), the handler and its argument.
    struct Command {
        UINT nIds[4];
        bool bNeedsStage;
        void (cStageWnd::*lpHandler)(int arg);
        int  nArg;
    };
    static const Command CommandTable[];
    static const Command* FindCommand(UINT id);

private:
    typedef void (cStageWnd::*PenHandler)(UINT msg, WPARAM wParam);
    static const PenHandler PenTable[PEN_TOOL_COUNT];

    void OnEntrySheetClosed(int kind);
    void OnKey(WPARAM key);
    void OnSelectionKey(WPARAM key);
    // The command handlers; their argument is the table row's.
    void OpenStageCommand(int);
    void CloseStageCommand(int);
    void SaveStageCommand(int bOverwrite);
    void SaveCommonCommand(int);
    void UndoCommand(int bRedo);
    void PaletteKindCommand(int kind);
    void ClearCommand(int mask);
    void TogglePaletteVisibility(int bStage);
    void ToggleGroupInfo(int);
    void LoadPaletteCommand(int);
    void SavePaletteCommand(int);
    void OpenWorldMap(int);
    void ShowKindWindows(int kind, bool bShow);
    void RunModal(int window);
    void OpenModeless(int window);
    void OpenDataWindow(int window);
    void SetCommandState(int nCommand, bool bEnable);
    void UpdateKindButtons();
    void ShowStageState();
    void Rebuild();
    void Minimize();
    void LayoutView();
    void PresentView();

    // StageView.cpp
    void CellFromPoint(int px, int py);
    void PlaceAt(int pattern, int x, int y, bool bShift);
    void PenNormal(UINT msg, WPARAM wParam);
    void PenLine(UINT msg, WPARAM wParam);
    void PenRect(UINT msg, WPARAM wParam);
    void PenFill(UINT msg, WPARAM wParam);
    void PenEdit(UINT msg, WPARAM wParam);
    void SelectDrag(UINT msg, WPARAM wParam);
    void CopySelectionToPen(bool bShift);
    void AutoScroll();
    void EditPlacedObject();
    void WalkLine(const std::function<void(int x, int y, int column)>& visit);
    void DrawLayers(cDibSurface& surface);
    void DrawGuides(cDibSurface& surface);
    void DrawCursor(cDibSurface& surface);
    CellRect SelectionRect() const;

    cPaletteWnd*     m_lpPalette[2][PALETTE_KIND_COUNT] = {};   // [common, stage][kind]
    CellPos          m_ptOrigin = {};       // the stage cell at the view's top-left corner
    CellPos          m_ptCursor = {};       // the stage cell under the mouse
    CellPos          m_ptCursorPixel = {};
    int              m_bSelecting = 0;      // a right-button selection drag runs
    int              m_bCreated = 0;
    bool             m_bOptionsSettled = false;    // the close saved the project options or the author let them go
    HWND             m_hStageToolbar = nullptr;
    std::vector<uint8_t> m_vCommonBeforeData, m_vStageBeforeData;  // as the data windows opened
};

// g_lpStageWnd as the stage editor window it always is; null when there is none.
inline cStageWnd* StageWindow()         { return static_cast<cStageWnd*>(g_lpStageWnd); }

// Before entries first .. first + count - 1 of the common palette's list of a kind are erased:
// when the project's files other than the open stage's name one of them, the author is asked,
// with those files named. False: the entries are to stay (StageFiles.cpp).
bool AllowCommonErase(HWND owner, int kind, int first, int count);
