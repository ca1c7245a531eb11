// The direction change "向き変更" and the jump "ジャンプ".
#pragma once
#include "editor/flow/ActionCmdDlg.h"

// Declares the dialogs for turning and jumping, whose constructors bind the command's parameters;
// the jump dialog also enables controls by its height type.
class cTurnCmdDlg final : public cActionCmdDlg {
public:
    cTurnCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);
};

class cJumpCmdDlg final : public cActionCmdDlg {
public:
    cJumpCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void OnDataChange() override;
};
