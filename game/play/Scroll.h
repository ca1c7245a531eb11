// cScroll: one scroll axis of a running stage. Scroll coordinates put a margin of 10 cells (320
// pixels) before the stage's first cell; the field is the stage plus that margin on both sides.
// The view moves within [lower limit, upper limit - view size]; an axis may scroll by itself.
#pragma once
#include <cstdint>

const int FIELD_MARGIN_CELLS = 10;
const int CELL_SIZE          = 32;          // pixels of a map cell
const int CELL_SHIFT         = 5;
const int SCREEN_WIDTH       = 640;
const int SCREEN_HEIGHT      = 480;

class cScroll {
public:
    void Clamp();
    void Advance()                          { m_dPos += m_dSpeed; Clamp(); }
    // value: tenths of a pixel per frame; subSteps: sub-steps per frame.
    void SetSpeed(int bOn, int value, double subSteps);
    // Limits in stage cells; an unused limit is the stage's own edge.
    void SetRange(int low, int high, int bLowOn, int bHighOn);

    // The automatic scroll this sub-step: 0 while the view is held at a limit.
    double MovingSpeed() const              { return m_bAtLimit ? 0.0 : m_dSpeed; }
    bool   IsMoving() const                 { return m_dSpeed != 0.0 && !m_bAtLimit; }
    int    FieldSize() const                { return m_nCells * CELL_SIZE; }

    double   m_dPos       = 0;              // field coordinate of the view's left (top) edge
    uint32_t m_bAtLimit   = 0;              // the last clamp stopped the view at a limit
    int      m_nAxis      = 0;              // 0 horizontal, 1 vertical
    int      m_nView      = SCREEN_WIDTH;
    int      m_nLower     = 0;              // pixels
    int      m_nUpper     = 0;
    int      m_nBase      = FIELD_MARGIN_CELLS * CELL_SIZE;    // the stage's first cell
    int      m_nStageEnd  = 0;              // the stage's far edge
    int      m_nMargin    = FIELD_MARGIN_CELLS;
    int      m_nOuter     = SCREEN_WIDTH;   // objects beyond it are outside the stage
    int      m_nCells     = 0;              // stage cells + 20
    int      m_nPitch     = 0;              // horizontal axis: row pitch of the map grid
    int      m_nShift     = 0;              // and its log2
    double   m_dSpeed     = 0;              // automatic scroll, pixels per sub-step
    uint32_t m_bAuto      = 0;

    // Lays the axis out for a stage of the given cells: the scroll coordinates, the grid pitch
    // (horizontal axis), the automatic scroll and the limits.
    void Layout(int axis, int cells, int extraRange, int bAuto, int autoSpeed, double subSteps, int low, int high,
                int bLowOn, int bHighOn);
};
