// The per-thread linear congruential generator of play.
#include "game/data/GameRandom.h"
#include <windows.h>
#include <mmsystem.h>

namespace {

// Each thread draws from its own state, which starts at 1 until SeedGameRandom replaces it, so
// seeding one thread leaves the others' sequences alone.
thread_local uint32_t t_nState = 1;

uint32_t ClockSeed() { return timeGetTime(); }
uint32_t (*s_lpSeedSource)() = ClockSeed;

} // namespace

void SeedGameRandom(uint32_t seed)
{
    t_nState = seed;
}

int GameRandom()
{
    // Unsigned arithmetic wraps at 32 bits. From state 1 the new state is 2745024, which gives 41.
    t_nState = t_nState * 214013u + 2531011u;
    return (int)((t_nState >> 16) & 0x7FFF);
}

uint32_t NewAttemptSeed() { return s_lpSeedSource(); }

void SetAttemptSeedSource(uint32_t (*lpSource)()) { s_lpSeedSource = lpSource ? lpSource : ClockSeed; }
