// The per-thread linear congruential generator of play.
#include "game/data/GameRandom.h"

namespace {

thread_local uint32_t t_nState = 1;

} // namespace

void SeedGameRandom(uint32_t seed)
{
    t_nState = seed;
}

int GameRandom()
{
    t_nState = t_nState * 214013u + 2531011u;
    return (int)((t_nState >> 16) & 0x7FFF);
}
