// Hits once per sub-step, after every character and shot has moved: shots against characters of
// other factions, characters against characters of other factions, and shots against shots. The
// items the player touches are ItemRules.cpp's.
#include "game/play/StagePlay.h"
#include <algorithm>

PlayResult cStagePlay::KillOnHit(cChara& chara)
{
    if (chara.IsPlayer()) return PLAY_MISS;
    if (chara.m_bDead) return PLAY_CONTINUE;
    return chara.Die() ? PLAY_CLEAR : PLAY_CONTINUE;
}

void cStagePlay::RemoveShotObject(cShot* lpShot)
{
    for (auto it = m_lShots.begin(); it != m_lShots.end(); ++it) {
        if (&*it != lpShot) continue;
        RemoveShot(it);
        return;
    }
}

// The characters of each faction that can be hit now: those that take part (on screen when the
// stage spares the others), are active and alive.
void cStagePlay::GatherHittable()
{
    bool onScreenOnly = m_lpStage->m_bNoDamageOffScreen != 0;
    m_vHittable.Reset(FACTION_COUNT);
    for (int f = 0; f < FACTION_COUNT; ++f) {
        cVector<cChara*>& out = m_vHittable[f];
        out.clear();
        for (cChara* lpChara : m_vFactionCharas[f])
            if (lpChara->m_bActive && !lpChara->m_bDead && (!onScreenOnly || lpChara->m_bOnScreen)) out.push_back(lpChara);
    }
}

PlayResult cStagePlay::HitShotsOnCharas()
{
    bool onScreenOnly = m_lpStage->m_bNoDamageOffScreen != 0;
    for (int c = 0; c < FACTION_COUNT; ++c) {
        cVector<cShot*>& shots = m_vShotFactions[c];
        for (size_t si = 0; si < shots.size();) {
            cShot* lpShot = shots[si];
            if (onScreenOnly && !lpShot->m_bOnScreen) {
                ++si;
                continue;
            }
            bool removed = false;
            for (int d = 0; d < FACTION_COUNT && !removed; ++d) {
                if (d == c) continue;
                cVector<cChara*>& charas = m_vHittable[d];
                for (size_t ki = 0; ki < charas.size(); ++ki) {
                    if (!charas[ki]) continue;
                    cChara& k = *charas[ki];
                    if (k.m_bDead || k.m_Def.m_nInvincible == 2) continue;
                    if (!RectHit(k.m_ShotRect.rc, lpShot->m_HitRect.rc) || lpShot->HasHit(k.m_nId)) continue;
                    k.StartFlows(TRIG_SHOT_HIT);
                    const cEdShot& def = lpShot->m_Def;
                    const cEdItem* lpItem = ItemEntry(def.m_nItemPalette, def.m_nItemNo);
                    if ((def.m_nPower == 0 && def.m_nImpact == 0 && !lpItem) || k.IsInvincible()) continue;
                    if (k.DamageByShot(*lpShot)) {
                        if (!k.IsPlayer()) PlaySE(SE_CHARA_DEATH);
                        PlayResult result = KillOnHit(k);
                        if (result != PLAY_CONTINUE) return result;
                    } else {
                        PlaySE(SE_HIT);
                        k.StartInvincibility();
                    }
                    if (lpShot->IsSword() || def.m_bPierceChara) lpShot->m_vHitIds.push_back(k.m_nId);
                    else lpShot->m_bRemove = 1;
                    if (lpItem && !m_vPlayers.empty()) {
                        cItem item;
                        item.SetupTemporary(*lpItem);
                        PlayResult result = GiveItem(item, Player());
                        if (result != PLAY_CONTINUE) return result;
                    }
                }
                if (lpShot->m_bRemove) {
                    RemoveShotObject(lpShot);
                    removed = true;
                }
            }
            if (!removed) ++si;
        }
    }
    return PLAY_CONTINUE;
}

PlayResult cStagePlay::HitCharasOnCharas()
{
    for (int i = 0; i < FACTION_COUNT; ++i) {
        for (int j = i + 1; j < FACTION_COUNT; ++j) {
            cVector<cChara*>& first = m_vHittable[i];
            cVector<cChara*>& second = m_vHittable[j];
            if (first.empty() || second.empty()) continue;
            for (size_t ai = 0; ai < first.size(); ++ai) {
                if (!first[ai] || first[ai]->IsBlockChara()) continue;
                cChara& a = *first[ai];
                for (size_t bi = 0; bi < second.size(); ++bi) {
                    if (a.m_bDead || !first[ai]) break;
                    if (!second[bi]) continue;
                    cChara& b = *second[bi];
                    if (b.IsBlockChara() || b.m_bDead || !RectHit(a.m_Body.rc, b.m_Body.rc)) continue;
                    a.StartFlows(TRIG_CHARA_HIT);
                    b.StartFlows(TRIG_CHARA_HIT);
                    auto hurts = [](const cChara& attacker) {
                        return attacker.m_Def.m_nBodyPower != 0 || attacker.m_Def.m_nBodyImpact != 0;
                    };
                    bool hitA = hurts(b) && !a.IsImmuneTo(b.m_nId);
                    bool diedA = hitA && a.DamageByChara(b);
                    bool hitB = hurts(a) && !b.IsImmuneTo(a.m_nId);
                    bool diedB = hitB && b.DamageByChara(a);
                    if (!hitA && !hitB) continue;
                    PlaySE(SE_HIT);
                    auto settle = [&](cChara& victim, bool hit, bool died, const cChara& attacker) {
                        if (!hit) return PLAY_CONTINUE;
                        if (!died) {
                            victim.AddImmunity(attacker.m_nId);
                            return PLAY_CONTINUE;
                        }
                        if (!victim.IsPlayer()) PlaySE(SE_CHARA_DEATH);
                        return KillOnHit(victim);
                    };
                    PlayResult result = settle(a, hitA, diedA, b);
                    if (result != PLAY_CONTINUE) return result;
                    result = settle(b, hitB, diedB, a);
                    if (result != PLAY_CONTINUE) return result;
                }
            }
        }
    }
    return PLAY_CONTINUE;
}

void cStagePlay::HitShotsOnShots()
{
    bool onScreenOnly = m_lpStage->m_bNoDamageOffScreen != 0;
    for (int j = 0; j < FACTION_COUNT; ++j) {
        for (int k = j + 1; k < FACTION_COUNT; ++k) {
            cVector<cShot*>& first = m_vShotFactions[j];
            cVector<cShot*>& second = m_vShotFactions[k];
            for (size_t ri = 0; ri < first.size();) {
                cShot* r = first[ri];
                bool flagged = false;
                for (size_t ui = 0; ui < second.size();) {
                    cShot* u = second[ui];
                    bool rv = r->m_Def.m_bVanishByShot != 0, uv = u->m_Def.m_bVanishByShot != 0;
                    bool apart = onScreenOnly && (!r->m_bOnScreen || !u->m_bOnScreen);
                    if (!(rv || uv) || apart || !RectHit(r->Rect(), u->Rect())) {
                        ++ui;
                        continue;
                    }
                    // The weaker of two breakable shots goes; equal strengths break both.
                    bool removeU = uv && (!rv || u->m_Def.m_nVanishValue <= r->m_Def.m_nVanishValue);
                    if (rv && (!uv || r->m_Def.m_nVanishValue <= u->m_Def.m_nVanishValue)) flagged = true;
                    if (removeU) RemoveShotObject(u);
                    else ++ui;
                }
                if (flagged) RemoveShotObject(r);
                else ++ri;
            }
        }
    }
}

PlayResult cStagePlay::CheckHits()
{
    GatherHittable();
    if (m_vShotHitSteps.At(m_nSubStep > 0 ? m_nSubStep - 1 : 0)) {
        PlayResult result = HitShotsOnCharas();
        if (result != PLAY_CONTINUE) return result;
    }
    PlayResult result = HitCharasOnCharas();
    if (result != PLAY_CONTINUE) return result;
    HitShotsOnShots();
    return PLAY_CONTINUE;
}
