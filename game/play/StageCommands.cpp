// The stage: stage clear (whose clear the interpreter records from its row), the game wait, and an
// item the player takes. The clear's next area, the wait and the item come with the stage
// commands of the engine.
#include "game/play/CommandKinds.h"

void CmdStageClear(cChara&, const cEdCommand&, int) {}
void CmdGameWait(cChara&, const cEdCommand&, int) {}
void CmdGetItem(cChara&, const cEdCommand&, int) {}
