// A character's statuses and values, its flags, its graphic and its animations. The change of the
// basic animation set is the character's own; the status operation follows the rules of the
// value sources; the animation command lays an overlay over the character's animation.
#include "game/play/CommandKinds.h"
#include "game/play/ValueSource.h"
#include <algorithm>

namespace {
// The range an operation clamps each character status to, and its width in bits.
struct cStatusRange {
    int nMin, nMax, nBits;
};
const cStatusRange STATUS_RANGE[CHARA_STATUS_ROWS] = {
    { -999999, 999999, 32 }, { 0, 999999, 32 }, { 0, 999999, 32 }, { 0, 999999, 32 }, { 0, 999999, 32 },
    { 0, 99, 8 }, { 0, 7, 8 }, { 0, 119, 16 }, { 0, 40, 8 }, { -999999, 999999, 32 }, { -20, 20, 8 },
    { 0, 999999, 32 }, { 0, 20, 8 }, { 0, 200, 16 }, { -999999, 999999, 32 },
};
const cStatusRange SYSTEM_RANGE[] = { { 0, 999, 32 }, { -480, 480, 32 }, { -480, 480, 32 }, { 0, 999999, 32 }, { 0, 99, 32 } };

int Narrow(int value, int bits)
{
    return bits == 8 ? (int8_t)value : bits == 16 ? (int16_t)value : value;
}

// Parameters of the status operation.
enum {
    P_LEFT_KIND, P_LEFT_SCOPE, P_LEFT_INDEX, P_LEFT_OWNER, P_LEFT_STATUS, P_OPERATION, P_SOURCE, P_CONSTANT,
    P_RAND_MIN, P_RAND_MAX, P_SOURCE_SCOPE, P_SOURCE_INDEX, P_SOURCE_OWNER, P_SOURCE_STATUS, P_PERCENT, P_HP_MODE,
    P_BAR, P_NOT_INVINCIBLE
};

// HP or SP: the operand as given, or a percentage of the maximum or of the current value.
void ChangeGauge(cChara& chara, bool hp, int s, const cEdCommand& def)
{
    const cVector<int32_t>& p = def.m_vParam;
    int current = hp ? chara.m_nHP : chara.m_nSP, maximum = hp ? chara.m_Def.m_nHP : chara.m_Def.m_nSP;
    switch (p.At(P_HP_MODE)) {
    case 0: break;
    case 1: s = PercentOf(maximum, s); break;
    case 2: s = PercentOf(current, s); break;
    default: return;
    }
    int changed = ApplyOperation(current, s, p.At(P_OPERATION), 0, 999999);
    if (hp) chara.ChangeHP(changed - current, 1, p.At(P_BAR));
    else chara.ChangeSP(changed - current, p.At(P_BAR));
}
} // namespace

// ステータスの操作: an operation with a value from a source on a variable, a system value or a
// status of the character or its target (a missing target: nothing happens).
void CmdStatus(cChara& chara, const cEdCommand& def, int)
{
    const cVector<int32_t>& p = def.m_vParam;
    cStagePlay& stage = CurrentStage();
    cValueSource source = { p.At(P_SOURCE),       p.At(P_CONSTANT),      p.At(P_RAND_MIN),     p.At(P_RAND_MAX),
                            p.At(P_SOURCE_OWNER), p.At(P_SOURCE_STATUS), p.At(P_SOURCE_SCOPE), p.At(P_SOURCE_INDEX) };
    int s;
    if (!SourceValue(source, chara, s)) return;
    bool percent = p.At(P_PERCENT) != 0;
    int op = p.At(P_OPERATION);
    if (p.At(P_LEFT_KIND) == 1) {
        int scope = p.At(P_LEFT_SCOPE);
        if (scope != 0 && scope != 1) return;
        int32_t& v = scope == 0 ? stage.CommonVariable(p.At(P_LEFT_INDEX)) : stage.m_vStageVariables.At(p.At(P_LEFT_INDEX));
        v = ApplyOperation(v, percent ? PercentOf(v, s) : s, op, -999999, 999999);
        return;
    }
    int status = p.At(P_LEFT_STATUS);
    if (p.At(P_LEFT_OWNER) == COND_SUBJECT_SYSTEM) {
        if (status < 0 || status > SYS_STATUS_LIVES) return;
        if (status == SYS_STATUS_LIVES && g_PlayData.m_nLives == UNLIMITED_LIVES) return;
        int current = status == SYS_STATUS_TIME ? stage.m_nRemainingTime : ReadSystemStatus(status);
        const cStatusRange& range = SYSTEM_RANGE[status];
        StoreSystemStatus(status, ApplyOperation(current, percent ? PercentOf(current, s) : s, op, range.nMin, range.nMax));
        return;
    }
    cChara* lpWho = p.At(P_LEFT_OWNER) == 1 ? chara.m_lpTarget : &chara;
    if (!lpWho || status < 0 || status >= CHARA_STATUS_ROWS) return;
    cChara& who = *lpWho;
    if (p.At(P_NOT_INVINCIBLE) && who.m_Def.m_nInvincible != 0) return;
    if (status == STATUS_SIGHT && !who.IsPlayer()) return;
    bool other = &who != &chara;
    switch (status) {
    case STATUS_HP:
    case STATUS_SP:
        ChangeGauge(who, status == STATUS_HP, s, def);
        if (status == STATUS_HP && other && who.m_nHP <= 0) stage.m_bCommandDeath = 1;
        return;
    default: break;
    }
    const cStatusRange& range = STATUS_RANGE[status];
    int current = Narrow(ReadCharaStatus(who, status, p.At(P_LEFT_INDEX)), range.nBits);
    s = Narrow(s, range.nBits);
    if (percent) s = Narrow(PercentOf(current, s), range.nBits);
    int changed = ApplyOperation(current, s, op, range.nMin, range.nMax);
    StoreCharaStatus(who, status, p.At(P_LEFT_INDEX), changed);
    if (status == STATUS_MAX_HP && who.m_nHP > changed) who.m_nHP = changed;
    if (status == STATUS_MAX_SP && who.m_nSP > changed) who.m_nSP = changed;
    if (status == STATUS_MAX_HP && other && who.m_nHP <= 0) stage.m_bCommandDeath = 1;
}
namespace {
enum { FLAG_VANISH, FLAG_TRANSPARENT, FLAG_FIXED_FACING, FLAG_FLYING, FLAG_INVINCIBLE, FLAG_GIANT, FLAG_SCROLL_SYNC };

void SetCharaFlag(cChara& who, cChara& chara, int flag, int value)
{
    switch (flag) {
    case FLAG_VANISH:
        if (who.IsPlayer()) who.m_nHP = 0;
        else who.m_bVanish = 1;
        if (&who != &chara) CurrentStage().m_bCommandDeath = 1;
        break;
    case FLAG_TRANSPARENT: who.m_Def.m_bTransparent = (uint8_t)value; break;
    case FLAG_FIXED_FACING: who.m_Def.m_bFixDir = (uint8_t)value; break;
    case FLAG_FLYING:
        // ※「飛行」の変更は主人公のみ有効
        if (who.IsPlayer()) static_cast<cPlayer&>(who).SetFlying(value, 1);
        break;
    case FLAG_INVINCIBLE: who.m_Def.m_nInvincible = (uint8_t)value; break;
    case FLAG_GIANT: {
        int factor = std::max(1, std::min(value, 10));
        who.SetScale(factor, who.SizeFactor());
        who.m_Def.m_nGiant = (uint8_t)factor;
        if (who.IsPlayer()) static_cast<cPlayer&>(who).SetFlying(who.m_Def.m_nFly, 1);
        break;
    }
    case FLAG_SCROLL_SYNC:
        who.m_Def.m_bAutoScrollSync = (uint8_t)value;
        who.m_bScrollSync = value;
        break;
    default: break;
    }
}
} // namespace

// ステータスの操作2: the flags of the character, its target or the system (the automatic scroll
// of either axis).
void CmdStatus2(cChara& chara, const cEdCommand& def, int)
{
    const cVector<int32_t>& p = def.m_vParam;
    int flag = p.At(1), value = p.At(2);
    if (p.At(0) == COND_SUBJECT_SYSTEM) {
        cStagePlay& stage = CurrentStage();
        cEdStageSettings& settings = *stage.m_lpStage;
        if (flag == 0) {
            settings.m_nScrollX = value;
            stage.m_ScrollX.SetSpeed(value == 1, settings.m_nAutoSpeedX, settings.m_dSubSteps);
        } else if (flag == 1) {
            settings.m_nScrollY = value;
            stage.m_ScrollY.SetSpeed(value == 1, settings.m_nAutoSpeedY, settings.m_dSubSteps);
        }
        return;
    }
    cChara* lpWho = p.At(0) == 1 ? chara.m_lpTarget : &chara;
    if (lpWho) SetCharaFlag(*lpWho, chara, flag, value);
}
// グラフィックの変更: the graphic kind, number and offset into the definition; the number is also
// the character's graphic from now on.
void CmdChangeGraphic(cChara& chara, const cEdCommand& def, int)
{
    chara.m_Def.m_nGraphicKind = (uint8_t)def.m_vParam.At(0);
    chara.m_Def.m_nGraphic = (int16_t)def.m_vParam.At(1);
    chara.m_nGraphic = chara.m_Def.m_nGraphic;
    chara.m_Def.m_nGraphicOffset = (int16_t)def.m_vParam.At(2);
}

void CmdChangeAnimeSet(cChara& chara, const cEdCommand& def, int)
{
    chara.SetAnimeSet(def.m_vParam.At(0), 0);
}

// アニメの実行: an overlay at the front of the character's, keyed by the current flow so that the
// flow operations find it; it plays once and ends.
void CmdAnime(cChara& chara, const cEdCommand& def, int)
{
    const cFlow* lpFlow = CurrentStage().m_lpCurFlow;
    cVector<cAnime> animes(1, g_vAnimeFrames.At(def.m_vParam.At(0)));
    chara.m_lOverlays.emplace_front();
    cAnimeOverlay& overlay = chara.m_lOverlays.front();
    overlay.Player.SetAnimes(animes);
    overlay.Player.Change(0, 1);
    overlay.nPriority = 0;
    overlay.nRemaining = 0;
    overlay.nDuration = 0;
    overlay.nKey = lpFlow ? lpFlow->m_nSerial : 0;
    overlay.bStopped = 0;
}
