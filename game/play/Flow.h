// cFlow and cCommand: a flow of a character and one of its commands at run time. A character
// holds one cFlow per flow of its definition, in the same order; a flow holds one cCommand per
// command. The records stay in the character's definition; the run-time objects point at them.
#pragma once
#include "model/EdFlow.h"
#include "core/SlotPool.h"

// A lead-in animation of a command, started when the flow has run startStep steps, so that the
// pattern that runs the command is on screen when the command begins.
struct cAnimeLeadIn {
    int32_t nStartStep;
    int16_t nAnime;                         // Anime record
    int16_t nSkip;                          // frames of the first entry already over at the start
    int16_t nPlanned;                       // frames from the start to the command's pattern
    int16_t nDuration;                      // the command's time x 6 (frames)
    int32_t bHold;                          // keep the command's pattern while the command runs
};

struct cPointD {
    double dX, dY;
};

// The words of a movement record that its command reads at every step, kept beside the command:
// the record lies in a heap block of its own, and with thousands of characters reaching it costs
// a wait on memory per step.
struct cMoveWords {
    double  dTurnRate;
    uint8_t bInertia, bKeepDir, bNoMoveAnime, bReverseOnTurn, bNoMoveX, bNoMoveY, bNoShake;
};

// The members that every step reads come first, so that a step touches as little memory as it can.
class cCommand {
public:
    // Before the first step of a run: the countdown starts from the time; the per-kind words stay.
    void Reset();
    // Points at the record again and keeps the words of it and of its movement record that every
    // step reads.
    void Link(const cEdCommand& def);

    const cEdCommand* m_lpDef       = nullptr;
    const cEdMove*    m_lpMove      = nullptr;  // the record's movement record, or a default one
    uint8_t           m_nKind       = 0;    // of the record
    uint8_t           m_bParallel   = 0;    // of the record
    uint8_t           m_bKeyWait    = 0;    // a message that waits for a key and stays
    uint8_t           m_nDirection  = 0;    // copy of the movement record's direction
    int32_t           m_bDone       = 0;
    int32_t           m_nTime       = 0;    // sub-steps
    int32_t           m_nCountdown  = 0;    // sub-steps left; 0 = not started
    int32_t           m_bStarted    = 0;    // the first-step set-up was made
    int32_t           m_nStep       = 0;    // sub-steps executed since the start (some kinds wrap it)
    int32_t           m_nFacingRequest = 0; // 0 none, 1 face left, 2 face right
    cMoveWords        m_Move        = {};   // of the movement record
    double            m_dSpeed      = 0;    // pixels (circle: degrees) per sub-step
    double            m_dVX         = 0;    // this command's movement velocity
    double            m_dVY         = 0;
    double            m_dMaxSpeed   = 0;    // inertia limit per sub-step
    int32_t           m_nTargetX    = 0;    // movement target, pixels
    int32_t           m_nTargetY    = 0;
    int32_t           m_nAngle      = 0;    // degrees
    int32_t           m_nRadius     = 0;    // circle: pixels x b; homing: delay in sub-steps
    int32_t           m_nStartPhase = 0;    // circle: degrees x b
    int32_t           m_nEndPhase   = 0;
    double            m_dPhase1     = 0;    // circle: degrees x b
    double            m_dPhase2     = 0;
    cPointD           m_Homing      = {};   // homing: the target as it was a delay ago
    int32_t           m_nLastFacing = 0;    // straight move: facing at the last step
    int32_t           m_bJumped     = 0;    // jump: this command made the character jump
};

// The commands of a flow and the flows of a character lie in slots beside those of the other
// characters (core/SlotPool.h), apart from the allocations made around them: every sub-step reads
// them for each character.
using cCommandVector = cVector<cCommand, cSlotAllocator<cCommand>>;

class cFlow {
public:
    int NumCommands() const                 { return (int)m_vCommands.size(); }
    int Trigger() const                     { return m_nTrigger; }
    int Group() const                       { return m_nGroup; }
    // Points at the record again and keeps its trigger and group (a group outside 0 .. 26 is 0).
    void Link(const cEdFlow& def);

    const cEdFlow*        m_lpDef         = nullptr;
    cCommandVector        m_vCommands;
    uint8_t               m_nTrigger      = 0;  // of the record
    uint8_t               m_nGroup        = 0;  // of the record
    uint8_t               m_bCondLatch    = 0;
    uint8_t               m_bDelete       = 0;  // 削除: removed at the end of the character's update
    int32_t               m_bRunning      = 0;
    int32_t               m_bPaused       = 0;  // 一時停止
    int32_t               m_bKilled       = 0;  // 永久停止
    int32_t               m_bEvaluated    = 0;  // this frame
    int32_t               m_bStartedNow   = 0;  // this frame
    int32_t               m_nCurrent      = 0;  // the first command not yet passed
    int32_t               m_nFramesRun    = 0;  // steps after which the flow had not finished
    int32_t               m_bInterrupted  = 0;  // a flow operation touched it during this step
    int32_t               m_bRestarted    = 0;  // a flow operation started it again during this step
    int32_t               m_bMessageChain = 0;  // the last finished command was a key-wait message
    int32_t               m_nIndex        = 0;
    int32_t               m_nSerial       = 0;  // keys the animations this flow starts
    int32_t               m_bKeyLatch     = 0;
    int32_t               m_nInputAtStart = 0;  // direction slot pressed when the flow started
    cVector<cAnimeLeadIn> m_vLeadIns;
};

using cFlowVector = cVector<cFlow, cSlotAllocator<cFlow>>;

const int FLOW_GROUP_COUNT = 27;            // 0 none, 1 .. 26 "a" .. "z"

// Flow triggers.
enum FlowTrigger {
    TRIG_ALWAYS, TRIG_DAMAGE, TRIG_IMPACT, TRIG_DEATH, TRIG_CHARA_HIT, TRIG_BLOCK_CHARA_HIT, TRIG_ON_BLOCK_CHARA,
    TRIG_SHOT_HIT, TRIG_ITEM_HIT, TRIG_BLOCK, TRIG_BLOCK_SIDE, TRIG_BLOCK_LEFT, TRIG_BLOCK_RIGHT, TRIG_BLOCK_VERTICAL,
    TRIG_BLOCK_TOP, TRIG_BLOCK_BOTTOM, TRIG_RIDDEN_BY_PLAYER, TRIG_RIDDEN, TRIG_BEFORE_START, TRIG_NONE,
    FLOW_TRIGGER_COUNT
};
static_assert(TRIG_NONE == FLOW_TRIGGER_NONE, "the trigger the flow operation alone starts");
