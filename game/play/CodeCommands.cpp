// The code command: a line of the expression language run on the character. It comes with the
// expression evaluator of the engine.
#include "game/play/CommandKinds.h"

void CmdCode(cChara&, const cEdCommand&, int) {}
