// cChara: a character at run time, the base of the player (cPlayer) and of every other character
// (cComChara). It embeds a live copy of its definition whose statuses change during play, owns its
// flows, hit points and skill points with their gauges, its knock-back, its links to other
// characters, its block contacts, its invulnerability timers and its animation overlays.
#pragma once
#include "game/play/Flow.h"
#include "game/play/GameObject.h"
#include "game/play/StageObjects.h"
#include "model/EdAnime.h"
#include "model/EdChara.h"
#include "model/EdItem.h"
#include <cstdlib>
#include <initializer_list>

class cItem;
class cMapCell;
class cShot;
class cKeyHistories;

const int CHARA_VARIABLE_COUNT = 9;         // キャラ変数-1 .. -8 at 1 .. 8; entry 0 unused

// The animated HP or SP gauge above a character (50 pixels wide).
struct cGauge {
    int32_t nFramesLeft;
    double  dChange;                        // pixels
    double  dChangePerFrame;
    int32_t nFilled;                        // pixels
};

// A collision rectangle that follows the collision box: its offset from the box's top-left
// corner and its size, at the current size factor and at size factor 1.
struct cHitRect {
    cRectD  rc;
    int32_t nOffX, nOffY, nW, nH;
    int32_t nBaseOffX, nBaseOffY, nBaseW, nBaseH;

    void Set(int offX, int offY, int w, int h);
    void Scale(int factor);
    void UpdateX(double x)                  { rc.dLeft = (int)x + nOffX; rc.dRight = rc.dLeft + nW - 1; }
    void UpdateY(double y)                  { rc.dTop = (int)y + nOffY; rc.dBottom = rc.dTop + nH - 1; }
};

struct cImmunity {
    int32_t nAttackerId;
    int32_t nStepsLeft;
};

// An animation played over the character's basic animation: a command's lead-in, or an
// animation started by the animation command.
struct cAnimeOverlay {
    cAnimePlayer Player;                    // holds exactly one animation
    int32_t nPriority;                      // 1 lead-in, 0 animation command
    int32_t nRemaining;                     // frames until the command's pattern; goes negative
    int32_t nDuration;                      // frames
    int32_t nKey;                           // serial of the flow that started it
    int32_t bStopped;                       // its flow is paused
};

// The picture of one frame: the sheet surfaces to draw from and the source position.
struct DDSURFACEDATA;
struct SpriteSource {
    DDSURFACEDATA* lpImage;
    DDSURFACEDATA* lpTransform;
    DDSURFACEDATA* lpOpposite;
    DDSURFACEDATA* lpOppositeTransform;
    DDSURFACEDATA* lpStretch;
    DDSURFACEDATA* lpBackStretch;
    int32_t  bDrawColor;
    uint32_t dwDrawColor;
    uint32_t dwColorOp;
    int32_t  bOwnScale;
    int32_t  nOwnScale;
    int32_t  nSourceX, nSourceY;
};

// The data of a character, apart from its operations, so that a copy can take every field and
// then point its flows at its own definition.
struct cCharaState {
    // What every sub-step reads and writes comes first, and first of it what the pass that starts
    // a sub-step touches (the activity test, the timers, the contacts and the saved position), so
    // that this pass over thousands of characters reads few lines of each.
    int32_t               m_bIsPlayer = 0;
    int32_t               m_bDead = 0;
    int32_t               m_bActing = 0;        // acts this frame
    int32_t               m_bVanish = 0;        // the next update reports the character as gone
    int32_t               m_bBlockChara = 0;    // ブロック of the definition, which play never changes
    int32_t               m_bContactLeft = 0;
    int32_t               m_bContactRight = 0;
    int32_t               m_bContactTop = 0;
    int32_t               m_bContactBottom = 0;
    int32_t               m_nInvincible = 0;    // sub-steps of invulnerability left
    double                m_dSavedX = 0;        // position at the start of the sub-step
    double                m_dSavedY = 0;
    double                m_dSavedRight = 0;
    double                m_dSavedBottom = 0;
    cList<cImmunity>      m_lImmunities;
    cFlowVector           m_vFlows;
    uint32_t              m_nTriggerMask = 0;   // a bit for each trigger some flow has
    uint32_t              m_nEvaluatedMask = 0; // triggers whose every flow was evaluated this frame
    int32_t               m_bLeadIns = 0;       // some flow schedules lead-in animations
    int32_t               m_bGroupEndedPending = 0;
    int32_t               m_bFlowRemovalPending = 0;
    int32_t               m_bAnimeChosen = 0;   // a command chose the animation this sub-step
    int32_t               m_bCarried = 0;       // moved by a block character or held still this sub-step
    int32_t               m_bInAir = 1;
    int32_t               m_bJumpCut = 0;
    int32_t               m_bJumped = 0;
    int32_t               m_bAscentBlocked = 0;
    int32_t               m_nAirCount = 0;      // sub-steps without ground
    int32_t               m_bPushed = 0;        // pushed sideways by a block character
    int32_t               m_bRiding = 0;        // stands on a block character
    int32_t               m_bImpactActive = 0;
    int32_t               m_nHP = 0;
    int32_t               m_nFlightChange = 0;  // sub-steps the crush deaths stay off after a change
    int32_t               m_nLastWall = -1;     // 0 left, 1 right, -1 none
    double                m_dImpactX = 0;       // knock-back, worn down by 1 / b per sub-step
    double                m_dImpactY = 0;
    double                m_dPrevImpactY = 0;
    cMapCell*             m_lpGroundCell = nullptr;
    cMapCell*             m_lpLastGroundCell = nullptr;
    cMapCell*             m_lpGroundCellBefore = nullptr;
    cHitRect              m_Body = {};          // touches other characters
    cHitRect              m_ShotRect = {};      // shots hit it
    int32_t               m_bScreenLockX = 0;   // held on the screen by a warp
    int32_t               m_bScreenLockY = 0;
    uint8_t               m_bbGroupRunning[FLOW_GROUP_COUNT] = {};
    uint8_t               m_bbGroupEnded[FLOW_GROUP_COUNT] = {};
    uint8_t               m_bbGroupStarted[FLOW_GROUP_COUNT] = {};     // this frame
    cEdChara              m_Def;                // live copy of the definition
    // Then what the other rules, the commands and the drawing use.
    cChara*               m_lpTarget = nullptr;
    cVector<cChara*>      m_vTargetedBy;
    cVector<cShot*>       m_vAimedShots;
    int32_t               m_nFlowSerial = 0;
    double                m_dInitX = 0;         // field point the character was placed at
    double                m_dInitY = 0;
    int32_t               m_nRiddenId = 0;
    cRectD                m_rcContact = {};     // the ridden block character as last seen
    cGauge                m_HPGauge = {};
    int32_t               m_nSP = 0;
    cGauge                m_SPGauge = {};
    cVector<int32_t>      m_vVars;              // CHARA_VARIABLE_COUNT
    cList<cAnimeOverlay>  m_lOverlays;
    int32_t               m_nSightRange = 0;    // pixels
    int32_t               m_nScreenLockX = 0;
    int32_t               m_nScreenLockY = 0;
    cEffectState          m_Effect;             // the running character effect (its death effect once dead)
    int32_t               m_nDeathWait = 0;     // frames a dead player without a death effect has waited
};

class cChara : public cGameObject, public cCharaState {
public:
    cChara();
    cChara(const cChara& other);
    cChara& operator=(const cChara& other) = delete;
    ~cChara() override = default;

    void AdjustYForScale(int newFactor, int oldFactor) override;
    void SetCentre(double sx, double sy) override;
    void SnapCentre(double sx, double sy, cCommand& command) override;
    void SetCentreX(double sx) override;
    void SnapCentreX(double sx, cCommand& command) override;
    void SetCentreY(double sy) override;
    void SnapCentreY(double sy, cCommand& command) override;

    virtual cItem* GetHeldItem()                             { return nullptr; }
    // Each kind of character keeps itself in the field its own way: the player moves the camera.
    virtual int   KeepInFieldX()                             = 0;
    virtual int   KeepInFieldY()                             = 0;
    // The moves of a sub-step, each subclass's own; their results tell the play step of a fall or
    // an exit.
    virtual int   StepX()                                    = 0;
    virtual int   StepY()                                    = 0;
    // The update of a sub-step: flows and commands. True when the character died or vanished.
    virtual bool  Update(int bDeathFlowsOnly)                = 0;
    virtual void  Jump(cCommand& command)                    = 0;

    bool IsPlayer() const                   { return m_bIsPlayer != 0; }
    bool IsFlying() const                   { return m_bNoGravity != 0; }
    bool IsBlockChara() const               { return m_bBlockChara != 0; }
    int  SizeFactor() const                 { return (int8_t)m_Def.m_nGiant; }
    bool FacingFixed() const                { return m_Def.m_bFixDir != 0; }

    // Set-up (Chara.cpp).
    void ResetChara(const cEdChara* lpDef, double initX, double initY, int cloneValue);
    void PlaceAtCell(int cx, int cy);
    void SavePosition();
    void RestorePosition();
    void ClearContactFlags()                { m_bContactLeft = m_bContactRight = m_bContactTop = m_bContactBottom = 0; }
    void Land();
    void HitCeiling();
    void StopRiding(int bPushed);
    bool IsGrounded() const;
    void ApplyCharaGravity();
    void ApplyImpactY();
    // The start of an update: riding along with the automatic scroll, the flags of a sub-step.
    void BeginUpdate();
    // Before a vertical move: the knock-back, and for a flying character its inertia.
    void TakeVerticalImpulse();
    // Once per sub-step: invulnerability and the timed immunities count down.
    void CountDownTimers();
    // After the moves of a sub-step: the knock-back wears off by 1 / b.
    void DecayImpact();
    int  ChangeHP(int amount, int bForce, int bAnimate);
    int  ChangeSP(int amount, int bAnimate);
    // The gauges animate changes of HP and SP made elsewhere (0: that gauge stays).
    void AnimateGauges(int hpChange, int spChange);
    // Tests of the conditions "ステータス条件2", "ステータス条件3" and "距離条件".
    bool StatusCondition(const cEdCondition& cond);
    bool FacingCondition(const cEdCondition& cond);
    bool DistanceCondition(const cEdCondition& cond);
    // The input device of this character's flows: its player's for a player-controlled one.
    const cKeyHistories& KeyInput() const;

    // Damage, invulnerability and death (CharaDamage.cpp).
    // After a hit that did not kill: the general invulnerability; after a body contact also the
    // immunity against that attacker.
    void StartInvincibility();
    void AddImmunity(int attackerId);
    bool IsInvincible() const               { return m_nInvincible > 0; }
    bool IsImmuneTo(int attackerId) const;
    // The damage of a body contact or a shot against the defence, its knock-back and triggers;
    // true when the character died of it.
    bool DamageByChara(const cChara& attacker);
    bool DamageByShot(const cShot& shot);
    // A knock-back of a half blocks along (dx, dy), cut by the impact resistance.
    void Impact(int strength, double dx, double dy);
    // Death: its flows, the score, the held item given to the player, the links undone, the death
    // effect. 1 when the death ends the stage.
    int  Die();

    // Flows: building, triggers and removal (FlowTriggers.cpp), running them (FlowRuntime.cpp).
    int  BuildFlows(const cVector<cEdFlow>& list, int facing, int bInsert, int position);
    void RelinkFlows();
    void RemoveFlow(int index);
    int  RemoveFlowsById(int id);
    void ResetFlowFrameFlags();
    void StartFlows(int trigger);
    // Several triggers in turn (a landing starts 9, 13 and 15), as StartFlows of each.
    void StartTriggers(std::initializer_list<int> triggers);
    void StartFlow(cFlow& flow);
    void StopFlow(cFlow& flow);
    int  StepFlow(cFlow& flow);
    int  StepCommand(cCommand& command);
    void PauseFlow(cFlow& flow)             { flow.m_bPaused = 1; }
    void ResumeFlow(cFlow& flow)            { flow.m_bPaused = 0; }
    void KillFlow(cFlow& flow);
    void EndFlowRun(cFlow& flow);
    // Runs the flows of one sub-step; false when the update must end (the character is gone).
    bool RunFlows(int bDeathFlowsOnly);
    // The end of an update: flows flagged for removal go, ended groups are cleared.
    void FinishFlowUpdate();

    // Animations (CharaAnime.cpp).
    void SetAnimeSet(int n, int bForce);
    void ScheduleCommandAnimations(int firstFlow, int count);
    void StartScheduledAnimations();
    void DropFlowAnimations(int key);
    void PauseFlowAnimations(int key);
    void ResumeFlowAnimations(int key);
    // A frame of the basic animation and the overlays (finished overlays go).
    void AdvanceAnimation();
    // The frame shown now: the overlay that wins, else the basic animation's.
    int  CurrentAnimationFrame() const;
    int  GetFrameOffset(SpriteSource& out) const;
    // The basic animation of the state (standing or flying) when no command chose one.
    void SelectBasicAnimation();
    // The standing animation of the state: 立ち walking, 飛行 flying.
    int  BasicAnimation() const             { return IsFlying() ? ANIME_FLY : ANIME_STAND; }
};

// The start speeds (per sub-step) that carry a knock-back of e half blocks split along (dx, dy)
// to a stop, slowing down by 1 / b per sub-step.
void ImpactVelocity(int e, double dx, double dy, double& outVx, double& outVy);

// The clone origin of a placed character: the offsets of clone i, mirrored for a character
// placed facing right when the definition says so.
double GetOriginX(const cEdChara& def, int i, int bFacingRight);
double GetOriginY(const cEdChara& def, int i, int bFacingRight);

// Searches over a list of characters (pointers), first match in list order.
struct cCharaFilter {
    int bById;
    int nId;                                // キャラID
    int bExcludeId;
    int nExcludeObjectId;
    int bExcludeInvincibleHit;              // 無敵 1 "ON (ショットが当たる)"
    int bExcludeInvincibleThrough;          // 無敵 2 "ON (ショットがすり抜ける)"
    int bExcludeBlock;
};
bool PassesFilter(const cChara& chara, const cCharaFilter& filter);

template<class List>
cChara* FindChara(const List& list, const cCharaFilter& filter)
{
    for (cChara* lpChara : list)
        if (PassesFilter(*lpChara, filter)) return lpChara;
    return nullptr;
}

// Nearest by the Manhattan distance to the screen centre; the first in list order wins ties.
// mode 2: active and on screen; 1: active; 0: active on screen first, else active off screen.
template<class List>
cChara* FindNearestChara(int x, int y, const List& list, int mode, const cCharaFilter& filter)
{
    cChara* lpBest[2] = { nullptr, nullptr };   // on screen (or any, mode 1), off screen
    int best[2] = { 0, 0 };
    for (cChara* lpChara : list) {
        if (!lpChara->m_bActive || !PassesFilter(*lpChara, filter)) continue;
        int group = mode == 1 || lpChara->m_bOnScreen ? 0 : 1;
        if (mode == 2 && group != 0) continue;
        int d = std::abs(lpChara->ScreenCentreX() - x) + std::abs(lpChara->ScreenCentreY() - y);
        if (!lpBest[group] || d < best[group]) {
            lpBest[group] = lpChara;
            best[group] = d;
        }
    }
    return lpBest[0] ? lpBest[0] : lpBest[1];
}

// The character nearest to the object's screen centre, on screen (the stage targets on screen:
// the stage files keep no other choice), passing through none that shots pass through.
template<class List>
cChara* GetNearestChara(const cGameObject& object, const List& list)
{
    cCharaFilter filter = {};
    filter.bExcludeInvincibleThrough = 1;
    return FindNearestChara(object.ScreenCentreX(), object.ScreenCentreY(), list, 2, filter);
}
