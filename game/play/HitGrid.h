// cHitGrid: buckets rectangles by the square cells of the field that they cover, so that the
// rectangles that may overlap a given one are looked for among its neighbours instead of among
// all of them. The hit passes number their objects in the order the rules visit them; a query
// gives the numbers of the rectangles that share a cell with the one asked about, each once and
// in ascending order, so testing those candidates visits the overlapping pairs in the very order
// a test of every pair would. Clearing costs nothing: a cell filled in an earlier round is empty
// by its stamp.
#pragma once
#include "game/play/GameObject.h"
#include <cstdint>
#include <vector>

class cHitGrid final {
public:
    // A cell of 64 pixels holds a couple of characters of the usual 32 pixels.
    static const int DEFAULT_CELL_SHIFT = 6;
    // A rectangle covering more cells than this is kept aside and is a candidate of every query.
    static const int MAX_CELLS_PER_RECT = 16;

    // Empties the grid over a field of the given size in pixels, in cells of 1 << nCellShift pixels
    // (larger when the field would need too many). Rectangles beyond the field fall into its edge
    // cells.
    void Clear(int nFieldW, int nFieldH, int nCellShift = DEFAULT_CELL_SHIFT);
    // Adds rectangle number n (0 or more).
    void Add(const cRectD& rc, int n);
    // The numbers of the rectangles sharing a cell with rc, ascending, each once (into out).
    void Query(const cRectD& rc, std::vector<int>& out);

private:
    struct cNode {
        int32_t n;
        int32_t nNext;                      // the cell's next node, -1 at its end
    };
    struct cCellRange {
        int nLeft, nTop, nRight, nBottom;   // cells, inclusive
    };
    cCellRange CellsOf(const cRectD& rc) const;
    int CellOf(double v, int cells) const;

    int                   m_nShift = DEFAULT_CELL_SHIFT;
    int                   m_nColumns = 1, m_nRows = 1;
    uint32_t              m_nRound = 0;     // the cells stamped with it are filled now
    uint32_t              m_nQuery = 0;     // the numbers stamped with it are already in a query's result
    std::vector<uint32_t> m_vCellRound;     // per cell
    std::vector<int32_t>  m_vCellHead;      // per cell: its first node
    std::vector<cNode>    m_vNodes;
    std::vector<int32_t>  m_vWide;          // rectangles kept aside
    std::vector<uint32_t> m_vSeen;          // per number
};
