// Hits once per sub-step, after every character and shot has moved: shots against characters of
// other factions, characters against characters of other factions, and shots against shots. The
// items the player touches are ItemRules.cpp's.
//
// The passes visit the pairs in the order of the faction lists. Each looks for a rectangle's
// partners in a hit grid (HitGrid.h) that numbers the objects in that order, so the pairs that
// overlap come up exactly as a test of every pair would give them. A pair whose consequences run
// commands (a death's flows, an item's effects) may move anything: the grid is then filled again
// from where everything is, and the pass goes on after the pair it was at.
#include "game/play/StagePlay.h"
#include <algorithm>

PlayResult cStagePlay::KillOnHit(cChara& chara)
{
    if (chara.IsPlayer()) return PLAY_MISS;
    if (chara.m_bDead) return PLAY_CONTINUE;
    PlayResult result = chara.Die() ? PLAY_CLEAR : PLAY_CONTINUE;
    m_bHitGridsStale = true;
    return result;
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
// stage spares the others), are active and alive. They are numbered faction by faction in list
// order for the grids.
void cStagePlay::GatherHittable()
{
    bool onScreenOnly = m_lpStage->m_bNoDamageOffScreen != 0;
    m_vHittable.Reset(FACTION_COUNT);
    m_vHittableStart.Reset(FACTION_COUNT + 1);
    for (int f = 0; f < FACTION_COUNT; ++f) {
        cVector<cChara*>& out = m_vHittable[f];
        out.clear();
        for (cChara* lpChara : m_vFactionCharas[f])
            if (lpChara->m_bActive && !lpChara->m_bDead && (!onScreenOnly || lpChara->m_bOnScreen)) out.push_back(lpChara);
        m_vHittableStart[f + 1] = m_vHittableStart[f] + (int)out.size();
    }
}

// The hittable characters by the rectangle a pass tests (block characters left out of the body
// hits).
void cStagePlay::FillCharaGrid(cHitGrid& grid, cHitRect cChara::*lpRect, bool bBodies)
{
    grid.Clear(m_ScrollX.FieldSize(), m_ScrollY.FieldSize(), m_nHitCellShift);
    for (int f = 0; f < FACTION_COUNT; ++f) {
        const cVector<cChara*>& charas = m_vHittable[f];
        for (size_t i = 0; i < charas.size(); ++i) {
            const cChara* lpChara = charas[i];
            if (lpChara && !(bBodies && lpChara->IsBlockChara())) grid.Add((lpChara->*lpRect).rc, m_vHittableStart[f] + (int)i);
        }
    }
    m_bHitGridsStale = false;
}

// After a pair numbered n: when the pair ran commands, the grid is filled again and rc's
// candidates looked up anew; the next candidate to visit.
size_t cStagePlay::NextCandidate(size_t ci, int n, cHitGrid& grid, cHitRect cChara::*lpRect, bool bBodies, const cRectD& rc)
{
    if (!m_bHitGridsStale) return ci + 1;
    FillCharaGrid(grid, lpRect, bBodies);
    grid.Query(rc, m_vCandidates);
    return std::upper_bound(m_vCandidates.begin(), m_vCandidates.end(), n) - m_vCandidates.begin();
}

PlayResult cStagePlay::HitShotOnChara(cShot& shot, cChara& k)
{
    if (k.m_bDead || k.m_Def.m_nInvincible == 2) return PLAY_CONTINUE;
    if (!RectHit(k.m_ShotRect.rc, shot.m_HitRect.rc) || shot.HasHit(k.m_nId)) return PLAY_CONTINUE;
    k.StartFlows(TRIG_SHOT_HIT);
    const cEdShot& def = shot.m_Def;
    const cEdItem* lpItem = ItemEntry(def.m_nItemPalette, def.m_nItemNo);
    if ((def.m_nPower == 0 && def.m_nImpact == 0 && !lpItem) || k.IsInvincible()) return PLAY_CONTINUE;
    if (k.DamageByShot(shot)) {
        if (!k.IsPlayer()) PlaySE(SE_CHARA_DEATH);
        PlayResult result = KillOnHit(k);
        if (result != PLAY_CONTINUE) return result;
    } else {
        PlaySE(SE_HIT);
        k.StartInvincibility();
    }
    if (shot.IsSword() || def.m_bPierceChara) shot.m_vHitIds.push_back(k.m_nId);
    else shot.m_bRemove = 1;
    if (lpItem && !m_vPlayers.empty()) {
        cItem item;
        item.SetupTemporary(*lpItem);
        m_bHitGridsStale = true;
        return GiveItem(item, Player());
    }
    return PLAY_CONTINUE;
}

// Character faction by character faction for each shot faction, every shot of the list against
// the characters of the one list; a shot flagged after a list leaves before the next one.
PlayResult cStagePlay::HitShotsOnCharas()
{
    bool onScreenOnly = m_lpStage->m_bNoDamageOffScreen != 0;
    bool filled = false;
    for (int c = 0; c < FACTION_COUNT; ++c) {
        cVector<cShot*>& shots = m_vShotFactions[c];
        for (int d = 0; d < FACTION_COUNT; ++d) {
            cVector<cChara*>& charas = m_vHittable[d];
            if (d == c || charas.empty()) continue;
            for (size_t si = 0; si < shots.size();) {
                cShot* lpShot = shots[si];
                if (onScreenOnly && !lpShot->m_bOnScreen) {
                    ++si;
                    continue;
                }
                if (!filled || m_bHitGridsStale) FillCharaGrid(m_ShotTargets, &cChara::m_ShotRect, false);
                filled = true;
                m_ShotTargets.Query(lpShot->m_HitRect.rc, m_vCandidates);
                size_t ci = std::lower_bound(m_vCandidates.begin(), m_vCandidates.end(), m_vHittableStart[d]) -
                            m_vCandidates.begin();
                while (ci < m_vCandidates.size() && m_vCandidates[ci] < m_vHittableStart[d + 1]) {
                    int n = m_vCandidates[ci];
                    if (!charas[n - m_vHittableStart[d]]) {
                        ++ci;
                        continue;
                    }
                    PlayResult result = HitShotOnChara(*lpShot, *charas[n - m_vHittableStart[d]]);
                    if (result != PLAY_CONTINUE) return result;
                    ci = NextCandidate(ci, n, m_ShotTargets, &cChara::m_ShotRect, false, lpShot->m_HitRect.rc);
                }
                if (lpShot->m_bRemove) RemoveShotObject(lpShot);
                else ++si;
            }
        }
    }
    return PLAY_CONTINUE;
}

PlayResult cStagePlay::HitCharaOnChara(cChara& a, cChara& b)
{
    if (b.IsBlockChara() || b.m_bDead || !RectHit(a.m_Body.rc, b.m_Body.rc)) return PLAY_CONTINUE;
    a.StartFlows(TRIG_CHARA_HIT);
    b.StartFlows(TRIG_CHARA_HIT);
    auto hurts = [](const cChara& attacker) { return attacker.m_Def.m_nBodyPower != 0 || attacker.m_Def.m_nBodyImpact != 0; };
    bool hitA = hurts(b) && !a.IsImmuneTo(b.m_nId);
    bool diedA = hitA && a.DamageByChara(b);
    bool hitB = hurts(a) && !b.IsImmuneTo(a.m_nId);
    bool diedB = hitB && b.DamageByChara(a);
    if (!hitA && !hitB) return PLAY_CONTINUE;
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
    return settle(b, hitB, diedB, a);
}

PlayResult cStagePlay::HitCharasOnCharas()
{
    bool filled = false;
    for (int i = 0; i < FACTION_COUNT; ++i) {
        for (int j = i + 1; j < FACTION_COUNT; ++j) {
            cVector<cChara*>& first = m_vHittable[i];
            cVector<cChara*>& second = m_vHittable[j];
            if (first.empty() || second.empty()) continue;
            for (size_t ai = 0; ai < first.size(); ++ai) {
                if (!first[ai] || first[ai]->IsBlockChara()) continue;
                cChara& a = *first[ai];
                if (!filled || m_bHitGridsStale) FillCharaGrid(m_Bodies, &cChara::m_Body, true);
                filled = true;
                m_Bodies.Query(a.m_Body.rc, m_vCandidates);
                size_t ci = std::lower_bound(m_vCandidates.begin(), m_vCandidates.end(), m_vHittableStart[j]) -
                            m_vCandidates.begin();
                while (ci < m_vCandidates.size() && m_vCandidates[ci] < m_vHittableStart[j + 1]) {
                    if (!first[ai] || a.m_bDead) break;
                    int n = m_vCandidates[ci];
                    cChara* lpB = second[n - m_vHittableStart[j]];
                    if (!lpB) {
                        ++ci;
                        continue;
                    }
                    PlayResult result = HitCharaOnChara(a, *lpB);
                    if (result != PLAY_CONTINUE) return result;
                    ci = NextCandidate(ci, n, m_Bodies, &cChara::m_Body, true, a.m_Body.rc);
                }
            }
        }
    }
    return PLAY_CONTINUE;
}

// Shots clash without running commands: the shots of the later list are bucketed once per pair
// of lists and stay numbered by their places, a removed one marked as gone.
void cStagePlay::HitShotsOnShots()
{
    bool onScreenOnly = m_lpStage->m_bNoDamageOffScreen != 0;
    for (int j = 0; j < FACTION_COUNT; ++j) {
        for (int k = j + 1; k < FACTION_COUNT; ++k) {
            cVector<cShot*>& first = m_vShotFactions[j];
            cVector<cShot*>& second = m_vShotFactions[k];
            if (first.empty() || second.empty()) continue;
            m_vClashing.assign(second.begin(), second.end());
            m_vClashGone.assign(second.size(), 0);
            m_Clashes.Clear(m_ScrollX.FieldSize(), m_ScrollY.FieldSize(), m_nHitCellShift);
            for (size_t ui = 0; ui < m_vClashing.size(); ++ui) m_Clashes.Add(m_vClashing[ui]->Rect(), (int)ui);
            for (size_t ri = 0; ri < first.size();) {
                cShot* r = first[ri];
                bool flagged = false;
                m_Clashes.Query(r->Rect(), m_vCandidates);
                for (int n : m_vCandidates) {
                    if (m_vClashGone[n]) continue;
                    cShot* u = m_vClashing[n];
                    bool rv = r->m_Def.m_bVanishByShot != 0, uv = u->m_Def.m_bVanishByShot != 0;
                    bool apart = onScreenOnly && (!r->m_bOnScreen || !u->m_bOnScreen);
                    if (!(rv || uv) || apart || !RectHit(r->Rect(), u->Rect())) continue;
                    // The weaker of two breakable shots goes; equal strengths break both.
                    bool removeU = uv && (!rv || u->m_Def.m_nVanishValue <= r->m_Def.m_nVanishValue);
                    if (rv && (!uv || r->m_Def.m_nVanishValue <= u->m_Def.m_nVanishValue)) flagged = true;
                    if (removeU) {
                        RemoveShotObject(u);
                        m_vClashGone[n] = 1;
                    }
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
