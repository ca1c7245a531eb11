// Entering the flow editors into the entry sheets' hooks.
#include "editor/flow/FlowEditors.h"
#include "editor/flow/CommandText.h"
#include "editor/flow/FlowPage.h"

void RegisterFlowEditors()
{
    FlowEditorHooks.CreateFlowPage = [](cEntrySheetBase* lpSheet, int nIndex,
                                        cVector<cEdChara>* lpList) -> cEntryPage<cEdChara>* {
        return new cFlowPage(lpSheet, nIndex, lpList);
    };
    FlowEditorHooks.FormatItemCommand = FormatCommandLine;
}
