// The stage clear "ステージクリア", the game wait "ゲームウエイト" and the message "メッセージ". None
// shows the timing block; the message's parallel run follows its pause box.
#pragma once
#include "editor/flow/CommandDlg.h"

class cStageClearCmdDlg final : public cCommandDlg {
public:
    cStageClearCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void OnDataChange() override;
};

class cGameWaitCmdDlg final : public cCommandDlg {
public:
    cGameWaitCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);
};

class cMessageCmdDlg final : public cCommandDlg {
public:
    cMessageCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void OnDataChange() override;
    // The variable renames.
    bool OnOwnCommand(WPARAM wParam) override;
    // A message that pauses the game does not run beside the next commands.
    bool CheckBeforeOk() override;

private:
    int16_t              m_nCommonValSel = 1;
    int16_t              m_nStageValSel = 1;
    cVector<std::string> m_vCommonValNames;
    cVector<std::string> m_vStageValNames;
};
