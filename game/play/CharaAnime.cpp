// Character animations: the basic animation set, the lead-in animations that flows schedule ahead
// of their commands, the overlays that play over the basic animation and the frame chosen among
// them once per frame.
#include "game/play/StagePlay.h"
#include "game/play/CommandKinds.h"
#include "model/ProjectGlobals.h"
#include <climits>

// Keeps a looping basic animation in m_Anime and temporary overlays in m_lOverlays, and derives
// the frame to show from both. ScheduleCommandAnimations works out at which step of a flow an
// animation must start for its command pattern to come up as the command runs, and
// StartScheduledAnimations makes an overlay of it when the flow reaches that step.
// AdvanceAnimation then counts nRemaining down, and CurrentAnimationFrame ranks the overlays by
// it. Each overlay made here carries its flow's serial as key, by which it is dropped, paused or
// resumed.
void cChara::SetAnimeSet(int n, int bForce)
{
    // Without bForce, a request for the current set leaves m_Anime and its progress alone.
    if (!bForce && n == m_Def.m_nAnimeSet) return;
    m_Def.m_nAnimeSet = (int16_t)n;
    const cEdAnimeSet& set = g_Database.m_vAnimeSet.At(n);
    cVector<cAnime> animes;
    animes.resize(set.m_vAnime.size());
    for (size_t i = 0; i < set.m_vAnime.size(); ++i) {
        // Every entry of a basic animation holds, and every basic animation loops.
        for (const cEdAnimePattern& pattern : set.m_vAnime[i].m_vPattern)
            animes[i].push_back(cAnimeStep{ pattern.m_nFrame, pattern.m_nTime * 6, 1 });
        animes[i].push_back(cAnimeStep{ ANIME_RESTART, 0, 1 });
    }
    m_Anime.ReplaceAnimes(animes);
}

void cChara::ScheduleCommandAnimations(int firstFlow, int count)
{
    int b = CurrentStage().SubSteps();
    for (int f = firstFlow; f < firstFlow + count && f < m_vFlows.Count(); ++f) {
        cFlow& flow = m_vFlows[f];
        // Cleared first, so that scheduling a flow again does not double its lead-ins.
        flow.m_vLeadIns.clear();
        int e = 0;                              // sub-steps used by the earlier commands
        for (int j = 0; j < flow.NumCommands(); ++j) {
            const cCommand& command = flow.m_vCommands[j];
            const cEdCommand& def = *command.m_lpDef;
            if (def.m_nAnime != 0) {
                int tenths = 0;
                for (const cEdAnimePattern& pattern : g_Database.m_vAnime.At(def.m_nAnime).m_vPattern) {
                    // Only the patterns before the one marked m_bCommand are lead-in; with none
                    // marked, the whole animation is.
                    if (pattern.m_bCommand) break;
                    tenths += pattern.m_nTime;
                }
                int F = 6 * tenths, L = b * F;
                cAnimeLeadIn leadIn = { 0, def.m_nAnime, 0, (int16_t)F, (int16_t)(def.m_nTime * 6),
                                        GetCommandKindRow(def.m_nKind).bHoldsPattern };
                // R is the part of the lead-in that the earlier non-parallel commands do not
                // cover. With b = 2 and 5 tenths, F is 30 and L is 60: after 100 sub-steps of
                // commands it starts at step 40; after only 40, R is 20, so it starts at step 0
                // with 10 frames skipped and 20 planned.
                int R = L;
                for (int n = j - 1; n >= 0 && R > 0; --n)
                    if (!flow.m_vCommands[n].m_bParallel) R -= flow.m_vCommands[n].m_nTime;
                if (R <= 0) {
                    leadIn.nStartStep = e - L;
                } else {
                    // Too little time before the command: it starts with the flow, part-way in.
                    int skip = std::min(R / b, F);
                    leadIn.nSkip = (int16_t)skip;
                    leadIn.nPlanned = (int16_t)(F - skip);
                }
                flow.m_vLeadIns.push_back(leadIn);
                m_bLeadIns = 1;
            }
            if (!def.m_bParallel) e += command.m_nTime;
        }
    }
}

void cChara::StartScheduledAnimations()
{
    if (!m_bLeadIns) return;
    for (cFlow& flow : m_vFlows) {
        if (!flow.m_bRunning || flow.m_bPaused) continue;
        for (const cAnimeLeadIn& leadIn : flow.m_vLeadIns) {
            // The match is exact: a lead-in whose step no call sees is not started.
            if (leadIn.nStartStep != flow.m_nFramesRun) continue;
            // A copy, since the hold below lengthens a step and the table is shared.
            cVector<cAnime> animes(1, g_vAnimeFrames.At(leadIn.nAnime));
            if (leadIn.nDuration >= 2 && leadIn.bHold) {
                // The pattern that runs the command stays on screen while the command runs.
                for (cAnimeStep& step : animes[0]) {
                    // Only the first holding step grows: a duration of 30 adds 29 frames.
                    if (!step.m_nHold) continue;
                    step.m_nTime += leadIn.nDuration - 1;
                    break;
                }
            }
            m_lOverlays.emplace_back();
            cAnimeOverlay& overlay = m_lOverlays.back();
            overlay.Player.SetAnimes(animes);
            overlay.Player.Change(0, 1);
            if (leadIn.nSkip != 0) overlay.Player.SetTicks(leadIn.nSkip);
            overlay.nPriority = 1;
            // Reaches 0 when the command is due and goes negative from there.
            overlay.nRemaining = leadIn.nPlanned;
            overlay.nDuration = leadIn.nDuration;
            overlay.nKey = flow.m_nSerial;
            overlay.bStopped = 0;
        }
    }
}

void cChara::DropFlowAnimations(int key)
{
    m_lOverlays.remove_if([key](const cAnimeOverlay& overlay) { return overlay.nKey == key; });
}

void cChara::PauseFlowAnimations(int key)
{
    // During a command of duration 30, nRemaining runs from 0 to -29: such an overlay is stopped,
    // one at -30 is erased.
    for (auto it = m_lOverlays.begin(); it != m_lOverlays.end();) {
        if (it->nKey != key) {
            ++it;
        } else if (it->nRemaining + it->nDuration - 1 < 0) {
            it = m_lOverlays.erase(it);     // its command is over
        } else {
            it->bStopped = 1;
            ++it;
        }
    }
}

void cChara::ResumeFlowAnimations(int key)
{
    // nRemaining stood still meanwhile, so the overlay goes on where it stopped.
    for (cAnimeOverlay& overlay : m_lOverlays)
        if (overlay.nKey == key) overlay.bStopped = 0;
}

void cChara::AdvanceAnimation()
{
    // The basic animation also runs on while overlays cover it.
    m_Anime.Step();
    for (auto it = m_lOverlays.begin(); it != m_lOverlays.end();) {
        if (it->bStopped) {
            ++it;
        } else if (it->Player.Step() == ANIME_END) {
            it = m_lOverlays.erase(it);
        } else {
            --it->nRemaining;
            ++it;
        }
    }
}

int cChara::CurrentAnimationFrame() const
{
    if (m_lOverlays.empty()) return m_Anime.GetFrame();
    const cAnimeOverlay* lpBest = nullptr;
    // r is the nRemaining of the best overlay so far. The lowest wins until two are due: 12, 5 and
    // -3 give -3.
    int r = INT_MAX;
    bool late = false;
    for (const cAnimeOverlay& overlay : m_lOverlays) {
        if (overlay.bStopped) continue;
        if (late) {
            if (overlay.nRemaining <= 0 && r <= 0 && overlay.nRemaining > r) {
                lpBest = &overlay;
                r = overlay.nRemaining;
            }
        } else if (overlay.nPriority) {
            // At the second due overlay late is set, and from then on only a due one with a higher
            // nRemaining takes over: after -8 and -3, -5 changes nothing but -1 wins.
            if (overlay.nRemaining <= 0 && r <= 0) {
                lpBest = &overlay;
                r = overlay.nRemaining;
                late = true;
            } else if (overlay.nRemaining < r) {
                lpBest = &overlay;
                r = overlay.nRemaining;
            }
        } else if (!lpBest) {
            // Only a fallback: with r at INT_MAX, a later overlay with priority still replaces it.
            lpBest = &overlay;
            r = INT_MAX;
        }
    }
    // With every overlay stopped lpBest is null, and the basic animation shows.
    return lpBest ? lpBest->Player.GetFrame() : m_Anime.GetFrame();
}

void cChara::SelectBasicAnimation()
{
    // While inertia remains on either axis, the basic animation stays as it is.
    if (m_bAnimeChosen || m_dInertiaX != 0 || m_dInertiaY != 0) return;
    m_Anime.ChangeIfNew(BasicAnimation(), 1);
}
