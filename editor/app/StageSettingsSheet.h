// "ステージの設定": the settings of the open stage in three pages. "基本設定" (name, size with
// the directions it grows or shrinks in, scroll limits and types, time, gravity, damage immunity,
// music with a preview, captions, ranking items and the background layers with their dialog
// "背景"), "高度な設定" (frame rate, hit-check level and precision, Z coordinates, damage off the
// screen, automatic vanishing) and "高度な設定2" (hit ranges and how the game shows the hero's).
//
// The pages edit a working copy of the stage's settings; applying the sheet copies it into the
// stage and resizes the stage when its size was changed (refused when the memory cannot hold the
// grown stage twice; the player is never lost). The undo history is emptied while the sheet is
// open and made again when it closes.
//
// Sections: StageSettingsSheet.cpp (the sheet and the advanced pages), StageBasicPage.cpp (the
// basic page and the background layers).
#pragma once
#include "editor/shared/SettingsSheet.h"
#include "editor/controls/Combo.h"
#include "editor/controls/EditVal.h"
#include "editor/controls/List.h"
#include "model/EdStageSettings.h"

class cBackgroundDlg;

class cStageBasicPage final : public cSettingsPage {
public:
    cStageBasicPage(cWindow* lpOwner, cEdStageSettings& work);
    ~cStageBasicPage() override;

    // The page's part of the sheet's apply, after every page stored its controls: the growth
    // directions into the editor settings, and the stage resized when its size was changed.
    void ApplySize();
    cCtrlList<cEdBgLayer>& LayerList()  { return m_cgLayers.m_Ctrl; }
    // The memory the undo history needs at the size in the edits, and the history emptied.
    void UpdateUndoEstimate();

private:
    void InitPage() override;
    void UpdateEnables() override;
    void OnPageCommand(WPARAM wParam) override;
    bool OnApply() override;
    void OnPageDestroyed() override;
    // How much of the stage the scroll limits in the edits hide, in blocks.
    void UpdateHiddenWidths();
    void PreviewBgm();
    int  EditValue(WORD wId) const      { return (int)GetDlgItemInt(m_hWnd, wId, nullptr, TRUE); }

    cEdStageSettings&            m_Work;
    int32_t                      m_nNewWidth, m_nNewHeight;
    int32_t                      m_nGrowX, m_nGrowY;
    cVector<cEdBgLayer>          m_vLayers;             // what the layer list edits
    cBackgroundDlg*              m_lpLayerDlg = nullptr;
    cVector<std::string>         m_vBgmChoices;
    cgList<cEdBgLayer>           m_cgLayers;
    cVector<cgEditVal<int32_t>>  m_vValue;
    cVector<cgEditVal<double>>   m_vGravity;
    cVector<cgEdit>              m_vName;
    cVector<cgCombo<int32_t>>    m_vCombo;
    cVector<cgCheck<int32_t>>    m_vCheck;
    cVector<cgStatic>            m_vText;
};

// "背景": one background layer of the basic page's list, edited in a copy that OK stores.
class cBackgroundDlg final : public cDlg {
public:
    // The item-editor form of the record lists: the list is the owner control.
    cBackgroundDlg(WORD wTemplate, cWindow* lpParent, DWORD dwHostKind, cWindowList* lpWindowList, cCtrl* lpOwnerCtrl,
                   int nItemMode);

    void OnInitDialog(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void UpdateEnables();
    void DrawSwatch();

    cCtrlList<cEdBgLayer>*       m_lpList;
    int                          m_nIndex;
    cEdBgLayer                   m_Layer;
    cVector<cgCheck<int32_t>>    m_vCheck;
    cVector<cgEdit>              m_vPicture;
    cVector<cgEditVal<int32_t>>  m_vColour;
    cVector<cgEditVal<double>>   m_vSpeed;
    cgPicture                    m_cgSwatch;
};

class cStageSettingsSheet final : public cSettingsSheet {
public:
    explicit cStageSettingsSheet(cWindow* lpOwner);

    // Every shown page's controls into the working copy, the copy into the stage (its size, path,
    // undo depth and variable names stay the stage's), then the resize.
    void Apply();

    cEdStageSettings m_Work;

private:
    cStageBasicPage* m_lpBasic;
};

// The open sheet, or null.
extern cStageSettingsSheet* OpenStageSettings;

// The row text of a layer: "○" shown from the start or "‐", then its colour number or picture.
void BgLayerRowText(std::string& text, int nIndex, cEdBgLayer* lpLayer);

// Registers the sheet as the editor's stage settings window.
void RegisterStageSettingsSheet();
