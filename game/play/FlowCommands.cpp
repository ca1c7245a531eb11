// Flow operations: the flow operation command (start, end, pause, resume, delete, stop for good)
// and the flow change of an item (flows added, replaced by ID or removed). The flow operation
// comes with the flow commands of the engine; until then it changes no flow.
#include "game/play/CommandKinds.h"

void CmdFlowOperation(cChara&, cCommand&) {}

void ItemChangeFlow(cChara& taker, const cEdCommand& def)
{
    cStagePlay& stage = CurrentStage();
    if (!stage.m_vPlayers.empty() && &taker == &stage.Player() && stage.m_lpCurChara == &taker) {
        stage.Player().m_vPendingFlowChanges.push_back(def);
        return;
    }
    ApplyItemFlowChange(taker, def);
}

void ApplyItemFlowChange(cChara& taker, const cEdCommand& def)
{
    enum { CHANGE_ADD, CHANGE_REPLACE, CHANGE_REMOVE };
    int position;
    switch (def.m_vParam.At(0)) {
    case CHANGE_ADD:
        position = -1;
        break;
    case CHANGE_REPLACE:
        position = taker.RemoveFlowsById(def.m_vParam.At(1));
        break;
    case CHANGE_REMOVE:
        taker.RemoveFlowsById(def.m_vParam.At(1));
        return;
    default:
        return;
    }
    taker.BuildFlows(def.m_vFlow, taker.m_Def.m_bFaceRight, 1, position);
}
