// The item effect "フローの変更": adds flows to the character that takes the item, replaces its
// flows of one ID, or deletes them. The flows handed over are the command's own, edited in the
// flow dialog "フローデータ".
#pragma once
#include "editor/flow/CommandDlg.h"

class cChangeFlowCmdDlg final : public cCommandDlg {
public:
    cChangeFlowCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void OnDataChange() override;
    bool OnOwnCommand(WPARAM wParam) override;

private:
    void EditFlows();
};
