// The play step of a running stage: one frame (input, clocks, the sub-steps, then the frame's end)
// and one sub-step in the order the rules fix: the objects that take part, the life counters,
// timers, scroll, block characters, the player, the other characters, shots, the vanish areas,
// the block item under the player, the hits and the items. The frame's end advances what a frame
// advances (animations, character and death effects, the stage's effects, messages and pictures)
// and removes what has finished; drawing then only draws. The game, the tests and the benchmark
// all play through PlayFrame.
#include "game/play/StagePlay.h"
#include "game/play/CharaDrawing.h"
#include "game/play/StageRules.h"
#include "core/Report.h"
#include <algorithm>

// --- The frame ---

FrameResult cStagePlay::PlayFrame(uint16_t wDirections, uint16_t wButtons)
{
    ++m_nFrameCount;
    if (m_vKeyHistories.Count() && m_vKeyHistories[0]) m_vKeyHistories[0]->Record(wDirections, wButtons);
    CountPlayTime();
    if (CountDownTime(-1) && !Player().m_bDead) {
        PlaySE(SE_MISS);
        return MissFrame();
    }
    BeginFrame();
    for (int j = 0; j < SubSteps(); ++j) {
        switch (RunSubStep(j)) {
        case PLAY_CLEAR:     return ClearFrame();
        case PLAY_MISS:      return MissFrame();
        case PLAY_END_FRAME: return FRAME_ENDED;
        case PLAY_CONTINUE:  break;
        }
    }
    return FinishFrame();
}

void cStagePlay::BeginFrame()
{
    if (!m_vPlayers.empty()) Player().ResetFlowFrameFlags();
    for (cComChara& chara : m_lCharas)
        if (!chara.m_bDead) chara.ResetFlowFrameFlags();
}

FrameResult cStagePlay::ClearFrame()
{
    StageClear(*this);
    return FRAME_CLEARED;
}

// The player's death starts; when its death flows end the stage, the stage is cleared.
FrameResult cStagePlay::MissFrame()
{
    if (DiePlayer(*this, Player()) == PLAY_CLEAR) return ClearFrame();
    return FRAME_MISSED;
}

FrameResult cStagePlay::FinishFrame()
{
    FrameResult result = AdvancePlayer();
    for (cItem& item : m_lItems)
        if (item.m_bActive) item.AdvanceFrame();
    RemoveFinishedCharas();
    for (cShot& shot : m_lShots)
        if (shot.m_bOnScreen) shot.AdvanceFrame();
    auto advance = [](auto& list) { list.remove_if([](auto& object) { return object.Advance(); }); };
    advance(m_lEffects);
    advance(m_lMessages);
    RemoveFinishedPictures();
    return result;
}

void cStagePlay::AdvanceHeld()
{
    for (cMessageWindow& window : m_lMessages) window.Advance(true);
    for (cEffect& effect : m_lEffects) effect.Advance(true);
    for (cPicture& picture : m_lPictures) picture.Advance(true);
}

void cStagePlay::RemoveFinishedPictures()
{
    for (auto it = m_lPictures.begin(); it != m_lPictures.end();)
        it = it->Advance() ? RemovePicture(it) : std::next(it);
}

// A picture that goes gives its surface back.
std::list<cPicture>::iterator cStagePlay::RemovePicture(std::list<cPicture>::iterator it)
{
    if (it->m_lpSurface) DDRemoveSurfaceFromList(g_lPictureSurfaces, g_lPictureEntries, it->m_lpSurface);
    return m_lPictures.erase(it);
}

// The player's animation and character effect; once dead, its death effect, whose end is the
// end of the miss (the scene's miss sequence).
FrameResult cStagePlay::AdvancePlayer()
{
    cPlayer& player = Player();
    if (player.m_bDead) return AdvanceCharaEffect(player) ? FRAME_PLAYER_GONE : FRAME_GOES_ON;
    player.AdvanceAnimation();
    AdvanceCharaEffect(player);
    return FRAME_GOES_ON;
}

// Every computer character's animation and effects; a dead one goes when its death effect ends.
void cStagePlay::RemoveFinishedCharas()
{
    for (auto it = m_lCharas.begin(); it != m_lCharas.end();) {
        cComChara& chara = *it;
        if (chara.m_bDead) {
            it = AdvanceCharaEffect(chara) ? DeleteCharaObject(it) : std::next(it);
            continue;
        }
        chara.AdvanceAnimation();
        AdvanceCharaEffect(chara);
        ++it;
    }
}

// --- The sub-step ---

PlayResult cStagePlay::RunSubStep(int j)
{
    m_nSubStep = j + 1;
    ++m_nSubStepTotal;
    UpdateActiveObjectsAndCountDown();
    cPlayer& player = Player();
    m_ScrollX.Advance();
    m_ScrollY.Advance();
    PlayResult result = PLAY_CONTINUE;
    if (!player.m_bDead) {
        result = RunBlockCharas();
        if (result != PLAY_CONTINUE) return result;
    }
    if (!player.m_bDead) {
        result = RunPlayer();
        if (result != PLAY_CONTINUE) return result;
        result = RunComCharas();
        if (result != PLAY_CONTINUE) return result;
    }
    MoveShots();
    if (m_nSubStep == 1 && !player.m_bDead) RemoveVanished();
    if (player.m_bDead) return PLAY_CONTINUE;
    result = TakeBlockItem(player);
    if (result == PLAY_CONTINUE) result = CheckHits();
    if (result == PLAY_CONTINUE && !player.m_bDead) result = CheckItems(player);
    // The hero's death sounds however it comes: by a hit, or by an item touched or stood on, as
    // by a fall or the same item taken by a command.
    if (result == PLAY_MISS) PlaySE(SE_MISS);
    return result;
}

namespace {
bool OnScreen(const cGameObject& o, const cScroll& x, const cScroll& y)
{
    return o.m_dRight >= x.m_dPos && x.m_dPos + SCREEN_WIDTH > o.m_dX && o.m_dBottom >= y.m_dPos &&
           y.m_dPos + SCREEN_HEIGHT > o.m_dY;
}

// What every character and then the player clear, count down and keep at a sub-step's start.
void BeginCharaSubStep(cChara& c)
{
    c.CountDownTimers();
    c.ClearContactFlags();
    c.SavePosition();
}
} // namespace

// Which objects take part in this sub-step. A character in an activity group acts by the group
// table, which is complete only after every character's range test.
void cStagePlay::UpdateActiveObjects()
{
    BeginActivity();
    for (cComChara& chara : m_lCharas) UpdateCharaActivity(chara);
    FinishActivity();
}

void cStagePlay::BeginActivity()
{
    if (!m_vPlayers.empty()) {
        Player().m_bActive = 1;
        Player().m_bOnScreen = 1;
    }
    std::fill(m_vGroupTable.begin(), m_vGroupTable.end(), 0);
    m_vBlockCharas.clear();
    m_vGrouped.clear();
}

void cStagePlay::UpdateCharaActivity(cComChara& chara)
{
    chara.m_bActive = CheckCharaAppearance(chara);
    if (chara.m_bActive) {
        chara.m_bOnScreen = chara.IsOnScreen();
        chara.InActionRange(m_vGroupTable);
        if (chara.IsBlockChara() && !chara.m_bDead) m_vBlockCharas.push_back(&chara);
        if (chara.m_bActGrouped) m_vGrouped.push_back(&chara);
        else chara.m_bActing = chara.CanAct(m_vGroupTable);
    } else {
        chara.m_bOnScreen = chara.m_bInRange = 0;
        chara.m_bActing = 0;
    }
}

void cStagePlay::FinishActivity()
{
    for (cComChara* lpChara : m_vGrouped) lpChara->m_bActing = lpChara->CanAct(m_vGroupTable);
    for (cItem& item : m_lItems) {
        item.m_bActive = CheckItemAppearance(item);
        item.m_bOnScreen = item.m_bActive && OnScreen(item, m_ScrollX, m_ScrollY);
    }
    for (cShot& shot : m_lShots) {
        shot.m_bActive = 1;
        shot.m_bOnScreen = OnScreen(shot, m_ScrollX, m_ScrollY);
    }
}

// Which objects take part, then (while the player lives) the characters and items with a life
// count it down, and those below 0 go; invulnerability and immunities count down, contacts are
// cleared and the position is kept, for every character and then the player. With thousands of
// characters every pass over them waits on memory, so one pass does both for each character:
// no appearance or activity test reads what the countdown changes, and the characters whose life
// ran out go only after every object's test, as if the countdown came after them all.
void cStagePlay::UpdateActiveObjectsAndCountDown()
{
    bool lives = !Player().m_bDead;
    BeginActivity();
    m_vExpired.clear();
    for (auto it = m_lCharas.begin(); it != m_lCharas.end(); ++it) {
        cComChara& chara = *it;
        UpdateCharaActivity(chara);
        if (lives && !chara.m_bDead && chara.m_nLife != LIFE_UNLIMITED && --chara.m_nLife < 0) m_vExpired.push_back(it);
        else BeginCharaSubStep(chara);
    }
    FinishActivity();
    for (cCharaList::iterator it : m_vExpired) DeleteCharaObject(it);
    if (lives) {
        for (auto it = m_lItems.begin(); it != m_lItems.end();) {
            if (it->m_nLife != LIFE_UNLIMITED && --it->m_nLife < 0) it = m_lItems.erase(it);
            else ++it;
        }
    }
    cPlayer& player = Player();
    BeginCharaSubStep(player);
    player.SaveFacing();
    player.KeepCellUnderFeet();
}

// The block characters act and move first, so that the others meet them where they are now.
PlayResult cStagePlay::RunBlockCharas()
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
            PlayResult result = KillCharaAtStep(*this, c);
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
            PlayResult result = KillCharaAtStep(*this, c);
            if (result != PLAY_CONTINUE) return result;
        } else if (stepX == STEP_OUT_SIDE || stepY == STEP_OUT_VERTICAL) {
            DeleteChara(c);
        } else {
            c.DecayImpact();
        }
    }
    return PLAY_CONTINUE;
}

PlayResult cStagePlay::RunPlayer()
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
    if (m_bCommandDeath) {
        PlayResult deaths = CheckCommandDeaths(*this);
        if (deaths != PLAY_CONTINUE) return deaths;
    }
    PlayResult action = BlockAction(player);
    if (action != PLAY_CONTINUE) return action;
    PlayResult result = MovePlayer();
    if (result != PLAY_CONTINUE) {
        if (m_lpDeathReason) WriteEC(m_lpDeathReason);
        PlaySE(SE_MISS);
        return result;
    }
    player.DecayImpact();
    player.UpdatePlayerScreenRect();
    return PLAY_CONTINUE;
}

bool cStagePlay::IsCrushedByContacts(const cChara& c) const
{
    return (c.m_bContactLeft && c.m_bContactRight) || (c.m_bContactTop && c.m_bContactBottom);
}

// The player's moves and the reasons it can be killed by them, in their order.
PlayResult cStagePlay::MovePlayer()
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

PlayResult cStagePlay::RunComCharas()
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
            PlayResult result = KillCharaAtStep(*this, c);
            if (result != PLAY_CONTINUE) return result;
            ++it;
            continue;
        }
        if (m_bCommandDeath) {
            PlayResult deaths = CheckCommandDeaths(*this);
            if (deaths != PLAY_CONTINUE) return deaths;
        }
        if (c.m_bRiding) CarryRider(c);
        int stepX = c.StepX();
        CollisionResult blocksX = CheckBlocksX(c);
        c.ApplyCharaGravity();
        int stepY = c.StepY();
        CollisionResult blocksY = CheckBlocksY(c);
        CollisionResult charaBlocks = CheckCharaBlocks(c);
        CollisionResult recheckX = RecheckBlocksX(c);
        CollisionResult recheckY = RecheckBlocksY(c);
        bool killed = blocksX == COLLISION_KILLED || blocksY == COLLISION_KILLED || charaBlocks == COLLISION_KILLED ||
                      recheckX == COLLISION_KILLED || recheckY == COLLISION_KILLED;
        if (IsCrushedByContacts(c) || stepY == STEP_FELL_OUT || killed) {
            PlaySE(SE_CHARA_DEATH);
            PlayResult result = KillCharaAtStep(*this, c);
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

// Shots move along their trajectories; those that end, leave their vanish area (tested on the
// frame's first sub-step) or touch a blocking cell go.
void cStagePlay::MoveShots()
{
    for (auto it = m_lShots.begin(); it != m_lShots.end();) {
        cShot& shot = *it;
        bool remove = shot.Move();
        if (!remove) {
            shot.UpdateSpeed();
            remove = (m_nSubStep == 1 && !shot.IsSword() && shot.IsBeyondVanishArea(m_lpStage->m_VanishArea[shot.VanishArea()])) ||
                     shot.HitsBlock();
        }
        it = remove ? RemoveShot(it) : std::next(it);
    }
}

cList<cShot>::iterator cStagePlay::RemoveShot(cList<cShot>::iterator it)
{
    cShot& shot = *it;
    cVector<cShot*>& faction = m_vShotFactions.At(shot.m_nSide >= 0 && shot.m_nSide < FACTION_COUNT ? shot.m_nSide : 0);
    faction.erase(std::remove(faction.begin(), faction.end(), &shot), faction.end());
    return m_lShots.erase(it);
}

// On a frame's first sub-step: characters, block characters and items outside their vanish
// areas go.
void cStagePlay::RemoveVanished()
{
    for (auto it = m_lCharas.begin(); it != m_lCharas.end();) {
        int area = it->IsBlockChara() ? VANISH_ENEMY_BLOCK : VANISH_ENEMY;
        bool vanishes = !it->m_bDead && m_bAutoVanish[area] &&
                        it->IsBeyondVanishArea(m_lpStage->m_VanishArea[area]);
        it = vanishes ? DeleteCharaObject(it) : std::next(it);
    }
    if (m_bAutoVanish[VANISH_ITEM])
        m_lItems.remove_if([&](const cItem& item) { return item.IsBeyondVanishArea(m_lpStage->m_VanishArea[VANISH_ITEM]); });
}

// --- Removal ---

void cStagePlay::Unlink(cChara& chara)
{
    for (cChara* lpOther : chara.m_vTargetedBy)
        if (lpOther->m_lpTarget == &chara) lpOther->m_lpTarget = nullptr;
    chara.m_vTargetedBy.clear();
    if (chara.m_lpTarget) {
        cVector<cChara*>& list = chara.m_lpTarget->m_vTargetedBy;
        list.erase(std::remove(list.begin(), list.end(), &chara), list.end());
        chara.m_lpTarget = nullptr;
    }
    // The shots aimed at it fly on without a target.
    for (cShot* lpShot : chara.m_vAimedShots) lpShot->m_lpTarget = nullptr;
    chara.m_vAimedShots.clear();
}

cCharaList::iterator cStagePlay::DeleteCharaObject(cCharaList::iterator it)
{
    cComChara& chara = *it;
    Unlink(chara);
    if (chara.m_nSide >= 0 && chara.m_nSide < FACTION_COUNT) {
        cVector<cChara*>& faction = m_vFactionCharas[chara.m_nSide];
        faction.erase(std::remove(faction.begin(), faction.end(), &chara), faction.end());
    }
    for (cVector<cChara*>& hittable : m_vHittable) std::replace(hittable.begin(), hittable.end(), static_cast<cChara*>(&chara), static_cast<cChara*>(nullptr));
    m_vBlockCharas.erase(std::remove(m_vBlockCharas.begin(), m_vBlockCharas.end(), &chara), m_vBlockCharas.end());
    std::replace(m_vMoving.begin(), m_vMoving.end(), static_cast<cChara*>(&chara), static_cast<cChara*>(nullptr));
    return m_lCharas.erase(it);
}

void cStagePlay::DeleteChara(cComChara& chara)
{
    for (auto it = m_lCharas.begin(); it != m_lCharas.end(); ++it) {
        if (&*it != &chara) continue;
        DeleteCharaObject(it);
        return;
    }
}
