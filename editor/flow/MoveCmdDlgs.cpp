// The wait and movement command dialogs.
#include "editor/flow/MoveCmdDlgs.h"
#include "editor/controls/NameList.h"
#include "editor/flow/CommandDlgIds.h"
#include "editor/flow/CommandDlgMakers.h"
#include "editor/controls/BoundCtrls.h"
#include "model/FlowChoices.h"
#include "model/ProjectGlobals.h"

namespace {

// Builds the dialogs for the wait and movement commands by binding controls to the command copy in
// m_cCmd and, for movements, to the record that Move() gives. A constructor first fills in the
// starting values of a new command, then calls the Bind blocks its dialog needs. BindSpeedBlock,
// BindInertia and BindOtherAnime also set a flag, and cMoveCmdDlg::OnDataChange reads these flags
// to decide which controls to grey out or show. The line and circle dialogs add their own rules
// after that base step. On OK, CheckBeforeOk can refuse a movement given by speed and distance.
enum SetType { SET_TIME_SPEED, SET_TIME_DISTANCE, SET_SPEED_DISTANCE };
enum LineDirType { LINE_BY_DIRECTION, LINE_BY_TARGET };
enum LineTargetType { TARGET_FROM_PLACE, TARGET_RELATIVE, TARGET_ABSOLUTE, TARGET_SCREEN };
const int DIRECTION_INPUT = 12;             // 入力方向

// Gives the limits passed to Bind the same type as the int16_t fields. The cast doesn't check for
// overflow, so a limit must fit in 16 bits; the widest here is 7200.
int16_t S16(int n) { return (int16_t)n; }

} // namespace

// Works on the main values alone; the clone speed and clone distance don't enter the ratio.
double MoveRatio(int16_t nDistance, int16_t nSpeed, int nUnit)
{
    // The early return avoids a division by zero, and the 0.0 it gives fails IsMoveRatioValid, so
    // a speed of 0 can't pass as a speed and distance movement.
    if (nSpeed == 0) return 0.0;
    // The cast comes before the division, so fractions survive. Distance 3 in half blocks at speed
    // 20 gives 3 * 16 / 20 = 2.4; the same 3 in dots gives 0.15.
    return nUnit == 1 ? (double)nDistance / nSpeed : (double)nDistance * 16 / nSpeed;
}

// Both signs pass, since a negative speed makes the ratio negative. One dot at speed 200 gives
// 0.005 and fails; 10 dots at speed 100 give 0.1 and just pass.
bool IsMoveRatioValid(double ratio)
{
    return ratio <= -0.1 || ratio >= 0.1;
}

cWaitCmdDlg::cWaitCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    // Only a new command gets this value; an existing one keeps its stored time.
    if (IsNew()) m_cCmd.m_nTime = 1;
    BindTiming();
}

cDisableMoveCmdDlg::cDisableMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                       cWindowList* lpWindows)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    if (IsNew()) m_cCmd.m_nTime = 1;
    BindTiming();
}

// Blocks --------------------------------------------------------------------------------------

cMoveCmdDlg::cMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context, cWindowList* lpWindows,
                         bool bTiming)
    : cCommandDlg(wTemplate, lpParent, context, lpWindows)
{
    // Leaving here also skips the starting time, so a dialog without the timing block doesn't
    // touch m_nTime of a new command.
    if (!bTiming) return;
    if (IsNew()) m_cCmd.m_nTime = 1;
    BindTiming();
}

void cMoveCmdDlg::BindSpeedBlock()
{
    cEdMove& move = Move();
    // Makes OnDataChange and CheckBeforeOk treat the controls below as present. A dialog that
    // binds its own variant of them, like the circle's, must leave this flag false.
    m_bSpeedBlock = true;
    Bind(m_vCombo8, IDC_MOVE_SET_TYPE, &move.m_nSetType, &TimeSettingNames, 0);
    Bind(m_vEdit16, IDC_MOVE_SPEED, &move.m_nSpeed, S16(-200), S16(200), IDC_MOVE_SPEED_SPIN);
    Bind(m_vEdit16, IDC_MOVE_SPEED_CLONE, &move.m_nSpeedClone, S16(-200), S16(200), IDC_MOVE_SPEED_CLONE_SPIN);
    // The distance starts at 1, so the sign of the ratio comes from the speed, while the clone
    // value may lower the distance as well as raise it.
    Bind(m_vEdit16, IDC_MOVE_DIST, &move.m_nDistance, S16(1), S16(64), IDC_MOVE_DIST_SPIN);
    Bind(m_vEdit16, IDC_MOVE_DIST_CLONE, &move.m_nDistanceClone, S16(-40), S16(40), IDC_MOVE_DIST_CLONE_SPIN);
    Bind(m_vCombo8, IDC_MOVE_DIST_UNIT, &move.m_nDistUnit, &DistanceUnitNames, 0);
    Bind(m_vStatic, IDC_MOVE_RATIO);
    Bind(m_vStatic, IDC_MOVE_RATIO_NOTE);
}

void cMoveCmdDlg::BindInertia()
{
    cEdMove& move = Move();
    m_bInertia = true;
    // A new command starts at the top of the range bound below, 200.
    if (IsNew()) move.m_nMaxSpeed = 200;
    Bind(m_vCheck8, IDC_MOVE_INERTIA, &move.m_bInertia);
    Bind(m_vEdit16, IDC_MOVE_MAX_SPEED, &move.m_nMaxSpeed, S16(0), S16(200), IDC_MOVE_MAX_SPEED_SPIN);
    Bind(m_vEditF, IDC_MOVE_TURN_RATE, &move.m_dTurnRate, 0.0, 9.9, IDC_MOVE_TURN_RATE_SPIN, 0.1);
}

void cMoveCmdDlg::BindOtherAnime()
{
    m_bOtherAnime = true;
    // The combo box receives the address of this list, so the list is a member and not a local
    // that would be gone after the call.
    MakeDbNameList(m_vAnimeNames, g_Database.m_vAnime, "なし", 0, 2, 0);
    Bind(m_vCheck8, IDC_MOVE_NO_ANIME, &Move().m_bNoMoveAnime);
    // The animation number sits in the command itself, not in the movement record like the check
    // box above it.
    Bind(m_vCombo16, IDC_CMD_ANIME, &m_cCmd.m_nAnime, &m_vAnimeNames, 0);
}

// Binds the rows without any enabling rule. The base OnDataChange leaves them alone, so they stay
// usable in the rush and homing dialogs; the line dialog switches them itself.
void cMoveCmdDlg::BindTargetRows()
{
    cEdMove& move = Move();
    Bind(m_vEdit16, IDC_MOVE_TARGET_X, &move.m_nTargetX, S16(-640), S16(640), IDC_MOVE_TARGET_X_SPIN);
    Bind(m_vEdit16, IDC_MOVE_TARGET_XDOT, &move.m_nTargetXDot, S16(-640), S16(640), IDC_MOVE_TARGET_XDOT_SPIN);
    Bind(m_vCheck8, IDC_MOVE_FLIP_X, &move.m_bFlipX);
    Bind(m_vEdit16, IDC_MOVE_TARGET_Y, &move.m_nTargetY, S16(-640), S16(640), IDC_MOVE_TARGET_Y_SPIN);
    Bind(m_vEdit16, IDC_MOVE_TARGET_YDOT, &move.m_nTargetYDot, S16(-640), S16(640), IDC_MOVE_TARGET_YDOT_SPIN);
    Bind(m_vCheck8, IDC_MOVE_FLIP_Y, &move.m_bFlipY);
}

// The circle dialog doesn't call this, because it binds the same two angle fields to its own start
// controls.
void cMoveCmdDlg::BindAngle()
{
    cEdMove& move = Move();
    Bind(m_vEdit16, IDC_MOVE_ANGLE, &move.m_nAngle, S16(-7200), S16(7200), IDC_MOVE_ANGLE_SPIN);
    Bind(m_vEdit16, IDC_MOVE_ANGLE_CLONE, &move.m_nAngleClone, S16(-7200), S16(7200), IDC_MOVE_ANGLE_CLONE_SPIN);
    Bind(m_vCheck8, IDC_MOVE_MIRROR_ANGLE, &move.m_bMirrorAngle);
}

void cMoveCmdDlg::BindAxisBoxes(WORD wNoMoveXId)
{
    cEdMove& move = Move();
    Bind(m_vCheck8, wNoMoveXId, &move.m_bNoMoveX);
    Bind(m_vCheck8, IDC_MOVE_NO_MOVE_Y, &move.m_bNoMoveY);
    Bind(m_vCheck8, IDC_MOVE_KEEP_DIR, &move.m_bKeepDir);
}

// The controls hold what the copy holds: every change is stored into it before this runs.
void cMoveCmdDlg::OnDataChange()
{
    const cEdMove& move = Move();
    // The flags keep this method away from controls that the dialog never bound.
    if (m_bSpeedBlock) {
        int type = move.m_nSetType;
        // Two of the three quantities are given and the third is greyed out: type 0 turns off the
        // distance, type 1 the speed, type 2 the time.
        bool speed = type != SET_TIME_DISTANCE, distance = type != SET_TIME_SPEED, time = type != SET_SPEED_DISTANCE;
        for (WORD id : { IDC_CMD_TIME, IDC_CMD_TIME_CLONE }) EnableBound(*this, id, time);
        for (WORD id : { IDC_MOVE_SPEED, IDC_MOVE_SPEED_CLONE }) EnableBound(*this, id, speed);
        for (WORD id : { IDC_MOVE_DIST, IDC_MOVE_DIST_CLONE, IDC_MOVE_DIST_UNIT }) EnableBound(*this, id, distance);
        bool ratio = type == SET_SPEED_DISTANCE;
        ShowCtrl(m_vStatic, IDC_MOVE_RATIO, ratio);
        ShowCtrl(m_vStatic, IDC_MOVE_RATIO_NOTE, ratio);
        // Recomputed on each change, so the figure on screen comes from the same MoveRatio call
        // that CheckBeforeOk uses on OK.
        if (ratio)
            CtrlSetTextF(FindCtrl(m_vStatic, IDC_MOVE_RATIO)->m_Ctrl, "距離(dot)÷速度　＝　%0.2lf (※分身は無視)",
                         MoveRatio(move.m_nDistance, move.m_nSpeed, move.m_nDistUnit));
    }
    if (m_bInertia) {
        EnableBound(*this, IDC_MOVE_MAX_SPEED, move.m_bInertia);
        EnableBound(*this, IDC_MOVE_TURN_RATE, move.m_bInertia);
    }
    // The animation list opens up when the movement's own animation is switched off.
    if (m_bOtherAnime) EnableBound(*this, IDC_CMD_ANIME, move.m_bNoMoveAnime);
}

bool cMoveCmdDlg::CheckBeforeOk()
{
    const cEdMove& move = Move();
    // The order matters: a dialog without the speed block passes before its set type is looked at.
    // The circle uses that field with other meanings, and the types that include a time need no
    // ratio.
    if (!m_bSpeedBlock || move.m_nSetType != SET_SPEED_DISTANCE ||
        IsMoveRatioValid(MoveRatio(move.m_nDistance, move.m_nSpeed, move.m_nDistUnit)))
        return true;
    ErrorBoxF("「距離÷速度」を0.10以上、または-0.10以下にして下さい！");
    return false;
}

// The dialogs ---------------------------------------------------------------------------------

cGroundTurnMoveCmdDlg::cGroundTurnMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                             cWindowList* lpWindows)
    : cMoveCmdDlg(wTemplate, lpParent, context, lpWindows)
{
    BindSpeedBlock();
    BindInertia();
    BindOtherAnime();
}

cRushMoveCmdDlg::cRushMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                 cWindowList* lpWindows)
    : cMoveCmdDlg(wTemplate, lpParent, context, lpWindows)
{
    BindSpeedBlock();
    BindInertia();
    BindOtherAnime();
    BindTargetRows();
    BindAngle();
    BindAxisBoxes(IDC_MOVE_NO_MOVE_X);
}

cHomingMoveCmdDlg::cHomingMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                     cWindowList* lpWindows)
    : cMoveCmdDlg(wTemplate, lpParent, context, lpWindows)
{
    cEdMove& move = Move();
    // m_nExtra has a different use in each dialog: the error here, from 0 to 10, and the radius in
    // the circle dialog, from 0 to 20. A new homing command starts with no error.
    if (IsNew()) move.m_nExtra = 0;
    BindSpeedBlock();
    BindInertia();
    BindOtherAnime();
    Bind(m_vEdit16, IDC_HOMING_ERROR, &move.m_nExtra, S16(0), S16(10), IDC_HOMING_ERROR_SPIN);
    Bind(m_vEdit16, IDC_HOMING_ERROR_CLONE, &move.m_nExtraClone, S16(0), S16(10), IDC_HOMING_ERROR_CLONE_SPIN);
    BindTargetRows();
    Bind(m_vCheck8, IDC_MOVE_NO_SHAKE, &move.m_bNoShake);
    BindAxisBoxes(IDC_MOVE_NO_MOVE_X);
}

cAvoidOffscreenMoveCmdDlg::cAvoidOffscreenMoveCmdDlg(WORD wTemplate, cWindow* lpParent,
                                                     const cCommandEditCtx& context, cWindowList* lpWindows)
    : cMoveCmdDlg(wTemplate, lpParent, context, lpWindows)
{
    BindSpeedBlock();
    BindInertia();
    BindOtherAnime();
    Bind(m_vCombo8, IDC_MOVE_DIRECTION, &Move().m_nDirection, &DirectionNames, 0);
    // Bound by itself, because BindAxisBoxes would also bind the two axis boxes, which this dialog
    // doesn't use.
    Bind(m_vCheck8, IDC_MOVE_KEEP_DIR, &Move().m_bKeepDir);
}

cLineMoveCmdDlg::cLineMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                 cWindowList* lpWindows)
    : cMoveCmdDlg(wTemplate, lpParent, context, lpWindows)
{
    cEdMove& move = Move();
    BindSpeedBlock();
    BindInertia();
    BindOtherAnime();
    Bind(m_vCombo8, IDC_LINE_DIR_TYPE, &move.m_nDirType, &StraightSettingNames, 0);
    Bind(m_vCombo8, IDC_MOVE_DIRECTION, &move.m_nDirection, &DirectionNames, 0);
    Bind(m_vCheck8, IDC_LINE_REVERSE, &move.m_bReverseOnTurn);
    Bind(m_vCombo8, IDC_LINE_TARGET_TYPE, &move.m_nTargetType, &TargetTypeNames, 0);
    Bind(m_vCheck8, IDC_LINE_USE_X, &move.m_bTargetX);
    Bind(m_vCheck8, IDC_LINE_USE_Y, &move.m_bTargetY);
    BindTargetRows();
    Bind(m_vCheck8, IDC_LINE_UNTIL_TARGET, &move.m_bUntilTarget);
    Bind(m_vCheck8, IDC_MOVE_NO_SHAKE, &move.m_bNoShake);
    BindAngle();
    // The horizontal box has another control id in this dialog, which is why BindAxisBoxes takes
    // it as a parameter.
    BindAxisBoxes(IDC_LINE_NO_MOVE_X);
}

// Runs the base rules first, then switches between the two ways of giving the line: by direction
// or by target. The controls of the way not chosen are greyed out.
void cLineMoveCmdDlg::OnDataChange()
{
    cMoveCmdDlg::OnDataChange();
    const cEdMove& move = Move();
    bool byTarget = move.m_nDirType == LINE_BY_TARGET;
    EnableBound(*this, IDC_MOVE_DIRECTION, !byTarget);
    EnableBound(*this, IDC_LINE_REVERSE, !byTarget);
    for (WORD id : { IDC_LINE_TARGET_TYPE, IDC_LINE_USE_X, IDC_LINE_USE_Y, IDC_LINE_UNTIL_TARGET, IDC_MOVE_NO_SHAKE })
        EnableBound(*this, id, byTarget);
    // By direction, both target rows are greyed out whatever their boxes hold. The return is
    // needed, because the code below would turn them on again from m_bTargetX and m_bTargetY.
    if (!byTarget) {
        for (WORD id : { IDC_MOVE_TARGET_X, IDC_MOVE_TARGET_XDOT, IDC_MOVE_FLIP_X, IDC_MOVE_TARGET_Y,
                         IDC_MOVE_TARGET_YDOT, IDC_MOVE_FLIP_Y })
            EnableBound(*this, id, 0);
        // The mirror box is shut for the input direction, number 12, and open for the other
        // directions.
        EnableBound(*this, IDC_MOVE_MIRROR_ANGLE, move.m_nDirection != DIRECTION_INPUT);
        return;
    }
    EnableBound(*this, IDC_MOVE_MIRROR_ANGLE, 1);
    // Absolute and screen coordinates have no side to mirror.
    bool flippable = move.m_nTargetType == TARGET_FROM_PLACE || move.m_nTargetType == TARGET_RELATIVE;
    // Must run before the loop over the rows: it opens both flip boxes by target type alone, and
    // the next loop then shuts the one whose axis is unused. In the other order an unused axis
    // would get its flip box back.
    for (WORD id : { IDC_MOVE_FLIP_X, IDC_MOVE_FLIP_Y }) {
        EnableBound(*this, id, flippable);
        if (!flippable) FindCtrl(m_vCheck8, id)->m_Ctrl.SetCheck(0);
    }
    // Ties the controls of one axis to the box that says whether the axis is used.
    struct Row { uint8_t bUsed; WORD wBlocks, wDots, wFlip; };
    for (const Row& row : { Row{ move.m_bTargetX, IDC_MOVE_TARGET_X, IDC_MOVE_TARGET_XDOT, IDC_MOVE_FLIP_X },
                            Row{ move.m_bTargetY, IDC_MOVE_TARGET_Y, IDC_MOVE_TARGET_YDOT, IDC_MOVE_FLIP_Y } }) {
        EnableBound(*this, row.wBlocks, row.bUsed);
        EnableBound(*this, row.wDots, row.bUsed);
        // This can only shut the flip box, never open it. With a relative target, X used and Y
        // unused, flip X stays open and flip Y is shut; with an absolute target both are already
        // shut.
        if (!row.bUsed) EnableBound(*this, row.wFlip, 0);
    }
}

cCircleMoveCmdDlg::cCircleMoveCmdDlg(WORD wTemplate, cWindow* lpParent, const cCommandEditCtx& context,
                                     cWindowList* lpWindows)
    : cMoveCmdDlg(wTemplate, lpParent, context, lpWindows)
{
    cEdMove& move = Move();
    // A new circle is given by speed (set type 1) and goes from 0 to 360 with radius 6.
    if (IsNew()) {
        move.m_nSetType = 1;
        move.m_nSpeed = 20;
        move.m_nAngle = 0;
        move.m_nDistance = 360;
        move.m_nExtra = 6;
    }
    // Set type here means 0 for time and otherwise speed, not the three pairs of the speed block.
    // That's why the controls are bound one by one and BindSpeedBlock isn't called.
    Bind(m_vCombo8, IDC_MOVE_SET_TYPE, &move.m_nSetType, &CircleTimeSettingNames, 0);
    Bind(m_vEdit16, IDC_MOVE_SPEED, &move.m_nSpeed, S16(-180), S16(180), IDC_MOVE_SPEED_SPIN);
    Bind(m_vEdit16, IDC_MOVE_SPEED_CLONE, &move.m_nSpeedClone, S16(-180), S16(180), IDC_MOVE_SPEED_CLONE_SPIN);
    Bind(m_vEdit16, IDC_CIRCLE_START, &move.m_nAngle, S16(-7200), S16(7200), IDC_CIRCLE_START_SPIN);
    Bind(m_vEdit16, IDC_CIRCLE_START_CLONE, &move.m_nAngleClone, S16(-7200), S16(7200), IDC_CIRCLE_START_CLONE_SPIN);
    // The circle keeps its end in m_nDistance, the field that holds a length in the other
    // movements. Its range is therefore -7200 to 7200 and not 1 to 64.
    Bind(m_vEdit16, IDC_CIRCLE_END, &move.m_nDistance, S16(-7200), S16(7200), IDC_CIRCLE_END_SPIN);
    Bind(m_vEdit16, IDC_CIRCLE_END_CLONE, &move.m_nDistanceClone, S16(-7200), S16(7200), IDC_CIRCLE_END_CLONE_SPIN);
    Bind(m_vEdit16, IDC_CIRCLE_RADIUS, &move.m_nExtra, S16(0), S16(20), IDC_CIRCLE_RADIUS_SPIN);
    Bind(m_vEdit16, IDC_CIRCLE_RADIUS_CLONE, &move.m_nExtraClone, S16(-20), S16(20), IDC_CIRCLE_RADIUS_CLONE_SPIN);
    Bind(m_vCombo8, IDC_CIRCLE_ROTATION, &move.m_nDirection, &RotationNames, 0);
    Bind(m_vCheck8, IDC_MOVE_FLIP_X, &move.m_bFlipX);
    Bind(m_vCheck8, IDC_MOVE_FLIP_Y, &move.m_bFlipY);
    BindAxisBoxes(IDC_MOVE_NO_MOVE_X);
    BindOtherAnime();
}

void cCircleMoveCmdDlg::OnDataChange()
{
    // With neither the speed block nor inertia bound, the base step only sets the animation list
    // here.
    cMoveCmdDlg::OnDataChange();
    // Time and speed exclude each other: type 0 opens the two time edits, another type the two
    // speed edits. Start, end and radius stay open in both cases.
    bool byTime = Move().m_nSetType == 0;
    for (WORD id : { IDC_CMD_TIME, IDC_CMD_TIME_CLONE }) EnableBound(*this, id, byTime);
    for (WORD id : { IDC_MOVE_SPEED, IDC_MOVE_SPEED_CLONE }) EnableBound(*this, id, !byTime);
}

// A maker's name is built from the kind, so Wait becomes MakeWaitCmdDlg. A kind defined here must
// not also stand in PENDING_KINDS, which would define the same function twice.
COMMAND_DLG_MAKER(Wait) { return NewCommandDlg<cWaitCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(LineMove) { return NewCommandDlg<cLineMoveCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(GroundTurnMove)
{
    return NewCommandDlg<cGroundTurnMoveCmdDlg>(wTemplate, lpParent, context, lpWindows);
}
COMMAND_DLG_MAKER(CircleMove) { return NewCommandDlg<cCircleMoveCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(RushMove) { return NewCommandDlg<cRushMoveCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(HomingMove) { return NewCommandDlg<cHomingMoveCmdDlg>(wTemplate, lpParent, context, lpWindows); }
COMMAND_DLG_MAKER(AvoidOffscreenMove)
{
    return NewCommandDlg<cAvoidOffscreenMoveCmdDlg>(wTemplate, lpParent, context, lpWindows);
}
COMMAND_DLG_MAKER(DisableMove)
{
    return NewCommandDlg<cDisableMoveCmdDlg>(wTemplate, lpParent, context, lpWindows);
}
