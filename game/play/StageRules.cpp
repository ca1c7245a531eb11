// Deaths and the stage's end: the player's death, a death of the play step, the deaths commands
// cause, the stage clear with its running totals and extra lives, and the name of the next area
// of a chain of stage files.
#include "game/play/StageRules.h"
#include "game/data/PlayData.h"
#include "model/ProjectGlobals.h"
#include "model/ProjectPaths.h"
#include "core/Path.h"
#include <algorithm>

PlayResult DiePlayer(cStagePlay&, cPlayer& player)
{
    return player.Die() ? PLAY_CLEAR : PLAY_CONTINUE;
}

PlayResult KillCharaAtStep(cStagePlay& stage, cChara& chara)
{
    return stage.KillOnHit(chara);
}

PlayResult CheckCommandDeaths(cStagePlay& stage)
{
    stage.m_bCommandDeath = 0;
    cPlayer& player = stage.Player();
    if (player.m_nHP <= 0) {
        stage.PlaySE(SE_MISS);
        return PLAY_MISS;
    }
    bool withEffect = g_System.m_bDeathEffectByStatus != 0;
    for (auto it = stage.m_lCharas.begin(); it != stage.m_lCharas.end();) {
        cComChara& chara = *it;
        if (chara.m_bVanish) {
            it = stage.DeleteCharaObject(it);
            continue;
        }
        if (chara.m_nHP > 0 || chara.m_bDead) {
            ++it;
            continue;
        }
        PlayResult result = stage.KillOnHit(chara);
        if (result == PLAY_CLEAR) {
            // The stage ends now: no death effect is shown, so the character goes with it.
            stage.DeleteCharaObject(it);
            return result;
        }
        // With the project's option the character shows its death effect, else it goes at once.
        if (withEffect) {
            stage.PlaySE(SE_CHARA_DEATH);
            ++it;
        } else {
            it = stage.DeleteCharaObject(it);
        }
    }
    return PLAY_CONTINUE;
}

void TallyStageClear(cStagePlay& stage)
{
    cPlayData& play = g_PlayData;
    int before = play.m_nTotalScore;
    auto add = [](int32_t& total, long long value) { total = (int32_t)std::min(999999999LL, total + value); };
    add(play.m_nTotalScore, play.m_nScore);
    if (!stage.m_bNoTimeLimit) add(play.m_nTotalTime, stage.m_nRemainingTime);
    add(play.m_nTotalClearTime, stage.m_nPlayTime);
    add(play.m_nTotalHP, stage.Player().m_nHP);
    add(play.m_nTotalSP, stage.Player().m_nSP);
    int step = g_System.m_nScorePer1UP;
    if (play.m_nLives == UNLIMITED_LIVES || !g_System.m_bClear1UP || step <= 0) return;
    int steps = play.m_nTotalScore / step - before / step;
    for (int i = 0; i < steps && !stage.m_bClose; ++i) {
        play.m_nLives = std::min(99, play.m_nLives + 1);
        stage.PlaySE(SE_EXTRA_LIFE);
        // The game is held for half a second while the extra life's icon rises above the player.
        auto icon = stage.AddRisingIcon(MESSAGE_SYSTEM_ICON, stage.Player(), 0, 0, 0, 1);
        stage.m_cWait.Set(WAIT_CLEAR_TALLY, 0, 30, 0);
        stage.HoldGame();
        stage.m_lMessages.erase(icon);
    }
}

void StageClear(cStagePlay& stage)
{
    stage.PlaySE(SE_STAGE_CLEAR);
    TallyStageClear(stage);
    stage.OnStageCleared();
}

bool MakeNextAreaName(std::string& out, int area)
{
    out.clear();
    const std::string& stored = g_PlayData.m_strStageName;
    if (!g_PlayData.m_bFirstArea || area == 0 || stored.empty()) return false;
    std::string name = stored.substr(0, stored.size() - 1) + "-" + std::to_string(area) + ".";
    std::string found;
    if (name.size() >= MAX_PATH || !FindNewestVersionFile(found, name.c_str(), FileExtensions[EXT_STAGE])) return false;
    out = found;
    return true;
}
