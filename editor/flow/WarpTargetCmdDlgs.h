// The warp "ワープ" (a movement record: a direction and distance, or target coordinates) and the
// target setting "ターゲットの設定".
#pragma once
#include "editor/flow/MoveCmdDlgs.h"

class cWarpCmdDlg final : public cMoveCmdDlg {
public:
    cWarpCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void OnDataChange() override;
};

class cSetTargetCmdDlg final : public cCommandDlg {
public:
    cSetTargetCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void OnDataChange() override;
};
