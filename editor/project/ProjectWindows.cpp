// Registration of the project windows.
#include "editor/project/ProjectWindows.h"
#include "editor/project/DatabaseWnd.h"
#include "editor/project/SystemSheet.h"
#include "editor/project/WorldMapWnd.h"

// Calls the registration function of each project window in turn: database, system settings sheet,
// world map.
void RegisterProjectWindows()
{
    RegisterDatabaseWindow();
    RegisterSystemSettingsSheet();
    RegisterWorldMapWindow();
}
