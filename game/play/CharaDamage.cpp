// Damage, invulnerability and death of a character: the damage of a body contact or a shot
// against the defence, the knock-back with its resistance, the general invulnerability and the
// immunity against one attacker, and death with its score, held item and unlinking.
#include "game/play/Shot.h"
#include "game/play/StagePlay.h"
#include "game/data/PlayData.h"
#include <algorithm>
#include <cmath>

namespace {
// The stage's invulnerability times (frames) of a character: the player's or the others'.
int GeneralTime(const cChara& c)
{
    const cEdStageSettings& stage = *CurrentStage().m_lpStage;
    return c.m_nControl == 0 ? stage.m_nPlayerImmuneAny : stage.m_nEnemyImmuneAny;
}
int SameAttackerTime(const cChara& c)
{
    const cEdStageSettings& stage = *CurrentStage().m_lpStage;
    return c.m_nControl == 0 ? stage.m_nPlayerImmuneSame : stage.m_nEnemyImmuneSame;
}

// The damage of an attack of the given power: less the defence, within [0, 999999]; a power of 0
// or less is used as it is (a negative power heals).
int DamageOf(int power, int defence)
{
    if (power <= 0) return power;
    long long d = (long long)power - defence;
    return (int)std::max(0LL, std::min(999999LL, d));
}
} // namespace

void cChara::StartInvincibility()
{
    m_nInvincible = CurrentStage().SubSteps() * GeneralTime(*this);
}

void cChara::AddImmunity(int attackerId)
{
    int b = CurrentStage().SubSteps();
    m_nInvincible = b * GeneralTime(*this);
    m_lImmunities.push_back({ attackerId, b * SameAttackerTime(*this) });
}

bool cChara::IsImmuneTo(int attackerId) const
{
    if (IsInvincible()) return true;
    return std::any_of(m_lImmunities.begin(), m_lImmunities.end(),
                       [&](const cImmunity& i) { return i.nAttackerId == attackerId; });
}

bool cChara::DamageByChara(const cChara& a)
{
    bool died = ChangeHP(-DamageOf(a.m_Def.m_nBodyPower, m_Def.m_nDefence), 0, 1) != 0;
    cStagePlay& stage = CurrentStage();
    // The hit effect shows where the two bodies met, not between the characters' boxes.
    if (a.m_Def.m_nBodyEffect)
        stage.m_lEffects.emplace_back(a.m_Def.m_nBodyEffect, m_Body.rc, a.m_Body.rc, a.SizeFactor());
    // The direction of the push: the attacker's velocity, flat unless it flies or falls fast.
    double dy = a.m_dVY;
    if (!a.IsFlying() && a.m_dVY < 8 * stage.SubSteps() * stage.Gravity()) dy = 0;
    Impact(a.m_Def.m_nBodyImpact, a.m_dVX, dy);
    if (a.m_Def.m_nBodyPower != 0) StartFlows(TRIG_DAMAGE);
    if (a.m_Def.m_nBodyImpact != 0) StartFlows(TRIG_IMPACT);
    return died;
}

bool cChara::DamageByShot(const cShot& s)
{
    bool died = ChangeHP(-DamageOf(s.m_Def.m_nPower, m_Def.m_nDefence), 0, 1) != 0;
    // Where the shot met the rectangle that shots hit: a body may be smaller than it, or empty
    // (a block character), and the effect would then land in the stage's corner.
    if (s.m_Def.m_nEffect)
        CurrentStage().m_lEffects.emplace_back(s.m_Def.m_nEffect, m_ShotRect.rc, s.m_HitRect.rc, s.m_Def.m_nSize);
    // A shot pushes along its flight, a sword sideways by its facing.
    if (s.IsSword()) Impact(s.m_Def.m_nImpact, s.FacingSign(), 0);
    else Impact(s.m_Def.m_nImpact, s.m_dVX, s.m_dVY);
    if (s.m_Def.m_nPower != 0) StartFlows(TRIG_DAMAGE);
    if (s.m_Def.m_nImpact != 0) StartFlows(TRIG_IMPACT);
    return died;
}

void ImpactVelocity(int e, double dx, double dy, double& outVx, double& outVy)
{
    outVx = outVy = 0;
    double sum = std::fabs(dx) + std::fabs(dy);
    if (sum == 0) return;
    double b = CurrentStage().TimeBase();
    auto speed = [&](double c) {
        if (c == 0) return 0.0;
        double v = (std::sqrt(1 + 128 * b * std::fabs(c)) - 1) / (2 * b);
        return c < 0 ? -v : v;
    };
    outVx = speed(e * dx / sum);
    outVy = speed(e * dy / sum);
}

void cChara::Impact(int a, double dx, double dy)
{
    if (a == 0) return;
    int r = m_Def.m_nImpactResist;
    int e = a > 0 ? std::min(20, std::max(0, a - r)) : std::max(-20, std::min(0, a + r));
    if (e != 0) ImpactVelocity(e, dx, dy, m_dImpactX, m_dImpactY);
    auto opposed = [](double a, double b) { return std::fabs(a) > 1e-8 && std::fabs(b) > 1e-8 && (a < 0) != (b < 0); };
    if (opposed(m_dInertiaX, m_dImpactX)) m_dInertiaX = 0;
    if (opposed(m_dInertiaY, m_dImpactY)) m_dInertiaY = 0;
    if (opposed(m_dVY, m_dImpactY)) m_dVY = 0;
    m_bImpactActive = 1;
}

int cChara::Die()
{
    cStagePlay& stage = CurrentStage();
    StartFlows(TRIG_DEATH);
    Update(1);
    g_PlayData.m_nScore = (int32_t)std::max(0LL, std::min(999999LL, (long long)g_PlayData.m_nScore + m_Def.m_nScore));
    bool ended = false;
    if (cItem* lpItem = GetHeldItem()) {
        // The item a character carries goes to the player at its death.
        cItem item;
        item.SetupTemporary(lpItem->m_Def);
        lpItem->m_bCarried = 0;
        ended = !stage.m_vPlayers.empty() && stage.GiveItem(item, stage.Player()) == PLAY_CLEAR;
    }
    // Only a clear ends the stage here. A miss pending (an item took the player's last HP) is the
    // player's: its own death at its next step, whichever character dies first.
    if (stage.m_nPendingEnd == PLAY_CLEAR || ended) return 1;
    stage.Unlink(*this);
    m_bDead = 1;
    m_nDeathWait = 0;
    StartCharaEffect(m_Effect, m_Def.m_nDeathEffect, m_Def.m_nDeathEffectMode, 0);
    return 0;
}
