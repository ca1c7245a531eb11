// cMapCell: one 32 x 32 cell of a running stage's block grid as the collisions read it: the type
// of the block placed there, whether it has appearance conditions, the latch of its once-true
// conditions, and the faction it lets through. Two bytes, so that the grid stays in the cache;
// the block records themselves stand beside the grid in the stage (cStagePlay::BlockOf).
#pragma once
#include "model/EdBlock.h"

// Block types: passable, solid, solid for computer characters and deadly to the player.
enum BlockType { BLOCK_PASS, BLOCK_SOLID, BLOCK_DEADLY };
const int NO_EXEMPT_FACTION = 255;

class cMapCell {
public:
    // The kind the cell has for a character of the faction: 0 when its appearance conditions do
    // not hold or the faction is exempt, else the block type. (Inline: every probe asks.)
    int HitKind(int faction)
    {
        if ((m_nFlags & CELL_CONDITIONAL) && !ConditionsHold()) return 0;
        return m_nExemptSide == faction ? 0 : m_nFlags & CELL_TYPE;
    }
    // Takes the block's fields; the appearance latch starts cleared.
    void Set(const cEdBlock& block)
    {
        m_nFlags = (uint8_t)((block.m_nBlockType & CELL_TYPE) | (block.m_vCondition.empty() ? 0 : CELL_CONDITIONAL));
        m_nExemptSide = block.m_nIgnoreSide;
    }
    bool IsLatched() const                  { return (m_nFlags & CELL_LATCH) != 0; }
    void SetLatch()                         { m_nFlags |= CELL_LATCH; }

    enum { CELL_TYPE = 0x0F, CELL_CONDITIONAL = 0x10, CELL_LATCH = 0x20 };
    uint8_t m_nFlags       = BLOCK_PASS;    // the block type and the two flags above
    uint8_t m_nExemptSide  = NO_EXEMPT_FACTION;

    // The record of an empty cell (no graphic, passable).
    static const cEdBlock& EmptyBlock();

private:
    bool ConditionsHold();
};
static_assert(sizeof(cMapCell) == 2, "the grid's cells stay small");
