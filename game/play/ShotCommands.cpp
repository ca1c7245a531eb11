// Shots, swords and summons (kinds 11 to 15): the command's sound and the firing pattern on the
// command's first step (the interpreter runs them on that step only). They come with the shot
// rules of the engine; until then they fire nothing.
#include "game/play/CommandKinds.h"

void CmdShot(cChara&, cCommand&) {}
void CmdSword(cChara&, cCommand&) {}
void CmdSummonBlock(cChara&, cCommand&) {}
void CmdSummonChara(cChara&, cCommand&) {}
void CmdSummonItem(cChara&, cCommand&) {}
