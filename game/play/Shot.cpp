// Shots and swords at run time: trajectories, block tests and drawing come with the shot rules of
// the engine; until then a shot stays where it was made.
#include "game/play/Shot.h"
#include "model/EdStageSettings.h"

bool cShot::Move() { return false; }
void cShot::UpdateSpeed() {}
bool cShot::HitsBlock() { return false; }
void cShot::AdvanceFrame() {}
void cShot::Draw(DDSURFACEDATA*) const {}
int  cShot::VanishArea() const { return m_nControl == 0 ? VANISH_PLAYER_SHOT : VANISH_ENEMY_SHOT; }
