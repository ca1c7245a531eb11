// Entering the palette entry editors' windows into the editor's table.
#include "editor/palette/PaletteWindows.h"
#include "editor/palette/EntrySheet.h"
#include "editor/palette/GroupInfoWnd.h"

void RegisterPaletteWindows()
{
    RegisterEntrySheets();
    RegisterGroupInfoWindow();
}
