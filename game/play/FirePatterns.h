// Firing patterns: the shot command and the three summon commands place their objects with one
// mechanism. A formation (直進A, 直進B, 拡散, 落雷, 爆発, 包囲) computes from the user, a direction
// and its parameters where each object starts and with which velocity; the spawn then makes a
// shot, a summoned character, an item or a block there. Shots fire in several clones, each with
// its own speed, angle, range, lifetime and offset.
#pragma once
#include "game/play/Shot.h"
#include "model/EdCommand.h"

// Formations (フォーメーション).
enum FirePattern { FIRE_STRAIGHT_A, FIRE_STRAIGHT_B, FIRE_SPREAD, FIRE_LIGHTNING, FIRE_EXPLOSION, FIRE_ENCIRCLE,
                   FIRE_PATTERN_COUNT };
// Direction codes: 2 left, 3 right, 6 up, 7 down, 8 up-left, 9 down-left, 10 up-right, 11 down-right.
enum FireDirection { FIRE_LEFT = 2, FIRE_RIGHT = 3, FIRE_UP = 6, FIRE_DOWN = 7, FIRE_UP_LEFT = 8, FIRE_DOWN_LEFT = 9,
                     FIRE_UP_RIGHT = 10, FIRE_DOWN_RIGHT = 11 };

// The direction code of a 方向 choice for the user (前 and 後 by its facing, 入力方向 by the key
// held when its running flow started).
int  FireDirectionCode(const cChara& user, int choice);
// The angle in degrees of a direction code (0 left, 90 up, 180 right, 270 down).
int  DirectionAngle(int code);

// The commands: a shot (kind 11) and the three summons (13 block, 14 character, 15 item).
void FireShots(cChara& user, const cEdShot& def);
void FireSummons(cChara& user, int commandKind, const cEdShot& def);
// A sword (kind 12) swung by its user.
void SwingSword(cChara& user, const cEdShot& def);
