// Value sources, comparisons, percentages and clamps of the status condition and operations.
#include "game/play/ValueSource.h"
#include "game/play/StagePlay.h"
#include "game/data/GameRandom.h"
#include "model/EdCondition.h"

// Supplies the numbers that status conditions and status operations work with. A value source is
// resolved to an integer by SourceValue, which draws on constants, random numbers, variables and
// the status readers. Conditions then compare that operand with a left side in
// CheckStatusCondition, while operations pass it through ApplyOperation and write the result with
// the store functions. Reads and writes go straight to the live character, the current stage and
// g_PlayData, so a stored value is seen by the next read. The store functions do not limit values;
// the caller has to clamp them first.
bool CompareValues(int a, int b, int comparison)
{
    switch (comparison) {
    case 0: return a == b;
    case 1: return a != b;
    case 2: return a >= b;
    case 3: return a <= b;
    case 4: return a > b;
    case 5: return a < b;
    default: return false;
    }
}

// Both sides are cut to a signed byte before comparing, so 200 counts as -56 and 300 equals 44.
bool CompareBytes(int a, int b, int comparison)
{
    return CompareValues((int8_t)a, (int8_t)b, comparison);
}

bool CompareShorts(int a, int b, int comparison)
{
    return CompareValues((int16_t)a, (int16_t)b, comparison);
}

// Takes b percent of a, rounding halves away from zero: 5 and 50 give (250 + 50) / 100 = 3, and -5
// and 50 give -3. The product is formed in 64 bits and the result is held to the int range instead
// of wrapping.
int PercentOf(int a, int b)
{
    long long p = (long long)a * b;
    long long r = p >= 0 ? (p + 50) / 100 : -((-p + 50) / 100);
    if (r > INT32_MAX) return INT32_MAX;
    if (r < INT32_MIN) return INT32_MIN;
    return (int)r;
}

// Changes the caller's variable in place as well as returning it.
int ClampValue(int32_t& value, int minimum, int maximum)
{
    if (value < minimum) value = minimum;
    else if (value > maximum) value = maximum;
    return value;
}

// Both ends are included and may come in either order: 5 and 2 give low 2 and span 4, so
// remainders 0 to 3 yield 2 to 5. The span is 64 bits wide because the full int range would
// overflow an int, and it is at least 1, so the modulo never divides by zero.
int RandomBetween(int a, int b)
{
    long long low = a < b ? a : b, high = a < b ? b : a;
    long long span = high - low + 1;
    return (int)(low + GameRandom() % span);
}

int ReadCharaStatus(cChara& chara, int status, int variable)
{
    const cEdChara& def = chara.m_Def;
    switch (status) {
    case STATUS_VARIABLE:      return chara.m_vVars.At(variable);
    case STATUS_HP:            return chara.m_nHP;
    case STATUS_SP:            return chara.m_nSP;
    case STATUS_MAX_HP:        return def.m_nHP;
    case STATUS_MAX_SP:        return def.m_nSP;
    case STATUS_ID:            return (int8_t)def.m_nId;
    case STATUS_Z:             return (int8_t)def.m_nZ;
    case STATUS_MARK:          return def.m_nSymbolCell;
    case STATUS_SIGHT:         return (int8_t)def.m_nSightRange;
    case STATUS_BODY_POWER:    return def.m_nBodyPower;
    case STATUS_BODY_IMPACT:   return def.m_nBodyImpact;
    case STATUS_DEFENCE:       return def.m_nDefence;
    case STATUS_IMPACT_RESIST: return (int8_t)def.m_nImpactResist;
    case STATUS_BRAKE:
        // Reading the brake also writes: the friction is derived anew from the definition, a brake
        // of 50 giving 0.5 divided by m_dSubSteps2.
        chara.m_dFriction = def.m_nBrake * 0.01 / CurrentStage().m_lpStage->m_dSubSteps2;
        return def.m_nBrake;
    case STATUS_SCORE:         return def.m_nScore;
    default:                   return 0;
    }
}

// Narrow fields are cast without a check, so a value beyond the field's width would wrap. Maximum
// HP and SP are stored alone; lowering the current HP or SP to a new maximum is left to the
// caller.
void StoreCharaStatus(cChara& chara, int status, int variable, int value)
{
    cEdChara& def = chara.m_Def;
    switch (status) {
    case STATUS_VARIABLE:      chara.m_vVars.At(variable) = value; break;
    case STATUS_HP:            chara.m_nHP = value; break;
    case STATUS_SP:            chara.m_nSP = value; break;
    case STATUS_MAX_HP:        def.m_nHP = value; break;
    case STATUS_MAX_SP:        def.m_nSP = value; break;
    case STATUS_ID:            def.m_nId = (uint8_t)value; break;
    case STATUS_Z:             def.m_nZ = (uint8_t)value; break;
    case STATUS_MARK:          def.m_nSymbolCell = (int16_t)value; break;
    case STATUS_SIGHT:
        def.m_nSightRange = (uint8_t)value;
        if (chara.IsPlayer()) {
            // The player keeps a second sight range at 16 times the definition's, so 5 becomes 80;
            // both must change together, and the flag tells the stage of it.
            chara.m_nSightRange = value * 16;
            CurrentStage().m_bSightChanged = 1;
        }
        break;
    case STATUS_BODY_POWER:    def.m_nBodyPower = value; break;
    case STATUS_BODY_IMPACT:   def.m_nBodyImpact = (int8_t)value; break;
    case STATUS_DEFENCE:       def.m_nDefence = value; break;
    case STATUS_IMPACT_RESIST: def.m_nImpactResist = (uint8_t)value; break;
    case STATUS_BRAKE:
        def.m_nBrake = (int16_t)value;
        chara.m_dFriction = def.m_nBrake * 0.01 / CurrentStage().m_lpStage->m_dSubSteps2;
        break;
    case STATUS_SCORE:         def.m_nScore = value; break;
    default:                   break;
    }
}

// A scroll speed goes both into the stage's settings, where ReadSystemStatus finds it, and into
// the running scroll. SetSpeed also needs to know whether that axis is in mode 1, so the mode is
// passed again with each new speed.
void StoreSystemStatus(int status, int value)
{
    cStagePlay& stage = CurrentStage();
    cEdStageSettings& settings = *stage.m_lpStage;
    switch (status) {
    case SYS_STATUS_TIME:     stage.m_nRemainingTime = value; break;
    case SYS_STATUS_SCROLL_X:
        settings.m_nAutoSpeedX = value;
        stage.m_ScrollX.SetSpeed(settings.m_nScrollX == 1, value, settings.m_dSubSteps);
        break;
    case SYS_STATUS_SCROLL_Y:
        settings.m_nAutoSpeedY = value;
        stage.m_ScrollY.SetSpeed(settings.m_nScrollY == 1, value, settings.m_dSubSteps);
        break;
    case SYS_STATUS_SCORE:    g_PlayData.m_nScore = value; break;
    case SYS_STATUS_LIVES:
        // Unlimited lives are a marker value, not a count, and writing over it would make them
        // limited.
        if (g_PlayData.m_nLives != UNLIMITED_LIVES) g_PlayData.m_nLives = value;
        break;
    default:                  break;
    }
}

int ReadSystemStatus(int status)
{
    const cStagePlay& stage = CurrentStage();
    switch (status) {
    // Without a time limit the time reads as 0, just as unlimited lives do below, so neither
    // marker nor leftover time enters a calculation as an operand.
    case SYS_STATUS_TIME:     return stage.m_bNoTimeLimit ? 0 : stage.m_nRemainingTime;
    case SYS_STATUS_SCROLL_X: return stage.m_lpStage->m_nAutoSpeedX;
    case SYS_STATUS_SCROLL_Y: return stage.m_lpStage->m_nAutoSpeedY;
    case SYS_STATUS_SCORE:    return g_PlayData.m_nScore;
    case SYS_STATUS_LIVES:    return g_PlayData.m_nLives == UNLIMITED_LIVES ? 0 : g_PlayData.m_nLives;
    default:                  return 0;
    }
}

// Returns false only when there is no one to read from, and callers then drop the whole operation
// or fail the condition. An unknown kind or variable scope still returns true, with the 0 set at
// the start.
bool SourceValue(const cValueSource& source, cChara& subject, int& value)
{
    cStagePlay& stage = CurrentStage();
    value = 0;
    switch (source.nKind) {
    case SOURCE_CONSTANT:
        value = source.nConstant;
        return true;
    case SOURCE_RANDOM:
        value = RandomBetween(source.nRandMin, source.nRandMax);
        return true;
    case SOURCE_STATUS: {
        if (source.nOwner == COND_SUBJECT_SYSTEM) {
            value = ReadSystemStatus(source.nStatus);
            return true;
        }
        cChara* lpWho = source.nOwner == 1 ? subject.m_lpTarget : &subject;
        // The sight range is a value of the player's: a computer character's gives no source.
        if (!lpWho || (source.nStatus == STATUS_SIGHT && !lpWho->IsPlayer())) return false;
        value = ReadCharaStatus(*lpWho, source.nStatus, source.nIndex);
        return true;
    }
    case SOURCE_VARIABLE:
        if (source.nScope == 0) value = stage.CommonVariable(source.nIndex);
        else if (source.nScope == 1) value = stage.m_vStageVariables.At(source.nIndex);
        return true;
    default:
        return true;
    }
}

bool ConditionSourceValue(const cEdCondition& cond, cChara& subject, int& value)
{
    // The initializer is positional: kind, constant, random limits, owner, status, scope, index.
    // Reordering the fields of cValueSource would silently mix them up.
    cValueSource source = { cond.m_cRightSrc, cond.m_nValue,       cond.m_nRandMin,    cond.m_nRandMax,
                            cond.m_cRightSubject, cond.m_cRightStatus, cond.m_cRightScope, cond.m_sRightVar };
    return SourceValue(source, subject, value);
}

// Works in 64 bits and clamps last, so 999999 * 999999 ends at the maximum instead of overflowing.
// A zero divisor or an unknown operation keeps the old value, which is still clamped. Operation 6
// takes the operand as a percentage: 200 with 150 gives 300.
int ApplyOperation(long long value, long long operand, int operation, int minimum, int maximum)
{
    long long v = value;
    switch (operation) {
    case 0: v = operand; break;
    case 1: v = value + operand; break;
    case 2: v = value - operand; break;
    case 3: v = value * operand; break;
    case 4: if (operand != 0) v = value / operand; break;
    case 5: if (operand != 0) v = value % operand; break;
    case 6: v = PercentOf((int)value, (int)operand); break;
    default: break;
    }
    return (int)(v < minimum ? minimum : v > maximum ? maximum : v);
}

bool cStagePlay::CheckStatusCondition(const cEdCondition& cond, cChara& subject)
{
    int s;
    if (!ConditionSourceValue(cond, subject, s)) return false;
    int op = cond.m_cCompare;
    bool percent = cond.m_bPercent != 0;
    if (cond.m_cLeftSrc == 1) {
        int v;
        if (cond.m_cLeftScope == 0) v = CommonVariable(cond.m_sVar);
        else if (cond.m_cLeftScope == 1) v = m_vStageVariables.At(cond.m_sVar);
        else return false;
        // A percentage has no maximum to refer to here, so the variable is compared with 0.
        return CompareValues(v, percent ? 0 : s, op);
    }
    if (cond.m_cLeftSrc != 0) return false;
    if (cond.m_cSubject == COND_SUBJECT_SYSTEM) {
        int v;
        switch (cond.m_cStatus) {
        case SYS_STATUS_TIME:     v = m_nRemainingTime; break;
        case SYS_STATUS_LIVES:
            // With unlimited lives no comparison holds, not even "not equal".
            if (g_PlayData.m_nLives == UNLIMITED_LIVES) return false;
            v = g_PlayData.m_nLives;
            break;
        case SYS_STATUS_SCROLL_X: case SYS_STATUS_SCROLL_Y: case SYS_STATUS_SCORE:
            v = ReadSystemStatus(cond.m_cStatus);
            break;
        default: return false;
        }
        return CompareValues(v, percent ? 0 : s, op);
    }
    cChara* lpWho = cond.m_cSubject == 1 ? subject.m_lpTarget : &subject;
    if (!lpWho) return false;
    int status = cond.m_cStatus;
    // An unknown character status counts as fulfilled, unlike an unknown system status, which
    // fails.
    if (status < 0 || status >= CHARA_STATUS_ROWS) return true;
    int v = ReadCharaStatus(*lpWho, status, cond.m_sVar);
    if (percent) {
        // Only HP and SP are compared with a percentage of their maximum; the others with 0.
        int32_t right = 0;
        if (status == STATUS_HP || status == STATUS_SP) {
            // With a maximum HP of 80 and an operand of 25, the current HP is compared with 20.
            right = PercentOf(status == STATUS_HP ? lpWho->m_Def.m_nHP : lpWho->m_Def.m_nSP, s);
            ClampValue(right, 0, 999999);
        }
        s = right;
    }
    // The width follows the status, and the right side is cut like the left: a constant of 300
    // against an id is compared as 44, but against HP as 300.
    switch (status) {
    case STATUS_ID: case STATUS_Z: case STATUS_SIGHT: case STATUS_BODY_IMPACT: case STATUS_IMPACT_RESIST:
        return CompareBytes(v, s, op);
    case STATUS_MARK: case STATUS_BRAKE:
        return CompareShorts(v, s, op);
    default:
        return CompareValues(v, s, op);
    }
}
