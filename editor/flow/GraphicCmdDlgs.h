// The graphic change "グラフィックの変更" (with a preview and the graphic picker), the animation set
// change "基本アニメセットの変更" and the animation "アニメの実行".
#pragma once
#include "editor/flow/CommandDlg.h"

class cChangeGraphicCmdDlg final : public cCommandDlg {
public:
    cChangeGraphicCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

    LRESULT OnMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnDataChange() override;
    bool OnOwnCommand(WPARAM wParam) override;

private:
    void DrawPreview();

    cgPicture m_cgPreview;
};

class cChangeAnimeSetCmdDlg final : public cCommandDlg {
public:
    cChangeAnimeSetCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

private:
    cVector<std::string> m_vNames;
};

class cRunAnimeCmdDlg final : public cCommandDlg {
public:
    cRunAnimeCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

private:
    cVector<std::string> m_vNames;
};
