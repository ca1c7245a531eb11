// Entering the flow editors into the entry sheets' hooks.
#include "editor/flow/FlowEditors.h"
#include "editor/flow/CommandText.h"
#include "editor/flow/FlowPage.h"
#include "editor/flow/ItemCommandPalette.h"

// Assigns a page factory and three functions to FlowEditorHooks, through which the sheets can
// reach the flow editors without naming cFlowPage. Until it has run, those hooks do not point at
// them.
void RegisterFlowEditors()
{
    FlowEditorHooks.CreateFlowPage = [](cEntrySheetBase* lpSheet, int nIndex,
                                        cVector<cEdChara>* lpList) -> cEntryPage<cEdChara>* {
        return new cFlowPage(lpSheet, nIndex, lpList);
    };
    FlowEditorHooks.EditItemCommand = EditItemCommandRow;
    FlowEditorHooks.FormatItemCommand = FormatCommandLine;
    FlowEditorHooks.ItemPaletteOpen = cItemCommandPalette::IsOpen;
}
