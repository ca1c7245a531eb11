// The drawing of characters on the stage: a living character with its character effect, a dying
// one with its death effect, the HP and SP gauges, the player's hit ranges and sight mask and the
// blinking icon of an item a character carries. The effects advance once per frame in the play
// step (AdvanceCharaEffect); the drawing shows them as they are.
#pragma once
#include "game/play/ComChara.h"
#include "game/play/Player.h"

struct DDSURFACEDATA;

void DrawChara(cChara& chara, DDSURFACEDATA* lpTarget);
// A dead character with its death effect.
void DrawCharaWithEffect(cChara& chara, DDSURFACEDATA* lpTarget);
// A frame of the character's effect: its death effect once it is dead (true when that has ended
// and the character goes), else its character effect (true when that has finished).
bool AdvanceCharaEffect(cChara& chara);
void DrawHPGauge(cChara& chara, DDSURFACEDATA* lpTarget);
void DrawSPGauge(cChara& chara, DDSURFACEDATA* lpTarget);
// The player, then the hit ranges the stage shows over it (CharaOverlays.cpp).
void DrawWithHitRanges(cPlayer& player, DDSURFACEDATA* lpTarget);
// The view through the player's sight: a window of the stage's sight mask around the player.
void DrawSightMask(cPlayer& player, DDSURFACEDATA* lpTarget, DDSURFACEDATA* lpMask);
void DrawHeldItemIcon(cComChara& chara, DDSURFACEDATA* lpTarget);
