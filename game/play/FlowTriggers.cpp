// A character's flow instances: building them from flow records, keeping them linked to the
// records of the live definition, removing them, and starting the flows of a trigger whose
// conditions and key conditions hold.
#include "game/play/Interpreter.h"
#include "game/play/StagePlay.h"
#include "model/ProjectGlobals.h"

int cChara::BuildFlows(const cVector<cEdFlow>& list, int facing, int bInsert, int position)
{
    int first;
    int count = list.Count();
    if (!bInsert) {
        if (&list != &m_Def.m_vFlow) m_Def.m_vFlow = list;
        m_vFlows.Reset(count);
        first = 0;
    } else {
        first = position >= 0 && position < m_vFlows.Count() ? position : m_vFlows.Count();
        cVector<cEdFlow> added = list;      // the list may be the definition's own
        m_Def.m_vFlow.insert(m_Def.m_vFlow.begin() + first, added.begin(), added.end());
        m_vFlows.insert(m_vFlows.begin() + first, count, cFlow());
    }
    for (int n = 0; n < count; ++n) {
        cFlow& flow = m_vFlows[first + n];
        flow.m_nIndex = first + n;
        flow.Link(m_Def.m_vFlow[first + n]);
        flow.m_nSerial = m_nFlowSerial++;
        const cVector<cEdCommand>& commands = flow.m_lpDef->m_vCommand;
        flow.m_vCommands.Reset(commands.size());
        for (int j = 0; j < commands.Count(); ++j) SetupCommand(*this, flow.m_vCommands[j], commands[j], facing);
    }
    RelinkFlows();
    ScheduleCommandAnimations(first, count);
    return first;
}

void cChara::RelinkFlows()
{
    int count = std::min(m_vFlows.Count(), m_Def.m_vFlow.Count());
    m_nTriggerMask = 0;
    m_nEvaluatedMask = 0;                   // new flows may not have been evaluated
    for (int i = 0; i < count; ++i) {
        m_nTriggerMask |= 1u << (m_Def.m_vFlow[i].m_nTrigger & 31);
        cFlow& flow = m_vFlows[i];
        flow.m_nIndex = i;
        flow.Link(m_Def.m_vFlow[i]);
        const cVector<cEdCommand>& commands = flow.m_lpDef->m_vCommand;
        int n = std::min(flow.m_vCommands.Count(), commands.Count());
        for (int j = 0; j < n; ++j) flow.m_vCommands[j].Link(commands[j]);
    }
}

void cChara::RemoveFlow(int index)
{
    if (index < 0 || index >= m_vFlows.Count()) {
        m_vFlows.At(index);                 // reports the bad index
        return;
    }
    StopFlow(m_vFlows[index]);
    DropFlowAnimations(m_vFlows[index].m_nSerial);
    m_Def.m_vFlow.EraseAt(index);
    m_vFlows.EraseAt(index);
    RelinkFlows();
}

int cChara::RemoveFlowsById(int id)
{
    if (id == 0) {
        for (cFlow& flow : m_vFlows) StopFlow(flow);
        m_vFlows.clear();
        m_Def.m_vFlow.clear();
        m_lOverlays.clear();
        m_nTriggerMask = 0;
        return 0;
    }
    int firstRemoved = -1;
    for (int i = 0; i < m_vFlows.Count();) {
        if (m_vFlows[i].m_lpDef->m_nId != id) {
            ++i;
            continue;
        }
        if (firstRemoved < 0) firstRemoved = i;
        RemoveFlow(i);
    }
    return firstRemoved;
}

void cChara::ResetFlowFrameFlags()
{
    m_nEvaluatedMask = 0;
    for (cFlow& flow : m_vFlows) flow.m_bEvaluated = flow.m_bStartedNow = 0;
    std::fill(std::begin(m_bbGroupStarted), std::end(m_bbGroupStarted), 0);
}

namespace {
// Key conditions fire on their first match only, unless the flow repeats while they are held.
bool KeyConditionGate(cChara& chara, cFlow& flow)
{
    const cEdFlow& def = *flow.m_lpDef;
    if (def.m_vKeyCond.empty()) return true;
    bool match = KeyConditionsMatch(chara.KeyInput(), def.m_vKeyCond, def.m_nKeyEase, chara.m_nFacing == 0);
    if (def.m_bHoldRepeat) return match;
    if (!match) {
        flow.m_bKeyLatch = 0;
        return false;
    }
    if (flow.m_bKeyLatch) {
        // Still held: a group of always-running flows stays blocked for the rest of the sub-step.
        int group = flow.Group();
        if (def.m_nTrigger == TRIG_ALWAYS && group != 0) {
            chara.m_bbGroupRunning[group] = chara.m_bbGroupEnded[group] = 1;
            chara.m_bGroupEndedPending = 1;
        }
        return false;
    }
    flow.m_bKeyLatch = 1;
    return true;
}
} // namespace

void cChara::StartFlows(int trigger)
{
    StartTriggers({ trigger });
}

void cChara::StartTriggers(std::initializer_list<int> triggers)
{
    cStagePlay& stage = CurrentStage();
    stage.m_lpCurChara = this;
    bool evaluateOnce = !g_System.m_bCompat523;
    for (int trigger : triggers) {
        // Flows without a trigger of their own start only by the flow operation command. Once
        // every flow of a trigger has been evaluated in a frame, none is evaluated again.
        uint32_t bit = 1u << trigger;
        if (trigger == TRIG_NONE || !(m_nTriggerMask & bit)) continue;
        if (evaluateOnce) {
            if (m_nEvaluatedMask & bit) continue;
            m_nEvaluatedMask |= bit;
        }
        for (int i = 0; i < m_vFlows.Count(); ++i) {
            cFlow& flow = m_vFlows[i];
            if (flow.Trigger() != trigger) continue;
            if (evaluateOnce) {
                if (flow.m_bEvaluated) continue;
                flow.m_bEvaluated = 1;
            }
            if (flow.m_bRunning || flow.m_bPaused || flow.m_bKilled || flow.m_bStartedNow) continue;
            int group = flow.Group();
            if (trigger == TRIG_ALWAYS && group != 0 && (m_bbGroupRunning[group] || m_bbGroupStarted[group]))
                continue;
            if (!stage.CheckFlowConditions(flow, *this) || !KeyConditionGate(*this, flow)) continue;
            flow.m_nInputAtStart = FirstPressedDirection(KeyInput());
            StartFlow(flow);
        }
    }
    stage.m_lpCurChara = nullptr;
    stage.m_lpCurFlow = nullptr;
    stage.m_lpCurCommand = nullptr;
}
