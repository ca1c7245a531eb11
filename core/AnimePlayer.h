// cAnimePlayer: steps through the frames of an animation, for the editor's previews and for every
// animated object of the game. An animation is a list of steps {frame, display time in ticks,
// hold}; a step with a non-zero hold refuses a change of animation that is not forced. Frames
// below 0 are commands when a step is reached: -1 stays on the step before, -2 starts the
// animation again, -3 changes to the animation whose number stands in the time field. A command
// that would leave the list (a bad animation number, -1 on the first step, the end of an
// animation without a command) holds the current step instead.
#pragma once
#include "core/Vector.h"
#include <cstdint>

enum AnimeCommandFrame {
    ANIME_HOLD    = -1,
    ANIME_RESTART = -2,
    ANIME_CHANGE  = -3,
    ANIME_END     = -4,         // the game's tables end animations that run once with it
};

struct cAnimeStep {
    int32_t m_nFrame;
    int32_t m_nTime;            // ticks (frames of the game)
    int32_t m_nHold;            // non-zero: uninterruptible
};

typedef cVector<cAnimeStep> cAnime;

class cAnimePlayer {
public:
    void SetAnimes(const cVector<cAnime>& animes);
    // A new list that keeps the current animation number; its entry and ticks start over.
    void ReplaceAnimes(const cVector<cAnime>& animes);
    // Ticks already counted on the current step (an animation that starts part-way through it).
    void SetTicks(int ticks)            { m_nCount = ticks; }
    // A table fixed in the program: animations ended by a null entry, each ended by a step with
    // a negative frame, which belongs to it. A null table leaves the player as it is.
    void SetAnimesFromTable(const cAnimeStep* const* table);
    int  Change(int index, int bForce);
    int  ChangeIfNew(int index, int bForce);
    int  Step();
    int  GetFrame() const;

    int  GetAnime() const               { return m_nAnime; }
    int  GetStep() const                { return m_nStep; }
    const cVector<cAnime>& GetAnimes() const { return m_vAnimes; }

private:
    const cAnimeStep* CurrentStep() const   { return m_bOnStep ? &m_Current : nullptr; }
    // Copies the step the numbers name, after every change of the lists or the numbers.
    void TakeCurrentStep();

    cVector<cAnime> m_vAnimes;
    int             m_nAnime = 0;
    int             m_nStep  = 0;
    int             m_nCount = 0;
    // The current step, kept beside the numbers: every object on a stage steps its animation each
    // frame, and its lists lie in heap blocks of their own, two waits on memory away.
    int             m_bOnStep = 0;          // the numbers name a step of the lists
    cAnimeStep      m_Current = {};
};
