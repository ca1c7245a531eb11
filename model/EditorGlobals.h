// The editor's documents and long-lived working state that the data model owns, constructed
// before the editor's start-up and destroyed at exit. The shared documents (database, system
// settings, world map, common palette) are in ProjectGlobals.h.
#pragma once
#include "core/Thread.h"
#include "model/EditConfig.h"
#include "model/EdStage.h"
#include "model/EdValInfo.h"
#include "model/PrjOption.h"
#include "model/ProjectGlobals.h"
#include <string>

extern std::string         g_strStartFolder;    // the project folder at start-up
extern cEditConfig         EditConfig;
extern cPrjOption          PrjOption;
extern cVector<cEdValInfo> GValInfo;            // names of the 256 common variables
extern cThread             thStageLoad;         // loads the stage file (LoadStageThreaded)

// Points the record checks at the editor's documents (the database, the common palette and the
// palette of Stage) and the palettes' padding at the project options. The editor's start-up calls
// it before it loads the project.
void UseEditorDocuments();
