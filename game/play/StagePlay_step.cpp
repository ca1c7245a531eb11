// The play step of a running stage, sub-step by sub-step: which objects take part, their timers,
// the scroll, then the block characters, the player and the other characters, each running its
// flows and moving against the blocks in a fixed order; and the removal of characters.
#include "game/play/StagePlay.h"
#include "game/play/StageRules.h"
#include "core/Report.h"
#include <algorithm>

void cStagePlay::UpdateActiveObjects()
{
    PrepareCharas(false);
}

// The activity of every character (appearance, screen, range, acting) and, at the start of a
// sub-step, its timers, contacts and saved position and its life. A character in an activity
// group acts by the group table, which is complete only after the first pass.
void cStagePlay::PrepareCharas(bool bSubStep)
{
    if (!m_vPlayers.empty()) {
        Player().m_bActive = 1;
        Player().m_bOnScreen = 1;
    }
    bool countLives = bSubStep && !(m_vPlayers.empty() || Player().m_bDead);
    std::fill(m_vGroupTable.begin(), m_vGroupTable.end(), 0);
    m_vBlockCharas.clear();
    m_vGrouped.clear();
    for (auto it = m_lCharas.begin(); it != m_lCharas.end();) {
        cComChara& chara = *it;
        if (countLives && !chara.m_bDead && chara.m_nLife != LIFE_UNLIMITED && --chara.m_nLife < 0) {
            it = DeleteCharaObject(it);
            continue;
        }
        chara.m_bActive = CheckCharaAppearance(chara);
        if (chara.m_bActive) {
            chara.m_bOnScreen = chara.IsOnScreen();
            chara.InActionRange(m_vGroupTable);
            if (chara.IsBlockChara() && !chara.m_bDead) m_vBlockCharas.push_back(&chara);
            if (chara.m_Def.m_bGroup) m_vGrouped.push_back(&chara);
            else chara.m_bActing = chara.CanAct(m_vGroupTable);
        } else {
            chara.m_bOnScreen = chara.m_bInRange = 0;
            chara.m_bActing = 0;
        }
        if (bSubStep) {
            chara.CountDownTimers();
            chara.ClearContactFlags();
            chara.SavePosition();
        }
        ++it;
    }
    for (cComChara* lpChara : m_vGrouped) lpChara->m_bActing = lpChara->CanAct(m_vGroupTable);
}

cList<cComChara>::iterator cStagePlay::DeleteCharaObject(cList<cComChara>::iterator it)
{
    cComChara& chara = *it;
    for (cChara* lpOther : chara.m_vTargetedBy)
        if (lpOther->m_lpTarget == &chara) lpOther->m_lpTarget = nullptr;
    chara.m_vTargetedBy.clear();
    chara.m_vAimedShots.clear();
    if (chara.m_lpTarget) {
        cVector<cChara*>& list = chara.m_lpTarget->m_vTargetedBy;
        list.erase(std::remove(list.begin(), list.end(), &chara), list.end());
    }
    if (chara.m_nSide >= 0 && chara.m_nSide < FACTION_COUNT) {
        cVector<cChara*>& faction = m_vFactionCharas[chara.m_nSide];
        faction.erase(std::remove(faction.begin(), faction.end(), &chara), faction.end());
    }
    m_vBlockCharas.erase(std::remove(m_vBlockCharas.begin(), m_vBlockCharas.end(), &chara), m_vBlockCharas.end());
    return m_lCharas.erase(it);
}

void cStagePlay::DeleteChara(cComChara& chara)
{
    for (auto it = m_lCharas.begin(); it != m_lCharas.end(); ++it) {
        if (&*it != &chara) continue;
        DeleteCharaObject(it);
        std::replace(m_vMoving.begin(), m_vMoving.end(), static_cast<cChara*>(&chara), static_cast<cChara*>(nullptr));
        return;
    }
}

void cStagePlay::KillChara(cChara& chara)
{
    chara.m_bDead = 1;
}

void cStagePlay::BeginFrame()
{
    if (!m_vPlayers.empty()) Player().ResetFlowFrameFlags();
    for (cComChara& chara : m_lCharas)
        if (!chara.m_bDead) chara.ResetFlowFrameFlags();
}

int cStagePlay::RunFrame()
{
    ++m_nFrameCount;
    BeginFrame();
    for (int j = 0; j < SubSteps(); ++j) {
        int result = RunSubStep(j);
        if (result != PLAY_CONTINUE) return result;
    }
    return PLAY_CONTINUE;
}

bool cStagePlay::IsCrushedByContacts(const cChara& c) const
{
    return (c.m_bContactLeft && c.m_bContactRight) || (c.m_bContactTop && c.m_bContactBottom);
}

int cStagePlay::RunSubStep(int j)
{
    m_nSubStep = j + 1;
    ++m_nSubStepTotal;
    PrepareCharas(true);
    cPlayer& player = Player();
    bool playerDying = player.m_bDead != 0;
    player.CountDownTimers();
    player.ClearContactFlags();
    player.SavePosition();
    player.SaveFacing();
    player.KeepCellUnderFeet();
    m_ScrollX.Advance();
    m_ScrollY.Advance();

    if (!playerDying) {
        int result = RunBlockCharas();
        if (result != PLAY_CONTINUE) return result;
        result = RunPlayer();
        if (result != PLAY_CONTINUE) return result;
        result = RunComCharas();
        if (result != PLAY_CONTINUE) return result;
    }
    if (m_nSubStep == 1 && !playerDying) {
        // Characters that left their vanish area go.
        for (auto it = m_lCharas.begin(); it != m_lCharas.end();) {
            int area = it->IsBlockChara() ? VANISH_ENEMY_BLOCK : VANISH_ENEMY;
            if (!it->m_bDead && m_bAutoVanish[area] && it->IsBeyondVanishArea(m_lpStage->m_VanishArea[area]))
                it = DeleteCharaObject(it);
            else
                ++it;
        }
    }
    if (!playerDying) {
        int result = TakeBlockItem(player);
        if (result != PLAY_CONTINUE) return result;
    }
    return PLAY_CONTINUE;
}

// The block characters act and move first, so that the others meet them where they are now.
int cStagePlay::RunBlockCharas()
{
    m_vMoving.assign(m_vBlockCharas.begin(), m_vBlockCharas.end());
    for (size_t i = 0; i < m_vMoving.size(); ++i) {
        if (!m_vMoving[i]) continue;        // removed meanwhile
        cComChara& c = static_cast<cComChara&>(*m_vMoving[i]);
        if (!c.m_bActing || c.m_bDead) continue;
        c.StartFlows(TRIG_ALWAYS);
        if (c.Update(0)) {
            if (c.m_bVanish) {
                DeleteChara(c);
                continue;
            }
            int result = KillCharaAtStep(*this, c);
            if (result != PLAY_CONTINUE) return result;
            continue;
        }
        int stepX = c.StepX();
        CollisionResult blocksX = CheckBlocksX(c);
        c.UpdateScreenRect();
        c.ApplyCharaGravity();
        int stepY = c.StepY();
        CollisionResult blocksY = CheckBlocksY(c);
        if (blocksY == COLLISION_KILLED || blocksX == COLLISION_KILLED || stepY == STEP_FELL_OUT) {
            PlaySE(SE_CHARA_DEATH);
            int result = KillCharaAtStep(*this, c);
            if (result != PLAY_CONTINUE) return result;
        } else if (stepX == STEP_OUT_SIDE || stepY == STEP_OUT_VERTICAL) {
            DeleteChara(c);
        } else {
            c.DecayImpact();
        }
    }
    return PLAY_CONTINUE;
}

int cStagePlay::RunPlayer()
{
    cPlayer& player = Player();
    player.StartFlows(TRIG_ALWAYS);
    if (player.Update(0)) {
        PlaySE(SE_MISS);
        return PLAY_MISS;
    }
    if (m_nPendingEnd == PLAY_CLEAR) return PLAY_CLEAR;
    if (m_nPendingEnd == PLAY_MISS) {
        PlaySE(SE_MISS);
        return PLAY_MISS;
    }
    if (m_bCommandDeath && CheckCommandDeaths(*this)) return PLAY_END_FRAME;
    BlockAction(player);
    int result = MovePlayer();
    if (result != PLAY_CONTINUE) {
        if (m_lpDeathReason) WriteEC(m_lpDeathReason);
        PlaySE(SE_MISS);
        return result;
    }
    player.DecayImpact();
    player.UpdatePlayerScreenRect();
    return PLAY_CONTINUE;
}

// The player's moves and the reasons it can be killed by them, in their order.
int cStagePlay::MovePlayer()
{
    cPlayer& player = Player();
    auto miss = [&](const char* reason) {
        m_lpDeathReason = reason;
        return PLAY_MISS;
    };
    auto crushed = [&](const char* reason) {
        WriteECF("Player[P1].LRUD = %d,%d,%d,%d", player.m_bContactLeft, player.m_bContactRight, player.m_bContactTop,
                 player.m_bContactBottom);
        player.RestorePosition();
        return miss(reason);
    };
    if (player.m_bRiding) CarryRider(player);
    player.StepX();
    KeepInScreenX(player);
    if (CheckBlocksX(player) == COLLISION_KILLED) return miss("Dead 1");
    KeepInScreenX(player);
    player.ApplyCharaGravity();
    if (player.StepY() == STEP_FELL_OUT) return miss("Dead 2");
    if (KeepInScreenY(player) == COLLISION_KILLED) return miss("Dead 3");
    if (CheckBlocksY(player) == COLLISION_KILLED) return miss("Dead 4");
    if (KeepInScreenY(player) == COLLISION_KILLED) return miss("Dead 5");
    // Crushes count only once the grace after a change of flight is over.
    bool grace = player.m_nFlightChange != 0;
    if (!grace && IsCrushedByContacts(player)) return crushed("Dead SP");
    if (CheckCharaBlocks(player) == COLLISION_KILLED && !grace) return miss("Dead 6");
    if ((player.m_bContactLeft || player.m_bContactRight) && RecheckBlocksX(player) == COLLISION_KILLED && !grace)
        return miss("Dead 7");
    if ((player.m_bContactTop || player.m_bContactBottom) && RecheckBlocksY(player) == COLLISION_KILLED && !grace)
        return miss("Dead 8");
    if (!grace && IsCrushedByContacts(player)) return crushed("Dead 9");
    return PLAY_CONTINUE;
}

int cStagePlay::RunComCharas()
{
    for (auto it = m_lCharas.begin(); it != m_lCharas.end();) {
        cComChara& c = *it;
        if (c.IsBlockChara() || !c.m_bActive || !c.m_bActing || c.m_bDead) {
            ++it;
            continue;
        }
        c.StartFlows(TRIG_ALWAYS);
        if (c.Update(0)) {
            if (c.m_bVanish) {
                it = DeleteCharaObject(it);
                continue;
            }
            int result = KillCharaAtStep(*this, c);
            if (result != PLAY_CONTINUE) return result;
            ++it;
            continue;
        }
        if (m_bCommandDeath && CheckCommandDeaths(*this)) return PLAY_END_FRAME;
        if (c.m_bRiding) CarryRider(c);
        int stepX = c.StepX();
        CollisionResult blocksX = CheckBlocksX(c);
        c.ApplyCharaGravity();
        int stepY = c.StepY();
        CollisionResult blocksY = CheckBlocksY(c);
        CollisionResult charaBlocks = CheckCharaBlocks(c);
        RecheckBlocksX(c);
        RecheckBlocksY(c);
        if (IsCrushedByContacts(c) || stepY == STEP_FELL_OUT || blocksX == COLLISION_KILLED || blocksY == COLLISION_KILLED || charaBlocks == COLLISION_KILLED) {
            PlaySE(SE_CHARA_DEATH);
            int result = KillCharaAtStep(*this, c);
            if (result != PLAY_CONTINUE) return result;
        } else if (stepX == STEP_OUT_SIDE || stepY == STEP_OUT_VERTICAL) {
            it = DeleteCharaObject(it);
            continue;
        } else {
            c.DecayImpact();
        }
        ++it;
    }
    return PLAY_CONTINUE;
}
