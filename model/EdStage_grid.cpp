// Stage grid: resizing with anchors, and the rules that keep exactly one player on the stage.
#include "model/EdStage.h"
#include "core/ParallelFor.h"
#include "model/CellGrid.h"
#include "model/PrjOption.h"

bool cEdStage::IsPlayerCell(int index) const
{
    return IsPlayerRecord(m_vChara[index]);
}

int cEdStage::SetSize(int width, int height, int anchorX, int anchorY)
{
    WriteEC("SetSize In");
    if (width <= 0 || height <= 0 || width > STAGE_MAX_SIZE || height > STAGE_MAX_SIZE) {
        ErrorBoxECF("SetSize()で 0 を指定しました！");
        return 0;
    }
    // The player keeps its place when it lies in the part that stays; otherwise it is placed
    // again after the resize, so that it is never lost.
    bool hadPlayer = false;
    cEdChara player;
    POINT at = FindPlayer();
    if (at.x >= 0) {
        int x = at.x + (anchorX == 1 ? width - m_nWidth : 0);
        int y = at.y + (anchorY == 1 ? height - m_nHeight : 0);
        if (x < 0 || y < 0 || x >= width || y >= height) {
            hadPlayer = true;
            player = m_vChara[CellIndex(at.x, at.y)];
        }
    }
    bool keep = !m_vBlock.empty() && m_vBlock.size() == (size_t)CellCount();
    GridShape oldShape{ m_nWidth, m_nHeight, m_nShift };
    cVector<cEdBlock> blocks;
    cVector<cEdChara> charas;
    cVector<cEdItem> items;
    blocks.swap(m_vBlock);
    charas.swap(m_vChara);
    items.swap(m_vItem);

    SetSizeFields(width, height);
    // Empty cells are copies of one empty record each: copying is cheaper than constructing.
    size_t cells = (size_t)CellCount();
    m_vBlock.assign(cells, cEdBlock());
    m_vChara.assign(cells, cEdChara());
    m_vItem.assign(cells, cEdItem());
    if (keep) {
        GridShape newShape{ m_nWidth, m_nHeight, m_nShift };
        CopyGridOverlap(blocks, oldShape, m_vBlock, newShape, anchorX, anchorY);
        CopyGridOverlap(charas, oldShape, m_vChara, newShape, anchorX, anchorY);
        CopyGridOverlap(items, oldShape, m_vItem, newShape, anchorX, anchorY);
    }
    if (hadPlayer) m_vChara[FirstFreeCharaCell(-1)] = player;
    ClampLimits();
    return 1;
}

// The grids are emptied in place, on every processor: an empty record assigned over one keeps its
// storage, where building the grids again would give back and take again memory for every record
// (under Wine's heap most of a large stage's read). Grids of another size keep the records they
// have and take or give back only the difference.
void cEdStage::EmptyGrids(std::unique_ptr<cParallelTask>* lpLater)
{
    size_t cells = (size_t)CellCount();
    if (m_vBlock.size() != cells || m_vChara.size() != cells || m_vItem.size() != cells) {
        m_vBlock.resize(cells);
        m_vChara.resize(cells);
        m_vItem.resize(cells);
    }
    auto emptyCharasAndItems = [this, chara = cEdChara(), item = cEdItem()](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            m_vChara[i] = chara;
            m_vItem[i] = item;
        }
    };
    const cEdBlock block;
    ParallelFor(cells, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) m_vBlock[i] = block;
        if (!lpLater) emptyCharasAndItems(begin, end);
    });
    if (lpLater) lpLater->reset(new cParallelTask(cells, emptyCharasAndItems));
    ClampLimits();
}

POINT cEdStage::FindPlayer() const
{
    if (m_vChara.size() == (size_t)CellCount()) {
        for (int y = 0; y < m_nHeight; ++y)
            for (int x = 0; x < m_nWidth; ++x)
                if (IsPlayerCell(CellIndex(x, y))) return POINT{ x, y };
    }
    return POINT{ -1, -1 };
}

bool cEdStage::HasPlayer() const
{
    return FindPlayer().x >= 0;
}

void cEdStage::PlaceChara(int index, const cEdChara& record)
{
    if (!IsInside(index)) return;
    cEdChara placed = record;
    if (placed.m_bbInherit.size() > 1) placed.m_bbInherit[1] = 0;     // a placed character never inherits its control
    bool newIsPlayer = IsPlayerRecord(placed);
    bool cellIsPlayer = IsPlayerCell(index);
    if (cellIsPlayer && !newIsPlayer) {
        m_vChara[FirstFreeCharaCell(index)] = m_vChara[index];
    } else if (newIsPlayer && !cellIsPlayer) {
        POINT at = FindPlayer();
        if (at.x >= 0) m_vChara[CellIndex(at.x, at.y)] = m_vPalChara.empty() ? cEdChara() : m_vPalChara[0];
    }
    m_vChara[index] = placed;
}

// The first cell in row-major order without a character, the given one skipped; cell 0 when
// every cell holds one.
int cEdStage::FirstFreeCharaCell(int skip) const
{
    for (int y = 0; y < m_nHeight; ++y)
        for (int x = 0; x < m_nWidth; ++x) {
            int i = CellIndex(x, y);
            if (i != skip && m_vChara[i].m_nGraphic == 0) return i;
        }
    return 0;
}

void cEdStage::SetCharaAt(int x, int y, const cEdChara& record)
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return;
    PlaceChara(CellIndex(x, y), record);
}

// The grid is searched on every processor, each piece of cells into a list of its own, and the
// lists are joined in cell order.
std::vector<int> cEdStage::KeepOnePlayer()
{
    std::vector<std::vector<int>> found((m_vChara.size() + PARALLEL_PIECE - 1) / PARALLEL_PIECE);
    ParallelFor(m_vChara.size(), [&](size_t begin, size_t end) {
        for (size_t cell = begin; cell < end; ++cell)
            if (IsInside((int)cell) && IsPlayerCell((int)cell)) found[begin / PARALLEL_PIECE].push_back((int)cell);
    });
    std::vector<int> players;
    for (const std::vector<int>& piece : found) players.insert(players.end(), piece.begin(), piece.end());
    if (!players.empty()) players.pop_back();
    for (int cell : players) m_vChara[cell].Clear();
    return players;
}

void cEdStage::EnsurePlayer(const cEdChara& record, int nParentNo)
{
    if (HasPlayer()) return;
    cEdChara player = record;
    if (g_lpPrjOption) {
        cVector<uint8_t> flags = g_lpPrjOption->m_bbStagePlaceInherit[ENTRY_CHARA];
        if (flags.size() > 1) flags[1] = 0;         // a placed character never inherits its control
        SetDefInherit(player, g_lpPrjOption->m_nStagePlaceParent[ENTRY_CHARA], nParentNo, flags);
    }
    m_vChara[0] = player;
}
