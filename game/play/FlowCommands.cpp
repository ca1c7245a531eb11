// Flow operations: the flow operation command (start, end, pause, resume, delete, stop for good)
// and the flow change of an item. They come with the flow commands of the engine; until then they
// change no flow.
#include "game/play/CommandKinds.h"

void CmdFlowOperation(cChara&, cCommand&) {}
void ItemChangeFlow(cChara&, const cEdCommand&) {}
