// The scroll axis: its clamp to the limits, automatic scrolling and its layout for a stage.
#include "game/play/Scroll.h"

// Standing exactly on the lower limit does not count as being held, so an automatic scroll can
// start there; reaching the upper limit does.
void cScroll::Clamp()
{
    if (m_dPos < m_nLower) {
        m_dPos = m_nLower;
        m_bAtLimit = 1;
        return;
    }
    if (m_dPos + m_nView < m_nUpper) {
        m_bAtLimit = 0;
        return;
    }
    m_dPos = m_nUpper - m_nView;
    // When the range is smaller than the view, the lower limit wins.
    if (m_dPos < m_nLower) m_dPos = m_nLower;
    m_bAtLimit = 1;
}

void cScroll::SetSpeed(int bOn, int value, double subSteps)
{
    if (bOn) {
        m_bAuto = 1;
        // A value of 15 with 4 sub-steps gives 0.375 pixels per sub-step.
        m_dSpeed = value * 0.1 / subSteps;
    } else {
        m_bAuto = 0;
        m_dSpeed = 0;
    }
}

void cScroll::SetRange(int low, int high, int bLowOn, int bHighOn)
{
    m_nLower = bLowOn ? m_nBase + low * CELL_SIZE : m_nBase;
    if (bHighOn) {
        // The high cell itself is included: cell 19 gives 320 + 608 + 32 = 960.
        m_nUpper = m_nBase + high * CELL_SIZE + CELL_SIZE;
        if (m_nUpper < m_nLower) m_nUpper = m_nLower;
    } else {
        m_nUpper = m_nStageEnd;
    }
}

void cScroll::Layout(int axis, int cells, int extraRange, int bAuto, int autoSpeed, double subSteps, int low,
                     int high, int bLowOn, int bHighOn)
{
    m_nAxis = axis;
    m_nView = axis == 0 ? SCREEN_WIDTH : SCREEN_HEIGHT;
    m_nMargin = FIELD_MARGIN_CELLS;
    m_nCells = cells + 2 * FIELD_MARGIN_CELLS;
    m_nOuter = SCREEN_WIDTH + extraRange;
    m_nBase = FIELD_MARGIN_CELLS * CELL_SIZE;
    m_nStageEnd = (cells + FIELD_MARGIN_CELLS) * CELL_SIZE;
    if (m_nStageEnd < 0) m_nStageEnd = 0;
    if (axis == 0) {
        // The grid's rows are a power of two wide: the bits of width + 19 give the shift.
        int shift = 0;
        // For 20 cells n starts at 39, which has 6 bits, so the pitch is 64.
        for (unsigned n = (unsigned)(cells + 2 * FIELD_MARGIN_CELLS - 1); n; n >>= 1) ++shift;
        m_nShift = shift;
        m_nPitch = 1 << shift;
    } else {
        m_nShift = 0;
        m_nPitch = m_nCells;
    }
    SetSpeed(bAuto, autoSpeed, subSteps);
    // Comes last because it reads m_nBase and m_nStageEnd.
    SetRange(low, high, bLowOn, bHighOn);
}
