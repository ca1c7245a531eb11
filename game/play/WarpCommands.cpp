// Warps and targets: the warp command and the choice of a target. They come with the warp and
// target commands of the engine.
#include "game/play/CommandKinds.h"

void CmdWarp(cChara&, const cEdCommand&, int) {}
void CmdSetTarget(cChara&, const cEdCommand&, int) {}
