// The movement commands (kinds 2 to 10): how a direction or a target becomes a velocity, how a
// command's velocity enters the character's motion, directly or through inertia, and when the
// character's facing changes; with their one-time set-ups when a character's flows are built.
#include "game/play/CommandKinds.h"
#include "game/play/Interpreter.h"
#include "model/ProjectGlobals.h"
#include <cmath>

namespace {
// Turns movement commands into velocity on the character. The set-ups come first and work out
// speed, time, angle, target offset and radius for the placed side, the clone and the sub-steps.
// The handlers then compute or reuse the velocity and facing request kept in the command, and
// ApplyMoveVelocity adds the velocity to the character, so that several commands act together. A
// facing request is 1 for left, 2 for right and 0 for no change, while the character's own facing
// is 0 for left and 1 for right.
const double DEG_TO_RAD = 0.017453292519943278;
const double R_SQRT2 = 0.70710678118654752;

// Direction codes after ResolveMoveDirection: left, right, up, down and the four diagonals.
enum { DIR_LEFT = 2, DIR_RIGHT = 3, DIR_UP = 6, DIR_DOWN = 7, DIR_LEFT_UP = 8, DIR_LEFT_DOWN = 9,
       DIR_RIGHT_UP = 10, DIR_RIGHT_DOWN = 11 };

// Converting a double outside the int range is undefined, so the value is held within two thousand
// million either way. The first test is negated so that NaN enters its branch too, where v != v
// turns it into 0.
int ClampToInt(double v)
{
    if (!(v > -2e9)) return v != v ? 0 : -2000000000;
    if (v > 2e9) return 2000000000;
    return (int)v;
}

void ReleaseScreenLock(cChara& chara)
{
    chara.m_bScreenLockX = chara.m_bScreenLockY = 0;
}

// The target offset of a move in pixels, mirrored for a character placed facing right.
void SetupTargetOffset(cCommand& command, const cEdMove& move, int bPlacedRight)
{
    command.m_nTargetX = move.m_nTargetXDot + move.m_nTargetX * CELL_SIZE;
    command.m_nTargetY = move.m_nTargetYDot + move.m_nTargetY * CELL_SIZE;
    if (bPlacedRight && move.m_bFlipX) command.m_nTargetX = -command.m_nTargetX;
    if (bPlacedRight && move.m_bFlipY) command.m_nTargetY = -command.m_nTargetY;
}

// The horizontal and vertical velocity toward a target, by the axes the move allows.
void ChaseTarget(cChara& chara, cCommand& command, double x, double y)
{
    const cMoveWords& move = command.m_Move;
    int relative = chara.m_bScrollSync;
    if (!move.bNoMoveX && !move.bNoMoveY) HomeTo(chara, command, x, y, relative, move.bNoShake);
    else if (move.bNoMoveX && !move.bNoMoveY) ApproachY(chara, command, y, relative, move.bNoShake);
    else ApproachX(chara, command, x, relative, move.bNoShake);
}

// The velocity half of an approach toward x.
void ApproachVelocityX(cChara& chara, cCommand& command, double toX, int bRelative)
{
    if (chara.ScreenCentreX() >= toX) {
        command.m_nFacingRequest = 1;
        command.m_dVX = -command.m_dSpeed;
    } else {
        command.m_nFacingRequest = 2;
        command.m_dVX = command.m_dSpeed;
    }
    if (g_System.m_bCompat212 && bRelative == 0 && chara.m_bScrollSync && CurrentStage().m_ScrollX.IsMoving())
        command.m_dVX += CurrentStage().m_ScrollX.MovingSpeed();
}

// Any kind but 0 counts, deadly blocks included. A conditional cell whose conditions do not hold,
// or one that lets the faction through, counts as empty.
bool IsSolidKind(cStagePlay& stage, int column, int row, int faction)
{
    return stage.CellAt(stage.CellIndex(column, row)).HitKind(faction) != 0;
}
} // namespace

// Turns the codes that depend on facing or input (0, 1, 4, 5 and 12) into fixed ones; others pass
// through. For a character facing right, 0 becomes 3 and 4 becomes 7.
int ResolveMoveDirection(const cChara& chara, int direction)
{
    bool right = chara.m_nFacing == 1;
    switch (direction) {
    case 0:  return right ? DIR_RIGHT : DIR_LEFT;       // 前
    case 1:  return right ? DIR_LEFT : DIR_RIGHT;       // 後
    case 4:  return right ? DIR_DOWN : DIR_UP;          // 前Y
    case 5:  return right ? DIR_UP : DIR_DOWN;          // 後Y
    case 12: {                                          // 入力方向
        // Indexed by key slot. Neutral gives 0, which matches no entry in DirectionVelocity and so
        // gives no movement; the last slot, any direction, is marked -1 and becomes forward below.
        static const int s_SlotCode[KEY_DIRECTION_SLOTS] = {
            0, DIR_LEFT, DIR_RIGHT, DIR_UP, DIR_DOWN, DIR_LEFT_UP, DIR_LEFT_DOWN, DIR_RIGHT_UP, DIR_RIGHT_DOWN, -1 };
        const cFlow* lpFlow = CurrentStage().m_lpCurFlow;
        int slot = lpFlow ? lpFlow->m_nInputAtStart : 0;
        int code = slot >= 0 && slot < KEY_DIRECTION_SLOTS ? s_SlotCode[slot] : 0;
        if (code < 0) code = right ? DIR_RIGHT : DIR_LEFT;   // directions together: forward
        // On the ground a diagonal input walks at full speed: without this a speed of 4 would be
        // cut to its horizontal share of 2.83.
        if (!chara.IsFlying()) {
            if (code == DIR_LEFT_UP || code == DIR_LEFT_DOWN) code = DIR_LEFT;
            if (code == DIR_RIGHT_UP || code == DIR_RIGHT_DOWN) code = DIR_RIGHT;
        }
        return code;
    }
    default: return direction;
    }
}

void DirectionVelocity(const cChara& chara, double& vx, double& vy, int& request, double speed, int direction)
{
    static const struct { int nCode; double dX, dY; int nRequest; } s_Dirs[] = {
        { DIR_LEFT, -1, 0, 1 },             { DIR_RIGHT, 1, 0, 2 },
        { DIR_UP, 0, -1, 0 },               { DIR_DOWN, 0, 1, 0 },
        { DIR_LEFT_UP, -R_SQRT2, -R_SQRT2, 1 }, { DIR_LEFT_DOWN, -R_SQRT2, R_SQRT2, 1 },
        { DIR_RIGHT_UP, R_SQRT2, -R_SQRT2, 2 }, { DIR_RIGHT_DOWN, R_SQRT2, R_SQRT2, 2 },
    };
    vx = vy = 0;
    int code = ResolveMoveDirection(chara, direction);
    for (const auto& dir : s_Dirs) {
        if (dir.nCode != code) continue;
        // The diagonal factors keep the total speed: 4 toward the upper right gives 2.83 and
        // -2.83. A character that does not fly keeps just the horizontal part.
        vx = speed * dir.dX;
        if (chara.IsFlying()) vy = speed * dir.dY;
        if (!chara.FacingFixed()) request = dir.nRequest;
        return;
    }
}

// Angles start at left and run clockwise on the screen: 0 left, 90 up, 180 right, 270 down.
// Direction right with angle 90 makes 270, straight down. The facing request comes from the
// direction alone, whatever the angle.
void DirectionAngleVelocity(const cChara& chara, double& vx, double& vy, int& request, double speed, int direction,
                            int angle)
{
    static const struct { int nCode; int nBase; int nRequest; } s_Bases[] = {
        { DIR_LEFT, 0, 1 },       { DIR_RIGHT, 180, 2 },      { DIR_UP, 90, 0 },         { DIR_DOWN, 270, 0 },
        { DIR_LEFT_UP, 45, 1 },   { DIR_LEFT_DOWN, 315, 1 },  { DIR_RIGHT_UP, 135, 2 },  { DIR_RIGHT_DOWN, 225, 2 },
    };
    int code = ResolveMoveDirection(chara, direction);
    int base = 0;
    for (const auto& entry : s_Bases) {
        if (entry.nCode != code) continue;
        base = entry.nBase;
        if (!chara.FacingFixed()) request = entry.nRequest;
        break;
    }
    double theta = (angle + base) * DEG_TO_RAD;
    vx = -std::cos(theta) * speed;
    vy = chara.IsFlying() ? -std::sin(theta) * speed : 0;
}

void TargetPointVelocity(const cChara& chara, double& vx, double& vy, int& request, double speed, int tx, int ty,
                         const cEdMove& move, int32_t& countdown)
{
    const cStagePlay& stage = CurrentStage();
    double cx = chara.ScreenCentreX() + stage.m_ScrollX.m_dPos;
    double cy = chara.ScreenCentreY() + stage.m_ScrollY.m_dPos;
    double dx = 0, dy = 0;
    switch (move.m_nTargetType) {
    case 0:                                 // 配置位置からの相対座標
        dx = chara.m_dInitX + tx - cx;
        dy = chara.m_dInitY + ty - cy;
        break;
    case 1:                                 // 相対座標
        dx = tx;
        dy = ty;
        break;
    case 2:                                 // 絶対座標
        dx = stage.m_ScrollX.m_nMargin * CELL_SIZE + tx + 16 - cx;
        dy = stage.m_ScrollY.m_nMargin * CELL_SIZE + ty + 16 - cy;
        break;
    default:                                // 画面座標
        dx = tx + stage.m_ScrollX.m_dPos + 16 - cx;
        dy = ty + stage.m_ScrollY.m_dPos + 16 - cy;
        break;
    }
    // An untargeted axis leaves the distance too, while one barred from moving loses just its
    // velocity. With dx 30, dy 40 and speed 5 the velocity is 3 and 4; barring Y keeps vx at 3 and
    // the distance at 50.
    if (!move.m_bTargetX) dx = 0;
    if (!move.m_bTargetY) dy = 0;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0) {
        vx = vy = 0;
    } else {
        vx = move.m_bNoMoveX ? 0 : speed * dx / d;
        vy = move.m_bNoMoveY ? 0 : speed * dy / d;
    }
    if (!chara.FacingFixed()) request = vx < -1e-8 ? 1 : vx > 1e-8 ? 2 : 0;
    if (move.m_bUntilTarget && speed != 0) {
        // Cut to a whole number: distance 52 at speed 5 gives 10. ClampToInt covers a speed so
        // small that the quotient leaves the int range.
        countdown = ClampToInt(std::fabs(d) / std::fabs(speed));
        if (move.m_bNoShake && countdown < 1) {
            // Within one step of the target: no overshoot back and forth.
            if (move.m_bTargetX && !move.m_bNoMoveX) {
                vx = 0;
                request = 0;
            }
            if (move.m_bTargetY && !move.m_bNoMoveY) vy = 0;
        }
    }
}

// bForce gets past a fixed facing but not past bKeepDir. The result is bNoMoveAnime when the
// animation is to be left alone, else what ChangeIfNew returns.
int ApplyMoveVelocity(cChara& chara, double vx, double vy, int request, cCommand& command, int bForce)
{
    const cMoveWords& move = command.m_Move;
    if (!move.bKeepDir && (!chara.FacingFixed() || bForce)) {
        if (request == 1) chara.m_nFacing = 0;
        else if (request == 2) chara.m_nFacing = 1;
    }
    if (move.bInertia) {
        // With inertia the velocity acts as an acceleration: at a TimeBase of 1, v = 6 adds 0.1 a
        // call, up to the command's top speed.
        double per = 1.0 / CurrentStage().TimeBase() / 60.0;
        auto push = [&](double& inertia, double v, int32_t& friction) {
            if ((inertia < 0 && v > 0) || (inertia > 0 && v < 0)) {
                // A push against the present inertia is scaled by the turn rate and leaves the
                // friction flag alone; a push along it, or a velocity of 0, clears the flag.
                inertia += v * per * move.dTurnRate;
            } else {
                friction = 0;
                inertia += v * per;
            }
            if (inertia > command.m_dMaxSpeed) inertia = command.m_dMaxSpeed;
            if (inertia < -command.m_dMaxSpeed) inertia = -command.m_dMaxSpeed;
        };
        push(chara.m_dInertiaX, vx, chara.m_bFrictionX);
        push(chara.m_dInertiaY, vy, chara.m_bFrictionY);
    } else {
        chara.m_dVX += vx;
        chara.m_dVY += vy;
    }
    if (move.bNoMoveAnime) return move.bNoMoveAnime;
    chara.m_bAnimeChosen = 1;
    return chara.m_Anime.ChangeIfNew(chara.IsFlying() ? ANIME_FLY_MOVE : ANIME_WALK, 1);
}

// Derives the one value that the set type leaves open. A distance of 5 in units of 16 is 80: with
// time 20 the speed becomes 4, and with speed 4 the time becomes 20.
void ConvertMoveTime(cCommand& command, const cEdMove& move, int cloneValue)
{
    double distance = move.m_nDistance;
    if (move.m_nDistanceClone != 0) distance += move.m_nDistanceClone * cloneValue;
    if (move.m_nDistUnit != 1) distance *= 16;
    switch (move.m_nSetType) {
    case 1:                                 // 時間と距離: a time of 0 covers the distance in its one step
        command.m_dSpeed = command.m_nTime > 0 ? distance / command.m_nTime : distance;
        break;
    case 2:                                 // 速度と距離: no speed leaves the time as it is
        if (command.m_dSpeed != 0) command.m_nTime = ClampToInt(distance / command.m_dSpeed);
        break;
    default:
        break;
    }
}

void HomeTo(cChara& chara, cCommand& command, double toX, double toY, int bRelative, int bStopAtTarget)
{
    int direction = command.m_nFacingRequest;
    int arrived = HomingVelocity(command.m_dVX, command.m_dVY, direction, &chara, chara.ScreenCentreX(),
                                 chara.ScreenCentreY(), toX, toY, command.m_dSpeed, bRelative, 0, bStopAtTarget);
    command.m_nFacingRequest = direction;
    if (arrived) chara.SnapCentre(toX, toY, command);
}

void ApproachX(cChara& chara, cCommand& command, double toX, int bRelative, int bStopAtTarget)
{
    ApproachVelocityX(chara, command, toX, bRelative);
    command.m_dVY = 0;
    // A step longer than the distance left would pass the target: at speed 5 with 3 pixels to go
    // the centre is snapped instead. Exactly 5 pixels is still an ordinary step.
    if (bStopAtTarget && std::fabs(command.m_dSpeed) > std::fabs(chara.ScreenCentreX() - toX))
        chara.SnapCentreX(toX, command);
}

void ApproachY(cChara& chara, cCommand& command, double toY, int bRelative, int bStopAtTarget)
{
    if (chara.ScreenCentreY() >= toY) command.m_dVY = -command.m_dSpeed;
    else command.m_dVY = command.m_dSpeed;
    if (bRelative == 0 && g_System.m_bCompat212 && chara.m_bScrollSync && CurrentStage().m_ScrollY.IsMoving())
        command.m_dVY += CurrentStage().m_ScrollY.MovingSpeed();
    // Going up or down does not turn the character, whatever request was there before.
    command.m_nFacingRequest = 0;
    command.m_dVX = 0;
    if (bStopAtTarget && std::fabs(command.m_dSpeed) > std::fabs(chara.ScreenCentreY() - toY))
        chara.SnapCentreY(toY, command);
}

// When one axis is barred only the other coordinate is written, so the caller has to give both a
// value beforehand, as CmdChargeMove and CmdHomingMove do.
void GetMoveTarget(const cChara& target, const cCommand& command, double& outX, double& outY)
{
    double x = target.ScreenCentreX() + command.m_nTargetX;
    double y = target.ScreenCentreY() + command.m_nTargetY;
    bool onlyX = command.m_Move.bNoMoveY, onlyY = command.m_Move.bNoMoveX;
    if (!onlyX && !onlyY) {
        outX = x;
        outY = y;
    } else if (onlyX) {
        outX = x;
    } else {
        outY = y;
    }
}

// --- Set-ups ---

void SetupStraightMove(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight)
{
    const cEdMove& move = MoveOf(def);
    int angle = move.m_nAngle + move.m_nAngleClone * chara.m_nClone;
    // Mirrors about the vertical: 60 from left climbs to the upper left, and 300 from right (180 +
    // 300 = 480, or 120) to the upper right. A mirrored 0 becomes 360 and the loop brings it back
    // to 0, which CmdStraightMove takes as the plain direction.
    if (move.m_bMirrorAngle && bPlacedRight) angle = 360 - angle;
    while (angle >= 360) angle -= 360;
    command.m_nAngle = angle;
    SetupTargetOffset(command, move, bPlacedRight);
    if (move.m_nSetType != 0) ConvertMoveTime(command, move, chara.m_nClone);
}

// Rotations 0 and 1 are fixed senses, swapped here by a flip; 2 and 3 depend on the facing and are
// settled in CmdCircleMove. Flipping both axes swaps twice, which leaves the sense as it was and
// adds the half turn.
void SetupCircleMove(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight)
{
    const cEdMove& move = MoveOf(def);
    int b = CurrentStage().SubSteps();
    int base = 0;
    int rotation = command.m_nDirection;
    if (bPlacedRight && move.m_bFlipX) {
        base = 180;
        if (rotation <= 1) rotation ^= 1;
    }
    if (bPlacedRight && move.m_bFlipY && rotation <= 1) rotation ^= 1;
    command.m_nDirection = (uint8_t)rotation;
    // Held to 0 to 20 units, clone share included; at 0 CmdCircleMove does nothing. With 2
    // sub-steps, 3 units give 3 * 16 * 2 = 96.
    int radius = std::max(0, std::min(move.m_nExtra + move.m_nExtraClone * chara.m_nClone, 20));
    command.m_nRadius = radius * 16 * b;
    // The phases carry the sub-step factor, so it is divided out again for speed and time. From 0
    // to 360 with 2 sub-steps the span is 720: time 60 gives speed 720 / 60 / 2 = 6, and speed 6
    // gives time 60.
    command.m_nStartPhase = (base + move.m_nAngle + move.m_nAngleClone * chara.m_nClone) * b;
    command.m_nEndPhase = (base + move.m_nDistance + move.m_nDistanceClone * chara.m_nClone) * b;
    double span = move.m_nDistance > move.m_nAngle ? command.m_nEndPhase - command.m_nStartPhase
                                                   : command.m_nStartPhase - command.m_nEndPhase;
    if (move.m_nSetType == 0) {             // 時間を指定: a time of 0 turns the whole span at once
        command.m_dSpeed = command.m_nTime > 0 ? span / command.m_nTime / b : span / b;
    } else if (command.m_dSpeed != 0) {     // 速度を指定
        command.m_nTime = std::abs(ClampToInt(span / command.m_dSpeed / b));
    }
}

void SetupHomingMove(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight)
{
    const cEdMove& move = MoveOf(def);
    SetupTargetOffset(command, move, bPlacedRight);
    // m_nRadius holds a delay here, not a radius. CmdHomingMove counts it in its own calls, hence
    // the sub-steps: 10 with 2 sub-steps is 20 calls.
    command.m_nRadius = (move.m_nExtra + move.m_nExtraClone * chara.m_nClone) * CurrentStage().SubSteps();
    if (move.m_nSetType != 0) ConvertMoveTime(command, move, chara.m_nClone);
}

void SetupTimedMove(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight)
{
    const cEdMove& move = MoveOf(def);
    if (move.m_nSetType != 0) ConvertMoveTime(command, move, chara.m_nClone);
}

void SetupJump(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight)
{
    // Speed and time come from the same height and the same m_nControl, so that they fit each
    // other. JumpVelocity takes the height times 16, JumpTime takes it as stored.
    int height = def.m_vParam.At(2);
    command.m_dSpeed = JumpVelocity(height * 16.0, chara.m_nControl);
    command.m_nTime = JumpTime(height, chara.m_nControl) * 6 * CurrentStage().SubSteps();
}

// --- Handlers ---

void CmdStraightMove(cChara& chara, cCommand& command)
{
    ReleaseScreenLock(chara);
    // The velocity is worked out on the first call and then kept, so a later turn of the character
    // does not change it unless bReverseOnTurn is set.
    if (!command.m_bStarted) {
        command.m_bStarted = 1;
        const cEdMove& move = *command.m_lpMove;
        if (move.m_nDirType == 0) {
            if (command.m_nAngle != 0)
                DirectionAngleVelocity(chara, command.m_dVX, command.m_dVY, command.m_nFacingRequest, command.m_dSpeed,
                                       command.m_nDirection, command.m_nAngle);
            else
                DirectionVelocity(chara, command.m_dVX, command.m_dVY, command.m_nFacingRequest, command.m_dSpeed,
                                  command.m_nDirection);
        } else {
            TargetPointVelocity(chara, command.m_dVX, command.m_dVY, command.m_nFacingRequest, command.m_dSpeed,
                                command.m_nTargetX, command.m_nTargetY, move, command.m_nCountdown);
        }
        // TargetPointVelocity gives a grounded character a vertical part too; it is dropped here.
        // The other branch repeats this for a character that stops flying during the move.
        if (!chara.IsFlying()) command.m_dVY = 0;
    } else {
        if (!chara.IsFlying()) command.m_dVY = 0;
        if (command.m_Move.bReverseOnTurn && chara.FacingFixed() && chara.m_nFacing != command.m_nLastFacing) {
            command.m_dVX = -command.m_dVX;
            command.m_dVY = -command.m_dVY;
        }
    }
    ApplyMoveVelocity(chara, command.m_dVX, command.m_dVY, command.m_nFacingRequest, command, 0);
    // Taken after ApplyMoveVelocity, which may itself turn the character, so that the next call
    // compares with the facing this one ended on.
    command.m_nLastFacing = chara.m_nFacing;
}

// Walks along the facing and turns at ledges and when pushed. Nothing is kept between calls: the
// velocity comes from the present facing and speed each time.
void CmdGroundTurnMove(cChara& chara, cCommand& command)
{
    if (chara.IsFlying()) return;
    cStagePlay& stage = CurrentStage();
    ReleaseScreenLock(chara);
    double oldVx = chara.FacingSign() * command.m_dSpeed;
    double vx = oldVx;
    int request = 0;
    if (chara.m_dImpactX == 0 && chara.m_dImpactY == 0) {
        if (chara.m_bPushed) {
            // Pushed back by a block character: turn round, keeping pace with the pusher.
            request = chara.m_nFacing == 0 ? 2 : 1;
            vx = -vx;
            if (const cComChara* lpRidden = stage.FindComCharaById(chara.m_nRiddenId)) {
                // A difference against the facing counts twice: facing right with oldVx 2, -3
                // gives 2 * -3 - 2 = -8, while 1 gives 1 - 2 = -1. When no character is found the
                // plain reversal remains.
                double diff = lpRidden->m_dX - chara.m_rcContact.dLeft;
                if ((chara.m_nFacing == 1 && diff < 0) || (chara.m_nFacing == 0 && diff > 0)) vx = 2 * diff - oldVx;
                else vx = diff - oldVx;
            }
            chara.m_bPushed = 0;
        } else {
            // The row just under the feet: a bottom of 319 gives (int)320.1 / 32 = 10. The limit
            // keeps a character at the stage's bottom edge from reading past the last row.
            int row = std::min((int)(chara.m_dBottom + 1.1) / CELL_SIZE, stage.m_ScrollY.m_nCells - 1);
            bool left = IsSolidKind(stage, (int)chara.m_dX >> CELL_SHIFT, row, chara.m_nSide);
            bool right = IsSolidKind(stage, (int)chara.m_dRight >> CELL_SHIFT, row, chara.m_nSide);
            // One supported edge means a ledge on the other side, and the turn is toward the
            // support. vx keeps its old sign in this call; the new facing reverses it in the next.
            if (left && !right) request = 1;
            else if (!left && right) request = 2;
        }
    }
    command.m_dVX = vx;
    command.m_dVY = 0;
    command.m_nFacingRequest = request;
    // The turn at a ledge or a push happens even when the facing is fixed.
    ApplyMoveVelocity(chara, vx, 0, request, command, 1);
}

void CmdCircleMove(cChara& chara, cCommand& command)
{
    if (command.m_nRadius == 0) return;
    const cMoveWords& move = command.m_Move;
    ReleaseScreenLock(chara);
    if (!command.m_bStarted) {
        command.m_bStarted = 1;
        // Each axis keeps its own phase from the same start; the 90 or 270 passed for the vertical
        // one sets them a quarter turn apart and decides the sense of rotation.
        command.m_dPhase1 = command.m_dPhase2 = command.m_nStartPhase;
    }
    int rotation = command.m_nDirection;
    // Settled again on each call, so a character that turns on the way changes the sense of its
    // circle.
    if (rotation == 2) rotation = chara.m_nFacing == 1 ? 1 : 0;
    else if (rotation == 3) rotation = chara.m_nFacing == 0 ? 1 : 0;
    double step = CurrentStage().TimeBase() * command.m_dSpeed;
    if (!move.bNoMoveX)
        command.m_dVX = -OscillationVelocity(command.m_nRadius, 1, command.m_dPhase1, step, 0) * command.m_dSpeed;
    if (chara.IsFlying() && !move.bNoMoveY)
        command.m_dVY = -OscillationVelocity(command.m_nRadius, 1, command.m_dPhase2, step, rotation == 1 ? 90 : 270) *
                        command.m_dSpeed;
    ApplyMoveVelocity(chara, command.m_dVX, command.m_dVY, 0, command, 0);
}

void CmdChargeMove(cChara& chara, cCommand& command)
{
    ReleaseScreenLock(chara);
    // Aims once: later calls repeat the first heading wherever the target goes. Without a target
    // the velocity is set to 0 and stays so, because the command already counts as started.
    if (!command.m_bStarted) {
        command.m_bStarted = 1;
        cChara* lpTarget = chara.m_lpTarget;
        if (!lpTarget) {
            command.m_dVX = command.m_dVY = 0;
            command.m_nFacingRequest = 0;
            return;
        }
        if (lpTarget->m_bDead) return;
        if (chara.IsFlying()) {
            double x = 0, y = 0;
            GetMoveTarget(*lpTarget, command, x, y);
            ChaseTarget(chara, command, x, y);
        } else if (command.m_Move.bNoMoveX) {
            command.m_dVX = 0;
            command.m_nFacingRequest = 0;
        } else {
            ApproachVelocityX(chara, command, lpTarget->ScreenCentreX() + command.m_nTargetX, chara.m_bScrollSync);
        }
        if (command.m_nAngle != 0) {
            // The heading toward the target, in whole degrees, turned by the angle.
            double heading = std::round(std::atan2(-command.m_dVY, -command.m_dVX) / DEG_TO_RAD);
            // Same scale as in DirectionAngleVelocity, hence the negated atan2 arguments: a target
            // straight to the right has heading 180, and angle 90 makes it 270, straight down. The
            // facing request still points to the target.
            double theta = (heading + command.m_nAngle) * DEG_TO_RAD;
            command.m_dVX = -std::cos(theta) * command.m_dSpeed;
            if (chara.IsFlying()) command.m_dVY = -std::sin(theta) * command.m_dSpeed;
        }
        if (!chara.IsFlying()) command.m_dVY = 0;
    } else if (!chara.IsFlying()) {
        command.m_dVY = 0;
    }
    ApplyMoveVelocity(chara, command.m_dVX, command.m_dVY, command.m_nFacingRequest, command, 0);
}

void CmdHomingMove(cChara& chara, cCommand& command)
{
    // Without a living target the call ends before any velocity is added, and m_nStep does not
    // advance.
    cChara* lpTarget = chara.m_lpTarget;
    if (!lpTarget || lpTarget->m_bDead) return;
    ReleaseScreenLock(chara);
    bool flying = chara.IsFlying();
    if (!flying && command.m_Move.bNoMoveX) return;
    cPointD now = { lpTarget->ScreenCentreX() + (double)command.m_nTargetX, 0 };
    if (flying) GetMoveTarget(*lpTarget, command, now.dX, now.dY);
    auto chase = [&](const cPointD& point) {
        if (flying) ChaseTarget(chara, command, point.dX, point.dY);
        else ApproachX(chara, command, point.dX, chara.m_bScrollSync, command.m_Move.bNoShake);
    };
    // With a delay of 20, step 0 aims at the target at once and stores its place; step 20 chases
    // that place and stores a new one for step 40. In between the last velocity is repeated.
    int delay = command.m_nRadius;
    if (!flying) command.m_dVY = 0;
    if (delay <= 0) {
        chase(now);
    } else if (!command.m_bStarted) {
        command.m_bStarted = 1;
        command.m_Homing = now;
        chase(now);
    } else if (command.m_nStep % delay == 0) {
        // The target as it was a delay ago; the point now is kept for the next time.
        chase(command.m_Homing);
        command.m_Homing = now;
    }
    if (!flying) command.m_dVY = 0;
    ApplyMoveVelocity(chara, command.m_dVX, command.m_dVY, command.m_nFacingRequest, command, 0);
    ++command.m_nStep;
}

// Pulls a character back from the edge opposite to the direction: with left it acts when the
// character's left edge is in the last cell's width of the screen or beyond it. Elsewhere the
// velocity is 0.
void CmdAvoidOffscreenMove(cChara& chara, cCommand& command)
{
    const cStagePlay& stage = CurrentStage();
    ReleaseScreenLock(chara);
    int code = ResolveMoveDirection(chara, command.m_nDirection);
    bool left = code == DIR_LEFT || code == DIR_LEFT_UP || code == DIR_LEFT_DOWN;
    bool right = code == DIR_RIGHT || code == DIR_RIGHT_UP || code == DIR_RIGHT_DOWN;
    bool up = code == DIR_UP || code == DIR_LEFT_UP || code == DIR_RIGHT_UP;
    bool down = code == DIR_DOWN || code == DIR_LEFT_DOWN || code == DIR_RIGHT_DOWN;
    double speed = command.m_dSpeed;
    double vx = 0, vy = 0;
    const cScroll& ax = stage.m_ScrollX;
    const cScroll& ay = stage.m_ScrollY;
    // The horizontal scroll decides for both axes whether the edges are watched still or moving.
    if (ax.MovingSpeed() == 0) {
        if (left && chara.m_nScrLeft > SCREEN_WIDTH - CELL_SIZE) vx = -speed;
        else if (right && chara.m_nScrRight < CELL_SIZE) vx = speed;
        if (up && chara.m_nScrTop > SCREEN_HEIGHT - CELL_SIZE) vy = -speed;
        else if (down && chara.m_nScrBottom < CELL_SIZE) vy = speed;
    } else {
        // While the scroll moves, the watched strip grows by |S + 1| and the velocity includes S,
        // so that speed is what shows on the screen: S 3 and speed 4 to the left give -1 on the
        // stage and -4 on the screen.
        double S = ax.MovingSpeed(), e = std::fabs(S + 1);
        if (left && chara.m_nScrLeft > SCREEN_WIDTH - CELL_SIZE - e && ax.m_dPos > 0 &&
            S + ax.m_dPos <= ax.m_nOuter - SCREEN_WIDTH)
            vx = S - speed;
        else if (right && chara.m_nScrRight < e + CELL_SIZE && S + ax.m_dPos > 0 && ax.m_dPos < ax.m_nOuter - SCREEN_WIDTH)
            vx = S + speed;
        double T = ay.MovingSpeed(), f = std::fabs(T + 1);
        if (up && chara.m_nScrTop > SCREEN_HEIGHT - CELL_SIZE - f && ay.m_dPos > 0 &&
            T + ay.m_dPos <= ay.m_nOuter - SCREEN_HEIGHT)
            vy = T - speed;
        else if (down && chara.m_nScrBottom < f + CELL_SIZE && T + ay.m_dPos > 0 &&
                 ay.m_dPos < ay.m_nOuter - SCREEN_HEIGHT)
            vy = T + speed;
    }
    if (!chara.IsFlying()) vy = 0;
    command.m_dVX = vx;
    command.m_dVY = vy;
    ApplyMoveVelocity(chara, vx, vy, 0, command, 0);
    ++command.m_nStep;
}

void CmdDisableMove(cChara& chara, cCommand& command)
{
    // Wipes what has gathered so far. A moving command that runs after this one in the same step
    // adds its velocity again, so the order of the commands counts.
    chara.m_dVX = chara.m_dVY = 0;
    chara.m_dInertiaX = chara.m_dInertiaY = 0;
    chara.m_dImpactX = chara.m_dImpactY = 0;
    ReleaseScreenLock(chara);
    chara.m_bCarried = 1;                   // no gravity either in this sub-step
}

void CmdTurn(cChara& chara, cCommand& command)
{
    if (!chara.FacingFixed()) return;
    // Turns on the first call and then once in 6 * SubSteps() calls, which is every 12 with 2
    // sub-steps.
    if (command.m_nStep == 0) {
        int how = command.m_lpDef->m_vParam.At(0);
        const cChara* lpTarget = chara.m_lpTarget;
        PlayCommandSound(chara, *command.m_lpDef);
        // Cases 2 and 3 read the target. Leaving here keeps m_nStep at 0, so the next call tries
        // again.
        if ((how == 2 || how == 3) && !lpTarget) return;
        switch (how) {
        case 0: chara.m_nFacing = 0; break;
        case 1: chara.m_nFacing = 1; break;
        // Equal centres count as a target to the left: this case then faces left, and case 3 faces
        // right.
        case 2: chara.m_nFacing = lpTarget->ScreenCentreX() > chara.ScreenCentreX() ? 1 : 0; break;
        case 3: chara.m_nFacing = lpTarget->ScreenCentreX() > chara.ScreenCentreX() ? 0 : 1; break;
        // A last wall other than 0 or 1 is no facing, so the character keeps the one it has.
        case 4: if (chara.m_nLastWall == 0 || chara.m_nLastWall == 1) chara.m_nFacing = chara.m_nLastWall; break;
        case 5: if (chara.m_nLastWall == 0 || chara.m_nLastWall == 1) chara.m_nFacing = 1 - chara.m_nLastWall; break;
        default: break;
        }
    }
    if (++command.m_nStep >= 6 * CurrentStage().SubSteps()) command.m_nStep = 0;
}

void CmdJump(cChara& chara, cCommand& command)
{
    ReleaseScreenLock(chara);
    // Uses the speed and time from SetupJump; the jump is left to the character and does not go
    // through ApplyMoveVelocity here.
    chara.Jump(command);
    ++command.m_nStep;
}
