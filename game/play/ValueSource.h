// Values from a configurable source and their comparisons: the operands of the status condition
// (and of the status operations): a constant, a random number from the game's own generator, a
// status of a character or of the system, or a variable. Percentages round half away from zero.
#pragma once
#include <cstdint>

class cChara;
class cEdCondition;

// Comparisons 0 =, 1 ≠, 2 ≥, 3 ≤, 4 >, 5 <; any other code is false. The 8- and 16-bit forms
// compare both operands after truncation to that width.
bool CompareValues(int a, int b, int comparison);
bool CompareBytes(int a, int b, int comparison);
bool CompareShorts(int a, int b, int comparison);
// a x b / 100, rounded half away from zero (computed wide, then kept within 32 bits).
int  PercentOf(int a, int b);
int  ClampValue(int32_t& value, int minimum, int maximum);
// A uniform number in the inclusive range between the two bounds, whichever is larger.
int  RandomBetween(int a, int b);

// Character statuses (status conditions and operations) and system statuses.
enum CharaStatus {
    STATUS_VARIABLE, STATUS_HP, STATUS_SP, STATUS_MAX_HP, STATUS_MAX_SP, STATUS_ID, STATUS_Z, STATUS_MARK,
    STATUS_SIGHT, STATUS_BODY_POWER, STATUS_BODY_IMPACT, STATUS_DEFENCE, STATUS_IMPACT_RESIST, STATUS_BRAKE,
    STATUS_SCORE, CHARA_STATUS_ROWS
};
enum SystemStatus { SYS_STATUS_TIME, SYS_STATUS_SCROLL_X, SYS_STATUS_SCROLL_Y, SYS_STATUS_SCORE, SYS_STATUS_LIVES };
// Value sources: constant, random range, status, variable.
enum ValueSourceKind { SOURCE_CONSTANT, SOURCE_RANDOM, SOURCE_STATUS, SOURCE_VARIABLE };

// A value source: kind (ValueSourceKind), constant, random bounds, status owner (0 the subject,
// 1 its target, 2 the system) and status, variable scope (0 common, 1 stage) and index (also the
// character-variable number). False when it names a missing target or the sight range of a
// computer character.
struct cValueSource {
    int nKind, nConstant, nRandMin, nRandMax, nOwner, nStatus, nScope, nIndex;
};
bool SourceValue(const cValueSource& source, cChara& subject, int& value);
// The seven operations (= + - x / remainder X%) on a value with an operand, worked out wide and
// clamped into [minimum, maximum]; division and remainder by 0 leave the value.
int  ApplyOperation(long long value, long long operand, int operation, int minimum, int maximum);
// The right-hand value of a status condition for the subject. False when it names the target and
// the subject has none, or the sight range of a computer character: the whole test then fails.
bool ConditionSourceValue(const cEdCondition& cond, cChara& subject, int& value);
// A character status as stored (its own width, sign-extended), the sight range of a computer
// character too. Reading the brake refreshes the character's friction.
int  ReadCharaStatus(cChara& chara, int status, int variable);
// A system status; the time reads 0 without a time limit and the lives 0 when unlimited.
int  ReadSystemStatus(int status);
// Stores a value already within the status's range at the status's width. The brake renews the
// friction; the player's sight range renews its sight radius and asks for a new sight mask.
void StoreCharaStatus(cChara& chara, int status, int variable, int value);
// Stores a system status within its range: a scroll speed restarts that axis's automatic scroll;
// unlimited lives stay unlimited.
void StoreSystemStatus(int status, int value);
