// The game object's set-up, size factor, clamps and moves against the scroll axes, gravity,
// friction, and its tests against the screen, the field, the vanish areas and the block grid.
#include "game/play/GameObject.h"
#include "game/play/StagePlay.h"

// Keeps one object's position, box and derived edges consistent while its size, speed and place
// change. An Advance call caps the velocity, adds it to the position and clamps. The clamp then
// refreshes the far edge, the hit rectangles and the covered cells through AfterClampX or
// AfterClampY. The screen, field, vanish and block tests read those derived values, so a position
// written directly needs a clamp before they are asked. Setup fills in identity, sizes and flight
// mode but leaves the position alone. Limits, gravity and scroll ranges come from the current
// stage.
void cGameObject::Setup(int id, int controlKind, int playerNumber, int faction, int graphicIndex,
                        const cVector<cAnime>* lpAnimes, int animation, int boxOffsetX, int boxOffsetY, int boxWidth,
                        int boxHeight, int spriteWidth, int spriteHeight, int facing, int flightMode, int cloneValue)
{
    m_nId = id;
    m_nControl = controlKind;
    m_nPlayerNo = playerNumber;
    m_nSide = faction;
    m_nGraphic = graphicIndex;
    // Current and base sizes start equal, which is size factor 1; SetScale later multiplies the
    // base values and leaves them untouched.
    m_nBoxOffX = m_nBaseBoxOffX = boxOffsetX;
    m_nBoxOffY = m_nBaseBoxOffY = boxOffsetY;
    m_nBoxW = m_nBaseBoxW = boxWidth;
    m_nBoxH = m_nBaseBoxH = boxHeight;
    m_nSpriteW = m_nBaseSpriteW = spriteWidth;
    m_nSpriteH = m_nBaseSpriteH = spriteHeight;
    m_nFacing = facing;
    m_nClone = (int16_t)cloneValue;
    m_nLife = LIFE_UNLIMITED;
    if (lpAnimes) {
        m_Anime.SetAnimes(*lpAnimes);
        m_Anime.Change(animation, 1);
    }
    m_dVX = m_dVY = m_dInertiaX = m_dInertiaY = 0;
    m_bActive = m_bOnScreen = 0;
    m_bAppearLatch = 0;
    SetFlightMode(flightMode);
}

// Turns the data's mode into a gravity flag and a FlightMode. The two numberings differ: data mode
// 1 gives FLIGHT_THROUGH, which is 0.
void cGameObject::SetFlightMode(int mode)
{
    static const struct { int32_t bNoGravity; uint8_t nFlight; } s_Modes[] = {
        { 0, FLIGHT_HIT },          // OFF: walks and hits blocks
        { 1, FLIGHT_THROUGH },      // ON (ブロックをすり抜ける)
        { 1, FLIGHT_HIT },          // ON (ブロックに当たる)
        { 1, FLIGHT_DIE },          // ON (ブロックに当たると即死)
    };
    // An unknown mode leaves the previous gravity flag and flight mode in force.
    if (mode < 0 || mode > 3) return;
    m_bNoGravity = s_Modes[mode].bNoGravity;
    m_nFlightMode = s_Modes[mode].nFlight;
}

// Sizes are computed from the base values, so repeated changes do not build up. oldFactor must be
// the factor now in force, since the shift of the position depends on it.
void cGameObject::SetScale(int newFactor, int oldFactor)
{
    if (newFactor == oldFactor) return;
    m_nBoxW = newFactor * m_nBaseBoxW;
    m_nBoxH = newFactor * m_nBaseBoxH;
    m_nBoxOffX = newFactor * m_nBaseBoxOffX;
    m_nBoxOffY = newFactor * m_nBaseBoxOffY;
    m_nSpriteW = newFactor * m_nBaseSpriteW;
    m_nSpriteH = newFactor * m_nBaseSpriteH;
    // Half of the growth goes to the left. With a base width of 32, going from 1 to 2 widens the
    // box to 64 and moves x by -16, so the centre stays.
    m_dX -= (newFactor - oldFactor) * (m_nBaseBoxW / 2);
    // Needs the new box width. It keeps the grown box in the field and refreshes the right edge
    // and cells.
    ClampX(2);
    AdjustYForScale(newFactor, oldFactor);
    ScaleHitRects(newFactor);
}

void cGameObject::AfterClampX()
{
    // The edge is inclusive: x 32 with width 32 ends at 63, so the box covers cell 1 alone and not
    // cell 2 as well.
    m_dRight = m_dX + m_nBoxW - 1;
    UpdateHitRectsX();
    m_nCellLeft = (int)m_dX >> CELL_SHIFT;
    m_nCellRight = (int)m_dRight >> CELL_SHIFT;
}

void cGameObject::AfterClampY()
{
    m_dBottom = m_dY + m_nBoxH - 1;
    UpdateHitRectsY();
    m_nCellTop = (int)m_dY >> CELL_SHIFT;
    m_nCellBottom = (int)m_dBottom >> CELL_SHIFT;
}

namespace {
// One axis of the clamps: pos and the box size w against the axis; farAdd is added to the codes
// of the far side (3 for the vertical results).
int ClampAxis(double& pos, int w, const cScroll& axis, int mode, int farAdd)
{
    // Modes 0 and 1 still return this after pushing the box back; only mode 2 reports a
    // correction.
    int result = CLAMP_INSIDE;
    // Upper limits are exclusive. With a field of 640 and a width of 32, x 620 ends at 651 and is
    // set to 608, ending at 639.
    double end = pos + w - 1;
    switch (mode) {
    case 0:
        if (pos < axis.m_nLower) pos = axis.m_nLower;
        else if (end >= axis.m_nUpper) pos = axis.m_nUpper - w;
        break;
    case 1:
        if (pos < axis.m_nBase) pos = axis.m_nBase;
        else if (end >= axis.m_nStageEnd) pos = axis.m_nStageEnd - w;
        else if (pos < axis.m_nLower) result = CLAMP_BEYOND_VIEW;
        else if (end >= axis.m_nUpper) result = CLAMP_BEYOND_VIEW + farAdd;
        break;
    // Only the field's edge stops the box here. The tests run from the outermost limit inward, so
    // the result names the farthest one passed.
    case 2: {
        int field = axis.FieldSize();
        if (pos < 0) {
            pos = 0;
            result = CLAMP_FIELD_EDGE;
        } else if (end >= field) {
            pos = field - w;
            result = CLAMP_FIELD_EDGE + farAdd;
        } else if (pos < axis.m_nBase) {
            result = CLAMP_BEYOND_STAGE;
        } else if (end >= axis.m_nStageEnd) {
            result = CLAMP_BEYOND_STAGE + farAdd;
        } else if (pos < axis.m_nLower) {
            result = CLAMP_BEYOND_VIEW;
        } else if (end >= axis.m_nUpper) {
            result = CLAMP_BEYOND_VIEW + farAdd;
        }
        break;
    }
    default:
        break;
    }
    return result;
}

double LimitSpeed(double v, double limit)
{
    if (v > limit) return limit;
    if (v < -limit) return -limit;
    return v;
}
} // namespace

int cGameObject::ClampX(int mode)
{
    // With 0 added, left and right give the same codes; ClampY adds 3, so bottom results differ
    // from top ones, as 1 becomes 4.
    int result = ClampAxis(m_dX, m_nBoxW, CurrentStage().m_ScrollX, mode, 0);
    AfterClampX();
    return result;
}

int cGameObject::ClampY(int mode)
{
    int result = ClampAxis(m_dY, m_nBoxH, CurrentStage().m_ScrollY, mode, 3);
    AfterClampY();
    return result;
}

int cGameObject::AdvanceX(int mode)
{
    // The capped value is stored back, so speed above the limit is lost for later sub-steps too.
    // The clamp does not change the velocity.
    m_dVX = LimitSpeed(m_dVX, CurrentStage().SpeedLimit());
    m_dX += m_dVX;
    return ClampX(mode);
}

int cGameObject::AdvanceY(int mode)
{
    m_dVY = LimitSpeed(m_dVY, CurrentStage().SpeedLimit());
    m_dY += m_dVY;
    return ClampY(mode);
}

void cGameObject::ApplyGravity()
{
    if (!m_bNoGravity) m_dVY += CurrentStage().Gravity();
}

// Wears v down toward zero from either side and stops there, so friction cannot reverse a motion:
// 0.3 with friction 0.5 becomes 0.
void cGameObject::ApplyFriction(double& v, int bEnabled) const
{
    if (!bEnabled) return;
    if (v > 0) {
        v -= m_dFriction;
        if (v < 0) v = 0;
    } else if (v < 0) {
        v += m_dFriction;
        if (v > 0) v = 0;
    }
}

void cGameObject::UpdateScreenRect()
{
    const cStagePlay& stage = CurrentStage();
    // The camera position is truncated before the subtraction and the difference afterwards. With
    // x 100.75, offset 4 and camera 50.5, the result is 96.75 - 50, cut to 46.
    m_nScrLeft = (int)((m_dX - m_nBoxOffX) - (int)stage.m_ScrollX.m_dPos);
    m_nScrTop = (int)((m_dY - m_nBoxOffY) - (int)stage.m_ScrollY.m_dPos);
    m_nScrRight = m_nScrLeft + m_nSpriteW - 1;
    m_nScrBottom = m_nScrTop + m_nSpriteH - 1;
}

bool cGameObject::IsOnScreen() const
{
    return IsOnScreenAxes(0, 0);
}

// Tests the collision box, not the sprite, against the untruncated camera position. An ignored
// axis counts as on screen.
bool cGameObject::IsOnScreenAxes(int bIgnoreX, int bIgnoreY) const
{
    const cStagePlay& stage = CurrentStage();
    if (!bIgnoreX) {
        double sx = stage.m_ScrollX.m_dPos;
        if (!(m_dRight >= sx && sx + SCREEN_WIDTH > m_dX)) return false;
    }
    if (bIgnoreY) return true;
    double sy = stage.m_ScrollY.m_dPos;
    return m_dBottom >= sy && sy + SCREEN_HEIGHT > m_dY;
}

bool cGameObject::IsInside(int bWholeField) const
{
    const cScroll& ax = CurrentStage().m_ScrollX;
    const cScroll& ay = CurrentStage().m_ScrollY;
    if (bWholeField)
        return 0 <= m_dX && m_dRight < ax.FieldSize() && 0 <= m_dY && m_dBottom < ay.FieldSize();
    return ax.m_nBase <= m_dX && m_dRight < ax.m_nStageEnd && ay.m_nBase <= m_dY && m_dBottom < ay.m_nStageEnd;
}

bool cGameObject::IsBeyondVanishArea(const cEdVanishArea& area) const
{
    // Relies on the stored flag, not a fresh test, so the flag must be current.
    if (m_bOnScreen) return false;
    const cScroll& ax = CurrentStage().m_ScrollX;
    const cScroll& ay = CurrentStage().m_ScrollY;
    double sx = ax.m_dPos, sy = ay.m_dPos;
    // Margins count in cells outward from the screen's edge, and the whole box must have passed
    // the line.
    if (area.m_bRight && m_dX >= (int)(sx + CELL_SIZE * area.m_nRightMargin + SCREEN_WIDTH)) return true;
    if (area.m_bLeft && m_dRight <= (int)(sx - CELL_SIZE * area.m_nLeftMargin)) return true;
    if (area.m_bBottom && m_dY >= (int)(CELL_SIZE * area.m_nBottomMargin + sy + SCREEN_HEIGHT)) return true;
    if (area.m_bTop && m_dBottom <= (int)(sy - CELL_SIZE * area.m_nTopMargin)) return true;
    // Applies whatever sides the area enables. ClampX(2) leaves a stopped box at exactly x 0 or
    // right edge field - 1, so these comparisons include equality.
    return m_dX <= 0 || m_dRight >= ax.FieldSize() - 1 || m_dY <= 0 || m_dBottom >= ay.FieldSize() - 1;
}

bool cGameObject::TouchesSolidCell() const
{
    cStagePlay& stage = CurrentStage();
    // Only the corner cells are looked up, as the last clamps left them; cells between the corners
    // are not examined.
    const int cells[4][2] = { { m_nCellLeft, m_nCellTop }, { m_nCellLeft, m_nCellBottom },
                              { m_nCellRight, m_nCellTop }, { m_nCellRight, m_nCellBottom } };
    for (const auto& cell : cells)
        if (stage.CellAt(stage.CellIndex(cell[0], cell[1])).HitKind(m_nSide) != 0) return true;
    return false;
}
