// Flow operations: the flow operation command (start, end, pause, resume, delete, stop for good)
// and the flow change of an item (flows added, replaced by ID or removed).
#include "game/play/CommandKinds.h"

namespace {
enum { OP_START, OP_END, OP_PAUSE, OP_RESUME, OP_DELETE, OP_STOP_FOR_GOOD };
enum { TARGET_THIS_FLOW, TARGET_OTHER_FLOWS, TARGET_BY_ID };

// One operation on one flow; every one but the resume interrupts the flow's step, so an operation
// on the running flow ends that step at once.
void OperateFlow(cChara& chara, cFlow& flow, int operation)
{
    switch (operation) {
    case OP_START: {
        // A flow of the time before the start runs its commands there and then: started again
        // while it runs them (by itself, or by a flow it started) it would never end.
        bool bRunningBeforeStart = flow.Trigger() == TRIG_BEFORE_START && flow.m_bRunning;
        chara.StopFlow(flow);
        chara.DropFlowAnimations(flow.m_nSerial);
        if (bRunningBeforeStart) break;
        chara.StartFlow(flow);
        flow.m_bRestarted = &flow == CurrentStage().m_lpCurFlow;
        break;
    }
    case OP_END:
        chara.StopFlow(flow);
        chara.DropFlowAnimations(flow.m_nSerial);
        break;
    case OP_PAUSE:
        chara.PauseFlow(flow);
        chara.PauseFlowAnimations(flow.m_nSerial);
        break;
    case OP_RESUME:
        chara.ResumeFlow(flow);
        chara.ResumeFlowAnimations(flow.m_nSerial);
        return;
    case OP_DELETE:
        // Removed at the end of the character's update, not while its flows are being walked.
        chara.m_bFlowRemovalPending = 1;
        flow.m_bDelete = 1;
        break;
    case OP_STOP_FOR_GOOD:
        chara.KillFlow(flow);
        chara.DropFlowAnimations(flow.m_nSerial);
        break;
    default:
        return;
    }
    flow.m_bInterrupted = 1;
}
} // namespace

// フローの操作: start, end, pause, resume, delete or stop for good this flow, every other flow of
// the character, or the flows of an ID (0 names none).
void CmdFlowOperation(cChara& chara, cCommand& command)
{
    const cVector<int32_t>& p = command.m_lpDef->m_vParam;
    cFlow* lpCurrent = CurrentStage().m_lpCurFlow;
    int operation = p.At(0);
    switch (p.At(1)) {
    case TARGET_THIS_FLOW:
        if (lpCurrent) OperateFlow(chara, *lpCurrent, operation);
        break;
    case TARGET_OTHER_FLOWS:
        for (cFlow& flow : chara.m_vFlows)
            if (&flow != lpCurrent) OperateFlow(chara, flow, operation);
        break;
    case TARGET_BY_ID:
        for (cFlow& flow : chara.m_vFlows)
            if (flow.m_lpDef && flow.m_lpDef->m_nId != 0 && flow.m_lpDef->m_nId == p.At(2)) OperateFlow(chara, flow, operation);
        break;
    default:
        break;
    }
}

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
