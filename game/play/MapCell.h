// cMapCell: one 32 x 32 cell of a running stage's block grid: the block placed there (the empty
// block when none) with the fields the collisions read most, and the latch of its once-true
// appearance conditions.
#pragma once
#include "model/EdBlock.h"

// Block types: passable, solid, solid for computer characters and deadly to the player.
enum BlockType { BLOCK_PASS, BLOCK_SOLID, BLOCK_DEADLY };
const int NO_EXEMPT_FACTION = 255;

class cMapCell {
public:
    // Places a block; its appearance latch starts cleared.
    void Set(const cEdBlock& block);
    // The kind the cell has for a character of the faction: 0 when its appearance conditions do
    // not hold or the faction is exempt, else the block type.
    int  HitKind(int faction);
    const cEdBlock& Block() const           { return *m_lpBlock; }

    const cEdBlock* m_lpBlock       = &EmptyBlock();
    uint8_t         m_nType         = BLOCK_PASS;
    uint8_t         m_nExemptSide   = NO_EXEMPT_FACTION;
    uint8_t         m_bConditional  = 0;    // has appearance conditions
    uint8_t         m_bLatch        = 0;

    // The record of an empty cell (no graphic, passable).
    static const cEdBlock& EmptyBlock();
};
