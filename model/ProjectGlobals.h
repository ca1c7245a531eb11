// The project documents that both programs keep as single global objects: the database, the
// system settings, the world map and the common palette. Each program loads them from the
// project at start-up.
#pragma once
#include "model/EdCommonPalette.h"
#include "model/EdDatabase.h"
#include "model/EdSystem.h"
#include "model/EdWorldMap.h"

extern cEdDatabase g_Database;
extern cEdSystem   g_System;
extern cEdWorldMap g_WorldMap;
extern cEdCommonPalette CommonPalette;
