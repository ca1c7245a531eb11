// The two tool windows of the world map editor, one open at a time: the map chip palette, which
// chooses the chip the stamp pen draws, and the event palette, which keeps the event templates
// of the world map, chooses the one the pen places and holds the three placing options.
#pragma once
#include "core/ui/Dlg.h"
#include "editor/controls/List.h"
#include "model/EdWorldMap.h"

class cWorldMapWnd;

class cMapChipPaletteWnd final : public cDlg {
public:
    static const int COLUMNS = 5;
    explicit cMapChipPaletteWnd(cWorldMapWnd* lpMap);
    ~cMapChipPaletteWnd() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    cWorldMapWnd* m_lpMap;
    int           m_nTopRow = 0;
};

class cEventPaletteWnd final : public cDlg {
public:
    explicit cEventPaletteWnd(cWorldMapWnd* lpMap);
    ~cEventPaletteWnd() override;
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The template list shown again from the world map.
    void Refill();
    // An event cut or copied on the map becomes what the template list pastes (whether the
    // palette is open or not).
    static void CopyToTemplates(const cEdWorldEvent& event);
    cCtrlList<cEdWorldEvent>& List()    { return m_cgTemplates.m_Ctrl; }

private:
    // The pen follows the list's current row: a copy of that template, or nothing.
    void SelectTemplate();
    // The event dialog on template index; false when it was cancelled.
    bool EditTemplate(int index);

    cWorldMapWnd*               m_lpMap;
    cgList<cEdWorldEvent>       m_cgTemplates;
    cVector<cgCheck<int32_t>>   m_vOption;
    cVector<cgButton>           m_vButton;
};
