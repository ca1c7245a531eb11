// Shots and swords at run time: trajectories, block tests and drawing come with the shot rules of
// the engine; until then a shot stays where it was made.
#include "game/play/Shot.h"
#include "model/EdStageSettings.h"

int  cShot::Move() { return 0; }
void cShot::UpdateSpeed() {}
int  cShot::HitsBlock() { return 0; }
void cShot::Draw(DDSURFACEDATA*, int) {}
int  cShot::VanishArea() const { return m_nControl == 0 ? VANISH_PLAYER_SHOT : VANISH_ENEMY_SHOT; }
