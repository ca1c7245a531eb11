// Registration of the project dialogs.
#include "editor/app/ProjectDialogs.h"
#include "editor/app/InputDlg.h"

void RegisterProjectDialogs()
{
    RegisterInputWindows();
}
