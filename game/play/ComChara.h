// cComChara: every character that is not a player: enemies, friendly characters and block
// characters (ブロック set: others stand on them, ride them and are pushed by them). It adds the
// activity rules of 行動条件, the item it carries and drops at death, and its own moves.
#pragma once
#include "game/play/Chara.h"
#include "game/play/Item.h"
#include "core/SlotPool.h"

// 行動条件 範囲: on screen, x only, y only, anywhere.
enum ActRange { ACT_ON_SCREEN, ACT_X_ON_SCREEN, ACT_Y_ON_SCREEN, ACT_ANYWHERE };

class cComChara final : public cChara {
public:
    void ScaleHitRects(int factor) override;
    void UpdateHitRectsX() override;
    void UpdateHitRectsY() override;
    cItem* GetHeldItem() override           { return HoldsItem() ? &m_vHeldItem[0] : nullptr; }
    int  KeepInFieldX() override            { return ClampX(2); }
    int  KeepInFieldY() override            { return ClampY(2); }
    int  StepX() override;
    int  StepY() override;
    bool Update(int bDeathFlowsOnly) override;
    void Jump(cCommand& command) override;

    void SetupComChara(int id, const cEdChara& def, const cItem* lpItem, double initX, double initY,
                       int cloneValue);
    bool HoldsItem() const                  { return !m_vHeldItem.empty() && m_vHeldItem[0].m_bCarried; }
    // Once per sub-step: the range test sets the group's flag; CanAct reads the flags.
    bool InActionRange(cVector<uint8_t>& groupFlags);
    bool CanAct(cVector<uint8_t>& groupFlags);

    int32_t m_bInRange = 0;
    int32_t m_bRangeIgnoreX = 0;
    int32_t m_bRangeIgnoreY = 0;
    int32_t m_bActedOnce = 0;
    // 行動条件 of the definition, which play never changes, kept here beside the range flags
    // that every sub-step reads with them.
    uint8_t m_bActGrouped = 0;
    uint8_t m_bActAnywhereOnce = 0;         // acts anywhere once it acted
    int16_t m_nActGroup = 0;
    int32_t m_nItemIcon = 0;                // 0 .. 96, the blinking icon of the held item
    // キャラと同位置のアイテムを所持, none or one (carried while its flag is set): in a block of its
    // own, which only the item rules read, so that the objects a sub-step passes over stay small.
    cVector<cItem> m_vHeldItem;
};

// The computer characters of a running stage in their order. Their objects lie side by side in
// slots apart from what each one allocates, so a pass over them all reads few pages.
using cCharaList = cList<cComChara, cSlotAllocator<cComChara>>;
