// The flow runtime: starting, stepping, stopping, killing and removing a character's flows, and
// the stepping of one command. Runs once per sub-step of every active character.
#include "game/play/CommandKinds.h"
#include "game/play/Interpreter.h"
#include "core/Report.h"

void cCommand::Link(const cEdCommand& def)
{
    m_lpDef = &def;
    m_lpMove = &MoveOf(def);
    const cEdMove& move = *m_lpMove;
    m_Move = { move.m_dTurnRate, move.m_bInertia, move.m_bKeepDir, move.m_bNoMoveAnime, move.m_bReverseOnTurn,
               move.m_bNoMoveX, move.m_bNoMoveY, move.m_bNoShake };
    m_nKind = def.m_nKind;
    m_bParallel = def.m_bParallel != 0;
    // A message that waits for a key and is not erased at once: consecutive ones chain.
    m_bKeyWait = GetCommandKindRow(def.m_nKind).bMessage && def.m_vParam.At(15) == 0 && def.m_vParam.At(6) == 0;
}

void cFlow::Link(const cEdFlow& def)
{
    m_lpDef = &def;
    m_nTrigger = def.m_nTrigger;
    m_nGroup = def.m_nGroup < FLOW_GROUP_COUNT ? def.m_nGroup : 0;
}

void cCommand::Reset()
{
    m_nCountdown = m_nTime;
    m_bDone = m_nStep = m_bStarted = 0;
    m_dPhase1 = m_dPhase2 = 0;
}

void cChara::StartFlow(cFlow& flow)
{
    flow.m_bRunning = 1;
    flow.m_nCurrent = 0;
    flow.m_nFramesRun = 0;
    flow.m_bMessageChain = 0;
    for (cCommand& command : flow.m_vCommands) command.m_bDone = 0;
    flow.m_bStartedNow = 1;
    int group = flow.Group();
    if (flow.Trigger() == TRIG_ALWAYS && group != 0) m_bbGroupRunning[group] = m_bbGroupStarted[group] = 1;

    if (flow.m_vCommands.empty() || flow.Trigger() != TRIG_BEFORE_START) return;
    // Before the stage starts only the instant commands marked parallel run, once each.
    cStagePlay& stage = CurrentStage();
    // Started by a command of another flow, which goes on as the current flow afterwards.
    cFlow* lpCaller = stage.m_lpCurFlow;
    stage.m_lpCurFlow = &flow;
    flow.m_bInterrupted = 0;
    flow.m_nCurrent = 0;
    for (int i = 0; i < flow.NumCommands(); ++i, ++flow.m_nCurrent) {
        cCommand& command = flow.m_vCommands[i];
        if (!GetCommandKindRow(command.m_nKind).bInstant || !command.m_bParallel) continue;
        if (!StepCommand(command)) ErrorBoxECF("使用時間0なので、ここにくることはあり得ないはず！");
        if (flow.m_bInterrupted) break;
        command.m_bDone = 1;
    }
    StopFlow(flow);
    stage.m_lpCurFlow = lpCaller;
}

// A run of the flow ends: its commands stop, its group ends with the character's update.
void cChara::EndFlowRun(cFlow& flow)
{
    for (cCommand& command : flow.m_vCommands) command.m_nCountdown = 0;
    int group = flow.Group();
    if (group != 0) {
        m_bbGroupEnded[group] = 1;
        m_bGroupEndedPending = 1;
    }
}

void cChara::StopFlow(cFlow& flow)
{
    if (!flow.m_bRunning) return;
    flow.m_bRunning = 0;
    EndFlowRun(flow);
}

void cChara::KillFlow(cFlow& flow)
{
    flow.m_bKilled = 1;
    if (flow.m_bRunning) EndFlowRun(flow);     // it stays running: killed keeps it from stepping
}

int cChara::StepCommand(cCommand& command)
{
    CurrentStage().m_lpCurCommand = &command;
    ExecCommand(*this, command);
    if (--command.m_nCountdown > 0) return 0;
    command.m_nCountdown = 0;
    return 1;
}

// Runs the commands from the first up to the current one: parallel commands run alongside, a
// command without the flag holds the flow until its time is used up. 1 when the flow finished.
int cChara::StepFlow(cFlow& flow)
{
    CurrentStage().m_lpCurFlow = &flow;
    flow.m_bInterrupted = 0;
    int last = flow.NumCommands() - 1;
    if (flow.m_nCurrent >= 0) {
        for (int i = 0; i <= flow.m_nCurrent; ++i) {
            if (i > last || flow.m_vCommands[i].m_bDone) continue;
            cCommand& command = flow.m_vCommands[i];
            bool keyWait = command.m_bKeyWait != 0;
            bool parallel = command.m_bParallel != 0;
            if (command.m_nCountdown == 0) {
                command.Reset();
                if (!keyWait && !parallel) flow.m_bMessageChain = 0;
            }
            int finished = StepCommand(command);
            if (flow.m_bRestarted) {
                // Started again by its own command: the next step runs it from its first command.
                flow.m_bRestarted = 0;
                return 0;
            }
            if (parallel) {
                if (finished) {
                    command.m_bDone = 1;
                    if (i == last) return 1;
                }
                if (i == flow.m_nCurrent) flow.m_nCurrent = i + 1;
                if (flow.m_bInterrupted) return 0;
                continue;
            }
            if (!finished) {
                if (flow.m_bInterrupted) return 0;
                continue;
            }
            command.m_bDone = 1;
            if (keyWait) flow.m_bMessageChain = 1;
            if (i == last) return 1;
            ++flow.m_nCurrent;
            break;
        }
    }
    if (last >= 0 && flow.m_vCommands[last].m_bDone) return 1;
    ++flow.m_nFramesRun;
    return 0;
}

bool cChara::RunFlows(int bDeathFlowsOnly)
{
    CurrentStage().m_lpCurChara = this;
    for (int i = 0; i < m_vFlows.Count(); ++i) {
        cFlow& flow = m_vFlows[i];
        if (!flow.m_bRunning) continue;
        if (flow.m_vCommands.empty()) {
            StopFlow(flow);
            continue;
        }
        if (flow.m_bPaused || flow.m_bKilled) continue;
        bool deathFlow = flow.Trigger() == TRIG_DEATH;
        if (bDeathFlowsOnly && !deathFlow) continue;
        if (StepFlow(flow) == 1) StopFlow(flow);
        if (m_bVanish || (!bDeathFlowsOnly && !deathFlow && m_nHP <= 0)) return false;
    }
    return true;
}

void cChara::FinishFlowUpdate()
{
    cStagePlay& stage = CurrentStage();
    stage.m_lpCurChara = nullptr;
    stage.m_lpCurFlow = nullptr;
    stage.m_lpCurCommand = nullptr;
    if (m_bFlowRemovalPending) {
        for (int i = m_vFlows.Count() - 1; i >= 0; --i)
            if (m_vFlows[i].m_bDelete) RemoveFlow(i);
        m_bFlowRemovalPending = 0;
    }
    if (m_bGroupEndedPending) {
        for (int g = 0; g < FLOW_GROUP_COUNT; ++g)
            if (m_bbGroupEnded[g]) m_bbGroupRunning[g] = m_bbGroupEnded[g] = 0;
        m_bGroupEndedPending = 0;
    }
}
