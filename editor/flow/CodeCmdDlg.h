// The code command "コードの実行": one expression of the code language, checked with the game's own
// evaluator before the dialog takes it, and the common and stage variables' names for reference
// and renaming.
#pragma once
#include "editor/flow/CommandDlg.h"

// Checks an expression as the game will evaluate it, on values not known before play (nothing is
// stored); what fails is told in an error box. True when it passes.
bool CheckCode(const std::string& text);

class cRunCodeCmdDlg final : public cCommandDlg {
public:
    cRunCodeCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    bool OnOwnCommand(WPARAM wParam) override;
    bool CheckBeforeOk() override       { return CheckCode(m_cCmd.m_strText); }

private:
    int16_t              m_nCommonValSel = 1;
    int16_t              m_nStageValSel = 1;
    cVector<std::string> m_vCommonValNames;
    cVector<std::string> m_vStageValNames;
};
