// The project documents that both programs keep as single global objects: the database, the
// system settings and the world map. Each program loads them from the project at start-up.
#pragma once
#include "model/EdDatabase.h"
#include "model/EdSystem.h"
#include "model/EdWorldMap.h"

extern cEdDatabase g_Database;
extern cEdSystem   g_System;
extern cEdWorldMap g_WorldMap;
