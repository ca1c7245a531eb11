// The effect "エフェクトの実行", the character and screen effects, the picture "ピクチャーの表示",
// the screen colour "画面の色を変更" (with its sliders and colour preview) and the background
// change "背景の変更".
#pragma once
#include "editor/controls/Slider.h"
#include "editor/flow/CommandDlg.h"

class cRunEffectCmdDlg final : public cCommandDlg {
public:
    cRunEffectCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void OnDataChange() override;
    // A paused effect does not run beside the next commands.
    bool CheckBeforeOk() override;

private:
    cVector<std::string> m_vNames;
};

// The character and the screen effect differ in their database list and combo.
class cRunCharaEffectCmdDlg final : public cCommandDlg {
public:
    cRunCharaEffectCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

private:
    cVector<std::string> m_vNames;
};

class cRunScrEffectCmdDlg final : public cCommandDlg {
public:
    cRunScrEffectCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

private:
    cVector<std::string> m_vNames;
};

class cShowPictureCmdDlg final : public cCommandDlg {
public:
    cShowPictureCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void OnDataChange() override;
    bool CheckBeforeOk() override;

private:
    cVector<std::string> m_vNames;
};

class cScreenColorCmdDlg final : public cCommandDlg {
public:
    cScreenColorCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDataChange() override;

private:
    void DrawPreview();

    cVector<cgSlider> m_vSlider;
    cgPicture         m_cgPreview;
};

class cChangeBgCmdDlg final : public cCommandDlg {
public:
    cChangeBgCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);
};
