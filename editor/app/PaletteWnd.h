// cPaletteWnd: one of the six palette windows (common or stage palette; blocks, characters or
// items). It draws the entries eight to a row; a left click picks an entry into the pen, a right
// click opens the entry's sheet or a menu of entry operations (edit, cut, copy, paste, insert,
// delete, append); its menu changes the number of entries or moves a range of them.
#pragma once
#include "core/ui/Dlg.h"
#include "editor/shared/StageEdit.h"
#include "model/EditConfig.h"

class cStageWnd;

// Pen record 0 of the kind becomes a copy of an entry of the common (bStage 0) or the stage
// palette, with the project's default inheritance of a record placed from that palette; an index
// outside the list takes entry 0 as it is. The pen is then one cell.
void PenFromEntry(int kind, int bStage, int index);

class cPaletteWnd final : public cDlg {
public:
    static const int COLUMNS = 8;
    static constexpr int MAX_ENTRIES = 999;

    // bStage: 1 the stage palette, 0 the common palette; kind: PaletteKind.
    cPaletteWnd(cStageWnd* lpStageWnd, int bStage, int kind);
    ~cPaletteWnd() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    void OnRButtonDown(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;

    int  GetKind() const                { return m_nKind; }
    int  IsStage() const                { return m_bStage; }
    int  GetTopRow() const              { return m_nTopRow; }
    int  Count() const;
    // The entry under a point of the page area, or -1 below the last one.
    int  EntryAt(int x, int y) const;

    void LoadPen();
    void OpenEntrySheet(int index);
    void CopyEntry(int index);
    void PasteEntry(int index);
    void InsertNewEntry(int index);
    void InsertCopiedEntry(int index);
    void DeleteEntry(int index);
    // Resizes the list to count + 1 entries (the answer of the "データ数" window); entries cut off
    // that other stages name are cut only once the author agreed (AllowCommonErase).
    void ChangeCount(int count);
    void Relayout();
    // The lists of another stage, shown from their first row as in a new window.
    void ShowNewLists();
    // Checks the tool's pen button, or the right-click mode's button, alone in its group.
    void CheckToolButton(int tool);
    void CheckRightClickButton(int mode);

private:
    template<class Fn> auto WithList(Fn fn) const;
    cPaletteWnd* OtherWindow() const;
    // The lowest screen row the window's bottom grows to by itself.
    int GrowthLimit(const RECT& window, const RECT& work) const;
    // Before entries of this kind's list in the common (0) or the stage palette (1) are erased.
    bool AllowsErase(int bStage, int first, int count) const;
    bool AllowsCutErase() const;
    void Pick(int index);
    void Finish(bool bReloadPen);
    void AskCount();
    void MoveData();
    void ShowPopup();
    void PresentSurface();

    cStageWnd*    m_lpStageWnd;
    int           m_bStage;
    int           m_nKind;
    int           m_nTopRow = 0;
    cEdWindowPos* m_lpPlacement;
    HMENU         m_hPopupMenu = nullptr;
};
