// The editor's global objects, in their construction order: the start folder, the editor
// settings (which copy the stage template path), the project options, the common variable
// names, the stage loading thread and the stage document.
#include "model/EditorGlobals.h"

std::string         g_strStartFolder;
cEditConfig         EditConfig;
cPrjOption          PrjOption;
cVector<cEdValInfo> GValInfo;
cThread             thStageLoad;
cEdStage            Stage;

void UseEditorDocuments()
{
    SetCheckDatabase(&g_Database);
    SetCheckPalettes(CommonPalette.Lists(), Stage.PaletteLists());
    g_lpPrjOption = &PrjOption;
}
