// The shared project documents, constructed before either program's start-up in this order (the
// system settings' checks read the database only when a file is read or written).
#include "model/ProjectGlobals.h"

cEdWorldMap g_WorldMap;
cEdCommonPalette CommonPalette;
cEdDatabase g_Database;
cEdSystem   g_System;
