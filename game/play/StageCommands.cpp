// The stage: stage clear (whose clear the interpreter records from its row), the game wait, and an
// item the player takes. The clear's next area and the wait come with the stage commands of the
// engine.
#include "game/play/CommandKinds.h"

void CmdStageClear(cChara&, const cEdCommand&, int) {}
void CmdGameWait(cChara&, const cEdCommand&, int) {}
// The item is the player's whoever runs the command; a clear or the player's loss ends the stage.
void CmdGetItem(cChara&, const cEdCommand& def, int)
{
    cStagePlay& stage = CurrentStage();
    const cEdItem* lpItem = stage.ItemEntry(def.m_vParam.At(0) + 1, def.m_vParam.At(1));
    if (!lpItem || stage.m_vPlayers.empty()) return;
    PlayResult result = PlayResultOfTake(stage.TakeItem(stage.Player(), lpItem->m_vCommand));
    if (result != PLAY_CONTINUE) stage.m_nPendingEnd = result;
}
