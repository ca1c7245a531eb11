// cShot: a shot or a sword at run time, with its own copy of the shot definition it was made
// from. The stage scene holds every shot in one list and per faction in pointer lists.
#pragma once
#include "game/play/GameObject.h"
#include "model/EdShot.h"

struct DDSURFACEDATA;

class cShot final : public cGameObject {
public:
    // True when the shot must be removed.
    bool Move();
    // The speed changes of the sub-step (acceleration, gravity) and the two axis steps.
    void UpdateSpeed();
    // True when the shot touches a map cell that stops it.
    bool HitsBlock();
    // A frame of the shot's animation (the play step's end of a frame).
    void AdvanceFrame();
    void Draw(DDSURFACEDATA* lpTarget) const;
    // The vanish area of the shot: the player's shots or the others'.
    int  VanishArea() const;

    int32_t m_nOwnerId = 0;
    int32_t m_bIsShot = 1;              // 0: a sword
    cEdShot m_Def;
};
