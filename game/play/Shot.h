// cShot: a shot or a sword at run time, with its own copy of the shot definition it was made
// from. The stage scene holds every shot in one list and per faction in pointer lists.
#pragma once
#include "game/play/GameObject.h"
#include "game/engine/Surface.h"
#include "model/EdShot.h"

class cShot final : public cGameObject {
public:
    cShot() = default;
    // 1 when the shot must be removed.
    int  Move();
    void UpdateSpeed();
    // 1 when it touches a map cell that stops it.
    int  HitsBlock();
    void Draw(DDSURFACEDATA* lpDst, int bPaused);
    int  VanishArea() const;            // 3 the player's shots, 4 the others'

    int32_t m_nOwnerId = 0;
    int32_t m_bIsShot = 1;              // 0: a sword
    cEdShot m_cDef;
};
