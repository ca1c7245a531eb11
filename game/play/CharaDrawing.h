// The drawing of characters on the stage: a living character with its character effect, a dying
// one with its death effect, the HP and SP gauges, the player's hit ranges and sight mask and the
// blinking icon of an item a character carries.
#pragma once
#include "game/play/ComChara.h"
#include "game/play/Player.h"

struct DDSURFACEDATA;

void DrawChara(cChara& chara, DDSURFACEDATA* lpTarget, int bPaused);
// 1 when a dead character's death effect has ended and it may be removed.
int  DrawCharaWithEffect(cChara& chara, DDSURFACEDATA* lpTarget, int bPaused);
// Advances the character effect without drawing; 1 when it has finished.
int  AdvanceCharaEffect(cChara& chara, int bPaused);
void DrawHPGauge(cChara& chara, DDSURFACEDATA* lpTarget);
void DrawSPGauge(cChara& chara, DDSURFACEDATA* lpTarget);
// The player, then the hit ranges the stage shows over it (CharaOverlays.cpp).
void DrawWithHitRanges(cPlayer& player, DDSURFACEDATA* lpTarget, int bPaused);
// The view through the player's sight: a window of the stage's sight mask around the player.
void DrawSightMask(cPlayer& player, DDSURFACEDATA* lpTarget, DDSURFACEDATA* lpMask);
void DrawHeldItemIcon(cComChara& chara, DDSURFACEDATA* lpTarget);
