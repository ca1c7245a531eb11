// Animation stepping with its command frames.
#include "core/AnimePlayer.h"

// Plays one animation of a list by counting ticks on a step and moving to the next when its time
// is up. GetFrame, Step and the hold test in Change read the copy in m_Current, not the lists, so
// each change of the lists or numbers ends in TakeCurrentStep. When the numbers name no step, the
// copy is marked absent and the frame is 0.
void cAnimePlayer::SetAnimes(const cVector<cAnime>& animes)
{
    m_vAnimes.Assign(animes);
    m_nAnime = m_nStep = m_nCount = 0;
    TakeCurrentStep();
}

void cAnimePlayer::ReplaceAnimes(const cVector<cAnime>& animes)
{
    m_vAnimes.Assign(animes);
    m_nStep = m_nCount = 0;
    TakeCurrentStep();
}

void cAnimePlayer::SetAnimesFromTable(const cAnimeStep* const* table)
{
    if (!table) return;
    m_vAnimes.clear();
    for (const cAnimeStep* const* anime = table; *anime; ++anime) {
        m_vAnimes.emplace_back();
        for (const cAnimeStep* step = *anime;; ++step) {
            // Only the low byte of the hold counts: 0x100 in the table becomes 0, an animation
            // that can be interrupted.
            m_vAnimes.back().push_back(cAnimeStep{ step->m_nFrame, step->m_nTime, step->m_nHold & 0xFF });
            // Tested after the push, so the ending command is in the list for Step to find.
            if (step->m_nFrame < 0) break;
        }
    }
    m_nAnime = m_nStep = m_nCount = 0;
    TakeCurrentStep();
}

void cAnimePlayer::TakeCurrentStep()
{
    m_bOnStep = 0;
    if (m_nAnime < 0 || m_nAnime >= m_vAnimes.Count()) return;
    const cAnime& anime = m_vAnimes[m_nAnime];
    if (m_nStep < 0 || m_nStep >= anime.Count()) return;
    m_Current = anime[m_nStep];
    m_bOnStep = 1;
}

int cAnimePlayer::Change(int index, int bForce)
{
    const cAnimeStep* step = CurrentStep();
    if (!bForce && step && step->m_nHold) return 0;
    if (index < 0 || index >= m_vAnimes.Count()) return 0;
    m_nAnime = index;
    m_nStep = m_nCount = 0;
    TakeCurrentStep();
    return 1;
}

int cAnimePlayer::ChangeIfNew(int index, int bForce)
{
    // The animation already running goes on without a restart, even when forced.
    if (index == m_nAnime) return 1;
    return Change(index, bForce);
}

int cAnimePlayer::Step()
{
    const cAnimeStep* step = CurrentStep();
    if (!step) return 0;
    // A step of no time is never left: it holds.
    if (step->m_nTime <= 0 || ++m_nCount < step->m_nTime) return GetFrame();
    m_nCount = 0;
    const cAnime& anime = m_vAnimes[m_nAnime];
    int previous = m_nStep;
    if (previous + 1 >= anime.Count()) return GetFrame();
    m_nStep = previous + 1;
    const cAnimeStep& next = anime[m_nStep];
    switch (next.m_nFrame) {
    case ANIME_CHANGE:
        // Change has already set the step to 0 on success; on a bad number it touched nothing, so
        // the step goes back off the command.
        if (!Change(next.m_nTime, 1)) m_nStep = previous;
        break;
    case ANIME_RESTART:
        m_nStep = 0;
        break;
    case ANIME_HOLD:
        m_nStep = previous;
        break;
    // ANIME_END lands here too and becomes the current step, so callers see -4 from GetFrame.
    default:
        break;
    }
    TakeCurrentStep();
    return GetFrame();
}

int cAnimePlayer::GetFrame() const
{
    const cAnimeStep* step = CurrentStep();
    return step ? step->m_nFrame : 0;
}
