// The pictures only stages use besides the system bitmaps: the exclusive character bitmaps, the
// sword pictures and the effect pictures the databases name (each also as a system-memory copy,
// the exclusive bitmaps also with mirrored cells), and the two spaced copies of the shot sheet.
#pragma once
#include "game/engine/Surface.h"

extern cSurfaceVector        g_vExclusiveSurfaces;     // 4 per character bitmap record from 1
extern cVector<DDBITMAPDATA> g_vExclusiveEntries;
extern cSurfaceVector        g_vSwordSurfaces;         // 4 per sword type from 0
extern cVector<DDBITMAPDATA> g_vSwordEntries;
extern cSurfaceVector        g_vEffectSurfaces;        // 2 per effect record from 1
extern cVector<DDBITMAPDATA> g_vEffectEntries;

void LoadExclusiveBitmaps();
void LoadSwordBitmaps();
void LoadEffectBitmaps();
// Slots 63 and 64: the shot sheet and its mirrored form with every 16 x 16 cell centred in a
// 32 x 32 cell.
void BuildShotCellSheets();
// Releases the three vectors.
void ReleaseStageBitmaps();
