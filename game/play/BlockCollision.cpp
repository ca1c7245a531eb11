// Characters against the map blocks: the probes that pick the cell an edge touches, the wall,
// ground and ceiling tests with their pushes and triggers, the screen edges under automatic
// scrolling, and the action and item of the block under the player's feet.
#include "game/play/StagePlay.h"
#include "model/EdItem.h"
#include "game/play/Item.h"

namespace {
// The flight mode counts only while the character flies, so one that has gravity again collides
// with blocks whatever m_nFlightMode still holds. DiesOnBlocks follows the same rule.
bool PassesBlocks(const cChara& c)
{
    return c.IsFlying() && c.m_nFlightMode == FLIGHT_THROUGH;
}

bool DiesOnBlocks(const cChara& c)
{
    return c.IsFlying() && c.m_nFlightMode == FLIGHT_DIE;
}
} // namespace

// Samples one edge of the collision box and returns the index of the cell that decides it, with
// that cell's kind in lpKind; the highest kind number wins. Size factor f gives f + 1 probes,
// spaced by the base box size less 1: factor 1 with a base height of 30 probes y0 and y0 + 29.
// Factor 0 probes only the starting corner. A negative factor touches nothing: the kind is 0 and
// the returned index has no meaning.
int cStagePlay::ProbeEdge(cChara& c, double x0, double y0, double x1, double y1, int* lpKind)
{
    int factor = (int8_t)c.m_Def.m_nGiant;
    if (lpKind) *lpKind = 0;
    if (factor < 0) return COLLISION_NONE;
    int n = factor + 1, faction = c.m_nSide, shift = m_ScrollX.m_nShift;
    // Every probe asks: the grid is read directly, an index outside it through the guarded access.
    cMapCell* lpCells = m_vMap.data();
    size_t cells = m_vMap.size();
    auto kindAt = [&](int index) {
        // The cast turns a negative index into a huge unsigned one, so a single comparison sends
        // both ends of the range to CellAt.
        cMapCell& cell = (size_t)index < cells ? lpCells[index] : CellAt(index);
        return (int)(int8_t)cell.HitKind(faction);
    };
    int best = -1, bestIndex = 0, bestDistance = 0;
    // The wall tests pass the same member for both x values, so comparing doubles exactly is
    // enough to recognise an upright edge. Between equal kinds the topmost cell stays.
    if (x0 == x1) {
        int column = (int)x0 >> CELL_SHIFT;
        for (int k = 0; k < n; ++k) {
            int index = column + (((int)(y0 + k * (c.m_nBaseBoxH - 1)) >> CELL_SHIFT) << shift);
            int kind = kindAt(index);
            if (kind > best) {
                best = kind;
                bestIndex = index;
            }
        }
    } else if (y0 == y1) {
        int rowBase = ((int)y0 >> CELL_SHIFT) << shift;
        int centre = ((int)x0 + (int)x1) >> 1;
        for (int k = 0; k < n; ++k) {
            int x = (int)(x0 + k * (c.m_nBaseBoxW - 1));
            int index = (x >> CELL_SHIFT) + rowBase;
            int kind = kindAt(index);
            int distance = std::abs(x - centre);
            // Between equal kinds the cell nearest the middle of the edge wins, so a character
            // standing across two blocks is on the one under most of it.
            if (kind > best || (kind == best && distance < bestDistance)) {
                best = kind;
                bestIndex = index;
                bestDistance = distance;
            }
        }
    } else {
        best = kindAt(0);
    }
    if (lpKind) *lpKind = best;
    return bestIndex;
}

// Picks the cell whose action and item apply to the player. Unlike ProbeEdge it spreads its probes
// over the real box from left to right, and for factors above 0 their number is odd so that one
// falls near the centre. Factor 1 and a box 30 wide give 3 probes with a step of 15: left, left +
// 15 and right.
int cStagePlay::ProbeFeet(cChara& c)
{
    int factor = (int8_t)c.m_Def.m_nGiant;
    int count = factor % 2 == 0 ? factor + 1 : factor + 2;
    // At least two probes are needed, since the step divides by count - 1.
    if (count < 2) count = 2;
    int step = c.m_nBoxW / (count - 1);
    int row = (int)c.m_dBottom >> CELL_SHIFT;
    int left = (int)c.m_dX, right = (int)c.m_dRight;
    int centre = (left + right) >> 1;
    int best = -1, bestIndex = 0, bestDistance = 0;
    for (int k = 0; k < count; ++k) {
        // The last probe takes the right edge itself, because the rounded-down step can fall short
        // of it.
        int x = k == count - 1 ? right : left + k * step;
        int index = CellIndex(x >> CELL_SHIFT, row);
        int kind = (int8_t)CellAt(index).HitKind(c.m_nSide);
        int distance = std::abs(x - centre);
        if (kind > best || (kind == best && distance < bestDistance)) {
            best = kind;
            bestIndex = index;
            bestDistance = distance;
        }
    }
    return bestIndex;
}

// The four values are cell coordinates, not pixels: they go to CellIndex without a shift. Between
// equal kinds the first corner wins, in the order top left, top right, bottom left, bottom right.
int cStagePlay::ProbeCorners(int left, int top, int right, int bottom, int faction)
{
    const int corners[4][2] = { { left, top }, { right, top }, { left, bottom }, { right, bottom } };
    int best = -1, bestIndex = 0;
    for (const auto& corner : corners) {
        int index = CellIndex(corner[0], corner[1]);
        int kind = (int8_t)CellAt(index).HitKind(faction);
        if (kind > best) {
            best = kind;
            bestIndex = index;
        }
    }
    return bestIndex;
}

// --- Walls ---

CollisionResult cStagePlay::CheckLeftWall(cChara& c)
{
    int kind;
    ProbeEdge(c, c.m_dX, c.m_dY, c.m_dX, c.m_dBottom, &kind);
    if (kind == BLOCK_PASS) return COLLISION_NONE;
    // Both deaths return before the push, so a killed character keeps its position, contact flags
    // and last wall, and no block trigger starts.
    if (kind == BLOCK_DEADLY && c.IsPlayer()) return COLLISION_KILLED;
    if (DiesOnBlocks(c)) return COLLISION_KILLED;
    c.m_bContactLeft = 1;
    c.m_dInertiaX = 0;
    // Moves the left edge to the first pixel of the next cell. With cells of 32 pixels, x = 70 has
    // 6 pixels inside its cell and moves by 26 to 96. This is right only when the probe found a
    // block: an edge already on a cell's first pixel would move a whole cell.
    c.m_dX += CELL_SIZE - ((int)c.m_dX & (CELL_SIZE - 1));
    c.KeepInFieldX();
    c.m_nLastWall = 0;
    c.StartTriggers({ TRIG_BLOCK, TRIG_BLOCK_SIDE, TRIG_BLOCK_LEFT });
    return COLLISION_NONE;
}

CollisionResult cStagePlay::CheckRightWall(cChara& c)
{
    int kind;
    ProbeEdge(c, c.m_dRight, c.m_dY, c.m_dRight, c.m_dBottom, &kind);
    if (kind == BLOCK_PASS) return COLLISION_NONE;
    if (kind == BLOCK_DEADLY && c.IsPlayer()) return COLLISION_KILLED;
    if (DiesOnBlocks(c)) return COLLISION_KILLED;
    c.m_bContactRight = 1;
    c.m_dInertiaX = 0;
    // Moves the box so that its right edge lands on the last pixel of the cell before. With cells
    // of 32 pixels, a right edge at 100 gives 4 + 1, so the box moves 5 to the left and the edge
    // ends at 95.
    c.m_dX -= ((int)c.m_dRight & (CELL_SIZE - 1)) + 1;
    c.KeepInFieldX();
    c.m_nLastWall = 1;
    c.StartTriggers({ TRIG_BLOCK, TRIG_BLOCK_SIDE, TRIG_BLOCK_RIGHT });
    return COLLISION_NONE;
}

CollisionResult cStagePlay::CheckBlocksX(cChara& c)
{
    if (PassesBlocks(c)) return COLLISION_NONE;
    // The side the character moves towards is tested first, and the other is then tested at the
    // pushed position. A death on the first side skips the second with its push and triggers. A
    // speed of 0 counts as moving left.
    if (!c.IsFlying() || DiesOnBlocks(c)) {
        if (c.m_dVX > 0) return CheckRightWall(c) == COLLISION_KILLED ? COLLISION_KILLED : CheckLeftWall(c);
        return CheckLeftWall(c) == COLLISION_KILLED ? COLLISION_KILLED : CheckRightWall(c);
    }
    return RecheckBlocksX(c);
}

CollisionResult cStagePlay::RecheckBlocksX(cChara& c)
{
    if (PassesBlocks(c)) return COLLISION_NONE;
    // Both walls are tested before the results are joined, so the left push and triggers happen
    // even when the right wall has killed. The order is fixed, whatever the direction of movement.
    CollisionResult right = CheckRightWall(c);
    CollisionResult left = CheckLeftWall(c);
    return right == COLLISION_KILLED || left == COLLISION_KILLED ? COLLISION_KILLED : COLLISION_NONE;
}

// --- Ground and ceiling ---

CollisionResult cStagePlay::CheckGround(cChara& c)
{
    int kind;
    cMapCell& cell = CellAt(ProbeEdge(c, c.m_dX, c.m_dBottom, c.m_dRight, c.m_dBottom, &kind));
    c.m_lpGroundCell = &cell;
    switch (kind) {
    case BLOCK_PASS:
        c.m_lpGroundCell = nullptr;
        // Only after a grace of 8 frames without ground is the character in the air.
        if (++c.m_nAirCount == m_lpStage->m_nSubSteps8) {
            if (!c.IsPlayer()) {
                c.m_bInAir = 1;
            } else if (!c.m_bRiding) {
                static_cast<cPlayer&>(c).m_bJumpReady = 1;
                c.m_bInAir = 1;
            }
        }
        return COLLISION_NONE;
    case BLOCK_SOLID:
        if (DiesOnBlocks(c)) return COLLISION_KILLED;
        // ProbeFeet reads the bottom edge, so it has to run before Land lifts the box out of this
        // row of cells.
        if (c.IsPlayer()) c.m_lpGroundCell = &CellAt(ProbeFeet(c));
        c.m_lpLastGroundCell = c.m_lpGroundCell;
        c.Land();
        return COLLISION_NONE;
    default:
        c.m_lpLastGroundCell = c.m_lpGroundCell;
        // A block that is neither passable nor solid kills the player, but other characters stand
        // on it as on solid ground unless their flight mode makes blocks deadly.
        if (c.IsPlayer() || DiesOnBlocks(c)) return COLLISION_KILLED;
        c.Land();
        return COLLISION_NONE;
    }
}

CollisionResult cStagePlay::CheckCeiling(cChara& c)
{
    int kind;
    ProbeEdge(c, c.m_dX, c.m_dY, c.m_dRight, c.m_dY, &kind);
    if (kind == BLOCK_PASS) return COLLISION_NONE;
    if (kind == BLOCK_DEADLY && c.IsPlayer()) return COLLISION_KILLED;
    if (DiesOnBlocks(c)) return COLLISION_KILLED;
    c.HitCeiling();
    return COLLISION_NONE;
}

CollisionResult cStagePlay::CheckBlocksY(cChara& c)
{
    // Cleared before the early return, so a character flying through blocks never keeps a ground
    // cell from an earlier sub-step.
    c.m_lpGroundCell = nullptr;
    if (PassesBlocks(c)) return COLLISION_NONE;
    if (!c.IsFlying() || DiesOnBlocks(c)) {
        // A falling character meets the ground first, and one rising or at rest meets the ceiling
        // first. The order matters because Land and HitCeiling move the box, and the second probe
        // reads the new position.
        if (c.m_dVY > 0) return CheckGround(c) == COLLISION_KILLED ? COLLISION_KILLED : CheckCeiling(c);
        return CheckCeiling(c) == COLLISION_KILLED ? COLLISION_KILLED : CheckGround(c);
    }
    CollisionResult ground = CheckGround(c);
    CollisionResult ceiling = CheckCeiling(c);
    return ground == COLLISION_KILLED || ceiling == COLLISION_KILLED ? COLLISION_KILLED : COLLISION_NONE;
}

CollisionResult cStagePlay::RecheckBlocksY(cChara& c)
{
    // Unlike CheckBlocksY, finding no ground here neither clears m_lpGroundCell nor raises
    // m_nAirCount. The test can therefore be repeated within a sub-step without shortening the
    // grace before the air state.
    if (PassesBlocks(c)) return COLLISION_NONE;
    int kind;
    cMapCell& feet = CellAt(ProbeEdge(c, c.m_dX, c.m_dBottom, c.m_dRight, c.m_dBottom, &kind));
    if (kind != BLOCK_PASS) {
        if (DiesOnBlocks(c) || (kind == BLOCK_DEADLY && c.IsPlayer())) return COLLISION_KILLED;
        c.m_lpGroundCell = kind == BLOCK_SOLID && c.IsPlayer() ? &CellAt(ProbeFeet(c)) : &feet;
        c.m_lpLastGroundCell = c.m_lpGroundCell;
        c.Land();
    }
    ProbeEdge(c, c.m_dX, c.m_dY, c.m_dRight, c.m_dY, &kind);
    if (kind == BLOCK_PASS) return COLLISION_NONE;
    if ((kind == BLOCK_DEADLY && c.IsPlayer()) || DiesOnBlocks(c)) return COLLISION_KILLED;
    c.HitCeiling();
    return COLLISION_NONE;
}

// --- Screen edges under automatic scrolling ---

namespace {
// One axis of the player back onto the screen: -1 when pushed from the near edge (left, top),
// 1 from the far edge, 0 when inside.
int PushOntoScreen(const cScroll& axis, double& pos, int screenLow, int screenHigh, int boxOffset, int boxSize)
{
    // The screen values are those of the sprite, and the offset leads from its edge to the box.
    // The far edge uses the same offset, so the box is taken to sit centred in the sprite. When
    // both edges are crossed, the near one wins.
    if (screenLow + boxOffset < 0) {
        pos = axis.m_dPos;
        return -1;
    }
    if (screenHigh - boxOffset + 1 >= axis.m_nView) {
        // The box rests one pixel inside the limit, so the next test does not push it again. With
        // a view of 640, a box of 32 and the scroll at 1000, pos becomes 1607 and the box covers
        // screen pixels 607 to 638.
        pos = axis.m_dPos + axis.m_nView - boxSize - 1;
        return 1;
    }
    return COLLISION_NONE;
}
} // namespace

CollisionResult cStagePlay::KeepInScreenX(cPlayer& player)
{
    if (!m_ScrollX.m_bAuto && !player.IsFlying()) return COLLISION_NONE;
    // The push is decided from the screen rectangle, which has to match the position after the
    // latest move.
    player.UpdateScreenRect();
    int side = PushOntoScreen(m_ScrollX, player.m_dX, player.m_nScrLeft, player.m_nScrRight, player.m_nBoxOffX,
                              player.m_nBoxW);
    if (side < 0) player.m_bContactLeft = 1;
    if (side > 0) player.m_bContactRight = 1;
    player.KeepInFieldX();
    return COLLISION_NONE;
}

CollisionResult cStagePlay::KeepInScreenY(cPlayer& player)
{
    if (!m_ScrollY.m_bAuto && !player.IsFlying()) return COLLISION_NONE;
    player.UpdateScreenRect();
    int side = PushOntoScreen(m_ScrollY, player.m_dY, player.m_nScrTop, player.m_nScrBottom, player.m_nBoxOffY,
                              player.m_nBoxH);
    if (side < 0) player.m_bContactTop = 1;
    if (side > 0) player.m_bContactBottom = 1;
    player.KeepInFieldY();
    // The position and the contact flag are already changed when this death is reported. A flying
    // player is only held at the edge.
    return side > 0 && !player.IsFlying() ? COLLISION_KILLED : COLLISION_NONE;     // pushed off the bottom of the screen
}

// --- The block under the player's feet ---

PlayResult cStagePlay::BlockAction(cPlayer& player)
{
    if (player.IsFlying()) return PLAY_CONTINUE;
    // A new action is read only when the previous timed effect has run out, and only from a cell
    // that still blocks the player's side.
    if (player.m_lpGroundCell && player.m_nBlockTime == 0 && player.m_lpGroundCell->HitKind(player.m_nSide) != 0) {
        const cEdBlock& block = BlockOf(*player.m_lpGroundCell);
        int x = block.m_nActionX;
        switch (block.m_nAction) {
        case 1:                             // ジャンプ X=高さ(hbl)
            PlaySE(SE_JUMP_BLOCK);
            // X is read as an unsigned byte and counts units of 16 pixels: 5 asks for a jump 80
            // pixels high.
            player.m_dVY = JumpVelocity((uint8_t)x * 16.0, player.m_nControl);
            player.m_bJumpCut = player.m_bJumped = 1;
            player.m_bJumpReady = 0;
            player.m_nJumpHold = 1;
            break;
        case 2:                             // ジャンプ禁止
            player.m_bNoJump = 1;
            break;
        case 3:                             // 移動速度変更 X=％
            player.m_nBlockEffect = BLOCK_EFFECT_SPEED;
            player.m_dBlockFactor = x * 0.01;
            player.m_nBlockTime = SubSteps();
            break;
        case 4: case 5:                     // 左移動, 右移動 X=移動速度
            // The action number itself is stored as the effect, so BLOCK_EFFECT_LEFT and
            // BLOCK_EFFECT_RIGHT must keep the values 4 and 5.
            player.m_nBlockEffect = block.m_nAction;
            player.m_dBlockFactor = x * 0.1 / TimeBase();
            player.m_nBlockTime = SubSteps();
            break;
        default:
            break;
        }
        // The ban on jumping outlasts the block that set it: it is lifted here by standing on a
        // block with another action, not by leaving the ground.
        if (block.m_nAction != 2) player.m_bNoJump = 0;
    }
    if (player.m_nBlockTime != 0) {
        switch (player.m_nBlockEffect) {
        case BLOCK_EFFECT_SPEED:
            player.m_dVX *= player.m_dBlockFactor;
            break;
        case BLOCK_EFFECT_LEFT:
            player.m_dVX -= player.m_dBlockFactor;
            // Inertia against the direction of the block is dropped, so that it does not work
            // against the movement.
            if (player.m_dInertiaX > 0) player.m_dInertiaX = 0;
            break;
        case BLOCK_EFFECT_RIGHT:
            player.m_dVX += player.m_dBlockFactor;
            if (player.m_dInertiaX < 0) player.m_dInertiaX = 0;
            break;
        default:
            break;
        }
        // Land leaves the feet on the last pixel above the block. The extra 1.0 downwards carries
        // them into its cell again, so that the ground test can find the block for the next
        // action. A rising player is not pulled back.
        if (--player.m_nBlockTime == 0 && player.m_dVY >= 0) player.m_dVY += 1.0;
    }
    return PLAY_CONTINUE;
}

PlayResult cStagePlay::TakeBlockItem(cPlayer& player)
{
    if (player.IsFlying()) return PLAY_CONTINUE;
    bool taken = false;
    if (player.m_lpGroundCell && player.m_nBlockItemWait == 0 && player.m_lpGroundCell->HitKind(player.m_nSide) != 0) {
        const cEdBlock& block = BlockOf(*player.m_lpGroundCell);
        if (const cEdItem* lpItem = GetPaletteItem(block.m_nItemPalette, block.m_nItemIndex)) {
            cItem item;
            item.SetupTemporary(*lpItem);
            PlayResult result = GiveItem(item, player);
            // A result that interrupts play goes straight to the caller, before any wait is set.
            if (result != PLAY_CONTINUE) return result;
            // While the player stays on the block, its item comes again after this wait. The wait
            // already loses its first step below, in the same call.
            player.m_nBlockItemWait = 60 * SubSteps();
            taken = true;
        }
    }
    if (player.m_nBlockItemWait > 0) {
        // Leaving the ground ends the wait, so the next landing can give an item at once.
        if (player.m_bInAir) {
            player.m_nBlockItemWait = 0;
        } else {
            if (player.m_nBlockItemWait > 0) --player.m_nBlockItemWait;
            // Stepping onto another cell gives its item at once.
            if (player.m_lpGroundCell && player.m_lpLastGroundCell != player.m_lpGroundCellBefore && !taken) {
                player.m_nBlockItemWait = 0;
                if (player.m_dVY >= 0) player.m_dVY += 1.0;
            }
        }
    }
    return PLAY_CONTINUE;
}
