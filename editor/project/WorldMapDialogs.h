// The two modal dialogs of the world map editor: the event dialog, which edits one event with
// its pages (a placed event, the event being built, or a template) and writes it back only on OK,
// and the settings dialog, which sets the map's size, start cell and background.
#pragma once
#include "core/ui/Dlg.h"
#include "editor/controls/Combo.h"
#include "editor/controls/EditVal.h"
#include "editor/controls/List.h"
#include "model/EdWorldMap.h"

class cWorldMapWnd;

class cWorldEventDlg final : public cDlg {
public:
    cWorldEventDlg(cWorldMapWnd* lpMap, cEdWorldEvent* lpSource);
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    void UpdateEnables();
    void BuildVariableList();
    void RenameVariable();

    cWorldMapWnd*             m_lpMap;
    cEdWorldEvent*            m_lpSource;
    cEdWorldEvent             m_Copy;
    cVector<cEdWorldEventPage> m_vPages;
    cEdWorldEventPage         m_Page;
    cVector<std::string>      m_vGraphics;
    cVector<std::string>      m_vVariables;
    cgList<cEdWorldEventPage> m_cgPages;
    cVector<cgEdit>           m_vEdit;
    cVector<cgEditVal<int32_t>> m_vValue;
    cVector<cgCombo<int32_t>> m_vCombo;
    cVector<cgCheck<int32_t>> m_vCheck;
    cVector<cgButton>         m_vButton;
    cVector<cgPicture>        m_vPreview;
};

class cWorldMapSettingsDlg final : public cDlg {
public:
    explicit cWorldMapSettingsDlg(cWorldMapWnd* lpMap);
    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;

private:
    cWorldMapWnd*               m_lpMap;
    cEdWorldMap                 m_Copy;     // the fields are written to the world map on OK
    int32_t                     m_nWidth, m_nHeight;
    cVector<cgEditVal<int32_t>> m_vValue;
    cVector<cgCheck<int32_t>>   m_vCheck;
    cVector<cgEdit>             m_vEdit;
    cVector<cgButton>           m_vButton;
    cVector<cgPicture>          m_vPreview;
};
