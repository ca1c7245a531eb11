// Registration of the project dialogs.
#include "editor/app/ProjectDialogs.h"
#include "editor/app/BitmapConvert.h"
#include "editor/shared/InputDlg.h"
#include "editor/app/NewStageDlg.h"
#include "editor/app/OptionDlgs.h"
#include "editor/app/ProjectOptionSheet.h"
#include "editor/app/StageSettingsSheet.h"

// Calls the registration function of each dialog module in turn; it keeps no state and checks no
// result, so a new project dialog needs its call here.
void RegisterProjectDialogs()
{
    RegisterInputWindows();
    RegisterOptionDialogs();
    RegisterNewStageDialog();
    RegisterBitmapConverter();
    RegisterProjectOptionSheet();
    RegisterStageSettingsSheet();
}
