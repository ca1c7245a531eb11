// cPlayer: the character a player controls. Its behaviour comes from its flows like any
// character's, started by key conditions on its input device; this class adds the collision
// rectangles of the player's kind, the camera that follows it, flight switching, the jump whose
// height the key controls, the block effects under its feet and the items it is touching.
#pragma once
#include "game/play/Chara.h"

// Rectangles the hit-range display can show.
enum HitRangeKind { HIT_RANGE_BOX, HIT_RANGE_BODY, HIT_RANGE_ITEM, HIT_RANGE_SHOT, HIT_RANGE_KIND_COUNT };

struct cHitRangeDisplay {
    int32_t nKind;                          // HitRangeKind
    int32_t nMode;                          // 0 hidden, 1 filled, 2 frame only
    int32_t nColor;                         // palette colour
    int32_t nOffX, nOffY, nW, nH;           // relative to the collision box
    int32_t nBlink;                         // 0 .. 31
};

// Block effects under the feet: a speed factor, or a push to either side.
enum BlockEffectKind { BLOCK_EFFECT_NONE, BLOCK_EFFECT_SPEED = 3, BLOCK_EFFECT_LEFT = 4, BLOCK_EFFECT_RIGHT = 5 };

class cPlayer final : public cChara {
public:
    cPlayer()                               { m_bIsPlayer = 1; }

    void ScaleHitRects(int factor) override;
    void UpdateHitRectsX() override;
    void UpdateHitRectsY() override;
    int  KeepInFieldX() override;
    int  KeepInFieldY() override;
    int  StepX() override;
    int  StepY() override;
    bool Update(int bDeathFlowsOnly) override;
    void Jump(cCommand& command) override;

    void SetupPlayer(int id, const cEdChara& def, double initX, double initY);
    void SetFlying(int mode, int bRescale);
    void UpdatePlayerScreenRect();
    bool IsNewItem(int itemId) const;
    void AddTouchedItem(int itemId)         { m_vTouchedItems.push_back(itemId); }
    void ForgetItem(int itemId);
    void SaveFacing()                       { m_nFacingBefore = m_nFacing; }
    void KeepCellUnderFeet()                { m_lpGroundCellBefore = m_lpLastGroundCell; }

    int32_t          m_nJumpHold = 0;       // sub-steps the jump key has been held in this jump
    int32_t          m_bJumpReady = 1;      // released since the last jump
    int32_t          m_bNoJump = 0;         // a block under the feet forbids jumping
    double           m_dDecelUnit = 0;      // 4 / b
    int32_t          m_bJumpHandled = 0;    // this sub-step
    int32_t          m_nFacingBefore = 0;   // facing at the start of the sub-step
    cVector<int32_t> m_vTouchedItems;       // ids of the items overlapping the player
    cVector<cEdCommand> m_vPendingFlowChanges;  // flow changes of items taken during its own flows
    int32_t          m_nBlockEffect = 0;    // BlockEffectKind
    double           m_dBlockFactor = 0;
    int32_t          m_nBlockTime = 0;      // sub-steps the block effect still acts
    int32_t          m_nBlockItemWait = 0;  // sub-steps before a block's item is given again
    int32_t          m_nUpdateCount = 0;
    cHitRect         m_ItemRect = {};       // takes items
    cHitRangeDisplay m_HitDisplay[HIT_RANGE_KIND_COUNT] = {};

private:
    void SetBoxForState();
    void RebuildHitDisplay();
};
