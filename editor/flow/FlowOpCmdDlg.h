// The flow operation "フローの操作": starts, ends, pauses, resumes or deletes this flow, every other
// flow, or the flows of one ID.
#pragma once
#include "editor/flow/CommandDlg.h"

class cFlowOpCmdDlg final : public cCommandDlg {
public:
    cFlowOpCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows);

protected:
    void OnDataChange() override;
};
