#include "game/play/HitGrid.h"
#include <algorithm>

namespace {
// Beyond this the cells grow, so that a huge field keeps its stamps small.
const int MAX_CELLS = 1 << 18;
} // namespace

void cHitGrid::Clear(int nFieldW, int nFieldH, int nCellShift)
{
    int w = std::max(nFieldW, 1), h = std::max(nFieldH, 1);
    m_nShift = nCellShift;
    auto cells = [&] { return (long long)((w >> m_nShift) + 1) * ((h >> m_nShift) + 1); };
    while (cells() > MAX_CELLS) ++m_nShift;
    m_nColumns = (w >> m_nShift) + 1;
    m_nRows = (h >> m_nShift) + 1;
    size_t count = (size_t)m_nColumns * m_nRows;
    if (m_vCellRound.size() < count) {
        m_vCellRound.assign(count, 0);
        m_vCellHead.resize(count);
        m_nRound = 0;
    }
    if (++m_nRound == 0) {
        std::fill(m_vCellRound.begin(), m_vCellRound.end(), 0);
        m_nRound = 1;
    }
    m_vNodes.clear();
    m_vWide.clear();
}

// The cell along one axis of a field that is `cells` cells long; beyond the field, its edge cell.
int cHitGrid::CellOf(double v, int cells) const
{
    if (!(v >= 0)) return 0;
    if (v >= (double)cells * (1 << m_nShift)) return cells - 1;
    return (int)v >> m_nShift;
}

// A rectangle whose right edge lies left of its left edge still meets the rectangles spanning
// both, so a cell range always runs from the smaller edge to the larger.
cHitGrid::cCellRange cHitGrid::CellsOf(const cRectD& rc) const
{
    int left = CellOf(rc.dLeft, m_nColumns), right = CellOf(rc.dRight, m_nColumns);
    int top = CellOf(rc.dTop, m_nRows), bottom = CellOf(rc.dBottom, m_nRows);
    return { std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom) };
}

void cHitGrid::Add(const cRectD& rc, int n)
{
    if ((size_t)n >= m_vSeen.size()) m_vSeen.resize((size_t)n + 1, 0);
    cCellRange cells = CellsOf(rc);
    if ((cells.nRight - cells.nLeft + 1) * (cells.nBottom - cells.nTop + 1) > MAX_CELLS_PER_RECT) {
        m_vWide.push_back(n);
        return;
    }
    for (int row = cells.nTop; row <= cells.nBottom; ++row)
        for (int column = cells.nLeft; column <= cells.nRight; ++column) {
            size_t cell = (size_t)row * m_nColumns + column;
            if (m_vCellRound[cell] != m_nRound) {
                m_vCellRound[cell] = m_nRound;
                m_vCellHead[cell] = -1;
            }
            m_vNodes.push_back({ n, m_vCellHead[cell] });
            m_vCellHead[cell] = (int32_t)m_vNodes.size() - 1;
        }
}

void cHitGrid::Query(const cRectD& rc, std::vector<int>& out)
{
    out.clear();
    if (++m_nQuery == 0) {
        std::fill(m_vSeen.begin(), m_vSeen.end(), 0);
        m_nQuery = 1;
    }
    auto take = [&](int n) {
        if (m_vSeen[n] == m_nQuery) return;
        m_vSeen[n] = m_nQuery;
        out.push_back(n);
    };
    cCellRange cells = CellsOf(rc);
    for (int row = cells.nTop; row <= cells.nBottom; ++row)
        for (int column = cells.nLeft; column <= cells.nRight; ++column) {
            size_t cell = (size_t)row * m_nColumns + column;
            if (m_vCellRound[cell] != m_nRound) continue;
            for (int32_t node = m_vCellHead[cell]; node >= 0; node = m_vNodes[node].nNext) take(m_vNodes[node].n);
        }
    for (int n : m_vWide) take(n);
    std::sort(out.begin(), out.end());
}
