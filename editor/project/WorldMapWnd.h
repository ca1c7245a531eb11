// cWorldMapWnd: the modeless window "ワールドマップ" in which the author draws the world map (the
// global g_WorldMap, edited in place): chips stamped with the left button and picked with the
// right, events placed from the event palette or through the popup menu, the three-step undo of
// the cells and placed events, clearing, the map settings, saving and the close prompt. The
// chip palette or the event palette (WorldPalettes.h) is open beside it, chosen by the palette
// kind of WorldMapEdit.
#pragma once
#include "core/ui/Dlg.h"
#include "editor/shared/WorldMapEdit.h"

class cStageWndLink;
class cMapChipPaletteWnd;
class cEventPaletteWnd;
class cWorldEventDlg;
class cWorldMapSettingsDlg;

// The world map changed since it was last saved or read (the close prompt asks).
extern int g_bWorldMapChanged;

class cWorldMapWnd final : public cDlg {
public:
    static const int CELL = 32;

    cWorldMapWnd(cStageWndLink* lpStageWnd, cWindow* lpOwner);
    ~cWorldMapWnd() override;

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnIdle() override;

    // Pushes the cells and placed events as one undo step (the redo side emptied).
    void RecordUndo();
    void RefreshPalettes();
    void UpdateUndoControls();
    bool Save();
    // The palette kind's tool window, the other one closed.
    void OpenPalette(int kind);
    // Runs the event dialog modally on an event; 1 after OK (which recorded an undo step).
    int  EditEvent(cEdWorldEvent& event);

    struct Cell { int x, y; };
    Cell GetCursorCell() const          { return m_ptCursor; }
    Cell GetViewOrigin() const          { return m_ptOrigin; }
    cMapChipPaletteWnd* ChipPalette()   { return m_lpChipPalette; }
    cEventPaletteWnd* EventPalette()    { return m_lpEventPalette; }
    // The event buffer: a new event is built in it before it is placed.
    cEdWorldEvent& EventBuffer()        { return m_EventBuffer; }

private:
    void OnMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    void CursorFromPoint(int px, int py);
    void StampPen(UINT msg, WPARAM wParam);
    void ChipPick(UINT msg);
    void PlaceFromTemplate();
    void OpenPopup();
    void PopupCommand(WORD wId);
    void OpenSettings();
    void Layout();
    void SetKindControls(int kind);
    bool ConfirmSave();
    void DrawEvents(cDibSurface& surface);

    cStageWndLink*        m_lpStageWnd;
    cMapChipPaletteWnd*   m_lpChipPalette = nullptr;
    cEventPaletteWnd*     m_lpEventPalette = nullptr;
    cWorldMapSettingsDlg* m_lpSettingsDlg = nullptr;
    cWorldEventDlg*       m_lpEventDlg = nullptr;
    cEdWorldEvent         m_EventBuffer;
    Cell                  m_ptOrigin = {};
    Cell                  m_ptCursor = {};
    Cell                  m_ptPickStart = {};
    int                   m_bPicking = 0;
    int                   m_bMenuOpen = 0;
    cEdWorldEvent*        m_lpMenuEvent = nullptr;    // the placed event under the popup menu
    HMENU                 m_hPopup = nullptr;
};

void RegisterWorldMapWindow();
cWorldMapWnd* OpenWorldMapWindow();
