// Objects that commands place during play: a summoned character and its clones, a summoned item
// and a summoned block (placed, removed or toggled), with the test that a block must not close on
// a character.
#include "game/play/StagePlay.h"
#include <algorithm>

// Puts characters, items and blocks into the running stage at a position the caller gives.
// Characters and items are appended to the stage's lists first, then set up, placed and tested,
// and taken out again when the place is unusable; the id counters move on only for those that
// stay. A block works on a map cell instead: the cell is changed first, then tested against the
// characters standing there, and put back if the parameters count an overlap as a failure.
void cStagePlay::SummonCharaAt(int x, int y, int faction, int facing, const cEdShot& params, const cEdChara& def)
{
    // Pass 0 is the character itself, so zero clones still give one summon. A pass that finds no
    // place does not stop the later ones.
    for (int i = 0; i <= def.m_nClones; ++i) {
        cEdChara copy = def;
        copy.m_bFaceRight = (uint8_t)facing;
        copy.m_nSide = (uint8_t)faction;
        if (params.m_bNoScore) copy.m_nScore = 0;
        m_lCharas.emplace_back();
        auto it = std::prev(m_lCharas.end());
        cComChara& chara = *it;
        chara.SetupComChara(m_nCharaIdCounter, copy, nullptr, x + 16, y + 16, i);
        // The formation gives the sprite's top-left corner; the clones stand by their offsets.
        double dx = x + chara.m_nBoxOffX + GetOriginX(copy, i, facing);
        double dy = y + chara.m_nBoxOffY + GetOriginY(copy, i, facing);
        chara.m_dX = dx;
        chara.m_dY = dy;
        chara.m_dRight = dx + chara.m_nBoxW - 1;
        chara.m_dBottom = dy + chara.m_nBoxH - 1;
        // A place beyond the field is no place: the character is not pulled back into it.
        bool inside = chara.IsInside(1);
        if (inside) {
            chara.ClampX(2);
            chara.ClampY(2);
            chara.UpdateScreenRect();
        }
        if (!inside || OverlapsBlock(chara)) {
            DeleteCharaObject(it);
            continue;
        }
        if (params.m_bRange) chara.m_nLife = params.m_nRange * SubSteps() * 6;
        // The faction list holds a pointer into m_lCharas, so it is filled only once the character
        // is sure to stay. A side outside the factions goes to list 0.
        m_vFactionCharas.At(chara.m_nSide < FACTION_COUNT ? chara.m_nSide : 0).push_back(&chara);
        ++m_nCharaIdCounter;
    }
}

void cStagePlay::SummonItemAt(int x, int y, const cEdShot& params, const cEdItem& def)
{
    m_lItems.emplace_back();
    auto it = std::prev(m_lItems.end());
    cItem& item = *it;
    item.Setup(m_nItemIdCounter, def, 0);
    item.m_dX = x + item.m_nBoxOffX + def.m_nOffsetX;
    item.m_dY = y + item.m_nBoxOffY + def.m_nOffsetY;
    item.m_dRight = item.m_dX + item.m_nBoxW - 1;
    item.m_dBottom = item.m_dY + item.m_nBoxH - 1;
    if (!item.IsInside(1)) {
        m_lItems.erase(it);
        return;
    }
    item.ClampX(2);
    item.ClampY(2);
    if (params.m_bRange) item.m_nLife = params.m_nRange * SubSteps() * 6;
    item.UpdateScreenRect();
    ++m_nItemIdCounter;
}

void cStagePlay::SummonBlockAt(int x, int y, const cEdShot& params, const cEdBlock& block)
{
    // The cast cuts toward zero: x = -17 gives -0.5 and still column 0, while x = -18 gives -1 and
    // is refused below.
    int column = (int)(x + 16.5) >> CELL_SHIFT, row = (int)(y + 16.5) >> CELL_SHIFT;
    // A block summoned beyond the field has no cell to go to.
    if (column < 0 || row < 0 || column >= m_ScrollX.m_nCells || row >= m_ScrollY.m_nCells) return;
    int index = CellIndex(column, row);
    cMapCell& cell = CellAt(index);
    const cEdBlock& old = BlockOf(cell);
    if (old.m_bNoSummonChange) return;
    int mode = params.m_nSummonType;
    if (mode == 2) {
        // A cell already in the list is left alone, so a second toggle summon cannot undo the
        // first.
        if (std::find(m_vToggledCells.begin(), m_vToggledCells.end(), index) != m_vToggledCells.end()) return;
        m_vToggledCells.push_back(index);
        mode = old.m_nGraphic != 0 && CheckCellConditions(cell) ? 1 : 0;
    }
    if (mode == 1) {
        SetCell(index, cMapCell::EmptyBlock());
        return;
    }
    bool canFail = params.m_bFailOnPlayer || params.m_bFailOnEnemy;
    cMapCell before = cell;
    SetCell(index, block);
    // The test must run after SetCell, as HitKind reads the new block, and must stand before
    // canFail: it also marks the overlapped characters, even when the summon cannot fail.
    if (BlockSummonBlocked(index, column, row, params) && canFail) {
        SetCell(index, old);
        cell = before;
    }
}

bool cStagePlay::BlockSummonBlocked(int index, int column, int row, const cEdShot& params)
{
    cRectD area = { (double)column * CELL_SIZE, (double)row * CELL_SIZE, column * CELL_SIZE + CELL_SIZE - 0.1,
                    row * CELL_SIZE + CELL_SIZE - 0.1 };
    cMapCell& cell = CellAt(index);
    for (cPlayer& player : m_vPlayers) {
        if (player.m_bDead || cell.HitKind(player.m_nSide) == 0 || !RectHit(player.Rect(), area)) continue;
        // The mark is set before the failure flag is looked at, so it stays even if the block is
        // taken back.
        player.m_nFlightChange = 2;
        if (params.m_bFailOnPlayer) return true;
    }
    for (cComChara& chara : m_lCharas) {
        if (chara.m_bDead || !chara.m_bActive || cell.HitKind(chara.m_nSide) == 0 || !RectHit(chara.Rect(), area))
            continue;
        chara.m_nFlightChange = 2;
        if (params.m_bFailOnEnemy) return true;
    }
    return false;
}
