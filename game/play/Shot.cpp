// Shots and swords at run time: trajectories and drawing come with the stage play engine.
#include "game/play/Shot.h"

int  cShot::Move() { return 0; }
void cShot::UpdateSpeed() {}
int  cShot::HitsBlock() { return 0; }
void cShot::Draw(DDSURFACEDATA*, int) {}
int  cShot::VanishArea() const { return m_nControl == 0 ? 3 : 4; }
