// The command interpreter: every step of a command goes through ExecCommand and every item effect
// through ExecItemCommand, which pick their kind's row (CommandKinds.h; the map of the families is
// at the top of Interpreter.cpp). Some kinds also get a one-time set-up when a character's flows
// are built.
#pragma once
#include "game/play/StagePlay.h"

// Runs one step of the command for the character (the stage's current context is set).
void ExecCommand(cChara& chara, cCommand& command);
// Runs one item-effect command on the character that takes the item.
TakeItemResult ExecItemCommand(cChara& taker, const cEdCommand& def);
// The creation of a command's run-time object: its time in sub-steps, its movement speed and
// direction, then the set-up of its kind. bPlacedRight: the character was placed facing right.
void SetupCommand(cChara& chara, cCommand& command, const cEdCommand& def, int bPlacedRight);

// Movement operations of the characters (MoveCommands.cpp).
int  ResolveMoveDirection(const cChara& chara, int direction);
void DirectionVelocity(const cChara& chara, double& vx, double& vy, int& request, double speed, int direction);
void DirectionAngleVelocity(const cChara& chara, double& vx, double& vy, int& request, double speed, int direction,
                            int angle);
void TargetPointVelocity(const cChara& chara, double& vx, double& vy, int& request, double speed, int tx, int ty,
                         const cEdMove& move, int32_t& countdown);
int  ApplyMoveVelocity(cChara& chara, double vx, double vy, int request, cCommand& command, int bForce);
// Time and speed of a movement record given as distance: the missing one from the other two.
void ConvertMoveTime(cCommand& command, const cEdMove& move, int cloneValue);
// Homing and approach of the running command toward a screen point (the mover's centre frame).
void HomeTo(cChara& chara, cCommand& command, double toX, double toY, int bRelative, int bStopAtTarget);
void ApproachX(cChara& chara, cCommand& command, double toX, int bRelative, int bStopAtTarget);
void ApproachY(cChara& chara, cCommand& command, double toY, int bRelative, int bStopAtTarget);
// The point a target-based move heads for: the target's screen centre plus the command's offset.
void GetMoveTarget(const cChara& target, const cCommand& command, double& outX, double& outY);
// The movement record of a command; a default record when it has none.
const cEdMove& MoveOf(const cEdCommand& def);
// The command's sound effect, unless it is silent while the character is off screen.
void PlayCommandSound(const cChara& chara, const cEdCommand& def);
